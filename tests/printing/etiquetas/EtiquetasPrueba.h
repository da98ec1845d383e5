#pragma once

// Label formats written straight into the template company's tables, and the label sheet read
// back.

#include "../impresion/ImpresionPrueba.h"

#include <QStringList>
#include <QVariantMap>

namespace tarnex::pruebas {

class PruebaEtiquetas : public PruebaImpresion {
protected:
    // The template's own label formats are left out: each test writes its own.
    void SetUp() override;

    // A label format: page 21 x 29.7 with margins 1 (top) and 0.5 (left), labels 7 x 3.5 with
    // margins 0.2 (top) and 0.3 (left), the printer's own page; `otros` replaces any column.
    void formato_etiqueta(qint32 codigo, const QString& fichero, const QVariantMap& otros = {});
    // An item in Arial 10, black, left-aligned; `otros` replaces any column.
    void item(qint32 codigo, int linea, const QString& campo, double h, double v,
              const QVariantMap& otros = {});
    // The lines of a file of the program folder, read as Windows-1252 with CR LF.
    QStringList lineas(const QString& nombre) const;
};

}  // namespace tarnex::pruebas
