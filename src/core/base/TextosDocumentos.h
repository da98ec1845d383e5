#pragma once

// Texts that every writer of documents and every number prompt shows alike, written once.

#include <QString>

namespace tarnex {

// A new document's number is taken; the next free one is offered after it.
inline QString texto_numero_existe() {
    return QStringLiteral("Este número ya existe.");
}

}  // namespace tarnex
