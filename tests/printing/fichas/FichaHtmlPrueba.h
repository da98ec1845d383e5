#pragma once

// Record-card formats written straight into the template company's tables, and the card HTML
// files read back as the program wrote them.

#include "../impresion/ImpresionPrueba.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

namespace tarnex::pruebas {

class PruebaFichaHtml : public PruebaImpresion {
protected:
    void TearDown() override;

    // A card format of that table, 21 x 29.7 cm unless `otros` says otherwise.
    void formato_ficha(qint32 codigo, const QString& fichero, const QVariantMap& otros = {});
    // An item of a card format: Arial 10 at (x, y), black, no style unless `otros` says.
    void elemento_ficha(qint32 formato, int linea, const QString& campo, double x, double y,
                        const QVariantMap& otros = {});
    // The bytes of a file of the program folder, and its lines (Windows-1252, CR LF).
    QByteArray bytes(const QString& nombre) const;
    QStringList lineas(const QString& nombre) const;
};

}  // namespace tarnex::pruebas
