#pragma once

// The VERI*FACTU records of a company's fiscal events. Issuing an invoice, a rectifying invoice
// or a ticket with VERI*FACTU on writes its RegistroAlta inside the issue's own write transaction:
// the chain's head is taken there (the installation's turn), the record is checked against the
// AEAT's rules and schema, stored whole and sealed in [Registros VeriFactu] as «Pendiente» (the
// queue the sender reads), and the header gets its tax QR. What a record cannot describe refuses
// the issue, naming the field and the document, and nothing is issued. Records are never
// rewritten: a cancellation (an invoice issued by mistake) is a RegistroAnulacion of its own.

#include "fiscal/verifactu/XmlVerifactu.h"

#include "fiscal/agencia/FacturaFiscal.h"

#include <QString>
#include <vector>

namespace tarnex {

class BaseDatos;

inline constexpr long ErrorRegistroVerifactu = 31101;
// A cancellation refused because the AEAT holds another invoice under the document's number and
// date: a cancellation names an invoice only by them.
inline constexpr long ErrorAnulacionAjena = 31102;

// The alta of the issued document `numero` of kind `tipo`, made and stored in the caller's
// transaction. Empty when it is stored, or VERI*FACTU is off, or the document has its alta
// already; otherwise why the record cannot describe it (the caller rolls the issue back).
QString registra_alta_verifactu(BaseDatos& bd, const QString& tipo, qint32 numero);

// A correction of an invoice issued before a substitution of it, as its record declared it.
struct CorreccionAnterior {
    FacturaFiscal vista;
    bool sustitucion = false;
};

// The alta as the fiscal view of an issued invoice gives it (a ticket's view with its client
// when it names one), its chain and identity left empty, or the reason it cannot be described
// (`rechazo`, naming the field). A rectifying invoice goes as its cause (R1-R4; R5 a ticket's); by
// substitution it needs `factura_rectificada`, the rectified invoice's view, and declares that
// invoice as corrected by this one (the documents' credits' arithmetic: its new amounts replace
// what came before) and as rectified what it stood at before this one: its own amounts as the
// corrections issued before (`anteriores`, in their order) left them.
RegistroAltaVerifactu alta_de_factura(const FacturaFiscal& f, const QString& descripcion_empresa, QString* rechazo,
                                      const FacturaFiscal* factura_rectificada = nullptr,
                                      const std::vector<CorreccionAnterior>& anteriores = {});

// What the alta of the issued document `tipo` `numero` of `bd` declares of its amounts, as its
// issue computes them from the document's one breakdown (its lines, and for a substitution the
// rectified invoice's): CuotaTotal, ImporteTotal and TipoFactura as the record writes them. False,
// with why in `rechazo`, when the document cannot be described.
bool importes_alta_verifactu(BaseDatos& bd, const QString& tipo, qint32 numero, QString* cuota, QString* importe,
                             QString* tipo_factura, QString* rechazo = nullptr);

// Why a made alta breaks the AEAT's rules (lengths, characters, amounts, lines, dates, types);
// empty when it keeps them. `documento` names the document in the message.
QString rechazo_alta_verifactu(const RegistroAltaVerifactu& r, const QString& documento);

// Cancels the issued document (issued by mistake) with a RegistroAnulacion in one transaction of
// its own, which also marks the document cancelled and takes its pending dues away
// (ServicioDocumentos::anula); gives what the user is told of its receipts. Refused (ErrorTarnex,
// nothing written) when VERI*FACTU is off, the document has no alta or is cancelled already, the
// file's question to the AEAT is owed, or the AEAT may hold another invoice under its number and
// date (ErrorAnulacionAjena): it goes only for an invoice whose alta the AEAT holds from this
// installation (or will, before it), or that it holds nothing of under that number and date
// (asked first, in a run with «Cancelar»).
QString anula_verifactu(const QString& tipo, qint32 numero);

// The way out for an invoice whose number the AEAT holds for another invoice (given twice): it is
// cancelled in the company file alone, as «Anular» leaves it, and nothing goes to the AEAT, which
// holds no record of it; issued anew, it takes the series' next number. Refused (ErrorTarnex)
// for an invoice whose alta the AEAT holds or will hold, or when the AEAT holds no other invoice
// under its number. What the user is told.
QString anula_solo_en_fichero_verifactu(const QString& tipo, qint32 numero);

// A new record at the chain's head that corrects the document's last one, in one transaction of
// its own: an alta with the AEAT's marks of a correction (Subsanacion, RechazoPrevio), or again its
// cancellation (`operacion` «Anulacion»). Its ID; refused (ErrorTarnex, nothing written) as an
// issue's record or a cancellation is.
qint64 registra_correccion_verifactu(const QString& tipo, qint32 numero, const QString& operacion,
                                     const QString& subsanacion, const QString& rechazo_previo);

// Start-up: the services the document area calls.
void registra_servicios_verifactu();

}  // namespace tarnex
