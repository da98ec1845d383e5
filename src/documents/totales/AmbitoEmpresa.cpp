/*
 * Settles which database a reading goes to and how its tables are spelled in SQL. The constructor
 * picks one of three states: the open company, another company file attached to the open
 * connection under an alias, or a caller's own connection. A non-empty alias is what marks the
 * attached state: the table names, the existence check and the destructor's detach all depend on
 * it.
 */
#include "documents/totales/AmbitoEmpresa.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/services/FicherosEmpresa.h"

#include <QFileInfo>

namespace tarnex {

namespace {

// Scopes nest (a total inside a computed field inside a statistics pass): each attach has its own
// alias.
int& siguiente_alias() {
    static int n = 0;
    return n;
}

}  // namespace

QString fichero_de_clausula(const QString& clausula) {
    QString t = clausula.trimmed();
    // " IN '02.MDB' " is trimmed, loses its first three characters and then its quotes, giving
    // "02.MDB"; the length test keeps a lone quote from counting as both ends.
    if (t.startsWith(QLatin1String("IN "), Qt::CaseInsensitive)) t = t.mid(3).trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        t = t.mid(1, t.size() - 2);
    return t;
}

AmbitoEmpresa::AmbitoEmpresa() : fichero_(estado().FicheroEmpresa) {}

AmbitoEmpresa::AmbitoEmpresa(const QString& fichero) {
    const QString nombre = fichero_de_clausula(fichero);
    if (nombre.isEmpty()) {
        fichero_ = estado().FicheroEmpresa;
        return;
    }
    const QString ruta = es_fichero_empresa(nombre) ? ruta_fichero_empresa(nombre) : QString();
    if (ruta.isEmpty())
        throw ErrorTarnex(errores::FicheroNoEncontrado,
                          QStringLiteral("No se encuentra el archivo '%1'").arg(nombre));
    fichero_ = QFileInfo(ruta).fileName().toUpper();
    // Leaving the alias empty makes the open company's file read unqualified, with no attach and
    // no password check.
    if (ambito_empresa(ruta) == ambito_empresa(estado().FicheroEmpresa)) return;
    if (!empresa_legible(nombre))
        throw ErrorTarnex(errores::SoloLectura,
                          QStringLiteral("No se ha dado la contraseña de la empresa '%1'").arg(fichero_));
    const QString alias = QStringLiteral("emp%1").arg(++siguiente_alias());
    bd().adjunta(ruta, alias);
    alias_ = alias;
}

AmbitoEmpresa::AmbitoEmpresa(BaseDatos& propia)
    : fichero_(QFileInfo(propia.Name()).fileName().toUpper()), propia_(&propia) {}

AmbitoEmpresa::~AmbitoEmpresa() {
    if (alias_.isEmpty()) return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        bd().desadjunta(alias_);
    } catch (const std::exception&) {
        // Still attached (a statement left open): it goes with the connection.
    }
}

BaseDatos& AmbitoEmpresa::bd() const {
    return propia_ ? *propia_ : base_datos_empresa();
}

QString AmbitoEmpresa::tabla(const QString& nombre) const {
    const QString t = cita_identificador(nombre);
    return alias_.isEmpty() ? t : alias_ + QLatin1Char('.') + t;
}

bool AmbitoEmpresa::existe_tabla(const QString& nombre) const {
    if (alias_.isEmpty()) return bd().existe_tabla(nombre);
    // A schema name cannot be a bound parameter, so the alias goes into the text and only the
    // table name is bound.
    const QVariant n = bd().valor_consulta(
        QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                       "COLLATE NOCASE")
            .arg(alias_),
        {nombre});
    return n.toLongLong() > 0;
}

}  // namespace tarnex
