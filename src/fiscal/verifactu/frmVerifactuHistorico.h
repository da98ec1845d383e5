#pragma once

// The VERI*FACTU records of the open company (`frmVerifactuHistorico`), or of one document: each
// with its state, the AEAT's code and text, the CSV, when the AEAT received it («Enviado») and the
// last attempt that did not reach it («Último intento»); with «Enviar» (what is waiting, now),
// «Consultar» (what the AEAT holds of the chosen record), «Corregir» (a new record that mends
// the chosen one), «Anular» (the chosen record's invoice, issued by mistake) and «Último número»
// (the last number the AEAT holds of each series, while it cannot be asked). The list is read a page at a time as it is scrolled, and follows the sender's
// answers as they are written.

#include <QDialog>
#include <memory>
#include <vector>

class QTreeView;
class QLabel;

namespace Ui {
class frmVerifactuHistorico;
}

namespace tarnex {

class BaseDatos;
class ModeloRegistrosVerifactu;

class frmVerifactuHistorico : public QDialog {
    Q_OBJECT
    // One document's records (both set), else the company's.
    Q_PROPERTY(QString TipoDocumento READ TipoDocumento WRITE setTipoDocumento)
    Q_PROPERTY(int NumeroDocumento READ NumeroDocumento WRITE setNumeroDocumento)

public:
    explicit frmVerifactuHistorico(QWidget* padre = nullptr);
    ~frmVerifactuHistorico() override;
    QString TipoDocumento() const { return tipo_; }
    void setTipoDocumento(const QString& v) { tipo_ = v; carga(); }
    int NumeroDocumento() const { return numero_; }
    void setNumeroDocumento(int v) { numero_ = v; carga(); }

    Q_INVOKABLE void carga();
    Q_INVOKABLE void enviar();
    Q_INVOKABLE void consultar();
    Q_INVOKABLE void corregir();
    Q_INVOKABLE void anular();
    Q_INVOKABLE void ultimo_numero();

    QTreeView* lista() const { return lista_; }
    // The ID of the chosen record (0 for none).
    qint64 elegido() const;

private:
    void muestra_detalle();
    void muestra_resumen(BaseDatos& bd);
    void elige(qint64 id);
    // The rows shown read again as they are now (after a send's answer), the chosen one kept.
    void actualiza();
    std::unique_ptr<Ui::frmVerifactuHistorico> ui_;
    QString tipo_;
    int numero_ = 0;
    QTreeView* lista_ = nullptr;
    ModeloRegistrosVerifactu* modelo_ = nullptr;
    bool anchos_ = false;
};

}  // namespace tarnex
