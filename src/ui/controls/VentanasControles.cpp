/*
 * Gives the window registry four names, each with a function that builds a new object of that
 * class, with default constructor arguments, every time it is called.
 */
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ShellIcon.h"
#include "ui/controls/TamletButton.h"
#include "ui/controls/frmTeclado.h"

namespace tarnex {

void registra_ventanas_controles() {
    registra_ventana(QStringLiteral("ACPRibbon"), [] { return new ACPRibbon; });
    registra_ventana(QStringLiteral("TamletButton"), [] { return new TamletButton; });
    registra_ventana(QStringLiteral("frmTeclado"), [] { return new frmTeclado; });
    registra_ventana(QStringLiteral("ShellIcon"), [] { return new ShellIcon; });
}

}  // namespace tarnex
