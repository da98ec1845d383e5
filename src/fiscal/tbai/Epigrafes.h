#pragma once

// The table `Epigrafes` (activity headings): what its window reads and writes, each change in
// one transaction. A heading that an article uses, and code 0, are never deleted.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;

struct Epigrafe {
    qint32 num = 0;
    QString epigrafe;
    QString descripcion;
};

namespace epigrafes {

// The longest heading and description the columns hold.
constexpr int LargoEpigrafe = 15;
constexpr int LargoDescripcion = 50;

// Code and description of every heading, by code.
std::vector<std::pair<qint32, QString>> lista(BaseDatos& bd);
std::optional<Epigrafe> lee(BaseDatos& bd, qint32 num);
bool existe(BaseDatos& bd, qint32 num);
qint32 siguiente_codigo(BaseDatos& bd);
void crea(BaseDatos& bd, const Epigrafe& e);
void modifica(BaseDatos& bd, const Epigrafe& e);
// Code 0 and the headings an article uses stay.
bool protegido(BaseDatos& bd, qint32 num);
void elimina(BaseDatos& bd, qint32 num);

enum class Posicion { Primero, Anterior, Siguiente, Ultimo };
// The heading at that position from `num`; none when there is none.
std::optional<qint32> busca(BaseDatos& bd, Posicion p, qint32 num = 0);
// The heading shown after `num` is deleted: the one before it, else the one after.
std::optional<qint32> tras_eliminar(BaseDatos& bd, qint32 num);
// The first heading from `num` on, else the first of all.
std::optional<qint32> desde(BaseDatos& bd, qint32 num);

}  // namespace epigrafes
}  // namespace tarnex
