/*
 * Builds the direct-debit file of the chosen client receipts, has it delivered together with the
 * record of what it carried, and then marks those receipts. Rows from the receipts table become
 * ReciboEmision values, which are shown as list lines and, once chosen, travel inside
 * EntradaNorma1914 to the composer. The composer reads the receipts again, refuses bad ones by
 * name and writes 600-byte records. Delivery and marking are separate steps: the open delivery
 * handed back by the first is closed in the transaction of the second. If a run ends between them,
 * the last function here finishes the marking from the recorded rows.
 */
#include "treasury/remesas/Norma1914.h"

#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/Formato.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"
#include "schema/CuadernoSepa.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/RecibosRemesados.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

namespace tarnex {

namespace {

const QString TablaRecibos = QStringLiteral("Recibos de Clientes");

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An IBAN of a Spanish account: 24 characters whose check digits hold.
bool iban_valido(const QString& iban) {
    static const QRegularExpression forma(QStringLiteral("^ES\\d{22}$"));
    if (!forma.match(iban).hasMatch()) return false;
    // Recomputes the head from the 20 account digits and the country letters and compares it with
    // the first four characters, so a wrong digit in either part fails. The pattern above has
    // already fixed the length, so both cuts are within range.
    return CalcularIBAN(iban.mid(4), iban.left(2)) == iban.left(4);
}

// Cents of the euro amount at the company's euro decimals: a SEPA debit is in euros whatever the
// company's main currency.
qint64 importe_fichero(const Importe& euros) {
    // The rounding at the company's decimals comes first, so the cents are those of the rounded
    // amount. At two decimals 12.34 gives 1234, and 0.004 gives 0, which the composer refuses as
    // nothing to collect.
    return euros.redondeado(estado().DecEuros).unidades(2);
}

// What a debit record needs of its debtor. An empty `bic` or an invalid `firma` is allowed here:
// the composer fills in for both.
struct Cliente {
    QString nombre, domicilio, postal, poblacion, provincia, bic;
    QDate firma;
};

// Reading the code as a number drops leading zeros ("08001" becomes 8001), so it goes through the
// code format afterwards. Text that is not a whole number is kept as stored, and null gives an
// empty string.
QString postal(const QVariant& v) {
    if (v.isNull()) return {};
    bool ok = false;
    const qlonglong n = v.toString().toLongLong(&ok);
    return ok ? formatea(QVariant(n), formato::Codigo) : v.toString();
}

}  // namespace

// Judges lengths alone, not digits or check digits: 4 + 4 + 4 + 2 + 10 makes the 24 characters
// that iban_valido asks of the joined account.
bool ReciboEmision::cuenta_completa() const {
    return iban.size() == 4 && entidad.size() == 4 && sucursal.size() == 4 && dc.size() == 2 &&
           cuenta.size() == 10;
}

// Not the opposite of cuenta_completa: an account with some parts filled in and others missing
// answers false to both.
bool ReciboEmision::sin_datos_bancarios() const {
    return iban.isEmpty() && entidad.isEmpty() && sucursal.isEmpty() && dc.isEmpty() && cuenta.isEmpty();
}

// Works in two passes: the rows are read in full with their stored amounts, then those amounts are
// converted to euros in one call and put back in place.
std::vector<ReciboEmision> seleccion_emision(const QString& estado_filtro, const QDate& desde,
                                             const QDate& hasta) {
    const QString clave = campo_clave_tabla(TablaRecibos);
    QString sql = QStringLiteral("SELECT [%1], [Entidad], [Sucursal], [DC], [Cuenta], [IBAN], [Importe], "
                                 "[Cliente], [Factura], [Vencimiento], [Estado], [Moneda] FROM [%2] WHERE ")
                      .arg(clave, TablaRecibos);
    QVariantList p;
    // The values in `p` must follow the order of the question marks: the state first, when there
    // is one, and then the two dates.
    if (estado_filtro != QLatin1String("Todos")) {
        sql += QStringLiteral("[Estado] = ? AND ");
        p << estado_filtro;
    }
    sql += QStringLiteral("[Vencimiento] BETWEEN ? AND ? ORDER BY [%1]").arg(clave);
    p << desde << hasta;
    std::vector<ReciboEmision> r;
    std::vector<ReciboLeido> leidos;
    std::vector<std::size_t> posiciones;
    auto rs = base_datos_empresa().OpenRecordset(sql, TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext()) {
        ReciboEmision x;
        x.numero = rs->valor(0).toInt();
        x.entidad = texto(rs->valor(1));
        x.sucursal = texto(rs->valor(2));
        x.dc = texto(rs->valor(3));
        x.cuenta = texto(rs->valor(4));
        x.iban = texto(rs->valor(5));
        x.importe = rs->valor(6).toDouble();
        x.cliente = rs->valor(7).toInt();
        x.factura = rs->valor(8);
        x.vencimiento = rs->valor(9).toDate();
        x.estado = texto(rs->valor(10));
        // An amount that is not finite stays out of the conversion and keeps its stored value in
        // the list. `posiciones` therefore remembers which row each converted amount belongs to:
        // with three rows and the second not finite it holds 0 and 2.
        if (std::isfinite(x.importe)) {
            leidos.push_back({x.numero, x.importe, rs->valor(11)});
            posiciones.push_back(r.size());
        }
        r.push_back(std::move(x));
    }
    rs.reset();
    // The list shows what the file will ask the bank for: euros.
    const std::vector<ImporteBanco> euros = importes_banco(leidos);
    // Relies on the results coming back in the order of `leidos`: in the case of rows 0 and 2,
    // euros[1] goes to r[2].
    for (std::size_t i = 0; i < euros.size(); ++i) r[posiciones[i]].importe = euros[i].euros.a_doble();
    return r;
}

// The blanks between titles are counted against the widths in linea_emision, so a change in one
// needs the same change in the other. Number, amount, client, due date and invoice end at columns
// 9, 32, 42, 55 and 65 in both. The account title starts at 75, four characters into the account,
// which centres its 16 letters over the 24 that begin at 71.
QString cabecera_lista_emision() {
    const QString b(QLatin1Char(' '));
    return QStringLiteral("N. Recibo") + b.repeated(2) + QStringLiteral("Estado") + b.repeated(8) +
           QStringLiteral("Importe") + b.repeated(3) + QStringLiteral("Cliente") + b.repeated(2) +
           QStringLiteral("Vencimiento") + b.repeated(3) + QStringLiteral("Factura") + b.repeated(10) +
           QStringLiteral("Número de cuenta");
}

// The justified widths are minimums: a longer value is not cut, and pushes the rest of its line to
// the right.
QString linea_emision(const ReciboEmision& r) {
    const QChar b(QLatin1Char(' '));
    return QString::number(r.numero).rightJustified(9, b) + QStringLiteral("  ") + r.estado.leftJustified(9, b) +
           formatea(r.importe, formato::Euros).rightJustified(12, b) +
           QStringLiteral("  ") + QString::number(r.cliente).rightJustified(8, b) + QStringLiteral("  ") +
           formatea(r.vencimiento).rightJustified(11, b) + QStringLiteral("  ") +
           texto(r.factura).rightJustified(8, b) + QStringLiteral("      ") + r.iban_completo();
}

// Judges the name without its outer blanks, so a caller must trim it as well before using it, as
// genera_norma1914 does. Two dots are refused as the whole name but allowed inside a longer one.
bool nombre_fichero_valido(const QString& nombre) {
    // Both path separators, the other characters Windows forbids in file names, and the control
    // characters.
    static const QRegularExpression prohibidos(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    const QString n = nombre.trimmed();
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") &&
           !n.contains(prohibidos);
}

namespace {

// The creditor's and every debtor's name must leave something in SEPA's set: the bank refuses a
// debit without its debtor's name.
void exige_nombres_sepa(const EntradaNorma1914& e, const std::vector<ReciboEmision>& recibos,
                        const std::map<qint32, Cliente>& clientes) {
    // The creditor is checked first and refused alone. The debtors are gathered instead, so that
    // one refusal names all the receipts to correct.
    if (texto_en_juego(e.acreedor.nombre, JuegoCaracteres::Sepa).isEmpty())
        throw RemesaRechazada(QStringLiteral("No se ha generado el fichero. El nombre del acreedor «%1» no tiene "
                                             "ningún carácter que el banco admita (letras latinas o cifras).")
                                  .arg(e.acreedor.nombre));
    QStringList sin_nombre;
    for (const ReciboEmision& r : recibos) {
        // `at` throws for a missing client, so this must run after the composer has refused the
        // receipts whose client does not exist.
        const QString& n = clientes.at(r.cliente).nombre;
        if (texto_en_juego(n, JuegoCaracteres::Sepa).isEmpty())
            sin_nombre << QStringLiteral("- Recibo %1: «%2»").arg(r.numero).arg(n);
    }
    if (!sin_nombre.isEmpty()) throw RemesaRechazada(rechazo_sin_nombre(sin_nombre));
}

// A stop between two receipts: what the step was doing rolls back.
void paso(Avance* avance) {
    // Without a progress object there is nothing to move and no stop to obey. The stop is looked
    // at before the count moves, so the receipt about to be abandoned is not counted.
    if (!avance) return;
    if (avance->para()) throw ProcesoCancelado{};
    avance->avanza();
}

// The file's bytes, from the receipts as they stand but those left out: one the bank cannot take
// refuses it (RemesaRechazada). `numeros` gets the receipts it carries and `leidos` what each held,
// read before anything else of them.
QByteArray compone_norma1914(const EntradaNorma1914& e, const RecibosDejados& fuera, const QDateTime& momento,
                             Avance* avance, std::vector<std::pair<qint32, double>>& llevados,
                             std::vector<qint32>& numeros, LecturaRecibos& leidos) {
    BaseDatos& bd = base_datos_empresa();
    // A copy, because the file may be composed more than once: each time it starts from the whole
    // choice and takes out what `fuera` holds by then.
    std::vector<ReciboEmision> recibos = e.recibos;
    const std::set<qint32> dejados = fuera.numeros();
    std::erase_if(recibos, [&](const ReciboEmision& r) { return dejados.count(r.numero) != 0; });
    // Emptied first, as `llevados` is below: these belong to the caller and still hold the
    // previous attempt when the file is made again.
    numeros.clear();
    for (const ReciboEmision& r : recibos) numeros.push_back(r.numero);
    leidos = lee_recibos_fichero(numeros);
    // The amounts as the receipts stand, each what the bank is asked for in euros.
    const std::map<qint32, ImporteBanco> importes = importes_banco(numeros);
    // A receipt that was not found counts as zero here, but that value does not reach the file:
    // the check below refuses it as missing before looking at its amount.
    const auto euros = [&](const ReciboEmision& r) {
        const auto i = importes.find(r.numero);
        return i != importes.end() ? i->second.euros : Importe();
    };
    llevados.clear();
    // The clients of the marked receipts, read once.
    std::map<qint32, Cliente> clientes;
    for (const ReciboEmision& r : recibos) {
        if (clientes.count(r.cliente)) continue;
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Razon Social], [Domicilio], [Codigo Postal], "
                                                  "[Poblacion], [Provincia], [BIC], [FechaFirma] "
                                                  "FROM [Clientes] WHERE [Codigo] = ?"),
                                   TipoRecordset::Dinamico, {r.cliente});
        // A client that is not found is left out of the map, and the check below takes that
        // absence as the reason to refuse the receipt.
        if (rs->Eof()) continue;
        // The values go in by position, so the columns of the query and the fields of Cliente must
        // keep the same order.
        clientes[r.cliente] = {texto(rs->valor(0)), texto(rs->valor(1)), postal(rs->valor(2)),
                               texto(rs->valor(3)), texto(rs->valor(4)), texto(rs->valor(5)),
                               rs->valor(6).toDate()};
    }
    // Each named with why: the bank refuses the whole file for one.
    QStringList malos;
    // One reason per receipt, the first that applies. The amount is judged in cents after
    // rounding, as it would be written, so a tiny positive amount that rounds to 0 is refused too.
    for (const ReciboEmision& r : recibos) {
        QString por_que;
        if (!importes.count(r.numero)) por_que = QStringLiteral("no existe");
        else if (importe_fichero(euros(r)) == 0) por_que = QStringLiteral("su importe es 0,00: no hay nada que cobrar");
        else if (importe_fichero(euros(r)) < 0) por_que = QStringLiteral("su importe es negativo");
        else if (!iban_valido(r.iban_completo())) por_que = QStringLiteral("no tiene una cuenta (IBAN) correcta");
        else if (!clientes.count(r.cliente)) por_que = QStringLiteral("su cliente %1 no existe").arg(r.cliente);
        else if (r.factura.isNull() || r.factura.toLongLong() <= 0) por_que = QStringLiteral("no tiene número de factura");
        if (!por_que.isEmpty()) malos << QStringLiteral("- Recibo %1: ").arg(r.numero) + por_que;
    }
    if (!malos.isEmpty())
        throw RemesaRechazada(QStringLiteral("No se ha generado el fichero. Revise estos recibos:\n") +
                              malos.join(QLatin1Char('\n')));
    exige_nombres_sepa(e, recibos, clientes);

    QString nif_empresa, domicilio, postal_empresa, poblacion, provincia;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [NIF], [Domicilio], [Codigo Postal], [Poblacion], "
                                                  "[Provincia] FROM [Datos Empresa]"),
                                   TipoRecordset::Dinamico);
        // Without a company row these fields stay empty, and the records carry blanks in their
        // place.
        if (!rs->Eof()) {
            nif_empresa = texto(rs->valor(0));
            domicilio = texto(rs->valor(1));
            postal_empresa = postal(rs->valor(2));
            poblacion = texto(rs->valor(3));
            provincia = texto(rs->valor(4));
        }
    }
    const DatosAcreedor& a = e.acreedor;
    const JuegoCaracteres juego = JuegoCaracteres::Sepa;
    // Names and addresses in SEPA's set, each cut and padded to its field.
    const auto libre = [&](const QString& t, int ancho) { return alfanumerico(texto_en_juego(t, juego), ancho, juego); };
    // For codes, dates and references, which skip the texto_en_juego step that names and addresses
    // go through.
    const auto campo = [&](const QString& t, int ancho) { return alfanumerico(t, ancho, juego); };
    const QString id = campo(a.identificador, 35);
    const QString cargo = e.cargo.toString(QStringLiteral("yyyyMMdd"));
    const QString nombre = libre(a.nombre, 70);
    // Fourteen digits, down to the second, shared by the header and by the references of the
    // debits. It comes from `momento`, not from the clock, so a file made again keeps the same
    // references.
    const QString sello = momento.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString referencia = RellenarDerecha(
        a.codigo_comercial + SustituirCaracteres(nif_empresa, 0, kQuitarNif, QString()), 13, QStringLiteral(" "));

    if (avance) avance->fija_total(static_cast<qint64>(recibos.size()));
    FicheroRegistros f(600, juego);
    // PRE, the stamp and six zeros take 23 characters, and a 13-character reference makes 36, one
    // more than the field's 35. With a three-character commercial code and a nine-character NIF,
    // the one cut off is a padding blank.
    f.escribe(QStringLiteral("01") + e.version + QStringLiteral("001") + id + nombre +
              momento.date().toString(QStringLiteral("yyyyMMdd")) +
              campo(QStringLiteral("PRE") + sello + QStringLiteral("000000") + referencia, 35) +
              campo(a.entidad, 4) + campo(a.sucursal, 4));
    // The creditor's record, which carries the charge date. The account is joined from its parts,
    // and 24 characters leave ten blanks in the field of 34.
    f.escribe(QStringLiteral("02") + e.version + QStringLiteral("002") + id + cargo + nombre +
              libre(domicilio, 50) + libre(postal_empresa + poblacion, 50) + libre(provincia, 40) +
              campo(a.iban.left(2).toUpper(), 2) + campo(a.iban + a.entidad + a.sucursal + a.dc + a.cuenta, 34));
    // Added up in whole cents from the same figures the debit records carry, so the totals match
    // them exactly, with no rounding of their own.
    qint64 suma = 0;
    int n = 0;
    for (const ReciboEmision& r : recibos) {
        paso(avance);
        ++n;
        const Cliente& c = clientes.at(r.cliente);
        const qint64 importe = importe_fichero(euros(r));
        suma += importe;
        // Kept for the record of the delivery: the amount in euros as a number, where the file has
        // cents.
        llevados.emplace_back(r.numero, euros(r).a_doble());
        QString bic = c.bic;
        // The client's own BIC wins. Without one it is looked up from the four digits of the bank,
        // under the creditor's `rellenar_bic` choice.
        if (bic.isEmpty()) bic = BuscarBIC(r.entidad.left(4), a.rellenar_bic);
        // A client without a signature date gets the day of the run, so the field does not go out
        // blank.
        const QDate firma = c.firma.isValid() ? c.firma : momento.date();
        // The widths must add up with care, since the bank reads by position: with a
        // five-character version these fields take 581 of the 600 bytes and the rest is padding.
        // The mandate reference fills its 35 exactly, 18 letters and blank, 14 of stamp and 3 of
        // number, so the number has no room for a fourth digit. An amount of 12.34 goes as
        // 00000001234.
        f.escribe(QStringLiteral("03") + e.version + QStringLiteral("003") + campo(sello + numerico(n, 5), 35) +
                  campo(QStringLiteral("Referencia Mandato") + sello + numerico(n, 3), 35) +
                  QStringLiteral("RCUR") + QStringLiteral("    ") + numerico(importe, 11) +
                  firma.toString(QStringLiteral("yyyyMMdd")) + campo(bic, 11) + libre(c.nombre, 70) +
                  libre(c.domicilio, 50) + libre(c.postal + c.poblacion, 50) + libre(c.provincia, 40) +
                  campo(r.iban.left(2), 2) + QStringLiteral(" ") + campo(QString(), 36) + campo(QString(), 35) +
                  QStringLiteral("A") +
                  campo(r.iban.left(4) + r.entidad.left(4) + r.sucursal.left(4) + r.dc.left(2) + r.cuenta.left(10),
                        34) +
                  QStringLiteral("    ") +
                  campo(QStringLiteral("FACTURA N. ") + QString::number(r.factura.toLongLong()), 140));
    }
    // The last figure of each closing record counts records, itself included. With three receipts
    // this one says 5: the creditor's, three debits and its own. The next says 6, and the last
    // says 8, which takes in the header and is the whole file.
    f.escribe(QStringLiteral("04") + id + cargo + numerico(suma, 17) + numerico(n, 8) + numerico(n + 2, 10));
    f.escribe(QStringLiteral("05") + id + numerico(suma, 17) + numerico(n, 8) + numerico(n + 3, 10));
    f.escribe(QStringLiteral("99") + numerico(suma, 17) + numerico(n, 8) + numerico(n + 5, 10));
    return f.comprobado();
}

}  // namespace

QString genera_norma1914(const EntradaNorma1914& e, const QDateTime& momento, Avance* avance,
                         RecibosDejados* dejados, std::unique_ptr<EntregaAbierta>* abierta) {
    if (!nombre_fichero_valido(e.nombre))
        throw RemesaRechazada(QStringLiteral("El nombre de la remesa no es un nombre de fichero válido."));
    // The number of a debit has three digits inside its mandate reference, which 999 still fits.
    if (e.recibos.size() > static_cast<std::size_t>(kMaximoRecibosNorma1914))
        throw RemesaRechazada(QStringLiteral("No se pueden incluir más de 999 recibos en un mismo fichero."));
    if (!e.cargo.isValid())
        throw RemesaRechazada(QStringLiteral("Debe especificar la fecha de vencimiento."));

    // Trimmed as nombre_fichero_valido judged it, and again below, so that the file and the record
    // of its receipts carry the same name.
    const QString ruta = ruta_en_carpeta(e.carpeta, e.nombre.trimmed());
    // Read and made outside the hold; checked again and recorded in the delivery's transaction:
    // the file and the record of its receipts land together, and what changed meanwhile makes it
    // again.
    std::vector<std::pair<qint32, double>> llevados;
    // The three steps below work through these variables: composing fills `numeros`, `leidos` and
    // `llevados`; checking compares the receipts with `leidos` and adds to `fuera` those to drop;
    // composing again leaves those out; and recording takes `llevados` from the last file made.
    std::vector<qint32> numeros;
    LecturaRecibos leidos;
    RecibosDejados fuera;
    PartesFicheroBanco partes;
    partes.compone = [&] { return compone_norma1914(e, fuera, momento, avance, llevados, numeros, leidos); };
    partes.comprueba = [&] { return recibos_siguen(numeros, e.remesados, &leidos, fuera); };
    // What the file took to the bank, for the next remittances.
    partes.anota = [&] { anota_recibos_remesados(kFormato1914, e.nombre.trimmed(), e.cargo, llevados); };
    entrega_fichero_banco(kFormato1914, ruta, partes, false, abierta);
    // Reached after a successful delivery alone: when one fails, the caller's `dejados` stays as
    // it was.
    if (dejados) *dejados = fuera;
    return ruta;
}

void marca_remesa(const std::vector<ReciboEmision>& recibos, bool pagados, const QDate& cargo,
                  const QString& nombre, Avance* avance) {
    const QString nota = QStringLiteral("Incluido en la remesa del día: ") +
                         cargo.toString(QStringLiteral("dd-MM-yyyy")) +
                         QStringLiteral(" Con el nombre de fichero: '") + nombre + QStringLiteral("'");
    if (avance) avance->fija_total(static_cast<qint64>(recibos.size()));
    std::vector<qint32> numeros;
    numeros.reserve(recibos.size());
    // The number is all that is used of a receipt, which lets remata_norma1914 pass receipts with
    // nothing else filled in.
    for (const ReciboEmision& r : recibos) numeros.push_back(r.numero);
    // Through the dues writer: each receipt sealed again, one changed outside the program refused.
    cambia_vencimientos(base_datos_empresa(), TablaRecibos, numeros,
                        {{QStringLiteral("Estado"), pagados ? QStringLiteral("Pagado") : QStringLiteral("Remesa")},
                         {QStringLiteral("Observaciones"), nota, true}},
                        [&] { paso(avance); });
}

// Takes its own copy of the input, because it changes it: the user's choice about receipts already
// sent is stored in it, and the receipts left out are removed before writing and again before
// marking.
bool ejecuta_norma1914(EntradaNorma1914 e, const QString& titulo, QWidget* ventana) {
    try {
        std::vector<qint32> numeros;
        for (const ReciboEmision& r : e.recibos) numeros.push_back(r.numero);
        const auto fuera = revisa_recibos_fichero(numeros, titulo, &e.remesados);
        // No set at all means the run does not go on, whereas an empty set means that nothing has
        // to be left out.
        if (!fuera) return false;
        std::erase_if(e.recibos, [&](const ReciboEmision& r) { return fuera->count(r.numero) != 0; });
    } catch (...) {
        muestra_error();
        return false;
    }
    // The file and then the marks are written off the interface, under the panel's «Cancelar».
    const auto cancelado = [&](const QString& hecho) {
        MsgBox(mensaje_cancelado(hecho), Botones::Aceptar, Icono::Informacion, titulo);
    };
    QString fichero;
    RecibosDejados dejados;
    // Lives from the writing to the marking. Each way out after the file is written lets go of it
    // before returning.
    std::unique_ptr<EntregaAbierta> abierta;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Generando el fichero de la remesa ...");
    try {
        // Read once, outside the background work, so that all the dates and references of the file
        // come from one moment.
        const QDateTime momento = ahora();
        if (!ejecuta_en_fondo(
                ventana, [&](Avance& a) { fichero = genera_norma1914(e, momento, &a, &dejados, &abierta); }, o)) {
            cancelado(QStringLiteral("No se ha generado el fichero."));
            return false;
        }
    } catch (const RemesaRechazada& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Informacion, titulo);
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    // Receipts dropped during the delivery are not in the file, so they must leave the list too:
    // otherwise the marking below would note them as part of this remittance.
    if (!dejados.empty()) {
        const std::set<qint32> fuera = dejados.numeros();
        std::erase_if(e.recibos, [&](const ReciboEmision& r) { return fuera.count(r.numero) != 0; });
        MsgBox(texto_recibos_dejados(dejados), Botones::Aceptar, Icono::Informacion, titulo);
    }
    // Asked with the file already written, so the answer decides the state alone: yes gives
    // "Pagado", and anything else gives "Remesa".
    const bool pagados =
        MsgBox(e.recibos.size() == 1
                   ? QStringLiteral("La generación del fichero fue completada correctamente.\r\n¿Desea marcar el "
                                    "registro como pagado?")
                   : QStringLiteral("La generación del fichero fue completada correctamente.\r\n¿Desea marcar todos los "
                                    "registros como pagados?"),
               Botones::SiNo, Icono::Pregunta, QStringLiteral("Proceso finalizado")) == Respuesta::Si;
    o.texto = QStringLiteral("Marcando los recibos de la remesa ...");
    o.escribe = true;
    // The file stands with the record of its receipts, which keeps them out of the next files:
    // a stopped or failed marking leaves both, and says so.
    const QString sin_marcar = QStringLiteral("No se ha marcado ningún recibo. El fichero «%1» queda generado y sus "
                                              "recibos constan como llevados al banco: las remesas siguientes los "
                                              "dejarán fuera. Márquelos en la ventana de recibos.")
                                   .arg(QDir::toNativeSeparators(fichero));
    const QString nombre = e.nombre.trimmed();
    try {
        const bool hecho = ejecuta_en_fondo(
            ventana,
            [&](Avance& a) {
                // The marks and the clearing of the file's mark land together.
                BaseDatos& bd = base_datos_empresa();
                // Opened inside the background work, around both writes. If a stop or a refused
                // receipt throws before `confirma`, neither the states nor the closing of the
                // delivery is kept.
                Transaccion t(bd);
                marca_remesa(e.recibos, pagados, e.cargo, nombre, &a);
                if (abierta) abierta->cierra(bd);
                t.confirma();
            },
            o);
        if (!hecho) {
            // From here on the result is true even when nothing was marked, because it tells
            // whether the file was written.
            abierta.reset();
            cancelado(sin_marcar);
            return true;
        }
    } catch (const RecibosAlterados& r) {
        abierta.reset();
        MsgBox(r.texto() + QLatin1Char('\n') + sin_marcar, Botones::Aceptar, Icono::Exclamacion, titulo);
        return true;
    } catch (...) {
        abierta.reset();
        muestra_error();
        MsgBox(sin_marcar, Botones::Aceptar, Icono::Informacion, titulo);
        return true;
    }
    abierta.reset();
    MsgBox(QStringLiteral("Proceso finalizado"), Botones::Aceptar);
    return true;
}

void remata_norma1914(qint64 marca, const QString& fichero, qint64 desde, qint64 hasta) {
    BaseDatos& bd = base_datos_empresa();
    // For the endings that mark nothing. It opens its own transaction, so the path that does mark
    // repeats the deletion inside the marking's transaction instead of calling this.
    const auto borra_marca = [&] {
        Transaccion t(bd);
        bd.Execute(QStringLiteral("DELETE FROM [Ficheros Banco Pendientes] WHERE [ID] = ?"), {marca});
        t.confirma();
    };
    std::vector<ReciboEmision> recibos;
    QStringList lineas;
    QString nombre;
    QDate cargo;
    {
        // The lower end is excluded and the upper included: from 40 to 43 means rows 41, 42 and
        // 43. The join leaves out receipts that no longer exist, and the state leaves out those
        // marked since.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT r.[Recibo], r.[Importe], r.[Fichero], r.[Cargo] FROM "
                                                  "[Recibos Remesados] r JOIN [Recibos de Clientes] c ON c.[Numero] = "
                                                  "r.[Recibo] WHERE r.[ID] > ? AND r.[ID] <= ? AND r.[Formato] = ? "
                                                  "AND c.[Estado] = 'Pendiente'%1 ORDER BY r.[ID]")
                                       .arg(condicion_vencimiento_vigente(bd, QStringLiteral("Recibos de Clientes"),
                                                                          QStringLiteral("c"))),
                                   TipoRecordset::Dinamico, {desde, hasta, kFormato1914});
        for (; !rs->Eof(); rs->MoveNext()) {
            ReciboEmision r;
            r.numero = rs->valor(0).toInt();
            recibos.push_back(r);
            lineas << QStringLiteral("- Recibo %1 (%2)").arg(r.numero).arg(formatea(rs->valor(1).toDouble(), formato::Euros));
            // Each row overwrites the name and the date. That is enough because genera_norma1914
            // records all the receipts of a file under one name and one charge date.
            nombre = rs->valor(2).toString();
            cargo = rs->valor(3).toDate();
        }
    }
    // Nothing is left to ask about, so the mark goes without a question.
    if (recibos.empty()) {
        borra_marca();
        return;
    }
    const QString sitio = QDir::toNativeSeparators(fichero);
    const Respuesta r = MsgBox(
        (recibos.size() == 1
             ? QStringLiteral("El fichero 19-14 «%1» quedó escrito, pero el programa se cerró antes de marcar su recibo, "
                              "que sigue «Pendiente»:\n")
                   .arg(sitio) +
                   lineas.join(QLatin1Char('\n')) +
                   QStringLiteral("\n¿Desea marcar el registro como pagado?\n(Sí: «Pagado». No: «Remesa». Cancelar: "
                                  "sigue «Pendiente» y las remesas siguientes lo dejarán fuera.)")
             : QStringLiteral("El fichero 19-14 «%1» quedó escrito, pero el programa se cerró antes de marcar sus recibos, "
                              "que siguen «Pendiente»:\n")
                   .arg(sitio) +
                   lineas.join(QLatin1Char('\n')) +
                   QStringLiteral("\n¿Desea marcar todos los registros como pagados?\n(Sí: «Pagado». No: «Remesa». "
                                  "Cancelar: siguen «Pendiente» y las remesas siguientes los dejarán fuera.)")),
        Botones::SiNoCancelar, Icono::Pregunta, QStringLiteral("Proceso finalizado"));
    // The receipts stay as they are. Clearing the mark keeps the question from coming back, and
    // the record of the file still says that it carried them.
    if (r == Respuesta::Cancelar) {
        borra_marca();
        return;
    }
    try {
        Transaccion t(bd);
        // Runs without a progress object, so it cannot be stopped halfway.
        marca_remesa(recibos, r == Respuesta::Si, cargo, nombre);
        bd.Execute(QStringLiteral("DELETE FROM [Ficheros Banco Pendientes] WHERE [ID] = ?"), {marca});
        t.confirma();
    } catch (const RecibosAlterados& x) {
        // The marking's transaction ended unconfirmed on leaving the block above, and its deletion
        // with it, so the mark has to be cleared again here.
        borra_marca();
        MsgBox(x.texto() + QStringLiteral("\nNo se ha marcado ningún recibo del fichero «%1»: márquelos en la ventana "
                                          "de recibos.")
                               .arg(sitio),
               Botones::Aceptar, Icono::Exclamacion);
    }
}

}  // namespace tarnex
