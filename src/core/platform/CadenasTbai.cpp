#include "core/platform/CadenasTbai.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/LibroSalidas.h"

#include <QDir>
#include <QFileInfo>

namespace tarnex {

namespace {

const QString Agencia = QString::fromLatin1(AgenciaTbai);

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

std::optional<CabezaCadenaTbai> del_libro(BaseDatos& bd, const QString& p, const QString& emisor, const QString& cadena) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Huella, Serie, Numero, Fecha, Firma FROM %1Cabezas WHERE Agencia = ? AND Emisor = ? "
                                              "AND Cadena = ?")
                                   .arg(p),
                               TipoRecordset::Dinamico, {Agencia, emisor, cadena});
    if (rs->Eof()) return std::nullopt;
    return CabezaCadenaTbai{rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toString(), rs->valor(3).toString(),
                            rs->valor(4).toString()};
}

}  // namespace

QString emisor_cadena_tbai(const QString& nif) {
    QString r = nif;
    r.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return r.trimmed().toUpper();
}

QString cadena_tbai_de(const QString& tipo) {
    const ClaseDocumento* c = clase_documento(tipo);
    return c && c->serie_emitida ? c->serie_de : documentos::FacturasVenta;
}

std::optional<CabezaCadenaTbai> lee_cabeza_tbai(const QString& emisor, const QString& cadena, BaseDatos& empresa) {
    std::optional<CabezaCadenaTbai> r;
    try {
        lee_libro(empresa, [&](BaseDatos& bd, const QString& p) { r = del_libro(bd, p, emisor, cadena); });
    } catch (const std::exception& e) {
        if (!libro_danado(e)) throw;
        // A damaged ledger is made again at the next opening; until then the file's own head.
    }
    return r ? r : propia(empresa, cadena);
}

TurnoCadenaTbai::TurnoCadenaTbai(const QString& emisor, const QString& cadena, BaseDatos& empresa, bool reconoce)
    : emisor_(emisor), cadena_(cadena), empresa_(empresa.Name()), bd_(empresa) {
    libro_ = std::make_unique<Libro>(empresa, reconoce);
    if (!libro_->activo())
        throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("El fichero de la empresa no está al día: ábrala con el programa "
                                                                  "antes de encadenar facturas en TicketBAI."));
    cabeza_ = del_libro(empresa, QStringLiteral("libro."), emisor_, cadena_);
    if (!cabeza_) cabeza_ = propia(empresa, cadena_);
}

TurnoCadenaTbai::~TurnoCadenaTbai() = default;

void TurnoCadenaTbai::propone(const CabezaCadenaTbai& nueva, const QString& tipo, qint32 numero) {
    const IdentidadFichero& f = libro_->fichero();
    const qint64 sec = libro_->secuencia();
    bd_.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Cabezas (Agencia, Emisor, Cadena, Serie, Numero, Fecha, Huella, Firma, "
                               "Identidad, Encarnacion, Secuencia, Fichero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Agencia, emisor_, cadena_, nueva.serie, nueva.numero, nueva.fecha, nueva.tbai, nueva.firma, f.identidad,
                 f.encarnacion, sec, libro_->nombre()});
    bd_.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Registros (Agencia, Instalacion, Identidad, Encarnacion, Secuencia, "
                               "Actualizado, Emisor, Cadena, Huella, NumSerie, Serie, Numero, Anio, Fecha, Operacion, Estado, Factura, "
                               "Fichero, Origen) VALUES (?, (SELECT Valor FROM libro.Libro WHERE Clave = 'instalacion'), ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, 'Alta', 'Pendiente', ?, ?, 'Emitido')"),
                {Agencia, f.identidad, f.encarnacion, sec, sec, emisor_, cadena_, nueva.tbai,
                 nueva.serie + QStringLiteral(" - ") + nueva.numero, nueva.serie, nueva.numero.toLongLong(),
                 nueva.fecha.right(4).toInt(), nueva.fecha, tipo.isEmpty() ? QString() : factura_entera(bd_, tipo, numero),
                 libro_->nombre()});
    cabeza_ = nueva;
}

QString TurnoCadenaTbai::numero_ya_dado(const QString& serie, const QString& numero, const QString& fecha, QString* empresa) const {
    // The year of the date: a series whose numbers start again every year gives them again.
    auto rs = bd_.OpenRecordset(QStringLiteral("SELECT Fecha, Fichero FROM libro.Registros WHERE Agencia = ? AND Emisor = ? AND Serie = ? "
                                               "AND Anio = ? AND Numero = ?"),
                                TipoRecordset::Dinamico, {Agencia, emisor_, serie, fecha.right(4).toInt(), numero.toLongLong()});
    if (rs->Eof()) return {};
    const QString fichero = QFileInfo(rs->valor(1).toString()).fileName();
    if (empresa) *empresa = QFileInfo(empresa_).absoluteDir().absoluteFilePath(fichero);
    return QStringLiteral("la del %1 en la empresa %2").arg(rs->valor(0).toString(), fichero);
}

bool TurnoCadenaTbai::siembra(const CabezaCadenaTbai& cabeza) {
    if (del_libro(bd_, QStringLiteral("libro."), emisor_, cadena_)) return false;
    const IdentidadFichero& f = libro_->fichero();
    bd_.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Cabezas (Agencia, Emisor, Cadena, Serie, Numero, Fecha, Huella, Firma, "
                               "Identidad, Encarnacion, Fichero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Agencia, emisor_, cadena_, cabeza.serie, cabeza.numero, cabeza.fecha, cabeza.tbai, cabeza.firma, f.identidad,
                 f.encarnacion, libro_->nombre()});
    return true;
}

void siembra_cadenas_tbai(BaseDatos& empresa, const QString& emisor) {
    if (!empresa.existe_tabla(QStringLiteral("cadena"))) return;
    QStringList documentos;
    {
        auto rs = empresa.OpenRecordset(QStringLiteral("SELECT Documento FROM cadena WHERE COALESCE(NumFacturaAnterior, '') <> ''"));
        for (; !rs->Eof(); rs->MoveNext()) documentos << rs->valor(0).toString();
    }
    if (documentos.isEmpty()) return;
    Transaccion t(empresa);
    for (const QString& d : documentos) {
        TurnoCadenaTbai turno(emisor, d, empresa, false);
        if (turno.cabeza()) turno.siembra(*turno.cabeza());
    }
    t.confirma();
}

}  // namespace tarnex
