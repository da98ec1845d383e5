#pragma once

// What a line grid asks of the document window that holds it: the client's terms, the header
// values, the changed marking, a few focus moves and the pickers. A window implements it; the
// tests use a small one. The pickers and the quick creation have working defaults (the search
// dialog, the tariff picker and the articles window, opened by name).

#include "documents/lineas/PreciosLinea.h"
#include "documents/lineas/TotalesLineas.h"
#include "documents/lineas/TotalesPantalla.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

// What a search or picker gave back.
struct EleccionLineas {
    bool eleccion = false;    // the user confirmed a row
    QString resultado1, resultado2;
    QStringList claves;       // keys ticked in a multiple search (empty: none came back)
};

// Header fields (`bdCampo`) that the lines read or write, by index.
namespace cabecera {
constexpr int Fecha = 1;
constexpr int Obra = 3;
constexpr int Cliente = 4;
constexpr int Comision = 7;
constexpr int DescuentoPP = 20;
constexpr int Gastos = 21;
constexpr int Portes = 22;
constexpr int Retencion = 27;
}  // namespace cabecera

class HostLineas {
public:
    virtual ~HostLineas() = default;

    // The client's terms: tariff (1 when none), discount-table group, tax regime ("I" when none).
    virtual qint16 tarifa_cliente() const = 0;
    virtual qint32 tabla_descuento_cliente() const = 0;
    virtual QString impuestos_cliente() const = 0;
    // The supplier's terms, in a purchase window (a sales window has none: the defaults). The
    // discount picker of a purchase line gets this group, not a client's.
    virtual CondicionesProveedor condiciones_proveedor() const { return {}; }
    // A purchase window: lines take the supplier's terms and prices.
    virtual bool es_compra() const { return false; }

    // Header fields as shown (`cabecera::`); the totals write 20 (prompt-payment rows) and 27
    // (the SIGAUS levy) as typing would.
    virtual QString campo_cabecera(int indice) const = 0;
    virtual void fija_campo_cabecera(int indice, const QString& texto) = 0;
    // The document's currency (`Moneda` of the header record: 1 or 2).
    virtual qint16 moneda_documento() const = 0;
    // The commission base chosen ("Total" or "Base Imponible").
    virtual QString aplicar_comision() const = 0;
    // A stored document is being shown: a PVP cell is not turned into a price then.
    virtual bool mostrando() const { return false; }
    // The window's caption, the title of the grid's prompts and messages.
    virtual QString titulo_ventana() const = 0;

    // A line command changed the document: unless it is new or already changed, mark it changed,
    // disable the series and counter fields and put the ribbon in editing mode.
    virtual void marca_modificado() = 0;
    // Typing in the cell editor: the same, but the series and counter fields stay as they are.
    virtual void marca_edicion() = 0;
    // The next focus loss of the series field is to be ignored once.
    virtual void omitir_serie() {}

    // An article was created from a line: the window's next activation reopens the code cell.
    virtual void alta_desde_linea() {}
    // After every totals pass (the receipts plan).
    virtual void tras_totales(const TotalesPantalla&) {}
    // The grids a totals pass of this grid runs over, this one among them, in order (a service
    // report totals its labour and material together); empty: this grid alone.
    virtual std::vector<GrupoLineas> grupos_totales() { return {}; }
    // The stored delivery notes the grid shows opened out, by their rows' mark, with each one's
    // own prompt-payment percentage (`EntradaTotales::pronto_pago_albaranes`); null: none.
    virtual const std::map<QString, double>* pronto_pago_albaranes() const { return nullptr; }
    // The VAT rates of the document's other grids, for the five-rates check.
    virtual QList<double> otros_tipos_iva() const { return {}; }
    // False when the party's terms could not be read (the host said so): no line is priced.
    virtual bool condiciones_leidas() { return true; }
    // A grid's own cell (`CeldasTotales::rol` -1) was left with `texto`; true when the host put
    // the cursor where the entry goes on.
    virtual bool sale_de_celda(int /*fila*/, int /*columna*/, const QString& /*texto*/) { return false; }

    // F12 in the editor: the prompt-payment discount field.
    virtual void foco_descuento_pp() {}
    // Enter on the surcharge column: the new-line button.
    virtual void foco_nuevo_articulo() {}

    // The search dialog over the articles, several rows at once; `solo` the dialog's property
    // that keeps it to one kind of article (empty: every article).
    virtual EleccionLineas busca_articulos(const QString& solo);
    // The search dialog over a table (a purchase line's works): its code and a second column.
    virtual EleccionLineas busca_en_tabla(const QString& tabla, const QString& campo1, const QString& campo2);
    // The tariff, batch, serial-number and discount picker (`modelo` "1", "3", "4", "5").
    virtual EleccionLineas elige_tarifa_descuento(const QString& modelo, const QString& articulo,
                                                  qint32 cliente);
    // The articles window in quick-creation mode for `codigo`, modal; true when it was shown.
    virtual bool alta_articulo(const QString& codigo);
};

}  // namespace tarnex
