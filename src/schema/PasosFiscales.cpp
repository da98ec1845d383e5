/*
 * Brings a company file up to what issued invoices and tickets need, through functions that add
 * missing columns, create missing tables and fill in their first values. pasos_fiscales lists
 * those functions with number, key and error policy, and registra_pasos_fiscales hands them to the
 * step chain, which gives each one a ContextoPaso to reach the database. Additions look for the
 * column or table first, so a file that holds part of a change gets only the rest. Order matters
 * where one step builds on another: laf1 puts Emitida on the invoices before emitido sets it.
 */
#include "schema/PasosFiscales.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/Reloj.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/EdicionEsquema.h"
#include "schema/PaisesIso.h"
#include "schema/PasoEsquema.h"
#include "schema/TablasBase.h"

namespace tarnex {

using namespace esquema;

namespace {

// These names contain spaces, so SQL built from them has to quote them, as the statements below do
// with cita_identificador.
const QString FacturasVenta = QStringLiteral("Cabecera Facturas de Venta");
const QString TicketsVenta = QStringLiteral("Cabecera Tickets de Venta");
const QString RectificativasVenta = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
const QString DatosEmpresa = QStringLiteral("Datos Empresa");
const QString FormatosDocumentos = QStringLiteral("Formatos Impresion Documentos");

DefIndice primario(const QString& nombre, QStringList campos) {
    return DefIndice(nombre, std::move(campos), true, true);
}

// Works on its own copy of the field. The default serves rows inserted later; rows already stored
// get their value from the last argument of agrega_si_falta or from rellena_nulos, which is why
// callers pass the same value twice.
DefCampo con_predeterminado(DefCampo c, const QVariant& valor) {
    c.ValorPredeterminado = valor;
    return c;
}

// Fields of PasoEsquema not set here keep their defaults. The key is what marks the step as done
// in a company file, so changing its text would make a finished step look pending.
PasoEsquema paso(int numero, const char* nombre, const char* clave, PoliticaError politica,
                 std::function<void(ContextoPaso&)> trabajo) {
    PasoEsquema p;
    p.numero = numero;
    p.nombre = QString::fromLatin1(nombre);
    p.clave = QString::fromLatin1(clave);
    p.politica = politica;
    p.trabajo = std::move(trabajo);
    return p;
}

// The rectifying headers come from an earlier step; a file where that step failed has none, and
// the columns of the other headers still land.
void agrega_a_rectificativas(BaseDatos& bd, const std::vector<DefCampo>& campos) {
    if (bd.existe_tabla(RectificativasVenta)) agrega_cada_si_falta(bd, RectificativasVenta, campos);
}

// A column added to rows already stored takes the value the step gives them; a value the column
// held already is the user's and stays.
void rellena_nulos(BaseDatos& bd, const QString& tabla, const QString& campo,
                   const QVariant& valor) {
    bd.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL")
                   .arg(cita_identificador(tabla), cita_identificador(campo)),
               {valor});
}

// --- document history (entry 1) ------------------------------------------------------------

// The fields of a document table as they stand, to hold copies of its rows: no counters, nothing
// required, no name that the history's own fields take.
void copia_campos(BaseDatos& bd, const QString& origen, DefTabla& destino) {
    // The destination's own fields must be in place before this runs, since they win any clash of
    // names: Historico_Cabecera keeps its own Total even if the invoice header has one. The
    // counter flag is dropped because the copy must hold the number of the original row, and
    // Requerido because a stored row may lack the value.
    for (DefCampo c : bd.definicion_tabla(origen).Campos) {
        if (destino.posicion_campo(c.Nombre) >= 0) continue;
        c.AutoIncremento = false;
        c.Requerido = false;
        destino.Campos.push_back(c);
    }
}

DefTabla historico_cabecera(BaseDatos& bd) {
    DefTabla t = tabla("Historico_Cabecera",
                       {contador("ID"), texto("TipoDocumento", 50), texto("Usuario", 50),
                        texto("Accion", 20), fecha("fechaMod"), doble("Total")},
                       {primario("HCA_ID", {"ID"})});
    // Copying comes before the HCA_NUM index because that index uses Numero, which is not among
    // the history's own fields and has to arrive from the invoice header.
    copia_campos(bd, FacturasVenta, t);
    t.Indices.push_back(DefIndice("HCA_NUM", {"TipoDocumento", "Numero"}));
    return t;
}

DefTabla historico_lineas(BaseDatos& bd) {
    DefTabla t = tabla("Historico_Lineas", {contador("ID"), largo("IdCabecera")},
                       {primario("HLI_ID", {"ID"})});
    // The columns are those the invoice lines have when the step runs; a column added to the lines
    // by a later step does not reach a history table created here.
    copia_campos(bd, QStringLiteral("Lineas Facturas de Venta"), t);
    t.Indices.push_back(DefIndice("HLI_CAB", {"IdCabecera"}));
    return t;
}

void historico_documentos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // The definition is built inside the statement, so a failure while reading the invoice table
    // counts against this statement alone and the lines table still gets its turn.
    ctx.sentencia([&] { crea_si_falta(bd, historico_cabecera(bd)); });
    ctx.sentencia([&] { crea_si_falta(bd, historico_lineas(bd)); });
}

// --- electronic invoices (entry 2) ---------------------------------------------------------

void campos_face(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // The calls are not split into statements of their own, so an exception here leaves ORGANISMOS
    // uncreated as well.
    agrega_cada_si_falta(bd, FacturasVenta,
                         {texto("ExpedienteFace", 200), texto("OperacionFace", 200),
                          texto("EntidadPublica", 1), texto("OficinaContable", 200),
                          texto("OrganoGestor", 200), texto("UnidadTramitadora", 200),
                          texto("Organoproponente", 200)});
    crea_si_falta(bd, tabla("ORGANISMOS",
                            {texto("CentreCode", 200), texto("Name", 200), texto("Address", 200),
                             texto("PostCode", 200), texto("Town", 200), texto("Province", 200),
                             texto("CountryCode", 200)}));
}

// --- TicketBAI (entries 28 to 34, 37 to 44, 46) ----------------------------------------------

// The previous invoice of the chain, as each TicketBAI message carries it.
std::vector<DefCampo> encadenamiento() {
    // One list serves tickets, invoices and rectifying invoices, which keeps the chaining columns
    // alike in all three. The date is held as text of 10 characters, not as a date field. A column
    // added here would not reach a file whose steps are already recorded as done.
    return {texto("tbai", 250), texto("SerieFacturaAnterior", 10),
            texto("NumFacturaAnterior", 10), texto("FechaExpedicionFacturaAnterior", 10),
            texto("SignatureValueFirmaFacturaAnterior", 250)};
}

std::vector<DefCampo> qr_y_firma() {
    return {texto("QrLabel", 250), texto("QrContenido", 250), texto("SignatureValue", 250)};
}

void campos_tbai(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    agrega_cada_si_falta(bd, TicketsVenta, encadenamiento());
    agrega_cada_si_falta(bd, FacturasVenta, encadenamiento());
    // The table tbai shares its name with a column that encadenamiento adds to the document
    // headers; the two are separate things.
    crea_si_falta(bd, tabla("tbai", {texto("NumSerieDispositivo", 100),
                                     texto("ClaveRegimenIvaOpTrascendencia", 2)}));
    crea_si_falta(bd, tabla("cadena",
                            {texto("Documento", 20), texto("tbai", 250),
                             texto("SerieFacturaAnterior", 10), texto("NumFacturaAnterior", 10),
                             texto("FechaExpedicionFacturaAnterior", 10),
                             texto("SignatureValueFirmaFacturaAnterior", 240)}));
}

void qr_perso(ContextoPaso& ctx) {
    agrega_cada_si_falta(ctx.bd(), FormatosDocumentos, {si_no("urlQr"), entero("urlQrCorte")});
}

void qr_perso2(ContextoPaso& ctx) {
    agrega_cada_si_falta(ctx.bd(), FormatosDocumentos,
                         {simple("urlQrSize"), simple("urlQrmargen")});
}

void historico_tbai(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    ctx.sentencia([&] {
        crea_si_falta(bd, tabla("Historico_tbai",
                                {contador("ID"), texto("urlEnvio", 255), largo("Numero"),
                                 memo("Respuesta")},
                                {primario("HTB_ID", {"ID"})}));
    });
}

void campos_tbai_datos(ContextoPaso& ctx) {
    // Two of these names begin with a digit, so SQL written by hand has to quote them.
    agrega_cada_si_falta(ctx.bd(), DatosEmpresa,
                         {texto("NombreF", 100), texto("1apellido", 100), texto("2apellido", 100)});
}

void campos_tbai_final_factura(ContextoPaso& ctx) {
    agrega_cada_si_falta(ctx.bd(), FacturasVenta, qr_y_firma());
}

void campos_numero_tbai(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    agrega_si_falta(bd, TicketsVenta, largo("NumFacturaTBAI"));
    agrega_si_falta(bd, FacturasVenta, largo("NumFacturaTBAI"));
}

// Documents made before issuing existed count as issued.
void emitido(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // There is no WHERE, so a stored 0 becomes true as well. That suits only a file whose
    // documents all predate issuing: run again later, it would also mark documents still waiting
    // to be issued. The invoices have the column by now because laf1, entry 36, comes before this
    // entry 37.
    for (const QString& t : {TicketsVenta, FacturasVenta})
        bd.Execute(QStringLiteral("UPDATE %1 SET Emitida = ?").arg(cita_identificador(t)), {true});
}

void campos_tbai_recti(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    agrega_si_falta(bd, FacturasVenta, largo("Rectificativa"));
    // rectificativa_face, entry 27, adds the same column, so here it is usually present already
    // and left alone.
    agrega_a_rectificativas(bd, {largo("facOriginal")});
}

// Cancelled mark: "0" on the invoices stored before it.
void anulada(BaseDatos& bd) {
    // Whichever branch runs, no invoice is left with a null mark: a new column gives "0" to the
    // stored rows, and an existing one has only its nulls filled. An invoice already marked "1"
    // keeps its mark.
    if (!agrega_si_falta(bd, FacturasVenta,
                         con_predeterminado(texto("Anulada", 1), QStringLiteral("0")),
                         QStringLiteral("0")))
        rellena_nulos(bd, FacturasVenta, QStringLiteral("Anulada"), QStringLiteral("0"));
}

void campos_anulada(ContextoPaso& ctx) { anulada(ctx.bd()); }

// Tickets ask for the list without Emitida because cabecera_tickets_venta already defines it;
// invoices and rectifying invoices ask for it.
std::vector<DefCampo> serie_emision(bool con_emitida) {
    std::vector<DefCampo> c = {texto("SerieE", 6), largo("NumeroE")};
    if (con_emitida) c.push_back(si_no("Emitida"));
    return c;
}

// Issued series: the two default series of the current year.
void laf1(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    agrega_cada_si_falta(bd, TicketsVenta, serie_emision(false));
    agrega_cada_si_falta(bd, FacturasVenta, serie_emision(true));
    const bool creada = crea_si_falta(
        bd, tabla("SeriesFacturacion",
                  {texto("SerieE", 6), texto("Descripcion", 50), texto("Documento", 20),
                   si_no("Predeterminada")},
                  {primario("SerieEmision", {"SerieE"})}));
    // Series are inserted only into a table created just now. In an existing one they could
    // collide with the primary key on SerieE or bring back a series the user removed.
    if (!creada) return;
    // The year is taken when the step runs and is not renewed afterwards: a run in 2024 inserts
    // FS24 for tickets and F24 for invoices, both within the 6 characters of SerieE.
    const QString anio = hoy().toString(QStringLiteral("yy"));
    for (const auto& [serie, documento] :
         {std::pair{QStringLiteral("FS"), QStringLiteral("Tickets de Venta")},
          std::pair{QStringLiteral("F"), QStringLiteral("Facturas de Venta")}})
        bd.Execute(QStringLiteral("INSERT INTO SeriesFacturacion "
                                  "(SerieE, Descripcion, Documento, Predeterminada) "
                                  "VALUES (?, ?, ?, ?)"),
                   {serie + anio, documento, documento, true});
}

// Kept apart from laf1 under its own key, and without effect on a file that has no rectifying
// headers.
void laf2(ContextoPaso& ctx) { agrega_a_rectificativas(ctx.bd(), serie_emision(true)); }

void campos_tbai2(ContextoPaso& ctx) { agrega_a_rectificativas(ctx.bd(), encadenamiento()); }

void campos_tbai_final_factu_rec(ContextoPaso& ctx) {
    agrega_a_rectificativas(ctx.bd(), qr_y_firma());
}

// The company name widened to 120, in its place; a wider one stays as it is.
void campos_da_ea(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const DefTabla t = bd.definicion_tabla(DatosEmpresa);
    const int p = t.posicion_campo(QStringLiteral("Razon Social"));
    if (p < 0) {
        agrega_si_falta(bd, DatosEmpresa, texto("Razon Social", 120));
        return;
    }
    DefCampo c = t.Campos[static_cast<std::size_t>(p)];
    // Only a text field of 120 or more is left alone. A width of 50 becomes 120, one of 150 stays,
    // and a field of another type is turned into text.
    if (c.Tipo == TipoCampo::Texto && c.Tamano >= 120) return;
    c.Tipo = TipoCampo::Texto;
    c.Tamano = 120;
    // Passing position p keeps the column where it was, and c.Nombre keeps the spelling the file
    // uses.
    redefine_campo(bd, DatosEmpresa, c.Nombre, c, p);
}

void codigo_pais(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // Repeats the work of entry 39 on purpose-neutral terms: if the column exists, only its nulls
    // change, so this step also serves a file where that one did not finish.
    anulada(bd);
    if (crea_si_falta(bd, tabla("codigoPais", {simple("num"), texto("Alfa2", 3), texto("Alfa3", 3),
                                               texto("Descripcion", 50)}))) {
        // The countries go in only when the table is new, so a list already in the file is neither
        // duplicated nor overwritten.
        for (const PaisIso& p : paises_iso())
            bd.Execute(QStringLiteral("INSERT INTO codigoPais (num, Alfa2, Alfa3, Descripcion) "
                                      "VALUES (?, ?, ?, ?)"),
                       {p.numerico, QString::fromLatin1(p.alfa2), QString::fromLatin1(p.alfa3),
                        QString::fromUtf8(p.descripcion)});
    }
    const QString clientes = QStringLiteral("Clientes");
    // Both client fields follow the same pattern: a client with PaisAlfa2 "FR" keeps it and a null
    // becomes "ES". An empty string is not null, so it stays empty.
    if (!agrega_si_falta(bd, clientes,
                         con_predeterminado(texto("TipoDocumento", 2), QStringLiteral("2")),
                         QStringLiteral("2")))
        rellena_nulos(bd, clientes, QStringLiteral("TipoDocumento"), QStringLiteral("2"));
    if (!agrega_si_falta(bd, clientes,
                         con_predeterminado(texto("PaisAlfa2", 2), QStringLiteral("ES")),
                         QStringLiteral("ES")))
        rellena_nulos(bd, clientes, QStringLiteral("PaisAlfa2"), QStringLiteral("ES"));
}

// The activity heading every article starts with: the company's TicketBAI heading, or the
// generic one.
void epigrafes(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (crea_si_falta(bd, tabla("Epigrafes",
                                {largo("num"), texto("Epigrafe", 15), texto("Descripcion", 50)},
                                {primario("Id_num", {"num"})}))) {
        // The heading comes from the settings of the company file being upgraded. A missing or
        // empty setting falls through to EpigrafeGenerico on the next line, so row 1 never starts
        // with an empty heading.
        QString epigrafe =
            LeerConfiguracion(QStringLiteral("tBai"), QStringLiteral("Epigrafe"), QString(),
                              QStringLiteral("General"), ctx.fichero());
        if (epigrafe.isEmpty()) epigrafe = QString::fromLatin1(EpigrafeGenerico);
        // The row takes num 1, the same number the articles are given below; the two values have
        // to change together.
        bd.Execute(
            QStringLiteral("INSERT INTO Epigrafes (num, Epigrafe, Descripcion) VALUES (?, ?, ?)"),
            {1, epigrafe, QString::fromLatin1(DescripcionEpigrafeGenerico)});
    }
    // Added now, the stored articles take it at once; an older field gets it where it is empty.
    if (!agrega_si_falta(bd, QStringLiteral("Articulos"), largo("Epigrafe"), 1))
        rellena_nulos(bd, QStringLiteral("Articulos"), QStringLiteral("Epigrafe"), 1);
}

// The row seal and the line identity, on every document table there is. The counter numbers
// the rows already stored.
void hash(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // Each kind yields two names, such as "Cabecera Facturas de Venta" and "Lineas Facturas de
    // Venta". They are tested one by one, so a missing header table does not keep its lines from
    // getting the columns.
    for (const QString& tipo : tipos_documento_sellados())
        for (const QString& t : {QStringLiteral("Cabecera ") + tipo, QStringLiteral("Lineas ") + tipo}) {
            if (!bd.existe_tabla(t)) continue;
            agrega_si_falta(bd, t, texto("hash", 250));
            agrega_si_falta(bd, t, contador("idLin"));
        }
}

void inversion_sujeto_pasivo(ContextoPaso& ctx) {
    agrega_si_falta(ctx.bd(), FacturasVenta, si_no("InversionSujetoPasivo"));
}

}  // namespace

DefTabla cabecera_tickets_venta() {
    DefTabla t = tabla_base(FacturasVenta);
    // Starts from the base definition of the invoice header, so a column added there comes to the
    // tickets too. Only the primary index gets a name of its own; other indexes keep the invoice's
    // names.
    t.Nombre = TicketsVenta;
    for (DefIndice& i : t.Indices)
        if (i.Primario) i.Nombre = QStringLiteral("CTV_NUM");
    t.Campos.push_back(si_no("Emitida"));
    return t;
}

// Follows the document catalogue in full: a kind added there is sealed as well, though a file that
// has already recorded the hash step does not run it again for the new kind.
QStringList tipos_documento_sellados() {
    return nombres_documentos();
}

std::vector<PasoEsquema> pasos_fiscales() {
    using P = PoliticaError;
    // Numbers are places in a chain shared with other lists, which is why 35 is absent here. Some
    // keys repeat the function name with its prefix and others drop it; they must stay exactly as
    // written, because files in use have them recorded.
    return {
        paso(1, "comprueba_HistoricoDocumentos", "HistoricoDocumentos", P::Continuar,
             historico_documentos),
        // Recorded only once done: a failed run is tried again at the next opening.
        paso(2, "comprueba_CamposFace", "CamposFace", P::Mensaje, campos_face),
        paso(28, "comprueba_CamposTbai", "CamposTbai", P::Mensaje, campos_tbai),
        paso(29, "comprueba_qrPerso", "qrPerso", P::Silenciosa, qr_perso),
        paso(30, "comprueba_qrPerso2", "qrPerso2", P::Silenciosa, qr_perso2),
        paso(31, "compruebaHistoricoTbai", "compruebaHistoricoTbai", P::ContinuarONinguna,
             historico_tbai),
        paso(32, "comprueba_CamposTbaiDatos", "comprueba_CamposTbaiDatos", P::Mensaje,
             campos_tbai_datos),
        paso(33, "comprueba_CamposTbaiFinalFactura", "CamposTbaiFinalFactura", P::Mensaje,
             campos_tbai_final_factura),
        paso(34, "comprueba_CamposNumeroTBAI", "CamposNumeroTBAI", P::Mensaje, campos_numero_tbai),
        paso(36, "comprueba_LAF1", "comprueba_LAF1", P::Silenciosa, laf1),
        paso(37, "comprueba_emitido", "comprueba_emitido", P::Mensaje, emitido),
        paso(38, "comprueba_CamposTbaiRecti", "comprueba_CamposTbaiRecti", P::Mensaje,
             campos_tbai_recti),
        paso(39, "comprueba_CamposTAnulada", "CamposTAnulada", P::Mensaje, campos_anulada),
        paso(40, "comprueba_LAF2", "comprueba_LAF2", P::Silenciosa, laf2),
        paso(41, "comprueba_CamposTbai2", "CamposTbai2", P::Mensaje, campos_tbai2),
        paso(42, "comprueba_CamposTbaiFinalFactuREC", "CamposTbaiFinalFactuREC", P::Mensaje,
             campos_tbai_final_factu_rec),
        paso(43, "comprueba_CamposDaEa", "CamposDaEa", P::Mensaje, campos_da_ea),
        // Entry 44 runs two steps, each with its own key.
        paso(44, "comprueba_CodigoPais", "CodigoPais", P::Mensaje, codigo_pais),
        paso(44, "comprueba_Epigrafes", "Epigrafes", P::Mensaje, epigrafes),
        paso(45, "comprueba_hash", "comprueba_hash", P::Silenciosa, hash),
        paso(46, "comprueba_inversionsu", "inversionsu", P::Mensaje, inversion_sujeto_pasivo),
    };
}

void registra_pasos_fiscales() {
    // The ticket header joins the base tables because no step creates it, while several steps
    // above add columns to it.
    registra_tabla_base(cabecera_tickets_venta());
    for (PasoEsquema& p : pasos_fiscales()) registra_paso(std::move(p));
}

}  // namespace tarnex
