#include "core/data/TotalesDocumento.h"

#include "core/text/MensajesEstandar.h"

namespace tarnex {

Servicio<QString(qint32, const QString&, const QString&, const QString&, bool)> servicio_total_documento(
    "total_documento", "documents");
Servicio<std::optional<Importe>(qint32, const QString&, const QString&, const QString&)> servicio_importe_documento(
    "importe_documento", "documents");
Servicio<QString(qint32, const QString&, const QString&)> servicio_importe_en_moneda("importe_en_moneda",
                                                                                      "documents");
Servicio<QString(qint32, const QString&, const QString&)> servicio_comision_documento("comision_documento",
                                                                                       "documents");
Servicio<std::optional<Importe>(qint32, const QString&, const QString&)> servicio_importe_registro(
    "importe_registro_en_moneda", "documents");
Servicio<std::optional<Importe>(qint32, const QString&, const QString&)> servicio_importe_comision(
    "importe_comision_documento", "documents");
Servicio<QString(qint32, const QString&, const QString&)> servicio_importe_trabajo_en_moneda(
    "importe_trabajo_en_moneda", "documents");
Servicio<QString(const QString&, const QVariant&, const QString&)> servicio_campo_calculado("campo_calculado",
                                                                                            "documents");

QString valor_campo_calculado(const QString& tabla, const QVariant& clave, const QString& campo) {
    return servicio_campo_calculado ? servicio_campo_calculado(tabla, clave, campo) : QString();
}

bool hay_campos_calculados() { return servicio_campo_calculado.instalado(); }

QString total_documento(qint32 numero, const QString& tipo, const QString& fichero,
                        const QString& nombre, bool formateado) {
    return servicio_total_documento ? servicio_total_documento(numero, tipo, fichero, nombre, formateado)
                                    : QString();
}

std::optional<Importe> importe_documento(qint32 numero, const QString& tipo, const QString& fichero,
                                         const QString& nombre) {
    if (!servicio_importe_documento) return std::nullopt;
    return servicio_importe_documento(numero, tipo, fichero, nombre);
}

QString importe_en_moneda(qint32 numero, const QString& tabla, const QString& fichero) {
    return servicio_importe_en_moneda ? servicio_importe_en_moneda(numero, tabla, fichero) : QString();
}

QString comision_documento(qint32 numero, const QString& tipo, const QString& fichero) {
    return servicio_comision_documento ? servicio_comision_documento(numero, tipo, fichero) : QString();
}

std::optional<Importe> importe_registro_en_moneda(qint32 numero, const QString& tabla, const QString& fichero) {
    if (!servicio_importe_registro) return std::nullopt;
    return servicio_importe_registro(numero, tabla, fichero);
}

std::optional<Importe> importe_comision_documento(qint32 numero, const QString& tipo, const QString& fichero) {
    if (!servicio_importe_comision) return std::nullopt;
    return servicio_importe_comision(numero, tipo, fichero);
}

QString importe_trabajo_en_moneda(qint32 numero, const QString& tabla, const QString& fichero) {
    return servicio_importe_trabajo_en_moneda ? servicio_importe_trabajo_en_moneda(numero, tabla, fichero)
                                              : QString();
}

bool comprueba_motor_totales() {
    try {
        servicio_total_documento.exige();
        servicio_importe_en_moneda.exige();
        return true;
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return false;
    }
}

}  // namespace tarnex
