#pragma once

// The brewer's report window's settings (section "uve", per user), its default date range and the
// upload of the two files to the collection server, with the state lines the window shows.

#include "reports/registers/InformeCervecera.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace tarnex {
struct DestinoFtp;
}

namespace tarnex::informes {

inline const QString SeccionUve = QStringLiteral("uve");

struct AjustesUve {
    QString ftp;                   // empty: the installation's server
    QString usuario;
    std::optional<QString> clave;  // no value: the stored one cannot be decrypted
    QString concesionario;
    QString proveedores;
    bool no_enviar = false;
    QString autosubida = QStringLiteral("No");
    QString serie;
};

// Each key read with its default when absent or empty; a clear password stored earlier is read
// as it is.
AjustesUve lee_ajustes_uve();
// Every key written; the password encrypted. A password that could not be read and was not typed
// again is left as it was.
void guarda_ajustes_uve(const AjustesUve& a);
// The server accepted `usada`: a clear password stored earlier that equals it is stored encrypted.
void renueva_clave_uve(const QString& usada);

// The server of the installation ("ServidorFtpUve" of "Instalación"); the program has none built in.
QString servidor_uve_defecto();
// "FtpUveSinCifrar" of "Instalación" is "1": plain FTP is accepted where the server offers no TLS.
bool uve_permite_sin_cifrar();

// The first day of the month before `hoy` to the last day of `hoy`'s month.
std::pair<QDate, QDate> rango_uve(const QDate& hoy);

// The line a transfer state shows; none for the states that show nothing.
std::optional<QString> linea_estado_uve(int estado, const QString& texto, const QString& servidor);

// Uploads the sales lines file and then the points-of-sale file to the root folder of the account.
// `linea` gets the run's lines (`estado` false) and the transfer's state lines (`estado` true) in
// order. Nothing is sent when no file was written or the files stopped with an error; the
// points-of-sale file is not sent when the sales lines one failed. True when both arrived.
// `parar` ends the upload under way (sube_fichero_ftp) and sends nothing after it.
bool sube_informe_uve(const DestinoFtp& destino, const FicherosCervecera& ficheros,
                      const std::function<void(const QString& linea, bool estado)>& linea,
                      const std::function<bool()>& parar = {});

}  // namespace tarnex::informes
