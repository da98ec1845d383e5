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

// Record cards and labels.
// The master files a family's formats print: 11 for record cards, 6 for labels.
const QStringList& ficheros_familia(const FamiliaFormatos& fam);
// The 17 company items of record cards and labels ("Registro Mercantil Empresa" whole: the
// engines know the form `Campo` keeps of it).
const QStringList& CamposEmpresaFicha();
// The four bar-code items of labels.
const QStringList& codigos_barras();
// The items offered for a file: on labels the bar codes first; the file table's columns (names
// longer than `Campo` keeps left out; the column list read once per run and file); the file's
// own items; the company items; the drawing items. A file without its table gives the rest.
QStringList catalogo_ficha(BaseDatos& bd, const FamiliaFormatos& fam, const QString& fichero);

}  // namespace formatos
}  // namespace tarnex
