#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/conversion/ConversionInterna.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CobradoOrigen.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/totales/VencimientosDiasPago.h"

#include <algorithm>

namespace tarnex::conversion {

namespace {

struct TablaVencimientos {
    const char* destino;
    const char* tabla;
    const char* texto;    // start of Descripcion
    bool proveedor;       // supplier dues
    bool rectificativa;
    bool forma_pago;      // the row records the payment method
};

const TablaVencimientos tablas[] = {
    {"Facturas de Venta", "Recibos de Clientes", "Cobro Factura nº ", false,
     false, true},
    {"Facturas de Venta Periodicas", "Recibos de Clientes", "Cobro Factura nº ",
     false, false, true},
    {"Facturas Rectificativas de Venta", "Recibos de Clientes",
     "Cobro Factura nº ", false, true, true},
    {"Notas de Venta", "Cobros de Notas de Venta", "Cobro Nota nº ", false, false,
     true},
    {"Facturas de Compra", "Pagos a Proveedores", "Pago Factura nº ", true, false,
     true},
    {"Facturas Rectificativas de Compra", "Pagos a Proveedores",
     "Pago Factura nº ", true, true, true},
    {"Notas de Compra", "Pagos de Notas de Compra", "Pago Factura nº ", true, false,
     false},
};

// The master fields the receipts copy; the postcode is a number.
const char* const campos_banco[] = {"Banco",    "Domicilio Banco", "Codigo Postal Banco",
                                    "Poblacion Banco", "Provincia Banco", "Entidad",
                                    "Sucursal", "DC", "IBAN", "Cuenta"};

std::unique_ptr<Recordset> busca(BaseDatos& bd, const QString& tabla, const QVariant& codigo) {
    return bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Codigo] = ?")
                                .arg(cita_identificador(tabla)),
                            TipoRecordset::Dinamico, {codigo});
}

qint32 largo(const QVariant& v) {
    return v.isNull() ? 0 : a_largo(formatea(v));
}

}  // namespace

void crea_vencimientos(Contexto& c) {
    const TablaVencimientos* t = nullptr;
    for (const TablaVencimientos& x : tablas)
        if (c.destino == QLatin1String(x.destino)) t = &x;
    if (!t) return;
    // A sales invoice made from a purchase document has no client to owe it.
    if (c.compra_a_venta) return;
    BaseDatos& bd = *c.bd;
    const EstadoPrograma& e = estado();
    const FilaLeida& o = c.cabecera_origen;

    const qint32 forma = largo(o[QStringLiteral("Forma de Pago")]);
    auto fp = busca(bd, QStringLiteral("Formas de Pago"), forma);
    if (fp->Eof()) return;
    auto valor_fp = [&](const QString& campo) -> QVariant {
        const int i = fp->posicion_campo(campo);
        return i < 0 ? QVariant() : fp->valor(i);
    };
    // The master keeps twelve instalments.
    const int n = std::min<int>(12, largo(valor_fp(QStringLiteral("Numero Pagos"))));
    if (n <= 0) return;

    const QString tabla = QString::fromUtf8(t->tabla);
    const CamposTabla campos(bd, tabla);
    // The number is the table's key ("Numero Recibo", "Numero Cobro", "Numero Pago", or plain
    // "Numero" in older files).
    const QString clave = campo_clave_tabla(tabla);
    const QString poblacion = formatea(bd.valor_consulta(
        QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa] LIMIT 1")));

    // The party: its payment days and bank data, read once for every instalment.
    const QString campo_parte = t->proveedor ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
    const qint32 parte = largo(o[campo_parte]);
    auto rp = busca(bd, t->proveedor ? QStringLiteral("Proveedores") : QStringLiteral("Clientes"),
                    parte);
    const bool con_parte = !rp->Eof();
    qint16 dia1 = 0, dia2 = 0;
    FilaLeida banco;
    if (con_parte) {
        for (int i = 0; i < rp->Campos(); ++i) banco.pon(rp->Campo(i).Nombre, rp->valor(i));
        dia1 = static_cast<qint16>(largo(banco[QStringLiteral("Dia Pago 1")]));
        dia2 = static_cast<qint16>(largo(banco[QStringLiteral("Dia Pago 2")]));
    }

    // Purchase headers keep no work: the payments carry the one of the source's first line.
    QVariant obra;
    if (!t->proveedor) obra = o[QStringLiteral("Obra")];
    else if (!c.lineas_origen.empty()) obra = c.lineas_origen.front()[QStringLiteral("Obra")];

    // The source's total in its own currency, which the new document keeps: its dues are owed
    // in that currency and add up to the TOTAL its paper shows (the named total is in euros).
    const AmbitoEmpresa ambito;
    const TotalesDocumento totales = calcula_totales_documento(c.numero_origen, c.origen, false, ambito);
    const Importe total = total_documento_mostrado(totales);
    const int moneda = moneda_o_principal(totales.MonedaDocumento);
    // After every number given: a deleted due's number is not given again.
    const qint32 primero = numero_vencimiento_siguiente(bd, tabla);
    const QString descripcion = QString::fromUtf8(t->texto) + QString::number(c.numero_nuevo) +
                                QStringLiteral(" del ") + formatea(c.hoy);

    // The amounts first, in exact money: the last instalment takes what rounding and the
    // percentages left, so that the rows always add up to the total (and no other document's due
    // is touched). Compared as single-precision numbers, a large total and its sum differed by
    // less than a float tells apart, and the cent stayed out of the dues.
    std::vector<Tasa> porcentajes;
    for (int i = 1; i <= n; ++i) {
        const QVariant pct = valor_fp(QStringLiteral("Porcentaje Pago %1").arg(i));
        porcentajes.push_back(a_tasa(pct.isNull() ? 0.0 : pct.toDouble()));
    }
    // What the source was paid (a note paid at the counter, an order's advance) is one «Pagado»
    // due after the instalments, which share only the rest: the bank never asks for it again.
    const Importe cobrado =
        t->rectificativa ? Importe()
                         : cobrado_de_origenes(bd, c.origen, {c.numero_origen}, static_cast<qint16>(moneda)).front();
    const Importe resto = total - cobrado;
    // Paid whole: no instalment of 0,00 beside the paid due.
    const int plazos = resto.es_cero() && !cobrado.es_cero() ? 0 : n;
    std::vector<Importe> importes = reparte_total(resto, porcentajes, static_cast<qint16>(moneda));
    importes.resize(static_cast<std::size_t>(plazos));
    if (!cobrado.es_cero()) importes.push_back(cobrado);
    const int cuantas = static_cast<int>(importes.size());

    std::vector<FilaNueva> filas;
    int hechas = 0;
    for (int k = 1; k <= cuantas; ++k) {
        // What owes nothing has no due: a document of TOTAL 0,00 none, an instalment of 0,00 none.
        if (importes[static_cast<std::size_t>(k - 1)].es_cero()) continue;
        const int i = ++hechas;
        const bool pagada = k > plazos;
        // The paid due falls due as the last instalment, not moved to the party's pay days.
        const int plazo = std::min(k, n);
        FilaNueva& f = filas.emplace_back(campos);
        f.pon(clave, numero_vencimiento_valido(tabla, qint64(primero) + i - 1));
        f.pon(QStringLiteral("Factura"), c.numero_nuevo);
        f.pon(QStringLiteral("Orden"), i);
        if (!t->proveedor || obra.isValid()) f.pon(QStringLiteral("Obra"), obra);
        f.copia(o, campo_parte);
        f.pon(QStringLiteral("Caja"), t->proveedor ? e.CajaPagos : e.CajaRecibos);
        f.pon(QStringLiteral("Lugar Libramiento"), poblacion);
        f.pon(QStringLiteral("Fecha Libramiento"), c.hoy);
        f.pon(QStringLiteral("Descripcion"), descripcion);
        f.pon(QStringLiteral("Clausulas"), QStringLiteral(" "));
        f.pon(QStringLiteral("Estado"), pagada ? QStringLiteral("Pagado") : e.EstadoInicialRecibos);
        if (pagada) f.pon(QStringLiteral("Fecha Pago"), c.hoy);
        if (t->rectificativa) f.pon(QStringLiteral("Rectificativa"), true);
        if (t->forma_pago) f.pon(QStringLiteral("Forma de Pago"), forma);

        QDate vence = c.hoy;
        if (con_parte) {
            vence = c.hoy.addDays(largo(valor_fp(QStringLiteral("Dias Pago %1").arg(plazo))));
            if (!pagada && (dia1 != 0 || dia2 != 0)) vence = ajusta_vencimiento_dias_pago(vence, dia1, dia2);
            for (const char* b : campos_banco) f.copia(banco, QString::fromLatin1(b));
        } else {
            // Without the party the dues fall due today, with no bank.
            for (const char* b : campos_banco) f.vacio(QString::fromLatin1(b));
            f.pon(QStringLiteral("Codigo Postal Banco"), 0);
        }
        f.pon(QStringLiteral("Vencimiento"), vence);
        // A sales rectifying invoice gives money back: its receipts carry the reversed sign.
        const Importe importe = importes[static_cast<std::size_t>(k - 1)];
        f.pon(QStringLiteral("Importe"), (t->rectificativa && !t->proveedor ? -importe : importe).a_doble());
        f.pon(QStringLiteral("Moneda"), moneda);
    }
    if (filas.empty()) return;
    FilaNueva::inserta(bd, filas);
    anota_numeros_vencimiento(bd, tabla, primero + hechas - 1);
    for (int i = 0; i < hechas; ++i) SellaReciboNuevo(tabla, primero + i);
}

}  // namespace tarnex::conversion
