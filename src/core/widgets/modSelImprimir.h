#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;

namespace tarnex {

// Choosing the printer. The program's current printer is `Printer()` (core/widgets/Impresora.h);
// the desktop's default printer is read, never changed: the choice applies to this program only.

// What the print dialog is shown with, and what it answers on OK.
struct PeticionImpresora {
    QString impresora;        // the current printer's name
    int orientacion = 1;      // 1 portrait, 2 landscape
    bool doble_cara = false;
    qint32 opciones = 0;      // the caller's flags; 1 opens with the selection as print range,
                              // OcultarFichero offers no printing to a file
    int copias = 1;
    QStringList instaladas;   // the printers on offer
};
struct EleccionImpresora {
    QString impresora;
    int orientacion = 1;
    std::optional<QPageSize> papel;
    std::optional<bool> doble_cara;
    std::optional<int> calidad;   // resolution in dots per inch
    int copias = 1;
    bool intercalar = false;
    QStringList opciones_cola;    // the print system's options set in the dialog, name and value
                                  // in turn (a page range, pages per sheet...)
    QString fichero;              // "Imprimir a archivo (PDF)": the PDF named in the dialog
};

// The print dialog's flag that hides printing to a file (for a dialog that only sets the
// printer up, ahead of a print of its own).
constexpr qint32 OcultarFichero = 0x100000;

// Shows the print dialog preset with the current printer. On OK the chosen printer, with its
// orientation, paper, duplex and quality, becomes the current printer and true is returned;
// Cancel leaves everything as it was and returns false. The print routines draw every page, so
// the program asks for no page range of its own; the range a queue picks itself (CUPS) goes with
// the jobs, as the copies do. Those, and a PDF file named in the dialog, are for the prints of the
// command that opened it and no other: the user's next key or click in the program gives them
// up, so a later print without the dialog prints one copy of everything on paper and never
// writes over that file. When the desktop's print service does not answer the dialog says so
// first. A printer chosen that is no longer installed when the dialog closes ("No existe la
// impresora ..."), or a printer another print still has, is told and false returned, the
// current printer left as it was.
bool dialogo_impresora(qint32 opciones);

// Whether the current command prints to a PDF file named in its print dialog: it needs no
// printer installed, nor a print service.
bool fichero_elegido_en_dialogo();

// Reads the desktop's default printer into ImpresoraPredeterminada and makes it the current
// printer. Throws ErrorTarnex when the desktop has no default printer.
void SincronizarImpresora();

// Makes the installed printer of that name the current printer; an empty name means
// ImpresoraPredeterminada. A name that no installed printer has shows the error, and a printer
// another print still has is told (texto_impresora_ocupada); both leave the current printer alone
// and give false.
bool EstablecerImpresoraPredeterminada(const QString& nombre);

// A window's printer box: one entry per installed printer ("name en place", its name as the
// entry's data), the current printer's shown (the first when it is none of them). False, the box
// empty, when no printer is installed.
bool llena_lista_impresoras(QComboBox* lista);
// The box shows the current printer (after its print dialog chose another, say).
void muestra_impresora_actual(QComboBox* lista);
// The printer of the box's entry becomes the current printer (EstablecerImpresoraPredeterminada);
// refused, the box shows the current printer again.
bool elige_impresora_lista(QComboBox* lista, int entrada);

// Writes a document (HTML, Markdown or plain text, told by its extension) as a PDF file. False,
// after a message, when the document cannot be read or the PDF cannot be written; an existing
// PDF of that path is then left untouched.
bool GuardarDocumentoWordPdf(const QString& documento, const QString& pdf);

// The dialog itself and the desktop's default printer. By default the platform's print dialog
// and the system's default; tests install their own. An empty function puts the default back.
using DialogoImpresora = std::function<std::optional<EleccionImpresora>(const PeticionImpresora&)>;
void fija_dialogo_impresora(DialogoImpresora dialogo);
void fija_impresora_sistema(std::function<QString()> predeterminada);

}  // namespace tarnex
