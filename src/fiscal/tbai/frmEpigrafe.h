#pragma once

// The activity heading master: the table `Epigrafes` that articles point to and that the
// Bizkaia LROE batches quote. Record fields and list side by side; every command is one
// transaction; a heading that an article uses stays.

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace tarnex {

class ACPRibbon;

class frmEpigrafe : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida READ AltaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta READ CreandoAlta WRITE setCreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)

public:
    explicit frmEpigrafe(QWidget* padre = nullptr);

    QString AltaRapida() const { return alta_rapida_; }
    void setAltaRapida(const QString& v) { alta_rapida_ = v; alta_pendiente_ = !v.isEmpty(); }
    int CreandoAlta() const { return creando_alta_; }
    void setCreandoAlta(int v) { creando_alta_ = v; }
    QString CodigoBusqueda() const { return codigo_busqueda_; }
    void setCodigoBusqueda(const QString& v) { codigo_busqueda_ = v; busqueda_pendiente_ = !v.isEmpty(); }

    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void anadir();
    Q_INVOKABLE void eliminar();
    Q_INVOKABLE void primero();
    Q_INVOKABLE void anterior();
    Q_INVOKABLE void siguiente();
    Q_INVOKABLE void ultimo();
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void buscar();
    Q_INVOKABLE void duplicar();
    Q_INVOKABLE void salir();

    // The code shown (0 when none).
    qint32 codigo_mostrado() const { return actual_; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void activacion();
    void muestra(qint32 codigo);
    void muestra_vacio();
    void carga_lista();
    void actualiza_lista(qint32 codigo, const QString& descripcion);
    bool pregunta_guardar();   // true: the caller stops
    bool campos_obligatorios();
    qint32 siguiente_codigo();
    bool existe(qint32 codigo);
    void mueve(const QString& orden, const QString& comparacion);
    void marca_cambio();
    void modo_edicion(bool activo);
    void boton(const QString& caption);

    ACPRibbon* ribbon_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    QLineEdit* epigrafe_ = nullptr;
    QPlainTextEdit* descripcion_ = nullptr;
    QTreeWidget* lista_ = nullptr;
    QString alta_rapida_, codigo_busqueda_;
    int creando_alta_ = 0;
    bool alta_pendiente_ = false, busqueda_pendiente_ = false;
    bool cambio_ = false, anadiendo_ = false, mostrando_ = false, cargado_ = false;
    qint32 actual_ = 0;
};

}  // namespace tarnex
