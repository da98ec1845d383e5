#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace Ui {
class VentanaPregunta;
}

namespace tarnex {

// What every small modal prompt window shares: the question label over the window's own answer
// boxes, "&Aceptar" and "&Cancelar" under them, the load on first show (centred, cleared, filled
// from `pregunta`, `titulo` and the window's defaults) and the repaint on activation. A window
// whose load failed closes as soon as it is activated. One new instance per question: set the
// properties by name, show it modally, then read `Eleccion` and `Resultado1`.
class VentanaPregunta : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString pregunta READ pregunta WRITE setPregunta)
    Q_PROPERTY(QString titulo READ titulo WRITE setTitulo)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
    Q_PROPERTY(bool Eleccion READ Eleccion)

public:
    QString pregunta() const { return pregunta_; }
    void setPregunta(const QString& p) { pregunta_ = p; }
    QString titulo() const { return titulo_; }
    void setTitulo(const QString& t) { titulo_ = t; }
    QString Resultado1() const { return resultado1_; }
    bool Eleccion() const { return eleccion_; }

    ~VentanaPregunta() override;

    Q_INVOKABLE void limpia_todo();

public slots:
    void reject() override;

protected:
    // `nombre` is the registered name, `rotulo` the caption until the window loads.
    VentanaPregunta(const QString& nombre, const QString& rotulo, QWidget* padre);

    // The window's answer boxes, placed between the question and the buttons.
    void coloca_respuesta(QWidget* caja);
    void coloca_respuesta(QLayout* fila);

    virtual void limpia_respuestas() = 0;
    // Fills the answer boxes with the defaults given by name.
    virtual void pon_defectos() = 0;

    bool cargado() const { return cargado_; }
    // The answer taken: `Eleccion` true, the window closes.
    void acepta(const QString& resultado1);

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

    QLabel* etiPregunta;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

private:
    // Widest the window grows for a long line of the question.
    static constexpr int AnchoMaximo = 720;

    void carga();
    void ajusta_tamano();

    std::unique_ptr<Ui::VentanaPregunta> ui_;
    QVBoxLayout* capa_;
    QString pregunta_, titulo_, resultado1_;
    bool eleccion_ = false;
    bool cargado_ = false;
    bool carga_intentada_ = false;
};

}  // namespace tarnex
