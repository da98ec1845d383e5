/*
 * Keeps one database file open with a sorted list of its table names, read at opening and again
 * after each statement that reports a change, so choosing a table needs no query.
 */
#include "admin/ContenidoBase.h"

#include "core/data/BaseDatos.h"
#include "core/data/modLog.h"

#include <QFileInfo>

namespace tarnex {

ContenidoBase::ContenidoBase(const QString& fichero) : bd_(BaseDatos::abre(fichero)) {
    nombre_ = QFileInfo(bd_->Name()).fileName();
    tablas_ = bd_->TableDefs();
    tablas_.sort(Qt::CaseInsensitive);
}

QString ContenidoBase::tabla_inicial() const {
    // Case is ignored and the file's own spelling returned: a table "ARTICULOS" matches and comes
    // back as "ARTICULOS".
    for (const QString& t : tablas_)
        if (t.compare(QLatin1String("Articulos"), Qt::CaseInsensitive) == 0) return t;
    return tablas_.isEmpty() ? QString() : tablas_.first();
}

std::unique_ptr<LectorFilas> ContenidoBase::abre_tabla(const QString& tabla) const {
    return lector_tabla(bd_, tabla);
}

ResultadoDirecto ContenidoBase::ejecuta(const QString& sql) {
    ResultadoDirecto r = ejecuta_sentencia_directa(bd_, sql);
    if (r.cambio) {
        // The statement may have created or dropped tables; references handed out by tablas() see
        // the new list.
        tablas_ = bd_->TableDefs();
        tablas_.sort(Qt::CaseInsensitive);
        // The values typed are not logged: a statement may carry a password.
        QString detalle = r.orden;
        if (!r.tablas.isEmpty()) detalle += QLatin1Char(' ') + r.tablas.join(QLatin1Char(','));
        detalle += QStringLiteral(", %1 registros").arg(r.registros);
        escribe_log(QStringLiteral("SQL"), nombre_, detalle);
    }
    return r;
}

}  // namespace tarnex
