#pragma once

// "Facturar un cliente": the client's delivery notes not yet invoiced beside the notes the
// invoice holds; "Aceptar" writes the choice (GestionAlbaranes.h), the close box writes nothing.

#include <QString>
#include <QWidget>
#include <memory>

class QPushButton;
class QTableView;
class QTableWidget;

namespace Ui {
class frmGestionAlbaran;
}

namespace tarnex {

class frmGestionAlbaran : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString numeroFactura READ numeroFactura WRITE setNumeroFactura)
    Q_PROPERTY(int numeroCliente READ numeroCliente WRITE setNumeroCliente)

public:
    explicit frmGestionAlbaran(QWidget* padre = nullptr);
    ~frmGestionAlbaran() override;

    QString numeroFactura() const { return numero_factura_; }
    void setNumeroFactura(const QString& v) { numero_factura_ = v; }
    int numeroCliente() const { return numero_cliente_; }
    void setNumeroCliente(int v) { numero_cliente_ = v; }

    // Fills both lists once the properties are set (the first show does it); false when the
    // window may not work on that invoice, after telling the user.
    Q_INVOKABLE bool carga();
    Q_INVOKABLE void agregar();
    Q_INVOKABLE void agregar_todos();
    Q_INVOKABLE void quitar();
    Q_INVOKABLE void quitar_todos();
    Q_INVOKABLE void aceptar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The user's right and the invoice's state allow the change; otherwise the user is told.
    bool puede_cambiar();
    void mueve(QTableWidget* origen, QTableWidget* destino);
    void abre_albaran(int fila);

    std::unique_ptr<Ui::frmGestionAlbaran> ui_;
    QTableWidget* disponibles_ = nullptr;
    QTableWidget* seleccionados_ = nullptr;
    QString numero_factura_;
    int numero_cliente_ = 0;
    qint32 factura_ = 0;
    bool cargada_ = false;
};

void registra_ventana_gestion_albaran();

// The layout of a list of delivery notes (number, date, a hidden column, work, amount) shared by
// the windows that move notes between two lists, and the alignment of each column's cells.
void prepara_lista_albaranes(QTableWidget* g);
Qt::Alignment alineacion_albaran(int columna);
QString titulo_albaran(int columna);
// The same look for a view whose model gives the five columns.
void aspecto_lista_albaranes(QTableView* g);

}  // namespace tarnex
