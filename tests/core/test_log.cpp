/*
 * Writes entries with escribe_log and reads the LOG file back as bytes. An entry is one line of
 * seven fields parted by semicolons and ended by CR LF; the folder, company file, user and time
 * are those in force at the moment of the call. When the file cannot be opened or the line does
 * not fit, the caller gets an ErrorTarnex.
 */
#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/modLog.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Sistema.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

using namespace tarnex;

class RegistroActividad : public pruebas::PruebaTarnex {
protected:
    QByteArray contenido() {
        QFile f(ruta("LOG"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RegistroActividad, OneLineOfSevenFieldsPerEventInAnsi) {
    estado().FicheroEmpresa = "01.MDB";
    estado().UsuarioActual = "ana;admin";
    escribe_log("CREACION", "cliente", "cod. 12");
    reloj(QDateTime(QDate(2026, 6, 16), QTime(9, 5, 3)));
    // CR, LF and the semicolon each turn into one space, so a text cannot break the line or add a
    // field: the CR LF before the 1 leaves two spaces.
    escribe_log("MODIFICACION", QString::fromUtf8("artículo"), QString::fromUtf8("cod. Nº\r\n1;ñ"));
    escribe_log("ELIMINACION", "", "");

    const QByteArray todo = contenido();
    EXPECT_TRUE(todo.endsWith("\r\n"));
    // Taking off the last CR LF first keeps split from giving a fourth, empty item; the first two
    // lines keep their CR.
    const QList<QByteArray> lineas = todo.chopped(2).split('\n');
    ASSERT_EQ(lineas.size(), 3);
    const QString equipo = nombre_equipo().replace(';', ' ');
    const QString cuenta = nombre_usuario_windows().replace(';', ' ');
    EXPECT_EQ(lineas[0], (equipo + ";" + cuenta +
                          ";01.MDB;ana admin;15-06-2026;10:30:00;CREACION cliente cod. 12\r")
                             .toLatin1());
    const QList<QByteArray> campos = lineas[1].chopped(1).split(';');
    ASSERT_EQ(campos.size(), 7);
    EXPECT_EQ(campos[4], "16-06-2026");
    EXPECT_EQ(campos[5], "9:05:03");
    // The literal is cut after \xED because the c that follows is a hex digit and would be read as
    // part of the escape.
    EXPECT_EQ(campos[6], QByteArray("MODIFICACION art\xED"
                                    "culo cod. N\xBA  1 \xF1"));
    EXPECT_TRUE(lineas[2].endsWith(";ELIMINACION  "));
}

TEST_F(RegistroActividad, AFailureToWriteReachesTheCaller) {
    ASSERT_TRUE(QDir(carpeta()).mkdir("LOG"));  // the file cannot be opened
    try {
        escribe_log("CREACION", "cliente", "cod. 1");
        ADD_FAILURE();
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), errores::ErrorEntradaSalida);
        EXPECT_TRUE(e.descripcion().contains("registro de actividad"));
    }
}

TEST_F(RegistroActividad, EachLineGoesToTheLogOfTheProgramFolderOfItsMoment) {
    escribe_log("CREACION", "cliente", "cod. 1");
    const QString otra = carpeta() + "/otra";
    ASSERT_TRUE(QDir().mkpath(otra));
    estado().CarpetaPrograma = otra;
    escribe_log("CREACION", "cliente", "cod. 2");
    // Removed and made again under the same folder: a file of its own again.
    estado().CarpetaPrograma = carpeta();
    // The old file is gone, so a writer that kept it open would lose the next line; the count of 1
    // below shows a fresh file.
    ASSERT_TRUE(QFile::remove(ruta("LOG")));
    escribe_log("CREACION", "cliente", "cod. 3");

    QFile f(otra + "/LOG");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray en_otra = f.readAll();
    EXPECT_TRUE(en_otra.endsWith(";CREACION cliente cod. 2\r\n"));
    EXPECT_EQ(en_otra.count('\n'), 1);
    const QByteArray todo = contenido();
    EXPECT_TRUE(todo.endsWith(";CREACION cliente cod. 3\r\n"));
    EXPECT_EQ(todo.count('\n'), 1);
}

TEST_F(RegistroActividad, CharactersBeyondLatin1AreWrittenInWindows1252) {
    // Ω has no place in Windows-1252 and becomes a question mark, while U+0081 keeps its value as
    // a byte.
    escribe_log("CREACION", QString::fromUtf8("€ ‚ Œ ñ"), QString::fromUtf8("Ω \u0081"));
    EXPECT_TRUE(contenido().endsWith(";CREACION \x80 \x82 \x8C \xF1 ? \x81\r\n")) << contenido().toHex(' ').toStdString();
}

// A line that does not fit under the file size the system allows: none of it stays, whether the
// system took part of it or nothing, and the caller is told.
TEST_F(RegistroActividad, ALineCutShortIsTakenBack) {
    escribe_log("CREACION", "cliente", "cod. 1");
    const QByteArray antes = contenido();
    ASSERT_FALSE(antes.isEmpty());
    rlimit limite{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
    // Going past the size limit raises SIGXFSZ, which ends the process by default; ignored, it
    // lets the write fail with an error instead.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t sobra : {rlim_t(10), rlim_t(0)}) {
        SCOPED_TRACE(sobra);
        rlimit corto = limite;
        // The limit is on the whole file size: 10 bytes more lets in part of the line, 0 lets in
        // none. Only the soft limit moves, so it can be raised again afterwards.
        corto.rlim_cur = static_cast<rlim_t>(antes.size()) + sobra;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &corto), 0);
        bool avisado = false;
        try {
            escribe_log("CREACION", "cliente", "cod. 2");
        } catch (const ErrorTarnex& e) {
            avisado = e.numero() == errores::ErrorEntradaSalida &&
                      e.descripcion().startsWith(QStringLiteral("No se ha podido escribir en el registro de actividad \"") +
                                                 QDir::toNativeSeparators(ruta("LOG")) + "\": ");
        }
        // Put back before the checks, since the limit holds for every file the process writes.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        EXPECT_TRUE(avisado);
        EXPECT_EQ(contenido(), antes);
    }
    std::signal(SIGXFSZ, senal);
    escribe_log("CREACION", "cliente", "cod. 3");
    EXPECT_TRUE(contenido().startsWith(antes));
    EXPECT_TRUE(contenido().endsWith(";CREACION cliente cod. 3\r\n"));
}
