#pragma once

// Label printing for the records of a master table (clients, suppliers, sales agents,
// employees): one label for each checked record, on the printer or as an HTML sheet.

#include "printing/etiquetas/VentanaEtiquetas.h"

namespace tarnex::impresion {

class frmImprimirEtiquetas : public VentanaEtiquetas {
    Q_OBJECT
    Q_PROPERTY(QString Tabla WRITE setTabla READ Tabla)
    Q_PROPERTY(QString CodigoRegistro WRITE setCodigoRegistro READ CodigoRegistro)
public:
    explicit frmImprimirEtiquetas(QWidget* padre = nullptr);

    void setTabla(const QString& t) { tabla_ = t; }
    QString Tabla() const { return tabla_; }
    void setCodigoRegistro(const QString& c) { codigo_ = c; }
    QString CodigoRegistro() const { return codigo_; }

    // A code as the list shows it: a whole number of at least six digits ("7" gives "000007");
    // an empty or non-numeric text gives six zeros.
    static QString formatea_codigo(const QString& codigo);

protected:
    QString tabla() const override { return tabla_; }
    std::vector<Trabajo> trabajos() const override;
    void carga() override;
    void actualiza_lista() override;

private:
    QString tabla_;
};

}  // namespace tarnex::impresion
