#pragma once

// The company's section «VeriFactu»: whether its invoices are declared to the AEAT, to which of
// its services, with which certificate, how long its waits are and the text of an operation that
// the invoice does not describe. One company declares to one agency: TicketBAI and VERI*FACTU are
// never both on.

#include <QString>

namespace tarnex {

struct AjustesVerifactu {
    bool activo;            // «Activar» = "1"
    bool pre;               // «Pre» = "1": the AEAT's pre-production service
    QString certificado;    // «Certificado»: path of the company's certificate
    QString clave;          // «ClaveCertificado», kept encrypted per user as TicketBAI's
    int espera_conexion;    // «EsperaConexion», seconds
    int espera_respuesta;   // «EsperaRespuesta», seconds
    QString descripcion;    // «DescripcionOperacion»
};

// The open company's.
AjustesVerifactu lee_ajustes_verifactu();
// The open company declares to VERI*FACTU: «Activar» is "1", or its issuer's chain holds records of
// this year (the chain store beside the company files, or the file's own) and the company did not
// leave VERI*FACTU this year: a file from before the switch keeps declaring.
bool verifactu_activo();
// The second half of that: declaring for the year left the company with its chain.
bool verifactu_declarado_por_su_cadena();
// At the opening of a file whose «Activar» is not "1" while its chain keeps it declaring: «Activar»,
// and the section's settings this installation last read for the company's NIF (the certificate,
// the environment, the waits), written back into it. What the user is told; empty when nothing was.
QString restablece_ajustes_verifactu();

// The text of an operation when neither the invoice nor the company says one.
QString descripcion_operacion_predeterminada();

// Why the open company cannot start declaring to VERI*FACTU now (TicketBAI is on, its NIF is
// missing or its check letter is wrong), in the program's words; empty when it can.
QString rechazo_activacion_verifactu();
// Why TicketBAI cannot be switched on while VERI*FACTU is; empty when it can.
QString rechazo_activacion_tbai();
// The warning shown on activation: a firm that keeps its books by SII is outside VERI*FACTU.
QString aviso_activacion_verifactu();

// Whether a Spanish NIF (9 characters, upper case) carries its check character: a person's
// (8 digits and a letter), a foreigner's (X, Y or Z, 7 digits and a letter) or an entity's (a
// letter, 7 digits and a check digit or letter).
bool nif_correcto(const QString& nif);

// Stores «Activar» after the checks above; false (nothing stored) with the reason in `motivo`.
bool activa_verifactu(bool activar, QString* motivo = nullptr);

// Why a certificate cannot serve VERI*FACTU (no file, a file that cannot be read or is no
// PKCS#12 certificate, a password that does not open it), in the program's words; empty when it
// opens with that password.
QString comprueba_certificado_verifactu(const QString& fichero, const QString& clave);

// Switches VERI*FACTU on with the company's certificate: the checks of `activa_verifactu`, then
// the certificate opened with its password, then the certificate, its password and «Activar»
// stored together. False, and nothing stored, with the reason in `motivo`.
bool activa_verifactu_con_certificado(const QString& fichero, const QString& clave, QString* motivo = nullptr);

// What the user is told before switching it on: the choice holds for the natural year of `ano`.
QString aviso_ano_verifactu(int ano);

}  // namespace tarnex
