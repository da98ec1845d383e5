#pragma once

// The document kinds, defined once. A kind's name is also the stem of its tables ("Cabecera " +
// kind, "Lineas " + kind); everything else the program decides by kind (words of its messages,
// numbering, rights, seal, stock, dues, conversions, print settings) is a named field of its row
// here, so that a new document window, list or step reads the row instead of keeping a list.

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

namespace documentos {

// The kinds, named once for the code that uses one of them as a key.
inline const QString Presupuestos = QStringLiteral("Presupuestos de Venta");
inline const QString ProForma = QStringLiteral("Facturas ProForma");
inline const QString PedidosClientes = QStringLiteral("Pedidos de Clientes");
inline const QString AlbaranesVenta = QStringLiteral("Albaranes de Venta");
inline const QString FacturasVenta = QStringLiteral("Facturas de Venta");
inline const QString NotasVenta = QStringLiteral("Notas de Venta");
inline const QString RectificativasVenta = QStringLiteral("Facturas Rectificativas de Venta");
inline const QString Periodicas = QStringLiteral("Facturas de Venta Periodicas");
inline const QString PartesAsistencia = QStringLiteral("Partes de Asistencia");
inline const QString TicketsVenta = QStringLiteral("Tickets de Venta");
inline const QString PedidosProveedores = QStringLiteral("Pedidos a Proveedores");
inline const QString AlbaranesCompra = QStringLiteral("Albaranes de Compra");
inline const QString FacturasCompra = QStringLiteral("Facturas de Compra");
inline const QString NotasCompra = QStringLiteral("Notas de Compra");
inline const QString RectificativasCompra = QStringLiteral("Facturas Rectificativas de Compra");

}  // namespace documentos

// Which side of the business a kind belongs to: its third party is a client or a supplier.
enum class Circuito { Ventas, Compras };

// The dues a kind creates: receipts from clients, payments to suppliers, or none.
enum class Vencimientos { Ninguno, Cobros, Pagos };

// The family writer the document service stores a kind through: the documents of its side
// (sales or purchases), the periodic invoice templates, or the service reports.
enum class Familia { Documentos, Plantillas, Partes };

// The words of a kind's messages, in the order of the entity word table that every record window
// keeps (0 the header table, 1 the noun, 2 "del "... 9 the key column).
struct PalabrasDocumento {
    QString singular;                                 // "Factura de Venta"
    QString del = QStringLiteral("del ");
    QString un = QStringLiteral("un ");
    QString el = QStringLiteral("el ");
    QString mostrado = QStringLiteral("mostrado ");
    QString primer = QStringLiteral("primer ");
    QString ultimo = QStringLiteral("ultimo ");
    QString nuevo = QStringLiteral("nuevo ");
    QString clave = QStringLiteral("Numero");
    // Opens the changed-document question: "El " or "La ".
    QString articulo_cambios = QStringLiteral("El ");
    // The noun is feminine (invoices and notes): " la " before the kind in the conversion's
    // closing message.
    bool femenino = false;

    // "El Albaran de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?"
    QString mensaje_modificado() const;
    // "¿Guardar los datos del Albaran de Venta actual?"
    QString mensaje_guardar() const;
};

// The A4 format a new company starts with for a kind: its code, description and printed title.
struct FormatoInicial {
    int codigo = 0;
    QString descripcion;
    QString titulo;
};

struct ClaseDocumento {
    QString nombre;                   // "Facturas de Venta": the stem of its tables
    Circuito circuito = Circuito::Ventas;
    // The window that keeps it, opened by name; empty for a kind that is only read.
    QString ventana;
    PalabrasDocumento palabras;
    // The primary index of each table ("CFV_NUM", "LFV_NUM"); no line index: no line table.
    QString indice_cabecera;
    QString indice_lineas;
    // Its tables are among the company's base tables (the later ones come with upgrade steps).
    bool tabla_base = false;
    // Written by the program; false for the kind that is only read (issued numbers, TicketBAI,
    // print selection).
    bool escrito = true;
    Familia familia = Familia::Documentos;
    // Stock of the stored lines: -1 taken out (sales), +1 put in (purchases, sales rectifying
    // invoices), 0 untouched.
    int signo_stock = 0;
    // Dues created by the document, their table and the word of its key column (the older dues
    // tables keep "Numero" as their key: code reads the table's own key).
    Vencimientos vencimientos = Vencimientos::Ninguno;
    QString tabla_vencimientos;       // "Recibos de Clientes"
    QString clave_vencimientos;       // "Numero Recibo"
    // Issued in a fiscal series (`SerieE`, `NumeroE`), drawn from the series of `serie_de`.
    bool serie_emitida = false;
    QString serie_de;
    // The program writes the digest seal of its header and lines on every save.
    bool sellado = false;
    // The source of a conversion into this kind is marked invoiced.
    bool factura = false;
    // Rights: opening from the main window (empty: none asked), adding, saving a change, deleting.
    QString derecho_abrir;
    QString derecho_anadir;
    QString derecho_guardar;
    QString derecho_eliminar;
    // The kinds a document of this kind converts into, in the order offered; the notes only
    // while series B is on.
    QStringList destinos;
    // A report of work and materials: its lines are keyed by `Numero`, `Tipo` and `Linea`, and its
    // print formats offer the work fields.
    bool lineas_trabajo = false;
    // Kept only while series B is on (the notes): lists of kinds offer it at their end then.
    bool solo_serie_b = false;
    // Rectifies an invoice of its side: figures that count invoiced goods leave it out.
    bool rectificativa = false;
    // Print settings: its place in the format designer's list (0: the designer keeps no print
    // formats for it); the name of its favourite-format setting after the company's description
    // ("FavoritoFormatoFacturaVenta"); the format a new company starts with (code 0: none);
    // whether the format designer offers it the invoice options, and whether its formats print
    // the sum of its lines' quantities.
    int posicion_formatos = 0;
    QString favorito_formato;
    FormatoInicial formato_predeterminado;
    bool opciones_factura = false;
    bool suma_cantidades = false;

    bool con_formatos() const { return posicion_formatos > 0; }
    QString tabla_cabecera() const { return QStringLiteral("Cabecera ") + nombre; }
    QString tabla_lineas() const { return QStringLiteral("Lineas ") + nombre; }
    QString mensaje_modificado() const { return palabras.mensaje_modificado(); }
    QString mensaje_guardar() const { return palabras.mensaje_guardar(); }
    // The conversion targets offered while series B is on (`modo_b`) or off.
    QStringList destinos_conversion(bool modo_b) const;
    bool es_venta() const { return circuito == Circuito::Ventas; }
    bool es_compra() const { return circuito == Circuito::Compras; }
    // Kept in its own document window with lines of articles at a price: the documents an
    // article, a client or a supplier lists (not the templates, reports or read-only tickets).
    bool documento_de_articulos() const { return !ventana.isEmpty() && !lineas_trabajo; }
};

// Every kind, sales first, in the order of the program's lists.
const std::vector<ClaseDocumento>& catalogo_documentos();
// The kind of that exact name, or nullptr.
const ClaseDocumento* clase_documento(const QString& nombre);
// The names of the kinds that pass `filtro`, in catalogue order.
template <typename F>
QStringList nombres_documentos(F filtro) {
    QStringList r;
    for (const ClaseDocumento& c : catalogo_documentos())
        if (filtro(c)) r << c.nombre;
    return r;
}
QStringList nombres_documentos();

// A document named as the user sees it, for the messages that refuse or confirm it: the series
// and number it was issued with ("F27 - 3") when it has them, else the series and counter its
// window shows ("27/00003"); never the record number behind them (2700003).
QString documento_visto(qint32 numero, const QString& serie_emitida = {}, qint64 numero_emitido = 0);

}  // namespace tarnex
