#pragma once

// The journal and sub-account rows of the accounting link, one document at a time: plain
// functions from a document, its totals, the tax types and the link's accounts to rows. The two
// links share them; what each does its own way is one entry of `VarianteEnlace`.

#include "exchange/dbase_link/EnlaceDbf.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tarnex {

struct TotalesDocumento;

// What the two links do differently.
struct VarianteEnlace {
    QString plantilla_diario, plantilla_subcuentas;   // templates in the program folder
    QString trabajo_diario, trabajo_subcuentas;       // names of the work files while they are built
    QString marca_documento;                          // "En ContaPlus con fecha "
    // Receipts and payments: only those not exported yet (with the method filter), marked when
    // exported; otherwise every one of the range, never marked.
    bool recibos_pendientes = true;
    // Sales: text of the sales row ("Factura n. ", or "Mi Factura n. " as every other row).
    QString concepto_ventas;
    // Purchases: texts "Su Factura N. " + the supplier's number, or "Entrada n. " and "E." + number.
    bool compras_su_factura = true;
    // An unbalanced entry: a beep on sales and the last debit of purchases corrected, or the last
    // row of either (credit on sales, debit on purchases) absorbing the difference in pesetas.
    bool descuadre_ultima_fila = false;
    // A sub-account row for every VAT and surcharge row.
    bool subcuentas_iva = true;
    // A sale's VAT rows carry the slot's amount rounded to cents in euros.
    bool iva_ventas_en_centimos = true;
};

const VarianteEnlace& variante_contaplus();
const VarianteEnlace& variante_contabilidad();

// The text fields 1 to 9 of the link windows.
struct CuentasEnlace {
    QString Clientes, Proveedores, IvaRepercutido, IvaSoportado, Recargo, Nivel, Ventas, Compras,
        Tesoreria;
};

struct TipoImpuesto {
    QVariant Codigo;
    double IVA = 0;
    double Recargo = 0;
};

struct DatosTercero {
    QVariant RazonSocial, NIF, Domicilio, Poblacion, Provincia, CodigoPostal;
};

// What the entry of an invoice takes of its totals, all from its breakdown: T and B as the named
// totals show them, and each VAT rate with the surcharge of its own lines.
struct TramoEnlace {
    double tipo = 0, base = 0, cuota = 0;
    double tipo_re = 0, base_re = 0, cuota_re = 0;   // its surcharge, 0 when it has none
};
struct TotalesEnlace {
    double Total = 0, Base = 0;
    std::vector<TramoEnlace> tramos;   // the breakdown's rates, in its order
    double Retencion = 0;              // as the total takes it off (negative on a credit invoice)
    // What the total holds beside the bases and their taxes: carriage, expenses and lines
    // outside VAT, none of which carries VAT. Booked with the sales or purchases.
    double Otros = 0;
};
// The tax types are not needed to pair them any more (the breakdown pairs each surcharge with the
// VAT rate of the same lines); the rows still take their accounts from them.
TotalesEnlace totales_enlace(const TotalesDocumento& t, const std::vector<TipoImpuesto>& tipos);

struct DocumentoEnlace {
    qint32 Numero = 0;
    QDate Fecha;
    QVariant Tercero;      // Cliente or Proveedor
    QVariant SuFactura;    // purchase invoices
    QVariant Importe;      // receipts and payments
    QVariant Clausulas;    // receipts
};

struct Asiento {
    std::vector<FilaDbf> diario;
    std::vector<FilaDbf> subcuentas;
    bool pitido = false;
};

// x × RelacionMonedas rounded to the peseta decimals.
double pesetas(double importe);
// The prefix, as many "0" as the level less the code's length less 3 (the prefix counted as three
// characters whatever its length), then the code. Fewer than none: error 5.
QString subcuenta_tercero(const QString& prefijo, const QVariant& codigo, const QString& nivel);
// The sub-account row of a client or supplier; only `COD` when it was not found.
FilaDbf fila_subcuenta_tercero(const QString& cod, const std::optional<DatosTercero>& tercero);
FilaDbf fila_subcuenta_fija(const QString& cod, const QString& titulo);
// The withholding's sub-account: 473 for a sale (withheld from us), 4751 for a purchase (withheld
// by us), zeros, then 1, to the level. A level too short for it: error 5.
QString subcuenta_retencion(bool venta, const QString& nivel);

Asiento asiento_venta(const DocumentoEnlace& f, const TotalesEnlace& t, const std::vector<TipoImpuesto>& tipos,
                      const CuentasEnlace& c, int asien, const std::optional<DatosTercero>& cliente,
                      const VarianteEnlace& v);
Asiento asiento_compra(const DocumentoEnlace& f, const TotalesEnlace& t, const std::vector<TipoImpuesto>& tipos,
                       const CuentasEnlace& c, int asien, const std::optional<DatosTercero>& proveedor,
                       const VarianteEnlace& v);
// `recibo` true for a client receipt, false for a supplier payment.
Asiento asiento_cobro_pago(bool recibo, const DocumentoEnlace& d, const CuentasEnlace& c, int asien,
                           const std::optional<DatosTercero>& tercero);

}  // namespace tarnex
