#include "ui/dialogs/frmTarifaDescuento.h"

#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/dialogs/BotonesDialogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

using namespace tarifa;

// The rows of the picker, with the sort pictures of the headings.
class ModeloTarifa final : public ModeloTextos {
public:
    using ModeloTextos::ModeloTextos;

    void pon_iconos(std::vector<QIcon> iconos) {
        iconos_ = std::move(iconos);
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
        if (o == Qt::Horizontal && rol == Qt::DecorationRole)
            return seccion >= 0 && seccion < int(iconos_.size()) && !iconos_[size_t(seccion)].isNull()
                       ? QVariant(iconos_[size_t(seccion)])
                       : QVariant();
        return ModeloTextos::headerData(seccion, o, rol);
    }

private:
    std::vector<QIcon> iconos_;
};

frmTarifaDescuento::frmTarifaDescuento(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmTarifaDescuento"));
    setWindowTitle(QStringLiteral("Precios del Artículo"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(9, 9, 9, 9);
    lvRegistros = new QTreeView(this);
    lvRegistros->setObjectName(QStringLiteral("lvRegistros"));
    lvRegistros->setAccessibleName(QStringLiteral("Registros"));
    lvRegistros->setRootIsDecorated(false);
    lvRegistros->setUniformRowHeights(true);
    lvRegistros->setAllColumnsShowFocus(true);
    lvRegistros->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRegistros->header()->setSectionsClickable(true);
    lvRegistros->header()->setStretchLastSection(false);
    lvRegistros->header()->setSortIndicatorShown(false);
    lvRegistros->installEventFilter(this);
    filas_ = new ModeloTarifa(this);
    lvRegistros->setModel(filas_);
    raiz->addWidget(lvRegistros, 1);

    Chk_Vendidos = new QCheckBox(QStringLiteral("Mostrar Series Vendidas"), this);
    Chk_Vendidos->setObjectName(QStringLiteral("Chk_Vendidos"));
    Chk_Vendidos->hide();
    raiz->addWidget(Chk_Vendidos);

    btnSeleccionar = boton_con_imagen(this, "btnSeleccionar", QStringLiteral("&Seleccionar"),
                                      QStyle::SP_DialogApplyButton,
                                      QStringLiteral("Selecciona el elemento resaltado de la lista"));
    btnCancelar = boton_con_imagen(this, "btnCancelar", QStringLiteral("&Cancelar"),
                                   QStyle::SP_DialogCancelButton,
                                   QStringLiteral("Abandona esta ventana sin seleccionar ningún elemento"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnSeleccionar);
    botones->addSpacing(30);
    botones->addWidget(btnCancelar);
    botones->addStretch();
    raiz->addLayout(botones);

    connect(btnSeleccionar, &QToolButton::clicked, this, &frmTarifaDescuento::Seleccionar);
    connect(btnCancelar, &QToolButton::clicked, this, &frmTarifaDescuento::Cancelar);
    connect(lvRegistros, &QTreeView::doubleClicked, this, [this] { Seleccionar(); });
    connect(lvRegistros->header(), &QHeaderView::sectionClicked, this,
            &frmTarifaDescuento::ordena);
    // Only the user's changes of the box read the list again, not the one made while opening.
    connect(Chk_Vendidos, &QCheckBox::clicked, this, [this] {
        llena_lista();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    resize(twips(3945), twips(3990));
}

frmTarifaDescuento::~frmTarifaDescuento() = default;

void frmTarifaDescuento::carga() {
    cargado_ = true;
    configura_columnas();
    setWindowTitle(titulo(modelo, RefArticulo));
    if (modelo == NumerosSerie) {
        Chk_Vendidos->setVisible(true);
        Chk_Vendidos->setChecked(vendidos_guardado());
    }
    centra_formulario(this, true);
}

void frmTarifaDescuento::configura_columnas() {
    columnas_ = columnas(modelo);
    orden_ = std::make_unique<OrdenColumnas>(columnas_);
    if (modelo == Lotes) resize(twips(5035), height());
    else if (modelo == NumerosSerie) resize(twips(7285), height());
    QSet<int> derecha;
    for (int i = 0; i < static_cast<int>(columnas_.size()); ++i)
        if (columnas_[static_cast<std::size_t>(i)].derecha) derecha << i;
    filas_->alinea_derecha(derecha);
    muestra_filas(-1);
    pinta_cabeceras();
}

QStringList frmTarifaDescuento::titulos() const {
    QStringList r;
    for (const Columna& c : columnas_) r << c.titulo;
    return r;
}

void frmTarifaDescuento::pinta_cabeceras() {
    // The header pictures: a small triangle up (the order the rows are in, or ascending) or down.
    auto triangulo = [](bool arriba) {
        QPixmap p(9, 6);
        p.fill(Qt::transparent);
        QPainter pintor(&p);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(0x40, 0x40, 0x40));
        const QPolygonF forma = arriba ? QPolygonF({QPointF(0, 6), QPointF(9, 6), QPointF(4.5, 0)})
                                       : QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(4.5, 6)});
        pintor.drawPolygon(forma);
        return QIcon(p);
    };
    static const QIcon arriba = triangulo(true), abajo = triangulo(false);
    std::vector<QIcon> iconos;
    for (int i = 0; i < static_cast<int>(columnas_.size()); ++i) {
        const auto imagen = orden_->imagen(i);
        iconos.push_back(imagen == OrdenColumnas::Arriba  ? arriba
                         : imagen == OrdenColumnas::Abajo ? abajo
                                                          : QIcon());
    }
    filas_->pon_iconos(std::move(iconos));
}

void frmTarifaDescuento::llena_lista() {
    llenando_ = true;
    lista_ = llena(modelo, RefArticulo, CodCliente, Chk_Vendidos->isChecked(),
                   GrupoProveedor >= 0 ? std::optional<qint32>(GrupoProveedor) : std::nullopt);
    llenando_ = false;
    int seleccionada = lista_.seleccionada;
    // Once a header was clicked the list stays sorted by it.
    if (orden_ && orden_->ordenada())
        seleccionada = tarifa::ordena(lista_.filas, orden_->columna(), orden_->descendente(), seleccionada);
    muestra_filas(seleccionada);
    lvRegistros->setFocus();
}

void frmTarifaDescuento::muestra_filas(int seleccionada) {
    filas_->fija(titulos(), {lista_.filas.begin(), lista_.filas.end()});
    // A refilled list keeps the widths of its columns.
    for (int i = 0; i < static_cast<int>(columnas_.size()); ++i)
        lvRegistros->setColumnWidth(i, twips(columnas_[static_cast<std::size_t>(i)].ancho));
    const QModelIndex actual = filas_->index(seleccionada >= 0 ? seleccionada : 0, 0);
    if (!actual.isValid()) return;
    lvRegistros->setCurrentIndex(actual);
    lvRegistros->scrollTo(actual);
}

void frmTarifaDescuento::ordena(int columna) {
    if (!orden_) return;
    const int actual = fila_actual();
    const bool descendente = orden_->pulsa(columna);
    pinta_cabeceras();
    muestra_filas(tarifa::ordena(lista_.filas, columna, descendente, actual));
}

int frmTarifaDescuento::fila_actual() const {
    const QModelIndex i = lvRegistros->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmTarifaDescuento::Seleccionar() {
    const auto [r1, r2] = resultados(lista_, fila_actual());
    Resultado1 = r1;
    Resultado2 = r2;
    Eleccion = true;
    accept();
}

void frmTarifaDescuento::Cancelar() {
    Resultado1.clear();
    Resultado2.clear();
    Eleccion = false;
    reject();
}

void frmTarifaDescuento::done(int r) {
    if (cargado_ && modelo == NumerosSerie) guarda_vendidos(Chk_Vendidos->isChecked());
    QDialog::done(r);
}

void frmTarifaDescuento::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!cargado_) {
        carga();
        llena_lista();
    }
}

bool frmTarifaDescuento::event(QEvent* e) {
    // Coming back to the window reads the rows again.
    // A message shown while filling (an older database) takes the focus away: coming back from
    // it must not fill again, or the message would return for ever.
    if (e->type() == QEvent::WindowDeactivate && !llenando_) desactivada_ = true;
    if (e->type() == QEvent::WindowActivate && desactivada_ && cargado_) {
        desactivada_ = false;
        llena_lista();
    }
    return QDialog::event(e);
}

void frmTarifaDescuento::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        llena_lista();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Cancelar();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;   // no default button
    QDialog::keyPressEvent(e);
}

bool frmTarifaDescuento::eventFilter(QObject* o, QEvent* e) {
    if (o == lvRegistros && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Seleccionar();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace tarnex
