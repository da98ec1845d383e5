#pragma once

// The one way a document is stored: load, a new number, save, delete, issue and convert, each in
// one transaction on the company given, the open one or another (an import's, a carry-over's):
// everything the family writers do below it lands in that file. It alone numbers a new document and refuses a taken
// number (offering the next); through the writer of the kind's family it moves stock, writes and
// seals the dues, stores the version and seals header and lines; issuing checks the series' date
// order and hands the document to the registered TicketBAI service. Windows, runs and imports
// hand it a typed `Documento`; the imports from another company's file have it copy the stored
// documents as they stand. What differs between kinds is read from the catalogue.

#include "core/base/Importe.h"
#include "documents/modelo/Documento.h"

#include <QString>
#include <set>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;

struct ResultadoDocumento {
    enum class Estado {
        Hecho,
        NumeroExiste,   // a new document's number is taken: nothing written, `siguiente` offered
        NoEncontrado,   // the stored document (or a conversion's source) is missing
        Emitido,        // an issued document cannot change
        Facturado,      // a delivery note stored as invoiced cannot change
        Rechazado,      // refused for the reason in `texto`; nothing written
    };
    Estado estado = Estado::Hecho;
    qint32 numero = 0;      // the document's number (a conversion's new one)
    qint32 siguiente = 0;   // with NumeroExiste: the next free number of the series
    QString texto;          // what the user is told, in the program's words
    // A save whose change of total could not be spread over the pending dues.
    bool vencimientos_no_actualizados = false;
    // An issue refused by the TicketBAI validation (not by the series' date order).
    bool validacion_tbai = false;
    // An issue with TicketBAI on: the agency took the document.
    bool enviado_tbai = false;
    bool ok() const { return estado == Estado::Hecho; }
    static ResultadoDocumento de(Estado e, qint32 numero, QString texto = {}) {
        ResultadoDocumento r;
        r.estado = e;
        r.numero = numero;
        r.texto = std::move(texto);
        return r;
    }
};

// What a save writes beside the document's own rows. The defaults are a user's save. An import
// copies documents as they were: it says so with `mueve_stock` and `sella` off (no stock moved,
// no seal or version stored; a writer that cannot leave them out refuses the save).
struct OpcionesGuardado {
    bool solo_cabecera = false;
    bool mueve_stock = true;
    bool sella = true;
    // The dues the document brings are brought to the total just written, the last one taking the
    // difference: a plan made from other documents' totals (the delivery notes an invoice
    // registers) may lie a cent apart from the document's own.
    bool ajusta_vencimientos = false;
    // The text of the dues written (empty: the kind's own).
    QString descripcion_vencimientos;
    // Runs inside the transaction once everything is written (tests force a failure there).
    std::function<void()> fallo_prueba;
};

// What one family of kinds writes inside the service's transaction: the header, the stored
// lines' stock given back and the new lines' taken, the dues (planned from the payment method
// when the document brings none and asks for a plan), the version and the seal; and a delete that
// undoes all of it. The sales and purchase families each have one, beside their logic.
class EscritorDocumentos {
public:
    virtual ~EscritorDocumentos() = default;
    virtual bool admite(const ClaseDocumento& clase) const = 0;
    virtual ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                       const std::function<void()>& fallo_prueba) const = 0;
    // The same with the save's options. A writer that takes only the defaults keeps this one,
    // which refuses any other with ErrorTarnex and nothing written.
    virtual ResultadoDocumento escribe_con(BaseDatos& bd, Documento& d, bool nuevo, const OpcionesGuardado& o) const;
    virtual ResultadoDocumento borra(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                     bool borrar_vencimientos, const std::function<void()>& fallo_prueba) const = 0;
    // Why the stored document cannot be issued, or the empty text.
    virtual QString motivo_no_emitible(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) const;
    // What cancelling the stored invoice undoes of its save beside its own rows, in the caller's
    // transaction: its stock given back, and `cobrado` (what the notes it gives up and the deposit
    // it gives back were paid) taken off its «Pagado» dues. `repone` does it again once the agency
    // refused the cancellation: its stock taken again, `cobrado` one more «Pagado» due; it gives
    // what another document took meanwhile and stays there, one a line. The defaults do nothing.
    virtual void anula(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const Importe& cobrado) const;
    virtual QStringList repone(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const Importe& cobrado) const;
};

// How stored documents of another company's file are copied as they stand, column by column for
// the columns both files share. The defaults add every document, its lines and its dues as new
// rows: a number the destination holds already stops the copy with the data layer's error.
struct OpcionesCopia {
    // A number the destination holds already is left alone, its lines and dues included.
    bool salta_existentes = false;
    // A Null or empty header field keeps the new row's default.
    bool vacios_por_defecto = false;
    // A line of the same number in the destination is written over instead of added.
    bool reemplaza_lineas = false;
    // When given, counts the texts copied whose bytes were not valid UTF-8 (they land with U+FFFD).
    long* textos_no_validos = nullptr;
    // Percent of the source's documents passed, 0 to 99, before each one.
    std::function<void(int)> progreso;
    // Runs inside the transaction once a document is written (tests force a failure there).
    std::function<void(qint32 numero)> fallo_prueba;
    // When given, a due whose number the destination holds already (another document's) takes the
    // destination's next free number, and the pair (number it had, number it takes) lands here;
    // without it such a due stops the copy with the duplicate key.
    std::vector<std::pair<qint32, qint32>>* vencimientos_renumerados = nullptr;
    // When not 0 (one document copied), it lands under this number, its lines and dues with it.
    qint32 numero_destino = 0;
};

// Marks that other areas keep on a stored document's header (the Facturae fields, the TicketBAI
// state, the accounting link): each a column of the kind's header and its value.
// The reasons `Anulada` keeps of a cancelled invoice: 1 by hand, 2 electronic invoice, and the
// agencies' cancellations.
inline constexpr int AnuladaTbai = 3;
inline constexpr int AnuladaVerifactu = 4;
// What the user is told when the agency refused a cancellation the program had applied.
QString texto_anulacion_rechazada();
// The error a refused cancellation is thrown with.
inline constexpr long ErrorNoAnulable = 31120;

using MarcasDocumento = std::vector<std::pair<QString, QVariant>>;

// The writer of the kind's family as its catalogue row names it (`familia`, `circuito`); defined
// beside the families. A kind no family writes (read only) is refused with ErrorTarnex.
const EscritorDocumentos& escritor_de(const ClaseDocumento& clase);

class ServicioDocumentos {
public:
    // The document of that kind and number as stored in `bd`, or nothing.
    static std::optional<Documento> carga(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);

    // The kind of the catalogue by its name; one the catalogue lacks is refused (ErrorTarnex).
    static const ClaseDocumento& clase(const QString& nombre);

    // The next free number of `serie` for the kind (series 99: the table's highest plus one).
    static qint32 numero_nuevo(BaseDatos& bd, const ClaseDocumento& clase, qint32 serie);
    // The same as the number field of a form shows it: the five-digit counter (series 99: the
    // whole number).
    static QString contador_nuevo(BaseDatos& bd, const ClaseDocumento& clase, qint32 serie);
    // The refusal of a taken number: "Este número ya existe.", with the next free one offered.
    static ResultadoDocumento numero_tomado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
    // Whether a document of the kind holds `numero` in `bd`: the look-up the service refuses a
    // taken number by, and the one windows ask before they save.
    static bool numero_existe(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
    // The same refusal when a document of the kind holds `numero` already, else nothing: what a
    // form checks as the user leaves its number field.
    static std::optional<ResultadoDocumento> rechaza_numero(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);

    // Stores `d` through the writer of its family. An invoice or note that bills delivery notes
    // through its reference lines (either side) holds only notes marked invoiced by itself: a line
    // of a note that another document billed, or of a note still pending, is refused (Rechazado),
    // named, with nothing written, so that no copy bills a note again; a note whose line it no
    // longer holds is released when its mark names it. A conversion is held to the same rule. A new document with a counter of 0 takes the
    // next free number of its series; a taken one is refused. `solo_cabecera` writes the header
    // alone. `fallo_prueba` runs inside the transaction after the lines (tests force a failure
    // there).
    static ResultadoDocumento guarda(BaseDatos& bd, const EscritorDocumentos& escritor, Documento& d, bool nuevo,
                                     bool solo_cabecera = false, const std::function<void()>& fallo_prueba = {});

    // The same with the save's options: payments planned elsewhere written with the document in
    // its one transaction, or an import's copy without stock and seal.
    static ResultadoDocumento guarda(BaseDatos& bd, const EscritorDocumentos& escritor, Documento& d, bool nuevo,
                                     const OpcionesGuardado& opciones);
    // The same through the writer of the kind's family (`escritor_de`).
    static ResultadoDocumento guarda(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera = false,
                                     const std::function<void()>& fallo_prueba = {});
    static ResultadoDocumento guarda(BaseDatos& bd, Documento& d, bool nuevo, const OpcionesGuardado& opciones);

    // Deletes the document: stock given back, the delivery notes it took released, its dues
    // deleted (or kept without their document when `borrar_vencimientos` is false).
    static ResultadoDocumento elimina(BaseDatos& bd, const EscritorDocumentos& escritor, const ClaseDocumento& clase,
                                      qint32 numero, bool borrar_vencimientos = true,
                                      const std::function<void()>& fallo_prueba = {});
    static ResultadoDocumento elimina(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                      bool borrar_vencimientos = true, const std::function<void()>& fallo_prueba = {});

    // Gives a stored document of an issued kind its issued series and number (`serie`, else the
    // kind's default) in date order, then, with TicketBAI on, sends it through the registered
    // service. A TicketBAI validation or a date before the series' last is refused with its text.
    // A credit issued settles its invoice in the same transaction (a draft settled nothing where
    // drafts count nowhere), or is refused past what is left of it; the text then names the
    // receipts a bank file carries.
    static ResultadoDocumento emite(BaseDatos& bd, const EscritorDocumentos& escritor, const ClaseDocumento& clase,
                                    qint32 numero, const QString& serie = {});
    static ResultadoDocumento emite(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                    const QString& serie = {});

    // A new document of `destino` made from a stored one (a duplicate, or a rectification when
    // `destino` is the source's rectifying kind); `numero_destino` 0 takes the next free number.
    // A delivery note that the conversion would invoice and that is stored as invoiced already
    // (another workstation took it since its window looked) is refused (Facturado), named, with
    // nothing written: the check reads the note with the file held for the conversion.
    static ResultadoDocumento convierte(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero,
                                        const ClaseDocumento& destino, qint32 numero_destino = 0);
    // Why stored document `numero` of `origen` cannot become one of `destino` now, whatever number
    // it would take (a note invoiced, an item carried, an order taken, an invoice cancelled or
    // credited whole), as `convierte` refuses it; none when it can. Asked by a window before the
    // series and number it would make pointless, and by `convierte` with the file held.
    // `pedido_proforma`: the order a pro-forma was made from, when it was.
    static std::optional<ResultadoDocumento> rechazo_conversion(BaseDatos& bd, const ClaseDocumento& origen,
                                                                qint32 numero, const ClaseDocumento& destino,
                                                                std::optional<qint32>* pedido_proforma = nullptr);
    // The same told to the user as `anuncia_conversion` tells it: true when it was refused.
    static bool avisa_rechazo_conversion(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero,
                                         const ClaseDocumento& destino);
    // Copies the documents of the kind that `condicion` picks in `origen` (SQL over the header's
    // columns, `parametros` bound) into `destino`, in the order of their numbers, each with its
    // lines in line order and, where the kind has them, its dues: nothing is numbered, no stock
    // moves and no version is stored. A text that cannot be copied (a BLOB, a NUL byte) stops the
    // copy with the error that names it. In a kind that seals, a document whose seals held in
    // `origen` is sealed again as `destino` stores it (unless `destino` holds lines under its
    // number that the copy did not bring); any other keeps the seals it brought, so a change made
    // outside the program shows in both files. One transaction of `destino` (inside
    // the caller's, when one is open): on an error nothing of the copy stays. Gives the documents
    // copied; `origen` is only read.
    static long copia_documentos(BaseDatos& origen, BaseDatos& destino, const ClaseDocumento& clase,
                                 const QString& condicion, const QVariantList& parametros,
                                 const OpcionesCopia& opciones = {});
    // The same for the one document of that number: true when it was copied.
    static bool copia_documento(BaseDatos& origen, BaseDatos& destino, const ClaseDocumento& clase, qint32 numero,
                                const OpcionesCopia& opciones = {});

    // Writes `marcas` on the stored header of that number (of any kind: the tickets the program
    // only reads carry TicketBAI marks too), in the caller's transaction or one of
    // its own, resealing the row when its seal held before; false when the document is missing.
    // A column the header lacks is refused with ErrorTarnex and nothing written.
    static bool marca(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const MarcasDocumento& marcas);
    // The issued invoice (or ticket) of that number cancelled at its agency: its `Anulada` set to
    // `motivo` (3 TicketBAI, 4 VERI*FACTU) and what it did to the rest of the firm undone as its
    // deletion would undo it, its record and paper kept: its stock back, the delivery notes it
    // billed pending again (what they were paid leaving its «Pagado» dues), the deposit it took
    // back with its source, and its dues as anula_vencimientos_factura leaves them; its order,
    // pro-forma or budget read free again (nothing cancelled takes them). In the caller's
    // transaction (the cancellation record's) or one of its own; an invoice cancelled already
    // undoes nothing again. Gives what the user is told (the notes freed, the receipts the bank
    // holds, what is owed back); refused with ErrorTarnex when the kind carries no cancelled mark
    // or the document is missing.
    // A credited invoice is not cancelled (refused with ErrorNoAnulable, nothing written).
    static QString anula(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, int motivo);
    // Why the stored document cannot be cancelled: a live credit names it (the agency holds a
    // rectifying record of it). Empty when it can. The agencies ask it before they make the record.
    static QString motivo_no_anulable(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
    // The agency refused the cancellation of that document: it counts again as the agency holds
    // it (its cancelled mark taken off, the dues the cancellation took away back) and what the
    // cancellation undid is done again, read with the file held: its stock out again, the notes it
    // billed invoiced by it again, its deposit taken again. A note, order or deposit another
    // document took meanwhile stays with it: not taken twice, it is named in the text given back
    // (empty when everything was taken again). In the caller's transaction. Once the agency took
    // it, anulacion_aceptada forgets what was kept of its dues.
    static QString anulacion_rechazada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
    static void anulacion_aceptada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
    // Whether the stored document of that number is cancelled.
    static bool anulada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
    // The condition (" AND ...") that leaves cancelled documents out of a reading of the header
    // table `tabla` (under `alias` when given); empty when the table carries no cancelled mark.
    static QString condicion_no_anulada(BaseDatos& bd, const QString& tabla, const QString& alias = {});
    // The same for many documents of the kind in one transaction (an export's marks), each with
    // the marks `marcas` gives for its number; their rows are read for the seals a block at a time.
    static void marca_documentos(BaseDatos& bd, const ClaseDocumento& clase, const std::vector<qint32>& numeros,
                                 const std::function<MarcasDocumento(qint32 numero)>& marcas);
    // Sets one column of stored lines of a document (a bulk change of their cost), each line by its
    // `Linea` with its value, resealing the document when its seals held; an issued document is
    // refused (Emitido) with nothing written. In the caller's transaction or one of its own.
    static ResultadoDocumento fija_lineas(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                          const QString& columna, const std::vector<std::pair<qint32, QVariant>>& lineas);
    // Deletes the documents of the kind that `condicion` picks over the header's columns (every
    // one when empty), their lines first: the purges of a company's copy. One transaction; gives
    // the documents deleted.
    static long depura(BaseDatos& bd, const ClaseDocumento& clase, const QString& condicion = {},
                       const QVariantList& parametros = {});

    // Whether a conversion from `origen` into `destino` invoices its source, which it then marks
    // invoiced: what the windows look at before they ask for the new number.
    static bool conversion_factura(const QString& origen, const QString& destino);

    // When the delivery note (of sales or of purchases) of that number is stored as invoiced:
    // what its user is told, the note named with the document it went into. Nothing while it is
    // pending, when it is missing or for another kind. Read inside the write's own transaction,
    // which is then refused whole.
    static std::optional<QString> albaran_facturado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
    // The same for the notes of one run, in their order: the first one stored as invoiced, in
    // albaran_facturado's words. The new year's company's marks are looked for once for all of them.
    static std::optional<QString> albaran_facturado(BaseDatos& bd, const ClaseDocumento& clase,
                                                    const std::vector<qint32>& numeros);
    // Whether a delivery note's `Documento` names the document of that kind and number, in any of
    // the wordings the windows, runs and conversions have stored.
    static bool marca_nombra(const QString& marca, const ClaseDocumento& clase, qint32 numero);
    // Releases those of the delivery notes `albaranes` (of the document's side) whose invoiced mark
    // names the document of that kind and number; a note another document billed stays billed. In
    // the caller's transaction.
    static void libera_albaranes(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                 const std::set<qint32>& albaranes);

    // Tests: runs inside the transaction of every save ("guarda"), deletion ("elimina"), issue
    // ("emite"), conversion ("convierte"), cancellation ("anula") and refused cancellation
    // ("repone") once it is written, just before
    // it is committed, so that a second program can be held there while another writes.
    static void fija_pausa_prueba(std::function<void(const QString& punto)> pausa);

    // What a window shows once a conversion into `destino` is over: a taken number ("Ya existe
    // un ... con ese código."), a refusal's text, or the question "Nuevo Documento" that offers
    // to open the new document.
    static void anuncia_conversion(const ResultadoDocumento& r, const ClaseDocumento& destino);
};

}  // namespace tarnex
