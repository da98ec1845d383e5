/*
 * Turns a stored format into the text boxes, check boxes and grid rows of an editing screen and
 * back again: one pair of functions for documents with three bands, another for record cards and
 * labels with one. Both pairs walk fixed tables that tie a box index to a column, and both hand
 * the items to the same two converters, so loading and saving must agree on those tables. Nothing
 * here touches the database; callers load a FormatoDocumento first and store the one they get
 * back. The rest serves output: splitting long texts, choosing barcode fonts and placing labels on
 * pages.
 */
#include "printing/formatos/LogicaFormatos.h"

#include "core/base/ErrorTarnex.h"
#include "core/text/Formato.h"

#include <algorithm>
#include <cmath>

namespace tarnex::formatos {

namespace {

struct CampoCabecera {
    const char* columna;
    int longitud;
    bool medida;
};

// The position in this table is the box index, so its order must agree with the `Campo...`
// constants. Index 16 has no column: loading skips it and saving never writes it.
constexpr std::array<CampoCabecera, CamposCabecera> Campos = {{
    {"Codigo", 6, false},   // room for codes past 9999, as adding and duplicating give
    {"Descripcion", 40, false},
    {"Ancho", 17, true},
    {"Alto", 17, true},
    {"Alto Cabecera", 17, true},
    {"Alto Pie", 17, true},
    {"Archivo Imagen", 100, false},
    {"Horizontal Imagen", 6, true},
    {"Vertical Imagen", 6, true},
    {"Archivo Imagen 2", 100, false},
    {"Horizontal Imagen 2", 6, true},
    {"Vertical Imagen 2", 6, true},
    {"Archivo Imagen 3", 100, false},
    {"Horizontal Imagen 3", 6, true},
    {"Vertical Imagen 3", 6, true},
    {"TextoObserva", 15, false},
    {"", 0, false},
    {"urlQrSize", 3, false},
    {"urlQrmargen", 5, false},
    {"urlQrCorte", 2, false},
}};

// Indexed by the value of `Opcion`, so the names must stand in the order of that enum.
constexpr std::array<const char*, Opciones> ColumnasOpcion = {
    "urlQr", "IncluirObser", "Pagina Predeterminada", "Impresion Horizontal", "Ordenar Articulos",
    "Detalle Compuesto", "Detalle", "Sin Cabecera", "Cabecera Solo Pagina 1"};

// What the outputs use of `TextoObserva`, and the widths of the item texts.
constexpr int LargoTextoObserva = 20;
// Longest texts stored per item cell. LargoTexto serves documents only; record cards and labels
// pass their own limit to elementos_de_filas.
constexpr int LargoCampo = 25, LargoTexto = 255, LargoAlineacion = 10, LargoFuente = 25;

// The four coordinates, stored as numbers through a_simple. Tamano is left out because it is
// converted apart, as a byte that can be refused.
bool columna_numerica(Col c) {
    return c == Col::Horizontal || c == Col::Vertical || c == Col::FinHorizontal ||
           c == Col::FinVertical;
}

}  // namespace

// An index out of range gives the same empty name as the box without a column, so callers need
// only test for empty.
QString columna_campo(int indice) {
    if (indice < 0 || indice >= CamposCabecera) return {};
    return QString::fromUtf8(Campos[static_cast<std::size_t>(indice)].columna);
}

int longitud_campo(int indice) {
    if (indice < 0 || indice >= CamposCabecera) return 0;
    return Campos[static_cast<std::size_t>(indice)].longitud;
}

bool campo_medida(int indice) {
    return indice >= 0 && indice < CamposCabecera && Campos[static_cast<std::size_t>(indice)].medida;
}

QString columna_opcion(Opcion o) {
    return QString::fromUtf8(ColumnasOpcion[static_cast<std::size_t>(o)]);
}

QString texto_valor(const QVariant& v) {
    return formatea(v, std::nullopt, 0, true);
}

// An empty box stays empty; any other text is converted to a number and written back, so the box
// shows the value that saving would take from it.
QString texto_medida(const QString& texto) {
    if (texto.isEmpty()) return texto;
    return texto_valor(a_simple(texto));
}

// Unlike texto_medida, an empty cell is converted too, as elementos_de_filas does with the
// coordinates when saving.
QString texto_celda_numero(const QString& texto) {
    return texto_valor(a_simple(texto));
}

PantallaFormato pantalla_de_formato(const FormatoDocumento& f) {
    PantallaFormato p;
    for (int i = 0; i < CamposCabecera; ++i) {
        const QString col = columna_campo(i);
        if (col.isEmpty()) continue;
        // The text is cut to the width of its box, and saving starts from this cut text, not from
        // the stored value.
        p.campo(i) = texto_valor(f.valor(col)).left(longitud_campo(i));
    }
    // QR settings saved before their columns existed.
    const auto qr = [&](int i, const char* defecto) {
        // Applies to a Null and also to a column absent from `fila`, since the map then returns an
        // invalid QVariant. A stored 0 is kept. It has to run after the loop, which would
        // otherwise overwrite the default.
        if (f.valor(columna_campo(i)).isNull()) p.campo(i) = QString::fromLatin1(defecto);
    };
    qr(CampoQrCorte, "35");
    qr(CampoQrTamano, "100");
    qr(CampoQrMargen, "2");
    p.fichero = f.fichero();

    const TipoDocumento* tipo = tipo_documento(p.fichero);
    // A kind that is not in the list gives nullptr and counts as one without invoice options.
    const bool factura = tipo && tipo->opciones_factura;
    for (int o = 0; o < Opciones; ++o) {
        const auto op = static_cast<Opcion>(o);
        Casilla& c = p.opcion(op);
        c.valor = f.si(columna_opcion(op)) ? 1 : 0;
        if (op == Opcion::Detalle || op == Opcion::Cabecera || op == Opcion::ObsAlb)
            c.activa = factura;
        // Outside invoices these two are also cleared, while ObsAlb is only disabled and keeps its
        // stored value.
        if ((op == Opcion::Detalle || op == Opcion::Cabecera) && !factura) c.valor = 0;
    }

    for (Banda b : Bandas) p.banda(b) = filas_de_elementos(f.banda(b));
    return p;
}

ErrorCeldaFormato::ErrorCeldaFormato(std::optional<Banda> b, int f, Col c)
    : std::runtime_error("valor de celda no válido"), banda(b), fila(f), columna(c) {}

// The row number counts from 1, as set in elementos_de_filas. Without a band the third part is
// empty and the sentence closes up; with one it reads, for instance, "la columna Tamaño de la fila
// 3 de la banda Detalle".
QString ErrorCeldaFormato::mensaje() const {
    const QString donde = banda ? QStringLiteral(" de la banda %1").arg(nombre_banda(*banda)) : QString();
    return QStringLiteral("El valor de la columna %1 de la fila %2%3 no es válido: "
                          "debe ser un número entero de 0 a 255.")
        .arg(columnas_elemento()[static_cast<int>(columna)])
        .arg(fila)
        .arg(donde);
}

std::vector<FilaBanda> filas_de_elementos(const std::vector<ElementoFormato>& elementos) {
    std::vector<FilaBanda> filas;
    filas.reserve(elementos.size() + 1);
    for (const ElementoFormato& e : elementos) {
        FilaBanda fila;
        for (int c = 0; c < ColumnasElemento; ++c)
            fila[static_cast<std::size_t>(c)] = texto_valor(e.valores[static_cast<std::size_t>(c)]);
        QString& color = fila[static_cast<std::size_t>(Col::Color)];
        if (color.isEmpty()) color = nombres_colores().first();
        filas.push_back(std::move(fila));
    }
    // An empty band still gets one blank row to type in. It has no `Campo`, so saving drops it if
    // it stays blank.
    if (filas.empty()) filas.push_back(FilaBanda{});
    return filas;
}

std::vector<ElementoFormato> elementos_de_filas(const std::vector<FilaBanda>& filas, int largo_texto,
                                                std::optional<Banda> banda) {
    std::vector<ElementoFormato> r;
    r.reserve(filas.size());
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const FilaBanda& fila = filas[i];
        const auto t = [&fila](Col c) -> const QString& { return fila[static_cast<std::size_t>(c)]; };
        if (t(Col::Campo).isEmpty()) continue;
        ElementoFormato e;
        e.Linea = static_cast<qint16>(i + 1);
        e.fija(Col::Campo, t(Col::Campo).left(LargoCampo));
        e.fija(Col::Texto, t(Col::Texto).left(largo_texto));
        e.fija(Col::Alineacion, t(Col::Alineacion).left(LargoAlineacion));
        e.fija(Col::Fuente, t(Col::Fuente).left(LargoFuente));
        // A size that a_byte refuses ends the whole conversion, so the caller gets no partial
        // list. The error is rethrown with band and row so that the message can point at the cell.
        try {
            e.fija(Col::Tamano, static_cast<int>(a_byte(t(Col::Tamano))));
        } catch (const ErrorTarnex&) {
            throw ErrorCeldaFormato(banda, static_cast<int>(i + 1), Col::Tamano);
        }
        // Only the exact text "Si" counts as true; an empty cell or any other spelling is stored
        // as false.
        for (Col c : {Col::Negrita, Col::Cursiva, Col::Subrayado}) e.fija(c, t(c) == QStringLiteral("Si"));
        for (int c = 0; c < ColumnasElemento; ++c)
            if (columna_numerica(static_cast<Col>(c)))
                e.fija(static_cast<Col>(c), a_simple(t(static_cast<Col>(c))));
        e.fija(Col::Color, t(Col::Color));
        r.push_back(std::move(e));
    }
    return r;
}

FormatoDocumento formato_de_pantalla(const PantallaFormato& p) {
    FormatoDocumento f;
    QVariantMap& r = f.fila;
    r.insert(QStringLiteral("Codigo"), a_largo(p.campo(CampoCodigo)));
    r.insert(QStringLiteral("Descripcion"),
             p.campo(CampoDescripcion).left(longitud_campo(CampoDescripcion)));
    r.insert(QStringLiteral("Fichero"), p.fichero);
    // Relies on the boxes from the width to the last image coordinate being consecutive; `medida`
    // decides whether each is stored as a number or as cut text.
    for (int i = CampoAncho; i <= CampoImagen3Vertical; ++i) {
        if (campo_medida(i))
            r.insert(columna_campo(i), a_simple(p.campo(i)));
        else
            r.insert(columna_campo(i), p.campo(i).left(longitud_campo(i)));
    }
    r.insert(QStringLiteral("TextoObserva"), p.campo(CampoTextoObserva).left(LargoTextoObserva));
    // Rounded to a whole number and held to the 16-bit range before the cast, so 40000 is stored
    // as 32767.
    r.insert(QStringLiteral("urlQrCorte"),
             static_cast<int>(
                 std::clamp(redondea(a_simple(p.campo(CampoQrCorte)), 0), -32768.0, 32767.0)));
    r.insert(QStringLiteral("urlQrSize"), a_simple(p.campo(CampoQrTamano)));
    r.insert(QStringLiteral("urlQrmargen"), a_simple(p.campo(CampoQrMargen)));
    for (int o = 0; o < Opciones; ++o) {
        const auto op = static_cast<Opcion>(o);
        const Casilla& c = p.opcion(op);
        // Only 1 means checked. The two invoice options must also be enabled, so changing to a
        // kind without them stores false even if the box was left checked.
        bool si = c.valor == 1;
        if (op == Opcion::Detalle || op == Opcion::Cabecera) si = si && c.activa;
        r.insert(columna_opcion(op), si);
    }

    for (Banda b : Bandas) f.banda(b) = elementos_de_filas(p.banda(b), LargoTexto, b);
    return f;
}

// ------------------------------------------------------------------------------------------
// Record cards and labels

namespace {

// The literals hold accents and "ñ", so they must be read as UTF-8 for the column names to match
// those of the table.
CajaFormato caja(int i, const char* etiqueta, const char* columna, int longitud, bool medida,
                 const char* marco = "") {
    return {i, QString::fromUtf8(etiqueta), QString::fromUtf8(columna), longitud, medida,
            QString::fromUtf8(marco)};
}

// Image n (from 0) takes boxes 6 + 3n to 8 + 3n, so the second has 9, 10 and 11. The first image's
// columns end in 1 here, whereas in the document table they carry no number.
void imagenes(std::vector<CajaFormato>& r) {
    for (int n = 0; n < 3; ++n) {
        const int i = 6 + n * 3;
        r.push_back({i, QStringLiteral("Imagen %1:").arg(n + 1),
                     QStringLiteral("Archivo Imagen %1").arg(n + 1), 100, false, {}});
        r.push_back({i + 1, QStringLiteral("Horizontal:"),
                     QStringLiteral("Horizontal Imagen %1").arg(n + 1), 6, true, {}});
        r.push_back({i + 2, QStringLiteral("Vertical:"),
                     QStringLiteral("Vertical Imagen %1").arg(n + 1), 6, true, {}});
    }
}

// Compared with the column name in ficha_de_pantalla; it must equal the literal in the label
// boxes, or the length would be saved as plain text without its 1 to 40 limit.
const QString LongitudDescripcion = QStringLiteral("Longitud Descripcion");

}  // namespace

// Both lists are built once and live until the program ends, so references and pointers to their
// boxes stay valid. The list order is not the index order: among the labels, 23 and 24 come before
// 15.
const std::vector<CajaFormato>& cajas_familia(const FamiliaFormatos& fam) {
    static const std::vector<CajaFormato> fichas = [] {
        std::vector<CajaFormato> r = {caja(0, "Código:", "Codigo", 6, false),
                                      caja(1, "Descripción:", "Descripcion", 40, false),
                                      caja(2, "Ancho:", "Ancho", 17, true),
                                      caja(3, "Alto:", "Alto", 17, true)};
        imagenes(r);
        return r;
    }();
    static const std::vector<CajaFormato> etiquetas = [] {
        const char* pagina = " Tamaño de la página  ";
        const char* etiqueta = " Tamaño de la etiqueta  ";
        const char* distancia = " Distancia entre etiquetas  ";
        const char* mpag = " Márgenes de la página  ";
        const char* meti = " Márgenes de la etiqueta  ";
        std::vector<CajaFormato> r = {
            caja(0, "Código:", "Codigo", 6, false),
            caja(1, "Descripción:", "Descripcion", 40, false),
            caja(2, "Ancho:", "Tamaño Pagina Ancho", 6, true, pagina),
            caja(3, "Alto:", "Tamaño Pagina Alto", 6, true, pagina),
            caja(4, "Ancho:", "Tamaño Etiqueta Ancho", 6, true, etiqueta),
            caja(5, "Alto:", "Tamaño Etiqueta Alto", 6, true, etiqueta),
            caja(23, "Horizontal:", "Distancia Etiqueta Horizontal", 6, true, distancia),
            caja(24, "Vertical:", "Distancia Etiqueta Vertical", 6, true, distancia),
            caja(15, "Superior:", "Margen Pagina Superior", 6, true, mpag),
            caja(16, "Inferior:", "Margen Pagina Inferior", 6, true, mpag),
            caja(17, "Izquierdo:", "Margen Pagina Izquierdo", 6, true, mpag),
            caja(18, "Derecho:", "Margen Pagina Derecho", 6, true, mpag),
            caja(19, "Superior:", "Margen Etiqueta Superior", 6, true, meti),
            caja(20, "Inferior:", "Margen Etiqueta Inferior", 6, true, meti),
            caja(21, "Izquierdo:", "Margen Etiqueta Izquierdo", 6, true, meti),
            caja(22, "Derecho:", "Margen Etiqueta Derecho", 6, true, meti),
            caja(25, "Longitud Descripción (1-40):", "Longitud Descripcion", 2, false)};
        imagenes(r);
        return r;
    }();
    // The family is recognised by address, not by content: only the object that
    // familia_etiquetas() returns gets the label boxes, and a copy of it would get those of the
    // cards.
    return &fam == &familia_etiquetas() ? etiquetas : fichas;
}

// Returns nullptr for an index the family lacks, such as 4, which labels have and cards do not.
const CajaFormato* caja_familia(const FamiliaFormatos& fam, int indice) {
    for (const CajaFormato& c : cajas_familia(fam))
        if (c.indice == indice) return &c;
    return nullptr;
}

PantallaFicha pantalla_de_ficha(const FamiliaFormatos& fam, const FormatoDocumento& f) {
    PantallaFicha p;
    for (const CajaFormato& c : cajas_familia(fam))
        p.campos[c.indice] = texto_valor(f.valor(c.columna)).left(c.longitud);
    p.fichero = f.fichero();
    p.pagina_impresora = f.si(QStringLiteral("Pagina Predeterminada"));
    p.filas = filas_de_elementos(f.banda(Banda::Cabecera));
    return p;
}

FormatoDocumento ficha_de_pantalla(const FamiliaFormatos& fam, const PantallaFicha& p) {
    FormatoDocumento f;
    // A box missing from the map is read as empty text instead of throwing.
    const auto texto = [&p](int i) { return p.campos.count(i) ? p.campos.at(i) : QString(); };
    for (const CajaFormato& c : cajas_familia(fam)) {
        const QString t = texto(c.indice);
        QVariant v;
        // The code and the description length are not marked as measures, so they must be tested
        // by name before the last branch, which would store them as text. The length is forced
        // into range: 0 becomes 1 and 75 becomes 40.
        if (c.columna == QStringLiteral("Codigo"))
            v = a_largo(t);
        else if (c.columna == LongitudDescripcion)
            v = std::clamp(a_largo(t), 1, 40);
        else if (c.medida)
            v = a_simple(t);
        else
            v = t.left(c.longitud);
        f.fila.insert(c.columna, v);
    }
    f.fila.insert(QStringLiteral("Fichero"), p.fichero.left(30));
    f.fila.insert(QStringLiteral("Pagina Predeterminada"), p.pagina_impresora);
    // All items stand in the first band, so no band is passed and an error message names only
    // column and row.
    f.banda(Banda::Cabecera) = elementos_de_filas(p.filas, 60, std::nullopt);
    return f;
}

// Cuts after the last blank that fits, or at `largo` when a word fills the whole piece. With 10,
// "uno dos tres" gives "uno dos " and "tres": the blank stays with the first piece, so joining the
// pieces restores the text. An empty text gives one empty piece. `largo` must be at least 1,
// because a cut of 0 would never shorten the rest.
QStringList trozos_texto(const QString& texto, int largo) {
    QStringList r;
    QString resto = texto;
    while (resto.size() > largo) {
        const qsizetype blanco = resto.left(largo).lastIndexOf(QLatin1Char(' '));
        const qsizetype corte = blanco >= 0 ? blanco + 1 : largo;
        r << resto.left(corte);
        resto = resto.mid(corte);
    }
    r << resto;
    return r;
}

// Field names and fonts are paired by position, so both lists must keep the same order and length.
// Any other field gives nothing.
std::optional<QString> fuente_codigo_barras(const QString& campo) {
    static const std::array<const char*, 4> fuentes = {"3 of 9 Barcode", "Code 128AB HR",
                                                       "Code 128AB Short HR", "Code 128AB Tall HR"};
    static const QStringList campos = {QStringLiteral("Codigo Barras Code 39"),
                                       QStringLiteral("Codigo Barras 128 AB"),
                                       QStringLiteral("Codigo Barras 128 AB Bajo"),
                                       QStringLiteral("Codigo Barras 128 AB Alto")};
    const qsizetype i = campos.indexOf(campo);
    if (i < 0) return std::nullopt;
    return QString::fromLatin1(fuentes[static_cast<std::size_t>(i)]);
}

// Fills a row from left to right, then the next row down, then a new page; rows and columns count
// from 1. With 2 per row and 3 per column, row 1 column 2 leads to row 2 column 1, and row 3
// column 2 to row 1 column 1 of the next page. Counts below 1 are taken as 1.
void avanza_etiqueta(PosicionEtiqueta& p, int por_fila, int por_columna) {
    por_fila = std::max(por_fila, 1);
    por_columna = std::max(por_columna, 1);
    if (++p.columna > por_fila) {
        p.columna = 1;
        ++p.fila;
    }
    if (p.fila > por_columna) {
        p.fila = 1;
        p.columna = 1;
        ++p.pagina;
    }
}

std::vector<PosicionEtiqueta> recorrido_etiquetas(int cuantas, int por_fila, int por_columna) {
    std::vector<PosicionEtiqueta> r;
    PosicionEtiqueta p;
    for (int n = 0; n < cuantas; ++n) {
        // Stored before advancing, so the first label takes the starting position and a last page
        // filled exactly adds no position on another. A count of 0 or less gives an empty list.
        r.push_back(p);
        avanza_etiqueta(p, por_fila, por_columna);
    }
    return r;
}

}  // namespace tarnex::formatos
