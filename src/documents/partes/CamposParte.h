#pragma once

// The header fields of a service report: model field, the form's control (`bdCampo(N)`), the
// label that names it in messages (`etiCampo(N)`), the header column, how its text reads and,
// for a code, the table its name comes from. The one place where the form's field numbers meet
// the report; the window addresses its fields through it.

#include <QString>
#include <span>

namespace tarnex {

enum class CampoParte {
    Serie,
    Contador,
    FechaAviso,
    FechaInicio,
    FechaFin,
    Obra,
    Cliente,
    Observaciones,
    NombreAsistencia,
    DomicilioAsistencia,
    CodigoPostalAsistencia,
    PoblacionAsistencia,
    Telefono1,
    Telefono2,
    Fax,
    PersonaContacto,
    RazonSocial,
    Domicilio,
    CodigoPostal,
    Poblacion,
    Provincia,
    Responsable,
    FormaPago,
    Documento,
    DescuentoPP,
    Gastos,
    Portes,
};

struct CampoFichaParte {
    // How the field's text reads and shows: free text, a date, a code (no zeros), a whole number
    // of five digits, an amount in the report's currency, a discount percentage.
    enum class Clase { Texto, Fecha, Codigo, Postal, Importe, Descuento };

    CampoParte campo;
    int indice;            // bdCampo(N)
    int etiqueta;          // etiCampo(N) that names it; -1 none
    QString columna;       // its column in the header table; empty for the number parts
    Clase clase;
    QString tabla_nombre;  // a code's table and name column (its name label is etiNombre(N))
    QString campo_nombre;

    QString control() const { return QStringLiteral("bdCampo(%1)").arg(indice); }
    QString control_etiqueta() const { return QStringLiteral("etiCampo(%1)").arg(etiqueta); }
    QString control_nombre() const { return QStringLiteral("etiNombre(%1)").arg(indice); }
    bool busca_nombre() const { return !tabla_nombre.isEmpty(); }
};

// Every header field, number parts first, then in the order the header is stored.
std::span<const CampoFichaParte> campos_parte();
const CampoFichaParte& def_parte(CampoParte campo);
// The field of a form number; null for a number the form lacks.
const CampoFichaParte* def_parte_indice(int indice);

// The label beside the notice date that carries the name of the report's currency.
inline QString control_moneda_parte() { return QStringLiteral("etiNombre(1)"); }

}  // namespace tarnex
