#include "core/platform/CadenasTbai.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/platform/AlmacenCadenas.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <map>
#include <tuple>

namespace tarnex {

namespace {

const QString Cabeza = QStringLiteral("Cabeza");
const QString Propuesta = QStringLiteral("Propuesta");

// Beside the companies (the program folder where they live), so that every copy of the program
// that opens them, on any workstation, meets the same heads.
QString carpeta_de(const QString& empresa) { return QFileInfo(empresa).absolutePath() + QStringLiteral("/Tbai/"); }
QString fichero_cadenas(const QString& empresa) { return carpeta_de(empresa) + QStringLiteral("Cadenas.db"); }
QString fichero_cerrojo(const QString& empresa) { return carpeta_de(empresa) + QStringLiteral("Cadenas.lock"); }

std::optional<CabezaCadenaTbai> fila(BaseDatos& bd, const QString& emisor, const QString& cadena,
                                     const QString& estado_fila, QString* empresa = nullptr) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT tbai, Serie, Numero, Fecha, Firma, Empresa FROM Cadenas WHERE "
                                              "Emisor = ? AND Documento = ? AND Estado = ?"),
                               TipoRecordset::Dinamico, {emisor, cadena, estado_fila});
    if (rs->Eof()) return std::nullopt;
    if (empresa) *empresa = rs->valor(5).toString();
    return CabezaCadenaTbai{rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toString(),
                            rs->valor(3).toString(), rs->valor(4).toString()};
}

void escribe(BaseDatos& bd, const QString& emisor, const QString& cadena, const QString& estado_fila,
             const QString& empresa, const CabezaCadenaTbai& c) {
    bd.Execute(QStringLiteral("INSERT OR REPLACE INTO Cadenas (Emisor, Documento, Estado, Empresa, tbai, Serie, "
                              "Numero, Fecha, Firma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {emisor, cadena, estado_fila, empresa, c.tbai, c.serie, c.numero, c.fecha, c.firma});
}

std::optional<CabezaCadenaTbai> propia(BaseDatos& empresa, const QString& cadena) {
    if (!empresa.existe_tabla(QStringLiteral("cadena"))) return std::nullopt;
    auto rs = empresa.OpenRecordset(QStringLiteral("SELECT tbai, SerieFacturaAnterior, NumFacturaAnterior, "
                                                   "FechaExpedicionFacturaAnterior, SignatureValueFirmaFacturaAnterior "
                                                   "FROM cadena WHERE Documento = ?"),
                                    TipoRecordset::Dinamico, {cadena});
    if (rs->Eof() || rs->valor(2).toString().isEmpty()) return std::nullopt;
    return CabezaCadenaTbai{rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toString(),
                            rs->valor(3).toString(), rs->valor(4).toString()};
}

// Whether the company file at `ruta` holds `c` as its own head of `cadena`: its issue landed.
bool confirmada_en(const QString& ruta, const QString& cadena, const CabezaCadenaTbai& c) {
    try {
        if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return false;
        auto bd = BaseDatos::abre(ruta, true);
        const std::optional<CabezaCadenaTbai> p = propia(*bd, cadena);
        return p && p->tbai == c.tbai;
    } catch (const std::exception&) {
        return false;
    }
}

// The store's shape; a store below it (left without its table by a kill while it was being made,
// or made by an older version) is built again from the company files. A new file is marked 1 at
// once (BaseDatos::crea), before any table.
constexpr int VersionCadenas = 2;

// A series' numbers year by year, so that its highest of a year is one probe at any size.
const QString AnioEmitido = QStringLiteral("substr(Fecha, 7, 4)");
const QString NumeroEmitido = QStringLiteral("CAST(Numero AS INTEGER)");
void indice_anual(BaseDatos& bd) {
    bd.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS EmitidosAnio ON Emitidos (Emisor, Serie, %1, %2)")
                   .arg(AnioEmitido, NumeroEmitido));
}

// The documents that carry a TicketBAI message, each with its identifier once signed.
const char* const Firmados[] = {"Facturas de Venta", "Facturas Rectificativas de Venta", "Tickets de Venta"};

void anota_emitido(BaseDatos& bd, const QString& emisor, const QString& empresa, const CabezaCadenaTbai& c) {
    bd.Execute(QStringLiteral("INSERT OR IGNORE INTO Emitidos (Emisor, tbai, Serie, Numero, Fecha, Empresa) VALUES "
                              "(?, ?, ?, ?, ?, ?)"),
               {emisor, c.tbai, c.serie, c.numero, c.fecha, empresa});
}

// The issuer of a company file, as its chains are kept.
QString emisor_de(BaseDatos& e) {
    if (!e.existe_tabla(QStringLiteral("Datos Empresa"))) return {};
    return emisor_cadena_tbai(e.valor_consulta(QStringLiteral("SELECT NIF FROM [Datos Empresa] LIMIT 1")).toString());
}

struct CabezaHallada {
    CabezaCadenaTbai cabeza;
    QString empresa;
    QDate fecha;
    QString ultima;   // the file's last message queued
};

// Each issuer's head of each chain read from the company files of the folder (`propia`, the
// open one, as this run sees it): of the files' own heads, the one of the latest date, and of
// two of one date the one of the file that queued a message last. A head the store still holds
// stays.
void reconstruye(BaseDatos& bd, const QString& empresa, BaseDatos& propia_bd) {
    bd.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Cadenas (Emisor VARCHAR(20) NOT NULL, Documento "
                              "VARCHAR(50) NOT NULL, Estado VARCHAR(10) NOT NULL, Empresa LONGTEXT, tbai "
                              "VARCHAR(100), Serie VARCHAR(50), Numero VARCHAR(50), Fecha VARCHAR(10), Firma "
                              "VARCHAR(100), PRIMARY KEY (Emisor, Documento, Estado))"));
    // Every message signed on the installation's chains, where a restore or a deletion of a
    // company file does not reach: a number one of them took is never given to another invoice.
    bd.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Emitidos (Emisor VARCHAR(20) NOT NULL, tbai VARCHAR(100) NOT "
                              "NULL, Serie VARCHAR(50), Numero VARCHAR(50), Fecha VARCHAR(10), Empresa LONGTEXT, "
                              "PRIMARY KEY (Emisor, tbai))"));
    bd.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS EmitidosNumero ON Emitidos (Emisor, Serie, Numero)"));
    indice_anual(bd);
    std::map<std::pair<QString, QString>, CabezaHallada> cabezas;
    const auto lee = [&](const QString& ruta, BaseDatos& e) {
        const QString emisor = emisor_de(e);
        if (emisor.isEmpty() || !e.existe_tabla(QStringLiteral("cadena"))) return true;
        const QString ultima = e.existe_tabla(QStringLiteral("ColaTbai"))
                                   ? e.valor_consulta(QStringLiteral("SELECT MAX(Fecha) FROM ColaTbai")).toString()
                                   : QString();
        for (const char* tipo : Firmados) {
            const QString t = QStringLiteral("Cabecera ") + QString::fromLatin1(tipo);
            if (!e.existe_tabla(t) || !e.definicion_tabla(t).campo(QStringLiteral("tbai"))) continue;
            e.recorre_consulta(QStringLiteral("SELECT tbai, SerieE, NumeroE, Fecha FROM %1 WHERE COALESCE(tbai, '') <> ''")
                                   .arg(cita_identificador(t)),
                               {}, [&](std::vector<QVariant>& f) {
                                   anota_emitido(bd, emisor, ruta,
                                                 {f[0].toString(), f[1].toString(), QString::number(f[2].toLongLong()),
                                                  f[3].toDate().toString(QStringLiteral("dd-MM-yyyy")), QString()});
                               });
        }
        QStringList documentos;
        {
            auto rs = e.OpenRecordset(QStringLiteral("SELECT Documento FROM cadena"));
            for (; !rs->Eof(); rs->MoveNext()) documentos << rs->valor(0).toString();
        }
        for (const QString& d : documentos) {
            const std::optional<CabezaCadenaTbai> c = propia(e, d);
            if (!c) continue;
            const CabezaHallada h{*c, ruta, QDate::fromString(c->fecha, QStringLiteral("dd-MM-yyyy")), ultima};
            CabezaHallada& x = cabezas[{emisor, d}];
            if (x.empresa.isEmpty() || std::tie(h.fecha, h.ultima) > std::tie(x.fecha, x.ultima)) x = h;
        }
        return true;
    };
    lee(QFileInfo(propia_bd.Name()).absoluteFilePath(), propia_bd);
    recorre_otras_empresas(empresa, lee);
    for (const auto& [clave, h] : cabezas)
        bd.Execute(QStringLiteral("INSERT OR IGNORE INTO Cadenas (Emisor, Documento, Estado, Empresa, tbai, Serie, "
                                  "Numero, Fecha, Firma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {clave.first, clave.second, Cabeza, h.empresa, h.cabeza.tbai, h.cabeza.serie, h.cabeza.numero,
                    h.cabeza.fecha, h.cabeza.firma});
}

// The installation's store, under the chain's lock.
std::shared_ptr<BaseDatos> cadenas(const QString& empresa, BaseDatos& propia_bd, bool danado) {
    return abre_almacen_cadenas(fichero_cadenas(empresa), VersionCadenas,
                                [&](BaseDatos& bd) { reconstruye(bd, empresa, propia_bd); }, danado);
}

// The store as it stands, read without the lock: none while it is not made whole.
std::shared_ptr<BaseDatos> cadenas_hechas(const QString& empresa) {
    const QString f = fichero_cadenas(empresa);
    if (!QFileInfo::exists(f)) return nullptr;
    auto bd = BaseDatos::abre(f, true);
    if (bd->valor_consulta(QStringLiteral("PRAGMA user_version")).toInt() < VersionCadenas) return nullptr;
    return bd;
}

void borra_propuesta(BaseDatos& bd, const QString& emisor, const QString& cadena) {
    bd.Execute(QStringLiteral("DELETE FROM Cadenas WHERE Emisor = ? AND Documento = ? AND Estado = ?"),
               {emisor, cadena, Propuesta});
}

}  // namespace

QString emisor_cadena_tbai(const QString& nif) {
    QString r = nif;
    r.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return r.trimmed().toUpper();
}

std::optional<CabezaCadenaTbai> lee_cabeza_tbai(const QString& emisor, const QString& cadena, BaseDatos& empresa) {
    try {
        if (auto bd = cadenas_hechas(empresa.Name()))
            if (auto c = fila(*bd, emisor, cadena, Cabeza)) return c;
    } catch (const std::exception& e) {
        if (!almacen_danado(e)) throw;
        // A damaged store is made again at the next issue's turn; until then the file's own head.
    }
    return propia(empresa, cadena);
}

TurnoCadenaTbai::TurnoCadenaTbai(const QString& emisor, const QString& cadena, BaseDatos& empresa)
    : emisor_(emisor), cadena_(cadena), empresa_(empresa.Name()) {
    const QString ruta = fichero_cerrojo(empresa_);
    cerrojo_ = espera_turno_cadena(ruta, QStringLiteral("Otro puesto está encadenando una factura en TicketBAI. Vuelva a "
                                                        "intentarlo en unos momentos."));
    bd_ = lee_almacen_cadenas([&](bool danado) { return cadenas(empresa_, empresa, danado); },
                              [&](BaseDatos& bd) { toma_cabeza(bd, empresa); });
}

void TurnoCadenaTbai::toma_cabeza(BaseDatos& bd, BaseDatos& empresa) {
    // A store made before the index had it.
    indice_anual(bd);
    QString de;
    if (const auto p = fila(bd, emisor_, cadena_, Propuesta, &de)) {
        // Left by a run that died between its company's commit and its own confirmation.
        Transaccion t(bd);
        if (confirmada_en(de, cadena_, *p)) {
            escribe(bd, emisor_, cadena_, Cabeza, de, *p);
            anota_emitido(bd, emisor_, de, *p);
        }
        borra_propuesta(bd, emisor_, cadena_);
        t.confirma();
    }
    cabeza_ = fila(bd, emisor_, cadena_, Cabeza);
    if (!cabeza_) cabeza_ = propia(empresa, cadena_);
}

TurnoCadenaTbai::~TurnoCadenaTbai() {
    if (propuesta_) {
        try {
            borra_propuesta(*bd_, emisor_, cadena_);
        } catch (const std::exception&) {
            // The next turn settles it by the company file.
        }
    }
    cerrojo_.suelta();
}

void TurnoCadenaTbai::propone(const CabezaCadenaTbai& nueva) {
    escribe(*bd_, emisor_, cadena_, Propuesta, empresa_, nueva);
    propuesta_ = true;
}

void TurnoCadenaTbai::confirma() {
    if (!propuesta_) return;
    BaseDatos& bd = *bd_;
    Transaccion t(bd);
    QString de;
    if (const auto p = fila(bd, emisor_, cadena_, Propuesta, &de)) {
        escribe(bd, emisor_, cadena_, Cabeza, de, *p);
        anota_emitido(bd, emisor_, de, *p);
    }
    borra_propuesta(bd, emisor_, cadena_);
    t.confirma();
    propuesta_ = false;
}

QString TurnoCadenaTbai::numero_ya_dado(const QString& serie, const QString& numero, const QString& fecha,
                                        QString* empresa) const {
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT Fecha, Empresa FROM Emitidos WHERE Emisor = ? AND Serie = ? AND "
                                                "Numero = ?"),
                                 TipoRecordset::Dinamico, {emisor_, serie, numero});
    // The year of each date: a series whose numbers start again every year gives them again.
    for (; !rs->Eof(); rs->MoveNext())
        if (rs->valor(0).toString().right(4) == fecha.right(4)) {
            if (empresa) *empresa = rs->valor(1).toString();
            return QStringLiteral("la del %1 en la empresa %2").arg(rs->valor(0).toString(), QFileInfo(rs->valor(1).toString()).fileName());
        }
    return {};
}

std::optional<NumeroHallado> mayor_numero_tbai(const QString& emisor, const QString& serie, int anio, BaseDatos& empresa) {
    try {
        auto bd = cadenas_hechas(empresa.Name());
        if (!bd || emisor.isEmpty()) return std::nullopt;
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT %2, Fecha, Empresa FROM Emitidos WHERE Emisor = ? AND Serie = ? AND "
                                                   "%1 = ? ORDER BY %2 DESC LIMIT 1")
                                        .arg(AnioEmitido, NumeroEmitido),
                                    TipoRecordset::Dinamico, {emisor, serie, QString::number(anio)});
        if (rs->Eof() || rs->valor(0).toLongLong() <= 0) return std::nullopt;
        return NumeroHallado{rs->valor(0).toLongLong(), rs->valor(1).toString(), rs->valor(2).toString()};
    } catch (const std::exception& e) {
        if (!almacen_danado(e)) throw;
        // A damaged store is made again at the next issue's turn, which refuses a number it holds.
        return std::nullopt;
    }
}

bool TurnoCadenaTbai::siembra(const CabezaCadenaTbai& cabeza) {
    if (fila(*bd_, emisor_, cadena_, Cabeza)) return false;
    escribe(*bd_, emisor_, cadena_, Cabeza, empresa_, cabeza);
    return true;
}

void siembra_cadenas_tbai(BaseDatos& empresa, const QString& emisor) {
    if (!empresa.existe_tabla(QStringLiteral("cadena"))) return;
    QStringList documentos;
    {
        auto rs = empresa.OpenRecordset(QStringLiteral("SELECT Documento FROM cadena WHERE COALESCE(NumFacturaAnterior, "
                                                       "'') <> ''"));
        for (; !rs->Eof(); rs->MoveNext()) documentos << rs->valor(0).toString();
    }
    for (const QString& d : documentos) {
        // Under the turn, so that no issue of another file moves the head meanwhile.
        TurnoCadenaTbai turno(emisor, d, empresa);
        if (turno.cabeza()) turno.siembra(*turno.cabeza());
    }
}

}  // namespace tarnex
