#pragma once

// The open company's «VeriFactu» settings: whether it declares to the AEAT, in which of its
// environments, with which client certificate, and the network waits.

#include <QString>

namespace tarnex {

struct AjustesVerifactu {
    bool activo = false;          // «Activar»
    bool pre = false;             // «Pre»: the AEAT's pre-production service
    QString certificado;          // «Certificado»: PKCS#12 file of the client certificate
    QString clave;                // «ClaveCertificado», decrypted
    int espera_conexion = 10;     // «EsperaConexion», seconds
    int espera_respuesta = 120;   // «EsperaRespuesta», seconds between two signs of life
    QString descripcion;          // «DescripcionOperacion»
};

AjustesVerifactu lee_ajustes_verifactu();

}  // namespace tarnex
