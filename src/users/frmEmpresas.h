#pragma once

#include <QWidget>

class QTabWidget;

namespace tarnex {

class ACPRibbon;
class FichaEmpresa;

// The open company's own data; with AltaRapida, a new company made as a copy of the open one.
class frmEmpresas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida MEMBER alta_rapida_)
    Q_PROPERTY(int CreandoAlta MEMBER creando_alta_)
    Q_PROPERTY(QString CodigoBusqueda MEMBER codigo_busqueda_)
public:
    explicit frmEmpresas(QWidget* padre = nullptr);

    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void limpia_todo();

    ACPRibbon* ribbon() const { return ACPRibbon1; }
    bool anadiendo() const { return anadiendo_; }
    bool modificando() const { return modificando_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void muestra_registro();
    bool pregunta_guardar();
    void cambio();
    void limpia_figuras();

    ACPRibbon* ACPRibbon1 = nullptr;
    FichaEmpresa* ficha_ = nullptr;
    QTabWidget* pestanas_ = nullptr;
    QList<QWidget*> pestanas_figuras_;   // "&2. Estadísticas" and "&3. Acumulados"
    QString alta_rapida_, codigo_busqueda_;
    int creando_alta_ = 0;
    bool anadiendo_ = false, modificando_ = false, cargada_ = false, con_fila_ = false;
    bool alta_hecha_ = false;
};

}  // namespace tarnex
