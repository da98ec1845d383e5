/*
 * Supplies the supplier side of a general master record and of a general analysis of third
 * parties. The first half describes the supplier: what blocks its deletion, which fields its form
 * has, and how their texts turn into stored values and back. The second half forwards the
 * statistics, monthly totals and document lists to shared functions, mostly by passing them
 * tercero_proveedores(). The functions keep no state between calls; what they share is the
 * constant field table.
 */
#include "masters/suppliers/LogicaProveedores.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"

#include <QLocale>
#include <array>
#include <map>
#include <memory>

namespace tarnex {

// Describes suppliers to the code that handles master records in general. The texts are matched by
// position, so a new one cannot be inserted in the middle without shifting the rest.
EntidadMaestro entidad_proveedores() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("Proveedores"), QStringLiteral("proveedor "), QStringLiteral("del "),
                QStringLiteral("un "),          QStringLiteral("el "),        QStringLiteral("mostrado "),
                QStringLiteral("primer "),      QStringLiteral("ultimo "),    QStringLiteral("nuevo "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado = QStringLiteral(
        "El proveedor actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Code 0 is listed as protected, apart from the check on references.
    e.codigos_protegidos = {0};
    e.ancho_codigo = 6;
    e.ayuda_ultimo = QStringLiteral("Último (Ctrl+Mayus+flecha der.)");
    // Purchase documents, payments and articles name their supplier; new codes are the highest
    // + 1, so the next supplier would inherit them.
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.es_compra() && c.documento_de_articulos())
            e.referencias.push_back({c.tabla_cabecera(), QStringLiteral("Proveedor")});
    // Adds the due-date tables of purchase invoices and purchase notes, which the loop above does
    // not cover as it takes only header tables. Both classes have to exist in the catalogue, since
    // their pointers are followed directly.
    for (const QString& t : {clase_documento(documentos::FacturasCompra)->tabla_vencimientos,
                             clase_documento(documentos::NotasCompra)->tabla_vencimientos,
                             QStringLiteral("Articulos")})
        e.referencias.push_back({t, QStringLiteral("Proveedor")});
    // The article's three usual suppliers.
    for (const char* c : {"Proveedor 1", "Proveedor 2", "Proveedor 3"})
        e.referencias.push_back({QStringLiteral("Articulos"), QString::fromUtf8(c)});
    e.mensaje_con_referencias =
        QStringLiteral("Imposible eliminar el proveedor con documentos, pagos o artículos.");
    // The special purchase prices are entered as dependants and not as references, and the message
    // above accordingly speaks only of documents, payments and articles.
    e.dependientes.push_back({QStringLiteral("Precios Compra"), QStringLiteral("Proveedor")});
    return e;
}

namespace {

using T = TipoCampoFicha;

// In the order the boxes are typed.
const TablaFicha kCampos = une_campos({
    {{0, "Codigo", T::Largo, 6, "Código:"},
     {13, "NIF", T::Texto, 15, "N.I.F:"},
     {1, "Razon Social", T::Texto, 250, "Razón Social:"},
     {2, "Titular", T::Texto, 250, "Titular:"}},
    campos_direccion(250),
    {{17, "Tipo Proveedor", T::Texto, 40, "Tipo Proveedor:"},
     {14, "Codigo Cliente", T::Texto, 12, "Cod. de Cliente:"},
     campo_email(),
     {12, "Web", T::Texto, 50, "Web:"},
     {21, "Tabla Descuento", T::Entero, 1, "Tabla Dto. (0-9):"},
     CampoFicha{22, "Descuento PP", T::Simple, 6, "Descuento P.P."}.con_formato(FormatoCampo::Descuento),
     {15, "Persona Contacto", T::Texto, 40, "P. Contacto:"},
     {16, "Telefono Contacto", T::Texto, 17, "Tel. Contacto:"},
     {18, "Archivo Imagen", T::Texto, 100, "Archivo Imagen:"},
     {19, "Observaciones", T::Texto, 0, "Observaciones:"},
     CampoFicha{24, "Forma de Pago", T::Largo, 2, "Forma de Pago:"}.busca_en("Formas de Pago"),
     {25, "Dia Pago 1", T::Entero, 2, "Dia Pago 1:"},
     {26, "Dia Pago 2", T::Entero, 2, "Dia Pago 2:"}},
    campos_banco(27, true),
    campos_cuenta(33),
    campos_envio(),
    {{42, "Antiguedad", T::Fecha, 10, "Antigüedad:"},
     CampoFicha{43, "Riesgo", T::Simple, 14, "Riesgo Máximo:"}.con_formato(FormatoCampo::Moneda),
     {44, "Aviso", T::Texto, 40, "Mensaje Aviso:"}},
    campos_libres(),
});

}  // namespace

// The table follows the typing order, not the box numbers: it starts with boxes 0, 13, 1 and 2.
// Look a box up with campo_proveedor instead of using its number as an index.
const TablaFicha& campos_proveedor() { return kCampos; }

// Searches the table one entry after another and returns null for a number that no field has. The
// loop variable is a reference, so the pointer leads into the constant table and stays valid after
// the return.
const CampoFicha* campo_proveedor(int caja) {
    for (const CampoFicha& c : kCampos)
        if (c.caja == caja) return &c;
    return nullptr;
}

// Only the field's type is passed on, so a display format set with con_formato plays no part here.
QString texto_campo_proveedor(const CampoFicha& c, const QVariant& valor) {
    return texto_de_campo(c.tipo, valor);
}

// The way back from texto_campo_proveedor: the type of the field decides the conversion, so the
// database gets a number or a date and not the typed text.
QVariant valor_campo_proveedor(const CampoFicha& c, const QString& texto) {
    switch (c.tipo) {
    case T::Largo:
        return valor_largo(texto);
    case T::CodigoPostal:
        return a_largo(texto);
    case T::Entero:
        return a_entero(texto);
    case T::Simple:
        return a_simple(texto);
    case T::Fecha:
        // A date the user could not finish is stored as no date rather than refused.
        if (texto.trimmed().isEmpty() || !es_fecha(texto)) return QVariant(QMetaType(QMetaType::QDate));
        return a_fecha(texto);
    case T::Texto:
        return texto;
    }
    return texto;
}

QStringList entradas_impuestos_proveedor() {
    return {QStringLiteral("Exento"), QStringLiteral("Solo I.V.A."), QStringLiteral("I.V.A. + R.E.")};
}

// "I" gives 1; a null, an unknown letter or a lower-case "i" gives -1. The length test matters
// because indexOf would find both an empty text and "EI" at position 0.
int posicion_impuestos_proveedor(const QVariant& letra) {
    static const QString letras = QStringLiteral("EIR");
    const QString l = letra.isNull() ? QString() : letra.toString();
    return l.size() == 1 ? static_cast<int>(letras.indexOf(l)) : -1;
}

// The inverse: 2 gives "R", and a position outside 0 to 2, such as the -1 above, gives an empty
// text.
QString letra_impuestos_proveedor(int posicion) {
    static const QString letras = QStringLiteral("EIR");
    return posicion >= 0 && posicion < 3 ? QString(letras[posicion]) : QString();
}

// Returns a warning text for the caller to show, or nothing when the NIF is empty or unused.
// Excluding the supplier's own code keeps a saved record from matching itself. With LIMIT 1 and no
// ordering, the message names one holder of the NIF even if there are several.
std::optional<QString> aviso_nif_proveedor(const QString& nif, const QString& codigo) {
    if (nif.isEmpty()) return std::nullopt;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Proveedores] WHERE [NIF] = ? AND "
                       "[Codigo] <> ? LIMIT 1"),
        TipoRecordset::Dinamico, {nif, a_largo(codigo)});
    if (rs->RecordCount() == 0) return std::nullopt;
    rs->MoveFirst();
    return QStringLiteral("¡ADVERTENCIA! Ya existe el proveedor ") + QLatin1Char('\n') +
           formatea(rs->valor(0)) + QStringLiteral(" - ") + formatea(rs->valor(1)) +
           QLatin1Char('\n') + QStringLiteral("con el mismo NIF: ") + nif;
}

// The relation counts pesetas per euro. With 166.386, an amount of 1000 in a peseta company is
// shown as 1000 / 166.386, about 6.01 euros; in a euro company 10 is shown as 10 * 166.386, about
// 1664 pesetas.
QString texto_riesgo_otra_moneda(double importe, int moneda_principal, double relacion,
                                 const QString& nombre_principal,
                                 const QString& nombre_secundaria) {
    // A relation of 0 would divide by zero in one direction and wipe out the amount in the other;
    // 1 leaves the figure unchanged.
    const double rel = relacion == 0 ? 1 : relacion;
    // A peseta company shows the amount in euros, named after the euro text, and the other way.
    if (moneda_principal == 1)
        return nombre_principal + QLatin1Char(' ') + formatea(QVariant(importe / rel), formato::Euros);
    return nombre_secundaria + QLatin1Char(' ') + formatea(QVariant(importe * rel), formato::Pesetas);
}

// --- Analysis ----------------------------------------------------------------------------------

namespace {

bool es_pago(const QString& tipo) { return tipo.startsWith(QLatin1String("Pagos")); }

}  // namespace

// Pairs the row labels with the figures by position, so both calls need the same modo_b. The
// labels set the length: value(i) gives an empty text for a label without a figure.
std::vector<std::pair<QString, QString>> estadisticas_proveedor(qint32 proveedor,
                                                                const FiltroFechas& filtro,
                                                                const QStringList& ficheros,
                                                                bool modo_b) {
    const TerceroAnalisis& t = tercero_proveedores();
    const QStringList filas = filas_estadisticas_tercero(t, modo_b);
    // The shared function takes a list and returns a list of results; one entry is asked for here
    // and front() takes its figures.
    const QStringList valores = estadisticas_tercero(t, proveedor, {std::nullopt}, filtro, ficheros, modo_b).front();
    std::vector<std::pair<QString, QString>> r;
    for (int i = 0; i < filas.size(); ++i) r.emplace_back(filas[i], valores.value(i));
    return r;
}

QStringList columnas_acumulados(bool modo_b) {
    return columnas_acumulados_tercero(tercero_proveedores(), modo_b);
}

std::vector<FormatoFigura> formatos_acumulados(bool modo_b) { return formatos_acumulados_tercero(modo_b); }

// The current date is passed in by the caller, so the result does not depend on the clock read
// here.
std::vector<CifrasMes> acumulados_proveedor(qint32 proveedor, const QStringList& ficheros,
                                            bool modo_b, const QDate& hoy) {
    return acumulados_tercero(tercero_proveedores(), proveedor, std::nullopt, ficheros, modo_b, hoy);
}

QStringList tipos_documentos_proveedor(bool modo_b) {
    return tipos_documentos_tercero(tercero_proveedores(), modo_b);
}

std::vector<FilaDocumento> documentos_proveedor(qint32 proveedor, const QString& tipo,
                                                const FiltroFechas& filtro,
                                                const QStringList& ficheros, bool modo_b) {
    return documentos_tercero(tercero_proveedores(), proveedor, tipo, std::nullopt, filtro, ficheros, modo_b);
}

// Calls the shared function of the same name; the extra first argument selects that overload, so
// this is not a recursion.
double signo_documento(const QString& tipo, bool todos) {
    return signo_documento(tercero_proveedores(), tipo, todos);
}

// Finds the window that opens a document of the given type. The catalogue is asked first, and a
// class found there counts only if it is a purchase. Types beginning with "Pagos" then go to the
// payments window, and the rest give an empty name, which callers have to expect.
QString ventana_documento_compra(const QString& tipo) {
    if (const ClaseDocumento* c = clase_documento(tipo); c && c->es_compra()) return c->ventana;
    if (es_pago(tipo)) return QStringLiteral("frmRecibosPagos");
    return {};
}

}  // namespace tarnex
