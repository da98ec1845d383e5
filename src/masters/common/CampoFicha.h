#pragma once

// One row of a master window's field table: which record box (`bdCampo(n)`) shows which column
// of the table, of what kind, how wide, under which caption, and what leaving the box does to it
// (a number format, a master whose name shows beside the code, the province a postal code fills).
// The clients, suppliers, agents, employees and works windows are driven by tables of it.

#include "masters/common/TiposCampo.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace tarnex {

// How leaving a number box rewrites its text: as the formatter writes a number, as a discount,
// or in the main currency's decimals. A box with a format takes only number keys.
enum class FormatoCampo { Ninguno, Numero, Descuento, Moneda };

struct CampoFicha {
    int caja;                     // the box's index, the number in its object name
    const char* campo;            // the table's column; nullptr for a box the record keeps its own way
    TipoCampoFicha tipo;
    int ancho;                    // characters that can be typed; 0 no limit
    const char* texto;            // the label's caption
    FormatoCampo formato = FormatoCampo::Ninguno;
    const char* maestro = nullptr;        // look-up: the master table the code names
    const char* campo_nombre = "Nombre";  // the look-up's name column
    int provincia = -1;                   // a postal code: the province box it fills, -1 none

    QString control() const { return QStringLiteral("bdCampo(%1)").arg(caja); }
    QString columna() const { return campo ? QString::fromUtf8(campo) : QString(); }

    constexpr CampoFicha con_formato(FormatoCampo f) const {
        CampoFicha r = *this;
        r.formato = f;
        return r;
    }
    constexpr CampoFicha busca_en(const char* tabla, const char* nombre = "Nombre") const {
        CampoFicha r = *this;
        r.maestro = tabla;
        r.campo_nombre = nombre;
        return r;
    }
    constexpr CampoFicha llena_provincia(int caja_provincia) const {
        CampoFicha r = *this;
        r.provincia = caja_provincia;
        return r;
    }
};

using TablaFicha = std::vector<CampoFicha>;

// The rows every third party's table repeats, in the order they are typed.
// The address from `Domicilio` (box 3) to the fax (box 10); its postal code fills box 6.
TablaFicha campos_direccion(int ancho_domicilio);
// A bank's name, address, postal code and town from box `primera` on, with the province and
// country boxes when `con_provincia` (the postal code fills that province).
TablaFicha campos_banco(int primera, bool con_provincia);
// The account's four boxes (entity, branch, control digits, account) from box `primera` on.
TablaFicha campos_cuenta(int primera);
// The e-mail box (11).
CampoFicha campo_email();
// The shipping address, boxes 37 to 41 (its postal code fills nothing).
TablaFicha campos_envio();
// The three free fields, boxes 45 to 47.
TablaFicha campos_libres();
// The pieces joined into one table.
TablaFicha une_campos(std::initializer_list<TablaFicha> partes);
// The row of box `caja`, or none.
const CampoFicha* busca_campo(const TablaFicha& tabla, int caja);

}  // namespace tarnex
