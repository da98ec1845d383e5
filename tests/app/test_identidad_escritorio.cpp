#include "CierraModales.h"
#include "ProgramaPrueba.h"

#include "app/IdentidadEscritorio.h"
#include "core/widgets/RegistroVentanas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QWindow>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class IdentidadEscritorio : public ProgramaPrueba {
protected:
    void SetUp() override {
        ProgramaPrueba::SetUp();
        instala_identidad_escritorio();
    }
};

QImage dibuja_svg(const QString& ruta, int lado) {
    QSvgRenderer dibujo(ruta);
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    dibujo.render(&p);
    return imagen;
}

// The window icon is the SVG that is installed for the desktop, at the sizes title bars and task
// bars ask for, and the windows are matched to the installed entry by its name.
TEST_F(IdentidadEscritorio, TheProgramShowsTheInstalledIconAndNamesItsEntry) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tarnex"));
    const QIcon icono = QApplication::windowIcon();
    ASSERT_FALSE(icono.isNull());
    const QString instalado = QStringLiteral(TARNEX_ESCRITORIO "/tarnex.svg");
    ASSERT_TRUE(QSvgRenderer(instalado).isValid());
    for (const int lado : {16, 32, 48, 256}) {
        SCOPED_TRACE(lado);
        EXPECT_TRUE(icono.availableSizes().contains(QSize(lado, lado)));
        const QImage visto = icono.pixmap(QSize(lado, lado)).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(visto, dibuja_svg(instalado, lado));
        EXPECT_GT(qAlpha(visto.pixel(lado / 2, lado / 2)), 0);  // not a blank picture
    }
}

// Every window the program opens by name carries the program's icon up to the window system.
TEST_F(IdentidadEscritorio, EveryRegisteredWindowCarriesTheProgramIcon) {
    const qint64 programa = QApplication::windowIcon().cacheKey();
    QStringList sin_icono;
    const QStringList nombres = ventanas_registradas();
    ASSERT_TRUE(nombres.contains(QStringLiteral("frmClientes")));
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        QPointer<QWidget> w;
        try {
            w = crea_ventana(nombre);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "could not be opened: " << e.what();
            continue;
        }
        pruebas::CierraModales cierra_modales(w);
        w->show();
        QApplication::processEvents();
        if (!w) continue;
        // A window that closed itself (nothing to show in a new company) never reached the screen.
        const QWindow* ventana = w->window()->windowHandle();
        if (w->isVisible() &&
            (w->windowIcon().cacheKey() != programa || !ventana || ventana->icon().isNull()))
            sin_icono << nombre;
        w->hide();
        delete w.data();
        QApplication::processEvents();
    }
    EXPECT_TRUE(sin_icono.isEmpty()) << "without the program's icon: " << sin_icono.join(", ").toStdString();
}

}  // namespace
