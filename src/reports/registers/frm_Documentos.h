#pragma once

// Documents from templates for one client, supplier or employee: the templates of the record's
// table, made into PDFs in the record's document folder, viewed and mailed from here.

#include <memory>
#include <QDialog>
#include <QString>

namespace Ui {
class frm_Documentos;
}

namespace tarnex::informes {

class frm_Documentos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tabla READ Tabla WRITE setTabla)
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(QString UltimoPDF READ UltimoPDF)
public:
    explicit frm_Documentos(QWidget* parent = nullptr);
    ~frm_Documentos() override;

    QString Tabla() const { return Tabla_; }
    void setTabla(const QString& t) { Tabla_ = t; }
    QString Codigo() const { return Codigo_; }
    void setCodigo(const QString& c) { Codigo_ = c; }
    QString UltimoPDF() const { return UltimoPDF_; }

    // Builds the folders and fills both lists; runs once, when the window is first shown.
    void Form_Load();
    Q_INVOKABLE void cargarRegistros();
    void cargarDocumentos();

    void cmdProcesar_Click();
    void btnAgregarPlantilla_Click();
    void btnVerPDF_Click();     // the selected document of the second tab
    void BtnEnviarMail_Click(); // likewise
    void btnPDF_Click();        // the document just made
    void btnEmail_Click();      // likewise

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::frm_Documentos> ui;
    QString seleccionado() const;
    void envia(const QString& fichero);
    QString Tabla_, Codigo_, UltimoPDF_;
    QString CarpetaPlantillas, CarpetaTemporal, CarpetaDocumentos;
    QString etiqueta_;
    bool cargada_ = false;
    bool generando_ = false;
};

}  // namespace tarnex::informes
