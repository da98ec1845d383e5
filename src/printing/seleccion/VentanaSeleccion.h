#pragma once

// The part the two print selections share: the format box, the four selection modes with their
// range rows and search, the checked list with its refresh, marking and sorting, and the keys
// (F5 refreshes, Enter moves on, Esc closes). Each window adds its outputs.

#include "printing/seleccion/SeleccionRegistros.h"

#include "core/widgets/ModeloTabla.h"
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class QVBoxLayout;

namespace Ui {
class VentanaSeleccion;
}

namespace tarnex::seleccion {

// The rows of a selection list with their check boxes. A column marked as a total is filled when
// a view first shows it.
class ModeloSeleccion : public ModeloTabla {
    Q_OBJECT
public:
    using Total = std::function<QString(const QString& numero)>;

    explicit ModeloSeleccion(QObject* padre = nullptr);

    void fija_columnas(const QStringList& titulos, const QList<int>& a_la_derecha);
    void fija_filas(std::vector<Fila> filas, Total total = {});
    const std::vector<Fila>& filas() const { return filas_; }
    void marca_todas(bool marcada);
    // Replaces the further column `k` (0 the first after the number) of a row.
    void fija_columna(int fila, int k, const QString& texto);
    // Numbers of the checked rows, in list order.
    QStringList marcadas() const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    // By the column's text, as the list shows it.
    void sort(int columna, Qt::SortOrder orden) override;

private:
    QString texto(int fila, int columna) const;

    QStringList titulos_;
    QList<int> derecha_;
    mutable std::vector<Fila> filas_;
    Total total_;
};

class VentanaSeleccion : public QDialog {
    Q_OBJECT
public:
    explicit VentanaSeleccion(QWidget* padre = nullptr);
    ~VentanaSeleccion() override;

    // The state the outputs read.
    Criterios criterios() const;
    ModeloSeleccion* modelo() const { return modelo_; }
    // The chosen format's code; none when the box is empty.
    std::optional<qint32> formato_elegido() const;
    // The checked numbers, in list order.
    QStringList marcadas() const { return modelo_->marcadas(); }

    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void marcar_todos();
    Q_INVOKABLE void desmarcar_todos();

    // Controls, by their names.
    QComboBox* comFormato = nullptr;
    QPushButton* btnFormato = nullptr;
    QRadioButton *optActual = nullptr, *optTodos = nullptr, *optSeleccion = nullptr,
                 *optBusqueda = nullptr;
    QGroupBox* frameSeleccion = nullptr;
    QCheckBox* chkSeleccion[2] = {};
    QComboBox* comCampoSeleccion[2] = {};
    QLabel* etiDesde[2] = {};
    QLabel* etiHasta[2] = {};
    QLineEdit* texDesde[2] = {};
    QLineEdit* texHasta[2] = {};
    QGroupBox* frameBusqueda = nullptr;
    QComboBox* comCampoBusqueda = nullptr;
    QLineEdit* texBusqueda = nullptr;
    QRadioButton *optBusEmpieza = nullptr, *optBusContiene = nullptr, *optBusTermina = nullptr;
    QCheckBox* chkBusMayusculas = nullptr;
    QLabel* etiLista = nullptr;   // etiCampo(1)
    QTreeView* lvRegistros = nullptr;
    QPushButton *btnActualizar = nullptr, *btnMarcar = nullptr, *btnDesmarcar = nullptr;
    QPushButton* btnSalir = nullptr;

protected:
    // Fills the list for the chosen mode.
    virtual void actualiza_lista() = 0;
    // The first load, once, when the window is first shown.
    virtual void carga() = 0;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Pieces for the windows' loads.
    void aplica_rotulos(const Rotulos& r);
    void carga_formatos(const Formatos& f);
    void carga_campos(const QString& tabla);
    // A button of the output row.
    QPushButton* boton_salida(const QString& nombre, const QString& texto);
    // Extra controls beside the format box (the copies of the document window).
    QHBoxLayout* fila_formato() const { return filaFormato_; }
    // The row of the output buttons (the label windows put the sheet's start position there).
    QHBoxLayout* fila_salidas() const { return filaSalidas_; }
    // Runs the list refresh with the wait message for every mode but the current record.
    void refresca(const QString& espera, const std::function<void()>& llena);
    void ajusta_columnas(const QList<int>& anchos_twips);
    // Opens the chosen format in its designer window (by name), for a user holding the
    // format designer's right.
    void abre_disenador_formato(const QString& ventana);

    bool cargada_ = false;

private:
    void colorea();
    void modo_cambiado();
    void ensancha_columnas();
    void rango_cambiado(int i);

    ModeloSeleccion* modelo_ = nullptr;
    std::unique_ptr<Ui::VentanaSeleccion> ui_;
    QHBoxLayout* filaFormato_ = nullptr;
    QHBoxLayout* filaSalidas_ = nullptr;
    QList<int> anchos_;
};

}  // namespace tarnex::seleccion
