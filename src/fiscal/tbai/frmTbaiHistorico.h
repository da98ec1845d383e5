#pragma once

// The TicketBAI history of one document (`frmTbaiHistorico`) and the Bizkaia LROE batches
// (`frmtbaiLore`). Both stay on top for installation variants 2 and 3.

#include <QDialog>
#include <memory>

class QTreeView;
class QLabel;

namespace Ui {
class frmTbaiHistorico;
class frmtbaiLore;
}

namespace tarnex {

class ModeloTextos;

class frmTbaiHistorico : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool EsTicket READ EsTicket WRITE setEsTicket)
    Q_PROPERTY(int NumeroTickets READ NumeroTickets WRITE setNumeroTickets)
    // The kind of a rectifying invoice, so that its commands never reach the invoice of the same
    // number.
    Q_PROPERTY(QString TipoDocumento READ TipoDocumento WRITE setTipoDocumento)

public:
    explicit frmTbaiHistorico(QWidget* padre = nullptr);
    ~frmTbaiHistorico() override;
    bool EsTicket() const { return es_ticket_; }
    void setEsTicket(bool v) { es_ticket_ = v; carga(); }
    int NumeroTickets() const { return numero_; }
    void setNumeroTickets(int v) { numero_ = v; carga(); }
    QString TipoDocumento() const;
    void setTipoDocumento(const QString& v) { tipo_ = v; carga(); }

    Q_INVOKABLE void generar();
    Q_INVOKABLE void firmar();
    Q_INVOKABLE void enviar();
    Q_INVOKABLE void anular();
    Q_INVOKABLE void regenerar();
    Q_INVOKABLE void carga();

    QTreeView* lista() const { return lista_; }

private:
    std::unique_ptr<Ui::frmTbaiHistorico> ui_;
    bool es_ticket_ = false;
    int numero_ = 0;
    QString tipo_;
    QTreeView* lista_ = nullptr;
    ModeloTextos* modelo_ = nullptr;
    QLabel* estado_ = nullptr;
};

class frmtbaiLore : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool EsTicket READ EsTicket WRITE setEsTicket)

public:
    explicit frmtbaiLore(QWidget* padre = nullptr);
    ~frmtbaiLore() override;
    bool EsTicket() const { return es_ticket_; }
    void setEsTicket(bool v) { es_ticket_ = v; carga(); }
    Q_INVOKABLE void enviar();
    Q_INVOKABLE void carga();
    QTreeView* lista() const { return lista_; }

private:
    std::unique_ptr<Ui::frmtbaiLore> ui_;
    bool es_ticket_ = false;
    QTreeView* lista_ = nullptr;
    ModeloTextos* modelo_ = nullptr;
};

}  // namespace tarnex
