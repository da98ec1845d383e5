// comprueba_campos3: the label format tables with their default formats, and the default print
// formats of "ACT340.MDB", each family once per file.

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/text/MensajesEstandar.h"
#include "schema/Actualizaciones.h"
#include "schema/ComprobacionCampos.h"
#include "schema/EdicionEsquema.h"
#include "schema/EtiquetasPredeterminadas.h"
#include "schema/ImportaTabla.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/TablasBase.h"
#include "schema/TablasPasos.h"

#include <QFile>
#include <QFileInfo>

namespace tarnex {

using namespace esquema;

namespace {

const QString FID = QStringLiteral("Formatos Impresion Documentos");

struct Familia {
    const char* clave;
    const char* tabla;
};

// In the order they are imported.
constexpr Familia familias[] = {
    {ClaveFormatosDocumentos340, "Formatos Impresion Documentos"},
    {ClaveFormatosEtiquetas340, "Formatos Impresion Etiquetas"},
    {ClaveFormatosFicheros340, "Formatos Impresion Ficheros"},
};

// A file that cannot be read is reported once, not once per family.
bool act340_legible(const QString& ruta) {
    try {
        auto bd = BaseDatos::abre(ruta, true);
        bd->Close();
        return true;
    } catch (const ErrorTarnex& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    return false;
}

// Each family whose key is missing, while the file is there. A failed import is undone by
// importa_tabla and leaves its key unrecorded.
void importa_act340(ContextoPaso& ctx) {
    const QString act = ruta_base_datos(QString::fromLatin1(FicheroAct340));
    bool comprobado = false;
    for (const Familia& f : familias) {
        const QString clave = QString::fromLatin1(f.clave);
        if (clave_registrada(ctx.bd(), clave)) continue;
        if (!QFileInfo::exists(act)) continue;
        if (!comprobado) {
            if (!act340_legible(act)) return;
            comprobado = true;
        }
        const bool hecho = importa_tabla(act, ctx.fichero(), QString::fromUtf8(f.tabla));
        deja_pasar_eventos();
        if (hecho) registra_clave_directa(ctx.bd(), clave);
        deja_pasar_eventos();
    }
}

void trabajo_campos3(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    agrega_si_falta(bd, FID, si_no(QStringLiteral("Dos Copias Pagina")));
    if (!bd.existe_tabla(QStringLiteral("Formatos Impresion Etiquetas"))) {
        bd.crea_tabla(tabla_formatos_etiquetas());
        deja_pasar_eventos();
        // An item table left without its format table keeps its rows.
        crea_si_falta(bd, tabla_campos_etiquetas());
        deja_pasar_eventos();
        // The template carries the program's measures, not the user's settings.
        escribe_formatos_etiquetas(
            bd, ctx.plantilla() ? MedidasEtiqueta{} : medidas_etiqueta_configuradas());
        deja_pasar_eventos();
        escribe_campos_etiquetas(bd);
        deja_pasar_eventos();
    }
    importa_act340(ctx);
}

std::vector<FormatosPredeterminados>& formatos() {
    static std::vector<FormatosPredeterminados> f;
    return f;
}

}  // namespace

PasoEsquema paso_comprueba_campos3() {
    PasoEsquema p;
    p.numero = 11;
    p.nombre = QStringLiteral("comprueba_campos3");
    p.clave = QStringLiteral("comprueba_campos3");
    p.politica = PoliticaError::Silenciosa;
    p.mensaje_espera = QStringLiteral("Verificando estructura de campos ...");
    p.trabajo = [](ContextoPaso& ctx) {
        trabajo_campos3(ctx);
        deja_pasar_eventos();
    };
    return p;
}

void registra_formatos_act340(const QString& nombre, int version,
                              std::function<void(BaseDatos&)> escribe) {
    auto& r = formatos();
    std::erase_if(r, [&](const FormatosPredeterminados& f) { return f.nombre == nombre; });
    if (escribe) r.push_back({nombre, version, std::move(escribe)});
}

QStringList formatos_act340_registrados() {
    QStringList r;
    for (const FormatosPredeterminados& f : formatos()) r << QStringLiteral("%1 %2").arg(f.nombre).arg(f.version);
    return r;
}

int version_formatos_act340() {
    int v = 0;
    for (const FormatosPredeterminados& f : formatos()) v += f.version;
    return v;
}

bool escribe_act340(const QString& fichero) {
    return escribe_base_actualizacion(
        fichero,
        [](BaseDatos& bd) {
            // The format tables in the shape a current company has them.
            DefTabla fid = tabla_base(FID);
            for (const DefCampo& c : campos_formatos_documentos_pasos()) fid.Campos.push_back(c);
            for (const DefCampo& c : campos_formatos_documentos_posteriores())
                fid.Campos.push_back(c);
            fid.campo(QStringLiteral("Fichero"))->Tamano = 250;
            bd.crea_tabla(fid);
            DefTabla cid = tabla_base(QStringLiteral("Campos Impresion Documentos"));
            cid.campo(QStringLiteral("Texto"))->Tamano = 255;
            bd.crea_tabla(cid);
            bd.crea_tabla(tabla_formatos_etiquetas());
            bd.crea_tabla(tabla_campos_etiquetas());
            bd.crea_tabla(tabla_formatos_ficheros());
            bd.crea_tabla(tabla_campos_ficheros());
        },
        formatos());
}

}  // namespace tarnex
