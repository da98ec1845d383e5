// The activity heading window, offscreen, through its real widgets.

#include "PruebaTbai.h"
#include "ListaPrueba.h"
#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "fiscal/tbai/frmEpigrafe.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// SetUp adds headings 0 and 3 to a table where the tests also count on a heading 1 that it does
// not insert, so the codes are 0, 1 and 3, with a gap at 2. Article A1 points at heading 3, which
// makes that one a heading in use, and ANA holds the four rights C41 to C44.
class Epigrafe : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        auto u = crea_usuarios();
        inserta_usuario(*u, "ANA", {"C41", "C42", "C43", "C44"});
        estado().UsuarioActual = "ANA";
        bd->Execute("INSERT INTO Epigrafes (num, Epigrafe, Descripcion) VALUES (0, '000', 'Sin epigrafe')");
        bd->Execute("INSERT INTO Epigrafes (num, Epigrafe, Descripcion) VALUES (3, '847', 'Reparaciones')");
        bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, Epigrafe) VALUES ('A1', 'Tornillo', 3)");
    }
    // Reads the file afresh at each call, so a test sees what has been logged up to then; a file
    // that does not open gives an empty string, and the check on it fails.
    QString log() {
        QFile f(ruta("LOG"));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }
};

}  // namespace

TEST_F(Epigrafe, OpensOnTheHighestCodeAndKeepsItsList) {
    frmEpigrafe w;
    w.show();
    EXPECT_EQ(w.findChild<QLineEdit*>("bdCampo0")->text(), "3");
    auto* lista = w.findChild<QTreeView*>("lvLista");
    ASSERT_EQ(lista->model()->rowCount(), 3);
    EXPECT_EQ(fila_de(lista, 1), QStringList({"000001", "Epigrafe Generico a modificar"}));
    EXPECT_EQ(fila_de(lista, fila_actual(lista)).value(0), "000003");
}

TEST_F(Epigrafe, AddsOnceChecksTheCodeAndLogs) {
    frmEpigrafe w;
    w.show();
    w.anadir();
    auto* codigo = w.findChild<QLineEdit*>("bdCampo0");
    // The proposed code is the highest plus one, 3 + 1 = 4; the gap at 2 is not filled.
    EXPECT_EQ(codigo->text(), "4");
    codigo->setText("3");
    w.findChild<QLineEdit*>("bdCampo1")->setText("9999");
    w.guardar();
    // Code 3 is taken, so saving is refused and the field goes back to the proposed 4.
    EXPECT_EQ(msg.ultimo().texto, "Este código ya existe.");
    EXPECT_EQ(codigo->text(), "4");
    // Longer text than the column cannot be typed.
    w.findChild<QLineEdit*>("bdCampo1")->setText(QString(40, 'x'));
    EXPECT_EQ(w.findChild<QLineEdit*>("bdCampo1")->text().size(), 15);
    w.findChild<QPlainTextEdit*>("bdCampo3")->setPlainText("Nueva");
    w.guardar();
    EXPECT_EQ(valor("SELECT Epigrafe FROM Epigrafes WHERE num = 4").toString(), QString(15, 'x'));
    EXPECT_TRUE(log().contains("CREACION epigrafe  cod. 4")) << log().toStdString();
    EXPECT_EQ(columna_de(w.findChild<QTreeView*>("lvLista"), 0).count("000004"), 1);
}

TEST_F(Epigrafe, ProtectedAndUsedCodesStay) {
    frmEpigrafe w;
    w.show();
    // The loop that moves the window ends because 3 is the highest code and 0 the lowest; a code
    // in between would never be reached. Taking 0 last leaves the window there, so the next
    // heading is 1.
    for (qint32 c : {3, 0}) {
        w.findChild<QTreeView*>("lvLista")->setCurrentIndex({});
        while (w.codigo_mostrado() != c) c == 0 ? w.primero() : w.ultimo();
        msg.limpia();
        w.eliminar();
        EXPECT_EQ(msg.ultimo().texto, "Imposible eliminar la epigrafe con este código.");
        EXPECT_EQ(valor("SELECT count(*) FROM Epigrafes WHERE num = ?", {c}).toInt(), 1);
    }
    // A heading no article uses goes after the question.
    w.siguiente();
    ASSERT_EQ(w.codigo_mostrado(), 1);
    bd->Execute("UPDATE Articulos SET Epigrafe = 3");
    msg.responde(Respuesta::Si);
    w.eliminar();
    EXPECT_EQ(valor("SELECT count(*) FROM Epigrafes WHERE num = 1").toInt(), 0);
    EXPECT_TRUE(log().contains("ELIMINACION epigrafe  1"));
}

TEST_F(Epigrafe, ASearchRequestActsOnce) {
    frmEpigrafe w;
    // Nothing has code 7, so each search leaves one message; showing the window a second time must
    // not add another.
    w.setProperty("CodigoBusqueda", "7");
    w.show();
    QApplication::processEvents();
    w.hide();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados().count("No se encontró la epigrafe  con código 7"), 1);
}

TEST_F(Epigrafe, DuplicateNeedsTheRightToAdd) {
    auto u = BaseDatos::abre(estado().FicheroUsuarios);
    inserta_usuario(*u, "LUIS", {"C41"});
    estado().UsuarioActual = "LUIS";
    frmEpigrafe w;
    w.show();
    // 8 is a free code, so the refusal comes from LUIS lacking the right and not from a duplicate.
    msg.responde_texto(QString("8"));
    w.duplicar();
    EXPECT_EQ(valor("SELECT count(*) FROM Epigrafes WHERE num = 8").toInt(), 0);
    EXPECT_TRUE(msg.ultimo().texto.contains("no tiene acceso"));
}

TEST_F(Epigrafe, AClickedRowShowsItsHeadingAndOneGoneMeanwhileIsTold) {
    frmEpigrafe w;
    w.show();
    QApplication::processEvents();
    auto* lista = w.findChild<QTreeView*>("lvLista");
    ASSERT_EQ(columna_de(lista, 0), QStringList({"000000", "000001", "000003"}));
    pulsa_fila(lista, 1);
    EXPECT_EQ(w.codigo_mostrado(), 1);
    EXPECT_EQ(fila_actual(lista), 1);
    // A changed heading asks first; Cancel keeps it on screen.
    w.findChild<QPlainTextEdit*>("bdCampo3")->setPlainText("Tocada");
    msg.responde(Respuesta::Cancelar);
    pulsa_fila(lista, 2);
    EXPECT_EQ(w.codigo_mostrado(), 1);
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("bdCampo3")->toPlainText(), "Tocada");
    msg.responde(Respuesta::No);
    // The row goes from the table while the list still shows it, so the description in the message
    // has to come from what was loaded before.
    bd->Execute("DELETE FROM Epigrafes WHERE num = 3");
    msg.limpia();
    pulsa_fila(lista, 2);
    EXPECT_EQ(msg.ultimo().texto, "No se encontró la epigrafe 000003 - Reparaciones");
}
