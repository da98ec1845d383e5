/*
 * Stores and deletes recurring invoice templates, and turns the due ones into sales invoices. The
 * document service reaches the template logic through a small writer object, which translates its
 * outcomes into the service's own results. An issue run goes from a proposed first day to a
 * listing and then to processing, and the listed rows carry both the date seen and the date to
 * move to. Processing trusts neither blindly: it moves a template only if the stored date still
 * equals the listed one. The stored next date is therefore the state that links saving, listing
 * and issuing.
 */
#include "documents/ventas/FacturasPeriodicas.h"

#include "core/base/Avance.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/TotalesNombrados.h"

#include <cmath>
#include <set>

namespace tarnex {

using documentos::FacturasVenta;
using documentos::Periodicas;

namespace {

// Dates are compared as text with the first ten characters of the stored field. The ISO form sorts
// in calendar order, so BETWEEN, MIN and equality in the SQL below give correct date results.
QString iso(const QDate& f) { return f.toString(Qt::ISODate); }

// The notes that reference lines of a lines table stand for.
std::set<qint32> albaranes_referidos(BaseDatos& bd, const QString& tabla, qint32 excluido = -1) {
    std::set<qint32> r;
    // The LIKE only narrows the rows read; es_linea_albaran decides which of them really are
    // references. The percent sign has no digit after it, so arg() leaves it alone.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Numero], [Articulo] FROM [%1] WHERE [Articulo] LIKE 'Albara%'").arg(tabla));
    for (; !rs->Eof(); rs->MoveNext()) {
        // elimina passes the template being deleted here, so that its own lines don't count as
        // another use of the note.
        if (rs->valor(0).toInt() == excluido) continue;
        const QString a = rs->valor(1).toString();
        if (es_linea_albaran(a)) r.insert(numero_de_linea_albaran(a));
    }
    return r;
}

}  // namespace

// An invalid start date gives no date, just as an unknown unit does; procesa reports such a row
// and leaves the template as it was. Example: 30 November 2023 plus 3 months gives 29 February
// 2024.
std::optional<QDate> sumar_fecha(const QDate& fecha, int unidad, int frecuencia) {
    if (!fecha.isValid()) return std::nullopt;
    switch (unidad) {
        case periocidad::Dias: return fecha.addDays(frecuencia);
        // Qt keeps the day or clamps it to the target month's last day.
        case periocidad::Meses: return fecha.addMonths(frecuencia);
        case periocidad::Anos: return fecha.addYears(frecuencia);
        default: return std::nullopt;
    }
}

int entero_par(double valor) { return static_cast<int>(std::nearbyint(valor)); }

// --- Templates ----------------------------------------------------------------------------------

FacturasPeriodicas::FacturasPeriodicas()
    : LogicaVentas(QStringLiteral("Cabecera ") + Periodicas, QStringLiteral("Lineas ") + Periodicas,
                   singular_nombre(Periodicas)),
      tipo_(Periodicas) {}

// Looks at the stored lines, not at a document being edited. The query yields a null value when no
// line matches, hence the negated isNull.
bool FacturasPeriodicas::con_albaranes(qint32 numero) const {
    return !base_datos_empresa()
                .valor_consulta(QStringLiteral("SELECT 1 FROM [%1] WHERE [Numero] = ? AND "
                                               "(substr([Articulo], 1, 6) = 'Albara' OR "
                                               "substr([Articulo], 1, 6) = 'ALBARA') LIMIT 1")
                                    .arg(tabla_lineas_),
                                {numero})
                .isNull();
}

FacturasPeriodicas::Resultado FacturasPeriodicas::guarda(const Documento& d, bool nuevo, bool solo_cabecera) const {
    BaseDatos& bd = base_datos_empresa();
    // Only replacing the lines of a stored template is refused; a new one or a header-only save
    // passes. The test comes before the header is opened, so a refusal leaves nothing half
    // written.
    if (!nuevo && !solo_cabecera && con_albaranes(d.numero) &&
        GetSetting(QStringLiteral("Opciones"), QStringLiteral("ModificarFacturasAlbaranes")) != QLatin1String("Si"))
        return Resultado::ConAlbaranes;
    std::unique_ptr<Recordset> rs;
    // The frequency and the next date are fields of the template's table.
    switch (abre_cabecera(bd, d, nuevo, rs, CamposEscritos::Comunes)) {
        case Apertura::NoEncontrada: return Resultado::NoEncontrado;
        case Apertura::Abierta: break;
    }
    // abre_cabecera leaves the recordset open for these two fields, which go out with the others
    // in the single Update below.
    rs->fija(QStringLiteral("Periocidad"), d.periocidad);
    // Stored as text because the listing and the issue run compare the field with '1'.
    rs->fija(QStringLiteral("activo"), d.activo ? QStringLiteral("1") : QStringLiteral("0"));
    rs->Update();
    rs.reset();
    // Lines stored under a new number (left by an older run) are replaced as well.
    if (nuevo || !solo_cabecera) reemplaza_lineas(bd, d.numero, d.lineas);
    return Resultado::Hecho;
}

// The references are read and the notes released while the template's lines still exist; deleting
// first would lose the list of notes to release.
FacturasPeriodicas::Resultado FacturasPeriodicas::elimina(qint32 numero) const {
    BaseDatos& bd = base_datos_empresa();
    if (!existe(bd, numero)) return Resultado::NoEncontrado;
    std::set<qint32> propios;
    for (const LineaDocVentas& l : lineas_guardadas(bd, numero))
        if (es_linea_albaran(l.articulo)) propios.insert(numero_de_linea_albaran(l.articulo));
    if (!propios.empty()) {
        std::set<qint32> en_uso = albaranes_referidos(bd, QStringLiteral("Lineas ") + FacturasVenta);
        // Example: a template refers to notes 10 and 11, and an invoice also refers to 11. The set
        // in use holds 11, so only 10 goes on to be released.
        en_uso.merge(albaranes_referidos(bd, tabla_lineas_, numero));
        std::set<qint32> libres;
        for (qint32 a : propios)
            if (a != 0 && !en_uso.contains(a)) libres.insert(a);
        // Only a note whose mark names this template goes back to pending: one another document
        // billed stays billed.
        ServicioDocumentos::libera_albaranes(bd, ServicioDocumentos::clase(Periodicas), numero, libres);
    }
    borra(bd, numero);
    return Resultado::Hecho;
}

namespace {

class EscritorPeriodicas final : public EscritorDocumentos {
public:
    bool admite(const ClaseDocumento& c) const override { return c.familia == Familia::Plantillas; }

    // The outcome is decided by guarda, which works on the company database itself. The test hook
    // runs after the write, so an exception from it reaches the caller with the changes already
    // made.
    ResultadoDocumento escribe(BaseDatos&, Documento& d, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        switch (FacturasPeriodicas().guarda(d, nuevo, solo_cabecera)) {
            case FacturasPeriodicas::Resultado::Hecho: break;
            case FacturasPeriodicas::Resultado::NoEncontrado:
                return ResultadoDocumento::de(ResultadoDocumento::Estado::NoEncontrado, d.numero);
            case FacturasPeriodicas::Resultado::ConAlbaranes:
                return ResultadoDocumento::de(ResultadoDocumento::Estado::Rechazado, d.numero,
                                              QStringLiteral("Imposible modificar una factura hecha a partir de albaranes."));
        }
        if (fallo_prueba) fallo_prueba();
        return ResultadoDocumento::de(ResultadoDocumento::Estado::Hecho, d.numero);
    }

    ResultadoDocumento borra(BaseDatos&, const ClaseDocumento&, qint32 numero, bool,
                             const std::function<void()>& fallo_prueba) const override {
        // elimina returns either Hecho or NoEncontrado, so anything but Hecho can be reported as
        // not found.
        if (FacturasPeriodicas().elimina(numero) != FacturasPeriodicas::Resultado::Hecho)
            return ResultadoDocumento::de(ResultadoDocumento::Estado::NoEncontrado, numero);
        if (fallo_prueba) fallo_prueba();
        return ResultadoDocumento::de(ResultadoDocumento::Estado::Hecho, numero);
    }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const EscritorDocumentos& escritor_periodicas() {
    static const EscritorPeriodicas e;
    return e;
}

// --- Issue run ----------------------------------------------------------------------------------

QString FilaEmision::texto() const {
    // Cuts before padding, so a long client name can't push the later columns out of place.
    const auto ancho = [](const QString& t, int n) { return t.left(n).leftJustified(n, QLatin1Char(' ')); };
    const QChar blanco(QLatin1Char(' '));
    return ancho(QString::number(numero), 12) + ancho(nombre_cliente, 30) + ancho(formatea(fecha), 10) + blanco +
           total.left(10).rightJustified(10, blanco) + blanco +
           ancho(albaranes_pendientes ? QStringLiteral("Si") : QStringLiteral("No"), 2);
}

// The widths must match those of FilaEmision::texto. The date title takes 11, its 10 plus the
// blank, so the notes column starts at offset 64 in both.
QString EmisionPeriodica::cabecera() {
    const QChar blanco(QLatin1Char(' '));
    return QStringLiteral("N. Factura").leftJustified(12, blanco) + QStringLiteral("Cliente").leftJustified(30, blanco) +
           QStringLiteral("Fecha").leftJustified(11, blanco) + QStringLiteral("Total").rightJustified(10, blanco) +
           blanco + QStringLiteral("Alb. Pendientes");
}

QDate EmisionPeriodica::primer_dia_pendiente(const QDate& hoy) const {
    const QVariant v = base_datos_empresa().valor_consulta(
        QStringLiteral("SELECT MIN(substr([FechaSiguiente], 1, 10)) FROM [Cabecera Facturas de Venta Periodicas] "
                       "WHERE [activo] = '1' AND [FechaSiguiente] IS NOT NULL"));
    const QDate antigua = QDate::fromString(v.toString(), Qt::ISODate);
    // With no dated active template MIN is null, the parsed date is invalid and `hoy` is returned.
    // With 28 March as the oldest date and 2 April as `hoy`, the result is 28 March.
    return antigua.isValid() && antigua < hoy ? antigua : hoy;
}

std::vector<FilaEmision> EmisionPeriodica::listado(const QDate& desde, const QDate& hasta) const {
    BaseDatos& bd = base_datos_empresa();
    // The left join keeps a template whose client record is gone. EXISTS flags any unbilled note
    // of the client, a null [Facturado] counting as unbilled, whether or not the template refers
    // to it.
    auto rs = bd.OpenRecordset(
        QStringLiteral(
            "SELECT p.[Numero], p.[Cliente], c.[Razon Social], substr(p.[FechaSiguiente], 1, 10), "
            "p.[Periocidad], p.[Frecuencia], EXISTS (SELECT 1 FROM [Cabecera Albaranes de Venta] a "
            "WHERE a.[Cliente] = p.[Cliente] AND COALESCE(a.[Facturado], 0) = 0) "
            "FROM [Cabecera Facturas de Venta Periodicas] p "
            "LEFT JOIN [Clientes] c ON c.[Codigo] = p.[Cliente] "
            "WHERE p.[activo] = '1' AND substr(p.[FechaSiguiente], 1, 10) BETWEEN ? AND ? "
            "ORDER BY p.[Numero]"),
        TipoRecordset::Dinamico, {iso(desde), iso(hasta)});
    std::vector<FilaEmision> r;
    for (; !rs->Eof(); rs->MoveNext()) {
        FilaEmision f;
        f.numero = rs->valor(0).toInt();
        f.cliente = rs->valor(1).toInt();
        f.nombre_cliente = QString::number(f.cliente);
        if (!rs->valor(2).isNull()) f.nombre_cliente += QStringLiteral(" - ") + rs->valor(2).toString();
        f.fecha = QDate::fromString(rs->valor(3).toString(), Qt::ISODate);
        // Worked out from the listed date, not from today, so a template issued late keeps its
        // rhythm. It stays empty when the unit is unknown.
        f.siguiente = sumar_fecha(f.fecha, entero_par(rs->valor(4).toDouble()), entero_par(rs->valor(5).toDouble()));
        f.albaranes_pendientes = rs->valor(6).toInt() != 0;
        r.push_back(std::move(f));
    }
    rs.reset();
    // Totals are computed once the listing's recordset is closed, one calculation per row.
    for (FilaEmision& f : r)
        f.total = total_documento_por_clausula(f.numero, Periodicas, QString(), QStringLiteral("Total"), true);
    return r;
}

EmisionPeriodica::Informe EmisionPeriodica::procesa(const std::vector<FilaEmision>& filas, Avance* avance) const {
    Informe informe;
    BaseDatos& bd = base_datos_empresa();
    const ClaseDocumento& plantillas = ServicioDocumentos::clase(Periodicas);
    const ClaseDocumento& facturas = ServicioDocumentos::clase(FacturasVenta);
    // One row, its own transaction.
    const auto emite = [&](const FilaEmision& f) {
        const QString nombre = QStringLiteral("Factura periódica %1: ").arg(f.numero);
        // Checked before any transaction is opened; the update below dereferences this value.
        if (!f.siguiente) {
            informe.fallos << nombre + QStringLiteral("su periodicidad no es válida.");
            return;
        }
        try {
            // Declared inside the try, so on an exception the transaction is destroyed before a
            // handler records the failure. Every path that leaves without confirma gives up the
            // moved date too.
            Transaccion tr(bd);
            // Issued meanwhile by another run, deactivated or moved: left alone.
            const long movida = bd.Execute(
                QStringLiteral("UPDATE [Cabecera Facturas de Venta Periodicas] SET [FechaSiguiente] = ? "
                               "WHERE [Numero] = ? AND [activo] = '1' AND substr([FechaSiguiente], 1, 10) = ?"),
                {*f.siguiente, f.numero, iso(f.fecha)});
            if (movida == 0) {
                informe.fallos << nombre + QStringLiteral("ya no está pendiente de emitir.");
                return;
            }
            // Numbered in the template's series, made by the service's conversion (nested in the
            // row's transaction, so the moved date and the invoice land together).
            const qint32 factura = ServicioDocumentos::numero_nuevo(bd, facturas, f.numero / 100000);
            // The series is the template number divided by 100000 as integers: 300012 gives series
            // 3.
            const ResultadoDocumento c = ServicioDocumentos::convierte(bd, plantillas, f.numero, facturas, factura);
            // A template that stands for delivery notes would bill them every period: the
            // service refuses the invoice, the notes named.
            if (!c.ok()) {
                // A taken number is reported first, then the service's own text, and the missing
                // lines only when it gave none. Line breaks become blanks because each failure is
                // one entry of the report.
                informe.fallos << nombre + (c.estado == ResultadoDocumento::Estado::NumeroExiste
                                                ? QStringLiteral("el número %1 ya existe.").arg(factura)
                                            : !c.texto.isEmpty() ? QString(c.texto).replace(QLatin1Char('\n'), QLatin1Char(' '))
                                                                 : QStringLiteral("no tiene líneas."));
                return;
            }
            if (fallo_prueba_) fallo_prueba_(f.numero);
            tr.confirma();
            // Added only after the commit, so the report lists no invoice that was rolled back.
            informe.facturas.push_back(factura);
        } catch (const ErrorTarnex& e) {
            informe.fallos << nombre + e.descripcion();
        } catch (const std::exception& e) {
            informe.fallos << nombre + QString::fromLocal8Bit(e.what());
        }
    };
    if (avance) avance->fija_total(static_cast<qint64>(filas.size()));
    for (const FilaEmision& f : filas) {
        // Asked before a row starts, so a stop never interrupts a transaction, and the row it
        // falls on isn't counted.
        if (avance && avance->para()) {
            informe.detenida = true;
            break;
        }
        emite(f);
        // Failed rows count as well: with five rows, the second failing and a stop before the
        // fourth, `vistas` is 3 and two invoices are listed.
        ++informe.vistas;
        if (avance) avance->avanza();
    }
    return informe;
}

}  // namespace tarnex
