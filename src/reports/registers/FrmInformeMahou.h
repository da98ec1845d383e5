#pragma once

// The brewer's report window: the date range, the run that writes the two files and uploads them,
// its status lines, and the report's and upload's settings kept per user.

#include <memory>
#include <QWidget>
#include <optional>

namespace Ui {
class FrmInformeMahou;
}

namespace tarnex::informes {

class FrmInformeMahou : public QWidget {
    Q_OBJECT
public:
    explicit FrmInformeMahou(QWidget* parent = nullptr);
    ~FrmInformeMahou() override;

    // One run: the files, then the upload unless "No enviar." was ticked when it started. Returns
    // when the run has ended; the window stays responsive meanwhile but takes no second run and
    // does not close.
    Q_INVOKABLE void CargarConsulta();
    bool en_curso() const { return en_curso_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void agrega(const QString& linea);          // a run's line, not selected but in view
    void agrega_estado(const QString& linea);   // a state line, selected so that it is in view
    void habilita(bool si);         // "&Procesar" and "Salir"
    void permite_cierre(bool si);   // the close box

    std::unique_ptr<Ui::FrmInformeMahou> ui;
    bool en_curso_ = false;
    bool clave_leida_ = true;   // false: the stored password could not be decrypted
};

}  // namespace tarnex::informes
