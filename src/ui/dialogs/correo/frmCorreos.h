#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarnex {

// The e-mail composer: the current user's account, the recipient and attachment handed over in
// `CorreoDireccion` and `CorreoAdjunto`, a subject and a message, sent over SMTP. A send that
// the server accepts says so and closes the window; a failure is written in the status box and
// the window stays to be corrected.
class frmCorreos : public QDialog {
    Q_OBJECT
public:
    explicit frmCorreos(QWidget* padre = nullptr);

    Q_INVOKABLE void enviar();

    QLineEdit *txtServer = nullptr, *TXTPORT = nullptr, *txtUserName = nullptr,
              *txtPassword = nullptr, *txtFrom = nullptr, *txtTo = nullptr, *txtCC = nullptr,
              *txtBCC = nullptr, *txtAttach = nullptr, *txtSubject = nullptr;
    QComboBox* ddlAuthenticationType = nullptr;
    QCheckBox* chkSSL = nullptr;
    QPlainTextEdit *txtMsg = nullptr, *txtStatus = nullptr;
    QPushButton *cmdSend = nullptr, *cmdExit = nullptr, *cmdBrowse = nullptr;

    // The HTML body: the message with its line breaks as "<br>", then "<br>" and the signature's
    // lines.
    static QString cuerpo_html(const QString& mensaje, const QString& firma);

private:
    void carga();
    void elige_adjuntos();
    void estado_linea(const QString& linea);

    QString firma_;
};

}  // namespace tarnex
