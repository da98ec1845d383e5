/*
 * Writes the template databases that sit beside the program: two update databases holding default
 * print formats, and the model company. Each is built under a temporary name inside one
 * transaction, stamped with a version in SQLite's user_version, and moved over the old file once
 * complete. The content comes from an embedded script when one is available, otherwise from the
 * table definitions and the upgrade chain. The version is a sum over the registered steps and
 * formats, so registration has to come before any version is compared or any file written.
 */
#include "schema/PlantillaEmpresa.h"
#include "schema/PasoCodigosCero.h"
#include "schema/PasoEstadoRecibos.h"
#include "schema/PasoRecibosRemesados.h"
#include "schema/PasoTraspasosEmpresaNueva.h"
#include "schema/PasoSerieRectificativas.h"
#include "schema/PasoIndiceBusqueda.h"
#include "schema/PasoDocumentosVenta.h"
#include "schema/PasosConversion.h"
#include "schema/PasoIndicesContador.h"
#include "schema/PasoNumeracionVencimientos.h"
#include "schema/PasoIndiceControlPersonal.h"
#include "schema/PasoIndicesTerceros.h"
#include "schema/PasoSeriesEmitidas.h"
#include "schema/PasoReferenciasCompra.h"
#include "schema/TablasArticulos.h"
#include "schema/TablasMaestros.h"
#include "schema/TablasProveedores.h"
#include "schema/PasosColaTbai.h"
#include "schema/PasoPedidoProforma.h"
#include "schema/PasoAbonosFacturas.h"
#include "schema/PasoAnulacionFacturas.h"
#include "schema/PasoIndicesTbai.h"
#include "schema/PasoVencimientosDevueltos.h"
#include "schema/PasoEntregaPedido.h"
#include "schema/PasoDuplicadosVerifactu.h"
#include "schema/PasosSalidas.h"
#include "schema/PasosEnvioVerifactu.h"
#include "schema/PasosVerifactu.h"
#include "schema/PasosCompras.h"
#include "schema/PasosPartesTrabajo.h"
#include "schema/PasosPeriodicas.h"
#include "schema/PasosVencimientos.h"
#include "schema/PasosRecibosFactura.h"
#include "schema/PasosRegistros.h"
#include "schema/PasosFacturacionAlbaranes.h"
#include "schema/PasosTesoreria.h"
#include "schema/PasoAnchosTardios.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/GuionSql.h"
#include "core/text/MensajesEstandar.h"
#include "schema/Actualizaciones.h"
#include "schema/ComprobacionCampos.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/EdicionEsquema.h"
#include "schema/GuionPlantilla.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PasosBancos.h"
#include "schema/PasosFiscales.h"
#include "schema/TablasBase.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace tarnex {

namespace {

// The one list of default formats, created at the first call, so code that registers during static
// initialisation finds it ready. Its order is the order in which the formats are written.
std::vector<FormatosPredeterminados>& formatos() {
    static std::vector<FormatosPredeterminados> f;
    return f;
}

// The journal goes first: SQLite could take one left behind as belonging to the next database
// created under the same name and roll it back into that file. A file that does not exist is no
// error here.
void borra_base(const QString& ruta) {
    QFile::remove(ruta + QStringLiteral("-journal"));
    QFile::remove(ruta);
}

void fija_version(BaseDatos& bd) {
    bd.Execute(QStringLiteral("PRAGMA user_version = %1").arg(version_plantillas()));
}

// The new file takes the place of the old one only when it is whole.
bool pon_en_su_sitio(const QString& temporal, const QString& destino) {
    // QFile::rename does not overwrite, so the old file has to go first. If it cannot be removed,
    // the new one is dropped and the old one stays in use.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        borra_base(temporal);
        return false;
    }
    return QFile::rename(temporal, destino);
}

void avisa(const std::exception& e) {
    mensajes().puntero(Puntero::Normal);
    muestra_error(e);
}

}  // namespace

// A name is registered once: registering it again replaces the former entry and moves it to the
// end of the list. An empty `escribe` just takes the name off.
void registra_formatos_predeterminados(const QString& nombre, int version,
                                       std::function<void(BaseDatos&)> escribe) {
    auto& r = formatos();
    std::erase_if(r, [&](const FormatosPredeterminados& f) { return f.nombre == nombre; });
    if (escribe) r.push_back({nombre, version, std::move(escribe)});
}

QStringList formatos_registrados() {
    QStringList r;
    for (const FormatosPredeterminados& f : formatos())
        r << QStringLiteral("%1 %2").arg(f.nombre).arg(f.version);
    return r + formatos_act340_registrados();
}

int version_plantillas() {
    // For example, with base version 3, 170 steps, two formats of versions 2 and 5 and an act340
    // version of 4, the result is 3000 + 170 + 7 + 4 = 3181. Files are rewritten when their stamp
    // is lower than this, so a change to a format has to raise its version to reach the files
    // already written.
    int v = VersionTablasBase * 1000 + static_cast<int>(cadena_actualizacion().size());
    for (const FormatosPredeterminados& f : formatos()) v += f.version;
    return v + version_formatos_act340();
}

// Gives -1 for a file that is missing or cannot be read, which is lower than any real version and
// so gets it written again. A SQLite file that was never stamped gives 0.
int version_fichero(const QString& fichero) {
    const QString ruta = ruta_base_datos(fichero);
    if (!QFileInfo::exists(ruta)) return -1;
    try {
        auto bd = BaseDatos::abre(ruta, true);
        return bd->valor_consulta(QStringLiteral("PRAGMA user_version")).toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

// Here `formatos` is the parameter and hides the function of that name: just the formats handed in
// are written. With an embedded script, neither they nor `crea_tablas` are used, so the script has
// to contain both the tables and the formats.
bool escribe_base_actualizacion(const QString& fichero,
                                const std::function<void(BaseDatos&)>& crea_tablas,
                                const std::vector<FormatosPredeterminados>& formatos) {
    const QString destino = ruta_base_datos(fichero);
    const QString temporal = destino + QStringLiteral(".nuevo");
    // The script the build made of this file, when the program registers what it was made with.
    const QByteArray guion = guion_embebido(QFileInfo(destino).fileName());
    borra_base(temporal);
    try {
        {
            auto bd = BaseDatos::crea(temporal);
            Transaccion tr(*bd);
            if (!guion.isEmpty()) {
                ejecuta_guion(*bd, guion, parametros_guion());
            } else {
                crea_tablas(*bd);
                for (const FormatosPredeterminados& f : formatos) f.escribe(*bd);
            }
            fija_version(*bd);
            tr.confirma();
            bd->Close();
        }
        // Outside the inner block, so the transaction and the connection are gone by now; Windows
        // does not let a file be renamed while it is open in the usual way. The same holds for the
        // removal in the catch.
        return pon_en_su_sitio(temporal, destino);
    } catch (const std::exception& e) {
        borra_base(temporal);
        avisa(e);
        return false;
    }
}

bool escribe_act3213(const QString& fichero) {
    return escribe_base_actualizacion(
        fichero,
        [](BaseDatos& bd) {
            DefTabla fid = tabla_base(QStringLiteral("Formatos Impresion Documentos"));
            // The columns that later steps add to this table are joined to its base definition, so
            // it is created with them at once and no chain has to run on this file.
            for (const DefCampo& c : campos_formatos_documentos_pasos()) fid.Campos.push_back(c);
            bd.crea_tabla(fid);
            bd.crea_tabla(tabla_base(QStringLiteral("Campos Impresion Documentos")));
        },
        formatos());
}

namespace {

// The base tables, then the whole chain, on a new file that nobody else opens: the base tables
// and every step share this connection and one transaction (each step a savepoint of it), so
// that the schema is read and the file synced once rather than at every step.
bool escribe_por_cadena(BaseDatos& bd, const QString& temporal) {
    crea_tablas_base(bd);
    inserta_filas_plantilla(bd);
    crea_registro_si_falta(bd);
    OpcionesCadena opciones;
    opciones.plantilla = true;
    // Both conditions count: the chain may report success, yet a step key still pending makes the
    // model incomplete, and escribe_modelo then discards it.
    return ComprobarEstructuraBaseDatos(temporal, opciones) && claves_pendientes(bd).isEmpty();
}

// The script the build made by running the same base tables, chain and update databases, run as
// one piece of work. It stands for the chain only where the chain would import the default
// formats of update databases this program wrote.
QByteArray guion_modelo() {
    const int v = version_plantillas();
    // Any difference, even a newer stamp, gives an empty script, and that sends escribe_modelo
    // through the chain.
    if (version_fichero(QString::fromLatin1(FicheroAct340)) != v ||
        version_fichero(QString::fromLatin1(FicheroAct3213)) != v)
        return {};
    return guion_embebido(QString::fromLatin1(FicheroModelo));
}

}  // namespace

bool escribe_modelo(const QString& fichero) {
    const QString destino = ruta_base_datos(fichero);
    const QString nombre = QFileInfo(destino).fileName();
    // A name the conversion of old files takes as a company file of the program folder.
    const QString temporal =
        QFileInfo(destino).absolutePath() + QStringLiteral("/NUEVO_") + nombre;
    // A copy under this name beside the temporary file is removed on success and on failure alike,
    // so none is left in the program folder.
    const QString copia = QFileInfo(destino).absolutePath() + QStringLiteral("/COPIA_NUEVO_") + nombre;
    const QByteArray guion = guion_modelo();
    borra_base(temporal);
    try {
        bool completo = false;
        {
            auto bd = BaseDatos::crea(temporal);
            Transaccion tr(*bd);
            if (guion.isEmpty()) {
                completo = escribe_por_cadena(*bd, temporal);
            } else {
                ejecuta_guion(*bd, guion, parametros_guion());
                completo = claves_pendientes(*bd).isEmpty();
            }
            // An incomplete model is neither stamped nor confirmed; it is deleted below and the
            // result is false with no message, while an exception also shows its error.
            if (completo) {
                fija_version(*bd);
                tr.confirma();
            }
        }
        borra_base(copia);
        if (!completo) {
            borra_base(temporal);
            return false;
        }
        return pon_en_su_sitio(temporal, destino);
    } catch (const std::exception& e) {
        borra_base(temporal);
        borra_base(copia);
        avisa(e);
        return false;
    }
}

// The update databases come first because the model depends on them: guion_modelo accepts its
// script only when both carry the current version. A failure ends the run, and since the file
// concerned still reads as older or missing, the next call tries again.
void escribe_plantillas_si_faltan() {
    const int v = version_plantillas();
    const QString act = QString::fromLatin1(FicheroAct3213);
    if (version_fichero(act) < v && !escribe_act3213(act)) return;
    const QString act340 = QString::fromLatin1(FicheroAct340);
    if (version_fichero(act340) < v && !escribe_act340(act340)) return;
    const QString modelo = QString::fromLatin1(FicheroModelo);
    if (version_fichero(modelo) < v) escribe_modelo(modelo);
}

// Has to run before version_plantillas or any writing, since the length of the chain is part of
// the version. The calls do not follow the step numbers: registra_pasos_registros, with 54 and
// 129, comes before registra_pasos_tesoreria, with 92 and 102.
void registra_esquema() {
    registra_pasos_campos();
    registra_pasos_actualizacion();
    registra_pasos_configuracion();
    registra_pasos_bancos();
    registra_pasos_fiscales();
    registra_tablas_maestros();
    registra_tablas_proveedores();
    registra_pasos_cola_tbai();
    registra_paso_pedido_proforma();
    registra_paso_entrega_pedido();
    registra_paso_anulacion_facturas();
    registra_paso_abonos_facturas();
    registra_paso_vencimientos_devueltos();
    registra_pasos_envio_verifactu();
    registra_pasos_registros();
    registra_pasos_recibos_factura();
    registra_pasos_partes_trabajo();
    registra_pasos_periodicas();
    registra_pasos_tesoreria();
    registra_paso_anchos_tardios();
    registra_pasos_compras();
    registra_tablas_articulos();
    registra_paso(paso_indices_contadores());
    registra_paso(paso_documentos_venta());
    registra_paso(paso_ancho_documento());
    registra_paso(paso_campos_vencimientos());
    registra_pasos_facturacion_albaranes();
    registra_paso(paso_referencias_compra());
    registra_pasos_vencimientos();
    registra_paso(paso_indice_control_personal());
    registra_paso(paso_series_emitidas());
    registra_paso(paso_codigos_cero());
    registra_paso(paso_indice_busqueda());
    registra_paso(paso_orden_busqueda());
    registra_paso(paso_estado_recibos());
    registra_paso(paso_indice_notas());
    registra_paso(paso_serie_rectificativas());
    registra_paso(paso_recibos_remesados());
    registra_paso(paso_indices_terceros());
    registra_paso(paso_indices_pedidos());
    registra_paso(paso_ficheros_banco_pendientes());
    registra_paso(paso_numeracion_vencimientos());
    registra_paso(paso_traspasos_empresa_nueva());
    registra_paso(paso_traspasos_recibidos());
    registra_paso(paso_indices_inicio());
    registra_pasos_verifactu();
    registra_pasos_salidas();
    registra_paso_duplicados_verifactu();
    registra_paso(paso_indices_tbai());
}

}  // namespace tarnex
