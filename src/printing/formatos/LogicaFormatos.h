#pragma once

// What the designer decides, without any widget: how a stored format is shown (every value as
// its display text) and how the texts on screen are stored (each converted to its column, cut to
// its width, refused when it cannot be stored).

#include "printing/formatos/FormatosDocumentos.h"

#include <QString>
#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarnex::formatos {

// The header fields by index (there is no 16), with the column each one holds; the index is the
// one the designer's controls carry (`bdCampo(15)`).
constexpr int CamposCabecera = 20;
enum CampoFormato : int {
    CampoCodigo = 0,
    CampoDescripcion = 1,
    CampoAncho = 2,
    CampoAlto = 3,
    CampoAltoCabecera = 4,
    CampoAltoPie = 5,
    CampoImagen1 = 6,
    CampoImagen3Vertical = 14,  // the last of the three pictures' fields
    CampoTextoObserva = 15,
    CampoQrTamano = 17,
    CampoQrMargen = 18,
    CampoQrCorte = 19,
};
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

// A value on screen that cannot be stored: the band (none for a family without bands), its row
// (from 1) and column.
class ErrorCeldaFormato : public std::runtime_error {
public:
    ErrorCeldaFormato(std::optional<Banda> b, int fila, Col columna);
    std::optional<Banda> banda;
    int fila;
    Col columna;
    // "El valor de la columna Tamaño de la fila 3 de la banda Pie no es válido: ..."
    QString mensaje() const;
};

// The rows of a grid of items: each stored value as its display text, an empty colour as
// "Negro", one empty row when there is none.
std::vector<FilaBanda> filas_de_elementos(const std::vector<ElementoFormato>& elementos);
// The items of a grid's rows: one per row whose "Campo" is not empty, numbered by its row, texts
// cut to their columns (`largo_texto` for "Texto"). Throws ErrorCeldaFormato (with `banda`) for a
// size that is not a whole number from 0 to 255.
std::vector<ElementoFormato> elementos_de_filas(const std::vector<FilaBanda>& filas, int largo_texto,
                                                std::optional<Banda> banda);

// --- Record cards and labels --------------------------------------------------------------

// A header box of a card or label designer: its index, caption, column, maximum length, whether
// it holds centimetres, and the frame it stands in (empty for none).
struct CajaFormato {
    int indice;
    QString etiqueta;
    QString columna;
    int longitud;
    bool medida;
    QString marco;
};
// The boxes of a family in tab order (record cards 0-3, 6-14; labels 0-25).
const std::vector<CajaFormato>& cajas_familia(const FamiliaFormatos& fam);
const CajaFormato* caja_familia(const FamiliaFormatos& fam, int indice);

// What the record tab of a card or label designer shows.
struct PantallaFicha {
    std::map<int, QString> campos;
    QString fichero;
    bool pagina_impresora = false;
    std::vector<FilaBanda> filas;
};
PantallaFicha pantalla_de_ficha(const FamiliaFormatos& fam, const FormatoDocumento& f);
// The format the screen holds: measures read as numbers (nothing or words give 0), texts cut to
// their columns, the description length kept within 1-40, items as `elementos_de_filas` with a
// "Texto" of 60. Throws ErrorCeldaFormato for a size out of 0-255.
FormatoDocumento ficha_de_pantalla(const FamiliaFormatos& fam, const PantallaFicha& p);

// The pieces a "Texto" is written in, each at most `largo` characters: cut after the last blank
// of the first `largo`, or at `largo` when there is none.
QStringList trozos_texto(const QString& texto, int largo = 60);

// The bar-code font a label item takes on its own ("Codigo Barras 128 AB Bajo": "Code 128AB
// Short HR"); nothing for other items.
std::optional<QString> fuente_codigo_barras(const QString& campo);

// Where each of `cuantas` labels of a sheet goes, across first, then down, then the next sheet:
// page, row and column, all from 1. Counts below 1 count as 1.
struct PosicionEtiqueta {
    int pagina = 1;
    int fila = 1;
    int columna = 1;
    bool operator==(const PosicionEtiqueta&) const = default;
};
std::vector<PosicionEtiqueta> recorrido_etiquetas(int cuantas, int por_fila, int por_columna);
// The place after `p`: the next column, the next row's first after the last column, the next
// sheet's first place after the last row. A start beyond the sheet moves on from where it is.
void avanza_etiqueta(PosicionEtiqueta& p, int por_fila, int por_columna);

// The format that the screen holds, ready for `escribe_formato`: each header field converted to
// its column, options Yes only when ticked (and enabled for the invoice options), and one item
// per grid row whose "Campo" is not empty, numbered by its row. Throws ErrorCeldaFormato for a
// size that is not a whole number from 0 to 255.
FormatoDocumento formato_de_pantalla(const PantallaFormato& p);

}  // namespace tarnex::formatos
