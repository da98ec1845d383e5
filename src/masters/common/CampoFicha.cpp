/*
 * Builds the field tables of the record windows in blocks, each entry tying a box number to a
 * column, a type, a length and a label. une_campos joins the blocks into one table and busca_campo
 * finds an entry by its box number. The numbers are the link between blocks, so those joined in
 * one table must not overlap.
 */
#include "masters/common/CampoFicha.h"

namespace tarnex {

namespace {
using T = TipoCampoFicha;
}

// Takes boxes 3 to 10. The postal code names box 6 as its province, so the two numbers must change
// together.
TablaFicha campos_direccion(int ancho_domicilio) {
    return {
        {3, "Domicilio", T::Texto, ancho_domicilio, "Domicilio:"},
        CampoFicha{4, "Codigo Postal", T::CodigoPostal, 5, "Cod. Postal:"}.llena_provincia(6),
        {5, "Poblacion", T::Texto, 40, "Población:"},
        {6, "Provincia", T::Texto, 25, "Provincia:"},
        {7, "Pais", T::Texto, 25, "País:"},
        {8, "Telefono 1", T::Texto, 17, "Telefono 1:"},
        {9, "Telefono 2", T::Texto, 17, "Telefono 2:"},
        {10, "Fax", T::Texto, 17, "Fax:"},
    };
}

CampoFicha campo_email() { return {11, "E-Mail", T::Texto, 50, "E-Mail:"}; }

TablaFicha campos_envio() {
    return {
        {37, "Domicilio Envio", T::Texto, 40, "Domicilio:"},
        {38, "Codigo Postal Envio", T::CodigoPostal, 5, "Cod. Postal:"},
        {39, "Poblacion Envio", T::Texto, 40, "Población:"},
        {40, "Provincia Envio", T::Texto, 25, "Provincia:"},
        {41, "Pais Envio", T::Texto, 25, "País:"},
    };
}

// Takes four boxes from `primera`, or six with the province. Starting at 20 with it, the postal
// code is box 22 and fills box 24.
TablaFicha campos_banco(int primera, bool con_provincia) {
    // Built before the table because it is linked to a province box only when that box is added
    // below.
    CampoFicha postal{primera + 2, "Codigo Postal Banco", T::CodigoPostal, 5, "Cod. Postal:"};
    if (con_provincia) postal = postal.llena_provincia(primera + 4);
    TablaFicha r = {
        {primera, "Banco", T::Texto, 40, "Banco:"},
        {primera + 1, "Domicilio Banco", T::Texto, 40, "Domicilio:"},
        postal,
        {primera + 3, "Poblacion Banco", T::Texto, 40, "Población:"},
    };
    if (con_provincia) {
        r.push_back({primera + 4, "Provincia Banco", T::Texto, 25, "Provincia:"});
        r.push_back({primera + 5, "Pais Banco", T::Texto, 25, "País:"});
    }
    return r;
}

// The IBAN box is 48 whatever `primera` is; the four account parts follow on from `primera`.
TablaFicha campos_cuenta(int primera) {
    return {
        {48, "IBAN", T::Texto, 4, "IBAN:"},
        {primera, "Entidad", T::Texto, 4, "Entidad:"},
        {primera + 1, "Sucursal", T::Texto, 4, "Sucursal:"},
        {primera + 2, "DC", T::Texto, 2, "D.C:"},
        {primera + 3, "Cuenta", T::Texto, 10, "Cuenta:"},
    };
}

// Takes boxes 45 to 47, just below the IBAN box of campos_cuenta.
TablaFicha campos_libres() {
    TablaFicha r;
    for (int i = 0; i < 3; ++i) {
        static const char* const columnas[] = {"Campo Libre 1", "Campo Libre 2", "Campo Libre 3"};
        static const char* const textos[] = {"Campo Libre 1:", "Campo Libre 2:", "Campo Libre 3:"};
        r.push_back({45 + i, columnas[i], T::Texto, 50, textos[i]});
    }
    return r;
}

TablaFicha une_campos(std::initializer_list<TablaFicha> partes) {
    TablaFicha r;
    for (const TablaFicha& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Returns the first match, or null when no entry has the box. The pointer leads into `tabla`, so
// it holds only while that table lives and is not resized.
const CampoFicha* busca_campo(const TablaFicha& tabla, int caja) {
    for (const CampoFicha& c : tabla)
        if (c.caja == caja) return &c;
    return nullptr;
}

}  // namespace tarnex
