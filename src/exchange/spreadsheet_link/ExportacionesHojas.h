#pragma once

// The exports of the two spreadsheet accounting links, as plain functions of the window's fields:
// each reads the company database and gives the sheet to write, or nothing when there is nothing
// to write. A sub-account that does not fit the level throws ErrorTarnex (no sheet).

#include "exchange/spreadsheet_link/HojaExportacion.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarnex {

enum class ProgramaEnlace { ContaSol, A3 };

struct DatosEnlace {
    ProgramaEnlace programa = ProgramaEnlace::ContaSol;
    // The window's boxes, by the number in their names (`bdCampo7`).
    enum Campo : int {
        Carpeta = 0,
        CuentaClientes = 1,
        CuentaProveedores = 2,
        IvaRepercutido = 3,
        IvaSoportado = 4,
        RecargoEquivalencia = 5,
        NivelSubcuenta = 6,
        SubcuentaVentas = 7,
        SubcuentaCompras = 8,
        SubcuentaTesoreria = 9,
        SubcuentaRetenciones = 10,
        VentasDesde = 11,
        VentasHasta = 12,
        ComprasDesde = 13,
        ComprasHasta = 14,
        Campos = 15
    };
    QString campo[Campos];
    QDate inicio, fin;
    bool codigo_alternativo = false;  // "Usar Codigo Alternativo." (ContaSol)
    bool a3() const { return programa == ProgramaEnlace::A3; }
};

// Prefix, zeros and code to the length of `nivel` (its leading digits). Throws when prefix and code
// together are longer than the level.
QString calSubcu(const QString& prefijo, const QString& codigo, const QString& nivel);
// The same, but prefix and code without zeros when they do not fit; throws when `nivel` is not a
// whole number.
QString rellenarSub(const QString& prefijo, const QString& codigo, const QString& nivel);

// File names in the link folder.
namespace ficheros_enlace {
inline const QString Clientes = QStringLiteral("CLI.xlsx");
inline const QString Proveedores = QStringLiteral("PRO.xlsx");
inline const QString Maestros = QStringLiteral("MAE.xlsx");
inline const QString EfectosCobrar = QStringLiteral("EFC.xlsx");
inline const QString EfectosPagar = QStringLiteral("EFP.xlsx");
inline const QString Apuntes = QStringLiteral("APU.xlsx");
inline const QString IvaRepercutido = QStringLiteral("IVR.xlsx");
inline const QString IvaSoportado = QStringLiteral("IVS.xlsx");
inline const QString Ventas = QStringLiteral("ventas.xlsx");
inline const QString Compras = QStringLiteral("compras.xlsx");
}  // namespace ficheros_enlace

std::optional<HojaExportacion> hoja_clientes(const DatosEnlace& d);
std::optional<HojaExportacion> hoja_proveedores(const DatosEnlace& d);
std::optional<HojaExportacion> hoja_maestros(const DatosEnlace& d);
// Receivables (`cobrar`) or payables; `hoy` is the day of the run.
std::optional<HojaExportacion> hoja_efectos(const DatosEnlace& d, bool cobrar, const QDate& hoy);
std::optional<HojaExportacion> hoja_apuntes(const DatosEnlace& d);
// Output (`repercutido`) or input VAT book of the date range.
std::optional<HojaExportacion> hoja_libro_iva(const DatosEnlace& d, bool repercutido);
// A3 sales or purchase listing of the number range of fields 11-12 or 13-14.
std::optional<HojaExportacion> hoja_listado(const DatosEnlace& d, bool ventas);

}  // namespace tarnex
