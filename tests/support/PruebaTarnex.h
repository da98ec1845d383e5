#pragma once

#include "AjustesPrueba.h"
#include "MensajesGuionizados.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tarnex::pruebas {

// The names of a folder of the program but the lock file its runs share, which stays for good.
QStringList sin_cerrojo_ejecuciones(QStringList nombres);

// Euros as the main currency (pesetas at 166,386), every figure at two decimals; with `con_tipos`
// the usual VAT rates (21, 10, 4) and their surcharges (5,2, 1,4, 0,5) too.
void fija_euros(bool con_tipos = false);

// Base fixture of every test: a fresh temporary program folder (also $TARNEX_HOME) inside a
// temporary folder of the test's own (`encima()`), the settings store pointed into it, the program
// state at its initial values, the scripted message interface installed and the clock fixed at
// 15-06-2026 10:30:00. All of it is put back when the test ends,
// however it ends, and the program state is reset again; the window registry is emptied, the
// services go back to what they were and the windows the test left open are closed.
class PruebaTarnex : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Absolute path of a name inside the program folder.
    QString ruta(const QString& nombre) const;
    const QString& carpeta() const { return carpeta_; }
    // The folder above the program folder, the test's own: only the program folder is in it.
    QString encima() const { return dir_->path(); }
    // Sets the clock.
    void reloj(const QDateTime& momento);
    // Keeps a guard until the test ends (for settings changed in SetUp).
    void mientras_dure(Restaurador r) { ajustes_.push_back(std::move(r)); }

    MensajesGuionizados msg;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString carpeta_;
    std::vector<Restaurador> ajustes_;   // put back last first
};

}  // namespace tarnex::pruebas
