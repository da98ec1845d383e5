// The small upgrade steps that add and widen fields, and those that create the periodic
// invoice, time-clock and mail-template tables and the users' mail signature.

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "schema/AmpliacionTextos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/TablasPasos.h"

#include <QFileInfo>

namespace tarnex {

using namespace esquema;

namespace {

// Shared by texto_observa and formatos, which both extend the print formats table.
const QString FID = QStringLiteral("Formatos Impresion Documentos");

// Sets nothing beyond name and type, so stored rows hold null until something writes the field.
DefCampo largo_nulo(const QString& nombre) {
    return DefCampo(nombre, TipoCampo::Largo);
}
DefCampo si_no_nulo(const QString& nombre) {
    return DefCampo(nombre, TipoCampo::SiNo);
}

// Under the continue policy each change is a statement of its own: one that fails (a table
// missing) is undone and skipped.
void agrega(ContextoPaso& ctx, const QString& tabla, const DefCampo& campo) {
    ctx.sentencia([&] { agrega_si_falta(ctx.bd(), tabla, campo); });
}

// The waiting text is set only for the steps that ask for it with espera, here periodicas and
// direlargo; the others leave mensaje_espera as PasoEsquema starts it.
PasoEsquema paso(int numero, const char* nombre, const char* clave, PoliticaError politica,
                 std::function<void(ContextoPaso&)> trabajo, bool espera = false) {
    PasoEsquema p;
    p.numero = numero;
    p.nombre = QString::fromLatin1(nombre);
    p.clave = QString::fromLatin1(clave);
    p.politica = politica;
    p.trabajo = std::move(trabajo);
    if (espera) p.mensaje_espera = QStringLiteral("Verificando estructura de campos ...");
    return p;
}

// Covers purchases, sales and assistance reports. Not all of these tables need exist when the step
// runs: the periodic invoice header is created by entry 18, well after entry 7 uses this list.
const char* const cabeceras_transportista[] = {
    "Cabecera Albaranes de Compra",
    "Cabecera Albaranes de Venta",
    "Cabecera Facturas de Compra",
    "Cabecera Facturas de Venta",
    "Cabecera Facturas de Venta Periodicas",
    "Cabecera Facturas ProForma",
    "Cabecera Facturas Rectificativas de Compra",
    "Cabecera Facturas Rectificativas de Venta",
    "Cabecera Notas de Compra",
    "Cabecera Notas de Venta",
    "Cabecera Partes de Asistencia",
    "Cabecera Pedidos a Proveedores",
    "Cabecera Pedidos de Clientes",
    "Cabecera Presupuestos de Venta",
};

// The sales headers only, a subset of the list above: these are the ones that direlargo widens
// along with the clients' own name and address.
const char* const cabeceras_venta[] = {
    "Cabecera Albaranes de Venta",
    "Cabecera Facturas de Venta",
    "Cabecera Facturas de Venta Periodicas",
    "Cabecera Facturas ProForma",
    "Cabecera Facturas Rectificativas de Venta",
    "Cabecera Notas de Venta",
    "Cabecera Pedidos de Clientes",
    "Cabecera Presupuestos de Venta",
};

// The periodic invoice lines are created by entry 18, so they are normally in place when residuos
// runs as entry 23.
const char* const lineas_residuos[] = {
    "Lineas Albaranes de Venta",
    "Lineas Facturas de Venta",
    "Lineas Facturas Rectificativas de Venta",
    "Lineas Notas de Venta",
    "Lineas Facturas ProForma",
    "Lineas Presupuestos de Venta",
    "Lineas Facturas de Venta Periodicas",
    "Lineas Pedidos de Clientes",
};

void forma_recibos_dos(ContextoPaso& ctx) {
    // Three separate statements, so a file without the supplier payments table still gets the
    // column on its receipts.
    agrega(ctx, QStringLiteral("Pagos a Proveedores"), largo_nulo(QStringLiteral("Forma de Pago")));
    agrega(ctx, QStringLiteral("Pagos a Proveedores"), si_no_nulo(QStringLiteral("contabilidado")));
    agrega(ctx, QStringLiteral("Recibos de Clientes"), si_no_nulo(QStringLiteral("contabilidado")));
}

void recibos(ContextoPaso& ctx) {
    agrega(ctx, QStringLiteral("Recibos de Clientes"), largo_nulo(QStringLiteral("Forma de Pago")));
}

void dto_articulos(ContextoPaso& ctx) {
    // Adds pvp1dto to pvp9dto, one statement each, so a failure on one does not hold back the
    // other eight.
    for (int i = 1; i <= 9; ++i)
        agrega(ctx, QStringLiteral("Articulos"), largo_nulo(QStringLiteral("pvp%1dto").arg(i)));
}

void texto_observa(ContextoPaso& ctx) {
    // Both definitions appear again in campos_formatos_documentos_posteriores; a change of type or
    // of the width of 50 belongs in both places.
    agrega(ctx, FID, DefCampo(QStringLiteral("TextoObserva"), TipoCampo::Texto, 50));
    agrega(ctx, FID, si_no_nulo(QStringLiteral("IncluirObser")));
}

// A carrier wider than 250 keeps its width; a header not made yet is skipped.
void transportista(ContextoPaso& ctx) {
    for (const char* t : cabeceras_transportista)
        ctx.sentencia([&] {
            // One statement for each header, so a table that fails leaves the earlier widenings in
            // force and the loop goes on.
            amplia_textos(ctx.bd(), QString::fromUtf8(t),
                          {{QStringLiteral("Transportista"), 250, false}});
        });
}

void campos8(ContextoPaso& ctx) {
    agrega_si_falta(ctx.bd(), QStringLiteral("Clientes"), si_no(QStringLiteral("Inactivo")));
}

void periodicas(ContextoPaso& ctx) {
    // Events are let through only after a table was really created; a file that has both passes
    // straight on.
    if (crea_si_falta(ctx.bd(), tabla_cabecera_periodicas())) deja_pasar_eventos();
    if (crea_si_falta(ctx.bd(), tabla_lineas_periodicas())) deja_pasar_eventos();
}

void direlargo(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Clientes", "Proveedores"})
        amplia_textos(bd, QString::fromUtf8(t),
                      {{QStringLiteral("Titular"), 250, false},
                       {QStringLiteral("Razon Social"), 250, false},
                       {QStringLiteral("Domicilio"), 250, false}});
    // Nothing here is wrapped in a statement that could be skipped, so the tables are expected to
    // exist. That is one reason this entry, 19, follows periodicas, which creates the periodic
    // invoice header.
    for (const char* t : cabeceras_venta)
        amplia_textos(bd, QString::fromUtf8(t),
                      {{QStringLiteral("Razon Social"), 250, false},
                       {QStringLiteral("Domicilio"), 250, false}});
}

// A field already there counts as done.
void formatos(ContextoPaso& ctx) {
    agrega_si_falta(ctx.bd(), FID, si_no_nulo(QStringLiteral("Detalle Compuesto")));
}

// The signature lives in the users database, shared by every company, in a change of its own;
// the key goes into the company's register with the step.
void campos_email(ContextoPaso& ctx) {
    // Only the template may do without the users database. For a company file the step goes on and
    // opens it, so a problem there surfaces as a failure of the step.
    if (ctx.plantilla() && !QFileInfo(ruta_base_datos(estado().FicheroUsuarios)).isFile())
        return;  // nothing to complete while the program has no users database
    // The step runs once for each company, yet they share this database: the first adds the column
    // and the following ones find it there and change nothing.
    auto usuarios = base_datos_usuarios();
    Transaccion tr(*usuarios);
    agrega_si_falta(*usuarios, QStringLiteral("Usuarios"),
                    DefCampo(QStringLiteral("firma"), TipoCampo::Texto, 250));
    // The change is committed here, apart from the company's own work, so it stands even if
    // recording the step in the company file fails afterwards; a repeat then finds the field
    // present.
    tr.confirma();
}

void plantilla_correos(ContextoPaso& ctx) {
    crea_si_falta(ctx.bd(), tabla_plantilla_correo());
}

// A waste charge only where the line has none: a stored charge is kept.
void residuos(ContextoPaso& ctx) {
    for (const char* t : lineas_residuos) {
        const QString tabla = QString::fromUtf8(t);
        // Added now, the stored lines take 0 at once; an older field gets it where it is empty.
        bool nuevo = false;
        // If this statement fails, nuevo stays false and the update below is tried too. With the
        // table missing, that one fails in turn and is skipped, and the loop moves to the next
        // table.
        ctx.sentencia([&] {
            nuevo = agrega_si_falta(ctx.bd(), tabla, simple(QStringLiteral("pResiduos")), 0);
        });
        // A column just added already holds 0 in its stored rows, which makes the update needless.
        if (nuevo) continue;
        ctx.sentencia([&] {
            // Only nulls are touched: a line charged 0.25 keeps it. The table name is taken from
            // the file's own definition and quoted, since it contains spaces.
            ctx.bd().Execute(
                QStringLiteral("UPDATE %1 SET [pResiduos] = 0 WHERE [pResiduos] IS NULL")
                    .arg(cita_identificador(ctx.bd().definicion_tabla(tabla).Nombre)));
        });
    }
}

void compuesto(ContextoPaso& ctx) {
    for (const char* c : {"Detalle", "PrecioPorArticulo", "ActualizarPrecioPorArticulo"})
        agrega(ctx, QStringLiteral("Articulos"), si_no_nulo(QString::fromUtf8(c)));
}

void control_acceso(ContextoPaso& ctx) {
    // The two tables are created independently, so a failure on the first leaves the second its
    // chance.
    ctx.sentencia([&] { crea_si_falta(ctx.bd(), tabla_motivo_salidas()); });
    ctx.sentencia([&] { crea_si_falta(ctx.bd(), tabla_control_personal()); });
}

void intracomunitaria(ContextoPaso& ctx) {
    agrega(ctx, QStringLiteral("Clientes"), si_no_nulo(QStringLiteral("Intracomunitario")));
}

void rectificativa_face(ContextoPaso& ctx) {
    // campos_tbai_recti, entry 38, asks for the same column and finds it present when this one
    // succeeded.
    agrega(ctx, QStringLiteral("Cabecera Facturas Rectificativas de Venta"),
           largo_nulo(QStringLiteral("facOriginal")));
}

void facekit(ContextoPaso& ctx) {
    // Unlike the steps that use agrega, the four fields go in one call with no statement of its
    // own, so an error is met by the policy of the whole step.
    agrega_cada_si_falta(
        ctx.bd(), QStringLiteral("Cabecera Facturas de Venta"),
        {si_no_nulo(QStringLiteral("faceActPeriod")), fecha(QStringLiteral("facePeriodIni")),
         fecha(QStringLiteral("facePeriodFin")),
         DefCampo(QStringLiteral("faceAdditionalInformation"), TipoCampo::Memo)});
}

}  // namespace

// The numbers interleave with those of pasos_fiscales: 35 here falls between its 34 and 36. The
// key of texto_observa does not resemble its name, and it has to stay so for files that already
// recorded it.
std::vector<PasoEsquema> pasos_registro_campos() {
    using P = PoliticaError;
    return {
        paso(3, "comprueba_FormaRecibosDos", "FormaRecibosDos", P::Continuar, forma_recibos_dos),
        paso(4, "comprueba_Recibos", "Recibos", P::Continuar, recibos),
        paso(5, "comprueba_dtoArticulos", "dtoArticulos", P::Continuar, dto_articulos),
        paso(6, "comprueba_TextoObserva", "compruebaQuorlan", P::Continuar, texto_observa),
        paso(7, "comprueba_Transportista", "Transportista", P::Continuar, transportista),
        paso(17, "comprueba_campos8", "comprueba_campos8", P::Silenciosa, campos8),
        paso(18, "comprueba_Periodicas", "Periodicas", P::Mensaje, periodicas, true),
        paso(19, "comprueba_Direlargo", "Direlargo", P::Silenciosa, direlargo, true),
        paso(20, "comprueba_formatos", "formatos", P::Silenciosa, formatos),
        paso(21, "comprueba_campos_email", "comprueba_campos_email", P::Silenciosa, campos_email),
        paso(22, "comprueba_Plantilla_correos", "Plantilla_correos", P::Silenciosa,
             plantilla_correos),
        paso(23, "comprueba_Residuos", "Residuos", P::Continuar, residuos),
        paso(24, "comprueba_compuesto", "compuesto", P::Continuar, compuesto),
        paso(25, "comprueba_ControlAcceso", "ControlAcceso", P::Continuar, control_acceso),
        paso(26, "comprueba_modIntracomunitaria", "modIntracomunitaria", P::Continuar,
             intracomunitaria),
        paso(27, "comprueba_modRectificativaFace", "modRectificativaFace", P::Continuar,
             rectificativa_face),
        paso(35, "comprueba_facekit", "comprueba_facekit", P::Silenciosa, facekit),
    };
}

// TextoObserva and IncluirObser repeat what texto_observa adds, and Detalle Compuesto what
// formatos adds, so the definitions must be kept alike.
std::vector<DefCampo> campos_formatos_documentos_posteriores() {
    return {DefCampo(QStringLiteral("TextoObserva"), TipoCampo::Texto, 50),
            si_no_nulo(QStringLiteral("IncluirObser")), si_no(QStringLiteral("Dos Copias Pagina")),
            si_no_nulo(QStringLiteral("Detalle Compuesto"))};
}

void registra_pasos_actualizacion() {
    // The list is built afresh on each call and its steps are moved out of it, so nothing is left
    // behind to reuse.
    for (PasoEsquema& p : pasos_registro_campos()) registra_paso(std::move(p));
    registra_paso(paso_comprueba_campos2());
    registra_paso(paso_comprueba_campos3());
    registra_paso(paso_comprueba_campos4());
    registra_paso(paso_comprueba_campos5());
    registra_paso(paso_comprueba_campos_Julio2013());
}

}  // namespace tarnex
