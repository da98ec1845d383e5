#include "schema/SecretosConfiguracion.h"

#include "core/codec/modMD5.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "core/data/BaseDatos.h"

#include <QFileInfo>

namespace tarnex::secretos_configuracion {

bool es_clave_secreta(const QString& llave) {
    return llave.compare(QLatin1String("FicheroPass"), Qt::CaseInsensitive) == 0 ||
           llave.compare(QLatin1String("ClaveCertificado"), Qt::CaseInsensitive) == 0;
}

const QString SeccionSecretos = QStringLiteral("ConfiguracionEmpresa");

// The firm a company file belongs to: its NIF, which the new year's company, a restored copy and
// the file moved to another folder keep. Empty when it has none yet.
QString identidad_empresa(BaseDatos& bd) {
    try {
        if (!bd.existe_tabla(QStringLiteral("Datos Empresa"))) return {};
        QString nif = bd.valor_consulta(QStringLiteral("SELECT NIF FROM [Datos Empresa] LIMIT 1")).toString();
        nif = nif.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).trimmed().toUpper();
        // Only what a NIF can be: the text becomes part of a setting's name.
        for (const QChar c : std::as_const(nif))
            if (!c.isLetterOrNumber() || c.unicode() > 127) return {};
        return nif;
    } catch (const std::exception&) {
        return {};
    }
}

// Where a certificate password of a company is kept for this user: under its firm's NIF, so that
// it follows the company wherever its file goes; a company with no NIF yet keeps it under its
// file's path, as earlier versions did for every company.
QString clave_secreto_ruta(const BaseDatos& bd, const QString& seccion, const QString& llave) {
    return Md5Hex(QFileInfo(bd.Name()).absoluteFilePath()) + QLatin1Char('_') + seccion +
           QLatin1Char('_') + llave;
}

QString clave_secreto(BaseDatos& bd, const QString& seccion, const QString& llave) {
    const QString nif = identidad_empresa(bd);
    if (nif.isEmpty()) return clave_secreto_ruta(bd, seccion, llave);
    return QStringLiteral("NIF_") + nif + QLatin1Char('_') + seccion + QLatin1Char('_') + llave;
}

// Both places keep the password read from one of them: the firm's follows the company to its
// new file, the path's outlives a corrected NIF. Encrypted again for each place.
void completa_secreto(BaseDatos& bd, const QString& seccion, const QString& llave, const QString& claro) {
    for (const QString& k : {clave_secreto(bd, seccion, llave), clave_secreto_ruta(bd, seccion, llave)}) {
        if (!GetSetting(SeccionSecretos, k).isEmpty()) continue;
        try {
            guarda_secreto(SeccionSecretos, k, claro);
        } catch (const std::exception&) {
            // Tried again at the next reading.
        }
    }
}

}  // namespace tarnex::secretos_configuracion
