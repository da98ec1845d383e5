// A company file that comes from where the program folder cannot vouch for it (another computer, a
// lost program folder, a file put in place by hand), against the local test AEAT: the AEAT is asked
// what it holds before the first issue, no number it holds is given again and the chain goes on
// after its last record; when it cannot be asked the user is told before issuing, and the sender
// asks first. A file from before the switch to VERI*FACTU keeps declaring; a record an earlier
// version took as held on a 3000 is asked about after the upgrade.

#include "PruebaVerifactu.h"
#include "RespuestaInterfaz.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/platform/LibroSalidas.h"
#include "core/platform/NumerosEmisor.h"
#include "core/services/AperturaEmpresa.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/ComprobacionRegistroVerifactu.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "fiscal/verifactu/frmVerifactuHistorico.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PasoEsquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

// The ways the AEAT's question goes unanswered, and what the user is told of each.
const struct SinRespuesta {
    const char* como;
    const char* modo_consulta;
    bool sin_red, cancelada;
    const char* dicho;
} sin_respuesta[] = {
    {"sin red", "normal", true, false, "No se puede conectar con el servidor"},
    {"página HTML", "html", false, false, "respuesta no reconocida"},
    {"error del servidor", "error503", false, false, "error HTTP 503"},
    {"respuesta lenta cancelada", "retenida", false, true, "cancelado"},
    {"fallo SOAP", "fallo", false, false, "4134"},
};

class ConsultaSalidas : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        // The records are made at the real time, which the AEAT compares with its own.
        reloj(QDateTime());
        emite_como_el_programa();
        bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F27', "
                    "'Facturas', 'Facturas de Venta', 0)");
        // The program's own start-up of the sender: the question at a company's opening. The
        // sends after each issue are the test's own.
        arranca_envio_del_programa();
    }
    void TearDown() override {
        para_envio_del_programa();
        PruebaEmpresaVerifactu::TearDown();
    }

    // An invoice of one line (`precio` at 21 %) of today, saved and issued into `serie`: its number.
    qint32 emite(double precio, const QString& serie = QStringLiteral("F26")) {
        return emite_una_linea(precio, QDate::currentDate(), serie);
    }
    // The last record of the document: a column of it.
    QString del_registro(qint32 numero, const QString& c) {
        return base_datos_empresa()
            .valor_consulta("SELECT " + c + " FROM [Registros VeriFactu] WHERE Numero = ? ORDER BY Orden DESC LIMIT 1", {numero})
            .toString();
    }
    // The fingerprint the AEAT received for a number.
    QString huella_en_aeat(const QString& n) {
        for (const QString& l : aeat.recibidos())
            if (l.section('|', 0, 0) == n) return l.section('|', 2, 2);
        return {};
    }
    // The company file as it stands now, kept aside (its backup).
    QString copia() {
        const QString c = ruta("copia-01.MDB");
        QFile::remove(c);
        EXPECT_TRUE(copia_base_datos(ruta("01.MDB"), c));
        return c;
    }
    // Where the company file goes: back into its own program folder, into a new one that holds
    // nothing else (the disk died, another computer), or into the folder of another firm that
    // declares to VERI*FACTU (its ledger knows that firm only).
    enum class Carpeta { Propia, Nueva, DeOtraEmpresa };
    // `copia` becomes the company there, opened by the program. What was told.
    QStringList en_su_lugar(const QString& c, Carpeta carpeta) {
        pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        suelta_base_datos_empresa_hilo();
        EXPECT_TRUE(QFile::remove(ruta("01.MDB")));
        if (carpeta != Carpeta::Propia) QDir(ruta("cnfg")).removeRecursively();
        if (carpeta == Carpeta::Nueva) {
            EXPECT_TRUE(QFile::remove(ruta("LibroSalidas.db")));
            olvida_libros_conocidos();
        }
        if (carpeta == Carpeta::DeOtraEmpresa) {
            auto libro = BaseDatos::abre(ruta("LibroSalidas.db"));
            for (const char* t : {"Cabezas", "Instalaciones", "Registros", "Numeros", "Esperas", "Elecciones", "Debidas", "Indicadas"})
                libro->Execute(QStringLiteral("UPDATE %1 SET Emisor = 'A58818501'").arg(QString::fromLatin1(t)));
            libro->Execute("DELETE FROM Encarnaciones");
        }
        EXPECT_TRUE(QFile::rename(c, ruta("01.MDB")));
        msg.limpia();
        abre_empresa();
        pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
        bd = BaseDatos::abre(QStringLiteral("01.MDB"));
        estado().BaseDatosEmpresa = bd;
        return msg.textos_mostrados();
    }
    qint64 declarados(const QString& serie, qint64 numero) {
        return valor("SELECT count(*) FROM [Numeros Declarados] WHERE SerieE = ? AND NumeroE = ?", {serie, numero}).toLongLong();
    }
    // The file's only series.
    void solo_la_serie(const QString& serie) {
        bd->Execute("DELETE FROM SeriesFacturacion");
        bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES (?, 'Facturas', "
                    "'Facturas de Venta', 0)",
                    {serie});
    }
    // The months from `desde`'s to today's: a question asks each once.
    static int meses_desde(const QDate& desde) {
        const QDate h = QDate::currentDate();
        return (h.year() - desde.year()) * 12 + h.month() - desde.month() + 1;
    }
    static QString hoy_aeat() { return QDate::currentDate().toString("dd-MM-yyyy"); }
    // The fingerprint the AEAT received for a number's record of an operation.
    QString huella_en_aeat(const QString& n, const QString& operacion) {
        for (const QString& l : aeat.recibidos())
            if (l.section('|', 0, 0) == n && l.section('|', 1, 1) == operacion) return l.section('|', 2, 2);
        return {};
    }
    // A record sown at the AEAT as made by the installation that made `como` (another one's when
    // `instalacion` is given), of this firm unless `nif` says otherwise.
    void siembra(const QString& num, const QString& como, const QString& instalacion = {}, const QString& extra = {}) {
        aeat.siembra(QStringLiteral("{\"num\": \"%1\", \"fecha\": \"%2\", \"como\": \"%3\"%4%5}")
                         .arg(num, hoy_aeat(), como,
                              instalacion.isEmpty() ? QString() : QStringLiteral(", \"instalacion\": \"%1\"").arg(instalacion),
                              extra));
    }
    // What the folder's ledger keeps of the firm's chains gone: a new installation, no record,
    // no number, nothing owed.
    void olvida_cadenas() {
        auto libro = BaseDatos::abre(ruta("LibroSalidas.db"));
        for (const char* t : {"Cabezas", "Instalaciones", "Registros", "Numeros", "Esperas", "Elecciones", "Debidas", "Indicadas"})
            libro->Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }
    // The company as a new firm: no record, no invoice, a new installation.
    void empresa_nueva() {
        bd->Execute("DELETE FROM [Registros VeriFactu]");
        for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Numeros Declarados"})
            bd->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        olvida_cadenas();
    }
};

// The disk died; last week's backup is restored on a new computer. F26 - 2 (242,00) was declared
// after the backup: the opening asks the AEAT, which names it; the next invoice takes F26 - 3 and
// chains after the AEAT's last record, and F26 - 2 reaches the AEAT once.
TEST_F(ConsultaSalidas, OnAnotherComputerTheAeatIsAskedAndNoDeclaredNumberIsGivenAgain) {
    const qint32 primera = emite(100);
    envia_todo();
    const QString backup = copia();
    const qint32 segunda = emite(200);
    envia_todo();
    ASSERT_EQ(num_serie(segunda), "F26 - 2");
    ASSERT_EQ(del_registro(segunda, "Estado"), "Correcto");

    const int antes = aeat.peticiones();
    const QStringList dicho = en_su_lugar(backup, Carpeta::Nueva);
    EXPECT_TRUE(dicho.join("\n").contains("F26 - 2")) << dicho.join("\n").toStdString();
    EXPECT_EQ(declarados("F26", 2), 1);
    EXPECT_FALSE(consulta_salidas_debida(*bd));
    // F27 has issued nothing: it may date an invoice from the AEAT's first day on, and each month
    // since is asked once.
    EXPECT_EQ(aeat.consultas(antes + 1), meses_desde(QDate(2024, 10, 28)));

    const qint32 tercera = emite(300);
    EXPECT_EQ(num_serie(tercera), "F26 - 3");
    EXPECT_EQ(del_registro(tercera, "HuellaAnterior"), huella_en_aeat("F26 - 2"));
    envia_todo();
    EXPECT_EQ(del_registro(tercera, "Estado"), "Correcto") << del_registro(tercera, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("F26 - 2"), 1);
    EXPECT_EQ(aeat.veces("F26 - 3"), 1);
    EXPECT_EQ(del_registro(primera, "Estado"), "Correcto");
}

// A company file of many records moved into the program folder of another firm and issuing there:
// its chain goes on from its last record, never from its first, and the AEAT asked finds nothing
// new. Its question pages on through the AEAT's answers (a page of two records here).
TEST_F(ConsultaSalidas, AMovedFileOfManyRecordsGoesOnFromItsLastRecord) {
    aeat.pon("pagina", "2");
    for (int i = 0; i < 5; ++i) emite(10 + i);
    envia_todo();
    const qint32 ultima = valor("SELECT MAX(Numero) FROM [Cabecera Facturas de Venta]").toInt();
    const QString su_huella = del_registro(ultima, "Huella");
    const qint64 su_orden = del_registro(ultima, "Orden").toLongLong();
    ASSERT_EQ(num_serie(ultima), "F26 - 5");

    const QStringList dicho = en_su_lugar(copia(), Carpeta::DeOtraEmpresa);
    EXPECT_FALSE(dicho.join("\n").contains("No se ha podido")) << dicho.join("\n").toStdString();
    EXPECT_FALSE(consulta_salidas_debida(*bd));

    const qint32 nueva = emite(99);
    EXPECT_EQ(num_serie(nueva), "F26 - 6");
    EXPECT_EQ(del_registro(nueva, "HuellaAnterior"), su_huella);
    EXPECT_EQ(del_registro(nueva, "Orden").toLongLong(), su_orden + 1);
    envia_todo();
    EXPECT_EQ(del_registro(nueva, "Estado"), "Correcto") << del_registro(nueva, "Descripcion").toStdString();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(aeat.veces(QStringLiteral("F26 - %1").arg(i)), 1) << i;
}

// What the AEAT holds past the file's last record fills more than one page of its answer (two
// records a page): every page is asked, every number it holds is kept from another invoice, and
// the next invoice takes the number after the AEAT's last, chained after it.
TEST_F(ConsultaSalidas, EveryPageOfTheAeatsAnswerIsAskedBeforeANumberIsGiven) {
    aeat.pon("pagina", "2");
    emite(100);
    envia_todo();
    const QString backup = copia();
    qint32 ultima = 0;
    for (int i = 0; i < 5; ++i) ultima = emite(200 + i);
    envia_todo();
    ASSERT_EQ(num_serie(ultima), "F26 - 6");
    const QString su_huella = huella_en_aeat("F26 - 6");

    const QStringList dicho = en_su_lugar(backup, Carpeta::Nueva);
    EXPECT_FALSE(dicho.join("\n").contains("No se ha podido")) << dicho.join("\n").toStdString();
    for (int n = 2; n <= 6; ++n) EXPECT_EQ(declarados("F26", n), 1) << n;
    EXPECT_FALSE(consulta_salidas_debida(*bd));

    const qint32 nueva = emite(99);
    EXPECT_EQ(num_serie(nueva), "F26 - 7");
    EXPECT_EQ(del_registro(nueva, "HuellaAnterior"), su_huella);
    envia_todo();
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(aeat.veces(QStringLiteral("F26 - %1").arg(n)), 1) << n;
}

// While the AEAT cannot be asked (no network, an HTML page, a server error, a slow answer
// cancelled, a SOAP fault), the restored file gives no number the AEAT may hold: the user is told
// at the opening, an issue into the series and a cancellation are refused, saying what to do;
// the sender's own pass asks no more after a «Cancelar». The user gives the last number of F26
// (the sede shows it): F26 issues after it, F27 still waits. Once the AEAT answers (the user's
// send), every invoice is declared once and no number twice.
TEST_F(ConsultaSalidas, WhileTheAeatCannotBeAskedNoNumberItMayHoldIsGiven) {
    int n = 0;
    for (const auto& c : sin_respuesta) {
        SCOPED_TRACE(c.como);
        // Series of their own each time (the AEAT keeps what the others declared): A - 1 declared,
        // the backup, A - 2 declared after it; B has issued nothing.
        const QString a = QStringLiteral("A%1").arg(++n), b = QStringLiteral("B%1").arg(n);
        const auto num = [&](const QString& s, int i) { return QStringLiteral("%1 - %2").arg(s).arg(i); };
        bd->Execute("DELETE FROM SeriesFacturacion");
        for (const QString& s : {a, b})
            bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES (?, 'Facturas', "
                        "'Facturas de Venta', 0)",
                        {s});
        aeat.pon("modo_consulta", "normal");
        QFile::remove(aeat.carpeta() + "/suelta");
        const qint32 primera = emite(100, a);
        envia_todo();
        const QString backup = copia();
        emite(200, a);
        envia_todo();
        const QString segunda_huella = huella_en_aeat(num(a, 2));
        ASSERT_FALSE(segunda_huella.isEmpty());

        aeat.pon("modo_consulta", c.modo_consulta);
        if (c.sin_red) SaveSetting("VeriFactu", "UrlPruebas", UrlSinAeat);
        const int antes = aeat.peticiones();
        QStringList dicho;
        if (c.cancelada)
            EXPECT_TRUE(cancela_cuando([&] { dicho = en_su_lugar(backup, Carpeta::Nueva); }, cancelar_del_panel,
                                       [&] { return aeat.consultas(antes + 1) == 1; }, [&] { aeat.suelta(); }));
        else
            dicho = en_su_lugar(backup, Carpeta::Nueva);
        aeat.suelta();
        EXPECT_TRUE(dicho.join("\n").contains("No se ha podido preguntar a la AEAT")) << dicho.join("\n").toStdString();
        EXPECT_TRUE(dicho.join("\n").contains(QString::fromUtf8(c.dicho))) << dicho.join("\n").toStdString();
        EXPECT_FALSE(dicho.join("\n").contains("Error de comunicación")) << dicho.join("\n").toStdString();
        EXPECT_TRUE(consulta_salidas_debida(*bd));
        // The opening asked once; the sender's own pass once more at most, never after «Cancelar».
        EXPECT_LE(aeat.consultas(antes + 1), c.cancelada ? 1 : 2);

        // Nothing the AEAT may hold is given: the issue and the cancellation are refused, told why.
        qint32 otra = 0;
        ResultadoDocumento r = intenta_emitir_una_linea(363, QDate::currentDate(), a, &otra);
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
        EXPECT_TRUE(r.texto.contains(QStringLiteral("No se puede emitir en la serie %1 con VERI*FACTU todavía").arg(a)))
            << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains("«Último número»")) << r.texto.toStdString();
        EXPECT_EQ(num_serie(otra), "");
        try {
            anula_verifactu(Factura, primera);
            ADD_FAILURE() << "cancelled while the AEAT could not be asked";
        } catch (const ErrorTarnex& e) {
            EXPECT_TRUE(e.descripcion().contains("No se puede anular la factura con VERI*FACTU todavía")) << e.what();
        }

        // The safe way: the user types A's last number; B is left to the AEAT's answer.
        msg.responde_texto(QStringLiteral("2"));
        msg.responde_texto(QString());
        EXPECT_TRUE(indica_ultimos_numeros_verifactu().contains(QStringLiteral("%1 (tras el 2)").arg(a)));
        const qint32 tercera = emite(50, a);
        EXPECT_EQ(num_serie(tercera), num(a, 3));
        r = intenta_emitir_una_linea(70, QDate::currentDate(), b, &otra);
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado) << r.texto.toStdString();

        // The AEAT answers now: the user's send asks first. A - 3 chained after the file's own
        // last record, as nothing said the AEAT's one then.
        aeat.admite(QStringLiteral("cadena de %1").arg(num(a, 3)));
        SaveSetting("VeriFactu", "UrlPruebas", aeat.url());
        aeat.pon("modo_consulta", "normal");
        envia_todo();
        EXPECT_FALSE(consulta_salidas_debida(*bd));
        EXPECT_EQ(del_registro(tercera, "Estado"), "Correcto") << del_registro(tercera, "Descripcion").toStdString();
        const qint32 en_b = emite(70, b);
        EXPECT_EQ(num_serie(en_b), num(b, 1));
        envia_todo();
        EXPECT_EQ(del_registro(en_b, "Estado"), "Correcto") << del_registro(en_b, "Descripcion").toStdString();
        EXPECT_EQ(del_registro(en_b, "HuellaAnterior"), del_registro(tercera, "Huella"));
        for (const QString& x : {num(a, 1), num(a, 2), num(a, 3), num(b, 1)}) EXPECT_EQ(aeat.veces(x), 1) << x.toStdString();
        EXPECT_EQ(huella_en_aeat(num(a, 2)), segunda_huella);
        EXPECT_EQ(aeat.veces(num(a, 1), "Anulacion"), 0);
        bd->Execute("DELETE FROM [Registros VeriFactu]");
        for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Numeros Declarados"})
            bd->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        olvida_cadenas();
    }
}

// The backup made the day before the switch to VERI*FACTU is put back: the company keeps
// declaring (its certificate and environment come back), and the next invoice's record is sent.
TEST_F(ConsultaSalidas, ABackupFromBeforeTheSwitchKeepsVerifactuOn) {
    bd->Execute("DELETE FROM Configuraciones WHERE Seccion = 'VERIFACTU'");
    ASSERT_FALSE(verifactu_activo());
    const qint32 sin_registro = emite(80);
    EXPECT_EQ(valor("SELECT count(*) FROM [Registros VeriFactu]").toInt(), 0);
    const QString antes_de_activar = copia();
    QString motivo;
    ASSERT_TRUE(activa_verifactu_con_certificado(certificados().cliente_p12, "secreto", &motivo)) << motivo.toStdString();
    GuardarConfiguracion("VeriFactu", "Pre", "1");
    const qint32 declarada = emite(100);
    envia_todo();
    ASSERT_EQ(del_registro(declarada, "Estado"), "Correcto");

    const QStringList dicho = en_su_lugar(antes_de_activar, Carpeta::Propia);
    EXPECT_TRUE(dicho.join("\n").contains("VERI*FACTU sigue activado")) << dicho.join("\n").toStdString();
    EXPECT_TRUE(verifactu_activo());
    // A series the chain has not used: the series' count after the chain's numbers is the
    // counter's own matter.
    const qint32 nueva = emite(120, "F27");
    EXPECT_EQ(del_registro(nueva, "Estado"), "Pendiente");
    EXPECT_FALSE(valor("SELECT QrVerifactu FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {nueva}).toString().isEmpty());
    envia_todo();
    EXPECT_EQ(del_registro(nueva, "Estado"), "Correcto") << del_registro(nueva, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces(num_serie(nueva)), 1);
    EXPECT_EQ(del_registro(sin_registro, "Estado"), "");

    // A company that leaves VERI*FACTU by its own choice stays out, whatever its chain holds, and
    // so does its file in a folder whose ledger is lost (the file keeps the choice): never told it
    // declares again.
    ASSERT_TRUE(activa_verifactu(false));
    EXPECT_FALSE(verifactu_activo());
    const QStringList otra_vez = en_su_lugar(copia(), Carpeta::Nueva);
    EXPECT_FALSE(otra_vez.join("\n").contains("VERI*FACTU sigue activado")) << otra_vez.join("\n").toStdString();
    EXPECT_FALSE(verifactu_activo());
}

// What an earlier version left «Duplicado» on a 3000 without asking is asked after the upgrade: a
// record the AEAT holds stays a duplicate, now checked; one it does not hold is declared.
TEST_F(ConsultaSalidas, TheUpgradeHasEveryUncheckedDuplicateAskedAndDeclaresWhatTheAeatLacks) {
    const qint32 tenida = emite(100);
    envia_todo();
    const qint32 nunca = emite(200);
    const qint32 cambiada = emite(300);
    ASSERT_EQ(del_registro(tenida, "Estado"), "Correcto");
    ASSERT_EQ(del_registro(nunca, "Estado"), "Pendiente");
    // As the earlier version wrote them: the AEAT's words of the 3000, never asked.
    for (qint32 n : {tenida, nunca, cambiada}) {
        const qint64 id = del_registro(n, "ID").toLongLong();
        bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Duplicado', Codigo = '3000', Descripcion = 'Registro de "
                    "facturación duplicado.', EstadoRegistroDuplicado = 'Correcta' WHERE ID = ?",
                    {id});
        FilasLeidas f = lee_filas(*bd, "SELECT * FROM [Registros VeriFactu] WHERE ID = ?", {id});
        const int sello = static_cast<int>(f.columnas.indexOf("hash"));
        bd->Execute("UPDATE [Registros VeriFactu] SET hash = ? WHERE ID = ?", {sello_valores(f.filas.front(), sello), id});
    }
    // A row changed outside the program since: the upgrade does not seal it anew.
    bd->Execute("UPDATE [Registros VeriFactu] SET ImporteTotal = '3.63' WHERE ID = ?", {del_registro(cambiada, "ID")});
    bd->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'DuplicadosVerifactu'");
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos(ruta("01.MDB")));
    bd = BaseDatos::abre(QStringLiteral("01.MDB"));
    estado().BaseDatosEmpresa = bd;
    EXPECT_EQ(del_registro(tenida, "Estado"), "Enviando");
    EXPECT_EQ(del_registro(nunca, "Estado"), "Enviando");
    EXPECT_EQ(aeat.veces(num_serie(nunca)), 0);

    envia_todo();
    EXPECT_EQ(del_registro(tenida, "Estado"), "Duplicado");
    EXPECT_TRUE(del_registro(tenida, "Descripcion").contains("comprobado con una consulta"));
    EXPECT_EQ(del_registro(nunca, "Estado"), "Correcto") << del_registro(nunca, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces(num_serie(tenida)), 1);
    EXPECT_EQ(aeat.veces(num_serie(nunca)), 1);
    EXPECT_EQ(del_registro(cambiada, "Estado"), "Invalido") << del_registro(cambiada, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces(num_serie(cambiada)), 0);
}

// A firm that declared 10,001 ordinary invoices after the backup, on the other computer: the
// AEAT's month comes in pages of 10,000 records of about 19 MB. The question reads every page
// whole, at the opening or, when the opening could not ask, at the user's send; every number is
// the AEAT's now, the next invoice takes the one after them, chained after the last. Each month is
// asked once (the series has nothing before this month), each page once.
TEST_F(ConsultaSalidas, EveryPageOfAFirmOfAnySizeIsReadWhole) {
    int n = 0;
    qint64 en_el_mes = 0;   // records the AEAT holds of this month, of every installation
    for (const bool al_abrir : {true, false}) {
        SCOPED_TRACE(al_abrir ? "al abrir" : "al enviar");
        const QString g = QStringLiteral("G%1").arg(++n);
        empresa_nueva();
        solo_la_serie(g);
        emite(100, g);
        envia_todo();
        const QString backup = copia();
        aeat.siembra(QStringLiteral("{\"genera\": 10001, \"serie\": \"%1\", \"desde\": 2, \"fecha\": \"%2\", \"como\": \"%1 - 1\", "
                                    "\"tras\": \"%1 - 1\"}")
                         .arg(g, hoy_aeat()));
        en_el_mes += 10002;
        if (!al_abrir) aeat.pon("modo_consulta", "error503");
        const int antes = aeat.peticiones();
        QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
        if (!al_abrir) {
            EXPECT_TRUE(dicho.contains("error HTTP 503")) << dicho.toStdString();
            aeat.pon("modo_consulta", "normal");
            dicho = envia_cola_verifactu(true).motivo;
        }
        EXPECT_TRUE(dicho.contains("10001 facturas declaradas")) << dicho.left(2000).toStdString();
        EXPECT_FALSE(dicho.contains("Error de comunicación")) << dicho.left(2000).toStdString();
        EXPECT_FALSE(consulta_salidas_debida(*bd));
        // The pages of the month, once; a failed question at the opening and the sender's own
        // pass after it asked once each.
        EXPECT_EQ(aeat.consultas(antes + 1), (al_abrir ? 0 : 2) + int(en_el_mes / 10000) + 1);
        EXPECT_EQ(valor("SELECT count(*) FROM [Numeros Declarados] WHERE SerieE = ?", {g}).toLongLong(), 10001);
        EXPECT_EQ(valor("SELECT MAX(NumeroE) FROM [Numeros Declarados] WHERE SerieE = ?", {g}).toLongLong(), 10002);
        const qint32 nueva = emite(9, g);
        EXPECT_EQ(num_serie(nueva), g + " - 10003");
        envia_todo();
        EXPECT_EQ(del_registro(nueva, "Estado"), "Correcto") << del_registro(nueva, "Descripcion").toStdString();
        EXPECT_EQ(aeat.veces(g + " - 10003"), 1);
    }
}

// Pages that never end: a paging key given again, or ever-new keys. Each key is followed once and
// a month takes 100 pages at most; the user is told what the AEAT did, the file stays one that
// cannot be vouched for (nothing issued), and the user's send asks again, as bounded.
TEST_F(ConsultaSalidas, APagingKeyThatLoopsOrNeverEndsIsFollowedOnceAndBounded) {
    const struct {
        const char* modo;
        int paginas;
        const char* dicho;
    } casos[] = {
        {"bucle", 2, "repite su clave de paginación"},
        {"sin_fin", 100, "después de 100"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        const QString s = QStringLiteral("K%1").arg(++n);
        empresa_nueva();
        solo_la_serie(s);
        emite(100, s);
        envia_todo();
        const QString backup = copia();
        aeat.pon("modo_consulta", c.modo);
        const int antes = aeat.peticiones();
        const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
        EXPECT_TRUE(dicho.contains("No se ha podido preguntar a la AEAT")) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(QString::fromUtf8(c.dicho))) << dicho.toStdString();
        // The AEAT answered, but not whole: the sender's own passes leave it a while.
        EXPECT_EQ(aeat.consultas(antes + 1), c.paginas);
        qint32 otra = 0;
        EXPECT_EQ(intenta_emitir_una_linea(5, QDate::currentDate(), s, &otra).estado, ResultadoDocumento::Estado::Rechazado);
        const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.dicho))) << r.motivo.toStdString();
        EXPECT_EQ(aeat.consultas(antes + 1), 2 * c.paginas);
        EXPECT_TRUE(consulta_salidas_debida(*bd));
        aeat.pon("modo_consulta", "normal");
    }
}

// What the AEAT's answer holds that is not this installation's: another installation of the same
// NIF (a second shop, its own program folder) whose record names the file's last one before it,
// another NIF's record, numbers that fit no series (past its largest, at zero, a series wider than
// the file keeps). None is taken: no number into the series' count, no record as the chain's head;
// the next invoice takes F26 - 3 and chains after F26 - 2, the AEAT's record of this installation.
TEST_F(ConsultaSalidas, OnlyThisInstallationsRecordsWithinTheirSeriesAreTaken) {
    solo_la_serie("F26");
    emite(100);
    envia_todo();
    const QString backup = copia();
    emite(200);
    envia_todo();
    siembra("T27 - 1", "F26 - 2", "OTRA-CARPETA", ", \"tras\": \"F26 - 2\"");
    siembra("F26 - 500", "F26 - 2", {}, ", \"nif\": \"A58818501\", \"colar\": true");
    for (const char* fuera : {"F26 - 99999999999", "F26 - 9223372036854775807", "F26 - 0", "SERIELARGA - 3"})
        siembra(QString::fromLatin1(fuera), "F26 - 2");
    const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
    EXPECT_TRUE(dicho.contains("F26 - 2")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("no se han tomado")) << dicho.toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM [Numeros Declarados]").toInt(), 1);
    EXPECT_EQ(declarados("F26", 2), 1);
    const qint32 nueva = emite(300);
    EXPECT_EQ(num_serie(nueva), "F26 - 3");
    EXPECT_EQ(del_registro(nueva, "HuellaAnterior"), huella_en_aeat("F26 - 2"));
    envia_todo();
    EXPECT_EQ(del_registro(nueva, "Estado"), "Correcto") << del_registro(nueva, "Descripcion").toStdString();
}

// F26 - 2 is cancelled on the other computer after the backup: the restored file learns it from
// the AEAT and cancels it too, as «Anular» does (it no longer counts, its dues go); it is never
// cancelled twice, and the next record chains after the AEAT's cancellation.
TEST_F(ConsultaSalidas, AnInvoiceCancelledAfterTheBackupIsCancelledHereToo) {
    solo_la_serie("F26");
    emite(100);
    const qint32 segunda = emite(200);
    envia_todo();
    const QString backup = copia();
    anula_verifactu(Factura, segunda);
    envia_todo();
    ASSERT_EQ(aeat.veces("F26 - 2", "Anulacion"), 1);

    const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
    EXPECT_TRUE(dicho.contains("La AEAT tiene anuladas estas facturas")) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains("que este fichero no tiene")) << dicho.toStdString();
    EXPECT_TRUE(ServicioDocumentos::anulada(*bd, ServicioDocumentos::clase(Factura), segunda));
    EXPECT_EQ(valor("SELECT EstadoVerifactu FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {segunda}).toString(), "Anulada");
    try {
        anula_verifactu(Factura, segunda);
        ADD_FAILURE() << "cancelled again";
    } catch (const ErrorTarnex& e) {
        EXPECT_TRUE(e.descripcion().contains("ya está anulada")) << e.what();
    }
    const qint32 nueva = emite(300);
    EXPECT_EQ(num_serie(nueva), "F26 - 3");
    EXPECT_EQ(del_registro(nueva, "HuellaAnterior"), huella_en_aeat("F26 - 2", "Anulacion"));
    envia_todo();
    EXPECT_EQ(del_registro(nueva, "Estado"), "Correcto") << del_registro(nueva, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("F26 - 2", "Anulacion"), 1);
}

// After the backup, the other computer issues F27's first invoice dated last month (F27 had
// issued nothing, so the issue takes that date): the question asks that month too, and F27 - 1
// is never given again.
TEST_F(ConsultaSalidas, AnInvoiceDatedInAnEarlierMonthAfterTheBackupIsFound) {
    emite(100);
    envia_todo();
    const QString backup = copia();
    const QDate antes_de_ayer = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addDays(-3);
    const qint32 tardia = emite_una_linea(70, antes_de_ayer, "F27");
    envia_todo();
    ASSERT_EQ(num_serie(tardia), "F27 - 1");
    const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
    EXPECT_TRUE(dicho.contains("F27 - 1")) << dicho.toStdString();
    const qint32 nueva = emite(80, "F27");
    EXPECT_EQ(num_serie(nueva), "F27 - 2");
    envia_todo();
    EXPECT_EQ(del_registro(nueva, "Estado"), "Correcto") << del_registro(nueva, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("F27 - 1"), 1);
    EXPECT_EQ(aeat.veces("F27 - 2"), 1);
}

// F26 - 2 waited in the backup; the other computer sent it after. Restored, the file learns the
// AEAT holds it and never sends it again.
TEST_F(ConsultaSalidas, ARecordWaitingInTheBackupThatTheAeatHoldsIsSettledAsHeld) {
    emite(100);
    envia_todo();
    const qint32 segunda = emite(200);
    const QString backup = copia();
    envia_todo();
    ASSERT_EQ(aeat.veces("F26 - 2"), 1);
    const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
    EXPECT_TRUE(dicho.contains("ya lo tiene la AEAT")) << dicho.toStdString();
    EXPECT_EQ(del_registro(segunda, "Estado"), "Correcto");
    const qint32 nueva = emite(300);
    EXPECT_EQ(num_serie(nueva), "F26 - 3");
    envia_todo();
    EXPECT_EQ(aeat.veces("F26 - 2"), 1);
    EXPECT_EQ(del_registro(nueva, "Estado"), "Correcto") << del_registro(nueva, "Descripcion").toStdString();
}

// Every state a record is given reaches the folder's ledger in the same commit, whichever write
// gives it: the sender's answer, its take of a request whose answer is lost, the question of that
// record in doubt, and the opening's question of a backup put in a new folder.
TEST_F(ConsultaSalidas, EveryStateARecordIsGivenReachesTheLedger) {
    const auto en_el_libro = [&](qint32 numero) {
        auto libro = BaseDatos::abre(ruta("LibroSalidas.db"), true);
        return libro->valor_consulta("SELECT Estado FROM Registros WHERE Huella = upper(trim(?))", {del_registro(numero, "Huella")})
            .toString();
    };
    const qint32 primera = emite(100);
    envia_todo();
    EXPECT_EQ(del_registro(primera, "Estado"), "Correcto");
    EXPECT_EQ(en_el_libro(primera), "Correcto");
    aeat.modo("corta");
    const qint32 segunda = emite(200);
    envia_cola_verifactu(true);
    EXPECT_EQ(del_registro(segunda, "Estado"), "Enviando");
    EXPECT_EQ(en_el_libro(segunda), "Enviando");
    aeat.modo("acepta");
    envia_cola_verifactu(true);
    EXPECT_EQ(del_registro(segunda, "Estado"), "Correcto") << del_registro(segunda, "Descripcion").toStdString();
    EXPECT_EQ(en_el_libro(segunda), "Correcto");
    const qint32 tercera = emite(300);
    const QString backup = copia();
    envia_todo();
    const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
    EXPECT_TRUE(dicho.contains("ya lo tiene la AEAT")) << dicho.toStdString();
    EXPECT_EQ(del_registro(tercera, "Estado"), "Correcto");
    EXPECT_EQ(en_el_libro(tercera), "Correcto");
}

// The certificate's password is kept per computer: a backup restored on a new one has none. The
// opening asks for it (never telling that one typed does not open the certificate) and keeps it;
// cancelled, the user is told the question could not be asked for want of it.
TEST_F(ConsultaSalidas, OnANewComputerThePasswordIsAskedForInsteadOfTold) {
    for (const bool escrita : {true, false}) {
        SCOPED_TRACE(escrita ? "escrita" : "cancelada");
        const QString s = escrita ? "P1" : "P2";
        empresa_nueva();
        solo_la_serie(s);
        emite(100, s);
        envia_todo();
        const QString backup = copia();
        emite(200, s);
        envia_todo();
        // This user's secrets are another computer's: none there.
        DeleteSetting("ConfiguracionEmpresa");
        msg.responde_texto(escrita ? std::optional<QString>(QStringLiteral("secreto")) : std::nullopt);
        const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
        const auto pregunta = std::find_if(msg.registro().begin(), msg.registro().end(), [](const auto& r) {
            return r.tipo == MensajesGuionizados::Tipo::Texto && r.texto.contains("no guarda la contraseña del certificado");
        });
        ASSERT_NE(pregunta, msg.registro().end());
        EXPECT_TRUE(pregunta->oculto);
        EXPECT_FALSE(dicho.contains("La contraseña no abre")) << dicho.toStdString();
        if (escrita) {
            EXPECT_TRUE(dicho.contains(s + " - 2")) << dicho.toStdString();
            EXPECT_FALSE(consulta_salidas_debida(*bd));
            EXPECT_EQ(lee_ajustes_verifactu().clave, "secreto");
        } else {
            EXPECT_TRUE(dicho.contains("no se ha escrito la contraseña del certificado")) << dicho.toStdString();
            EXPECT_TRUE(consulta_salidas_debida(*bd));
            GuardarConfiguracion("VeriFactu", "ClaveCertificado", "secreto");
        }
    }
}

// A cancellation names its invoice by number and date alone. Its invoice's alta refused (1109),
// the AEAT is asked first: holding nothing under them, the cancellation goes (SinRegistroPrevio);
// holding another installation's invoice, it is refused, told why, and the way out (cancelled in
// this file alone, issued again) declares nothing twice.
TEST_F(ConsultaSalidas, ACancellationWithoutAHeldAltaAsksTheAeatFirst) {
    solo_la_serie("F26");
    for (const char* s : {"X1", "X2"})
        bd->Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES (?, 'Facturas', "
                    "'Facturas de Venta', 0)",
                    {QString::fromLatin1(s)});
    emite(10);
    envia_todo();
    siembra("X2 - 1", "F26 - 1", "OTRA-CARPETA");
    aeat.pon("rechazar", "X1 - 1\nX2 - 1");
    const qint32 libre = emite(20, "X1"), ocupada = emite(30, "X2");
    envia_todo();
    ASSERT_EQ(del_registro(libre, "Codigo"), "1109");
    ASSERT_EQ(del_registro(ocupada, "Codigo"), "1109");

    aeat.pon("rechazar", "");
    int antes = aeat.peticiones();
    anula_verifactu(Factura, libre);
    EXPECT_EQ(aeat.consultas(antes + 1), 1);
    EXPECT_TRUE(del_registro(libre, "Xml").contains("SinRegistroPrevio>S<"));
    envia_todo();
    EXPECT_EQ(del_registro(libre, "Estado"), "Correcto") << del_registro(libre, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("X1 - 1", "Anulacion"), 1);

    antes = aeat.peticiones();
    try {
        anula_verifactu(Factura, ocupada);
        ADD_FAILURE() << "cancelled another installation's invoice";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), ErrorAnulacionAjena);
        EXPECT_TRUE(e.descripcion().contains("la AEAT tiene otra factura con el número X2 - 1")) << e.what();
    }
    EXPECT_EQ(aeat.consultas(antes + 1), 1);
    EXPECT_FALSE(ServicioDocumentos::anulada(*bd, ServicioDocumentos::clase(Factura), ocupada));
    EXPECT_TRUE(anula_solo_en_fichero_verifactu(Factura, ocupada).contains("solo en este fichero"));
    EXPECT_TRUE(ServicioDocumentos::anulada(*bd, ServicioDocumentos::clase(Factura), ocupada));
    const qint32 de_nuevo = emite(30, "X2");
    EXPECT_EQ(num_serie(de_nuevo), "X2 - 2");
    envia_todo();
    EXPECT_EQ(del_registro(de_nuevo, "Estado"), "Correcto") << del_registro(de_nuevo, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("X2 - 1", "Anulacion"), 0);
}

// Two installations of the NIF give F26 - 2 the same day: the AEAT holds the other one's. This
// invoice's cancellation, made while its alta waited, never goes beside it: the alta meets the
// other invoice (3000), and the cancellation, which would cancel that one, is kept from going;
// the invoice counts again.
TEST_F(ConsultaSalidas, ACancellationBesideAnAltaRefusedForAnotherInvoicesNumberIsNeverSent) {
    solo_la_serie("F26");
    emite(10);
    envia_todo();
    siembra("F26 - 2", "F26 - 1", "OTRA-CARPETA");
    const qint32 segunda = emite(20);
    ASSERT_EQ(num_serie(segunda), "F26 - 2");
    anula_verifactu(Factura, segunda);
    envia_todo();
    EXPECT_EQ(del_registro(segunda, "Operacion"), "Anulacion");
    EXPECT_EQ(del_registro(segunda, "Estado"), verifactu::Invalido) << del_registro(segunda, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("F26 - 2", "Anulacion"), 0);
    EXPECT_EQ(valor("SELECT Codigo FROM [Registros VeriFactu] WHERE Numero = ? AND Operacion = 'Alta'", {segunda}).toString(), "3000");
    EXPECT_FALSE(ServicioDocumentos::anulada(*bd, ServicioDocumentos::clase(Factura), segunda));
}

// A number the file gave again while it could not be asked (the user typed a last number too
// low in the records window): the AEAT's answer tells it, with the way out; «Corregir» and
// «Anular» are refused (a record of this invoice would replace or cancel the other one); through
// the window's «Anular», cancelled in this file alone and issued again, it takes the next number
// and is declared once.
TEST_F(ConsultaSalidas, AnInvoiceGivenANumberTheAeatHoldsIsToldAWayOutThatWorks) {
    emite(100);
    envia_todo();
    const QString backup = copia();
    emite(200);
    envia_todo();
    aeat.pon("modo_consulta", "error503");
    en_su_lugar(backup, Carpeta::Nueva);
    frmVerifactuHistorico w;
    w.resize(1300, 520);
    w.show();
    msg.responde_texto(QStringLiteral("1"));
    msg.responde_texto(QString());
    w.findChild<QPushButton*>("cmdUltimoNumero")->click();
    EXPECT_TRUE(msg.ultimo().texto.contains("F26 (tras el 1)")) << msg.ultimo().texto.toStdString();
    const qint32 repetida = emite(363);
    ASSERT_EQ(num_serie(repetida), "F26 - 2");
    aeat.pon("modo_consulta", "normal");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_TRUE(r.motivo.contains("Estos números se dieron dos veces")) << r.motivo.toStdString();
    EXPECT_TRUE(r.motivo.contains("Anúlela en este fichero con «Anular»")) << r.motivo.toStdString();
    EXPECT_EQ(del_registro(repetida, "Estado"), "Incorrecto");
    EXPECT_EQ(del_registro(repetida, "Codigo"), "3000");
    const qint64 su_registro = del_registro(repetida, "ID").toLongLong();
    EXPECT_FALSE(marcas_correccion(*bd, su_registro).has_value());
    const int antes = aeat.peticiones();
    try {
        anula_verifactu(Factura, repetida);
        ADD_FAILURE() << "cancelled the other computer's invoice";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), ErrorAnulacionAjena);
    }
    EXPECT_EQ(aeat.peticiones(), antes);
    // The way out, from the window: «Anular», its question, then the offer to cancel it here alone.
    w.carga();
    for (int i = 0; i < w.lista()->model()->rowCount() && w.elegido() != su_registro; ++i)
        w.lista()->setCurrentIndex(w.lista()->model()->index(i, 0));
    ASSERT_EQ(w.elegido(), su_registro);
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    w.findChild<QPushButton*>("cmdAnular")->click();
    EXPECT_TRUE(msg.textos_mostrados().join("\n").contains("¿Desea anularla solo en este fichero")) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains("Emítala de nuevo")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(ServicioDocumentos::anulada(*bd, ServicioDocumentos::clase(Factura), repetida));
    const qint32 otra_vez = emite(363);
    EXPECT_EQ(num_serie(otra_vez), "F26 - 3");
    envia_todo();
    EXPECT_EQ(del_registro(otra_vez, "Estado"), "Correcto") << del_registro(otra_vez, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces("F26 - 2"), 1);
    EXPECT_EQ(aeat.veces("F26 - 2", "Anulacion"), 0);
    EXPECT_EQ(aeat.veces("F26 - 3"), 1);
}

// The sender's question of the records in doubt, at a firm's size and against answers that do not
// end or do not come.
class ConsultaDeDudas : public PruebaEmpresaVerifactu {
protected:
    // Two records whose answer was lost: in doubt, the sender asks their whole month.
    std::pair<qint64, qint64> en_duda(const QString& pre) {
        aeat.modo("corta");
        const qint64 a = registro(pre + "1"), b = registro(pre + "2");
        envia_cola_verifactu(true);
        EXPECT_EQ(columna(a, "Estado"), "Enviando");
        EXPECT_EQ(columna(b, "Estado"), "Enviando");
        aeat.modo("acepta");
        return {a, b};
    }
};

// The month of the records in doubt holds 10,004 records (another installation of the NIF made
// most of them): its two pages are read whole and both records settled, asked once each.
TEST_F(ConsultaDeDudas, AMonthOfAnySizeIsReadWholeToSettleRecordsInDoubt) {
    registro("Q/1");
    envia_cola_verifactu(true);
    aeat.siembra("{\"genera\": 10001, \"serie\": \"T27\", \"desde\": 1, \"fecha\": \"15-06-2026\", \"como\": \"Q/1\", "
                 "\"instalacion\": \"OTRA-CARPETA\"}");
    const auto [a, b] = en_duda("P/");
    const int antes = aeat.peticiones();
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(r.consultados, 2) << r.motivo.toStdString();
    for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Estado"), "Correcto") << columna(id, "Descripcion").toStdString();
    EXPECT_EQ(aeat.consultas(antes + 1), 2);
    for (const char* n : {"Q/1", "P/1", "P/2"}) EXPECT_EQ(aeat.veces(n), 1) << n;
}

// Pages that never end, and the user's «Cancelar» in the middle of them: each key followed once,
// 100 pages at most, the pass ended at once by «Cancelar»; the records stay in doubt, told why,
// and are settled once the AEAT answers.
TEST_F(ConsultaDeDudas, ALoopingOrEndlessPagingIsFollowedOnceAndBounded) {
    const struct {
        const char* modo;
        bool cancelada;
        int paginas;   // at most
        const char* motivo;
    } casos[] = {
        {"bucle", false, 2, "repite su clave de paginación"},
        {"sin_fin", false, 100, "después de 100"},
        {"sin_fin", true, 6, "cancelado"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        const QString pre = QStringLiteral("L%1/").arg(++n);
        const auto [a, b] = en_duda(pre);
        aeat.pon("modo_consulta", c.modo);
        const int antes = aeat.peticiones();
        ResultadoEnvioVerifactu r;
        if (c.cancelada)
            EXPECT_TRUE(cancela_cuando([&] { r = envia_cola_verifactu(true); }, cancelar_del_panel,
                                       [&] { return aeat.consultas(antes + 1) >= 5; }));
        else
            r = envia_cola_verifactu(true);
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.motivo)) || (c.cancelada && r.cancelado)) << r.motivo.toStdString();
        EXPECT_FALSE(r.motivo.contains("Error de comunicación")) << r.motivo.toStdString();
        const int hechas = aeat.consultas(antes + 1);
        if (c.cancelada) EXPECT_LE(hechas, c.paginas);
        else EXPECT_EQ(hechas, c.paginas);
        for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Estado"), "Enviando");
        aeat.pon("modo_consulta", "normal");
        envia_cola_verifactu(true);
        for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Estado"), "Correcto") << columna(id, "Descripcion").toStdString();
        for (const QString& x : {pre + "1", pre + "2"}) EXPECT_EQ(aeat.veces(x), 1) << x.toStdString();
    }
}

// Each way the question of a record in doubt goes unanswered is told as it is, never as a failure
// of the line; the record waits in doubt, and goes no second time once the AEAT answers.
TEST_F(ConsultaDeDudas, EachWayTheQueryCannotBeAnsweredIsToldAsItIs) {
    int n = 0;
    for (const auto& c : sin_respuesta) {
        SCOPED_TRACE(c.como);
        const QString num = QStringLiteral("N%1/1").arg(++n);
        aeat.modo("corta");
        const qint64 id = registro(num);
        envia_cola_verifactu(true);
        ASSERT_EQ(columna(id, "Estado"), "Enviando");
        aeat.modo("acepta");
        aeat.pon("modo_consulta", c.modo_consulta);
        QFile::remove(aeat.carpeta() + "/suelta");
        if (c.sin_red) SaveSetting("VeriFactu", "UrlPruebas", UrlSinAeat);
        const int antes = aeat.peticiones();
        ResultadoEnvioVerifactu r;
        if (c.cancelada)
            EXPECT_TRUE(cancela_cuando([&] { r = envia_cola_verifactu(true); }, cancelar_del_panel,
                                       [&] { return aeat.consultas(antes + 1) == 1; }, [&] { aeat.suelta(); }));
        else
            r = envia_cola_verifactu(true);
        aeat.suelta();
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.dicho))) << r.motivo.toStdString();
        EXPECT_FALSE(r.motivo.contains("Error de comunicación")) << r.motivo.toStdString();
        EXPECT_EQ(columna(id, "Estado"), "Enviando");
        SaveSetting("VeriFactu", "UrlPruebas", aeat.url());
        aeat.pon("modo_consulta", "normal");
        envia_cola_verifactu(true);
        EXPECT_EQ(columna(id, "Estado"), "Correcto") << columna(id, "Descripcion").toStdString();
        EXPECT_EQ(aeat.veces(num), 1);
    }
}

}  // namespace
