#include "core/state/FicherosEmpresa.h"

#include "core/state/ClaveSegura.h"
#include "core/state/EstadoPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace tarnex {

namespace {

QString extension() {
    const QString& e = estado().ExtensionBaseDatos;
    return e.isEmpty() ? QStringLiteral("MDB") : e;
}

QString carpeta_programa() {
    const QString& c = estado().CarpetaPrograma;
    return c.isEmpty() ? carpeta_programa_por_defecto() : c;
}

// The files of the program folder whose name matches `patron`, in name order.
QStringList lista_carpeta(const QString& patron) {
    QDir dir(carpeta_programa());
    if (!dir.exists()) return {};
    return dir.entryList({patron}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The code written with at least two digits, as the company file names carry it; empty when the
// code cannot name a file of the program folder.
QString codigo_dos_cifras(const QVariant& codigo) {
    if (!codigo.isValid() || codigo.isNull()) return {};
    bool ok = false;
    const double n = codigo.toString().trimmed().toDouble(&ok);
    if (ok && std::isfinite(n) && std::fabs(n) < 1e9) {
        const qint64 entero = static_cast<qint64>(std::llround(n));
        QString t = QString::number(std::llabs(entero)).rightJustified(2, QLatin1Char('0'));
        return entero < 0 ? QLatin1Char('-') + t : t;
    }
    const QString t = codigo.toString();
    if (t.isEmpty() || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\')) ||
        t == QLatin1String(".") || t == QLatin1String(".."))
        return {};
    return t;
}

}  // namespace

QString ruta_fichero_empresa(const QString& nombre) {
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty()) return {};
    const QString carpeta = carpeta_programa();
    QString base = limpio;
    if (limpio.contains(QLatin1Char('/')) || limpio.contains(QLatin1Char('\\'))) {
        // A path is taken only when it names a file of the program folder itself.
        const QFileInfo info(QDir(carpeta).absoluteFilePath(QDir::fromNativeSeparators(limpio)));
        if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(carpeta)) return {};
        base = info.fileName();
    }
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return {};
    QDir dir(carpeta);
    if (QFileInfo(dir.filePath(base)).isFile()) return QDir::cleanPath(dir.filePath(base));
    for (const QString& real : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (real.compare(base, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.filePath(real));
    }
    return {};
}

bool existe_empresa(const QVariant& codigo) {
    const QString c = codigo_dos_cifras(codigo);
    if (c.isEmpty()) return false;
    return !ruta_fichero_empresa(c + QLatin1Char('.') + extension()).isEmpty();
}

QString primer_codigo_empresa_libre() {
    // One listing of the folder serves all 99 codes.
    QSet<QString> presentes;
    for (const QString& n : lista_carpeta(QStringLiteral("*.") + extension()))
        presentes.insert(n.toUpper());
    const QString ext = QLatin1Char('.') + extension().toUpper();
    for (int i = 1; i <= 99; ++i) {
        if (!presentes.contains(QString::number(i).rightJustified(2, QLatin1Char('0')) + ext))
            return QString::number(i);
    }
    return {};
}

bool es_fichero_empresa(const QString& nombre) {
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    if (punto != 2) return false;
    return nombre.mid(punto + 1).compare(extension(), Qt::CaseInsensitive) == 0;
}

void lista_ficheros_empresa() {
    auto& e = estado();
    for (auto& f : e.FicherosEmpresa) f.clear();
    int siguiente = 1;
    for (const QString& n : lista_carpeta(QStringLiteral("*.") + extension())) {
        const QString nombre = n.toUpper();
        if (!es_fichero_empresa(nombre)) continue;
        if (siguiente > 100) break;
        e.FicherosEmpresa[siguiente++] = nombre;
    }
}

QString siguiente_fichero_empresa() {
    auto& e = estado();
    if (e.IndiceFicheroEmpresa <= 0) {
        e.IndiceFicheroEmpresa = 0;
        lista_ficheros_empresa();
    }
    if (e.IndiceFicheroEmpresa >= 100) return {};
    ++e.IndiceFicheroEmpresa;
    return e.FicherosEmpresa[e.IndiceFicheroEmpresa];
}

}  // namespace tarnex
