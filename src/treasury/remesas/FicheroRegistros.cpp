/*
 * Builds the fixed-width records of a bank file in memory and checks them before they are handed
 * over. Fields are shaped to their width first, escribe appends each record with its CR LF, and
 * comprobado reads the accumulated bytes back, throwing RemesaRechazada at the first error instead
 * of returning them.
 */
#include "treasury/remesas/FicheroRegistros.h"

#include "core/codec/Ansi.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace tarnex {

QString alfanumerico(const QString& texto, int ancho, JuegoCaracteres juego) {
    // Every character of the set is one byte of the file and one unit here: cut and padded by
    // units, the field is `ancho` bytes.
    return a_juego(texto, juego).left(ancho).leftJustified(ancho, QLatin1Char(' '));
}

QString rechazo_sin_nombre(const QStringList& recibos) {
    return QStringLiteral("No se ha generado el fichero. El nombre del cliente de estos recibos no tiene ningún "
                          "carácter que el banco admita (letras latinas o cifras); escríbalo así en la ficha del "
                          "cliente:\n") +
           recibos.join(QLatin1Char('\n'));
}

// Keeps the last `ancho` digits: at width 6, 1234 gives 001234 but 1234567 gives 234567, so the
// caller must check the range first.
QString numerico(qint64 valor, int ancho) {
    return QStringLiteral("%1").arg(valor, ancho, 10, QLatin1Char('0')).right(ancho);
}

QString ruta_en_carpeta(const QString& carpeta, const QString& nombre) {
    return QDir(carpeta).filePath(nombre);
}

bool carpeta_escribible(const QString& carpeta) {
    if (carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isDir()) return false;
    // Creating a real file proves the folder takes one; the probe is removed when `prueba` goes
    // out of scope.
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral("tarnex_XXXXXX")));
    return prueba.open();
}

void FicheroRegistros::escribe(const QString& registro) {
    QByteArray r = a_ansi(registro);
    // A longer record is not cut here: comprobado refuses it for its length.
    if (r.size() < longitud_) r.append(longitud_ - r.size(), ' ');
    bytes_ += r;
    bytes_ += "\r\n";
}

QString errores_registros(const QByteArray& bytes, int longitud, JuegoCaracteres juego) {
    // Empty bytes fail here too, so a file without records is refused.
    if (!bytes.endsWith("\r\n")) return QStringLiteral("El fichero no termina en un fin de registro.");
    // Only the final LF goes, so split gives no empty last record and the last one keeps its CR
    // for the check below.
    const QList<QByteArray> registros = bytes.chopped(1).split('\n');
    for (qsizetype i = 0; i < registros.size(); ++i) {
        QByteArray r = registros[i];
        if (!r.endsWith('\r'))
            return QStringLiteral("El registro %1 no termina en un fin de registro.").arg(i + 1);
        r.chop(1);
        if (r.size() != longitud)
            return QStringLiteral("El registro %1 mide %2 caracteres y debe medir %3.").arg(i + 1).arg(r.size()).arg(longitud);
        const QString t = de_ansi(r);
        for (qsizetype k = 0; k < t.size(); ++k)
            if (!en_juego(t[k].unicode(), juego))
                return QStringLiteral("El registro %1 lleva en la posición %2 un carácter que el banco no admite.")
                    .arg(i + 1)
                    .arg(k + 1);
    }
    return {};
}

QByteArray FicheroRegistros::comprobado() const {
    const QString e = errores_registros(bytes_, longitud_, juego_);
    if (!e.isEmpty())
        throw RemesaRechazada(QStringLiteral("No se ha generado el fichero: al leerlo antes de entregarlo, %1")
                                  .arg(e.left(1).toLower() + e.mid(1)));
    return bytes_;
}

}  // namespace tarnex
