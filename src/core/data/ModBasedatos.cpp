#include "core/data/ModBasedatos.h"
#include "core/data/EmpresaEscrita.h"
#include "core/data/OpcionesFichero.h"

#include "core/text/MensajesEstandar.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/base/Mensajes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QThread>

namespace tarnex {

namespace {

std::shared_ptr<BaseDatos>& auxiliar() {
    static std::shared_ptr<BaseDatos> bd;
    return bd;
}

// The company database of a thread other than the interface's (a long run's worker).
thread_local std::shared_ptr<BaseDatos> empresa_de_hilo;
// The company the document service writes on this thread, when not the open one.
thread_local BaseDatos* empresa_escrita = nullptr;
// The company a worker answers for, with the options it was handed (EmpresaDeTrabajo).
thread_local EstadoPrograma* empresa_de_trabajo = nullptr;

bool en_hilo_interfaz() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

}  // namespace

// A field value as plain text, as the grid cells show it: numbers with "," decimals and no
// grouping, dates "dd/mm/yyyy".
QString texto_plano_rejilla(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(v.toDouble(), 'g', 15)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime f = v.toDateTime();
            if (f.date() == fecha_base()) return f.time().toString(QStringLiteral("HH:mm:ss"));
            return f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        default:
            return v.toString();
    }
}


BaseDatos* base_datos_auxiliar() {
    return auxiliar().get();
}

namespace {

// The open company, by its connection or its file.
bool es_empresa_abierta(BaseDatos& bd) {
    if (&bd == empresa_de_hilo.get()) return true;
    // A worker's is the one it was handed, never read from the interface's state.
    const EstadoPrograma& e = empresa_de_trabajo ? *empresa_de_trabajo : estado_programa();
    if (&bd == e.BaseDatosEmpresa.get()) return true;
    const QString abierta = e.BaseDatosEmpresa && e.BaseDatosEmpresa->abierta() ? e.BaseDatosEmpresa->Name()
                            : e.FicheroEmpresa.isEmpty()                        ? QString()
                                                                                : ruta_programa(e.FicheroEmpresa);
    if (abierta.isEmpty()) return false;
    const QFileInfo a(abierta), b(bd.Name());
    return a.exists() && b.exists() ? a.canonicalFilePath() == b.canonicalFilePath()
                                    : a.absoluteFilePath() == b.absoluteFilePath();
}

}  // namespace

EmpresaEscrita::EmpresaEscrita(BaseDatos& bd) : anterior_(empresa_escrita) {
    const bool misma = anterior_ == &bd;
    empresa_escrita = &bd;
    // The same company again keeps the options read for it; the open one reads the program's.
    if (misma) return;
    if (es_empresa_abierta(bd)) {
        estado_.emplace(empresa_de_trabajo);
        return;
    }
    opciones_ = std::make_unique<EstadoPrograma>(empresa_de_trabajo ? *empresa_de_trabajo : estado_programa());
    try {
        lee_opciones_fichero(bd, *opciones_);
    } catch (const std::exception&) {
        // As opening a company does: a value that cannot be read keeps the one before it, and
        // the write goes on (its own reads of the file report a damaged one).
    }
    estado_.emplace(opciones_.get());
}

EmpresaEscrita::~EmpresaEscrita() {
    estado_.reset();
    empresa_escrita = anterior_;
}

std::shared_ptr<const EstadoPrograma> EmpresaDeTrabajo::encarga() {
    auto e = std::make_shared<EstadoPrograma>(estado());
    const QString abierta = e->BaseDatosEmpresa && e->BaseDatosEmpresa->abierta() ? e->BaseDatosEmpresa->Name()
                            : e->FicheroEmpresa.isEmpty()                         ? QString()
                                                                                  : ruta_programa(e->FicheroEmpresa);
    e->FicheroEmpresa = abierta.isEmpty() ? QString() : QFileInfo(abierta).absoluteFilePath();
    // The worker opens the file on its own connection.
    e->BaseDatosEmpresa.reset();
    return e;
}

EmpresaDeTrabajo::EmpresaDeTrabajo(const std::shared_ptr<const EstadoPrograma>& encargo)
    : propio_(*encargo), anterior_(empresa_de_trabajo) {
    empresa_de_trabajo = &propio_;
    estado_.emplace(&propio_);
}

EmpresaDeTrabajo::~EmpresaDeTrabajo() {
    estado_.reset();
    empresa_de_trabajo = anterior_;
}

BaseDatos& base_datos_empresa() {
    if (empresa_escrita) return *empresa_escrita;
    if (!en_hilo_interfaz()) {
        // A worker never uses the interface's connection: it opens the same file on its own.
        if (empresa_de_hilo && empresa_de_hilo->abierta()) return *empresa_de_hilo;
        const EstadoPrograma& e = estado();
        const QString fichero =
            e.BaseDatosEmpresa && e.BaseDatosEmpresa->abierta() ? e.BaseDatosEmpresa->Name() : e.FicheroEmpresa;
        if (fichero.isEmpty())
            throw ErrorTarnex(errores::FicheroNoEncontrado, QStringLiteral("No hay ninguna empresa abierta"));
        empresa_de_hilo = BaseDatos::abre(fichero);
        return *empresa_de_hilo;
    }
    auto& bd = estado().BaseDatosEmpresa;
    if (bd && bd->abierta()) return *bd;
    if (estado().FicheroEmpresa.isEmpty())
        throw ErrorTarnex(errores::FicheroNoEncontrado,
                          QStringLiteral("No hay ninguna empresa abierta"));
    bd = BaseDatos::abre(estado().FicheroEmpresa);
    return *bd;
}

void suelta_base_datos_empresa_hilo() {
    empresa_de_hilo.reset();
}

std::shared_ptr<BaseDatos> base_datos_usuarios(bool solo_lectura) {
    return BaseDatos::abre(estado().FicheroUsuarios, solo_lectura,
                           QStringLiteral(";PWD=") + estado().ClaveBaseDatos);
}

std::unique_ptr<Recordset> busca_clave(BaseDatos& bd, const QString& tabla, const QVariant& clave,
                                       const QString& comparacion) {
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);  // stands on its first index
    rs->Seek(comparacion, clave);
    return rs;
}

std::unique_ptr<Recordset> AbrirRecordset(BaseDatos& bd, const QString& origen, qint16 tipo,
                                          const QVariantList& valores) {
    try {
        return bd.OpenRecordset(origen, tipo == 1 ? TipoRecordset::Tabla : TipoRecordset::Dinamico,
                                valores);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<BaseDatos> AbrirBaseDatos(const QString& fichero, bool& exclusivo,
                                          bool solo_lectura, const QString& conexion) {
    exclusivo = false;
    try {
        return BaseDatos::abre(fichero, solo_lectura, conexion);
    } catch (const ErrorTarnex&) {
        // One more try, as the engine's default open did, keeping the read-only flag.
        return BaseDatos::abre(fichero, solo_lectura);
    }
}

QString version_access(const QString& fichero) {
    try {
        auto bd = BaseDatos::abre(fichero, true);
        // Every file this program opens is in its one current format.
        const bool actual = bd->version_formato() == QLatin1String("09.50");
        bd->Close();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return actual ? QStringLiteral("2003") : QStringLiteral("Error");
    } catch (const std::exception&) {
        mensajes().puntero(Puntero::Normal);
        return QStringLiteral("Error");
    }
}

void AbrirBaseDatosAuxiliar() {
    auto& bd = auxiliar();
    // Opened once per company file; another company file (a new company) gets its own.
    if (bd && bd->abierta() && bd->Name() == ruta_base_datos(estado().FicheroEmpresa)) return;
    bd.reset();
    bd = BaseDatos::abre(estado().FicheroEmpresa);
}

void cierra_base_datos_auxiliar() {
    auxiliar().reset();
}

void EjecutarSQLAuxiliar(const QString& sql, const QVariantList& valores) {
    AbrirBaseDatosAuxiliar();
    if (sql.isEmpty()) return;
    auxiliar()->Execute(sql, valores);
}

void EjecutarSQLNuevaConexion(const QString& sql, const QVariantList& valores) {
    if (sql.isEmpty()) return;
    AbrirBaseDatosAuxiliar();
    auto bd = BaseDatos::abre(estado().FicheroEmpresa);
    bd->Execute(sql, valores);
}

}  // namespace tarnex
