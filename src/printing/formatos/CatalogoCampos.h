#pragma once

// The field names that an item of a print format may carry, by document kind and band: the
// fields of the kind's main table, the fixed groups and the names added for the kind, then the
// drawing items. The print engines match an item's `Campo` against these exact texts.

#include "printing/formatos/FormatosDocumentos.h"

#include <QStringList>

namespace tarnex {

class BaseDatos;

namespace formatos {

// The seven fixed groups.
const QStringList& CamposEmpresa();
const QStringList& CamposCliente();
const QStringList& CamposProveedor();
const QStringList& CamposArticulo();
const QStringList& CamposLinea();
const QStringList& CamposPie();
const QStringList& CamposTrabajo();
// "Numero 1º Recibo" ... "Vencimiento 6º Recibo".
const QStringList& nombres_recibos();
// "Texto Fijo", "Cuadro", "Cuadro Sombreado", "Línea": the end of every list.
const QStringList& elementos_dibujo();

// The names of the band's list without the main table's fields.
QStringList nombres_fijos(const TipoDocumento& tipo, Banda banda);

// The whole list for a kind and band. The main table's fields come first, in the table's order;
// a field whose name is longer than the 25 characters that `Campo` keeps is left out, as such an
// item could never be matched. A kind unknown or without its table in the file gives the rest.
QStringList catalogo_campos(BaseDatos& bd, const QString& tipo, Banda banda);

}  // namespace formatos
}  // namespace tarnex
