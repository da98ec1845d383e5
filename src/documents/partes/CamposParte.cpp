/*
 * Holds the service report's header fields as one table and finds rows in it by model field or by
 * form number. The table is built on first use and then shared, so the spans, references and
 * pointers handed out stay valid while the program runs. Both searches walk it from the start.
 */
#include "documents/partes/CamposParte.h"

#include <vector>

namespace tarnex {

namespace {

// Values in a row follow the struct's member order: field, form number, label number, column,
// class, name table, name column. The two numbers are independent: `FechaInicio` is `bdCampo(23)`
// but its label is `etiCampo(7)`.
std::vector<CampoFichaParte> tabla() {
    using C = CampoFichaParte::Clase;
    using P = CampoParte;
    // An empty name table is what makes `busca_nombre` false, so only the code rows fill it in.
    const QString nada;
    return {
        {P::Serie, 24, 0, nada, C::Texto, nada, nada},
        {P::Contador, 0, 0, nada, C::Texto, nada, nada},
        {P::FechaAviso, 1, 1, QStringLiteral("Fecha Aviso"), C::Fecha, nada, nada},
        {P::FechaInicio, 23, 7, QStringLiteral("Fecha Inicio"), C::Fecha, nada, nada},
        {P::FechaFin, 27, 8, QStringLiteral("Fecha Fin"), C::Fecha, nada, nada},
        {P::Obra, 3, 5, QStringLiteral("Obra"), C::Codigo, QStringLiteral("Obras"), QStringLiteral("Nombre")},
        {P::Cliente, 4, 4, QStringLiteral("Cliente"), C::Codigo, QStringLiteral("Clientes"),
         QStringLiteral("Razon Social")},
        {P::Observaciones, 5, 22, QStringLiteral("Observaciones"), C::Texto, nada, nada},
        {P::NombreAsistencia, 6, 3, QStringLiteral("Nombre Asistencia"), C::Texto, nada, nada},
        {P::DomicilioAsistencia, 7, 25, QStringLiteral("Domicilio Asistencia"), C::Texto, nada, nada},
        {P::CodigoPostalAsistencia, 8, 24, QStringLiteral("Codigo Postal Asistencia"), C::Postal, nada, nada},
        {P::PoblacionAsistencia, 9, 21, QStringLiteral("Poblacion Asistencia"), C::Texto, nada, nada},
        {P::Telefono1, 10, 26, QStringLiteral("Telefono 1"), C::Texto, nada, nada},
        {P::Telefono2, 11, 27, QStringLiteral("Telefono 2"), C::Texto, nada, nada},
        {P::Fax, 12, 28, QStringLiteral("Fax"), C::Texto, nada, nada},
        {P::PersonaContacto, 13, 20, QStringLiteral("Persona Contacto"), C::Texto, nada, nada},
        {P::RazonSocial, 14, 23, QStringLiteral("Razon Social"), C::Texto, nada, nada},
        {P::Domicilio, 15, 17, QStringLiteral("Domicilio"), C::Texto, nada, nada},
        {P::CodigoPostal, 16, 16, QStringLiteral("Codigo Postal"), C::Postal, nada, nada},
        {P::Poblacion, 17, 14, QStringLiteral("Poblacion"), C::Texto, nada, nada},
        {P::Provincia, 18, 13, QStringLiteral("Provincia"), C::Texto, nada, nada},
        {P::Responsable, 25, 9, QStringLiteral("Responsable"), C::Codigo, QStringLiteral("Empleados"),
         QStringLiteral("Nombre")},
        {P::FormaPago, 19, 6, QStringLiteral("Forma de Pago"), C::Codigo, QStringLiteral("Formas de Pago"),
         QStringLiteral("Nombre")},
        {P::Documento, 26, -1, QStringLiteral("Documento"), C::Texto, nada, nada},
        {P::DescuentoPP, 20, -1, QStringLiteral("Descuento PP"), C::Descuento, nada, nada},
        {P::Gastos, 21, 15, QStringLiteral("Gastos"), C::Importe, nada, nada},
        {P::Portes, 22, 18, QStringLiteral("Portes"), C::Importe, nada, nada},
    };
}

}  // namespace

// The static is initialised once, even with several threads calling. A local vector instead would
// leave the span dangling.
std::span<const CampoFichaParte> campos_parte() {
    static const std::vector<CampoFichaParte> t = tabla();
    return t;
}

// Returns a reference, so there is no way to signal a miss: a field without a row would yield the
// first one, `Serie`. Add the row along with the enum value.
const CampoFichaParte& def_parte(CampoParte campo) {
    for (const CampoFichaParte& d : campos_parte())
        if (d.campo == campo) return d;
    // Every field of the enum is in the table (a test walks them).
    return campos_parte().front();
}

// Form numbers must stay unique, as the first match wins. They run from 0 to 27 without 2, so
// asking for 2 gives null, and callers must test for it.
const CampoFichaParte* def_parte_indice(int indice) {
    for (const CampoFichaParte& d : campos_parte())
        if (d.indice == indice) return &d;
    return nullptr;
}

}  // namespace tarnex
