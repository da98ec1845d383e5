#include "core/services/ConversionBaseDatos.h"

#include "core/data/BaseDatos.h"
#include "core/base/EstadoPrograma.h"
#include "core/services/FicherosEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace tarnex {

namespace {

void deja_pasar_eventos() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Something else in this run holds the file's connection: a recordset, or another database object.
bool en_uso(const BaseDatos& bd) { return bd.conexion().use_count() > 1; }

// Removes a database file and its journal; true when neither is left.
bool borra_base(const QString& ruta) {
    for (const QString& r : {ruta + QStringLiteral("-journal"), ruta}) {
        if (QFileInfo::exists(r) && !QFile::remove(r)) return false;
    }
    return true;
}

QString cita(const QString& nombre) {
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Every table with its number of rows: what the new file must hold too.
std::map<QString, qint64> recuento(BaseDatos& bd) {
    std::map<QString, qint64> r;
    for (const QString& t : bd.TableDefs())
        r[t] = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM ") + cita(t)).toLongLong();
    return r;
}

// The compacted file opens, passes the integrity check and holds the same rows.
bool resultado_bueno(const QString& ruta, const std::map<QString, qint64>& esperado) {
    try {
        auto bd = BaseDatos::abre(ruta, true);
        const bool bueno =
            bd->valor_consulta(QStringLiteral("PRAGMA integrity_check")).toString() ==
                QLatin1String("ok") &&
            recuento(*bd) == esperado;
        bd->Close();
        return bueno;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool en_formato_actual(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray cabecera = f.read(100);
    if (cabecera.size() < 100 || !cabecera.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    // Bytes 44-47: the schema format number, big-endian.
    const auto byte = [&](int i) { return static_cast<quint32>(static_cast<quint8>(cabecera[i])); };
    const quint32 formato = byte(44) << 24 | byte(45) << 16 | byte(46) << 8 | byte(47);
    return formato == 4;
}

void convierte_base_datos(const QString& fichero, Compactacion modo) {
    if (fichero.trimmed().isEmpty()) return;

    auto& e = estado();
    if (e.BaseDatosEmpresa && e.BaseDatosEmpresa->abierta()) {
        if (en_uso(*e.BaseDatosEmpresa)) return;
        e.BaseDatosEmpresa->Close();
    }
    e.BaseDatosEmpresa.reset();

    // The files, by their real names, in the program folder and nowhere else.
    const QDir carpeta(ruta_programa(QString()));
    const QFileInfo dado(carpeta.absoluteFilePath(QDir::fromNativeSeparators(fichero.trimmed())));
    if (QDir::cleanPath(dado.absolutePath()) != QDir::cleanPath(carpeta.absolutePath())) return;
    QString ruta = ruta_fichero_empresa(dado.fileName());
    const QString base = ruta.isEmpty() ? dado.fileName() : QFileInfo(ruta).fileName();
    auto junto = [&](const QString& prefijo) {
        const QString real = ruta_fichero_empresa(prefijo + base);
        return real.isEmpty() ? carpeta.filePath(prefijo + base) : real;
    };
    const QString copia = junto(QStringLiteral("COPIA_"));
    const QString original = junto(QStringLiteral("ORIGINAL_"));
    const QString reparado = junto(QStringLiteral("REPARADO_"));

    // Leftovers of an interrupted run. A company file found only under its "ORIGINAL_" name is
    // the company itself and takes its name back; next to the company file it is an old version.
    if (!borra_base(reparado)) return;
    if (QFileInfo::exists(original)) {
        if (ruta.isEmpty()) {
            ruta = carpeta.filePath(base);
            if (!QFile::rename(original, ruta)) return;
        } else if (!borra_base(original)) {
            return;
        }
    }
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) return;

    try {
        auto origen = BaseDatos::abre(ruta, true);
        if (en_uso(*origen)) return;

        // Counted and copied under a write lock, so that no other program changes the file
        // meanwhile. The copy replaces an older one; there is no conversion without it.
        const bool compacta =
            modo == Compactacion::Siempre || !en_formato_actual(ruta);
        std::map<QString, qint64> filas;
        origen->BeginTrans();
        bool copiado = false;
        try {
            if (compacta) filas = recuento(*origen);
            copiado = (!QFileInfo::exists(copia) || QFile::remove(copia)) &&
                      QFile::copy(ruta, copia);
        } catch (...) {
            origen->Rollback();
            throw;
        }
        origen->Rollback();   // nothing was changed
        if (!copiado) return;
        if (!compacta) return;
        // Changes that other programs commit from here on show in this number.
        const QVariant version = origen->valor_consulta(QStringLiteral("PRAGMA data_version"));
        deja_pasar_eventos();

        origen->compacta_en(reparado);   // leaves nothing behind when it fails
        deja_pasar_eventos();
        if (!resultado_bueno(reparado, filas)) {
            borra_base(reparado);
            return;
        }

        // Nothing may hold the file or have changed it since the compaction when it changes
        // places; no events run from here to the end of the swap.
        if (en_uso(*origen) ||
            origen->valor_consulta(QStringLiteral("PRAGMA data_version")) != version) {
            borra_base(reparado);
            return;
        }
        origen->Close();
        origen.reset();
        if (!QFile::rename(ruta, original)) {
            borra_base(reparado);
            return;
        }
        if (!QFile::rename(reparado, ruta)) {
            QFile::rename(original, ruta);
            borra_base(reparado);
            return;
        }
        QFile::remove(original);
        deja_pasar_eventos();
    } catch (const std::exception&) {
        // The compaction or a read failed: the company file was not touched.
        borra_base(reparado);
    }
}

}  // namespace tarnex
