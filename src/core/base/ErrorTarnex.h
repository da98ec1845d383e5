#pragma once

#include <QString>
#include <stdexcept>

namespace tarnex {

// The one error type of the program: a number and a description, as the standard error message
// shows them ("Se ha producido el error nº " + numero + "." + LF + descripcion + ".").
class ErrorTarnex : public std::runtime_error {
public:
    ErrorTarnex(long numero, const QString& descripcion)
        : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion) {}

    long numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }

private:
    long numero_;
    QString descripcion_;
};

// A print that the print system did not take (the printer gone or refusing jobs, the print
// service not answering): its description is the whole message, in the program's own words, and
// is shown as it stands rather than as the standard error message.
class ErrorImpresion : public ErrorTarnex {
public:
    explicit ErrorImpresion(const QString& mensaje) : ErrorTarnex(482, mensaje) {}
};

// A refusal the program decided, met where any error may be (a cancellation a credit forbids, a
// write into a company file that a restore holds): its description is the whole message, in the
// program's own words, shown as it stands without a number; still an ErrorTarnex, so that every
// caller that catches errors catches it.
class ErrorRechazo : public ErrorTarnex {
public:
    ErrorRechazo(long numero, const QString& mensaje) : ErrorTarnex(numero, mensaje) {}
};

// A write or run refused in the program's own words (what another workstation took meanwhile, a
// figure that would go past its document, a file the bank would refuse): its text is the whole
// message, shown as it stands. Each kind of refusal is a class of its own, so that a window
// catches the ones it tells.
class Rechazo : public std::runtime_error {
public:
    explicit Rechazo(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// Numbers used by the program's own errors, chosen to match what users of the older program
// know from its messages.
namespace errores {
constexpr long ArgumentoNoValido = 5;
constexpr long Desbordamiento = 6;        // a number that does not fit
constexpr long ConversionNoValida = 13;   // "No coinciden los tipos"
constexpr long ValorNoValido = 380;       // invalid property value
constexpr long ClaseNoValida = 429;       // no window of that name
constexpr long ObjetoNoAdmite = 438;      // no such property or method
constexpr long ArchivoNoEncontrado = 53;
constexpr long ErrorEntradaSalida = 75;
constexpr long SinRegistroActual = 3021;
constexpr long BaseDatosNoValida = 3343;
constexpr long BaseDatosBloqueada = 3045;
constexpr long ErrorBaseDatos = 3146;
}  // namespace errores

}  // namespace tarnex
