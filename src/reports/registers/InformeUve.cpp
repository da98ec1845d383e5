/*
 * Reads and writes the report's settings key by key and uploads the two files the report produced.
 * Loading and saving use the same keys of SeccionUve, so a key renamed in one must be renamed in
 * the other; the password goes through the secret functions and not the plain ones. The upload
 * passes each numeric transfer state through linea_estado_uve, which makes the text that the
 * caller's callback receives.
 */
#include "reports/registers/InformeUve.h"

#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "core/services/EnvioFtp.h"

namespace tarnex::informes {

namespace {

const QString kInstalacion = QStringLiteral("Instalación");

// An absent key and an empty one look alike, so a field saved empty comes back as its default: an
// emptied server reads as the installation's.
QString lee(const QString& clave, const QString& defecto = {}) {
    const QString v = GetSetting(SeccionUve, clave);
    return v.isEmpty() ? defecto : v;
}

}  // namespace

QString servidor_uve_defecto() { return GetSetting(kInstalacion, QStringLiteral("ServidorFtpUve")).trimmed(); }

bool uve_permite_sin_cifrar() { return GetSetting(kInstalacion, QStringLiteral("FtpUveSinCifrar")) == QLatin1String("1"); }

AjustesUve lee_ajustes_uve() {
    AjustesUve a;
    a.ftp = lee(QStringLiteral("txtFtp"), servidor_uve_defecto());
    a.usuario = lee(QStringLiteral("txtUsuario"));
    a.clave = lee_secreto(SeccionUve, QStringLiteral("txtClave"));
    a.concesionario = lee(QStringLiteral("txtConcesionario"));
    a.proveedores = lee(QStringLiteral("txtCodigoProveedorMahou"));
    a.no_enviar = lee(QStringLiteral("chkNoEnviar"), QStringLiteral("0")) == QLatin1String("1");
    a.autosubida = lee(QStringLiteral("cmbAutosubida"), QStringLiteral("No"));
    a.serie = lee(QStringLiteral("txtSerieMahou"));
    return a;
}

void guarda_ajustes_uve(const AjustesUve& a) {
    SaveSetting(SeccionUve, QStringLiteral("txtFtp"), a.ftp);
    SaveSetting(SeccionUve, QStringLiteral("txtUsuario"), a.usuario);
    // An empty text still counts as a value and goes to guarda_secreto; just the missing value
    // skips the write.
    if (a.clave) guarda_secreto(SeccionUve, QStringLiteral("txtClave"), *a.clave);
    SaveSetting(SeccionUve, QStringLiteral("txtConcesionario"), a.concesionario);
    SaveSetting(SeccionUve, QStringLiteral("txtCodigoProveedorMahou"), a.proveedores);
    SaveSetting(SeccionUve, QStringLiteral("chkNoEnviar"), a.no_enviar ? QStringLiteral("1") : QStringLiteral("0"));
    SaveSetting(SeccionUve, QStringLiteral("cmbAutosubida"), a.autosubida);
    SaveSetting(SeccionUve, QStringLiteral("txtSerieMahou"), a.serie);
}

void renueva_clave_uve(const QString& usada) {
    renueva_secreto(SeccionUve, QStringLiteral("txtClave"), usada);
}

// 15 March gives 1 February to 31 March, and in January the start falls in December of the year
// before. Counting back from day 1 keeps addMonths from clipping the day to a shorter month.
std::pair<QDate, QDate> rango_uve(const QDate& hoy) {
    const QDate primero(hoy.year(), hoy.month(), 1);
    return {primero.addMonths(-1), QDate(hoy.year(), hoy.month(), hoy.daysInMonth())};
}

std::optional<QString> linea_estado_uve(int estado, const QString& texto, const QString& servidor) {
    switch (estado) {
    case 0: return QStringLiteral(" Nothing ");
    case FtpResolviendo: return QStringLiteral(" Resolviendo Host ");
    case FtpResuelto: return QStringLiteral(" Host Resuelto ");
    case FtpConectando: return QStringLiteral(" ..Conectando a: ") + servidor;
    case FtpConectado: return QStringLiteral(".. Conectado a ") + servidor;
    // No value, unlike an empty text, means no line at all: FtpRespuesta passes its text on even
    // when it is empty.
    case 5: case 6: case 7: case 8: return std::nullopt;
    case FtpDesconectando: return QStringLiteral(" ..Desconectando ");
    case FtpDesconectado: return QStringLiteral(" Estado : Desconectado");
    case FtpError: return QStringLiteral(" Error: ") + texto;
    case FtpRespuesta: return texto;
    default: return QStringLiteral(" Estado -> ") + QString::number(estado);
    }
}

bool sube_informe_uve(const DestinoFtp& destino, const FicherosCervecera& ficheros,
                      const std::function<void(const QString&, bool)>& linea, const std::function<bool()>& parar) {
    if (ficheros.ruta_ventas.isEmpty() || !ficheros.error.isEmpty()) return false;
    const std::pair<QString, QString> envios[] = {{ficheros.ruta_ventas, ficheros.nombre_ventas},
                                                  {ficheros.ruta_puntos, ficheros.nombre_puntos}};
    // Matched to `envios` by index, so both arrays must keep the same order.
    const QString rotulos[] = {QStringLiteral("Ventas"), QStringLiteral("TPV")};
    for (int i = 0; i < 2; ++i) {
        linea(QStringLiteral(" Subiendo archivo: ") + rotulos[i], false);
        // The lambda holds references to `destino` and `linea`, so it is valid only while this
        // function runs.
        const auto r = sube_fichero_ftp(destino, envios[i].first, envios[i].second, [&](int estado, const QString& t) {
            if (auto l = linea_estado_uve(estado, t, destino.servidor)) linea(*l, true);
        }, parar);
        if (!r.enviado) return false;
    }
    return true;
}

}  // namespace tarnex::informes
