#include "core/data/NumeracionVencimientos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

#include <algorithm>

namespace tarnex {

namespace {

const QString Contadores = QStringLiteral("Numeracion Vencimientos");

// The table's key ("Numero" for a table without fields).
QString clave_de(BaseDatos& bd, const QString& tabla) {
    const QString campo = bd.definicion_tabla(tabla).campo_clave();
    return campo.isEmpty() ? QStringLiteral("Numero") : campo;
}

qint32 ultimo_guardado(BaseDatos& bd, const QString& tabla) {
    return bd
        .valor_consulta(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                            .arg(cita_identificador(clave_de(bd, tabla)), cita_identificador(tabla)))
        .toInt();
}

// The highest client receipt number a bank record names (what a file carried, a stored SEPA
// remittance's lines), even of a receipt deleted since: a new receipt under it would read as carried.
qint32 ultimo_en_banco(BaseDatos& bd, const QString& tabla) {
    if (tabla.compare(QLatin1String("Recibos de Clientes"), Qt::CaseInsensitive) != 0) return 0;
    qint32 r = 0;
    for (const char* t : {"Recibos Remesados", "Remesa_linea"}) {
        const QString nombre = QString::fromLatin1(t);
        if (!bd.existe_tabla(nombre)) continue;
        r = std::max(r, bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Recibo]), 0) FROM %1").arg(cita_identificador(nombre)))
                            .toInt());
    }
    return r;
}

qint32 ultimo_dado(BaseDatos& bd, const QString& tabla) {
    qint32 banco = ultimo_en_banco(bd, tabla);
    if (!bd.existe_tabla(Contadores)) return banco;
    return std::max(banco, bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Ultimo]), 0) FROM [Numeracion "
                                                            "Vencimientos] WHERE [Tabla] = ?"),
                                             {tabla})
                               .toInt());
}

void fija(BaseDatos& bd, const QString& tabla, qint32 ultimo, bool solo_si_sube) {
    if (!bd.existe_tabla(Contadores)) return;
    const long n = bd.Execute(solo_si_sube
                                  ? QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = MAX(COALESCE([Ultimo], 0), ?) "
                                                   "WHERE [Tabla] = ?")
                                  : QStringLiteral("UPDATE [Numeracion Vencimientos] SET [Ultimo] = ? WHERE [Tabla] = ?"),
                              {ultimo, tabla});
    if (n == 0)
        bd.Execute(QStringLiteral("INSERT INTO [Numeracion Vencimientos] ([Tabla], [Ultimo]) VALUES (?, ?)"), {tabla, ultimo});
}

}  // namespace

QString palabra_vencimiento(const QString& tabla) {
    if (tabla.compare(QLatin1String("Recibos de Clientes"), Qt::CaseInsensitive) == 0) return QStringLiteral("recibo");
    if (tabla.compare(QLatin1String("Cobros de Notas de Venta"), Qt::CaseInsensitive) == 0) return QStringLiteral("cobro");
    return QStringLiteral("pago");
}

qint32 numero_vencimiento_siguiente(BaseDatos& bd, const QString& tabla) {
    return std::max(ultimo_dado(bd, tabla), ultimo_guardado(bd, tabla)) + 1;
}

qint32 toma_numeros_vencimiento(BaseDatos& bd, const QString& tabla, int cuantos) {
    const qint32 primero = numero_vencimiento_siguiente(bd, tabla);
    if (cuantos > 0) fija(bd, tabla, primero + cuantos - 1, true);
    return primero;
}

void anota_numeros_vencimiento(BaseDatos& bd, const QString& tabla, qint32 ultimo) {
    if (ultimo > 0) fija(bd, tabla, ultimo, true);
}

void recuerda_numeros_vencimiento(BaseDatos& bd, const QString& tabla) {
    anota_numeros_vencimiento(bd, tabla, ultimo_guardado(bd, tabla));
}

void reinicia_numeros_vencimiento(BaseDatos& bd, const QString& tabla, qint32 ultimo) {
    fija(bd, tabla, std::max(ultimo, ultimo_guardado(bd, tabla)), false);
}

void toma_numero_vencimiento(BaseDatos& bd, const QString& tabla, qint32 numero) {
    const QString clave = clave_de(bd, tabla);
    const bool guardado = !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                                 .arg(cita_identificador(tabla), cita_identificador(clave)),
                                             {numero})
                               .isNull();
    const QString p = palabra_vencimiento(tabla);
    if (guardado) {
        const qint32 otro = numero_vencimiento_siguiente(bd, tabla);
        throw NumeroVencimientoTomado(
            QStringLiteral("Otro puesto ha dado el número %1 a otro %2 mientras creaba este: no se ha guardado.\nSe le "
                           "propone el número %3: pulse «Guardar» de nuevo.")
                .arg(numero)
                .arg(p)
                .arg(otro),
            otro);
    }
    if (numero <= ultimo_dado(bd, tabla)) {
        const qint32 otro = numero_vencimiento_siguiente(bd, tabla);
        throw NumeroVencimientoTomado(
            QStringLiteral("El número %1 ya se dio a un %2 que se eliminó, y un número no se vuelve a dar (un fichero "
                           "del banco o un papel ya impreso pueden nombrarlo): no se ha guardado.\nSe le propone el "
                           "número %3: pulse «Guardar» de nuevo.")
                .arg(numero)
                .arg(p)
                .arg(otro),
            otro);
    }
    anota_numeros_vencimiento(bd, tabla, numero);
}

}  // namespace tarnex
