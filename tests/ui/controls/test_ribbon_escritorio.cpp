// The ribbon on today's desktops: captions that read under a dark desktop theme, pictures drawn
// from their drawings on a screen of pixel ratio 2, groups that scroll when the window is narrow.

#include "PruebaTarnex.h"
#include "core/widgets/ColoresFondo.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RecursosControles.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>

using namespace tarnex;

namespace {

// A window's ribbon as the record windows fill it: one tab, three groups.
void llena(ACPRibbon& r, const ListaImagenes& lista) {
    r.Reset();
    r.setTheme(3);
    r.setImageList(&lista);
    r.setButtonCenter(false);
    r.AddTab("1", "&Clientes");
    r.AddCat("1", "1", "Modificar", false);
    r.AddCat("2", "1", "Navegación", false);
    r.AddCat("3", "1", "Último", false);
    const char* rotulos[] = {"&Guardar", "&Cancelar", "&Añadir", "&Eliminar", "&Primero", "&Anterior",
                             "&Siguiente", "Ú&ltimo", "&Buscar", "&Imprimir", "A&yuda", "Sa&lir"};
    for (int i = 0; i < 12; ++i)
        r.AddButton(QString::number(i), QString::number(1 + i * 3 / 12), QString::fromUtf8(rotulos[i]), 1);
    r.Refresh();
}

// The highest contrast between a pixel of `r` and the colour most of `r` has: a caption's
// strokes against the ground it is written on.
double contraste_rotulo(const QImage& img, const QRect& r) {
    QHash<QRgb, int> cuantos;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++cuantos[img.pixel(x, y)];
    QRgb fondo = 0;
    int mas = -1;
    for (auto it = cuantos.cbegin(); it != cuantos.cend(); ++it)
        if (it.value() > mas) {
            mas = it.value();
            fondo = it.key();
        }
    double maximo = 1;
    for (auto it = cuantos.cbegin(); it != cuantos.cend(); ++it)
        maximo = std::max(maximo, contraste(QColor(it.key()), QColor(fondo)));
    return maximo;
}

class RibbonEscritorio : public pruebas::PruebaTarnex {
protected:
    void TearDown() override {
        QApplication::setPalette(QPalette());
        pruebas::PruebaTarnex::TearDown();
    }
};

// Under a dark desktop palette (near-white texts) every caption of the ribbon reads on the
// light ground of its theme.
TEST_F(RibbonEscritorio, CaptionsReadOnTheirGroundUnderADarkPalette) {
    QPalette oscura(QColor(0x35, 0x35, 0x35));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        oscura.setColor(r, QColor(0xEE, 0xEE, 0xEC));
    oscura.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
    QApplication::setPalette(oscura);
    for (int tema : {3, 1, 2}) {
        SCOPED_TRACE(tema);
        ACPRibbon r;
        llena(r, listaimagenesribbon());
        r.setTheme(tema);
        r.Refresh();
        r.resize(1200, r.sizeHint().height());
        const QImage img = r.grab().toImage();
        for (const RectBoton& b : r.diseno().botones)
            EXPECT_GE(contraste_rotulo(img, r.rect_pixeles(b.texto)), 4.5)
                << r.modelo().botones()[b.registro].ButtonCaption.toStdString();
        for (const RectCategoria& g : r.diseno().categorias)
            EXPECT_GE(contraste_rotulo(img, r.rect_pixeles(g.texto)), 4.5)
                << r.modelo().categorias()[g.registro].CatCaption.toStdString();
        for (const RectPestana& t : r.diseno().pestanas)
            EXPECT_GE(contraste_rotulo(img, r.rect_pixeles(t.texto)), 4.5)
                << r.modelo().pestanas()[t.registro].TabCaption.toStdString();
    }
}

// Groups wider than the ribbon scroll: arrows at its ends, each button brought into view by them,
// by the wheel, or by the keyboard's focus.
TEST_F(RibbonEscritorio, GroupsThatDoNotFitScrollUnderArrows) {
    ACPRibbon r;
    llena(r, listaimagenesribbon());
    r.resize(1200, r.sizeHint().height());
    EXPECT_FALSE(r.puede_desplazar(false));
    EXPECT_FALSE(r.puede_desplazar(true));

    r.resize(300, r.sizeHint().height());
    r.show();
    ASSERT_TRUE(r.puede_desplazar(true));
    EXPECT_FALSE(r.puede_desplazar(false));
    const auto ultimo = [&r] { return r.rect_pixeles(r.diseno().botones.back().raton); };
    EXPECT_GT(ultimo().right(), r.width());
    int pasos = 0;
    while (r.puede_desplazar(true) && pasos < 20) {
        QTest::mouseClick(&r, Qt::LeftButton, {}, r.punto(r.flecha(true)));
        ++pasos;
    }
    EXPECT_FALSE(r.puede_desplazar(true));
    EXPECT_TRUE(r.puede_desplazar(false));
    EXPECT_LE(ultimo().right(), r.rect_pixeles(r.flecha(true)).left());
    // The last button, now in view, is pressed where it is drawn.
    QSignalSpy clics(&r, &ACPRibbon::ButtonClick);
    QTest::mouseClick(&r, Qt::LeftButton, {}, ultimo().center());
    ASSERT_EQ(clics.size(), 1);
    EXPECT_EQ(clics[0][1].toString(), "Sa&lir");

    // The wheel goes back to the start.
    for (int i = 0; i < 40 && r.puede_desplazar(false); ++i) {
        QWheelEvent rueda(QPointF(50, 60), r.mapToGlobal(QPointF(50, 60)), {}, QPoint(0, 120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&r, &rueda);
    }
    EXPECT_FALSE(r.puede_desplazar(false));
    EXPECT_EQ(r.desplazamiento(), 0);

    // Alt and a letter that two buttons share moves the focus onto the hidden one and brings it in.
    QTest::keyClick(&r, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(&r, Qt::Key_A, Qt::AltModifier);
    ASSERT_GE(r.boton_con_foco(), 0);
    const QRect enfocado = r.rect_pixeles(r.diseno().botones[r.boton_con_foco()].raton);
    EXPECT_GE(enfocado.left(), 0);
    EXPECT_LE(enfocado.right(), r.width());
}

// On a screen of pixel ratio 2 a button's picture is its drawing drawn on twice the pixels, not
// its 24-pixel picture blown up. The check runs in a program of its own at that scale.
constexpr const char* kRatioDos = "TARNEX_PRUEBA_RATIO_DOS";

double diferencia(const QImage& a, const QImage& b) {
    double suma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            suma += std::pow(p.red() - q.red(), 2) + std::pow(p.green() - q.green(), 2) + std::pow(p.blue() - q.blue(), 2);
        }
    return std::sqrt(suma / (3.0 * a.width() * a.height()));
}

void compara_con_dibujo() {
    inicia_recursos_controles();
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
    const QString ruta = QStringLiteral(":/controles/iconos/11.svg");
    ListaImagenes con, sin;
    con.Add(dibujo_svg(ruta), QSize(24, 24));
    QPixmap vacia(24, 24);
    vacia.fill(Qt::transparent);
    sin.Add(vacia);
    ACPRibbon r, fondo;
    llena(r, con);
    llena(fondo, sin);
    for (ACPRibbon* x : {&r, &fondo}) x->resize(1200, x->sizeHint().height());
    const QImage img = r.grab().toImage(), base = fondo.grab().toImage();
    ASSERT_DOUBLE_EQ(img.devicePixelRatio(), 2.0);
    const QRect icono = r.rect_pixeles(r.diseno().botones[0].icono);
    ASSERT_EQ(icono.size(), QSize(24, 24));
    const QRect pixeles(icono.topLeft() * 2, icono.size() * 2);
    // What the button holds, laid over the same ground: the drawing at 48 pixels, and the
    // 24-pixel picture doubled.
    QImage suelo = base.copy(pixeles).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    suelo.setDevicePixelRatio(1);
    QImage dibujada = suelo, doblada = suelo;
    {
        QPainter p(&dibujada);
        QSvgRenderer(ruta).render(&p, QRectF(0, 0, 48, 48));
    }
    {
        QPainter p(&doblada);
        p.drawImage(QRect(0, 0, 48, 48), con.ListImage(1).toImage());
    }
    const QImage visto = img.copy(pixeles).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_LT(diferencia(visto, dibujada), 1.0);
    EXPECT_GT(diferencia(visto, doblada), 4.0);
}

TEST_F(RibbonEscritorio, PicturesAreDrawnAtTheScreensPixelRatio) {
    if (qEnvironmentVariableIsSet(kRatioDos)) {
        compara_con_dibujo();
        return;
    }
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    entorno.insert(QString::fromLatin1(kRatioDos), QStringLiteral("1"));
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setWorkingDirectory(QDir::tempPath());
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=RibbonEscritorio.PicturesAreDrawnAtTheScreensPixelRatio")});
    const bool acabado = hijo.waitForFinished(300000);
    if (!acabado) hijo.kill();
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    ASSERT_TRUE(acabado) << salida.toStdString();
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

}  // namespace
