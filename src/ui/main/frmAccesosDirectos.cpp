#include "ui/main/frmAccesosDirectos.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/base/Mensajes.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/TamletButton.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tarnex {

namespace {

struct Acceso {
    const char* texto;
    const char* comando;
    QColor color;
    const char* rotulo;
};

const std::vector<Acceso>& tabla() {
    static const std::vector<Acceso> t = {
        {"Artículos", "mnuFicArticulos_Click", QColor(122, 72, 160), "Artículos"},
        {"Familias de Artículos", "mnuFicFamilias_Click", QColor(214, 84, 150), "Familias"},
        {"Clientes", "mnuFicClientes_Click", QColor(0, 128, 128), "Clientes"},
        {"Proveedores", "mnuFicProveedores_Click", QColor(96, 125, 139), "Proveedores"},
        {"Empleados", "mnuFicEmpleados_Click", QColor(236, 112, 99), "Empleados"},
        {"Obras", "mnuFicObras_Click", QColor(128, 128, 0), "Obras"},
        {"Partes de Asistencia", "mnuFicPartesAsistencia_Click", QColor(204, 153, 0), "Par. asistencia"},
        {"Partes de Trabajo", "mnuFicPartesTrabajo_Click", QColor(106, 90, 205), "Parte trabajo"},
        {"Albaranes de Venta", "mnuVenAlbaranes_Click", QColor(46, 139, 87), "Albarán"},
        {"Facturas de Venta", "mnuVenFacturas_Click", QColor(0, 100, 0), "Ventas"},
        {"Parte Diario Resumen de Ventas", "mnuFicParteDiario_Click", QColor(0, 166, 166), "Parte diario"},
        {"Formatos Impresión Documentos", "mnuUtiFormatosImpresion_Click", QColor(138, 43, 226), "Formatos"},
        {"Configuración", "mnuUtiOpcionesGenerales_Click", QColor(204, 153, 51), "Configuración"},
        {"Salir", "mnuFicSalir_Click", QColor(192, 57, 43), "Salir"},
    };
    return t;
}

QPixmap baldosa(const Acceso& a) {
    QPixmap p(65, 56);
    p.fill(a.color);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(22);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 2, 65, 32), Qt::AlignCenter, QString::fromUtf8(a.rotulo).left(1));
    f.setPixelSize(9);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRect(1, 34, 63, 20), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(a.rotulo));
    return p;
}

void ejecuta_en_principal(const QString& comando) {
    try {
        ejecuta_comando(estado().FormularioPrincipal, comando);
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

}  // namespace

QList<QPair<QString, QString>> accesos_directos() {
    QList<QPair<QString, QString>> l;
    for (const Acceso& a : tabla()) l.append({QString::fromUtf8(a.texto), QString::fromLatin1(a.comando)});
    return l;
}

frmAccesosDirectos::frmAccesosDirectos(QWidget* parent)
    // A tool panel: its title bar keeps the close button alone, so the caption has the room.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(u"frmAccesosDirectos"_s);
    setWindowTitle(u"Accesos Directos"_s);
    auto* capa = new QGridLayout(this);
    capa->setContentsMargins(2, 2, 2, 2);
    capa->setSpacing(2);
    int i = 0;
    for (const Acceso& a : tabla()) {
        auto* b = new QToolButton(this);
        const QString texto = QString::fromUtf8(a.texto);
        b->setObjectName(u"toolAccesos_%1"_s.arg(i + 1));
        b->setProperty("Tag", texto);
        b->setToolTip(texto);
        b->setAccessibleName(texto);
        b->setIcon(baldosa(a));
        b->setIconSize(QSize(65, 56));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, texto] { pulsa(texto); });
        botones_ << b;
        ++i;
    }
    CmdControlPresencia = new TamletButton(this);
    CmdControlPresencia->setObjectName(u"CmdControlPresencia"_s);
    CmdControlPresencia->setCaption(u"Control de\r\nPresencia"_s);
    CmdControlPresencia->setBackColor(0x74701C);   // RGB (28, 112, 116)
    CmdControlPresencia->setForeColor(0xFFFFFF);
    CmdControlPresencia->setMinimumHeight(51);
    coloca_baldosas(2);
    connect(CmdControlPresencia, &TamletButton::Click, this,
            [] { ejecuta_en_principal(u"mnuControlPresencia_Click"_s); });
    // Two tiles across were narrower than the caption: the title bar showed "Ac...os".
    setMinimumWidth(ancho_titulo_accesos(windowTitle(), font()));
    adjustSize();
}

int ancho_titulo_accesos(const QString& titulo, const QFont& letra) {
    QFont negrita = letra;
    negrita.setBold(true);
    // The window's icon and the desktop's title buttons beside the caption (a window manager may
    // keep all three on a tool window), and the frame's margins.
    constexpr int Botones = 130;
    return QFontMetrics(negrita).horizontalAdvance(titulo) + Botones;
}

void frmAccesosDirectos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // At the left edge of the main window's work area (below its ribbon), a little above its
    // middle.
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (!principal) return;
    QRect area = principal->geometry();
    if (auto* fondo = principal->findChild<QWidget*>(u"imgFondo"_s))
        area = QRect(fondo->mapToGlobal(QPoint(0, 0)), fondo->size());
    // Two tiles across, or as many more as it takes for the panel to stay below the ribbon on a
    // short screen (a laptop at 125 %): taller than the work area, it was pushed up over the
    // ribbon's first buttons.
    // Before the desktop has framed it, its title bar is taken at the style's height.
    const int marco = std::max(frameGeometry().height() - height(), style()->pixelMetric(QStyle::PM_TitleBarHeight));
    for (int columnas = 2; columnas <= 7; ++columnas) {
        coloca_baldosas(columnas);
        if (sizeHint().height() + marco <= area.height()) break;
    }
    resize(sizeHint());
    const int d = area.height() - (height() + marco);
    const int arriba = d > 0 ? std::max(d / 2 - 67, 0) : 0;   // 1000 twips above the middle
    move(area.left(), area.top() + arriba);
}

void frmAccesosDirectos::coloca_baldosas(int columnas) {
    auto* capa = static_cast<QGridLayout*>(layout());
    if (columnas_ == columnas) return;
    columnas_ = columnas;
    for (QToolButton* b : botones_) capa->removeWidget(b);
    capa->removeWidget(CmdControlPresencia);
    for (int i = 0; i < botones_.size(); ++i) capa->addWidget(botones_[i], i / columnas, i % columnas);
    const int filas = (static_cast<int>(botones_.size()) + columnas - 1) / columnas;
    capa->addWidget(CmdControlPresencia, filas, 0, 1, columnas);
    capa->invalidate();
    capa->activate();
}

void frmAccesosDirectos::pulsa(const QString& tag) {
    for (const Acceso& a : tabla())
        if (tag == QString::fromUtf8(a.texto)) {
            ejecuta_en_principal(QString::fromLatin1(a.comando));
            return;
        }
}

void frmAccesosDirectos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10 && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        const EstadoPrograma& s = estado();
        const auto texto = mensajes().pide_texto(u"Directorio del fichero"_s, u"Aqui esta el nombre de la empresa"_s,
                                                 ruta_programa(s.FicheroEmpresa), false);
        if (texto && !texto->isEmpty()) abre_asociado(ruta_programa(QString()), u"open"_s);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace tarnex
