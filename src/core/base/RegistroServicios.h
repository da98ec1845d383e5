#pragma once

// Services that a higher area provides to a lower one (TicketBAI for the invoice window, the
// document print engine, totals, calculated fields). The lower area, which calls it, declares
// each one here as a `Servicio`; the area that provides it installs it in its start-up
// registration. After the program's registration `servicios_sin_instalar` must be empty: a
// window that reached a missing service could only say that it is not available.

#include "core/base/ErrorTarnex.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace tarnex {

class ServicioDeclarado {
public:
    ServicioDeclarado(const ServicioDeclarado&) = delete;
    ServicioDeclarado& operator=(const ServicioDeclarado&) = delete;

    // Its name, and the area whose registration installs it.
    QString nombre() const { return QString::fromLatin1(nombre_); }
    QString area() const { return QString::fromLatin1(area_); }
    virtual bool instalado() const = 0;
    // What is installed now, put back when the result is called (tests).
    virtual std::function<void()> recuerda() = 0;
    // Throws ErrorTarnex naming the service when nothing is installed.
    void exige() const {
        if (!instalado()) falta();
    }

protected:
    ServicioDeclarado(const char* nombre, const char* area);
    ~ServicioDeclarado();
    [[noreturn]] void falta() const;

private:
    const char* nombre_;
    const char* area_;
};

template <class Firma>
class Servicio;

template <class R, class... A>
class Servicio<R(A...)> final : public ServicioDeclarado {
public:
    using Funcion = std::function<R(A...)>;

    Servicio(const char* nombre, const char* area) : ServicioDeclarado(nombre, area) {}

    // An empty function takes it away again.
    void instala(Funcion f) { f_ = std::move(f); }
    bool instalado() const override { return static_cast<bool>(f_); }
    std::function<void()> recuerda() override {
        return [this, f = f_] { f_ = f; };
    }
    explicit operator bool() const { return instalado(); }

    // Throws ErrorTarnex naming the service when nothing is installed.
    R operator()(A... a) const {
        if (!f_) falta();
        return f_(std::forward<A>(a)...);
    }

private:
    Funcion f_;
};

// Every declared service, in the order of declaration.
std::vector<const ServicioDeclarado*> servicios_declarados();
// "nombre (area)" of each declared service that nothing installed.
QStringList servicios_sin_instalar();
// What every declared service has installed now, put back when the result is called (tests).
std::function<void()> recuerda_servicios();

}  // namespace tarnex
