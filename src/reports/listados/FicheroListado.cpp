/*
 * Keeps the choices of a listing in an INI file and applies them again to a listing set up for the
 * same table. Marks, selection rows and options are written only when they are on, so a missing
 * entry means "not chosen". Loading only adds to what the listing already holds and never switches
 * anything off. The table names in the file can be read on their own, because the listing has to
 * be set up for them before loading: each field name is checked against the lists that the set-up
 * fills.
 */
#include "reports/listados/FicheroListado.h"

#include "reports/listados/Nombres.h"

#include "core/base/ErrorTarnex.h"
#include "core/platform/modRutinasAPI.h"

#include <QFile>
#include <QFileInfo>

namespace tarnex::listados {

namespace {

const QString Fichero = QStringLiteral("Fichero");
const QString Campos = QStringLiteral("Campos");
const QString Seleccion = QStringLiteral("Seleccion");
const QString Opciones = QStringLiteral("Opciones");
const QString SI = QStringLiteral("SI");


}  // namespace

// Builds the whole file under a temporary name beside the target and puts it in place last, so a
// failure while the entries are being written leaves the earlier file untouched.
void guarda_fichero_listado(const QString& ruta, const DefinicionListado& d) {
    const QString temporal = ruta + QStringLiteral(".nuevo");
    // Entries are added to the file one by one, so those of a leftover temporary file would mix
    // with the new ones.
    QFile::remove(temporal);
    try {
        escribe_ini(temporal, Fichero, QStringLiteral("Tabla"), d.Tabla);
        escribe_ini(temporal, Fichero, QStringLiteral("Tabla2"), d.tabla2);
        for (const EntradaCampo& e : d.campos)
            if (e.marcado) escribe_ini(temporal, Campos, e.nombre, SI);
        for (int i = 0; i < 4; ++i) {
            const FilaSeleccion& f = d.filas[static_cast<std::size_t>(i)];
            // The row number is part of the key and is not compacted: with rows 0 and 3 active the
            // file holds "CampoSeleccion0" and "CampoSeleccion3" and nothing for 1 and 2.
            if (!f.activa) continue;
            const QString n = QString::number(i);
            escribe_ini(temporal, Seleccion, QStringLiteral("CampoSeleccion") + n, f.campo);
            escribe_ini(temporal, Seleccion, QStringLiteral("Desde") + n, f.desde);
            escribe_ini(temporal, Seleccion, QStringLiteral("Hasta") + n, f.hasta);
        }
        escribe_ini(temporal, Opciones, QStringLiteral("Orden"), d.orden1);
        if (d.cabecera) escribe_ini(temporal, Opciones, QStringLiteral("Cabecera"), SI);
        if (d.asociados) escribe_ini(temporal, Opciones, QStringLiteral("Asociados"), SI);
        if (d.sumas) escribe_ini(temporal, Opciones, QStringLiteral("Sumas"), SI);
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    // QFile::rename does not overwrite an existing file, so the earlier one has to go first.
    if (QFileInfo::exists(ruta) && !QFile::remove(ruta)) {
        QFile::remove(temporal);
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida en archivo"));
    }
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida en archivo"));
    }
}

TablasFichero lee_tablas_fichero(const QString& ruta) {
    return {lee_ini(ruta, Fichero, QStringLiteral("Tabla")), lee_ini(ruta, Fichero, QStringLiteral("Tabla2"))};
}

bool es_tabla_tesoreria(const QString& tabla) {
    return es_uno_de(tabla, {"Cajas", "Recibos de Clientes", "Ingresos", "Cobros de Notas de Venta", "Pagos a Proveedores",
                      "Pagos a Representantes", "Pagos a Empleados", "Gastos", "Pagos de Notas de Compra"});
}

bool tabla_listable(const QString& tabla, const QString& tabla2) {
    // With a kind, both names must agree: "Notas de Venta" goes only with the table "Cabecera
    // Notas de Venta".
    if (!tabla2.isEmpty())
        return tabla == QStringLiteral("Cabecera ") + tabla2 &&
               es_uno_de(tabla2, {"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta",
                           "Facturas de Venta", "Facturas Rectificativas de Venta", "Notas de Venta",
                           "Partes de Asistencia", "Pedidos a Proveedores", "Albaranes de Compra",
                           "Facturas de Compra", "Facturas Rectificativas de Compra", "Notas de Compra"});
    return es_tabla_tesoreria(tabla) ||
           es_uno_de(tabla, {"Articulos", "Familias", "Clientes", "Proveedores", "Representantes", "Obras", "Empleados",
                      "Formas de Pago", "Tipos de Impuestos", "Tipos de Trabajos", "Zonas", "Ofertas",
                      "Fabricaciones", "Partes de Trabajo", "Articulos por Lotes", "Articulos Compuestos",
                      "Articulos por Numeros de Serie"});
}

void carga_fichero_listado(const QString& ruta, DefinicionListado& d) {
    for (EntradaCampo& e : d.campos)
        if (lee_ini(ruta, Campos, e.nombre) == SI) e.marcado = true;
    for (int i = 0; i < 4; ++i) {
        FilaSeleccion& f = d.filas[static_cast<std::size_t>(i)];
        const QString n = QString::number(i);
        const QString campo = lee_ini(ruta, Seleccion, QStringLiteral("CampoSeleccion") + n);
        // No field name means that the row was not active when saved. A disabled row keeps its
        // set-up whatever the file says.
        if (campo.isEmpty() || !f.habilitada) continue;
        // Rows 0 to 2 select by table fields and row 3 by calculated columns, so each is checked
        // against its own list.
        const QStringList& ofrecidos = i < 3 ? d.campos_tabla : d.calculados;
        if (!ofrecidos.contains(campo)) continue;
        f.activa = true;
        f.campo = campo;
        const QString desde = lee_ini(ruta, Seleccion, QStringLiteral("Desde") + n);
        const QString hasta = lee_ini(ruta, Seleccion, QStringLiteral("Hasta") + n);
        // An empty bound in the file leaves the one that the set-up gave.
        if (!desde.isEmpty()) f.desde = desde;
        if (!hasta.isEmpty()) f.hasta = hasta;
    }
    const QString orden = lee_ini(ruta, Opciones, QStringLiteral("Orden"));
    if (!orden.isEmpty() && d.campos_tabla.contains(orden)) d.orden1 = orden;
    if (lee_ini(ruta, Opciones, QStringLiteral("Cabecera")) == SI) d.cabecera = true;
    if (lee_ini(ruta, Opciones, QStringLiteral("Asociados")) == SI) d.asociados = true;
    if (lee_ini(ruta, Opciones, QStringLiteral("Sumas")) == SI) d.sumas = true;
}

QString nombre_fichero_propuesto(const DefinicionListado& d) {
    return QStringLiteral("Listado de ") + d.nombre_mostrado() + QStringLiteral(".ini");
}

}  // namespace tarnex::listados
