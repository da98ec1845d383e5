/*
 * Builds the descriptors that turn one common classification window into those for job types,
 * families and zones. Each public function fills in the names, gets its EntidadMaestro from the
 * shared helper and then sets only what differs, leaving the rest at the defaults of the structs.
 * Families and zones also describe a tab that lists the articles or clients classified under the
 * record shown.
 */
#include "masters/classification/DescriptorClasificacion.h"

namespace tarnex {

namespace {

// Chooses the Spanish articles and adjectives by gender, in the fixed order of textos. The name
// has to end in a space because it is joined straight to the next word.
EntidadMaestro entidad(const char* tabla, const char* nombre, bool femenino, int ancho) {
    EntidadMaestro e;
    const QString n = QString::fromUtf8(nombre);
    if (femenino)
        e.textos = {QString::fromUtf8(tabla), n, QStringLiteral("de la "), QStringLiteral("una "),
                    QStringLiteral("la "), QStringLiteral("mostrada "), QStringLiteral("primera "),
                    QStringLiteral("ultima "), QStringLiteral("nueva "), QStringLiteral("Codigo")};
    else
        e.textos = {QString::fromUtf8(tabla), n, QStringLiteral("del "), QStringLiteral("un "),
                    QStringLiteral("el "), QStringLiteral("mostrado "), QStringLiteral("primer "),
                    QStringLiteral("ultimo "), QStringLiteral("nuevo "), QStringLiteral("Codigo")};
    // For families this gives "La " + "familia " + "actual ha sufrido modificaciones", that is,
    // "La familia actual ha sufrido modificaciones."
    e.mensaje_modificado = (femenino ? QStringLiteral("La ") : QStringLiteral("El ")) + n +
                           QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Code 0 is protected in all three tables built here.
    e.codigos_protegidos = {0};
    e.ancho_codigo = ancho;
    e.ninguno = femenino ? QStringLiteral("ninguna ") : QStringLiteral("ningun ");
    return e;
}

}  // namespace

// Has no related list and keeps the default class, which is already TiposTrabajos. It is the only
// one of the three that turns duplicating off.
DescriptorClasificacion descriptor_tipos_trabajos() {
    DescriptorClasificacion d;
    d.ventana = QStringLiteral("frmTiposTrabajos");
    d.titulo = QStringLiteral("Tipos de Trabajos");
    d.entidad = entidad("Tipos de Trabajos", "tipo de trabajo ", false, 6);
    d.duplicar = false;
    return d;
}

DescriptorClasificacion descriptor_familias() {
    DescriptorClasificacion d;
    d.ventana = QStringLiteral("frmFamilias");
    d.titulo = QStringLiteral("Familias");
    d.entidad = entidad("Familias", "familia ", true, 6);
    // Only families name their own rights here; the other two keep what EntidadMaestro sets by
    // default.
    d.entidad.derecho_maestros = QStringLiteral("C41");
    d.entidad.derecho_anadir = QStringLiteral("C42");
    d.entidad.derecho_guardar = QStringLiteral("C43");
    d.entidad.derecho_eliminar = QStringLiteral("C44");
    // Links to Articulos through its Familia field. Each column gives the header, the field name
    // and the width in twips, so "Descripción" may carry an accent while the field "Descripcion"
    // must match the table. The right C41 also serves as derecho_maestros above.
    d.relacion = ListaRelacionada{QStringLiteral("&2. Artículos"),
                                  QStringLiteral("Articulos"),
                                  QStringLiteral("Articulos"),
                                  QStringLiteral("Familia"),
                                  {{QStringLiteral("Referencia"), QStringLiteral("Referencia"), 1500},
                                   {QStringLiteral("Descripción"), QStringLiteral("Descripcion"), 2300}},
                                  QStringLiteral("frmArticulos"),
                                  QStringLiteral("C41"),
                                  QStringLiteral("Artículos de la Familia: ")};
    d.clase = ClaseClasificacion::Familias;
    return d;
}

DescriptorClasificacion descriptor_zonas() {
    DescriptorClasificacion d;
    d.ventana = QStringLiteral("frmZonas");
    d.titulo = QStringLiteral("Zonas");
    d.entidad = entidad("Zonas", "zona ", true, 2);
    // Set only for zones, whose codes are also narrower: 2 characters against 6.
    d.entidad.sin_codigo_cero_en_lista = true;
    // Lists the clients whose Zona field holds the code shown. The header "Cod. Postal" stands
    // over the field "Codigo Postal", so headers can change freely but field names cannot.
    d.relacion = ListaRelacionada{QStringLiteral("&2. Clientes"),
                                  QStringLiteral("Clientes"),
                                  QStringLiteral("Clientes"),
                                  QStringLiteral("Zona"),
                                  {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), 1000},
                                   {QStringLiteral("Razon Social"), QStringLiteral("Razon Social"), 2000},
                                   {QStringLiteral("Domicilio"), QStringLiteral("Domicilio"), 2000},
                                   {QStringLiteral("Telefono 1"), QStringLiteral("Telefono 1"), 1200},
                                   {QStringLiteral("Cod. Postal"), QStringLiteral("Codigo Postal"), 1000},
                                   {QStringLiteral("Poblacion"), QStringLiteral("Poblacion"), 1500}},
                                  QStringLiteral("frmClientes"),
                                  QStringLiteral("C51"),
                                  QStringLiteral("Clientes de la Zona: ")};
    d.clase = ClaseClasificacion::Zonas;
    return d;
}

}  // namespace tarnex
