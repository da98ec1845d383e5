#pragma once

// Recurring sales invoice templates, without widgets: reading, saving and deleting a template
// (header, lines and periodicity; no stock, dues, version, seal or serial numbers), the following
// date of a period, and the run that lists the due templates and issues each chosen one as a
// sales invoice through the document conversion.

#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/DocumentosVentas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

class Avance;
class BaseDatos;

// The unit of a period as `Periocidad` stores it (the entries "Dia", "Mes", "Año").
namespace periocidad {
constexpr int Dias = 0;
constexpr int Meses = 1;
constexpr int Anos = 2;
}  // namespace periocidad

// `fecha` moved on by `frecuencia` units: days plainly, months and years keeping the day of the
// month or, when the target month lacks it, its last day. Any other unit gives no date.
std::optional<QDate> sumar_fecha(const QDate& fecha, int unidad, int frecuencia);
// A stored `Frecuencia` or `Periocidad` as a whole number, halves to the even neighbour.
int entero_par(double valor);

class FacturasPeriodicas : public LogicaVentas {
public:
    FacturasPeriodicas();

    const TipoDocumentoVentana& tipo() const { return tipo_; }

    enum class Resultado {
        Hecho,
        NoEncontrado,     // the stored template went meanwhile
        ConAlbaranes,     // its stored lines stand for delivery notes and may not change
    };
    // Under the document service (`escritor_periodicas`), which numbers a new template and refuses
    // a taken number, in its transaction: header with the schedule (`frecuencia`, `periocidad`, `fecha_siguiente`,
    // `activo`) and, unless `solo_cabecera`, the lines replaced. A stored template whose lines
    // refer to delivery notes keeps them unless the setting "ModificarFacturasAlbaranes" is on.
    Resultado guarda(const Documento& d, bool nuevo, bool solo_cabecera) const;
    // In the service's transaction: lines and header; the delivery notes its reference lines stand for are
    // released when no invoice or other template still refers to them.
    Resultado elimina(qint32 numero) const;
    bool con_albaranes(qint32 numero) const;

private:
    TipoDocumentoVentana tipo_;
};

// The templates' writer: what the document service stores the kind through.
const EscritorDocumentos& escritor_periodicas();

// One row of the issue listing.
struct FilaEmision {
    qint32 numero = 0;
    qint32 cliente = 0;
    QString nombre_cliente;    // "7 - Cliente Siete", or the code alone
    QDate fecha;               // `FechaSiguiente` as listed
    std::optional<QDate> siguiente;
    QString total;             // the template's "Total", display text
    bool albaranes_pendientes = false;

    // The fixed-width row of the list: number 12, client 30, date 10, total 10 (right-aligned),
    // notes 2, with a blank after the date and after the total so that they never run together.
    QString texto() const;
};

class EmisionPeriodica {
public:
    // "N. Factura", "Cliente", "Fecha", "Total" and "Alb. Pendientes", each over its column.
    static QString cabecera();

    // Active templates whose next date lies in [desde, hasta], by number.
    std::vector<FilaEmision> listado(const QDate& desde, const QDate& hasta) const;
    // The first day the run proposes: the oldest next date of the active templates when it is
    // before `hoy` (a template falls due also on days the run was not opened), else `hoy`.
    QDate primer_dia_pendiente(const QDate& hoy) const;

    struct Informe {
        std::vector<qint32> facturas;   // the invoices made, in list order
        QStringList fallos;             // one line per template left as it was
        int vistas = 0;                 // rows gone through, issued or not
        bool detenida = false;          // stopped by the user before the last row
    };
    // Each row its own transaction: the template's next date moved only while it is still active
    // and due on the listed date, the invoice numbered in the template's series and made by the
    // conversion. A failing template is rolled back and reported; the others go on. With
    // `avance`, it moves a step per row and a stop is taken between two rows: the invoices
    // already made stay, the rows after the stop are left as they were.
    Informe procesa(const std::vector<FilaEmision>& filas, Avance* avance = nullptr) const;

    // Runs inside each template's transaction after its invoice was made (tests force a failure).
    void fija_fallo_prueba(std::function<void(qint32)> f) { fallo_prueba_ = std::move(f); }

private:
    std::function<void(qint32)> fallo_prueba_;
};

}  // namespace tarnex
