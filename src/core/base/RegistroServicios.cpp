/*
 * Keeps one process-wide list of service addresses, which each service joins when constructed and
 * leaves when destroyed. The queries and the save-and-restore walk that list, which has no lock.
 */
#include "core/base/RegistroServicios.h"

#include <algorithm>

namespace tarnex {

namespace {

// Built on the first declaration, so it outlives every service declared at namespace scope.
std::vector<ServicioDeclarado*>& registro() {
    static std::vector<ServicioDeclarado*> r;
    return r;
}

}  // namespace

ServicioDeclarado::ServicioDeclarado(const char* nombre, const char* area) : nombre_(nombre), area_(area) {
    registro().push_back(this);
}

ServicioDeclarado::~ServicioDeclarado() {
    auto& r = registro();
    // Leaving the list keeps later walks from calling a destroyed service.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void ServicioDeclarado::falta() const {
    throw ErrorTarnex(errores::ClaseNoValida,
                      QStringLiteral("El servicio %1 no está instalado").arg(nombre()));
}

std::vector<const ServicioDeclarado*> servicios_declarados() {
    return {registro().begin(), registro().end()};
}

QStringList servicios_sin_instalar() {
    QStringList r;
    for (const ServicioDeclarado* s : registro())
        if (!s->instalado()) r << s->nombre() + QStringLiteral(" (") + s->area() + QLatin1Char(')');
    return r;
}

std::function<void()> recuerda_servicios() {
    // One restorer per service declared now; a service declared later is left as it is. Each holds
    // its service's address, so the services must still exist when the result is called.
    std::vector<std::function<void()>> vuelta;
    for (ServicioDeclarado* s : registro()) vuelta.push_back(s->recuerda());
    return [vuelta = std::move(vuelta)] {
        for (const auto& v : vuelta) v();
    };
}

}  // namespace tarnex
