/*
 * Holds the employee master's rules and queries without touching any window: the record's field
 * table and entity data, then the figures of the three analysis tabs. Each analysis opens the
 * given company files one after another, skips the tables a file lacks, and merges the rows into
 * one result. Work reports count in the employee's favour and payments against, while service
 * reports bring hours or a listed amount but stay out of the balance. Captions and column lists
 * are returned apart from the figures and are matched to them by position only, so both sides must
 * change together.
 */
#include "masters/employees/LogicaEmpleados.h"

#include "core/codec/ClaveSegura.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/ImporteLetra.h"
#include "masters/common/BaseAnalisis.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <optional>
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"

namespace tarnex {

namespace {

using T = TipoCampoFicha;

// Gives the price boxes one shared kind, size and number format, so a table entry states only its
// box, its column and its caption.
CampoFicha precio(int caja, const char* campo, const char* texto) {
    return CampoFicha{caja, campo, T::Simple, 14, texto}.con_formato(FormatoCampo::Numero);
}

// In the order the boxes are typed; the time-clock key (41) is typed but never read back.
const TablaFicha kCampos = une_campos({
    {{0, "Codigo", T::Largo, 6, "Código:"}, {1, "Nombre", T::Texto, 40, "Nombre:"}, {12, "NIF", T::Texto, 15, "N.I.F:"}},
    campos_direccion(40),
    {campo_email(),
     {13, "Antiguedad", T::Fecha, 10, "Antigüedad:"},
     {18, "Archivo Imagen", T::Texto, 100, "Archivo Imagen:"},
     {15, "Registro", T::Texto, 25, "Registro:"},
     {17, "Afiliacion", T::Texto, 15, "N. Afiliación:"},
     {37, "Tipo Contrato", T::Texto, 40, "Tipo Contrato:"},
     {caja_emp::Clave, nullptr, T::Texto, 40, "Clave:"},
     {38, "Fecha Inicio Contrato", T::Fecha, 10, "F. Inicio Contrato:"},
     {39, "Fecha Final Contrato", T::Fecha, 10, "F. Final Contrato:"},
     {40, "Fecha Ultima Revision", T::Fecha, 10, "Ultima Revisión:"},
     precio(16, "Precio Hora", "Precio Coste Hora:"),
     precio(30, "Precio Hora Extra", "Pr. Coste H. Extra:"),
     precio(31, "Precio Venta 1", "Pr. Venta Hora 1:"),
     precio(32, "Precio Venta Extra 1", "Pr. Venta H. Extra 1:"),
     precio(33, "Precio Venta 2", "Pr. Venta Hora 2:"),
     precio(34, "Precio Venta Extra 2", "Pr. Venta H. Extra 2:"),
     precio(35, "Precio Venta 3", "Pr. Venta Hora 3:"),
     precio(36, "Precio Venta Extra 3", "Pr. Venta H. Extra 3:")},
    campos_banco(20, true),
    campos_cuenta(26),
    {{19, "Observaciones", T::Texto, 0, "Observaciones:"}},
});

}  // namespace

// Describes the employees to the master framework: message wording, code rules, and the tables
// that hold an employee's code.
EntidadMaestro entidad_empleados() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("Empleados"), QStringLiteral("empleado "), QStringLiteral("del "),
                QStringLiteral("un "),       QStringLiteral("el "),       QStringLiteral("mostrado "),
                QStringLiteral("primer "),   QStringLiteral("ultimo "),   QStringLiteral("nuevo "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado =
        QStringLiteral("El empleado actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.codigos_protegidos = {0};
    // The same 6 that the Codigo box has in kCampos; the two go together.
    e.ancho_codigo = 6;
    // Work reports, payments and service-report lines name their employee; new codes are the
    // highest + 1, so the next employee would inherit them.
    e.referencias.push_back({QStringLiteral("Partes de Trabajo"), QStringLiteral("Empleado")});
    e.referencias.push_back({QStringLiteral("Pagos a Empleados"), QStringLiteral("Empleado")});
    // A service report names its employees on its lines, not on its header, so the reference
    // points to the lines table. The service report queries below reach the employee the same way.
    e.referencias.push_back({QStringLiteral("Lineas Partes de Asistencia"), QStringLiteral("Empleado")});
    e.mensaje_con_referencias = QStringLiteral("Imposible eliminar el empleado con partes o pagos.");
    return e;
}

// Returns a reference to the one table, which lives as long as the program, so a window may keep a
// pointer to it as VentanaTercero does in tabla_.
const TablaFicha& campos_empleado() { return kCampos; }

// Boxes 30 to 36 are all prices in kCampos, while the hourly cost stands outside that run and is
// tested by itself. Box 33 gives true and box 37, the contract type, gives false. Another kind of
// box must not take a number inside the run.
bool es_caja_precio(int caja) { return caja == caja_emp::PrecioHora || (caja >= 30 && caja <= 36); }

// The second test is a range, so every box numbered from FechaInicio to FechaRevision is taken for
// a date; a box of another kind must stay out of it.
bool es_caja_fecha(int caja) {
    return caja == caja_emp::Antiguedad || (caja >= caja_emp::FechaInicio && caja <= caja_emp::FechaRevision);
}

QString texto_precio(double precio) { return formatea(QVariant(precio)); }

// Only the kind of the field decides the text; the format set by con_formato is not passed on.
// valor_campo_empleado goes the other way by the same kind.
QString texto_campo_empleado(const CampoFicha& c, const QVariant& valor) { return texto_de_campo(c.tipo, valor); }

QVariant valor_campo_empleado(const CampoFicha& c, const QString& texto) { return valor_de_campo(c.tipo, texto); }

// An empty box means that no key was typed, since the stored one is never shown. It yields
// nullopt, which a caller can tell apart from a key to store; any other text is returned
// enciphered, never as typed.
std::optional<QString> clave_a_guardar(const QString& tecleada) {
    if (tecleada.isEmpty()) return std::nullopt;
    return cifra_clave(tecleada);
}

// --- Statistics ----------------------------------------------------------------------------------

namespace {

// Running totals of one statistics column, added up across all the company files. The dates stay
// unset until a dated work report arrives, and that is what later leaves their cells blank.
struct FigurasObra {
    qint32 partes = 0, pagos = 0, asistencias = 0;
    double importe_partes = 0, importe_pagos = 0, horas = 0;
    std::optional<QDate> ultima, primera;
    double importe_ultima = 0, importe_primera = 0;

    // Adds one work report. For 3 May at 100, 10 May at 80 and another 10 May at 50, the count is
    // 3, the total 230, the last report 10 May with 80 and the first 3 May with 100.
    void suma_parte(const QDate& fecha, double importe) {
        ++partes;
        importe_partes += importe;
        // A report without a date still counts in the number and the total, but cannot be the
        // first or the last.
        if (!fecha.isValid()) return;
        // An equal date keeps the one found first, so an earlier company file wins a tie.
        if (!ultima || fecha > *ultima) {
            ultima = fecha;
            importe_ultima = importe;
        }
        if (!primera || fecha < *primera) {
            primera = fecha;
            importe_primera = importe;
        }
    }
};

// These texts serve as table names in the queries, as document kinds and as chart captions, so
// rewording one for the screen would also change the table looked for.
const QString kPartes = QStringLiteral("Partes de Trabajo");
const QString kPagosEmp = QStringLiteral("Pagos a Empleados");

}  // namespace

// Captions in the exact order in which estadisticas_empleado fills each column; a row added,
// removed or moved here needs the same change there.
QStringList filas_estadisticas_empleado() {
    return {QStringLiteral("Saldo Actual"),           QStringLiteral("Nº Total P. Trabajo"),
            QStringLiteral("Importe Total P. Trabajo"), QStringLiteral("Nº Total Pagos"),
            QStringLiteral("Importe Total Pagos"),    QStringLiteral("Nº Total P. Asistencia"),
            QStringLiteral("Suma Horas P. Asistencia"), QStringLiteral("Fecha Ultimo P. Trabajo"),
            QStringLiteral("Importe Ultimo P. Trabajo"), QStringLiteral("Fecha Primer P. Trabajo"),
            QStringLiteral("Importe Primer P. Trabajo")};
}

// Returns one list of texts per column: first the employee's total over all works, then one for
// each entry of `obras` in its order. A row always adds to the total, and also to its work's
// column when there is one, so the work columns need not add up to the first.
std::vector<QStringList> estadisticas_empleado(qint32 codigo, const FiltroFechas& filtro,
                                               const QStringList& ficheros, const QList<qint32>& obras) {
    // Sized once and never grown, because pointers to its elements are handed out while the rows
    // are read.
    std::vector<FigurasObra> col(static_cast<std::size_t>(obras.size()) + 1);
    QHash<qint32, std::size_t> de_obra;
    // Position 0 is the total, so works start at 1: for works 7 and 12, `col` has three elements,
    // 7 leads to 1 and 12 to 2.
    for (int i = 0; i < obras.size(); ++i) de_obra.insert(obras[i], static_cast<std::size_t>(i) + 1);
    // The column of a row's work, besides the first; none for a work without column.
    auto columna = [&](const QVariant& obra) -> FigurasObra* {
        // Without this test a row with no work would convert to 0 and be looked up as work 0.
        if (obra.isNull()) return nullptr;
        const auto it = de_obra.constFind(obra.toInt());
        return it == de_obra.constEnd() ? nullptr : &col[*it];
    };
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        BaseDatos& bd = base.bd();
        if (bd.existe_tabla(kPartes)) {
            // The key column's name is asked for per table, as its value is what the amount
            // functions need to find the record.
            const QString clave = clave_tabla(bd, kPartes);
            // The code goes in first because its ? is the first in the query. condicion_fechas
            // receives the same list, so the text must be built before the recordset is opened
            // with it.
            QVariantList p{codigo};
            const QString sql = QStringLiteral("SELECT %1, [Fecha], [Obra] FROM [Partes de Trabajo] WHERE [Empleado] = ?")
                                    .arg(cita_identificador(clave)) +
                                condicion_fechas(filtro, QStringLiteral("Fecha"), p);
            auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
            if (rs->RecordCount() > 0)
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    const double importe = a_doble(importe_trabajo_en_moneda(rs->valor(0).toInt(), kPartes, base.fichero()));
                    const QDate fecha = rs->valor(1).toDate();
                    col[0].suma_parte(fecha, importe);
                    if (FigurasObra* o = columna(rs->valor(2))) o->suma_parte(fecha, importe);
                }
        }
        // Only payments in state 'Pagado' count here, and the date filter applies to their due
        // date.
        if (bd.existe_tabla(kPagosEmp)) {
            const QString clave = clave_tabla(bd, kPagosEmp);
            QVariantList p{codigo};
            const QString sql =
                QStringLiteral("SELECT %1, [Obra] FROM [Pagos a Empleados] WHERE [Empleado] = ? AND [Estado] = 'Pagado'")
                    .arg(cita_identificador(clave)) +
                condicion_fechas(filtro, QStringLiteral("Vencimiento"), p);
            auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
            if (rs->RecordCount() > 0)
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    // A payment whose amount cannot be obtained is still counted, with a default
                    // Importe as its amount.
                    const double importe = importe_registro_en_moneda(rs->valor(0).toInt(), kPagosEmp, base.fichero()).value_or(Importe()).a_doble();
                    for (FigurasObra* o : {&col[0], columna(rs->valor(1))}) {
                        if (!o) continue;
                        ++o->pagos;
                        o->importe_pagos += importe;
                    }
                }
        }
        // Both tables are required because the query joins them; with either missing, the file
        // adds no hours.
        if (bd.existe_tabla(QStringLiteral("Lineas Partes de Asistencia")) &&
            bd.existe_tabla(QStringLiteral("Cabecera Partes de Asistencia"))) {
            QVariantList p{codigo};
            // A line without its header adds its hours but is not counted.
            const QString sql = QStringLiteral(
                                    "SELECT M.[Cantidad], C.[Numero], C.[Obra] FROM [Lineas Partes de Asistencia] AS M "
                                    "LEFT JOIN [Cabecera Partes de Asistencia] AS C ON M.[Numero] = C.[Numero] "
                                    "WHERE M.[Empleado] = ?") +
                                condicion_fechas(filtro, QStringLiteral("Fecha Aviso"), p);
            auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
            // Hours are gathered per file and rounded before they join the total. With two
            // decimals, 1.004 hours in each of two files would give 2.00, not the 2.01 of rounding
            // the sum.
            std::vector<double> horas(col.size(), 0.0);
            if (rs->RecordCount() > 0)
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    const double h = rs->valor(0).toDouble();
                    const bool con_cabecera = !rs->valor(1).isNull();
                    // A line without its header has a null work too, so its hours reach the total
                    // column only.
                    FigurasObra* o = columna(rs->valor(2));
                    for (FigurasObra* c : {&col[0], o}) {
                        if (!c) continue;
                        if (con_cabecera) ++c->asistencias;
                        // The pointer's distance from the start of `col` is the column number,
                        // which finds the matching place in `horas`.
                        horas[static_cast<std::size_t>(c - col.data())] += h;
                    }
                }
            // Each file's hours at the company's quantity decimals.
            for (std::size_t i = 0; i < col.size(); ++i)
                col[i].horas += a_doble(formatea(QVariant(horas[i]), formato::Cantidades));
        }
    }
    std::vector<QStringList> r;
    r.reserve(col.size());
    auto importe = [](double v) { return texto_importe_monedas(QVariant(v)); };
    for (const FigurasObra& o : col) {
        // The balance is reports less payments: 1200 reported and 900 paid leave 300. Service
        // reports do not enter it. The four last cells stay empty when no report had a date,
        // rather than showing a zero amount.
        QStringList c{importe(o.importe_partes - o.importe_pagos),
                      formatea(QVariant(o.partes)),
                      importe(o.importe_partes),
                      formatea(QVariant(o.pagos)),
                      importe(o.importe_pagos),
                      formatea(QVariant(o.asistencias)),
                      formatea(QVariant(o.horas)),
                      o.ultima ? formatea(*o.ultima) : QString(),
                      o.ultima ? importe(o.importe_ultima) : QString(),
                      o.primera ? formatea(*o.primera) : QString(),
                      o.primera ? importe(o.importe_primera) : QString()};
        r.push_back(c);
    }
    return r;
}

// --- Monthly figures -----------------------------------------------------------------------------

QStringList columnas_acumulados_empleado() {
    // After the month come the two count and amount pairs, in the order in which
    // acumulados_empleado stores them.
    return {QStringLiteral("Mes y Año"), QStringLiteral("Nº P. Trabajo"), QStringLiteral("Importe P. Trabajo"),
            QStringLiteral("Nº Pagos"), QStringLiteral("Importe Pagos")};
}

std::vector<FormatoFigura> formatos_acumulados_empleado() { return formatos_cuenta_importe(2); }

QStringList datos_grafico_empleado() { return {kPartes, kPagosEmp}; }

// Adds up reports and paid payments by month, for one work or, when `obra` is 0, for all of them.
// No date filter applies: the months run from the earliest dated report to the month of `hoy`.
std::vector<CifrasMes> acumulados_empleado(qint32 codigo, qint32 obra, const QStringList& ficheros,
                                           const QDate& hoy) {
    std::map<int, std::vector<double>> meses;
    int inicio = clave_mes(hoy);
    // The end is fixed before `inicio` starts moving back, so a report dated after `hoy` does not
    // extend the range.
    const int fin = inicio;
    auto suma = [&](const QDate& fecha, std::size_t columna, double importe) {
        // The month's entry is created on first use and sized to four figures; later calls leave
        // the size as it is. Column 0 starts the reports' pair and column 2 the payments': a
        // report of 100 and a payment of 60 in one month leave 1, 100, 1, 60.
        auto& v = meses[clave_mes(fecha)];
        v.resize(4, 0.0);
        v[columna] += 1;
        v[columna + 1] += importe;
    };
    // The work is a number written straight into the text, so the parameter list holds just the
    // employee's code whether or not a work is chosen.
    const QString de_obra = obra != 0 ? QStringLiteral(" AND [Obra] = %1").arg(obra) : QString();
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        BaseDatos& bd = base.bd();
        if (bd.existe_tabla(kPartes)) {
            const QString sql = QStringLiteral("SELECT %1, [Fecha] FROM [Partes de Trabajo] WHERE [Empleado] = ?")
                                    .arg(cita_identificador(clave_tabla(bd, kPartes))) + de_obra;
            auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, {codigo});
            if (rs->RecordCount() > 0)
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    const QDate fecha = rs->valor(1).toDate();
                    // A report without a date sets no month.
                    if (!fecha.isValid()) continue;
                    inicio = std::min(inicio, clave_mes(fecha));
                    suma(fecha, 0, a_doble(importe_trabajo_en_moneda(rs->valor(0).toInt(), kPartes, base.fichero())));
                }
        }
        if (bd.existe_tabla(kPagosEmp)) {
            const QString sql =
                QStringLiteral("SELECT %1, [Vencimiento] FROM [Pagos a Empleados] WHERE [Empleado] = ? AND [Estado] = 'Pagado'")
                    .arg(cita_identificador(clave_tabla(bd, kPagosEmp))) + de_obra;
            auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, {codigo});
            if (rs->RecordCount() > 0)
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    const QDate fecha = rs->valor(1).toDate();
                    if (!fecha.isValid()) continue;
                    // A payment adds to its month but does not move `inicio`; only reports do.
                    suma(fecha, 2, importe_registro_en_moneda(rs->valor(0).toInt(), kPagosEmp, base.fichero()).value_or(Importe()).a_doble());
                }
        }
    }
    // The 4 is the number of figures per month and must match the size given in `suma`.
    return cifras_meses(meses, inicio, fin, 4);
}

// --- Documents -----------------------------------------------------------------------------------

namespace {
const QString kAsistencia = QStringLiteral("Partes de Asistencia");
}

QStringList tipos_documentos_empleado() {
    return {QStringLiteral("[Todos]"), kPartes, kPagosEmp, kAsistencia};
}

// Lists the documents of one kind or of all. Rows come grouped by company file, then by kind, with
// the highest number first within each group; there is no sorting across groups.
std::vector<FilaDocumentoEmp> documentos_empleado(qint32 codigo, const QString& tipo, qint32 obra_elegida,
                                                  const FiltroFechas& filtro, const QStringList& ficheros) {
    std::vector<FilaDocumentoEmp> r;
    const QStringList tipos = tipo == QLatin1String("[Todos]") ? tipos_documentos_empleado().mid(1) : QStringList{tipo};
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        BaseDatos& bd = base.bd();
        // The works are named from the row's own file.
        QHash<qint32, QString> obras;
        if (bd.existe_tabla(QStringLiteral("Obras"))) {
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Obras]"), TipoRecordset::Dinamico);
            if (rs->RecordCount() > 0)
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) obras.insert(rs->valor(0).toInt(), rs->valor(1).toString());
        }
        // Builds the work's label: code 12 named "Nave" gives "12 - Nave". A code not found in
        // this file, or a file without works table, shows the not-found text instead, and a row
        // without work shows nothing.
        auto obra = [&](const QVariant& v) {
            if (v.isNull()) return QString();
            const qint32 c = v.toInt();
            return formatea(QVariant(c)) + QStringLiteral(" - ") + obras.value(c, QStringLiteral(" ¡¡ NO EXISTE !! "));
        };
        for (const QString& t : tipos) {
            const bool asistencia = t == kAsistencia;
            // For reports and payments the kind is also the table's name; service reports are the
            // exception, as their date and work are in the header table.
            const QString tabla = asistencia ? QStringLiteral("Cabecera Partes de Asistencia") : t;
            if (!bd.existe_tabla(tabla)) continue;
            QVariantList p{codigo};
            QString sql;
            // The work is the header's, for service reports as for the rest.
            const QString de_obra = obra_elegida != 0 ? QStringLiteral(" AND [Obra] = %1").arg(obra_elegida) : QString();
            if (asistencia) {
                if (!bd.existe_tabla(QStringLiteral("Lineas Partes de Asistencia"))) continue;
                // Using IN on the lines lists a report once, even when the employee has several
                // lines in it; a join would repeat it.
                sql = QStringLiteral("SELECT [Numero], [Fecha Aviso], [Obra] FROM [Cabecera Partes de Asistencia] WHERE "
                                     "[Numero] IN (SELECT [Numero] FROM [Lineas Partes de Asistencia] WHERE [Empleado] = ?)") +
                      de_obra + condicion_fechas(filtro, QStringLiteral("Fecha Aviso"), p) + QStringLiteral(" ORDER BY [Numero] DESC");
            } else {
                const QString numero = clave_tabla(bd, tabla);
                // Also the column that the date filter uses, as in the statistics. Payments are
                // listed here whatever their state, while the statistics take only the paid ones.
                const QString fecha = t == kPartes ? QStringLiteral("Fecha") : QStringLiteral("Vencimiento");
                // Reads no invoice: the employee's work reports and payments.
                sql = QStringLiteral("SELECT %1, %2, [Obra] FROM %3 WHERE [Empleado] = ?")
                          .arg(cita_identificador(numero), cita_identificador(fecha), cita_identificador(tabla)) +
                      de_obra + condicion_fechas(filtro, fecha, p) + QStringLiteral(" ORDER BY %1 DESC").arg(cita_identificador(numero));
            }
            auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
            if (rs->RecordCount() == 0) continue;
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                FilaDocumentoEmp e;
                FilaDocumento& d = e.fila;
                d.tipo = t;
                d.numero = rs->valor(0).toInt();
                d.fecha = rs->valor(1).toDate();
                d.obra = rs->valor(2);
                // The result mixes several files, so each row keeps the one it came from along
                // with its number.
                d.fichero = f;
                // The name is resolved now because `obras` lasts only for this file's turn.
                e.obra = obra(rs->valor(2));
                // Each kind has its own way to its amount in currency; for service reports it is
                // the document's "Total". Where a payment or service report yields none, the row
                // stays with a default amount.
                if (t == kPartes) d.importe = a_doble(importe_trabajo_en_moneda(d.numero, t, f));
                else if (asistencia) d.importe = importe_documento(d.numero, t, f, QStringLiteral("Total")).value_or(Importe()).a_doble();
                else d.importe = importe_registro_en_moneda(d.numero, t, f).value_or(Importe()).a_doble();
                r.push_back(e);
            }
        }
    }
    return r;
}

// The sign with which a row enters a sum. With all kinds shown, a report of 500, a payment of 200
// and a service report of 80 make 500 - 200 + 0 = 300, in line with the statistics' balance. With
// a single kind shown every row adds, so payments give a positive total.
double signo_documento_empleado(const QString& tipo, bool todos) {
    if (!todos) return 1;
    if (tipo == kPartes) return 1;
    if (tipo == kPagosEmp) return -1;
    return 0;
}

QString ventana_documento_empleado(const QString& tipo) {
    if (tipo == kPartes) return QStringLiteral("frmPartesTrabajo");
    if (tipo == kPagosEmp) return QStringLiteral("frmRecibosPagos");
    return QStringLiteral("frmPartesAsistencia");
}

}  // namespace tarnex
