#include "schema/ImportaTabla.h"

#include "core/base/Avance.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/IndiceBusqueda.h"
#include "core/text/MensajesEstandar.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace tarnex {

namespace {

struct Dependiente {
    const char* tabla;
    const char* campo_padre;
    const char* orden;  // empty: as stored
};

struct Principal {
    const char* tabla;
    std::vector<Dependiente> dependientes;
};

const std::vector<Principal>& principales() {
    static const std::vector<Principal> p = {
        {"Formatos Impresion Documentos",
         {{"Campos Impresion Documentos", "Codigo", "[Ubicacion], [Linea]"}}},
        {"Formatos Impresion Etiquetas", {{"Campos Impresion Etiquetas", "Codigo", "[Linea]"}}},
        {"Formatos Impresion Ficheros", {{"Campos Impresion Ficheros", "Codigo", "[Linea]"}}},
        {"Articulos",
         {{"Articulos Compuestos", "Articulo", "[Linea]"},
          {"Precios Venta", "Articulo", ""},
          {"Precios Compra", "Articulo", ""},
          {"Articulos por Codigos de Barras", "Articulo", "[Linea]"},
          {"Articulos por Numeros de Serie", "Articulo", "[Linea]"}}},
    };
    return p;
}

const QString kFormatos = QStringLiteral("Formatos Impresion Documentos");

// The column of a dependent table's rows that gives the place of their master row in the master
// table's order (1 for the first master row read).
const QString kPadre = QStringLiteral("#padre");

// A dependent table as one import uses it: its definitions, every source row of the table read
// once, in the order of their master rows, and what writes them.
struct TablaDependiente {
    bool preparada = false;
    DefTabla def_d;
    // Read once: a source table without rows has none for any parent, and a destination table
    // without rows when the import began has none for a parent the import has not yet reached
    // (each master row is reached once).
    bool origen_vacio = false;
    bool destino_vacio = false;
    std::unique_ptr<Recordset> filas;  // the source rows, with their master row's place
    int pos_orden = -1;                // of kPadre in `filas`
    std::unique_ptr<Recordset> destino;  // the destination table, to find and change a row
    std::vector<std::pair<int, int>> columnas;
    QList<int> clave;  // source positions of the destination's key fields
    // A source row may meet a destination row only when the destination had rows, or when the
    // source's unique key is not the destination's (two source rows may then share a key there).
    bool busca_siempre = false;
    int pos_padre = -1;
    // New rows: the paired columns; where the parent is among them (-1: not paired, and then a
    // renumbered row is written with the parent after them).
    std::unique_ptr<InsercionFilas> inserta, inserta_con_padre;
    int valor_padre = -1;
    ControlTextos control;
};

struct Importacion {
    Importacion(BaseDatos& s, BaseDatos& d, const OpcionesImportacion& o) : src(s), dst(d), op(o) {}
    BaseDatos& src;
    BaseDatos& dst;
    const OpcionesImportacion& op;
    long importados = 0;
    std::map<const Dependiente*, TablaDependiente> dependientes;
    // The master table's name, its key field and its rows' order, for the dependents' read.
    QString maestra, campo_clave, orden_maestra;
    // The source attached to the destination's connection under this name (empty: it could not
    // be), for the copy by statements.
    QString adjunto;
};

bool vacia(BaseDatos& bd, const QString& tabla) {
    return !bd.valor_consulta(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(cita_identificador(tabla)))
                .toBool();
}

void prepara_dependiente(Importacion& im, const Dependiente& dep, TablaDependiente& t) {
    BaseDatos& src = im.src;
    BaseDatos& dst = im.dst;
    t.preparada = true;
    const QString campo = QString::fromUtf8(dep.campo_padre);
    const DefTabla def_o = src.definicion_tabla(QString::fromUtf8(dep.tabla));
    t.def_d = dst.definicion_tabla(QString::fromUtf8(dep.tabla));
    t.origen_vacio = vacia(src, def_o.Nombre);
    t.destino_vacio = vacia(dst, t.def_d.Nombre);
    if (t.origen_vacio) return;
    // Every row of the table that has a master row, each with its master's place, so that the
    // rows of one master are read in step with the masters (the parent compared as
    // `[parent] = ?` compared it, under the dependent field's own collation).
    QString sql = QStringLiteral(
                      "SELECT *%1 FROM %2 AS d JOIN (SELECT %3 AS [#clave], row_number() OVER (ORDER BY %4) AS %5 "
                      "FROM %6) AS m ON d.%7 = m.[#clave] ORDER BY m.%5")
                      .arg(ControlTextos::marcas(def_o, t.def_d), cita_identificador(def_o.Nombre),
                           cita_identificador(im.campo_clave), im.orden_maestra, cita_identificador(kPadre),
                           cita_identificador(im.maestra), cita_identificador(campo));
    sql += *dep.orden ? QStringLiteral(", ") + QString::fromUtf8(dep.orden) : QStringLiteral(", d.rowid");
    t.filas = src.OpenRecordset(sql, TipoRecordset::Dinamico);
    if (t.filas->Eof()) {
        t.origen_vacio = true;
        t.filas.reset();
        return;
    }
    t.pos_orden = t.filas->posicion_campo(kPadre);
    t.destino = dst.OpenRecordset(t.def_d.Nombre, TipoRecordset::Tabla);
    t.columnas = columnas_comunes(*t.filas, *t.destino);
    t.pos_padre = t.destino->posicion_campo(campo);
    t.control.prepara(*t.filas, def_o, t.def_d, im.op.textos_no_validos);
    if (t.def_d.primer_indice())
        for (const QString& c : t.def_d.primer_indice()->Campos) t.clave << t.filas->posicion_campo(c);
    // Only a unique key of the source that is the destination's unique key keeps two source rows
    // from meeting at one destination row.
    const DefIndice* io = def_o.primer_indice();
    const DefIndice* id = t.def_d.primer_indice();
    const auto unica = [](const DefIndice* i) { return i && i->Unico && !i->IgnorarNulos; };
    t.busca_siempre = !unica(io) || !unica(id) ||
                      io->Campos.join(QChar(1)).compare(id->Campos.join(QChar(1)), Qt::CaseInsensitive) != 0;
    QStringList nombres;
    for (const auto& [d, o] : t.columnas) {
        if (d == t.pos_padre) t.valor_padre = static_cast<int>(nombres.size());
        nombres << t.destino->Campo(d).Nombre;
    }
    t.inserta = std::make_unique<InsercionFilas>(dst, t.def_d.Nombre, nombres);
    if (t.valor_padre < 0 && t.pos_padre >= 0)
        t.inserta_con_padre = std::make_unique<InsercionFilas>(
            dst, t.def_d.Nombre, nombres << t.destino->Campo(t.pos_padre).Nombre);
}

// The dependent rows of the master row at place `orden` of the master table. `nuevo_padre` is the
// master's new code when the master was added under one ("Añadir" of formats): its rows are then
// all added under it. The rows of the masters skipped before it are passed over.
void copia_dependientes(Importacion& im, const Dependiente& dep, long orden, const QVariant& padre,
                        const QVariant& nuevo_padre) {
    BaseDatos& dst = im.dst;
    TablaDependiente& t = im.dependientes[&dep];
    if (!t.preparada) prepara_dependiente(im, dep, t);
    const QString campo = QString::fromUtf8(dep.campo_padre);
    const bool renumera = nuevo_padre.isValid();
    if (!im.op.conserva_dependientes && !renumera && !t.destino_vacio) {
        // The destination's rows of this parent give way to the source's: a format is never left
        // with a mix of two layouts.
        dst.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                        .arg(cita_identificador(t.def_d.Nombre), cita_identificador(campo)),
                    {padre});
    }
    if (t.origen_vacio) return;
    Recordset& filas = *t.filas;
    while (!filas.Eof() && filas.valor(t.pos_orden).toLongLong() < orden) filas.MoveNext();
    Recordset& destino = *t.destino;
    const bool busca = im.op.conserva_dependientes && !renumera && !t.clave.isEmpty() &&
                       !t.clave.contains(-1) && (!t.destino_vacio || t.busca_siempre);
    QVariantList valores;
    for (; !filas.Eof() && filas.valor(t.pos_orden).toLongLong() == orden; filas.MoveNext()) {
        bool existe = false;
        if (busca) {
            valores.clear();
            for (int c : t.clave) valores << filas.valor(c);
            destino.Seek(QStringLiteral("="), valores);
            existe = !destino.NoMatch();
        }
        t.control.comprueba(filas);
        if (existe) {
            destino.Edit();
            for (const auto& [d, o] : t.columnas) destino.fija(d, filas.valor(o));
            destino.Update();
            continue;
        }
        valores.clear();
        for (const auto& par : t.columnas) valores << filas.valor(par.second);
        if (renumera && t.valor_padre < 0 && t.inserta_con_padre) {
            t.inserta_con_padre->inserta(valores << nuevo_padre);
            continue;
        }
        if (renumera && t.valor_padre >= 0) valores[t.valor_padre] = nuevo_padre;
        t.inserta->inserta(valores);
    }
}

const QString kMarcas = QStringLiteral("#textos");

QStringList campos_texto(const DefTabla& def_o, const DefTabla& def_d) {
    QStringList r;
    for (const DefCampo& d : def_d.Campos) {
        if (d.Tipo != TipoCampo::Texto && d.Tipo != TipoCampo::Memo) continue;
        for (const DefCampo& o : def_o.Campos)
            if (o.Nombre == d.Nombre) {
                r << o.Nombre;
                break;
            }
    }
    return r;
}

void importa_descuentos(Importacion& im) {
    const DefTabla def_o = im.src.definicion_tabla(QStringLiteral("Tabla Descuentos"));
    const DefTabla def_d = im.dst.definicion_tabla(QStringLiteral("Tabla Descuentos"));
    auto o = im.src.OpenRecordset(QStringLiteral("SELECT *%1 FROM %2")
                                      .arg(ControlTextos::marcas(def_o, def_d), cita_identificador(def_o.Nombre)));
    if (o->Eof()) return;
    auto d = im.dst.OpenRecordset(QStringLiteral("Tabla Descuentos"), TipoRecordset::Tabla);
    const auto columnas = columnas_comunes(*o, *d);
    ControlTextos control;
    control.prepara(*o, def_o, def_d, im.op.textos_no_validos);
    const long n = o->RecordCount();
    long i = 0;
    for (; !o->Eof(); o->MoveNext()) {
        if (im.op.progreso) im.op.progreso(static_cast<int>(100 * i++ / n));
        control.comprueba(*o);
        // An empty table gets the row; with several source rows the last one wins.
        if (d->Eof() && d->Bof()) {
            d->AddNew();
        } else {
            d->MoveFirst();
            d->Edit();
        }
        copia_fila(*o, *d, columnas);
        d->MoveFirst();
        ++im.importados;
    }
}

// A row of a table without index is there already when one has equal values in every column.
bool fila_igual(BaseDatos& dst, const QString& tabla, const Recordset& fila, const Recordset& destino,
                const std::vector<std::pair<int, int>>& columnas) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1").arg(cita_identificador(tabla));
    QVariantList valores;
    for (const auto& [d, o] : columnas) {
        sql += QStringLiteral(" AND %1 IS ?").arg(cita_identificador(destino.Campo(d).Nombre));
        valores << fila.valor(o);
    }
    return dst.valor_consulta(sql, valores).toLongLong() > 0;
}

// ---------------------------------------------------------------------------------------------
// The copy by statements: where no source row needs looking at one by one, each table is copied
// by one INSERT ... SELECT from the source attached to the destination's connection, every value
// converted in SQL as the row copy converts it (read typed by the source field, stored as the
// destination field stores it). What it cannot promise to do alike is left to the row copy: a
// mode other than overwriting (unless the table is empty), prices only, formats added under new
// codes, a table whose key is not unique in both files or not the same key, fields of different
// types, and source rows whose texts the row copy would refuse or count (BLOBs, NUL bytes, bytes
// that are not UTF-8) or whose Yes/No fields hold a text.

QString literal(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The value of source column `c` as the row copy stores it in field `f` (of the same type).
QString expresion_valor(const QString& c, const DefCampo& f) {
    const QString nombre = literal(f.Nombre);
    const int tipo = static_cast<int>(f.Tipo);
    switch (f.Tipo) {
        case TipoCampo::Texto:
            if (f.Tamano > 0)
                // A text of at most half the size in characters cannot pass it in UTF-16 units;
                // any other is measured by the field's own conversion, with its own error.
                return QStringLiteral(
                           "CASE WHEN typeof(%1) = 'text' AND length(%1) * 2 <= %2 THEN %1 WHEN %1 "
                           "IS NULL THEN NULL "
                           "ELSE tarnex_convierte(CAST(%1 AS TEXT), %3, %2, %4) END")
                    .arg(c)
                    .arg(f.Tamano)
                    .arg(tipo)
                    .arg(nombre);
            [[fallthrough]];
        case TipoCampo::Memo:
            return QStringLiteral(
                       "CASE WHEN typeof(%1) IN ('text', 'null') THEN %1 ELSE CAST(%1 AS TEXT) END")
                .arg(c);
        case TipoCampo::SiNo:
            return QStringLiteral("CASE typeof(%1) WHEN 'integer' THEN %1 <> 0 WHEN 'real' THEN %1 <> 0.0 ELSE 0 END").arg(c);
        case TipoCampo::Byte:
        case TipoCampo::Entero:
        case TipoCampo::Largo: {
            const char* limites = f.Tipo == TipoCampo::Byte     ? "0 AND 255"
                                  : f.Tipo == TipoCampo::Entero ? "-32768 AND 32767"
                                                                : "-2147483648 AND 2147483647";
            return QStringLiteral("CASE WHEN typeof(%1) = 'integer' AND %1 BETWEEN %2 THEN %1 "
                                  "ELSE tarnex_convierte(%1, %3, 0, %4) END")
                .arg(c, QLatin1String(limites))
                .arg(tipo)
                .arg(nombre);
        }
        case TipoCampo::Simple:
        case TipoCampo::Doble:
            return QStringLiteral("CASE WHEN typeof(%1) IN ('integer', 'real', 'null') THEN %1 "
                                  "ELSE tarnex_convierte(%1, %2, 0, %3) END")
                .arg(c)
                .arg(tipo)
                .arg(nombre);
        case TipoCampo::Moneda:
            // Whole amounts stay as they are; any other keeps four decimals as the program rounds.
            return QStringLiteral("CASE WHEN typeof(%1) = 'integer' AND abs(%1) < 1000000000000 THEN %1 "
                                  "ELSE tarnex_convierte(%1, %2, 0, %3) END")
                .arg(c)
                .arg(tipo)
                .arg(nombre);
        case TipoCampo::FechaHora:
            return QStringLiteral(
                       "CASE WHEN %1 IS NULL THEN NULL ELSE tarnex_convierte(%1, %2, 0, %3) END")
                .arg(c)
                .arg(tipo)
                .arg(nombre);
        case TipoCampo::Binario:
            return QStringLiteral("CAST(%1 AS BLOB)").arg(c);
        case TipoCampo::Desconocido:
            break;
    }
    return {};
}

// The paired fields of a source and a destination table (the same name, letter case included),
// as destination field and source field; empty when a pair differs in type or has a type that
// converts nowhere.
std::vector<std::pair<const DefCampo*, const DefCampo*>> campos_pareados(const DefTabla& def_o,
                                                                        const DefTabla& def_d, bool& iguales) {
    std::vector<std::pair<const DefCampo*, const DefCampo*>> r;
    iguales = true;
    for (const DefCampo& d : def_d.Campos)
        for (const DefCampo& o : def_o.Campos)
            if (o.Nombre == d.Nombre) {
                if (o.Tipo != d.Tipo || d.Tipo == TipoCampo::Desconocido) iguales = false;
                r.emplace_back(&d, &o);
                break;
            }
    return r;
}

bool clave_unica(const DefIndice* i) {
    return i && i->Unico && !i->IgnorarNulos;
}

bool mismos_campos(const DefIndice* a, const DefIndice* b) {
    return a && b && a->Campos.join(QChar(1)).compare(b->Campos.join(QChar(1)), Qt::CaseInsensitive) == 0;
}

// One table as the statements copy it.
struct CopiaTabla {
    DefTabla def_o, def_d;
    std::vector<std::pair<const DefCampo*, const DefCampo*>> campos;
    QStringList clave;  // the destination's key fields, as the destination names them
    bool clave_unica = false;
};

bool prepara_copia(BaseDatos& src, BaseDatos& dst, const QString& tabla, CopiaTabla& t) {
    if (!src.existe_tabla(tabla) || !dst.existe_tabla(tabla)) return false;
    t.def_o = src.definicion_tabla(tabla);
    t.def_d = dst.definicion_tabla(tabla);
    bool iguales = true;
    t.campos = campos_pareados(t.def_o, t.def_d, iguales);
    if (!iguales || t.campos.empty()) return false;
    if (const DefIndice* i = t.def_d.primer_indice()) {
        for (const QString& c : i->Campos) {
            const DefCampo* o = t.def_o.campo(c);
            if (!o) return false;
            t.clave << c;
        }
        t.clave_unica = clave_unica(i) && clave_unica(t.def_o.primer_indice()) &&
                        mismos_campos(i, t.def_o.primer_indice());
    }
    return true;
}

QString origen_de(const Importacion& im, const DefTabla& def) {
    return im.adjunto + QLatin1Char('.') + cita_identificador(def.Nombre);
}

// Whether a row of `desde` (the SQL after FROM, the table's rows as `s`) holds a value the row
// copy looks at apart.
bool hay_singulares(BaseDatos& dst, const CopiaTabla& t, const QString& desde) {
    QStringList condiciones, textos;
    for (const auto& [d, o] : t.campos) {
        const QString columna = QStringLiteral("s.") + cita_identificador(o->Nombre);
        if (d->Tipo == TipoCampo::SiNo)
            condiciones << QStringLiteral("typeof(%1) IN ('text', 'blob')").arg(columna);
        if (d->Tipo == TipoCampo::Texto || d->Tipo == TipoCampo::Memo) textos << columna;
    }
    // The texts: a BLOB, a NUL byte, or bytes that are not UTF-8 (at most 100 values a call).
    for (qsizetype i = 0; i < textos.size(); i += 100)
        condiciones << QStringLiteral("tarnex_textos_singulares(%1)")
                           .arg(textos.mid(i, 100).join(QLatin1Char(',')));
    if (condiciones.isEmpty()) return false;
    return dst.valor_consulta(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                                  .arg(desde, condiciones.join(QStringLiteral(" OR "))))
        .toBool();
}

QString lista_destino(const CopiaTabla& t) {
    QStringList r;
    for (const auto& par : t.campos) r << cita_identificador(par.first->Nombre);
    return r.join(QLatin1Char(','));
}

QString lista_valores(const CopiaTabla& t, const QString& prefijo) {
    QStringList r;
    for (const auto& [d, o] : t.campos) r << expresion_valor(prefijo + cita_identificador(o->Nombre), *d);
    return r.join(QLatin1Char(','));
}

// The key field `campo` of a source row as the destination compares it: converted as it is
// stored, under the text fields' collation.
QString clave_como_destino(const CopiaTabla& t, const QString& campo, const QString& prefijo) {
    const DefCampo* o = t.def_o.campo(campo);
    const DefCampo* d = t.def_d.campo(campo);
    QString e = expresion_valor(prefijo + cita_identificador(o->Nombre), *d);
    if (d->Tipo == TipoCampo::Texto || d->Tipo == TipoCampo::Memo) e = QStringLiteral("(%1) COLLATE NOCASE").arg(e);
    return e;
}

// Copies the rows of `desde` (the source's rows as `s`) in the order `orden`. With `existentes` a
// row whose key the destination has is written over it, field by field, and the others are
// added; the key is unique in both tables, so no two source rows meet. (One statement each way:
// an upsert would run the tables' triggers with its own conflict rule rather than theirs.)
void escribe_filas(BaseDatos& dst, const CopiaTabla& t, const QString& desde, const QString& orden,
                   bool existentes) {
    const QString destino = QStringLiteral("main.") + cita_identificador(t.def_d.Nombre);
    const QString columnas = lista_destino(t);
    if (!existentes) {
        dst.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE true ORDER BY %5")
                        .arg(destino, columnas, lista_valores(t, QStringLiteral("s.")), desde, orden));
        return;
    }
    QStringList valores, sets, iguales, iguales_x;
    for (const auto& [d, o] : t.campos) {
        const QString c = cita_identificador(d->Nombre);
        valores << expresion_valor(QStringLiteral("s.") + cita_identificador(o->Nombre), *d) + QStringLiteral(" AS ") + c;
        sets << QStringLiteral("%1 = x.%1").arg(c);
    }
    for (const QString& k : t.clave) {
        const QString c = cita_identificador(k);
        const DefCampo* o = t.def_o.campo(k);
        const DefCampo* d = t.def_d.campo(k);
        iguales << QStringLiteral("d.%1 = %2").arg(c, expresion_valor(QStringLiteral("s.") + cita_identificador(o->Nombre), *d));
        iguales_x << QStringLiteral("%1.%2 = x.%2").arg(destino, c);
    }
    dst.Execute(QStringLiteral("UPDATE %1 SET %2 FROM (SELECT %3 FROM %4) AS x WHERE %5")
                    .arg(destino, sets.join(QLatin1Char(',')), valores.join(QLatin1Char(',')), desde,
                         iguales_x.join(QStringLiteral(" AND "))));
    dst.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE NOT EXISTS "
                               "(SELECT 1 FROM %1 AS d WHERE %5) ORDER BY %6")
                    .arg(destino, columnas, lista_valores(t, QStringLiteral("s.")), desde,
                         iguales.join(QStringLiteral(" AND ")), orden));
}

struct DependientePreparado {
    const Dependiente* dep;
    CopiaTabla t;
    QString desde;   // the source's rows that have a master row, as `s`, the master as `m`
    QString orden;   // the order the row copy reads them in
    bool destino_vacio = false;
    bool por_clave = false;  // a user's import looks each row up by the destination's key
};

// While it lives, a statement under way on `bd` tells the run's progress every 50 ms or so, so
// that «Cancelar» stops it in the middle of a table; the statement then fails and the caller
// turns that into the stop (or into the progress's own error).
class Vigilancia {
public:
    Vigilancia(BaseDatos& bd, const std::function<void(int)>& progreso)
        : bd_(bd), progreso_(progreso) {
        if (!progreso_) return;
        reloj_.start();
        bd_.interrumpe_si([this] {
            ++llamadas_;
            if (reloj_.elapsed() < 50) return false;
            reloj_.restart();
            try {
                progreso_(porcentaje());
                return false;
            } catch (...) {
                error_ = std::current_exception();
                return true;
            }
        });
    }
    ~Vigilancia() {
        if (progreso_) bd_.interrumpe_si({});
    }
    Vigilancia(const Vigilancia&) = delete;
    Vigilancia& operator=(const Vigilancia&) = delete;

    // A step from `desde` to `hasta` percent, its statements expected to take about `operaciones`
    // of SQLite's steps: while they go, the bar moves with them (never past 95 % of the step).
    void tramo(int desde, int hasta, double operaciones) {
        desde_ = desde;
        hasta_ = hasta;
        operaciones_ = operaciones;
        llamadas_ = 0;
        if (progreso_) progreso_(desde);
    }
    // Inside a catch: the progress's own exception when it stopped the statement.
    [[noreturn]] void relanza() const {
        if (error_) std::rethrow_exception(error_);
        throw;
    }

private:
    // The handler is called every 2000 steps.
    int porcentaje() const {
        if (operaciones_ <= 0) return desde_;
        const double hecho = std::min(0.95, 2000.0 * static_cast<double>(llamadas_) / operaciones_);
        return desde_ + static_cast<int>((hasta_ - desde_) * hecho);
    }

    BaseDatos& bd_;
    const std::function<void(int)>& progreso_;
    QElapsedTimer reloj_;
    int desde_ = 0, hasta_ = 0;
    double operaciones_ = 0;
    qint64 llamadas_ = 0;
    std::exception_ptr error_;
};

// Tries the copy by statements of `tabla` and its dependents; false leaves both files as they were
// for the row copy.
bool copia_por_sentencias(Importacion& im, const QString& tabla, const Principal* principal) {
    const OpcionesImportacion& op = im.op;
    if (op.fila_a_fila || im.adjunto.isEmpty() || tabla == QLatin1String("Tabla Descuentos"))
        return false;
    if (op.solo_precios && tabla == QLatin1String("Articulos")) return false;
    if (tabla == kFormatos && op.modo == Sobreescribir::Anadir) return false;
    BaseDatos& dst = im.dst;
    CopiaTabla m;
    if (!prepara_copia(im.src, dst, tabla, m) || m.clave.isEmpty() || !m.clave_unica) return false;
    // Another mode meets no row of its own when the table has none.
    const bool maestra_vacia = vacia(dst, m.def_d.Nombre);
    if (op.modo != Sobreescribir::Si && !maestra_vacia) return false;
    const QString maestra = origen_de(im, m.def_o);
    const QString desde_m = maestra + QStringLiteral(" AS s");
    if (hay_singulares(dst, m, desde_m)) return false;
    QString orden_m = QStringLiteral("%1 ASC, %2rowid");
    const QString clave_m = cita_identificador(m.def_o.primer_indice()->Campos.front());

    std::vector<DependientePreparado> deps;
    if (principal) {
        for (const Dependiente& dep : principal->dependientes) {
            DependientePreparado p{&dep, {}, {}, {}};
            const QString nombre = QString::fromUtf8(dep.tabla);
            if (!im.src.existe_tabla(nombre)) return false;
            if (!prepara_copia(im.src, dst, nombre, p.t)) return false;
            const QString campo = QString::fromUtf8(dep.campo_padre);
            if (!p.t.def_o.campo(campo) || !p.t.def_d.campo(campo)) return false;
            p.desde = QStringLiteral("%1 AS s JOIN %2 AS m ON s.%3 = m.%4")
                          .arg(origen_de(im, p.t.def_o), maestra, cita_identificador(campo), clave_m);
            p.orden = orden_m.arg(QStringLiteral("m.") + clave_m, QStringLiteral("m.")) + QStringLiteral(", ");
            if (*dep.orden) {
                QStringList partes;
                for (const QString& c : QString::fromUtf8(dep.orden).split(QStringLiteral(", ")))
                    partes << QStringLiteral("s.") + c;
                p.orden += partes.join(QStringLiteral(", ")) + QStringLiteral(", ");
            }
            p.orden += QStringLiteral("s.rowid");
            p.destino_vacio = vacia(dst, p.t.def_d.Nombre);
            p.por_clave = op.conserva_dependientes && !p.t.clave.isEmpty();
            if (hay_singulares(dst, p.t, p.desde)) return false;
            if (p.por_clave && !p.t.clave_unica) {
                // A key that is not unique: each source row is written over the first row of its
                // key, which is the destination's own when it has one; only a key the destination
                // lacks is copied here.
                QStringList iguales;
                for (const QString& c : p.t.clave)
                    iguales << QStringLiteral("d.%1 = %2")
                                   .arg(cita_identificador(c), clave_como_destino(p.t, c, QStringLiteral("s.")));
                if (!p.destino_vacio &&
                    dst.valor_consulta(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE EXISTS "
                                                      "(SELECT 1 FROM main.%2 AS d WHERE %3))")
                                           .arg(p.desde, cita_identificador(p.t.def_d.Nombre),
                                                iguales.join(QStringLiteral(" AND "))))
                        .toBool())
                    return false;
            }
            deps.push_back(std::move(p));
        }
    }

    Vigilancia vigilancia(dst, op.progreso);
    try {
        vigilancia.tramo(0, 0, 0);
        const long filas =
            dst.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(maestra)).toLongLong();
        if (filas == 0) return true;
        // The master rows are half the run, their dependents the other half; a row takes about ten
        // steps a field.
        const int mitad = deps.empty() ? 100 : 50;
        vigilancia.tramo(
            0, mitad,
            static_cast<double>(filas) * (10.0 * static_cast<double>(m.campos.size()) + 50.0));
        escribe_filas(dst, m, desde_m,
                      orden_m.arg(QStringLiteral("s.") + clave_m, QStringLiteral("s.")),
                      !maestra_vacia);
        im.importados += filas;
        std::size_t paso = 0;
        for (const DependientePreparado& p : deps) {
            const int desde = mitad + static_cast<int>((100 - mitad) * paso / deps.size());
            ++paso;
            vigilancia.tramo(desde, mitad + static_cast<int>((100 - mitad) * paso / deps.size()),
                             static_cast<double>(filas) *
                                 (10.0 * static_cast<double>(p.t.campos.size()) + 50.0));
            const QString destino = QStringLiteral("main.") + cita_identificador(p.t.def_d.Nombre);
            const QString campo = cita_identificador(QString::fromUtf8(p.dep->campo_padre));
            if (!op.conserva_dependientes && !p.destino_vacio)
                // The destination's rows of every master copied give way to the source's.
                dst.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %3 FROM %4)")
                                .arg(destino, campo, clave_m, maestra));
            const QString columnas = lista_destino(p.t);
            if (!p.por_clave || p.t.clave_unica) {
                escribe_filas(dst, p.t, p.desde, p.orden, p.por_clave && !p.destino_vacio);
            } else {
                // Rows of one key: the last one read is what stays, in the place of the first. A
                // row with a Null key field meets no other.
                // The key as the destination compares it (a number stored as a text meets the
                // number).
                QStringList claves_s, nulas, convertidas;
                for (qsizetype i = 0; i < p.t.clave.size(); ++i) {
                    const QString k = QStringLiteral("[#k%1]").arg(i);
                    convertidas << clave_como_destino(p.t, p.t.clave[i], QStringLiteral("s.")) +
                                       QStringLiteral(" AS ") + k;
                    claves_s << QStringLiteral("s.") + k;
                    nulas << QStringLiteral("s.%1 IS NULL").arg(k);
                }
                const QString numeradas =
                    QStringLiteral("SELECT s.*, %1, row_number() OVER (ORDER BY %2) AS [#n] FROM %3")
                        .arg(convertidas.join(QLatin1Char(',')), p.orden, p.desde);
                const QString agrupadas = QStringLiteral(
                                              "SELECT s.*, CASE WHEN %1 THEN s.[#n] ELSE "
                                              "min(s.[#n]) OVER g END AS [#primera], "
                                              "CASE WHEN %1 THEN 1 ELSE row_number() OVER (g ORDER "
                                              "BY s.[#n] DESC) END AS [#ultima] "
                                              "FROM (%2) AS s WINDOW g AS (PARTITION BY %3)")
                                              .arg(nulas.join(QStringLiteral(" OR ")), numeradas,
                                                   claves_s.join(QLatin1Char(',')));
                dst.Execute(
                    QStringLiteral(
                        "INSERT INTO %1 (%2) SELECT %3 FROM (%4) AS s WHERE s.[#ultima] = 1 "
                        "ORDER BY s.[#primera]")
                        .arg(destino, columnas, lista_valores(p.t, QStringLiteral("s.")),
                             agrupadas));
            }
        }
    } catch (...) {
        vigilancia.relanza();
    }
    return true;
}

void importa(Importacion& im, const QString& tabla) {
    if (tabla == QLatin1String("Tabla Descuentos")) {
        importa_descuentos(im);
        return;
    }
    BaseDatos& src = im.src;
    BaseDatos& dst = im.dst;
    const OpcionesImportacion& op = im.op;
    const DefTabla def_o = src.definicion_tabla(tabla);
    const DefTabla def_d = dst.definicion_tabla(tabla);
    QString sql = QStringLiteral("SELECT *%1 FROM %2")
                      .arg(ControlTextos::marcas(def_o, def_d), cita_identificador(def_o.Nombre));
    const Principal* principal = nullptr;
    for (const Principal& p : principales())
        if (tabla == QLatin1String(p.tabla)) principal = &p;
    if (copia_por_sentencias(im, tabla, principal)) return;
    // A master table's rows are read in an order its dependents' read can repeat.
    QString orden;
    if (def_o.primer_indice())
        orden = QStringLiteral("%1 ASC").arg(cita_identificador(def_o.primer_indice()->Campos.front()));
    if (principal) orden += orden.isEmpty() ? QStringLiteral("rowid") : QStringLiteral(", rowid");
    if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden;
    auto filas = src.OpenRecordset(sql);
    if (filas->Eof()) return;
    im.maestra = def_o.Nombre;
    im.orden_maestra = orden;

    auto destino = dst.OpenRecordset(def_d.Nombre, TipoRecordset::Tabla);
    const auto columnas = columnas_comunes(*filas, *destino);
    ControlTextos control;
    control.prepara(*filas, def_o, def_d, op.textos_no_validos);
    QList<int> clave;  // source positions of the destination's key fields
    if (def_d.primer_indice()) {
        for (const QString& c : def_d.primer_indice()->Campos) {
            const int pos = filas->posicion_campo(c);
            if (pos < 0)
                throw ErrorTarnex(errores::ElementoNoEncontrado,
                                  QStringLiteral("No se encuentra el campo '%1'").arg(c));
            clave << pos;
        }
    }
    const bool formatos = tabla == kFormatos;
    const bool anade_formatos = formatos && op.modo == Sobreescribir::Anadir;
    const bool solo_precios = op.solo_precios && tabla == QLatin1String("Articulos");
    std::vector<std::pair<int, int>> precios;
    for (const auto& par : columnas)
        if (destino->Campo(par.first).Nombre.startsWith(QLatin1String("PVP"))) precios.push_back(par);
    // New format codes follow the highest one (0 when there is none).
    const qlonglong ultimo =
        anade_formatos ? dst.valor_consulta(QStringLiteral("SELECT MAX([Codigo]) FROM %1")
                                                .arg(cita_identificador(def_d.Nombre)))
                             .toLongLong()
                       : 0;
    // The dependent rows hang from the master's key.
    const int pos_padre = clave.isEmpty() ? -1 : clave.front();
    if (!clave.isEmpty()) im.campo_clave = def_d.primer_indice()->Campos.front();
    // New rows are written through one statement; a row overwritten goes through the table.
    QStringList nombres;
    int pos_codigo = -1;
    for (const auto& [d, o] : columnas) {
        if (destino->Campo(d).Nombre.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0) pos_codigo = static_cast<int>(nombres.size());
        nombres << destino->Campo(d).Nombre;
    }
    if (anade_formatos && pos_codigo < 0) {
        pos_codigo = static_cast<int>(nombres.size());
        nombres << QStringLiteral("Codigo");
    }
    std::unique_ptr<InsercionFilas> altas;
    QVariantList valores_alta;
    const long n = filas->RecordCount();
    long i = 0;
    for (; !filas->Eof(); filas->MoveNext()) {
        ++i;
        if (op.progreso) op.progreso(static_cast<int>(100 * (i - 1) / n));
        bool existe;
        if (clave.isEmpty()) {
            existe = fila_igual(dst, def_d.Nombre, *filas, *destino, columnas);
        } else {
            QVariantList valores;
            for (int c : clave) valores << filas->valor(c);
            destino->Seek(QStringLiteral("="), valores);
            existe = !destino->NoMatch();
        }
        bool alta = !existe;
        if (existe) {
            switch (op.modo) {
            case Sobreescribir::Si: break;
            case Sobreescribir::No: continue;
            case Sobreescribir::Anadir:
                if (!formatos) continue;
                alta = true;
                break;
            case Sobreescribir::Preguntar:
                if (!op.pregunta || !op.pregunta(filas->valor(0)))
                    continue;
                break;
            }
        }
        if (anade_formatos) alta = true;
        if (solo_precios && alta) continue;  // only prices of articles the company has
        QVariant nuevo_codigo;
        if (existe && !alta && clave.isEmpty()) {
            // Equal in every column: overwriting changes nothing.
        } else {
            if (!solo_precios) control.comprueba(*filas);
            if (anade_formatos) nuevo_codigo = ultimo + i;
            if (alta) {
                // (solo_precios never adds a row.)
                if (!altas) altas = std::make_unique<InsercionFilas>(dst, def_d.Nombre, nombres);
                valores_alta.clear();
                for (const auto& par : columnas) valores_alta << filas->valor(par.second);
                if (anade_formatos) {
                    if (pos_codigo < valores_alta.size()) valores_alta[pos_codigo] = nuevo_codigo;
                    else valores_alta << nuevo_codigo;
                }
                altas->inserta(valores_alta);
            } else {
                destino->Edit();
                for (const auto& [d, o] : solo_precios ? precios : columnas)
                    destino->fija(d, filas->valor(o));
                destino->Update();
            }
        }
        ++im.importados;
        if (principal)
            for (const Dependiente& d : principal->dependientes)
                copia_dependientes(im, d, i, filas->valor(pos_padre), nuevo_codigo);
    }
}

}  // namespace

QString ControlTextos::marcas(const DefTabla& def_o, const DefTabla& def_d) {
    const QStringList campos = campos_texto(def_o, def_d);
    if (campos.isEmpty()) return {};
    // Empty for a sound row; otherwise one letter a field: "b" a BLOB, "r" a text that holds
    // U+FFFD as stored, "-" neither.
    QStringList raros, partes;
    for (const QString& c : campos) {
        const QString q = cita_identificador(c);
        raros << QStringLiteral("typeof(%1) = 'blob' OR instr(CAST(%1 AS BLOB), x'efbfbd')").arg(q);
        partes << QStringLiteral("CASE WHEN typeof(%1) = 'blob' THEN 'b' WHEN instr(CAST(%1 AS BLOB), x'efbfbd') "
                                 "THEN 'r' ELSE '-' END")
                      .arg(q);
    }
    return QStringLiteral(", CASE WHEN %1 THEN %2 ELSE '' END AS %3")
        .arg(raros.join(QStringLiteral(" OR ")), partes.join(QStringLiteral(" || ")), cita_identificador(kMarcas));
}

void ControlTextos::prepara(const Recordset& origen, const DefTabla& def_o, const DefTabla& def_d,
                            long* no_validos) {
    tabla_ = def_d.Nombre;
    campos_ = campos_texto(def_o, def_d);
    posiciones_.clear();
    for (const QString& c : campos_) posiciones_ << origen.posicion_campo(c);
    pos_marcas_ = campos_.isEmpty() ? -1 : origen.posicion_campo(kMarcas);
    clave_.clear();
    nombres_clave_.clear();
    if (def_d.primer_indice())
        for (const QString& c : def_d.primer_indice()->Campos) {
            nombres_clave_ << c;
            clave_ << origen.posicion_campo(c);
        }
    filas_ = 0;
    no_validos_ = no_validos;
}

void ControlTextos::comprueba(const Recordset& origen) {
    ++filas_;
    if (pos_marcas_ < 0) return;
    const QString marcas = origen.valor(pos_marcas_).toString();
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        const QVariant v = origen.valor(posiciones_[i]);
        if (v.isNull()) continue;
        const QChar marca = i < marcas.size() ? marcas.at(i) : QChar();
        const bool binario = marca == QLatin1Char('b') || v.typeId() == QMetaType::QByteArray;
        const QString texto = binario ? QString() : v.toString();
        QString motivo;
        if (binario)
            motivo = QStringLiteral("trae datos binarios en lugar de un texto");
        else if (texto.contains(QChar(0)))
            motivo = QStringLiteral("trae un texto con caracteres nulos");
        if (!motivo.isEmpty()) {
            QStringList clave;
            for (qsizetype k = 0; k < clave_.size(); ++k)
                clave << nombres_clave_[k] + QStringLiteral(" = ") +
                             (clave_[k] < 0 ? QString() : origen.valor(clave_[k]).toString());
            const QString registro = clave.isEmpty() ? QStringLiteral("nº %1").arg(filas_) : clave.join(QStringLiteral(", "));
            throw ErrorTarnex(errores::ConversionDatos,
                              QStringLiteral("Tabla '%1', registro %2: el campo '%3' %4")
                                  .arg(tabla_, registro, campos_[i], motivo));
        }
        if (no_validos_ && marca != QLatin1Char('r') && texto.contains(QChar(0xFFFD))) ++*no_validos_;
    }
}

std::vector<std::pair<int, int>> columnas_comunes(const Recordset& origen,
                                                  const Recordset& destino) {
    std::vector<std::pair<int, int>> r;
    for (int d = 0; d < destino.Campos(); ++d)
        for (int o = 0; o < origen.Campos(); ++o)
            if (origen.Campo(o).Nombre == destino.Campo(d).Nombre) {
                r.emplace_back(d, o);
                break;
            }
    return r;
}

void copia_fila(const Recordset& origen, Recordset& destino,
                const std::vector<std::pair<int, int>>& columnas) {
    for (const auto& [d, o] : columnas) destino.fija(d, origen.valor(o));
    destino.Update();
}

bool importa_tabla(const QString& origen, const QString& destino, const QString& tabla) {
    return importa_tabla(origen, destino, tabla, OpcionesImportacion{}) >= 0;
}

namespace {

// The source attached to the destination's connection for the copy by statements.
const QString kAdjunto = QStringLiteral("origen_importacion");

// While it lives: the source attached to the destination's connection (when it can be) and the
// page cache large enough for a whole import's changes, so that they are not written out to the
// file before the commit. The journal mode and synchronous setting stay as they are.
class PreparacionCopia {
public:
    explicit PreparacionCopia(BaseDatos& dst) : dst_(dst) {
        try {
            cache_ = dst_.valor_consulta(QStringLiteral("PRAGMA cache_size"));
            dst_.Execute(QStringLiteral("PRAGMA cache_size = -131072"));
        } catch (const std::exception&) {
            cache_ = QVariant();
        }
    }
    // Inside the destination's transaction, so that the source takes part in it only as read.
    void adjunta(const QString& origen) {
        try {
            dst_.adjunta(origen, kAdjunto);
            adjunto_ = kAdjunto;
        } catch (const std::exception&) {
            // The row copy reads it through its own connection.
        }
    }
    ~PreparacionCopia() {
        try {
            if (!adjunto_.isEmpty()) dst_.desadjunta(adjunto_);
        } catch (const std::exception&) {
            // Closing the connection lets go of it.
        }
        try {
            if (cache_.isValid()) dst_.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(cache_.toLongLong()));
        } catch (const std::exception&) {
        }
    }
    PreparacionCopia(const PreparacionCopia&) = delete;
    PreparacionCopia& operator=(const PreparacionCopia&) = delete;
    const QString& adjunto() const { return adjunto_; }

private:
    BaseDatos& dst_;
    QVariant cache_;
    QString adjunto_;
};

bool copia_preparada(const QString& origen, const QString& destino, bool adjuntar,
                     const std::function<void(BaseDatos&, BaseDatos&, const QString&)>& cuerpo,
                     const std::function<void(int)>& progreso) {
    mensajes().puntero(Puntero::Espera);
    std::shared_ptr<BaseDatos> dst;
    std::unique_ptr<PreparacionCopia> preparacion;
    bool transaccion = false;
    try {
        auto src = BaseDatos::abre(origen, true);
        dst = BaseDatos::abre(destino);
        preparacion = std::make_unique<PreparacionCopia>(*dst);
        dst->BeginTrans();
        transaccion = true;
        // A file is never attached to itself: the row copy reads it through its own connection.
        if (adjuntar && QFileInfo(ruta_base_datos(origen)).canonicalFilePath() !=
                            QFileInfo(ruta_base_datos(destino)).canonicalFilePath())
            preparacion->adjunta(origen);
        // One read snapshot of the source: no lock taken and dropped at every statement.
        TransaccionLectura lectura(*src);
        cuerpo(*src, *dst, preparacion->adjunto());
        // The search indexes take the rows written before the import ends, on the bar once more
        // (a stop there undoes the import): no search waits for them afterwards.
        pon_al_dia_indices_busqueda(*dst, {}, [&](qint64 hechas, qint64 total) {
            if (progreso) progreso(total > 0 ? static_cast<int>(100 * hechas / total) : 100);
            return true;
        });
        dst->CommitTrans();
        preparacion.reset();
        mensajes().puntero(Puntero::Normal);
        return true;
    } catch (const ProcesoCancelado&) {
        // Stopped by the user: nothing of the copy stays, and it is no error.
        if (transaccion) dst->Rollback();
        preparacion.reset();
        mensajes().puntero(Puntero::Normal);
        throw;
    } catch (const std::exception& e) {
        if (transaccion) {
            try {
                dst->Rollback();
            } catch (const std::exception&) {
                // The copy's own error is the one told; nothing of it stays.
            }
        }
        preparacion.reset();
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return false;
    }
}

}  // namespace

bool copia_en_transaccion(const QString& origen, const QString& destino,
                          const std::function<void(BaseDatos&, BaseDatos&)>& cuerpo,
                          const std::function<void(int)>& progreso) {
    return copia_preparada(
        origen, destino, false, [&](BaseDatos& src, BaseDatos& dst, const QString&) { cuerpo(src, dst); }, progreso);
}

long importa_tabla(const QString& origen, const QString& destino, const QString& tabla,
                   const OpcionesImportacion& opciones) {
    long importados = 0;
    const bool hecho = copia_preparada(origen, destino, true, [&](BaseDatos& src, BaseDatos& dst, const QString& adjunto) {
        Importacion im{src, dst, opciones};
        im.adjunto = adjunto;
        importa(im, tabla);
        importados = im.importados;
    }, opciones.progreso);
    return hecho ? importados : -1;
}

}  // namespace tarnex
