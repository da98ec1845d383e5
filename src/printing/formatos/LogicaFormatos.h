#pragma once

// What the designer decides, without any widget: how a stored format is shown (every value as
// its display text) and how the texts on screen are stored (each converted to its column, cut to
// its width, refused when it cannot be stored).

#include "printing/formatos/FormatosDocumentos.h"

#include <QString>
#include <array>
#include <stdexcept>
#include <vector>

namespace tarnex::formatos {

// The header fields by index (there is no 16), with the column each one holds.
constexpr int CamposCabecera = 20;
// The column of field `indice`, empty for 16.
QString columna_campo(int indice);
// Maximum length of each field.
int longitud_campo(int indice);
// Fields that hold centimetres (typing takes numbers; leaving reformats).
bool campo_medida(int indice);

// The option check boxes, with their columns.
enum class Opcion {
    UrlQr, ObsAlb, Tamano, Horizontal, Ordenar, DetalleCompuesto, Detalle, Cabecera, Solo1
};
constexpr int Opciones = 9;
QString columna_opcion(Opcion o);

// A check box as the window holds it: 0 clear, 1 ticked, 2 greyed.
struct Casilla {
    int valor = 0;
    bool activa = true;
};

using FilaBanda = std::array<QString, ColumnasElemento>;

// Everything the record tab shows of one format, as text.
struct PantallaFormato {
    std::array<QString, CamposCabecera> campos;
    QString fichero;
    std::array<Casilla, Opciones> opciones;
    std::array<std::vector<FilaBanda>, 3> bandas;   // data rows of each grid

    QString& campo(int i) { return campos[static_cast<std::size_t>(i)]; }
    const QString& campo(int i) const { return campos[static_cast<std::size_t>(i)]; }
    Casilla& opcion(Opcion o) { return opciones[static_cast<std::size_t>(o)]; }
    const Casilla& opcion(Opcion o) const { return opciones[static_cast<std::size_t>(o)]; }
    std::vector<FilaBanda>& banda(Banda b) { return bandas[static_cast<std::size_t>(b)]; }
    const std::vector<FilaBanda>& banda(Banda b) const {
        return bandas[static_cast<std::size_t>(b)];
    }
};

// The display text of a stored value (Null empty, Yes/No "Si"/"No", whole numbers plain, reals
// grouped when whole: 1500 "1.500", 29.7 "29,7").
QString texto_valor(const QVariant& v);
// A measure as shown after leaving its field or cell: empty stays empty, anything else is read
// as a number ("-" and words give 0) and shown again.
QString texto_medida(const QString& texto);
// The same for a number cell, where an empty text gives "0".
QString texto_celda_numero(const QString& texto);

// The screen of a stored format. Text longer than its field is shown cut; Null QR settings show
// "35", "100" and "2"; an empty colour shows "Negro"; each band shows its items on consecutive
// rows (one empty row when it has none). The invoice options are enabled only for the four
// invoice kinds, and cleared for the others.
PantallaFormato pantalla_de_formato(const FormatoDocumento& f);

// A value on screen that cannot be stored: the band, its row (from 1) and column.
class ErrorCeldaFormato : public std::runtime_error {
public:
    ErrorCeldaFormato(Banda b, int fila, Col columna);
    Banda banda;
    int fila;
    Col columna;
    // "El valor de la columna Tamaño de la fila 3 de la banda Pie no es válido: ..."
    QString mensaje() const;
};

// The format that the screen holds, ready for `escribe_formato`: each header field converted to
// its column, options Yes only when ticked (and enabled for the invoice options), and one item
// per grid row whose "Campo" is not empty, numbered by its row. Throws ErrorCeldaFormato for a
// size that is not a whole number from 0 to 255.
FormatoDocumento formato_de_pantalla(const PantallaFormato& p);

}  // namespace tarnex::formatos
