#pragma once

#include "printing/seleccion/VentanaSeleccion.h"

class QPushButton;

namespace tarnex::seleccion {

// Print selection of record cards (clients, suppliers, sales agents, employees, works,
// articles): the records and the card format to print, preview, save as PDF or mail.
class frmImprimirFicheros : public VentanaSeleccion {
    Q_OBJECT
    Q_PROPERTY(QString Tabla WRITE setTabla READ tabla)
    Q_PROPERTY(QString CodigoRegistro WRITE setCodigoRegistro READ codigoRegistro)
public:
    explicit frmImprimirFicheros(QWidget* padre = nullptr);

    void setTabla(const QString& t) { tabla_ = t; }
    QString tabla() const { return tabla_; }
    void setCodigoRegistro(const QString& c) { codigo_ = c; }
    QString codigoRegistro() const { return codigo_; }

    Q_INVOKABLE void editar_formato();

    QPushButton *btnImprimir = nullptr, *btnVer = nullptr, *btnPDF = nullptr, *btnCorreo = nullptr;

protected:
    void carga() override;
    void actualiza_lista() override;

private:
    QString tabla_, codigo_;
};

}  // namespace tarnex::seleccion
