// Table, field and index definitions of BaseDatos: create, add, rename, delete, and the table
// rebuild behind every change that SQLite cannot make in place.

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/DefinicionCompartida.h"
#include "core/data/IndiceBusqueda.h"

namespace tarnex {

using detalle::cita;
using detalle::Conexion;
using detalle::Sentencia;

namespace {

// One step of definitions: a transaction of its own, or a savepoint inside the caller's.
class Paso {
public:
    explicit Paso(Conexion& c) : c_(c) { c_.comienza(); }
    ~Paso() {
        if (abierto_) {
            try {
                c_.deshace();
            } catch (const std::exception&) {
                // Left by an error already on its way up; that error is the one told.
            }
            c_.olvida_definiciones();
        }
        // A step that landed: the connection saw its changes table by table as they were
        // prepared.
    }
    void confirma() {
        c_.confirma();
        abierto_ = false;
    }

private:
    Conexion& c_;
    bool abierto_ = true;
};

[[noreturn]] void no_existe(const QString& que) {
    throw ErrorTarnex(errores::ElementoNoEncontrado,
                      QStringLiteral("No se encuentra '%1' en esta colección").arg(que));
}

std::shared_ptr<const DefTabla> tabla_existente(Conexion& c, const QString& nombre) {
    auto d = c.definicion(nombre);
    if (!d) no_existe(nombre);
    return d;
}

// The field that the primary key makes the row identity: a single auto-increment Largo.
const DefCampo* contador_clave(const DefTabla& t) {
    for (const DefIndice& i : t.Indices) {
        if (!i.Primario) continue;
        if (i.Campos.size() != 1) return nullptr;
        const DefCampo* c = t.campo(i.Campos.front());
        return (c && c->AutoIncremento && c->Tipo == TipoCampo::Largo) ? c : nullptr;
    }
    return nullptr;
}

QString sql_crea_tabla(const QString& nombre, const DefTabla& t) {
    QStringList partes;
    const DefCampo* alias = contador_clave(t);
    const DefIndice* primario = nullptr;
    for (const DefIndice& i : t.Indices)
        if (i.Primario && !primario) primario = &i;
    for (const DefCampo& c : t.Campos) {
        if (&c == alias) {
            partes << QStringLiteral("%1 INTEGER CONSTRAINT %2 PRIMARY KEY AUTOINCREMENT")
                          .arg(cita(c.Nombre), cita(primario->Nombre));
        } else if (c.AutoIncremento) {
            partes << cita(c.Nombre) + QStringLiteral(" INTEGER");
        } else {
            partes << detalle::sql_campo(c);
        }
    }
    if (primario && !alias) {
        QStringList campos;
        for (const QString& f : primario->Campos) campos << cita(f);
        partes << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                      .arg(cita(primario->Nombre), campos.join(QLatin1Char(',')));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(cita(nombre), partes.join(QStringLiteral(", ")));
}

QString sql_crea_indice(const QString& tabla, const DefIndice& i) {
    QStringList campos, no_nulos;
    for (const QString& f : i.Campos) {
        campos << cita(f);
        no_nulos << cita(f) + QStringLiteral(" IS NOT NULL");
    }
    QString s = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(i.Unico ? QStringLiteral("UNIQUE ") : QString(),
                         cita(detalle::nombre_indice_sqlite(tabla, i.Nombre)), cita(tabla),
                         campos.join(QLatin1Char(',')));
    if (i.IgnorarNulos) s += QStringLiteral(" WHERE ") + no_nulos.join(QStringLiteral(" AND "));
    return s;
}

void crea_contador(Conexion& c, const QString& tabla, const QString& campo) {
    // Without it every row added reads the whole table for its number.
    c.ejecuta(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                  .arg(cita(detalle::nombre_indice_contador(tabla, campo)), cita(tabla),
                       cita(campo)));
    c.ejecuta(
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL "
                       "BEGIN UPDATE %2 SET %3=(SELECT IFNULL(MAX(%3),0)+1 FROM %2) "
                       "WHERE rowid=NEW.rowid; END")
            .arg(cita(detalle::nombre_disparador_contador(tabla, campo)), cita(tabla),
                 cita(campo)));
}

}  // namespace

QString nombre_indice_inicio(const QString& tabla, const QString& indice) {
    return detalle::nombre_indice_sqlite(tabla, indice) + detalle::SufijoIndiceInicio;
}

QString sql_indice_inicio(const DefTabla& t, const DefIndice& i) {
    const DefIndice* primario = nullptr;
    for (const DefIndice& x : t.Indices)
        if (x.Primario && !primario) primario = &x;
    if (i.Primario || i.Campos.size() != 2 || !primario || primario->Campos.size() != 1 ||
        i.Campos[1].compare(primario->Campos.front(), Qt::CaseInsensitive) != 0 ||
        i.Campos[0].compare(i.Campos[1], Qt::CaseInsensitive) == 0)
        return {};
    const DefCampo* campo = t.campo(i.Campos[0]);
    const DefCampo* clave = t.campo(i.Campos[1]);
    if (!campo || !clave || campo->Tipo != TipoCampo::Texto) return {};
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (substr(%3,1,%4) COLLATE NOCASE,%5)")
        .arg(cita(nombre_indice_inicio(t.Nombre, i.Nombre)), cita(t.Nombre), cita(campo->Nombre))
        .arg(LargoInicio)
        .arg(cita(clave->Nombre));
}

namespace {

// An index other than the primary key, and its start index when it has one.
void crea_indice_sql(Conexion& c, const DefTabla& t, const DefIndice& i) {
    c.ejecuta(sql_crea_indice(t.Nombre, i));
    if (const QString inicio = sql_indice_inicio(t, i); !inicio.isEmpty()) c.ejecuta(inicio);
}

// An index's start index, when it has one.
void borra_indice_inicio(Conexion& c, const QString& tabla, const QString& indice) {
    c.ejecuta(QStringLiteral("DROP INDEX IF EXISTS ") + cita(nombre_indice_inicio(tabla, indice)));
}

// Indexes other than the primary key, and the counters that are not the row identity.
void crea_anexos(Conexion& c, const DefTabla& t) {
    for (const DefIndice& i : t.Indices)
        if (!i.Primario) crea_indice_sql(c, t, i);
    const DefCampo* alias = contador_clave(t);
    for (const DefCampo& f : t.Campos)
        if (f.AutoIncremento && &f != alias) crea_contador(c, t.Nombre, f.Nombre);
}

void comprueba_definicion(const DefTabla& t) {
    if (t.Nombre.trimmed().isEmpty() || t.Campos.empty())
        throw ErrorTarnex(
            errores::ValorNoValido,
            QStringLiteral("La definición de la tabla '%1' no tiene campos").arg(t.Nombre));
    int primarios = 0;
    for (const DefIndice& i : t.Indices) {
        if (i.Primario) ++primarios;
        if (i.Campos.isEmpty())
            throw ErrorTarnex(errores::ValorNoValido,
                              QStringLiteral("El índice '%1' no tiene campos").arg(i.Nombre));
        for (const QString& f : i.Campos)
            if (!t.campo(f)) no_existe(f);
    }
    if (primarios > 1)
        throw ErrorTarnex(
            errores::ValorNoValido,
            QStringLiteral("La tabla '%1' tiene más de una clave principal").arg(t.Nombre));
}

// Primary key first, then the other indexes in their order.
DefTabla ordenada(DefTabla t) {
    std::stable_partition(t.Indices.begin(), t.Indices.end(),
                          [](const DefIndice& i) { return i.Primario; });
    for (DefIndice& i : t.Indices)
        if (i.Primario) i.Unico = true;
    return t;
}

// PRAGMA legacy_alter_table for the length of a rebuild: the rename of the new table must not
// try to rewrite the schema that refers to the dropped one.
class AlterClasico {
public:
    explicit AlterClasico(Conexion& c) : c_(c) {
        c_.ejecuta(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    }
    ~AlterClasico() {
        try {
            c_.ejecuta(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
        } catch (const std::exception&) {
            // A switch that stays on only changes how later renames rewrite the schema.
        }
    }

private:
    Conexion& c_;
};

long cuenta_filas(Conexion& c, const QString& tabla) {
    Sentencia s(c, QStringLiteral("SELECT count(*) FROM %1").arg(cita(tabla)));
    return s.paso() ? static_cast<long>(s.entero(0)) : 0;
}

bool sin_filas(Conexion& c, const QString& tabla) {
    Sentencia s(c, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(cita(tabla)));
    return !s.paso();
}

// Whether the table carries triggers other than the counters of its definition (a drop would
// lose them).
bool disparadores_ajenos(Conexion& c, const QString& tabla) {
    Sentencia s(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='trigger' AND "
                                  "tbl_name=?1 AND name NOT LIKE '%.autonumero' LIMIT 1"));
    s.enlaza(1, tabla);
    return s.paso();
}

// A table without rows takes a new definition by being dropped and created again: SQLite then
// parses only the new table, where ALTER TABLE and a rebuild's rename make it read the whole
// schema again. Its counter keeps its next number.
void rehace_sin_filas(Conexion& c, const DefTabla& vieja, const DefTabla& nueva) {
    QVariant secuencia;
    {
        Sentencia s(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'"));
        if (s.paso()) {
            Sentencia q(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?1"));
            q.enlaza(1, vieja.Nombre);
            if (q.paso()) secuencia = q.entero(0);
        }
    }
    c.ejecuta(QStringLiteral("DROP TABLE ") + cita(vieja.Nombre));
    c.ejecuta(sql_crea_tabla(nueva.Nombre, nueva));
    crea_anexos(c, nueva);
    if (secuencia.isValid() && contador_clave(nueva))
        c.ejecuta(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                  {nueva.Nombre, secuencia});
}

}  // namespace

void detalle::escribe_diferida(Conexion& c, const DefTabla* vieja, const DefTabla& nueva) {
    if (vieja) {
        rehace_sin_filas(c, *vieja, nueva);
        return;
    }
    c.ejecuta(sql_crea_tabla(nueva.Nombre, nueva));
    crea_anexos(c, nueva);
}

namespace {

// ALTER TABLE ADD COLUMN of a field. A length rule would make SQLite read every stored row to
// check it, although those rows hold nothing in the new field yet: the column is added without
// it, and the rule is written into the table's text afterwards.
void agrega_columna(Conexion& c, const QString& tabla, const DefCampo& campo) {
    const QString con = detalle::sql_campo(campo), sin = detalle::sql_campo(campo, false);
    const QString alter = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(cita(tabla));
    if (con == sin) {
        c.ejecuta(alter.arg(con));
        return;
    }
    c.ejecuta(alter.arg(sin));
    QString sql = c.sql_tabla(tabla);
    const QString puesto = QStringLiteral(", ") + sin;
    if (sql.count(puesto) == 1) {
        c.reescribe_tabla(tabla, sql.replace(puesto, QStringLiteral(", ") + con));
        return;
    }
    // A text the engine wrote otherwise: the field is added again, rule and all.
    c.ejecuta(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(cita(tabla), cita(campo.Nombre)));
    c.ejecuta(alter.arg(con));
}

// A field added to a table with rows. SQLite gives the rows already stored the default; the
// engine left them Null (No for a Yes/No field), or `valor_filas` when given, and its default
// applies to rows stored later.
void agrega_a_filas(Conexion& c, const QString& tabla, const DefCampo& campo,
                    const QVariant& valor_filas = {}) {
    agrega_columna(c, tabla, campo);
    const auto nulo = [](const QVariant& v) { return !v.isValid() || v.isNull(); };
    if (nulo(valor_filas)) {
        if (!nulo(campo.ValorPredeterminado) && !campo.Requerido) c.anota_vaciado(tabla, campo);
        return;
    }
    // What the stored rows read now: the default (No for a Yes/No without one).
    QVariant leido = campo.ValorPredeterminado;
    if (campo.Tipo == TipoCampo::SiNo && nulo(leido)) leido = false;
    const QString valor = detalle::literal_predeterminado(valor_filas, campo.Tipo);
    if (valor != detalle::literal_predeterminado(leido, campo.Tipo))
        c.anota_vaciado(tabla, campo, valor);
}

const DefIndice* primario_de(const DefTabla& t) {
    for (const DefIndice& i : t.Indices)
        if (i.Primario) return &i;
    return nullptr;
}

bool mismos_campos(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

bool mismo_indice(const DefIndice& a, const DefIndice& b) {
    return a.Nombre.compare(b.Nombre, Qt::CaseInsensitive) == 0 && a.Unico == b.Unico &&
           a.IgnorarNulos == b.IgnorarNulos && mismos_campos(a.Campos, b.Campos);
}

// A rebuild that would copy every stored value as it is: the old fields keep their places and
// their storage (a text may get wider, a field a new name) and the new ones go after them. The
// rows are not copied: the table's text is written anew, the new fields are added as ALTER TABLE
// adds them (stored rows read Null), and only the indexes that change are made. False, with
// nothing done, when the change needs the rows rewritten, or the table's text is not the one
// this layer writes for its definition.
bool cambia_en_sitio(Conexion& c, const DefTabla& vieja, const DefTabla& nueva,
                     const std::map<QString, QString>& origen) {
    const std::size_t k = vieja.Campos.size();
    if (nueva.Campos.size() < k) return false;
    std::map<QString, QString> renombres;  // old name -> new name
    DefTabla renombrada = vieja;            // the old definition under the new names
    for (std::size_t i = 0; i < nueva.Campos.size(); ++i) {
        const DefCampo& f = nueva.Campos[i];
        QString desde = f.Nombre;
        for (const auto& [a, b] : origen)
            if (a.compare(f.Nombre, Qt::CaseInsensitive) == 0) desde = b;
        if (i >= k) {
            // A new field, Null on the stored rows, as a rebuild leaves it.
            if (desde.isEmpty() || vieja.campo(desde) || f.AutoIncremento || f.Requerido)
                return false;
            continue;
        }
        const DefCampo& o = vieja.Campos[i];
        if (desde.compare(o.Nombre, Qt::CaseInsensitive) != 0) return false;
        if (f.Nombre != o.Nombre) {
            // Counters carry their field's name; a change of letter case alone is no rename.
            if (o.AutoIncremento || f.Nombre.compare(o.Nombre, Qt::CaseInsensitive) == 0 ||
                vieja.campo(f.Nombre))
                return false;
            renombres[o.Nombre] = f.Nombre;
        }
        if (o.AutoIncremento != f.AutoIncremento) return false;
        const auto ancho = [](const DefCampo& x) { return x.Tamano > 0 ? x.Tamano : 255; };
        if (o.Tipo == TipoCampo::Texto && f.Tipo == TipoCampo::Texto && ancho(f) < ancho(o))
            return false;
        // Same declaration, default and rules but for the name and a text's width: rows that
        // predate a field read its default, so that must stay too.
        DefCampo igual = o;
        igual.Nombre = f.Nombre;
        igual.Tamano = f.Tamano;
        if (detalle::sql_campo(igual) != detalle::sql_campo(f)) return false;
        renombrada.Campos[i].Nombre = f.Nombre;
    }
    for (DefIndice& i : renombrada.Indices)
        for (QString& x : i.Campos)
            if (auto r = renombres.find(x); r != renombres.end()) x = r->second;
    const DefIndice* pv = primario_de(renombrada);
    const DefIndice* pn = primario_de(nueva);
    if (static_cast<bool>(pv) != static_cast<bool>(pn) || (pv && !mismo_indice(*pv, *pn)))
        return false;
    // The other indexes: the old ones as they were and in their order, then the new ones.
    std::vector<const DefIndice*> viejos, nuevos;
    for (const DefIndice& i : renombrada.Indices)
        if (!i.Primario) viejos.push_back(&i);
    for (const DefIndice& i : nueva.Indices)
        if (!i.Primario) nuevos.push_back(&i);
    if (nuevos.size() < viejos.size()) return false;
    for (std::size_t i = 0; i < viejos.size(); ++i)
        if (!mismo_indice(*viejos[i], *nuevos[i])) return false;
    if (c.sql_tabla(vieja.Nombre) != sql_crea_tabla(vieja.Nombre, vieja)) return false;

    if (!renombres.empty()) {
        // A pending pass names its fields: it is made before they change names.
        c.aplica_vaciados();
        for (const auto& [a, b] : renombres)
            c.ejecuta(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                          .arg(cita(vieja.Nombre), cita(a), cita(b)));
    }
    Conexion::SinVaciados sv(c);
    DefTabla en_sitio = nueva;
    en_sitio.Campos.resize(k);
    const QString sql = sql_crea_tabla(vieja.Nombre, en_sitio);
    if (sql != c.sql_tabla(vieja.Nombre)) c.reescribe_tabla(vieja.Nombre, sql);
    for (std::size_t i = k; i < nueva.Campos.size(); ++i)
        agrega_a_filas(c, vieja.Nombre, nueva.Campos[i]);
    for (std::size_t i = viejos.size(); i < nuevos.size(); ++i) crea_indice_sql(c, nueva, *nuevos[i]);
    return true;
}

}  // namespace

QStringList BaseDatos::TableDefs() const {
    QStringList r;
    conexion()->aplica_diferidas();  // the list is the file's
    Conexion::SinVaciados sv(*conexion());
    // One read of the catalogue; the virtual tables and their shadow tables are told apart
    // here (a query that pairs every table with every virtual one is quadratic).
    Sentencia s(*conexion(),
                QStringLiteral("SELECT name, upper(substr(sql,1,20)) = 'CREATE VIRTUAL TABLE' FROM "
                               "sqlite_master WHERE type='table' ORDER BY rowid"));
    QStringList virtuales;
    std::vector<QString> tablas;
    while (s.paso()) {
        const QString n = s.texto(0);
        if (s.entero(1) != 0)
            virtuales << n + QLatin1Char('_');
        else if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            tablas.push_back(n);
    }
    for (const QString& t : tablas) {
        bool sombra = false;
        for (const QString& v : virtuales)
            if (t.startsWith(v)) sombra = true;
        if (!sombra) r << t;
    }
    return r;
}

bool BaseDatos::existe_tabla(const QString& nombre) const {
    return static_cast<bool>(conexion()->definicion(nombre));
}

DefTabla BaseDatos::definicion_tabla(const QString& nombre) const {
    return *tabla_existente(*conexion(), nombre);
}

std::shared_ptr<const DefTabla> definicion_compartida(const BaseDatos& bd, const QString& tabla) {
    auto d = bd.conexion()->definicion(tabla, false);
    if (!d) no_existe(tabla);
    return d;
}

std::shared_ptr<const DefTabla> definicion_compartida_si_existe(const BaseDatos& bd, const QString& tabla) {
    return bd.conexion()->definicion(tabla, false);
}

void BaseDatos::crea_tabla(const DefTabla& tabla) {
    comprueba_escritura();
    Conexion& c = *conexion();
    const DefTabla t = ordenada(tabla);
    comprueba_definicion(t);
    if (c.definicion(t.Nombre))
        throw ErrorTarnex(errores::YaExiste,
                          QStringLiteral("La tabla '%1' ya existe").arg(t.Nombre));
    if (c.puede_diferir(t.Nombre)) {
        c.difiere({nullptr, std::make_shared<const DefTabla>(t)});
        return;
    }
    Paso paso(c);
    c.ejecuta(sql_crea_tabla(t.Nombre, t));
    crea_anexos(c, t);
    paso.confirma();
}

void BaseDatos::borra_tabla(const QString& nombre) {
    comprueba_escritura();
    Conexion& c = *conexion();
    auto t = tabla_existente(c, nombre);
    Paso paso(c);
    detalle::borra_indice_busqueda(c, t->Nombre);
    c.ejecuta(QStringLiteral("DROP TABLE ") + cita(t->Nombre));
    paso.confirma();
}

void BaseDatos::renombra_tabla(const QString& nombre, const QString& nuevo) {
    comprueba_escritura();
    Conexion& c = *conexion();
    auto t = tabla_existente(c, nombre);
    if (nuevo.compare(t->Nombre, Qt::CaseInsensitive) != 0 && c.definicion(nuevo))
        throw ErrorTarnex(errores::YaExiste, QStringLiteral("La tabla '%1' ya existe").arg(nuevo));
    DefTabla n = *t;
    n.Nombre = nuevo;
    Paso paso(c);
    const QStringList busqueda = detalle::columnas_indice_busqueda(c, t->Nombre);
    detalle::borra_indice_busqueda(c, t->Nombre);
    // Index and counter names carry the table's name: they are made again under the new one.
    for (const DefIndice& i : t->Indices)
        if (!i.Primario) {
            c.ejecuta(QStringLiteral("DROP INDEX IF EXISTS ") +
                      cita(detalle::nombre_indice_sqlite(t->Nombre, i.Nombre)));
            borra_indice_inicio(c, t->Nombre, i.Nombre);
        }
    for (const DefCampo& f : t->Campos) {
        c.ejecuta(QStringLiteral("DROP TRIGGER IF EXISTS ") +
                  cita(detalle::nombre_disparador_contador(t->Nombre, f.Nombre)));
        c.ejecuta(QStringLiteral("DROP INDEX IF EXISTS ") +
                  cita(detalle::nombre_indice_contador(t->Nombre, f.Nombre)));
    }
    {
        AlterClasico ac(c);
        c.ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(cita(t->Nombre), cita(nuevo)));
    }
    crea_anexos(c, n);
    detalle::crea_indice_busqueda(c, nuevo, busqueda);
    paso.confirma();
}

void BaseDatos::agrega_campo(const QString& tabla, const DefCampo& campo,
                             const QVariant& valor_filas) {
    comprueba_escritura();
    avisa_cambio_campos(*this, tabla);
    Conexion& c = *conexion();
    // Fields added one after another to a table share the pass that empties them.
    Conexion::SinVaciados sv(c);
    auto t = tabla_existente(c, tabla);
    if (t->campo(campo.Nombre))
        throw ErrorTarnex(errores::YaExiste,
                          QStringLiteral("El campo '%1' ya existe en la tabla '%2'")
                              .arg(campo.Nombre, t->Nombre));
    const QString ct = cita(t->Nombre), cc = cita(campo.Nombre);
    if (const Conexion::Diferida* d = c.diferida(t->Nombre)) {
        DefTabla n = *d->nueva;
        n.Campos.push_back(campo);
        c.difiere({d->vieja, std::make_shared<const DefTabla>(ordenada(n))});
        return;
    }
    const bool en_transaccion = c.nivel() > 0;
    Paso paso(c);
    if (sin_filas(c, t->Nombre) && !disparadores_ajenos(c, t->Nombre)) {
        DefTabla n = *t;
        n.Campos.push_back(campo);
        if (en_transaccion && c.puede_diferir(t->Nombre)) {
            c.difiere({t, std::make_shared<const DefTabla>(ordenada(n))});
            paso.confirma();
            return;
        }
        rehace_sin_filas(c, *t, ordenada(n));
    } else if (campo.AutoIncremento) {
        // The rows already there are numbered in their order; later rows by the counter.
        c.ejecuta(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(ct, cc));
        // Rows numbered 1 to n without gaps carry their number already.
        bool sin_huecos = false;
        {
            Sentencia s(c, QStringLiteral("SELECT min(rowid)=1 AND max(rowid)=count(*) FROM %1")
                               .arg(ct));
            sin_huecos = s.paso() && s.entero(0) == 1;
        }
        if (sin_huecos)
            c.ejecuta(QStringLiteral("UPDATE %1 SET %2=rowid").arg(ct, cc));
        else
            c.ejecuta(QStringLiteral("UPDATE %1 SET %2=n.numero FROM (SELECT rowid AS fila, "
                                     "row_number() OVER (ORDER BY rowid) AS numero FROM %1) AS n "
                                     "WHERE %1.rowid=n.fila")
                          .arg(ct, cc));
        crea_contador(c, t->Nombre, campo.Nombre);
    } else {
        agrega_a_filas(c, t->Nombre, campo, valor_filas);
    }
    paso.confirma();
}

void BaseDatos::borra_campo(const QString& tabla, const QString& campo) {
    comprueba_escritura();
    Conexion& c = *conexion();
    auto t = tabla_existente(c, tabla);
    const int p = t->posicion_campo(campo);
    if (p < 0) no_existe(campo);
    for (const DefIndice& i : t->Indices)
        for (const QString& f : i.Campos)
            if (f.compare(campo, Qt::CaseInsensitive) == 0)
                throw ErrorTarnex(3280, QStringLiteral("No se puede eliminar el campo '%1': forma "
                                                       "parte del índice '%2'")
                                            .arg(campo, i.Nombre));
    DefTabla n = *t;
    n.Campos.erase(n.Campos.begin() + p);
    if (n.Campos.empty())
        throw ErrorTarnex(
            errores::ValorNoValido,
            QStringLiteral("No se puede eliminar el único campo de la tabla '%1'").arg(t->Nombre));
    reconstruye_tabla(t->Nombre, n);
}

void BaseDatos::renombra_campo(const QString& tabla, const QString& campo, const QString& nuevo) {
    comprueba_escritura();
    Conexion& c = *conexion();
    auto t = tabla_existente(c, tabla);
    const DefCampo* f = t->campo(campo);
    if (!f) no_existe(campo);
    if (nuevo.compare(f->Nombre, Qt::CaseInsensitive) != 0 && t->campo(nuevo))
        throw ErrorTarnex(
            errores::YaExiste,
            QStringLiteral("El campo '%1' ya existe en la tabla '%2'").arg(nuevo, t->Nombre));
    if (f->Tipo == TipoCampo::Texto) {
        // Its length rule names the field: a rebuild writes it again under the new name.
        DefTabla n = *t;
        n.campo(campo)->Nombre = nuevo;
        for (DefIndice& i : n.Indices)
            for (QString& x : i.Campos)
                if (x.compare(campo, Qt::CaseInsensitive) == 0) x = nuevo;
        reconstruye_tabla(t->Nombre, n, {{nuevo, f->Nombre}});
        return;
    }
    Paso paso(c);
    const bool contador = f->AutoIncremento && f != contador_clave(*t);
    if (contador) {
        c.ejecuta(QStringLiteral("DROP TRIGGER IF EXISTS ") +
                  cita(detalle::nombre_disparador_contador(t->Nombre, f->Nombre)));
        c.ejecuta(QStringLiteral("DROP INDEX IF EXISTS ") +
                  cita(detalle::nombre_indice_contador(t->Nombre, f->Nombre)));
    }
    c.ejecuta(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                  .arg(cita(t->Nombre), cita(f->Nombre), cita(nuevo)));
    if (contador) crea_contador(c, t->Nombre, nuevo);
    paso.confirma();
}

void BaseDatos::modifica_campo(const QString& tabla, const QString& campo, const DefCampo& nuevo) {
    comprueba_escritura();
    auto t = tabla_existente(*conexion(), tabla);
    const int p = t->posicion_campo(campo);
    if (p < 0) no_existe(campo);
    const QString viejo = t->Campos[static_cast<std::size_t>(p)].Nombre;
    DefTabla n = *t;
    n.Campos[static_cast<std::size_t>(p)] = nuevo;
    if (nuevo.Nombre.isEmpty()) n.Campos[static_cast<std::size_t>(p)].Nombre = viejo;
    const QString nombre = n.Campos[static_cast<std::size_t>(p)].Nombre;
    if (nombre.compare(viejo, Qt::CaseInsensitive) != 0) {
        if (t->campo(nombre))
            throw ErrorTarnex(
                errores::YaExiste,
                QStringLiteral("El campo '%1' ya existe en la tabla '%2'").arg(nombre, t->Nombre));
        for (DefIndice& i : n.Indices)
            for (QString& x : i.Campos)
                if (x.compare(viejo, Qt::CaseInsensitive) == 0) x = nombre;
    }
    reconstruye_tabla(t->Nombre, n, {{nombre, viejo}});
}

void BaseDatos::mueve_campo(const QString& tabla, const QString& campo, int posicion) {
    comprueba_escritura();
    auto t = tabla_existente(*conexion(), tabla);
    const int p = t->posicion_campo(campo);
    if (p < 0) no_existe(campo);
    DefTabla n = *t;
    DefCampo f = n.Campos[static_cast<std::size_t>(p)];
    n.Campos.erase(n.Campos.begin() + p);
    const int destino = std::clamp(posicion, 0, static_cast<int>(n.Campos.size()));
    n.Campos.insert(n.Campos.begin() + destino, f);
    if (destino == p) return;
    reconstruye_tabla(t->Nombre, n);
}

void BaseDatos::crea_indice(const QString& tabla, const DefIndice& indice) {
    comprueba_escritura();
    Conexion& c = *conexion();
    auto t = tabla_existente(c, tabla);
    if (t->indice(indice.Nombre))
        throw ErrorTarnex(errores::YaExiste,
                          QStringLiteral("El índice '%1' ya existe en la tabla '%2'")
                              .arg(indice.Nombre, t->Nombre));
    DefTabla n = *t;
    n.Indices.push_back(indice);
    n = ordenada(std::move(n));
    comprueba_definicion(n);
    if (indice.Primario) {
        // A primary key belongs to the table's own definition: the table is rebuilt with it.
        reconstruye_tabla(t->Nombre, n);
        return;
    }
    if (const Conexion::Diferida* d = c.diferida(t->Nombre)) {
        c.difiere({d->vieja, std::make_shared<const DefTabla>(std::move(n))});
        return;
    }
    Paso paso(c);
    crea_indice_sql(c, n, indice);
    paso.confirma();
}

void BaseDatos::borra_indice(const QString& tabla, const QString& indice) {
    comprueba_escritura();
    Conexion& c = *conexion();
    auto t = tabla_existente(c, tabla);
    const int p = t->posicion_indice(indice);
    if (p < 0) no_existe(indice);
    const DefIndice& i = t->Indices[static_cast<std::size_t>(p)];
    if (i.Primario) {
        DefTabla n = *t;
        n.Indices.erase(n.Indices.begin() + p);
        reconstruye_tabla(t->Nombre, n);
        return;
    }
    Paso paso(c);
    borra_indice_inicio(c, t->Nombre, i.Nombre);
    c.ejecuta(QStringLiteral("DROP INDEX ") +
              cita(detalle::nombre_indice_sqlite(t->Nombre, i.Nombre)));
    paso.confirma();
}

void BaseDatos::reconstruye_tabla(const QString& tabla, const DefTabla& nueva_def,
                                  const std::map<QString, QString>& origen) {
    comprueba_escritura();
    avisa_cambio_campos(*this, tabla);
    Conexion& c = *conexion();
    auto vieja = tabla_existente(c, tabla);
    DefTabla nueva = ordenada(nueva_def);
    nueva.Nombre = vieja->Nombre;
    comprueba_definicion(nueva);
    const QString temporal = vieja->Nombre + QStringLiteral("__reconstruccion");
    const DefCampo* alias = contador_clave(nueva);

    QStringList destino, expresiones;
    if (!alias) {
        destino << QStringLiteral("rowid");  // keeps the rows' identities (bookmarks)
        expresiones << QStringLiteral("rowid");
    }
    for (const DefCampo& f : nueva.Campos) {
        QString desde = f.Nombre;
        for (const auto& [a, b] : origen)
            if (a.compare(f.Nombre, Qt::CaseInsensitive) == 0) desde = b;
        const DefCampo* o = desde.isEmpty() ? nullptr : vieja->campo(desde);
        destino << cita(f.Nombre);
        if (!o) {
            expresiones << (f.Tipo == TipoCampo::SiNo ? QStringLiteral("0")
                                                      : QStringLiteral("NULL"));
        } else if (o->Tipo == f.Tipo || (f.AutoIncremento && o->Tipo == TipoCampo::Largo)) {
            expresiones << cita(
                o->Nombre);  // a text too long for its new size fails its length rule
        } else {
            expresiones << QStringLiteral("tarnex_convierte(%1,%2,%3,%4)")
                               .arg(cita(o->Nombre))
                               .arg(static_cast<int>(f.Tipo))
                               .arg(f.Tamano)
                               .arg(detalle::literal_predeterminado(f.Nombre, TipoCampo::Memo));
        }
    }

    // A table whose definition waits in memory has no rows and no search index.
    if (const Conexion::Diferida* d = c.diferida(vieja->Nombre)) {
        c.difiere({d->vieja, std::make_shared<const DefTabla>(std::move(nueva))});
        return;
    }
    // The search index follows its columns under their new names; dropping the table drops
    // its triggers, so it is made again unless the table changed in place under the same names.
    QStringList busqueda;
    {
        Conexion::SinVaciados sv(c);  // the schema only
        busqueda = detalle::columnas_indice_busqueda(c, vieja->Nombre);
    }
    const bool en_transaccion = c.nivel() > 0;
    QStringList busqueda_nueva;
    for (const QString& col : busqueda)
        for (const DefCampo& f : nueva.Campos) {
            QString desde = f.Nombre;
            for (const auto& [a, b] : origen)
                if (a.compare(f.Nombre, Qt::CaseInsensitive) == 0) desde = b;
            if (desde.compare(col, Qt::CaseInsensitive) == 0) busqueda_nueva << f.Nombre;
        }
    Paso paso(c);
    if (sin_filas(c, vieja->Nombre)) {
        if (en_transaccion && busqueda.isEmpty() && !disparadores_ajenos(c, vieja->Nombre) &&
            c.puede_diferir(vieja->Nombre)) {
            c.difiere({vieja, std::make_shared<const DefTabla>(nueva)});
            paso.confirma();
            return;
        }
        detalle::borra_indice_busqueda(c, vieja->Nombre);
        rehace_sin_filas(c, *vieja, nueva);
        detalle::crea_indice_busqueda(c, nueva.Nombre, busqueda_nueva);
        paso.confirma();
        return;
    }
    if (cambia_en_sitio(c, *vieja, nueva, origen)) {
        if (busqueda_nueva != busqueda) detalle::crea_indice_busqueda(c, nueva.Nombre, busqueda_nueva);
        paso.confirma();
        return;
    }
    detalle::borra_indice_busqueda(c, vieja->Nombre);
    AlterClasico ac(c);
    const long antes = cuenta_filas(c, vieja->Nombre);
    c.ejecuta(QStringLiteral("DROP TABLE IF EXISTS ") + cita(temporal));
    c.ejecuta(sql_crea_tabla(temporal, nueva));
    c.ejecuta(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                  .arg(cita(temporal), destino.join(QLatin1Char(',')),
                       expresiones.join(QLatin1Char(',')), cita(vieja->Nombre)));
    if (cuenta_filas(c, temporal) != antes)
        throw ErrorTarnex(
            errores::ErrorBaseDatos,
            QStringLiteral("La tabla '%1' no se ha podido rehacer con todas sus filas")
                .arg(vieja->Nombre));
    c.ejecuta(QStringLiteral("DROP TABLE ") + cita(vieja->Nombre));
    c.ejecuta(
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(cita(temporal), cita(vieja->Nombre)));
    crea_anexos(c, nueva);
    detalle::crea_indice_busqueda(c, nueva.Nombre, busqueda_nueva);
    paso.confirma();
}

int BaseDatos::indexa_contadores() {
    comprueba_escritura();
    Conexion& c = *conexion();
    // Table and field come from the file's own counters: "<table>.<field>.autonumero".
    std::vector<std::pair<QString, QString>> contadores;
    {
        Sentencia s(c, QStringLiteral("SELECT tbl_name, name FROM sqlite_master "
                                      "WHERE type='trigger' AND name LIKE '%.autonumero'"));
        const QString sufijo = QStringLiteral(".autonumero");
        while (s.paso()) {
            const QString tabla = s.texto(0);
            const QString nombre = s.texto(1);
            const QString prefijo = tabla + QLatin1Char('.');
            if (!nombre.startsWith(prefijo) || !nombre.endsWith(sufijo)) continue;
            contadores.emplace_back(
                tabla, nombre.mid(prefijo.size(), nombre.size() - prefijo.size() - sufijo.size()));
        }
    }
    int n = 0;
    Paso paso(c);
    for (const auto& [tabla, campo] : contadores) {
        const QString indice = detalle::nombre_indice_contador(tabla, campo);
        Sentencia existe(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?1"));
        existe.enlaza(1, indice);
        if (existe.paso()) continue;
        c.ejecuta(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                      .arg(cita(indice), cita(tabla), cita(campo)));
        ++n;
    }
    paso.confirma();
    return n;
}

namespace {
thread_local AvisoCambioCampos* aviso_cambio_campos = nullptr;
thread_local bool avisando_cambio_campos = false;
}  // namespace

AvisoCambioCampos::AvisoCambioCampos(std::function<void(BaseDatos&, const QString&)> aviso)
    : aviso_(std::move(aviso)), anterior_(aviso_cambio_campos) {
    aviso_cambio_campos = this;
}

AvisoCambioCampos::~AvisoCambioCampos() { aviso_cambio_campos = anterior_; }

void avisa_cambio_campos(BaseDatos& bd, const QString& tabla) {
    if (!aviso_cambio_campos || !aviso_cambio_campos->aviso_ || avisando_cambio_campos) return;
    avisando_cambio_campos = true;
    try {
        aviso_cambio_campos->aviso_(bd, tabla);
    } catch (...) {
        avisando_cambio_campos = false;
        throw;
    }
    avisando_cambio_campos = false;
}

}  // namespace tarnex
