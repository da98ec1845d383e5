#include "core/platform/LibroSalidasInterno.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/Recordset.h"

#include <QDir>
#include <QFileInfo>

// Who a company file is: its incarnation, kept in the file ([Encarnacion Empresa]) and mapped by
// the ledger to the file's name in the folder and to its last sequence. A copy carries the
// incarnation with it; it cannot carry the ledger's record of which name holds it.

namespace tarnex {

using namespace libro;

namespace {

struct Conocida {
    bool hay = false;
    QString identidad, fichero, estado;
    qint64 ultima = 0;
};

Conocida conocida(BaseDatos& bd, const QString& encarnacion) {
    Conocida k;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Identidad, Fichero, Estado, UltimaSecuencia FROM libro.Encarnaciones WHERE "
                                              "Encarnacion = ?"),
                               TipoRecordset::Dinamico, {encarnacion});
    if (rs->Eof()) return k;
    k.hay = true;
    k.identidad = rs->valor(0).toString();
    k.fichero = rs->valor(1).toString();
    k.estado = rs->valor(2).toString();
    k.ultima = rs->valor(3).toLongLong();
    return k;
}

// Whether the company file named `nombre` beside `bd` holds incarnation `x` now.
bool fichero_tiene(BaseDatos& bd, const QString& nombre, const QString& x) {
    const QString ruta = QFileInfo(bd.Name()).absoluteDir().absoluteFilePath(nombre);
    if (QFileInfo(ruta).absoluteFilePath().compare(QFileInfo(bd.Name()).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return false;
    const QString real = ruta_base_datos(ruta);
    if (!QFileInfo(real).isFile()) return false;
    try {
        auto otra = BaseDatos::abre(real, true);
        if (!otra->existe_tabla(QString::fromLatin1(TablaEncarnacion))) return false;
        return otra->valor_consulta(QStringLiteral("SELECT [Encarnacion] FROM [Encarnacion Empresa] LIMIT 1")).toString().trimmed() == x;
    } catch (const std::exception&) {
        // A file that cannot be read now (held, damaged) is taken as holding it: the copy is the
        // safe reading (nothing of the other is written into this one).
        return true;
    }
}

void escribe_encarnacion(BaseDatos& bd, const QString& x, qint64 secuencia) {
    bd.Execute(QStringLiteral("DELETE FROM [Encarnacion Empresa]"));
    if (bd.definicion_tabla(QString::fromLatin1(TablaEncarnacion)).posicion_campo(QStringLiteral("Conciliada")) >= 0)
        bd.Execute(QStringLiteral("INSERT INTO [Encarnacion Empresa] ([Encarnacion], [Secuencia], [Conciliada], [Fecha]) VALUES (?, ?, ?, "
                                  "?)"),
                   {x, secuencia, secuencia, ahora()});
    else
        bd.Execute(QStringLiteral("INSERT INTO [Encarnacion Empresa] ([Encarnacion], [Secuencia], [Fecha]) VALUES (?, ?, ?)"),
                   {x, secuencia, ahora()});
}

void registra(BaseDatos& bd, const QString& x, const IdentidadFichero& id, const QString& nombre, const QString& origen,
              const QString& de = {}, const QString& identidad_de = {}) {
    bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Encarnaciones (Encarnacion, Identidad, Emisor, Fichero, UltimaSecuencia, "
                              "Estado, Origen, De, IdentidadDe, Avisada, Fecha) VALUES (?, ?, ?, ?, ?, 'Viva', ?, ?, ?, ?, ?)"),
               {x, id.identidad, id.emisor, nombre, id.secuencia, origen, de, identidad_de, de.isEmpty() && origen != QLatin1String("Ajena"),
                ahora()});
}

void da_identidad(BaseDatos& bd, IdentidadFichero& id, const QString& nueva) {
    if (bd.definicion_tabla(QStringLiteral("Datos Empresa")).posicion_campo(QStringLiteral("IdentidadEmpresa")) < 0) return;
    bd.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [IdentidadEmpresa] = ?"), {nueva});
    id.identidad = nueva;
}

// Whether the file holds anything an agency or another file of its issuer may hold: records,
// signed messages, numbers held.
bool con_salidas(BaseDatos& bd) {
    for (const char* t : {"Registros VeriFactu", "ColaTbai", "Numeros Declarados"}) {
        const QString tabla = QString::fromLatin1(t);
        if (bd.existe_tabla(tabla) &&
            !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(cita_identificador(tabla))).isNull())
            return true;
    }
    return false;
}

QString instalacion_libro(BaseDatos& bd) {
    return bd.valor_consulta(QStringLiteral("SELECT Valor FROM libro.Libro WHERE Clave = 'instalacion'")).toString();
}

// A copy made by hand inherits the original's records and messages still to go: the original
// sends them, never this copy.
void aparta_heredados(BaseDatos& bd, const QString& original) {
    if (bd.existe_tabla(Registros))
        bd.Execute(QStringLiteral("UPDATE [Registros VeriFactu] SET Estado = 'Heredado', Descripcion = ? WHERE Estado IN ('Pendiente', "
                                  "'Enviando')"),
                   {QStringLiteral("Registro heredado de la empresa %1, de la que este fichero es una copia hecha a mano: lo envía "
                                   "aquella")
                        .arg(original)});
    if (bd.existe_tabla(QStringLiteral("ColaTbai")))
        bd.Execute(QStringLiteral("UPDATE ColaTbai SET Estado = 'Heredado' WHERE Estado NOT IN ('Aceptado', 'Rechazado', 'Anulada', "
                                  "'Heredado')"));
}

// A file from elsewhere: the AEAT is owed a question about each of its VERI*FACTU chains, and
// meanwhile its issuer's series give no number (numeracion_retenida).
void debe_preguntas(BaseDatos& bd, const IdentidadFichero& id, const QString& nombre) {
    if (!bd.existe_tabla(Registros)) return;
    bd.Execute(QStringLiteral("INSERT OR IGNORE INTO libro.Debidas (Encarnacion, Cadena, Emisor, Huella, Instalacion, Identidad, "
                              "Secuencia, Fichero, Fecha) SELECT ?, r.Cadena, substr(r.Cadena, 1, instr(r.Cadena, '|') - 1), "
                              "upper(trim(r.Huella)), substr(r.Cadena, instr(r.Cadena, '|') + 1), ?, ?, ?, ? FROM [Registros "
                              "VeriFactu] r WHERE r.Huella IS NOT NULL AND r.Orden = (SELECT MAX(x.Orden) FROM [Registros "
                              "VeriFactu] x WHERE x.Cadena = r.Cadena)"),
               {id.encarnacion, id.identidad, id.secuencia, nombre, ahora()});
}

// Tells the file apart, and registers what it is.
Reconocimiento reconoce_en(Libro& libro, IdentidadFichero& id) {
    BaseDatos& bd = libro.bd();
    const QString nombre = libro.nombre();
    Reconocimiento r;
    r.secuencia_fichero = id.secuencia;
    const auto nueva = [&](const QString& origen, CasoFichero caso, const QString& de = {}, const QString& identidad_de = {}) {
        if (id.identidad.isEmpty()) da_identidad(bd, id, identidad_nueva());
        id.encarnacion = identidad_nueva();
        id.secuencia = id.conciliada = 0;
        escribe_encarnacion(bd, id.encarnacion, 0);
        registra(bd, id.encarnacion, id, nombre, origen, de, identidad_de);
        aprende_numeros(bd, QStringLiteral("main."), true, id, nombre, instalacion_libro(bd));
        r.caso = caso;
        r.encarnacion = id.encarnacion;
        r.original = de;
        r.identidad_anterior = identidad_de;
        r.avisar = caso == CasoFichero::Copia || caso == CasoFichero::Ajeno;
    };
    // The name the ledger knows holds the company: this file is a copy of it, and becomes a
    // company of its own.
    const auto copia = [&](const QString& de) {
        const QString anterior = id.identidad;
        id.identidad.clear();
        nueva(QStringLiteral("Copia"), CasoFichero::Copia, de, anterior);
        aparta_heredados(bd, de);
    };
    const auto ajena = [&] {
        nueva(QStringLiteral("Ajena"), CasoFichero::Ajeno);
        debe_preguntas(bd, id, nombre);
    };
    if (id.encarnacion.isEmpty()) {
        if (id.identidad.isEmpty() && !id.emisor.isEmpty() && !con_salidas(bd)) {
            // A copy of the company of this name, of its issuer, made before anything left it (it
            // kept no identity yet), put back where that one was: that company's older state.
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT Encarnacion, Identidad, UltimaSecuencia FROM libro.Encarnaciones WHERE "
                                                      "Fichero = ? AND Emisor = ? AND Estado = 'Viva' ORDER BY Fecha DESC LIMIT 1"),
                                       TipoRecordset::Dinamico, {nombre, id.emisor});
            if (!rs->Eof()) {
                const QString x = rs->valor(0).toString(), identidad = rs->valor(1).toString();
                const qint64 ultima = rs->valor(2).toLongLong();
                rs.reset();
                if (!fichero_tiene(bd, nombre, x)) {
                    da_identidad(bd, id, identidad);
                    id.encarnacion = x;
                    id.secuencia = id.conciliada = 0;
                    escribe_encarnacion(bd, x, 0);
                    r.encarnacion = x;
                    r.secuencia_libro = ultima;
                    r.caso = ultima > 0 ? CasoFichero::Devuelto : CasoFichero::Conocido;
                    return r;
                }
            }
        }
        if (id.identidad.isEmpty()) {
            if (con_salidas(bd)) ajena();
            else nueva(QStringLiteral("Nueva"), CasoFichero::Nuevo);
            return r;
        }
        // Given to the file of this name when the ledger was made, before the file could keep it.
        const QString dada = bd.valor_consulta(QStringLiteral("SELECT Encarnacion FROM libro.Encarnaciones WHERE Fichero = ? "
                                                              "AND Identidad = ? AND Estado = 'Pendiente'"),
                                               {nombre, id.identidad})
                                 .toString();
        if (!dada.isEmpty()) {
            id.encarnacion = dada;
            escribe_encarnacion(bd, dada, id.secuencia);
            id.conciliada = id.secuencia;
            bd.Execute(QStringLiteral("UPDATE libro.Encarnaciones SET Estado = 'Viva', UltimaSecuencia = ? WHERE Encarnacion = ?"),
                       {id.secuencia, dada});
            r.encarnacion = dada;
            r.caso = CasoFichero::Nuevo;
            return r;
        }
        // A file of an earlier version whose company the ledger knows: put back (over its own
        // name), a copy (the name the ledger knows holds the company), or moved.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT Encarnacion, Fichero, UltimaSecuencia FROM libro.Encarnaciones WHERE "
                                                  "Identidad = ? AND Estado IN ('Viva', 'Pendiente') ORDER BY Fichero = ? DESC "
                                                  "LIMIT 1"),
                                   TipoRecordset::Dinamico, {id.identidad, nombre});
        if (rs->Eof()) {
            rs.reset();
            if (con_salidas(bd)) ajena();
            else nueva(QStringLiteral("Nueva"), CasoFichero::Nuevo);
            return r;
        }
        const QString x = rs->valor(0).toString(), suyo = rs->valor(1).toString();
        const qint64 ultima = rs->valor(2).toLongLong();
        rs.reset();
        if (suyo.compare(nombre, Qt::CaseInsensitive) != 0 &&
            QFileInfo(QFileInfo(bd.Name()).absoluteDir().absoluteFilePath(suyo)).exists()) {
            copia(suyo);
            return r;
        }
        id.encarnacion = x;
        id.secuencia = id.conciliada = 0;
        escribe_encarnacion(bd, x, 0);
        bd.Execute(QStringLiteral("UPDATE libro.Encarnaciones SET Fichero = ?, Estado = 'Viva' WHERE Encarnacion = ?"), {nombre, x});
        r.encarnacion = x;
        r.secuencia_libro = ultima;
        r.original = suyo;
        // A file of before the ledger is an older state of its company whatever the ledger wrote
        // since: it is reconciled with what the ledger holds of it.
        r.caso = suyo.compare(nombre, Qt::CaseInsensitive) != 0 && ultima == 0 ? CasoFichero::Movido : CasoFichero::Devuelto;
        return r;
    }
    r.encarnacion = id.encarnacion;
    Conocida k = conocida(bd, id.encarnacion);
    if (!k.hay) {
        // Kept as it is: its sequences are its own, and the ledger knows them from now on.
        registra(bd, id.encarnacion, id, nombre, QStringLiteral("Ajena"));
        aprende_numeros(bd, QStringLiteral("main."), true, id, nombre, instalacion_libro(bd));
        debe_preguntas(bd, id, nombre);
        r.caso = CasoFichero::Ajeno;
        r.avisar = true;
        r.secuencia_libro = id.secuencia;
        return r;
    }
    r.secuencia_libro = k.ultima;
    if (k.fichero.compare(nombre, Qt::CaseInsensitive) != 0) {
        if (k.estado != QLatin1String("Eliminada") && fichero_tiene(bd, k.fichero, id.encarnacion)) {
            copia(k.fichero);
            return r;
        }
        r.original = k.fichero;
        bd.Execute(QStringLiteral("UPDATE libro.Encarnaciones SET Fichero = ?, Estado = 'Viva' WHERE Encarnacion = ?"),
                   {nombre, id.encarnacion});
        r.caso = CasoFichero::Movido;
    } else if (k.estado == QLatin1String("Eliminada")) {
        // A deleted company's file put back in its place: its incarnation lives again.
        bd.Execute(QStringLiteral("UPDATE libro.Encarnaciones SET Estado = 'Viva' WHERE Encarnacion = ?"), {id.encarnacion});
    }
    if (id.secuencia < k.ultima || id.conciliada < id.secuencia) {
        r.caso = CasoFichero::Devuelto;
    } else if (id.secuencia > k.ultima) {
        // The file wrote what the ledger lacks (an older ledger put back): the ledger follows it.
        bd.Execute(QStringLiteral("UPDATE libro.Encarnaciones SET UltimaSecuencia = ? WHERE Encarnacion = ?"),
                   {id.secuencia, id.encarnacion});
        if (r.caso == CasoFichero::Conocido) r.caso = CasoFichero::Adelantado;
    }
    // Told apart at a write before its opening could tell it.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Avisada, Origen, De, IdentidadDe FROM libro.Encarnaciones WHERE Encarnacion = ?"),
                               TipoRecordset::Dinamico, {id.encarnacion});
    if (!rs->Eof() && !rs->valor(0).toBool()) {
        r.avisar = true;
        const QString origen = rs->valor(1).toString();
        r.original = rs->valor(2).toString();
        r.identidad_anterior = rs->valor(3).toString();
        if (r.caso == CasoFichero::Conocido)
            r.caso = origen == QLatin1String("Copia") ? CasoFichero::Copia : origen == QLatin1String("Ajena") ? CasoFichero::Ajeno : r.caso;
    }
    return r;
}

}  // namespace

namespace libro {

void reconoce_en_escritura(Libro& libro, IdentidadFichero& id) { reconoce_en(libro, id); }

void aprende_numeros(BaseDatos& bd, const QString& origen, bool al_libro, const IdentidadFichero& id, const QString& nombre,
                     const QString& instalacion) {
    if (id.emisor.isEmpty()) return;
    const QString alias = origen.left(origen.size() - 1);
    // The definitions of the attached file, read through its own schema.
    const auto columnas = [&](const QString& tabla) {
        QStringList r;
        bd.recorre_consulta(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tabla, alias},
                            [&](std::vector<QVariant>& f) { r << f[0].toString(); });
        return r;
    };
    QStringList tablas = nombres_documentos([](const ClaseDocumento& c) { return c.serie_emitida; });
    for (QString& t : tablas) t = QStringLiteral("Cabecera ") + t;
    tablas << QStringLiteral("Numeros Declarados");
    const QString dia = QStringLiteral("substr(x.[Fecha], 9, 2) || '-' || substr(x.[Fecha], 6, 2) || '-' || substr(x.[Fecha], 1, 4)");
    for (const QString& t : tablas) {
        const QStringList c = columnas(t);
        if (!c.contains(QStringLiteral("SerieE"), Qt::CaseInsensitive) || !c.contains(QStringLiteral("NumeroE"), Qt::CaseInsensitive) ||
            !c.contains(QStringLiteral("Fecha"), Qt::CaseInsensitive))
            continue;
        // The highest of each series and year, with the date of that one (SQLite takes the bare
        // columns from the row of the MAX).
        const QString de = QStringLiteral("SELECT ?, x.[SerieE], CAST(substr(x.[Fecha], 1, 4) AS INTEGER), MAX(x.[NumeroE]), NULL, %3, "
                                          "'Fichero', ?, ?, ?, ?, ? FROM %2%1 x WHERE COALESCE(x.[SerieE], '') <> '' AND x.[NumeroE] > "
                                          "0 AND x.[Fecha] IS NOT NULL GROUP BY x.[SerieE], substr(x.[Fecha], 1, 4)")
                               .arg(cita_identificador(t), origen, dia);
        const QVariantList p{id.emisor, instalacion, id.identidad, id.encarnacion, id.secuencia, nombre};
        if (al_libro)
            bd.Execute(QStringLiteral("INSERT INTO libro.Numeros (Emisor, Serie, Anio, Numero, NumSerie, Fecha, Origen, Instalacion, "
                                      "Identidad, Encarnacion, Secuencia, Fichero) ") + de, p);
        else
            bd.Execute(QStringLiteral("INSERT INTO Numeros (Emisor, Serie, Anio, Numero, NumSerie, Fecha, Origen, Instalacion, "
                                      "Identidad, Encarnacion, Secuencia, Fichero) ") + de, p);
    }
    if (al_libro)
        bd.Execute(QStringLiteral("UPDATE libro.Numeros SET NumSerie = Serie || ' - ' || Numero WHERE NumSerie IS NULL"));
    else
        bd.Execute(QStringLiteral("UPDATE Numeros SET NumSerie = Serie || ' - ' || Numero WHERE NumSerie IS NULL"));
}

}  // namespace libro

Reconocimiento reconoce_fichero(Libro& libro) {
    if (!libro.activo()) return {};
    return reconoce_en(libro, libro.id_);
}

void marca_avisado(Libro& libro) {
    if (!libro.activo()) return;
    libro.bd().Execute(QStringLiteral("UPDATE libro.Encarnaciones SET Avisada = 1 WHERE Encarnacion = ?"), {libro.fichero().encarnacion});
}

QString texto_reconocimiento(const Reconocimiento& r, const QString& nombre) {
    switch (r.caso) {
        case CasoFichero::Copia:
            return QStringLiteral("El fichero %1 es una copia hecha a mano de la empresa %2 (el fichero %2 sigue en la carpeta). "
                                  "Desde ahora es una empresa propia: lo que haga en ella no pasa a la otra ni lo de la otra "
                                  "a ella. Los registros de VERI*FACTU y los mensajes de TicketBAI que heredó son de la empresa "
                                  "%2 y los envía ella: desde esta copia no se envían. No lleve al banco los recibos que "
                                  "heredó: son de la empresa %2.")
                .arg(nombre, r.original);
        case CasoFichero::Movido:
            return {};
        case CasoFichero::Ajeno:
            return QStringLiteral("El fichero %1 viene de otra carpeta o de otro equipo: lo que su empresa declaró o llevó al "
                                  "banco desde allí no consta en esta carpeta.")
                .arg(nombre);
        default:
            return {};
    }
}

}  // namespace tarnex
