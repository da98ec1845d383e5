#include "treasury/remesas/FicheroRegistros.h"

#include "core/base/ErrorTarnex.h"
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

FicheroRegistros::FicheroRegistros(const QString& ruta, int longitud)
    : fichero_(ruta), longitud_(longitud) {
    if (!fichero_.open(QIODevice::WriteOnly))
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede crear el fichero %1").arg(ruta));
}

void FicheroRegistros::escribe(const QString& registro) {
    const QByteArray linea = a_ansi(alfanumerico(registro, longitud_)) + "\r\n";
    if (fichero_.write(linea) != linea.size())
        throw ErrorTarnex(errores::ErrorEntradaSalida, fichero_.errorString());
}

void FicheroRegistros::confirma() {
    if (!fichero_.commit())
        throw ErrorTarnex(errores::ErrorEntradaSalida, fichero_.errorString());
}

}  // namespace tarnex
