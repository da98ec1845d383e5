#pragma once

#include "admin/escritorio/AgendaDia.h"

#include <QDate>
#include <QWidget>
#include <memory>

class QCalendarWidget;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace Ui {
class frmUtiAgenda;
}

namespace tarnex {

class ACPRibbon;
class EditorCelda;

// The day planner: one column per employee in quarter hours from 8:00 to 22:00 and the day's
// tasks. A day is stored whole when the user leaves it or closes the window.
class frmUtiAgenda : public QWidget {
    Q_OBJECT
public:
    explicit frmUtiAgenda(QWidget* padre = nullptr);
    ~frmUtiAgenda() override;

    Q_INVOKABLE void salir();
    Q_INVOKABLE void nueva_tarea();
    Q_INVOKABLE void borra_tarea(int fila = 0);
    Q_INVOKABLE void imprime_agenda();
    Q_INVOKABLE void imprime_tareas();
    Q_INVOKABLE void exporta_excel();
    Q_INVOKABLE void exporta_word();
    Q_INVOKABLE void exporta_texto();
    Q_INVOKABLE void exporta_web();

    // Moves to another day as the month view does: the day left is stored first; when that
    // fails the window stays on it. False when it stayed.
    bool cambia_dia(const QDate& dia);
    QDate dia_actual() const { return dia_; }
    // The day as the grids hold it (an open editor's text included in its own cell).
    DiaAgenda dia_en_pantalla();
    // The export file for an extension: the program folder, "agenda_" + the day.
    QString fichero_exportacion(const QString& extension) const;

    QTableWidget *gridAgenda = nullptr, *gridTareas = nullptr;
    QCalendarWidget* mvAgenda = nullptr;
    QLabel *etiFecha = nullptr, *etiTareas = nullptr;
    QPushButton *btnTareaNueva = nullptr, *btnTareaBorrar = nullptr, *btnTareaImprimir = nullptr;
    QProgressBar* pbImportar = nullptr;
    ACPRibbon* ACPRibbon1 = nullptr;
    EditorCelda *txtEdit = nullptr, *txtTareas = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void carga();
    void inicio_rejilla();
    void inicio_entradas();
    void muestra(const DiaAgenda& d);
    void muestra_dia();
    bool guarda();
    void importa_antigua();
    void pulsa_boton(const QString& rotulo);
    void pinta_tarea(int fila, bool blanca);
    void cierra_editores();

    std::unique_ptr<Ui::frmUtiAgenda> ui_;
    QVector<EmpleadoAgenda> empleados_;
    QDate dia_;
    bool cargada_ = false;
    bool activada_ = false;
    bool cerrada_ = false;
};

}  // namespace tarnex
