/*
 * Defines the document kinds, colours and column lists of print formats, and stores the formats
 * themselves. A FamiliaFormatos names a pair of tables, one for the format rows and one for their
 * items, and says whether items are split into bands; the same SQL templates serve every family
 * once sql has put the table names in. lee_formato and escribe_formato turn the two tables into a
 * FormatoDocumento and back, so they must agree on band names and column order. The overloads
 * without a family work on familia_documentos.
 */
#include "printing/formatos/FormatosDocumentos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"

#include <QHash>
#include <algorithm>

namespace tarnex::formatos {

namespace {

const QString Codigo = QStringLiteral("Codigo");

// The stored names of the columns of the format row and of an item that the table has.
QStringList presentes(BaseDatos& bd, const QString& tabla, const QStringList& columnas) {
    const DefTabla t = bd.definicion_tabla(tabla);
    QStringList r;
    for (const QString& c : columnas)
        if (t.posicion_campo(c) >= 0) r << c;
    return r;
}

// Turns a null answer into no value. MIN and MAX over no rows give null, and this is how an empty
// table or the end of the list reaches the callers below.
std::optional<qint32> uno(BaseDatos& bd, const QString& sql, const QVariantList& p = {}) {
    const QVariant v = bd.valor_consulta(sql, p);
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

}  // namespace

// These are the texts stored in Ubicacion. lee_formato compares with the same three, so a change
// in one place needs the other.
QString nombre_banda(Banda b) {
    switch (b) {
        case Banda::Cabecera:
            return QStringLiteral("Cabecera");
        case Banda::Detalle:
            return QStringLiteral("Detalle");
        case Banda::Pie:
            return QStringLiteral("Pie");
    }
    return {};
}

const std::vector<TipoDocumento>& tipos_documento() {
    // Built once and never changed afterwards, which matters because tipo_documento hands out
    // pointers to its elements.
    static const std::vector<TipoDocumento> tipos = [] {
        std::vector<TipoDocumento> r;
        // The document kinds in the designer's place, then the kinds that are their own table.
        std::vector<const ClaseDocumento*> clases;
        // Taken by reference, as the addresses are kept: a copy made by the loop would be gone
        // after each turn.
        for (const ClaseDocumento& c : catalogo_documentos())
            if (c.con_formatos()) clases.push_back(&c);
        // Ordered by posicion_formatos. The sort is not stable, so two classes with the same
        // position could come out in either order.
        std::ranges::sort(clases, {}, &ClaseDocumento::posicion_formatos);
        for (const ClaseDocumento* c : clases)
            r.push_back({c->nombre, c->tabla_cabecera(), true, c->opciones_factura});
        // For these nine kinds the name is also the table, and both flags are false.
        const auto propio = [&r](const char* nombre) {
            const QString n = QString::fromUtf8(nombre);
            r.push_back({n, n, false, false});
        };
        for (const char* n : {"Partes de Trabajo", "Recibos de Clientes", "Cobros de Notas de Venta",
                              "Pagos a Proveedores", "Pagos a Representantes", "Pagos a Empleados",
                              "Pagos de Notas de Compra", "Ingresos", "Gastos"})
            propio(n);
        return r;
    }();
    return tipos;
}

// An exact comparison, upper and lower case included; null when no kind has the name, so callers
// must test the result.
const TipoDocumento* tipo_documento(const QString& nombre) {
    for (const TipoDocumento& t : tipos_documento())
        if (t.nombre == nombre) return &t;
    return nullptr;
}

const QStringList& nombres_colores() {
    // The position of each name is its index in the table of color_formato, so both lists must
    // keep the same 16 places. Spelling counts too: \"Azul Claro\" has a capital that \"Verde
    // claro\" has not.
    static const QStringList nombres = {
        QStringLiteral("Negro"),        QStringLiteral("Azul"),
        QStringLiteral("Verde"),        QStringLiteral("Aguamarina"),
        QStringLiteral("Rojo"),         QStringLiteral("Fucsia"),
        QStringLiteral("Amarillo"),     QStringLiteral("Blanco"),
        QStringLiteral("Gris"),         QStringLiteral("Azul Claro"),
        QStringLiteral("Verde claro"),  QStringLiteral("Aguamarina claro"),
        QStringLiteral("Rojo claro"),   QStringLiteral("Fucsia claro"),
        QStringLiteral("Amarillo claro"), QStringLiteral("Blanco brillante")};
    return nombres;
}

QColor color_formato(const QString& nombre) {
    static const std::array<QRgb, 16> rgb = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // \"Rojo\" is at index 4 and gives 0x800000; \"Rojo claro\", at 12, gives 0xFF0000. An unknown
    // or empty name gives -1 and falls back to black. fromRgb ignores the alpha byte, so the
    // colours are opaque although the table leaves it at zero.
    const qsizetype i = nombres_colores().indexOf(nombre);
    return QColor::fromRgb(i < 0 ? rgb[0] : rgb[static_cast<std::size_t>(i)]);
}

bool alineado_derecha(const QString& alineacion) {
    return alineacion == QStringLiteral("Derecha");
}

const QStringList& columnas_elemento() {
    // The position here is the index in ElementoFormato::valores, for reading and for writing.
    // Adding or moving a name therefore means changing ColumnasElemento and Col along with it.
    static const QStringList c = {
        QStringLiteral("Campo"),      QStringLiteral("Texto"),         QStringLiteral("Horizontal"),
        QStringLiteral("Vertical"),   QStringLiteral("Alineacion"),    QStringLiteral("Fuente"),
        QStringLiteral("Tamaño"),     QStringLiteral("Negrita"),       QStringLiteral("Cursiva"),
        QStringLiteral("Subrayado"),  QStringLiteral("FinHorizontal"), QStringLiteral("FinVertical"),
        QStringLiteral("Color")};
    return c;
}

const QStringList& columnas_formato() {
    // The first picture has no number in these columns, whereas the card and label families number
    // all three.
    static const QStringList c = {
        QStringLiteral("Codigo"),
        QStringLiteral("Descripcion"),
        QStringLiteral("Fichero"),
        QStringLiteral("Ancho"),
        QStringLiteral("Alto"),
        QStringLiteral("Alto Cabecera"),
        QStringLiteral("Alto Pie"),
        QStringLiteral("Archivo Imagen"),
        QStringLiteral("Horizontal Imagen"),
        QStringLiteral("Vertical Imagen"),
        QStringLiteral("Archivo Imagen 2"),
        QStringLiteral("Horizontal Imagen 2"),
        QStringLiteral("Vertical Imagen 2"),
        QStringLiteral("Archivo Imagen 3"),
        QStringLiteral("Horizontal Imagen 3"),
        QStringLiteral("Vertical Imagen 3"),
        QStringLiteral("TextoObserva"),
        QStringLiteral("urlQrCorte"),
        QStringLiteral("urlQrSize"),
        QStringLiteral("urlQrmargen"),
        QStringLiteral("urlQr"),
        QStringLiteral("IncluirObser"),
        QStringLiteral("Pagina Predeterminada"),
        QStringLiteral("Impresion Horizontal"),
        QStringLiteral("Ordenar Articulos"),
        QStringLiteral("Detalle Compuesto"),
        QStringLiteral("Detalle"),
        QStringLiteral("Sin Cabecera"),
        QStringLiteral("Cabecera Solo Pagina 1")};
    return c;
}

const FamiliaFormatos& familia_documentos() {
    // The only family of the three with bands: its items carry an Ubicacion and are read and
    // written band by band.
    static const FamiliaFormatos f{TablaFormatos, TablaCampos, true, columnas_formato()};
    return f;
}

namespace {

// The nine picture columns shared by cards and labels, picture by picture, numbered from 1.
QStringList imagenes() {
    QStringList r;
    for (int n = 1; n <= 3; ++n)
        r << QStringLiteral("Archivo Imagen %1").arg(n) << QStringLiteral("Horizontal Imagen %1").arg(n)
          << QStringLiteral("Vertical Imagen %1").arg(n);
    return r;
}

}  // namespace

const FamiliaFormatos& familia_fichas() {
    // Without bands, so all the items of a card live in the Cabecera list of the FormatoDocumento.
    static const FamiliaFormatos f{
        QStringLiteral("Formatos Impresion Ficheros"), QStringLiteral("Campos Impresion Ficheros"),
        false,
        QStringList{QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Fichero"),
                    QStringLiteral("Ancho"), QStringLiteral("Alto")} +
            imagenes() + QStringList{QStringLiteral("Pagina Predeterminada")}};
    return f;
}

const FamiliaFormatos& familia_etiquetas() {
    // Page and label have separate sizes and margins here, in place of the single Ancho and Alto
    // of a card. CatalogoCampos recognises the label family by the address of this object, so it
    // must stay a single one returned by reference.
    static const FamiliaFormatos f{
        QStringLiteral("Formatos Impresion Etiquetas"), QStringLiteral("Campos Impresion Etiquetas"),
        false,
        QStringList{QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Fichero"),
                    QStringLiteral("Tamaño Pagina Ancho"), QStringLiteral("Tamaño Pagina Alto"),
                    QStringLiteral("Tamaño Etiqueta Ancho"), QStringLiteral("Tamaño Etiqueta Alto"),
                    QStringLiteral("Margen Pagina Superior"), QStringLiteral("Margen Pagina Inferior"),
                    QStringLiteral("Margen Pagina Izquierdo"), QStringLiteral("Margen Pagina Derecho"),
                    QStringLiteral("Margen Etiqueta Superior"), QStringLiteral("Margen Etiqueta Inferior"),
                    QStringLiteral("Margen Etiqueta Izquierdo"), QStringLiteral("Margen Etiqueta Derecho"),
                    QStringLiteral("Distancia Etiqueta Horizontal"),
                    QStringLiteral("Distancia Etiqueta Vertical"),
                    QStringLiteral("Pagina Predeterminada")} +
            imagenes() + QStringList{QStringLiteral("Longitud Descripcion")}};
    return f;
}

namespace {

// SQL over a family's tables: their names are the program's own, never typed.
QString sql(const QString& plantilla, const FamiliaFormatos& fam) {
    QString r = plantilla;
    r.replace(QStringLiteral("{F}"), fam.tabla_formatos);
    r.replace(QStringLiteral("{C}"), fam.tabla_campos);
    return r;
}

}  // namespace

std::optional<FormatoDocumento> lee_formato(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo) {
    auto rs = bd.OpenRecordset(sql(QStringLiteral("SELECT * FROM [{F}] WHERE [Codigo] = ?"), fam),
                               TipoRecordset::Dinamico, {codigo});
    // No row means no such format. A format without items is still returned, with empty bands.
    if (rs->Eof()) return std::nullopt;
    FormatoDocumento f;
    // Takes whatever columns the table has, by name, and not just those in the family's list, so
    // they all go back when the format is saved.
    for (int i = 0; i < rs->Campos(); ++i) f.fila.insert(rs->Campo(i).Nombre, rs->valor(i));
    rs->Close();

    // Linea gives the order inside a band, which is the order of drawing. Families without bands
    // have no Ubicacion to sort by.
    auto items = bd.OpenRecordset(
        sql(fam.con_bandas ? QStringLiteral("SELECT * FROM [{C}] WHERE [Codigo] = ? "
                                            "ORDER BY [Ubicacion], [Linea]")
                           : QStringLiteral("SELECT * FROM [{C}] WHERE [Codigo] = ? ORDER BY [Linea]"),
            fam),
        TipoRecordset::Dinamico, {codigo});
    // Positions are looked up once, before the loop. A column the table lacks gives a negative
    // position and its value stays null in every item.
    std::array<int, ColumnasElemento> pos{};
    for (int c = 0; c < ColumnasElemento; ++c)
        pos[static_cast<std::size_t>(c)] = items->posicion_campo(columnas_elemento()[c]);
    const int pos_banda = fam.con_bandas ? items->posicion_campo(QStringLiteral("Ubicacion")) : -1;
    const int pos_linea = items->posicion_campo(QStringLiteral("Linea"));
    for (; !items->Eof(); items->MoveNext()) {
        // What every item keeps in a family without bands.
        Banda b = Banda::Cabecera;
        if (fam.con_bandas) {
            // The text must match exactly; an item with any other Ubicacion is left out of the
            // result.
            const QString ubicacion = items->valor(pos_banda).toString();
            if (ubicacion == QStringLiteral("Cabecera"))
                b = Banda::Cabecera;
            else if (ubicacion == QStringLiteral("Detalle"))
                b = Banda::Detalle;
            else if (ubicacion == QStringLiteral("Pie"))
                b = Banda::Pie;
            else
                continue;
        }
        ElementoFormato e;
        e.Linea = static_cast<qint16>(items->valor(pos_linea).toInt());
        for (int c = 0; c < ColumnasElemento; ++c) {
            const int p = pos[static_cast<std::size_t>(c)];
            if (p >= 0) e.valores[static_cast<std::size_t>(c)] = items->valor(p);
        }
        f.banda(b).push_back(std::move(e));
    }
    return f;
}

std::optional<FormatoDocumento> lee_formato(BaseDatos& bd, qint32 codigo) {
    return lee_formato(bd, familia_documentos(), codigo);
}

// Saves the row and all its items as one transaction: the old items are deleted and the given ones
// added, so the caller must pass the complete format and not just what changed. The code comes
// from the format itself, and nuevo decides whether that code must be free or must exist already.
void escribe_formato(BaseDatos& bd, const FamiliaFormatos& fam, const FormatoDocumento& formato,
                     bool nuevo) {
    const qint32 codigo = formato.codigo();
    // Entries of fila that are not columns of the table are dropped here without notice.
    const QStringList cols_fila = presentes(bd, fam.tabla_formatos, formato.fila.keys());
    const QStringList cols_item = presentes(bd, fam.tabla_campos, columnas_elemento());

    // Confirmed only on the last line, so an exception on the way leaves without confirming
    // anything.
    Transaccion tr(bd);
    {
        // The block ends the life of this recordset before the items are deleted and rewritten.
        auto rs = bd.OpenRecordset(sql(QStringLiteral("SELECT * FROM [{F}] WHERE [Codigo] = ?"), fam),
                                   TipoRecordset::Dinamico, {codigo});
        if (nuevo) {
            // A new format never overwrites another one: a code in use throws before anything is
            // written.
            if (!rs->Eof())
                throw ErrorTarnex(3022, QStringLiteral("Ya existe un formato con el código %1")
                                            .arg(codigo));
            rs->AddNew();
        } else {
            if (rs->Eof())
                throw ErrorTarnex(errores::SinRegistroActual,
                                  QStringLiteral("No existe el formato %1").arg(codigo));
            rs->Edit();
        }
        for (const QString& c : cols_fila) rs->fija(c, formato.fila.value(c));
        // Set after the loop, so the row ends up with the same code that the items get below.
        rs->fija(Codigo, codigo);
        rs->Update();
    }
    bd.Execute(sql(QStringLiteral("DELETE FROM [{C}] WHERE [Codigo] = ?"), fam), {codigo});
    // Opened after the delete, so it starts empty and serves only to add rows.
    auto items = bd.OpenRecordset(sql(QStringLiteral("SELECT * FROM [{C}] WHERE [Codigo] = ?"), fam),
                                  TipoRecordset::Dinamico, {codigo});
    // -1 marks a column that the table lacks; the loop below skips it.
    std::array<int, ColumnasElemento> pos{};
    for (int c = 0; c < ColumnasElemento; ++c)
        pos[static_cast<std::size_t>(c)] =
            cols_item.contains(columnas_elemento()[c]) ? items->posicion_campo(columnas_elemento()[c])
                                                       : -1;
    const int pos_codigo = items->posicion_campo(Codigo);
    const int pos_banda = fam.con_bandas ? items->posicion_campo(QStringLiteral("Ubicacion")) : -1;
    const int pos_linea = items->posicion_campo(QStringLiteral("Linea"));
    for (Banda b : Bandas) {
        // Without bands only the Cabecera list is saved, the one lee_formato fills for such
        // families. Items put in the other two bands would not be written.
        if (!fam.con_bandas && b != Banda::Cabecera) continue;
        const QString nombre = nombre_banda(b);
        for (const ElementoFormato& e : formato.banda(b)) {
            items->AddNew();
            items->fija(pos_codigo, codigo);
            // pos_banda is -1 in a family without bands, and nothing is written for it.
            if (pos_banda >= 0) items->fija(pos_banda, nombre);
            items->fija(pos_linea, e.Linea);
            for (int c = 0; c < ColumnasElemento; ++c) {
                const int p = pos[static_cast<std::size_t>(c)];
                const QVariant& v = e.valores[static_cast<std::size_t>(c)];
                // A null is not written, so the new row keeps what AddNew gave that column. For
                // the drawing code a null means that the item has no setting of its own.
                if (p >= 0 && !v.isNull()) items->fija(p, v);
            }
            items->Update();
        }
    }
    items->Close();
    tr.confirma();
}

void escribe_formato(BaseDatos& bd, const FormatoDocumento& formato, bool nuevo) {
    escribe_formato(bd, familia_documentos(), formato, nuevo);
}

// Items go first, so there is never an item whose format row is gone, and both deletes are
// confirmed together. A code that does not exist deletes no rows and is no error.
void elimina_formato(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo) {
    Transaccion tr(bd);
    bd.Execute(sql(QStringLiteral("DELETE FROM [{C}] WHERE [Codigo] = ?"), fam), {codigo});
    bd.Execute(sql(QStringLiteral("DELETE FROM [{F}] WHERE [Codigo] = ?"), fam), {codigo});
    tr.confirma();
}

void elimina_formato(BaseDatos& bd, qint32 codigo) {
    elimina_formato(bd, familia_documentos(), codigo);
}

// Asks for a constant: any row gives a value that is not null, and no row gives null.
bool existe_formato(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo) {
    return !bd.valor_consulta(sql(QStringLiteral("SELECT 1 FROM [{F}] WHERE [Codigo] = ?"), fam),
                              {codigo})
                .isNull();
}

long cuenta_formatos(BaseDatos& bd, const FamiliaFormatos& fam) {
    return bd.valor_consulta(sql(QStringLiteral("SELECT COUNT(*) FROM [{F}]"), fam)).toInt();
}

// No value when the family has no formats.
std::optional<qint32> primer_formato(BaseDatos& bd, const FamiliaFormatos& fam) {
    return uno(bd, sql(QStringLiteral("SELECT MIN([Codigo]) FROM [{F}]"), fam));
}

std::optional<qint32> ultimo_formato(BaseDatos& bd, const FamiliaFormatos& fam) {
    return uno(bd, sql(QStringLiteral("SELECT MAX([Codigo]) FROM [{F}]"), fam));
}

// Works by order and not by subtraction, so gaps do no harm and codigo itself need not exist. With
// codes 1, 3 and 7, the one before 7 is 3, and before 1 there is none.
std::optional<qint32> formato_anterior(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo) {
    return uno(bd, sql(QStringLiteral("SELECT MAX([Codigo]) FROM [{F}] WHERE [Codigo] < ?"), fam),
               {codigo});
}

// The mirror of formato_anterior: with codes 1, 3 and 7, the one after 3 is 7, and after 7 there
// is none.
std::optional<qint32> formato_siguiente(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo) {
    return uno(bd, sql(QStringLiteral("SELECT MIN([Codigo]) FROM [{F}] WHERE [Codigo] > ?"), fam),
               {codigo});
}

// Includes codigo itself: with codes 1, 3 and 7, starting at 3 gives 3, starting at 4 gives 7, and
// starting at 8 gives none.
std::optional<qint32> formato_desde(BaseDatos& bd, const FamiliaFormatos& fam, qint32 codigo) {
    return uno(bd, sql(QStringLiteral("SELECT MIN([Codigo]) FROM [{F}] WHERE [Codigo] >= ?"), fam),
               {codigo});
}

// From here on, the short forms for document formats. They add no logic, so a change in the
// versions with a family reaches them too.
bool existe_formato(BaseDatos& bd, qint32 codigo) {
    return existe_formato(bd, familia_documentos(), codigo);
}
long cuenta_formatos(BaseDatos& bd) { return cuenta_formatos(bd, familia_documentos()); }
std::optional<qint32> primer_formato(BaseDatos& bd) { return primer_formato(bd, familia_documentos()); }
std::optional<qint32> ultimo_formato(BaseDatos& bd) { return ultimo_formato(bd, familia_documentos()); }
std::optional<qint32> formato_anterior(BaseDatos& bd, qint32 codigo) {
    return formato_anterior(bd, familia_documentos(), codigo);
}
std::optional<qint32> formato_siguiente(BaseDatos& bd, qint32 codigo) {
    return formato_siguiente(bd, familia_documentos(), codigo);
}
std::optional<qint32> formato_desde(BaseDatos& bd, qint32 codigo) {
    return formato_desde(bd, familia_documentos(), codigo);
}

// Reads three columns for a list to choose from, without loading any items. An empty fichero means
// no filter and gives all the formats of the family.
std::vector<ResumenFormato> lista_formatos(BaseDatos& bd, const FamiliaFormatos& fam,
                                           const QString& fichero) {
    const QString base = sql(QStringLiteral("SELECT [Codigo], [Descripcion], [Fichero] FROM [{F}]"), fam);
    auto rs = fichero.isEmpty()
                  ? bd.OpenRecordset(base + QStringLiteral(" ORDER BY [Codigo]"))
                  : bd.OpenRecordset(base + QStringLiteral(" WHERE [Fichero] = ? ORDER BY [Codigo]"),
                                     TipoRecordset::Dinamico, {fichero});
    std::vector<ResumenFormato> r;
    // The count only saves reallocations, as the loop runs to the end of the recordset whatever it
    // says. A negative one is raised to 0, since as an unsigned size it would ask for an enormous
    // block.
    r.reserve(static_cast<std::size_t>(std::max(0L, rs->RecordCount())));
    // The positions 0, 1 and 2 follow the order of the SELECT above.
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), rs->valor(1).toString(), rs->valor(2).toString()});
    return r;
}

std::vector<ResumenFormato> lista_formatos(BaseDatos& bd, const QString& fichero) {
    return lista_formatos(bd, familia_documentos(), fichero);
}

}  // namespace tarnex::formatos
