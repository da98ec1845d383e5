#pragma once

#include "masters/common/CampoFicha.h"
#include "masters/common/TiposCampo.h"

// What the client window decides, without widgets: the record fields and how each is shown and
// stored, the coded lists, the list row of a client, the duplicate tax-number warning,
// and the client's works.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace tarnex {


// Every field box, in the order the record is written.
const TablaFicha& campos_cliente();
const CampoFicha* campo_cliente(int caja);

// The text a box shows for a stored value, and the value a box's text stores.
QString texto_campo_cliente(const CampoFicha& c, const QVariant& valor);
QVariant valor_campo_cliente(const CampoFicha& c, const QString& texto);

// The coded lists: tax treatment, carriage, identity document.
QStringList entradas_impuestos(const QString& tipo_promotores);
int posicion_impuestos(const QVariant& letra);   // -1 for an unknown letter
QString letra_impuestos(int posicion);
int posicion_portes(const QVariant& letra);
QString letra_portes(int posicion);
QStringList entradas_tipo_documento();
int posicion_tipo_documento(const QVariant& valor);
QString valor_tipo_documento(int posicion);
// The code part of a country entry "ES - España" ("ES"), and its name part.
QString codigo_pais_de_entrada(const QString& entrada);
QString nombre_pais_de_entrada(const QString& entrada);
// A record about to be stored with no country name (`Pais`) takes the name that the country list
// gives its code (`PaisAlfa2`), which is what the window shows once the record is saved.
void completa_pais_cliente(QVariantMap& valores, const QStringList& entradas_pais);

// The list row text of a client code: six digits with leading zeros.
QString codigo_lista_cliente(qint64 codigo);

// The warning when another client holds the same tax number, or nothing.
std::optional<QString> aviso_nif_duplicado(const QString& nif, const QString& codigo);


struct ObraCliente {
    qint32 codigo = 0;
    QString nombre;
    QString domicilio;
};
// The works of a client in the open company, by code.
std::vector<ObraCliente> obras_cliente(qint32 cliente);
// The entries of a work filter: "[Todos]" and "code. name" of each work.
QStringList entradas_obras(const std::vector<ObraCliente>& obras);

}  // namespace tarnex
