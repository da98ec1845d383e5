#pragma once

#include "core/services/EnvioCorreo.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class frmCorreos;
}

namespace tarnex {

// The shared mail templates of the company (`PlantillaCorreo`).
struct PlantillaCorreo {
    qint32 id = 0;
    QString asunto, mensaje;
};
// Every template, by id; errors reach the caller.
std::vector<PlantillaCorreo> plantillas_correo();
// No value when the id is not stored.
std::optional<PlantillaCorreo> plantilla_correo(qint32 id);
// The new template's id.
qint32 crea_plantilla_correo(const QString& asunto, const QString& mensaje);
// True when a row went.
bool borra_plantilla_correo(qint32 id);
// The id an entry of the template box names: the whole number before its first "-"; 0 (none)
// for a text without one.
qint32 id_plantilla(const QString& entrada);

// The e-mail composer: the current user's account, the recipient and attachment handed over in
// `CorreoDireccion` and `CorreoAdjunto` (read once and cleared, so that the next opener without
// them starts empty), a subject, a message and the shared templates, sent over SMTP. A send that
// the server accepts says so and closes the window; a failure is written in the status box and
// the window stays to be corrected. It needs the right "C141", whoever opens it.
class frmCorreos : public QDialog {
    Q_OBJECT
public:
    explicit frmCorreos(QWidget* padre = nullptr);
    ~frmCorreos() override;

    Q_INVOKABLE void enviar();
    Q_INVOKABLE void llenarCombo();
    Q_INVOKABLE void crearPlantilla();
    Q_INVOKABLE void borrarPlantilla();

    int exec() override;
    void setVisible(bool visible) override;

    // The signature as the message box holds it: a line break, then the signature's lines.
    QString texto_firma() const;

    QLineEdit *txtServer = nullptr, *TXTPORT = nullptr, *txtUserName = nullptr,
              *txtPassword = nullptr, *txtFrom = nullptr, *txtTo = nullptr, *txtCC = nullptr,
              *txtBCC = nullptr, *txtAttach = nullptr, *txtSubject = nullptr;
    QComboBox* ddlAuthenticationType = nullptr;
    QCheckBox* chkSSL = nullptr;
    QPlainTextEdit *txtMsg = nullptr, *txtStatus = nullptr;
    QComboBox* cmbPlantilla = nullptr;
    QPushButton *cmdSend = nullptr, *cmdExit = nullptr, *cmdBrowse = nullptr,
                *cmdAgregar = nullptr, *cmdEliminar = nullptr;

    // The HTML body: the message escaped, its line breaks as "<br>", then "<br>" and the
    // signature's lines unless the message already ends with them (a template puts them there).
    static QString cuerpo_html(const QString& mensaje, const QString& firma);

private:
    std::unique_ptr<Ui::frmCorreos> ui_;
    void carga();
    void elige_adjuntos();
    void estado_linea(const QString& linea);
    void elige_plantilla(int indice);
    void plantilla_tecleada(const QString& texto);
    bool rehusa();

    QString firma_;
    CuentaCorreo guardada_;  // the stored account; its password goes only to its own server
    QString usuario_;        // whose stored account was loaded
    bool permitido_ = false;
    bool rehusada_ = false;
};

}  // namespace tarnex
