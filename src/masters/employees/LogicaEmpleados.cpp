#include "masters/employees/LogicaEmpleados.h"

#include "core/codec/ClaveSegura.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"

namespace tarnex {

namespace {

using T = TipoCampoFicha;

const std::vector<CampoEmpleado> kCampos = {
    {0, "Codigo", T::Largo, 6, "Código:"},
    {1, "Nombre", T::Texto, 40, "Nombre:"},
    {12, "NIF", T::Texto, 15, "N.I.F:"},
    {3, "Domicilio", T::Texto, 40, "Domicilio:"},
    {4, "Codigo Postal", T::CodigoPostal, 5, "Cod. Postal:"},
    {5, "Poblacion", T::Texto, 40, "Población:"},
    {6, "Provincia", T::Texto, 25, "Provincia:"},
    {7, "Pais", T::Texto, 25, "País:"},
    {8, "Telefono 1", T::Texto, 17, "Telefono 1:"},
    {9, "Telefono 2", T::Texto, 17, "Telefono 2:"},
    {10, "Fax", T::Texto, 17, "Fax:"},
    {11, "E-Mail", T::Texto, 50, "E-Mail:"},
    {13, "Antiguedad", T::Fecha, 10, "Antigüedad:"},
    {18, "Archivo Imagen", T::Texto, 100, "Archivo Imagen:"},
    {15, "Registro", T::Texto, 25, "Registro:"},
    {17, "Afiliacion", T::Texto, 15, "N. Afiliación:"},
    {37, "Tipo Contrato", T::Texto, 40, "Tipo Contrato:"},
    {38, "Fecha Inicio Contrato", T::Fecha, 10, "F. Inicio Contrato:"},
    {39, "Fecha Final Contrato", T::Fecha, 10, "F. Final Contrato:"},
    {40, "Fecha Ultima Revision", T::Fecha, 10, "Ultima Revisión:"},
    {16, "Precio Hora", T::Simple, 14, "Precio Coste Hora:"},
    {30, "Precio Hora Extra", T::Simple, 14, "Pr. Coste H. Extra:"},
    {31, "Precio Venta 1", T::Simple, 14, "Pr. Venta Hora 1:"},
    {32, "Precio Venta Extra 1", T::Simple, 14, "Pr. Venta H. Extra 1:"},
    {33, "Precio Venta 2", T::Simple, 14, "Pr. Venta Hora 2:"},
    {34, "Precio Venta Extra 2", T::Simple, 14, "Pr. Venta H. Extra 2:"},
    {35, "Precio Venta 3", T::Simple, 14, "Pr. Venta Hora 3:"},
    {36, "Precio Venta Extra 3", T::Simple, 14, "Pr. Venta H. Extra 3:"},
    {20, "Banco", T::Texto, 40, "Banco:"},
    {21, "Domicilio Banco", T::Texto, 40, "Domicilio:"},
    {22, "Codigo Postal Banco", T::CodigoPostal, 5, "Cod. Postal:"},
    {23, "Poblacion Banco", T::Texto, 40, "Población:"},
    {24, "Provincia Banco", T::Texto, 25, "Provincia:"},
    {25, "Pais Banco", T::Texto, 25, "País:"},
    {26, "Entidad", T::Texto, 4, "Entidad:"},
    {27, "Sucursal", T::Texto, 4, "Sucursal:"},
    {28, "DC", T::Texto, 2, "D.C:"},
    {29, "Cuenta", T::Texto, 10, "Cuenta:"},
    {19, "Observaciones", T::Texto, 0, "Observaciones:"},
    {48, "IBAN", T::Texto, 4, "IBAN:"},
};

}  // namespace

EntidadMaestro entidad_empleados() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("Empleados"), QStringLiteral("empleado "), QStringLiteral("del "),
                QStringLiteral("un "),       QStringLiteral("el "),       QStringLiteral("mostrado "),
                QStringLiteral("primer "),   QStringLiteral("ultimo "),   QStringLiteral("nuevo "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado =
        QStringLiteral("El empleado actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.codigos_protegidos = {0};
    e.ancho_codigo = 6;
    // Work reports, payments and service-report lines name their employee; new codes are the
    // highest + 1, so the next employee would inherit them.
    e.referencias.push_back({QStringLiteral("Partes de Trabajo"), QStringLiteral("Empleado")});
    e.referencias.push_back({QStringLiteral("Pagos a Empleados"), QStringLiteral("Empleado")});
    e.referencias.push_back({QStringLiteral("Lineas Partes de Asistencia"), QStringLiteral("Empleado")});
    e.mensaje_con_referencias = QStringLiteral("Imposible eliminar el empleado con partes o pagos.");
    return e;
}

const std::vector<CampoEmpleado>& campos_empleado() { return kCampos; }

bool es_caja_precio(int caja) { return caja == caja_emp::PrecioHora || (caja >= 30 && caja <= 36); }

bool es_caja_fecha(int caja) {
    return caja == caja_emp::Antiguedad || (caja >= caja_emp::FechaInicio && caja <= caja_emp::FechaRevision);
}

QString texto_precio(double precio) { return formatea(QVariant(precio)); }

QString texto_campo_empleado(const CampoEmpleado& c, const QVariant& valor) {
    if (c.tipo == T::Simple) return valor.isNull() ? QString() : texto_precio(valor.toDouble());
    return texto_de_campo(c.tipo, valor);
}

QVariant valor_campo_empleado(const CampoEmpleado& c, const QString& texto) {
    switch (c.tipo) {
    case T::Largo: return a_largo(texto);
    case T::CodigoPostal: return a_largo(texto);
    case T::Entero: return a_entero(texto);
    case T::Simple: return a_doble(texto);
    case T::Fecha:
        if (texto.trimmed().isEmpty() || !es_fecha(texto)) return QVariant(QMetaType(QMetaType::QDate));
        return a_fecha(texto);
    case T::Texto: return texto;
    }
    return texto;
}

std::optional<QString> clave_a_guardar(const QString& tecleada) {
    if (tecleada.isEmpty()) return std::nullopt;
    return cifra_clave(tecleada);
}

}  // namespace tarnex
