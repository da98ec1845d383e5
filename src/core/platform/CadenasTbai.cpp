#include "core/platform/CadenasTbai.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/CerrojosEjecucion.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace tarnex {

namespace {

const QString Cabeza = QStringLiteral("Cabeza");
const QString Propuesta = QStringLiteral("Propuesta");

// Beside the companies (the program folder where they live), so that every copy of the program
// that opens them, on any workstation, meets the same heads.
QString carpeta_de(const QString& empresa) { return QFileInfo(empresa).absolutePath() + QStringLiteral("/Tbai/"); }
QString fichero_cadenas(const QString& empresa) { return carpeta_de(empresa) + QStringLiteral("Cadenas.db"); }
QString fichero_cerrojo(const QString& empresa) { return carpeta_de(empresa) + QStringLiteral("Cadenas.lock"); }

// The installation's file, made the first time (under the lock, so by one run only).
std::shared_ptr<BaseDatos> cadenas(const QString& empresa, bool crear) {
    const QString f = fichero_cadenas(empresa);
    if (!QFileInfo::exists(f)) {
        if (!crear) return nullptr;
        QDir().mkpath(QFileInfo(f).absolutePath());
        auto bd = BaseDatos::crea(f);
        bd->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Cadenas (Emisor VARCHAR(20) NOT NULL, Documento "
                                   "VARCHAR(50) NOT NULL, Estado VARCHAR(10) NOT NULL, Empresa LONGTEXT, tbai "
                                   "VARCHAR(100), Serie VARCHAR(50), Numero VARCHAR(50), Fecha VARCHAR(10), Firma "
                                   "VARCHAR(100), PRIMARY KEY (Emisor, Documento, Estado))"));
        return bd;
    }
    return BaseDatos::abre(f);
}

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

}  // namespace

QString emisor_cadena_tbai(const QString& nif) {
    QString r = nif;
    r.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return r.trimmed().toUpper();
}

std::optional<CabezaCadenaTbai> lee_cabeza_tbai(const QString& emisor, const QString& cadena, BaseDatos& empresa) {
    if (auto bd = cadenas(empresa.Name(), false))
        if (auto c = fila(*bd, emisor, cadena, Cabeza)) return c;
    return propia(empresa, cadena);
}

TurnoCadenaTbai::TurnoCadenaTbai(const QString& emisor, const QString& cadena, BaseDatos& empresa)
    : emisor_(emisor), cadena_(cadena), empresa_(empresa.Name()) {
    const QString ruta = fichero_cerrojo(empresa_);
    cerrojo_ = espera_turno_cadena(ruta, QStringLiteral("Otro puesto está encadenando una factura en TicketBAI. Vuelva a "
                                                        "intentarlo en unos momentos."));
    auto bd = cadenas(empresa_, true);
    QString de;
    if (const auto p = fila(*bd, emisor_, cadena_, Propuesta, &de)) {
        // Left by a run that died between its company's commit and its own confirmation.
        Transaccion t(*bd);
        if (confirmada_en(de, cadena_, *p)) escribe(*bd, emisor_, cadena_, Cabeza, de, *p);
        bd->Execute(QStringLiteral("DELETE FROM Cadenas WHERE Emisor = ? AND Documento = ? AND Estado = ?"),
                    {emisor_, cadena_, Propuesta});
        t.confirma();
    }
    cabeza_ = fila(*bd, emisor_, cadena_, Cabeza);
    if (!cabeza_) cabeza_ = propia(empresa, cadena_);
}

TurnoCadenaTbai::~TurnoCadenaTbai() {
    if (propuesta_) {
        try {
            auto bd = cadenas(empresa_, false);
            if (bd)
                bd->Execute(QStringLiteral("DELETE FROM Cadenas WHERE Emisor = ? AND Documento = ? AND Estado = ?"),
                            {emisor_, cadena_, Propuesta});
        } catch (const std::exception&) {
            // The next turn settles it by the company file.
        }
    }
    cerrojo_->unlock();
}

void TurnoCadenaTbai::propone(const CabezaCadenaTbai& nueva) {
    auto bd = cadenas(empresa_, true);
    escribe(*bd, emisor_, cadena_, Propuesta, empresa_, nueva);
    propuesta_ = true;
}

void TurnoCadenaTbai::confirma() {
    if (!propuesta_) return;
    auto bd = cadenas(empresa_, true);
    Transaccion t(*bd);
    QString de;
    if (const auto p = fila(*bd, emisor_, cadena_, Propuesta, &de)) escribe(*bd, emisor_, cadena_, Cabeza, de, *p);
    bd->Execute(QStringLiteral("DELETE FROM Cadenas WHERE Emisor = ? AND Documento = ? AND Estado = ?"),
                {emisor_, cadena_, Propuesta});
    t.confirma();
    propuesta_ = false;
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
        if (!turno.cabeza()) continue;
        auto bd = cadenas(empresa.Name(), true);
        if (!fila(*bd, emisor, d, Cabeza)) escribe(*bd, emisor, d, Cabeza, empresa.Name(), *turno.cabeza());
    }
}

}  // namespace tarnex
