#include "core/data/BaseDatos.h"

#include "core/data/ConexionSqlite.h"
#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return std::shared_ptr<BaseDatos>(
        new BaseDatos(Conexion::obtiene(ruta, false, solo_lectura), solo_lectura));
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
    if (solo_lectura_) throw detalle::error_solo_lectura(ruta_);
}

long BaseDatos::Execute(const QString& sql, const QVariantList& parametros) {
    comprueba_escritura();
    return conexion()->ejecuta(sql, parametros, solo_lectura_);
}

QVariant BaseDatos::valor_consulta(const QString& sql, const QVariantList& parametros) {
    const auto& c = conexion();
    Sentencia s(*c, sql, solo_lectura_);
    s.enlaza_libres(parametros);
    if (!s.paso()) return {};
    const auto tipos = detalle::tipos_columnas(*c, s.st(), sql);
    return s.valor(0, tipos.empty() ? TipoCampo::Desconocido : tipos[0].tipo);
}

void BaseDatos::recorre_consulta(const QString& sql, const QVariantList& parametros,
                                 const std::function<void(std::vector<QVariant>& fila)>& fila) {
    const auto& c = conexion();
    Sentencia s(*c, sql, solo_lectura_);
    s.enlaza_libres(parametros);
    const auto tipos = detalle::tipos_columnas(*c, s.st(), sql);
    std::vector<QVariant> valores;
    while (s.paso()) {
        valores.resize(tipos.size());
        for (std::size_t i = 0; i < tipos.size(); ++i) valores[i] = s.valor(static_cast<int>(i), tipos[i].tipo);
        fila(valores);
    }
}

struct LecturaConsulta::Estado {
    Estado(Conexion& c, const QString& sql, bool solo_lectura) : s(c, sql, solo_lectura) {}
    Sentencia s;
    std::vector<detalle::TipoColumna> tipos;
    QStringList nombres;
    bool terminada = false;  // a step past the end would run the statement again
};

LecturaConsulta::LecturaConsulta(BaseDatos& bd, const QString& sql, const QVariantList& parametros) {
    const auto& c = bd.conexion();
    e_ = std::make_unique<Estado>(*c, sql, bd.SoloLectura());
    e_->s.enlaza_libres(parametros);
    e_->tipos = detalle::tipos_columnas(*c, e_->s.st(), sql);
    for (int i = 0; i < e_->s.columnas(); ++i)
        e_->nombres << QString::fromUtf8(sqlite3_column_name(e_->s.st(), i));
}

LecturaConsulta::~LecturaConsulta() = default;

int LecturaConsulta::posicion(const QString& columna) const {
    for (qsizetype i = 0; i < e_->nombres.size(); ++i)
        if (e_->nombres[i].compare(columna, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

bool LecturaConsulta::siguiente() {
    if (e_->terminada) return false;
    if (e_->s.paso()) return true;
    e_->terminada = true;
    return false;
}

QVariant LecturaConsulta::valor(int columna) const {
    if (columna < 0 || columna >= static_cast<int>(e_->tipos.size())) return {};
    return e_->s.valor(columna, e_->tipos[static_cast<std::size_t>(columna)].tipo);
}

std::unique_ptr<Recordset> BaseDatos::OpenRecordset(const QString& origen, TipoRecordset tipo,
                                                    const QVariantList& parametros) {
    const auto& c = conexion();
    if (tipo == TipoRecordset::Tabla) return detalle::abre_tabla(c, origen, solo_lectura_);
    return detalle::abre_consulta(c, origen, parametros, solo_lectura_);
}

void BaseDatos::interrumpe_si(std::function<bool()> parar) {
    if (!conexion_) return;
    parar_ = std::move(parar);
    if (parar_)
        sqlite3_progress_handler(
            conexion_->h(), 2000, [](void* b) { return static_cast<BaseDatos*>(b)->parar_() ? 1 : 0; }, this);
    else
        sqlite3_progress_handler(conexion_->h(), 0, nullptr, nullptr);
}

}  // namespace tarnex
