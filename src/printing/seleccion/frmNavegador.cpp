#include "printing/seleccion/frmNavegador.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Twips.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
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

frmNavegador::frmNavegador(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmNavegador"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    brwWebBrowser = new QWebEngineView(this);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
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
    connect(brwWebBrowser->page(), &QWebEnginePage::contentsSizeChanged, this, [this] { ajusta_zoom(); });
    raiz->addWidget(brwWebBrowser, 1);
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(8, 4, 8, 4);
    btnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    btnSalir->setMinimumSize(67, 40);
    fila->addWidget(btnSalir);
    fila->addStretch(1);
    raiz->addLayout(fila);
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::accept);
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

void frmNavegador::ajusta_zoom() {
    QWebEnginePage* p = brwWebBrowser->page();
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
    brwWebBrowser->page()->setZoomFactor(1.0);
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
