#include "masters/articles/RejillaLineasArticulo.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tarnex {

namespace {

int px(int twips) {
    return (twips + 7) / 15;
}

bool numerica(TipoColumnaLinea t) {
    return t == TipoColumnaLinea::Cantidad || t == TipoColumnaLinea::Precio ||
           t == TipoColumnaLinea::Descuento;
}

}  // namespace

bool exporta_rejilla_odf(const QString& ruta, QTableWidget* grid) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const int filas = grid->rowCount() + 1;
    const int columnas = std::max(1, grid->columnCount());
    QTextTable* tabla = cursor.insertTable(filas, columnas);
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* cab = grid->horizontalHeaderItem(c);
        tabla->cellAt(0, c).firstCursorPosition().insertText(cab ? cab->text() : QString());
        for (int r = 1; r < filas; ++r) {
            const QTableWidgetItem* it = grid->item(r - 1, c);
            tabla->cellAt(r, c).firstCursorPosition().insertText(it ? it->text() : QString());
        }
    }
    QTextDocumentWriter escritor(ruta, "odf");
    return escritor.write(&doc);
}

RejillaLineasArticulo::RejillaLineasArticulo(OpcionesRejillaLineas opciones, QWidget* parent)
    : QWidget(parent), op_(std::move(opciones)) {
    const int n = static_cast<int>(op_.columnas.size());
    grid_ = new QTableWidget(1, n, this);
    grid_->setObjectName(QStringLiteral("grid") + op_.nombre);
    grid_->setAccessibleName(op_.titulo_impresion);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: blue; color: white; }"));
    grid_->horizontalHeader()->setSectionsClickable(true);
    QStringList titulos;
    for (const ColumnaLinea& c : op_.columnas) titulos << QString::fromUtf8(c.titulo);
    grid_->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < n && c < static_cast<int>(op_.anchos.size()); ++c)
        grid_->setColumnWidth(c, px(op_.anchos[static_cast<std::size_t>(c)]));
    grid_->horizontalHeader()->setStretchLastSection(true);

    editor_ = new QLineEdit(grid_->viewport());
    editor_->setObjectName(QStringLiteral("txt") + op_.nombre);
    editor_->setAccessibleName(QStringLiteral("Texto de la celda"));
    editor_->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 2px solid rgb(255,128,0); }"));
    editor_->hide();
    // Enter and Escape belong to the grid's edit, not to the window's field moves.
    grid_->setProperty("sinIntro", true);
    editor_->setProperty("sinIntro", true);

    auto herramienta = [this](const QString& nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QToolButton(this);
        b->setObjectName(nombre);
        b->setText(texto);
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        controles_ << b;
        return b;
    };
    auto* imprimir = herramienta(QStringLiteral("tool") + op_.nombre + QStringLiteral("Imprimir"),
                                 QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    auto* excel = herramienta(QStringLiteral("tool") + op_.nombre + QStringLiteral("Excel"),
                              QStringLiteral("Excel"), QStringLiteral("Hoja de cálculo Excel"));
    auto* word = herramienta(QStringLiteral("tool") + op_.nombre + QStringLiteral("Word"),
                             QStringLiteral("Word"), QStringLiteral("Documento Word"));
    auto* nuevo = herramienta(op_.boton_nuevo, QStringLiteral("+"), op_.ayuda_nuevo);
    auto* eliminar = herramienta(op_.boton_eliminar, QStringLiteral("−"), op_.ayuda_eliminar);
    for (QToolButton* b : {nuevo, eliminar}) b->setFixedSize(30, 30);

    herramientas_ = new QHBoxLayout;
    herramientas_->addWidget(imprimir);
    herramientas_->addWidget(excel);
    herramientas_->addWidget(word);
    herramientas_->addStretch();
    auto* lado = new QVBoxLayout;
    lado->addWidget(nuevo);
    lado->addWidget(eliminar);
    lado->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(grid_, 1);
    centro->addLayout(lado);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addLayout(herramientas_);
    todo->addLayout(centro, 1);

    connect(nuevo, &QToolButton::clicked, this, &RejillaLineasArticulo::linea_nueva);
    connect(eliminar, &QToolButton::clicked, this, &RejillaLineasArticulo::linea_eliminar);
    connect(imprimir, &QToolButton::clicked, this, [this] {
        imprime(titulo_articulo ? titulo_articulo() : QString());
    });
    connect(excel, &QToolButton::clicked, this, [this] { exporta_hoja(referencia ? referencia() : QString()); });
    connect(word, &QToolButton::clicked, this, [this] { exporta_documento(referencia ? referencia() : QString()); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { edita_celda({}); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] {
        if (editor_->isVisible() && termina_edicion()) oculta_editor();
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &RejillaLineasArticulo::ordena);
    connect(editor_, &QLineEdit::textEdited, this, [this] { emit cambiado(); });
    grid_->installEventFilter(this);
    editor_->installEventFilter(this);
    controles_ << grid_;
    limpia();
}

bool RejillaLineasArticulo::editable(int columna) const {
    return op_.editables.empty() || (columna >= 0 && columna < static_cast<int>(op_.editables.size()) &&
                                     op_.editables[static_cast<std::size_t>(columna)]);
}

void RejillaLineasArticulo::pinta(int fila) {
    // Alternate lines: white, then the window colour.
    const QColor c = fila % 2 == 0 ? QColor(Qt::white) : color_rgb(estado().ColorVentana ? estado().ColorVentana : 0xF0F0F0);
    for (int col = 0; col < grid_->columnCount(); ++col) {
        QTableWidgetItem* it = grid_->item(fila, col);
        if (!it) {
            it = new QTableWidgetItem;
            grid_->setItem(fila, col, it);
        }
        it->setBackground(c);
        const auto t = op_.columnas[static_cast<std::size_t>(col)].tipo;
        it->setTextAlignment((numerica(t) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
}

std::vector<FilaLinea> RejillaLineasArticulo::filas() const {
    std::vector<FilaLinea> r;
    for (int f = 0; f < grid_->rowCount(); ++f) {
        FilaLinea l;
        for (int c = 0; c < grid_->columnCount(); ++c) {
            const QTableWidgetItem* i = grid_->item(f, c);
            l << (i ? i->text() : QString());
        }
        r.push_back(l);
    }
    return r;
}

void RejillaLineasArticulo::pon_filas(const std::vector<FilaLinea>& filas) {
    oculta_editor();
    llenando_ = true;
    grid_->setRowCount(0);
    grid_->setRowCount(std::max(1, static_cast<int>(filas.size())));
    for (int f = 0; f < grid_->rowCount(); ++f) {
        pinta(f);
        if (f < static_cast<int>(filas.size()))
            for (int c = 0; c < grid_->columnCount(); ++c)
                grid_->item(f, c)->setText(filas[static_cast<std::size_t>(f)].value(c));
    }
    grid_->setCurrentCell(0, 0);
    llenando_ = false;
}

void RejillaLineasArticulo::limpia() {
    pon_filas({});
}

void RejillaLineasArticulo::texto(int fila, int columna, const QString& t) {
    if (QTableWidgetItem* it = grid_->item(fila, columna)) it->setText(t);
}

void RejillaLineasArticulo::linea_nueva() {
    if (editor_->isVisible()) {
        if (!termina_edicion()) return;
        oculta_editor();
    }
    auto f = filas();
    const int nueva = std::clamp(grid_->currentRow() + 1, 0, static_cast<int>(f.size()));
    f.insert(f.begin() + nueva, FilaLinea(grid_->columnCount()));
    pon_filas(f);
    grid_->setCurrentCell(nueva, 0);
    grid_->setFocus();
    emit cambiado();
}

void RejillaLineasArticulo::linea_eliminar() {
    oculta_editor();
    auto f = filas();
    const int actual = grid_->currentRow();
    if (f.size() <= 1) f = {FilaLinea(grid_->columnCount())};
    else if (actual >= 0 && actual < static_cast<int>(f.size())) f.erase(f.begin() + actual);
    pon_filas(f);
    grid_->setCurrentCell(std::clamp(actual, 0, grid_->rowCount() - 1), 0);
    grid_->setFocus();
    emit cambiado();
}

void RejillaLineasArticulo::ordena(int columna) {
    if (editor_->isVisible()) {
        if (!termina_edicion()) return;
        oculta_editor();
    }
    ordenar_columna_rejilla(grid_, static_cast<qint16>(columna));
    // The colours follow the rows' new places.
    for (int f = 0; f < grid_->rowCount(); ++f) pinta(f);
    // The next save stores the lines in their new order.
    emit cambiado();
}

void RejillaLineasArticulo::edita_celda(const QString& tecleado) {
    const int f = grid_->currentRow(), c = grid_->currentColumn();
    if (f < 0 || c < 0 || !editable(c) || !grid_->isEnabled()) return;
    const QTableWidgetItem* item = grid_->item(f, c);
    editor_->setMaxLength(op_.columnas[static_cast<std::size_t>(c)].largo);
    if (tecleado.isEmpty()) {
        editor_->setText(item ? item->text() : QString());
    } else {
        editor_->setText(tecleado);
        emit cambiado();
    }
    fila_editada_ = f;
    columna_editada_ = c;
    editor_->setGeometry(grid_->visualRect(grid_->model()->index(f, c)));
    editor_->show();
    editor_->setFocus();
    editor_->end(false);
}

bool RejillaLineasArticulo::termina_edicion() {
    if (!editor_->isVisible() || fila_editada_ < 0 || fila_editada_ >= grid_->rowCount()) return true;
    const auto t = texto_celda(op_.columnas[static_cast<std::size_t>(columna_editada_)].tipo,
                               editor_->text());
    if (!t) {
        // A date is checked as its cell is left.
        MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion, window()->windowTitle());
        editor_->setFocus();
        return false;
    }
    const int f = fila_editada_, c = columna_editada_;
    grid_->item(f, c)->setText(*t);
    emit celda_escrita(f, c);
    return true;
}

void RejillaLineasArticulo::oculta_editor() {
    fila_editada_ = columna_editada_ = -1;
    if (editor_->isVisible()) {
        editor_->hide();
        grid_->setFocus();
    }
}

void RejillaLineasArticulo::mueve_a(int fila, int columna) {
    if (!termina_edicion()) return;
    oculta_editor();
    grid_->setCurrentCell(std::clamp(fila, 0, grid_->rowCount() - 1),
                          std::clamp(columna, 0, grid_->columnCount() - 1));
    grid_->setFocus();
}

void RejillaLineasArticulo::habilita(bool activo) {
    if (!activo) oculta_editor();
    for (QWidget* w : controles_) w->setEnabled(activo);
}

void RejillaLineasArticulo::imprime(const QString& titulo2) {
    if (!dialogo_impresora(0)) return;
    imprime_rejilla(grid_, op_.titulo_impresion, titulo2, QString(), QString(), QString(), true, true);
}

void RejillaLineasArticulo::exporta_hoja(const QString& ref) {
    if (!termina_edicion()) return;
    // In the program folder: "tmp" is emptied at exit, and the user may keep the file.
    const QString ruta = ruta_programa(nombre_fichero_exportacion(op_.prefijo_fichero, ref));
    if (exporta_rejilla_excel(ruta, grid_)) abre_asociado(ruta);
}

void RejillaLineasArticulo::exporta_documento(const QString& ref) {
    if (!termina_edicion()) return;
    QString nombre = nombre_fichero_exportacion(op_.prefijo_fichero, ref);
    nombre.replace(QStringLiteral(".xlsx"), QStringLiteral(".odt"));
    const QString ruta = ruta_programa(nombre);
    if (!exporta_rejilla_odf(ruta, grid_)) {
        MsgBox(QStringLiteral("No se ha podido escribir el documento ") + ruta, Botones::Aceptar, Icono::Critico);
        return;
    }
    abre_asociado(ruta);
}

bool RejillaLineasArticulo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    if (o == editor_) {
        const int f = fila_editada_, c = columna_editada_;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Enter moves on to the next editable column; the last one stays.
            int siguiente = c + 1;
            while (siguiente < grid_->columnCount() && !editable(siguiente)) ++siguiente;
            mueve_a(f, siguiente < grid_->columnCount() ? siguiente : c);
            return true;
        }
        case Qt::Key_Escape: oculta_editor(); return true;
        case Qt::Key_Up: mueve_a(f - 1, c); return true;
        case Qt::Key_Down: mueve_a(f + 1, c); return true;
        default: break;
        }
        // Numbers take digits, one decimal comma and the minus sign.
        if (c >= 0 && numerica(op_.columnas[static_cast<std::size_t>(c)].tipo) && !k->text().isEmpty() &&
            k->text().at(0).isPrint()) {
            QChar ch = k->text().at(0);
            if (ch == '.') ch = ',';
            if (!(ch.isDigit() || ch == '-' || (ch == ',' && !editor_->text().contains(','))))
                return true;
            if (ch != k->text().at(0)) {
                editor_->insert(QString(ch));
                emit cambiado();
                return true;
            }
        }
        return false;
    }
    if (o == grid_) {
        const bool mod = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (!mod && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !(key == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier))) {
            edita_celda(k->text());
            return true;
        }
        if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            edita_celda({});
            return true;
        }
    }
    return false;
}

}  // namespace tarnex
