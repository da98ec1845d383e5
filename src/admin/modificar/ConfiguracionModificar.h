#pragma once

// What the bulk-modification window shows for its table and mode: captions, the fields offered
// for change, function, selection and search, and the mode's presets.

#include "admin/modificar/ReglasModificar.h"

#include "core/data/Definiciones.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tarnex {

class BaseDatos;

struct ConfiguracionModificar {
    QString caption;              // the window's, after the mode's
    QString titulo;               // etiCampo 6: always "Modificación de " + table
    QString registros;            // etiCampo 1
    QString todos, seleccion, busqueda;   // optTodos, optSeleccion, optBusqueda
    QString listados;             // etiCampo 5
    QString moneda;               // unit labels of the commercial adjustment
    QStringList campos_modificar, campos_funcion, campos_seleccion;
    QHash<QString, TipoCampo> tipos;   // every field of the table, for the range bounds' keys
    QString campo_modificar, campo_funcion;   // shown first
    QString operador = QStringLiteral("+");
    QString valor_funcion;        // bdCampo 5
    OpcionCambio opcion = OpcionCambio::EstableceFijo;   // the option chosen when the window opens
    bool opciones_activas = true;        // the six change options and their boxes
    bool funcion_activa = true;          // comFuncion
    bool operador_activo = true;         // comOperador and bdCampo 5
    bool campos_activos = true;          // comCampoModificar
    bool redondear = true, redondear_activo = true;
    bool ajustar_visible = false, ajustar = false;
    bool comercial = false;
    bool etiqueta_opciones = true;       // etiCampo 4
    // Document mode: the selection controls are hidden and the document named.
    bool documento = false;
    QString etiqueta_documento;          // etiCampo 14
};

// Throws ErrorTarnex for an empty or unknown table.
ConfiguracionModificar configura_modo(BaseDatos& bd, const QString& tabla, qint32 modelo,
                                      const QString& nombre_documento = {}, const QString& numero_documento = {});

}  // namespace tarnex
