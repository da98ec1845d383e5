#include "printing/seleccion/VentanaSeleccion.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Twips.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/ControlesDatos.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui_VentanaSeleccion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace tarnex::seleccion {

ModeloSeleccion::ModeloSeleccion(QObject* padre) : ModeloTabla(padre) {}

void ModeloSeleccion::fija_columnas(const QStringList& titulos, const QList<int>& a_la_derecha) {
    beginResetModel();
    titulos_ = titulos;
    derecha_ = a_la_derecha;
    endResetModel();
}

void ModeloSeleccion::fija_filas(std::vector<Fila> filas, Total total) {
    beginResetModel();
    filas_ = std::move(filas);
    total_ = std::move(total);
    endResetModel();
}

void ModeloSeleccion::marca_todas(bool marcada) {
    for (Fila& f : filas_) f.marcada = marcada;
    if (!filas_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void ModeloSeleccion::fija_columna(int fila, int k, const QString& texto) {
    if (fila < 0 || fila >= rowCount() || k < 0) return;
    Fila& f = filas_[static_cast<std::size_t>(fila)];
    while (f.columnas.size() <= k) f.columnas << QString();
    f.columnas[k] = texto;
    emit dataChanged(index(fila, k + 1), index(fila, k + 1), {Qt::DisplayRole});
}

QStringList ModeloSeleccion::marcadas() const {
    QStringList l;
    for (const Fila& f : filas_)
        if (f.marcada) l << f.numero;
    return l;
}

int ModeloSeleccion::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloSeleccion::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(titulos_.size());
}

QString ModeloSeleccion::texto(int fila, int columna) const {
    Fila& f = filas_[static_cast<std::size_t>(fila)];
    if (columna == 0) return f.numero;
    const int k = columna - 1;
    if (k >= f.columnas.size()) return {};
    // The total is the third further column of a document row; it is worked out once, when asked.
    if (f.con_total && k == 2 && f.columnas[k].isNull() && total_) {
        const QString t = total_(f.numero);
        f.columnas[k] = t.isNull() ? QStringLiteral("") : t;
    }
    return f.columnas[k];
}

QVariant ModeloSeleccion::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    if (rol == Qt::DisplayRole) return texto(i.row(), i.column());
    if (rol == Qt::CheckStateRole && i.column() == 0)
        return filas_[static_cast<std::size_t>(i.row())].marcada ? Qt::Checked : Qt::Unchecked;
    if (rol == Qt::TextAlignmentRole)
        return derecha_.contains(i.column()) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                             : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

bool ModeloSeleccion::setData(const QModelIndex& i, const QVariant& valor, int rol) {
    if (!i.isValid() || i.column() != 0 || rol != Qt::CheckStateRole) return false;
    filas_[static_cast<std::size_t>(i.row())].marcada =
        valor.toInt() == static_cast<int>(Qt::Checked);
    emit dataChanged(i, i, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ModeloSeleccion::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloSeleccion::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || seccion < 0 || seccion >= titulos_.size()) return {};
    if (rol == Qt::DisplayRole) return titulos_[seccion];
    if (rol == Qt::TextAlignmentRole)
        return derecha_.contains(seccion) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                          : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void ModeloSeleccion::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || columna >= columnCount()) return;
    emit layoutAboutToBeChanged();
    std::vector<std::pair<QString, Fila>> claves;
    claves.reserve(filas_.size());
    for (int r = 0; r < rowCount(); ++r) claves.emplace_back(texto(r, columna), filas_[static_cast<std::size_t>(r)]);
    std::stable_sort(claves.begin(), claves.end(), [orden](const auto& a, const auto& b) {
        return orden == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t r = 0; r < claves.size(); ++r) filas_[r] = std::move(claves[r].second);
    emit layoutChanged();
}

VentanaSeleccion::VentanaSeleccion(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::VentanaSeleccion>()) {
    setModal(true);
    ui_->setupUi(this);
    filaFormato_ = ui_->filaFormato;
    comFormato = ui_->comFormato;
    btnFormato = ui_->btnFormato;
    optActual = ui_->optActual;
    optTodos = ui_->optTodos;
    optSeleccion = ui_->optSeleccion;
    optBusqueda = ui_->optBusqueda;
    frameSeleccion = ui_->frameSeleccion;
    chkSeleccion[0] = ui_->chkSeleccion0, chkSeleccion[1] = ui_->chkSeleccion1;
    comCampoSeleccion[0] = ui_->comCampoSeleccion0, comCampoSeleccion[1] = ui_->comCampoSeleccion1;
    etiDesde[0] = ui_->etiDesde0, etiDesde[1] = ui_->etiDesde1;
    texDesde[0] = ui_->texDesde0, texDesde[1] = ui_->texDesde1;
    etiHasta[0] = ui_->etiHasta0, etiHasta[1] = ui_->etiHasta1;
    texHasta[0] = ui_->texHasta0, texHasta[1] = ui_->texHasta1;
    for (int i = 0; i < 2; ++i)
        for (QWidget* w : {static_cast<QWidget*>(comCampoSeleccion[i]),
                           static_cast<QWidget*>(etiDesde[i]), static_cast<QWidget*>(texDesde[i]),
                           static_cast<QWidget*>(etiHasta[i]), static_cast<QWidget*>(texHasta[i])}) {
            // Hidden rows keep their room, so the frame does not jump as rows open.
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
    frameBusqueda = ui_->frameBusqueda;
    comCampoBusqueda = ui_->comCampoBusqueda;
    texBusqueda = ui_->texBusqueda;
    optBusEmpieza = ui_->optBusEmpieza;
    optBusContiene = ui_->optBusContiene;
    optBusTermina = ui_->optBusTermina;
    chkBusMayusculas = ui_->chkBusMayusculas;
    etiLista = ui_->etiCampo1;
    lvRegistros = ui_->lvRegistros;
    lvRegistros->setAccessibleName(QStringLiteral("Registros"));
    modelo_ = new ModeloSeleccion(this);
    lvRegistros->setModel(modelo_);
    lvRegistros->header()->setSectionsClickable(true);
    lvRegistros->header()->setSortIndicatorShown(true);
    lvRegistros->header()->setSortIndicator(0, Qt::AscendingOrder);
    btnActualizar = ui_->btnActualizar;
    btnMarcar = ui_->btnMarcar;
    btnDesmarcar = ui_->btnDesmarcar;
    filaSalidas_ = ui_->filaSalidas;
    btnSalir = ui_->btnSalir;

    connect(optActual, &QRadioButton::toggled, this, [this] { modo_cambiado(); });
    connect(optTodos, &QRadioButton::toggled, this, [this] { modo_cambiado(); });
    connect(optSeleccion, &QRadioButton::toggled, this, [this] { modo_cambiado(); });
    connect(optBusqueda, &QRadioButton::toggled, this, [this] { modo_cambiado(); });
    for (int i = 0; i < 2; ++i)
        connect(chkSeleccion[i], &QCheckBox::toggled, this, [this, i] { rango_cambiado(i); });
    connect(btnActualizar, &QPushButton::clicked, this, [this] { actualizar(); });
    connect(btnMarcar, &QPushButton::clicked, this, [this] { marcar_todos(); });
    connect(btnDesmarcar, &QPushButton::clicked, this, [this] { desmarcar_todos(); });
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvRegistros->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The first click on a column sorts it ascending, except the number column, which the
        // list already holds ascending.
        QHeaderView* h = lvRegistros->header();
        const Qt::SortOrder orden =
            (h->property("ordenada").toInt() == c && h->property("orden").toInt() == Qt::AscendingOrder)
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        h->setProperty("ordenada", c);
        h->setProperty("orden", static_cast<int>(orden));
        h->setSortIndicator(c, orden);
        modelo_->sort(c, orden);
    });
    lvRegistros->header()->setProperty("ordenada", 0);
    lvRegistros->header()->setProperty("orden", static_cast<int>(Qt::AscendingOrder));
}

// Colours of the window and of the data fields, given at the first showing: the controls that the
// windows built on this one add to it take them too.
void VentanaSeleccion::colorea() {
    const qint32 ventana = estado().ColorVentana;
    const qint32 datos = estado().ColorDatos;
    if (ventana != 0) {
        // The window's ground and its texts go by the palette, which reaches every control inside
        // (a sheet's text colour would reach the buttons too, whose face stays the desktop's); the
        // lists take the ground as their own.
        pon_fondo(this, QPalette::Window, color_rgb(ventana), true);
        for (QTreeView* t : findChildren<QTreeView*>()) pon_fondo(t, QPalette::Base, color_rgb(ventana));
    }
    if (datos != 0) setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit, QComboBox"), color_rgb(datos)));
}

VentanaSeleccion::~VentanaSeleccion() = default;

void VentanaSeleccion::showEvent(QShowEvent* e) {
    if (!cargada_) {
        cargada_ = true;
        colorea();
        for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
        installEventFilter(this);
        carga();
    }
    QDialog::showEvent(e);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnImprimir"))) b->setFocus();
}

bool VentanaSeleccion::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F5 && k->modifiers() == Qt::NoModifier) {
            actualizar();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            k->modifiers() == Qt::NoModifier && o != lvRegistros) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

Criterios VentanaSeleccion::criterios() const {
    Criterios c;
    c.modo = optTodos->isChecked()      ? Modo::Todos
             : optSeleccion->isChecked() ? Modo::Seleccion
             : optBusqueda->isChecked()  ? Modo::Busqueda
                                         : Modo::Actual;
    for (int i = 0; i < 2; ++i) {
        c.rangos[i].activo = chkSeleccion[i]->isChecked();
        c.rangos[i].campo = comCampoSeleccion[i]->currentText();
        c.rangos[i].desde = texDesde[i]->text();
        c.rangos[i].hasta = texHasta[i]->text();
    }
    c.campo_busqueda = comCampoBusqueda->currentText();
    c.texto_busqueda = texBusqueda->text();
    c.tipo_busqueda = optBusContiene->isChecked()  ? TipoBusqueda::Contiene
                      : optBusTermina->isChecked() ? TipoBusqueda::Termina
                                                   : TipoBusqueda::Empieza;
    c.mayusculas = chkBusMayusculas->isChecked();
    return c;
}

std::optional<qint32> VentanaSeleccion::formato_elegido() const {
    if (comFormato->currentText().isEmpty()) return std::nullopt;
    try {
        return codigo_de_texto(comFormato->currentText());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void VentanaSeleccion::actualizar() {
    actualiza_lista();
}

void VentanaSeleccion::marcar_todos() {
    modelo_->marca_todas(true);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnImprimir"))) b->setFocus();
}

void VentanaSeleccion::desmarcar_todos() {
    modelo_->marca_todas(false);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnImprimir"))) b->setFocus();
}

void VentanaSeleccion::modo_cambiado() {
    const bool rango = optSeleccion->isChecked();
    const bool busca = optBusqueda->isChecked();
    frameSeleccion->setEnabled(rango);
    chkSeleccion[0]->setEnabled(rango);
    chkSeleccion[1]->setEnabled(rango);
    frameBusqueda->setEnabled(busca);
    for (QWidget* w : {static_cast<QWidget*>(comCampoBusqueda), static_cast<QWidget*>(texBusqueda),
                       static_cast<QWidget*>(optBusEmpieza), static_cast<QWidget*>(optBusContiene),
                       static_cast<QWidget*>(optBusTermina), static_cast<QWidget*>(chkBusMayusculas)})
        w->setEnabled(busca);
    if (busca) {
        // The search closes both range rows; their texts stay.
        for (int i = 0; i < 2; ++i) chkSeleccion[i]->setChecked(false);
    }
}

void VentanaSeleccion::rango_cambiado(int i) {
    const bool abierta = chkSeleccion[i]->isChecked();
    if (abierta && comCampoSeleccion[i]->count() > 0) comCampoSeleccion[i]->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(comCampoSeleccion[i]), static_cast<QWidget*>(etiDesde[i]),
                       static_cast<QWidget*>(texDesde[i]), static_cast<QWidget*>(etiHasta[i]),
                       static_cast<QWidget*>(texHasta[i])})
        w->setVisible(abierta);
    if (abierta) texDesde[i]->setFocus();
}

void VentanaSeleccion::aplica_rotulos(const Rotulos& r) {
    setWindowTitle(r.ventana);
    optActual->setText(r.actual);
    optTodos->setText(r.todos);
    optSeleccion->setText(r.seleccion);
    optBusqueda->setText(r.busqueda);
    etiLista->setText(r.lista);
    // The list is read by the caption above it ("Facturas para Imprimir").
    QString lista = r.lista.trimmed();
    if (lista.endsWith(QLatin1Char(':'))) lista.chop(1);
    lvRegistros->setAccessibleName(lista.isEmpty() ? QStringLiteral("Registros") : lista);
}

void VentanaSeleccion::carga_formatos(const Formatos& f) {
    comFormato->clear();
    comFormato->addItems(f.textos);
    if (f.seleccion >= 0) comFormato->setCurrentIndex(f.seleccion);
}

void VentanaSeleccion::carga_campos(const QString& tabla) {
    for (QComboBox* c : {comCampoSeleccion[0], comCampoSeleccion[1], comCampoBusqueda})
        carga_campos_tabla_combo(c, tabla);
}

QPushButton* VentanaSeleccion::boton_salida(const QString& nombre, const QString& texto) {
    auto* b = new QPushButton(texto.simplified(), this);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setMinimumSize(90, 40);
    filaSalidas_->insertWidget(filaSalidas_->count() - 2, b);
    return b;
}

void VentanaSeleccion::refresca(const QString& espera, const std::function<void()>& llena) {
    const bool con_espera = !optActual->isChecked();
    if (con_espera) muestra_mensaje_espera(espera);
    llena();
    if (con_espera) {
        lvRegistros->setFocus();
        oculta_mensaje_espera();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ensancha_columnas();
    QHeaderView* h = lvRegistros->header();
    h->setProperty("ordenada", 0);
    h->setProperty("orden", static_cast<int>(Qt::AscendingOrder));
    h->setSortIndicator(0, Qt::AscendingOrder);
}

void VentanaSeleccion::ajusta_columnas(const QList<int>& anchos_twips) {
    anchos_ = anchos_twips;
    ensancha_columnas();
}

void VentanaSeleccion::ensancha_columnas() {
    // The designed widths, widened to what the shown rows need in the desktop's font.
    // Only the first rows are measured: a long list is not read whole for its widths.
    const int filas = std::min(modelo_->rowCount(), 200);
    for (int c = 0; c < anchos_.size(); ++c) {
        int ancho = std::max(static_cast<int>(anchos_[c] / TwipsPorPixel),
                             lvRegistros->header()->sectionSizeHint(c));
        for (int r = 0; r < filas; ++r)
            ancho = std::max(ancho, lvRegistros->sizeHintForIndex(modelo_->index(r, c)).width() + 8);
        lvRegistros->setColumnWidth(c, ancho);
    }
}

void VentanaSeleccion::abre_disenador_formato(const QString& ventana) {
    const auto formato = formato_elegido();
    if (!formato) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C131"))) {
        muestra_sin_permiso();
        return;
    }
    try {
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(ventana));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("CodigoBusqueda"), QString::number(*formato));
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

}  // namespace tarnex::seleccion
