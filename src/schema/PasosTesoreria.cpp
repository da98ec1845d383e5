#include "schema/PasosTesoreria.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

DefTabla codigos(const char* nombre, const char* indice) {
    return tabla(QString::fromUtf8(nombre), {largo("Codigo"), texto("Nombre", 40)},
                 {DefIndice(QString::fromUtf8(indice), {QStringLiteral("Codigo")}, true, true)});
}

// Incomes and expenses share their columns; only the key's name differs.
std::vector<DefCampo> campos_movimiento(const QString& clave) {
    return {largo(clave),         fecha("Fecha"),         entero("Moneda"),
            simple("Importe"),    largo("Obra"),          largo("Caja"),
            texto("Causante", 40), texto("Descripcion", 40), memo("Observaciones")};
}

void movimientos(BaseDatos& bd, const char* nombre, const char* clave, const char* indice) {
    const QString t = QString::fromUtf8(nombre);
    const QString k = QString::fromUtf8(clave);
    const std::vector<DefCampo> campos = campos_movimiento(k);
    if (crea_si_falta(bd, tabla(t, campos, {DefIndice(QString::fromUtf8(indice), {k}, true, true)})))
        return;
    // Files of earlier versions keyed them `Numero` and lacked the work, box and party.
    if (!tiene_campo(bd, t, k) && tiene_campo(bd, t, QStringLiteral("Numero")))
        bd.renombra_campo(t, QStringLiteral("Numero"), k);
    agrega_cada_si_falta(bd, t, campos);
}

void tablas_tesoreria(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    crea_si_falta(bd, codigos("Cajas", "CAJ_COD"));
    crea_si_falta(bd, codigos("Tipos de Trabajos", "TTR_COD"));
    movimientos(bd, "Ingresos", "Numero Ingreso", "ING_NUM");
    movimientos(bd, "Gastos", "Numero Gasto", "GAS_NUM");
    // The other dues got theirs with the due fields; stored payments read Null.
    for (const char* t : {"Pagos a Representantes", "Pagos a Empleados"})
        if (bd.existe_tabla(QString::fromUtf8(t))) agrega_si_falta(bd, QString::fromUtf8(t), largo("Obra"));
}

}  // namespace

void registra_pasos_tesoreria() {
    registra_paso({.numero = 92, .nombre = QStringLiteral("comprueba_TablasTesoreria"),
                   .clave = QStringLiteral("TablasTesoreria"), .trabajo = tablas_tesoreria});
}

}  // namespace tarnex
