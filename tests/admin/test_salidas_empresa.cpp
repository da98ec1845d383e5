// What left a company file (invoices the AEAT holds, bank files, items carried to another
// company), kept in the folder's ledger, against a restore of an older copy and a file put in place
// from elsewhere: nothing is issued, declared or debited twice, and the user is told what comes
// back. The AEAT is the local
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
#include "core/platform/LibroSalidas.h"
#include "core/platform/NumerosEmisor.h"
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
#include "users/SeleccionEmpresa.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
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
    // outside the program (with the folder's ledger of what left it, or without), and the company
    // opened: what the user was told.
    QStringList copia_anterior_en_su_lugar(bool sin_libro) {
        const QString viejo = declarada_la_primera_y_copiada();
        guarda_y_emite(*bd, 200);
        envia_todo();
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        if (sin_libro) {
            EXPECT_TRUE(QFile::remove(ruta("LibroSalidas.db")));
            olvida_libros_conocidos();
        }
        EXPECT_TRUE(QFile::remove(ruta("01.MDB")));
        EXPECT_TRUE(QFile::copy(viejo, ruta("01.MDB")));
        abre_empresa();
        return msg.textos_mostrados();
    }
    // F26 - 1 issued and declared, then the company file copied as it stands (a copy kept by
    // hand): the copy.
    QString declarada_la_primera_y_copiada() {
        reloj(tras_copia());
        aeat.reloj(tras_copia());
        guarda_y_emite(*bd, 100);
        envia_todo();
        const QString viejo = ruta("viejo.MDB");
        QFile::remove(viejo);
        EXPECT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
        return viejo;
    }
    // The ledger as any SQLite tool opens it.
    std::shared_ptr<BaseDatos> almacen() { return BaseDatos::abre(ruta("LibroSalidas.db")); }
    // The company closed, `copia` put in its place outside the program, and opened: what was told.
    QStringList pon_a_mano(const QString& copia) {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        msg.limpia();
        EXPECT_TRUE(QFile::remove(ruta("01.MDB")));
        EXPECT_TRUE(QFile::copy(copia, ruta("01.MDB")));
        return abre_de_nuevo();
    }
    QStringList abre_de_nuevo(const QString& fichero = QStringLiteral("01.MDB")) {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        msg.limpia();
        estado().FicheroEmpresa = fichero;
        abre_empresa();
        bd = BaseDatos::abre(fichero);
        estado().BaseDatosEmpresa = bd;
        return msg.textos_mostrados();
    }
    // A column of the ledger's record of the company file open now.
    QVariant del_libro(const QString& sql) {
        const IdentidadFichero id = identidad_fichero(*bd);
        return almacen()->valor_consulta(sql, {id.identidad, id.encarnacion});
    }
    // A row added to the ledger from its record `orden`, with `cambios` (of the record's own values;
    // "Factura" the invoice it keeps, "Secuencia" and the naming columns the ledger's own), its
    // fingerprint recomputed as anyone with the program can (unless `cambios` gives one), and no
    // sequence unless given: as any SQLite tool writes it.
    void forja(qint64 orden, const QVariantMap& cambios) {
        auto a = almacen();
        QVariantMap fila, libro;
        a->recorre_consulta("SELECT Fila, Factura, Identidad, Encarnacion, Instalacion, Emisor, Cadena, Fichero, Origen FROM Registros "
                            "WHERE Agencia = 'VERI*FACTU' AND Orden = ? LIMIT 1",
                            {orden}, [&](std::vector<QVariant>& f) {
                                fila = QJsonDocument::fromJson(f[0].toString().toUtf8()).object().toVariantMap();
                                const char* nombres[] = {"Factura", "Identidad", "Encarnacion", "Instalacion", "Emisor", "Cadena",
                                                         "Fichero", "Origen"};
                                for (int i = 0; i < 8; ++i) libro[nombres[i]] = f[size_t(i + 1)];
                            });
        ASSERT_FALSE(fila.isEmpty());
        libro["Secuencia"] = QVariant();
        for (auto i = cambios.begin(); i != cambios.end(); ++i) {
            if (libro.contains(i.key()) || i.key() == "Secuencia") libro[i.key()] = i.value();
            else fila[i.key()] = i.value();
        }
        if (cambios.contains("Cadena")) fila["Cadena"] = cambios["Cadena"];
        if (!cambios.contains("Huella"))
            fila["Huella"] = huella_alta_verifactu(fila["IDEmisorFactura"].toString(), fila["NumSerieFactura"].toString(),
                                                   fila["FechaExpedicionFactura"].toString(), fila["TipoFactura"].toString(),
                                                   fila["CuotaTotal"].toString(), fila["ImporteTotal"].toString(),
                                                   fila["HuellaAnterior"].toString(), fila["FechaHoraHusoGenRegistro"].toString());
        QString serie;
        qint64 numero = 0;
        separa_num_serie(fila["NumSerieFactura"].toString(), &serie, &numero);
        a->Execute("INSERT INTO Registros (Agencia, Instalacion, Identidad, Encarnacion, Secuencia, Emisor, Cadena, Orden, Huella, "
                   "NumSerie, Serie, Numero, Anio, Fecha, Operacion, Estado, Generado, Fila, Factura, Fichero, Origen) VALUES "
                   "('VERI*FACTU', ?, ?, ?, ?, ?, ?, ?, upper(?), ?, ?, ?, CAST(substr(?, 7) AS INTEGER), ?, ?, ?, ?, ?, ?, ?, ?)",
                   {libro["Instalacion"], libro["Identidad"], libro["Encarnacion"], libro["Secuencia"], libro["Emisor"],
                    fila.value("Cadena", libro["Cadena"]), fila["Orden"], fila["Huella"], fila["NumSerieFactura"], serie, numero,
                    fila["FechaExpedicionFactura"], fila["FechaExpedicionFactura"], fila["Operacion"], fila["Estado"],
                    fila["FechaHoraHusoGenRegistro"],
                    QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(fila)).toJson(QJsonDocument::Compact)),
                    libro["Factura"], libro["Fichero"], libro["Origen"]});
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

// Without the folder's ledger (lost, and made again from the company files), a file put back that
// lacks its last invoice: the AEAT is asked, and the number it holds is never given again.
TEST_F(SalidasEmpresa, WithoutTheLedgerTheAeatIsAskedAndItsNumbersAreKept) {
    const QStringList dicho = copia_anterior_en_su_lugar(true);
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("La AEAT tiene una factura declarada de la empresa «Empresa» que este fichero no tiene"))
        << dicho[0].toStdString();
    EXPECT_TRUE(dicho[0].contains("F26 - 2 (15-06-2026)\nEse número no se dará de nuevo.")) << dicho[0].toStdString();
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    const qint32 n = guarda_y_emite(*bd, 300);
    EXPECT_EQ(num_serie(n), "F26 - 3");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* n : {"F26 - 1", "F26 - 2"}) EXPECT_EQ(aeat.veces(n), 1) << n;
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
                                "SELECT Identidad, Fichero, 'Albaranes de Venta', 2600007, 1, '02.MDB', '2 - Nueva', ? FROM "
                                "Registros LIMIT 1",
                                {tras_copia()});
         },
         "llevado a 02.MDB: la empresa que nombra no lo tiene"},
        {"a receipt carried to a company that does not exist",
         [&] {
             almacen()->Execute("INSERT INTO Traspasos (Identidad, Empresa, Tabla, Numero, Nuevo, Destino, Nombre, Fecha) "
                                "SELECT Identidad, Fichero, 'Recibos de Clientes', 5, 5, '09.MDB', '9 - Otra', ? FROM "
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
    EXPECT_TRUE(pregunta.contains("tenía de esta empresa 1 registros que nada respalda")) << pregunta.toStdString();
    // The opening keeps it aside, told once.
    const QStringList dicho = abre_de_nuevo();
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("Factura F26 - 901")) << dicho[0].toStdString();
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
    const QString viejo = declarada_la_primera_y_copiada();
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
// made again, or one with no NIF typed yet): nothing the deleted company's file made reaches it,
// and the same firm's numbers stay its own, never given twice.
TEST_F(SalidasEmpresa, ADeletedCompanysRowsNeverReachANewCompanyOfItsCode) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado, Importe) VALUES (1, 'Pendiente', 121)");
    guarda_y_emite(*bd, 100);
    guarda_y_emite(*bd, 200);
    envia_todo();
    bd->Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) VALUES "
                "(1, 121, 'SEPA', '/banco/enero.xml', ?, 0)",
                {tras_copia()});
    anota_diario_ficheros_banco(*bd, 0, 1);
    ASSERT_EQ(recibos_ya_remesados({1}).size(), 1u);
    int emitidas = 2;
    for (const char* nif : {"", "A39200019", "B00000034"}) {
        SCOPED_TRACE(nif);
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        // «Eliminar Empresa», from the companies' window (another company the open one).
        estado().FicheroEmpresa = "02.MDB";
        QFile::remove(ruta(nombre_empresa_retirada("01.MDB")));
        msg.responde(Respuesta::Si);
        ASSERT_TRUE(retira_empresa(FilaEmpresa{"01", "Empresa", "2026", "01.MDB"}, "Eliminar Empresa"))
            << msg.textos_mostrados().join("\n").toStdString();
        ASSERT_FALSE(QFile::exists(ruta("01.MDB")));
        estado().FicheroEmpresa = "01.MDB";
        msg.limpia();
        ASSERT_TRUE(copia_plantilla(ruta("01.MDB")));
        fija_datos_empresa(*BaseDatos::abre("01.MDB"), {{"Codigo", 1}, {"Nombre", "Empresa"}, {"NIF", nif}});
        const QStringList dicho = abre_de_nuevo();
        EXPECT_EQ(dicho, QStringList()) << dicho.join("\n").toStdString();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos Remesados]").toInt(), 0);
        // Its receipt 1 is a new receipt, in no bank file.
        EXPECT_TRUE(recibos_ya_remesados({1}).empty());
        if (!*nif) continue;
        // The same firm made again goes on after its numbers; another firm starts its own.
        const bool misma = QByteArray(nif) == "B00000034";
        const qint32 n = guarda_y_emite(*bd, 300);
        EXPECT_EQ(num_serie(n), QStringLiteral("F26 - %1").arg(misma ? emitidas + 1 : 1));
        if (misma) ++emitidas;
    }
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* n : {"F26 - 1", "F26 - 2"}) EXPECT_EQ(aeat.veces(n), 1) << n;
}

// The ledger found damaged or not a ledger at all: kept aside, made again from the company files
// (the AEAT asked for what none of them holds), and the file put back by hand or restored opens as
// it would with the ledger whole: nothing it lacks is given again.
TEST_F(SalidasEmpresa, ADamagedLedgerIsKeptAsideAndMadeAgain) {
    const QString viejo = declarada_la_primera_y_copiada();
    guarda_y_emite(*bd, 200);
    envia_todo();
    struct Caso {
        const char* que;
        std::function<void(QFile&)> escribe;
    };
    const Caso casos[] = {
        {"damaged", [](QFile& f) { f.write(QByteArray(8192, 'x')); }},
        {"not a ledger", [](QFile& f) {
             f.close();
             QFile::remove(f.fileName());
             auto v = BaseDatos::crea(f.fileName());
             v->Execute("CREATE TABLE Registros (Empresa VARCHAR(255) NOT NULL, Cadena, Orden)");
             v->Execute("INSERT INTO Registros VALUES ('01.MDB', 'B00000034|X', 9)");
         }},
    };
    int emitidas = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        olvida_libros_conocidos();
        QFile::remove(ruta("LibroSalidas.db.dañado"));
        {
            QFile::remove(ruta("LibroSalidas.db"));
            QFile f(ruta("LibroSalidas.db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            c.escribe(f);
        }
        const QStringList dicho = pon_a_mano(viejo);
        EXPECT_FALSE(dicho.join("\n").contains("Se ha producido el error")) << dicho.join("\n---\n").toStdString();
        EXPECT_TRUE(QFileInfo::exists(ruta("LibroSalidas.db.dañado")));
        EXPECT_EQ(almacen()->valor_consulta("SELECT COUNT(*) FROM Libro WHERE Clave = 'version'").toInt(), 1);
        // The file put back lacks the last invoice: its number is the AEAT's, never given again.
        QFile::remove(viejo);
        ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
        const qint32 n = guarda_y_emite(*bd, 300);
        EXPECT_EQ(num_serie(n), QStringLiteral("F26 - %1").arg(++emitidas)) << dicho.join("\n---\n").toStdString();
        envia_todo();
        EXPECT_EQ(aeat.problemas(), "");
    }
    // A restore beside a damaged ledger: never refused.
    {
        QFile f(ruta("LibroSalidas.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'y'));
    }
    const QString archivo = archiva("copia.zip");
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    olvida_libros_conocidos();
    QString conciliado;
    EXPECT_EQ(restaura_copia(archivo, {"01.MDB"}, nullptr, &conciliado), 1);
    EXPECT_FALSE(conciliado.contains("Se ha producido el error")) << conciliado.toStdString();
    abre_de_nuevo();
    const qint32 n = guarda_y_emite(*bd, 300);
    EXPECT_EQ(num_serie(n), QStringLiteral("F26 - %1").arg(++emitidas));
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (int i = 1; i <= emitidas; ++i) EXPECT_EQ(aeat.veces(QStringLiteral("F26 - %1").arg(i)), 1) << i;
}

// A ledger that cannot be written (here a folder where it belongs): an issue is refused naming
// it, each opening tells it, and a restore's question, before anything is replaced, names what
// the live file itself holds of what left it.
TEST_F(SalidasEmpresa, ALedgerThatCannotBeWrittenIsTold) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    const QString libro = ruta("LibroSalidas.db");
    ASSERT_TRUE(QFile::rename(libro, libro + ".guardado"));
    ASSERT_TRUE(QDir().mkpath(libro));
    const QString nombre = QStringLiteral("No se puede escribir el libro de salidas «%1»").arg(QDir::toNativeSeparators(libro));
    msg.limpia();
    const qint32 numero = guardada_una_linea(200, QDate(2026, 6, 15));
    const ResultadoDocumento r = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), numero, "F26");
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_TRUE((r.texto + msg.textos_mostrados().join("\n")).contains(nombre)) << r.texto.toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toInt(), 1);
    for (int i = 0; i < 2; ++i) {
        const QStringList dicho = abre_de_nuevo();
        ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
        EXPECT_TRUE(dicho[0].contains(nombre)) << dicho[0].toStdString();
    }
    EXPECT_TRUE(QFileInfo(libro).isDir());
    // A restore's question says what it cannot know, and names what the live file holds.
    const QString pregunta = texto_salidas_desde("01.MDB", momento_copia());
    EXPECT_TRUE(pregunta.contains(nombre)) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains("Factura F26 - 1 del 15/06/2026")) << pregunta.toStdString();
    // Given back, the issue lands.
    QDir(libro).removeRecursively();
    ASSERT_TRUE(QFile::rename(libro + ".guardado", libro));
    EXPECT_EQ(abre_de_nuevo(), QStringList());
    EXPECT_EQ(ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), numero, "F26").estado,
              ResultadoDocumento::Estado::Hecho);
    EXPECT_EQ(num_serie(numero), "F26 - 2");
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
    // The issue's own points, and the ledger's ("libro." before the name).
    fija_pausa_verifactu([](const char* p) {
        if (punto != p) return;
        std::printf("parado %s\n", p);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    });
    fija_pausa_libro([](const char* p) {
        if (punto != QByteArray("libro.") + p) return;
        std::printf("parado %s\n", punto.constData());
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    });
    const ResultadoDocumento r = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura),
                                                           qEnvironmentVariable("TARNEX_FACTURA_MATADA").toInt(), "F26");
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
    fija_pausa_verifactu(nullptr);
    fija_pausa_libro(nullptr);
    bd.reset();
    estado().BaseDatosEmpresa.reset();
}

}  // namespace

// An issue killed at each point of its write (waiting for the ledger's turn, holding it, its
// record written, the ledger's rows written, after the one commit) or let finish, then an older
// copy of the company file put back by hand, or restored from a backup: an issue that landed
// comes back whole with its record; one killed before the commit left nothing in either file, and
// its number is the next one's; the next record chains after the last one the AEAT knows, and each
// number reaches it once.
TEST_F(SalidasEmpresa, AnIssueKilledAtEachPointThenAnOlderFilePutBackOrRestoredLosesNothing) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    struct Caso {
        const char* punto;   // empty: the issue ends
        bool vuelve;         // the killed issue landed, and comes back whole
    };
    const Caso casos[] = {{"libro.turno", false}, {"libro.libro", false}, {"registro", false},
                          {"salidas", false},     {"confirmado", true},   {"", true}};
    int emitidas = 1;
    for (const bool restaura : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.punto) + (restaura ? " restored" : " put back"));
            const QString viejo = ruta("viejo.MDB");
            QFile::remove(viejo);
            ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
            const QString archivo = restaura ? archiva("copia.zip") : QString();
            const qint32 numero = guardada_una_linea(50, QDate(2026, 6, 15));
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

            QString dicho;
            if (restaura) {
                bd.reset();
                estado().BaseDatosEmpresa.reset();
                ASSERT_EQ(restaura_copia(archivo, {"01.MDB"}, nullptr, &dicho), 1);
                abre_de_nuevo();
            } else {
                dicho = pon_a_mano(viejo).join("\n");
            }
            EXPECT_FALSE(dicho.contains("Se ha producido el error")) << dicho.toStdString();
            EXPECT_FALSE(dicho.contains("no se ha tomado")) << dicho.toStdString();
            EXPECT_EQ(dicho.contains(matada), c.vuelve) << dicho.toStdString();
            EXPECT_EQ(valor("SELECT COALESCE(SerieE || ' - ' || NumeroE, '') FROM [Cabecera Facturas de Venta] WHERE Numero = ?",
                            {numero})
                          .toString(),
                      c.vuelve ? matada : QString());
            EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu] WHERE NumSerieFactura = ?", {matada}).toInt(), c.vuelve ? 1 : 0);
            EXPECT_EQ(almacen()->valor_consulta("SELECT COUNT(*) FROM Registros WHERE NumSerie = ?", {matada}).toInt(), c.vuelve ? 1 : 0);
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
        // Written as any SQLite tool writes: no sequence of a file's, each fingerprint its own.
        a->Execute("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 1000001) "
                   "INSERT INTO Registros (Agencia, Instalacion, Identidad, Encarnacion, Emisor, Cadena, Orden, Huella, NumSerie, "
                   "Serie, Numero, Anio, Fecha, Operacion, Estado, Generado, Fila, Factura, Fichero) "
                   "SELECT r.Agencia, r.Instalacion, r.Identidad, r.Encarnacion, r.Emisor, r.Cadena, n.i, 'H' || n.i, "
                   "'F26 - ' || n.i, 'F26', n.i, r.Anio, r.Fecha, r.Operacion, 'Correcto', r.Generado, "
                   "json_set(r.Fila, '$.Orden', n.i, '$.NumSerieFactura', 'F26 - ' || n.i, '$.Huella', 'H' || n.i, "
                   "'$.HuellaAnterior', r.Huella, '$.Numero', 2600000 + n.i), r.Factura, r.Fichero "
                   "FROM n, (SELECT * FROM Registros WHERE Agencia = 'VERI*FACTU' AND Orden = 1) r");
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
        // In the ledger under one write of the file's, as years of issues left them.
        auto a = almacen();
        a->adjunta(ruta("01.MDB"), "e");
        {
            Transaccion t(*a);
            a->Execute("UPDATE e.[Encarnacion Empresa] SET Secuencia = Secuencia + 1, Conciliada = Conciliada + 1");
            a->Execute("UPDATE Encarnaciones SET UltimaSecuencia = (SELECT Secuencia FROM e.[Encarnacion Empresa]) WHERE "
                       "Encarnacion = (SELECT Encarnacion FROM e.[Encarnacion Empresa])");
            a->Execute("INSERT INTO Registros (Agencia, Instalacion, Identidad, Encarnacion, Secuencia, Emisor, Cadena, Orden, Huella, "
                       "NumSerie, Serie, Numero, Anio, Fecha, Operacion, Estado, Generado, Fila, Fichero, Origen) "
                       "SELECT r.Agencia, r.Instalacion, r.Identidad, r.Encarnacion, (SELECT Secuencia FROM e.[Encarnacion "
                       "Empresa]), r.Emisor, v.Cadena, v.Orden, v.Huella, v.NumSerieFactura, 'H26', v.Orden, 2026, "
                       "v.FechaExpedicionFactura, v.Operacion, v.Estado, v.FechaHoraHusoGenRegistro, json_object('Orden', v.Orden, "
                       "'Cadena', v.Cadena, 'TipoDocumento', v.TipoDocumento, 'Numero', v.Numero, 'Operacion', v.Operacion, "
                       "'IDEmisorFactura', v.IDEmisorFactura, 'NumSerieFactura', v.NumSerieFactura, 'FechaExpedicionFactura', "
                       "v.FechaExpedicionFactura, 'TipoFactura', v.TipoFactura, 'CuotaTotal', v.CuotaTotal, 'ImporteTotal', "
                       "v.ImporteTotal, 'Huella', v.Huella, 'HuellaAnterior', v.HuellaAnterior, 'FechaHoraHusoGenRegistro', "
                       "v.FechaHoraHusoGenRegistro, 'Estado', v.Estado), r.Fichero, r.Origen FROM e.[Registros VeriFactu] v, "
                       "(SELECT * FROM Registros WHERE Agencia = 'VERI*FACTU' AND Orden = 1) r WHERE v.Orden > 1");
            a->Execute("UPDATE Cabezas SET Orden = 20001, NumSerie = 'H26 - 20001', Serie = 'H26', Numero = '20001', Huella = "
                       "'H20001' WHERE Agencia = 'VERI*FACTU' AND Cadena = ?",
                       {cadena});
            t.confirma();
        }
        a->desadjunta("e");
    }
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

// A company whose file keeps no identity yet (nothing has left it), restored from its backup
// while a colleague in another program saves: whatever the restore gives the file it gives inside
// its own hold and transaction, never through a connection of its own that would wait for that
// very hold; the restore lands whole and the colleague's invoice after it.
TEST_F(SalidasEmpresa, ARestoreOverAFileWithoutIdentityWritesWithinItsOwnHoldBesideAColleague) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    ASSERT_EQ(valor("SELECT COALESCE(IdentidadEmpresa, '') FROM [Datos Empresa]").toString(), "");
    const QString archivo = archiva("copia.zip");
    ASSERT_NO_FATAL_FAILURE(restaura_mientras_guarda_colega(ruta("01.MDB"), ruta("colega"), archivo));
    const QString hecho = msg.textos_mostrados().join("\n");
    EXPECT_TRUE(hecho.contains("Restauración realizada correctamente.")) << hecho.toStdString();
    EXPECT_FALSE(hecho.contains("bloquead")) << hecho.toStdString();
    abre_de_nuevo();
    // The colleague's invoice landed in the restored file, the first of its series.
    EXPECT_EQ(valor("SELECT group_concat(SerieE || ' - ' || NumeroE) FROM [Cabecera Facturas de Venta] WHERE NumeroE IS NOT NULL")
                  .toString(),
              "F26 - 1");
    EXPECT_EQ(num_serie(guarda_y_emite(*bd, 200)), "F26 - 2");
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
    const QString viejo = declarada_la_primera_y_copiada();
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

// A colleague's issue stopped between its write of the ledger and its commit: a restore's question
// asked meanwhile neither names its row nor keeps it aside; once the issue lands, it stands.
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
    // Nothing of it stands yet in either file: both land at its one commit.
    EXPECT_FALSE(pregunta.contains("F26 - 2")) << pregunta.toStdString();
    EXPECT_FALSE(pregunta.contains("no se ha tomado")) << pregunta.toStdString();
    EXPECT_EQ(almacen()->valor_consulta("SELECT COUNT(*) FROM Registros WHERE NumSerie = 'F26 - 2'").toInt(), 0);
    // Let go: its input closed, it goes on.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    salida += QString::fromLocal8Bit(p.readAll());
    ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    EXPECT_EQ(abre_de_nuevo(), QStringList());
    EXPECT_EQ(num_serie(numero), "F26 - 2");
    EXPECT_EQ(almacen()->valor_consulta("SELECT COUNT(*) FROM Registros WHERE NumSerie = 'F26 - 2'").toInt(), 1);
}

// A copy of the company made by hand beside it (01.MDB copied to 03.MDB, the original kept), issued
// into by a colleague at another workstation before anyone opened it here, then opened: it is a
// company of its own from its first write, told once; what it inherited stays the original's (the
// record still to go is declared from the original only, the receipt a later bank file of the
// original carried is marked so in the copy); each number is given once.
TEST_F(SalidasEmpresa, ACopyMadeByHandBecomesACompanyOfItsOwnAndSendsNothingItInherited) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado, Importe) VALUES (5, 'Pendiente', 49.61)");
    guarda_y_emite(*bd, 100);
    envia_todo();
    guarda_y_emite(*bd, 200);   // waits for the sender
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("03.MDB")));
    // The original's bank file, made after the copy.
    abre_de_nuevo();
    bd->Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) VALUES "
                "(5, 49.61, 'SEPA', '/banco/enero.xml', ?, 0)",
                {tras_copia()});
    anota_diario_ficheros_banco(*bd, 0, 1);
    bd.reset();
    estado().BaseDatosEmpresa.reset();

    // The colleague issues into the copy.
    {
        const QString aviso = ruta("colega");
        QFile(aviso + ".ve").open(QIODevice::WriteOnly);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARNEX_EMPRESA_COLEGA", ruta("03.MDB"));
        env.insert("TARNEX_AVISO_COLEGA", aviso);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Colega.DISABLED_EmiteUnaFactura", "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString salida = QString::fromLocal8Bit(p.readAll());
        ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }

    const QStringList dicho = abre_de_nuevo("03.MDB");
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("El fichero 03.MDB es una copia hecha a mano de la empresa 01.MDB")) << dicho[0].toStdString();
    EXPECT_EQ(abre_de_nuevo("03.MDB"), QStringList());
    EXPECT_EQ(num_serie(2600003), "F26 - 3");
    EXPECT_EQ(estado_de("F26 - 2"), "Heredado");
    EXPECT_EQ(estado_de("F26 - 3"), "Pendiente");
    const std::vector<ReciboRemesado> heredado = recibos_ya_remesados({5});
    ASSERT_EQ(heredado.size(), 1u);
    EXPECT_EQ(heredado[0].fichero, "/banco/enero.xml");
    const QString copia = identidad_fichero(*bd).identidad;
    abre_de_nuevo();
    EXPECT_NE(identidad_fichero(*bd).identidad, copia);

    // Each file declares its own: the original its record that waited, the copy its invoice.
    envia_todo();
    abre_de_nuevo("03.MDB");
    envia_todo();
    EXPECT_EQ(estado_de("F26 - 2"), "Heredado");
    EXPECT_EQ(guarda_y_emite(*bd, 400), 2600004);
    EXPECT_EQ(num_serie(2600004), "F26 - 4");
    envia_todo();
    abre_de_nuevo();
    const qint32 n = guarda_y_emite(*bd, 500);
    EXPECT_EQ(num_serie(n), "F26 - 5");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* x : {"F26 - 1", "F26 - 2", "F26 - 3", "F26 - 4", "F26 - 5"})
        EXPECT_EQ(aeat.veces(x), 1) << x << "\n" << aeat.recibidos().join("\n").toStdString();
}

// A company file moved by hand to another name in the folder (01.MDB to 05.MDB): the same company,
// nothing to tell; its series go on, its next record chains after its last, each declared once.
TEST_F(SalidasEmpresa, AFileMovedToAnotherNameIsTheSameCompany) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    guarda_y_emite(*bd, 200);
    const QString identidad = identidad_fichero(*bd).identidad;
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(QFile::rename(ruta("01.MDB"), ruta("05.MDB")));
    EXPECT_EQ(abre_de_nuevo("05.MDB"), QStringList());
    EXPECT_EQ(identidad_fichero(*bd).identidad, identidad);
    EXPECT_EQ(del_libro("SELECT Fichero FROM Encarnaciones WHERE Identidad = ? AND Encarnacion = ?").toString(), "05.MDB");
    EXPECT_EQ(estado_de("F26 - 2"), "Pendiente");
    const qint32 n = guarda_y_emite(*bd, 300);
    EXPECT_EQ(num_serie(n), "F26 - 3");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* x : {"F26 - 1", "F26 - 2", "F26 - 3"}) EXPECT_EQ(aeat.veces(x), 1) << x;
    EXPECT_EQ(abre_de_nuevo("05.MDB"), QStringList());
}

// A file put back whose invoices the ledger keeps edited since (a line's price, a due's amount,
// the header's total): the fingerprint still holds (it covers the record, not the invoice), but
// the invoice no longer adds up to what it declares: it is not taken, and the user is told which.
// The number stays held: the AEAT has it.
TEST_F(SalidasEmpresa, AnInvoiceOfTheLedgerThatNoLongerAddsUpToItsRecordIsKeptAside) {
    reloj(tras_copia());
    aeat.reloj(tras_copia());
    guarda_y_emite(*bd, 100);
    envia_todo();
    struct Caso {
        const char* que;
        const char* camino;
        double valor;
    };
    const Caso casos[] = {{"a line's price", "$.lineas[0].Precio", 999},
                          {"a due's amount", "$.vencimientos[0].Importe", 1},
                          {"the header's prompt-payment discount", "$.cabecera[0].\"Descuento PP\"", 50}};
    int emitidas = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString viejo = ruta("viejo.MDB");
        QFile::remove(viejo);
        ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
        const qint32 numero = guarda_y_emite(*bd, 200, {}, 10 + emitidas);
        const QString emitida = QStringLiteral("F26 - %1").arg(++emitidas);
        ASSERT_EQ(num_serie(numero), emitida);
        envia_todo();
        almacen()->Execute(QStringLiteral("UPDATE Registros SET Factura = json_set(Factura, '%1', ?) WHERE NumSerie = ?").arg(c.camino),
                           {c.valor, emitida});
        const QStringList dicho = pon_a_mano(viejo);
        ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
        EXPECT_TRUE(dicho[0].contains("no se ha tomado")) << dicho[0].toStdString();
        EXPECT_TRUE(dicho[0].contains("Factura " + emitida)) << dicho[0].toStdString();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu] WHERE NumSerieFactura = ?", {emitida}).toInt(), 0);
        EXPECT_EQ(abre_de_nuevo(), QStringList());
    }
    const qint32 n = guarda_y_emite(*bd, 300);
    EXPECT_EQ(num_serie(n), QStringLiteral("F26 - %1").arg(emitidas + 1));
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (int i = 1; i <= emitidas + 1; ++i) EXPECT_EQ(aeat.veces(QStringLiteral("F26 - %1").arg(i)), 1) << i;
}

// Real rows of another company of the firm (the new year's company's record, whose fingerprint,
// installation and invoice all hold) relabelled in the ledger as this file's, then this file put
// back: none is taken, each is told. This file's own record made since comes back, unless the
// relabelled row took its very sequence: then nothing tells which of the two is this file's, and
// both are kept aside and told (its number stays held, never given again).
TEST_F(SalidasEmpresa, ARecordOfAnotherCompanyOfTheFirmRelabelledAsThisFilesIsKeptAside) {
    const QString viejo = declarada_la_primera_y_copiada();
    const IdentidadFichero uno = identidad_fichero(*bd);
    {
        auto vieja = abre_empresa_del_ano();
        // A draft first: its invoice's own number is none of this file's.
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) VALUES (2600009, ?, 1, 2)",
                    {QDate(2026, 6, 15)});
        ASSERT_EQ(num_serie(guarda_y_emite(*bd, 200)), "F26 - 2");
        envia_todo();
        bd = vieja;
        estado().FicheroEmpresa = "01.MDB";
        estado().BaseDatosEmpresa = bd;
    }
    const qint32 tercera_factura = guarda_y_emite(*bd, 300);
    ASSERT_EQ(num_serie(tercera_factura), "F26 - 3");
    envia_todo();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    for (const QString f : {"01.MDB", "LibroSalidas.db"}) ASSERT_TRUE(QFile::copy(ruta(f), ruta(f + ".antes")));
    const qint64 tercera =
        almacen()->valor_consulta("SELECT Secuencia FROM Registros WHERE NumSerie = 'F26 - 3'").toLongLong();
    const qint64 ultima =
        almacen()->valor_consulta("SELECT UltimaSecuencia FROM Encarnaciones WHERE Encarnacion = ?", {uno.encarnacion}).toLongLong();
    struct Caso {
        const char* que;
        QVariant secuencia;
        bool vuelve;   // this file's own record comes back
    };
    const Caso casos[] = {{"a sequence of a row of this file's", tercera, false},
                          {"after the file's last", ultima + 1, true},
                          {"none", QVariant(), true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        olvida_libros_conocidos();
        for (const QString f : {"01.MDB", "LibroSalidas.db"}) {
            QFile::remove(ruta(f));
            ASSERT_TRUE(QFile::copy(ruta(f + ".antes"), ruta(f)));
        }
        almacen()->Execute("UPDATE Registros SET Identidad = ?, Encarnacion = ?, Secuencia = ?, Fichero = '01.MDB' WHERE NumSerie = "
                           "'F26 - 2'",
                           {uno.identidad, uno.encarnacion, c.secuencia});
        const QStringList dicho = pon_a_mano(viejo);
        ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
        EXPECT_TRUE(dicho[0].contains("no se ha tomado")) << dicho[0].toStdString();
        EXPECT_TRUE(dicho[0].contains("Factura F26 - 2")) << dicho[0].toStdString();
        EXPECT_EQ(dicho[0].contains("- Factura F26 - 3 del 15/06/2026, 363,00 € (ya en la AEAT"), c.vuelve) << dicho[0].toStdString();
        EXPECT_EQ(dicho[0].contains("Factura F26 - 3 del 15/06/2026, 363,00 €: otro asiento"), !c.vuelve) << dicho[0].toStdString();
        EXPECT_EQ(num_serie(tercera_factura), c.vuelve ? "F26 - 3" : QString());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu] WHERE NumSerieFactura = 'F26 - 2'").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE SerieE = 'F26' AND NumeroE = 2").toInt(), 0);
        const qint32 n = guarda_y_emite(*bd, 400);
        EXPECT_EQ(num_serie(n), "F26 - 4");
        bd.reset();
        estado().BaseDatosEmpresa.reset();
    }
}
