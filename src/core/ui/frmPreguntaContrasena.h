#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnex {

// The small modal window that asks for one secret value (option, company and user passwords).
// Its registered name is "frmPreguntaContraseña". One new instance per question: set `pregunta`,
// `titulo` and `defecto` by name, show it modally, then read `Eleccion` and `Resultado1`.
class frmPreguntaContrasena : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString pregunta READ pregunta WRITE setPregunta)
    Q_PROPERTY(QString titulo READ titulo WRITE setTitulo)
    Q_PROPERTY(QString defecto READ defecto WRITE setDefecto)
    // Masks what is typed; on unless a caller asks for a plain value.
    Q_PROPERTY(bool oculto READ oculto WRITE setOculto)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
    Q_PROPERTY(bool Eleccion READ Eleccion)

public:
    static inline const QString Nombre = QStringLiteral("frmPreguntaContraseña");

    explicit frmPreguntaContrasena(QWidget* padre = nullptr);

    QString pregunta() const { return pregunta_; }
    void setPregunta(const QString& p) { pregunta_ = p; }
    QString titulo() const { return titulo_; }
    void setTitulo(const QString& t) { titulo_ = t; }
    QString defecto() const { return defecto_; }
    void setDefecto(const QString& d) { defecto_ = d; }
    bool oculto() const { return oculto_; }
    void setOculto(bool o);
    QString Resultado1() const { return resultado1_; }
    bool Eleccion() const { return eleccion_; }

    Q_INVOKABLE void limpia_todo();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void carga();
    void btnAceptar_Click();

    QLabel* etiPregunta;
    QLineEdit* texRespuesta;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

    QString pregunta_, titulo_, defecto_, resultado1_;
    bool oculto_ = true;
    bool eleccion_ = false;
    bool cargado_ = false;
    bool carga_intentada_ = false;
};

}  // namespace tarnex
