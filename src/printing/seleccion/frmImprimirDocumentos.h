#pragma once

#include "printing/seleccion/VentanaSeleccion.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarnex::seleccion {

// Print selection of documents: the checked documents go to the chosen printer (each as many
// times as the copies say), into one PDF in "tmp" (signed when the company asks) that opens, or
// as that PDF to the e-mail composer addressed to their party.
class frmImprimirDocumentos : public VentanaSeleccion {
    Q_OBJECT
    Q_PROPERTY(QString Tabla WRITE setTabla READ tabla)
    Q_PROPERTY(QString CodigoRegistro WRITE setCodigoRegistro READ codigoRegistro)
public:
    explicit frmImprimirDocumentos(QWidget* padre = nullptr);

    void setTabla(const QString& t) { tabla_ = t; }
    QString tabla() const { return tabla_; }
    void setCodigoRegistro(const QString& c) { codigo_ = c; }
    QString codigoRegistro() const { return codigo_; }

    Q_INVOKABLE void imprimir();
    Q_INVOKABLE void crear_pdf();
    Q_INVOKABLE void correo();
    Q_INVOKABLE void editar_formato();

    QLineEdit* txtNCopias = nullptr;
    QCheckBox* chkCopias = nullptr;
    QPushButton *btnImprimir = nullptr, *btnPDF = nullptr, *btnCorreo = nullptr;

    // What prints one copy of one document (format, number); by default the printer engine on
    // the program's printer. Tests record the calls.
    using ImpresionDocumento = std::function<bool(qint32 formato, qint32 numero)>;
    static void fija_impresion(ImpresionDocumento f);

protected:
    void carga() override;
    void actualiza_lista() override;

private:
    void columnas();
    // Writes the checked documents' PDF; the path of the file, empty when nothing was written.
    QString escribe_pdf();

    QString tabla_, codigo_;
};

}  // namespace tarnex::seleccion
