#pragma once

// The box an edit opens over one cell of a grid: a line box laid on the cell, alone or held in
// the orange frame ("Pic1") that the document and designer grids show. It follows its cell while
// the grid scrolls, is resized or has its columns resized, and it is never smaller than its shape
// says. What the keys do and where the text goes is the owner's: this is only the box.

#include <QAbstractItemView>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace tarnex {

class CajaCelda : public QObject {
    Q_OBJECT
public:
    struct Forma {
        QString nombre;            // the box's objectName
        QString accesible;         // its accessible name
        bool marco = false;        // held in an orange frame named "Pic1"
        bool negrita = false;
        QSize minimo;              // pixels; the box is centred on its cell when taller
    };

    // The box lives in `capa` (a grid's viewport, or a window that edits several grids with one
    // box); it starts hidden.
    CajaCelda(QWidget* capa, const Forma& forma);

    QLineEdit* caja() const { return caja_; }
    // The frame, or nothing when the shape has none.
    QFrame* marco() const { return marco_; }
    QWidget* exterior() const;
    bool abierta() const;
    QAbstractItemView* vista() const { return vista_; }
    QModelIndex celda() const { return celda_; }
    void fija_minimo(QSize minimo) { forma_.minimo = minimo; }

    // Opens the box over `celda` of `vista` with `texto`, the cursor at `cursor` (past the end:
    // at the end) and at most `largo` characters (0: no limit), and gives it the focus.
    void abre(QAbstractItemView* vista, const QModelIndex& celda, const QString& texto,
              int cursor = -1, int largo = 0);
    // Hides the box; true when it had the focus (the owner then decides where the focus goes).
    bool cierra();
    // Lays the box over its cell again.
    void coloca();

    // Lays any control over a cell of a grid the same way (a list opened on a cell).
    static void coloca_sobre(QWidget* control, QAbstractItemView* vista, const QModelIndex& celda,
                             QSize minimo = {});

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void sigue(QAbstractItemView* vista);

    Forma forma_;
    QWidget* capa_;
    QFrame* marco_ = nullptr;
    QLineEdit* caja_ = nullptr;
    QPointer<QAbstractItemView> vista_;
    // The followed grid's viewport, kept apart: while the grid is being destroyed its viewport
    // still sends events, and the grid can no longer be asked for it.
    QPointer<QWidget> area_;
    QPersistentModelIndex celda_;
    QList<QMetaObject::Connection> seguimiento_;
};

}  // namespace tarnex
