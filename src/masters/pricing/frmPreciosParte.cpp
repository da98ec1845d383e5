#include "masters/pricing/frmPreciosParte.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/pricing/ComunPrecios.h"
#include "masters/pricing/RejillaPrecios.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

namespace {

int px(int twips) {
    return (twips + 7) / 15;
}

}  // namespace

QString pregunta_precios() {
    return QStringLiteral(
        "Los precios actuales ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

const DisenoPreciosParte& diseno_precios_clientes() {
    static const DisenoPreciosParte d{QStringLiteral("frmPreciosVentaClientes"),
                                      QStringLiteral("Precios a Medida de Clientes"), lado_venta(),
                                      QStringLiteral("PVP 1"), 283};
    return d;
}

const DisenoPreciosParte& diseno_precios_proveedores() {
    static const DisenoPreciosParte d{QStringLiteral("frmPreciosCompraProveedores"),
                                      QStringLiteral("Precios a Medida de Proveedores"),
                                      lado_compra(), QStringLiteral("Ultimo Precio Compra"), 850};
    return d;
}

frmPreciosParte::frmPreciosParte(const DisenoPreciosParte& diseno, QWidget* padre)
    : QWidget(padre, Qt::Window), diseno_(diseno) {
    setObjectName(diseno_.nombre);
    setWindowTitle(diseno_.titulo);
    construye();
}

void frmPreciosParte::construye() {
    auto* raiz = new QVBoxLayout(this);
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    raiz->addWidget(ACPRibbon1);

    auto* datos = new QGridLayout;
    Label2 = etiqueta_precios(this, "Label2", QStringLiteral("Referencia:"));
    Label3 = etiqueta_precios(this, "Label3", QString());
    etiNombre0 = valor_precios(this, "etiNombre0");
    etiNombre1 = valor_precios(this, "etiNombre1");
    Label2->setBuddy(etiNombre0);
    Label3->setBuddy(etiNombre1);
    datos->addWidget(Label2, 0, 0);
    datos->addWidget(etiNombre0, 0, 1);
    datos->addWidget(Label3, 1, 0);
    datos->addWidget(etiNombre1, 1, 1);
    datos->setColumnStretch(1, 1);
    raiz->addLayout(datos);

    auto* zona = new QHBoxLayout;
    gridArticulos = new QTableWidget(this);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setAccessibleName(QStringLiteral("Precios"));
    zona->addWidget(gridArticulos, 1);
    auto* lado = new QVBoxLayout;
    btnArtBuscar = boton_precios(this, lado, "btnArtBuscar", QStringLiteral("Buscar Artículo"),
                                 QStringLiteral("Buscar Artículo (F4)"));
    btnArtNuevo = boton_precios(this, lado, "btnArtNuevo", QStringLiteral("Nuevo Artículo"),
                                QStringLiteral("Nuevo Artículo (Ctrl+N, F5, +)"));
    btnArtEliminar = boton_precios(this, lado, "btnArtEliminar", QStringLiteral("Elimina Artículo"),
                                   QStringLiteral("Elimina Artículo (Ctrl+E)"));
    lado->addStretch();
    zona->addLayout(lado);
    raiz->addLayout(zona, 1);

    DisenoRejillaPrecios d{QStringLiteral("Articulo"),
                           QStringLiteral("Descripcion"),
                           {1300, 2900, 1000, 1000, 600},
                           25,
                           QStringLiteral("Articulos"),
                           QStringLiteral("Referencia"),
                           QStringLiteral("Descripcion"),
                           diseno_.precio_propuesto};
    rejilla_ = new RejillaPrecios(gridArticulos, QStringLiteral("txtEdit"), d, [this](int f) {
        const QTableWidgetItem* i = gridArticulos->item(f, 0);
        return i ? i->text() : QString();
    });
    rejilla_->fija_boton_nuevo(btnArtNuevo);
    connect(rejilla_, &RejillaPrecios::modificado, this, &frmPreciosParte::marca_modificado);

    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& r) {
        if (r == QLatin1String("&Guardar")) guardar();
        else if (r == QLatin1String("&Cancelar")) cancelar();
        else if (r == QLatin1String("&Imprimir")) imprimir();
        else if (r == QLatin1String("Excel")) exporta_excel();
        else if (r == QLatin1String("A&yuda")) AbrirAyuda(objectName());
        else if (r == QLatin1String("Sa&lir")) salir();
    });
    connect(btnArtBuscar, &QToolButton::clicked, rejilla_, &RejillaPrecios::busca);
    connect(btnArtNuevo, &QToolButton::clicked, this, &frmPreciosParte::articulo_nuevo);
    connect(btnArtEliminar, &QToolButton::clicked, this, &frmPreciosParte::articulo_eliminar);

    // The window sees every key before its controls.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    resize(px(8040), px(6435));
}

void frmPreciosParte::construye_ribbon() {
    construye_ribbon_precios(ACPRibbon1, windowTitle(), true);
}

void frmPreciosParte::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (cargado_) return;
    cargado_ = true;
    centra_formulario(this, false);
    carga_correcta_ = true;
    try {
        Label2->setText(QStringLiteral("Codigo:"));
        Label3->setText(QStringLiteral("Razon Social:"));
        construye_ribbon();
        rejilla_->inicializa();
        carga_precios();
    } catch (const std::exception& ex) {
        carga_correcta_ = false;
        muestra_error(ex);
    }
    if (carga_correcta_)
        gridArticulos->setFocus();
    else
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void frmPreciosParte::fija_codigo(const QString& codigo) {
    if (!cargado_ || !carga_correcta_) {
        codigo_ = codigo;
        return;
    }
    if (codigo == codigo_) return;
    // The rows shown always belong to the party shown: another party asks first, then loads.
    if (!rejilla_->cierra_editor() || !pregunta_guardar()) return;
    codigo_ = codigo;
    try {
        limpia_todo();
        carga_precios();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

bool frmPreciosParte::guardar_activo() const {
    return boton_ribbon_activo(ACPRibbon1, QStringLiteral("&Guardar"));
}

QString frmPreciosParte::fichero_excel() const {
    return fichero_excel_precios(windowTitle());
}

void frmPreciosParte::carga_precios() {
    etiNombre0->setText(codigo_ + QStringLiteral(" "));
    const std::optional<qint32> parte = numero_parte(codigo_);
    const QString nombre =
        parte ? descripcion_codigo(diseno_.lado.tabla_parte, *parte, QStringLiteral("Razon Social"),
                                   false, true)
              : marca_no_existe();
    etiNombre1->setText(nombre + QStringLiteral(" "));
    rejilla_->pon_filas(parte ? lee_precios_parte(base_datos_empresa(), diseno_.lado, *parte)
                              : std::vector<FilaPrecio>{});
    modificado_ = false;
    botones_ribbon_modo(ACPRibbon1, 2, false);
}

bool frmPreciosParte::graba() {
    if (!rejilla_->cierra_editor()) return false;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C43"))) {
        muestra_sin_acceso();
        return false;
    }
    // Rows go only under a party's number: an empty or unreadable code stores nothing.
    const std::optional<qint32> parte = numero_parte(codigo_);
    if (!parte) return false;
    try {
        BaseDatos& bd = base_datos_empresa();
        Transaccion tr(bd);
        escribe_precios_parte(bd, diseno_.lado, *parte, rejilla_->filas());
        tr.confirma();
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    try {
        carga_precios();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return true;
}

void frmPreciosParte::guardar() {
    if (!modificado_) return;
    graba();
}

void frmPreciosParte::cancelar() {
    if (!modificado_) return;
    try {
        carga_precios();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmPreciosParte::salir() {
    close();
}

bool frmPreciosParte::pregunta_guardar() {
    if (!modificado_) return true;
    switch (MsgBox(pregunta_precios(), Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
        case Respuesta::Si:
            return graba();
        case Respuesta::No:
            modificado_ = false;
            return true;
        default:
            return false;   // the edits and the changed mark stay
    }
}

void frmPreciosParte::closeEvent(QCloseEvent* e) {
    if (carga_correcta_ && (!rejilla_->cierra_editor() || !pregunta_guardar())) {
        e->ignore();
        return;
    }
    e->accept();
}

void frmPreciosParte::limpia_todo() {
    limpia_pestana_general();
}

void frmPreciosParte::limpia_pestana_general() {
    etiNombre0->clear();
    etiNombre1->clear();
    rejilla_->pon_filas({});
}

void frmPreciosParte::articulo_nuevo() {
    rejilla_->fila_nueva();
}

void frmPreciosParte::articulo_eliminar() {
    rejilla_->elimina_fila();
}

void frmPreciosParte::marca_modificado() {
    if (modificado_) return;
    modificado_ = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void frmPreciosParte::imprimir() {
    if (!rejilla_->cierra_editor()) return;
    ensancha_columnas(gridArticulos, {{0, 283}, {1, diseno_.margen_descripcion}});
    imprime_rejilla(gridArticulos, windowTitle(), Label2->text() + QStringLiteral(" ") + etiNombre0->text(),
                    Label3->text() + QStringLiteral(" ") + etiNombre1->text(), {}, {}, true, true);
}

void frmPreciosParte::exporta_excel() {
    if (!rejilla_->cierra_editor()) return;
    exporta_precios(gridArticulos, fichero_excel());
}

bool frmPreciosParte::tecla_ventana(QObject* o, QKeyEvent* k) {
    const auto m = k->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier, sola = m == Qt::NoModifier;
    const int key = k->key();
    if ((ctrl && key == Qt::Key_G) || (sola && key == Qt::Key_F9)) {
        guardar();
        return true;
    }
    if (sola && key == Qt::Key_F10) {
        cancelar();
        return true;
    }
    if (ctrl && key == Qt::Key_I) {
        imprimir();
        return true;
    }
    const bool mas = key == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier);
    if (((ctrl && key == Qt::Key_N) || key == Qt::Key_F5 || mas) && btnArtNuevo->isEnabled()) {
        articulo_nuevo();
        return true;
    }
    if (ctrl && key == Qt::Key_E && btnArtEliminar->isEnabled()) {
        articulo_eliminar();
        return true;
    }
    if ((ctrl && key == Qt::Key_S) || (sola && key == Qt::Key_F8)) {
        salir();
        return true;
    }
    const bool intro = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (intro && o != gridArticulos && o != rejilla_->editor()->caja()) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Escape && o != rejilla_->editor()->caja()) return true;
    return false;
}

bool frmPreciosParte::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    return tecla_ventana(o, static_cast<QKeyEvent*>(e));
}

}  // namespace tarnex
