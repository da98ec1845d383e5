/*
 * Holds the full definitions of a set of tables: phone list, tasks, diary, label formats, periodic
 * and rectifying invoices, and several small ones. Each public function builds its DefTabla anew
 * and returns it by value; none of them touches a database, so creating the table is up to the
 * caller. Small local helpers make the fields and indexes, and the choice between them decides
 * whether a column has a default. The three tables of invoice lines share one builder, lineas(),
 * while the headers are written out one by one.
 */
#include "schema/TablasPasos.h"

#include <QDate>

namespace tarnex {

namespace {

// A text field that reads "" by default.
DefCampo texto(const char* n, int ancho) {
    // Used where a column left out of an insert should still read as text; texto_nulo() is for
    // columns that may stay null.
    return DefCampo(QString::fromUtf8(n), TipoCampo::Texto, ancho, QString());
}
// A text field without a default.
DefCampo texto_nulo(const char* n, int ancho) {
    return DefCampo(QString::fromUtf8(n), TipoCampo::Texto, ancho);
}
// For types that need no width, which is passed as 0; text fields go through texto() or
// texto_nulo(). Without `pred` the QVariant is invalid and the field has no default, so
// campo("Fecha", ...) has none, while campo("Linea", ..., cero) starts at 0.
DefCampo campo(const char* n, TipoCampo t, QVariant pred = {}) {
    return DefCampo(QString::fromUtf8(n), t, 0, std::move(pred));
}
// A Largo that the engine numbers by itself. This does not make it a key: the table has to list an
// index on it as well.
DefCampo contador(const char* n) {
    DefCampo c(QString::fromUtf8(n), TipoCampo::Largo);
    c.AutoIncremento = true;
    return c;
}
// One flag sets both closing arguments of DefIndice, so an index made here is either a full
// primary key or a plain one.
DefIndice indice(const char* n, QStringList campos, bool primario = false) {
    return DefIndice(QString::fromUtf8(n), std::move(campos), primario, primario);
}
// Takes both vectors by value and moves them into the table. Without `indices` the table has no
// key, so it accepts repeated rows.
DefTabla tabla(const char* n, std::vector<DefCampo> campos, std::vector<DefIndice> indices = {}) {
    DefTabla t;
    t.Nombre = QString::fromUtf8(n);
    t.Campos = std::move(campos);
    t.Indices = std::move(indices);
    return t;
}

// These two constants are built when the program starts. The table functions read them, so they
// must not be called from the start-up initialisers of another source file, where the constants
// might not be built yet.
const QVariant cero(0);
// The engine's day zero, the default of a few expiry dates.
const QVariant dia_cero(QDate(1899, 12, 30));

}  // namespace

// The index on Nombre is a plain one and there is no primary key, so names may repeat, and so may
// pairs of Letra and Linea.
DefTabla tabla_telefonos() {
    return tabla(
        "Telefonos",
        {texto("Letra", 2), campo("Linea", TipoCampo::Entero, cero), texto("Nombre", 40),
         texto("Telefono 1", 17), texto("Telefono 2", 17), texto("Fax", 17), texto("E-Mail", 50)},
        {indice("TEL_NOM", {QStringLiteral("Nombre")})});
}

// Without an index, one date can have many rows; nothing in the table stops Linea from repeating
// within a date.
DefTabla tabla_tareas() {
    return tabla("Tareas",
                 {campo("Fecha", TipoCampo::FechaHora), campo("Linea", TipoCampo::Entero, cero),
                  campo("Texto", TipoCampo::Memo, QString())});
}

// Same columns as [Tareas] plus Empleado, which is 0 when no employee is given.
DefTabla tabla_agenda() {
    return tabla(
        "Agenda",
        {campo("Fecha", TipoCampo::FechaHora), campo("Empleado", TipoCampo::Largo, cero),
         campo("Linea", TipoCampo::Entero, cero), campo("Texto", TipoCampo::Memo, QString())});
}

// The measures are single-precision fields that start at 0, so a new format has no null among
// them. The key Codigo is what [Campos Impresion Etiquetas] refers to in the first part of its own
// key.
DefTabla tabla_formatos_etiquetas() {
    // Needs no capture, because `cero` is a constant of the namespace and not a local variable.
    const auto s = [](const char* n) { return campo(n, TipoCampo::Simple, cero); };
    return tabla("Formatos Impresion Etiquetas",
                 {campo("Codigo", TipoCampo::Largo, cero),
                  texto("Descripcion", 40),
                  texto("Fichero", 30),
                  s("Tamaño Pagina Ancho"),
                  s("Tamaño Pagina Alto"),
                  s("Tamaño Etiqueta Ancho"),
                  s("Tamaño Etiqueta Alto"),
                  s("Margen Pagina Superior"),
                  s("Margen Pagina Inferior"),
                  s("Margen Pagina Izquierdo"),
                  s("Margen Pagina Derecho"),
                  s("Margen Etiqueta Superior"),
                  s("Margen Etiqueta Inferior"),
                  s("Margen Etiqueta Izquierdo"),
                  s("Margen Etiqueta Derecho"),
                  s("Distancia Etiqueta Horizontal"),
                  s("Distancia Etiqueta Vertical"),
                  campo("Pagina Predeterminada", TipoCampo::SiNo, false),
                  texto("Archivo Imagen 1", 100),
                  s("Horizontal Imagen 1"),
                  s("Vertical Imagen 1"),
                  texto("Archivo Imagen 2", 100),
                  s("Horizontal Imagen 2"),
                  s("Vertical Imagen 2"),
                  texto("Archivo Imagen 3", 100),
                  s("Horizontal Imagen 3"),
                  s("Vertical Imagen 3"),
                  campo("Longitud Descripcion", TipoCampo::Largo, cero)},
                 {indice("FIE_COD", {QStringLiteral("Codigo")}, true),
                  indice("FIE_NOM", {QStringLiteral("Descripcion")})});
}

// Same columns as [Campos Impresion Documentos] but without Ubicacion. The key is therefore Codigo
// and Linea, and a line number can be used once in the whole format, not once per location.
DefTabla tabla_campos_etiquetas() {
    const auto s = [](const char* n) { return campo(n, TipoCampo::Simple, cero); };
    return tabla(
        "Campos Impresion Etiquetas",
        {campo("Codigo", TipoCampo::Largo, cero), campo("Linea", TipoCampo::Entero, cero),
         texto("Campo", 25), texto("Texto", 60), s("Horizontal"), s("Vertical"),
         texto("Alineacion", 10), texto("Fuente", 25), campo("Tamaño", TipoCampo::Byte, cero),
         campo("Negrita", TipoCampo::SiNo, false), campo("Cursiva", TipoCampo::SiNo, false),
         campo("Subrayado", TipoCampo::SiNo, false), s("FinHorizontal"), s("FinVertical"),
         texto("Color", 25)},
        {indice("CIE_COD", {QStringLiteral("Codigo"), QStringLiteral("Linea")}, true)});
}

// Down to Moneda the columns have the names and order of cabecera_venta() in TablasBase.cpp,
// though Documento has 40 characters here and 64 there. After them come Pedido Servido, Retencion
// and the fields of the repetition. Numero has no default, so an insert has to supply it. `activo`
// is a text of one character that starts at "0" and not a SiNo field, so it has to be compared as
// text.
DefTabla tabla_cabecera_periodicas() {
    const auto l0 = [](const char* n) { return campo(n, TipoCampo::Largo, cero); };
    const auto s0 = [](const char* n) { return campo(n, TipoCampo::Simple, cero); };
    return tabla("Cabecera Facturas de Venta Periodicas",
                 {campo("Numero", TipoCampo::Largo),
                  campo("Fecha", TipoCampo::FechaHora),
                  l0("Obra"),
                  l0("Cliente"),
                  campo("Observaciones", TipoCampo::Memo),
                  l0("Representante"),
                  s0("Comision"),
                  texto_nulo("Aplicar Comision", 15),
                  l0("Forma de Pago"),
                  campo("Fecha Caducidad", TipoCampo::FechaHora, dia_cero),
                  texto_nulo("Realizado por", 40),
                  campo("Facturado", TipoCampo::SiNo),
                  texto_nulo("Documento", 40),
                  texto_nulo("Razon Social", 40),
                  texto_nulo("Domicilio", 40),
                  l0("Codigo Postal"),
                  texto_nulo("Poblacion", 40),
                  texto_nulo("Provincia", 25),
                  texto_nulo("Pais", 25),
                  texto_nulo("Telefono", 17),
                  texto_nulo("Notas", 40),
                  texto_nulo("Transportista", 40),
                  texto_nulo("Tipo Portes", 1),
                  s0("Descuento PP"),
                  s0("Gastos"),
                  s0("Portes"),
                  campo("Moneda", TipoCampo::Entero, 1),
                  l0("Pedido Servido"),
                  s0("Retencion"),
                  s0("EntregaCuenta"),
                  s0("Periocidad"),
                  campo("Frecuencia", TipoCampo::Simple, 1),
                  campo("FechaSiguiente", TipoCampo::FechaHora),
                  DefCampo(QStringLiteral("activo"), TipoCampo::Texto, 1, QStringLiteral("0"))},
                 {indice("CFV_NUM", {QStringLiteral("Numero")}, true)});
}

namespace {

// Lines of the periodic and rectifying invoices; `obra` adds the purchase lines' [Obra].
DefTabla lineas(const char* nombre, const char* indice_nombre, bool obra, bool numero_serie) {
    // Articulo has 25 characters and Descripcion 60, against 13 and 40 in the lines of
    // TablasBase.cpp, so copying a line from here into one of those can meet a narrower column.
    const auto s0 = [](const char* n) { return campo(n, TipoCampo::Simple, cero); };
    std::vector<DefCampo> c = {campo("Numero", TipoCampo::Largo, cero),
                               campo("Linea", TipoCampo::Largo, cero),
                               texto_nulo("Articulo", 25),
                               texto_nulo("Descripcion", 60),
                               s0("Coste"),
                               s0("Cantidad"),
                               s0("Precio"),
                               s0("Descuento"),
                               s0("IVA"),
                               s0("RE")};
    // Obra goes in before the batch fields, so later positions depend on the kind of document:
    // Lote is at 10 in sales lines and at 11 in purchase lines. Look these columns up by name.
    if (obra) c.push_back(s0("Obra"));
    c.push_back(texto_nulo("Lote", 25));
    c.push_back(campo("Caducidad", TipoCampo::FechaHora));
    // The three callers below pass true, so each of their tables ends with this column.
    if (numero_serie) c.push_back(texto_nulo("Numero Serie", 30));
    return tabla(
        nombre, std::move(c),
        {indice(indice_nombre, {QStringLiteral("Numero"), QStringLiteral("Linea")}, true)});
}

}  // namespace

// Sales lines: no Obra, since the periodic header has it.
DefTabla tabla_lineas_periodicas() {
    return lineas("Lineas Facturas de Venta Periodicas", "LFV_NUM", false, true);
}

// Follows cabecera_compra() in TablasBase.cpp column by column and adds Pedido Recibido at the
// end. Numero has a default of 0 here, unlike in the two sales headers, but it is the key, so only
// one row could ever keep that 0.
DefTabla tabla_cabecera_rectificativas_compra() {
    const auto l0 = [](const char* n) { return campo(n, TipoCampo::Largo, cero); };
    const auto s0 = [](const char* n) { return campo(n, TipoCampo::Simple, cero); };
    // [Retencion] comes with the purchase headers' later in the same step.
    return tabla(
        "Cabecera Facturas Rectificativas de Compra",
        {l0("Numero"), campo("Fecha", TipoCampo::FechaHora), l0("Proveedor"),
         texto_nulo("Su Factura", 25), campo("Observaciones", TipoCampo::Memo), l0("Forma de Pago"),
         campo("Facturado", TipoCampo::SiNo), texto_nulo("Documento", 40),
         texto_nulo("Transportista", 40), texto_nulo("Tipo Portes", 1), s0("Descuento PP"),
         s0("Gastos"), s0("Portes"), campo("Moneda", TipoCampo::Entero, 1), l0("Pedido Recibido")},
        {indice("CFC_NUM", {QStringLiteral("Numero")}, true)});
}

// Passes true for `obra`, because the header above has no such column.
DefTabla tabla_lineas_rectificativas_compra() {
    return lineas("Lineas Facturas Rectificativas de Compra", "LFC_NUM", true, true);
}

// Repeats the periodic header up to Retencion and stops before the repetition fields. The two
// lists are separate, so a change to a shared column has to be made in both. The key is called
// CFV_NUM in both tables as well, so an index name identifies an index only together with its
// table.
DefTabla tabla_cabecera_rectificativas_venta() {
    const auto l0 = [](const char* n) { return campo(n, TipoCampo::Largo, cero); };
    const auto s0 = [](const char* n) { return campo(n, TipoCampo::Simple, cero); };
    return tabla("Cabecera Facturas Rectificativas de Venta",
                 {campo("Numero", TipoCampo::Largo),
                  campo("Fecha", TipoCampo::FechaHora),
                  l0("Obra"),
                  l0("Cliente"),
                  campo("Observaciones", TipoCampo::Memo),
                  l0("Representante"),
                  s0("Comision"),
                  texto_nulo("Aplicar Comision", 15),
                  l0("Forma de Pago"),
                  campo("Fecha Caducidad", TipoCampo::FechaHora, dia_cero),
                  texto_nulo("Realizado por", 40),
                  campo("Facturado", TipoCampo::SiNo),
                  texto_nulo("Documento", 40),
                  texto_nulo("Razon Social", 40),
                  texto_nulo("Domicilio", 40),
                  l0("Codigo Postal"),
                  texto_nulo("Poblacion", 40),
                  texto_nulo("Provincia", 25),
                  texto_nulo("Pais", 25),
                  texto_nulo("Telefono", 17),
                  texto_nulo("Notas", 40),
                  texto_nulo("Transportista", 40),
                  texto_nulo("Tipo Portes", 1),
                  s0("Descuento PP"),
                  s0("Gastos"),
                  s0("Portes"),
                  campo("Moneda", TipoCampo::Entero, 1),
                  l0("Pedido Servido"),
                  s0("Retencion")},
                 {indice("CFV_NUM", {QStringLiteral("Numero")}, true)});
}

// Uses the index name LFV_NUM, like the periodic lines, on a different table.
DefTabla tabla_lineas_rectificativas_venta() {
    return lineas("Lineas Facturas Rectificativas de Venta", "LFV_NUM", false, true);
}

// No column has a default and there is no index, so fields left out of an insert stay null and
// Numero may repeat.
DefTabla tabla_pedidos() {
    return tabla("Pedidos",
                 {campo("Numero", TipoCampo::Largo), texto_nulo("Referencia", 50),
                  campo("Cantidad", TipoCampo::Largo), campo("Cantidad Pedida", TipoCampo::Largo),
                  texto_nulo("Procedencia", 50), campo("Pedido", TipoCampo::SiNo)});
}

// One price per id_albaran, since that column is the key. Its default is 0, so a second row
// inserted without an id would collide with the first. The index has the same name as the table.
DefTabla tabla_temporal_ultimo_precio() {
    return tabla("temporal_ultimo_precio",
                 {campo("id_albaran", TipoCampo::Doble, cero),
                  campo("ultimo_precio", TipoCampo::Doble, cero)},
                 {indice("temporal_ultimo_precio", {QStringLiteral("id_albaran")}, true)});
}

// The ID is numbered by the engine, so inserting a row takes just the Motivo.
DefTabla tabla_motivo_salidas() {
    return tabla("MotivoSalidas", {contador("ID"), texto_nulo("Motivo", 255)},
                 {indice("PrimaryKey", {QStringLiteral("ID")}, true)});
}

// Day and time are two separate FechaHora columns, `fecha` and `Hora`, so a moment is read from
// both. Personal has no default: a row inserted without it stays null there and does not point to
// code 0.
DefTabla tabla_control_personal() {
    return tabla("ControlPersonal",
                 {contador("ID"), texto_nulo("accion", 20), campo("Personal", TipoCampo::Largo),
                  campo("fecha", TipoCampo::FechaHora), campo("Hora", TipoCampo::FechaHora),
                  texto_nulo("Observaciones", 255)},
                 {indice("PrimaryKey", {QStringLiteral("ID")}, true)});
}

// `id` is numbered by the engine, but no index is listed for it, unlike in [MotivoSalidas] and
// [SMS].
DefTabla tabla_plantilla_correo() {
    return tabla("PlantillaCorreo",
                 {contador("id"), texto_nulo("asunto", 250), campo("mensaje", TipoCampo::Memo)});
}

// The key index is called Id, like its column.
DefTabla tabla_sms() {
    return tabla("SMS", {contador("Id"), campo("Texto", TipoCampo::Memo)},
                 {indice("Id", {QStringLiteral("Id")}, true)});
}

}  // namespace tarnex
