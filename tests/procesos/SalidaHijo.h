#pragma once

// What the tests' second programs share: their start, the lines the test reads as they come, and
// the stop where a program waits for the test's word to go on.

#include "core/base/Mensajes.h"
#include "core/base/NumerosFicheros.h"

#include <QApplication>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tarnex::pruebas {

// The program's application object (offscreen unless the test chose a window system), with
// numbers written into files as the program writes them.
class ProgramaHijo {
public:
    ProgramaHijo(int& argc, char** argv) : app_(argc, argv) { numeros_de_ficheros_en_c(); }
    // The arguments, the program's name first, when `cuantos` follow it; else none, the usage
    // told on the error output.
    std::optional<QStringList> argumentos(int cuantos, const char* uso) const {
        const QStringList a = QCoreApplication::arguments();
        if (a.size() == cuantos + 1) return a;
        std::fprintf(stderr, "%s\n", uso);
        return std::nullopt;
    }

private:
    struct Plataforma {
        Plataforma() {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    } plataforma_;
    QApplication app_;
};

// One line of output, written at once, from any thread.
inline void escribe_hijo(const QString& linea) {
    static QMutex salida;
    const QMutexLocker l(&salida);
    std::fputs(qPrintable(linea + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A message shown, as the test reads it: "mensaje: <text>", line breaks as " | ".
inline void escribe_mensaje_hijo(const QString& texto) {
    escribe_hijo(QStringLiteral("mensaje: ") + QString(texto).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
}

// The messages of a second program: each one written for the test to read and answered as the
// program's `responde` says (by default Aceptar where it is offered, else Sí); prompts get nothing
// and there is no wait window. A program overrides what it answers otherwise.
class MensajesHijo : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono, const QString& titulo) override {
        escribe_mensaje_hijo(texto);
        return responde(botones, titulo);
    }
    std::optional<QString> pide_texto(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> pide_fichero_guardar(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}

protected:
    virtual Respuesta responde(Botones botones, const QString&) {
        return botones == Botones::Aceptar || botones == Botones::AceptarCancelar ? Respuesta::Aceptar : Respuesta::Si;
    }
};

// Prints `aviso` ("parado": stopped) and waits for a line from the test; without a test to answer,
// the program ends.
inline void espera_al_test(const QString& aviso = QStringLiteral("parado")) {
    escribe_hijo(aviso);
    char linea[64];
    if (!std::fgets(linea, sizeof linea, stdin)) std::exit(3);
}

}  // namespace tarnex::pruebas
