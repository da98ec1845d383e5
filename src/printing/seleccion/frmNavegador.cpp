#include "printing/seleccion/frmNavegador.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Twips.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "ui_frmNavegador.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryFile>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>

namespace tarnex::seleccion {

namespace {

// The pages shown here are the program's own files, and they carry the records' data: nothing
// they name outside this computer is fetched.
class SoloLocal : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString esquema = info.requestUrl().scheme();
        if (esquema != QLatin1String("file") && esquema != QLatin1String("data"))
            info.block(true);
    }
};

}  // namespace

frmNavegador::frmNavegador(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmNavegador>()) {
    ui_->setupUi(this);
    setModal(true);
    brwWebBrowser = ui_->brwWebBrowser;
    btnSalir = ui_->btnSalir;
    cboZoom = ui_->cboZoom;
    QWebEngineSettings* ajustes = brwWebBrowser->settings();
    ajustes->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    // A rendering is markup and pictures: no script runs and no remote address is reached.
    ajustes->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    ajustes->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    ajustes->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    ajustes->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    ajustes->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    brwWebBrowser->page()->setUrlRequestInterceptor(new SoloLocal(brwWebBrowser));
    // A page opens fitted to the window's width: an A4 rendering was wider than the window and
    // opened scrolled.
    connect(brwWebBrowser, &QWebEngineView::loadFinished, this, [this] {
        cargada_ = true;
        ajusta_zoom();
    });
    // The page's own widgets (made by the web view as it likes) would take the zoom keys for
    // themselves: they reach the window's shortcuts.
    qApp->installEventFilter(this);
    connect(brwWebBrowser->page(), &QWebEnginePage::contentsSizeChanged, this, [this] { ajusta_zoom(); });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::accept);

    cboZoom->addItem(QStringLiteral("Ajustar a la página"));
    for (double z : zooms()) cboZoom->addItem(QStringLiteral("%1 %").arg(std::lround(z * 100)));
    connect(cboZoom, &QComboBox::activated, this, &frmNavegador::elige_zoom);
    if (const qint32 c = estado().ColorVentana; c != 0)
        pon_fondo(this, QPalette::Window, color_rgb(c), true);
    resize(static_cast<int>(11235 / TwipsPorPixel), static_cast<int>(6420 / TwipsPorPixel));
}

frmNavegador::~frmNavegador() = default;

QByteArray frmNavegador::estilos_para_vista(const QByteArray& pagina) {
    // Latin-1 keeps every byte of a Windows-1252 page as it is.
    const QString texto = QString::fromLatin1(pagina);
    static const QRegularExpression estilo(QStringLiteral("style='[^']*'"));
    static const QRegularExpression medida(QStringLiteral("(\\d) +(cm|pt)\\b"));
    QString salida;
    salida.reserve(texto.size());
    qsizetype desde = 0;
    for (auto it = estilo.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        salida += QStringView(texto).mid(desde, m.capturedStart() - desde);
        QString atributo = m.captured();
        atributo.replace(medida, QStringLiteral("\\1\\2"));
        salida += atributo;
        desde = m.capturedEnd();
    }
    salida += QStringView(texto).mid(desde);
    return salida.toLatin1();
}

double frmNavegador::zoom_ajustado(double ancho_pagina, int ancho_vista) {
    // Room for the vertical scroll bar of a long page.
    const double util = ancho_vista - 20.0;
    if (ancho_pagina <= 0 || util <= 0 || ancho_pagina <= util) return 1.0;
    return std::max(0.25, util / ancho_pagina);
}

const std::vector<double>& frmNavegador::zooms() {
    static const std::vector<double> z{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    return z;
}

double frmNavegador::zoom_pagina(double ancho_cm, int ancho_vista) {
    // Room for the vertical scroll bar of a long page; a CSS centimetre is 96/2.54 pixels.
    const double util = ancho_vista - 20.0;
    const double pagina = ancho_cm * 96.0 / 2.54;
    if (pagina <= 0 || util <= 0) return 1.0;
    return std::clamp(util / pagina, 0.25, 4.0);
}

int frmNavegador::paso_zoom(double actual, int paso) {
    const std::vector<double>& z = zooms();
    if (paso > 0) {
        for (std::size_t i = 0; i < z.size(); ++i)
            if (z[i] > actual + 0.005) return static_cast<int>(i) + 1;
        return static_cast<int>(z.size());
    }
    for (std::size_t i = z.size(); i-- > 0;)
        if (z[i] < actual - 0.005) return static_cast<int>(i) + 1;
    return 1;
}

void frmNavegador::setAnchoPagina(double cm) {
    ancho_pagina_ = cm > 0 ? cm : 0;
    ajusta_zoom();
}

void frmNavegador::elige_zoom(int entrada) {
    cboZoom->setCurrentIndex(entrada);
    if (entrada <= 0) {
        zoom_pendiente_ = true;
        ajusta_zoom();
        return;
    }
    // A zoom of the user's own stays, whatever the page or the window do.
    zoom_pendiente_ = false;
    brwWebBrowser->page()->setZoomFactor(zooms()[static_cast<std::size_t>(entrada - 1)]);
}

bool frmNavegador::eventFilter(QObject* o, QEvent* e) {
    // Ctrl++ (or Ctrl+=), Ctrl+- and Ctrl+0 wherever the focus is in this window, the page's own
    // widgets included (made by the web view as it likes, they would take the keys for themselves).
    const bool tecla = e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress;
    if (tecla && o->isWidgetType() && static_cast<QWidget*>(o)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        int paso = 2;
        if (k->modifiers() & Qt::ControlModifier) {
            if (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Equal) paso = 1;
            else if (k->key() == Qt::Key_Minus) paso = -1;
            else if (k->key() == Qt::Key_0) paso = 0;
        }
        if (paso != 2) {
            // The override is only asked for; the key press itself makes the step, once.
            if (e->type() == QEvent::KeyPress)
                elige_zoom(paso == 0 ? 0 : paso_zoom(brwWebBrowser->zoomFactor(), paso));
            e->accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmNavegador::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    ajusta_zoom();
}

void frmNavegador::ajusta_zoom() {
    QWebEnginePage* p = brwWebBrowser->page();
    // A page of known width is fitted to it: what a line of the page runs past its edge (a
    // designer's placeholders) neither shrinks nor grows it.
    if (ancho_pagina_ > 0) {
        if (!zoom_pendiente_) return;
        const double z = zoom_pagina(ancho_pagina_, brwWebBrowser->width());
        if (std::abs(z - p->zoomFactor()) > 0.005) p->setZoomFactor(z);
        return;
    }
    // In the page's own pixels, whatever the zoom.
    const double ancho = p->contentsSize().width();
    if (!zoom_pendiente_ || !cargada_ || ancho <= 0) return;
    // A page no wider than the view at this zoom has nothing to fit: a size that only fills the
    // view (as one laid out before its contents tells) is no reason to shrink it.
    if (ancho <= brwWebBrowser->width() / p->zoomFactor() + 0.5) return;
    // The page keeps being laid out after it has loaded: the zoom follows it until it settles.
    const double z = zoom_ajustado(ancho, brwWebBrowser->width());
    if (std::abs(z - p->zoomFactor()) > 0.005) p->setZoomFactor(z);
}

void frmNavegador::setDireccion(const QString& ruta) {
    direccion_ = ruta;
    zoom_pendiente_ = true;
    cargada_ = false;
    cboZoom->setCurrentIndex(0);
    brwWebBrowser->page()->setZoomFactor(1.0);
    if (ancho_pagina_ > 0) ajusta_zoom();
    copia_.reset();
    // The copy lies beside the page, so the pictures it names by relative path are found; it
    // goes with the window. A page that cannot be read or copied is shown as it stands.
    QFile origen(ruta);
    if (origen.open(QIODevice::ReadOnly)) {
        auto copia = std::make_unique<QTemporaryFile>(QFileInfo(ruta).absolutePath() +
                                                      QStringLiteral("/vista_XXXXXX.htm"));
        const QByteArray vista = estilos_para_vista(origen.readAll());
        if (copia->open() && copia->write(vista) == vista.size() && copia->flush()) {
            copia_ = std::move(copia);
            brwWebBrowser->load(QUrl::fromLocalFile(copia_->fileName()));
            return;
        }
    }
    brwWebBrowser->load(QUrl::fromLocalFile(ruta));
}

int frmNavegador::alto_ajustado(int alto_ventana, int alto_principal) {
    const long ganancia = std::lround(alto_principal - alto_ventana - 1700.0);
    return ganancia > 200 ? alto_ventana + static_cast<int>(ganancia) : alto_ventana;
}

void frmNavegador::showEvent(QShowEvent* e) {
    if (!ajustada_) {
        ajustada_ = true;
        if (auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data())) {
            const int alto = alto_ajustado(static_cast<int>(height() * TwipsPorPixel),
                                           static_cast<int>(principal->height() * TwipsPorPixel));
            resize(width(), static_cast<int>(std::lround(alto / TwipsPorPixel)));
        }
        if (const QScreen* s = screen()) {
            const QRect r = s->availableGeometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
        }
    }
    QDialog::showEvent(e);
}

}  // namespace tarnex::seleccion
