#pragma once

#include <QString>

namespace tarnex {

// The window that edits a document kind or master table ("Notas de Compra" -> "frmFacCompras"),
// or the empty text for a kind that has none. The comparison is exact, letter case included.
QString formulario_de_documento(const QString& documento);

// Opens a new instance of the named window positioned on `codigo` (`CodigoBusqueda`), telling it
// its document kind (`NombreDocumento`) where the window takes one and, for a record of another
// company, that company's file (`FicheroMDB`). A document name of "[Ninguno]" opens nothing.
// Failures show the standard error message; nothing reaches the caller.
void abrir_formulario(const QString& ventana, const QString& codigo, const QString& documento,
                      const QString& fichero_empresa, bool no_modal = true);

// Asks the main window to rebuild its ribbon (its command `Ribbon0`). Errors reach the caller.
void refresca_ribbon();

}  // namespace tarnex
