#pragma once

#include <QString>

namespace tarnex {

// The Windows system folder (such as "C:\Windows\System32", without a trailing separator), taken
// from the system's own "SystemRoot"; empty text where there is no Windows system folder.
QString directorio_sistema();

}  // namespace tarnex
