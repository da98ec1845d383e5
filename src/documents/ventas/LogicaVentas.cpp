/*
 * Gives the sales document kinds their shared work on the database: reading header and lines,
 * writing them, moving stock, feeding the paged list and tying work reports to the document that
 * invoices them. An instance is bound to one header table and one line table, and the document
 * class is derived from the header table's name. Headers go out either through a recordset left
 * open for the caller or as one prepared insert, and both take their fields from campos_documento.
 * Several steps read the stored lines, so they must run before those lines are replaced or
 * deleted. Column layouts are cached per thread.
 */
#include "documents/ventas/LogicaVentas.h"

#include <QRegularExpression>

#include "core/data/FilasPreparadas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilaConsulta.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"
#include "documents/totales/LineasAlbaran.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "documents/modelo/CamposDocumento.h"
#include "masters/articles/MovimientosStock.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>

namespace tarnex {

namespace {

const QString kNumero = QStringLiteral("Numero");

// The fields of the kind's table that every sales kind stores; the others (advances, where a
// document went, the rectifying marks) are the kind's own.
bool campo_comun(Campo c) {
    switch (c) {
        case Campo::EntregaCuenta:
        case Campo::DocumentoDestino:
        case Campo::Rectificada:
        case Campo::Rectificativa: return false;
        default: return true;
    }
}

// The currency a new document is kept in: the one it was given (made from another document, or
// by a run that states it), else the company's.
qint32 moneda_nueva(const Documento& d) {
    return d.moneda != 0 ? d.moneda : estado().MonedaPrincipal;
}

// Number, currency, commission base, author and carriage kind of the header being written.
void abre_fila(Recordset& rs, qint32 numero, bool nuevo, qint32 moneda, const QString& aplicar_comision,
               bool portes_debidos) {
    // The currency is set in the new branch alone, while the fields after it are set on both
    // paths. The recordset is left in AddNew or Edit, so nothing is stored until the caller
    // finishes the write.
    if (nuevo) {
        rs.AddNew();
        rs.fija(kNumero, numero);
        // A stored document keeps its own currency.
        fija_si_hay(rs, QStringLiteral("Moneda"), moneda);
    } else {
        rs.Edit();
    }
    fija_si_hay(rs, QStringLiteral("Aplicar Comision"), aplicar_comision);
    fija_si_hay(rs, QStringLiteral("Realizado por"), estado().UsuarioActual);
    fija_si_hay(rs, QStringLiteral("Tipo Portes"), portes_debidos ? QStringLiteral("D") : QStringLiteral("P"));
}

// An invalid QDate becomes a null value, so a line without an expiry date stores null and not an
// empty date.
QVariant fecha_o_nulo(const QDate& f) {
    return f.isValid() ? QVariant(f) : QVariant();
}

}  // namespace

// The two texts are joined before conversion: "13" and "00005" give 1300005. The counter must come
// zero-padded, since "13" and "5" would give 135.
qint32 numero_documento(const QString& serie, const QString& contador) {
    return a_largo(serie + contador);
}

QString serie_de(qint32 numero) { return texto_serie(numero); }

QString contador_de(qint32 numero) { return texto_contador(numero); }

// Columns the table lacks are skipped silently, which lets one writer serve header tables with
// different fields.
void fija_si_hay(Recordset& rs, const QString& columna, const QVariant& v) {
    if (rs.posicion_campo(columna) >= 0) rs.fija(columna, v);
}

LineaDocVentas linea_de_registro(Recordset& rs) {
    return linea_de_fila(rs);
}

// "Cabecera Facturas de Venta" loses its prefix and leaves the kind "Facturas de Venta". The
// initialiser reads the member, because the parameter has been moved from by then;
// `tabla_cabecera_` must therefore stay declared before `clase_`.
LogicaVentas::LogicaVentas(QString tabla_cabecera, QString tabla_lineas, QString singular)
    : tabla_cabecera_(std::move(tabla_cabecera)), tabla_lineas_(std::move(tabla_lineas)), singular_(std::move(singular)),
      clase_(clase_documento(tabla_cabecera_.mid(QStringLiteral("Cabecera ").size()))) {}

bool LogicaVentas::existe(BaseDatos& bd, qint32 numero) const {
    return numero_documento_tomado(bd, tabla_cabecera_, numero);
}

std::optional<DocVentasLeido> LogicaVentas::lee(BaseDatos& bd, qint32 numero) const {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(tabla_cabecera_),
        TipoRecordset::Dinamico, {numero});
    // Without a header the lines are not looked at, so an empty result means the header is not
    // stored, even if lines with that number remain.
    if (rs->Eof()) return std::nullopt;
    DocVentasLeido d;
    for (int i = 0; i < rs->Campos(); ++i) d.cabecera.insert(rs->Campo(i).Nombre, rs->valor(i));
    d.lineas = lineas_guardadas(bd, numero);
    return d;
}

void LogicaVentas::escribe_log(const QString& accion, qint32 numero) const {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    tarnex::escribe_log(accion, singular_, QStringLiteral("N. ") + serie_de(numero) + contador_de(numero));
}

QString LogicaVentas::siguiente_contador(qint32 serie) const {
    // The kind is the stem of its header table.
    return ServicioDocumentos::contador_nuevo(
        base_datos_empresa(), ServicioDocumentos::clase(tabla_cabecera_.mid(QStringLiteral("Cabecera ").size())), serie);
}

OrigenListaPaginada LogicaVentas::origen_lista() const {
    OrigenListaPaginada o;
    o.tabla = tabla_cabecera_;
    o.campo_clave = QStringLiteral("Numero");
    o.campo_nombre = QStringLiteral("Fecha");
    o.ancho_codigo = 7;
    // The row functions below read these fields by position, with the joined columns after them. A
    // field added here shifts every later index: the three extra fields of issued kinds move the
    // work's name from 5 to 8.
    o.campos = {QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Obra"), QStringLiteral("Cliente"),
                QStringLiteral("Domicilio")};
    o.union_nombre = {QStringLiteral("Obras"), QStringLiteral("Obra"), QStringLiteral("Nombre"), QStringLiteral("NombreObra"),
                      QStringLiteral("CodigoObra")};
    // A kind that is issued (the invoices) is listed with its issued number, the one the client
    // holds, and the client as the invoice names it (its own «Razon Social», kept as issued).
    if (lista_emitidas()) {
        o.campos << QStringLiteral("SerieE") << QStringLiteral("NumeroE") << QStringLiteral("Razon Social");
        o.orden_columnas = {QStringLiteral("SerieE"), QStringLiteral("Fecha"), QStringLiteral("Obra"),
                            QStringLiteral("Cliente"), QStringLiteral("Domicilio")};
        // The row: 0 Numero, 1 Fecha, 2 Obra, 3 Cliente, 4 Domicilio, 5 SerieE, 6 NumeroE,
        // 7 Razon Social, 8-9 the work's name and code.
        o.columnas_de_fila = [](const FilaConsulta& f) {
            // The issued number shows when both parts are there: series "A" and number 12 give "A
            // - 12". With a blank series or a null or zero number the cell stays empty.
            const QString serie = f.texto(5).trimmed();
            const qint64 emitido = f.nula(6) ? 0 : f.valor(6).toLongLong();
            // The joined code is tested, not the name: a null code means no work matched, while a
            // work that exists with an empty name still shows as existing.
            const QString obra =
                f.texto(2) + QStringLiteral(". ") + (f.nula(9) ? marca_no_existe() : f.texto(8));
            return QStringList{emitido != 0 && !serie.isEmpty() ? serie + QStringLiteral(" - ") + QString::number(emitido)
                                                                : QString(),
                               f.texto(1), obra, f.texto(3) + QStringLiteral(". ") + f.texto(7), f.texto(4)};
        };
        return o;
    }
    o.orden_columnas = {QStringLiteral("Fecha"), QStringLiteral("Obra"), QStringLiteral("Cliente"), QStringLiteral("Domicilio")};
    o.otras_uniones = {{QStringLiteral("Clientes"), QStringLiteral("Cliente"), QStringLiteral("Razon Social"),
                        QStringLiteral("NombreCliente"), QStringLiteral("CodigoCliente")}};
    // The row: 0 Numero, 1 Fecha, 2 Obra, 3 Cliente, 4 Domicilio, 5-6 the work's name and code,
    // 7-8 the client's.
    o.columnas_de_fila = [](const FilaConsulta& f) {
        // A code with no record reads as the name look-ups read it.
        const auto con_nombre = [&](int codigo, int nombre, int clave) {
            return f.texto(codigo) + QStringLiteral(". ") + (f.nula(clave) ? marca_no_existe() : f.texto(nombre));
        };
        return QStringList{f.texto(1), con_nombre(2, 5, 6), con_nombre(3, 7, 8), f.texto(4)};
    };
    return o;
}

// A kind with no known class counts as not issued. Rectifying kinds are left out as well, so they
// get the ordinary list, with the client's name taken from the clients table.
bool LogicaVentas::lista_emitidas() const { return clase_ && clase_->serie_emitida && !clase_->rectificativa; }

// Opens the header row and fills it, leaving the recordset in `rs` so that the caller can add its
// own fields before storing it. NoEncontrada is given just when an existing document was asked
// for; `rs` is then open but has no row to edit. For a new document no check is made that the
// number is free.
LogicaVentas::Apertura LogicaVentas::abre_cabecera(BaseDatos& bd, const Documento& d, bool nuevo,
                                                   std::unique_ptr<Recordset>& rs, CamposEscritos escritos) const {
    rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(tabla_cabecera_),
                          TipoRecordset::Dinamico, {d.numero});
    if (!nuevo && rs->Eof()) return Apertura::NoEncontrada;
    abre_fila(*rs, d.numero, nuevo, moneda_nueva(d), d.aplicar_comision, d.portes_debidos);
    for (const CampoTabla& f : campos_documento(*d.clase)) {
        const bool escrito = escritos == CamposEscritos::Todos || campo_comun(f.campo) ||
                             (escritos == CamposEscritos::ComunesConEntregas && f.campo == Campo::EntregaCuenta);
        if (escrito) fija_si_hay(*rs, f.columna, d.valor(f.campo));
    }
    return Apertura::Abierta;
}

// Fills `columnas` and `valores` as parallel lists for an insert. `propias` come last, so a
// caller's value wins over the document's value for the same column.
void LogicaVentas::valores_cabecera(BaseDatos& bd, const Documento& d, CamposEscritos escritos,
                                    const std::vector<std::pair<QString, QVariant>>& propias, QStringList& columnas,
                                    QVariantList& valores) const {
    // The same values, in the same order of setting, as abre_cabecera gives the recordset: a
    // field set again keeps the last value. Which fields the table has, and where a field set
    // again goes, is worked out once per definition of the table.
    const auto escrito = [&](const CampoTabla& f) {
        return escritos == CamposEscritos::Todos || campo_comun(f.campo) ||
               (escritos == CamposEscritos::ComunesConEntregas && f.campo == Campo::EntregaCuenta);
    };
    // The key covers everything the list of names depends on: the class, the choice of fields and
    // the names in `propias`, set apart by a control character so that joined names cannot run
    // together. Values are left out because they don't change the layout. Anything new that alters
    // `nombres` has to enter the key too.
    QString clave = QString::number(reinterpret_cast<quintptr>(d.clase)) + QLatin1Char('/') +
                    QString::number(static_cast<int>(escritos));
    for (const auto& p : propias) clave += QChar(0x1F) + p.first;
    // The columns in the order of setting; the values below in the same order.
    const auto nombres = [&] {
        QStringList c{kNumero, QStringLiteral("Moneda"), QStringLiteral("Aplicar Comision"),
                      QStringLiteral("Realizado por"), QStringLiteral("Tipo Portes")};
        for (const CampoTabla& f : campos_documento(*d.clase))
            if (escrito(f)) c << f.columna;
        for (const auto& p : propias) c << p.first;
        return c;
    };
    const std::vector<int>& posiciones = posiciones_campos(bd, tabla_cabecera_, clave, nombres);
    QVariantList dados;
    dados.reserve(posiciones.size());
    // The pushes must follow the order of `nombres` exactly, since the two are matched by index
    // alone. The currency is always among them, as this path writes new rows and has no stored
    // currency to keep.
    dados << d.numero << moneda_nueva(d) << d.aplicar_comision << estado().UsuarioActual
          << (d.portes_debidos ? QStringLiteral("D") : QStringLiteral("P"));
    for (const CampoTabla& f : campos_documento(*d.clase))
        if (escrito(f)) dados << d.valor(f.campo);
    for (const auto& p : propias) dados << p.second;
    // Where each value goes among the columns given (-1: the table lacks the field; a field set
    // again takes the later value), and those columns, worked out once for these positions.
    struct Reparto {
        std::vector<int> posiciones;
        std::vector<int> destino;
        QStringList columnas;
    };
    thread_local std::unordered_map<QString, Reparto> repartos;
    Reparto& r = repartos[clave];
    // A fresh entry has no destinations, so its size differs and it is built on first use.
    // Comparing the positions rebuilds it when the table's definition changes, or when the same
    // key is used on a table laid out differently.
    if (r.posiciones != posiciones || r.destino.size() != static_cast<std::size_t>(dados.size())) {
        const QStringList dadas_nombres = nombres();
        r.posiciones = posiciones;
        r.destino.clear();
        r.columnas.clear();
        // The table's position of each column given so far, in the order given.
        std::vector<int> dadas;
        for (qsizetype i = 0; i < dadas_nombres.size(); ++i) {
            const int p = static_cast<std::size_t>(i) < posiciones.size() ? posiciones[static_cast<std::size_t>(i)] : -1;
            int j = -1;
            // With positions 0, 3, -1, 3 the destinations come out as 0, 1, -1, 1 and two columns
            // are kept. The third value is dropped, and the fourth overwrites the second when the
            // values are placed below. Without this merging the insert would name a column twice.
            if (p >= 0) {
                const auto it = std::find(dadas.begin(), dadas.end(), p);
                if (it != dadas.end()) {
                    j = static_cast<int>(it - dadas.begin());
                } else {
                    j = static_cast<int>(dadas.size());
                    dadas.push_back(p);
                    r.columnas << dadas_nombres[i];
                }
            }
            r.destino.push_back(j);
        }
    }
    columnas = r.columnas;
    valores.clear();
    valores.resize(r.columnas.size());
    for (qsizetype i = 0; i < dados.size(); ++i)
        if (const int j = r.destino[static_cast<std::size_t>(i)]; j >= 0) valores[j] = dados[i];
}

// Writes a new header in one insert, with no lookup of an existing row as abre_cabecera does. It
// therefore suits new numbers alone.
void LogicaVentas::inserta_cabecera(BaseDatos& bd, const Documento& d, CamposEscritos escritos,
                                    const std::vector<std::pair<QString, QVariant>>& propias) const {
    QStringList columnas;
    QVariantList valores;
    valores_cabecera(bd, d, escritos, propias, columnas, valores);
    InsercionFilas(bd, tabla_cabecera_, columnas).inserta(valores);
}

std::vector<LineaDocVentas> LogicaVentas::lineas_guardadas(BaseDatos& bd, qint32 numero) const {
    std::vector<LineaDocVentas> r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ? ORDER BY [Linea]").arg(tabla_lineas_),
        TipoRecordset::Dinamico, {numero});
    while (!rs->Eof()) {
        r.push_back(linea_de_registro(*rs));
        rs->MoveNext();
    }
    return r;
}

// Lines are numbered again from 1 in the order given. No transaction is opened here: the caller's
// must cover both steps, or a failed insert would leave the document with its old lines gone.
void LogicaVentas::reemplaza_lineas(BaseDatos& bd, qint32 numero, const std::vector<LineaDocVentas>& lineas) const {
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tabla_lineas_), {numero});
    inserta_lineas(bd, tabla_lineas_, numero, lineas);
}

void LogicaVentas::mueve_stock(BaseDatos& bd, const std::vector<LineaDocVentas>& lineas, const QString& sentido) {
    std::vector<LineaStock> movidas;
    for (const LineaDocVentas& l : lineas) {
        // Lines without an article are plain text, and a reference line stands for a whole
        // delivery note, so neither names goods to move.
        if (l.articulo.trimmed().isEmpty() || es_linea_albaran(l.articulo)) continue;
        LineaStock s;
        s.articulo = l.articulo;
        // Rounded to the company's quantity decimals before moving: with two decimals, 2.347 moves
        // 2.35. Taking stock and giving it back both pass through here, so the same line moves the
        // same amount each way.
        s.cantidad = redondea(l.cantidad, estado().DecCantidades);
        s.lote = l.lote;
        s.caducidad = l.caducidad;
        s.numero_serie = l.numero_serie;
        movidas.push_back(std::move(s));
    }
    mueve_stock_lineas(bd, movidas, sentido, MueveTodo);
}

// This text is also the test of ownership: parte_tomado, libera_partes and retoma_partes compare
// stored marks with it. Rewording it would make marks already stored look like another document's.
QString LogicaVentas::marca_parte(qint32 numero) const {
    return QStringLiteral("Incluido en ") + singular_ + QStringLiteral(" nº ") + texto_contador(numero);
}

// Overwrites whatever mark the report has, so parte_tomado has to be asked first, within the same
// transaction.
void LogicaVentas::marca_partes(BaseDatos& bd, const Documento& d) const {
    for (qint32 parte : d.partes)
        bd.Execute(QStringLiteral("UPDATE [Partes de Trabajo] SET [Documento] = ? WHERE [Numero Parte] = ?"),
                   {marca_parte(d.numero), parte});
}

namespace {

const QString kPartes = QStringLiteral("Partes de Trabajo");

// The report's mark, trimmed; none when the report is not stored.
std::optional<QString> documento_de_parte(BaseDatos& bd, qint32 parte) {
    // COALESCE keeps an unmarked report apart from a missing one: the first gives an empty text,
    // the second a null and so no value.
    const QVariant v = bd.valor_consulta(
        QStringLiteral("SELECT COALESCE([Documento], '') FROM [Partes de Trabajo] WHERE [Numero Parte] = ?"), {parte});
    if (v.isNull()) return std::nullopt;
    return v.toString().trimmed();
}

QString parte_de_otro(qint32 parte, const QString& marca) {
    return QStringLiteral("El parte de trabajo nº %1 ya lo factura otro documento (%2)").arg(parte).arg(marca);
}

}  // namespace

// The reports of a stored document are recovered from the text of its lines, as no other link is
// read here. A description starting "Parte: 12 - " gives 12; a line whose text no longer starts
// that way stops counting. Repeated reports are given once, in line order, and a company without
// the reports table gives an empty list.
std::vector<qint32> LogicaVentas::partes_guardados(BaseDatos& bd, qint32 numero) const {
    std::vector<qint32> r;
    if (!bd.existe_tabla(kPartes)) return r;
    // The query's LIKE just narrows the rows, and in SQLite it ignores ASCII case. This stricter
    // pattern decides, asking for digits and the " - " after them.
    static const QRegularExpression linea(QStringLiteral("^Parte: (\\d+) - "));
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Descripcion] FROM [%1] WHERE [Numero] = ? AND [Descripcion] LIKE "
                                              "'Parte: %' ORDER BY [Linea]")
                                   .arg(tabla_lineas_),
                               TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext())
        if (const QRegularExpressionMatch m = linea.match(rs->valor(0).toString()); m.hasMatch()) {
            const qint32 n = m.captured(1).toInt();
            if (std::find(r.begin(), r.end(), n) == r.end()) r.push_back(n);
        }
    return r;
}

// Gives the message for the first report held by another document, or nothing when all can be
// taken. Missing reports and empty marks do not block, and the document's own mark passes, so that
// it can be saved again.
std::optional<QString> LogicaVentas::parte_tomado(BaseDatos& bd, const Documento& d) const {
    if (d.partes.empty() || !bd.existe_tabla(kPartes)) return std::nullopt;
    const QString propia = marca_parte(d.numero);
    for (const qint32 parte : d.partes) {
        const std::optional<QString> marca = documento_de_parte(bd, parte);
        if (marca && !marca->isEmpty() && marca->compare(propia, Qt::CaseInsensitive) != 0)
            return parte_de_otro(parte, *marca) + QStringLiteral(": un parte se factura una sola vez.");
    }
    return std::nullopt;
}

// Works from the stored lines, so it must run before borra or reemplaza_lineas removes them. The
// condition on the mark leaves alone a report that another document has taken since.
void LogicaVentas::libera_partes(BaseDatos& bd, qint32 numero) const {
    for (const qint32 parte : partes_guardados(bd, numero))
        bd.Execute(QStringLiteral("UPDATE [Partes de Trabajo] SET [Documento] = NULL WHERE [Numero Parte] = ? AND "
                                  "TRIM(COALESCE([Documento], '')) = ?"),
                   {parte, marca_parte(numero)});
}

// The way back from libera_partes: unmarked reports get this document's mark again. One that
// another document holds is left untouched and reported in the returned list, while the rest are
// still retaken.
QStringList LogicaVentas::retoma_partes(BaseDatos& bd, qint32 numero) const {
    QStringList otros;
    const QString propia = marca_parte(numero);
    for (const qint32 parte : partes_guardados(bd, numero)) {
        const std::optional<QString> marca = documento_de_parte(bd, parte);
        // Nothing to do for a report that no longer exists or that already carries this document's
        // mark.
        if (!marca || marca->compare(propia, Qt::CaseInsensitive) == 0) continue;
        if (!marca->isEmpty()) {
            otros << parte_de_otro(parte, *marca) + QStringLiteral(": lo tomó mientras tanto.");
            continue;
        }
        bd.Execute(QStringLiteral("UPDATE [Partes de Trabajo] SET [Documento] = ? WHERE [Numero Parte] = ?"), {propia, parte});
    }
    return otros;
}

// Removes just the rows. Stock and work reports are not touched, and undoing them needs the stored
// lines, so lineas_guardadas and libera_partes have to be called before this.
void LogicaVentas::borra(BaseDatos& bd, qint32 numero) const {
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tabla_lineas_), {numero});
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tabla_cabecera_), {numero});
}

namespace {

// The line fields a sales line is written in, in their order, and its value of each.
struct ColumnaLinea {
    const char* nombre;
    QVariant (*valor)(const LineaDocVentas&, qint32 numero, int linea);
};
// One entry per stored field keeps the name and its value together. columnas_lineas and
// valores_linea both walk this table from top to bottom, so a new line field needs one entry here
// and its order relative to the others is free.
const ColumnaLinea kColumnasLinea[] = {
    {"Numero", [](const LineaDocVentas&, qint32 n, int) { return QVariant(n); }},
    {"Linea", [](const LineaDocVentas&, qint32, int i) { return QVariant(i); }},
    {"Articulo", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.articulo); }},
    {"Descripcion", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.descripcion); }},
    {"Coste", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.coste); }},
    {"Lote", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.lote); }},
    {"Caducidad", [](const LineaDocVentas& l, qint32, int) { return fecha_o_nulo(l.caducidad); }},
    {"Numero Serie", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.numero_serie); }},
    {"Cantidad", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.cantidad); }},
    {"pResiduos", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.residuo); }},
    {"Precio", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.precio); }},
    {"Descuento", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.descuento); }},
    {"IVA", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.iva); }},
    {"RE", [](const LineaDocVentas& l, qint32, int) { return QVariant(l.re); }},
};

}  // namespace

QStringList LogicaVentas::columnas_lineas(BaseDatos& bd, const QString& tabla) {
    const std::vector<int>& p = posiciones_campos(bd, tabla, QStringLiteral("lineas"), [] {
        QStringList c;
        for (const ColumnaLinea& l : kColumnasLinea) c << QString::fromLatin1(l.nombre);
        return c;
    });
    // The list made once for each set of positions: a bulk run asks for it at every invoice.
    thread_local std::unordered_map<QString, std::pair<std::vector<int>, QStringList>> hechas;
    auto& [posiciones, r] = hechas[tabla];
    // The cache is keyed by table name alone, so the positions are compared too: another database
    // or a changed definition with a different layout gets its list rebuilt.
    if (posiciones == p && !r.isEmpty()) return r;
    r.clear();
    for (std::size_t i = 0; i < std::size(kColumnasLinea); ++i)
        if (i < p.size() && p[i] >= 0) r << QString::fromLatin1(kColumnasLinea[i].nombre);
    posiciones = p;
    return r;
}

QVariantList LogicaVentas::valores_linea(const QStringList& columnas, qint32 numero, int linea,
                                         const LineaDocVentas& l) {
    QVariantList v;
    valores_linea(v, columnas, numero, linea, l);
    return v;
}

void LogicaVentas::valores_linea(QVariantList& v, const QStringList& columnas, qint32 numero, int linea,
                                 const LineaDocVentas& l) {
    // `columnas` is what `columnas_lineas` gave: the fields above that the table has, in their
    // order, so one walk of both lists pairs them. The pairing is kept for the list last seen (a
    // plan passes its own list for every line); the copy held keeps that list's data in place.
    thread_local QStringList vistas;
    thread_local std::vector<const ColumnaLinea*> cuales;
    // The data pointer identifies the list cheaply. As `vistas` shares the buffer, it cannot be
    // freed and reused, and a caller that alters its own list detaches to a new one, so an equal
    // pointer and size mean equal content. Empty lists are excluded because different ones can
    // share a pointer.
    if (columnas.isEmpty() || columnas.constData() != vistas.constData() || columnas.size() != vistas.size()) {
        cuales.clear();
        qsizetype j = 0;
        // `j` moves on just at a match, so the names must keep the table's order. Given "Linea",
        // "Numero", the walk passes Numero, pairs Linea and then finds no Numero further down,
        // leaving one value for two columns.
        for (const ColumnaLinea& c : kColumnasLinea)
            if (j < columnas.size() && columnas[j] == QLatin1String(c.nombre)) {
                cuales.push_back(&c);
                ++j;
            }
        vistas = columnas;
    }
    v.clear();
    v.reserve(static_cast<qsizetype>(cuales.size()));
    for (const ColumnaLinea* c : cuales) v << c->valor(l, numero, linea);
}

void LogicaVentas::inserta_lineas(BaseDatos& bd, const QString& tabla, qint32 numero,
                                  const std::vector<LineaDocVentas>& lineas) {
    // One prepared insert of the columns the table has.
    const QStringList columnas = columnas_lineas(bd, tabla);
    QStringList nombres, marcas;
    for (const QString& c : columnas) {
        // The brackets are required: names such as "Numero Serie" contain a space.
        nombres << QLatin1Char('[') + c + QLatin1Char(']');
        marcas << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                            .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    // `Linea` comes from the position in the vector, starting at 1, so gaps in an earlier
    // numbering close up.
    int i = 0;
    for (const LineaDocVentas& l : lineas) bd.Execute(sql, valores_linea(columnas, numero, ++i, l));
}

}  // namespace tarnex
