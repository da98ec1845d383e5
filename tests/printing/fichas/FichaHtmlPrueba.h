#pragma once

// The record-card HTML tests: the card fixture, and the files read back as the program wrote
// them.

#include "FichasPrueba.h"

#include <QByteArray>
#include <QStringList>

namespace tarnex::pruebas {

class PruebaFichaHtml : public PruebaFichas {
protected:
    // The bytes of a file of the program folder, and its lines (Windows-1252, CR LF).
    QByteArray bytes(const QString& nombre) const;
    QStringList lineas(const QString& nombre) const;
};

}  // namespace tarnex::pruebas
