#pragma once

// Invoicing a client's pending sales delivery notes, without widgets: the notes not yet invoiced
// (their totals computed once as they are read), the totals of a selection, the receipts preview,
// one document holding a reference line per note, one document per article, and the next client
// of the walk over all clients. The documents are made as models and stored through the document
// service, each run one transaction; what it announces comes after the commit.

#include "documents/modelo/Documento.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tarnex {

class Avance;
class BaseDatos;

// A pending delivery note as the invoicing lists show it, with the amounts its totals give (in
// the main currency).
struct AlbaranPendiente : FigurasLista {
    qint32 numero = 0;
    QString texto_numero;  // seven digits, zero-padded
    QString fecha;
    QString obra;
    QString importe;       // the note's total in its own currency's format
    bool pagado = false;
    double entrega_cuenta = 0;
    double retencion = 0;
    // Its row's background in the window's lists: white or the window colour, by its place when
    // the client's notes were loaded; it travels with the note from one list to the other.
    bool fondo_blanco = true;
};

// The client's notes with `Facturado` off: by number, or by date (then number).
std::vector<AlbaranPendiente> albaranes_pendientes(qint32 cliente, bool por_fecha);

// The totals of the selected notes.
struct TotalesSeleccion : FigurasLista {
    double cobrado = 0;    // totals of the paid notes and advances of the others
    double entregas = 0;   // advances of the notes not paid
    double retencion = 0;  // the notes' common withholding
    bool retencion_distinta = false;
};
TotalesSeleccion totaliza_seleccion(const std::vector<AlbaranPendiente>& seleccion);

QString texto_retencion_distinta();
// Why a run dated after today is refused (names the date typed and today's).
QString texto_fecha_futura_facturacion(const QDate& fecha);
// Why a run that took a note no longer pending wrote nothing, read in its transaction: the note
// another workstation invoiced, named with the document it went into (or gone).
QString texto_ya_no_pendiente(BaseDatos& bd, qint32 albaran);

// The receipts preview: the payment method's instalments, each its percentage of the total less
// what the notes collected, the last row balancing; then, when something was collected, one row
// "Pagado" with that amount, due the date plus the last instalment's days (plan_con_cobrado).
std::vector<FilaRecibo> plan_recibos_albaranes(const QString& forma_pago, const QString& fecha,
                                               const QString& cliente, const Importe& total, const Importe& cobrado,
                                               const QString& tabla_recibos, qint16 moneda = 0);

// What the window hands the run: the header as typed (number, date, client, address, agent,
// payment method, combos), the author typed on it, the selected notes in their order and what
// their totals gave.
struct FacturaDeAlbaranes {
    Documento documento;
    QString realizado_por;
    std::vector<qint32> albaranes;
    TotalesSeleccion totales;
    // The notes' headers and lines already in hand, for the invoice's total (none: read).
    NotasEnMano notas;
    // Today as the window read it for this run (invalid: the clock is read).
    QDate hoy;
};

class FacturacionAlbaranes {
public:
    // `tipo` "Facturas de Venta" or "Notas de Venta"; `general` is the all-clients window, whose
    // notes read "En Factura nº " and whose documents keep no advance.
    FacturacionAlbaranes(const QString& tipo, bool general);

    const TipoFacVentas& tipo() const { return tipo_; }
    const ClaseDocumento& clase() const { return *tipo_.clase; }

    struct Resultado {
        std::vector<qint32> documentos;  // written, in order
        QString rechazo;                 // why nothing was written (told by the caller)
        bool detenida = false;           // stopped by the user: nothing written
        // The document service's outcome of the refused save (NumeroExiste: the number was taken
        // meanwhile, `siguiente` offered); Rechazado for the run's own refusals.
        ResultadoDocumento::Estado estado = ResultadoDocumento::Estado::Hecho;
        qint32 siguiente = 0;
    };
    // One transaction: the header (the notes' expenses and carriage, their withholding and
    // advances), one reference line per note, the notes marked, the receipts split from the
    // written total less what the notes were paid, as stored, which is one receipt «Pagado». A taken number or a note no longer pending refuses the whole; errors throw,
    // nothing written.
    Resultado genera_factura(const FacturaDeAlbaranes& f) const;
    // The invoice genera_factura writes of `f`: the header as typed with the notes' withholding,
    // expenses and carriage (`f.totales`) and no prompt-payment discount of its own, one
    // reference line per note.
    Documento documento_factura(const FacturaDeAlbaranes& f) const;
    // `f.totales` with the figures of that invoice as written: net, base, taxes, expenses,
    // carriage and total from the engine's breakdown of it, in the main currency (its notes from
    // `f.notas` where it holds them, else as stored); what the notes collected and their
    // withholding as the notes give them. The taxes of an invoice are worked out on its summed
    // bases: the notes' own totals added up may be a cent away from its total. No notes: as given.
    TotalesSeleccion totales_factura(const FacturaDeAlbaranes& f) const;
    // One transaction: one document per article code of the selected notes' lines (numbers from
    // the first free one of the series; lines of notes of different prompt-payment discounts in
    // one document per discount, which it carries), a heading line and the lines copied with
    // their prices in the document's currency, each note's expenses and carriage on the first
    // document of its lines, what each note was paid shared among the documents of its lines as
    // paid, receipts from each document's total; the notes marked "FACTURADO". With `avance`, a
    // step per document, and a stop between two of them rolls the whole run back.
    Resultado genera_por_articulo(const FacturaDeAlbaranes& f, Avance* avance = nullptr) const;

    // The mark written on an invoiced note.
    QString marca_albaran(const QString& numero) const;
    // The log line of a document made, after it landed.
    void escribe_log(const QString& accion, qint32 numero) const;

    // Runs inside the transaction after the lines (tests force a failure there).
    void fija_fallo_prueba(std::function<void()> f) { fallo_prueba_ = std::move(f); }

private:
    TipoFacVentas tipo_;
    bool general_;
    std::function<void()> fallo_prueba_;
};

// One worker thread for a whole walk over all clients, keeping its own connection to the company
// file from one step to the next: a thread and a connection opened for every invoice cost more
// than a small invoice itself.
class HiloPaseo {
public:
    HiloPaseo();
    // Ends the thread; its connection goes with it.
    ~HiloPaseo();
    HiloPaseo(const HiloPaseo&) = delete;
    HiloPaseo& operator=(const HiloPaseo&) = delete;

    // Starts `trabajo` on the walk's thread; `al_acabar` runs there once it has ended.
    void lanza(std::function<void()> trabajo, std::function<void()> al_acabar = {});
    // Waits for the work started last; an exception of the work is thrown again here.
    void espera();
    // Both.
    void ejecuta(std::function<void()> trabajo);

private:
    void bucle();

    std::mutex cerrojo_;
    std::condition_variable aviso_;
    std::function<void()> trabajo_, al_acabar_;
    bool pendiente_ = false, hecho_ = true, fin_ = false;
    std::exception_ptr fallo_;
    std::thread hilo_;
};

// The pending notes of every client, read for a walk in one forward read ordered by client (the
// headers, then the lines, each note totalled from its rows). Used on the walk's own thread
// only. Kept while no other connection has changed the file since (SQLite's data version); once
// one has, every client is read afresh, as the walk would without it.
class PendientesPaseo {
public:
    PendientesPaseo();

    // Looks at the file's version, the one look of a step of the walk: once another connection
    // has written the file, what was read is dropped. The calls below with `mira_version` off
    // trust the last look (made a moment before in the same step); the others look themselves.
    qint64 mira_version();
    // The version the last look saw, and how many looks there have been.
    qint64 version_vista() const { return vista_; }
    qint64 miradas() const { return miradas_; }

    // The lowest client code with pending notes, above `por_encima` when given.
    std::optional<qint32> cliente(std::optional<qint32> por_encima, bool mira_version = true);
    // The client's pending notes by date, then number, as albaranes_pendientes gives them.
    std::vector<AlbaranPendiente> notas(qint32 cliente, bool mira_version = true);
    // How many clients have pending notes.
    qint64 clientes(bool mira_version = true);
    // The client's notes this walk has just invoiced on its connection.
    void facturadas(qint32 cliente, const std::vector<qint32>& notas);
    // The notes read, for one invoice's total: nothing once another connection has written the
    // file (looked at with the first note asked for). Used within that invoice's transaction,
    // while this object lives.
    NotasEnMano en_mano();
    // The same trusting the last look, for the preview of the invoice of the client shown, whose
    // notes that look gave: none once it found the file changed. Used while the walk's thread
    // rests, and while this object lives.
    NotasEnMano leidas();

private:
    bool vigente(bool mira);

    // A note in hand; one this walk invoiced stays, no longer given.
    struct EnMano {
        qint32 numero = 0;
        bool vigente = true;
        NotaEnMano nota;
    };
    EnMano* en_mano(qint32 numero);

    std::map<qint32, std::vector<AlbaranPendiente>> por_cliente_;
    std::vector<EnMano> en_mano_;  // as read
    std::vector<std::pair<qint32, std::size_t>> por_numero_;  // each number's place in en_mano_, by number
    qint64 version_ = 0, vista_ = 0, miradas_ = 0;
    bool valido_ = true;
};

// The lowest client code with pending notes, above `por_encima` when given.
std::optional<qint32> cliente_pendiente(std::optional<qint32> por_encima);
// How many clients have pending notes.
qint64 clientes_pendientes();

}  // namespace tarnex
