#pragma once

#include <QString>
#include <array>

namespace tarnex {

// Addresses of one tax office's TicketBAI services.
struct UrlsTbai {
    QString Alta;        // invoice submission (Bizkaia: batch presentation)
    QString Anulacion;   // cancellation (Bizkaia: query)
    QString Qr;          // base address of the QR check page
};

// Provinces, in the order of the address tables and of the setting "foral".
namespace provincia_tbai {
constexpr int Araba = 0;
constexpr int Bizkaia = 1;
constexpr int Gipuzkoa = 2;
}  // namespace provincia_tbai

// Filled at start-up by IniciarUrlsTbai; the TicketBAI windows and routines only read them.
inline std::array<UrlsTbai, 3> UrlsTbaiProduccion;
inline std::array<UrlsTbai, 3> UrlsTbaiPruebas;
// The TicketBAI software identifier of this installation variant.
inline QString IdentificadorSoftwareTbai;

// By the installation variant (estado().VarianteInstalacion, 1 to 5) takes the software
// identifier from the setting "IdSoftware" + variant of section "tBai", then fills both address
// tables: the built-in addresses, each replaceable by a setting of section "tBai" named
// "Url" + "Produccion"/"Pruebas" + "Alta"/"Anulacion"/"Qr" + province position
// (such as "UrlPruebasAlta2"). Never fails and never touches the network.
void IniciarUrlsTbai();

}  // namespace tarnex
