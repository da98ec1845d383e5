// A company file that comes from where the program folder cannot vouch for it (another computer, a
// lost program folder, a file put in place by hand), against the local test AEAT: the AEAT is asked
// what it holds before the first issue, no number it holds is given again and the chain goes on
// after its last record; when it cannot be asked the user is told before issuing, and the sender
// asks first. A file from before the switch to VERI*FACTU keeps declaring; a record an earlier
// version took as held on a 3000 is asked about after the upgrade.

#include "PruebaVerifactu.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/services/AperturaEmpresa.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PasoEsquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTimer>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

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
    // declares to VERI*FACTU (its chain store knows that firm only).
    enum class Carpeta { Propia, Nueva, DeOtraEmpresa };
    // `copia` becomes the company there, opened by the program. What was told.
    QStringList en_su_lugar(const QString& c, Carpeta carpeta) {
        pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        suelta_base_datos_empresa_hilo();
        EXPECT_TRUE(QFile::remove(ruta("01.MDB")));
        if (carpeta != Carpeta::Propia) {
            QDir(ruta("cnfg")).removeRecursively();
            for (const char* f : {"Esperas.db", "Consultas.db"}) QFile::remove(ruta("VeriFactu/") + f);
        }
        if (carpeta == Carpeta::Nueva) EXPECT_TRUE(QDir(ruta("VeriFactu")).removeRecursively());
        if (carpeta == Carpeta::DeOtraEmpresa) {
            auto cadenas = BaseDatos::abre(ruta("VeriFactu/Cadenas.db"));
            for (const char* t : {"Cadenas", "Instalaciones", "Emitidos"})
                cadenas->Execute(QStringLiteral("UPDATE %1 SET Emisor = 'A58818501'").arg(QString::fromLatin1(t)));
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

    const QStringList dicho = en_su_lugar(backup, Carpeta::Nueva);
    EXPECT_TRUE(dicho.join("\n").contains("F26 - 2")) << dicho.join("\n").toStdString();
    EXPECT_EQ(declarados("F26", 2), 1);
    EXPECT_FALSE(consulta_salidas_debida(*bd));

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

// On another computer the certificate's password, kept for the user where it was typed, is not
// there: the question cannot be asked, and the user is told that this computer lacks the password
// (never that the one typed is wrong, since none was), in one sentence with one full stop.
TEST_F(ConsultaSalidas, OnAComputerWithoutTheCertificatesPasswordTheUserIsToldItIsMissing) {
    emite(100);
    envia_todo();
    const QString backup = copia();
    emite(200);
    envia_todo();
    GuardarConfiguracion("VeriFactu", "ClaveCertificado", "");
    const QString dicho = en_su_lugar(backup, Carpeta::Nueva).join("\n");
    EXPECT_TRUE(dicho.contains("No se ha podido preguntar a la AEAT qué facturas tiene declaradas de la empresa")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("): Este equipo no tiene la contraseña del certificado «%1» (la contraseña no "
                                              "viaja con la empresa): escríbala en «Configuración Factura Electronica».\n")
                                   .arg(QFileInfo(certificados().cliente_p12).fileName())))
        << dicho.toStdString();
    EXPECT_FALSE(dicho.contains("escríbala de nuevo")) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains("..")) << dicho.toStdString();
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

// The AEAT cannot be reached at the opening: the user is told before the first issue, which gives
// F26 - 2 again; the first send asks first, tells the number given twice and keeps its record from
// going; the invoice after it takes F26 - 3, chained after the AEAT's last record.
TEST_F(ConsultaSalidas, WhenTheAeatCannotBeAskedTheUserIsToldAndTheFirstSendAsksFirst) {
    emite(100);
    envia_todo();
    const QString backup = copia();
    emite(200);
    envia_todo();

    aeat.pon("modo_consulta", "error503");
    aeat.modo("error503");
    const QStringList dicho = en_su_lugar(backup, Carpeta::Nueva);
    EXPECT_TRUE(dicho.join("\n").contains("No se ha podido preguntar a la AEAT")) << dicho.join("\n").toStdString();
    EXPECT_TRUE(consulta_salidas_debida(*bd));

    const qint32 otra = emite(363);
    ASSERT_EQ(num_serie(otra), "F26 - 2");
    aeat.pon("modo_consulta", "normal");
    aeat.modo("acepta");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_TRUE(r.motivo.contains("F26 - 2")) << r.motivo.toStdString();
    EXPECT_FALSE(consulta_salidas_debida(*bd));
    EXPECT_EQ(del_registro(otra, "Estado"), "Incorrecto");
    EXPECT_EQ(del_registro(otra, "Codigo"), "3000");
    EXPECT_EQ(aeat.veces("F26 - 2"), 1);
    EXPECT_EQ(declarados("F26", 2), 1);

    const qint32 siguiente = emite(50);
    EXPECT_EQ(num_serie(siguiente), "F26 - 3");
    EXPECT_EQ(del_registro(siguiente, "HuellaAnterior"), huella_en_aeat("F26 - 2"));
    envia_todo();
    EXPECT_EQ(del_registro(siguiente, "Estado"), "Correcto") << del_registro(siguiente, "Descripcion").toStdString();
}

// The AEAT answers the question with a refusal of its own: the user is told, and the records go
// all the same (a question the AEAT will not answer never holds the declaring back for good); the
// question stays owed, asked again a while later.
TEST_F(ConsultaSalidas, AQuestionTheAeatRefusesHoldsNoRecordBack) {
    emite(100);
    envia_todo();
    const QString backup = copia();
    emite(200);
    envia_todo();
    aeat.pon("modo_consulta", "fallo");
    const QStringList dicho = en_su_lugar(backup, Carpeta::Nueva);
    EXPECT_TRUE(dicho.join("\n").contains("4134")) << dicho.join("\n").toStdString();

    // Unasked, the file cannot know the AEAT's last record: its next one chains after its own.
    aeat.admite("cadena de F27 - 1");
    const qint32 otra = emite(70, "F27");
    envia_todo();
    EXPECT_EQ(del_registro(otra, "Estado"), "Correcto") << del_registro(otra, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces(num_serie(otra)), 1);
    EXPECT_TRUE(consulta_salidas_debida(*bd));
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

    // A company that leaves VERI*FACTU by its own choice stays out, whatever its chain holds.
    ASSERT_TRUE(activa_verifactu(false));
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

}  // namespace
