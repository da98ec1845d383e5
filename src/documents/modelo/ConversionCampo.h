#pragma once

// How a header field's screen text becomes its stored value, and back.

#include <QString>
#include <QVariant>

namespace tarnex {

enum class ConversionCampo { Texto, Largo, Simple, Fecha };
QVariant convierte_campo(const QString& texto, ConversionCampo c);
// A stored value as the form shows it, every digit kept.
QString texto_de_valor(const QVariant& v, ConversionCampo c);

}  // namespace tarnex
