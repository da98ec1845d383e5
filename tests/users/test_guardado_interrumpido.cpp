/*
 * Checks what the company picker does with a company file after a save was cut short, and with a
 * file that holds no database at all. The first test has a child process begin a save, tries to
 * open the company while the child holds it, kills the child and then goes through the same picker
 * functions again. The second puts a file of junk beside an open company and expects the open one
 * to stay current. Both judge the outcome by the messages shown and by the shared program state.
 */
#include "UsuariosPrueba.h"

#include "AjustesPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "users/SeleccionEmpresa.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tarnex::pruebas {
namespace {

class GuardadoInterrumpido : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Ana", todos());
        estado().UsuarioActual = "Ana";
    }
    // Gives an empty array when the file cannot be opened, the same as for an empty file.
    QByteArray contenido(const QString& nombre) {
        QFile f(ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The table name is pasted into the SQL because a parameter can stand only for a value, not
    // for an identifier; the number is bound.
    long cuenta(BaseDatos& bd, const QString& tabla, int numero) {
        return bd.valor_consulta(QString("SELECT count(*) FROM [%1] WHERE Numero = ?").arg(tabla),
                                 {numero})
            .toLongLong();
    }
    bool hubo_error() const {
        for (const QString& t : msg.textos_mostrados())
            if (t.startsWith("Se ha producido el error nº ")) return true;
        return false;
    }
};

TEST_F(GuardadoInterrumpido, ACompanyKilledDuringASaveIsListedOpensAndKeepsWhatWasSaved) {
    empresa("01.MDB", 1, "Uno");
    {
        auto bd = BaseDatos::abre("01.MDB");
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente) VALUES (1, ?, 1)",
                    {QDate(2026, 6, 1)});
        bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Descripcion, Cantidad, Precio) "
                    "VALUES (1, 1, 'Tornillo', 3, 2), (1, 2, 'Tuerca', 5, 1)");
    }
    // The bytes as they stand with one whole invoice saved, compared after the kill to prove that
    // the child had really written to the file.
    const QByteArray antes = contenido("01.MDB");

    QProcess hijo;
    hijo.start(TARNEX_GUARDADO_A_MEDIAS, {ruta("01.MDB"), "2"});
    // The child's output is the signal that it is in the middle of the save, so the test needs no
    // guessed pause before it tries the lock.
    ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(hijo.readAllStandardOutput(), "a medias\n");

    // While the save runs, the company is locked: choosing it says so, and no password was refused.
    {
        auto espera = espera_bloqueo(50);
        const FilaEmpresa fila{"1", "Uno", "2026", "01.MDB"};
        EXPECT_FALSE(abre_empresa_elegida(fila, "Selección de Empresa"));
        EXPECT_TRUE(hubo_error()) << msg.textos_mostrados().join("|").toStdString();
        EXPECT_FALSE(msg.textos_mostrados().contains("Contraseña de empresa incorrecta."));
        EXPECT_TRUE(estado().FicheroEmpresa.isEmpty());
        msg.limpia();
    }

    // A killed process runs no cleanup, so it cannot roll its save back. The wait makes sure it
    // has ended, and with it its locks, before the file is looked at.
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    // The kill left a hot journal and half-written pages in the file.
    ASSERT_GT(QFileInfo(ruta("01.MDB-journal")).size(), 0);
    ASSERT_NE(contenido("01.MDB"), antes);

    const auto filas = filas_empresas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].codigo.toStdString(), "1");
    EXPECT_EQ(filas[0].nombre.toStdString(), "Uno");
    ASSERT_TRUE(abre_empresa_elegida(filas[0], "Selección de Empresa"))
        << msg.textos_mostrados().join("|").toStdString();
    EXPECT_FALSE(hubo_error()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(estado().FicheroEmpresa, "01.MDB");
    EXPECT_EQ(estado().EmpNombre, "Uno");
    // The journal is gone because opening the company made SQLite roll the unfinished save back.
    EXPECT_FALSE(QFile::exists(ruta("01.MDB-journal")));

    auto bd = BaseDatos::abre("01.MDB", true);
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
    // Nothing of invoice 2 may remain, neither header nor lines, while invoice 1 below keeps both.
    EXPECT_EQ(cuenta(*bd, "Cabecera Facturas de Venta", 2), 0);
    EXPECT_EQ(cuenta(*bd, "Lineas Facturas de Venta", 2), 0);
    EXPECT_EQ(cuenta(*bd, "Cabecera Facturas de Venta", 1), 1);
    EXPECT_EQ(bd->valor_consulta("SELECT group_concat(Descripcion, ',') FROM "
                                 "(SELECT Descripcion FROM [Lineas Facturas de Venta] WHERE Numero = 1 ORDER BY Linea)")
                  .toString(),
              "Tornillo,Tuerca");
}

TEST_F(GuardadoInterrumpido, ADamagedCompanyShowsItsOwnErrorNotThePasswordMessage) {
    empresa("01.MDB", 1, "Uno");
    // A company is open beforehand, so the last checks can tell that a failed choice leaves it in
    // place.
    abre("01.MDB");
    QFile f(ruta("02.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    msg.limpia();
    const auto filas = filas_empresas();
    ASSERT_EQ(filas.size(), 2u);
    // An unreadable file is still listed, under its file name in brackets, and here it comes ahead
    // of the good company.
    EXPECT_EQ(filas[0].nombre, "(02.MDB)");
    EXPECT_FALSE(abre_empresa_elegida(filas[0], "Selección de Empresa"));
    ASSERT_EQ(msg.textos_mostrados().size(), 1) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3343."))
        << msg.ultimo().texto.toStdString();
    EXPECT_EQ(estado().FicheroEmpresa, "01.MDB");
    EXPECT_EQ(estado().EmpNombre, "Uno");
}

}  // namespace
}  // namespace tarnex::pruebas
