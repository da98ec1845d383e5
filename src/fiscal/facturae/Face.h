#pragma once

// The electronic invoice window: the public-body data of one sales invoice (each change stored
// at once in its header), the register of public bodies, the company's signing certificate,
// person type and tax code, and the command that writes the invoice's Facturae file.

#include <QDialog>
#include <QString>
#include <memory>

class QLineEdit;
class QLabel;

namespace Ui {
class Face;
}

namespace tarnex {

class Face : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Factura MEMBER Factura)
    Q_PROPERTY(QString TipoDocumento MEMBER TipoDocumento)

public:
    explicit Face(QWidget* padre = nullptr);
    ~Face() override;

    int Factura = 0;
    QString TipoDocumento = QStringLiteral("Facturas de Venta");

    // "&Gernerar Factura".
    Q_INVOKABLE void generar();
    Q_INVOKABLE void ver_carpeta();
    Q_INVOKABLE void descargar_autofirma();
    Q_INVOKABLE void recargar_certificados();
    Q_INVOKABLE void nuevo_organismo();
    Q_INVOKABLE void guardar_organismo();
    // The centre check of a code field (what leaving it does).
    void comprueba_organismo(QLineEdit* campo);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // False when the window cannot serve the invoice (it closes then).
    bool carga();
    void carga_cabecera();
    void conecta();
    void guarda(const QString& campo, const QVariant& valor);
    void recarga_organismos();
    void muestra_organismo(const QStringList& valores);
    QList<QLineEdit*> centros() const;
    QList<QLineEdit*> campos_organismo() const;
    QLabel* etiqueta_de(QLineEdit* centro) const;

    std::unique_ptr<Ui::Face> ui;
    bool cargado_ = false;
    bool cargando_ = false;       // values put in by the window itself store nothing
    bool moviendo_a_registro_ = false;
};

void registra_ventanas_facturae();

}  // namespace tarnex
