/*
 * Decides whether the company declares to VERI*FACTU, reads and writes the settings for it, and
 * checks the NIF and the certificate before switching on. The service counts as active by its
 * setting or, failing that, by the records its chain holds for the current year, unless the
 * company opted out for that year. The settings live in the company file, and a copy kept per NIF
 * by this installation lets an older file be completed. Reading the settings refreshes that copy,
 * so lee_ajustes_verifactu also writes.
 */
#include "fiscal/verifactu/AjustesVerifactu.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/LibroSalidas.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "schema/AjustesTbai.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/err.h>
#include <openssl/pkcs12.h>

namespace tarnex {

namespace {

const QString Seccion = QStringLiteral("VeriFactu");

// Surrounding spaces are dropped, so the password is not read through here: a space may be part of
// it.
QString ajuste(const QString& llave, const QString& defecto = {}) {
    return LeerConfiguracion(Seccion, llave, defecto).trimmed();
}

int segundos(const QString& llave, int defecto) {
    // toInt gives 0 for missing or non-numeric text, so "", "abc" and "-5" all end in the default.
    const int v = ajuste(llave).toInt();
    return v > 0 ? v : defecto;
}

// The NIF is a key in the ledger and in the remembered settings, so its spellings must come out
// alike: "12345678-z" gives "12345678Z". Without a company row the result is empty, and callers
// test for that.
QString nif_empresa() {
    auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT NIF FROM [Datos Empresa]"));
    if (rs->Eof()) return {};
    QString n = rs->valor(0).toString();
    return n.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).trimmed().toUpper();
}

}  // namespace

// Expects the form nif_empresa returns: nine characters, upper case, no separators. Personal
// numbers are checked by remainder, the rest by a digit sum.
bool nif_correcto(const QString& nif) {
    static const QString Letras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    if (nif.size() != 9) return false;
    auto digitos = [&](int desde, int hasta) {
        for (int i = desde; i < hasta; ++i)
            if (!nif[i].isDigit()) return false;
        return true;
    };
    const QChar primera = nif[0];
    const QChar ultima = nif[8];
    if (primera.isDigit() || QStringLiteral("XYZ").contains(primera)) {
        if (!digitos(1, 8)) return false;
        QString numero = nif.left(8);
        // X, Y and Z stand for 0, 1 and 2 as the leading digit, so X1234567 is checked as
        // 01234567.
        if (!primera.isDigit()) numero[0] = QChar(static_cast<char16_t>(u'0' + QStringLiteral("XYZ").indexOf(primera)));
        // The remainder by 23 picks the letter: 12345678 leaves 14, and position 14 counted from 0
        // is Z.
        return ultima == Letras[numero.toLongLong() % 23];
    }
    if (!QStringLiteral("ABCDEFGHJKLMNPQRSUVW").contains(primera) || !digitos(1, 8)) return false;
    int suma = 0;
    // Digits in odd positions are doubled and the digits of the double added. For 1234567 they
    // give 2, 6, 1 and 5, which is 14; the even ones add 2, 4 and 6, for a total of 26.
    for (int i = 1; i <= 7; ++i) {
        const int d = nif[i].digitValue();
        if (i % 2 == 1) {
            const int doble = 2 * d;
            suma += doble / 10 + doble % 10;
        } else {
            suma += d;
        }
    }
    // A total of 26 gives 4, so the control is the digit 4 or the letter D. The outer remainder
    // turns 10 into 0 when the total is a multiple of ten.
    const int control = (10 - suma % 10) % 10;
    const QChar digito(static_cast<char16_t>(u'0' + control));
    const QChar letra = QStringLiteral("JABCDEFGHI")[control];
    // The first letter settles which form of the control is valid: these take the digit, the next
    // group the letter, and the remaining ones either.
    if (QStringLiteral("ABEH").contains(primera)) return ultima == digito;
    if (QStringLiteral("KPQSNW").contains(primera)) return ultima == letra;
    return ultima == digito || ultima == letra;
}

namespace {

// The company's section as this installation last read it switched on, by its NIF: what a file
// from before the switch lacks. Its password stays in the user's secrets, kept under the NIF.
const char* const Recordadas[] = {"Pre", "Certificado", "EsperaConexion", "EsperaRespuesta", "DescripcionOperacion"};

// The NIF in the key keeps companies on the same installation apart, as in
// "Empresa_12345678Z_Pre".
QString llave_recordada(const QString& nif, const char* llave) {
    return QStringLiteral("Empresa_") + nif + QLatin1Char('_') + QString::fromLatin1(llave);
}

void recuerda_seccion() {
    const QString nif = nif_empresa();
    if (nif.isEmpty()) return;
    for (const char* k : Recordadas) {
        const QString v = ajuste(QString::fromLatin1(k));
        // Empty values are skipped so that they do not wipe what was remembered, and equal ones
        // because there is nothing to write.
        if (v.isEmpty() || GetSetting(Seccion, llave_recordada(nif, k)) == v) continue;
        SaveSetting(Seccion, llave_recordada(nif, k), v);
    }
}

}  // namespace

// Returns the notice for the user, or an empty string when the file needed nothing: either it is
// switched on already or the chain does not show the company as declaring.
QString restablece_ajustes_verifactu() {
    if (ajuste(QStringLiteral("Activar")) == QLatin1String("1") || !verifactu_declarado_por_su_cadena()) return {};
    const QString nif = nif_empresa();
    BaseDatos& bd = base_datos_empresa();
    // One transaction covers the settings, the password row and the switch, so the file is not
    // left switched on with half of its section.
    Transaccion t(bd);
    for (const char* k : Recordadas) {
        const QString llave = QString::fromLatin1(k);
        const QString v = GetSetting(Seccion, llave_recordada(nif, k)).trimmed();
        // A value the file already has wins over the remembered one.
        if (!v.isEmpty() && ajuste(llave).isEmpty()) GuardarConfiguracion(Seccion, llave, v);
    }
    // The password's row, empty as every secret's is: the value is the user's, kept under the NIF.
    if (!existe_configuracion(Seccion, QStringLiteral("ClaveCertificado")))
        bd.Execute(QStringLiteral("INSERT INTO [Configuraciones] ([Seccion], [llave], [valor], [Grupo]) VALUES (?, ?, '', ?)"),
                   {Seccion.toUpper(), QStringLiteral("CLAVECERTIFICADO"), QStringLiteral("General")});
    GuardarConfiguracion(Seccion, QStringLiteral("Activar"), QStringLiteral("1"));
    t.confirma();
    // The certificate is read again after the restore, so the extra sentence appears only when
    // neither the file nor the remembered copy supplied one.
    return QStringLiteral("Este fichero de la empresa es de antes de que activara VERI*FACTU, pero la empresa ya ha "
                          "declarado a la AEAT facturas de %1: VERI*FACTU sigue activado en él, y cada factura que emita "
                          "lleva su registro y su código QR.%2")
        .arg(hoy().year())
        .arg(ajuste(QStringLiteral("Certificado")).isEmpty()
                 ? QStringLiteral(" Falta el certificado de cliente: indíquelo en «Activar VERI*FACTU» para que los "
                                  "registros se envíen.")
                 : QString());
}

AjustesVerifactu lee_ajustes_verifactu() {
    AjustesVerifactu a{};
    try {
        // Tests the setting itself and not verifactu_activo: a file that is active only through
        // its chain may lack the section, and is not the one to learn from.
        if (ajuste(QStringLiteral("Activar")) == QLatin1String("1")) recuerda_seccion();
    } catch (const std::exception&) {
        // Remembered at the next reading.
    }
    a.activo = verifactu_activo();
    a.pre = ajuste(QStringLiteral("Pre")) == QLatin1String("1");
    a.certificado = ajuste(QStringLiteral("Certificado"));
    try {
        // If the password cannot be read, clave stays empty and the other settings are still
        // returned.
        a.clave = LeerConfiguracion(Seccion, QStringLiteral("ClaveCertificado"), QString());
    } catch (const std::exception&) {
        // Kept for another user or another computer: it cannot be read here.
    }
    a.espera_conexion = segundos(QStringLiteral("EsperaConexion"), 10);
    a.espera_respuesta = segundos(QStringLiteral("EsperaRespuesta"), 120);
    a.descripcion = ajuste(QStringLiteral("DescripcionOperacion"));
    return a;
}

namespace {

// The company's choice to leave VERI*FACTU for the year, kept in the folder's ledger and in the
// company file itself («DesactivadoAno»): a file without the setting (the ledger remembers it) and
// a folder whose ledger is lost or made again (the file remembers it) both keep it, so the chain's
// records of the year never make the company declare again against it.
bool desactivada_este_ano(const QString& nif) {
    const int ano = hoy().year();
    // The mark holds a year, not a yes or no, so it lapses by itself: one made for 2030 has no
    // effect in 2031.
    if (ajuste(QStringLiteral("DesactivadoAno")).toInt() == ano) return true;
    // Stays false unless the ledger is read and has a row for this issuer and year.
    bool r = false;
    lee_libro(base_datos_empresa(), [&](BaseDatos& bd, const QString& p) {
        r = !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1Elecciones WHERE Emisor = ? AND Anio = ?").arg(p), {nif, ano}).isNull();
    });
    return r;
}

// In the caller's transaction of the open company.
void anota_eleccion(const QString& nif, bool activar) {
    if (nif.isEmpty()) return;
    BaseDatos& bd = base_datos_empresa();
    const int ano = hoy().year();
    // Switching on clears the mark; switching off writes the current year into it.
    GuardarConfiguracion(Seccion, QStringLiteral("DesactivadoAno"), activar ? QString() : QString::number(ano));
    Libro libro(bd, false);
    // Without a ledger in use, the mark in the company file alone carries the choice.
    if (!libro.activo()) return;
    if (activar) {
        bd.Execute(QStringLiteral("DELETE FROM libro.Elecciones WHERE Emisor = ? AND Anio = ?"), {nif, ano});
        return;
    }
    const qint64 sec = libro.secuencia();
    // Replacing lets the company switch off again in a year for which the ledger already has its
    // row.
    bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Elecciones (Emisor, Anio, Fecha, Instalacion, Identidad, Encarnacion, "
                              "Secuencia) VALUES (?, ?, ?, (SELECT Valor FROM libro.Libro WHERE Clave = 'instalacion'), ?, ?, ?)"),
               {nif, ano, ahora(), libro.fichero().identidad, libro.fichero().encarnacion, sec});
}

// Whether the issuer's chain holds records of this year: the folder's ledger (every record the
// folder made, whichever file made it), through its index by issuer and year, or the company
// file's own records, each chain's last one through the chain's index.
bool cadena_con_registros_del_ano(const QString& nif) {
    const int ano = hoy().year();
    bool r = false;
    BaseDatos& bd = base_datos_empresa();
    lee_libro(bd, [&](BaseDatos& b, const QString& p) {
        r = !b.valor_consulta(QStringLiteral("SELECT 1 FROM %1Registros WHERE Agencia = ? AND Emisor = ? AND Anio = ? LIMIT 1").arg(p),
                              {QString::fromLatin1(AgenciaVerifactu), nif, ano})
                 .isNull();
    });
    // A hit in the ledger spares the search through the company file.
    if (r) return true;
    try {
        // The table may not exist in this company file, and that simply means no records of its
        // own.
        if (!bd.existe_tabla(QStringLiteral("Registros VeriFactu"))) return false;
        const QString anio = QString::number(ano);
        for (const QString& cadena : cadenas_de_registros(bd, QStringLiteral("[Registros VeriFactu]"))) {
            // The chain's name begins with the issuer up to the first bar, so chains of another
            // NIF are passed over.
            if (cadena.section(QLatin1Char('|'), 0, 0) != nif) continue;
            // The last record is enough: records are added in order, so if it is from an earlier
            // year the ones before it are too.
            const QString generado =
                bd.valor_consulta(QStringLiteral("SELECT FechaHoraHusoGenRegistro FROM [Registros VeriFactu] WHERE Cadena = ? "
                                                 "ORDER BY Orden DESC LIMIT 1"),
                                  {cadena})
                    .toString();
            // The timestamp begins with the year, so its first four characters are compared as
            // text: "2030-01-15T10:00:00" gives "2030".
            if (generado.left(4) == anio) return true;
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// TicketBAI is ruled out first, because a company declares to one agency only. The opt-out is
// looked at before the chain, so the year's records do not override it.
bool verifactu_declarado_por_su_cadena() {
    if (tbai_activo()) return false;
    const QString nif = nif_empresa();
    if (nif.isEmpty()) return false;
    return !desactivada_este_ano(nif) && cadena_con_registros_del_ano(nif);
}

bool verifactu_activo() {
    if (ajuste(QStringLiteral("Activar")) == QLatin1String("1")) return true;
    // Declaring for the year left the company with its first record: a file from before the
    // switch (restored, moved, put back) does not take it back.
    try {
        return verifactu_declarado_por_su_cadena();
    } catch (const std::exception&) {
        // A failed read counts as not declared, so callers get an answer and not an exception.
        return false;
    }
}

QString descripcion_operacion_predeterminada() { return QStringLiteral("Venta de bienes y prestación de servicios"); }

// Returns the reason for refusing, or an empty string when the company may switch on. The missing
// NIF is tested before the wrong one so that each gets its own message.
QString rechazo_activacion_verifactu() {
    if (tbai_activo())
        return QStringLiteral("No se puede activar VERI*FACTU: la empresa envía sus facturas a TicketBAI. Una empresa "
                              "declara sus facturas a una sola Hacienda: desactive antes TicketBAI.");
    const QString nif = nif_empresa();
    if (nif.isEmpty())
        return QStringLiteral("No se puede activar VERI*FACTU: la empresa no tiene NIF. Indíquelo en los datos de la "
                              "empresa.");
    if (!nif_correcto(nif))
        return QStringLiteral("No se puede activar VERI*FACTU: el NIF de la empresa (%1) no es correcto (su letra de "
                              "control no corresponde). Corríjalo en los datos de la empresa.")
            .arg(nif);
    return {};
}

QString rechazo_activacion_tbai() {
    // Asks for the effective state, so a company held in VERI*FACTU only by its chain is refused
    // as well.
    if (!verifactu_activo()) return {};
    return QStringLiteral("No se puede activar TicketBAI: la empresa declara sus facturas a VERI*FACTU (AEAT). Una "
                          "empresa declara sus facturas a una sola Hacienda: desactive antes VERI*FACTU.");
}

QString aviso_activacion_verifactu() {
    return QStringLiteral("Las empresas que llevan sus libros de IVA por el Suministro Inmediato de Información (SII) "
                          "quedan fuera de VERI*FACTU: si la empresa está en el SII, no active VERI*FACTU.");
}

// Returns an empty string when the file opens with this password and holds both certificate and
// private key; otherwise the message to show. Nothing is stored.
QString comprueba_certificado_verifactu(const QString& fichero, const QString& clave) {
    const QString f = fichero.trimmed();
    if (f.isEmpty())
        return QStringLiteral("Falta el certificado de la empresa (fichero pfx o p12): sin él no se puede enviar nada a "
                              "la AEAT.");
    QFile fi(f);
    if (!fi.open(QIODevice::ReadOnly))
        return QStringLiteral("No se puede leer el certificado «%1»: compruebe que el fichero existe.").arg(f);
    const QByteArray datos = fi.readAll();
    // The memory BIO reads straight from datos without copying it, so the array has to outlive the
    // BIO.
    BIO* bio = BIO_new_mem_buf(datos.constData(), static_cast<int>(datos.size()));
    PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
    BIO_free(bio);
    if (!p12) {
        // OpenSSL keeps failures in a queue per thread; left there, they could surface as the
        // error of some later, unrelated call.
        ERR_clear_error();
        return QStringLiteral("El fichero «%1» no es un certificado pfx o p12.").arg(QFileInfo(f).fileName());
    }
    EVP_PKEY* privada = nullptr;
    X509* cert = nullptr;
    const QByteArray c = clave.toUtf8();
    // Both parts are required, since a certificate without its private key cannot identify the
    // client in a connection. The objects are freed at once because only the outcome matters, and
    // the free calls accept null after a failed parse.
    const bool abre = PKCS12_parse(p12, c.constData(), &privada, &cert, nullptr) == 1 && cert && privada;
    PKCS12_free(p12);
    EVP_PKEY_free(privada);
    X509_free(cert);
    ERR_clear_error();
    // The password stays on the computer where it was typed: a file from another one comes without it.
    if (!abre && clave.isEmpty())
        return QStringLiteral("Este equipo no tiene la contraseña del certificado «%1» (la contraseña no viaja con la "
                              "empresa): escríbala en «Configuración Factura Electronica».")
            .arg(QFileInfo(f).fileName());
    if (!abre)
        return QStringLiteral("La contraseña no abre el certificado «%1» (o no lleva su clave privada): escríbala de "
                              "nuevo.")
            .arg(QFileInfo(f).fileName());
    return {};
}

// Checks everything before the transaction opens, so a refusal leaves the settings as they were.
// The caller may pass a null motivo when it does not need the reason.
bool activa_verifactu_con_certificado(const QString& fichero, const QString& clave, QString* motivo) {
    QString r = rechazo_activacion_verifactu();
    if (r.isEmpty()) r = comprueba_certificado_verifactu(fichero, clave);
    if (!r.isEmpty()) {
        if (motivo) *motivo = r;
        return false;
    }
    Transaccion t(base_datos_empresa());
    // The path is stored trimmed, as it was tested, and the password exactly as given.
    GuardarConfiguracion(Seccion, QStringLiteral("Certificado"), fichero.trimmed());
    GuardarConfiguracion(Seccion, QStringLiteral("ClaveCertificado"), clave);
    GuardarConfiguracion(Seccion, QStringLiteral("Activar"), QStringLiteral("1"));
    // Clears any opt-out made earlier this year, in the same transaction as the switch.
    anota_eleccion(nif_empresa(), true);
    t.confirma();
    return true;
}

QString aviso_ano_verifactu(int ano) {
    return QStringLiteral("Una vez activado, VERI*FACTU vale para todo el año natural %1: la AEAT no admite dejarlo "
                          "antes del 31 de diciembre. Cada factura emitida se enviará a la AEAT al momento.")
        .arg(ano);
}

// Only switching on can be refused. The certificate is not checked here, unlike in
// activa_verifactu_con_certificado.
bool activa_verifactu(bool activar, QString* motivo) {
    if (activar) {
        const QString r = rechazo_activacion_verifactu();
        if (!r.isEmpty()) {
            if (motivo) *motivo = r;
            return false;
        }
    }
    Transaccion t(base_datos_empresa());
    GuardarConfiguracion(Seccion, QStringLiteral("Activar"), activar ? QStringLiteral("1") : QStringLiteral("0"));
    // The switch alone would not turn it off: with records of this year in the chain,
    // verifactu_activo would still answer true. The noted choice is what stops that, so both are
    // written together.
    anota_eleccion(nif_empresa(), activar);
    t.confirma();
    return true;
}

}  // namespace tarnex
