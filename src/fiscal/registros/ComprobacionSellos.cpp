#include "fiscal/registros/ComprobacionSellos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "documents/emision/RegistrosEmitidos.h"

#include <QSet>
#include <limits>

namespace tarnex {

namespace {

// Documents per read: the tables are walked in key order, a block at a time, so memory stays
// small whatever the size of the file.
constexpr int Bloque = 2000;

QString veredicto(const QString& actual, const QString& guardado, const QString& sello) {
    if (actual != QLatin1String("Emitida")) return actual;
    if (guardado.isEmpty()) return QStringLiteral("NO Controlado");
    if (guardado != sello) return QStringLiteral("Modificada");
    return actual;
}

}  // namespace

QHash<qint32, QString> comprueba_sellos_tipo(BaseDatos& bd, const QString& tipo) {
    QHash<qint32, QString> r;
    const ClaseDocumento* clase = clase_documento(tipo);
    if (!clase || !clase->sellado) return r;
    const QString cab = cita_identificador(QStringLiteral("Cabecera ") + tipo);
    const QString lin = cita_identificador(QStringLiteral("Lineas ") + tipo);
    // The blocks follow the numbers of both tables, so lines left without a header are seen too.
    const QString numeros = QStringLiteral("SELECT Numero FROM (SELECT [Numero] FROM %1 UNION SELECT [Numero] FROM %2) "
                                           "WHERE Numero > ? ORDER BY Numero LIMIT %3")
                                .arg(cab, lin)
                                .arg(Bloque);
    qint64 desde = std::numeric_limits<qint32>::min() - qint64(1);
    for (;;) {
        auto n = bd.OpenRecordset(numeros, TipoRecordset::Dinamico, {desde});
        if (n->Eof()) break;
        const qint64 primero = n->valor(0).toLongLong();
        qint64 ultimo = primero;
        for (; !n->Eof(); n->MoveNext()) ultimo = n->valor(0).toLongLong();
        n->Close();
        QHash<qint32, QString> cola;
        auto l = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] BETWEEN ? AND ? ORDER BY [Numero], [Linea]")
                                      .arg(lin),
                                  TipoRecordset::Dinamico, {primero, ultimo});
        const int pn = l->posicion_campo(QStringLiteral("Numero"));
        const int ph = l->posicion_campo(QStringLiteral("hash"));
        for (; !l->Eof(); l->MoveNext()) {
            const qint32 num = l->valor(pn).toInt();
            const QString s = sello_fila(*l);
            cola[num] += s;
            auto it = r.find(num);
            const QString antes = it == r.end() ? QStringLiteral("Emitida") : *it;
            r[num] = veredicto(antes, ph < 0 ? QString() : l->valor(ph).toString(), s);
        }
        l->Close();
        auto c = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] BETWEEN ? AND ? ORDER BY [Numero]").arg(cab),
                                  TipoRecordset::Dinamico, {primero, ultimo});
        const int cn = c->posicion_campo(QStringLiteral("Numero"));
        const int chs = c->posicion_campo(QStringLiteral("hash"));
        QSet<qint32> con_cabecera;
        for (; !c->Eof(); c->MoveNext()) {
            const qint32 num = c->valor(cn).toInt();
            con_cabecera.insert(num);
            auto it = r.find(num);
            const QString antes = it == r.end() ? QStringLiteral("Emitida") : *it;
            r[num] = veredicto(antes, chs < 0 ? QString() : c->valor(chs).toString(), sello_fila(*c, cola.value(num)));
        }
        c->Close();
        for (auto it = cola.cbegin(); it != cola.cend(); ++it)
            if (!con_cabecera.contains(it.key())) r[it.key()] = QStringLiteral("Modificada");
        desde = ultimo;
    }
    return r;
}

}  // namespace tarnex
