#pragma once

#include "MensajesGuionizados.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tarnex::pruebas {

// Base fixture of every test: a fresh temporary program folder (also $TARNEX_HOME), the settings
// store pointed into it, the program state at its initial values, the scripted message interface
// installed and the clock fixed at 15-06-2026 10:30:00.
class PruebaTarnex : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Absolute path of a name inside the program folder.
    QString ruta(const QString& nombre) const;
    const QString& carpeta() const { return carpeta_; }
    // Sets the clock.
    void reloj(const QDateTime& momento);

    MensajesGuionizados msg;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString carpeta_;
    QByteArray home_anterior_;
    QByteArray tmp_anterior_;
};

}  // namespace tarnex::pruebas
