#pragma once

// Tables that the later upgrade steps create, as definitions: the desk utilities, the label
// formats, the periodic and rectifying invoices, the working tables, the time clock, the mail
// templates and the SMS texts.

#include "core/data/Definiciones.h"

namespace tarnex {

DefTabla tabla_telefonos();
DefTabla tabla_tareas();
DefTabla tabla_agenda();

DefTabla tabla_formatos_etiquetas();
DefTabla tabla_campos_etiquetas();

DefTabla tabla_cabecera_periodicas();
DefTabla tabla_lineas_periodicas();

// Created as the step creates them: [Descripcion] of 60 (the same step widens it), and no
// [Retencion] in the purchase header (the same step adds it with the other purchase headers').
DefTabla tabla_cabecera_rectificativas_compra();
DefTabla tabla_lineas_rectificativas_compra();
DefTabla tabla_cabecera_rectificativas_venta();
DefTabla tabla_lineas_rectificativas_venta();

DefTabla tabla_pedidos();
DefTabla tabla_temporal_ultimo_precio();

DefTabla tabla_motivo_salidas();
DefTabla tabla_control_personal();
DefTabla tabla_plantilla_correo();
DefTabla tabla_sms();

}  // namespace tarnex
