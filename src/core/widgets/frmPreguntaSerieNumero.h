#pragma once

#include "core/widgets/VentanaPregunta.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace tarnex {

// The small modal window that asks for the series and number of a new document. Its caption is
// the document kind: the number is checked against the header table "Cabecera " + caption, a
// series left proposes its next free counter and a number already taken is refused with the next
// free one. One new instance per question: set `pregunta`, `titulo`, `defecto1` and `defecto2` by
// name, show it modally, then read `Eleccion`, `Resultado1` and `Resultado2`.
class frmPreguntaSerieNumero : public VentanaPregunta {
    Q_OBJECT
    Q_PROPERTY(QString defecto1 READ defecto1 WRITE setDefecto1)
    Q_PROPERTY(QString defecto2 READ defecto2 WRITE setDefecto2)
    Q_PROPERTY(QString Resultado2 READ Resultado2)

public:
    static inline const QString Nombre = QStringLiteral("frmPreguntaSerieNumero");

    explicit frmPreguntaSerieNumero(QWidget* padre = nullptr);

    QString defecto1() const { return defecto1_; }
    void setDefecto1(const QString& d) { defecto1_ = d; }
    QString defecto2() const { return defecto2_; }
    void setDefecto2(const QString& d) { defecto2_ = d; }
    QString Resultado2() const { return resultado2_; }

public slots:
    void reject() override;

protected:
    void limpia_respuestas() override;
    void pon_defectos() override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString tabla() const;
    void texRespuesta1_LostFocus();
    void texRespuesta2_LostFocus();
    void btnAceptar_Click();

    QLineEdit* texRespuesta1;
    QLabel* etiCampo0;
    QLineEdit* texRespuesta2;

    QString defecto1_, defecto2_, resultado2_;
    bool validando_ = false;
};

}  // namespace tarnex
