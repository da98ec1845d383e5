#pragma once

// The employees master window: one employee of [Empleados] in the record tab, the list of every
// employee beside it, the quick search, the time-clock key, and the analysis and annotations tabs.

#include "masters/common/VentanaTercero.h"
#include "masters/employees/LogicaEmpleados.h"

class QComboBox;

#include <functional>

namespace tarnex {

class frmEmpleados : public VentanaTercero {
    Q_OBJECT
public:
    explicit frmEmpleados(QWidget* parent = nullptr);

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void limpia_pestana_general();
    void calcula_estadisticas() override;
    void calcula_acumulados() override;
    void calcula_documentos() override;
    void abre_documento() override;
    // An option of cmbOpcionesEmpDetalle (1: labels).
    void opcion_detalle(int posicion);
    QString direccion_en_mapa() const;

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_pestana(int indice) const override;
    bool filtro_propio(QObject* objeto, QEvent* evento) override;
    void prepara_alta_rapida() override;

private:
    void construye();
    void carga_lista();

    // The statistics columns: one per work of [Obras] when the window opened.
    void columnas_estadisticas();

    // A tab page with the works list "Obra:" above it.
    QWidget* con_obra(QWidget* pagina, int indice, const std::function<void()>& al_cambiar);

    QComboBox* cmbOpcionesEmpDetalle = nullptr;
    QComboBox* comObra[2] = {nullptr, nullptr};
    QList<qint32> obras_;
};

}  // namespace tarnex
