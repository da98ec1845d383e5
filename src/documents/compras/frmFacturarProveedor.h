#pragma once

// "Registrar Albaranes de un Proveedor": one new purchase invoice for a supplier out of that
// supplier's pending delivery notes, with its payments planned from the total. The window only
// creates: after a register it empties itself and waits for the next "&Añadir". What it writes
// and sums is RegistroAlbaranesCompra's.

#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace Ui {
class frmFacturarProveedor;
}

namespace tarnex {

class ACPRibbon;

class frmFacturarProveedor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)

public:
    explicit frmFacturarProveedor(QWidget* padre = nullptr);
    ~frmFacturarProveedor() override;

    QString NombreDocumento = QStringLiteral("Facturas de Compra");

    // Ribbon commands and the move buttons.
    Q_INVOKABLE void anadir();
    Q_INVOKABLE bool registrar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void agregar();
    Q_INVOKABLE void agregar_todos();
    Q_INVOKABLE void quitar();
    Q_INVOKABLE void quitar_todos();

    bool creando() const { return creando_; }
    bool cambiado() const { return cambiado_; }
    ACPRibbon* ribbon() const { return ribbon_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void construye_ribbon();
    void configura_listas();
    void limpia_documento();
    void vacia_listas();
    void habilita(bool si);
    void marca_cambio();
    void sale_campo(int indice);
    void sale_proveedor();
    void busca(int indice);
    void mueve(QTableWidget* origen, QTableWidget* destino);
    void refresca();
    void calcula_totales();
    void calcula_pagos();
    void abre_albaran(QTableWidget* g);
    void muestra_numero_tomado(const ResultadoDocumento& r);
    RegistroFactura pantalla() const;
    QLineEdit* campo(int i) const { return bdCampo_.at(i); }

    std::unique_ptr<Ui::frmFacturarProveedor> ui_;
    ACPRibbon* ribbon_ = nullptr;
    std::map<int, QLineEdit*> bdCampo_;
    std::map<int, QLabel*> etiCampo_, etiNombre_, etiImportes_;
    std::map<int, QToolButton*> btnBuscar_;
    QPlainTextEdit* observaciones_ = nullptr;
    QTableWidget* disponibles_ = nullptr;
    QTableWidget* seleccionados_ = nullptr;
    QTreeWidget* lvPagos_ = nullptr;
    QComboBox* comPortes_ = nullptr;

    TotalesAlbaranes totales_;
    std::vector<FilaPagoCompra> pagos_;
    QString texto_moneda_;
    bool creando_ = false;
    bool cambiado_ = false;
    bool rellenando_ = false;  // the window's own writes mark nothing changed
};

void registra_ventana_facturar_proveedor();

}  // namespace tarnex
