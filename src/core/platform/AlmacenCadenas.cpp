#include "core/platform/AlmacenCadenas.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/services/FicherosEmpresa.h"

#include <QDir>
#include <QFileInfo>

namespace tarnex {

bool almacen_danado(const std::exception& e) {
    const auto* t = dynamic_cast<const ErrorTarnex*>(&e);
    return t && t->numero() == errores::BaseDatosNoValida;
}

QStringList recorre_otras_empresas(const QString& empresa,
                                   const std::function<bool(const QString& ruta, BaseDatos& bd)>& cada) {
    QStringList ilegibles;
    const QString propio = QFileInfo(empresa).absoluteFilePath();
    const QDir dir(QFileInfo(propio).absolutePath());
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.MDB")}, QDir::Files, QDir::Name)) {
        // Only the folder's companies: a restore's safety copy ("COPIA_01.MDB") or the template
        // holds no record that is still to go.
        if (f.absoluteFilePath() == propio || !es_fichero_empresa(f.fileName())) continue;
        try {
            auto bd = BaseDatos::abre(f.absoluteFilePath(), true);
            if (!cada(f.absoluteFilePath(), *bd)) break;
        } catch (const std::exception&) {
            ilegibles << f.absoluteFilePath();
        }
    }
    return ilegibles;
}

}  // namespace tarnex
