#pragma once

#include <QDialog>
#include <memory>

namespace tarnex {

class ACPRibbon;
class BaseDatos;
class FichaEmpresa;

// Creates a company file from the template "MODELO.MDB", whose own row it shows and may change.
class frmNuevaEmpresa : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida READ altaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta MEMBER creando_alta_)
    Q_PROPERTY(QString CodigoBusqueda MEMBER codigo_busqueda_)
    // The file of the company made in this window, read back after it closes; empty when none.
    Q_PROPERTY(QString FicheroCreado READ ficheroCreado)
public:
    explicit frmNuevaEmpresa(QWidget* padre = nullptr);

    QString altaRapida() const { return alta_rapida_; }
    void setAltaRapida(const QString& c) { alta_rapida_ = c; }
    QString ficheroCreado() const { return fichero_creado_; }

    Q_INVOKABLE void crear();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void limpia_todo();

    ACPRibbon* ribbon() const { return ACPRibbon1; }
    bool creando() const { return creando_; }
    bool modificado() const { return modificado_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void muestra_registro();
    void empieza_alta();
    bool pregunta_guardar();
    void cambio();

    ACPRibbon* ACPRibbon1 = nullptr;
    FichaEmpresa* ficha_ = nullptr;
    QString alta_rapida_, codigo_busqueda_, fichero_creado_;
    int creando_alta_ = 0;
    bool creando_ = false, modificado_ = false, cargada_ = false, con_fila_ = false;
    bool alta_hecha_ = false;
};

}  // namespace tarnex
