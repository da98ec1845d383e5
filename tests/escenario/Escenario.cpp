/*
 * Plays the business year of a sample firm through a Conductor, month by month, and gathers into
 * an Informe whatever fails to hold. ejecuta runs the work as named steps through paso, which
 * catches exceptions, sends pending VERI*FACTU records, has comprueba_todo check the company and
 * takes the time. Steps share anio_, mes_, the month's issued invoices in facturas_mes_, and ctx_,
 * where files and listings are left for the checks. Their order matters: notes are invoiced before
 * emision, and emision fills the list that electronic invoices, rectifications and the
 * cancellation read. Random choices come from one seeded generator, so an added or moved draw
 * changes those after it.
 */
#include "Escenario.h"

#include "LectorFacturae.h"

#include <QDir>
#include <cmath>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <exception>
#include <map>
#include <stdexcept>

namespace tarnex::escenario {

namespace {

// Clients are numbered 1 to 30 and cliente_al_azar draws over that same range, so a client added
// by hand must take a number above it.
constexpr int Clientes = 30;
constexpr int Proveedores = 10;
// Keep this a multiple of 40: compras divides it by 40 to find how many articles carry lots (200 /
// 40 = 5) and reaches up to the last of them.
constexpr int Articulos = 200;
constexpr int Familias = 4;
constexpr int Representantes = 3;
constexpr int ClienteRecargo = 7;     // the client under the equivalence surcharge
constexpr int ClienteRetencion = 8;   // the client whose invoices carry a withholding
constexpr int ClienteOrganismo = Clientes + 1;   // a public body, invoiced only through Facturae
const QStringList CentrosOrganismo = {QStringLiteral("L01460001"), QStringLiteral("L01460002"),
                                      QStringLiteral("L01460003")};
constexpr int FormaContado = 1;
constexpr int FormaDomiciliada = 2;

// Pads the number to four digits, so article 5 is ART0005 and article 200 is ART0200; orders,
// notes and templates must build the reference here to match the one saved by maestros.
QString referencia(int i) { return QStringLiteral("ART%1").arg(i, 4, 10, QLatin1Char('0')); }
// True for articles 40, 80, 120, 160 and 200; lines that sell or buy them carry a lot and an
// expiry date.
bool con_lotes(int i) { return i % 40 == 0; }

// Bank accounts whose check digits hold (entity, branch, DC, account, IBAN check digits).
struct Cuenta {
    const char *entidad, *sucursal, *dc, *cuenta, *iban;
};
// maestros picks from here with i % 3, so the number of rows and that modulus go together. The
// first row is also the account set for the firm's own remittances.
const Cuenta Cuentas[] = {
    {"2100", "0418", "45", "0200051332", "ES91"},
    {"0049", "1500", "05", "1234567892", "ES60"},
    {"0182", "4572", "41", "0201504382", "ES20"},
};

// A known fault, so that its step names it when it shows.
QString nombra(const QString& error) {
    // Either fragment of the message is enough. Other errors come back unchanged, so callers can
    // pass their error text through here without testing it first.
    if (error.contains(QStringLiteral("repetirían un valor en la clave")) || error.contains(QStringLiteral("está libre")))
        return QStringLiteral("un documento sin emitir choca con el índice de números emitidos: ") + error;
    return error;
}

}  // namespace

Firma firma_valencia() {
    Firma f;
    // The values go in by position, from the company code first to the year last. The year must be
    // a number in text form, because the constructor turns it into anio_.
    f.datos = {QStringLiteral("1"),     QStringLiteral("Huerta Levante"), QStringLiteral("HUERTA LEVANTE SL"),
               QStringLiteral("B46123451"), QStringLiteral("Avenida del Puerto 12"), QStringLiteral("46023"),
               QStringLiteral("Valencia"), QStringLiteral("Valencia"), QStringLiteral("2026")};
    return f;
}

Firma firma_gipuzkoa() {
    Firma f;
    f.datos = {QStringLiteral("2"),     QStringLiteral("Forja Urola"), QStringLiteral("FORJA UROLA SL"),
               QStringLiteral("B00000034"), QStringLiteral("Kale Nagusia 3"), QStringLiteral("20700"),
               QStringLiteral("Zumarraga"), QStringLiteral("Gipuzkoa"), QStringLiteral("2026")};
    // Besides marking the firm, this flag makes ejecuta add the May step that cancels an issued
    // invoice.
    f.tbai = true;
    return f;
}

Firma firma_madrid() {
    Firma f;
    f.datos = {QStringLiteral("3"),     QStringLiteral("Papelera Castellana"), QStringLiteral("PAPELERA CASTELLANA SL"),
               QStringLiteral("B28123453"), QStringLiteral("Calle de Alcalá 120"), QStringLiteral("28009"),
               QStringLiteral("Madrid"), QStringLiteral("Madrid"), QStringLiteral("2027")};
    // With this flag paso sends the pending records after a step, and ejecuta adds the May
    // cancellation.
    f.verifactu = true;
    // The new-year steps need this code as well as the VERI*FACTU flag and a run of twelve months:
    // company "3" for 2027 is then followed by company "13" for 2028.
    f.codigo_nuevo_anio = QStringLiteral("13");
    return f;
}

// The year is read from firma_, not from the parameter, which has already been moved from; firma_
// must therefore be declared before anio_ in the class, since members are initialised in
// declaration order.
Escenario::Escenario(Conductor& c, Firma firma, Tamano tamano, quint32 semilla,
                     std::function<QList<QByteArray>()> agencia, QString esquema_sepa)
    : c_(c), firma_(std::move(firma)), tamano_(tamano), azar_(semilla), anio_(firma_.datos.anio.toInt()) {
    // The context points at the same driver the steps use, so the checks see the company that is
    // open at that moment.
    ctx_.c = &c_;
    ctx_.agencia = std::move(agencia);
    ctx_.esquema_sepa = std::move(esquema_sepa);
}

// Both ends are included. The same seed repeats a run with one standard library, but the standard
// does not fix how the distribution maps the generator's numbers, so another library may draw
// differently.
int Escenario::entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar_); }

qint32 Escenario::cliente_al_azar() { return entre(1, Clientes); }

// Days past the end of the month fall back to its last day: 31 in February 2026 gives the 28th.
// Callers use 31 to mean the month's end. It depends on mes_ being a real month, from 1 to 12.
QDate Escenario::dia_del_mes(int dia) const { return QDate(anio_, mes_, std::min(dia, QDate(anio_, mes_, 1).daysInMonth())); }

// Builds between one and lineas_max lines, with three draws a line: article, quantity and
// discount. The client decides only the surcharge; compras passes 0, which matches no client, to
// get lines without it.
std::vector<LineaVenta> Escenario::lineas_al_azar(qint32 cliente) {
    std::vector<LineaVenta> r;
    const int n = entre(1, tamano_.lineas_max);
    for (int i = 0; i < n; ++i) {
        const int a = entre(1, Articulos);
        LineaVenta l;
        l.articulo = referencia(a);
        l.cantidad = entre(1, 5);
        // The same formula as the PVP 1 saved by maestros, so a line sells at list price: article
        // 100 costs 10 + 37 = 47.
        l.precio = 10 + a * 0.37;
        // One value in four of the draw gives a 5 % discount, so about a quarter of the lines
        // carry one.
        l.descuento = entre(0, 3) == 0 ? 5 : 0;
        // Multiples of three go at 10 %, matching the tax type 2 that maestros gives those same
        // articles.
        l.iva = a % 3 == 0 ? 10 : 21;
        // The surcharge rate follows the VAT rate of the line: 1.4 with 10 % and 5.2 with 21 %.
        l.re = cliente == ClienteRecargo ? (l.iva == 10 ? 1.4 : 5.2) : 0;
        if (con_lotes(a)) {
            // The lot is named after the month, L3 in March, which is the name compras gives the
            // lot it buys that month; it expires on the first of the same month a year later.
            l.lote = QStringLiteral("L%1").arg(mes_);
            l.caducidad = QDate(anio_ + 1, mes_, 1);
        }
        r.push_back(l);
    }
    return r;
}

void Escenario::falla(const QString& que) {
    // Each fault once, where it first showed: the same text with other counts or numbers is the
    // same fault seen again.
    QString clave = que;
    // Digits, commas and spaces go, but the decimal point stays: "total 12.50" and "total 7.00"
    // both become "total.", one fault.
    clave.remove(QRegularExpression(QStringLiteral("[0-9, ]")));
    // insert reports whether the key was new. A repeat is dropped even when it comes from another
    // step or month, so the report counts kinds of fault and not how often they happened.
    if (!vistos_.insert(clave).second) return;
    // Month and step are added after the key is made; inside it, the step's name would make one
    // fault look new in another step.
    informe_.fallos << QStringLiteral("mes %1, paso %2: %3").arg(mes_).arg(paso_, que);
}

// Runs one step and everything that must follow it. An exception ends the step itself but not the
// run: it becomes a fault, and the sending and the checks below still take place.
void Escenario::paso(const QString& nombre, const std::function<void()>& f) {
    // Set before the step runs, because falla takes the step's name from here.
    paso_ = nombre;
    QElapsedTimer t;
    t.start();
    try {
        f();
    } catch (const std::exception& e) {
        falla(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
    // What the step issued is declared by the program's sender before the company is checked,
    // as it would be within a minute at the user's desk.
    if (firma_.verifactu && ctx_.aeat && !c_.fichero_empresa().isEmpty()) {
        // A separate try keeps a failed sending from skipping the checks. While the AEAT is down a
        // returned error is let pass, but an exception is still reported.
        try {
            // While the AEAT is down the records wait for it.
            if (const QString e = c_.envia_verifactu(); !e.isEmpty() && !aeat_caida_)
                falla(QStringLiteral("envío VERI*FACTU: ") + e);
        } catch (const std::exception& e) {
            falla(QStringLiteral("envío VERI*FACTU: ") + QString::fromUtf8(e.what()));
        }
    }
    // Without an open company there is nothing to check, as when the very first step fails before
    // creating one.
    if (!c_.fichero_empresa().isEmpty())
        for (const QString& m : comprueba_todo(ctx_)) falla(m);
    // The time covers the step, the sending and the checks together, turned from milliseconds into
    // seconds: 1500 is kept as 1.5.
    informe_.pasos.push_back({QStringLiteral("mes %1, %2").arg(mes_).arg(nombre), t.elapsed() / 1000.0});
}

// Saves the master records in order of dependence: payment forms, representatives and suppliers
// come before the clients that name them, and families before the articles. The remittance account
// and the periodic templates close the step.
void Escenario::maestros() {
    // Paid in one go on the day, with no account needed; suppliers, clients above 12 and the
    // public body use it.
    c_.alta_maestro(QStringLiteral("Formas de Pago"),
                    {{QStringLiteral("Codigo"), FormaContado}, {QStringLiteral("Nombre"), QStringLiteral("Contado")},
                     {QStringLiteral("Numero Pagos"), 1}, {QStringLiteral("Dias Pago 1"), 0},
                     {QStringLiteral("Porcentaje Pago 1"), 100}});
    // Two dues of half each, at 30 and 60 days, so one invoice leaves receipts for more than one
    // month's bank file. The percentages must add up to 100.
    c_.alta_maestro(QStringLiteral("Formas de Pago"),
                    {{QStringLiteral("Codigo"), FormaDomiciliada}, {QStringLiteral("Nombre"), QStringLiteral("Recibo domiciliado 30-60")},
                     {QStringLiteral("Numero Pagos"), 2}, {QStringLiteral("Dias Pago 1"), 30}, {QStringLiteral("Dias Pago 2"), 60},
                     {QStringLiteral("Porcentaje Pago 1"), 50}, {QStringLiteral("Porcentaje Pago 2"), 50}});
    for (int i = 1; i <= 2; ++i)
        c_.alta_maestro(QStringLiteral("Cajas"), {{QStringLiteral("Codigo"), i}, {QStringLiteral("Nombre"), QStringLiteral("Caja %1").arg(i)}});
    for (int i = 1; i <= Representantes; ++i)
        c_.alta_maestro(QStringLiteral("Representantes"),
                        {{QStringLiteral("Codigo"), i}, {QStringLiteral("Nombre"), QStringLiteral("Representante %1").arg(i)},
                         {QStringLiteral("Comision"), 3}});
    for (int i = 1; i <= Proveedores; ++i)
        c_.alta_maestro(QStringLiteral("Proveedores"),
                        {{QStringLiteral("Codigo"), i}, {QStringLiteral("Razon Social"), QStringLiteral("PROVEEDOR %1 SL").arg(i)},
                         {QStringLiteral("NIF"), QStringLiteral("B%1").arg(10000000 + i)}, {QStringLiteral("Forma de Pago"), FormaContado}});
    for (int i = 1; i <= Clientes; ++i) {
        QVariantMap v = {{QStringLiteral("Codigo"), i},
                         {QStringLiteral("Razon Social"), QStringLiteral("CLIENTE %1 SL").arg(i)},
                         {QStringLiteral("NIF"), QStringLiteral("12345678Z")},
                         {QStringLiteral("Domicilio"), QStringLiteral("Calle %1").arg(i)},
                         {QStringLiteral("Codigo Postal"), firma_.datos.codigo_postal.toInt()},
                         {QStringLiteral("Poblacion"), firma_.datos.poblacion},
                         {QStringLiteral("Provincia"), firma_.datos.provincia},
                         {QStringLiteral("PaisAlfa2"), QStringLiteral("ES")},
                         {QStringLiteral("Forma de Pago"), FormaContado}};
        // Clients 1 to 12 of the 30 get the direct debit form and an account. Both special
        // clients, 7 with the surcharge and 8 with the withholding, are among them. The rest have
        // no account, and cobros_recibos looks for receipts without one.
        if (i <= 12) {
            // Half the clients pay by direct debit from their account.
            const Cuenta& k = Cuentas[i % 3];
            v[QStringLiteral("Forma de Pago")] = FormaDomiciliada;
            v[QStringLiteral("Banco")] = QStringLiteral("Banco del cliente %1").arg(i);
            v[QStringLiteral("Entidad")] = k.entidad;
            v[QStringLiteral("Sucursal")] = k.sucursal;
            v[QStringLiteral("DC")] = k.dc;
            v[QStringLiteral("Cuenta")] = k.cuenta;
            v[QStringLiteral("IBAN")] = k.iban;
        }
        // This marks the client's record; the surcharge rates on its lines are set apart in
        // lineas_al_azar, and the two must name the same client.
        if (i == ClienteRecargo) v[QStringLiteral("Impuestos")] = QStringLiteral("R");
        // Clients 10, 20 and 30 get representatives 1, 2 and 3. More clients would need more
        // representatives, or the code would point at none.
        if (i % 10 == 0) v[QStringLiteral("Representante")] = i / 10;
        c_.alta_maestro(QStringLiteral("Clientes"), v);
    }
    // The town council: outside the random draw of clients, its own delivery note each month.
    c_.alta_maestro(QStringLiteral("Clientes"),
                    {{QStringLiteral("Codigo"), ClienteOrganismo},
                     {QStringLiteral("Razon Social"), QStringLiteral("AYUNTAMIENTO DE EJEMPLO")},
                     {QStringLiteral("NIF"), QStringLiteral("P0800000B")},
                     {QStringLiteral("Domicilio"), QStringLiteral("Plaza del Ayuntamiento 1")},
                     {QStringLiteral("Codigo Postal"), firma_.datos.codigo_postal.toInt()},
                     {QStringLiteral("Poblacion"), firma_.datos.poblacion},
                     {QStringLiteral("Provincia"), firma_.datos.provincia},
                     {QStringLiteral("PaisAlfa2"), QStringLiteral("ES")},
                     {QStringLiteral("Forma de Pago"), FormaContado}});
    // The same three centres go with the body's invoices in facturas_electronicas, so they are
    // registered here first.
    for (const QString& centro : CentrosOrganismo) c_.alta_organismo(centro, QStringLiteral("Ayuntamiento de Ejemplo"));
    // The firm is a company: its electronic invoices name it by its corporate name.
    c_.ajuste_empresa(QStringLiteral("face"), QStringLiteral("Persona"), QStringLiteral("Juridica"));
    for (int i = 1; i <= 2; ++i)
        c_.alta_maestro(QStringLiteral("Empleados"), {{QStringLiteral("Codigo"), i}, {QStringLiteral("Nombre"), QStringLiteral("Empleado %1").arg(i)}});
    for (int i = 1; i <= 2; ++i)
        c_.alta_maestro(QStringLiteral("Obras"), {{QStringLiteral("Codigo"), i}, {QStringLiteral("Nombre"), QStringLiteral("Obra %1").arg(i)},
                                                  {QStringLiteral("Cliente"), i}});
    for (int i = 1; i <= Familias; ++i)
        c_.alta_maestro(QStringLiteral("Familias"), {{QStringLiteral("Codigo"), i}, {QStringLiteral("Nombre"), QStringLiteral("Familia %1").arg(i)}});
    // The remainders spread the articles over existing codes: families 1 to 4 and suppliers 1 to
    // 10, so article 200 goes to family 1 and supplier 1. Current and initial stock start equal,
    // at 1000.
    for (int i = 1; i <= Articulos; ++i)
        c_.alta_maestro(QStringLiteral("Articulos"),
                        {{QStringLiteral("Referencia"), referencia(i)},
                         {QStringLiteral("Descripcion"), QStringLiteral("Artículo %1").arg(i)},
                         {QStringLiteral("Familia"), 1 + i % Familias},
                         {QStringLiteral("Proveedor"), 1 + i % Proveedores},
                         {QStringLiteral("PVP 1"), 10 + i * 0.37},
                         {QStringLiteral("Tipo Impuesto"), i % 3 == 0 ? 2 : 1},
                         {QStringLiteral("Stock"), 1000.0},
                         {QStringLiteral("Stock Inicial"), 1000.0}});
    // The join drops an article whose family was not saved, so anything below 200 means that a
    // reference between the two tables was lost.
    if (const int n = c_.valor(QStringLiteral("SELECT count(*) FROM Articulos a JOIN Familias f ON f.Codigo = a.Familia")).toInt();
        n != Articulos)
        falla(QStringLiteral("%1 artículos de %2 en una familia guardada").arg(n).arg(Articulos));
    // The remittances' creditor: the firm's own account.
    c_.ajuste_remesa(QStringLiteral("ibanRemesaRecibos"), QStringLiteral("ES91"));
    // These parts and the IBAN digits above are one account, the first of Cuentas. Its check
    // digits depend on the others, so they must change together.
    c_.ajuste_remesa(QStringLiteral("EntidadRemesaRecibos"), QStringLiteral("2100"));
    c_.ajuste_remesa(QStringLiteral("SucursalRemesaRecibos"), QStringLiteral("0418"));
    c_.ajuste_remesa(QStringLiteral("DCRemesaRecibos"), QStringLiteral("45"));
    c_.ajuste_remesa(QStringLiteral("CuentaRemesaRecibos"), QStringLiteral("0200051332"));
    c_.ajuste_remesa(QStringLiteral("CodigoComercialAcreedor"), QStringLiteral("000"));
    // Two monthly templates, first run on the first of February.
    QString error;
    LineaVenta cuota;
    cuota.articulo = referencia(5);
    cuota.cantidad = 1;
    cuota.precio = 60;
    for (int i = 0; i < tamano_.plantillas; ++i) {
        // Steps of 11 over 30 clients do not repeat until 30 templates are made. The first two go
        // to client 3, who pays by direct debit, and client 14, who pays cash.
        const qint32 cliente = 1 + (2 + 11 * i) % Clientes;
        if (!c_.plantilla_periodica(cliente, {cuota}, QDate(anio_, 2, 1), &error))
            falla(QStringLiteral("plantilla periódica del cliente %1: %2").arg(cliente).arg(error));
    }
}

// Runs on the first of the month, the day the templates fall due, and before the month's other
// work.
void Escenario::periodicas() {
    c_.fija_dia(dia_del_mes(1));
    QStringList errores;
    const auto hechas = c_.emision_periodica(c_.dia(), &errores);
    for (const QString& e : errores) falla(nombra(e));
    // January is left out because the templates start on the first of February; from then on each
    // month must give one invoice per template.
    if (mes_ > 1 && static_cast<int>(hechas.size()) != tamano_.plantillas)
        falla(QStringLiteral("%1 facturas periódicas en lugar de %2").arg(hechas.size()).arg(tamano_.plantillas));
    informe_.documentos += static_cast<int>(hechas.size());
}

// Takes purchases through their whole path: orders on the 2nd, deliveries on the 6th and 12th, and
// one registration of delivery notes per supplier on the 15th. January adds the rectifying
// invoices.
void Escenario::compras() {
    QString error;
    c_.fija_dia(dia_del_mes(2));
    std::vector<qint32> pedidos;
    // A set, because a supplier may be drawn for several orders and its delivery notes are
    // registered in a single call; a second call would find the same supplier again.
    std::set<qint32> proveedores;
    for (int i = 0; i < tamano_.pedidos_proveedor_mes; ++i) {
        const qint32 proveedor = entre(1, Proveedores);
        std::vector<LineaVenta> lineas = lineas_al_azar(0);
        // Sales lines hold 1 to 5 units, so these hold 10 to 50.
        for (LineaVenta& l : lineas) l.cantidad *= 10;
        // The month's first order always brings a lot of its own.
        if (i == 0) {
            LineaVenta l;
            // Goes round the five articles with lots: 80 in January, 200 in April, 40 in May and
            // 80 again in June. Buying the month's lot early lets it exist before that month's
            // sales.
            const int a = 40 * (1 + mes_ % (Articulos / 40));
            l.articulo = referencia(a);
            l.iva = a % 3 == 0 ? 10 : 21;
            l.cantidad = 20;
            l.precio = 12;
            l.lote = QStringLiteral("L%1").arg(mes_);
            l.caducidad = QDate(anio_ + 1, mes_, 1);
            lineas.push_back(l);
        }
        // Zero means the order was not saved. It is reported and left out of both lists, so the
        // later deliveries work on saved orders alone.
        const qint32 p = c_.pedido_proveedor(proveedor, lineas, &error);
        if (!p) {
            falla(QStringLiteral("pedido a proveedor: ") + nombra(error));
            continue;
        }
        pedidos.push_back(p);
        proveedores.insert(proveedor);
        informe_.documentos += 1;
    }
    // Received in two deliveries: half, then the rest.
    for (const auto& [dia, fraccion] : {std::pair{6, 0.5}, std::pair{12, 1.0}}) {
        // The date moves before the orders are received, so the two deliveries of one order fall
        // on different days.
        c_.fija_dia(dia_del_mes(dia));
        for (qint32 p : pedidos) {
            if (!c_.recibe_pedido(p, fraccion, &error))
                falla(QStringLiteral("recibir el pedido %1: %2").arg(p).arg(nombra(error)));
            else
                informe_.documentos += 1;
        }
    }
    c_.fija_dia(dia_del_mes(15));
    std::vector<qint32> registradas;
    for (qint32 proveedor : proveedores) {
        // Cleared so that a message left by an earlier failure is not shown against this supplier.
        error.clear();
        const qint32 f = c_.registra_albaranes_compra(proveedor, QString::number(FormaContado), &error);
        if (!f) falla(QStringLiteral("registrar los albaranes del proveedor %1: %2").arg(proveedor).arg(nombra(error)));
        else informe_.documentos += 1;
        // Kept in order of registration, which the rectifications below walk backwards.
        if (f) registradas.push_back(f);
    }
    // Once a year, in the first month, suppliers' invoices are put right with purchase
    // rectifying invoices, the last registered first.
    if (mes_ != 1) return;
    // Leaving here also protects the remainder below, which would divide by zero on an empty list.
    if (registradas.empty()) return falla(QStringLiteral("ninguna factura de compra que rectificar"));
    c_.fija_dia(dia_del_mes(16));
    for (int i = 0; i < tamano_.rectificativas_compra; ++i) {
        // Counts back from the last and starts over when they run out: with three invoices, the
        // positions taken are 2, 1, 0 and then 2 again.
        const qint32 f = registradas[registradas.size() - 1 - i % registradas.size()];
        if (!c_.rectifica_compra(f, &error))
            falla(QStringLiteral("rectificar la factura de compra %1: %2").arg(f).arg(nombra(error)));
        else
            informe_.documentos += 1;
    }
}

// Makes the month's orders and the delivery notes that facturacion_albaranes invoices on the 24th,
// so the dates here must stay before that day. The public body's note comes last, on the 21st.
void Escenario::ventas() {
    QString error;
    // A budget accepted: converted into an order, which is served into a delivery note.
    c_.fija_dia(dia_del_mes(3));
    for (int i = 0; i < tamano_.pedidos_mes; ++i) {
        const qint32 cliente = cliente_al_azar();
        // The withholding belongs to the whole document, as a percentage, and not to its lines.
        const qint32 retencion = cliente == ClienteRetencion ? 15 : 0;
        qint32 pedido = 0;
        // The month's first order comes from a budget; the others are saved directly as orders.
        if (i == 0) {
            const qint32 presupuesto = c_.guarda_documento_ventas(QStringLiteral("Presupuestos de Venta"), cliente,
                                                                  lineas_al_azar(cliente), retencion, &error);
            if (!presupuesto) {
                falla(QStringLiteral("presupuesto: ") + nombra(error));
                continue;
            }
            pedido = c_.convierte(QStringLiteral("Presupuestos de Venta"), presupuesto, QStringLiteral("Pedidos de Clientes"), &error);
            if (!pedido) falla(QStringLiteral("presupuesto %1 a pedido: %2").arg(presupuesto).arg(nombra(error)));
            // Counts the budget, which exists even if its conversion failed; the order is counted
            // further down for both branches.
            informe_.documentos += 1;
        } else {
            pedido = c_.guarda_documento_ventas(QStringLiteral("Pedidos de Clientes"), cliente, lineas_al_azar(cliente),
                                                retencion, &error);
            if (!pedido) falla(QStringLiteral("pedido: ") + nombra(error));
        }
        // Both branches have already reported the failure, so the order is just skipped.
        if (!pedido) continue;
        informe_.documentos += 1;
        if (!c_.sirve_pedido(pedido, &error))
            falla(QStringLiteral("servir el pedido %1: %2").arg(pedido).arg(nombra(error)));
        else
            informe_.documentos += 1;
    }
    // Delivery notes through the month.
    for (int i = 0; i < tamano_.albaranes_mes; ++i) {
        // Spreads the notes from the 4th to the 19th at the latest. With eight notes they fall
        // every two days: 4, 6, 8 and so on up to 18.
        c_.fija_dia(dia_del_mes(4 + i * 16 / std::max(1, tamano_.albaranes_mes)));
        const qint32 cliente = cliente_al_azar();
        if (!c_.guarda_documento_ventas(QStringLiteral("Albaranes de Venta"), cliente, lineas_al_azar(cliente),
                                        cliente == ClienteRetencion ? 15 : 0, &error))
            falla(QStringLiteral("albarán: ") + nombra(error));
        else
            informe_.documentos += 1;
    }
    // The public body's note: a 10 % and a 21 % article, line discounts whose amounts carry a
    // third decimal, a quantity with decimals, and the professional's withholding.
    c_.fija_dia(dia_del_mes(21));
    std::vector<LineaVenta> lineas;
    // Three numbers in a row, so their remainders by three are 0, 1 and 2 and each takes a
    // different case below. January uses articles 3, 4 and 5; December reaches 38, still short of
    // 40, so no line needs a lot.
    for (const int a : {3 * mes_, 3 * mes_ + 1, 3 * mes_ + 2}) {
        LineaVenta l;
        l.articulo = referencia(a);
        // The article with remainder 2 gets the decimal quantity; the other two take 1 to 4 units
        // depending on the month.
        l.cantidad = a % 3 == 2 ? 2.5 : 1 + mes_ % 4;
        l.precio = 10 + a * 0.37;
        // In January article 4 sells 2 units at 11.48, 22.96 in all, and 7.5 % of that is 1.722:
        // the third decimal that puts rounding to the test.
        l.descuento = a % 3 == 1 ? 7.5 : 10;
        l.iva = a % 3 == 0 ? 10 : 21;
        lineas.push_back(l);
    }
    // One line at 10 %, two at 21 % and a withholding of 15 are what facturas_electronicas later
    // expects to find in the file.
    if (!c_.guarda_documento_ventas(QStringLiteral("Albaranes de Venta"), ClienteOrganismo, lineas, 15, &error))
        falla(QStringLiteral("albarán del organismo: ") + nombra(error));
    else
        informe_.documentos += 1;
}

// Reads the invoices issued this month, so it must come after emision. For the public body's it
// writes the Facturae file, validates it and compares its figures with the books.
void Escenario::facturas_electronicas() {
    int escritas = 0;
    for (const qint32 n : facturas_mes_) {
        if (c_.valor(QStringLiteral("SELECT Cliente FROM [Cabecera Facturas de Venta] WHERE Numero = %1").arg(n)).toInt() !=
            ClienteOrganismo)
            continue;
        QString error;
        // An empty path means no file was written. The centres are passed in the order they were
        // registered.
        const QString f = c_.factura_electronica(n, CentrosOrganismo, &error);
        if (f.isEmpty()) {
            falla(QStringLiteral("factura electrónica %1 no generada: %2").arg(n).arg(error));
            continue;
        }
        // Counted as soon as the file exists, whether or not the checks below find something wrong
        // in it.
        ++escritas;
        // The validator's output can be long, so just its first 300 characters go into the report.
        if (const pruebas::Salida v = pruebas::valida_facturae(f); v.codigo != 0)
            falla(QStringLiteral("factura electrónica %1 fuera del esquema: %2").arg(n).arg(v.texto.left(300)));
        if (const QString d = pruebas::descuadre_facturae(f); !d.isEmpty())
            falla(QStringLiteral("factura electrónica %1 no cuadra: %2").arg(n).arg(d));
        const QJsonObject cifras = pruebas::cifras_facturae(f);
        const double total = cifras.value(QStringLiteral("total")).toString().toDouble();
        const double esperado = total_recalculado(c_, QStringLiteral("Facturas de Venta"), n);
        // Compares whole cents, so a tiny binary residue does not count: 104.60 and 104.5999999
        // both give 10460.
        if (std::llround(total * 100) != std::llround(esperado * 100))
            falla(QStringLiteral("factura electrónica %1: total %2, la factura da %3").arg(n).arg(total, 0, 'f', 2).arg(esperado, 0, 'f', 2));
        // Follows from the note made in ventas: its 10 % and 21 % lines must leave two VAT
        // brackets, and its 15 % an amount withheld.
        if (cifras.value(QStringLiteral("tramos")).toArray().size() != 2 || cifras.value(QStringLiteral("retenido")).toString().toDouble() == 0)
            falla(QStringLiteral("factura electrónica %1 sin sus dos tipos de IVA y su retención").arg(n));
    }
    // The body gets a delivery note each month, so a month without its invoice means that the
    // chain broke somewhere before.
    if (escritas == 0) falla(QStringLiteral("ninguna factura electrónica del organismo en el mes"));
    informe_.facturas_electronicas += escritas;
}

void Escenario::facturas_ventana() {
    QString error;
    // The sales notes on the 19th, then the invoices over the two days after.
    c_.fija_dia(dia_del_mes(19));
    // These notes are what cobros_y_pagos collects on the 22nd; with none of them, that step
    // reports that nothing is pending.
    for (int i = 0; i < tamano_.notas_mes; ++i) {
        const qint32 cliente = cliente_al_azar();
        if (!c_.nota_en_ventana(cliente, lineas_al_azar(cliente), &error))
            falla(QStringLiteral("nota de venta tecleada: ") + nombra(error));
        else
            informe_.documentos += 1;
    }
    int tecleadas = 0;
    for (int i = 0; i < tamano_.facturas_ventana_mes; ++i) {
        // The first half of the invoices falls on the 20th and the second on the 21st: with four,
        // 20, 20, 21 and 21.
        c_.fija_dia(dia_del_mes(20 + i * 2 / std::max(1, tamano_.facturas_ventana_mes)));
        const qint32 cliente = cliente_al_azar();
        if (!c_.factura_en_ventana(cliente, lineas_al_azar(cliente), &error)) {
            falla(QStringLiteral("factura tecleada: ") + nombra(error));
        } else {
            informe_.documentos += 1;
            ++tecleadas;
        }
    }
    if (tecleadas == 0) falla(QStringLiteral("ninguna factura tecleada en el mes"));
}

void Escenario::partes() {
    c_.fija_dia(dia_del_mes(18));
    QString error;
    // Service reports, each invoiced once: a second invoice of the same report is refused.
    for (int i = 0; i < tamano_.partes_mes; ++i) {
        const qint32 cliente = cliente_al_azar();
        const qint32 parte = c_.parte_asistencia(cliente, lineas_al_azar(cliente), &error);
        if (!parte) {
            falla(QStringLiteral("parte de asistencia: ") + error);
            continue;
        }
        informe_.documentos += 1;
        if (!c_.convierte_parte(parte, QStringLiteral("Facturas de Venta"), &error)) {
            falla(QStringLiteral("facturar el parte %1: %2").arg(parte).arg(nombra(error)));
            continue;
        }
        informe_.documentos += 1;
        // COALESCE turns a missing mark into 0, so a report that was left null counts as unmarked
        // too.
        if (c_.valor(QStringLiteral("SELECT COALESCE(Facturado, 0) FROM [Cabecera Partes de Asistencia] WHERE Numero = %1").arg(parte)).toInt() == 0)
            falla(QStringLiteral("el parte %1 facturado queda sin marcar").arg(parte));
        error.clear();
        // Here success is the fault: the second conversion must be refused, and its error text is
        // expected and ignored.
        if (c_.convierte_parte(parte, QStringLiteral("Facturas de Venta"), &error))
            falla(QStringLiteral("el parte %1 se ha facturado dos veces").arg(parte));
    }
    // Work reports of the employees on the works.
    for (int i = 0; i < tamano_.partes_mes; ++i) {
        // The month makes the thousands, so the second report of March is 3002. Each restore adds
        // 100000, and the first one of July, after June's, is 107001. Numbers stay apart while a
        // month has fewer than 1000 reports.
        const qint32 numero = mes_ * 1000 + i + 1 + 100000 * restauraciones_;
        // The alternating codes stay at 1 or 2, within the two employees and two works that
        // maestros creates.
        c_.parte_trabajo(numero, 1 + i % 2, 1 + i % 2, 1 + i % 2, 1 + i);
        informe_.documentos += 1;
    }
}

// Pays the dues of this month's documents and then reads each row back from the database. It needs
// the notes typed on the 19th and the purchase invoices registered on the 15th.
void Escenario::cobros_y_pagos() {
    c_.fija_dia(dia_del_mes(22));
    // The sales notes' collections into the first cash box, the purchase invoices' payments out of
    // the second, each through the dues window.
    for (const auto& [tabla, clave, origen, caja] :
         {std::tuple{QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), QStringLiteral("Notas de Venta"), 1},
          std::tuple{QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero"), QStringLiteral("Facturas de Compra"), 2}}) {
        // strftime gives the month as two digits, so mes_ is padded: 3 becomes '03'. The %m in the
        // text is safe from arg, which replaces only markers with a digit. Without COALESCE a null
        // state would compare as null, and SQL would drop the row.
        const Filas pendientes = c_.filas(QStringLiteral("SELECT v.[%2] FROM [%1] v JOIN [Cabecera %3] d ON d.Numero = v.Factura "
                                                         "WHERE COALESCE(v.Estado, '') <> 'Pagado' AND strftime('%m', d.Fecha) = '%4' ORDER BY 1")
                                              .arg(tabla, clave, origen)
                                              .arg(mes_, 2, 10, QLatin1Char('0')));
        if (pendientes.empty()) falla(QStringLiteral("%1: ninguno pendiente del mes").arg(tabla));
        for (const QVariantList& f : pendientes) {
            const qint32 numero = f[0].toInt();
            if (const QString e = c_.paga_en_ventana(tabla, numero, caja); !e.isEmpty()) {
                falla(QStringLiteral("%1 %2 por caja: %3").arg(tabla).arg(numero).arg(e));
                continue;
            }
            // The saved row decides, not the window's answer: it must be marked paid and name the
            // cash box that was asked for.
            const Filas g = c_.filas(QStringLiteral("SELECT Estado, Caja FROM [%1] WHERE [%2] = %3").arg(tabla, clave).arg(numero));
            // The test for an empty result comes first, so the first row is not read when there is
            // none.
            if (g.empty() || g[0][0].toString() != QLatin1String("Pagado") || g[0][1].toInt() != caja)
                falla(QStringLiteral("%1 %2: guardado sin su estado \"Pagado\" o sin la caja %3").arg(tabla).arg(numero).arg(caja));
        }
    }
}

// Collects at most two receipts, leaving the others pending for later months. Refunds, rectifying
// receipts and those with a bank account are left out.
void Escenario::cobros_recibos() {
    c_.fija_dia(dia_del_mes(22));
    // Receipts of clients with no account to debit, due by today, collected into the first cash
    // box through the receipts window, the oldest first.
    const Filas pendientes = c_.filas(QStringLiteral("SELECT Numero FROM [Recibos de Clientes] WHERE COALESCE(Estado, '') <> 'Pagado' "
                                                     "AND COALESCE(Rectificativa, 0) = 0 AND Importe > 0 AND COALESCE(TRIM(Cuenta), '') = '' "
                                                     "AND date(Vencimiento) <= '%1' ORDER BY Vencimiento, Numero LIMIT 2")
                                          .arg(c_.dia().toString(Qt::ISODate)));
    if (pendientes.empty()) falla(QStringLiteral("Recibos de Clientes: ninguno que cobrar por caja"));
    for (const QVariantList& f : pendientes) {
        const qint32 numero = f[0].toInt();
        if (const QString e = c_.paga_en_ventana(QStringLiteral("Recibos de Clientes"), numero, 1); !e.isEmpty()) {
            falla(QStringLiteral("recibo %1 por caja: %2").arg(numero).arg(e));
            continue;
        }
        // As with the other collections, the row is read again to see that both the state and the
        // cash box were stored.
        const Filas g = c_.filas(QStringLiteral("SELECT Estado, Caja FROM [Recibos de Clientes] WHERE Numero = %1").arg(numero));
        if (g.empty() || g[0][0].toString() != QLatin1String("Pagado") || g[0][1].toInt() != 1)
            falla(QStringLiteral("recibo %1: guardado sin su estado \"Pagado\" o sin la caja 1").arg(numero));
    }
}

// Invoices the pending delivery notes on the 24th, after the last of them on the 21st and before
// emision on the 25th, which issues the result.
void Escenario::facturacion_albaranes() {
    c_.fija_dia(dia_del_mes(24));
    QStringList errores;
    const auto hechas = c_.factura_albaranes(&errores);
    for (const QString& e : errores) falla(nombra(e));
    informe_.documentos += static_cast<int>(hechas.size());
    if (hechas.empty()) falla(QStringLiteral("ninguna factura de albaranes"));
    // Every client's notes up to today are invoiced: none is left pending.
    const Filas quedan = c_.filas(QStringLiteral("SELECT Numero FROM [Cabecera Albaranes de Venta] WHERE COALESCE(Facturado, 0) = 0 "
                                                 "AND date(Fecha) <= '%1' ORDER BY Numero")
                                      .arg(c_.dia().toString(Qt::ISODate)));
    if (!quedan.empty()) {
        QStringList n;
        for (const QVariantList& f : quedan) n << f[0].toString();
        // Shows the first five numbers and the full count, so a large failure still gives a short
        // message.
        falla(QStringLiteral("%1 albaranes quedan sin facturar: %2").arg(quedan.size()).arg(n.mid(0, 5).join(QStringLiteral(", "))));
    }
}

// Issues what the month left unissued, ordinary sales invoices first and rectifying ones after,
// and records the ordinary ones in facturas_mes_ for the steps that follow.
void Escenario::emision() {
    c_.fija_dia(dia_del_mes(25));
    for (const QString& tipo : {QStringLiteral("Facturas de Venta"), QStringLiteral("Facturas Rectificativas de Venta")}) {
        bool primera = true;
        // The loop asks for the list once, before issuing anything; the call after the loop asks
        // again and must find it empty.
        for (qint32 n : c_.sin_emitir(tipo)) {
            // The month's first invoice is issued from its window's own button.
            const bool ventana = primera && tipo == QLatin1String("Facturas de Venta");
            primera = false;
            const QString e = ventana ? c_.emite_en_ventana(n) : c_.emite(tipo, n);
            if (!e.isEmpty()) falla(QStringLiteral("emitir %1 %2: %3").arg(tipo).arg(n).arg(e));
            else if (tipo == QLatin1String("Facturas de Venta")) facturas_mes_.push_back(n);
        }
        if (const std::size_t quedan = c_.sin_emitir(tipo).size())
            falla(QStringLiteral("%1: %2 quedan sin emitir").arg(tipo).arg(quedan));
    }
    if (facturas_mes_.empty()) falla(QStringLiteral("ninguna factura emitida"));
}

// ejecuta calls this in the last month of each quarter. If fewer invoices were issued than asked
// for, it rectifies those there are.
void Escenario::rectificativa() {
    c_.fija_dia(dia_del_mes(26));
    if (facturas_mes_.empty()) return falla(QStringLiteral("ninguna factura emitida que rectificar"));
    // The month's first issued invoices, one rectifying invoice each.
    const std::size_t n = std::min<std::size_t>(tamano_.rectificativas_trimestre, facturas_mes_.size());
    for (std::size_t i = 0; i < n; ++i) {
        QString error;
        const qint32 r = c_.rectifica(facturas_mes_[i], &error);
        if (!r) {
            falla(QStringLiteral("rectificar la factura %1: %2").arg(facturas_mes_[i]).arg(nombra(error)));
            continue;
        }
        informe_.documentos += 1;
        // Issued straight away, since this month's emision has already run.
        const QString e = c_.emite(QStringLiteral("Facturas Rectificativas de Venta"), r);
        if (!e.isEmpty()) falla(QStringLiteral("emitir la rectificativa %1: %2").arg(r).arg(e));
    }
}

// One invoice of the month issued by mistake, cancelled at the agency before the month's
// remittance: from then on no book, form, link or bank file takes it.
void Escenario::anulacion() {
    c_.fija_dia(dia_del_mes(26));
    if (facturas_mes_.empty()) return falla(QStringLiteral("ninguna factura emitida que anular"));
    // The list keeps the order of issue, so this is the last one issued. The cancellation happens
    // in May, a month without the quarter's rectifications, so one invoice is not used for both.
    const qint32 n = facturas_mes_.back();
    if (const QString e = c_.anula(n); !e.isEmpty()) falla(QStringLiteral("anular la factura %1: %2").arg(n).arg(nombra(e)));
}

void Escenario::remesa() {
    // In January this takes receipts due from 1 to 28 February; in December the range runs into
    // January of the next year.
    c_.fija_dia(dia_del_mes(27));
    // The receipts falling due next month go to the bank at the end of this one.
    const QDate desde = dia_del_mes(1).addMonths(1), hasta = desde.addDays(desde.daysInMonth() - 1);
    // One month's remittance goes through the history window itself (a month without refunds).
    const FicheroRemesa f = mes_ == 2 ? c_.remesa_sepa_en_ventana(desde, hasta) : c_.remesa_sepa(desde, hasta);
    // An error is reported but does not end the step: if the file still lists receipts, they are
    // kept and checked like the rest.
    if (!f.error.trimmed().isEmpty()) falla(QStringLiteral("remesa SEPA: ") + f.error.trimmed());
    if (f.recibos.isEmpty()) return falla(QStringLiteral("remesa SEPA: ningún recibo que remesar"));
    // The context keeps the file for comprueba_todo, and ejecuta counts it by type at the end.
    ctx_.remesas.push_back(f);
    c_.cobra_recibos(f.recibos);
    QStringList numeros;
    for (qint32 n : f.recibos) numeros << QString::number(n);
    // Reads back the receipts just sent and counts those not marked as remitted. The early return
    // above guarantees at least one number, so the IN list is not empty.
    if (const int sin_marca = c_.valor(QStringLiteral("SELECT count(*) FROM [Recibos de Clientes] WHERE Numero IN (%1) "
                                                      "AND COALESCE(Estado, '') <> 'Remesa'")
                                           .arg(numeros.join(QLatin1Char(','))))
                                  .toInt())
        falla(QStringLiteral("remesa SEPA: %1 de %2 recibos remesados sin el estado \"Remesa\"").arg(sin_marca).arg(f.recibos.size()));
}

// Exports the month's entries on its last day, when its invoices are already issued: two
// spreadsheets by dates and one journal by a range of invoice numbers.
void Escenario::enlace_contable() {
    c_.fija_dia(dia_del_mes(31));
    // Both spreadsheet links: the month's sales and purchase invoices as journal entries.
    for (const bool a3 : {false, true}) {
        // The first pass, with false, writes the ContaSol sheet and the second the A3 one. Each is
        // stored with its period, so the checks know which documents it should cover.
        QString error;
        const QString hoja = c_.exporta_apuntes_hoja(a3, dia_del_mes(1), dia_del_mes(31), &error);
        if (hoja.isEmpty()) falla(QStringLiteral("apuntes del enlace %1: %2").arg(a3 ? QStringLiteral("A3") : QStringLiteral("ContaSol"), error));
        else ctx_.hojas.push_back({Contexto::Hoja::Tipo::Apuntes, hoja, dia_del_mes(1), dia_del_mes(31)});
    }
    const Filas rango = c_.filas(QStringLiteral("SELECT min(Numero), max(Numero) FROM [Cabecera Facturas de Venta] "
                                                "WHERE strftime('%m', Fecha) = '%1'")
                                     .arg(mes_, 2, 10, QLatin1Char('0')));
    // min and max over no rows still return one row, with nulls in it, so looking for an empty
    // result would not be enough.
    if (rango.empty() || rango[0][0].isNull()) return falla(QStringLiteral("enlace contable: ninguna factura del mes"));
    QString error;
    const QString diario = c_.exporta_contabilidad(rango[0][0].toInt(), rango[0][1].toInt(), &error);
    if (diario.isEmpty()) return falla(QStringLiteral("enlace contable: ") + error);
    ctx_.diarios.push_back({diario, rango[0][0].toInt(), rango[0][1].toInt()});
    ++informe_.diarios;
}

// Runs in April and October, after remesa has marked next month's receipts. In April the norm
// 19-14 file covers 1 to 30 June and the CSB 19 disk takes a range of receipt numbers.
void Escenario::ficheros_bancarios() {
    c_.fija_dia(dia_del_mes(28));
    const QDate siguiente = dia_del_mes(1).addMonths(1), despues = siguiente.addMonths(1);
    // The norm 19-14 file of the month after next's receipts (next month's went in the SEPA
    // remittance), then the CSB 19 disk of those not yet sent after the last refund (a disk cannot
    // carry a negative amount): a receipt one file carried the other does not.
    const FicheroRemesa n = c_.norma_1914(despues, despues.addDays(despues.daysInMonth() - 1), despues);
    // No error but no path means there was nothing to send, which is a fault here too; only a real
    // file enters the context.
    if (!n.error.isEmpty()) falla(QStringLiteral("norma 19-14: ") + n.error);
    else if (n.ruta.isEmpty()) falla(QStringLiteral("norma 19-14: ningún recibo que remesar"));
    else ctx_.remesas.push_back(n);
    // Takes what lies above the last receipt that is zero or negative: if that is number 40, the
    // range starts at 41 or later. With no such receipt the COALESCE gives 0 and the search covers
    // them all.
    const Filas rango = c_.filas(QStringLiteral("SELECT min(Numero), max(Numero) FROM [Recibos de Clientes] "
                                                "WHERE COALESCE(Estado, '') NOT IN ('Remesa', 'Pagado') AND Numero > "
                                                "(SELECT COALESCE(max(Numero), 0) FROM [Recibos de Clientes] WHERE Importe <= 0)"));
    if (!rango.empty() && !rango[0][0].isNull()) {
        const FicheroRemesa f = c_.disco_csb19(rango[0][0].toInt(), rango[0][1].toInt(), siguiente);
        if (!f.error.isEmpty()) falla(QStringLiteral("disco CSB 19: ") + f.error);
        else ctx_.remesas.push_back(f);
    } else {
        falla(QStringLiteral("disco CSB 19: ningún recibo pendiente"));
    }
}

void Escenario::copia_y_restauracion() {
    QString error;
    const QString archivo = c_.copia_seguridad(&error);
    if (archivo.isEmpty()) return falla(QStringLiteral("copia: ") + error);
    // The counter goes up first, so June restores into restaurada_1 and December into
    // restaurada_2, beside the company's folder. partes also uses this counter to number its work
    // reports.
    const QString nueva = QDir(c_.carpeta()).absoluteFilePath(QStringLiteral("../restaurada_%1").arg(++restauraciones_));
    if (!c_.restaura_en(archivo, QDir::cleanPath(nueva), &error)) return falla(QStringLiteral("restauración: ") + error);
    // The certificate password is kept for this user and this file's path: in the new folder it
    // is typed again, as the firm's settings are.
    if (tras_alta_) tras_alta_(c_);
}

// Closes the company and opens it again by its code, so that the checks paso runs afterwards work
// on data read anew.
void Escenario::reapertura() {
    const QString codigo = firma_.datos.codigo;
    c_.cierra_empresa();
    QString error;
    if (!c_.abre_empresa(codigo, &error)) falla(QStringLiteral("reabrir: ") + error);
}

void Escenario::informe_trimestral() {
    // Needs the last month of a quarter in mes_: in June it gives 1 April to 30 June, while in
    // January or February the month would not exist.
    const QDate desde(anio_, mes_ - 2, 1), hasta = dia_del_mes(31);
    const auto [suma, documentos] = c_.informe_lineas_albaranes(desde, hasta);
    // Each line's amount as shown (to the cent), added: its gross at the cent less its discount,
    // as the document's totals take it.
    Decimal exacto;
    const Decimal cien = Decimal::entero(100);
    // The upper limit is the day after the last one, not included, so a note of the last day
    // counts even if its date is stored with a time.
    for (const QVariantList& f : c_.filas(QStringLiteral("SELECT l.Cantidad, l.Precio, COALESCE(l.Descuento, 0) FROM [Lineas Albaranes de Venta] l "
                                                         "JOIN [Cabecera Albaranes de Venta] h ON h.Numero = l.Numero "
                                                         "WHERE h.Fecha >= '%1' AND h.Fecha < '%2'")
                                              .arg(desde.toString(Qt::ISODate), hasta.addDays(1).toString(Qt::ISODate)))) {
        // Rounds twice, first the gross and then the net: 3 units at 11.11 make 33.33, and less 5
        // % they give 31.6635, added as 31.66. Rounding only the final sum could differ by some
        // cents.
        const Decimal bruto = (Decimal::de(f[0].toDouble()) * Decimal::de(f[1].toDouble())).redondeado(2);
        exacto += (bruto * (cien - Decimal::de(f[2].toDouble())) / cien).redondeado(2);
    }
    const double esperado = exacto.a_double();
    // "Documentos listados" counts the line rows.
    const int lineas = c_.valor(QStringLiteral("SELECT count(*) FROM [Lineas Albaranes de Venta] l JOIN [Cabecera Albaranes de Venta] h "
                                               "ON h.Numero = l.Numero WHERE h.Fecha >= '%1' AND h.Fecha < '%2'")
                                    .arg(desde.toString(Qt::ISODate), hasta.addDays(1).toString(Qt::ISODate)))
                           .toInt();
    // Half a cent of margin absorbs the change to double without letting a difference of one cent
    // pass.
    if (std::fabs(suma - esperado) >= 0.005)
        falla(QStringLiteral("informe de líneas de albaranes: suma %1 y las líneas %2").arg(suma, 0, 'f', 2).arg(esperado, 0, 'f', 2));
    if (documentos != lineas) falla(QStringLiteral("informe de líneas de albaranes: %1 líneas listadas de %2").arg(documentos).arg(lineas));
    // With no lines, both sides would be zero and the two comparisons above would pass without
    // having tested anything.
    if (lineas == 0) falla(QStringLiteral("informe de líneas de albaranes: ningún albarán en el trimestre"));
}

// Compares the user's listing with the books in both directions: each listed invoice must be
// expected with that total, and each expected one must be listed.
void Escenario::listado_trimestral() {
    const QDate desde(anio_, mes_ - 2, 1), hasta = dia_del_mes(31);
    const ListadoUsuario l = c_.listado_facturas(desde, hasta);
    if (!l.error.isEmpty()) return falla(QStringLiteral("listado de facturas del usuario: ") + l.error);
    // The quarter's invoices from the books, each total recomputed from its rows; the one cancelled
    // at the agency was never a sale, and no listing shows it.
    std::map<qint32, double> esperado;
    double suma = 0;
    for (const QVariantList& f : c_.filas(QStringLiteral("SELECT Numero FROM [Cabecera Facturas de Venta] WHERE Fecha >= '%1' AND Fecha < '%2' "
                                                         "AND COALESCE(CAST(Anulada AS INTEGER), 0) = 0")
                                              .arg(desde.toString(Qt::ISODate), hasta.addDays(1).toString(Qt::ISODate)))) {
        const double total = total_recalculado(c_, QStringLiteral("Facturas de Venta"), f[0].toInt());
        esperado[f[0].toInt()] = total;
        suma += total;
    }
    if (esperado.empty()) falla(QStringLiteral("listado de facturas del usuario: ninguna factura en el trimestre"));
    // Checks both the count the listing states and the rows it really has. An invoice listed twice
    // shows up here, since the set below would keep it once.
    if (l.listados != static_cast<int>(esperado.size()) || l.filas.size() != esperado.size())
        falla(QStringLiteral("listado de facturas del usuario: %1 facturas listadas de %2").arg(l.filas.size()).arg(esperado.size()));
    std::set<qint32> listadas;
    for (const auto& [numero, total] : l.filas) {
        listadas.insert(numero);
        const auto it = esperado.find(numero);
        if (it == esperado.end())
            falla(QStringLiteral("listado de facturas del usuario: la factura %1 no es del trimestre").arg(numero));
        else if (std::fabs(total - it->second) >= 0.005)
            falla(QStringLiteral("listado de facturas del usuario: la factura %1 con total %2 y sus líneas %3")
                      .arg(numero).arg(total, 0, 'f', 2).arg(it->second, 0, 'f', 2));
    }
    // Finds a missing invoice even when a repeated one makes the number of rows come out right.
    for (const auto& [numero, total] : esperado)
        if (!listadas.count(numero)) falla(QStringLiteral("listado de facturas del usuario: falta la factura %1").arg(numero));
    if (std::fabs(l.suma - suma) >= 0.005)
        falla(QStringLiteral("listado de facturas del usuario: suma %1 y las facturas %2").arg(l.suma, 0, 'f', 2).arg(suma, 0, 'f', 2));
}

// Dated 20 January of the following year but covering the year just played, so it must run before
// facturas_nuevo_anio moves anio_ on.
void Escenario::libros_iva() {
    c_.fija_dia(QDate(anio_ + 1, 1, 20));
    const QDate desde(anio_, 1, 1), hasta(anio_, 12, 31);
    // The first sheet holds the VAT charged on sales, the second the VAT borne on purchases; both
    // cover the whole year.
    for (const bool repercutido : {true, false}) {
        QString error;
        const QString hoja = c_.exporta_libro_iva_hoja(repercutido, desde, hasta, &error);
        if (hoja.isEmpty()) falla(QStringLiteral("libro de I.V.A. %1: %2").arg(repercutido ? QStringLiteral("repercutido") : QStringLiteral("soportado"), error));
        else ctx_.hojas.push_back({repercutido ? Contexto::Hoja::Tipo::IvaRepercutido : Contexto::Hoja::Tipo::IvaSoportado, hoja, desde, hasta});
    }
    // The book and its two dates are kept together, because the checks need to know the period it
    // covers.
    ctx_.libro_iva = c_.libro_iva(desde, hasta);
    ctx_.libro_desde = desde;
    ctx_.libro_hasta = hasta;
}

// Left in the context with its year, so the checks that follow know which year the listing belongs
// to.
void Escenario::modelo_347() {
    c_.fija_dia(QDate(anio_ + 1, 1, 15));
    ctx_.listado_347 = c_.modelo_347(anio_);
    ctx_.anio_347 = anio_;
}

// ejecuta calls this only when cae_aeat_ has been given, since calling an empty std::function
// throws. The outage lasts through the year-end steps until facturas_nuevo_anio ends it.
void Escenario::ultima_factura_aeat_caida() {
    c_.fija_dia(QDate(anio_, 12, 31));
    // Tells paso that sending errors are now expected, so they are not reported until the AEAT is
    // back.
    aeat_caida_ = true;
    cae_aeat_(true);
    const qint32 cliente = cliente_al_azar();
    QString error;
    const qint32 f = c_.factura_en_ventana(cliente, lineas_al_azar(cliente), &error);
    if (!f) return falla(QStringLiteral("la última factura del año tecleada en su ventana: ") + nombra(error));
    informe_.documentos += 1;
    // Issuing must work even with the AEAT down; only the sending of the record may wait.
    if (const QString e = c_.emite(QStringLiteral("Facturas de Venta"), f); !e.isEmpty())
        falla(QStringLiteral("emitir la última factura del año %1: %2").arg(f).arg(e));
}

void Escenario::empresa_nuevo_anio() {
    c_.fija_dia(QDate(anio_ + 1, 1, 21));
    DatosFirma d = firma_.datos;
    d.codigo = firma_.codigo_nuevo_anio;
    d.anio = QString::number(anio_ + 1);
    // Taken before the new company is created, because afterwards this call is expected to name
    // the new one.
    const QString vieja = c_.ruta_empresa();
    QString error;
    // Thrown rather than reported, since the lines below take for granted that the new company is
    // open; paso turns it into a fault.
    if (!c_.crea_empresa_nuevo_anio(d, &error)) throw std::runtime_error(error.toStdString());
    // The year before keeps its records; the new company's continue its chain.
    ctx_.empresas_anteriores << vieja;
    // Saved for reabre_anio_anterior, because from the next line firma_ describes the new company.
    codigo_anterior_ = firma_.datos.codigo;
    firma_.datos = d;
    // The certificate password is kept for this user and this file's path: the new company's is
    // typed again.
    if (tras_alta_) tras_alta_(c_);
    if (c_.valor(QStringLiteral("SELECT count(*) FROM [Registros VeriFactu]")).toInt() != 0)
        falla(QStringLiteral("la empresa del nuevo año trae registros VERI*FACTU del año anterior"));
}

void Escenario::facturas_nuevo_anio() {
    // From here dates belong to the new year, and mes_ goes back to January for the lot names and
    // the fault messages.
    ++anio_;
    mes_ = 1;
    facturas_mes_.clear();
    QString error;
    // The delivery notes the old year left pending, invoiced in the new company, and an invoice
    // typed in its window; all issued, the AEAT up again.
    c_.fija_dia(QDate(anio_, 1, 22));
    // The AEAT comes back before anything is issued, so the sending that paso does after this step
    // is held to normal rules again.
    if (aeat_caida_) {
        cae_aeat_(false);
        aeat_caida_ = false;
    }
    QStringList errores;
    const std::vector<qint32> facturadas = c_.factura_albaranes(&errores);
    for (const QString& e : errores) falla(QStringLiteral("facturación de albaranes: ") + nombra(e));
    informe_.documentos += static_cast<int>(facturadas.size());
    const qint32 cliente = cliente_al_azar();
    if (!c_.factura_en_ventana(cliente, lineas_al_azar(cliente), &error))
        falla(QStringLiteral("factura del nuevo año tecleada en su ventana: ") + nombra(error));
    else
        informe_.documentos += 1;
    // Takes in both the invoices made from delivery notes and the one typed in its window, if they
    // were saved.
    for (qint32 n : c_.sin_emitir(QStringLiteral("Facturas de Venta"))) {
        const QString e = c_.emite(QStringLiteral("Facturas de Venta"), n);
        if (!e.isEmpty()) falla(QStringLiteral("emitir la factura %1 del nuevo año: %2").arg(n).arg(e));
        else facturas_mes_.push_back(n);
    }
    if (facturas_mes_.empty()) falla(QStringLiteral("ninguna factura emitida en el nuevo año"));
}

void Escenario::reabre_anio_anterior() {
    // The old company opened again at the same desk: what it had waiting goes from its own
    // sender, once; the new year's records, made after it, come after it on the chain.
    const QString nueva = c_.ruta_empresa();
    // The new company's path is taken before this line, while it is still the open one.
    c_.cierra_empresa();
    QString error;
    // codigo_anterior_ is set by empresa_nuevo_anio, so that step must have succeeded first.
    if (!c_.abre_empresa(codigo_anterior_, &error)) throw std::runtime_error(error.toStdString());
    if (tras_alta_) tras_alta_(c_);
    // The roles turn round: the open company is now the older one, so the new one is listed as
    // later and no earlier one remains.
    ctx_.empresas_posteriores = {nueva};
    ctx_.empresas_anteriores.clear();
}

// Runs the year from January for the given number of months, which must not go past 12 because
// mes_ goes straight into dates. The year-end steps follow, and the report comes back with its
// files counted.
Informe Escenario::ejecuta(const std::function<void(Conductor&)>& tras_alta, int meses) {
    mes_ = 1;
    // Kept because a restored copy, a new company and a reopened one need the same setting up as
    // the first.
    tras_alta_ = tras_alta;
    c_.fija_dia(QDate(anio_, 1, 2));
    paso(QStringLiteral("alta de la empresa"), [&] {
        QString error;
        if (!c_.arranca(&error)) throw std::runtime_error(error.toStdString());
        if (!c_.crea_empresa(firma_.datos, &error)) throw std::runtime_error(error.toStdString());
        if (tras_alta) tras_alta(c_);
    });
    // If the company could not be created no later step can work, so the report returns with that
    // failure alone.
    if (c_.fichero_empresa().isEmpty()) return informe_;
    paso(QStringLiteral("maestros"), [&] { maestros(); });
    // The loop counts with the member itself, because the steps and the fault messages read the
    // month from it.
    for (mes_ = 1; mes_ <= meses; ++mes_) {
        // Must be emptied before the month begins, or the steps after emision would take invoices
        // of earlier months.
        facturas_mes_.clear();
        paso(QStringLiteral("facturas periódicas"), [&] { periodicas(); });
        paso(QStringLiteral("compras"), [&] { compras(); });
        paso(QStringLiteral("pedidos y albaranes"), [&] { ventas(); });
        paso(QStringLiteral("facturas tecleadas en su ventana"), [&] { facturas_ventana(); });
        // One step, one round of checks: the whole company is checked once after both.
        paso(QStringLiteral("partes, cobros, pagos y recibos por caja"), [&] {
            partes();
            cobros_y_pagos();
            cobros_recibos();
        });
        paso(QStringLiteral("facturación de albaranes"), [&] { facturacion_albaranes(); });
        paso(QStringLiteral("emisión"), [&] { emision(); });
        paso(QStringLiteral("factura electrónica del organismo"), [&] { facturas_electronicas(); });
        // In March, June, September and December, after emision so that there are issued invoices
        // to rectify.
        if (mes_ % 3 == 0) paso(QStringLiteral("factura rectificativa"), [&] { rectificativa(); });
        if ((firma_.tbai || firma_.verifactu) && mes_ == 5)
            paso(QStringLiteral("factura emitida por error, anulada"), [&] { anulacion(); });
        paso(QStringLiteral("remesa SEPA"), [&] { remesa(); });
        // A remainder other than zero means an ordinary month, with just the accounting link; the
        // quarter's last month adds the listing and the lines report under one round of checks.
        paso(mes_ % 3 ? QStringLiteral("enlace contable del mes") : QStringLiteral("enlace contable, listado e informe de líneas del trimestre"), [&] {
            enlace_contable();
            if (mes_ % 3 == 0) {
                listado_trimestral();
                informe_trimestral();
            }
        });
        if (mes_ == 4 || mes_ == 10) paso(QStringLiteral("discos CSB 19 y norma 19-14"), [&] { ficheros_bancarios(); });
        if (mes_ == 6 || mes_ == 12) paso(QStringLiteral("copia y restauración"), [&] { copia_y_restauracion(); });
        if (mes_ == 9) paso(QStringLiteral("cierre y reapertura"), [&] { reapertura(); });
    }
    // The loop leaves mes_ one past the end, 13 after a full year, which is not a month; the
    // closing steps need the last one played.
    mes_ = meses;
    // Of the three firms above, only the Madrid one has both the flag and the second code, and the
    // run must cover the whole year.
    const bool nuevo_anio = firma_.verifactu && !firma_.codigo_nuevo_anio.isEmpty() && meses == 12;
    // Comes before the 347 and the VAT books so that the invoice of 31 December is already there
    // when they are drawn up.
    if (nuevo_anio && cae_aeat_) paso(QStringLiteral("última factura del año con la AEAT caída"), [&] { ultima_factura_aeat_caida(); });
    paso(QStringLiteral("modelo 347"), [&] { modelo_347(); });
    paso(QStringLiteral("libros de I.V.A."), [&] { libros_iva(); });
    if (nuevo_anio) {
        paso(QStringLiteral("empresa del nuevo año"), [&] { empresa_nuevo_anio(); });
        paso(QStringLiteral("facturas del nuevo año"), [&] { facturas_nuevo_anio(); });
        // Without the simulated outage the old company was not left waiting for the AEAT, so it is
        // not opened again.
        if (cae_aeat_) paso(QStringLiteral("la empresa del año anterior declara lo que tenía pendiente"), [&] { reabre_anio_anterior(); });
    }
    for (const FicheroRemesa& f : ctx_.remesas) {
        // A remittance without a path wrote no file and is not counted.
        if (f.ruta.isEmpty()) continue;
        if (f.tipo == FicheroRemesa::Tipo::Sepa) ++informe_.ficheros_sepa;
        else if (f.tipo == FicheroRemesa::Tipo::Csb19) ++informe_.ficheros_csb19;
        else ++informe_.ficheros_1914;
    }
    return informe_;
}

}  // namespace tarnex::escenario
