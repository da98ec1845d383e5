#pragma once

#include "users/DatosEmpresa.h"

#include <QWidget>
#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tarnex {

// The company data fields of a window, laid out in two columns with the picture at the right;
// shared by the new-company window and the company window.
class FichaEmpresa : public QWidget {
    Q_OBJECT
public:
    FichaEmpresa(const std::vector<CampoEmpresa>& campos, QWidget* padre = nullptr);

    ValoresEmpresa valores() const;
    // Fills the fields without counting as a change.
    void muestra(const ValoresEmpresa& v);
    void limpia();
    void habilita(bool si);

    QWidget* campo(int indice) const;
    QLabel* etiqueta(int indice) const;
    void pon_texto(int indice, const QString& t);

    // Called on every change typed or made by the buttons (not by `muestra`).
    std::function<void()> al_cambiar;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void muestra_imagen();
    void correo();
    void web();

    std::map<int, QWidget*> campos_;
    std::map<int, QLabel*> etiquetas_;
    QLabel* imagen_ = nullptr;
    bool mostrando_ = false;
};

}  // namespace tarnex
