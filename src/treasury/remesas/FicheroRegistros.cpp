#include "treasury/remesas/FicheroRegistros.h"

#include "core/codec/Ansi.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace tarnex {

QString alfanumerico(const QString& texto, int ancho) {
    return texto.left(ancho).leftJustified(ancho, QLatin1Char(' '));
}

QString numerico(qint64 valor, int ancho) {
    return QStringLiteral("%1").arg(valor, ancho, 10, QLatin1Char('0')).right(ancho);
}

QString ruta_en_carpeta(const QString& carpeta, const QString& nombre) {
    return QDir(carpeta).filePath(nombre);
}

bool carpeta_escribible(const QString& carpeta) {
    if (carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isDir()) return false;
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral("tarnex_XXXXXX")));
    return prueba.open();
}

void FicheroRegistros::escribe(const QString& registro) {
    bytes_ += a_ansi(alfanumerico(registro, longitud_));
    bytes_ += "\r\n";
}

}  // namespace tarnex
