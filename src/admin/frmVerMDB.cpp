#include "admin/frmVerMDB.h"

#include "admin/ContenidoBase.h"
#include "admin/ModeloFilas.h"
#include "admin/escritorio/ComunEscritorio.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui_frmVerMDB.h"

#include <QComboBox>
#include <algorithm>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace tarnex {

namespace {
const QString titulo = QStringLiteral("Ver Contenido de Base de Datos");
}

frmVerMDB::frmVerMDB(QWidget* padre) : QWidget(padre), ui(new Ui::frmVerMDB) {
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    ui->capaVentana->insertWidget(0, ACPRibbon1);
    cinta_ayuda_salir(ACPRibbon1, this);
    ui->texComando->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A list of some hundred tables opens as a list of 20 that scrolls, not over the whole screen.
    ui->comFichero->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    pinta_color(this, QPalette::Window, estado().ColorVentana);
    for (QWidget* w : {static_cast<QWidget*>(ui->comFichero), static_cast<QWidget*>(ui->texComando),
                       static_cast<QWidget*>(ui->gridMDB)})
        pinta_color(w, QPalette::Base, estado().ColorDatos);
    modelo_ = new ModeloFilas(this);
    ui->gridMDB->setModel(modelo_);
    ui->gridMDB->verticalHeader()->setDefaultSectionSize(ui->gridMDB->fontMetrics().height() + 6);
    // Columns are fitted to the rows a screen shows, not to every row read.
    ui->gridMDB->horizontalHeader()->setResizeContentsPrecision(40);
    connect(ui->btnEjecutar, &QPushButton::clicked, this, &frmVerMDB::ejecutar);
    connect(ui->btnLimpiar, &QPushButton::clicked, this, &frmVerMDB::limpiar);
    connect(ui->comFichero, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { muestra_tabla(ui->comFichero->itemText(i)); });
    // The window sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frmVerMDB::~frmVerMDB() {
}

void frmVerMDB::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (intentada_) return;
    intentada_ = true;
    // As tall as the main window allows, leaving room for its ribbon.
    if (auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data())) {
        const int sobra = principal->height() - height() - 113;
        if (sobra > 13) resize(width(), height() + sobra);
    }
    centra_formulario(this, false);
    if (!carga()) QTimer::singleShot(0, this, &QWidget::close);
}

bool frmVerMDB::carga() {
    mensajes().puntero(Puntero::Normal);
    // Checked here too: the window can be opened by name from anywhere.
    if (estado().UsuarioActual.toUpper() != QLatin1String("SUPERVISOR")) {
        MsgBox(QStringLiteral("Esta opción solo está disponible para el usuario Supervisor."), Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    try {
        contenido_ = std::make_unique<ContenidoBase>(nombre_);
        const QString inicial = contenido_->tabla_inicial();
        llena_tablas(inicial);
        if (!inicial.isEmpty()) muestra_tabla(inicial);
    } catch (const std::exception& e) {
        contenido_.reset();
        muestra_error_de(e);
        return false;
    }
    cargada_ = true;
    return true;
}

void frmVerMDB::llena_tablas(const QString& elegida) {
    ui->comFichero->clear();
    ui->comFichero->addItems(contenido_->tablas());
    ui->comFichero->setCurrentIndex(ui->comFichero->findText(elegida));
}

void frmVerMDB::muestra_tabla(const QString& tabla) {
    if (!contenido_) return;
    ui->texComando->clear();
    try {
        modelo_->fija(contenido_->abre_tabla(tabla));
    } catch (const std::exception&) {
        // A table that cannot be read shows no rows.
        modelo_->fija(nullptr);
    }
    ajusta_columnas();
    ui->gridMDB->setFocus();
}

void frmVerMDB::ejecutar() {
    if (!contenido_) return;
    try {
        ResultadoDirecto r = contenido_->ejecuta(ui->texComando->toPlainText());
        if (r.cambio) llena_tablas(ui->comFichero->currentText());
        modelo_->fija(std::move(r.filas));
        ajusta_columnas();
    } catch (const std::exception& e) {
        muestra_error_de(e);
    }
    ui->gridMDB->setFocus();
}

// Columns as wide as the rows on screen need, none wider than a third of the grid.
void frmVerMDB::ajusta_columnas() {
    QTableView* g = ui->gridMDB;
    const int maximo = std::max(120, g->viewport()->width() / 3);
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        g->resizeColumnToContents(c);
        if (g->columnWidth(c) > maximo) g->setColumnWidth(c, maximo);
    }
}

void frmVerMDB::limpiar() {
    ui->texComando->clear();
    ui->texComando->setFocus();
}

void frmVerMDB::salir() {
    close();
}

bool frmVerMDB::eventFilter(QObject* objeto, QEvent* e) {
    return tecla_administracion(this, e) || QWidget::eventFilter(objeto, e);
}

}  // namespace tarnex
