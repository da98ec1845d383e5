#pragma once

#include <QString>
#include <functional>

class QLabel;

namespace tarnex {

// Small shared routines of the record windows: article pictures, the file test, the program's
// folder, number texts of the print formats and the context help.

// True when something matches the path (wildcards allowed; a folder counts).
bool ExisteFichero(const QString& ruta);
// The folder of the program's executable, without a trailing separator.
QString ruta_aplicacion();
// The text without control characters (codes below 32 and 127), with "." turned into ",".
QString LimpiarTextoNumero(const QString& texto);

// Shows the picture stored under `nombre` (relative to the program folder) in the controls
// given. A missing file clears them, after "No Se Encuentra la imagen, Puede estar Borrada" when
// `avisar`. An empty name changes nothing.
void CargarImagenArticulo(const QString& nombre, QLabel* control1, QLabel* control2, bool avisar);

// Stores the picture shown in `imagen` as a JPEG of ancho x alto pixels (9999 means 800; the
// variables receive it) and returns the name to keep in the record: DescripcionEmpresa + carpeta
// + "\" + fichero + ".jpg", or with `carpeta_simple` the file name as given inside the folder
// `carpeta`. Nothing is written, and the empty text returned, when the record has no picture
// (`nombre_actual` empty). The clipboard is left alone. Throws ErrorTarnex for a name that leads
// outside the pictures folder, a control without a picture or a file that cannot be written.
QString GuardarImagenJpg(const QString& nombre_actual, const QString& fichero, QLabel* imagen,
                         const QString& carpeta, qint32& ancho, qint32& alto,
                         bool carpeta_simple);

// The context help of a window: the online help page when there is a connection, else the user
// manual in the program folder, else "No se encuentra el fichero de ayuda.".
void AbrirAyuda(const QString& ventana);

// The manual's file name and the connection test used by AbrirAyuda (tests replace the test; an
// empty function puts the real one back).
QString fichero_manual();
void fija_comprobacion_conexion(std::function<bool()> hay_conexion);
// The connection test in use (the one installed, else HayConexionInternet).
bool hay_conexion_internet();

}  // namespace tarnex
