#include "PlantillaPrueba.h"
#include "BaseDatosPrueba.h"
#include "ImpresionPdf.h"
#include "PruebaListados.h"
#include "RespuestaInterfaz.h"
#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/base/Twips.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/MedidaTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "reports/listados/frmListados.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <QTest>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

using listados::frmListados;

QString salida(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    // Debian's own interpreter, where its modules (openpyxl) are.
    const bool debian = programa == QLatin1String("python3") && QFile::exists(QStringLiteral("/usr/bin/python3"));
    p.start(debian ? QStringLiteral("/usr/bin/python3") : programa, argumentos);
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << " " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class VentanaListados : public PruebaListados {
protected:
    void SetUp() override {
        PruebaListados::SetUp();
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        ventana.reset();
        fija_apertura_escritorio({});
        fija_dialogo_impresora({});
        fija_lista_impresoras({});
        PruebaListados::TearDown();
    }
    frmListados& abre(const QVariantMap& propiedades) {
        ventana.reset(crea_ventana("frmListados"));
        for (auto i = propiedades.cbegin(); i != propiedades.cend(); ++i) fija_propiedad(ventana.get(), i.key(), i.value());
        auto* v = static_cast<frmListados*>(ventana.get());
        EXPECT_TRUE(v->carga());
        return *v;
    }
    void marca(frmListados& v, const QStringList& campos) {
        auto* lista = v.findChild<QListWidget*>("listaCampos");
        for (int i = 0; i < lista->count(); ++i)
            if (campos.contains(lista->item(i)->text())) lista->item(i)->setSelected(true);
    }
    // `n` clients with their usual fields filled, in one transaction.
    void clientes(int n) {
        Transaccion t(*bd);
        for (int i = 1; i <= n; ++i)
            bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[Titular],[NIF],[Domicilio],"
                        "[Poblacion],[Provincia],[Codigo Postal],[Telefono 1],[Riesgo]) VALUES (?,?,?,?,?,?,?,?,?,?)",
                        {i, QStringLiteral("Cliente %1 SL").arg(i), QStringLiteral("Comercial %1").arg(i),
                         QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Calle Mayor %1").arg(i),
                         "Valladolid", "Valladolid", "47001", "983000000", i % 100});
        t.confirma();
    }
    void todos_los_campos(frmListados& v) {
        auto* lista = v.findChild<QListWidget*>("listaCampos");
        for (int i = 0; i < lista->count(); ++i) lista->item(i)->setSelected(true);
    }
    void cliente(int codigo, const QString& nombre, double riesgo) {
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[Riesgo]) VALUES (?,?,?)", {codigo, nombre, riesgo});
    }
    QStringList columna(frmListados& v, int c) {
        QStringList r;
        for (int f = 0; f < v.rejilla()->rowCount(); ++f) r << v.rejilla()->texto(f, c);
        return r;
    }
    // The listing runs from the event loop: the rows are all there when it says it has ended.
    static void espera(frmListados& v) {
        ASSERT_TRUE(espera_a_que([&] { return !v.en_marcha(); }));
    }
    static void muestra(frmListados& v) {
        v.muestra_listado();
        espera(v);
    }
    QString imprime_pdf(frmListados& v) {
        return imprime_en_pdf(ruta("lista.pdf"), [&] { v.imprime_listado(); });
    }

    std::unique_ptr<QWidget> ventana;
    QStringList abiertos;
};

TEST_F(VentanaListados, ListaSumaYOrdenaDejandoLasSumasAlFinal) {
    cliente(1, "Beta", 10);
    cliente(2, "Alfa", 5);
    cliente(3, "Gamma", 1);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Razon Social", "Riesgo"});
    v.findChild<QCheckBox*>("chkSumas")->setChecked(true);
    v.pulsa("&Mostrar en Pantalla");
    espera(v);
    informes::RejillaInforme* g = v.rejilla();
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(v.findChild<QLabel*>("etiCampo(5)")->text(), "Clientes listados: 3");
    EXPECT_EQ(columna(v, 2).mid(3), QStringList({"---------------", "16,00"}));
    EXPECT_TRUE(g->suma(2));
    EXPECT_FALSE(g->suma(1));

    const int ordenes[] = {g->ordena(1), g->ordena(1), g->ordena(2)};
    EXPECT_EQ(ordenes[0], 1);
    EXPECT_EQ(ordenes[1], 2);
    EXPECT_EQ(ordenes[2], 1);
    EXPECT_EQ(columna(v, 2), QStringList({"1,00", "5,00", "10,00", "---------------", "16,00"}));
    int marcas = 0;
    for (int c = 0; c < g->columnCount(); ++c) marcas += g->marca_orden(c) != 0 ? 1 : 0;
    EXPECT_EQ(marcas, 1);
}

TEST_F(VentanaListados, DetalleAbreElRegistroSoloDondeHayVentana) {
    cliente(7, "Siete", 0);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Razon Social"});
    muestra(v);
    v.rejilla()->setCurrentCell(0, 1);
    v.pulsa("&Detalle");
    QWidget* abierta = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmClientes") abierta = w;
    ASSERT_NE(abierta, nullptr);
    EXPECT_EQ(lee_propiedad(abierta, "CodigoBusqueda").toString(), "7");
    delete abierta;

    bd->Execute("INSERT INTO [Zonas] ([Codigo],[Nombre]) VALUES (1,'Norte')");
    frmListados& z = abre({{"Tabla", "Zonas"}});
    marca(z, {"Codigo", "Nombre"});
    muestra(z);
    z.rejilla()->setCurrentCell(0, 0);
    const int con_zonas = QApplication::topLevelWidgets().size();
    z.pulsa("&Detalle");
    EXPECT_EQ(QApplication::topLevelWidgets().size(), con_zonas);
}

TEST_F(VentanaListados, TeclasDeLaVentana) {
    frmListados& v = abre({{"Tabla", "Clientes"}});
    v.show();
    QApplication::setActiveWindow(&v);
    int dialogos = 0;
    fija_dialogo_impresora([&](const PeticionImpresora&) -> std::optional<EleccionImpresora> {
        ++dialogos;
        return std::nullopt;
    });
    fija_lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    QTest::keyClick(&v, Qt::Key_F8);
    EXPECT_EQ(dialogos, 1);
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    QTest::keyClick(&v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(v.isVisible());
}

TEST_F(VentanaListados, ImprimeTitulosYCabeceraDeEmpresaSoloConLaCasilla) {
    fija_datos_empresa(*bd, {{"NIF", "B12345678"}, {"Razon Social", "Empresa Prueba SL"}});
    SaveSetting("Opciones", "NIFCabeceraEmpresa", "Si");
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha]) VALUES (1, '2024-01-10')");
    frmListados& v = abre({{"Tabla", "Cabecera Facturas de Venta"}, {"tabla2", "Facturas de Venta"}});
    marca(v, {"Numero", "Fecha"});
    v.findChild<QCheckBox*>("chkSeleccion(0)")->setChecked(true);
    v.findChild<QComboBox*>("comSeleccion(0)")->setCurrentText("Fecha");
    v.findChild<QLineEdit*>("txtDesde(0)")->setText("01-01-2024");
    v.findChild<QLineEdit*>("txtHasta(0)")->setText("31-01-2024");
    muestra(v);
    EXPECT_EQ(v.rejilla()->rowCount(), 1) << msg.textos_mostrados().join("|").toStdString();
    QString texto = imprime_pdf(v);
    EXPECT_TRUE(texto.contains("Listado de Facturas de Venta")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Fecha Desde:01-01-2024 Hasta:31-01-2024")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("NIF/CIF: B12345678"));
    v.findChild<QCheckBox*>("chkCabecera")->setChecked(true);
    texto = imprime_pdf(v);
    EXPECT_TRUE(texto.contains("NIF/CIF: B12345678")) << texto.toStdString();
}

TEST_F(VentanaListados, ExportaALosFormatosDeOtrosProgramas) {
    cliente(1, "Pérez & Hijos", 1234.5);
    cliente(2, "=1+1", 0);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Razon Social", "Riesgo"});
    muestra(v);

    v.pulsa("&Excel");
    const QString xlsx = ruta("Listado de Clientes.xlsx");
    ASSERT_TRUE(QFile::exists(xlsx));
    const QString celdas = salida("python3", {"-c",
        "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(repr(ws['C2'].value), ws['B3'].data_type, repr(ws['B3'].value))", xlsx});
    EXPECT_EQ(celdas.trimmed(), "1234.5 s '=1+1'");

    v.pulsa("&Word");
    const QString odt = ruta("Listado de Clientes.odt");
    const QString tablas = salida("python3", {"-c",
        "import zipfile,sys\nx=zipfile.ZipFile(sys.argv[1]).read('content.xml').decode()\n"
        "print(x.count('<table:table '), x.count('<table:table-row'))", odt});
    EXPECT_EQ(tablas.trimmed(), "1 3");

    v.pulsa("We&b");
    QFile htm(ruta("Listado de Clientes.htm"));
    ASSERT_TRUE(htm.open(QIODevice::ReadOnly));
    // Windows-1252, escaped.
    EXPECT_TRUE(htm.readAll().contains("P\xE9rez &amp; Hijos"));
    v.pulsa("&Texto");
    EXPECT_EQ(abiertos.size(), 4);
    EXPECT_TRUE(abiertos.last().endsWith("Listado de Clientes.txt"));
}

TEST_F(VentanaListados, ElListadoGuardadoSeAbreDesdeElFichero) {
    cliente(5, "Cinco", 0);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Razon Social", "Poblacion"});
    v.findChild<QCheckBox*>("chkSeleccion(0)")->setChecked(true);
    v.findChild<QLineEdit*>("txtDesde(0)")->setText("1");
    v.findChild<QLineEdit*>("txtHasta(0)")->setText("100");
    v.findChild<QComboBox*>("comOrden")->setCurrentText("Razon Social");
    v.findChild<QCheckBox*>("chkCabecera")->setChecked(true);
    QString propuesto;
    frmListados::dialogo_guardar() = [&](QWidget*, const QString& p) {
        propuesto = p;
        return ruta("mio.ini");
    };
    v.pulsa("&Guardar");
    frmListados::dialogo_guardar() = nullptr;
    EXPECT_EQ(propuesto, "Listado de Clientes.ini");
    QFile f(ruta("mio.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_EQ(texto, "[Fichero]\r\nTabla=Clientes\r\nTabla2=\r\n[Campos]\r\nCodigo=SI\r\nRazon Social=SI\r\n"
                     "Poblacion=SI\r\n[Seleccion]\r\nCampoSeleccion0=Codigo\r\nDesde0=1\r\nHasta0=100\r\n"
                     "[Opciones]\r\nOrden=Razon Social\r\nCabecera=SI\r\n");

    frmListados& otra = abre({{"ficheropersonalizado", ruta("mio.ini")}});
    EXPECT_EQ(otra.windowTitle(), "Listado de Clientes");
    EXPECT_TRUE(otra.findChild<QCheckBox*>("chkCabecera")->isChecked());
    EXPECT_EQ(otra.definicion().entradas_marcadas(), 3);
    EXPECT_EQ(otra.ficheropersonalizado(), "");
    muestra(otra);
    EXPECT_EQ(otra.rejilla()->rowCount(), 1);

    escribe_ini(ruta("otra.ini"), "Fichero", "Tabla", "Configuraciones");
    ventana.reset(crea_ventana("frmListados"));
    fija_propiedad(ventana.get(), "ficheropersonalizado", ruta("otra.ini"));
    EXPECT_FALSE(static_cast<frmListados*>(ventana.get())->carga());
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

TEST_F(VentanaListados, LaFechaSeEligeEnElCalendarioBajoLaCaja) {
    frmListados& v = abre({{"Tabla", "Cabecera Facturas de Venta"}, {"tabla2", "Facturas de Venta"}});
    v.show();
    auto* fila = v.findChild<QCheckBox*>("chkSeleccion(1)");
    fila->click();
    auto* campo = v.findChild<QComboBox*>("comSeleccion(1)");
    auto* hasta = v.findChild<QLineEdit*>("txtHasta(1)");
    EXPECT_TRUE(hasta->isVisible());
    campo->setCurrentText("Fecha");
    EXPECT_EQ(hasta->maxLength(), 10);
    // The look-up asks the right to search.
    estado().UsuarioActual = "PEPE";
    v.findChild<QToolButton*>("btnBusHasta(1)")->click();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual PEPE no tiene acceso a esta opción.");
    auto u = crea_usuarios();
    inserta_usuario(*u, "PEPE", {"C51"});
    u->Close();
    v.findChild<QToolButton*>("btnBusHasta(1)")->click();
    auto* calendario = v.findChild<QCalendarWidget*>("dateSeleccion");
    ASSERT_TRUE(calendario->isVisible());
    emit calendario->clicked(QDate(2024, 1, 31));
    EXPECT_EQ(hasta->text(), "31-01-2024");
    EXPECT_FALSE(calendario->isVisible());

    // Switched off, the row hides and keeps what was typed.
    fila->click();
    EXPECT_FALSE(hasta->isVisible());
    fila->click();
    EXPECT_EQ(hasta->text(), "31-01-2024");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

TEST_F(VentanaListados, UnaSalidaQueNoSePuedeEscribirLoDiceYNoAbreNada) {
    frmListados& v = abre({{"Tabla", "Zonas"}});
    estado().CarpetaPrograma = ruta("no/existe");
    v.pulsa("&Word");
    EXPECT_EQ(msg.ultimo().texto, "Se ha producido el error nº 75.\nError de entrada/salida en archivo.");
    EXPECT_TRUE(abiertos.isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

TEST_F(VentanaListados, DetallePideElDerechoDeAbrirElDocumento) {
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero]) VALUES (3)");
    auto u = crea_usuarios();
    inserta_usuario(*u, "PEPE", {"C51"});
    u->Close();
    estado().UsuarioActual = "PEPE";
    frmListados& v = abre({{"Tabla", "Cabecera Facturas de Venta"}, {"tabla2", "Facturas de Venta"}});
    muestra(v);
    ASSERT_EQ(v.rejilla()->rowCount(), 1);
    v.rejilla()->setCurrentCell(0, 0);
    const int ventanas = QApplication::topLevelWidgets().size();
    v.pulsa("&Detalle");
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual PEPE no tiene acceso a esta opción.");
    EXPECT_EQ(QApplication::topLevelWidgets().size(), ventanas);
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

TEST_F(VentanaListados, ElListadoLargoDejaLaVentanaVivaYMuestraLasPrimerasFilasPronto) {
    clientes(4000);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    todos_los_campos(v);
    v.findChild<QCheckBox*>("chkSumas")->setChecked(true);
    v.show();
    auto* barra = v.findChild<QProgressBar*>("pbListados");
    auto* cancelar = v.findChild<QPushButton*>("cmdCancelar");
    auto* lista = v.findChild<QListWidget*>("listaCampos");
    int con_filas = 0, barra_previa = -1, retrocesos = 0;
    bool bloqueada = true;
    // A tick at every turn of the event loop: a quick run turns it fewer times, never none.
    SondaRespuesta sonda(
        [&] {
            if (!v.en_marcha()) return;
            if (v.rejilla()->rowCount() > 0) ++con_filas;
            if (barra->value() < barra_previa) ++retrocesos;
            barra_previa = barra->value();
            bloqueada = bloqueada && cancelar->isVisible() && cancelar->isEnabled() && !lista->isEnabled();
        },
        0);
    const int antes = sonda.tics();
    const qint64 desde = sonda.ms();
    v.muestra_listado();
    // The run is under way with the window handed back, not done in the call.
    EXPECT_TRUE(v.en_marcha());
    espera(v);
    // The event loop kept turning all along the run, some turns with rows already on screen.
    EXPECT_TRUE(atendio(sonda.tics() - antes, sonda.ms() - desde, 2));
    EXPECT_GT(con_filas, 0);
    EXPECT_EQ(retrocesos, 0);
    EXPECT_TRUE(bloqueada);
    EXPECT_EQ(v.rejilla()->rowCount(), 4002);
    EXPECT_EQ(v.findChild<QLabel*>("etiCampo(5)")->text(), "Clientes listados: 4000");
    int razon = -1;
    for (int c = 0; c < v.rejilla()->columnCount(); ++c)
        if (v.rejilla()->titulo(c) == "Razon Social") razon = c;
    EXPECT_EQ(v.rejilla()->texto(3999, razon), "Cliente 4000 SL");
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_FALSE(cancelar->isVisible());
    EXPECT_EQ(v.thread(), QThread::currentThread());
}

// Driven from the event loop, the run goes in slices and the window serves its events all along,
// whatever the listing's width: the reading, the calculated fields and the rows put into the grid
// together. With invoices behind the calculated fields, the pass over all of them (their totals,
// each client's first and last) is read on a worker, never inside a slice, and the grid still
// says what the engine's own run says.
TEST_F(VentanaListados, ElListadoVaEnTramosYLaPasadaDeLasFacturasEnUnHilo) {
    clientes(6000);
    const auto mide = [&](frmListados& v, int filas) {
        v.findChild<QCheckBox*>("chkSumas")->setChecked(true);
        v.show();
        auto* pasos = v.findChild<QTimer*>("pasosListado");
        ASSERT_NE(pasos, nullptr);
        int tramos = 0;
        const QMetaObject::Connection cuenta = QObject::connect(pasos, &QTimer::timeout, [&] { ++tramos; });
        const RespuestaInterfaz r = mide_respuesta([&] {
            v.muestra_listado();
            espera(v);
        });
        QObject::disconnect(cuenta);
        EXPECT_EQ(v.rejilla()->rowCount(), filas);
        EXPECT_GE(tramos, 2);
        EXPECT_TRUE(atendio(r.tics, r.ms, 2));
        // The calculated fields' passes ran on their workers.
        EXPECT_TRUE(interfaz_viva(r));
    };
    {
        frmListados& v = abre({{"Tabla", "Clientes"}});
        todos_los_campos(v);
        mide(v, 6002);
    }
    {
        // Two years of invoices of two lines each (some with a discount, a few with none),
        // spread over most clients.
        Transaccion t(*bd);
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                    "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 40000) "
                    "SELECT n, date('2025-01-01', '+' || (n * 7 % 730) || ' days'), 1 + (n * 7919) % 5400, 2 FROM s");
        bd->Execute("INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[idLin],[Articulo],[Cantidad],"
                    "[Precio],[Descuento],[IVA],[RE]) "
                    "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 80000) "
                    "SELECT (n + 1) / 2, 1 + n % 2, n, 'A1', 1 + n % 5, 2.5 * (1 + n % 7), "
                    "CASE WHEN n % 11 = 0 THEN 7.5 ELSE 0 END, CASE n % 3 WHEN 0 THEN 21 WHEN 1 THEN 10 ELSE 4 END, 0 "
                    "FROM s WHERE (n + 1) / 2 % 997 <> 0");
        t.confirma();
    }
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Razon Social", "Fecha Primera Factura", "Fecha Ultima Factura", "Importe Ultima Factura",
              "Nº Total Facturas", "Importe Total Facturas"});
    // Stopped while the pass is being read, the window is free at once and lists again whole.
    v.show();
    std::atomic<bool> en_pasada{false};
    fija_vigia_ejecuciones([&](bool) { en_pasada = true; });
    v.muestra_listado();
    const bool vista = espera_a_que([&] { return en_pasada.load() || !v.en_marcha(); });
    fija_vigia_ejecuciones({});
    ASSERT_TRUE(vista && en_pasada) << "the listing ended without handing its pass to a worker";
    v.findChild<QPushButton*>("cmdCancelar")->click();
    EXPECT_FALSE(v.en_marcha());
    EXPECT_TRUE(v.findChild<QListWidget*>("listaCampos")->isEnabled());
    mide(v, 6002);
    listados::FuenteEmpresa fuente;
    listados::ConsultaListado consulta;
    const listados::ResultadoListado motor = listados::ejecuta_listado(v.definicion(), *bd, fuente, consulta);
    ASSERT_EQ(static_cast<std::size_t>(v.rejilla()->rowCount()), motor.filas.size());
    ASSERT_EQ(v.rejilla()->columnCount(), 7);
    int primera = -1;
    for (int c = 0; c < v.rejilla()->columnCount(); ++c)
        if (v.rejilla()->titulo(c) == "Fecha Primera Factura") primera = c;
    ASSERT_GE(primera, 0);
    int distintas = 0, con_facturas = 0;
    for (int f = 0; f < v.rejilla()->rowCount(); ++f) {
        if (v.rejilla()->texto(f, primera).contains('-')) ++con_facturas;
        for (int k = 0; k < v.rejilla()->columnCount(); ++k)
            if (v.rejilla()->texto(f, k) != motor.filas[static_cast<std::size_t>(f)].celdas.value(k) && ++distintas < 5)
                ADD_FAILURE() << f << "," << k << ": " << v.rejilla()->texto(f, k).toStdString() << " / "
                              << motor.filas[static_cast<std::size_t>(f)].celdas.value(k).toStdString();
    }
    EXPECT_EQ(distintas, 0);
    EXPECT_EQ(con_facturas, 5400);
}

// The first slice with rows puts the first page on screen, in the first slice before the ids of the
// whole listing are read (the bar busy until their count is known); the listing then ends whole, in
// its order. (A slice that waited for the calculated fields' worker and ended on time shows no rows.)
TEST_F(VentanaListados, LaPrimeraPaginaSaleEnElPrimerTramo) {
    clientes(3000);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    todos_los_campos(v);
    v.show();
    auto* pasos = v.findChild<QTimer*>("pasosListado");
    auto* barra = v.findChild<QProgressBar*>("pbListados");
    int tramos = 0, filas_primero = -1, maximo_primero = -1, tramo_primero = 0;
    // Connected after the window's own slice: it sees what that slice left.
    QObject::connect(pasos, &QTimer::timeout, &v, [&] {
        ++tramos;
        if (filas_primero > 0) return;
        filas_primero = v.rejilla()->rowCount();
        maximo_primero = barra->maximum();
        tramo_primero = tramos;
    });
    muestra(v);
    EXPECT_GT(filas_primero, 0);
    EXPECT_LT(filas_primero, 3000);
    // Rows in the very first slice come before the ids are counted; after a wait for the worker
    // the ids' own reader may have finished meanwhile.
    if (tramo_primero == 1) EXPECT_EQ(maximo_primero, 0);
    // The rest in a slice of its own at least (how many depends on the machine's speed).
    EXPECT_GT(tramos, tramo_primero);
    ASSERT_EQ(v.rejilla()->rowCount(), 3000);
    int razon = -1;
    for (int c = 0; c < v.rejilla()->columnCount(); ++c)
        if (v.rejilla()->titulo(c) == "Razon Social") razon = c;
    for (int f : {0, filas_primero - 1, filas_primero, 2999})
        EXPECT_EQ(v.rejilla()->texto(f, razon), QStringLiteral("Cliente %1 SL").arg(f + 1)) << f;
}

// The engines' memory goes on from slice to slice only while the file does not change: an invoice
// saved while the listing runs counts for a client listed after it.
TEST_F(VentanaListados, UnaFacturaGuardadaDuranteElListadoCuentaParaLosClientesQueFaltan) {
    clientes(3000);
    {
        Transaccion t(*bd);
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                    "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
                    "SELECT n, '2026-01-10', n, 2 FROM s");
        t.confirma();
    }
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Nº Total Facturas"});
    v.show();
    auto* pasos = v.findChild<QTimer*>("pasosListado");
    // Saved after the first slice that left rows on screen: the invoices' pass is in the memory
    // then (a first slice that waited for it leaves none).
    int filas_entonces = -1;
    QObject::connect(pasos, &QTimer::timeout, &v, [&] {
        if (filas_entonces >= 0 || v.rejilla()->rowCount() == 0) return;
        filas_entonces = v.rejilla()->rowCount();
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                    "VALUES (3001, '2026-02-10', 3000, 2)");
    });
    muestra(v);
    ASSERT_EQ(v.rejilla()->rowCount(), 3000);
    ASSERT_GT(filas_entonces, 0);
    ASSERT_LT(filas_entonces, 3000);
    int cuenta = -1;
    for (int c = 0; c < v.rejilla()->columnCount(); ++c)
        if (v.rejilla()->titulo(c) == "Nº Total Facturas") cuenta = c;
    ASSERT_GE(cuenta, 0);
    EXPECT_EQ(v.rejilla()->texto(0, cuenta), "1,00");
    EXPECT_EQ(v.rejilla()->texto(2999, cuenta), "2,00");
}

TEST_F(VentanaListados, CancelarYEscapeParanElListadoEnSeguida) {
    clientes(3000);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    todos_los_campos(v);
    v.findChild<QCheckBox*>("chkSumas")->setChecked(true);
    v.show();
    QApplication::setActiveWindow(&v);
    for (const bool escape : {false, true}) {
        v.muestra_listado();
        ASSERT_TRUE(v.en_marcha());
        // The stop comes at the first turn of the event loop with rows on screen, as a user's
        // would, whatever the machine's speed: a poll now and then could find the listing done.
        bool parado = false;
        QTimer mira;
        QObject::connect(&mira, &QTimer::timeout, [&] {
            if (parado || !v.en_marcha() || v.rejilla()->rowCount() == 0) return;
            parado = true;
            mira.stop();
            if (escape) QTest::keyClick(&v, Qt::Key_Escape);
            else v.findChild<QPushButton*>("cmdCancelar")->click();
        });
        mira.start(0);
        ASSERT_TRUE(espera_a_que([&] { return parado || !v.en_marcha(); }));
        mira.stop();
        ASSERT_TRUE(parado) << "the listing ended before any turn of the loop saw its rows";
        EXPECT_FALSE(v.en_marcha());
        const int filas = v.rejilla()->rowCount();
        EXPECT_LT(filas, 3000);
        // No sums for a listing that was not read whole; the count says what was listed.
        EXPECT_EQ(v.rejilla()->filas_cierre(), 0);
        const QString contador = v.findChild<QLabel*>("etiCampo(5)")->text();
        ASSERT_TRUE(contador.startsWith("Clientes listados: ")) << contador.toStdString();
        const int listados = contador.mid(19).toInt();
        EXPECT_GT(listados, 0);
        EXPECT_LE(listados, filas);
        EXPECT_TRUE(v.findChild<QListWidget*>("listaCampos")->isEnabled());
        EXPECT_FALSE(v.findChild<QProgressBar*>("pbListados")->isVisible());
        // Nothing of the stopped run is left to come.
        QCoreApplication::processEvents();
        EXPECT_FALSE(v.findChild<QTimer*>("pasosListado")->isActive());
        EXPECT_EQ(v.rejilla()->rowCount(), filas);
    }
    EXPECT_TRUE(v.isVisible());
}

// The first page goes in before the window paints again and before the titles past the first
// screen are measured: stopped right after it, every column is still as wide as its title, and
// the window paints again, as it does when the listing ends or cannot start.
TEST_F(VentanaListados, ParadoTrasLaPrimeraPaginaCadaColumnaTieneElAnchoDeSuTitulo) {
    clientes(3000);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    todos_los_campos(v);
    v.resize(900, 560);
    v.show();
    informes::RejillaInforme* g = v.rejilla();
    v.muestra_listado();
    ASSERT_TRUE(v.en_marcha());
    EXPECT_FALSE(v.updatesEnabled());
    bool parado = false;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (parado || !v.en_marcha() || g->rowCount() == 0) return;
        parado = true;
        mira.stop();
        v.findChild<QPushButton*>("cmdCancelar")->click();
    });
    mira.start(0);
    ASSERT_TRUE(espera_a_que([&] { return parado || !v.en_marcha(); }));
    ASSERT_TRUE(parado);
    EXPECT_TRUE(v.updatesEnabled());
    const listados::ConsultaListado c = listados::construye_consulta(v.definicion(), bd->definicion_tabla("Clientes"));
    ASSERT_EQ(static_cast<int>(c.columnas.size()), g->columnCount());
    ASSERT_GT(g->columnCount(), 40);
    for (int k = 0; k < g->columnCount(); ++k) {
        const listados::ColumnaListado& col = c.columnas[static_cast<std::size_t>(k)];
        const double titulo = listados::ancho_columna(col.memo ? QString(50, 'X') : col.nombre, g->font());
        EXPECT_GE(g->ancho(k), qRound(titulo / TwipsPorPixel) * TwipsPorPixel) << col.nombre.toStdString();
    }
    muestra(v);
    EXPECT_EQ(g->rowCount(), 3000);
    EXPECT_TRUE(v.updatesEnabled());
    // Nothing chosen: the message, and the window paints again.
    v.findChild<QListWidget*>("listaCampos")->clearSelection();
    msg.limpia();
    v.muestra_listado();
    EXPECT_EQ(msg.ultimo().texto, "Falta por elegir al menos un campo");
    EXPECT_FALSE(v.en_marcha());
    EXPECT_TRUE(v.updatesEnabled());
}

// A long listing with every field goes to the workbook and to a PDF with the window alive, the
// pages and the workbook made on a worker from the rows the grid shows; a stop keeps the old file.
TEST_F(VentanaListados, ElListadoLargoSeExportaYSeImprimeConLaVentanaViva) {
    clientes(3000);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    todos_los_campos(v);
    v.show();
    muestra(v);
    const int filas = v.rejilla()->rowCount();
    const auto r = mide_respuesta([&] { v.pulsa("&Excel"); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    const QString xlsx = ruta("Listado de Clientes.xlsx");
    const QString leido = salida("python3", {"-c",
        "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1],read_only=True).active\n"
        "rows=list(ws.iter_rows(values_only=True))\n"
        "print(len(rows), sum(1 for f in rows if 'Cliente 3000 SL' in f))", xlsx});
    EXPECT_EQ(leido.trimmed(), QStringLiteral("%1 1").arg(filas + 1));

    RespuestaInterfaz p;
    const QString texto =
        imprime_en_pdf(ruta("lista.pdf"), [&] { p = mide_respuesta([&] { v.imprime_listado(); }); });
    EXPECT_EQ(p.ejecuciones, 1);
    EXPECT_EQ(p.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(p));
    EXPECT_EQ(texto.count("Listado de Clientes"), 1);
    for (const char* nombre : {"Cliente 1 SL", "Cliente 1500 SL", "Cliente 3000 SL"})
        EXPECT_TRUE(texto.contains(nombre)) << nombre;

    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    msg.limpia();
    {
        EscapeEnEjecucion escape(&v, 1);
        v.pulsa("&Excel");
    }
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Proceso cancelado. No se ha generado el fichero Listado de Clientes.xlsx."}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST_F(VentanaListados, ImprimirAArchivoEscribeElPdfElegidoEnElDialogo) {
    cliente(1, "Ferretería Norte", 10);
    cliente(2, "Ultramarinos Sur", 0);
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Razon Social"});
    muestra(v);
    // A desktop with no printer: the dialog's own file printer is the only way to paper.
    Printer().reinicia();
    fija_lista_impresoras([] { return QStringList{}; });
    const QString pdf = ruta("elegido en el diálogo.pdf");
    fija_dialogo_impresora([&](const PeticionImpresora&) -> std::optional<EleccionImpresora> {
        EleccionImpresora e;
        e.fichero = pdf;
        return e;
    });
    v.pulsa("&Impresora");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = salida("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(texto.contains("Listado de Clientes")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Ferretería Norte")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Ultramarinos Sur")) << texto.toStdString();
    Printer().reinicia();
}

// A listing with no field has nothing to print, and says so in the program's words.
TEST_F(VentanaListados, SinCamposNoSeImprimeNada) {
    frmListados& v = abre({{"Tabla", "Clientes"}});
    const QString pdf = ruta("vacio.pdf");
    fija_lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    fija_dialogo_impresora([&](const PeticionImpresora&) -> std::optional<EleccionImpresora> {
        EleccionImpresora e;
        e.fichero = pdf;
        return e;
    });
    v.pulsa("&Impresora");
    Printer().reinicia();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No hay ningún campo que imprimir."});
    EXPECT_FALSE(QFile::exists(pdf));
}

// What the grid shows is what was stored: letters beyond ASCII (a character outside the basic
// plane too), a note cut into rows of 50 at its blanks, a note with a line break, figures and
// dates formatted, empty cells, the sums; each column as wide as its widest text.
TEST_F(VentanaListados, CadaCeldaSaleComoSeGuardo) {
    const QString nota = QStringLiteral("Señalización pendiente en el almacén de Éibar; revisión "
                                        "trimestral con el técnico de mantenimiento, cañería incluida.");
    bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[Poblacion],[Codigo Postal],[Riesgo],[Fecha Alta],"
                "[Observaciones]) VALUES (1,?,?,'5001',1234.5,'2024-03-15',?),(2,?,NULL,NULL,-0.5,NULL,?),"
                "(3,NULL,'Ourense',NULL,NULL,NULL,NULL)",
                {QStringLiteral("Peñalara Ñandú, S.L."), QStringLiteral("Ávila"), nota,
                 QStringLiteral("Ölmez 😀 Çağ"), QStringLiteral("línea uno\nlínea dos")});
    frmListados& v = abre({{"Tabla", "Clientes"}});
    marca(v, {"Codigo", "Razon Social", "Poblacion", "Codigo Postal", "Riesgo", "Fecha Alta", "Observaciones"});
    v.findChild<QCheckBox*>("chkSumas")->setChecked(true);
    muestra(v);
    informes::RejillaInforme* g = v.rejilla();
    QStringList titulos;
    for (int c = 0; c < g->columnCount(); ++c) titulos << g->titulo(c);
    ASSERT_EQ(titulos.join('|'), "Codigo|Razon Social|Codigo Postal|Poblacion|Riesgo|Fecha Alta|Observaciones");
    QStringList filas;
    for (int f = 0; f < g->rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < g->columnCount(); ++c) fila << g->texto(f, c);
        filas << fila.join('|');
    }
    const std::vector<QStringList> esperadas = {
        {"1", "Peñalara Ñandú, S.L.", "05001", "Ávila", "1.234,50", "15-03-2024",
         "Señalización pendiente en el almacén de Éibar; "},
        {"", "", "", "", "", "", "revisión trimestral con el técnico de "},
        {"", "", "", "", "", "", "mantenimiento, cañería incluida."},
        {"2", "Ölmez 😀 Çağ", "", "", "-0,50", "", "línea uno\nlínea dos"},
        {"3", "", "", "Ourense", "", "", ""},
        {"", "", "", "", "---------------", "", ""},
        {"", "", "", "", "1.234,00", "", ""},
    };
    QStringList unidas;
    for (const QStringList& f : esperadas) unidas << f.join('|');
    EXPECT_EQ(filas.join('\n').toStdString(), unidas.join('\n').toStdString());
    EXPECT_EQ(g->filas_cierre(), 2);
    // A column is as wide as its widest text: its letters' widths and half a centimetre, or its
    // title measured whole, to the pixel.
    const auto letras = [&](const QString& t) {
        double a = 0;
        for (const QChar ch : t) a += ancho_impreso(QString(ch), g->font());
        return a + 283.5;
    };
    const auto pixel = [](double twips) { return qRound(twips / TwipsPorPixel) * TwipsPorPixel; };
    for (int c : {0, 1, 3}) {
        double a = ancho_impreso(titulos[c], g->font()) + 283.5;
        for (const QStringList& f : esperadas) a = std::max(a, letras(f[c]));
        EXPECT_EQ(g->ancho(c), pixel(a)) << titulos[c].toStdString();
    }
}

}  // namespace
}  // namespace tarnex::pruebas
