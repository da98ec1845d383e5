#include "core/text/ComprobacionesIdentidad.h"

#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"

#include <array>

namespace tarnex {

namespace {

constexpr char LetrasNif[] = "TRWAGMYFPDXBNJZSQVHLCKE";

// Provinces by the first two digits of the postal code, 01 to 50, written as users know them.
// clang-format off
const std::array<const char*, 50> Provincias = {
    "Alava", "Albacete", "Alicante", "Almeria", "Avila",
    "Badajoz", "Baleares", "Barcelona", "Burgos", "Cáceres",
    "Cadiz", "Castellón", "Ciudad Real", "Córdoba", "A Coruña",
    "Cuenca", "Girona", "Granada", "Guadalajara", "Guipuzcoa",
    "Huelva", "Huesca", "Jaen", "León", "Lleida",
    "La Rioja", "Lugo", "Madrid", "Málaga", "Murcia",
    "Navarra", "Ourense", "Asturias", "Palencia", "Las Palmas",
    "Pontevedra", "Salamanca", "Santa Cruz de Tenerife", "Cantabria", "Segovia",
    "Sevilla", "Soria", "Tarragona", "Teruel", "Toledo",
    "Valencia", "Valladolid", "Vizcaya", "Zamora", "Zaragoza"};
// clang-format on

bool es_cifra(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool solo_cifras(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!es_cifra(c)) return false;
    return true;
}

// One control digit: digit × weight from the rightmost character leftwards.
int digito(const QString& texto, std::initializer_list<int> pesos) {
    int suma = 0;
    qsizetype i = texto.size() - 1;
    for (int peso : pesos) {
        if (i >= 0 && es_cifra(texto.at(i))) suma += (texto.at(i).unicode() - '0') * peso;
        --i;
    }
    const int d = 11 - suma % 11;
    return d > 9 ? 1 - d % 10 : d;
}

}  // namespace

QString digitos_control(const QString& banco_sucursal, const QString& cuenta) {
    const int primero = digito(banco_sucursal, {6, 3, 7, 9, 10, 5, 8, 4});
    const int segundo = digito(cuenta, {6, 3, 7, 9, 10, 5, 8, 4, 2, 1});
    return QStringLiteral("%1").arg(primero * 10 + segundo, 2, 10, QLatin1Char('0'));
}

bool letra_nif_correcta(const QString& texto) {
    if (texto.isEmpty() || !es_cifra(texto.front())) return true;
    // A text that ends in a digit has no letter and is never valid.
    if (es_cifra(texto.back())) return false;
    // What is not a plain number counts as 0, and the comparison then refuses it.
    const QString numero = texto.left(texto.size() - 1);
    qlonglong n = 0;
    if (solo_cifras(numero) && numero.size() <= 18) n = numero.toLongLong();
    const QString esperado =
        QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + QLatin1Char(LetrasNif[n % 23]);
    return texto == esperado;
}

CampoRevisadoDc revisa_digito_control(const QString& tecleado, const QString& banco_sucursal,
                                      const QString& cuenta) {
    const QString calculado = digitos_control(banco_sucursal, cuenta);
    const bool comprobar = GetSetting(QStringLiteral("Opciones"), QStringLiteral("ComprobarDC")) ==
                           QLatin1String("Si");
    // Digits are filled in only where none were typed: replacing typed digits would make the
    // account one that nobody gave.
    if (!comprobar && tecleado.trimmed().isEmpty()) return {calculado, true};
    return {tecleado, tecleado == calculado};
}

QString provincia_de_codigo(const QString& codigo_postal) {
    QString cifras = codigo_postal.trimmed();
    if (!solo_cifras(cifras)) return {};
    // The number written with at least five digits: leading zeros of the text do not count.
    while (cifras.size() > 1 && cifras.front() == QLatin1Char('0')) cifras.remove(0, 1);
    cifras = cifras.rightJustified(5, QLatin1Char('0'));
    const int prefijo = cifras.left(2).toInt();
    if (prefijo < 1 || prefijo > 50) return {};
    return QString::fromUtf8(Provincias[prefijo - 1]);
}

}  // namespace tarnex
