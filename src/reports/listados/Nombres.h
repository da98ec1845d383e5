#pragma once

#include <QString>
#include <initializer_list>

namespace tarnex::listados {

// Whether the name is one of a fixed list of the program's names (exact comparison).
inline bool es_uno_de(const QString& nombre, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
        if (nombre == QString::fromUtf8(n)) return true;
    return false;
}

}  // namespace tarnex::listados
