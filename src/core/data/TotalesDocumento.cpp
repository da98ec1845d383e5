#include "core/data/TotalesDocumento.h"

namespace tarnex {

namespace {

FuncionTotalDocumento& motor() {
    static FuncionTotalDocumento f;
    return f;
}

FuncionImporteEnMoneda& importe() {
    static FuncionImporteEnMoneda f;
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

QString importe_en_moneda(qint32 clave, const QString& tabla, const QString& ambito) {
    const auto& f = importe();
    return f ? f(clave, tabla, ambito) : QString();
}

void fija_importe_en_moneda(FuncionImporteEnMoneda funcion) {
    importe() = std::move(funcion);
}

}  // namespace tarnex
