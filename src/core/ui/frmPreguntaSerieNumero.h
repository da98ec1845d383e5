#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnex {

// The small modal window that asks for the series and number of a new document. Its caption is
// the document kind: the number is checked against the header table "Cabecera " + caption, a
// series left proposes its next free counter and a number already taken is refused with the next
// free one. One new instance per question: set `pregunta`, `titulo`, `defecto1` and `defecto2` by
// name, show it modally, then read `Eleccion`, `Resultado1` and `Resultado2`.
class frmPreguntaSerieNumero : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString pregunta READ pregunta WRITE setPregunta)
    Q_PROPERTY(QString titulo READ titulo WRITE setTitulo)
    Q_PROPERTY(QString defecto1 READ defecto1 WRITE setDefecto1)
    Q_PROPERTY(QString defecto2 READ defecto2 WRITE setDefecto2)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
    Q_PROPERTY(QString Resultado2 READ Resultado2)
    Q_PROPERTY(bool Eleccion READ Eleccion)

public:
    static inline const QString Nombre = QStringLiteral("frmPreguntaSerieNumero");

    explicit frmPreguntaSerieNumero(QWidget* padre = nullptr);

    QString pregunta() const { return pregunta_; }
    void setPregunta(const QString& p) { pregunta_ = p; }
    QString titulo() const { return titulo_; }
    void setTitulo(const QString& t) { titulo_ = t; }
    QString defecto1() const { return defecto1_; }
    void setDefecto1(const QString& d) { defecto1_ = d; }
    QString defecto2() const { return defecto2_; }
    void setDefecto2(const QString& d) { defecto2_ = d; }
    QString Resultado1() const { return resultado1_; }
    QString Resultado2() const { return resultado2_; }
    bool Eleccion() const { return eleccion_; }

    Q_INVOKABLE void limpia_todo();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void carga();
    QString tabla() const;
    void texRespuesta1_LostFocus();
    void texRespuesta2_LostFocus();
    void btnAceptar_Click();

    QLabel* etiPregunta;
    QLineEdit* texRespuesta1;
    QLabel* etiCampo0;
    QLineEdit* texRespuesta2;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

    QString pregunta_, titulo_, defecto1_, defecto2_, resultado1_, resultado2_;
    bool eleccion_ = false;
    bool cargado_ = false;
    bool carga_intentada_ = false;
    bool validando_ = false;
};

}  // namespace tarnex
