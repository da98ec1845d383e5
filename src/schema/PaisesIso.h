#pragma once

// The countries of ISO 3166-1 with their Spanish names: the rows of the company table
// [codigoPais], which the client window lists and TicketBAI messages take their codes from.

#include <span>

namespace tarnex {

struct PaisIso {
    int numerico;             // numeric code (724)
    const char* alfa2;        // "ES"
    const char* alfa3;        // "ESP"
    const char* descripcion;  // Spanish name, UTF-8
};

// Every country, in the order of its two-letter code.
std::span<const PaisIso> paises_iso();

}  // namespace tarnex
