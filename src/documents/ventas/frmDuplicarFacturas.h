#pragma once

// "Duplicar Facturas": one stored sales invoice, a range of client codes and the print choices;
// "&Procesar" makes one copy per client (DuplicacionFacturas.h).

#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class frmDuplicarFacturas;
}

namespace tarnex {

class frmDuplicarFacturas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int CreandoAlta READ CreandoAlta WRITE setCreandoAlta)

public:
    explicit frmDuplicarFacturas(QWidget* padre = nullptr);
    ~frmDuplicarFacturas() override;

    int CreandoAlta() const { return creando_alta_; }
    void setCreandoAlta(int v) { creando_alta_ = v; }

    Q_INVOKABLE void procesar();
    Q_INVOKABLE void salir();
    // Empties every field and description label.
    Q_INVOKABLE void limpia_campos();
    // The search of a row (1, 5 or 6), as its button and F4 run it.
    void buscar(int indice);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carga();
    void activacion();
    void comprueba(int indice);
    void resumen_factura();

    // One row of the form: a field with its caption, its name label and its search button.
    struct Fila {
        int indice;
        QLabel* etiqueta;
        QLineEdit* campo;
        QLabel* nombre;
        QToolButton* buscar;
    };
    // The row of field `indice` (the invoice, the first or the last client), null for any other.
    const Fila* fila(int indice) const;

    std::unique_ptr<Ui::frmDuplicarFacturas> ui_;
    std::array<Fila, 3> filas_{};
    QComboBox* opciones_ = nullptr;
    QComboBox* formatos_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    int creando_alta_ = 0;
    bool carga_correcta_ = false;
    bool en_proceso_ = false;
};

void registra_ventana_duplicar_facturas();

}  // namespace tarnex
