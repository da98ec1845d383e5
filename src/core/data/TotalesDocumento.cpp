#include "core/data/TotalesDocumento.h"

namespace tarnex {

namespace {

FuncionTotalDocumento& motor() {
    static FuncionTotalDocumento f;
    return f;
}

}  // namespace

QString total_documento(qint32 numero, const QString& tipo, const QString& serie,
                        const QString& nombre, bool formateado) {
    const auto& f = motor();
    return f ? f(numero, tipo, serie, nombre, formateado) : QString();
}

void fija_total_documento(FuncionTotalDocumento funcion) {
    motor() = std::move(funcion);
}

}  // namespace tarnex
