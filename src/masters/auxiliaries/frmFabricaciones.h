#pragma once

// The manufactures of composite articles: number, date, article, quantity, lot and expiry (while
// lots are asked for) and observations. A save or delete moves the stock in the record's own
// transaction; the window's keys are Ctrl combinations only.

#include "masters/common/VentanaCamposNumerados.h"

#include <memory>

class QToolButton;

namespace Ui {
class frmFabricaciones;
}

namespace tarnex {

EntidadMaestro entidad_fabricaciones();

class frmFabricaciones : public VentanaCamposNumerados {
    Q_OBJECT
public:
    // The record's boxes, by the number in their names (bdCampo0...).
    struct Campo {
        enum : int { Numero = 0, Fecha = 1, Articulo = 2, Cantidad = 3, Observaciones = 4, Lote = 5, Caducidad = 6 };
    };

    explicit frmFabricaciones(QWidget* parent = nullptr);
    ~frmFabricaciones() override;

    Q_INVOKABLE void orden();
    // A picture of this window goes to the printer.
    void imprimir() override;

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    QString nombre_en_pantalla() const override { return texto(Campo::Fecha); }
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_registro() const override { return campo(Campo::Fecha); }
    QString elige_codigo() override;
    void sale_campo(int indice) override;
    bool tecla_propia(QKeyEvent* e) override;
    bool escribe(bool nuevo) override;
    bool borra() override;
    QString nombre_log() const override { return QString(); }
    void ajusta_botones(std::vector<BotonRegistro>& b) override;
    void limpia_todo() override;

private:
    void busca_articulo();
    void muestra_mensajes(const QStringList& mensajes);

    std::unique_ptr<Ui::frmFabricaciones> ui_;
    QLabel* etiNombre2;
    QToolButton* btnBuscar2;
};

}  // namespace tarnex
