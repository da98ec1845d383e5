/*
 * Checks the folder picker at two levels: the functions that build and validate the folder
 * entries, and the dialog that shows them and returns the choice through its Eleccion and
 * Resultado properties. The tests use real folders on disk, made anew in SetUp, and compare full
 * native paths as text.
 */
#include "ui/dialogs/Carpetas.h"
#include "ui/dialogs/frmCarpetas.h"

#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"

#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QStyle>
#include <QTest>

namespace tarnex {
namespace {

class Carpetas : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        // mkpath also creates the parents. The mixed case of Enero and abril matters: a plain
        // character sort would put the capital E first.
        ASSERT_TRUE(QDir(carpeta()).mkpath("Datos/Copias/Enero"));
        ASSERT_TRUE(QDir(carpeta()).mkpath("Datos/Copias/abril"));
    }
    // Paths are compared as strings, so both sides need the same separators and no leftover dots
    // or trailing slash.
    QString nativa(const QString& relativa) const {
        return QDir::toNativeSeparators(QDir::cleanPath(ruta(relativa)));
    }
    std::unique_ptr<frmCarpetas> abre(const QString& inicial) {
        auto f = std::make_unique<frmCarpetas>();
        f->setProperty("carpeta", inicial);
        f->show();
        return f;
    }
    // Searches by the full path kept in UserRole, as the displayed text is only the folder's name.
    // When nothing matches the index is invalid, so callers that click on it check it first.
    static QModelIndex entrada(QWidget* f, const QString& ruta) {
        auto* l = f->findChild<QListView*>("dirCarpetas");
        for (int i = 0; i < l->model()->rowCount(); ++i)
            if (l->model()->index(i, 0).data(Qt::UserRole).toString() == ruta) return l->model()->index(i, 0);
        return {};
    }
};

TEST_F(Carpetas, TheListShowsTheWayDownThenTheSubFoldersByName) {
    const auto e = carpetas::entradas(nativa("Datos/Copias"));
    ASSERT_GE(e.size(), 4u);
    EXPECT_EQ(e.front().ruta, carpetas::unidad_de(nativa("Datos")));
    EXPECT_EQ(e.front().nivel, 0);
    // The number of folders above Datos depends on where the tests run, so positions are counted
    // from the end: Copias, abril, Enero.
    const auto& abierta = e[e.size() - 3];
    EXPECT_EQ(abierta.nombre, "Copias");
    EXPECT_TRUE(abierta.abierta);
    EXPECT_EQ(e[e.size() - 2].nombre, "abril");   // by name, letter case ignored
    EXPECT_EQ(e.back().nombre, "Enero");
    EXPECT_FALSE(e.back().abierta);
    EXPECT_EQ(e.back().nivel, abierta.nivel + 1);

    EXPECT_EQ(carpetas::carpeta_existente(ruta("Datos/./Copias/")), nativa("Datos/Copias"));
    // Three ways to fail: an empty path, a missing folder, and a missing entry inside a folder
    // that exists.
    for (const QString& mala : {QString(), ruta("NoExiste"), ruta("Datos/no.txt")})
        EXPECT_THROW(carpetas::carpeta_existente(mala), ErrorTarnex) << mala.toStdString();
}

TEST_F(Carpetas, AceptarReturnsTheFolderOpenInTheList) {
    auto f = abre(nativa("Datos/Copias"));
    EXPECT_EQ(f->findChild<QComboBox*>("driveCarpetas")->currentText(),
              carpetas::unidad_de(nativa("Datos")));
    EXPECT_EQ(f->carpeta_abierta(), nativa("Datos/Copias"));
    f->Aceptar();
    EXPECT_TRUE(f->property("Eleccion").toBool());
    EXPECT_EQ(f->property("Resultado").toString(), nativa("Datos/Copias"));

    // A sub-folder opened by double-click; a highlighted one does not count.
    f = abre(nativa("Datos/Copias"));
    auto* lista = f->findChild<QListView*>("dirCarpetas");
    const QModelIndex enero = entrada(f.get(), nativa("Datos/Copias/Enero"));
    ASSERT_TRUE(enero.isValid());
    // The open folder is the current row; a closed one shows the closed picture.
    EXPECT_EQ(lista->currentIndex(), entrada(f.get(), nativa("Datos/Copias")));
    EXPECT_EQ(enero.data(Qt::DisplayRole).toString().trimmed(), "Enero");
    // QIcon has no equality operator, so icons are compared by their pixels at one size.
    auto imagen = [](const QIcon& i) { return i.pixmap(16, 16).toImage(); };
    EXPECT_EQ(imagen(enero.data(Qt::DecorationRole).value<QIcon>()),
              imagen(f->style()->standardIcon(QStyle::SP_DirClosedIcon)));
    EXPECT_EQ(imagen(lista->currentIndex().data(Qt::DecorationRole).value<QIcon>()),
              imagen(f->style()->standardIcon(QStyle::SP_DirOpenIcon)));
    // The clicks below use positions on the viewport, so the window must be on screen and the row
    // scrolled into view before its rectangle is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), 60000));
    lista->scrollTo(enero);
    const QPoint p = lista->visualRect(enero).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);   // a double-click's first half
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
    // Moves the highlight back to Copias without opening it; the result must still be Enero, the
    // folder opened last.
    lista->setCurrentIndex(entrada(f.get(), nativa("Datos/Copias")));
    QTest::mouseClick(f->findChild<QWidget*>("btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(f->property("Resultado").toString(), nativa("Datos/Copias/Enero"));
}

TEST_F(Carpetas, CancelAndMissingFoldersLeaveNothingChosen) {
    auto f = abre(nativa("Datos"));
    EXPECT_TRUE(f->abre_carpeta(nativa("Datos/Copias")));
    // Copias was opened just before, so the empty result shows that Cancel discards it.
    QTest::mouseClick(f->findChild<QWidget*>("btnCancelar"), Qt::LeftButton);
    EXPECT_FALSE(f->property("Eleccion").toBool());
    EXPECT_EQ(f->property("Resultado").toString(), "");

    // A folder that does not exist: the standard message, and the program folder stays shown.
    f = abre(nativa("NoExiste"));
    EXPECT_EQ(msg.ultimo().texto,
              "Se ha producido el error nº 76.\nNo se encuentra la ruta de acceso.");
    EXPECT_EQ(f->carpeta_abierta(), QDir::toNativeSeparators(carpeta()));
    // Closing the window without either button counts as choosing nothing.
    f->close();
    EXPECT_FALSE(f->property("Eleccion").toBool());
}

}  // namespace
}  // namespace tarnex
