#pragma once

// The general listing window: the fields, ranges, sorts and options of one table or report, the
// listing in a grid with its sums and count, printed, exported, saved as a custom listing, and the
// record of a row opened in its own window. What it decides lives in DefinicionListado and the
// query and row routines beside it; the window maps them to its controls.

#include "reports/comun/VentanaInforme.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/listados/RellenaListado.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTimer;

namespace Ui {
class frmListados;
}

namespace tarnex::informes {
class RejillaInforme;
}

namespace tarnex::listados {

class frmListados : public informes::VentanaInforme {
    Q_OBJECT
    Q_PROPERTY(QString Tabla READ tabla WRITE setTabla)
    Q_PROPERTY(QString tabla2 READ tabla2 WRITE setTabla2)
    Q_PROPERTY(qint32 modelo READ modelo WRITE setModelo)
    Q_PROPERTY(QString ficheropersonalizado READ ficheropersonalizado WRITE setFicheropersonalizado)
public:
    explicit frmListados(QWidget* parent = nullptr);
    ~frmListados() override;

    QString tabla() const { return def_.Tabla; }
    void setTabla(const QString& t) { def_.Tabla = t; }
    QString tabla2() const { return def_.tabla2; }
    void setTabla2(const QString& t) { def_.tabla2 = t; }
    qint32 modelo() const { return def_.modelo; }
    void setModelo(qint32 m) { def_.modelo = m; }
    QString ficheropersonalizado() const { return fichero_; }
    void setFicheropersonalizado(const QString& f) { fichero_ = f; }

    // Starts the listing: its rows are read a batch at a time from the event loop, shown as they
    // come, the bar following the records done; «Cancelar» or Escape stops it at once.
    Q_INVOKABLE void muestra_listado();
    Q_INVOKABLE void cancela_listado();
    bool en_marcha() const { return static_cast<bool>(marcha_); }
    Q_INVOKABLE void imprime_listado();
    Q_INVOKABLE void exporta_excel();
    Q_INVOKABLE void exporta_word();
    Q_INVOKABLE void exporta_texto();
    Q_INVOKABLE void exporta_web();
    Q_INVOKABLE void cambia_fuente();
    Q_INVOKABLE void guarda_listado_personalizado();
    Q_INVOKABLE void abre_detalle();
    // Saves the current choices into that file (the save dialog's answer).
    void guarda_en(const QString& ruta);
    // The choices as the controls hold them.
    DefinicionListado definicion() const;
    informes::RejillaInforme* rejilla() const;
    // The second title of the print: row 0 when it is on, else a blank.
    QString subtitulo() const;

    // The save dialog (tests script it): the proposed name in, the chosen path out (empty: cancel).
    static std::function<QString(QWidget*, const QString&)>& dialogo_guardar();

signals:
    void listado_terminado();

protected:
    void closeEvent(QCloseEvent* e) override;
    // The set-up of the table, the saved listing and the report.
    bool prepara() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void a_controles();
    struct Marcha;
    void llena_rejilla();
    void paso_listado();
    // The rows read so far into the grid.
    void vuelca();
    void agrega_filas();
    // The grid's columns from `desde` on widened to what the rows and titles measured so far ask.
    void ajusta_anchos(int desde = 0);
    // The titles left for after the first page, measured.
    void mide_titulos();
    void termina_listado();
    // Paints the window again if the listing's start held its paint back.
    void pinta_de_nuevo();
    void bloquea(bool si);
    void elige_campo_fila(int i);
    void cambia_fila(int i);
    void sale_de_caja(QLineEdit* caja, int i);
    void busca(int i, bool desde);
    void ordena_columna(int columna);

    std::unique_ptr<Ui::frmListados> ui;
    std::unique_ptr<Marcha> marcha_;
    QTimer* pasos_ = nullptr;
    bool sin_pintar_ = false;
    std::vector<QPointer<QWidget>> bloqueados_;
    DefinicionListado def_;
    QString fichero_;
    DefTabla definicion_tabla_;
    bool aplicando_ = false;
    QString destino_fecha_;
    int fila_fecha_ = 0;
    QCheckBox* chkSeleccion_[4]{};
    QComboBox* comSeleccion_[4]{};
    QLabel* etiDesde_[4]{};
    QLabel* etiHasta_[4]{};
    QLineEdit* txtDesde_[4]{};
    QLineEdit* txtHasta_[4]{};
    QToolButton* btnBusDesde_[3]{};
    QToolButton* btnBusHasta_[3]{};
    QLabel* etiCampo_[7]{};
};

}  // namespace tarnex::listados
