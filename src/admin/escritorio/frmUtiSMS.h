#pragma once

#include <QDateTime>
#include <QWidget>
#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QThread;

namespace Ui {
class frmUtiSMS;
}

namespace tarnex {

class ACPRibbon;
class EditorCelda;

// The SMS sender: one text to a list of numbers through the account's gateway, with the balance,
// a live message count, shared templates and the clients that accept publicity.
class frmUtiSMS : public QWidget {
    Q_OBJECT
    // A number handed over by the opener, taken into the list once.
    Q_PROPERTY(QString DestinatarioInicio READ DestinatarioInicio WRITE setDestinatarioInicio)
public:
    explicit frmUtiSMS(QWidget* padre = nullptr);
    ~frmUtiSMS() override;

    QString DestinatarioInicio() const { return destinatario_; }
    void setDestinatarioInicio(const QString& t) { destinatario_ = t; }

    Q_INVOKABLE void salir();
    Q_INVOKABLE void enviar();
    Q_INVOKABLE void actualiza_saldo();
    Q_INVOKABLE void guarda_plantilla();
    Q_INVOKABLE void elimina_plantilla();
    Q_INVOKABLE void importa_suscritos();
    Q_INVOKABLE void nueva_linea();
    Q_INVOKABLE void borra_linea();

    QStringList destinatarios() const;

    QPlainTextEdit* txtTexto = nullptr;  // bdCampo(1)
    QLineEdit *txtUsuario = nullptr, *txtContrasena = nullptr, *txtRemitente = nullptr;
    // The counters' labels by the number in their names (`etiCampo(10)`).
    enum Contador : int {
        EtiTotalesRestantes = 6,
        EtiTotales = 7,
        EtiRestantes = 8,
        EtiCaracteres = 9,
        EtiMensajes = 10,
        EtiSaldo = 11
    };
    QLabel* etiCampo[12] = {};
    QTableWidget* gridDestinatarios = nullptr;
    EditorCelda* txtDestinatarios = nullptr;
    QComboBox* cmbPlantilla = nullptr;
    QPushButton *cmdGuardar = nullptr, *cmdEliminar = nullptr, *btnLimpiar = nullptr, *btnSMS = nullptr,
                *btnSaldo = nullptr, *btnLineaNueva = nullptr, *btnLineaBorrar = nullptr, *cSMS = nullptr,
                *Picture1 = nullptr;
    ACPRibbon* ACPRibbon1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    std::unique_ptr<Ui::frmUtiSMS> ui_;
    void cuenta();
    void inicio_plantilla();
    void pulsa_boton(const QString& rotulo);
    void configuracion();

    QString destinatario_;
    bool pasarela_xml_ = false;
    QDateTime ultimo_saldo_;
    // The balance is asked off the interface thread; the window's end stops the question.
    std::unique_ptr<QThread> hilo_saldo_;
    std::shared_ptr<std::atomic<bool>> parar_saldo_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tarnex
