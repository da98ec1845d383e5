#pragma once

// The label printing window. With `Tabla` "Solo" it prints free labels: four typed lines, a
// number of copies from a sheet position, on a chosen printer. With `Tabla` "Recibos de
// Clientes" it is the direct-debit disk window: a range of client receipts into the bank file
// of norm 19.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnex {

namespace impresion {
class Lienzo;
}

class frmEtiquetas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tabla READ Tabla WRITE setTabla)

public:
    explicit frmEtiquetas(QWidget* parent = nullptr);

    QString Tabla() const { return tabla_; }
    void setTabla(const QString& t);

    Q_INVOKABLE void btnImprimir_Click();
    Q_INVOKABLE void btnAbrir_Click();
    // The one-line summary of the receipt in range field 1 or 2, shown beside it.
    Q_INVOKABLE void resume_recibo(int campo);
    // The receipt search for range field 1 or 2.
    Q_INVOKABLE void busca_recibo(int campo);
    QLabel* etiNombre(int i) const;

    // The boxes by the number in their names (`bdCampo(3)`).
    enum Campo : int {
        CampoCopias = 0,
        CampoFila = 3,
        CampoColumna = 4,
        CampoPrimeraLinea = 6,
        CampoUltimaLinea = 9,
    };
    QLineEdit* campo(int i) const;
    // The four text lines of a free label.
    QStringList lineas() const;
    // The canvas of a free-label run; by default the program's printer. Tests record it.
    using LienzoEtiquetas = std::function<std::unique_ptr<impresion::Lienzo>()>;
    static void fija_lienzo(LienzoEtiquetas f);

    QComboBox* comImpresora = nullptr;
    QPushButton* btnPropiedades = nullptr;
    QPushButton* btnOpciones = nullptr;
    QLineEdit* TxtFecha = nullptr;
    QComboBox* comEstado = nullptr;
    QRadioButton* optSeleccion = nullptr;
    QRadioButton* opt163 = nullptr;
    QRadioButton* opt164 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_libres();
    void carga_impresoras();
    void imprime_libres();
    void propiedades_impresora();
    void abre_opciones();

    QString tabla_;
    QLineEdit* desde_ = nullptr;
    QLineEdit* hasta_ = nullptr;
    QLineEdit* carpeta_ = nullptr;
    QLabel* eti_desde_ = nullptr;
    QLabel* eti_hasta_ = nullptr;
    QLabel* resumen_[2] = {};
    QLabel* moneda_ = nullptr;
    QPushButton* btnImprimir = nullptr;
};

// Registers the window by name.
void registra_ventana_etiquetas();

}  // namespace tarnex
