// What left a company file (invoices the AEAT holds, bank files, items carried to another
// company) against a restore of an older copy and a file put in place from elsewhere: nothing is
// issued, declared or debited twice, and the user is told what comes back. The AEAT is the local
// test AEAT, and a colleague's program (this test program again) issues while the restore holds
// the company file.

#include "PruebaVerifactu.h"
#include "RestauracionVentana.h"
#include "RespuestaInterfaz.h"

#include "admin/ConciliacionSalidas.h"
#include "admin/CopiaSeguridad.h"
#include "admin/RestosEjecuciones.h"
#include "admin/VentanasAdmin.h"
#include "admin/frmCopiaSeguridad.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/data/SelloFila.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/platform/DiarioSalidas.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/CadenaVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/HuellaVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "plantilla/PlantillaPrueba.h"
#include "treasury/remesas/DiarioFicherosBanco.h"
#include "treasury/remesas/RecibosRemesados.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QTreeView>

#include <cstdio>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

// The moments of the story: the first invoice, the copy, and what came after it.
QDateTime antes_de_copia() { return QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(-3600); }
QDateTime momento_copia() { return antes_de_copia().addSecs(600); }
QDateTime tras_copia() { return antes_de_copia().addSecs(1200); }

// An invoice of one line, saved with the program's own numbering inside its write transaction
// (a colleague's save waits there for a restore that holds the file), then issued into F26.
qint32 guarda_y_emite(BaseDatos& bd, double precio, const QString& aviso_dentro = {}, qint32 recibo = 0) {
    qint32 numero = 0;
    {
        Transaccion t(bd);
        if (!aviso_dentro.isEmpty()) QFile(aviso_dentro).open(QIODevice::WriteOnly);
        numero = ServicioDocumentos::numero_nuevo(bd, ServicioDocumentos::clase(Factura), 26);
        bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                   "[Codigo Postal], Moneda) VALUES (?, ?, 1, 'CLIENTE ESPAÑOL SA', 'Gran Vía 1', 48001, 2)",
                   {numero, QDate(2026, 6, 15)});
        bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                   "Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo de acero', 1, ?, 0, 21, 0)",
                   {numero, precio});
        if (recibo > 0)
            bd.Execute("INSERT INTO [Recibos de Clientes] (Numero, Factura, Estado, Importe) VALUES (?, ?, 'Pendiente', ?)",
                       {recibo, numero, precio * 1.21});
        SelloHashDocumento(Factura, numero, true);
        t.confirma();
    }
    const ResultadoDocumento r = ServicioDocumentos::emite(bd, ServicioDocumentos::clase(Factura), numero, "F26");
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
    return numero;
}

class Colega : public PruebaTarnex {};

// Run by the restore's test in another process: a colleague who saves and issues an invoice in
// the company file it is given, telling the test first that it is about to.
TEST_F(Colega, DISABLED_EmiteUnaFactura) {
    const QString fichero = qEnvironmentVariable("TARNEX_EMPRESA_COLEGA");
    const QString aviso = qEnvironmentVariable("TARNEX_AVISO_COLEGA");
    ASSERT_FALSE(fichero.isEmpty());
    reloj(tras_copia());
    fija_espera_bloqueo(600000);
    decimales_tbai();
    registra_documentos();
    registra_servicios_verifactu();
    // Its settings are the company file's.
    estado().FicheroEmpresa = fichero;
    auto bd = BaseDatos::abre(fichero);
    estado().BaseDatosEmpresa = bd;
    // The test's word: its restore holds the file now (the guard only ends a hang).
    ASSERT_TRUE(espera_a_que([&] { return QFile::exists(aviso + ".ve"); }, 600000));
    QFile(aviso + ".intenta").open(QIODevice::WriteOnly);
    guarda_y_emite(*bd, 500, aviso + ".dentro");
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
}

QString aviso_colega;
bool retenida_vista = false;

// At the restore's hold: the colleague starts saving, and is kept out until the restore is done.
void colega_en_retencion(const char* punto) {
    if (QByteArray(punto) != "retenida" || aviso_colega.isEmpty()) return;
    retenida_vista = true;
    QFile(aviso_colega + ".ve").open(QIODevice::WriteOnly);
    // Without letting the interface's events in mid-restore; the guard only ends a hang.
    const QDeadlineTimer guarda(600000);
    while (!QFile::exists(aviso_colega + ".intenta") && !QFile::exists(aviso_colega + ".fin")) {
        if (guarda.hasExpired()) {
            ADD_FAILURE() << "the colleague never tried to save";
            return;
        }
        QThread::msleep(5);
    }
    // The restore holds the file: the colleague's save cannot be inside it.
    EXPECT_FALSE(QFile::exists(aviso_colega + ".dentro"));
}

// The restore of `archivo` through its window while a colleague, in another process, saves and
// issues an invoice in `empresa`: held out while the restore holds the file, it saves after it.
void restaura_mientras_guarda_colega(const QString& empresa, const QString& aviso, const QString& archivo) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    aviso_colega = aviso;
    env.insert("TARNEX_EMPRESA_COLEGA", empresa);
    env.insert("TARNEX_AVISO_COLEGA", aviso_colega);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=Colega.DISABLED_EmiteUnaFactura", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(p.waitForStarted());
    QObject::connect(&p, &QProcess::finished, [] { QFile(aviso_colega + ".fin").open(QIODevice::WriteOnly); });
    retenida_vista = false;
    fija_pausa_restauracion(colega_en_retencion);
    restaura_en_ventana(archivo);
    fija_pausa_restauracion(nullptr);
    EXPECT_TRUE(retenida_vista);
    QFile(aviso_colega + ".ve").open(QIODevice::WriteOnly);
    if (p.state() != QProcess::NotRunning) ASSERT_TRUE(p.waitForFinished(-1));
    aviso_colega.clear();
    const QString salida = QString::fromLocal8Bit(p.readAll());
    ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
}

class SalidasEmpresa : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        emite_como_el_programa();
        registra_ventanas_admin();
        // The company the pending note goes to.
        ASSERT_TRUE(copia_plantilla(ruta("02.MDB")));
        fija_datos_empresa(*BaseDatos::abre("02.MDB"), {{"Codigo", 2}, {"Nombre", "Nueva"}});
    }
    void TearDown() override {
        fija_pausa_restauracion(nullptr);
        borra_registro_ventanas();
        PruebaEmpresaVerifactu::TearDown();
    }
    // The company file as it stands, archived as the backup writes an entry, at the copy's moment.
    QString archiva(const QString& nombre) {
        const QString copia = ruta("copia-01.MDB");
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(ruta("01.MDB"), copia));
        const QDateTime m = momento_copia().toLocalTime();
        archiva_como_copia(copia, ruta(nombre), m);
        return ruta(nombre);
    }
    // F26 - 1 declared, the file copied, F26 - 2 declared; then that copy put over the live company
    // outside the program (with the program folder's record of what left it, or without), and the
    // company opened: what the user was told.
    QStringList copia_anterior_en_su_lugar(bool sin_diario) {
        reloj(tras_copia());
        aeat.reloj(tras_copia());
        guarda_y_emite(*bd, 100);
        envia_todo();
        const QString viejo = ruta("viejo.MDB");
        EXPECT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
        guarda_y_emite(*bd, 200);
        envia_todo();
        if (sin_diario) EXPECT_TRUE(QFile::remove(ruta("cnfg/Salidas.db")));
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        EXPECT_TRUE(QFile::remove(ruta("01.MDB")));
        EXPECT_TRUE(QFile::copy(viejo, ruta("01.MDB")));
        abre_empresa();
        return msg.textos_mostrados();
    }
    // The store as any SQLite tool opens it.
    std::shared_ptr<BaseDatos> almacen() { return BaseDatos::abre(ruta("cnfg/Salidas.db")); }
    // The company closed, `copia` put in its place outside the program, and opened: what was told.
    QStringList pon_a_mano(const QString& copia) {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        msg.limpia();
        EXPECT_TRUE(QFile::remove(ruta("01.MDB")));
        EXPECT_TRUE(QFile::copy(copia, ruta("01.MDB")));
        return abre_de_nuevo();
    }
    QStringList abre_de_nuevo() {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        msg.limpia();
        abre_empresa();
        bd = BaseDatos::abre("01.MDB");
        estado().BaseDatosEmpresa = bd;
        return msg.textos_mostrados();
    }
    // A row added to the store from its record `orden`, with `cambios`, its fingerprint recomputed
    // as anyone with the program can (unless `cambios` gives one).
    void forja(qint64 orden, const QVariantMap& cambios) {
        auto a = almacen();
        QStringList cols;
        for (const DefCampo& c : a->definicion_tabla("Registros").Campos) cols << c.Nombre;
        QVariantMap fila;
        a->recorre_consulta("SELECT * FROM Registros WHERE Orden = ? LIMIT 1", {orden}, [&](std::vector<QVariant>& f) {
            for (qsizetype i = 0; i < cols.size(); ++i) fila[cols[i]] = f[size_t(i)];
        });
        ASSERT_FALSE(fila.isEmpty());
        for (auto i = cambios.begin(); i != cambios.end(); ++i) fila[i.key()] = i.value();
        if (!cambios.contains("Huella"))
            fila["Huella"] = huella_alta_verifactu(fila["IDEmisorFactura"].toString(), fila["NumSerieFactura"].toString(),
                                                   fila["FechaExpedicionFactura"].toString(), fila["TipoFactura"].toString(),
                                                   fila["CuotaTotal"].toString(), fila["ImporteTotal"].toString(),
                                                   fila["HuellaAnterior"].toString(), fila["FechaHoraHusoGenRegistro"].toString());
        QStringList nombres, marcas;
        QVariantList valores;
        for (auto i = fila.begin(); i != fila.end(); ++i) {
            nombres << cita_identificador(i.key());
            marcas << "?";
            valores << i.value();
        }
        a->Execute(QString("INSERT INTO Registros (%1) VALUES (%2)").arg(nombres.join(", "), marcas.join(", ")), valores);
    }
    // What the store's rows could change in the company: its invoices' numbers and states, its
    // records, the numbers it holds and its carry marks.
    QString retrato() {
        BaseDatos& e = base_datos_empresa();
        QStringList r;
        for (const char* sql :
             {"SELECT group_concat(Numero || ':' || COALESCE(SerieE, '') || ':' || COALESCE(NumeroE, '') || ':' || "
              "COALESCE(EstadoVerifactu, ''), ',') FROM (SELECT * FROM [Cabecera Facturas de Venta] ORDER BY Numero)",
              "SELECT group_concat(Orden || ':' || NumSerieFactura || ':' || Estado, ',') FROM (SELECT * FROM [Registros "
              "VeriFactu] ORDER BY Orden)",
              "SELECT group_concat(SerieE || ' - ' || NumeroE, ',') FROM [Numeros Declarados]",
              "SELECT group_concat(Tabla || ':' || Numero || ':' || Empresa, ',') FROM [Traspasos Empresa Nueva]",
              "SELECT group_concat(Recibo || ':' || Fichero, ',') FROM [Recibos Remesados]"})
            r << e.valor_consulta(sql).toString();
        return r.join(" | ");
    }
    QString estado_de(const QString& num_serie) {
        return base_datos_empresa()
            .valor_consulta("SELECT Estado FROM [Registros VeriFactu] WHERE NumSerieFactura = ? ORDER BY Orden DESC LIMIT 1",
                            {num_serie})
            .toString();
    }
};

}  // namespace

// A copy made while the first invoice's record waited; after it that record was declared, two
// invoices issued (one declared, one waiting), a bank file made and a note carried to the new
// company. Restored while a colleague saves an invoice, and
// going on invoicing: each invoice reaches the AEAT once under its own number, the chain holds,
// the bank file's receipt stays out of the next files and the note stays the other company's,
// and the user was told of each before and after.
TEST_F(SalidasEmpresa, ARestoreOlderThanWhatLeftTheCompanyDeclaresEachInvoiceOnceAndTakesNothingTwice) {
    estado().DecEuros = 2;
    reloj(antes_de_copia());
    aeat.reloj(antes_de_copia());
    bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado, Importe) VALUES (5, 'Pendiente', 49.61)");
    bd->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Facturado) VALUES (2600007, ?, 1, 0)",
                {QDate(2026, 6, 15)});
    const qint32 primera = guarda_y_emite(*bd, 100);
    // Copied while its record waited; declared after.
    const QString archivo = archiva("copia.zip");
    envia_todo();
    ASSERT_EQ(estado_de("F26 - 1"), "Correcto");

    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 200);
    envia_todo();
    guarda_y_emite(*bd, 300);  // waits for the sender
    ASSERT_EQ(estado_de("F26 - 2"), "Correcto");
    ASSERT_EQ(estado_de("F26 - 3"), "Pendiente");
    // The bank took receipt 5; the new company took the pending note.
    bd->Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) VALUES "
                "(5, 49.61, 'SEPA', '/banco/enero.xml', ?, 0)",
                {tras_copia()});
    anota_diario_ficheros_banco(*bd, 0, 1);
    {
        const QString cerrojo = ruta("tmp/nueva-prueba.lock");
        Traspaso t{"02.MDB", "2 - Nueva", cerrojo, {}};
        marca_traspasos(*bd, t);
        confirma_traspasos(*bd, cerrojo);
        // The new company holds what it took: that is what vouches for the mark.
        const QVariant nuevo = bd->valor_consulta("SELECT COALESCE([Nuevo], [Numero]) FROM [Traspasos Empresa Nueva]");
        BaseDatos::abre("02.MDB")->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Facturado) "
                                           "VALUES (?, ?, 1, 0)",
                                           {nuevo, QDate(2026, 6, 15)});
    }

    // The restore, through its window, while a colleague saves.
    ASSERT_NO_FATAL_FAILURE(restaura_mientras_guarda_colega(ruta("01.MDB"), ruta("colega"), archivo));

    const QStringList dicho = msg.textos_mostrados();
    ASSERT_GE(dicho.size(), 2) << dicho.join("\n---\n").toStdString();
    // The question named what the restore would undo, and what happens to each.
    const QString pregunta = dicho[0];
    for (const char* t : {"recibo 5 (49,61)", "- Factura F26 - 2 del 15/06/2026, 242,00 € (ya en la AEAT: Correcto)",
                          "- Factura F26 - 3 del 15/06/2026, 363,00 € (pendiente: se enviará)",
                          "sus números no se darán a otra factura", "A la empresa «2 - Nueva» (02.MDB):\n- Albarán nº 2600007",
                          "esta empresa no lo volverá a facturar"})
        EXPECT_TRUE(pregunta.contains(QString::fromUtf8(t))) << t << "\n" << pregunta.toStdString();
    EXPECT_FALSE(pregunta.contains("F26 - 1")) << pregunta.toStdString();
    const QString hecho = dicho.join("\n");
    EXPECT_TRUE(hecho.contains("Restauración realizada correctamente.")) << hecho.toStdString();
    EXPECT_TRUE(hecho.contains("Sus números no se volverán a dar a otra factura: F26 - 2, F26 - 3.")) << hecho.toStdString();

    EXPECT_TRUE(hecho.contains("se han traído tal como se emitieron")) << hecho.toStdString();

    // The company is the copy's, with what left it written back: the invoices the AEAT holds come
    // back as they were issued.
    BaseDatos& e = base_datos_empresa();
    for (const auto& [numero, texto] : {std::pair{2600002, "F26 - 2"}, std::pair{2600003, "F26 - 3"}})
        EXPECT_EQ(e.valor_consulta("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = ?",
                                   {numero})
                      .toString(),
                  texto);
    EXPECT_EQ(e.valor_consulta("SELECT group_concat([Recibo] || ':' || [Fichero]) FROM [Recibos Remesados]").toString(),
              "5:/banco/enero.xml");
    EXPECT_TRUE(texto_traspasados(e, traspaso_albaranes_venta(), {2600007}).contains("(02.MDB)"));
    const std::optional<QString> tomado =
        ServicioDocumentos::albaran_facturado(e, ServicioDocumentos::clase("Albaranes de Venta"), 2600007);
    EXPECT_TRUE(tomado && tomado->contains("02.MDB"));
    // The colleague's invoice landed in what was restored, under a number never given before.
    EXPECT_EQ(e.valor_consulta("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600004")
                  .toString(),
              "F26 - 4");

    // Going on invoicing, and sending.
    // The restore's safety copy of the company stays beside it, holding the record that waited.
    ASSERT_TRUE(QFile::exists(ruta("COPIA_01.MDB")));
    const qint32 otra = guarda_y_emite(e, 400);
    EXPECT_EQ(otra, 2600005);
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* n : {"F26 - 1", "F26 - 2", "F26 - 3", "F26 - 4", "F26 - 5"}) {
        EXPECT_EQ(aeat.veces(n), 1) << n << "\n" << aeat.recibidos().join("\n").toStdString();
        EXPECT_EQ(estado_de(n), "Correcto") << n;
    }
    EXPECT_EQ(aeat.recibidos().size(), 5) << aeat.recibidos().join("\n").toStdString();
    EXPECT_EQ(primera, 2600001);
}

// A company file put in place from elsewhere (an older copy of it, copied over the live one by
// hand): its opening writes back the records it lacks and the series goes on past them; the user
// is told.
TEST_F(SalidasEmpresa, AFileOpenedFromElsewhereGetsBackWhatLeftItBeforeItsFirstIssue) {
    const QStringList dicho = copia_anterior_en_su_lugar(false);
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("- Factura F26 - 2 del 15/06/2026, 242,00 €"))
        << dicho[0].toStdString();
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    EXPECT_EQ(guarda_y_emite(*bd, 300), 2600003);
    EXPECT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600003").toString(),
              "F26 - 3");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* n : {"F26 - 1", "F26 - 2", "F26 - 3"}) EXPECT_EQ(aeat.veces(n), 1) << n;
    // Opened again, nothing more comes back.
    msg.limpia();
    abre_empresa();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
}

namespace {

class ImportacionParada : public PruebaTarnex {};

// Run by the test below in another process: an import of the pending items of company 02 that
// has marked them and stops there, before its second commit, until it is killed.
TEST_F(ImportacionParada, DISABLED_MarcaYEspera) {
    estado().CarpetaPrograma = qEnvironmentVariable("TARNEX_CARPETA_IMPORTACION");
    // The marks leave out what does not count, as the documents' routine says.
    registra_documentos();
    auto bd = BaseDatos::abre("02.MDB");
    EjecucionRegistrada ejecucion(prefijo_traspaso_pendientes());
    Traspaso t{"01.MDB", "1 - Uno", ejecucion.cerrojo(), {QStringLiteral("Recibos de Clientes")}};
    t.renumera = false;
    t.solo_pendientes = true;
    ASSERT_EQ(marca_traspasos(*bd, t), 1);
    std::puts("parado");
    std::fflush(stdout);
    // Stopped here until the test kills it (or, should the test die first, its input closes).
    while (std::getchar() != EOF) {
    }
}

}  // namespace

// A pending items' import killed between its marks in the company it leaves and its own commit:
// while it lives its marks tell the items on their way and its lock stays; once dead, the next
// clean-up takes its lock away and the first writer that meets its marks gives the items back.
TEST_F(ImportacionParada, AKilledPendingImportLeavesNoLockAndGivesItsItemsBack) {
    ASSERT_TRUE(copia_plantilla(ruta("02.MDB")));
    auto bd = BaseDatos::abre("02.MDB");
    bd->Execute("INSERT INTO [Recibos de Clientes] ([Numero], [Estado]) VALUES (5, 'Pendiente')");
    const auto restos = [this] { return QDir(ruta("tmp")).entryList({"traspaso-*"}, QDir::Files | QDir::Hidden); };
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNEX_CARPETA_IMPORTACION", carpeta());
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=ImportacionParada.DISABLED_MarcaYEspera", "--gtest_also_run_disabled_tests"});
    QByteArray salida;
    while (!salida.contains("parado") && hijo.waitForReadyRead(-1)) salida += hijo.readAllStandardOutput();
    ASSERT_TRUE(salida.contains("parado")) << salida.toStdString();

    {
        Transaccion t(*bd);
        EXPECT_TRUE(texto_traspasados(*bd, "Recibos de Clientes", {5}).contains("Se está creando")) << 5;
        t.confirma();
    }
    const QStringList vivos = restos();
    EXPECT_FALSE(vivos.isEmpty());
    limpia_restos_ejecuciones();
    EXPECT_EQ(restos(), vivos);
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Traspasos Empresa Nueva]").toInt(), 1);

    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(-1));
    EXPECT_EQ(restos(), vivos);
    limpia_restos_ejecuciones();
    EXPECT_EQ(restos(), QStringList());
    {
        Transaccion t(*bd);
        EXPECT_EQ(texto_traspasados(*bd, "Recibos de Clientes", {5}), QString());
        t.confirma();
    }
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Traspasos Empresa Nueva]").toInt(), 0);
}

// Without the program folder's record of what left the file (lost, or older than the chain), the
// chain store's head still keeps its number from being given again.
TEST_F(SalidasEmpresa, WithoutTheFoldersRecordTheChainsHeadKeepsItsNumber) {
    const QStringList dicho = copia_anterior_en_su_lugar(true);
    ASSERT_EQ(dicho.size(), 1);
    EXPECT_TRUE(dicho[0].contains("Sus números no se volverán a dar a otra factura: F26 - 2.")) << dicho[0].toStdString();
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    const qint32 n = guarda_y_emite(*bd, 300);
    EXPECT_EQ(num_serie(n), "F26 - 3");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* n : {"F26 - 1", "F26 - 2", "F26 - 3"}) EXPECT_EQ(aeat.veces(n), 1) << n;
}

// Rows put into the program folder's store from outside (any SQLite tool, anyone with the
// program recomputing a fingerprint): none is taken, the company is unchanged, the user is told
// once, and the series goes on as the issuer's chain says.
TEST_F(SalidasEmpresa, RowsOfTheStoreThatNothingVouchesForAreKeptAsideAndTheCompanyUnchanged) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado, Importe) VALUES (5, 'Pendiente', 49.61)");
    bd->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Facturado) VALUES (2600007, ?, 1, 0)",
                {QDate(2026, 6, 15)});
    guarda_y_emite(*bd, 100);
    envia_todo();
    // A draft the forged rows name.
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Moneda) VALUES "
                "(2600002, ?, 1, 'CLIENTE ESPAÑOL SA', 2)",
                {QDate(2026, 6, 15)});
    const QString borrador = factura_entera(*bd, Factura, 2600002);
    const QString emitido = bd->valor_consulta("SELECT json_set(?, '$.cabecera[0].SerieE', 'F26', '$.cabecera[0].NumeroE', 900)",
                                               {borrador})
                                .toString();
    abre_de_nuevo();
    const QString antes = retrato();
    const QString primera = almacen()->valor_consulta("SELECT Huella FROM Registros WHERE Orden = 1").toString();
    ASSERT_FALSE(primera.isEmpty());

    struct Caso {
        const char* que;
        std::function<void()> forja;
        const char* dicho;
    };
    const Caso casos[] = {
        {"a record never issued, chained after the last, bringing the draft as issued",
         [&] { forja(1, {{"Orden", 2}, {"NumSerieFactura", "F26 - 900"}, {"Numero", 2600002}, {"HuellaAnterior", primera},
                         {"Factura", emitido}, {"Estado", "Correcto"}}); },
         "Factura F26 - 900"},
        {"the series' largest number",
         [&] { forja(1, {{"Orden", 2}, {"NumSerieFactura", "F26 - 9223372036854775807"}, {"Numero", 2600002},
                         {"HuellaAnterior", primera}, {"Factura", emitido}}); },
         "Factura F26 - 9223372036854775807"},
        {"a record of the store edited", [&] { forja(1, {{"Orden", 2}, {"NumSerieFactura", "F26 - 2"}, {"Huella", "ABCDEF"}}); },
         "Factura F26 - 2"},
        {"a record of another firm",
         [&] { forja(1, {{"Orden", 2}, {"IDEmisorFactura", "A39200019"}, {"Cadena", "A39200019|X"}}); }, "Factura F26 - 1"},
        {"a note carried to a company that does not hold it",
         [&] {
             almacen()->Execute("INSERT INTO Traspasos (Identidad, Empresa, Tabla, Numero, Nuevo, Destino, Nombre, Fecha) "
                                "SELECT Identidad, Empresa, 'Albaranes de Venta', 2600007, 1, '02.MDB', '2 - Nueva', ? FROM "
                                "Registros LIMIT 1",
                                {tras_copia()});
         },
         "llevado a 02.MDB: la empresa que nombra no lo tiene"},
        {"a receipt carried to a company that does not exist",
         [&] {
             almacen()->Execute("INSERT INTO Traspasos (Identidad, Empresa, Tabla, Numero, Nuevo, Destino, Nombre, Fecha) "
                                "SELECT Identidad, Empresa, 'Recibos de Clientes', 5, 5, '09.MDB', '9 - Otra', ? FROM "
                                "Registros LIMIT 1",
                                {tras_copia()});
         },
         "llevado a 09.MDB: la empresa que nombra no existe"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        c.forja();
        const QStringList dicho = abre_de_nuevo();
        ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
        EXPECT_TRUE(dicho[0].contains("no se ha tomado")) << dicho[0].toStdString();
        EXPECT_TRUE(dicho[0].contains(QString::fromUtf8(c.dicho))) << dicho[0].toStdString();
        EXPECT_EQ(retrato().toStdString(), antes.toStdString());
        // Told once: kept aside, never read again.
        EXPECT_EQ(abre_de_nuevo(), QStringList());
        EXPECT_EQ(retrato(), antes);
    }
    // Nor is one named by a restore's question as made after the copy.
    forja(1, {{"Orden", 2}, {"NumSerieFactura", "F26 - 901"}, {"Numero", 2600002}, {"HuellaAnterior", primera}});
    const QString pregunta = texto_salidas_desde("01.MDB", momento_copia());
    EXPECT_FALSE(pregunta.contains("F26 - 901")) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains("tenía 1 registros que nada respalda")) << pregunta.toStdString();
    EXPECT_EQ(abre_de_nuevo(), QStringList());
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(valor("SELECT COALESCE(SerieE, '') FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString(), "");
    // Going on: the next number is the chain's, the note and the receipt are still this company's.
    const qint32 n = guarda_y_emite(*bd, 200);
    EXPECT_EQ(num_serie(n), "F26 - 2");
    EXPECT_FALSE(ServicioDocumentos::albaran_facturado(*bd, ServicioDocumentos::clase("Albaranes de Venta"), 2600007));
    {
        Transaccion t(*bd);
        EXPECT_EQ(texto_traspasados(*bd, "Recibos de Clientes", {5}), QString());
        t.confirma();
    }
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    EXPECT_EQ(aeat.recibidos().size(), 2) << aeat.recibidos().join("\n").toStdString();
}

// A copy kept by hand from after the first invoice, put back after four more (two declared, two
// waiting, one with a receipt): each comes back with its record, lines and receipt, and each is
// declared once. A store that missed any one of them fails here.
TEST_F(SalidasEmpresa, AFilePutBackByHandGetsBackEveryInvoiceIssuedSinceWhole) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    const QString viejo = ruta("viejo.MDB");
    ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
    guarda_y_emite(*bd, 200);
    guarda_y_emite(*bd, 300, {}, 7);
    envia_todo();
    guarda_y_emite(*bd, 400);
    guarda_y_emite(*bd, 500);
    const QString antes = retrato();
    const QString lineas_antes =
        valor("SELECT group_concat(Numero || ':' || Linea || ':' || Precio, ',') FROM [Lineas Facturas de Venta]").toString();

    const QStringList dicho = pon_a_mano(viejo);
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    for (const char* t : {"- Factura F26 - 2 del 15/06/2026, 242,00 € (ya en la AEAT: Correcto)",
                          "- Factura F26 - 3 del 15/06/2026, 363,00 € (ya en la AEAT: Correcto)",
                          "- Factura F26 - 4 del 15/06/2026, 484,00 € (pendiente: se enviará)",
                          "- Factura F26 - 5 del 15/06/2026, 605,00 € (pendiente: se enviará)",
                          "- F26 - 5 (Factura de Venta nº 2600005)"})
        EXPECT_TRUE(dicho[0].contains(QString::fromUtf8(t))) << t << "\n" << dicho[0].toStdString();
    // What the copy lacked is back, and its numbers are held.
    QString ahora = retrato();
    ahora.replace("F26 - 2,F26 - 3,F26 - 4,F26 - 5", "");
    EXPECT_EQ(ahora.toStdString(), antes.toStdString());
    EXPECT_EQ(valor("SELECT group_concat(Numero || ':' || Linea || ':' || Precio, ',') FROM [Lineas Facturas de Venta]").toString(),
              lineas_antes);
    EXPECT_EQ(valor("SELECT Factura || ':' || printf('%.2f', Importe) FROM [Recibos de Clientes] WHERE Numero = 7").toString(),
              "2600003:363.00");

    EXPECT_EQ(guarda_y_emite(*bd, 600), 2600006);
    EXPECT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600006").toString(),
              "F26 - 6");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* n : {"F26 - 1", "F26 - 2", "F26 - 3", "F26 - 4", "F26 - 5", "F26 - 6"}) {
        EXPECT_EQ(aeat.veces(n), 1) << n << "\n" << aeat.recibidos().join("\n").toStdString();
        EXPECT_EQ(estado_de(n), "Correcto") << n;
    }
    EXPECT_EQ(abre_de_nuevo(), QStringList());
}

// A copy kept by hand from before a bank file took receipt 5, put back: the receipt keeps that
// file's record, so the next bank file leaves it out (the bank collected it).
TEST_F(SalidasEmpresa, AFilePutBackByHandKeepsTheRecordOfTheBankFilesMadeSince) {
    reloj(tras_copia());
    bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado, Importe) VALUES (5, 'Pendiente', 49.61)");
    const QString viejo = ruta("viejo.MDB");
    ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
    bd->Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) VALUES "
                "(5, 49.61, 'SEPA', '/banco/enero.xml', ?, 0)",
                {tras_copia()});
    anota_diario_ficheros_banco(*bd, 0, 1);

    const QStringList dicho = pon_a_mano(viejo);
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("Se han vuelto a anotar 1 recibos")) << dicho[0].toStdString();
    const std::vector<ReciboRemesado> remesados = recibos_ya_remesados({5});
    ASSERT_EQ(remesados.size(), 1u);
    EXPECT_EQ(remesados[0].fichero, "/banco/enero.xml");
    EXPECT_EQ(abre_de_nuevo(), QStringList());
}

// «Eliminar Empresa», then a new company of the same code for another firm (or the same one
// made again, or one with no NIF typed yet): nothing the deleted company's file made reaches it.
TEST_F(SalidasEmpresa, ADeletedCompanysRowsNeverReachANewCompanyOfItsCode) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    guarda_y_emite(*bd, 200);
    envia_todo();
    for (const char* nif : {"", "A39200019", "B00000034"}) {
        SCOPED_TRACE(nif);
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
        olvida_traspasos_salidos_a(ruta("01.MDB"));
        ASSERT_TRUE(copia_plantilla(ruta("01.MDB")));
        fija_datos_empresa(*BaseDatos::abre("01.MDB"), {{"Codigo", 1}, {"Nombre", "Empresa"}, {"NIF", nif}});
        const QStringList dicho = abre_de_nuevo();
        for (const QString& d : dicho) EXPECT_FALSE(d.contains("registros de VERI*FACTU")) << d.toStdString();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);
        // The same firm made again: the chain's numbers stay its own, never given twice.
        if (QByteArray(nif) == "B00000034")
            EXPECT_TRUE(dicho.join("\n").contains("Sus números no se volverán a dar a otra factura: F26 - 2."))
                << dicho.join("\n").toStdString();
        else
            EXPECT_EQ(dicho, QStringList());
    }
}

// The store found damaged or of another shape (an older version's): kept aside, made again from
// the company files, and the file put back by hand or restored opens as it would with none.
TEST_F(SalidasEmpresa, ADamagedStoreOrOneOfAnotherShapeIsKeptAsideAndMadeAgain) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    const QString viejo = ruta("viejo.MDB");
    ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
    guarda_y_emite(*bd, 200);
    envia_todo();
    ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), ruta("ultimo.MDB")));
    struct Caso {
        const char* que;
        const char* apartado;
        std::function<void(QFile&)> escribe;
    };
    const Caso casos[] = {
        {"damaged", "cnfg/Salidas.db.dañado", [](QFile& f) { f.write(QByteArray(8192, 'x')); }},
        {"of an older version", "cnfg/Salidas.db.anterior", [](QFile& f) {
             f.close();
             QFile::remove(f.fileName());
             auto v = BaseDatos::crea(f.fileName());
             v->Execute("CREATE TABLE Registros (Empresa VARCHAR(255) NOT NULL, Cadena, Orden)");
             v->Execute("INSERT INTO Registros VALUES ('01.MDB', 'B00000034|X', 9)");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        QFile::remove(ruta("01.MDB"));
        ASSERT_TRUE(QFile::copy(ruta("ultimo.MDB"), ruta("01.MDB")));
        {
            QFile::remove(ruta("cnfg/Salidas.db"));
            QFile f(ruta("cnfg/Salidas.db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            c.escribe(f);
        }
        const QStringList dicho = pon_a_mano(viejo);
        ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
        // Only the chain's head vouches for what the lost store knew: its number is held.
        EXPECT_TRUE(dicho[0].contains("Sus números no se volverán a dar a otra factura: F26 - 2.")) << dicho[0].toStdString();
        EXPECT_TRUE(QFileInfo::exists(ruta(c.apartado)));
        EXPECT_EQ(almacen()->valor_consulta("SELECT group_concat(NumSerieFactura) FROM Registros").toString(), "F26 - 1");
    }
    // A restore beside a damaged store: never refused.
    {
        QFile f(ruta("cnfg/Salidas.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'y'));
    }
    const QString archivo = archiva("copia.zip");
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    QString conciliado;
    EXPECT_EQ(restaura_copia(archivo, {"01.MDB"}, nullptr, &conciliado), 1);
    abre_de_nuevo();
    const qint32 n = guarda_y_emite(*bd, 300);
    EXPECT_EQ(num_serie(n), "F26 - 3");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    EXPECT_EQ(aeat.veces("F26 - 3"), 1);
}

// A program folder whose «cnfg» cannot be written: told at the first issue and at each opening,
// naming the folder; the issue itself lands.
TEST_F(SalidasEmpresa, AFolderWhereTheStoreCannotBeWrittenIsTold) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    QDir(ruta("cnfg")).removeRecursively();
    {
        QFile f(ruta("cnfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    msg.limpia();
    guarda_y_emite(*bd, 100);
    const QString carpeta = QDir::toNativeSeparators(ruta("cnfg"));
    ASSERT_EQ(msg.textos_mostrados().size(), 1) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(msg.textos_mostrados()[0].contains(QStringLiteral("No se puede escribir en la carpeta «%1»").arg(carpeta)))
        << msg.textos_mostrados()[0].toStdString();
    msg.limpia();
    guarda_y_emite(*bd, 200);
    EXPECT_EQ(msg.textos_mostrados(), QStringList());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toInt(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList dicho = abre_de_nuevo();
        ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
        EXPECT_TRUE(dicho[0].contains(QStringLiteral("No se puede escribir en la carpeta «%1»").arg(carpeta)));
    }
    // A restore's question says it cannot know what left, before anything is replaced.
    const QString pregunta = texto_salidas_desde("01.MDB", momento_copia());
    EXPECT_TRUE(pregunta.contains(QStringLiteral("No se puede escribir en la carpeta «%1»").arg(carpeta))) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains("No se sabe qué salió de la empresa después de la copia")) << pregunta.toStdString();
    QFile::remove(ruta("cnfg"));
}

namespace {

class EmisionMatada : public PruebaTarnex {};

// Run by the test below in another process: the issue of draft `TARNEX_FACTURA_MATADA` of the
// company file it is given, stopped at the point it is given (until it is killed), or let finish.
TEST_F(EmisionMatada, DISABLED_EmiteYEspera) {
    const QString fichero = qEnvironmentVariable("TARNEX_EMPRESA_COLEGA");
    ASSERT_FALSE(fichero.isEmpty());
    estado().CarpetaPrograma = QFileInfo(fichero).absolutePath();
    reloj(tras_copia());
    decimales_tbai();
    registra_documentos();
    registra_servicios_verifactu();
    estado().FicheroEmpresa = fichero;
    auto bd = BaseDatos::abre(fichero);
    estado().BaseDatosEmpresa = bd;
    static QByteArray punto;
    punto = qgetenv("TARNEX_PUNTO");
    fija_pausa_verifactu([](const char* p) {
        if (punto != p) return;
        std::printf("parado %s\n", p);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    });
    const ResultadoDocumento r = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura),
                                                           qEnvironmentVariable("TARNEX_FACTURA_MATADA").toInt(), "F26");
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
    fija_pausa_verifactu(nullptr);
    bd.reset();
    estado().BaseDatosEmpresa.reset();
}

}  // namespace

// An issue killed at each point around its write of the store (before it, after it and before
// the company's commit, after the commit and before the chain's confirmation) or let finish, then
// an older copy of the company file put back by hand: an issue that landed comes back whole with
// its record; one the chain never confirmed is told by its number, taken nowhere; the next record
// chains after the last one the AEAT knows, and each number reaches it once.
TEST_F(SalidasEmpresa, AnIssueKilledAtEachWriteOfTheStoreThenAnOlderFilePutBackLosesNothing) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    struct Caso {
        const char* punto;   // empty: the issue ends
        bool vuelve;         // the killed issue comes back whole
        bool dicho;          // the user is told of it
    };
    const Caso casos[] = {{"registro", false, false}, {"salidas", false, true}, {"confirmado", false, true}, {"", true, false}};
    int emitidas = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.punto);
        const QString viejo = ruta("viejo.MDB");
        QFile::remove(viejo);
        ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
        qint32 numero = 0;
        {
            Transaccion t(*bd);
            numero = ServicioDocumentos::numero_nuevo(*bd, ServicioDocumentos::clase(Factura), 26);
            bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                        "[Codigo Postal], Moneda) VALUES (?, ?, 1, 'CLIENTE ESPAÑOL SA', 'Gran Vía 1', 48001, 2)",
                        {numero, QDate(2026, 6, 15)});
            bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                        "Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo de acero', 1, 50, 0, 21, 0)",
                        {numero});
            SelloHashDocumento(Factura, numero, true);
            t.confirma();
        }
        const QString matada = QStringLiteral("F26 - %1").arg(emitidas + 1);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNEX_EMPRESA_COLEGA", ruta("01.MDB"));
        env.insert("TARNEX_FACTURA_MATADA", QString::number(numero));
        env.insert("TARNEX_PUNTO", c.punto);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=EmisionMatada.DISABLED_EmiteYEspera", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p.waitForStarted());
        QString salida;
        if (*c.punto) {
            while (!salida.contains(QStringLiteral("parado %1").arg(c.punto)) && p.state() != QProcess::NotRunning) {
                p.waitForReadyRead(1000);
                salida += QString::fromLocal8Bit(p.readAll());
            }
            ASSERT_TRUE(salida.contains(QStringLiteral("parado %1").arg(c.punto))) << salida.toStdString();
            p.kill();
        }
        ASSERT_TRUE(p.waitForFinished(-1));
        salida += QString::fromLocal8Bit(p.readAll());
        if (!*c.punto) {
            ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
        }

        const QString dicho = pon_a_mano(viejo).join("\n");
        EXPECT_FALSE(dicho.contains("Se ha producido el error")) << dicho.toStdString();
        EXPECT_EQ(dicho.contains(matada), c.vuelve || c.dicho) << dicho.toStdString();
        if (c.dicho) EXPECT_TRUE(dicho.contains("emisión interrumpida")) << dicho.toStdString();
        EXPECT_EQ(valor("SELECT COALESCE(SerieE || ' - ' || NumeroE, '') FROM [Cabecera Facturas de Venta] WHERE Numero = ?",
                        {numero})
                      .toString(),
                  c.vuelve ? matada : QString());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu] WHERE NumSerieFactura = ?", {matada}).toInt(), c.vuelve ? 1 : 0);
        if (c.vuelve) {
            EXPECT_EQ(valor("SELECT Precio FROM [Lineas Facturas de Venta] WHERE Numero = ?", {numero}).toDouble(), 50);
            ++emitidas;
        }
        // Going on: the next number after the last that stands, chained after it, declared once.
        const qint32 siguiente = guarda_y_emite(*bd, 70);
        ++emitidas;
        EXPECT_EQ(num_serie(siguiente), QStringLiteral("F26 - %1").arg(emitidas));
        envia_todo();
        EXPECT_EQ(aeat.problemas(), "");
        for (int i = 1; i <= emitidas; ++i) EXPECT_EQ(aeat.veces(QStringLiteral("F26 - %1").arg(i)), 1) << i;
    }
}

// A store from outside holding a million rows after the company's last record: the company opens,
// none is taken, the user is told of the first ones and how many more, once.
TEST_F(SalidasEmpresa, AStoreOfAMillionRowsFromOutsideIsKeptAsideAtOneOpening) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    abre_de_nuevo();
    const QString antes = retrato();
    {
        auto a = almacen();
        Transaccion t(*a);
        a->Execute("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 1000001) "
                   "INSERT INTO Registros (Identidad, Emisor, Empresa, Cadena, Orden, NumSerieFactura, IDEmisorFactura, "
                   "FechaExpedicionFactura, TipoFactura, CuotaTotal, ImporteTotal, Huella, HuellaAnterior, "
                   "FechaHoraHusoGenRegistro, TipoDocumento, Numero, Operacion, Estado) "
                   "SELECT r.Identidad, r.Emisor, r.Empresa, r.Cadena, n.i, 'F26 - ' || n.i, r.IDEmisorFactura, "
                   "r.FechaExpedicionFactura, r.TipoFactura, r.CuotaTotal, r.ImporteTotal, 'H' || n.i, r.Huella, "
                   "r.FechaHoraHusoGenRegistro, r.TipoDocumento, 2600000 + n.i, r.Operacion, 'Correcto' "
                   "FROM n, (SELECT * FROM Registros WHERE Orden = 1) r");
        t.confirma();
    }
    const QStringList dicho = abre_de_nuevo();
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").left(2000).toStdString();
    EXPECT_TRUE(dicho[0].contains("- Factura F26 - 2 del 15/06/2026")) << dicho[0].left(2000).toStdString();
    EXPECT_TRUE(dicho[0].contains("- y 999980 más.")) << dicho[0].left(4000).toStdString();
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(abre_de_nuevo(), QStringList());
    const qint32 n = guarda_y_emite(*bd, 200);
    EXPECT_EQ(num_serie(n), "F26 - 2");
}

// A firm with twenty thousand records restores a copy made before its last two invoices while a
// colleague issues one: the colleague is held at the restore's hold (its save is not inside it)
// and lands after it in the restored company; both invoices come back whole with their records.
TEST_F(SalidasEmpresa, ARestoreOfAFirmOfTwentyThousandRecordsBesideAColleagueIssuing) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    // Twenty thousand records of another series on the same chain, as the chain store and the
    // program folder's store hold them after years of issues.
    const QString cadena = valor("SELECT Cadena FROM [Registros VeriFactu] WHERE Orden = 1").toString();
    const QString nif = cadena.section('|', 0, 0);
    {
        Transaccion t(*bd);
        bd->Execute("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 20001) "
                    "INSERT INTO [Registros VeriFactu] (Orden, Cadena, TipoDocumento, Numero, Operacion, IDEmisorFactura, "
                    "NumSerieFactura, FechaExpedicionFactura, TipoFactura, CuotaTotal, ImporteTotal, Huella, HuellaAnterior, "
                    "FechaHoraHusoGenRegistro, Estado, Intentos, Incidencia) SELECT n.i, ?, 'Facturas de Venta', 1000000 + n.i, "
                    "'Alta', ?, 'H26 - ' || n.i, '15-06-2026', 'F1', '1.00', '2.00', 'H' || n.i, 'H' || (n.i - 1), "
                    "'2026-06-15T10:00:00+02:00', 'Correcto', 1, 0 FROM n",
                    {cadena, nif});
        bd->Execute("UPDATE [Registros VeriFactu] SET HuellaAnterior = (SELECT Huella FROM [Registros VeriFactu] WHERE Orden = 1) "
                    "WHERE Orden = 2");
        t.confirma();
    }
    {
        auto c = BaseDatos::abre(ruta("VeriFactu/Cadenas.db"));
        c->adjunta(ruta("01.MDB"), "e");
        c->Execute("INSERT INTO Emitidos (Emisor, Huella, NumSerie, Fecha, Orden, Empresa) SELECT ?, Huella, NumSerieFactura, "
                   "FechaExpedicionFactura, Orden, ? FROM e.[Registros VeriFactu] WHERE Orden > 1",
                   {nif, ruta("01.MDB")});
        c->Execute("UPDATE Cadenas SET Orden = 20001, NumSerie = 'H26 - 20001', Huella = 'H20001' WHERE Emisor = ? AND "
                   "Estado = 'Cabeza'",
                   {nif});
        c->desadjunta("e");
    }
    anota_salidas(*bd);
    ASSERT_EQ(almacen()->valor_consulta("SELECT COUNT(*) FROM Registros").toInt(), 20001);
    const QString archivo = archiva("copia.zip");
    guarda_y_emite(*bd, 200);
    guarda_y_emite(*bd, 300, {}, 9);

    ASSERT_NO_FATAL_FAILURE(restaura_mientras_guarda_colega(ruta("01.MDB"), ruta("colega"), archivo));
    const QString hecho = msg.textos_mostrados().join("\n");
    EXPECT_TRUE(hecho.contains("Restauración realizada correctamente.")) << hecho.toStdString();
    EXPECT_FALSE(hecho.contains("no se ha tomado")) << hecho.toStdString();

    BaseDatos& e = base_datos_empresa();
    for (const auto& [numero, texto] : {std::pair{2600002, "F26 - 2"}, std::pair{2600003, "F26 - 3"}, std::pair{2600004, "F26 - 4"}})
        EXPECT_EQ(num_serie(numero), texto);
    EXPECT_EQ(e.valor_consulta("SELECT Factura FROM [Recibos de Clientes] WHERE Numero = 9").toInt(), 2600003);
    EXPECT_EQ(e.valor_consulta("SELECT group_concat(NumSerieFactura) FROM [Registros VeriFactu] WHERE Orden > 20001").toString(),
              "F26 - 2,F26 - 3,F26 - 4");
}

// A backup made before anything had left the company (its file kept no identity yet), restored
// after its first invoice: it is that company's copy, and gets the invoice back whole.
TEST_F(SalidasEmpresa, ACopyMadeBeforeAnythingLeftTheCompanyIsReconciledWithIt) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    ASSERT_EQ(valor("SELECT COALESCE(IdentidadEmpresa, '') FROM [Datos Empresa]").toString(), "");
    const QString archivo = archiva("copia.zip");
    guarda_y_emite(*bd, 100);
    envia_todo();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    QString conciliado;
    ASSERT_EQ(restaura_copia(archivo, {"01.MDB"}, nullptr, &conciliado), 1);
    EXPECT_TRUE(conciliado.contains("- F26 - 1 (Factura de Venta nº 2600001)")) << conciliado.toStdString();
    abre_de_nuevo();
    EXPECT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600001").toString(),
              "F26 - 1");
    const qint32 n = guarda_y_emite(*bd, 200);
    EXPECT_EQ(num_serie(n), "F26 - 2");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    EXPECT_EQ(aeat.veces("F26 - 1"), 1);
}

// A copy kept by hand while an invoice was a draft, put back after the draft was changed and
// issued: the invoice comes back as it was issued (its lines, its number), never the copy's draft
// marked issued.
TEST_F(SalidasEmpresa, ADraftInACopyPutBackGivesWayToTheInvoiceAsItWasIssued) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    {
        Transaccion t(*bd);
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                    "[Codigo Postal], Moneda) VALUES (2600002, ?, 1, 'CLIENTE ESPAÑOL SA', 'Gran Vía 1', 48001, 2)",
                    {QDate(2026, 6, 15)});
        bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                    "Descuento, IVA, RE) VALUES (2600002, 1, 'A1', 'Tornillo de acero', 1, 50, 0, 21, 0)");
        SelloHashDocumento(Factura, 2600002, true);
        t.confirma();
    }
    const QString viejo = ruta("viejo.MDB");
    ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
    {
        Transaccion t(*bd);
        bd->Execute("UPDATE [Lineas Facturas de Venta] SET Precio = 80 WHERE Numero = 2600002");
        SelloHashDocumento(Factura, 2600002, true);
        t.confirma();
    }
    ASSERT_EQ(ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), 2600002, "F26").estado,
              ResultadoDocumento::Estado::Hecho);
    const QStringList dicho = pon_a_mano(viejo);
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("- F26 - 2 (Factura de Venta nº 2600002)")) << dicho[0].toStdString();
    EXPECT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString(),
              "F26 - 2");
    EXPECT_EQ(valor("SELECT group_concat(Precio) FROM [Lineas Facturas de Venta] WHERE Numero = 2600002").toDouble(), 80);
    EXPECT_EQ(SelloHashDocumento(Factura, 2600002, false), "Emitida");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    EXPECT_EQ(aeat.veces("F26 - 2"), 1);
}

// A copy kept by hand from before an invoice's cancellation, put back: the cancellation's record
// comes back, and the invoice reads cancelled as the cancellation left it.
TEST_F(SalidasEmpresa, ACancellationMadeAfterTheCopyComesBackWithTheInvoiceCancelled) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    const QString viejo = ruta("viejo.MDB");
    ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
    anula_verifactu(Factura, 2600001);
    const QString anulada = valor("SELECT COALESCE(Anulada, '') FROM [Cabecera Facturas de Venta] WHERE Numero = 2600001").toString();
    ASSERT_FALSE(anulada.isEmpty());
    const QStringList dicho = pon_a_mano(viejo);
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("- Factura F26 - 1 del 15/06/2026, anulación")) << dicho[0].toStdString();
    EXPECT_EQ(valor("SELECT COALESCE(Anulada, '') FROM [Cabecera Facturas de Venta] WHERE Numero = 2600001").toString(), anulada);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu] WHERE Operacion = 'Anulacion'").toInt(), 1);
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    EXPECT_EQ(aeat.veces("F26 - 1", "Anulacion"), 1);
}

// A colleague's issue stopped between its write of the store and its commit: a restore's question
// asked meanwhile neither takes its row nor keeps it aside; once the issue lands, it stands.
TEST_F(SalidasEmpresa, AnIssueOnItsWayIsNeitherTakenNorKeptAside) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    qint32 numero = 0;
    {
        Transaccion t(*bd);
        numero = ServicioDocumentos::numero_nuevo(*bd, ServicioDocumentos::clase(Factura), 26);
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                    "[Codigo Postal], Moneda) VALUES (?, ?, 1, 'CLIENTE ESPAÑOL SA', 'Gran Vía 1', 48001, 2)",
                    {numero, QDate(2026, 6, 15)});
        bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                    "Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo de acero', 1, 50, 0, 21, 0)",
                    {numero});
        SelloHashDocumento(Factura, numero, true);
        t.confirma();
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNEX_EMPRESA_COLEGA", ruta("01.MDB"));
    env.insert("TARNEX_FACTURA_MATADA", QString::number(numero));
    env.insert("TARNEX_PUNTO", "salidas");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=EmisionMatada.DISABLED_EmiteYEspera", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(p.waitForStarted());
    QString salida;
    while (!salida.contains("parado salidas") && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        salida += QString::fromLocal8Bit(p.readAll());
    }
    ASSERT_TRUE(salida.contains("parado salidas")) << salida.toStdString();
    const QString pregunta = texto_salidas_desde("01.MDB", momento_copia());
    EXPECT_FALSE(pregunta.contains("nada respalda")) << pregunta.toStdString();
    EXPECT_EQ(almacen()->valor_consulta("SELECT COUNT(*) FROM Registros WHERE NumSerieFactura = 'F26 - 2'").toInt(), 1);
    // Let go: its input closed, it goes on.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    salida += QString::fromLocal8Bit(p.readAll());
    ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    EXPECT_EQ(abre_de_nuevo(), QStringList());
    EXPECT_EQ(num_serie(numero), "F26 - 2");
    EXPECT_EQ(almacen()->valor_consulta("SELECT COUNT(*) FROM Registros WHERE NumSerieFactura = 'F26 - 2'").toInt(), 1);
}
