// Restores of a company's backups against what left it since: a TicketBAI company gets back the
// invoices signed after its copy, with their receipts and queue, and goes on chaining at the local
// test agency; two backups restored in turn, the older first, lose nothing and keep the bank's
// record of a receipt true; a colleague's program that opens the company while a restore holds it
// is told a restore runs; the restore's question stays on the screen however much it names, by
// the exact moment of the copy, and says what becomes of each record it names.

#include "PruebaTbai.h"
#include "PruebaVerifactu.h"
#include "RestauracionVentana.h"
#include "RespuestaInterfaz.h"

#include "admin/CopiaSeguridad.h"
#include "admin/VentanasAdmin.h"
#include "admin/frmCopiaSeguridad.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"
#include "treasury/remesas/DiarioFicherosBanco.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTreeView>
#include <QTest>
#include <QTabWidget>

#include <functional>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

QDateTime hora(int h, int m, int s = 0) { return QDateTime(QDate(2026, 6, 15), QTime(h, m, s)); }

// The question the restore asked for 01.MDB (fails the test when none was asked).
const MensajesGuionizados::Registro& pregunta(const MensajesGuionizados& m) {
    for (const auto& r : m.registro())
        if (r.titulo == "Restaurar Copia" && r.texto.contains("¿Desea reemplazarla?")) return r;
    ADD_FAILURE() << "no question: " << m.textos_mostrados().join("\n---\n").toStdString();
    return m.ultimo();
}

class RestauracionTbai : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        registra_documentos();
        registra_ventanas_admin();
        apunta_a(agencia);
        agencia.modo("acepta");
    }
    void TearDown() override {
        fija_pausa_restauracion(nullptr);
        borra_registro_ventanas();
        PruebaEmpresaTbai::TearDown();
    }
    // A receipt of the invoice, numbered after the file's last.
    qint32 recibo(qint32 factura, double importe) {
        const qint32 n = valor("SELECT COALESCE(MAX(Numero), 0) + 1 FROM [Recibos de Clientes]").toInt();
        bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Factura, Importe, Estado, Vencimiento) VALUES "
                    "(?, ?, ?, 'Pendiente', ?)",
                    {n, factura, importe, QDate(2026, 7, 15)});
        return n;
    }
    AgenciaPrueba agencia;
};

}  // namespace

// F26 - 1 sent, the program's backup, F26 - 2 signed with its receipt while the agency was down:
// the restore's question names F26 - 2's message, the restore brings the invoice back whole with
// its receipt and its queued message, the sender declares it once and the next invoice chains
// after it.
TEST_F(RestauracionTbai, AnInvoiceSignedAfterTheCopyComesBackWithItsReceiptAndQueue) {
    reloj(hora(10, 0));
    factura(2600001, {{{1, 100, 21, 0}}});
    ASSERT_EQ(emite_tbai(Factura, 2600001).estado, EstadoEnvioTbai::Aceptado);
    reloj(hora(10, 10));
    const QString archivo = ruta("copia.zip");
    ASSERT_TRUE(hace_copia_zip(archivo, {"01.MDB"}));

    reloj(hora(10, 20));
    agencia.modo("error500");
    factura(2600002, {{{2, 100, 21, 0}}});
    const qint32 r2 = recibo(2600002, 242);
    ASSERT_EQ(emite_tbai(Factura, 2600002).estado, EstadoEnvioTbai::EnCola);
    const QString id2 = valor("SELECT tbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString();
    ASSERT_FALSE(id2.isEmpty());

    msg.limpia();
    restaura_en_ventana(archivo);
    const auto& p = pregunta(msg);
    EXPECT_TRUE(p.texto.contains("se firmó 1 mensaje de TicketBAI")) << p.texto.toStdString();
    EXPECT_TRUE(p.detalle.contains("- Factura F26 - 2 del 15/06/2026 (pendiente de enviar: se seguirá enviando)"))
        << p.detalle.toStdString();
    EXPECT_FALSE(p.detalle.contains("F26 - 1")) << p.detalle.toStdString();
    const QString dicho = msg.textos_mostrados().join("\n");
    EXPECT_TRUE(dicho.contains("Restauración realizada correctamente.")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("se han traído de la empresa tal como se emitieron, con sus líneas y recibos:\n"
                               "- Factura F26 - 2 del 15/06/2026"))
        << dicho.toStdString();

    // Back in the books as it was issued, with its receipt and its message waiting.
    bd = estado().BaseDatosEmpresa;
    ASSERT_TRUE(bd);
    EXPECT_EQ(valor("SELECT tbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString(), id2);
    EXPECT_EQ(valor("SELECT Factura FROM [Recibos de Clientes] WHERE Numero = ?", {r2}).toInt(), 2600002);
    EXPECT_EQ(valor("SELECT Importe FROM [Recibos de Clientes] WHERE Numero = ?", {r2}).toDouble(), 242);
    EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600002 AND Operacion = 'Alta'").toString(), "Pendiente");

    agencia.modo("acepta");
    const int antes = agencia.peticiones().size();
    procesa_cola_tbai();
    reloj(hora(10, 30));
    factura(2600003, {{{1, 50, 21, 0}}});
    ASSERT_EQ(emite_tbai(Factura, 2600003).estado, EstadoEnvioTbai::Aceptado);
    const QList<QByteArray> enviadas = agencia.peticiones().mid(antes);
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_TRUE(enviadas[0].contains("<NumFactura>2</NumFactura>"));
    EXPECT_TRUE(enviadas[1].contains("<NumFactura>3</NumFactura>"));
    EXPECT_TRUE(enviadas[1].contains("<NumFacturaAnterior>2</NumFacturaAnterior>"));
    EXPECT_EQ(valor("SELECT group_concat(EstadoTbai) FROM [Cabecera Facturas de Venta] ORDER BY Numero").toString(),
              "Aceptado,Aceptado,Aceptado");
}

// Backup A; a draft invoice and a receipt of its own saved; backup B; A restored, and F26 - 2
// signed under the draft's internal number with a receipt of the draft's receipt number; then B
// restored: F26 - 2 comes back whole under the next free numbers, its accepted message with it, the
// draft stays a draft, and the next invoice chains after F26 - 2.
TEST_F(RestauracionTbai, TwoBackupsRestoredInTurnKeepEveryInvoiceSigned) {
    reloj(hora(10, 0));
    factura(2600001, {{{1, 100, 21, 0}}});
    ASSERT_EQ(emite_tbai(Factura, 2600001).estado, EstadoEnvioTbai::Aceptado);
    const QString a = ruta("a.zip");
    ASSERT_TRUE(hace_copia_zip(a, {"01.MDB"}));
    reloj(hora(10, 10));
    factura(2600002, {{{2, 100, 21, 0}}});
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET SerieE = NULL, NumeroE = NULL, Emitida = 0 WHERE Numero = 2600002");
    const qint32 suelto = recibo(0, 30);
    const QString b = ruta("b.zip");
    ASSERT_TRUE(hace_copia_zip(b, {"01.MDB"}));

    estado().BaseDatosEmpresa.reset();
    bd.reset();
    ASSERT_EQ(restaura_copia(a, {"01.MDB"}), 1);
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    reloj(hora(10, 20));
    factura(2600002, {{{3, 100, 21, 0}}});
    ASSERT_EQ(recibo(2600002, 363), suelto);
    ASSERT_EQ(emite_tbai(Factura, 2600002).estado, EstadoEnvioTbai::Aceptado);
    const QString id2 = valor("SELECT tbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString();

    estado().BaseDatosEmpresa.reset();
    bd.reset();
    QString dicho;
    ASSERT_EQ(restaura_copia(b, {"01.MDB"}, nullptr, &dicho), 1);
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    EXPECT_TRUE(dicho.contains("- Factura F26 - 2 del 15/06/2026 (Facturas de Venta nº 2600003, antes nº 2600002)"))
        << dicho.toStdString();
    EXPECT_EQ(valor("SELECT tbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600003").toString(), id2);
    EXPECT_EQ(valor("SELECT NumeroE || ':' || EstadoTbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600003").toString(),
              "2:Aceptado");
    EXPECT_EQ(valor("SELECT SUM(Cantidad) FROM [Lineas Facturas de Venta] WHERE Numero = 2600003").toInt(), 3);
    EXPECT_EQ(valor("SELECT COALESCE(tbai, '') || COALESCE(SerieE, '') FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002")
                  .toString(),
              "");
    EXPECT_EQ(valor("SELECT SUM(Cantidad) FROM [Lineas Facturas de Venta] WHERE Numero = 2600002").toInt(), 2);
    EXPECT_EQ(valor("SELECT Importe FROM [Recibos de Clientes] WHERE Numero = ?", {suelto}).toDouble(), 30);
    EXPECT_EQ(valor("SELECT Importe FROM [Recibos de Clientes] WHERE Factura = 2600003").toDouble(), 363);
    EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600003").toString(), "Aceptado");
    EXPECT_TRUE(valor("SELECT 1 FROM ColaTbai WHERE Numero = 2600002").isNull());

    reloj(hora(10, 30));
    const int antes = agencia.peticiones().size();
    factura(2600004, {{{1, 50, 21, 0}}});
    ASSERT_EQ(valor("SELECT NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600004").toInt(), 3);
    ASSERT_EQ(emite_tbai(Factura, 2600004).estado, EstadoEnvioTbai::Aceptado);
    const QList<QByteArray> enviadas = agencia.peticiones().mid(antes);
    ASSERT_EQ(enviadas.size(), 1);
    EXPECT_TRUE(enviadas[0].contains("<NumFacturaAnterior>2</NumFacturaAnterior>"));
}

// A message that may be at the agency stays so after the restore, so that it is never signed anew
// (which would declare the invoice twice): sent after the copy with no answer (Gipuzkoa), or filed
// after it in a Bizkaia batch that got none.
TEST_F(RestauracionTbai, AMessageThatMayBeAtTheAgencyIsNotSignedAgainAfterTheRestore) {
    struct Caso {
        const char* caso;
        std::function<void()> tras_copia;   // the first is queued before the copy
        bool en_lote;
    };
    const Caso casos[] = {
        {"sent without answer",
         [&] {
             agencia.modo("espera");
             EXPECT_FALSE(procesa_cola_tbai().quiza.isEmpty());
         },
         false},
        {"Bizkaia batch without answer",
         [&] {
             GuardarConfiguracion("tBai", "foral", "1");
             agencia.modo("lroe_mudo");
             factura(2600002, {{{1, 20, 21, 0}}});
             ASSERT_EQ(emite_tbai(Factura, 2600002).estado, EstadoEnvioTbai::EnLote);
         },
         true},
    };
    for (const Caso& c : casos) {
        bd->Execute("DELETE FROM [Cabecera Facturas de Venta]");
        bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
        bd->Execute("DELETE FROM ColaTbai");
        bd->Execute("DELETE FROM Historico_tbai");
        bd->Execute("DELETE FROM LotesLroe");
        bd->Execute("DELETE FROM cadena");
        // A chain of its own each case: the ledger keeps every message signed.
        for (const char* t : {"Registros", "Cabezas", "Numeros"}) bd->Execute(QStringLiteral("DELETE FROM libro.%1").arg(t));
        GuardarConfiguracion("tBai", "foral", "2");
        reloj(hora(10, 0));
        // Queued while the agency could not be reached: the copy holds it as never sent.
        apunta_tbai_a("https://127.0.0.1:1/alta");
        factura(2600001, {{{1, 10, 21, 0}}});
        ASSERT_EQ(emite_tbai(Factura, 2600001).estado, EstadoEnvioTbai::EnCola) << c.caso;
        ASSERT_FALSE(emite_tbai(Factura, 2600001).quiza_enviado) << c.caso;
        const QString archivo = ruta("copia.zip");
        ASSERT_TRUE(hace_copia_zip(archivo, {"01.MDB"})) << c.caso;
        reloj(hora(10, 10));
        apunta_a(agencia);
        c.tras_copia();
        const qint32 numero = c.en_lote ? 2600002 : 2600001;
        const QString firma = valor("SELECT SignatureValue FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toString();

        estado().BaseDatosEmpresa.reset();
        bd.reset();
        ASSERT_EQ(restaura_copia(archivo, {"01.MDB"}), 1) << c.caso;
        bd = BaseDatos::abre("01.MDB");
        estado().BaseDatosEmpresa = bd;
        try {
            regenera_tbai(Factura, numero);
            ADD_FAILURE() << c.caso << ": signed again";
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), ErrorTbaiQuizaEnviado) << c.caso << ": " << e.what();
        }
        EXPECT_EQ(valor("SELECT SignatureValue FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toString(), firma)
            << c.caso;
        if (c.en_lote) EXPECT_EQ(registros_lote_sin_respuesta(false), 1) << c.caso;
    }
}

// The question with a thousand messages since the copy: a summary that counts them, over a list
// that scrolls; a message of one second after the copy is named, one of one second before is not.
TEST_F(RestauracionTbai, TheQuestionCountsWhatItListsByTheCopysExactMoment) {
    reloj(hora(10, 0, 30));
    const QString archivo = ruta("copia.zip");
    ASSERT_TRUE(hace_copia_zip(archivo, {"01.MDB"}));
    const auto firmada = [&](qint32 numero, const QDateTime& cuando) {
        factura(numero, {{{1, 10, 21, 0}}});
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET tbai = ? WHERE Numero = ?",
                    {QStringLiteral("TBAI-%1").arg(numero), numero});
        bd->Execute("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Fichero, Mensaje, Fecha, Estado, Intentos) "
                    "VALUES (?, ?, 'Alta', '', '<m/>', ?, 'Pendiente', 0)",
                    {Factura, numero, cuando});
    };
    {
        Transaccion t(*bd);
        firmada(2600001, hora(10, 0, 29));
        firmada(2600002, hora(10, 0, 31));
        for (int i = 3; i <= 1000; ++i) firmada(2600000 + i, hora(10, 5));
        t.confirma();
    }
    msg.responde(Respuesta::No);
    restaura_en_ventana(archivo);
    const auto& p = pregunta(msg);
    EXPECT_EQ(p.texto,
              "La empresa 01.MDB está abierta o es más reciente que la copia. Después de la copia se firmaron 999 "
              "mensajes de TicketBAI. Al restaurarla se conserva lo que dice la lista. ¿Desea reemplazarla?");
    EXPECT_EQ(p.botones, Botones::SiNo);
    EXPECT_FALSE(p.detalle.contains("F26 - 1 ")) << p.detalle.left(400).toStdString();
    for (const char* n : {"- Factura F26 - 2 del", "- Factura F26 - 1000 del"})
        EXPECT_TRUE(p.detalle.contains(QString::fromUtf8(n))) << n;
    // A No restores nothing.
    EXPECT_FALSE(msg.textos_mostrados().join("\n").contains("Restauración realizada")) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ColaTbai").toInt(), 1000);
}

namespace {

class ColegaRestauracion : public PruebaTarnex {};

// Run by the test below in another process: a colleague opening company 01.MDB of the program
// folder it is given, saying what it was told.
TEST_F(ColegaRestauracion, DISABLED_AbreLaEmpresa) {
    estado().CarpetaPrograma = qEnvironmentVariable("TARNEX_CARPETA_COLEGA");
    registra_ventanas_admin();
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    abre_empresa();
    std::printf("dicho:%s\n", msg.textos_mostrados().join(" | ").toUtf8().constData());
    std::fflush(stdout);
    borra_registro_ventanas();
}

QString salida_colega;
QByteArray punto_colega;

// At the restore's named point, the colleague's program opens the company.
void colega_abre(const char* punto) {
    if (QByteArray(punto) != punto_colega) return;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNEX_CARPETA_COLEGA", estado().CarpetaPrograma);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=ColegaRestauracion.DISABLED_AbreLaEmpresa", "--gtest_also_run_disabled_tests"});
    EXPECT_TRUE(p.waitForFinished(-1));
    salida_colega = QString::fromLocal8Bit(p.readAll());
}

}  // namespace

// A colleague opening the company while the restore extracts it, and while it holds its file, is
// told a restore of it runs on this computer, never an error; once it is over the company opens.
TEST_F(RestauracionTbai, AColleagueOpeningDuringTheRestoreIsToldARestoreRuns) {
    const QString archivo = ruta("copia.zip");
    ASSERT_TRUE(hace_copia_zip(archivo, {"01.MDB"}));
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    for (const char* punto : {"anunciada", "retenida"}) {
        salida_colega.clear();
        punto_colega = punto;
        fija_pausa_restauracion(colega_abre);
        EXPECT_EQ(restaura_copia(archivo, {"01.MDB"}), 1) << punto;
        fija_pausa_restauracion(nullptr);
        EXPECT_TRUE(salida_colega.contains("dicho:Se está restaurando una copia de seguridad de la empresa 01.MDB en este "
                                           "ordenador. Mientras dure no se puede abrir: vuelva a abrirla cuando termine la "
                                           "restauración.\n"))
            << punto << "\n" << salida_colega.toStdString();
        EXPECT_FALSE(salida_colega.contains("error nº")) << salida_colega.toStdString();
        EXPECT_TRUE(salida_colega.contains("[  PASSED  ] 1 test")) << salida_colega.toStdString();
    }
    // Over: nothing stands in the way of an opening.
    msg.limpia();
    abre_empresa();
    EXPECT_FALSE(msg.textos_mostrados().join("\n").contains("Se está restaurando")) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(estado().EmpNombre, "Empresa");
}

namespace {

class RestauracionesEnOrden : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        emite_como_el_programa();
        registra_ventanas_admin();
        estado().DecEuros = 2;
    }
    void TearDown() override {
        borra_registro_ventanas();
        PruebaEmpresaVerifactu::TearDown();
    }
    // An invoice of one line saved with the program's numbering and issued into F26, with one
    // receipt numbered after the file's last; gives the receipt's number.
    qint32 emite_con_recibo(double precio) {
        return recibo_suelto(emite_una_linea(precio, QDate(2026, 6, 15)), precio * 1.21);
    }
    qint32 recibo_suelto(const QVariant& factura, double importe) {
        BaseDatos& e = base_datos_empresa();
        const qint32 n = e.valor_consulta("SELECT COALESCE(MAX(Numero), 0) + 1 FROM [Recibos de Clientes]").toInt();
        e.Execute("INSERT INTO [Recibos de Clientes] (Numero, Factura, Importe, Estado, Vencimiento) VALUES "
                  "(?, ?, ?, 'Pendiente', ?)",
                  {n, factura, importe, QDate(2026, 7, 15)});
        return n;
    }
    // The archive's 01.MDB restored by the restore's routine, the company closed meanwhile.
    QString restaura(const QString& archivo) {
        estado().BaseDatosEmpresa.reset();
        bd.reset();
        QString dicho;
        EXPECT_EQ(restaura_copia(archivo, {"01.MDB"}, nullptr, &dicho), 1);
        bd = BaseDatos::abre("01.MDB");
        estado().BaseDatosEmpresa = bd;
        return dicho;
    }
};

}  // namespace

// Backup A; a receipt of its own (2) made; backup B; A restored; F26 - 2 issued and declared,
// its receipt taking number 2 and a bank file carrying it; then B restored: F26 - 2 comes back
// with its receipt under a new number that keeps the bank file's record, B's receipt 2 stays
// never sent, and the user is told what the bank holds. Nothing is declared twice.
TEST_F(RestauracionesEnOrden, TwoBackupsRestoredInTurnLoseNothingAndKeepTheBanksRecordTrue) {
    reloj(hora(9, 0));
    aeat.reloj(hora(9, 0));
    const qint32 r1 = emite_con_recibo(100);
    envia_todo();
    reloj(hora(9, 10));
    const QString a = ruta("a.zip");
    ASSERT_TRUE(hace_copia_zip(a, {"01.MDB"}));
    reloj(hora(9, 20));
    const qint32 suelto = recibo_suelto(QVariant(), 30);
    reloj(hora(9, 30));
    const QString b = ruta("b.zip");
    ASSERT_TRUE(hace_copia_zip(b, {"01.MDB"}));

    reloj(hora(9, 40));
    restaura(a);
    reloj(hora(9, 50));
    aeat.reloj(hora(9, 50));
    const qint32 r2 = emite_con_recibo(200);
    ASSERT_EQ(r2, suelto);   // the older copy gave it again: it is not the bank's yet
    envia_todo();
    bd->Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) VALUES "
                "(?, 242, 'SEPA', '/banco/junio.xml', ?, 0)",
                {r2, hora(9, 55)});
    anota_diario_ficheros_banco(*bd, 0, bd->valor_consulta("SELECT MAX(ID) FROM [Recibos Remesados]").toLongLong());

    reloj(hora(10, 0));
    const QString dicho = restaura(b);
    EXPECT_TRUE(dicho.contains("F26 - 2")) << dicho.toStdString();
    const qint32 nuevo = valor("SELECT Numero FROM [Recibos de Clientes] WHERE Factura = 2600002").toInt();
    EXPECT_NE(nuevo, r2);
    EXPECT_TRUE(dicho.contains(QStringLiteral("%1 → %2").arg(r2).arg(nuevo))) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("El recibo nº %1 es ahora el nº %2; el fichero del banco «junio.xml» del "
                                              "15/06/2026 09:55 lo llevó con el nº %1, y con ese número lo tiene el banco.")
                                   .arg(r2)
                                   .arg(nuevo)))
        << dicho.toStdString();
    // Each receipt once: the copy's own receipt 2 never sent, the invoice's carried under its new number.
    EXPECT_TRUE(valor("SELECT Factura FROM [Recibos de Clientes] WHERE Numero = ?", {r2}).isNull());
    EXPECT_EQ(valor("SELECT Importe FROM [Recibos de Clientes] WHERE Numero = ?", {r2}).toDouble(), 30);
    EXPECT_EQ(valor("SELECT group_concat(Recibo || ':' || Fichero) FROM [Recibos Remesados]").toString(),
              QStringLiteral("%1:/banco/junio.xml").arg(nuevo));
    EXPECT_EQ(valor("SELECT Factura FROM [Recibos de Clientes] WHERE Numero = ?", {r1}).toInt(), 2600001);
    EXPECT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString(),
              "F26 - 2");

    // Going on: the next invoice is F26 - 3, and the AEAT holds each once.
    reloj(hora(10, 10));
    aeat.reloj(hora(10, 10));
    emite_con_recibo(300);
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* n : {"F26 - 1", "F26 - 2", "F26 - 3"}) EXPECT_EQ(aeat.veces(n), 1) << n;
}

// Backup A; a draft invoice saved; backup B; A restored and F26 - 2 issued and declared under the
// draft's internal number; then B restored: the draft is never given F26 - 2's marks, the user is
// told where F26 - 2 stays, and the restore is whole.
TEST_F(RestauracionesEnOrden, ADeclaredInvoiceWhoseNumberTheCopyGivesToADraftIsTold) {
    reloj(hora(9, 0));
    aeat.reloj(hora(9, 0));
    emite_con_recibo(100);
    envia_todo();
    const QString a = ruta("a.zip");
    ASSERT_TRUE(hace_copia_zip(a, {"01.MDB"}));
    reloj(hora(9, 10));
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Moneda) VALUES "
                "(2600002, ?, 1, 'CLIENTE ESPAÑOL SA', 2)",
                {QDate(2026, 6, 15)});
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, Descuento, "
                "IVA, RE) VALUES (2600002, 1, 'B2', 'Arandela', 7, 1, 0, 21, 0)");
    const QString b = ruta("b.zip");
    ASSERT_TRUE(hace_copia_zip(b, {"01.MDB"}));
    restaura(a);
    reloj(hora(9, 20));
    aeat.reloj(hora(9, 20));
    emite_con_recibo(200);
    envia_todo();
    ASSERT_EQ(valor("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString(),
              "F26 - 2");

    const QString dicho = restaura(b);
    EXPECT_TRUE(dicho.contains("Estas facturas declaradas no se han podido traer, porque en esta empresa su número interno "
                               "es el de otro documento; siguen en el archivo COPIA_ de la empresa que deja la restauración."))
        << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("- F26 - 2 (Factura de Venta nº 2600002)")) << dicho.toStdString();
    EXPECT_EQ(valor("SELECT COALESCE(SerieE, '') || COALESCE(Emitida, 0) FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002")
                  .toString(),
              "0");
    EXPECT_EQ(valor("SELECT Articulo FROM [Lineas Facturas de Venta] WHERE Numero = 2600002").toString(), "B2");
    // The safety copy the restore leaves holds it as it was issued.
    auto copia = BaseDatos::abre(ruta("COPIA_01.MDB"), true);
    EXPECT_EQ(copia->valor_consulta("SELECT SerieE || ' - ' || NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002")
                  .toString(),
              "F26 - 2");
    copia.reset();
    // The number stays the AEAT's: the series goes on after it, also into the next year, where
    // only the number the restore held in the file says so (the chain counts its own year).
    for (const QDate& dia : {QDate(2026, 6, 16), QDate(2027, 1, 4)}) {
        QString rechazo;
        EXPECT_EQ(SiguienteNumeroSerie(*bd, "F26", dia, &rechazo), 3) << dia.toString().toStdString() << rechazo.toStdString();
    }
}

// The question by the copy's exact moment, for VERI*FACTU's records too: one made a second before
// the copy is not named, one made a second after it is.
TEST_F(RestauracionesEnOrden, TheQuestionNamesTheRecordsMadeAfterTheCopysMoment) {
    reloj(hora(9, 0, 29));
    aeat.reloj(hora(9, 0, 29));
    emite_con_recibo(100);
    reloj(hora(9, 0, 30));
    const QString archivo = ruta("copia.zip");
    ASSERT_TRUE(hace_copia_zip(archivo, {"01.MDB"}));
    reloj(hora(9, 0, 31));
    aeat.reloj(hora(9, 0, 31));
    emite_con_recibo(200);
    EXPECT_EQ(momento_copia(archivo, "01.MDB"), hora(9, 0, 30));
    const PreguntaRestauracion p = pregunta_restauracion(archivo, "01.MDB", true);
    EXPECT_TRUE(p.resumen.contains("se hizo 1 registro de VERI*FACTU")) << p.resumen.toStdString();
    EXPECT_TRUE(p.detalle.contains("- Factura F26 - 2 del 15/06/2026, 242,00 €")) << p.detalle.toStdString();
    EXPECT_FALSE(p.detalle.contains("F26 - 1")) << p.detalle.toStdString();
}

// Three invoices issued after the copy: the AEAT refused the first record, the second waits to go,
// the third went without an answer. The restore's question says what becomes of each, as it is,
// the restore asks nothing more once it is answered, and the archive's entry was ticked by a click
// on its name.
TEST_F(RestauracionesEnOrden, TheQuestionTellsEachRecordsStateAsItIs) {
    reloj(hora(9, 0));
    aeat.reloj(hora(9, 0));
    emite_una_linea(100, QDate(2026, 6, 15));
    envia_todo();
    reloj(hora(9, 10));
    const QString archivo = ruta("copia.zip");
    ASSERT_TRUE(hace_copia_zip(archivo, {"01.MDB"}));
    reloj(hora(9, 20));
    for (double precio : {200, 300, 400}) emite_una_linea(precio, QDate(2026, 6, 15));
    bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Incorrecto', Codigo = 1109 WHERE NumSerieFactura = 'F26 - 2'");
    bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Enviando' WHERE NumSerieFactura = 'F26 - 4'");

    const std::unique_ptr<frmCopiaSeguridad> v = ventana_con_archivo(archivo);
    QTreeView* l = v->findChild<QTreeView*>("lvFicheros");
    ASSERT_EQ(l->model()->data(l->model()->index(0, 0)).toString(), "01.MDB");
    // The archive's tab, as the user goes to it.
    v->findChild<QTabWidget*>("tabFichero")->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    ASSERT_TRUE(l->isVisible());
    // A click on the entry's name ticks it, a second one clears it, a third ticks it again.
    for (int vez = 1; vez <= 3; ++vez) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(0, 2)).center());
        EXPECT_EQ(l->model()->data(l->model()->index(0, 0), Qt::CheckStateRole).toInt(), vez % 2 ? Qt::Checked : Qt::Unchecked)
            << vez;
    }

    msg.limpia();
    msg.responde(Respuesta::No);
    v->restaurar();
    ASSERT_EQ(msg.registro().size(), 1u) << msg.textos_mostrados().join("\n---\n").toStdString();
    const auto& pregunta = msg.ultimo();
    EXPECT_TRUE(pregunta.texto.contains("Después de la copia se hicieron 3 registros de VERI*FACTU.")) << pregunta.texto.toStdString();
    for (const char* linea :
         {"- Factura F26 - 2 del 15/06/2026, 242,00 € (rechazado por la AEAT: no se vuelve a enviar solo, espera a que lo "
          "corrija con «Corregir» en «Registros VERI*FACTU»)",
          "- Factura F26 - 3 del 15/06/2026, 363,00 € (pendiente: se enviará)",
          "- Factura F26 - 4 del 15/06/2026, 484,00 € (puede haberse enviado: se preguntará a la AEAT antes de volver a "
          "enviarlo)"})
        EXPECT_TRUE(pregunta.detalle.contains(QString::fromUtf8(linea))) << linea << "\n" << pregunta.detalle.toStdString();
    EXPECT_FALSE(pregunta.detalle.contains("se seguirá enviando")) << pregunta.detalle.toStdString();

    // Answered Yes, the restore goes: its own question was the one asked.
    msg.limpia();
    msg.responde(Respuesta::Si);
    v->restaurar();
    EXPECT_FALSE(msg.textos_mostrados().contains("¿Desea iniciar el proceso?")) << msg.textos_mostrados().join("\n---\n").toStdString();
    EXPECT_TRUE(msg.textos_mostrados().join("\n").contains("Restauración realizada correctamente."))
        << msg.textos_mostrados().join("\n---\n").toStdString();
}
