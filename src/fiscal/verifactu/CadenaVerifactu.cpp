#include "fiscal/verifactu/CadenaVerifactu.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/CerrojosEjecucion.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <map>

namespace tarnex {

namespace {

const QString Cabeza = QStringLiteral("Cabeza");
const QString Propuesta = QStringLiteral("Propuesta");

void (*pausa_prueba)(const char*) = nullptr;

QString carpeta_de(const QString& empresa) { return QFileInfo(empresa).absolutePath() + QStringLiteral("/VeriFactu/"); }

// The store's shape; a store below it (made by an older version, or left without its tables by a
// kill while it was being made) is built again from the company files. A new file is marked 1 at
// once (BaseDatos::crea), before any table.
constexpr int VersionCadenas = 2;

const QString Registros = QStringLiteral("Registros VeriFactu");

// A series' numbers year by year («F27 - 12» taken apart), so that its highest of a year is one
// probe at any size.
const QString SerieEmitida = QStringLiteral("substr(NumSerie, 1, instr(NumSerie, ' - ') - 1)");
const QString AnioEmitido = QStringLiteral("substr(Fecha, 7, 4)");
const QString NumeroEmitido = QStringLiteral("CAST(substr(NumSerie, instr(NumSerie, ' - ') + 3) AS INTEGER)");
void indice_anual(BaseDatos& bd) {
    bd.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS EmitidosAnio ON Emitidos (Emisor, %1, %2, %3)")
                   .arg(SerieEmitida, AnioEmitido, NumeroEmitido));
}

void crea_tablas(BaseDatos& bd) {
    bd.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Cadenas (Emisor VARCHAR(9) NOT NULL, Estado VARCHAR(10) "
                              "NOT NULL, Empresa LONGTEXT, Orden INTEGER, NumSerie VARCHAR(60), Fecha VARCHAR(10), "
                              "Huella VARCHAR(64), PRIMARY KEY (Emisor, Estado))"));
    bd.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Instalaciones (Emisor VARCHAR(9) NOT NULL PRIMARY KEY, "
                              "NumeroInstalacion VARCHAR(100) NOT NULL)"));
    // Every record made on the installation's chains, where a restore or a deletion of a company
    // file does not reach: a number one of them took is never given to another invoice.
    bd.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Emitidos (Emisor VARCHAR(9) NOT NULL, Huella VARCHAR(64) NOT "
                              "NULL, NumSerie VARCHAR(60) NOT NULL, Fecha VARCHAR(10), Orden INTEGER, Empresa LONGTEXT, "
                              "PRIMARY KEY (Emisor, Huella))"));
    bd.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS EmitidosNumero ON Emitidos (Emisor, NumSerie)"));
    indice_anual(bd);
}

void anota_emitido(BaseDatos& bd, const QString& empresa, const CabezaVerifactu& c) {
    bd.Execute(QStringLiteral("INSERT OR IGNORE INTO Emitidos (Emisor, Huella, NumSerie, Fecha, Orden, Empresa) VALUES "
                              "(?, ?, ?, ?, ?, ?)"),
               {c.nif, c.huella, c.num_serie, c.fecha, c.orden, empresa});
}

// The last record of each issuer among the company files walked, with its installation.
struct CabezaHallada {
    CabezaVerifactu cabeza;
    QString empresa, instalacion;
};

// Everything the store repeats, read from the company files of the folder (`propia`, the open one,
// as this run sees it): every record, and as each issuer's head the last of its records by Orden
// among all the files, with the installation its key names. What the store still holds stays.
void reconstruye(BaseDatos& bd, const QString& empresa, BaseDatos& propia) {
    crea_tablas(bd);
    std::map<QString, CabezaHallada> cabezas;
    const auto lee = [&](const QString& ruta, BaseDatos& e) {
        if (!e.existe_tabla(Registros)) return true;
        e.recorre_consulta(QStringLiteral("SELECT Cadena, Orden, NumSerieFactura, FechaExpedicionFactura, Huella FROM "
                                          "[Registros VeriFactu] WHERE Huella IS NOT NULL"),
                           {}, [&](std::vector<QVariant>& f) {
                               const QString clave = f[0].toString();
                               const CabezaVerifactu c{f[1].toLongLong(), clave.section(QLatin1Char('|'), 0, 0),
                                                       f[2].toString(), f[3].toString(), f[4].toString()};
                               if (c.nif.isEmpty()) return;
                               anota_emitido(bd, ruta, c);
                               CabezaHallada& h = cabezas[c.nif];
                               if (h.empresa.isEmpty() || c.orden > h.cabeza.orden)
                                   h = {c, ruta, clave.section(QLatin1Char('|'), 1)};
                           });
        return true;
    };
    lee(QFileInfo(propia.Name()).absoluteFilePath(), propia);
    // A file that cannot be read now adds nothing: the turn still compares the head with the
    // issuing file's own records.
    recorre_otras_empresas(empresa, lee);
    for (const auto& [nif, h] : cabezas) {
        bd.Execute(QStringLiteral("INSERT OR IGNORE INTO Cadenas (Emisor, Estado, Empresa, Orden, NumSerie, Fecha, Huella) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {nif, Cabeza, h.empresa, h.cabeza.orden, h.cabeza.num_serie, h.cabeza.fecha, h.cabeza.huella});
        if (!h.instalacion.isEmpty())
            bd.Execute(QStringLiteral("INSERT OR IGNORE INTO Instalaciones (Emisor, NumeroInstalacion) VALUES (?, ?)"),
                       {nif, h.instalacion});
    }
}

// The installation's store, under the chain's lock.
std::shared_ptr<BaseDatos> cadenas(const QString& empresa, BaseDatos& propia, bool danado) {
    return abre_almacen_cadenas(carpeta_de(empresa) + QStringLiteral("Cadenas.db"), VersionCadenas,
                                [&](BaseDatos& bd) { reconstruye(bd, empresa, propia); }, danado);
}

std::optional<CabezaVerifactu> fila(BaseDatos& bd, const QString& nif, const QString& estado_fila,
                                    QString* empresa = nullptr) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Orden, NumSerie, Fecha, Huella, Empresa FROM Cadenas WHERE "
                                              "Emisor = ? AND Estado = ?"),
                               TipoRecordset::Dinamico, {nif, estado_fila});
    if (rs->Eof()) return std::nullopt;
    if (empresa) *empresa = rs->valor(4).toString();
    return CabezaVerifactu{rs->valor(0).toLongLong(), nif, rs->valor(1).toString(), rs->valor(2).toString(),
                           rs->valor(3).toString()};
}

void escribe(BaseDatos& bd, const QString& estado_fila, const QString& empresa, const CabezaVerifactu& c) {
    bd.Execute(QStringLiteral("INSERT OR REPLACE INTO Cadenas (Emisor, Estado, Empresa, Orden, NumSerie, Fecha, Huella) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {c.nif, estado_fila, empresa, c.orden, c.num_serie, c.fecha, c.huella});
}

void borra_propuesta(BaseDatos& bd, const QString& nif) {
    bd.Execute(QStringLiteral("DELETE FROM Cadenas WHERE Emisor = ? AND Estado = ?"), {nif, Propuesta});
}

std::optional<CabezaVerifactu> cabeza_de(Recordset& rs, const QString& nif) {
    if (rs.Eof()) return std::nullopt;
    return CabezaVerifactu{rs.valor(0).toLongLong(), nif, rs.valor(1).toString(), rs.valor(2).toString(),
                           rs.valor(3).toString()};
}

// The company file's own last record of the chain `clave`: the head while the installation has
// none (a company file brought from another folder). Read by its key through the chain's index,
// the same at every size of the file.
std::optional<CabezaVerifactu> propia(BaseDatos& empresa, const QString& nif, const QString& clave) {
    if (!empresa.existe_tabla(Registros)) return std::nullopt;
    auto rs = empresa.OpenRecordset(QStringLiteral("SELECT Orden, NumSerieFactura, FechaExpedicionFactura, Huella FROM "
                                                   "[Registros VeriFactu] WHERE Cadena = ? ORDER BY Orden DESC LIMIT 1"),
                                    TipoRecordset::Dinamico, {clave});
    return cabeza_de(*rs, nif);
}

// The last record of the issuer under any installation, with the installation: only while the
// installation has no number for the issuer yet, once.
std::optional<CabezaVerifactu> propia_sin_instalacion(BaseDatos& empresa, const QString& nif, QString* instalacion) {
    if (!empresa.existe_tabla(Registros)) return std::nullopt;
    auto rs = empresa.OpenRecordset(QStringLiteral("SELECT Orden, NumSerieFactura, FechaExpedicionFactura, Huella, "
                                                   "Cadena FROM [Registros VeriFactu] WHERE Cadena LIKE ? ORDER BY "
                                                   "Orden DESC LIMIT 1"),
                                    TipoRecordset::Dinamico, {nif + QStringLiteral("|%")});
    if (!rs->Eof()) *instalacion = rs->valor(4).toString().section(QLatin1Char('|'), 1);
    return cabeza_de(*rs, nif);
}

// The last record of the issuer's chain among the other company files of the folder (with its
// installation when `clave` is empty): where the chain goes on when the installation's store has
// no head for the issuer (a company file brought in from another folder, and its new year's
// company made here, which has no records of its own, before either issued anything).
std::optional<CabezaVerifactu> en_la_carpeta(const QString& empresa, const QString& nif, const QString& clave,
                                             QString* instalacion = nullptr) {
    std::optional<CabezaVerifactu> mejor;
    // A file that cannot be read now, or is no company's, holds no head.
    recorre_otras_empresas(empresa, [&](const QString&, BaseDatos& bd) {
        QString de;
        const std::optional<CabezaVerifactu> c = clave.isEmpty() ? propia_sin_instalacion(bd, nif, &de) : propia(bd, nif, clave);
        if (c && (!mejor || c->orden > mejor->orden)) {
            mejor = c;
            if (instalacion) *instalacion = de;
        }
        return true;
    });
    return mejor;
}

// Whether the company file at `ruta` holds the record `c` of the chain `clave`: its issue landed.
bool confirmada_en(const QString& ruta, const QString& clave, const CabezaVerifactu& c) {
    try {
        if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return false;
        auto bd = BaseDatos::abre(ruta, true);
        if (!bd->existe_tabla(Registros)) return false;
        return !bd->valor_consulta(QStringLiteral("SELECT 1 FROM [Registros VeriFactu] WHERE Cadena = ? AND Orden = ? AND "
                                                  "Huella = ?"),
                                   {clave, c.orden, c.huella})
                    .isNull();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

QString clave_cadena_verifactu(const QString& nif, const QString& instalacion) {
    return nif + QLatin1Char('|') + instalacion;
}

void fija_pausa_verifactu(void (*pausa)(const char*)) { pausa_prueba = pausa; }

void pausa_verifactu(const char* punto) {
    if (pausa_prueba) pausa_prueba(punto);
}

TurnoCadenaVerifactu::TurnoCadenaVerifactu(const QString& nif, BaseDatos& empresa)
    : nif_(nif), empresa_(QFileInfo(empresa.Name()).absoluteFilePath()) {
    const QString ruta = carpeta_de(empresa_) + QStringLiteral("Cadenas.lock");
    cerrojo_ = espera_turno_cadena(ruta, QStringLiteral("Otro puesto está encadenando un registro de VERI*FACTU. Vuelva a "
                                                        "intentarlo en unos momentos."));
    bd_ = lee_almacen_cadenas([&](bool danado) { return cadenas(empresa_, empresa, danado); },
                              [&](BaseDatos& bd) { toma_cabeza(bd, empresa); });
}

void TurnoCadenaVerifactu::toma_cabeza(BaseDatos& bd, BaseDatos& empresa) {
    // A store made before the index had it.
    indice_anual(bd);
    instalacion_ = bd.valor_consulta(QStringLiteral("SELECT NumeroInstalacion FROM Instalaciones WHERE Emisor = ?"), {nif_})
                       .toString();
    if (instalacion_.isEmpty()) {
        // The issuer's first record on the installation's store: its company files may already
        // hold a chain of it (brought from another folder), whose installation it keeps.
        QString de, otra_de;
        std::optional<CabezaVerifactu> mia = propia_sin_instalacion(empresa, nif_, &de);
        if (const auto otra = en_la_carpeta(empresa_, nif_, {}, &otra_de); otra && (!mia || otra->orden > mia->orden))
            de = otra_de;
        // One installation, whichever firm it serves: a new firm takes the number it has.
        instalacion_ = !de.isEmpty()
                           ? de
                           : bd.valor_consulta(QStringLiteral("SELECT NumeroInstalacion FROM Instalaciones ORDER BY rowid LIMIT 1"))
                                 .toString();
        if (instalacion_.isEmpty()) instalacion_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        bd.Execute(QStringLiteral("INSERT INTO Instalaciones (Emisor, NumeroInstalacion) VALUES (?, ?)"), {nif_, instalacion_});
    }
    const QString clave = clave_cadena_verifactu(nif_, instalacion_);
    QString de;
    if (const auto p = fila(bd, nif_, Propuesta, &de)) {
        // Left by a run that died between its company's commit and its own confirmation.
        Transaccion t(bd);
        if (confirmada_en(de, clave, *p)) {
            escribe(bd, Cabeza, de, *p);
            anota_emitido(bd, de, *p);
        }
        borra_propuesta(bd, nif_);
        t.confirma();
    }
    std::optional<CabezaVerifactu> mia = propia(empresa, nif_, clave);
    cabeza_ = fila(bd, nif_, Cabeza);
    // The store knows no head of the issuer here: the issuer's other company files in the folder
    // may (a new PrimerRegistro would break the chain the AEAT holds).
    if (!cabeza_)
        if (const auto otra = en_la_carpeta(empresa_, nif_, clave); otra && (!mia || otra->orden > mia->orden)) mia = otra;
    // A company file ahead of the installation (brought from elsewhere) goes on from its own.
    if (!cabeza_ || (mia && mia->orden > cabeza_->orden)) cabeza_ = mia;
}

TurnoCadenaVerifactu::~TurnoCadenaVerifactu() {
    if (propuesta_) {
        try {
            borra_propuesta(*bd_, nif_);
        } catch (const std::exception&) {
            // The next turn settles it by the company file.
        }
    }
    cerrojo_.suelta();
}

QString TurnoCadenaVerifactu::numero_ya_dado(const QString& num_serie, const QString& fecha, const QString& tipo,
                                            qint32 numero, BaseDatos& empresa, QString* dada_en) const {
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT Fecha, Huella, Empresa FROM Emitidos WHERE Emisor = ? AND NumSerie = ?"),
                                 TipoRecordset::Dinamico, {nif_, num_serie});
    // The year of each date: a series whose numbers start again every year gives them again.
    const QString anio = fecha.right(4);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString suya = rs->valor(0).toString();
        if (suya.right(4) != anio) continue;
        // The invoice's own earlier record (a correction of it): the company file holds it for
        // this very document.
        if (empresa.existe_tabla(Registros) &&
            !empresa
                 .valor_consulta(QStringLiteral("SELECT 1 FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND Numero = ? "
                                                "AND Huella = ?"),
                                 {tipo, numero, rs->valor(1).toString()})
                 .isNull())
            continue;
        if (dada_en) *dada_en = rs->valor(2).toString();
        return QStringLiteral("la del %1 en la empresa %2").arg(suya, QFileInfo(rs->valor(2).toString()).fileName());
    }
    return {};
}

std::optional<NumeroHallado> mayor_numero_verifactu(BaseDatos& empresa, const QString& nif, const QString& serie, int anio) {
    if (nif.isEmpty() || serie.isEmpty()) return std::nullopt;
    const QString f = carpeta_de(QFileInfo(empresa.Name()).absoluteFilePath()) + QStringLiteral("Cadenas.db");
    std::shared_ptr<BaseDatos> bd;
    try {
        if (!QFileInfo::exists(f)) return std::nullopt;
        bd = BaseDatos::abre(f, true);
        // Not made whole yet: the turn makes it, and refuses a number it then holds.
        if (bd->valor_consulta(QStringLiteral("PRAGMA user_version")).toInt() < VersionCadenas) return std::nullopt;
    } catch (const std::exception& e) {
        if (!almacen_danado(e)) throw;
        return std::nullopt;
    }
    std::optional<NumeroHallado> mayor;
    {
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT %3, Fecha, Empresa FROM Emitidos WHERE Emisor = ? AND %1 = ? AND "
                                                   "%2 = ? ORDER BY %3 DESC LIMIT 1")
                                        .arg(SerieEmitida, AnioEmitido, NumeroEmitido),
                                    TipoRecordset::Dinamico, {nif, serie, QString::number(anio)});
        if (!rs->Eof() && rs->valor(0).toLongLong() > 0)
            mayor = NumeroHallado{rs->valor(0).toLongLong(), rs->valor(1).toString(), rs->valor(2).toString()};
    }
    // The folder's record of what left counts only as far as this store holds the same record, so
    // the store's own highest number is already the highest it vouches for.
    return mayor;
}

EmisorasVerifactu::EmisorasVerifactu(const QString& empresa)
    : fichero_(carpeta_de(QFileInfo(empresa).absoluteFilePath()) + QStringLiteral("Cadenas.db")) {}

QString EmisorasVerifactu::de(const QString& nif, const QString& huella) {
    if (!probado_) {
        probado_ = true;
        try {
            // A store not made whole yet names nobody: every file then sends what it holds.
            if (QFileInfo::exists(fichero_)) bd_ = BaseDatos::abre(fichero_, true);
            if (bd_ && bd_->valor_consulta(QStringLiteral("PRAGMA user_version")).toInt() < VersionCadenas) bd_.reset();
        } catch (const std::exception&) {
            bd_.reset();
        }
    }
    if (!bd_) return {};
    try {
        return bd_->valor_consulta(QStringLiteral("SELECT Empresa FROM Emitidos WHERE Emisor = ? AND Huella = ?"), {nif, huella})
            .toString();
    } catch (const std::exception&) {
        return {};
    }
}

void TurnoCadenaVerifactu::propone(const CabezaVerifactu& nueva) {
    escribe(*bd_, Propuesta, empresa_, nueva);
    propuesta_ = true;
}

void TurnoCadenaVerifactu::confirma() {
    if (!propuesta_) return;
    BaseDatos& bd = *bd_;
    Transaccion t(bd);
    QString de;
    if (const auto p = fila(bd, nif_, Propuesta, &de)) {
        escribe(bd, Cabeza, de, *p);
        anota_emitido(bd, de, *p);
    }
    borra_propuesta(bd, nif_);
    t.confirma();
    propuesta_ = false;
}

void TurnoCadenaVerifactu::adopta(const std::vector<CabezaVerifactu>& de_la_aeat, const CabezaVerifactu& ultima) {
    BaseDatos& bd = *bd_;
    Transaccion t(bd);
    for (const CabezaVerifactu& c : de_la_aeat) anota_emitido(bd, empresa_, c);
    if (!cabeza_ || ultima.orden > cabeza_->orden) {
        escribe(bd, Cabeza, empresa_, ultima);
        anota_emitido(bd, empresa_, ultima);
        cabeza_ = ultima;
    }
    t.confirma();
}

}  // namespace tarnex
