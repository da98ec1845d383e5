#pragma once

// What has left a company file, kept beside the companies where replacing that file does not
// reach ("cnfg/Salidas.db" of the folder the company files live in, which every workstation
// that opens them shares): each VERI*FACTU record the file made (its row whole, with its invoice,
// lines and dues as they were issued, so that both can be written back) and each item another
// company took from it (the marks of [Traspasos Empresa Nueva] once they stand). A company file
// restored from a backup, or put in place from elsewhere, is reconciled with it before its first
// write (ConciliacionSalidas), which takes nothing the issuer's chain store or the other company
// does not vouch for: the store is a local copy, never a source of its own.
// Entries are by the company's identity ([Datos Empresa].IdentidadEmpresa, made with the file and
// made anew for a new company or the new year's), never by the file's name: a deleted company's
// rows never reach another firm under its code. The store found damaged or of another shape is
// kept aside and made again from the company files of the folder.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace tarnex {

class BaseDatos;

// The store of the company file `empresa` (a path, or a name in the program folder).
QString ruta_diario_salidas(const QString& empresa);

// Who the rows belong to: the issuer's NIF as the chains write it, and the identity the company
// file keeps from its making (empty for a file not yet upgraded).
struct IdentidadSalidas {
    QString emisor, identidad;
};
// That of `bd`; with `da_si_falta`, a file writable without one (a copy of the template) is given
// a fresh one in a transaction of its own (or the caller's).
IdentidadSalidas identidad_salidas(BaseDatos& bd, bool da_si_falta = true);
// A fresh identity, for a company file being made.
QString identidad_nueva();

// That store opened, made when missing; found damaged (`danado`, or so found) or of another shape,
// it is kept aside ("Salidas.db.dañado", "Salidas.db.anterior") and made again from the folder's
// company files. Throws when the folder cannot hold it.
std::shared_ptr<BaseDatos> abre_diario_salidas(const QString& empresa, bool danado = false);

// Whether `e` is SQLite telling a file it cannot read (damaged, not a database).
bool diario_salidas_danado(const std::exception& e);

// The folder of the store when it cannot be written there (for the user); empty when it can.
QString carpeta_salidas_sin_escritura(const QString& empresa);
// That the store's folder `carpeta` cannot be written, and what it means, for the user.
QString texto_salidas_sin_escritura(const QString& carpeta);
// Tells it, once a run, when an issue of company file `empresa` could not be written in the store.
void avisa_salidas_sin_escritura(const QString& empresa);

// Writes into the store what company file `empresa` holds and it lacks: the VERI*FACTU records
// past the last one it knows of each chain (with `completo`, every record, and a record's later
// state where the file's is newer: before the file is replaced) and the standing carry marks. One
// transaction of the store. Never fails.
void anota_salidas(BaseDatos& empresa, bool completo = false);
void anota_salidas(const QString& ruta, bool completo = false);

// In an issue's hold, before the company's commit: its record (`cadena`, `orden`) with its invoice
// whole, in one commit of the store, so that a kill at any point leaves no issued invoice that the
// store lacks. False when the store cannot be written (the issue goes on: the company holds it).
bool anota_registro_salido(BaseDatos& empresa, const QString& cadena, qint64 orden);

// After an answer of the agency: the later state of the records `ids` of `empresa`, so that a
// file put back by hand gets them back as the agency holds them. One commit of the store.
void anota_estados_salidos(BaseDatos& empresa, const QVariantList& ids);

// The invoice `tipo` `numero` of `bd` as the store keeps it: its header, lines and dues, each row
// with every column the file holds (JSON: {"cabecera": [...], "lineas": [...], "vencimientos": [...]}).
QString factura_entera(BaseDatos& bd, const QString& tipo, qint32 numero);

// The chains of the records of `tabla` (a table whose index leads by its chain, after `Identidad`
// when `identidad` is given), one probe of that index each: a walk that costs the same however many
// records each chain holds.
QStringList cadenas_de_registros(BaseDatos& bd, const QString& tabla, const QString& identidad = {});

// A VERI*FACTU record of the store, as the user is told of it.
struct RegistroSalido {
    QString num_serie, fecha_expedicion, operacion, importe, estado, generado;
};
// The records of company file `empresa` made after `desde` (by their own time of generation).
std::vector<RegistroSalido> registros_salidos_desde(const QString& empresa, const QDateTime& desde);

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
