#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tarnex {

// Export of one document print format to a ".FID" file: a new database holding only the tables
// [Formatos Impresion Documentos] and [Campos Impresion Documentos], with the structure they have
// in the open company and only the rows of that format. The file is written under a passing name
// and takes the chosen name only when whole. A company file, the users file or the template as
// target is refused with a message and left untouched: a copy over it would destroy it. A file
// whose row counts differ from the company's rows of the format is not kept (an error, 75).
// Returns false when nothing was written. Errors of the data layer reach the caller.
bool exporta_formato(qint32 formato, const QString& destino);

// The designer's "Exportar Formato": the save dialog (title "Guardar Formato de Impresión",
// proposed name FicheroExportarFormato), then the export of FormatoExportar under the wait message
// "Guardando Formato de Impresión". The program folder is the current folder again afterwards.
void exporta_formato_dialogo(QWidget* propietario);

// The save dialog: owner, title, filter, proposed name -> chosen file, or empty when cancelled.
// By default the platform's; tests install a scripted one. An empty function puts it back.
using DialogoGuardarFichero =
    std::function<QString(QWidget*, const QString& titulo, const QString& filtro, const QString& fichero)>;
void fija_dialogo_guardar_fichero(DialogoGuardarFichero dialogo);

}  // namespace tarnex
