/*
 * Loads a sheet into a preview, lets the user assign its columns to the fields of a table, and
 * sends rows, assignments and options to importa_externos. carga_fichero_origen replaces the
 * preview, the column titles and the cells without value as one set, and the column editor reads
 * its choices from those titles. comFichero_Click rebuilds the mapping grid from the table's
 * definition, so a change of table drops the assignments made. Errors returned by the import
 * appear in a text box laid over the window, which the close button hides first.
 */
#include "exchange/importaciones/frmImportarExternos.h"

#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "exchange/importaciones/ImportacionExterna.h"
#include "exchange/importaciones/ImportacionEnFondo.h"
#include "exchange/importaciones/VentanasImportacion.h"
#include "ui_frmImportarExternos.h"

#include "core/widgets/ModeloTabla.h"
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

namespace tarnex {

namespace {
// Shown in the editor alone: setModelData turns it into an empty string, and an empty cell is what
// stands for "no column" in the grid and in the request.
const QString kNinguno = QStringLiteral("[Ninguno]");
}

// The sheet as the preview shows it: row 0 the column titles, as a grid of texts.
class ModeloHoja : public ModeloTabla {
public:
    using ModeloTabla::ModeloTabla;
    // The reset brackets both the rows and the width, so views never see one without the other.
    // Rows of 3, 5 and 2 cells give a grid 5 columns wide.
    void fija(FilasHoja filas) {
        beginResetModel();
        filas_ = std::move(filas);
        // Rows are as long as their last cell: the grid is as wide as the widest.
        ancho_ = 0;
        for (const QStringList& f : filas_) ancho_ = std::max(ancho_, static_cast<int>(f.size()));
        endResetModel();
    }
    const FilasHoja& filas() const { return filas_; }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : static_cast<int>(filas_.size()); }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : ancho_;
    }
    // A short row is filled out by value(), which returns an empty string past its end: in a grid
    // of 5 columns, a row of 2 cells shows blanks in columns 2 to 4.
    QVariant data(const QModelIndex& i, int rol) const override {
        if (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole) return {};
        return filas_[static_cast<std::size_t>(i.row())].value(i.column());
    }

private:
    FilasHoja filas_;
    int ancho_ = 0;
};

namespace {

// The column editor of the mapping grid: "[Ninguno]" and the sheet's titles; "[Ninguno]" leaves
// the cell empty.
class EditorColumna : public QStyledItemDelegate {
public:
    // Keeps a pointer to the window's list instead of a copy, so an editor opened after another
    // sheet is loaded offers the new titles. The list has to outlive the delegate's use of it.
    EditorColumna(const QStringList* columnas, QObject* padre) : QStyledItemDelegate(padre), columnas_(columnas) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(padre);
        c->setObjectName(QStringLiteral("comColumna"));
        c->addItem(kNinguno);
        c->addItems(*columnas_);
        // Picking an entry stores it and closes the editor at once, without waiting for the focus
        // to leave. createEditor is const and the two signals are not, hence the cast.
        connect(c, &QComboBox::activated, c, [this, c] {
            auto* yo = const_cast<EditorColumna*>(this);
            emit yo->commitData(c);
            emit yo->closeEditor(c);
        });
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        auto* c = static_cast<QComboBox*>(editor);
        const int pos = c->findText(i.data().toString());
        // findText gives -1 for a title the present sheet does not have, and the editor then opens
        // on the first entry, "[Ninguno]".
        c->setCurrentIndex(pos > 0 ? pos : 0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        const QString t = static_cast<QComboBox*>(editor)->currentText();
        m->setData(i, t == kNinguno ? QString() : t);
    }

private:
    const QStringList* columnas_;
};

}  // namespace

frmImportarExternos::frmImportarExternos(QWidget* parent)
    : QWidget(parent), ui(new Ui::frmImportarExternos), modelo_(new ModeloHoja(this)) {
    ui->setupUi(this);
    ui->gridListados->setModel(modelo_);
    ui->gridListados->horizontalHeader()->hide();
    ui->gridFormato->setColumnCount(2);
    ui->gridFormato->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Columna Fichero Origen")});
    ui->gridFormato->setItemDelegateForColumn(1, new EditorColumna(&columnas_, this));
    ui->gridFormato->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    ui->gridFormato->verticalHeader()->hide();
    ui->gridFormato->installEventFilter(this);
    // lineEdit() exists only for an editable combo. Read-only, it refuses typing but still lets
    // the set-up show a stored sheet name that is not in the list.
    ui->cmdHojas->lineEdit()->setReadOnly(true);
    ui->cmdHojas->lineEdit()->setAccessibleName(QStringLiteral("Hoja"));
    ui->pbTraspaso->setRange(0, 100);
    ui->pbTraspaso->hide();
    t = new QPlainTextEdit(this);
    t->setObjectName(QStringLiteral("t"));
    t->setAccessibleName(QStringLiteral("Errores de la importación"));
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->hide();
    ui->bdCampo0->installEventFilter(this);
    connect(ui->btnExaminar, &QPushButton::clicked, this, &frmImportarExternos::btnExaminar_Click);
    connect(ui->btnProcesar, &QPushButton::clicked, this, &frmImportarExternos::btnProcesar_Click);
    connect(ui->btnCerrar, &QPushButton::clicked, this, &frmImportarExternos::btnCerrar_Click);
    connect(ui->comFichero, &QComboBox::currentIndexChanged, this, &frmImportarExternos::comFichero_Click);
    // activated fires for the user's choice and not for changes made by code, so refilling the
    // list in btnExaminar_Click does not load a sheet from here; that method loads it itself.
    connect(ui->cmdHojas, &QComboBox::activated, this, [this] {
        if (!ui->bdCampo0->text().isEmpty()) carga_fichero_origen(ui->bdCampo0->text(), ui->cmdHojas->currentText());
        QDir::setCurrent(estado().CarpetaPrograma);
    });
}

frmImportarExternos::~frmImportarExternos() {
}

void frmImportarExternos::inicializa_formulario() {
    const QString hoja = GetSetting(QStringLiteral("Opciones"), QStringLiteral("HojaImportarDatosExternos"));
    // The list is still empty at this point, so the stored name goes in as edit text. It serves as
    // the sheet when a path is typed instead of chosen.
    if (!hoja.isEmpty()) ui->cmdHojas->setEditText(hoja);
    const EstadoPrograma& e = estado();
    for (QWidget* w : std::initializer_list<QWidget*>{this, ui->fraOpciones, ui->chkPrecios, ui->chkResumen,
                                                      ui->gridListados})
        pinta_fondo(w, QPalette::Window, e.ColorVentana);
    pinta_fondo(ui->gridListados, QPalette::Base, e.ColorVentana);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->bdCampo0, ui->cmdHojas, ui->comFichero,
                                                      ui->comSobreescribir, ui->gridFormato})
        pinta_fondo(w, QPalette::Base, e.ColorDatos);
    ui->comFichero->clear();
    ui->comFichero->addItems(tablas_importacion_externa());
    ui->comFichero->setCurrentIndex(0);
    ui->comSobreescribir->clear();
    ui->comSobreescribir->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar")});
    ui->chkResumen->setChecked(true);
    ui->gridFormato->setColumnWidth(0, 167);
    ui->gridFormato->setColumnWidth(1, 167);
    comFichero_Click();
}

void frmImportarExternos::showEvent(QShowEvent* evento) {
    if (!cargada_) {
        cargada_ = true;
        primera_carga(this, true, [this] { inicializa_formulario(); });
    }
    QWidget::showEvent(evento);
    QDir::setCurrent(estado().CarpetaPrograma);
}

// The error box is in no layout, so its geometry must be recomputed whenever the window changes
// size.
void frmImportarExternos::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    coloca_errores();
}

// In a window of 600 by 400 with a button 30 high, the bottom margin is 54 and the box measures
// 584 by 338.
void frmImportarExternos::coloca_errores() {
    // Over most of the window, leaving the buttons free.
    t->setGeometry(rect().adjusted(8, 8, -8, -(ui->btnCerrar->height() + 24)));
}

// Ctrl+S closes the window directly, even with the error box showing, where btnCerrar_Click would
// just hide the box. Escape is swallowed and does not reach the parents.
void frmImportarExternos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_S && evento->modifiers() & Qt::ControlModifier) {
        close();
        return;
    }
    if (evento->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(evento);
}

bool frmImportarExternos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ui->bdCampo0) {
        if (evento->type() == QEvent::FocusIn) {
            selecciona_texto(ui->bdCampo0);
        } else if (evento->type() == QEvent::FocusOut) {
            // Leaving the field with a path in it reads the sheet again, even if the path has not
            // changed.
            if (!ui->bdCampo0->text().isEmpty())
                carga_fichero_origen(ui->bdCampo0->text(), ui->cmdHojas->currentText());
            QDir::setCurrent(estado().CarpetaPrograma);
        } else if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                tecla_intro_tabulador(13);
                return true;
            }
        }
    } else if (objeto == ui->gridFormato && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Delete && ui->gridFormato->currentItem()) {
            ui->gridFormato->currentItem()->setText(QString());
            return true;
        }
        // Column 1 holds the assignments; Enter opens its editor in addition to the double click
        // and the platform's edit key set as triggers.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ui->gridFormato->currentColumn() == 1) {
            ui->gridFormato->editItem(ui->gridFormato->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmImportarExternos::btnExaminar_Click() {
    EstadoPrograma& e = estado();
    e.VentanaDialogo = this;
    e.TituloDialogo = QStringLiteral(" Seleccionar archivo Excel para cargar");
    // The program's own spreadsheet exports are .xlsx.
    e.FiltroDialogo = QStringLiteral("Archivos Excel|*.xls;*.xlsx");
    e.IndiceFiltroDialogo = 0;
    // Cleared so that an empty value afterwards means no file was chosen. The source field is then
    // emptied too, while the sheet list and the preview keep their contents.
    e.FicheroDialogo.clear();
    try {
        dialogo_abrir_fichero();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    ui->bdCampo0->setText(e.FicheroDialogo);
    if (!e.FicheroDialogo.isEmpty()) {
        ui->cmdHojas->clear();
        try {
            ui->cmdHojas->addItems(hojas_libro(e.FicheroDialogo));
        } catch (const std::exception& ex) {
            muestra_error(ex);
        }
        // If the workbook could not be read, the list is empty and no sheet is loaded.
        if (ui->cmdHojas->count() > 0) {
            ui->cmdHojas->setCurrentIndex(0);
            carga_fichero_origen(e.FicheroDialogo, ui->cmdHojas->currentText());
        }
    }
    QDir::setCurrent(e.CarpetaPrograma);
}

// lee_hoja runs before anything is replaced and writes into a local set, so when it throws, the
// earlier preview, titles and sin_valor_ remain and still match each other. The mapping grid is
// not touched: assignments stay when another sheet is loaded.
void frmImportarExternos::carga_fichero_origen(const QString& fichero, const QString& hoja) {
    muestra_mensaje_espera(QStringLiteral("Cargando fichero de origen"));
    try {
        CeldasSinValor sin_valor;
        modelo_->fija(lee_hoja(fichero, hoja, &sin_valor));
        sin_valor_ = std::move(sin_valor);
        columnas_ = modelo_->filas().empty() ? QStringList() : modelo_->filas().front();
        // Pads the titles to the width of the grid: 3 titles over a widest row of 5 cells gain two
        // empty names. It needs the model's new width, so it comes after fija().
        columnas_.resize(modelo_->columnCount());
    } catch (const std::exception& e) {
        oculta_mensaje_espera();
        muestra_error(e);
        return;
    }
    oculta_mensaje_espera();
}

// Emptying the grid first means that a table whose definition cannot be read shows no fields,
// instead of those of the table before.
void frmImportarExternos::comFichero_Click() {
    ui->gridFormato->setRowCount(0);
    try {
        const DefTabla def = BaseDatos::abre(estado().FicheroEmpresa, true)->definicion_tabla(ui->comFichero->currentText());
        ui->gridFormato->setRowCount(static_cast<int>(def.Campos.size()));
        for (int i = 0; i < static_cast<int>(def.Campos.size()); ++i) {
            auto* campo = new QTableWidgetItem(def.Campos[static_cast<std::size_t>(i)].Nombre);
            campo->setFlags(campo->flags() & ~Qt::ItemIsEditable);
            ui->gridFormato->setItem(i, 0, campo);
            // The empty item matters: item() returns null for a cell never set, and columna_de,
            // asigna and btnProcesar_Click use both cells of a row without checking.
            ui->gridFormato->setItem(i, 1, new QTableWidgetItem(QString()));
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    const bool articulos = ui->comFichero->currentText() == QLatin1String("Articulos");
    ui->chkPrecios->setEnabled(articulos);
    if (!articulos) ui->chkPrecios->setChecked(false);
}

// An empty result means either that the field has no column or that the table has no such field.
QString frmImportarExternos::columna_de(const QString& campo) const {
    for (int i = 0; i < ui->gridFormato->rowCount(); ++i)
        if (ui->gridFormato->item(i, 0)->text() == campo) return ui->gridFormato->item(i, 1)->text();
    return {};
}

// The column is written as given, with no check against columnas_; an unknown field changes
// nothing.
void frmImportarExternos::asigna(const QString& campo, const QString& columna) {
    for (int i = 0; i < ui->gridFormato->rowCount(); ++i)
        if (ui->gridFormato->item(i, 0)->text() == campo) ui->gridFormato->item(i, 1)->setText(columna);
}

void frmImportarExternos::btnProcesar_Click() {
    PeticionExterna p;
    p.fichero = ui->bdCampo0->text();
    p.hoja = ui->cmdHojas->currentText();
    p.tabla = ui->comFichero->currentText();
    p.filas = modelo_->filas();
    p.sin_valor = sin_valor_;
    // Fields without a column are sent too, paired with an empty string, in the order of the
    // table's definition.
    for (int i = 0; i < ui->gridFormato->rowCount(); ++i)
        p.asignacion.emplace_back(ui->gridFormato->item(i, 0)->text(), ui->gridFormato->item(i, 1)->text());
    const QString modo = ui->comSobreescribir->currentText();
    // Any text other than "No" and "Preguntar" counts as "Si".
    p.modo = modo == QLatin1String("No")          ? Sobreescribir::No
             : modo == QLatin1String("Preguntar") ? Sobreescribir::Preguntar
                                                   : Sobreescribir::Si;
    p.solo_precios = ui->chkPrecios->isEnabled() && ui->chkPrecios->isChecked();
    p.resumen = ui->chkResumen->isChecked();
    p.titulo = windowTitle();
    if (!p.fichero.isEmpty()) {
        t->clear();
        t->hide();
    }
    // Declared outside the lambda so that the errors can be read after the run. If the import
    // throws, r keeps its initial value and the error box is not shown from it.
    ResultadoExterna r;
    importa_en_fondo(this, ui->pbTraspaso, [&](const std::function<void(int)>& progreso) {
        p.progreso = progreso;
        try {
            r = importa_externos(p);
        } catch (const ProcesoCancelado&) {
            // A stop leaves the import between two rows, past its own return to the normal pointer.
            mensajes().puntero(Puntero::Normal);
            // Passed on so that importa_en_fondo learns of the stop.
            throw;
        }
    });
    ui->pbTraspaso->hide();
    if (!r.errores.isEmpty()) {
        t->setPlainText(r.errores);
        // Placed before it is shown, then raised above the sibling controls it covers.
        coloca_errores();
        t->show();
        t->raise();
    }
}

// With errors on screen, the first click uncovers the window with its mapping intact, and a second
// one closes it.
void frmImportarExternos::btnCerrar_Click() {
    if (t->isVisible()) {
        t->hide();
        return;
    }
    close();
}

}  // namespace tarnex
