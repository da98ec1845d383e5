#include "core/data/NumeracionDocumentos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/base/TiposValor.h"

#include <QHash>

#include <cmath>

namespace tarnex {

namespace {

// The kind of document whose header table is `tabla`, when the file keeps VERI*FACTU records.
// The records' table is looked up in the connection's definitions, read again only when something
// was committed since (as every other schema change is): a number proposed at every keystroke does
// not ask the file for its schema's version.
QString tipo_con_registros(BaseDatos& bd, const QString& tabla) {
    if (!tabla.startsWith(QLatin1String("Cabecera "), Qt::CaseInsensitive) ||
        !bd.conexion()->definicion(QStringLiteral("Registros VeriFactu"), false))
        return {};
    return tabla.mid(9);
}

// The statement of a series' highest number in `tabla`, built once a table and thread.
const QString& sentencia_mayor_serie(const QString& tabla) {
    thread_local QHash<QString, QString> hechas;
    auto i = hechas.constFind(tabla);
    if (i == hechas.cend())
        i = hechas.insert(tabla, QStringLiteral("SELECT [Numero] FROM %1 WHERE [Numero] BETWEEN ?1 AND ?2 ORDER BY [Numero] "
                                                "DESC LIMIT 1")
                                     .arg(cita_identificador(tabla)));
    return *i;
}

}  // namespace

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
        maximo = bd.valor_consulta(sentencia_mayor_serie(tabla), {desde, desde + 99999});
    } catch (const ErrorTarnex&) {
        const DefTabla def = bd.definicion_tabla(tabla);  // 3078 for a table that does not exist
        if (!def.campo(QStringLiteral("Numero")))
            throw ErrorTarnex(errores::ElementoNoEncontrado,
                              QStringLiteral("La tabla '%1' no tiene el campo Numero").arg(def.Nombre));
        throw;
    }
    // A document number a VERI*FACTU record names stays that document's, even where the file lost
    // the document (restored from an older copy): its record would stand for the new one.
    if (const QString tipo = tipo_con_registros(bd, tabla); !tipo.isEmpty()) {
        const QVariant registrado = bd.valor_consulta(
            QStringLiteral("SELECT MAX([Numero]) FROM [Registros VeriFactu] WHERE [TipoDocumento] = ? AND [Numero] BETWEEN ? AND ?"),
            {tipo, desde, desde + 99999});
        if (!registrado.isNull() && (maximo.isNull() || registrado.toLongLong() > maximo.toLongLong())) maximo = registrado;
    }
    if (maximo.isNull()) return QStringLiteral("00001");
    // The series' counter is the number's last five digits.
    const qint64 m = maximo.toLongLong();
    int n = static_cast<int>(m % 100000);
    if (m < 0) {
        const QString contador = QStringLiteral("%1").arg(m, 7, 10, QLatin1Char('0')).right(5);
        bool ok = false;
        n = contador.toInt(&ok);
        if (!ok) return contador;
    }
    if (n >= 99999)
        throw ErrorTarnex(errores::SinNumeroLibre,
                          QStringLiteral("La serie %1 está completa: ya existe el número %1%2 y no "
                                         "quedan números libres en ella. Elija otra serie")
                              .arg(serie, 2, 10, QLatin1Char('0'))
                              .arg(QString::number(n).rightJustified(5, QLatin1Char('0'))));
    return QString::number(n + 1).rightJustified(5, QLatin1Char('0'));
}

bool numero_documento_tomado(BaseDatos& bd, const QString& tabla_cabecera, qint32 numero) {
    if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ?").arg(cita_identificador(tabla_cabecera)),
                           {numero})
             .isNull())
        return true;
    const QString tipo = tipo_con_registros(bd, tabla_cabecera);
    return !tipo.isEmpty() &&
           !bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Registros VeriFactu] WHERE [TipoDocumento] = ? AND [Numero] = ?"),
                              {tipo, numero})
                .isNull();
}

QString numero_documento_visto(BaseDatos& bd, const QString& tabla_cabecera, qint32 numero) {
    try {
        if (bd.existe_tabla(tabla_cabecera)) {
            const DefTabla d = bd.definicion_tabla(tabla_cabecera);
            if (d.posicion_campo(QStringLiteral("SerieE")) >= 0 && d.posicion_campo(QStringLiteral("NumeroE")) >= 0) {
                auto rs = bd.OpenRecordset(QStringLiteral("SELECT [SerieE], [NumeroE] FROM %1 WHERE [Numero] = ?")
                                               .arg(cita_identificador(tabla_cabecera)),
                                           TipoRecordset::Dinamico, {numero});
                if (!rs->Eof()) return documento_visto(numero, rs->valor(0).toString(), rs->valor(1).toLongLong());
            }
        }
    } catch (const std::exception&) {
        // Named by its own number.
    }
    return documento_visto(numero);
}

}  // namespace tarnex
