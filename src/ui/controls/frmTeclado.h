#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QLabel;
class QPushButton;
class QToolButton;

namespace tarnex {

// What the on-screen keyboard decides, without widgets: the entry line, the upper-case toggle and
// the result.
class LogicaTeclado {
public:
    // Mode "1" masked, "2" starts from `inicial`, anything else starts empty.
    void carga(const QString& modelo, const QString& inicial);
    // An on-screen key: lower case unless the toggle is on.
    void tecla_pantalla(const QString& caracter);
    // A character typed on the physical keyboard, as typed.
    void escribe(const QString& caracter) { entrada += caracter; }
    void borrar();
    void limpiar() { entrada.clear(); }
    void aceptar();
    void cancelar();
    QString enmascarada() const { return QString(entrada.size(), QLatin1Char('*')); }

    QString entrada;
    bool mayus = false;
    bool enmascarar = false;
    bool Eleccion = false;
    QString Resultado1;
    QString Resultado2;
};

// The on-screen keyboard "Teclado": a modal picker for touch screens. The caller sets `modelo`
// and `TextoInicial`, shows it modally and reads `Eleccion` and `Resultado1`.
class frmTeclado : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString modelo READ modelo WRITE setModelo)
    Q_PROPERTY(QString TextoInicial MEMBER texto_inicial_)
    Q_PROPERTY(QString Resultado1 READ Resultado1)
    Q_PROPERTY(QString Resultado2 READ Resultado2)
    Q_PROPERTY(bool Eleccion READ Eleccion)

public:
    explicit frmTeclado(QWidget* parent = nullptr);
    ~frmTeclado() override;

    QString modelo() const { return modelo_; }
    void setModelo(const QString& m) { modelo_ = m; }
    QString Resultado1() const { return logica_.Resultado1; }
    QString Resultado2() const { return logica_.Resultado2; }
    bool Eleccion() const { return logica_.Eleccion; }

    const LogicaTeclado& logica() const { return logica_; }
    // The key of index 0 to 46.
    QPushButton* tecla(int indice) const { return teclas_.value(indice); }

protected:
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void muestra_entrada();
    void acepta();

    QString modelo_;
    QString texto_inicial_;
    bool cargado_ = false;
    LogicaTeclado logica_;
    QLabel* etiNumero_ = nullptr;
    QLabel* etiContrasena_ = nullptr;
    QToolButton* mayus_ = nullptr;
    QVector<QPushButton*> teclas_;
};

}  // namespace tarnex
