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

// The cash boxes master keeps a place and notes; the job types are looked up by name. Row 0 of
// the cash boxes and of the payment methods is what a new company starts with.
void maestros_tesoreria(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString cajas = QStringLiteral("Cajas");
    agrega_cada_si_falta(bd, cajas, {texto(QStringLiteral("Ubicacion"), 40), memo(QStringLiteral("Observaciones"))});
    if (!bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Cajas] WHERE [Codigo] = 0")).toLongLong())
        bd.Execute(QStringLiteral("INSERT INTO [Cajas] ([Codigo], [Nombre]) VALUES (0, ?)"),
                   {QStringLiteral("CAJA GENERAL")});
    const QString tipos = QStringLiteral("Tipos de Trabajos");
    agrega_si_falta(bd, tipos, memo(QStringLiteral("Observaciones")));
    if (!tiene_indice(bd, tipos, QStringLiteral("TTR_NOM")))
        bd.crea_indice(tipos, DefIndice(QStringLiteral("TTR_NOM"), {QStringLiteral("Nombre")}));
    const QString formas = QStringLiteral("Formas de Pago");
    if (bd.existe_tabla(formas) &&
        !bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Formas de Pago] WHERE [Codigo] = 0")).toLongLong())
        bd.Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], "
                                  "[Dias Pago 1], [Porcentaje Pago 1]) VALUES (0, ?, 1, 0, 100)"),
                   {QStringLiteral("CONTADO")});
}

}  // namespace

void registra_pasos_tesoreria() {
    registra_paso({.numero = 92, .nombre = QStringLiteral("comprueba_TablasTesoreria"),
                   .clave = QStringLiteral("TablasTesoreria"), .trabajo = tablas_tesoreria});
    registra_paso({.numero = 102, .nombre = QStringLiteral("comprueba_MaestrosTesoreria"),
                   .clave = QStringLiteral("MaestrosTesoreria"), .trabajo = maestros_tesoreria});
}

}  // namespace tarnex
