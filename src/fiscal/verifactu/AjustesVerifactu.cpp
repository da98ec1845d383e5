#include "fiscal/verifactu/AjustesVerifactu.h"

#include "schema/CuadernoSepa.h"

namespace tarnex {

namespace {

QString ajuste(const char* llave) {
    return LeerConfiguracion(QStringLiteral("VeriFactu"), QString::fromLatin1(llave), QString()).trimmed();
}

}  // namespace

AjustesVerifactu lee_ajustes_verifactu() {
    AjustesVerifactu a;
    a.activo = ajuste("Activar") == QLatin1String("1");
    a.pre = ajuste("Pre") == QLatin1String("1");
    a.certificado = ajuste("Certificado");
    a.clave = LeerConfiguracion(QStringLiteral("VeriFactu"), QStringLiteral("ClaveCertificado"), QString());
    if (const int c = ajuste("EsperaConexion").toInt(); c > 0) a.espera_conexion = c;
    if (const int e = ajuste("EsperaRespuesta").toInt(); e > 0) a.espera_respuesta = e;
    a.descripcion = ajuste("DescripcionOperacion");
    return a;
}

}  // namespace tarnex
