/*
 * Holds a read-only table with one row per kind of document and answers questions about it: the
 * class behind a name, the kinds a document may be turned into, the wording of the save questions
 * and the number as the user sees it. The rows are built once, at the first request, and a hash by
 * name that points into them is built at the first lookup, so the pointers handed out stay good
 * while the program runs. Conversions use that lookup too, because a row gives its targets by
 * name. A name outside the table yields a null pointer, which callers must test for.
 */
#include "core/base/CatalogoDocumentos.h"

#include <QHash>

// Each row names only the fields that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tarnex {

namespace {

using namespace documentos;

// The right codes shared by the rows, in the order open, add, save, delete: C71 to C74 for the
// sales circuit and C81 to C84 for purchases. They are filled while the program's static objects
// are initialised, so the catalogue must not be asked for from another file's static initialiser,
// which could run earlier and copy empty codes into the rows.
const QString C71 = QStringLiteral("C71"), C72 = QStringLiteral("C72"), C73 = QStringLiteral("C73"),
              C74 = QStringLiteral("C74"), C81 = QStringLiteral("C81"), C82 = QStringLiteral("C82"),
              C83 = QStringLiteral("C83"), C84 = QStringLiteral("C84");

// Sets the singular alone, so the articles and the gender flag keep the defaults of
// PalabrasDocumento. The text is read as UTF-8, so a literal may carry accents.
PalabrasDocumento masculino(const char* singular) {
    PalabrasDocumento p;
    p.singular = QString::fromUtf8(singular);
    return p;
}

// Invoices and notes: the words stay masculine, the changed-document question does not.
PalabrasDocumento factura(const char* singular) {
    // Changes just the opening article and the gender flag, leaving del and el at their defaults.
    // With "Nota de Venta" the changed-document question starts "La Nota de Venta actual".
    PalabrasDocumento p = masculino(singular);
    p.articulo_cambios = QStringLiteral("La ");
    p.femenino = true;
    return p;
}

// Rectifying invoices say "de " and "la ".
PalabrasDocumento rectificativa(const char* singular) {
    // Builds on factura, so "La " and the feminine flag are already set. The words end in a blank
    // because the messages join their pieces without adding one.
    PalabrasDocumento p = factura(singular);
    p.del = QStringLiteral("de ");
    p.el = QStringLiteral("la ");
    return p;
}

// Builds the rows by value; catalogo_documentos keeps the one copy that the rest of the program
// reads. Designated initialisers must follow the order in which ClaseDocumento declares its
// fields, so a field added to a row has to go in its declared place or the code does not compile.
// A field left out silently takes its default, as the warning for it is turned off above, so check
// a new row field by field against a similar one.
std::vector<ClaseDocumento> construye() {
    const Circuito V = Circuito::Ventas, C = Circuito::Compras;
    // A sales budget turns into everything a client is sent; a service report into the same.
    const QStringList desde_venta = {PedidosProveedores, ProForma, PedidosClientes, AlbaranesVenta,
                                     FacturasVenta, NotasVenta};
    // Some fields go together: a row that sets vencimientos also names the table and its key, and
    // one with serie_emitida also sets serie_de. The index names do not identify a class:
    // FacturasVenta, RectificativasVenta and Periodicas share CFV_NUM and LFV_NUM, and also the
    // receipts table. Each posicion_formatos is used by one row only, and it is not the number
    // inside FormatoInicial: NotasVenta has position 7 and initial format 6, RectificativasVenta
    // position 6 and initial format 8. signo_stock is -1 where goods leave and 1 where they come
    // in.
    return {
        {.nombre = Presupuestos, .circuito = V, .ventana = QStringLiteral("frmDocVentas"),
         .palabras = masculino("Presupuesto de Venta"),
         .indice_cabecera = QStringLiteral("CPV_NUM"), .indice_lineas = QStringLiteral("LPV_NUM"),
         .tabla_base = true, .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74,
         .destinos = desde_venta, .posicion_formatos = 1,
         .favorito_formato = QStringLiteral("FavoritoFormatoPresupuesto"),
         .formato_predeterminado = FormatoInicial{1, QStringLiteral("Presupuesto A4"), QStringLiteral("PRESUPUESTO")},
         .suma_cantidades = true},
        {.nombre = ProForma, .circuito = V, .ventana = QStringLiteral("frmDocVentas"),
         .palabras = masculino("Factura ProForma"),
         .indice_cabecera = QStringLiteral("CPF_NUM"), .indice_lineas = QStringLiteral("LPF_NUM"),
         .tabla_base = true, .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74,
         .destinos = {PedidosProveedores, PedidosClientes, AlbaranesVenta, FacturasVenta, NotasVenta},
         .posicion_formatos = 2, .favorito_formato = QStringLiteral("FavoritoFormatoFProForma"),
         .formato_predeterminado = FormatoInicial{2, QStringLiteral("Factura proforma A4"), QStringLiteral("FACTURA PROFORMA")},
         .suma_cantidades = true},
        {.nombre = PedidosClientes, .circuito = V, .ventana = QStringLiteral("frmDocVentas"),
         .palabras = masculino("Pedido de Clientes"),
         .indice_cabecera = QStringLiteral("CPC_NUM"), .indice_lineas = QStringLiteral("LPC_NUM"),
         .tabla_base = true, .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74,
         .destinos = {PedidosProveedores, AlbaranesVenta, FacturasVenta, NotasVenta},
         .posicion_formatos = 3, .favorito_formato = QStringLiteral("FavoritoFormatoPCliente"),
         .formato_predeterminado = FormatoInicial{3, QStringLiteral("Pedido de cliente A4"), QStringLiteral("PEDIDO")},
         .suma_cantidades = true},
        {.nombre = AlbaranesVenta, .circuito = V, .ventana = QStringLiteral("frmDocVentas"),
         .palabras = masculino("Albaran de Venta"),
         .indice_cabecera = QStringLiteral("CAV_NUM"), .indice_lineas = QStringLiteral("LAV_NUM"),
         .tabla_base = true, .signo_stock = -1, .sellado = true, .derecho_abrir = C71,
         .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74,
         .destinos = {FacturasVenta, Presupuestos, NotasVenta},
         .posicion_formatos = 4, .favorito_formato = QStringLiteral("FavoritoFormatoAlbaranVenta"),
         .formato_predeterminado = FormatoInicial{4, QStringLiteral("Albarán A4"), QStringLiteral("ALBARÁN")},
         .suma_cantidades = true},
        {.nombre = FacturasVenta, .circuito = V, .ventana = QStringLiteral("frmFacVentas"),
         .palabras = factura("Factura de Venta"),
         .indice_cabecera = QStringLiteral("CFV_NUM"), .indice_lineas = QStringLiteral("LFV_NUM"),
         .tabla_base = true, .signo_stock = -1, .vencimientos = Vencimientos::Cobros,
         .tabla_vencimientos = QStringLiteral("Recibos de Clientes"),
         .clave_vencimientos = QStringLiteral("Numero Recibo"), .serie_emitida = true,
         .serie_de = FacturasVenta, .sellado = true, .factura = true, .derecho_abrir = C71,
         .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74,
         .posicion_formatos = 5, .favorito_formato = QStringLiteral("FavoritoFormatoFacturaVenta"),
         .formato_predeterminado = FormatoInicial{5, QStringLiteral("Factura A4"), QStringLiteral("FACTURA")},
         .opciones_factura = true, .suma_cantidades = true},
        {.nombre = NotasVenta, .circuito = V, .ventana = QStringLiteral("frmFacVentas"),
         .palabras = factura("Nota de Venta"),
         .indice_cabecera = QStringLiteral("CNV_NUM"), .indice_lineas = QStringLiteral("LNV_NUM"),
         .tabla_base = true, .signo_stock = -1, .vencimientos = Vencimientos::Cobros,
         .tabla_vencimientos = QStringLiteral("Cobros de Notas de Venta"),
         .clave_vencimientos = QStringLiteral("Numero Cobro"), .factura = true, .derecho_abrir = C71,
         .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74,
         .solo_serie_b = true, .posicion_formatos = 7, .favorito_formato = QStringLiteral("FavoritoFormatoNotaVenta"),
         .formato_predeterminado = FormatoInicial{6, QStringLiteral("Nota de venta A4"), QStringLiteral("NOTA DE VENTA")},
         .opciones_factura = true, .suma_cantidades = true},
        // Issued in the series of the sales invoices; the returned goods go back into stock.
        {.nombre = RectificativasVenta, .circuito = V,
         .ventana = QStringLiteral("frmFacRectificativasVentas"),
         .palabras = rectificativa("Factura Rectificativa de Venta"),
         .indice_cabecera = QStringLiteral("CFV_NUM"), .indice_lineas = QStringLiteral("LFV_NUM"),
         .signo_stock = 1, .vencimientos = Vencimientos::Cobros,
         .tabla_vencimientos = QStringLiteral("Recibos de Clientes"),
         .clave_vencimientos = QStringLiteral("Numero Recibo"), .serie_emitida = true,
         .serie_de = FacturasVenta, .factura = true, .derecho_abrir = C71, .derecho_anadir = C72,
         .derecho_guardar = C73, .derecho_eliminar = C74, .rectificativa = true,
         .posicion_formatos = 6,
         .formato_predeterminado = FormatoInicial{8, QStringLiteral("Factura rectificativa A4"),
                                                  QStringLiteral("FACTURA RECTIFICATIVA")},
         .opciones_factura = true},
        // Templates: no stock, seal or issued number of their own, and nothing opens one at a
        // number (the invoices they issue do).
        {.nombre = Periodicas, .circuito = V, .palabras = factura("Factura de Venta Periodicas"),
         .indice_cabecera = QStringLiteral("CFV_NUM"), .indice_lineas = QStringLiteral("LFV_NUM"),
         .familia = Familia::Plantillas, .vencimientos = Vencimientos::Cobros,
         .tabla_vencimientos = QStringLiteral("Recibos de Clientes"),
         .clave_vencimientos = QStringLiteral("Numero Recibo"), .derecho_abrir = C71,
         .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74},
        // Lines keyed by `Numero`, `Tipo` and `Linea`; saving a report moves no stock.
        {.nombre = PartesAsistencia, .circuito = V, .ventana = QStringLiteral("frmPartesAsistencia"),
         .palabras = masculino("Parte de Asitencia "),
         .indice_cabecera = QStringLiteral("CPA_NUM"), .indice_lineas = QStringLiteral("LPA_NUM"),
         .familia = Familia::Partes, .derecho_anadir = C72, .derecho_guardar = C73, .derecho_eliminar = C74,
         .destinos = {Presupuestos, ProForma, PedidosClientes, AlbaranesVenta, FacturasVenta, NotasVenta},
         .lineas_trabajo = true, .posicion_formatos = 13,
         .favorito_formato = QStringLiteral("FavoritoFormatoPAsistencia"), .suma_cantidades = true},
        // Only read: issued numbers, TicketBAI and the print selection.
        {.nombre = TicketsVenta, .circuito = V, .palabras = masculino("Ticket de Venta"),
         .indice_cabecera = QStringLiteral("CTV_NUM"), .escrito = false, .serie_emitida = true,
         .serie_de = TicketsVenta},
        {.nombre = PedidosProveedores, .circuito = C, .ventana = QStringLiteral("frmDocCompras"),
         .palabras = masculino("Pedido a Proveedores"),
         .indice_cabecera = QStringLiteral("CPP_NUM"), .indice_lineas = QStringLiteral("LPP_NUM"),
         .tabla_base = true, .derecho_abrir = C81, .derecho_anadir = C82, .derecho_guardar = C83,
         .derecho_eliminar = C84, .destinos = {AlbaranesCompra, FacturasCompra, NotasCompra},
         .posicion_formatos = 8, .favorito_formato = QStringLiteral("FavoritoFormatoPProveedor")},
        {.nombre = AlbaranesCompra, .circuito = C, .ventana = QStringLiteral("frmDocCompras"),
         .palabras = masculino("Albaran de Compra"),
         .indice_cabecera = QStringLiteral("CAC_NUM"), .indice_lineas = QStringLiteral("LAC_NUM"),
         .tabla_base = true, .signo_stock = 1, .derecho_abrir = C81, .derecho_anadir = C82,
         .derecho_guardar = C83, .derecho_eliminar = C84,
         .destinos = {FacturasCompra, AlbaranesVenta, FacturasVenta, NotasCompra},
         .posicion_formatos = 9, .favorito_formato = QStringLiteral("FavoritoFormatoAlbaranCompra")},
        {.nombre = FacturasCompra, .circuito = C, .ventana = QStringLiteral("frmFacCompras"),
         .palabras = factura("Factura de Compra"),
         .indice_cabecera = QStringLiteral("CFC_NUM"), .indice_lineas = QStringLiteral("LFC_NUM"),
         .tabla_base = true, .signo_stock = 1, .vencimientos = Vencimientos::Pagos,
         .tabla_vencimientos = QStringLiteral("Pagos a Proveedores"),
         .clave_vencimientos = QStringLiteral("Numero Pago"), .factura = true,
         .derecho_anadir = C82, .derecho_guardar = C83, .derecho_eliminar = C84,
         .posicion_formatos = 10,
         .favorito_formato = QStringLiteral("FavoritoFormatoFacturaCompra"), .opciones_factura = true},
        {.nombre = NotasCompra, .circuito = C, .ventana = QStringLiteral("frmFacCompras"),
         .palabras = factura("Nota de Compra"),
         .indice_cabecera = QStringLiteral("CNC_NUM"), .indice_lineas = QStringLiteral("LNC_NUM"),
         .tabla_base = true, .signo_stock = 1, .vencimientos = Vencimientos::Pagos,
         .tabla_vencimientos = QStringLiteral("Pagos de Notas de Compra"),
         .clave_vencimientos = QStringLiteral("Numero Pago"), .factura = true,
         .derecho_anadir = C82, .derecho_guardar = C83, .derecho_eliminar = C84,
         .solo_serie_b = true, .posicion_formatos = 12, .favorito_formato = QStringLiteral("FavoritoFormatoNotaCompra")},
        {.nombre = RectificativasCompra, .circuito = C,
         .ventana = QStringLiteral("frmFacRectificativasCompras"),
         .palabras = rectificativa("Factura Rectificativa de Compra"),
         .indice_cabecera = QStringLiteral("CFC_NUM"), .indice_lineas = QStringLiteral("LFC_NUM"),
         .signo_stock = 1, .vencimientos = Vencimientos::Pagos,
         .tabla_vencimientos = QStringLiteral("Pagos a Proveedores"),
         .clave_vencimientos = QStringLiteral("Numero Pago"), .factura = true, .derecho_abrir = C81,
         .derecho_anadir = C82, .derecho_guardar = C83, .derecho_eliminar = C84,
         .rectificativa = true, .posicion_formatos = 11},
    };
}

}  // namespace

// The article comes from articulo_cambios with its own blank, so a sales invoice reads "La Factura
// de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?".
QString PalabrasDocumento::mensaje_modificado() const {
    return articulo_cambios + singular +
           QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

// Uses del where the other question uses articulo_cambios. A rectifying sales invoice, whose del
// is "de ", gives "¿Guardar los datos de Factura Rectificativa de Venta actual?".
QString PalabrasDocumento::mensaje_guardar() const {
    return QStringLiteral("¿Guardar los datos ") + del + singular + QStringLiteral(" actual?");
}

// Gives the row's targets in their order, without the classes marked solo_serie_b unless modo_b is
// set. For AlbaranesVenta the full list is FacturasVenta, Presupuestos, NotasVenta; with modo_b
// false NotasVenta drops out and the other two remain.
QStringList ClaseDocumento::destinos_conversion(bool modo_b) const {
    // The filter works on a copy, since the row itself is shared by the whole program and must not
    // change.
    QStringList r = destinos;
    if (!modo_b)
        r.removeIf([](const QString& n) {
            const ClaseDocumento* c = clase_documento(n);
            // A target that is not in the catalogue gives a null class and stays in the list; the
            // null test also keeps the lookup from being dereferenced.
            return c && c->solo_serie_b;
        });
    return r;
}

const std::vector<ClaseDocumento>& catalogo_documentos() {
    // Built at the first call, and by one thread only even if several ask at once. The vector is
    // const and never grows, which is what lets clase_documento hand out pointers to its elements.
    static const std::vector<ClaseDocumento> c = construye();
    return c;
}

// Finds a class by its exact name, upper and lower case included, and gives null for any other
// text, the empty one among them. The caller does not own the result and must not delete it.
const ClaseDocumento* clase_documento(const QString& nombre) {
    // The index asks for the catalogue while it is being built, so the catalogue is finished first
    // and, at exit, destroyed after the index that points into it.
    static const QHash<QString, const ClaseDocumento*> indice = [] {
        QHash<QString, const ClaseDocumento*> h;
        // The loop variable has to be a reference: the address of a copy would dangle after each
        // turn. Names must be unique, as a repeated one would replace the earlier row in the index
        // while both stayed in the catalogue.
        for (const ClaseDocumento& c : catalogo_documentos()) h.insert(c.nombre, &c);
        return h;
    }();
    return indice.value(nombre, nullptr);
}

QStringList nombres_documentos() {
    // Goes through the overload that takes a condition, with one that accepts every class, so the
    // two cannot differ in how they list the names.
    return nombres_documentos([](const ClaseDocumento&) { return true; });
}

// Shows the issued number when there is one and the internal number otherwise. The issued form
// needs both parts: a series " A " with number 123 gives "A - 123", while a blank series or a
// number 0 falls through to the internal form.
QString documento_visto(qint32 numero, const QString& serie_emitida, qint64 numero_emitido) {
    if (numero_emitido != 0 && !serie_emitida.trimmed().isEmpty())
        return serie_emitida.trimmed() + QStringLiteral(" - ") + QString::number(numero_emitido);
    // The seven digits' first two are the series, the last five the counter.
    const QString siete = QString::number(numero < 0 ? -static_cast<qint64>(numero) : numero).rightJustified(7, QLatin1Char('0'));
    // The sign is set apart before padding, so the zeros never land in front of it: 100025 becomes
    // "0100025" and shows as "01/00025", and -2600012 shows as "-26/00012". The cut is counted
    // from the right, so a longer number keeps all its digits: 12345678 gives "123/45678".
    // Widening to 64 bits before changing the sign lets the lowest qint32 value through without
    // overflow.
    return (numero < 0 ? QStringLiteral("-") : QString()) + siete.left(siete.size() - 5) + QLatin1Char('/') + siete.right(5);
}

}  // namespace tarnex
