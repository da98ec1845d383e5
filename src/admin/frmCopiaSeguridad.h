#pragma once

// Backups of the chosen companies into one ".ZIP" archive on request (in a chosen folder or the
// cloud-synchronised one) and the restore of chosen entries of such an archive.

#include <QWidget>

#include <memory>

namespace Ui {
class frmCopiaSeguridad;
}

namespace tarnex {

class ACPRibbon;
class ModeloTextos;

class frmCopiaSeguridad : public QWidget {
    Q_OBJECT
public:
    explicit frmCopiaSeguridad(QWidget* padre = nullptr);
    ~frmCopiaSeguridad() override;

    Q_INVOKABLE void hacer_copia();
    Q_INVOKABLE void copia_nube();
    Q_INVOKABLE void restaurar();
    Q_INVOKABLE void elegir_carpeta();
    Q_INVOKABLE void elegir_archivo();
    // Lists the archive named in the restore field.
    Q_INVOKABLE void lista_archivo();
    Q_INVOKABLE void salir();

    std::unique_ptr<Ui::frmCopiaSeguridad> ui;
    ACPRibbon* ACPRibbon1 = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void carga_empresas();
    // Empties the archive list and makes its six columns.
    void columnas_archivo();
    void marca_empresa_abierta();
    void anchos_empresas();
    // The name and ticks checks, then the question; true to go on.
    bool confirma_copia();
    void copia_en(const QString& carpeta);
    QStringList marcadas_empresas() const;
    QStringList marcadas_ficheros() const;
    // What the restored companies lack on this computer, as paragraphs after the closing message.
    QString avisos_tras_restaurar(const QStringList& nombres) const;

    ModeloTextos* empresas_ = nullptr;  // the company files, as lvEmpresas shows them
    ModeloTextos* ficheros_ = nullptr;  // the archive's entries, as lvFicheros shows them
    bool cargada_ = false;
    QString archivo_listado_;
};

}  // namespace tarnex
