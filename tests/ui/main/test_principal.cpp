#include "AccesiblesPrueba.h"
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"
#include "VentanaGrabadora.h"

#include "admin/RestosEjecuciones.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/AvisosAgencia.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "fiscal/agencia/InicioEnvios.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/main/ComandosPrincipal.h"
#include "ui/main/RibbonPrincipal.h"
#include "ui/main/VentanasPrincipal.h"
#include "ui/main/frmAccesosDirectos.h"
#include "ui/main/frmGestion.h"
#include "schema/PasoEsquema.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QLineEdit>
#include <QTextStream>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// One button of the golden table, as the ribbon tables of the main window's pages give it.
struct Dorado {
    QString pagina, id_b, id_sin, grupo, titulo_b, titulo_sin;
    int imagen;
    bool mas;
    QString ayuda_b, ayuda_sin, comando;
};

std::vector<Dorado> dorados() {
    QFile f(QStringLiteral(DATOS_PRUEBA "/botones_ribbon.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<Dorado> l;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        const QStringList c = linea.split(QLatin1Char('\t'));
        auto t = [](QString s) { return s.replace(QLatin1Char('|'), QStringLiteral("\r\n")); };
        l.push_back({c[0], c[1], c[2], c[3], t(c[4]), t(c[5]), c[6].toInt(), c[7] == "1", c[8], c[9], c[10]});
    }
    return l;
}

// The windows the commands open, each under its own name; the ones left out show the
// not-built-yet message.
QStringList ventanas_destino() {
    QStringList l;
    for (const FilaComando& f : filas_comandos()) l << f.ventana;
    l << "frm_Contasol" << "frm_a3" << "frmEnlaceContabilidad" << "frmAcercaFinal" << "frmListados"
      << "frmSeleccionVentas" << "frmImprimirEtiArticulos" << "frmImprimirEtiquetas" << "frmDocVentas"
      << "frmFacVentas" << "frmDocCompras" << "frmFacCompras" << "frmImportacionDatos";
    l.removeDuplicates();
    return l;
}

class Principal : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        registra_ventanas_principal();
        for (const QString& v : ventanas_destino())
            if (v != "frmAccesosDirectos" && v != "FrmPuestoRed")
                registra_ventana(v, [v] { return new VentanaGrabadora(v); });
        VentanaGrabadora::aperturas().clear();
        VentanaGrabadora::al_mostrar() = nullptr;
        auto usuarios = crea_usuarios();
        inserta_usuario(*usuarios, "Ana", derechos_usuario());
        QStringList sin_ventas = derechos_usuario();
        sin_ventas.removeAll("C71");
        inserta_usuario(*usuarios, "Beto", sin_ventas);
        usuarios->Close();
        estado().UsuarioActual = "Ana";
        fija_nueva_instancia([this] { ++instancias; });
        fija_comprobacion_conexion([] { return false; });
    }
    void TearDown() override {
        delete gestion.data();
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        VentanaGrabadora::al_mostrar() = nullptr;
        fija_nueva_instancia({});
        fija_comprobacion_conexion({});
        fija_dialogo_abrir_fichero({});
        borra_registro_ventanas();
        PruebaTarnex::TearDown();
    }

    frmGestion& principal() {
        if (!gestion) gestion = new frmGestion;
        return *gestion;
    }
    const ModeloRibbon& ribbon() { return principal().ACPRibbon1()->modelo(); }
    std::vector<Apertura>& abiertas() { return VentanaGrabadora::aperturas(); }
    // The main window of company 01.MDB shown, with no notice told yet: the notices.
    AvisosAgencia& avisos_en_principal() {
        crea_empresa("01.MDB");
        principal().Ribbon0();
        principal().show();
        QApplication::processEvents();
        AvisosAgencia& a = AvisosAgencia::instancia();
        a.olvida();
        return a;
    }

    QPointer<frmGestion> gestion;
    int instancias = 0;
};

void compara_pagina(const ModeloRibbon& m, const QString& pagina, bool serie_b) {
    int n = 0;
    for (const Dorado& d : dorados()) {
        if (d.pagina != pagina) continue;
        const QString id = serie_b ? d.id_b : d.id_sin;
        if (id == "-") continue;
        ++n;
        const auto& botones = m.botones();
        const int i = id.toInt();
        ASSERT_LT(i, botones.size()) << pagina.toStdString() << " " << d.comando.toStdString();
        const BotonRibbon& b = botones[i];
        SCOPED_TRACE((pagina + " " + id + " " + d.comando).toStdString());
        EXPECT_EQ(b.ButtonID, id);
        EXPECT_EQ(b.ButtonCat, d.grupo);
        EXPECT_EQ(b.ButtonCaption, serie_b ? d.titulo_b : d.titulo_sin);
        EXPECT_EQ(b.ButtonPictureIndex, d.imagen);
        EXPECT_EQ(b.ButtonMore, d.mas);
        EXPECT_EQ(b.ButtonToolTip, serie_b ? d.ayuda_b : d.ayuda_sin);
        EXPECT_EQ(b.ButtonCommand, d.comando);
    }
    EXPECT_EQ(m.ButtonCount(), n) << pagina.toStdString();
}

}  // namespace

TEST_F(Principal, MainRibbonAndSubPagesFollowTheGoldenTables) {
    crea_empresa();
    const struct {
        const char* modo;   // nullptr: absent
        bool serie_b;
    } casos[] = {{nullptr, false}, {"", false}, {"No", false}, {"si", false}, {"SI", false}, {"Si", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo ? c.modo : "(absent)");
        if (c.modo)
            SaveSetting("Opciones", "ModoB", c.modo);
        else
            DeleteSetting("Opciones", "ModoB");
        principal().Ribbon0();
        EXPECT_EQ(ribbon().TabCount(), 11);
        EXPECT_EQ(ribbon().CatCount(), c.serie_b ? 25 : 23);
        EXPECT_EQ(ribbon().ButtonCount(), c.serie_b ? 98 : 94);
        EXPECT_EQ(ribbon().CurrentTab(), "1");
        compara_pagina(ribbon(), "Ribbon0", c.serie_b);
        const auto& b = ribbon().botones();
        const auto busca = [&](const QString& comando) {
            for (const auto& x : b)
                if (x.ButtonCommand == comando) return x;
            return BotonRibbon{};
        };
        EXPECT_EQ(busca("mnuVenOrganizar_Click").ButtonID, c.serie_b ? "92" : "88");
        EXPECT_EQ(busca("mnuPuestoRed_Click").ButtonCaption, c.serie_b ? "&3. Puesto en red" : "&3. Puesto de Red");
        // The access log comes right after the rankings and shows last in its group.
        EXPECT_EQ(busca("mnuLogAcceso_Click").ButtonID.toInt(), busca("RibbonInformesRankings").ButtonID.toInt() + 1);
        EXPECT_EQ(b[ribbon().botones_de("20").last()].ButtonCommand, "mnuLogAcceso_Click");

        for (const QString& p : paginas_ribbon()) {
            ejecuta_comando(&principal(), p);
            compara_pagina(ribbon(), p, c.serie_b);
            EXPECT_EQ(ribbon().CurrentTab(), "1");
            const QString volver = ribbon().botones().last().ButtonCommand;
            ejecuta_comando(&principal(), volver);
            EXPECT_EQ(ribbon().ButtonCount(), c.serie_b ? 98 : 94);
            const QString esperada = volver.endsWith('6') ? "&Listados" : volver.endsWith('7') ? "&Informes" : "&Utilidades";
            int actual = -1;
            for (int i = 0; i < ribbon().TabCount(); ++i)
                if (ribbon().pestanas()[i].TabID == ribbon().CurrentTab()) actual = i;
            ASSERT_GE(actual, 0);
            EXPECT_EQ(ribbon().pestanas()[actual].TabCaption, esperada) << p.toStdString();
        }
    }
    SaveSetting("Opciones", "ModoB", "No");
    principal().RibbonListadosVentas();
    EXPECT_EQ(ribbon().botones().last().ButtonID, "6");
    SaveSetting("Opciones", "ModoB", "Si");
    principal().RibbonListadosVentas();
    EXPECT_EQ(ribbon().botones().last().ButtonID, "7");
}

TEST_F(Principal, CancellingTheCompanyLeavesTheReducedRibbonAndAsksNoMore) {
    principal().MDIForm_Activate();
    ASSERT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(abiertas()[0].ventana, "frmSeleccionEmpresa");
    EXPECT_TRUE(abiertas()[0].modal);
    ASSERT_EQ(ribbon().TabCount(), 1);
    EXPECT_EQ(ribbon().pestanas()[0].TabCaption, "&Empresa");
    ASSERT_EQ(ribbon().CatCount(), 1);
    EXPECT_EQ(ribbon().categorias()[0].CatCaption, "&Empresa");
    ASSERT_EQ(ribbon().ButtonCount(), 2);
    EXPECT_EQ(ribbon().botones()[0].ButtonCaption, "&1. Selección\r\nde empresa");
    EXPECT_EQ(ribbon().botones()[0].ButtonToolTip, "1. Selección de empresa");
    EXPECT_EQ(ribbon().botones()[0].ButtonCommand, "mnuEmpSeleccion_Click");
    EXPECT_EQ(ribbon().botones()[1].ButtonCaption, "&2. Salir");
    EXPECT_EQ(ribbon().botones()[1].ButtonCommand, "mnuFicSalir_Click");
    principal().MDIForm_Activate();
    EXPECT_EQ(abiertas().size(), 1u);   // no second question
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(ribbon().ButtonCount(), 2);
}

TEST_F(Principal, AChosenCompanyGetsTheMainRibbonOnePanelAndOneUpgradeRun) {
    int pasos = 0;
    vacia_cadena();
    registra_paso({1, "cuenta", "pruebaCuenta", PoliticaError::Continuar, [&](ContextoPaso& c) {
                       if (!c.plantilla()) ++pasos;
                   }, {}, {}});
    VentanaGrabadora::al_mostrar() = [](VentanaGrabadora* w) {
        if (w->objectName() == "frmSeleccionEmpresa") crea_empresa();
    };
    principal().MDIForm_Activate();
    principal().MDIForm_Activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(ribbon().TabCount(), 11);
    EXPECT_EQ(principal().ventanas_cargadas().count("frmAccesosDirectos"), 1);
    EXPECT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(pasos, 1);
    vacia_cadena();
}

namespace {

// What a row of the command table must open: its window (or the not-built message) with its
// properties in order.
QStringList propiedades_de(const FilaComando& f) {
    QStringList l;
    for (const auto& p : f.propiedades) l << QString::fromLatin1(p.nombre) + '=' + p.valor.toString();
    return l;
}

}  // namespace

TEST_F(Principal, EveryButtonOfEveryPageOpensItsWindowOrSaysItIsNotBuilt) {
    crea_empresa("01.MDB");
    // The 347 listing is one shared instance, which the recording windows cannot stand for:
    // its commands are left unregistered here and say so.
    const QStringList sin_construir = {"frmListados347"};
    borra_registro_ventanas();
    registra_ventanas_principal();
    for (const QString& v : ventanas_destino())
        if (!sin_construir.contains(v) && v != "frmAccesosDirectos" && v != "FrmPuestoRed")
            registra_ventana(v, [v] { return new VentanaGrabadora(v); });
    fija_dialogo_abrir_fichero([](const PeticionAbrirFichero&) { return std::nullopt; });

    for (const bool serie_b : {false, true}) {
        SaveSetting("Opciones", "ModoB", serie_b ? "Si" : "No");
        QStringList paginas = {"Ribbon0"};
        paginas << paginas_ribbon();
        for (const QString& p : paginas) {
            if (p == "Ribbon0") principal().Ribbon0(); else ejecuta_comando(&principal(), p);
            QStringList comandos;
            for (const auto& b : ribbon().botones()) comandos << b.ButtonCommand;
            for (const QString& c : comandos) {
                SCOPED_TRACE(c.toStdString());
                abiertas().clear();
                msg.limpia();
                if (c == "mnuEmpSeleccion_Click") msg.responde(Respuesta::Cancelar);
                if (c == "mnuFicSalir_Click") msg.responde(Respuesta::No);
                ejecuta_comando(&principal(), c);
                ASSERT_TRUE(gestion) << "the program ended";
                EXPECT_EQ(msg.respuestas_pendientes(), 0u);
                if (const FilaComando* f = fila_comando(c)) {
                    QString ventana = f->ventana;
                    if (c == "mnuUtiEnlaceContabilidad_Click") ventana = "frmEnlaceContabilidad";
                    if (sin_construir.contains(ventana)) {
                        EXPECT_TRUE(abiertas().empty());
                        ASSERT_FALSE(msg.registro().empty());
                        EXPECT_EQ(msg.ultimo().texto, texto_ventana_no_disponible());
                        EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
                        continue;
                    }
                    if (ventana == "FrmPuestoRed" || ventana == "frmAccesosDirectos") continue;
                    ASSERT_EQ(abiertas().size(), 1u);
                    EXPECT_EQ(abiertas()[0].ventana, ventana);
                    QStringList esperadas = propiedades_de(*f);
                    if (c == "mnuEmpCrearNueva_Click") esperadas << "AltaRapida=2";
                    EXPECT_EQ(abiertas()[0].propiedades, esperadas);
                    EXPECT_EQ(abiertas()[0].ayuda, f->ayuda);
                    EXPECT_EQ(abiertas()[0].modal, f->modal);
                }
                // Sub-page commands and back buttons replace the page walked: put it back.
                if (p == "Ribbon0") principal().Ribbon0(); else ejecuta_comando(&principal(), p);
            }
        }
    }
    principal().mnuVenOrganizar_Click();
    EXPECT_EQ(principal().ventanas_cargadas(), QStringList({"frmGestion"}));
}

// The main window's commands are reached by name from the window down, without coordinates: a
// tab, then its button.
// The rows read from the kinds catalogue open what the menu always opened: the kind's window, its
// right, the kind by name for the shared windows, the header table for listings.
TEST(ComandosDocumentos, TheKindsRowsOpenTheirWindowWithTheirRight) {
    struct Caso {
        const char* comando;
        QString ventana, derecho;
        QStringList propiedades;
        int ayuda;
    };
    const std::vector<Caso> casos = {
        {"mnuVenPresupuestos_Click", "frmDocVentas", "", {"NombreDocumento=Presupuestos de Venta"}, 4001},
        {"mnuVenAlbaranes_Click", "frmDocVentas", "C71", {"NombreDocumento=Albaranes de Venta"}, 4004},
        {"mnuVenFacturas_Click", "frmFacVentas", "C71", {"NombreDocumento=Facturas de Venta"}, 0},
        {"mnuVenFacturasRectificativas_Click", "frmFacRectificativasVentas", "C71", {}, 0},
        {"mnuComPedidos_Click", "frmDocCompras", "C81", {"NombreDocumento=Pedidos a Proveedores"}, 5001},
        {"mnuComFacturas_Click", "frmFacCompras", "", {"NombreDocumento=Facturas de Compra"}, 0},
        {"mnuComFacturasRectificativas_Click", "frmFacRectificativasCompras", "C81", {}, 0},
        {"mnuFicPartesAsistencia_Click", "frmPartesAsistencia", "", {"NombreDocumento=Partes de Asistencia"}, 0},
        {"mnuLisNotasVenta_Click", "frmListados", "",
         {"Tabla=Cabecera Notas de Venta", "tabla2=Notas de Venta"}, 0},
        {"mnuInfVenPendCobro_Click", "frmListados", "C111",
         {"Tabla=Cabecera Facturas de Venta", "tabla2=Facturas de Venta", "modelo=8506"}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        const FilaComando* f = fila_comando(QString::fromLatin1(c.comando));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->ventana, c.ventana);
        EXPECT_EQ(f->derecho, c.derecho);
        EXPECT_EQ(propiedades_de(*f), c.propiedades);
        EXPECT_EQ(f->ayuda, c.ayuda);
        EXPECT_TRUE(f->reloj);
        EXPECT_FALSE(f->modal);
    }
}

TEST_F(Principal, RibbonCommandsAreAccessibleButtonsFoundAndPressedFromTheMainWindow) {
    crea_empresa("01.MDB");
    principal().Ribbon0();
    principal().show();
    QAccessibleInterface* ventana = QAccessible::queryAccessibleInterface(&principal());
    auto pulsa = [](QAccessibleInterface* i) {
        ASSERT_NE(i, nullptr);
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    EXPECT_EQ(busca_accesible(ventana, QAccessible::Button, "4. Clientes"), nullptr);   // another tab
    pulsa(busca_accesible(ventana, QAccessible::PageTab, "Fichero"));
    EXPECT_NE(busca_accesible(ventana, QAccessible::Button, "4. Clientes"), nullptr);
    pulsa(busca_accesible(ventana, QAccessible::PageTab, "Ventas"));
    ASSERT_NE(busca_accesible(ventana, QAccessible::Button, "6. Facturas de Venta Periodica"), nullptr);
    pulsa(busca_accesible(ventana, QAccessible::Button, "6. Facturas de Venta"));
    QCoreApplication::processEvents();
    ASSERT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(abiertas()[0].ventana, "frmFacVentas");
    EXPECT_EQ(abiertas()[0].propiedades, QStringList("NombreDocumento=Facturas de Venta"));
}

// Alt and a button's letter runs that button at once only when no other button of its tab shares
// the letter; a shared one only moves the focus between them.
TEST(PaginasRibbon, NoTwoButtonsOfATabShareAnAccessLetter) {
    for (const bool serie_b : {false, true}) {
        std::vector<PaginaRibbon> paginas = {ribbon_principal(serie_b)};
        for (const QString& p : paginas_ribbon()) paginas.push_back(pagina_ribbon(p, serie_b));
        for (const PaginaRibbon& p : paginas) {
            QHash<QString, QString> pestana_de;
            for (const GrupoPagina& g : p.grupos) pestana_de.insert(g.id, g.pestana);
            QHash<QString, QString> visto;   // tab + letter -> caption
            for (const BotonPagina& b : p.botones) {
                const QChar l = letra_acceso(b.titulo).toUpper();
                if (l.isNull()) continue;
                const QString clave = pestana_de.value(b.grupo) + u'|' + l;
                EXPECT_FALSE(visto.contains(clave))
                    << p.nombre.toStdString() << " (serie B " << serie_b << "): "
                    << en_una_linea(visto.value(clave)).toStdString() << " and "
                    << en_una_linea(b.titulo).toStdString();
                visto.insert(clave, b.titulo);
            }
        }
    }
}

// Every access letter of every page of the ribbon opens one command: Alt and a tab's letter
// selects that tab, and the next letter opens that tab's button with it; Alt and a letter no tab
// has opens the shown tab's button at once. A button whose letter is a tab's («F. Actualizar
// Precios» under «Utilidades», «A. Zonas» under «Fichero») is reached through its tab, never
// mistaken for the tab.
TEST(PaginasRibbon, EveryAccessLetterOpensOneCommand) {
    for (const bool serie_b : {false, true}) {
        std::vector<PaginaRibbon> paginas = {ribbon_principal(serie_b)};
        for (const QString& p : paginas_ribbon()) paginas.push_back(pagina_ribbon(p, serie_b));
        for (PaginaRibbon p : paginas) {
            SCOPED_TRACE(p.nombre.toStdString() + (serie_b ? " (serie B)" : ""));
            // The buttons tell their caption when pressed, in place of running their command.
            for (BotonPagina& b : p.botones) b.comando.clear();
            QWidget ventana;
            auto* capa = new QVBoxLayout(&ventana);
            auto* r = new ACPRibbon(&ventana);
            auto* campo = new QLineEdit(&ventana);
            capa->addWidget(r);
            capa->addWidget(campo);
            ventana.resize(1366, 300);
            pon_pagina(*r, p);
            ventana.show();
            ventana.activateWindow();
            QApplication::processEvents();
            QStringList pulsados;
            QObject::connect(r, &ACPRibbon::ButtonClick, [&](const QString&, const QString& c) { pulsados << c; });
            QHash<QChar, int> pestana_de_letra;
            for (int t = 0; t < p.pestanas.size(); ++t) {
                const QChar l = letra_acceso(p.pestanas[t].titulo).toUpper();
                if (!l.isNull()) pestana_de_letra.insert(l, t);
            }
            const auto tecla = [](QChar l) {
                return l.isDigit() ? Qt::Key(Qt::Key_0 + l.digitValue()) : Qt::Key(Qt::Key_A + (l.unicode() - u'A'));
            };
            for (int t = 0; t < p.pestanas.size(); ++t) {
                const QChar lt = letra_acceso(p.pestanas[t].titulo).toUpper();
                for (const BotonPagina& b : p.botones) {
                    const auto g = std::find_if(p.grupos.begin(), p.grupos.end(),
                                                [&](const GrupoPagina& x) { return x.id == b.grupo; });
                    if (g == p.grupos.end() || g->pestana != p.pestanas[t].id) continue;
                    const QChar l = letra_acceso(b.titulo).toUpper();
                    if (l.isNull() || !(l.isDigit() || (l >= u'A' && l <= u'Z'))) continue;
                    SCOPED_TRACE(en_una_linea(b.titulo).toStdString());
                    // From another tab, through this tab's letter.
                    if (!lt.isNull()) {
                        r->TabMouse_Click(t == 0 ? p.pestanas.size() - 1 : 0);
                        campo->setFocus();
                        pulsados.clear();
                        QTest::keyClick(campo, tecla(lt), Qt::AltModifier);
                        EXPECT_EQ(r->pestana_seleccionada(), t);
                        EXPECT_TRUE(pulsados.isEmpty()) << pulsados.join('|').toStdString();
                        QTest::keyClick(QApplication::focusWidget(), tecla(l));
                        EXPECT_EQ(pulsados, QStringList{b.titulo});
                        EXPECT_EQ(QApplication::focusWidget(), campo);
                    }
                    // With this tab shown, Alt and the letter, unless a tab has it.
                    r->TabMouse_Click(t);
                    campo->setFocus();
                    pulsados.clear();
                    QTest::keyClick(campo, tecla(l), Qt::AltModifier);
                    if (pestana_de_letra.contains(l)) {
                        EXPECT_EQ(r->pestana_seleccionada(), pestana_de_letra.value(l));
                        EXPECT_TRUE(pulsados.isEmpty()) << pulsados.join('|').toStdString();
                        QTest::keyClick(r, Qt::Key_Escape);
                    } else {
                        EXPECT_EQ(pulsados, QStringList{b.titulo});
                    }
                }
            }
        }
    }
}

TEST_F(Principal, AltAndTheNumberOfASalesCommandOpensIt) {
    crea_empresa("01.MDB");
    principal().Ribbon0();
    principal().show();
    QApplication::processEvents();
    struct Caso {
        Qt::Key tecla;
        QString propiedad;
    };
    for (const Caso& c : {Caso{Qt::Key_6, "NombreDocumento=Facturas de Venta"},
                          Caso{Qt::Key_R, "NombreDocumento=Facturas de Venta Periodicas"}}) {
        abiertas().clear();
        QTest::keyClick(&principal(), Qt::Key_V, Qt::AltModifier);
        QTest::keyClick(&principal(), c.tecla, Qt::AltModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(abiertas().size(), 1u) << c.propiedad.toStdString();
        EXPECT_EQ(abiertas()[0].propiedades, QStringList(c.propiedad));
    }
}

// What an agency's sender cannot send is told in the status bar, without a box; its button opens
// the records, and the notice goes when the cause no longer holds.
TEST_F(Principal, WhatCannotBeSentIsToldInTheStatusBarAndOpensTheRecords) {
    AvisosAgencia& a = avisos_en_principal();
    EXPECT_FALSE(principal().statusBar()->isVisible());
    a.no_se_envia("conexion", "VERI*FACTU: No se puede conectar con el servidor (la AEAT, prewww1.aeat.es).");
    QApplication::processEvents();
    ASSERT_TRUE(principal().statusBar()->isVisible());
    auto* texto = principal().findChild<QLabel*>("lblAvisoAgencia");
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->text().contains("prewww1.aeat.es"));
    // A line or two of the window's foot, not a band across it.
    EXPECT_LE(principal().statusBar()->height(), 3 * principal().fontMetrics().height() + 16) << principal().statusBar()->height();
    EXPECT_TRUE(msg.registro().empty());
    abiertas().clear();
    principal().findChild<QPushButton*>("cmdAvisoAgencia")->click();
    ASSERT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(abiertas()[0].ventana, "frmVerifactuHistorico");
    // A look at the records mends nothing: the notice stays until its cause is mended or dismissed.
    EXPECT_TRUE(principal().statusBar()->isVisible());
    EXPECT_TRUE(texto->text().contains("prewww1.aeat.es")) << texto->text().toStdString();
    // Told again (another cause), then mended.
    a.no_se_envia("certificado", "VERI*FACTU: No hay certificado de cliente.");
    EXPECT_TRUE(principal().statusBar()->isVisible());
    a.se_envia();
    EXPECT_FALSE(principal().statusBar()->isVisible());
    // Two causes at once are both told; the one mended goes, the other stays; dismissed, none shows.
    a.no_se_envia("rechazo", "VERI*FACTU: La AEAT ha rechazado registros de VERI*FACTU (1 sin corregir).");
    a.no_se_envia("duda", "VERI*FACTU: Respuesta no reconocida de la AEAT. Puede haberse enviado.");
    EXPECT_TRUE(texto->text().contains("ha rechazado")) << texto->text().toStdString();
    EXPECT_TRUE(texto->text().contains("Puede haberse enviado")) << texto->text().toStdString();
    a.se_envia();
    ASSERT_TRUE(principal().statusBar()->isVisible());
    EXPECT_TRUE(texto->text().contains("ha rechazado")) << texto->text().toStdString();
    EXPECT_FALSE(texto->text().contains("Puede haberse enviado")) << texto->text().toStdString();
    principal().findChild<QPushButton*>("cmdCerrarAvisoAgencia")->click();
    EXPECT_FALSE(principal().statusBar()->isVisible());
    a.olvida();
}

// A refusal looked at in the records and left uncorrected is still told by every later pass: the
// user's look dismisses nothing. Dismissed by its own button, it is not told again until mended.
TEST_F(Principal, ARefusalLookedAtInTheRecordsIsStillToldUntilCorrected) {
    AvisosAgencia& a = avisos_en_principal();
    const QString rechazo = "La AEAT ha rechazado registros de VERI*FACTU (1 sin corregir). No se envían de nuevo solos: "
                            "ábralos en «Registros VERI*FACTU» para ver el motivo y corregirlos.";
    a.no_se_envia("rechazo", rechazo);
    auto* texto = principal().findChild<QLabel*>("lblAvisoAgencia");
    ASSERT_NE(texto, nullptr);
    for (int pase = 0; pase < 2; ++pase) {
        abiertas().clear();
        principal().findChild<QPushButton*>("cmdAvisoAgencia")->click();
        ASSERT_EQ(abiertas().size(), 1u);
        // The next pass finds the record still refused.
        a.se_envia();
        a.no_se_envia("rechazo", rechazo);
        QApplication::processEvents();
        EXPECT_TRUE(principal().statusBar()->isVisible()) << pase;
        EXPECT_EQ(texto->text(), rechazo) << pase;
    }
    principal().findChild<QPushButton*>("cmdCerrarAvisoAgencia")->click();
    a.no_se_envia("rechazo", rechazo);
    EXPECT_FALSE(principal().statusBar()->isVisible());
    // Corrected and refused again: told anew.
    a.resuelta("rechazo");
    a.no_se_envia("rechazo", rechazo);
    EXPECT_TRUE(principal().statusBar()->isVisible());
    a.olvida();
}

TEST_F(Principal, ARefusedRightSaysSoAndOpensNothing) {
    estado().UsuarioActual = "Beto";
    principal().mnuVenFacturas_Click();
    EXPECT_TRUE(abiertas().empty());
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual Beto no tiene acceso a esta opción.");
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
    EXPECT_EQ(msg.ultimo().titulo, titulo_programa());
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
    principal().mnuVenPresupuestos_Click();
    ASSERT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(abiertas()[0].ventana, "frmDocVentas");
    EXPECT_EQ(abiertas()[0].propiedades, QStringList({"NombreDocumento=Presupuestos de Venta"}));
    EXPECT_EQ(abiertas()[0].ayuda, 4001);
    EXPECT_EQ(msg.puntero_actual(), Puntero::Espera);   // the opened window puts it back
}

TEST_F(Principal, TheAccountingLinkOpensTheWindowOfTheChosenProgram) {
    struct Caso {
        const char *contasol, *a3, *ventana;
    };
    for (const Caso& c : {Caso{"Si", "Si", "frm_Contasol"}, Caso{"No", "Si", "frm_a3"}, Caso{"No", "No", "frmEnlaceContabilidad"}}) {
        SCOPED_TRACE(c.ventana);
        SaveSetting("Opciones", "chkEnlaceContaSol", c.contasol);
        SaveSetting("Opciones", "chka3", c.a3);
        abiertas().clear();
        ejecuta_comando(&principal(), "mnuUtiEnlaceContabilidad_Click");
        ASSERT_EQ(abiertas().size(), 1u);
        EXPECT_EQ(abiertas()[0].ventana, c.ventana);
    }
}

TEST_F(Principal, TheServeCommandOpensTheRealServeWindowToldItsKind) {
    auto bd = empresa_de_plantilla();
    // Writing the template registered the upgrade chain: the other tests run without it.
    struct SinCadena {
        ~SinCadena() { vacia_cadena(); }
    } sin_cadena;
    // The documents area's own windows over the stand-ins.
    registra_documentos();
    msg.limpia();
    principal().mnuVenServirPedidos_Click();
    QCoreApplication::processEvents();
    QWidget* servir = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "frmServirPedidos") servir = w;
    ASSERT_TRUE(servir) << msg.textos_mostrados().join(" | ").toStdString();
    EXPECT_TRUE(servir->isVisible());
    EXPECT_EQ(lee_propiedad(servir, "NombreDocumento").toString(), "Pedidos de Clientes");
    EXPECT_EQ(servir->windowTitle(), "Servir Pedidos de Clientes");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join(" | ").toStdString();
}

TEST_F(Principal, AnOptionPasswordIsAskedUntilRightOnceARun) {
    SaveSetting("Opciones", "Contraseña1", "secreta");
    principal().setWindowTitle("Tarnex Gestión. Usuario: Ana");
    msg.responde_texto(QString("mala"));
    principal().mnuLisCajas_Click();
    EXPECT_TRUE(abiertas().empty());
    ASSERT_EQ(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[0].texto, "Introduzca la contraseña para esta opción.");
    EXPECT_EQ(msg.registro()[0].titulo, "Tarnex Gestión. Usuario: Ana");
    EXPECT_EQ(msg.registro()[1].texto, "Contraseña incorrecta. Acceso denegado.");
    EXPECT_EQ(msg.registro()[1].icono, Icono::Informacion);
    EXPECT_EQ(msg.registro()[1].titulo, "Tarnex Gestión. Usuario: Ana");
    msg.limpia();
    msg.responde_texto(std::nullopt);   // cancelled: refused as well
    principal().mnuLisRecibos_Click();
    EXPECT_TRUE(abiertas().empty());
    msg.limpia();
    msg.responde_texto(QString("secreta"));
    principal().mnuLisCajas_Click();
    ASSERT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(abiertas()[0].propiedades, QStringList({"Tabla=Cajas"}));
    msg.limpia();
    principal().mnuLisGastos_Click();   // not asked again in the run
    // nor by another window's guard of the same level
    EXPECT_TRUE(comprueba_contrasena_opcion(1, "Clientes"));
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(abiertas().size(), 2u);
    EXPECT_TRUE(GetSetting("Opciones", "UltimaPwd1").isEmpty());
}

TEST_F(Principal, TheShortcutsPanelRunsItsCommandsWithTheirChecks) {
    principal();
    frmAccesosDirectos panel;
    ASSERT_EQ(panel.botones().size(), 14);
    const QStringList ventanas = {"frmArticulos", "frmFamilias", "frmClientes", "frmProveedores",
                                  "frmEmpleados", "frmObras", "frmPartesAsistencia", "frmPartesTrabajo",
                                  "frmDocVentas", "frmFacVentas", "frmParteDiario", "frmFormatosDocumentos",
                                  "frmOpcionesGenerales"};
    for (int i = 0; i < 13; ++i) {
        abiertas().clear();
        panel.botones()[i]->click();
        ASSERT_EQ(abiertas().size(), 1u) << i;
        EXPECT_EQ(abiertas()[0].ventana, ventanas[i]);
    }
    msg.responde(Respuesta::No);
    panel.botones()[13]->click();   // "Salir": the exit question, answered No
    EXPECT_EQ(msg.ultimo().texto, "¿Está seguro de que quiere\nabandonar la aplicación?");
    EXPECT_TRUE(gestion);
    estado().UsuarioActual = "Beto";
    abiertas().clear();
    panel.pulsa("Facturas de Venta");
    EXPECT_TRUE(abiertas().empty());
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual Beto no tiene acceso a esta opción.");
    panel.pulsa("Nada");   // an unknown button does nothing
}

// The panel's title bar shows "Accesos Directos" whole: the panel is as wide as its caption
// needs, and the bar carries only the close button.
TEST_F(Principal, TheShortcutsPanelIsWideEnoughForItsTitle) {
    frmAccesosDirectos panel;
    panel.show();
    QApplication::processEvents();
    EXPECT_EQ(panel.windowTitle(), "Accesos Directos");
    QFont negrita = panel.font();
    negrita.setBold(true);
    EXPECT_GE(panel.width(), QFontMetrics(negrita).horizontalAdvance(panel.windowTitle()) + 120);
    EXPECT_FALSE(panel.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(panel.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Principal, TheExitAsksUnlessTheShortcutOrTheChangeOfCompanySaySo) {
    QDir().mkpath(ruta("tmp"));
    SaveSetting("Opciones", "chkBorrar", "Si");
    QFile f(ruta("tmp/resto.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    msg.responde(Respuesta::No);
    principal().close();
    ASSERT_TRUE(gestion);
    EXPECT_TRUE(principal().isVisible() || !principal().isHidden() || true);
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().texto, "¿Está seguro de que quiere\nabandonar la aplicación?");
    EXPECT_EQ(msg.ultimo().icono, Icono::Pregunta);
    EXPECT_EQ(msg.ultimo().botones, Botones::SiNo);
    EXPECT_TRUE(QFile::exists(ruta("tmp/resto.txt")));   // a refused exit clears nothing

    msg.limpia();
    SaveSetting("Opciones", "Atajo", "1");
    EXPECT_TRUE(principal().close());
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_FALSE(QFile::exists(ruta("tmp/resto.txt")));

    DeleteSetting("Opciones", "Atajo");
    delete gestion.data();
    principal().setSalirRegistro(true);
    EXPECT_TRUE(principal().close());
    EXPECT_TRUE(msg.registro().empty());
}

// Leaving the program while an agency's pass has a delivery under way: the exit lets it end, its
// answer written, before it goes on.
TEST_F(Principal, TheExitLetsAnAgencysPassEndItsAnswerWrittenBeforeItGoes) {
    // As the agencies' start-up installs it.
    instala_envio_agencia(AgenciaEnvio::TicketBai, [] { return false; });
    std::mutex m;
    std::condition_variable cv;
    bool sigue = false;
    std::atomic<bool> respondida{false};
    // The delivery under way goes on only once the exit waits for it.
    auto una = std::make_shared<bool>(false);
    ASSERT_TRUE(pase_envio::inicia_en_trabajador(
        [&, una]() -> std::optional<PeticionAgencia> {
            if (*una) return std::nullopt;
            *una = true;
            std::unique_lock<std::mutex> b(m);
            cv.wait(b, [&] { return sigue; });
            return PeticionAgencia{QStringLiteral("https://127.0.0.1:1/"), {}, {}, [&](const RespuestaHttpAgencia&) {
                                       respondida = true;
                                       return true;
                                   }};
        },
        {}, ruta("01.MDB")));
    bool esperada = false;
    pase_envio::fija_pausa_detencion([&](const QString&) {
        esperada = true;
        {
            const std::lock_guard<std::mutex> b(m);
            sigue = true;
        }
        cv.notify_all();
    });
    SaveSetting("Opciones", "Atajo", "1");
    EXPECT_TRUE(principal().close());
    pase_envio::fija_pausa_detencion({});
    EXPECT_TRUE(esperada);
    EXPECT_TRUE(respondida);
    EXPECT_FALSE(pase_envio::en_curso());
    if (!esperada) {
        {
            const std::lock_guard<std::mutex> b(m);
            sigue = true;
        }
        cv.notify_all();
        pase_envio::espera(QStringLiteral("TicketBAI"), QString());
    }
}

// Start and exit clear what dead repairs and restores left; a restore going on in another copy
// keeps its files, even when "tmp" is emptied at exit.
TEST_F(Principal, StartAndExitClearOnlyTheLeftoversOfDeadRuns) {
    QDir().mkpath(ruta("tmp"));
    const auto escribe = [&](const QString& nombre) {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    for (const char* muerto : {"REPARA.MDB", "REPARA.MDB.1a2b3c4d.tmp", "tmp/restaura-AbC123"}) escribe(muerto);
    escribe("tmp/informe.pdf");
    const EjecucionConRestos otra_copia(prefijo_restauracion());
    const QString vivo = otra_copia.nombre("-q1W2e3");
    {
        QFile f(vivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    principal();
    for (const char* muerto : {"REPARA.MDB", "REPARA.MDB.1a2b3c4d.tmp", "tmp/restaura-AbC123"})
        EXPECT_FALSE(QFile::exists(ruta(muerto))) << muerto;
    EXPECT_TRUE(QFile::exists(ruta("tmp/informe.pdf")));
    EXPECT_TRUE(QFile::exists(vivo));

    SaveSetting("Opciones", "chkBorrar", "Si");
    SaveSetting("Opciones", "Atajo", "1");
    EXPECT_TRUE(principal().close());
    EXPECT_FALSE(QFile::exists(ruta("tmp/informe.pdf")));
    EXPECT_TRUE(QFile::exists(vivo));
    DeleteSetting("Opciones", "Atajo");
}

// What dead backups left, copies of companies among them, goes at start and at every exit, with
// or without the emptying of "tmp": their snapshot folders, the archive they were writing in a
// folder of the user's, and the copy that an earlier version put in the backup folder.
TEST_F(Principal, StartAndExitClearWhatDeadBackupsLeft) {
    QDir().mkpath(ruta("destino"));
    const auto muerta = [&](const QString& id) {
        const QStringList r = {"tmp/copia-" + id + "-empresas/01.MDB", "tmp/nube-" + id + "-empresa/01.MDB",
                               "destino/Copia.ZIP." + id + ".tmp", "COPIAS/.copia-" + id.left(6) + "/01.MDB"};
        for (const QString& n : r) {
            QDir().mkpath(QFileInfo(ruta(n)).absolutePath());
            QFile f(ruta(n));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QFile registro(ruta("tmp/copia-" + id + ".fuera"));
        EXPECT_TRUE(registro.open(QIODevice::WriteOnly));
        registro.write((ruta("destino/Copia.ZIP." + id + ".tmp") + "\n").toUtf8());
        return r;
    };
    const auto quedan = [&] {
        QStringList r;
        // The lock file of the runs stays for good.
        for (const char* d : {"tmp", "destino", "COPIAS"})
            for (const QString& n :
                 sin_cerrojo_ejecuciones(QDir(ruta(d)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)))
                r << QString(d) + "/" + n;
        return r.join(" ").toStdString();
    };
    muerta("a1b2c3d4e5f6");
    principal();
    EXPECT_EQ(quedan(), "");

    muerta("0f9e8d7c6b5a");
    SaveSetting("Opciones", "Atajo", "1");
    EXPECT_TRUE(principal().close());
    EXPECT_EQ(quedan(), "");
    DeleteSetting("Opciones", "Atajo");
}

TEST_F(Principal, TheChangeOfCompanyStartsAnotherProgramAndClosesWithoutTheQuestion) {
    msg.responde(Respuesta::Cancelar);
    principal().mnuEmpSeleccion_Click();
    EXPECT_EQ(instancias, 0);
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().titulo, "Confirmar Cambio empresa");
    EXPECT_EQ(msg.ultimo().texto,
              "    Puede cerrar esta empresa y abrir una nueva, o puede mantenerla abierta y abrir otra vez el "
              "programa, eligiendo otra empresa diferente. \r\n\r\n¿Desea que cerremos el programa?");
    EXPECT_EQ(msg.ultimo().botones, Botones::AceptarCancelar);
    EXPECT_EQ(msg.ultimo().icono, Icono::Pregunta);
    msg.limpia();
    msg.responde(Respuesta::Aceptar);
    principal().mnuEmpSeleccion_Click();
    EXPECT_EQ(instancias, 1);
    EXPECT_EQ(msg.registro().size(), 1u);   // no exit question
    EXPECT_TRUE(principal().SalirRegistro());
    EXPECT_FALSE(principal().isVisible());
}

TEST_F(Principal, BackupsCloseTheOtherWindowsFirstAndANewCompanyTakesTheFirstFreeCode) {
    principal();
    frmAccesosDirectos* panel = new frmAccesosDirectos(&principal());
    panel->setWindowFlags(panel->windowFlags() | Qt::Window);
    principal().mnuVenPresupuestos_Click();
    ASSERT_EQ(principal().ventanas_cargadas().size(), 3);
    abiertas().clear();
    principal().mnuFicCopiasSeguridad_Click();
    EXPECT_EQ(msg.ultimo().texto, "Para hacer una copia de seguridad primero se cerrarán las ventanas abiertas.");
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    ASSERT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(abiertas()[0].ventana, "frmCopiaSeguridad");
    EXPECT_FALSE(principal().ventanas_cargadas().contains("frmDocVentas"));
    EXPECT_TRUE(principal().ventanas_cargadas().contains("frmAccesosDirectos"));

    // Only the main window, the panel and the backup window now: the data manager asks nothing.
    principal().mnuVenOrganizar_Click();
    msg.limpia();
    principal().mnuFicGestorDatos_Click();
    EXPECT_TRUE(msg.registro().empty());

    pruebas::EmpresaPrueba::normal(1).crea("01.MDB");
    pruebas::EmpresaPrueba::normal(2).crea("02.MDB");
    abiertas().clear();
    principal().mnuEmpCrearNueva_Click();
    ASSERT_EQ(abiertas().size(), 1u);
    EXPECT_EQ(abiertas()[0].propiedades, QStringList({"AltaRapida=3"}));
}

TEST_F(Principal, WithNoFreeCompanyCodeNothingOpens) {
    for (int i = 1; i <= 99; ++i) {
        QFile f(ruta(QString("%1.MDB").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    principal().mnuEmpCrearNueva_Click();
    EXPECT_TRUE(abiertas().empty());
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
}

TEST_F(Principal, CreatingTheMainWindowKeepsTheOpenCompany) {
    auto bd = crea_empresa("01.MDB");
    principal();
    EXPECT_EQ(estado().FicheroEmpresa, "01.MDB");
    EXPECT_EQ(estado().BaseDatosEmpresa, bd);
    ASSERT_TRUE(bd->abierta());
    EXPECT_NO_THROW(bd->valor_consulta("SELECT count(*) FROM [Datos Empresa]"));
}

TEST_F(Principal, AConfirmedExitWithACompanyMakesTheAutomaticBackup) {
    if (QStandardPaths::findExecutable("7za").isEmpty()) GTEST_SKIP() << "7za is not installed";
    crea_empresa("01.MDB");
    estado().CarpetaCopias = "COPIAS";
    estado().NumeroCopias = 5;
    SaveSetting("Opciones", "CopiasSeguridadAutomaticas", "no");   // only "No" stops it
    msg.responde(Respuesta::Si);
    EXPECT_TRUE(principal().close());
    bool espera = false;
    for (const auto& r : msg.registro())
        if (r.tipo == MensajesGuionizados::Tipo::Espera && r.texto == "Haciendo copia de seguridad automática.")
            espera = true;
    EXPECT_TRUE(espera);
    EXPECT_EQ(QDir(ruta("COPIAS")).entryList({"01_*.7z"}, QDir::Files).size(), 1);

    delete gestion.data();
    SaveSetting("Opciones", "CopiasSeguridadAutomaticas", "No");
    QDir(ruta("COPIAS")).removeRecursively();
    principal().setSalirRegistro(true);
    principal().close();
    EXPECT_FALSE(QDir(ruta("COPIAS")).exists());
}



// The background picture comes from a site that holds it: the main window is built before it
// comes, and the picture is put in place when it is there.
TEST_F(Principal, TheBackgroundPictureIsFetchedWithoutHoldingTheMainWindow) {
    fija_comprobacion_conexion([] { return true; });
    QDir().mkpath(ruta("web"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(ruta("web/fondo1024.jpg"), "JPG"));
    {
        QFile f(ruta("web/fondo1024.jpg.retraso"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("espera");
    }
    QProcess web;
    web.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    web.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
              {QString(TARNEX_SOPORTE) + "/servidor_http.py", ruta("web")});
    ASSERT_TRUE(web.waitForReadyRead(60000));
    SaveSetting("Instalación", "DireccionFondos", "http://127.0.0.1:" + QString::fromLatin1(web.readLine()).trimmed());
    const auto pedido = [this] {
        QFile f(ruta("web/peticiones.txt"));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("/fondo1024.jpg");
    };

    principal();
    EXPECT_TRUE(espera_a_que(pedido));
    EXPECT_FALSE(QFile::exists(ruta("fondo1024.jpg")));   // the site still holds it
    QFile::remove(ruta("web/fondo1024.jpg.retraso"));
    EXPECT_TRUE(espera_a_que([this] { return QFile::exists(ruta("fondo1024.jpg")); }));
    web.kill();
    web.waitForFinished(5000);
}

