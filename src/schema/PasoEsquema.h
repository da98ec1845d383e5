#pragma once

// The frame of the upgrade steps and the chain that the upgrade driver runs.
//
// A step has a number in the chain, a key in the register and an error policy. It opens the
// file, asks the register for its key and, when the key is missing, does its work and records
// the key in one transaction: everything lands or nothing does. Under the continue policy each
// statement that the step runs through `ContextoPaso::sentencia` is a savepoint of its own: a
// failing one is undone and skipped, and the key is recorded all the same.
//
// Areas fill the chain at start-up with `registra_paso`; `ComprobarEstructuraBaseDatos` runs it.

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tarnex {

enum class PoliticaError {
    Continuar,         // a failing statement is skipped; the key is recorded at the end
    Mensaje,           // the standard error message; the key is not recorded
    MensajeRegistrar,  // the standard error message, then the key is recorded
    Silenciosa,        // nothing shown; the key is not recorded
    Ninguna,           // the failure ends the whole chain, silently
    ContinuarONinguna  // Continuar while IgnorarErrores, else Ninguna
};

// An error whose message has been shown already: the frame does not show it again.
class ErrorNotificado : public ErrorTarnex {
public:
    using ErrorTarnex::ErrorTarnex;
};

class ContextoPaso {
public:
    ContextoPaso(QString fichero, PoliticaError politica, bool plantilla);

    BaseDatos& bd();
    const QString& fichero() const { return fichero_; }
    // The file being written is the template company: nothing of the user's is copied into it.
    bool plantilla() const { return plantilla_; }
    PoliticaError politica() const { return politica_; }

    // One statement of the step: under the continue policy its failure is undone and skipped,
    // under every other policy it ends the step.
    void sentencia(const std::function<void()>& f);

    // Lets go of the file (for work that needs nobody to hold it, as a conversion) and opens it
    // again. Only before the step's transaction begins.
    void libera();
    void reabre();

    // Work to do once the step has landed (outside the file: settings, secrets).
    void al_confirmar(std::function<void()> f) { al_confirmar_.push_back(std::move(f)); }
    // Runs that work (the frame, after its commit).
    void confirmado();
    // That work taken out of the context, to run once the transaction around the step commits.
    std::function<void()> trabajo_confirmado();

private:
    static void ejecuta_confirmados(const std::vector<std::function<void()>>& pendientes);
    QString fichero_;
    PoliticaError politica_;
    bool plantilla_;
    std::shared_ptr<BaseDatos> bd_;
    std::vector<std::function<void()>> al_confirmar_;
};

struct PasoEsquema {
    int numero = 0;           // place in the chain
    QString nombre;           // "comprueba_campos0"
    QString clave;            // its key in the register
    PoliticaError politica = PoliticaError::Mensaje;
    std::function<void(ContextoPaso&)> trabajo;
    // Work on the file before the step's transaction, when the key is missing (a conversion
    // that must find the file free).
    std::function<void(ContextoPaso&)> previo;
    // Shown in the wait window while the step works (empty: none).
    QString mensaje_espera;
};

enum class ResultadoPaso { SinFichero, YaAplicado, Aplicado, Fallido };

// Adds a step to the chain (a step of the same name replaces the one registered before).
void registra_paso(PasoEsquema paso);
// The chain in the order of its numbers (steps of one number in the order registered).
std::vector<PasoEsquema> cadena_actualizacion();
// Empties the chain (tests).
void vacia_cadena();

// Runs one step on `fichero` (FicheroEmpresa when empty) under its policy. Throws only what the
// policy Ninguna lets through.
ResultadoPaso ejecuta_paso(const PasoEsquema& paso, const QString& fichero = {},
                           bool plantilla = false);

struct OpcionesCadena {
    bool plantilla = false;  // writing the template company
    // Each step commits on its own instead of sharing the chain's transaction: the same file
    // at the end, at one commit (and one pass over a table's rows) per step.
    bool paso_a_paso = false;
};

// The upgrade driver. Brings the file (FicheroEmpresa when empty) to the structure the program
// expects: when every key of the chain is recorded (one query) it does nothing more; else it runs
// every pending step of the chain in order, each under its policy, in one transaction (each step
// a savepoint of it) but for the work a step must do on the file while nobody holds it. A file that cannot be read as a
// company (damaged, locked, without [Datos Empresa]) gets the standard message and is left
// untouched. Returns false when the file could not be read or a step ended the chain.
bool ComprobarEstructuraBaseDatos(const QString& fichero = {}, OpcionesCadena opciones = {});

// Keys of the chain that the file's register lacks (letter case ignored).
QStringList claves_pendientes(BaseDatos& bd);

}  // namespace tarnex
