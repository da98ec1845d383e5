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
    // bdCampo 0 to 14: folder, prefixes 1-5, level 6, sub-accounts 7-10, A3 number ranges 11-14.
    QString campo[15];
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
