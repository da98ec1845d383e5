#pragma once

// The general switches, counts and print widths of the options window ("General" page and part
// of the "Empresa" page): loaded from and saved to the settings store.

#include <QMap>
#include <QString>
#include <optional>

namespace tarnex::opciones {

struct ValoresGenerales {
    QMap<QString, bool> casillas;   // by key, as in casillas_generales()
    QMap<QString, QString> textos;  // by key, as in textos_generales()
};

ValoresGenerales carga_generales();

// The refusal message for values that must not be stored, or nothing when they may be.
std::optional<QString> comprueba_generales(const ValoresGenerales& v);

// Writes every value (empty texts as the page's rules say) and refreshes NumeroCopias and
// PedirLote. Call comprueba_generales first.
void guarda_generales(const ValoresGenerales& v);

// The backups count typed: a whole number from 1 to 99 (an empty box means the default 5).
std::optional<int> numero_copias(const QString& texto);

}  // namespace tarnex::opciones
