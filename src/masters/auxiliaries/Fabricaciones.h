#pragma once

// Manufactures of composite articles: storing one moves the stock of the composite article (and
// of its lot while lots are asked for) in and of its components out; changing one reverses the
// stored version first; deleting one reverses it. Each save and delete is one transaction, and
// what the user must be told comes back to be shown after it committed.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarnex {

class BaseDatos;

struct Fabricacion {
    qint32 numero = 0;
    QDate fecha;
    QString articulo;
    double cantidad = 0;
    QString lote;
    QDate caducidad;
    QString observaciones;
};

// The stored manufacture with that number, or nothing.
std::optional<Fabricacion> lee_fabricacion(BaseDatos& bd, qint32 numero);

// Stores a new manufacture (`anterior` empty) or the change of the stored one, with its stock
// movements, in one transaction. Throws ErrorTarnex with nothing written: the article must exist
// ("El código X no existe."), a new number must be free.
// Returns the messages to show afterwards: per movement, the minimum-stock warnings of its
// components, then "Proceso realizado correctamente.".
QStringList guarda_fabricacion(BaseDatos& bd, const Fabricacion& nueva,
                               const std::optional<Fabricacion>& anterior, bool con_lotes);

// Deletes the stored manufacture and reverses its movement, in one transaction; the messages as
// above.
QStringList elimina_fabricacion(BaseDatos& bd, const Fabricacion& guardada, bool con_lotes);

// The movements of a save (the stored version reversed, the new one made) or of a delete (only
// `anterior`), inside the caller's transaction; the messages as above.
QStringList mueve_fabricacion(BaseDatos& bd, const std::optional<Fabricacion>& anterior,
                              const std::optional<Fabricacion>& nueva, bool con_lotes);

// "Articulo X - D\rSTOCK INFERIOR AL MINIMO.\rStock Actual: s\rStock Minimo: m".
QString aviso_stock_minimo(const QString& referencia, const QString& descripcion,
                           const QString& stock, const QString& minimo);
inline const char* const MensajeProcesoCorrecto = "Proceso realizado correctamente.";

// Error numbers of a refused save.
inline constexpr long ErrorArticuloFabricacion = 30501;
inline constexpr long ErrorNumeroFabricacion = 30502;

}  // namespace tarnex
