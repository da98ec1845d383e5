#pragma once

// The program as a billing system (sistema informático de facturación): who makes it, its name,
// its two-letter code and version, and what it can do. The records' SistemaInformatico and the
// producer's declaración responsable of «Acerca de» are both made from here, so they always say
// the same thing.

#include <QString>
#include <QStringList>

namespace tarnex {

class BaseDatos;

struct IdentidadSistema {
    QString nombre_razon_productor;
    QString nif_productor;
    QString nombre_sistema;   // at most 30 characters
    QString id_sistema;       // two characters
    QString version;
    bool solo_verifactu;      // it cannot work as a system that keeps records without sending them
    bool multi_ot;            // it can serve several taxpayers (company NIFs)
    // What the declaration says besides the record's block.
    QString domicilio_productor;   // postal contact, lines separated by "\n"
    QString lugar_declaracion;
    QString fecha_declaracion;     // as the declaration writes it ("1 de enero de 2027")
};

// The installation's identity, read once per run: the producer's NIF is the installation
// setting «Instalación» / «NIFProductor» when it holds a valid NIF, else the program's own.
const IdentidadSistema& identidad_sistema();
// The same, read now (the settings as they stand).
IdentidadSistema lee_identidad_sistema();

// Whether the installation holds more than one company NIF (the records' IndicadorMultiplesOT):
// the distinct valid NIFs of the «Datos Empresa» of the company files of the program folder.
// `abierta` is the company at work, read through its own handle (inside its write transaction, as
// it stands); every other file is read read-only once, and again only after it changed on disk
// (its NIF edited, or the file replaced), so an issue pays a listing of the folder. A company
// created or deleted is seen at once. A file that cannot be read counts as nothing.
bool varios_nif_en_instalacion(BaseDatos& abierta);

// "S" or "N", as the record's TipoUsoPosible... fields write a flag.
inline QString s_n(bool si) { return si ? QStringLiteral("S") : QStringLiteral("N"); }

// The producer's declaración responsable, paragraph by paragraph, from that identity.
QStringList declaracion_responsable(const IdentidadSistema& identidad = identidad_sistema());

}  // namespace tarnex
