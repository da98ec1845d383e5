#pragma once

// The edit box that grids of the program open over a cell: a typed character or F2, Enter or a
// double click opens it on the current cell; Enter writes the text and moves on to the next
// editable column, Up and Down write it and move to the line above or below, Escape drops it,
// and moving to another cell writes it. Number columns take digits, the minus sign and one
// decimal comma (a point is taken as the comma). The grid's owner decides, through the hooks,
// which columns are edited, how long their texts are and whether a text is accepted.

#include "ui/controls/rejilla/CajaCelda.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QTableWidget;

namespace tarnex {

class EditorCelda : public QObject {
    Q_OBJECT
public:
    // The box is named `nombre` (its accessible name is "Texto de la celda" unless the shape
    // gives another) and lives over the grid's cells; the grid and the box get its key filter.
    EditorCelda(QTableWidget* rejilla, const QString& nombre, CajaCelda::Forma forma = {});

    QLineEdit* caja() const { return caja_->caja(); }
    CajaCelda& caja_celda() const { return *caja_; }
    QTableWidget* rejilla() const { return rejilla_; }
    bool abierto() const;
    int fila() const { return fila_; }
    int columna() const { return columna_; }

    // Opens the box on the current cell with the typed text, or with the cell's text when
    // `tecleado` is empty.
    void edita(const QString& tecleado = {});
    // Writes an open box into its cell; false when the text is refused (the box stays open and
    // keeps the focus).
    bool escribe();
    // Closes the box without writing it; the grid takes the focus back unless told otherwise.
    void oculta(bool devuelve_foco = true);
    // Writes the box and, when it was accepted, closes it and makes (fila, columna) current.
    void mueve_a(int fila, int columna);

    // Hooks; each has a default.
    // Columns that open the box (every one).
    std::function<bool(int columna)> editable;
    // Most characters of a column (no limit).
    std::function<int(int columna)> largo;
    // Columns that take only a number (none).
    std::function<bool(int columna)> numerica;
    // The text a column stores for the typed one, or nothing when it is refused; the hook tells
    // the user why (every text as typed).
    std::function<std::optional<QString>(int columna, const QString& texto)> valida;
    // What a key pressed on the grid does: nothing (it is left to the grid and the window), open
    // the box with the cell's text (an empty text), or open it with the text typed.
    std::function<std::optional<QString>(const QKeyEvent& tecla)> apertura = apertura_corriente;
    // Run after Enter in the last editable column has written and closed the box.
    std::function<void()> tras_ultima_columna;
    // Enter handled by the owner: true when it wrote the text itself (the box then closes);
    // false leaves Enter to the box's own rule.
    std::function<bool(int fila, int columna, const QString& texto)> al_intro;
    // Columns whose text is written only by Enter: moving to another cell drops it (none).
    std::function<bool(int columna)> solo_con_intro;
    // Opening the box with a typed text counts as an edit even when it equals the cell's text.
    bool edita_aunque_igual = true;

    // A printable character without Ctrl or Alt opens the box with it; F2 and Enter open it on
    // the cell's text.
    static std::optional<QString> apertura_corriente(const QKeyEvent& tecla);

signals:
    // The user changed the text of the box.
    void editado();
    // A cell was written from the box.
    void celda_escrita(int fila, int columna);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool tecla_caja(QKeyEvent* k);
    int siguiente_editable(int columna) const;

    QTableWidget* rejilla_;
    CajaCelda* caja_;
    int fila_ = -1, columna_ = -1;
};

}  // namespace tarnex
