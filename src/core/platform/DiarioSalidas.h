#pragma once

// What has left a company file, kept beside the companies where replacing that file does not
// reach ("cnfg/Salidas.db" of the folder the company files live in, which every workstation
// that opens them shares): each VERI*FACTU record the file made (its row
// whole, as the file keeps it, so that it can be written back sealed) and each item another
// company took from it (the marks of [Traspasos Empresa Nueva] once they stand). A company file
// restored from a backup, or put in place from elsewhere, is reconciled with it before its first
// write: the AEAT's numbers are not given again, the records go on being sent, and what went to
// another company is not taken again. Entries are by the company file's name ("01.MDB").
// A failure to write here is no failure of what was done in the company: the next opening of the
// company writes what was missed.

#include "core/platform/NumerosEmisor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tarnex {

class BaseDatos;

// The store of the company file `empresa` (a path, or a name in the program folder).
QString ruta_diario_salidas(const QString& empresa);

// That store opened, its tables made when missing (a store found without them is made again).
std::shared_ptr<BaseDatos> abre_diario_salidas(const QString& empresa);

// Writes into the store what `empresa` holds and it lacks: the VERI*FACTU records past the last
// one it knows of each chain (with `completo`, every record, and a record's later state where the
// file's is newer: before the file is replaced) and the standing carry marks. Never fails.
void anota_salidas(BaseDatos& empresa, bool completo = false);
// The same for the company file at `ruta`, read through a connection of its own; with `cadena`,
// only that chain's new records (an issue's, through the file's index on the chain's order).
void anota_salidas(const QString& ruta, bool completo = false, const QString& cadena = {});
// After an issue's commit: its chain's records the store lacks.
void anota_registro_salido(const QString& ruta, const QString& cadena);

// The chains of the records of `tabla` (a table whose index leads by its chain, after `Empresa`
// when `empresa` is given), one probe of that index each: a walk that costs the same however many
// records each chain holds.
QStringList cadenas_de_registros(BaseDatos& bd, const QString& tabla, const QString& empresa = {});

// A VERI*FACTU record of the store, as the user is told of it.
struct RegistroSalido {
    QString num_serie, fecha_expedicion, operacion, importe, estado, generado;
};
// The records of company file `empresa` made after `desde` (by their own time of generation).
std::vector<RegistroSalido> registros_salidos_desde(const QString& empresa, const QDateTime& desde);

// The highest number of series `serie` in year `anio` of the records of issuer `nif` that the
// store keeps for any company file, counting only a record `avalado` vouches for (by its
// fingerprint): the store is believed only as far as what vouches for it. Read from the highest
// down through the store's index on issuer, series, year and number.
std::optional<NumeroHallado> mayor_numero_salido(const QString& empresa, const QString& nif, const QString& serie, int anio,
                                                 const std::function<bool(const QString& huella)>& avalado);

// An item another company took.
struct TraspasoSalido {
    QString tabla;      // as marked: a kind of document or a dues table
    qint32 numero = 0, nuevo = 0;
    QString destino, nombre;
    QDateTime fecha;
};
// The items company file `empresa` gave to another after `desde`.
std::vector<TraspasoSalido> traspasos_salidos_desde(const QString& empresa, const QDateTime& desde);

// The company of file `destino` was deleted: what it took is no longer held against anyone.
void olvida_traspasos_salidos_a(const QString& destino);

}  // namespace tarnex
