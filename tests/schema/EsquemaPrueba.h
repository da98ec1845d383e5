#pragma once

// Fixtures of the schema tests: the chain of this area registered, old-shape company files made
// from the base tables, and a look at a file through a connection of its own.

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tarnex::pruebas {

class PruebaEsquema : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    // "01.MDB" with the base tables in their oldest shape (FicheroEmpresa names it). `cambia`
    // edits the file before it is closed, to shape an older or broken company.
    void crea_empresa_antigua(const std::function<void(BaseDatos&)>& cambia = {},
                              const QString& fichero = QStringLiteral("01.MDB"));
    std::shared_ptr<BaseDatos> abre(const QString& fichero = QStringLiteral("01.MDB"));

    // Field names of a table, in order.
    QStringList campos(const QString& tabla, const QString& fichero = QStringLiteral("01.MDB"));
    QStringList claves(const QString& fichero = QStringLiteral("01.MDB"));
    QByteArray bytes(const QString& fichero) const;
};

}  // namespace tarnex::pruebas
