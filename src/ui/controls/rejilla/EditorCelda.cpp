/*
 * Turns keys and double clicks on a table into edits of its current cell through one box. The row
 * and column being edited are kept apart from the table's current cell, so the text still reaches
 * the right cell after the current one has changed. Key presses in the box go through one handler,
 * which writes, moves, drops the text or filters the character. A refused text keeps the box open
 * on its cell.
 */
#include "ui/controls/rejilla/EditorCelda.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace tarnex {

EditorCelda::EditorCelda(QTableWidget* rejilla, const QString& nombre, CajaCelda::Forma forma)
    : QObject(rejilla), rejilla_(rejilla) {
    forma.nombre = nombre;
    if (forma.accesible.isEmpty()) forma.accesible = QStringLiteral("Texto de la celda");
    caja_ = new CajaCelda(rejilla_->viewport(), forma);
    connect(rejilla_, &QTableWidget::cellDoubleClicked, this, [this] { edita(); });
    // Another cell while editing: the text goes into the cell it was editing.
    connect(rejilla_, &QTableWidget::currentCellChanged, this, [this] {
        if (!abierto()) return;
        if (solo_con_intro && solo_con_intro(columna_)) oculta();
        else if (escribe()) oculta();
    });
    connect(caja(), &QLineEdit::textEdited, this, &EditorCelda::editado);
    rejilla_->installEventFilter(this);
    caja()->installEventFilter(this);
}

bool EditorCelda::abierto() const {
    return caja_->abierta();
}

std::optional<QString> EditorCelda::apertura_corriente(const QKeyEvent& tecla) {
    const bool modificada = tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Enter carries a text too, but a control character, so it fails this test and is recognised
    // by its key below.
    if (!modificada && !tecla.text().isEmpty() && tecla.text().at(0).isPrint()) return tecla.text();
    const int key = tecla.key();
    if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) return QString();
    return std::nullopt;
}

void EditorCelda::edita(const QString& tecleado) {
    const int f = rejilla_->currentRow(), c = rejilla_->currentColumn();
    if (f < 0 || c < 0 || !rejilla_->isEnabled() || (editable && !editable(c))) return;
    const QTableWidgetItem* item = rejilla_->item(f, c);
    const QString celda = item ? item->text() : QString();
    fila_ = f;
    columna_ = c;
    // A typed character replaces the cell's text.
    caja_->abre(rejilla_, rejilla_->model()->index(f, c), tecleado.isEmpty() ? celda : tecleado, -1,
                largo ? largo(c) : 0);
    // Setting the text from code does not emit textEdited, so a typed opening announces the edit
    // here. Typing 5 over a cell holding 5 counts only with edita_aunque_igual.
    if (!tecleado.isEmpty() && (edita_aunque_igual || caja()->text() != celda)) emit editado();
}

bool EditorCelda::escribe() {
    // No row being edited, or one removed meanwhile, counts as accepted: there is nothing to write
    // and the caller may close the box.
    if (fila_ < 0 || fila_ >= rejilla_->rowCount()) return true;
    QString texto = caja()->text();
    if (valida) {
        const std::optional<QString> aceptado = valida(columna_, texto);
        if (!aceptado) {
            caja()->setFocus();
            return false;
        }
        texto = *aceptado;
    }
    const int f = fila_, c = columna_;
    {
        // The table's own change signals stay quiet; celda_escrita tells of the write instead.
        const QSignalBlocker bloqueo(rejilla_);
        if (QTableWidgetItem* item = rejilla_->item(f, c)) item->setText(texto);
        else rejilla_->setItem(f, c, new QTableWidgetItem(texto));
    }
    emit celda_escrita(f, c);
    return true;
}

void EditorCelda::oculta(bool devuelve_foco) {
    fila_ = columna_ = -1;
    if (caja_->abierta()) {
        caja_->cierra();
        if (devuelve_foco) rejilla_->setFocus();
    }
}

void EditorCelda::mueve_a(int fila, int columna) {
    if (!escribe()) return;
    // Closed before the current cell changes, or the currentCellChanged handler would find the box
    // open and write the text a second time.
    oculta();
    rejilla_->setCurrentCell(std::clamp(fila, 0, rejilla_->rowCount() - 1),
                             std::clamp(columna, 0, rejilla_->columnCount() - 1));
    rejilla_->setFocus();
}

int EditorCelda::siguiente_editable(int columna) const {
    for (int c = columna + 1; c < rejilla_->columnCount(); ++c)
        if (!editable || editable(c)) return c;
    return -1;
}

bool EditorCelda::tecla_caja(QKeyEvent* k) {
    const int f = fila_, c = columna_;
    switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (al_intro && al_intro(f, c, caja()->text())) {
                // The owner may have moved the focus, so the grid does not take it back.
                if (abierto()) oculta(false);
                return true;
            }
            const int siguiente = siguiente_editable(c);
            if (siguiente >= 0) {
                mueve_a(f, siguiente);
            } else {
                // The last editable column writes and stays.
                mueve_a(f, c);
                if (!abierto() && tras_ultima_columna) tras_ultima_columna();
            }
            return true;
        }
        case Qt::Key_Escape:
            oculta();
            return true;
        case Qt::Key_Up:
            // In the first row the target -1 is clamped to 0, so the text is written and the same
            // cell stays current.
            mueve_a(f - 1, c);
            return true;
        case Qt::Key_Down:
            mueve_a(f + 1, c);
            return true;
        default:
            break;
    }
    // With 12,5 in the box a typed point becomes a second comma and is swallowed; with 12 it goes
    // in as a comma.
    if (c >= 0 && numerica && numerica(c) && !k->text().isEmpty() && k->text().at(0).isPrint()) {
        QChar ch = k->text().at(0);
        if (ch == u'.') ch = u',';
        if (!(ch.isDigit() || ch == u'-' || (ch == u',' && !caja()->text().contains(u','))))
            return true;
        if (ch != k->text().at(0)) {
            caja()->insert(QString(ch));
            emit editado();
            return true;
        }
    }
    return false;
}

bool EditorCelda::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (objeto == caja()) return tecla_caja(k);
    if (objeto == rejilla_ && apertura) {
        const std::optional<QString> texto = apertura(*k);
        if (!texto) return false;
        // The key is taken even when edita opens nothing, as on a column that is not editable.
        edita(*texto);
        return true;
    }
    return false;
}

}  // namespace tarnex
