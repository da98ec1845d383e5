#pragma once

// The annotations tab of a master window: a grid of date and description lines edited in place,
// the add and delete buttons, and the print, spreadsheet and word-processor exports. Every edit,
// added or deleted line tells the window that the record changed.

#include "ui/dialogs/Anotaciones.h"

#include <QWidget>
#include <vector>

class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace tarnex {

class EditorCelda;

class RejillaAnotaciones : public QWidget {
    Q_OBJECT
public:
    explicit RejillaAnotaciones(QWidget* parent = nullptr);

    QTableWidget* rejilla() const { return gridAnotaciones; }
    void carga(const std::vector<LineaAnotacion>& lineas);
    // The data lines, blank ones included.
    std::vector<LineaAnotacion> lineas() const;
    void limpia();

    // Adds a blank line after the current one; removes the current line (the only line is
    // emptied instead).
    void anotacion_nueva();
    void anotacion_eliminar();
    // A description committed in the current line, cut into lines of at most 50 characters.
    void escribe_descripcion(int fila, const QString& texto);

    // `titulo` heads the print ("Cliente 12 - ACME"); `codigo` names the exported files.
    void imprime(const QString& titulo);
    void exporta_hoja(const QString& codigo);
    void exporta_documento(const QString& codigo);

    // Whether F5 in the tab adds a line (the suppliers and agents windows; clients keep F5 for
    // their own tabs).
    void fija_f5_anade(bool si) { f5_anade_ = si; }
    bool f5_anade() const { return f5_anade_; }

    // Colours of the alternate rows (0xBBGGRR).
    void fija_colores(qint32 ventana, qint32 datos);

signals:
    void cambiado();
    void imprimir();
    void exportar_hoja();
    void exportar_documento();

private:
    void pinta_fila(int fila, bool blanca);
    void item_cambiado(QTableWidgetItem* item);
    void corta_descripcion(int fila);

    QTableWidget* gridAnotaciones;
    EditorCelda* editor_ = nullptr;
    QToolButton* btnAnotaNuevo;
    QToolButton* btnAnotaEliminar;
    qint32 color_ventana_ = 0xFFFFFF;
    bool llenando_ = false;
    bool f5_anade_ = false;
};

}  // namespace tarnex
