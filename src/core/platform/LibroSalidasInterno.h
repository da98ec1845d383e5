#pragma once

// What the ledger's own sources share (LibroSalidas*.cpp); nothing else includes this header.

#include "core/platform/LibroSalidas.h"

#include <QString>
#include <QStringList>

namespace tarnex {

class BaseDatos;
struct DefTabla;

namespace libro {

// The ledger's shape, kept in its table Libro ('version'). A newer one is not written.
inline constexpr int VersionLibro = 1;

extern const QString Registros;   // [Registros VeriFactu]
extern const QString Marcas;      // [Traspasos Empresa Nueva]

QString prefijo();   // "libro."
QString nombre_fichero(const QString& ruta);   // "01.MDB"
QString emisor_de(const QString& nif);
QString lista(const QStringList& columnas, const QString& prefijo = {});
QString marcas(int n);
// json_object('Col', <prefijo>[Col], ...) of every column of `d` but binary ones.
QString objeto_json(const DefTabla& d, const QString& prefijo);
bool separa_num_serie(const QString& num_serie, QString* serie, qint64* numero);
int anio_de(const QString& fecha_aeat);

void crea_esquema(BaseDatos& d);

bool sabido_listo(const QString& carpeta);
void anota_listo(const QString& carpeta, bool listo);
bool aplazado(const QString& carpeta);
void anota_aplazado(const QString& carpeta);
QString marca_danado(const QString& carpeta);

// The stores of earlier versions in `carpeta` whose content the ledger takes once.
QStringList almacenes_anteriores(const QString& carpeta);

// Inside Libro's constructor: the file recognised as the ledger knows it, or refused.
void reconoce_en_escritura(Libro& libro, IdentidadFichero& id);

// What company file `bd` holds of issued numbers, year by year (the highest of each series and
// year of its issued headers and of its [Numeros Declarados]), into the ledger, by set: read from
// `origen` (the file's tables' prefix, "main." or an attached alias) into the ledger attached
// (`al_libro`) or the connection's own (the ledger being made), named as `id` says.
void aprende_numeros(BaseDatos& bd, const QString& origen, bool al_libro, const IdentidadFichero& id, const QString& nombre,
                     const QString& instalacion);

// The ledger's write lock, in `bd`'s write transaction.
void toma_turno_libro(BaseDatos& bd);

}  // namespace libro

}  // namespace tarnex
