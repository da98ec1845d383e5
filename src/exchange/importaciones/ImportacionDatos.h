#pragma once

// The runs of the imports from another company's file, without their windows: the masters and
// print formats, the carry-over of pending items and the sales documents of a number range. Each
// run reads its source read-only, writes the open company in one transaction and tells the user
// as the import windows do: a failure rolls everything back and shows the standard error message.

#include "schema/ImportaTabla.h"

#include <QString>
#include <functional>

namespace tarnex {

// "Si", "No", "Añadir", "Preguntar" as the windows list them.
Sobreescribir sobreescribir_de_texto(const QString& texto);

struct PeticionFicheros {
    QString origen;   // source file (company or ".FID")
    QString tabla;    // the entry of comFichero
    Sobreescribir modo = Sobreescribir::Si;
    bool solo_precios = false;
    bool resumen = true;
    bool formatos = false;  // print-format mode: an open designer reloads its list
    QString titulo;         // the window's caption, title of every message
    std::function<void(int)> progreso;
};

// "&Procesar": gives true when the import landed and its closing message was shown.
bool procesa_ficheros(const PeticionFicheros& p);

// "Comenzar": uninvoiced delivery notes with their lines and pending receipts and payments are
// added to the open company. Gives true when they landed.
bool traspasa_pendientes(const QString& origen, const QString& titulo,
                         const std::function<void(int)>& progreso = {});

struct PeticionDocumentos {
    QString origen;
    QString tipo;  // "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta"
    QString serie_desde, desde, serie_hasta, hasta;
    bool resumen = true;
    QString titulo;
    std::function<void(int)> progreso;
};

// The four kinds the range import offers, in their order.
const QStringList& tipos_importacion_documentos();
// A bound of the range: series * 100000 + counter, the counter alone without series.
qint64 limite_rango(const QString& serie, const QString& contador);
// "&Procesar" of the range import: gives the documents copied, -1 when it stopped.
long importa_documentos(const PeticionDocumentos& p);

// The source's identity for the import windows: code, name, legal name and year of its
// [Datos Empresa], or with `formatos` the code and description of its first print format. Values
// that cannot be read stay empty; a file that cannot be opened, or lacks the table, shows the
// standard error message and gives four empty texts. A file whose password was not given yet
// shows nothing of itself.
QStringList identidad_origen(const QString& origen, bool formatos);

// The file carries a company password that was not given in this run.
bool clave_pendiente(const QString& origen);

// The source may be read: a company file of the program folder with a password is read only
// when the password was given in this run (asked now otherwise).
bool origen_legible(const QString& origen);

}  // namespace tarnex
