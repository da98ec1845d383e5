/*
 * Declares the stock tests' fixture, whose writers put articles, components and lots into the
 * company database and whose readers return them as values that can be compared directly. All of
 * them work through bd, which is set in SetUp.
 */
#pragma once

#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "core/data/BaseDatos.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace tarnex::pruebas {

// A company from the template ("01.MDB", open as the company database), quantity decimals 2.
class PruebaStock : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Lote {
        qint32 linea;
        QString lote;
        QDate caducidad;
        double cantidad;
        // Compares all four members, the quantity exactly, so two lists of lots can be checked
        // with a single equality.
        bool operator==(const Lote&) const = default;
    };

    void articulo(const QString& ref, const QVariant& stock = 0, bool compuesto = false,
                  bool sin_actualizar = false);
    void componente(const QString& compuesto, qint32 linea, const QString& ref,
                    const QVariant& cantidad);
    void lote(const QString& ref, qint32 linea, const QString& lote, const QDate& caducidad,
              double cantidad);
    std::vector<Lote> lotes(const QString& ref);
    QStringList series(const QString& ref);   // "linea:numero" in Linea order
    QVariant stock(const QString& ref);

    // Not owned, and null outside the span between SetUp and TearDown.
    BaseDatos* bd = nullptr;
};

}  // namespace tarnex::pruebas
