#include "fiscal/verifactu/CadenaVerifactu.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/LibroSalidas.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace tarnex {

namespace {

void (*pausa_prueba)(const char*) = nullptr;

const QString Registros = QStringLiteral("Registros VeriFactu");
const QString Agencia = QString::fromLatin1(AgenciaVerifactu);

std::optional<CabezaVerifactu> cabeza_de(Recordset& rs, const QString& nif) {
    if (rs.Eof()) return std::nullopt;
    return CabezaVerifactu{rs.valor(0).toLongLong(), nif, rs.valor(1).toString(), rs.valor(2).toString(),
                           rs.valor(3).toString()};
}

// The company file's own last record of the chain `clave`: the head while the ledger has none, or
// an older one (a company file brought from another folder). Read by its key through the chain's
// index, the same at every size of the file.
std::optional<CabezaVerifactu> propia(BaseDatos& empresa, const QString& nif, const QString& clave) {
    if (!empresa.existe_tabla(Registros)) return std::nullopt;
    auto rs = empresa.OpenRecordset(QStringLiteral("SELECT Orden, NumSerieFactura, FechaExpedicionFactura, Huella FROM "
                                                   "[Registros VeriFactu] WHERE Cadena = ? ORDER BY Orden DESC LIMIT 1"),
                                    TipoRecordset::Dinamico, {clave});
    return cabeza_de(*rs, nif);
}

// The installation of the issuer's chain the file already holds (a file brought from elsewhere,
// first in the ledger, brings its own), found through the chain's index.
QString instalacion_propia(BaseDatos& empresa, const QString& nif) {
    if (!empresa.existe_tabla(Registros)) return {};
    return empresa
        .valor_consulta(QStringLiteral("SELECT Cadena FROM [Registros VeriFactu] WHERE Cadena LIKE ? ORDER BY Orden DESC LIMIT 1"),
                        {nif + QStringLiteral("|%")})
        .toString()
        .section(QLatin1Char('|'), 1);
}

void anota_emitido(BaseDatos& bd, const Libro& libro, const QString& instalacion, const CabezaVerifactu& c, const QString& origen) {
    QString serie;
    qint64 numero = 0;
    separa_num_serie(c.num_serie, &serie, &numero);
    bd.Execute(QStringLiteral("INSERT OR IGNORE INTO libro.Registros (Agencia, Instalacion, Identidad, Encarnacion, Emisor, Cadena, "
                              "Orden, Huella, NumSerie, Serie, Numero, Anio, Fecha, Fichero, Origen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?)"),
               {Agencia, instalacion, libro.fichero().identidad, libro.fichero().encarnacion, c.nif,
                clave_cadena_verifactu(c.nif, instalacion), c.orden > 0 ? QVariant(c.orden) : QVariant(), c.huella.toUpper(),
                c.num_serie, serie, numero, c.fecha.right(4).toInt(), c.fecha, libro.nombre(), origen});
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
    : nif_(nif), empresa_(QFileInfo(empresa.Name()).absoluteFilePath()), bd_(empresa) {
    libro_ = std::make_unique<Libro>(empresa);
    if (!libro_->activo())
        throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("El fichero de la empresa no está al día: ábrala con el programa "
                                                                  "antes de emitir con VERI*FACTU."));
    instalacion_ = libro_->instalacion(nif_, instalacion_propia(empresa, nif_));
    const QString clave = clave_cadena_verifactu(nif_, instalacion_);
    auto rs = empresa.OpenRecordset(QStringLiteral("SELECT Orden, NumSerie, Fecha, Huella FROM libro.Cabezas WHERE Agencia = ? AND "
                                                   "Emisor = ? AND Cadena = ?"),
                                    TipoRecordset::Dinamico, {Agencia, nif_, clave});
    cabeza_ = cabeza_de(*rs, nif_);
    rs.reset();
    // A company file ahead of the installation (brought from elsewhere) goes on from its own.
    const std::optional<CabezaVerifactu> mia = propia(empresa, nif_, clave);
    if (!cabeza_ || (mia && mia->orden > cabeza_->orden)) cabeza_ = mia;
}

TurnoCadenaVerifactu::~TurnoCadenaVerifactu() = default;

QString TurnoCadenaVerifactu::numero_ya_dado(const QString& num_serie, const QString& fecha, const QString& tipo,
                                            qint32 numero, BaseDatos& empresa, QString* dada_en) const {
    QString serie;
    qint64 n = 0;
    if (!separa_num_serie(num_serie, &serie, &n)) return {};
    // The year of the date: a series whose numbers start again every year gives them again.
    auto rs = bd_.OpenRecordset(QStringLiteral("SELECT Fecha, Huella, Fichero FROM libro.Registros WHERE Agencia = ? AND Emisor = ? "
                                               "AND Serie = ? AND Anio = ? AND Numero = ?"),
                                TipoRecordset::Dinamico, {Agencia, nif_, serie, fecha.right(4).toInt(), n});
    for (; !rs->Eof(); rs->MoveNext()) {
        // The invoice's own earlier record (a correction of it): the company file holds it for
        // this very document.
        if (empresa.existe_tabla(Registros) &&
            !empresa
                 .valor_consulta(QStringLiteral("SELECT 1 FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND Numero = ? "
                                                "AND upper(trim(Huella)) = ?"),
                                 {tipo, numero, rs->valor(1).toString()})
                 .isNull())
            continue;
        const QString fichero = rs->valor(2).toString();
        if (dada_en) *dada_en = QFileInfo(empresa_).absoluteDir().absoluteFilePath(QFileInfo(fichero).fileName());
        return QStringLiteral("la del %1 en la empresa %2")
            .arg(rs->valor(0).toString(), fichero.isEmpty() ? QStringLiteral("(otra carpeta)") : QFileInfo(fichero).fileName());
    }
    return {};
}

EmisorasVerifactu::EmisorasVerifactu(const QString& empresa) : empresa_(QFileInfo(empresa).absoluteFilePath()) {}

QString EmisorasVerifactu::de(const QString& nif, const QString& huella) {
    if (!probado_) {
        probado_ = true;
        try {
            // A ledger not made yet names nobody: every file then sends what it holds.
            const QString f = ruta_libro_salidas(empresa_);
            if (QFileInfo::exists(f) && estado_libro(carpeta_empresas_de(empresa_)) == EstadoLibro::Listo)
                bd_ = BaseDatos::abre(f, true);
        } catch (const std::exception&) {
            bd_.reset();
        }
    }
    if (!bd_) return {};
    try {
        const QString fichero = bd_->valor_consulta(QStringLiteral("SELECT Fichero FROM Registros WHERE Agencia = ? AND Emisor = ? "
                                                                   "AND Huella = ?"),
                                                    {QString::fromLatin1(AgenciaVerifactu), nif, huella.toUpper()})
                                    .toString();
        if (fichero.isEmpty()) return {};
        return QFileInfo(empresa_).absoluteDir().absoluteFilePath(QFileInfo(fichero).fileName());
    } catch (const std::exception&) {
        return {};
    }
}

void TurnoCadenaVerifactu::propone(const CabezaVerifactu& nueva) {
    bd_.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Cabezas (Agencia, Emisor, Cadena, Orden, NumSerie, Fecha, Huella, "
                               "Instalacion, Identidad, Encarnacion, Secuencia, Fichero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Agencia, nif_, clave_cadena_verifactu(nif_, instalacion_), nueva.orden, nueva.num_serie, nueva.fecha,
                 nueva.huella.toUpper(), instalacion_, libro_->fichero().identidad, libro_->fichero().encarnacion,
                 libro_->fichero().secuencia, libro_->nombre()});
    cabeza_ = nueva;
}

void TurnoCadenaVerifactu::adopta(const std::vector<CabezaVerifactu>& de_la_aeat, const CabezaVerifactu& ultima) {
    for (const CabezaVerifactu& c : de_la_aeat) anota_emitido(bd_, *libro_, instalacion_, c, QStringLiteral("AEAT"));
    if (!cabeza_ || ultima.orden > cabeza_->orden) {
        anota_emitido(bd_, *libro_, instalacion_, ultima, QStringLiteral("AEAT"));
        propone(ultima);
    }
}

}  // namespace tarnex
