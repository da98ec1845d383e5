#include "core/data/NumeracionDocumentos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/base/TiposValor.h"

#include <cmath>

namespace tarnex {

QString siguiente_numero(const QString& tabla, qint32 filtro, qint32 serie) {
    BaseDatos& bd = base_datos_empresa();
    if (filtro != 0 || serie == 99) {
        auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);  // on its first index
        if (filtro != 0) return QStringLiteral("1");
        if (rs->Eof() && rs->Bof()) return QStringLiteral("1");
        rs->MoveLast();
        const QVariant clave = rs->valor(0);
        double numero = 0;
        if (es_tipo_numerico(clave.typeId())) {
            numero = clave.toDouble();
        } else {
            const QString texto = formatea(clave);
            const auto leido = lee_numero(texto);
            if (!leido) return texto;
            numero = *leido;
        }
        return QString::number(static_cast<qlonglong>(std::llround(numero + 1)));
    }

    // The highest number of the series, through the index on [Numero]: one statement, as SQLite
    // finds the table and the field whatever their letter case. Only when it fails is the
    // definition read, to tell which of the two is missing.
    const qint64 desde = static_cast<qint64>(serie) * 100000;
    QVariant maximo;
    try {
        maximo = bd.valor_consulta(
            QStringLiteral("SELECT [Numero] FROM %1 WHERE [Numero] BETWEEN ?1 AND ?2 ORDER BY [Numero] DESC LIMIT 1")
                .arg(cita_identificador(tabla)),
            {desde, desde + 99999});
    } catch (const ErrorTarnex&) {
        const DefTabla def = bd.definicion_tabla(tabla);  // 3078 for a table that does not exist
        if (!def.campo(QStringLiteral("Numero")))
            throw ErrorTarnex(errores::ElementoNoEncontrado,
                              QStringLiteral("La tabla '%1' no tiene el campo Numero").arg(def.Nombre));
        throw;
    }
    if (maximo.isNull()) return QStringLiteral("00001");
    const QString siete = QStringLiteral("%1").arg(maximo.toLongLong(), 7, 10, QLatin1Char('0'));
    const QString contador = siete.right(5);
    bool ok = false;
    const int n = contador.toInt(&ok);
    if (!ok) return contador;
    if (n >= 99999)
        throw ErrorTarnex(errores::SinNumeroLibre,
                          QStringLiteral("La serie %1 está completa: ya existe el número %1%2 y no "
                                         "quedan números libres en ella. Elija otra serie")
                              .arg(serie, 2, 10, QLatin1Char('0'))
                              .arg(contador));
    return QStringLiteral("%1").arg(n + 1, 5, 10, QLatin1Char('0'));
}

bool numero_documento_tomado(BaseDatos& bd, const QString& tabla_cabecera, qint32 numero) {
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ?").arg(cita_identificador(tabla_cabecera)),
                              {numero})
                .isNull();
}

}  // namespace tarnex
