#include "core/services/ConversionBaseDatos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ReemplazoBase.h"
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
    // Through SQLite's own handle: closing a descriptor of our own would drop this program's
    // locks on the file.
    const QByteArray cabecera = detalle::cabecera_base_datos(ruta, 100);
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
        if (modo == Compactacion::SiFormatoAntiguo && en_formato_actual(ruta)) {
            // Only the copy, replacing an older one: read under a read lock, which keeps other
            // programs from committing meanwhile and which the copy cannot drop.
            origen.reset();
            copia_exacta_fichero(ruta, copia);
            return;
        }
        // No other program writes from the counting to the end of the writing back: a row it
        // saved meanwhile would be lost.
        ReservaEscritura reserva(ruta);
        const std::map<QString, qint64> filas = recuento(*origen);
        deja_pasar_eventos();

        origen->compacta_en(reparado);   // leaves nothing behind when it fails
        deja_pasar_eventos();
        if (!resultado_bueno(reparado, filas) || en_uso(*origen)) {
            borra_base(reparado);
            return;
        }
        origen->Close();
        origen.reset();
        // Written into the live file, the old content kept as "COPIA_", so that any program
        // holding the file open goes on with the new content.
        reemplaza_contenido_base(ruta, reparado, &reserva);
        borra_base(reparado);
        deja_pasar_eventos();
    } catch (const std::exception&) {
        // The compaction or a read failed: the company file was not touched.
        borra_base(reparado);
    }
}

}  // namespace tarnex
