#include "core/data/TotalesDocumento.h"

namespace tarnex {

namespace {

FuncionTotalDocumento& motor() {
    static FuncionTotalDocumento f;
    return f;
}

FuncionImporteEnMoneda& motor_importes() {
    static FuncionImporteEnMoneda f;
    return f;
}

FuncionCampoCalculado& motor_campos() {
    static FuncionCampoCalculado f;
    return f;
}

}  // namespace

QString valor_campo_calculado(const QString& tabla, const QVariant& clave, const QString& campo) {
    const auto& f = motor_campos();
    return f ? f(tabla, clave, campo) : QString();
}

void fija_campo_calculado(FuncionCampoCalculado funcion) {
    motor_campos() = std::move(funcion);
}

bool hay_campos_calculados() {
    return static_cast<bool>(motor_campos());
}

QString total_documento(qint32 numero, const QString& tipo, const QString& fichero,
                        const QString& nombre, bool formateado) {
    const auto& f = motor();
    return f ? f(numero, tipo, fichero, nombre, formateado) : QString();
}

QString importe_en_moneda(qint32 numero, const QString& tabla, const QString& fichero) {
    const auto& f = motor_importes();
    return f ? f(numero, tabla, fichero) : QString();
}

void fija_importe_en_moneda(FuncionImporteEnMoneda funcion) {
    motor_importes() = std::move(funcion);
}

bool hay_motor_totales() {
    return motor() && motor_importes();
}

void fija_total_documento(FuncionTotalDocumento funcion) {
    motor() = std::move(funcion);
}

}  // namespace tarnex
