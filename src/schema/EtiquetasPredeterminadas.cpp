/*
 * Keeps the stock label layouts as constant arrays and writes them as rows through a Recordset.
 * The caller gets the measures from medidas_etiqueta_configuradas and hands them to
 * escribe_formatos_etiquetas, which stores one row for each format. escribe_campos_etiquetas
 * stores the items printed on those formats, tied to them by the Codigo value alone. Each writer
 * tests only its own table, so a repeated call adds nothing to a table that has rows, and one
 * table can be filled while the other stays as it is.
 */
#include "schema/EtiquetasPredeterminadas.h"

#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

namespace tarnex {

namespace {

// codigo is the value that the item rows repeat, so a code changed in formatos must also change in
// articulos or formatos_direccion.
struct FormatoEtiqueta {
    int codigo;
    const char* descripcion;
    const char* fichero;
    int longitud_descripcion;
};

// In the order they are written.
constexpr FormatoEtiqueta formatos[] = {
    {1, "Cod. Barras, Referencia y Descripcion", "Articulos", 40},
    {2, "C.Barras,Referencia,Descripcion y Precio", "Articulos", 40},
    {3, "Referencia, Descripcion y Precio", "Articulos", 40},
    {4, "Referencia y Descripcion", "Articulos", 40},
    {10, "Etiqueta Clientes", "Clientes", 0},
    {20, "Etiqueta Proveedores", "Proveedores", 0},
    {30, "Etiqueta Empleados", "Empleados", 0},
    {40, "Etiqueta Representantes", "Representantes", 0},
};

// linea counts from 1 within each format. texto is filled only in the "Texto Fijo" items; the
// others leave it empty and name in campo what is printed.
struct ItemEtiqueta {
    int codigo;
    int linea;
    const char* campo;
    const char* texto;
    double horizontal;
    double vertical;
    const char* fuente;
    int tamano;
};

// The article labels.
constexpr ItemEtiqueta articulos[] = {
    {1, 1, "Codigo Barras Code 39", "", 0, 0.5, "3 of 9 Barcode", 24},
    {1, 2, "Referencia", "", 0, 1.5, "Arial", 10},
    {1, 3, "Descripcion", "", 0, 2, "Arial", 10},
    {2, 1, "Codigo Barras Code 39", "", 0, 0.5, "3 of 9 Barcode", 24},
    {2, 2, "Referencia", "", 0, 1.5, "Arial", 10},
    {2, 3, "Descripcion", "", 0, 2, "Arial", 10},
    {2, 4, "Texto Fijo", "PVP: ", 0, 2.5, "Arial", 10},
    {2, 5, "PVP 1 con IVA", "", 1.3, 2.5, "Arial", 10},
    {3, 1, "Referencia", "", 0, 1, "Arial", 10},
    {3, 2, "Descripcion", "", 0, 1.5, "Arial", 10},
    {3, 3, "Texto Fijo", "PVP: ", 0, 2, "Arial", 10},
    {3, 4, "PVP 1 con IVA", "", 1.3, 2, "Arial", 10},
    {4, 1, "Referencia", "", 0, 1, "Arial", 10},
    {4, 2, "Descripcion", "", 0, 1.5, "Arial", 10},
};

// The address block that the client, supplier, employee and agent labels print alike.
constexpr ItemEtiqueta direccion[] = {
    {0, 1, "Razon Social", "", 0, 0.5, "Arial", 10},
    {0, 2, "Domicilio", "", 0, 1, "Arial", 10},
    {0, 3, "Codigo Postal", "", 0, 1.5, "Arial", 10},
    {0, 4, "Poblacion", "", 1.5, 1.5, "Arial", 10},
    {0, 5, "Provincia", "", 0, 2, "Arial", 10},
};
// The codes under which the direccion block is written, the same as in formatos. With them the
// table gets 14 article items and 4 x 5 address items, 34 rows.
constexpr int formatos_direccion[] = {10, 20, 30, 40};

// Millimetres of a setting as centimetres; 0 (absent, "-", not a number) gives `defecto`.
double medida(const char* clave, double defecto) {
    // A setting of 35 gives 3.5. A 0 cannot be told from an absent setting, so 0 for the upper
    // page margin gives its default, 0.9.
    const double x = a_simple(GetSetting(QStringLiteral("Etiquetas"), QString::fromUtf8(clave)));
    return x == 0 ? defecto : x / 10;
}

// The query selects the constant 1, so a Null result can only mean that there was no row. It stops
// at the first row, whatever the table's size.
bool vacia(BaseDatos& bd, const QString& tabla) {
    return bd
        .valor_consulta(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(cita_identificador(tabla)))
        .isNull();
}

// The empty text stays a text, never Null.
QString u(const char* t) {
    // Reads the literal as UTF-8, which the ñ in names such as Tamaño needs. The pointer is
    // dereferenced at once and must not be null.
    return *t ? QString::fromUtf8(t) : QStringLiteral("");
}

// Takes the code apart from the item, because one direccion entry is written under four codes; the
// 0 that those entries hold in codigo is never stored.
void escribe_item(Recordset& rs, int codigo, const ItemEtiqueta& i) {
    rs.AddNew();
    rs.fija(u("Codigo"), codigo);
    rs.fija(u("Linea"), i.linea);
    rs.fija(u("Campo"), u(i.campo));
    rs.fija(u("Texto"), u(i.texto));
    rs.fija(u("Horizontal"), i.horizontal);
    rs.fija(u("Vertical"), i.vertical);
    rs.fija(u("Alineacion"), u("Izquierda"));
    rs.fija(u("Fuente"), u(i.fuente));
    rs.fija(u("Tamaño"), i.tamano);
    rs.fija(u("Negrita"), false);
    rs.fija(u("Cursiva"), false);
    rs.fija(u("Subrayado"), false);
    rs.fija(u("FinHorizontal"), 0);
    rs.fija(u("FinVertical"), 0);
    rs.fija(u("Color"), u("Negro"));
    rs.Update();
}

}  // namespace

// d keeps the defaults of the struct's initialisers and m takes the results, so a default changed
// in the header is also the fallback used here.
MedidasEtiqueta medidas_etiqueta_configuradas() {
    const MedidasEtiqueta d;
    MedidasEtiqueta m;
    m.ancho = medida("EtiTamañoEtiAncho", d.ancho);
    m.alto = medida("EtiTamañoEtiAlto", d.alto);
    m.margen_pagina_superior = medida("EtiMargenPagSuperior", d.margen_pagina_superior);
    m.margen_pagina_izquierdo = medida("EtiMargenPagIzquierdo", d.margen_pagina_izquierdo);
    m.margen_etiqueta_superior = medida("EtiMargenEtiSuperior", d.margen_etiqueta_superior);
    m.margen_etiqueta_izquierdo = medida("EtiMargenEtiIzquierdo", d.margen_etiqueta_izquierdo);
    m.margen_etiqueta_inferior = medida("EtiMargenEtiInferior", d.margen_etiqueta_inferior);
    return m;
}

void escribe_formatos_etiquetas(BaseDatos& bd, const MedidasEtiqueta& m) {
    const QString tabla = QStringLiteral("Formatos Impresion Etiquetas");
    // One row of any kind is enough to leave the table alone, so the stock codes are not mixed
    // with formats already stored.
    if (!vacia(bd, tabla)) return;
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
    for (const FormatoEtiqueta& f : formatos) {
        rs->AddNew();
        rs->fija(u("Codigo"), f.codigo);
        rs->fija(u("Descripcion"), u(f.descripcion));
        rs->fija(u("Fichero"), u(f.fichero));
        // The page is a fixed A4 in centimetres; only the label size and five margins come from m.
        // With the default measures, 21 / 7 gives three labels across, and (29.7 - 0.9) / 3.5
        // gives eight whole labels down.
        rs->fija(u("Tamaño Pagina Ancho"), 21);
        rs->fija(u("Tamaño Pagina Alto"), 29.7);
        rs->fija(u("Tamaño Etiqueta Ancho"), m.ancho);
        rs->fija(u("Tamaño Etiqueta Alto"), m.alto);
        rs->fija(u("Margen Pagina Superior"), m.margen_pagina_superior);
        rs->fija(u("Margen Pagina Inferior"), 0);
        rs->fija(u("Margen Pagina Izquierdo"), m.margen_pagina_izquierdo);
        rs->fija(u("Margen Pagina Derecho"), 0);
        rs->fija(u("Margen Etiqueta Superior"), m.margen_etiqueta_superior);
        rs->fija(u("Margen Etiqueta Inferior"), m.margen_etiqueta_inferior);
        rs->fija(u("Margen Etiqueta Izquierdo"), m.margen_etiqueta_izquierdo);
        rs->fija(u("Margen Etiqueta Derecho"), 0);
        rs->fija(u("Distancia Etiqueta Horizontal"), 0);
        rs->fija(u("Distancia Etiqueta Vertical"), 0);
        rs->fija(u("Pagina Predeterminada"), true);
        // The three image slots are numbered in the field names, "Archivo Imagen 1" to "Archivo
        // Imagen 3", and start with an empty text rather than Null.
        for (int i = 1; i <= 3; ++i) {
            rs->fija(QStringLiteral("Archivo Imagen %1").arg(i), QStringLiteral(""));
            rs->fija(QStringLiteral("Horizontal Imagen %1").arg(i), 0);
            rs->fija(QStringLiteral("Vertical Imagen %1").arg(i), 0);
        }
        rs->fija(u("Longitud Descripcion"), f.longitud_descripcion);
        rs->Update();
    }
}

// Does not look at the formats table: the items match their formats only because both writers take
// their codes from the arrays above.
void escribe_campos_etiquetas(BaseDatos& bd) {
    const QString tabla = QStringLiteral("Campos Impresion Etiquetas");
    if (!vacia(bd, tabla)) return;
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
    for (const ItemEtiqueta& i : articulos) escribe_item(*rs, i.codigo, i);
    for (int codigo : formatos_direccion)
        for (const ItemEtiqueta& i : direccion) escribe_item(*rs, codigo, i);
}

}  // namespace tarnex
