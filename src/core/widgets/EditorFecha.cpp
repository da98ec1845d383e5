#include "core/widgets/EditorFecha.h"

#include "core/base/Mensajes.h"
#include "core/text/FechasHoras.h"
#include "core/text/Formato.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarnex {

namespace {

// What may stand in a date on its way to being typed: digits, separators and the letters of a
// month's name.
bool puede_ser_fecha(const QString& texto) {
    if (texto.size() > 30) return false;
    for (const QChar c : texto)
        if (!c.isDigit() && !c.isLetter() && c != u'-' && c != u'/' && c != u'.' && c != u' ') return false;
    return true;
}

}  // namespace

EditorFecha::EditorFecha(QWidget* parent) : QDateEdit(parent) {
    // A wrong text is corrected by the user, told by the message; never replaced behind them.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The date is read once it is typed whole: "3" on its way to "3/1/27" is no date to take.
    setKeyboardTracking(false);
    // Qt's date edit follows the cursor part by part and puts back the text of a part it cannot
    // read yet; here the text is free until the whole date is read.
    QObject::disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
}

std::optional<QDate> EditorFecha::lee(const QString& texto) {
    const CampoRevisado r = revisa_fecha(texto.trimmed());
    if (!r.valido || r.texto.isEmpty()) return std::nullopt;
    const QDate d = a_fecha(r.texto);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QValidator::State EditorFecha::validate(QString& texto, int& /*posicion*/) const {
    if (const auto d = lee(texto); d && *d >= minimumDate() && *d <= maximumDate()) return QValidator::Acceptable;
    return puede_ser_fecha(texto) ? QValidator::Intermediate : QValidator::Invalid;
}

void EditorFecha::fixup(QString& texto) const {
    if (const auto d = lee(texto)) texto = d->toString(displayFormat());
}

QDateTime EditorFecha::dateTimeFromText(const QString& texto) const {
    const auto d = lee(texto);
    if (!d) return dateTime();
    // The day's start in the spec the edit keeps its value in (Qt's date edit keeps UTC): a
    // local midnight would be the day before in UTC east of Greenwich.
    const QDateTime actual = dateTime();
    return d->startOfDay(actual.timeSpec(), actual.offsetFromUtc());
}

bool EditorFecha::admite_texto() {
    const QString texto = lineEdit()->text();
    if (const auto d = lee(texto); d && *d >= minimumDate() && *d <= maximumDate()) return true;
    if (avisando_) return false;
    avisando_ = true;
    MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion,
           window() ? window()->windowTitle() : QString());
    avisando_ = false;
    setFocus();
    return false;
}

void EditorFecha::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        // The arrows step the date as Qt's own edit does.
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QDateEdit::keyPressEvent(e);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!admite_texto()) return;
            break;
        default:
            break;
    }
    // Typed as text: the whole date is read when the edit is left, not part by part.
    QAbstractSpinBox::keyPressEvent(e);
}

void EditorFecha::focusInEvent(QFocusEvent* e) {
    // Not Qt's date edit's own, which writes the last date over the text: a refused text comes
    // back with the focus for correction. What is typed replaces the whole text.
    QAbstractSpinBox::focusInEvent(e);
    lineEdit()->selectAll();
}

void EditorFecha::focusOutEvent(QFocusEvent* e) {
    // The message itself takes the focus: the text stays as typed.
    if (avisando_) return;
    // Another window or the calendar coming up is no leaving of the field.
    const bool sale = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (sale && !admite_texto()) return;
    QDateEdit::focusOutEvent(e);
}

bool EditorFecha::focusNextPrevChild(bool siguiente) {
    // Tab leaves the edit, as it leaves every other field, rather than walking its parts.
    return QAbstractSpinBox::focusNextPrevChild(siguiente);
}

}  // namespace tarnex
