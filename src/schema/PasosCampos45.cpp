// comprueba_campos4, comprueba_campos5 and campos_Julio2013.

#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "schema/AmpliacionTextos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/TablasPasos.h"

namespace tarnex {

using namespace esquema;

namespace {

const QString EsperaCampos = QStringLiteral("Verificando estructura de campos ...");

// --- comprueba_campos4 ---------------------------------------------------------------------

// The number of tax types the program handles by itself.
constexpr int TiposImpuestoAutomaticos = 5;

// Handed to al_confirmar as a plain function, so it holds no reference to the step's context or
// database. The telephone number comes from the settings at the moment the message is shown.
void aviso_tipos_impuestos() {
    MsgBox(QStringLiteral("Ha excedido los tipos de ivas automáticos.") + QStringLiteral("\r\n") +
               QStringLiteral(" Por favor pongase en contacto con el soporte tecnico") +
               QStringLiteral("\r\n") + QStringLiteral("Teléfono: ") +
               GetSetting(QStringLiteral("Instalación"), QStringLiteral("TelefonoContacto")),
           Botones::Aceptar, Icono::Critico, QStringLiteral("Tipos Impuestos"));
}

// Pads the tax types up to five; more than five are reported once the step has landed.
void tipos_impuestos(ContextoPaso& ctx) {
    // Three cases by row count: above five nothing is written and a warning is queued, at five
    // nothing happens, below five the difference is added. [Tipos de Impuestos] has to exist,
    // because the count reads it without looking first.
    BaseDatos& bd = ctx.bd();
    const QString tabla = QStringLiteral("Tipos de Impuestos");
    const int n =
        bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Tipos de Impuestos]")).toInt();
    if (n > TiposImpuestoAutomaticos) {
        // Queued instead of shown here, so that no message box waits for the user in the middle of
        // the step. With 7 types, for example, all 7 rows stay as they are and the step still
        // finishes normally.
        ctx.al_confirmar(aviso_tipos_impuestos);
        return;
    }
    // This is also the state the padding leaves behind, so running the step again adds no rows.
    if (n == TiposImpuestoAutomaticos) return;
    deja_pasar_eventos();
    // After the highest code, so that no added row meets a stored one.
    const qint64 base =
        bd.valor_consulta(
              QStringLiteral("SELECT COALESCE(MAX([Codigo]), 0) + 1 FROM [Tipos de Impuestos]"))
            .toLongLong();
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
    // With 3 rows and a highest code of 7, base is 8 and i takes 0 and 1: codes 8 and 9 are added,
    // with IVA 0 and 1. An empty table gives base 1 through the COALESCE, and i from 0 to 4 adds
    // codes 1 to 5.
    for (int i = 0; i <= TiposImpuestoAutomaticos - 1 - n; ++i) {
        rs->AddNew();
        rs->fija(QStringLiteral("Codigo"), base + i);
        rs->fija(QStringLiteral("Nombre"), QStringLiteral("Impuesto"));
        rs->fija(QStringLiteral("IVA"), i);
        rs->fija(QStringLiteral("Recargo"), 0);
        rs->fija(QStringLiteral("Observaciones"), QStringLiteral(""));
        rs->Update();
    }
}

void trabajo_campos4(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (crea_si_falta(bd, tabla_sms())) deja_pasar_eventos();
    agrega_si_falta(bd, QStringLiteral("Clientes"),
                    DefCampo(QStringLiteral("Publicidad"), TipoCampo::SiNo));
    // Last, after the changes of structure: this is the part of the step that writes rows.
    tipos_impuestos(ctx);
}

// --- comprueba_campos5 ---------------------------------------------------------------------

const QStringList& lineas_descripcion_250() {
    // Built on the first call and shared afterwards. It includes the line tables of both
    // corrective invoices, which trabajo_campos5 may only just have created.
    static const QStringList t = {"Lineas Facturas de Venta",
                                  "Lineas Albaranes de Compra",
                                  "Lineas Albaranes de Venta",
                                  "Lineas Facturas de Compra",
                                  "Lineas Facturas ProForma",
                                  "Lineas Facturas Rectificativas de Compra",
                                  "Lineas Facturas Rectificativas de Venta",
                                  "Lineas Notas de Compra",
                                  "Lineas Notas de Venta",
                                  "Lineas Partes de Asistencia",
                                  "Lineas Pedidos a Proveedores",
                                  "Lineas Pedidos de Clientes",
                                  "Lineas Presupuestos de Venta"};
    return t;
}

void retencion(BaseDatos& bd, const QStringList& cabeceras) {
    // Takes header tables, not line tables. A header that already has Retencion is left alone, so
    // a table may appear in more than one list without harm.
    for (const QString& t : cabeceras) agrega_si_falta(bd, t, simple(QStringLiteral("Retencion")));
}

// Widened in its place, the values kept; a missing table is skipped.
void descripcion_250(BaseDatos& bd, const QString& tabla, const QString& campo) {
    if (!bd.existe_tabla(tabla)) return;
    // Events are let through only after a call that returns true, as in `crea` below.
    if (amplia_textos(bd, tabla, {{campo, 250}})) deja_pasar_eventos();
}

void crea(BaseDatos& bd, const DefTabla& t) {
    if (crea_si_falta(bd, t)) deja_pasar_eventos();
}

// The order matters in one place: the corrective invoice tables have to be there before the lists
// that name them are walked. The other additions do not depend on one another.
void trabajo_campos5(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    agrega_grupo(
        bd, QStringLiteral("Articulos"),
        {simple(QStringLiteral("IncrementoFijo")), simple(QStringLiteral("IncrementoVariable")),
         byte_(QStringLiteral("PrecioAplicado")),
         DefCampo(QStringLiteral("RecalcularPrecios"), TipoCampo::SiNo)});
    agrega_si_falta(bd, QStringLiteral("Cabecera Pedidos a Proveedores"),
                    DefCampo(QStringLiteral("Completado"), TipoCampo::SiNo));
    agrega_si_falta(bd, QStringLiteral("Cabecera Presupuestos de Venta"),
                    DefCampo(QStringLiteral("Estado"), TipoCampo::Texto, 50));
    crea(bd, tabla_pedidos());
    // These four tables come before the Retencion and Descripcion passes because both passes name
    // them. Walked earlier, descripcion_250 would skip the two line tables in a file that did not
    // have them yet.
    crea(bd, tabla_cabecera_rectificativas_compra());
    crea(bd, tabla_lineas_rectificativas_compra());
    crea(bd, tabla_cabecera_rectificativas_venta());
    crea(bd, tabla_lineas_rectificativas_venta());
    descripcion_250(bd, QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Fichero"));
    DefCampo id_a(QStringLiteral("id_a"), TipoCampo::Largo);
    // The constructor gets only the name and the type, so the counter property has to be set
    // before the definition is handed over. Otherwise the column would be added as a plain long
    // number.
    id_a.AutoIncremento = true;
    agrega_si_falta(bd, QStringLiteral("Lineas Facturas de Compra"), id_a);
    crea(bd, tabla_temporal_ultimo_precio());
    retencion(bd, {"Cabecera Albaranes de Venta", "Cabecera Facturas ProForma",
                   "Cabecera Facturas Rectificativas de Venta", "Cabecera Presupuestos de Venta",
                   "Cabecera Pedidos de Clientes"});
    agrega_si_falta(bd, QStringLiteral("Recibos de Clientes"),
                    si_no(QStringLiteral("Rectificativa")));
    // Every line table gets the same 250, so a description that fits in one kind of document also
    // fits when it is copied to another.
    for (const QString& t : lineas_descripcion_250())
        descripcion_250(bd, t, QStringLiteral("Descripcion"));
    retencion(bd, {"Cabecera Albaranes de Compra", "Cabecera Facturas de Compra",
                   "Cabecera Facturas Rectificativas de Compra", "Cabecera Notas de Compra",
                   "Cabecera Partes de Asistencia", "Cabecera Pedidos a Proveedores"});
    agrega_si_falta(bd, QStringLiteral("Cabecera Albaranes de Venta"),
                    DefCampo(QStringLiteral("Pagado"), TipoCampo::SiNo));
    // The false in each entry goes with keeping the field's default, as in the widening of
    // Documento in ancho_documento: only the width changes. All three fields go in one call
    // because they belong to one table.
    amplia_textos(bd, QStringLiteral("Clientes"),
                  {{QStringLiteral("Razon Social"), 250, false},
                   {QStringLiteral("Titular"), 250, false},
                   {QStringLiteral("Domicilio"), 250, false}});
}

// --- campos_Julio2013 ----------------------------------------------------------------------

void trabajo_julio2013(ContextoPaso& ctx) {
    // The two corrective headers in this list are created by comprueba_campos5, which has number
    // 13 against 16 here, so this step belongs after it. Headers that already have EntregaCuenta
    // keep it.
    for (const char* t :
         {"Cabecera Albaranes de Compra", "Cabecera Albaranes de Venta",
          "Cabecera Facturas de Compra", "Cabecera Facturas de Venta", "Cabecera Facturas ProForma",
          "Cabecera Facturas Rectificativas de Compra", "Cabecera Facturas Rectificativas de Venta",
          "Cabecera Notas de Compra", "Cabecera Notas de Venta", "Cabecera Pedidos a Proveedores",
          "Cabecera Pedidos de Clientes", "Cabecera Presupuestos de Venta"})
        agrega_si_falta(ctx.bd(), QString::fromUtf8(t), simple(QStringLiteral("EntregaCuenta")));
}

}  // namespace

PasoEsquema paso_comprueba_campos4() {
    PasoEsquema p;
    p.numero = 12;
    p.nombre = QStringLiteral("comprueba_campos4");
    p.clave = QStringLiteral("comprueba_campos4");
    p.politica = PoliticaError::Silenciosa;
    p.mensaje_espera = EsperaCampos;
    p.trabajo = trabajo_campos4;
    return p;
}

PasoEsquema paso_comprueba_campos5() {
    PasoEsquema p;
    p.numero = 13;
    p.nombre = QStringLiteral("comprueba_campos5");
    p.clave = QStringLiteral("comprueba_campos5");
    // The one step of the three here that uses Mensaje; the steps before and after it use
    // Silenciosa.
    p.politica = PoliticaError::Mensaje;
    p.mensaje_espera = EsperaCampos;
    p.trabajo = trabajo_campos5;
    return p;
}

PasoEsquema paso_comprueba_campos_Julio2013() {
    PasoEsquema p;
    // Follows 13 with a gap because 14 and 15 are the two banking steps, comprueba_campos6 and
    // comprueba_campos7.
    p.numero = 16;
    p.nombre = QStringLiteral("comprueba_campos_Julio2013");
    // Key and name differ here: the key has no "comprueba_" prefix, so neither can be worked out
    // from the other.
    p.clave = QStringLiteral("campos_Julio2013");
    p.politica = PoliticaError::Silenciosa;
    p.mensaje_espera = EsperaCampos;
    p.trabajo = trabajo_julio2013;
    return p;
}

}  // namespace tarnex
