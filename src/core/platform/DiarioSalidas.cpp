#include "core/platform/DiarioSalidas.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace tarnex {

namespace {

const QString Registros = QStringLiteral("Registros VeriFactu");
const QString Marcas = QStringLiteral("Traspasos Empresa Nueva");
const QString Alias = QStringLiteral("empresa_salidas");

QString nombre_empresa(const QString& ruta) { return QFileInfo(ruta).fileName().toUpper(); }

// The columns of the records' table of `empresa`, each one in the store too (a column added to the
// company's table later is added to the store's, untyped, so that values go back as they came).
QStringList columnas_registros(BaseDatos& diario, BaseDatos& empresa) {
    QStringList r;
    for (const DefCampo& c : empresa.definicion_tabla(Registros).Campos) r << c.Nombre;
    QSet<QString> tiene;
    for (const DefCampo& c : diario.definicion_tabla(QStringLiteral("Registros")).Campos) tiene.insert(c.Nombre.toLower());
    for (const QString& c : r)
        if (!tiene.contains(c.toLower()))
            diario.Execute(QStringLiteral("ALTER TABLE Registros ADD COLUMN %1").arg(cita_identificador(c)));
    return r;
}

// A series' numbers year by year («F27 - 12» taken apart, its issuer from the chain's key), so that
// its highest of a year is one probe at any size.
const QString EmisorSalido = QStringLiteral("substr(Cadena, 1, instr(Cadena, '|') - 1)");
const QString SerieSalida = QStringLiteral("substr(NumSerieFactura, 1, instr(NumSerieFactura, ' - ') - 1)");
const QString AnioSalido = QStringLiteral("substr(FechaExpedicionFactura, 7, 4)");
const QString NumeroSalido = QStringLiteral("CAST(substr(NumSerieFactura, instr(NumSerieFactura, ' - ') + 3) AS INTEGER)");

bool tiene_numeros(BaseDatos& diario) {
    const DefTabla d = diario.definicion_tabla(QStringLiteral("Registros"));
    return d.posicion_campo(QStringLiteral("NumSerieFactura")) >= 0 &&
           d.posicion_campo(QStringLiteral("FechaExpedicionFactura")) >= 0 && d.posicion_campo(QStringLiteral("Huella")) >= 0;
}

void indice_numeros(BaseDatos& diario) {
    if (!tiene_numeros(diario)) return;
    diario.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS RegistrosNumero ON Registros (%1, %2, %3, %4)")
                       .arg(EmisorSalido, SerieSalida, AnioSalido, NumeroSalido));
}

QString lista(const QStringList& columnas, const QString& prefijo = {}) {
    QStringList l;
    for (const QString& c : columnas) l << prefijo + cita_identificador(c);
    return l.join(QStringLiteral(", "));
}

}  // namespace

QString ruta_diario_salidas(const QString& empresa) {
    return QFileInfo(ruta_programa(empresa)).absolutePath() + QStringLiteral("/cnfg/Salidas.db");
}

std::shared_ptr<BaseDatos> abre_diario_salidas(const QString& empresa) {
    const QString f = ruta_diario_salidas(empresa);
    std::shared_ptr<BaseDatos> bd;
    if (!QFileInfo::exists(f)) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        try {
            bd = BaseDatos::crea(f);
        } catch (const std::exception&) {
            // Made meanwhile by another copy of the program.
        }
    }
    if (!bd) bd = BaseDatos::abre(f);
    bd->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Registros (Empresa VARCHAR(255) NOT NULL COLLATE NOCASE, "
                               "Cadena, Orden)"));
    bd->Execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS RegistrosOrden ON Registros (Empresa, Cadena, Orden)"));
    bd->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Traspasos (Empresa VARCHAR(255) NOT NULL COLLATE NOCASE, "
                               "Tabla VARCHAR(50) NOT NULL COLLATE NOCASE, Numero INTEGER NOT NULL, Nuevo INTEGER, "
                               "Destino VARCHAR(255) NOT NULL COLLATE NOCASE, Nombre VARCHAR(255), Fecha DATETIME, "
                               "Parcial BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY (Empresa, Tabla, Numero, Destino))"));
    return bd;
}

void anota_salidas(BaseDatos& empresa, bool completo) { anota_salidas(empresa.Name(), completo); }

void anota_registro_salido(const QString& ruta, const QString& cadena) { anota_salidas(ruta, false, cadena); }

void anota_salidas(const QString& ruta, bool completo, const QString& cadena) {
    try {
        if (!QFileInfo::exists(ruta)) return;
        auto propia = BaseDatos::abre(ruta, true);
        const bool registros = propia->existe_tabla(Registros);
        const bool marcas = propia->existe_tabla(Marcas);
        if (!registros && !marcas) return;
        auto diario = abre_diario_salidas(ruta);
        const QString nombre = nombre_empresa(ruta);
        const QStringList columnas = registros ? columnas_registros(*diario, *propia) : QStringList();
        if (registros) indice_numeros(*diario);
        const bool parcial = marcas && propia->definicion_tabla(Marcas).posicion_campo(QStringLiteral("Parcial")) >= 0;
        propia.reset();
        diario->adjunta(ruta, Alias);
        struct Suelta {
            BaseDatos& bd;
            ~Suelta() {
                try {
                    bd.desadjunta(Alias);
                } catch (const std::exception&) {
                }
            }
        } suelta{*diario};
        // Statement by statement, each in its own: a transaction would hold the company file for
        // writing as well (a restore holds it already), and each statement only adds what is missing.
        if (registros) {
            const QString inserta = QStringLiteral("INSERT OR IGNORE INTO Registros (Empresa, %1) SELECT ?, %1 FROM %2.%3 ")
                                        .arg(lista(columnas), Alias, cita_identificador(Registros));
            if (completo) {
                diario->Execute(inserta, {nombre});
                // The file's later state of a record the store has (sent, accepted) replaces the
                // store's: the file is the one the sender wrote.
                QStringList sets;
                for (const QString& c : columnas) sets << cita_identificador(c);
                diario->Execute(QStringLiteral("UPDATE Registros SET (%1) = (SELECT %2 FROM %3.%4 r WHERE r.Cadena = "
                                               "Registros.Cadena AND r.Orden = Registros.Orden) WHERE Empresa = ? AND "
                                               "EXISTS (SELECT 1 FROM %3.%4 r WHERE r.Cadena = Registros.Cadena AND "
                                               "r.Orden = Registros.Orden AND r.Huella IS Registros.Huella AND (r.hash IS "
                                               "NOT Registros.hash OR r.Estado IS NOT Registros.Estado))")
                                    .arg(sets.join(QStringLiteral(", ")), lista(columnas, QStringLiteral("r.")), Alias,
                                         cita_identificador(Registros)),
                                {nombre});
            } else {
                // Past the last record known of each chain, through the file's index on its order.
                QStringList cadenas;
                if (!cadena.isEmpty())
                    cadenas << cadena;
                else
                    cadenas = cadenas_de_registros(*diario, Alias + QLatin1Char('.') + cita_identificador(Registros));
                for (const QString& c : cadenas) {
                    const qint64 ultimo =
                        diario->valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM Registros WHERE Empresa = ? "
                                                              "AND Cadena = ?"),
                                               {nombre, c})
                            .toLongLong();
                    diario->Execute(inserta + QStringLiteral("WHERE Cadena = ? AND Orden > ?"), {nombre, c, ultimo});
                }
            }
        }
        if (marcas && cadena.isEmpty())
            diario->Execute(QStringLiteral("INSERT OR IGNORE INTO Traspasos (Empresa, Tabla, Numero, Nuevo, Destino, Nombre, "
                                           "Fecha, Parcial) SELECT ?, [Tabla], [Numero], [Nuevo], [Empresa], [Nombre], "
                                           "[Fecha], %1 FROM %2.%3 WHERE [Cerrojo] IS NULL")
                                .arg(parcial ? QStringLiteral("COALESCE([Parcial], 0)") : QStringLiteral("0"), Alias,
                                     cita_identificador(Marcas)),
                            {nombre});
    } catch (const std::exception&) {
        // The company's own record stands: its next opening writes what was missed.
    }
}

QStringList cadenas_de_registros(BaseDatos& bd, const QString& tabla, const QString& empresa) {
    QStringList r;
    const QString sql = QStringLiteral("SELECT Cadena FROM %1 WHERE %2Cadena > ? ORDER BY %3Cadena LIMIT 1")
                            .arg(tabla, empresa.isEmpty() ? QString() : QStringLiteral("Empresa = ? AND "),
                                 empresa.isEmpty() ? QString() : QStringLiteral("Empresa, "));
    QString ultima;
    for (;;) {
        const QVariant v = bd.valor_consulta(sql, empresa.isEmpty() ? QVariantList{ultima} : QVariantList{empresa, ultima});
        if (v.isNull()) return r;
        ultima = v.toString();
        r << ultima;
    }
}

std::vector<RegistroSalido> registros_salidos_desde(const QString& empresa, const QDateTime& desde) {
    std::vector<RegistroSalido> r;
    try {
        if (!QFileInfo::exists(ruta_diario_salidas(empresa))) return r;
        auto diario = abre_diario_salidas(empresa);
        if (diario->definicion_tabla(QStringLiteral("Registros")).posicion_campo(QStringLiteral("NumSerieFactura")) < 0)
            return r;
        diario->recorre_consulta(QStringLiteral("SELECT NumSerieFactura, FechaExpedicionFactura, Operacion, ImporteTotal, "
                                                "Estado, FechaHoraHusoGenRegistro FROM Registros WHERE Empresa = ? ORDER "
                                                "BY Cadena, Orden"),
                                 {nombre_empresa(empresa)}, [&](std::vector<QVariant>& f) {
                                     const QDateTime generado = QDateTime::fromString(f[5].toString(), Qt::ISODate);
                                     if (desde.isValid() && generado.isValid() && generado <= desde) return;
                                     r.push_back({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                                  f[4].toString(), f[5].toString()});
                                 });
    } catch (const std::exception&) {
    }
    return r;
}

std::optional<NumeroHallado> mayor_numero_salido(const QString& empresa, const QString& nif, const QString& serie, int anio,
                                                 const std::function<bool(const QString& huella)>& avalado) {
    std::optional<NumeroHallado> mayor;
    try {
        if (nif.isEmpty() || serie.isEmpty() || !QFileInfo::exists(ruta_diario_salidas(empresa))) return mayor;
        auto diario = BaseDatos::abre(ruta_diario_salidas(empresa), true);
        if (!tiene_numeros(*diario)) return mayor;
        // From the highest number down, through the index: the first the store vouches for.
        auto rs = diario->OpenRecordset(QStringLiteral("SELECT NumSerieFactura, FechaExpedicionFactura, Huella, Empresa FROM "
                                                       "Registros WHERE %1 = ? AND %2 = ? AND %3 = ? ORDER BY %4 DESC")
                                            .arg(EmisorSalido, SerieSalida, AnioSalido, NumeroSalido),
                                        TipoRecordset::Dinamico, {nif, serie, QString::number(anio)});
        for (; !rs->Eof(); rs->MoveNext()) {
            QString s;
            qint64 n = 0;
            if (!separa_num_serie(rs->valor(0).toString(), &s, &n) || s != serie || n <= 0) continue;
            if (!avalado(rs->valor(2).toString())) continue;
            mayor = NumeroHallado{n, rs->valor(1).toString(), rs->valor(3).toString()};
            break;
        }
    } catch (const std::exception&) {
        // A store that cannot be read vouches for nothing.
    }
    return mayor;
}

std::vector<TraspasoSalido> traspasos_salidos_desde(const QString& empresa, const QDateTime& desde) {
    std::vector<TraspasoSalido> r;
    try {
        if (!QFileInfo::exists(ruta_diario_salidas(empresa))) return r;
        auto diario = abre_diario_salidas(empresa);
        diario->recorre_consulta(QStringLiteral("SELECT Tabla, Numero, COALESCE(Nuevo, Numero), Destino, Nombre, Fecha FROM "
                                                "Traspasos WHERE Empresa = ? ORDER BY Destino, Tabla, Numero"),
                                 {nombre_empresa(empresa)}, [&](std::vector<QVariant>& f) {
                                     const QDateTime fecha = f[5].toDateTime();
                                     if (desde.isValid() && fecha.isValid() && fecha <= desde) return;
                                     r.push_back({f[0].toString(), f[1].toInt(), f[2].toInt(), f[3].toString(),
                                                  f[4].toString(), fecha});
                                 });
    } catch (const std::exception&) {
    }
    return r;
}

void olvida_traspasos_salidos_a(const QString& destino) {
    try {
        if (!QFileInfo::exists(ruta_diario_salidas(destino))) return;
        abre_diario_salidas(destino)->Execute(QStringLiteral("DELETE FROM Traspasos WHERE Destino = ?"), {nombre_empresa(destino)});
    } catch (const std::exception&) {
    }
}

}  // namespace tarnex
