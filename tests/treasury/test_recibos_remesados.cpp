// A bank file does not take to the bank what an earlier file took there, unless the user says so;
// a receipt changed outside the program goes into no file and no collection, and the operations
// log lists it.

#include "PruebaRemesasCliente.h"
#include "SqliteDirecta.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/registros/ConsultasRegistros.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/frmCambioCuenta.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"
#include "treasury/sepa/SepaHistoricoEmision.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

class RecibosRemesados : public PruebaRemesasCliente {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        empresa_remesadora(QStringLiteral("B46123451"), QStringLiteral("Talleres Uno SL"), QStringLiteral("C/ Mayor 1, Valencia"));
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        recibo(1, 60.5);
        recibo(2, 40);
        recibo(3, 25);
        reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 30, 0)));
        fija_apertura_escritorio([](const QUrl&) { return true; });
        QFile::copy(QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), ruta("pain.008.001.02.xsd"));
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        PruebaRemesasCliente::TearDown();
    }

    // The receipts a SEPA file debits, in its order; the file is checked against the schema first.
    QStringList lleva(const QString& nombre) {
        if (!QFile::exists(ruta(nombre))) return {};
        QProcess v;
        v.start("xmllint", {"--nonet", "--noout", "--schema", ruta("pain.008.001.02.xsd"), ruta(nombre)});
        v.waitForFinished(60000);
        EXPECT_EQ(v.exitCode(), 0) << nombre.toStdString() << ": " << v.readAllStandardError().toStdString();
        QProcess p;
        p.start("xmllint", {"--nonet", "--xpath", "//*[local-name()='MndtId']/text()", ruta(nombre)});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // The receipts a CSB 19 disk debits, by their amounts (10 ... receipt 1 is 60,50).
    std::vector<qint64> importes_disco(const QString& nombre) {
        std::vector<qint64> r;
        QFile f(ruta(nombre));
        if (!f.open(QIODevice::ReadOnly)) return r;
        for (const QString& l : QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts))
            if (l.startsWith("5680")) r.push_back(l.mid(88, 10).toLongLong());
        return r;
    }
    EntradaCsb19 disco(qint32 desde, qint32 hasta) const {
        EntradaCsb19 e;
        e.desde = desde;
        e.hasta = hasta;
        e.estado = "Todos";
        e.cargo = QDate(2024, 6, 10);
        e.carpeta = ruta("banco");
        return e;
    }
    // Receipt `n` collected at the counter: marked «Pagado» in the receipts window, sealed.
    void cobra_en_ventana(qint32 n) {
        abre(Recibos, {{"CodigoBusqueda", QString::number(n)}});
        ASSERT_EQ(ventana->campo(0)->text().toInt(), n);
        ventana->estado_combo()->setCurrentText("Pagado");
        ventana->rellenaCampo(10, "Cobrado en caja");
        ASSERT_TRUE(ventana->guardar()) << dicho().toStdString();
        ventana.reset();
        ASSERT_EQ(SelloHashDocumento(Recibos, n, false), "Emitida");
    }
    bool preguntado(const QString& trozo) const {
        return std::any_of(msg.registro().begin(), msg.registro().end(),
                           [&](const auto& r) { return r.texto.contains(trozo); });
    }

};

TEST_F(RecibosRemesados, LaSegundaRemesaDejaFueraLoQueLlevoLaPrimeraYSoloLoReenviaSiSeElige) {
    // The first file: its receipts stay pending (the marking offered is declined).
    procesa_remesa(remesa({1, 2}), "enero.xml", {Respuesta::Aceptar, Respuesta::No});
    EXPECT_EQ(lleva("enero.xml"), QStringList({"1", "2"}));
    EXPECT_TRUE(preguntado("El fichero no cambia el estado de sus 2 recibos")) << dicho().toStdString();
    EXPECT_EQ(fila(Recibos, "Numero", 1).value("Estado").toString(), "Pendiente");

    // The next month's remittance takes them again: they are named with the file and left out.
    msg.limpia();
    procesa_remesa(remesa({1, 2, 3}), "febrero.xml", {Respuesta::Si, Respuesta::Aceptar, Respuesta::No});
    EXPECT_EQ(lleva("febrero.xml"), QStringList({"3"}));
    const QString pregunta = msg.registro().front().texto;
    EXPECT_TRUE(pregunta.contains("- Recibo 1 (60,50): fichero SEPA «enero.xml» del 05/06/2024")) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains("- Recibo 2 (40,00): fichero SEPA «enero.xml»")) << pregunta.toStdString();
    EXPECT_FALSE(pregunta.contains("Recibo 3"));
    EXPECT_EQ(msg.registro().front().botones, Botones::SiNoCancelar);
    // The builder shows what went to the bank.
    ASSERT_EQ(emision->lineas().size(), 1);
    EXPECT_EQ(emision->lineas().front().recibo, "3");
    EXPECT_EQ(emision->txtRecibos->text(), "1");
    EXPECT_EQ(emision->txtTotal->text(), "25");

    // Sent again only by the user's explicit choice; a cancel makes no file.
    msg.limpia();
    procesa_remesa(remesa({1}), "otra_vez.xml", {Respuesta::No, Respuesta::Aceptar, Respuesta::No});
    EXPECT_EQ(lleva("otra_vez.xml"), QStringList({"1"}));
    // One receipt is asked about as one.
    EXPECT_TRUE(preguntado("Este recibo ya lo llevó al banco un fichero anterior y no consta como devuelto"))
        << dicho().toStdString();
    EXPECT_TRUE(preguntado("¿Desea dejarlo fuera de este fichero?\n(Sí: se deja fuera. No: se envía otra vez."));
    EXPECT_FALSE(preguntado("Estos recibos ya los llevó"));
    const qint32 dos = remesa({2});
    msg.limpia();
    procesa_remesa(dos, "cancelada.xml", {Respuesta::Cancelar});
    EXPECT_FALSE(QFile::exists(ruta("cancelada.xml")));
    EXPECT_EQ(msg.textos_mostrados().size(), 1) << dicho().toStdString();
    // With everything left out there is no file either.
    msg.limpia();
    procesa_remesa(dos, "vacia.xml", {Respuesta::Si});
    EXPECT_FALSE(QFile::exists(ruta("vacia.xml")));
    EXPECT_TRUE(preguntado("No queda ningún recibo para el fichero")) << dicho().toStdString();

    // Returned by the bank (back to "Pendiente" after its marking), it goes with no question;
    // the marking is taken this time.
    cambia_estado_recibos({2}, "Remesa");
    cambia_estado_recibos({2}, "Pendiente");
    msg.limpia();
    procesa_remesa(dos, "devuelto.xml", {Respuesta::Aceptar, Respuesta::Si});
    EXPECT_EQ(lleva("devuelto.xml"), QStringList({"2"}));
    EXPECT_FALSE(preguntado("ya los llevó al banco")) << dicho().toStdString();
    EXPECT_EQ(fila(Recibos, "Numero", 2).value("Estado").toString(), "Remesa");
    EXPECT_EQ(SelloHashDocumento(Recibos, 2, false), "Emitida");
}

TEST_F(RecibosRemesados, UnReciboCambiadoFueraSeListaYNingunFicheroNiCobroLoToma) {
    recibo(5, 11.66);
    {
        SqliteDirecta fuera(ruta("01.MDB"), true);
        fuera.ejecuta("UPDATE [Recibos de Clientes] SET Importe = 111.66 WHERE Numero = 5");
    }
    // The operations log lists it, alone, with or without its filter.
    for (bool solo : {false, true}) {
        const QList<OperacionComprobada> ops = operaciones_comprobadas(base_datos_empresa(), solo);
        ASSERT_EQ(ops.size(), 1) << solo;
        EXPECT_EQ(ops.front().version.tipo, Recibos);
        EXPECT_EQ(ops.front().version.numero, 5);
        EXPECT_DOUBLE_EQ(ops.front().version.total, 111.66);
        EXPECT_EQ(ops.front().comprobacion, "Modificada");
    }
    {
        std::unique_ptr<QWidget> log(crea_ventana("historicoHash"));
        log->show();
        procesa();
        auto* lista = log->findChild<QAbstractItemView*>("lvLista");
        ASSERT_NE(lista, nullptr);
        ASSERT_EQ(lista->model()->rowCount(), 1);
        QStringList fila_log;
        for (int c = 0; c < lista->model()->columnCount(); ++c) fila_log << lista->model()->index(0, c).data().toString();
        EXPECT_TRUE(fila_log.contains(Recibos)) << fila_log.join('|').toStdString();
        EXPECT_TRUE(fila_log.contains("Modificada")) << fila_log.join('|').toStdString();
    }

    const QString nombrado = "- Recibo 5 (111,66): modificado fuera del programa";
    // The SEPA remittance refuses it by name, before asking where to save.
    procesa_remesa(remesa({1, 5}), "cambiada.xml", {});
    EXPECT_FALSE(QFile::exists(ruta("cambiada.xml")));
    ASSERT_EQ(msg.textos_mostrados().size(), 1) << dicho().toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains(nombrado)) << dicho().toStdString();
    EXPECT_FALSE(msg.ultimo().texto.contains("Recibo 1"));

    // So does the CSB 19 disk, before the ordering account is asked.
    msg.limpia();
    QDir(carpeta()).mkpath("banco");
    EntradaCsb19 e;
    e.desde = 1;
    e.hasta = 9;
    e.estado = "Todos";
    e.cargo = QDate(2024, 6, 10);
    e.carpeta = ruta("banco");
    EXPECT_FALSE(ejecuta_disco_csb19(e, "Disco para Bancos según norma 19"));
    ASSERT_EQ(msg.registro().size(), 1u) << "refused before any question: " << dicho().toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains(nombrado)) << dicho().toStdString();
    EXPECT_FALSE(QFile::exists(ruta("banco/CSB19_80")));

    // And its collection in the builder, while other states may still be set.
    msg.limpia();
    QAbstractItemModel* m = emision->gridListados->model();
    for (int i = 0; i < m->rowCount(); ++i) m->setData(m->index(i, 0), Qt::Checked, Qt::CheckStateRole);
    emision->cmCambioEstado->setCurrentText("Pagado");
    msg.responde(Respuesta::Aceptar);
    emision->findChild<QPushButton*>("btnProcesarEstados")->click();
    EXPECT_TRUE(msg.ultimo().texto.contains(nombrado)) << dicho().toStdString();
    EXPECT_EQ(fila(Recibos, "Numero", 5).value("Estado").toString(), "Pendiente");
    EXPECT_EQ(fila(Recibos, "Numero", 1).value("Estado").toString(), "Pendiente");
}

TEST_F(RecibosRemesados, ElDiscoCsb19DejaFueraLoQueLlevoLaRemesaSepa) {
    procesa_remesa(remesa({1}), "junio.xml", {Respuesta::Aceptar, Respuesta::No});
    ASSERT_EQ(lleva("junio.xml"), QStringList({"1"}));
    msg.limpia();
    QDir(carpeta()).mkpath("banco");
    EntradaCsb19 e;
    e.desde = 1;
    e.hasta = 3;
    e.estado = "Todos";
    e.cargo = QDate(2024, 6, 10);
    e.carpeta = ruta("banco");
    msg.responde(Respuesta::Si);
    for (const char* r : {"2100", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
    ASSERT_TRUE(ejecuta_disco_csb19(e, "Disco para Bancos según norma 19")) << dicho().toStdString();
    EXPECT_TRUE(msg.registro().front().texto.contains("- Recibo 1 (60,50): fichero SEPA «junio.xml»"));
    QFile f(ruta("banco/CSB19_80"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList registros = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(std::count_if(registros.begin(), registros.end(), [](const QString& r) { return r.startsWith("5680"); }),
              2);
    EXPECT_TRUE(msg.ultimo().texto.contains("Los 2 recibos del disco siguen en su estado")) << dicho().toStdString();
    // What the disk carried is left out of the next remittance in its turn.
    EXPECT_EQ(recibos_ya_remesados({1, 2, 3}).size(), 3u);
    EXPECT_EQ(recibos_ya_remesados({2}).front().formato, kFormatoCsb19);
}

// A receipt collected at the counter is listed by the remittance's search (every state) and
// ticked, and goes into no bank file: the SEPA remittance leaves it out naming its state, and
// its writer refuses it whoever hands it over.
TEST_F(RecibosRemesados, UnReciboCobradoNoVaEnLaSiguienteRemesaSepa) {
    cobra_en_ventana(2);
    BusquedaRecibos b = busca_recibos("Todos", QDate(2024, 6, 1), QDate(2024, 6, 30));
    ASSERT_EQ(b.recibos.size(), 3);
    EXPECT_EQ(b.recibos[1].Estado, "Pagado");
    EXPECT_TRUE(b.recibos[1].marcado);
    Remesa r;
    r.cabecera = cabecera_nueva();
    r.cabecera.titulo = QStringLiteral("Remesa");
    agrega_marcados(b, r.lineas);
    totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
    procesa_remesa(guarda_remesa(r), "junio.xml", {Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::No});
    EXPECT_EQ(lleva("junio.xml"), QStringList({"1", "3"}));
    const QString aviso = msg.registro().front().texto;
    EXPECT_TRUE(aviso.contains("no están pendientes de cobro y se dejan fuera del fichero")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("- Recibo 2 (40,00): «Pagado»")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("Recibo 1"));
    EXPECT_TRUE(preguntado("Se ha generado el fichero de la remesa")) << dicho().toStdString();
    ASSERT_EQ(emision->lineas().size(), 2);
    const auto ya = recibos_ya_remesados({1, 2, 3});
    ASSERT_EQ(ya.size(), 2u);
    EXPECT_EQ(ya[0].recibo, 1);
    EXPECT_EQ(ya[1].recibo, 3);

    // Handed straight to the writer, it refuses the file by name.
    DatosFicheroSepa d{QDate(2024, 6, 10), "Otra", cabecera_nueva().cc, cabecera_nueva().id, "Talleres Uno SL",
                       {LineaRemesa{"2", "CLIENTE UNO SA", Cuenta, "40", "Pendiente", false}}};
    try {
        escribe_fichero_sepa(d, ruta("otra.xml"));
        ADD_FAILURE() << "a collected receipt was written";
    } catch (const RemesaRechazada& e) {
        EXPECT_TRUE(e.texto().contains("- Recibo 2 (40,00): «Pagado»")) << e.texto().toStdString();
    }
    EXPECT_FALSE(QFile::exists(ruta("otra.xml")));
    EXPECT_EQ(recibos_ya_remesados({2}).size(), 0u);
}

// The CSB 19 disk of a range leaves out the receipts collected or sent, naming them, and so does
// the norm 19-14 writer whoever hands them over.
TEST_F(RecibosRemesados, ElDiscoCsb19YLaNorma1914NoLlevanUnReciboCobrado) {
    cobra_en_ventana(2);
    cambia_estado_recibos({3}, "Remesa");
    QDir(carpeta()).mkpath("banco");
    for (const char* r : {"2100", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
    ASSERT_TRUE(ejecuta_disco_csb19(disco(1, 3), "Disco para Bancos según norma 19")) << dicho().toStdString();
    const QString aviso = msg.registro().front().texto;
    EXPECT_TRUE(aviso.contains("- Recibo 2 (40,00): «Pagado»")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("- Recibo 3 (25,00): «Remesa»")) << aviso.toStdString();
    EXPECT_EQ(importes_disco("banco/CSB19_80"), std::vector<qint64>({6050}));
    EXPECT_TRUE(msg.ultimo().texto.contains("El recibo del disco sigue en su estado: el disco no lo marca."))
        << dicho().toStdString();
    // Written without the run (receipt 1 sent again, as its user chose), the disk takes only what
    // may be collected.
    EntradaCsb19 otra_vez = disco(1, 3);
    otra_vez.remesados.reenviados = {{1, recibos_ya_remesados({1}).front().id}};
    genera_disco_csb19(otra_vez, {"2100", "0418", "45", "0200051332"}, ahora());
    EXPECT_EQ(importes_disco("banco/CSB19_80"), std::vector<qint64>({6050}));

    EntradaNorma1914 n;
    n.version = "19143";
    n.cargo = QDate(2024, 6, 10);
    n.carpeta = ruta("banco");
    n.nombre = "Remesa";
    n.acreedor = {"Talleres Uno SL", cabecera_nueva().id, "000", "ES91", "2100", "0418", "45", "0200051332", false};
    n.recibos = seleccion_emision("Todos", QDate(2024, 6, 1), QDate(2024, 6, 30));
    ASSERT_EQ(n.recibos.size(), 3u);
    // Receipt 1 went on the disk, which refuses the file as its user chose nothing about it...
    try {
        genera_norma1914(n, ahora());
        ADD_FAILURE() << "a receipt another file carried was written";
    } catch (const RemesaRechazada& e) {
        EXPECT_TRUE(e.texto().contains("- Recibo 1 (60,50): fichero CSB 19 «CSB19_80»")) << e.texto().toStdString();
    }
    EXPECT_FALSE(QFile::exists(ruta("banco/Remesa")));
    // ...and sent again, the file takes it alone and names the two it left out.
    n.remesados.reenviados = {{1, recibos_ya_remesados({1}).front().id}};
    RecibosDejados dejados;
    genera_norma1914(n, ahora(), nullptr, &dejados);
    const QString dicho_fuera = texto_recibos_dejados(dejados);
    EXPECT_TRUE(dicho_fuera.contains("- Recibo 2 (40,00): «Pagado»")) << dicho_fuera.toStdString();
    EXPECT_TRUE(dicho_fuera.contains("- Recibo 3 (25,00): «Remesa»")) << dicho_fuera.toStdString();
    EXPECT_FALSE(dicho_fuera.contains("Recibo 1 ")) << dicho_fuera.toStdString();
    const auto ya = recibos_ya_remesados({1, 2, 3});
    ASSERT_EQ(ya.size(), 1u);
    EXPECT_EQ(ya.front().formato, "19-14");
}

// Every path that collects, sends or changes a receipt refuses one changed outside the program,
// by the same words, and leaves it as it is.
TEST_F(RecibosRemesados, NingunCaminoCambiaUnReciboCambiadoFuera) {
    {
        SqliteDirecta fuera(ruta("01.MDB"), true);
        fuera.ejecuta("UPDATE [Recibos de Clientes] SET Importe = 160.5 WHERE Numero = 1");
    }
    const QString nombrado = "- Recibo 1 (160,50): modificado fuera del programa";
    const struct {
        const char* que;
        std::function<void()> hace;
    } caminos[] = {
        {"cobro en la ventana de recibos",
         [&] {
             abre(Recibos, {{"CodigoBusqueda", "1"}});
             ventana->estado_combo()->setCurrentText("Pagado");
             ventana->rellenaCampo(22, "Cobrado en caja");
             EXPECT_FALSE(ventana->guardar());
             ventana.reset();
         }},
        {"nota en la ventana de recibos",
         [&] {
             abre(Recibos, {{"CodigoBusqueda", "1"}});
             ventana->rellenaCampo(10, "Revisado");
             EXPECT_FALSE(ventana->guardar());
             ventana.reset();
         }},
        {"cuenta de la remesa",
         [&] {
             frmCambioCuenta c;
             c.recibo = 1;
             c.txtIBANFila->setText("ES00");
             c.txtEntidadFila->setText("0182");
             c.txtSucursalFila->setText("1234");
             c.txtDCFila->setText("");
             c.txtCuentaFila->setText("0123456789");
             c.btnAceptar_Click();
         }},
        {"vuelta a pendiente de «Cambiar Recibos a»",
         [&] {
             try {
                 cambia_estado_recibos({1}, "Pendiente");
                 ADD_FAILURE() << "changed";
             } catch (const RecibosAlterados& e) {
                 MsgBox(e.texto());
             }
         }},
        {"marcas de la norma 19-14",
         [&] {
             ReciboEmision r;
             r.numero = 1;
             try {
                 marca_remesa({r}, true, QDate(2024, 6, 5), "junio");
                 ADD_FAILURE() << "marked";
             } catch (const RecibosAlterados& e) {
                 MsgBox(e.texto());
             }
         }},
    };
    for (const auto& c : caminos) {
        SCOPED_TRACE(c.que);
        msg.limpia();
        c.hace();
        EXPECT_TRUE(msg.ultimo().texto.contains(nombrado)) << dicho().toStdString();
        const QVariantMap f = fila(Recibos, "Numero", 1);
        EXPECT_EQ(f.value("Estado").toString(), "Pendiente");
        EXPECT_EQ(f.value("Cuenta").toString(), "0512345678");
        EXPECT_TRUE(f.value("Observaciones").toString().isEmpty());
        EXPECT_TRUE(f.value("Descripcion").toString().isEmpty());
        EXPECT_EQ(SelloHashDocumento(Recibos, 1, false), "Modificada");
    }
}

}  // namespace
}  // namespace tarnex::pruebas
