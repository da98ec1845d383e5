#pragma once

// The date edit of every form: a QDateEdit that reads what is typed into it as the program's date
// fields read it (day, month, year with "-", "/", "." or blanks between them, a two-digit year,
// six or eight digits without separators), instead of Qt's section by section entry, which took
// "3/1/27" as another day. A text that is no date is told ("Fecha incorrecta.") and stays in the
// edit for correction. The arrows still step the date.

#include <QDateEdit>

#include <optional>

namespace tarnex {

class EditorFecha : public QDateEdit {
    Q_OBJECT
public:
    explicit EditorFecha(QWidget* parent = nullptr);

    // The date a typed text stands for, read as the date fields read it; none when it is no date.
    static std::optional<QDate> lee(const QString& texto);

protected:
    QValidator::State validate(QString& texto, int& posicion) const override;
    void fixup(QString& texto) const override;
    QDateTime dateTimeFromText(const QString& texto) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    // The text shown is a date in range, or empty of meaning: else the message, and false.
    bool admite_texto();

    bool avisando_ = false;
};

}  // namespace tarnex
