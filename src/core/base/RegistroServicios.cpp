#include "core/base/RegistroServicios.h"

#include <algorithm>

namespace tarnex {

namespace {

// Built on the first declaration, so it outlives every service declared at namespace scope.
std::vector<const ServicioDeclarado*>& registro() {
    static std::vector<const ServicioDeclarado*> r;
    return r;
}

}  // namespace

ServicioDeclarado::ServicioDeclarado(const char* nombre, const char* area) : nombre_(nombre), area_(area) {
    registro().push_back(this);
}

ServicioDeclarado::~ServicioDeclarado() {
    auto& r = registro();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void ServicioDeclarado::falta() const {
    throw ErrorTarnex(errores::ClaseNoValida,
                      QStringLiteral("El servicio %1 no está instalado").arg(nombre()));
}

std::vector<const ServicioDeclarado*> servicios_declarados() { return registro(); }

QStringList servicios_sin_instalar() {
    QStringList r;
    for (const ServicioDeclarado* s : registro())
        if (!s->instalado()) r << s->nombre() + QStringLiteral(" (") + s->area() + QLatin1Char(')');
    return r;
}

}  // namespace tarnex
