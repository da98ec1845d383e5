#pragma once

// The picker that the line grids open on F4: an article's prices, discounts, lots in stock or
// serial numbers; the chosen row comes back in Resultado1 and Resultado2.

#include "ui/dialogs/TarifaDescuento.h"

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QToolButton;
class QTreeView;

namespace tarnex {

class ModeloTarifa;

class frmTarifaDescuento : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString modelo MEMBER modelo)
    Q_PROPERTY(QString RefArticulo MEMBER RefArticulo)
    Q_PROPERTY(qint32 CodCliente MEMBER CodCliente)
    Q_PROPERTY(qint32 GrupoProveedor MEMBER GrupoProveedor)
    Q_PROPERTY(QString Resultado1 READ resultado1)
    Q_PROPERTY(QString Resultado2 READ resultado2)
    Q_PROPERTY(bool Eleccion READ eleccion)

public:
    explicit frmTarifaDescuento(QWidget* padre = nullptr);
    ~frmTarifaDescuento() override;

    QString modelo, RefArticulo;
    qint32 CodCliente = 0;
    // A purchase line: the supplier's discount group, which the discount table lists instead of
    // the client's (-1: none given).
    qint32 GrupoProveedor = -1;

    QString resultado1() const { return Resultado1; }
    QString resultado2() const { return Resultado2; }
    bool eleccion() const { return Eleccion; }

    Q_INVOKABLE void Seleccionar();
    Q_INVOKABLE void Cancelar();
    // Reads the rows again (F5, every activation).
    Q_INVOKABLE void llena_lista();

    const tarifa::Lista& lista() const { return lista_; }
    const tarifa::OrdenColumnas* orden() const { return orden_.get(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void carga();
    void configura_columnas();
    void muestra_filas(int seleccionada);
    void ordena(int columna);
    void pinta_cabeceras();
    int fila_actual() const;
    QStringList titulos() const;

    QString Resultado1, Resultado2;
    bool Eleccion = false;

    bool cargado_ = false;
    bool desactivada_ = false;
    bool llenando_ = false;
    tarifa::Lista lista_;
    std::vector<tarifa::Columna> columnas_;
    std::unique_ptr<tarifa::OrdenColumnas> orden_;

    QTreeView* lvRegistros;
    ModeloTarifa* filas_;
    QCheckBox* Chk_Vendidos;
    QToolButton *btnSeleccionar, *btnCancelar;
};

}  // namespace tarnex
