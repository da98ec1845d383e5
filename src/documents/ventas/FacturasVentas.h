#pragma once

// What the sales invoice window decides, without widgets, for its two kinds (sales invoices and
// sales notes): the words of each kind, the receipt plan from the payment method, reading a
// document with its delivery notes expanded and its dues, saving it (header, stock given back and
// taken, lines, dues, version, seal) and deleting it, each as one transaction, and issuing it.

#include "core/base/Importe.h"
#include "documents/ventas/DocumentosVentas.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

inline const char* const KindFacturas = "Facturas de Venta";
inline const char* const KindNotas = "Notas de Venta";
inline const char* const KindRectificativas = "Facturas Rectificativas de Venta";

struct TipoFacVentas : TipoDocumentoVentana {
    using TipoDocumentoVentana::TipoDocumentoVentana;

    // Invoices and rectifying invoices: issued, with receipts (a note has payments).
    bool es_factura() const { return nombre != QLatin1String(KindNotas); }
    // Rectifying invoices: stock comes back in, their receipts carry the reversed sign and the
    // `Rectificativa` mark (an invoice may have the same number), and they name the invoice they
    // rectify.
    bool es_rectificativa() const { return nombre == QLatin1String(KindRectificativas); }
    // The dues table and the word of its key column ("Recibos de Clientes", "Numero Recibo").
    QString tabla_recibos() const { return clase ? clase->tabla_vencimientos : QString(); }
    QString clave_recibos() const { return clase ? clase->clave_vencimientos : QString(); }
};

// One receipt of a plan or of the receipts list (a supplier's payment alike).
struct FilaRecibo {
    qint32 numero = 0;  // 0 while unnumbered
    QDate fecha;
    Importe importe;
    QString estado, banco, domicilio_banco, entidad, sucursal, dc, cuenta, iban;
    bool operator==(const FilaRecibo&) const = default;
};
// The receipts list's columns of a receipt: number, due date, amount (with the decimals of format
// kind `moneda`, a currency's as `formato_vencimiento` gives them), state, bank, bank address,
// entity, branch, DC, account, IBAN; and a row of them back (a date that is no date throws
// ErrorTarnex 13, as typing one does).
QStringList textos_recibo(const FilaRecibo& f, int moneda);
FilaRecibo recibo_de_textos(const QStringList& textos);

// The plan of a document's dues from its payment method, due dates moved to the client's payment
// days, the amounts split from `total` by `reparte_total` in the document's currency `moneda` (0
// the main one): each instalment its own percentage rounded to that currency, the last one taking
// what the rounding and the percentages leave over. Numbers follow the highest of `tabla_recibos`.
std::vector<FilaRecibo> plan_recibos(const QString& forma_pago, const QString& fecha,
                                     const QString& cliente, const Importe& total,
                                     const QString& tabla_recibos, qint16 moneda = 0);
// Whose dues they are: a client's (receipts) or a supplier's (payments); their pay days and bank
// come from that party's table.
enum class TerceroRecibos { Cliente, Proveedor };
std::vector<FilaRecibo> plan_recibos(const QString& forma_pago, const QString& fecha,
                                     TerceroRecibos tercero, const QString& codigo,
                                     const Importe& total, const QString& tabla_recibos, qint16 moneda = 0);
// The same plan with its rows left unnumbered, for a writer that numbers them as it stores them:
// no number of the dues table is read.
std::vector<FilaRecibo> plan_recibos_sin_numeros(const QString& forma_pago, const QString& fecha,
                                                 const QString& cliente, const Importe& total,
                                                 qint16 moneda = 0);
// The next free number of a dues table.
qint32 siguiente_numero_recibo(const QString& tabla_recibos);

// While one lives on the thread, the receipts' plans and writes on `bd` take what they read of the
// tables they never write (the payment method, the client's pay days and bank, the company's town)
// from what they read for an earlier document: a run that writes one invoice after another reads
// them once. What was read serves while this connection has written nothing between the end of
// the scope it was read in and the start of this one, and no other connection has committed since
// (SQLite's data version, looked at the first time this scope reads): made inside each document's
// transaction, once its first row is written, when no other connection can write any more.
// Scopes nested in one do nothing of their own.
class LecturasEntreDocumentos {
public:
    explicit LecturasEntreDocumentos(BaseDatos& bd);
    ~LecturasEntreDocumentos();
    LecturasEntreDocumentos(const LecturasEntreDocumentos&) = delete;
    LecturasEntreDocumentos& operator=(const LecturasEntreDocumentos&) = delete;

    // The open scope on `bd` as the rows' counters see it: its number on the thread (0 outside a
    // scope) and whether the file is now as the scope before it left it, that scope ended without
    // an error, and this connection holds the file for writing (`sigue`): this connection has
    // written and undone nothing since, and no other connection has committed since.
    struct Continuidad {
        std::uint64_t ambito = 0;
        bool sigue = false;
    };
    static Continuidad continuidad(BaseDatos& bd);

private:
    BaseDatos& bd_;
    bool propia_ = false;
    int excepciones_ = 0;
};
// Brings the amounts in line with the total (the last row takes the difference).
void ajusta_recibos(std::vector<FilaRecibo>& filas, const Importe& total);
// "Suma Recibos:" and "Pendiente Cobro:" texts, as the dues of a document in currency `moneda`
// (1 or 2; 0 the main one) show.
std::pair<QString, QString> suma_recibos(const std::vector<FilaRecibo>& filas, const Importe& total,
                                         qint16 moneda = 0);

// A document's grid: its lines, each delivery-note reference line opened out into the note's
// title, lines and prompt-payment row, all carrying the mark of the stored line they stand for.
struct FilasFactura {
    std::vector<FilaMostrada> filas;
    LineasReferencia referencias;
    // Each note with a prompt-payment discount, by its rows' mark: its own percentage, which
    // comes off its own lines on screen as in the stored invoice.
    std::map<QString, double> pronto_pago;
};

// The stored dues as the receipts list shows them (show them with the format kind of
// `moneda_recibos(moneda)`, the document's currency).
std::vector<FilaRecibo> filas_recibos_mostradas(const std::vector<Vencimiento>& plan);
int moneda_recibos(qint16 moneda);

class FacturasVentas : public LogicaVentas {
public:
    explicit FacturasVentas(const QString& tipo);

    const TipoFacVentas& tipo() const { return tipo_; }

    // The grid of a loaded document; its notes are read from `bd` (the company, or another
    // company's file `fichero_otra` opened read-only).
    FilasFactura filas_mostradas(BaseDatos& bd, const Documento& d, const QString& fichero_otra = {}) const;

    enum class Resultado { Hecho, NoEncontrado, Emitida };
    struct Guardado {
        Resultado resultado = Resultado::Hecho;
        // The spreading of a changed total could not be made.
        bool recibos_no_actualizados = false;
        // The stored document holds no due at all.
        bool sin_recibos = false;
    };
    // One transaction: header; unless `solo_cabecera`, the stored lines' stock given back, lines
    // replaced and their stock taken, the plan stored as dues (new) or the total's change spread
    // over the pending dues (stored); dues' client; version; seal (invoices). Errors throw with
    // nothing written; so does a save that would rewrite a client receipt changed outside the
    // program, or spread a total over the dues of one (RecibosAlterados, naming it).
    Guardado guarda(const Documento& d, bool nuevo, bool solo_cabecera) const;
    // `hook` runs inside the transaction after the lines (tests force a failure there).
    void fija_fallo_prueba(std::function<void()> f) { fallo_prueba_ = std::move(f); }
    const std::function<void()>& fallo_prueba() const { return fallo_prueba_; }

    // One transaction: version "Eliminada", stock given back, the notes this document took
    // released, its dues deleted (or left without their document), lines and header deleted. A
    // client receipt of it changed outside the program refuses it (RecibosAlterados).
    Resultado elimina(qint32 numero, bool borrar_recibos) const;

    // The stock the stored lines of `numero` moved, given back (`devuelve`: the invoice
    // cancelled) or moved again (the agency refused the cancellation), on `bd` in the caller's
    // transaction. A rectifying invoice's lines brought goods in: given back, they go out.
    void mueve_stock_guardado(BaseDatos& bd, qint32 numero, bool devuelve) const;

    // Of a rectifying kind: what the credits of invoice `factura` take back of its goods, as
    // lines. A substitution states the invoice anew, so what it credits replaces what the
    // corrections before it credited; one by differences adds its own. `con` is taken among them
    // whatever its mark, `sin` left out.
    std::vector<LineaDocVentas> abonado_de(BaseDatos& bd, qint32 factura, std::optional<qint32> con = std::nullopt,
                                           std::optional<qint32> sin = std::nullopt) const;
    // The stock moved by what a change of the credits of `factura` changed of it: `antes`, what
    // they took back before, given out again, and what they take back now brought in.
    void mueve_abonado(BaseDatos& bd, qint32 factura, const std::vector<LineaDocVentas>& antes) const;

    // The stored lines of `numero` are these.
    bool mismas_lineas(qint32 numero, const std::vector<LineaDocVentas>& lineas) const;
    // The document has delivery-note reference lines.
    bool con_albaranes(qint32 numero) const;
    bool emitida(qint32 numero) const;
    // Why the document cannot be issued, or the empty text: a rectifying invoice must name a
    // stored sales invoice (`rectificada` as field 2 shows it, "13/00005").
    QString motivo_no_emitible(qint32 numero, const QString& rectificada) const;

    // The series of "Facturas de Venta", default first: "serie - descripcion".
    static QStringList series_emision();
    // The series that the master keeps for rectifying invoices (`Rectificativas`); empty when
    // there is none.
    static QString serie_rectificativas();
    // Whether ordinary sales invoices were issued in `serie`: a rectifying invoice issued there
    // would not stand in a series of its own.
    static bool serie_con_facturas(const QString& serie);
    // The question asked before a rectifying invoice is issued in such a series.
    static QString texto_serie_con_facturas(const QString& serie);

    // The plan `d.vencimientos` stored as the dues of document `numero` (next free numbers, `Orden`
    // from `primer_orden`, described with the number and date of `d`), in the caller's transaction.
    void escribe_recibos(BaseDatos& bd, qint32 numero, const Documento& d, int primer_orden = 1) const;

private:
    // What the dues take from their document.
    struct DatosRecibos {
        qint32 obra = 0, cliente = 0, forma_pago = 0;
        qint32 moneda = 0;   // the document's: its dues are in its currency
        QVariant fecha;
        QString texto_numero, texto_fecha;   // as the description names them
        int primer_orden = 1;
    };
    void escribe_plan(BaseDatos& bd, qint32 numero, const DatosRecibos& r, const std::vector<Vencimiento>& plan) const;

    TipoFacVentas tipo_;
    std::function<void()> fallo_prueba_;
};

}  // namespace tarnex
