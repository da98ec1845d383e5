#include "users/DatosEmpresa.h"

#include "core/base/Mensajes.h"
#include "core/data/Recordset.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"

#include <QRegularExpression>

namespace tarnex {

namespace {

using T = TipoCampoEmpresa;

const std::vector<CampoEmpresa> nueva = {
    {CampoCodigo, "Código:", "Codigo", 2, T::Entero},
    {CampoNombre, "Nombre:", "Nombre", 40},
    {CampoRazonSocial, "Razon Social:", "Razon Social", 40},
    {CampoEjercicio, "Año:", "Año", 4, T::Entero},
    {CampoActividad, "Actividad:", "Actividad", 40},
    {CampoDomicilio, "Domicilio:", "Domicilio", 40},
    {CampoCodigoPostal, "Cod. Postal:", "Codigo Postal", 5, T::CodigoPostal},
    {CampoPoblacion, "Población:", "Poblacion", 40},
    {CampoProvincia, "Provincia:", "Provincia", 25},
    {CampoPais, "País:", "Pais", 25},
    {CampoTelefono1, "Telefono 1:", "Telefono 1", 17},
    {CampoTelefono2, "Telefono 2:", "Telefono 2", 17},
    {CampoFax, "Fax:", "Fax", 17},
    {CampoCorreo, "E-Mail:", "E-Mail", 50},
    {CampoWeb, "Web:", "Web", 50},
    {CampoNif, "N.I.F:", "NIF", 15},
    {CampoAfiliacion, "Afiliación Seg. Social:", "Afiliacion", 15},
    {CampoRegistroMercantil, "Reg. Mercantil:", "Registro Mercantil", 80},
    {CampoImagen, "Archivo Imagen:", "Archivo Imagen", 100},
    {CampoObservaciones, "Observaciones:", "Observaciones", 0},
};

const std::vector<CampoEmpresa> empresa = {
    {CampoCodigo, "Código:", "Codigo", 2, T::Entero},
    {CampoNombre, "Nombre:", "Nombre", 40},
    {CampoRazonSocial, "Razon Social:", "Razon Social", 120},
    {CampoNombreFiscal, "Nombre:", "NombreF", 40},
    {CampoApellido1, "1 Apellido:", "1apellido", 40},
    {CampoApellido2, "2 Apellido:", "2apellido", 40},
    {CampoEjercicio, "Año:", "Año", 4, T::Entero},
    {CampoActividad, "Actividad:", "Actividad", 40},
    {CampoDomicilio, "Domicilio:", "Domicilio", 40},
    {CampoCodigoPostal, "Cod. Postal:", "Codigo Postal", 5, T::CodigoPostal},
    {CampoPoblacion, "Población:", "Poblacion", 40},
    {CampoProvincia, "Provincia:", "Provincia", 25},
    {CampoPais, "País:", "Pais", 25},
    {CampoTelefono1, "Telefono 1:", "Telefono 1", 17},
    {CampoTelefono2, "Telefono 2:", "Telefono 2", 17},
    {CampoFax, "Fax:", "Fax", 17},
    {CampoCorreo, "E-Mail:", "E-Mail", 50},
    {CampoWeb, "Web:", "Web", 50},
    {CampoNif, "N.I.F:", "NIF", 15},
    {CampoAfiliacion, "Afiliación S.S:", "Afiliacion", 15},
    {CampoRegistroMercantil, "Reg. Mercantil:", "Registro Mercantil", 80},
    {CampoImagen, "Archivo Img:", "Archivo Imagen", 100},
    {CampoObservaciones, "Observaciones:", "Observaciones", 0},
};

}  // namespace

const std::vector<CampoEmpresa>& campos_nueva_empresa() { return nueva; }
const std::vector<CampoEmpresa>& campos_empresa() { return empresa; }

std::vector<CampoEmpresa> campos_copia_empresa() {
    std::vector<CampoEmpresa> r;
    for (int i : {CampoCodigo,        CampoNombre,     CampoRazonSocial,
                  CampoEjercicio,     CampoActividad,  CampoDomicilio,
                  CampoCodigoPostal,  CampoPoblacion,  CampoProvincia,
                  CampoPais,          CampoTelefono1,  CampoTelefono2,
                  CampoFax,           CampoCorreo,     CampoWeb,
                  CampoNif,           CampoAfiliacion, CampoRegistroMercantil,
                  CampoObservaciones, CampoImagen})
        for (const CampoEmpresa& c : empresa)
            if (c.indice == i) r.push_back(c);
    return r;
}

ValoresEmpresa lee_valores_empresa(const Recordset& rs, const std::vector<CampoEmpresa>& campos) {
    ValoresEmpresa v;
    for (const CampoEmpresa& c : campos) {
        const QString col = QString::fromUtf8(c.columna);
        if (rs.posicion_campo(col) < 0) {
            v[c.indice] = QString();
            continue;
        }
        const QVariant valor = rs.valor(col);
        v[c.indice] = c.tipo == TipoCampoEmpresa::CodigoPostal && !valor.isNull()
                          ? formatea(valor, formato::Codigo)
                          : formatea(valor);
    }
    return v;
}

void escribe_valores_empresa(Recordset& rs, const std::vector<CampoEmpresa>& campos,
                             const ValoresEmpresa& valores) {
    for (const CampoEmpresa& c : campos) {
        const QString col = QString::fromUtf8(c.columna);
        if (rs.posicion_campo(col) < 0) continue;
        const auto it = valores.find(c.indice);
        const QString t = it == valores.end() ? QString() : it->second;
        if (c.tipo == TipoCampoEmpresa::Texto)
            rs.fija(col, t);
        else
            rs.fija(col, a_largo(t));
    }
}

QString fichero_de_codigo(const QString& codigo) {
    bool numero = false;
    const int n = codigo.toInt(&numero);
    const QString base = numero ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : codigo;
    return base + QStringLiteral(".MDB");
}

bool codigo_empresa_valido(const QString& codigo) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,2}$"));
    return re.match(codigo).hasMatch();
}

bool falta_campo(const QString& valor, const QString& rotulo, const QString& titulo) {
    if (!valor.isEmpty()) return false;
    MsgBox(rotulo + QStringLiteral(". Campo a rellenar obligatorio."), Botones::Aceptar,
           Icono::Informacion, titulo);
    return true;
}

}  // namespace tarnex
