#pragma once

#include "printing/seleccion/VentanaSeleccion.h"

#include <functional>

class QPushButton;

namespace tarnex::seleccion {

// Print selection of record cards (clients, suppliers, sales agents, employees, works,
// articles): the records and the card format to print, preview, save as PDF or mail. The
// checked records go in list order, a party by its number (000042 is 42), an article by its
// reference.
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

    Q_INVOKABLE void imprimir();
    Q_INVOKABLE void vista_previa();
    // The checked records as one PDF in the program folder, opened unless `abrir` is false; the
    // file's path, or the empty text when none was written.
    Q_INVOKABLE QString crear_pdf(bool abrir = true);
    // The same PDF handed to the e-mail composer, addressed to the one checked record's
    // `E-Mail` (no address for several records or for articles).
    Q_INVOKABLE void correo();
    Q_INVOKABLE void editar_formato();

    QPushButton *btnImprimir = nullptr, *btnVer = nullptr, *btnPDF = nullptr, *btnCorreo = nullptr;

    // What prints one card as one job (format, the record's key: a number, or an article's
    // reference); false when the job was refused, after the engine has said why. By default the
    // card engine on the program's printer. Tests record the calls.
    using ImpresionFicha = std::function<bool(qint32 formato, const QVariant& clave)>;
    static void fija_impresion(ImpresionFicha f);

protected:
    void carga() override;
    void actualiza_lista() override;

private:
    bool articulos() const { return tabla_ == QLatin1String("Articulos"); }
    // The key of a listed record as the engines take it.
    QVariant clave(const QString& texto) const;

    QString tabla_, codigo_;
};

}  // namespace tarnex::seleccion
