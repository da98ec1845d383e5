#pragma once

// Print formats as every reader and writer takes them: one row of a family's format table and
// its items in the family's item table, loaded and stored as one unit through the data layer.
// Documents keep their items in three bands ([Formatos Impresion Documentos]); record cards and
// labels in one. The designers, the print engines and the print selection all go through here.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

namespace formatos {

inline const QString TablaFormatos = QStringLiteral("Formatos Impresion Documentos");
inline const QString TablaCampos = QStringLiteral("Campos Impresion Documentos");

// The three bands, in their order.
enum class Banda { Cabecera = 0, Detalle = 1, Pie = 2 };
constexpr std::array<Banda, 3> Bandas{Banda::Cabecera, Banda::Detalle, Banda::Pie};
// "Cabecera", "Detalle", "Pie": the stored `Ubicacion`.
QString nombre_banda(Banda b);

// One document kind: the text stored in `Fichero`, its main table, whether it has detail and
// footer bands, and whether it takes the invoice options (`Detalle`, `Sin Cabecera`, the
// delivery-note remarks).
struct TipoDocumento {
    QString nombre;
    QString tabla;
    bool tres_bandas = true;
    bool opciones_factura = false;
};
// The 22 kinds, in the designer's order.
const std::vector<TipoDocumento>& tipos_documento();
// The kind of that exact name (letter case counts), or nullptr.
const TipoDocumento* tipo_documento(const QString& nombre);

// The 16 colour names, in palette order ("Negro" is 0).
const QStringList& nombres_colores();
// The colour of an item: the palette colour of that exact name; anything else is black.
QColor color_formato(const QString& nombre);

// `Campo` values that draw rather than print a document value.
inline const QString TextoFijo = QStringLiteral("Texto Fijo");
inline const QString Linea = QStringLiteral("Línea");
inline const QString Cuadro = QStringLiteral("Cuadro");
inline const QString CuadroSombreado = QStringLiteral("Cuadro Sombreado");
inline const QString Qr = QStringLiteral("Qr");
inline const QString QrTbai = QStringLiteral("Qr Tbai");
// The tax QR of an invoice issued under VERI*FACTU: the code with «QR tributario:» above and
// «VERI*FACTU» below, drawn once, on the first page, before the rest; its address and its two
// texts on their own, for a format that places them. Empty on any other document.
inline const QString QrVerifactu = QStringLiteral("Qr VeriFactu");
inline const QString UrlQrVerifactu = QStringLiteral("Url Qr VeriFactu");
inline const QString TextoQrTributario = QStringLiteral("Texto QR tributario");
inline const QString TextoVerifactu = QStringLiteral("Texto VERI*FACTU");
// The mark of the currency a document or a receipt is in ("€", "pts."), beside its amounts.
inline const QString SimboloMoneda = QStringLiteral("Simbolo Moneda");
// The invoice a sales rectifying invoice rectifies, by the series and number it was issued with.
inline const QString FacturaRectificada = QStringLiteral("Factura Rectificada");

// An item is right-aligned only when its `Alineacion` is exactly "Derecha".
bool alineado_derecha(const QString& alineacion);

// The columns of an item, in the order of the band grids.
enum class Col {
    Campo = 0, Texto, Horizontal, Vertical, Alineacion, Fuente, Tamano, Negrita, Cursiva,
    Subrayado, FinHorizontal, FinVertical, Color
};
constexpr int ColumnasElemento = 13;
// Stored names of the item columns, in that order ("Tamaño" for Col::Tamano).
const QStringList& columnas_elemento();

// One item of a band: its `Linea` and its 13 values as stored (typed; Null stays null).
struct ElementoFormato {
    qint16 Linea = 0;
    std::array<QVariant, ColumnasElemento> valores;

    QVariant valor(Col c) const { return valores[static_cast<std::size_t>(c)]; }
    void fija(Col c, QVariant v) { valores[static_cast<std::size_t>(c)] = std::move(v); }
    QString texto(Col c) const { return valor(c).toString(); }
    double numero(Col c) const { return valor(c).toDouble(); }
    bool si(Col c) const { return valor(c).toBool(); }
};

// A whole format. `fila` holds the columns of the format row by name, typed as the database
// gives them (Null where the row holds none); columns that the file lacks are absent.
struct FormatoDocumento {
    QVariantMap fila;
    std::array<std::vector<ElementoFormato>, 3> bandas;

    qint32 codigo() const { return fila.value(QStringLiteral("Codigo")).toInt(); }
    QString fichero() const { return fila.value(QStringLiteral("Fichero")).toString(); }
    QVariant valor(const QString& columna) const { return fila.value(columna); }
    double numero(const QString& columna) const { return fila.value(columna).toDouble(); }
    bool si(const QString& columna) const { return fila.value(columna).toBool(); }
    std::vector<ElementoFormato>& banda(Banda b) { return bandas[static_cast<std::size_t>(b)]; }
    const std::vector<ElementoFormato>& banda(Banda b) const {
        return bandas[static_cast<std::size_t>(b)];
    }
};

// The columns of the format row that the designer shows and writes, in the order it writes them.
const QStringList& columnas_formato();

// A family of formats: its two tables, whether its items carry a band (`Ubicacion`), and the
// columns of the format row that its designer shows and writes, in that order.
struct FamiliaFormatos {
    QString tabla_formatos;
    QString tabla_campos;
    bool con_bandas = false;
    QStringList columnas;
};
const FamiliaFormatos& familia_documentos();
// Record cards, [Formatos Impresion Ficheros]; labels, [Formatos Impresion Etiquetas]. Their
// items all stand in the first band.
const FamiliaFormatos& familia_fichas();
const FamiliaFormatos& familia_etiquetas();

// The format of that code with its items (each band in ascending `Linea`), or nothing when the
// code is not stored. Errors of the data layer reach the caller.
std::optional<FormatoDocumento> lee_formato(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo);
std::optional<FormatoDocumento> lee_formato(BaseDatos& bd, qint32 codigo);

// Stores a format in one transaction: its row (a new row when `nuevo`, 3022 when the code is
// taken; else the stored row of its code, 3021 when it is gone) with every column of `fila` that
// the table has, then the stored items of its three bands replaced by `bandas`. A failure undoes
// all of it and reaches the caller.
void escribe_formato(BaseDatos& bd, const FamiliaFormatos& fam, const FormatoDocumento& formato,
                     bool nuevo);
void escribe_formato(BaseDatos& bd, const FormatoDocumento& formato, bool nuevo);

// Removes a format and its items of every band, items first, in one transaction.
void elimina_formato(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo);
void elimina_formato(BaseDatos& bd, qint32 codigo);

// Codes in ascending order, for moving between formats.
bool existe_formato(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo);
long cuenta_formatos(BaseDatos& bd, const FamiliaFormatos& fam);
std::optional<qint32> primer_formato(BaseDatos& bd, const FamiliaFormatos& fam);
std::optional<qint32> ultimo_formato(BaseDatos& bd, const FamiliaFormatos& fam);
std::optional<qint32> formato_anterior(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo);
std::optional<qint32> formato_siguiente(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo);
// The first code equal to or above `codigo`.
std::optional<qint32> formato_desde(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo);
// The same on the document formats.
bool existe_formato(BaseDatos& bd, qint32 codigo);
long cuenta_formatos(BaseDatos& bd);
std::optional<qint32> primer_formato(BaseDatos& bd);
std::optional<qint32> ultimo_formato(BaseDatos& bd);
std::optional<qint32> formato_anterior(BaseDatos& bd, qint32 codigo);
std::optional<qint32> formato_siguiente(BaseDatos& bd, qint32 codigo);
std::optional<qint32> formato_desde(BaseDatos& bd, qint32 codigo);

// One line of a list of formats.
struct ResumenFormato {
    qint32 codigo = 0;
    QString descripcion;
    QString fichero;
};
// Every format in ascending code; with `fichero`, only the formats of that kind.
std::vector<ResumenFormato> lista_formatos(BaseDatos& bd, const FamiliaFormatos& fam,
                                           const QString& fichero = {});
std::vector<ResumenFormato> lista_formatos(BaseDatos& bd, const QString& fichero = {});

}  // namespace formatos
}  // namespace tarnex
