#include "core/data/BaseDatos.h"

#include "core/data/ConexionSqlite.h"
#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tarnex {

using detalle::Conexion;
using detalle::Sentencia;

QString ruta_base_datos(const QString& fichero) {
    const QString ruta = ruta_programa(fichero);
    const QFileInfo fi(ruta);
    const QDir dir = fi.absoluteDir();
    if (!dir.exists()) return ruta;
    const QString nombre = fi.fileName();
    const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (nombres.contains(nombre)) return QDir::cleanPath(dir.absoluteFilePath(nombre));
    for (const QString& n : nombres)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.absoluteFilePath(n));
    return ruta;
}

QString cita_identificador(const QString& nombre) {
    return detalle::cita(nombre);
}

BaseDatos::BaseDatos(std::shared_ptr<Conexion> c, bool solo_lectura)
    : conexion_(std::move(c)), ruta_(conexion_->ruta()), solo_lectura_(solo_lectura) {}

BaseDatos::~BaseDatos() = default;

std::shared_ptr<BaseDatos> BaseDatos::abre(
    const QString& fichero, bool solo_lectura,
    const QString& /*conexion: no file password in SQLite*/) {
    const QString ruta = ruta_base_datos(fichero);
    return std::shared_ptr<BaseDatos>(new BaseDatos(Conexion::obtiene(ruta, false), solo_lectura));
}

std::shared_ptr<BaseDatos> BaseDatos::crea(const QString& fichero) {
    const QString ruta = ruta_base_datos(fichero);
    if (QFileInfo::exists(ruta))
        throw ErrorTarnex(errores::BaseDatosYaExiste,
                          QStringLiteral("La base de datos '%1' ya existe").arg(ruta));
    try {
        auto c = Conexion::obtiene(ruta, true);
        // Writing the header makes the file a database at once, and marks it as this program's.
        c->ejecuta(QStringLiteral("PRAGMA application_id=1414680152"));  // "TRNX"
        c->ejecuta(QStringLiteral("PRAGMA user_version=1"));
        return std::shared_ptr<BaseDatos>(new BaseDatos(std::move(c), false));
    } catch (...) {
        QFile::remove(ruta);
        throw;
    }
}

const std::shared_ptr<Conexion>& BaseDatos::conexion() const {
    if (!conexion_) throw ErrorTarnex(3420, QStringLiteral("La base de datos está cerrada"));
    return conexion_;
}

void BaseDatos::Close() {
    conexion_.reset();
}

QString BaseDatos::version_formato() const {
    conexion();
    return QStringLiteral("09.50");
}

void BaseDatos::comprueba_escritura() const {
    conexion();
    if (solo_lectura_)
        throw ErrorTarnex(errores::SoloLectura,
                          QStringLiteral("No se puede actualizar: la base de datos '%1' se abrió "
                                         "de sólo lectura")
                              .arg(QFileInfo(ruta_).fileName()));
}

long BaseDatos::Execute(const QString& sql, const QVariantList& parametros) {
    comprueba_escritura();
    const auto& c = conexion();
    c->comprueba_transaccion();
    QSqlQuery q(QSqlDatabase::database(c->nombre_qt(), false));
    auto falla = [&](const QSqlError& e) -> ErrorTarnex {
        int codigo = e.nativeErrorCode().toInt();
        if (codigo == 0 || codigo == SQLITE_ERROR) {
            const int ext = sqlite3_extended_errcode(c->h());
            if (ext != SQLITE_OK) codigo = ext;
        }
        return detalle::error_sqlite(codigo, e.databaseText(), c->ruta());
    };
    if (!q.prepare(sql)) throw falla(q.lastError());
    for (const QVariant& p : parametros) q.addBindValue(detalle::a_almacen_libre(p));
    if (!q.exec()) throw falla(q.lastError());
    const long n = q.numRowsAffected();
    q.finish();
    return n;
}

QVariant BaseDatos::valor_consulta(const QString& sql, const QVariantList& parametros) {
    const auto& c = conexion();
    Sentencia s(*c, sql);
    s.enlaza_libres(parametros);
    if (!s.paso()) return {};
    int tam = 0;
    const char* decl = sqlite3_column_decltype(s.st(), 0);
    const TipoCampo t =
        decl ? tipo_de_declarado(QString::fromUtf8(decl), &tam) : TipoCampo::Desconocido;
    return s.valor(0, t);
}

std::unique_ptr<Recordset> BaseDatos::OpenRecordset(const QString& origen, TipoRecordset tipo,
                                                    const QVariantList& parametros) {
    const auto& c = conexion();
    if (tipo == TipoRecordset::Tabla) return detalle::abre_tabla(c, origen, solo_lectura_);
    return detalle::abre_consulta(c, origen, parametros, solo_lectura_);
}

void BaseDatos::BeginTrans() {
    conexion()->comienza();
}
void BaseDatos::CommitTrans() {
    conexion()->confirma();
}
void BaseDatos::Rollback() {
    conexion()->deshace();
}
int BaseDatos::nivel_transaccion() const {
    return conexion()->nivel();
}

namespace {

// An alias goes into the SQL text as it is: letters, digits and "_" only.
void comprueba_alias(const QString& alias) {
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valido.match(alias).hasMatch())
        throw ErrorTarnex(errores::ValorNoValido,
                          QStringLiteral("Alias no válido: '%1'").arg(alias));
}

}  // namespace

void BaseDatos::adjunta(const QString& fichero, const QString& alias) {
    const auto& c = conexion();
    comprueba_alias(alias);
    const QString ruta = ruta_base_datos(fichero);
    if (!QFileInfo(ruta).isFile())
        throw ErrorTarnex(errores::FicheroNoEncontrado,
                          QStringLiteral("No se encuentra el archivo '%1'").arg(ruta));
    c->ejecuta(QStringLiteral("ATTACH DATABASE ?1 AS ") + alias, {ruta});
    try {
        Sentencia(*c, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias)).ejecuta();
    } catch (...) {
        try {
            c->ejecuta(QStringLiteral("DETACH DATABASE ") + alias);
        } catch (const ErrorTarnex&) {
        }
        throw;
    }
}

void BaseDatos::desadjunta(const QString& alias) {
    comprueba_alias(alias);
    conexion()->ejecuta(QStringLiteral("DETACH DATABASE ") + alias);
}

void BaseDatos::compacta_en(const QString& destino) {
    const auto& c = conexion();
    const QString ruta = ruta_base_datos(destino);
    if (QFileInfo::exists(ruta))
        throw ErrorTarnex(errores::BaseDatosYaExiste,
                          QStringLiteral("La base de datos '%1' ya existe").arg(ruta));
    if (!QFileInfo(ruta).absoluteDir().exists())
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("'%1' no es una ruta válida").arg(ruta));
    // Written under a passing name and renamed when whole, so that no half copy carries the name.
    const QString temporal = ruta + QStringLiteral(".") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
                             QStringLiteral(".tmp");
    try {
        c->ejecuta(QStringLiteral("VACUUM INTO ?1"), {temporal});
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        throw ErrorTarnex(errores::ErrorDisco,
                          QStringLiteral("No se puede crear el archivo '%1'").arg(ruta));
    }
}

Transaccion::Transaccion(BaseDatos& bd) : bd_(bd) {
    bd_.BeginTrans();
}

Transaccion::~Transaccion() {
    if (!abierta_) return;
    try {
        bd_.Rollback();
    } catch (...) {
    }
}

void Transaccion::confirma() {
    bd_.CommitTrans();
    abierta_ = false;
}

}  // namespace tarnex
