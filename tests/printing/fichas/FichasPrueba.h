#pragma once

// The record-card tests: the template company with a works record, its client, zone and bank
// account, a company row, euros as main currency; card formats written straight into the tables.

#include "../impresion/ImpresionPrueba.h"
#include "printing/valores/ContextoFicha.h"

#include <memory>

namespace tarnex::seleccion {
class frmImprimirFicheros;
}

namespace tarnex::pruebas {

using impresion::Perfil;
using impresion::ValorCampo;

class PruebaFichas : public PruebaImpresion {
protected:
    void SetUp() override;
    void TearDown() override;

    // The company row: `Nombre` "Tarnex Pruebas SL", `Codigo Postal` 6011, a register.
    void empresa_datos(const QVariantMap& otros = {});
    // The value of `campo` on a card of `tabla` for the record `clave`, with a fresh cache.
    ValorCampo valor(const QString& tabla, const QVariant& clave, const QString& campo,
                     bool prueba = false, Perfil perfil = Perfil::FichaImpresora);

    // A card format row and its items, written straight into the company's tables.
    void formato_ficha(qint32 codigo, const QString& fichero, const QVariantMap& otros = {});
    void item_ficha(qint32 codigo, int linea, const QString& campo, double x, double y,
                    const QVariantMap& otros = {});
    // The card print selection on every record of the table, opened on `codigo`, with those
    // rows checked.
    static std::unique_ptr<seleccion::frmImprimirFicheros> ventana_fichas(
        const QString& tabla, const QString& codigo, const QList<int>& marcadas);
};

}  // namespace tarnex::pruebas
