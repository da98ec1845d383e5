#pragma once

// Documents made from templates for one client, supplier or employee: a template of the table's
// folder ("Plantillas/<Tabla>", HTML, Markdown or text) gets its placeholders replaced with the
// company's and the record's data and is written as a PDF in "Documentos/<Tabla>".

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {
class BaseDatos;
}

namespace tarnex::informes {

// Only these tables have template documents; any other name is refused before it reaches SQL.
bool tabla_con_documentos(const QString& tabla);

struct CarpetasDocumentos {
    QString plantillas;  // program folder + "Plantillas/" + table
    QString temporal;    // program folder + "Plantillas/tmp"
    QString documentos;  // program folder + "Documentos/" + table
};
CarpetasDocumentos carpetas_documentos(const QString& tabla);
// Creates the folders that are missing; false when one cannot be made.
bool crea_carpetas_documentos(const CarpetasDocumentos& c);

// The kinds of template that can be read, as file patterns, and as the open-file dialog's filter.
QStringList patrones_plantilla();
QString filtro_plantillas();

// The templates of a folder, sorted by name.
QStringList plantillas_en(const QString& carpeta);
// The PDF files made for one record: their names start with the code, a blank and a dash, so
// that code 1 never lists the documents of code 12.
QStringList documentos_de(const QString& carpeta, const QString& codigo);

// A part of a file name taken from a record or typed by a user, with every character that would
// leave the folder or that file names cannot hold made "_".
QString parte_nombre_fichero(const QString& texto);

// What a placeholder is replaced by, in the order the fields are read: the company's fields as
// "{<field> empresa}", then the record's as "{<field>}". Secrets (the company password, the
// employees' clock key) are never among them. `progreso` is told (position, last position) for
// each field read.
struct Sustitucion {
    QString marcador;
    QString valor;
};
using ProgresoCampos = std::function<void(int posicion, int ultima)>;
std::vector<Sustitucion> sustituciones_documento(BaseDatos& bd, const QString& tabla, const QString& codigo,
                                                 const ProgresoCampos& progreso = {});

enum class FormatoPlantilla { Html, Markdown, Texto };
// Told by the extension; no value for a file that cannot be read as a template.
std::optional<FormatoPlantilla> formato_plantilla(const QString& fichero);

// The template's text with every placeholder replaced, whatever its letter case, in one pass:
// a value never has its own text searched again. Values are written as text of that format
// (escaped in HTML and Markdown). Unknown placeholders stay as they are.
QString rellena_plantilla(const QString& texto, const std::vector<Sustitucion>& valores, FormatoPlantilla formato);

// "1 - Bar Pepe - Carta - 20240305190700.pdf": the record's label, the template's name up to its
// last ".", and the moment.
QString nombre_documento_pdf(const QString& etiqueta, const QString& plantilla, const QDateTime& momento);
// The working copy's name: the code, the moment as "MMddyyHmmss", " - ", the template's name.
QString nombre_copia_trabajo(const QString& codigo, const QString& plantilla, const QDateTime& momento);

// Makes the document of `plantilla` (a file name in the table's templates folder) for the record:
// a working copy in the temporary folder is filled, written as the PDF and deleted again. The
// PDF's full path, or no value when it was not written (the reason has been shown). Errors of the
// data or of the files reach the caller; the working copy is gone either way.
std::optional<QString> genera_documento(BaseDatos& bd, const QString& tabla, const QString& codigo,
                                        const QString& etiqueta, const QString& plantilla,
                                        const QDateTime& momento, const ProgresoCampos& progreso = {});

}  // namespace tarnex::informes
