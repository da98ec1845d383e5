#pragma once

// The seal check of many client receipts at once: the operations log lists the receipts changed
// outside the program, and the bank files and collections refuse them.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <stdexcept>
#include <vector>

namespace tarnex {

class BaseDatos;

struct ReciboAlterado {
    qint32 numero = 0;
    QString comprobacion;  // "Modificada", or "NO Controlado" for a receipt stored without a seal
    QDate fecha;
    double importe = 0;
};

// The client receipts of `bd` whose seals do not hold, by number; with `numeros`, only those.
// Read in blocks in key order, so memory stays small whatever the size of the file.
std::vector<ReciboAlterado> recibos_alterados(BaseDatos& bd, const std::vector<qint32>* numeros = nullptr);

// Those among `numeros` changed outside the program ("Modificada"): what the program's own writes,
// collections and bank files refuse. One stored unsealed by another program is not among them.
std::vector<ReciboAlterado> recibos_modificados(BaseDatos& bd, const std::vector<qint32>& numeros);

// A receipt as it stands: the seal of what it holds now (whether it carries one or not), the
// verdict on the seal it carries, its state and amount. What a bank file read of a receipt is
// compared with where the file is recorded: any change of the receipt changes `sello`.
struct SelloRecibo {
    qint32 numero = 0;
    QString sello;
    QString comprobacion;  // "Emitida", "Modificada" or "NO Controlado"; empty where no receipt carries one
    QString estado;
    double importe = 0;
};
// Those among `numeros` that are stored, in number order.
std::vector<SelloRecibo> sellos_recibos(BaseDatos& bd, const std::vector<qint32>& numeros);

// The refusal that names each of them (receipt, amount, verdict); empty when there is none.
QString texto_recibos_alterados(const std::vector<ReciboAlterado>& alterados);

// A program write refused because it would take receipts changed outside the program; `texto`
// is the refusal that names them.
class RecibosAlterados : public std::runtime_error {
public:
    explicit RecibosAlterados(std::vector<ReciboAlterado> alterados);
    const std::vector<ReciboAlterado>& alterados() const { return alterados_; }
    const QString& texto() const { return texto_; }

private:
    std::vector<ReciboAlterado> alterados_;
    QString texto_;
};

// Throws RecibosAlterados when any of `numeros` was changed outside the program: every write
// that collects, sends or changes a client receipt calls it first, in its own transaction.
void exige_recibos_sin_alterar(BaseDatos& bd, const std::vector<qint32>& numeros);
// The same for the rows of a dues table that `condicion` picks (SQL over its columns, `valores`
// bound): a document's save or deletion that would rewrite or delete its dues calls it first.
// Only client receipts carry seals: any other table passes.
void exige_recibos_sin_alterar(BaseDatos& bd, const QString& tabla, const QString& condicion,
                               const QVariantList& valores);

}  // namespace tarnex
