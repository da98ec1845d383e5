/*
 * Turns an amount of money into Spanish words, and builds the caption that shows an amount in one
 * or two currencies. For the words, the amount is rounded and written as decimal text, and that
 * text, not the double, is cut into groups of three digits worded from the right; cents pass
 * through the same routine as whole units. The caption takes its currencies and their ratio from
 * the shared program state and its labels from the settings.
 */
#include "core/text/ImporteLetra.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/base/TiposValor.h"
#include "core/config/Configuracion.h"

#include <cmath>
#include <optional>

namespace tarnex {

namespace {

constexpr qint16 MonedaPesetas = 1;

// clang-format off
const char* const centenas_euros[10] = {
    "", "CIENTO ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ",
    "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS "};
const char* const centenas_pesetas[10] = {
    "", "CIENTO ", "DOSCIENTAS ", "TRESCIENTAS ", "CUATROCIENTAS ",
    "QUINIENTAS ", "SEISCIENTAS ", "SETECIENTAS ", "OCHOCIENTAS ", "NOVECIENTAS "};
const char* const decenas[10] = {"", "", "VEINTE", "TREINTA", "CUARENTA",
                                 "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
// Used when a unit follows: 20 is "VEINTE", but 23 is "VEINTI" + "TRES" and 31 is "TREINTA Y " +
// "UN".
const char* const decenas_enlace[10] = {
    "", "", "VEINTI", "TREINTA Y ", "CUARENTA Y ",
    "CINCUENTA Y ", "SESENTA Y ", "SETENTA Y ", "OCHENTA Y ", "NOVENTA Y "};
// From 16 to 19 only the stem is here and `unidades` completes it: 17 gives "DIECI" + "SIETE".
const char* const dieces[10] = {"DIEZ", "ONCE", "DOCE", "TRECE", "CATORCE",
                                "QUINCE", "DIECI", "DIECI", "DIECI", "DIECI"};
// Entry 1 is blank because its word depends on the currency and the group; letras_grupo chooses
// it.
const char* const unidades[10] = {"", "", "DOS", "TRES", "CUATRO",
                                  "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
// clang-format on

int cifra(QChar c) {
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

// Words of one group of three digits; `grupo` 1 units, 2 thousands, 3 millions, 4 thousands of
// millions.
QString letras_grupo(const QString& g, int grupo, qint16 moneda) {
    // `g` must hold three characters, leading zeros included, as `letras` cuts them.
    const int c = cifra(g[0]), d = cifra(g[1]), u = cifra(g[2]);
    QString r;
    if (c != 0) {
        // Only an exact 100 is "CIEN"; 105 reads "CIENTO CINCO".
        if (g == u"100")
            r += QLatin1String("CIEN");
        else
            r += QLatin1String(moneda == MonedaPesetas ? centenas_pesetas[c] : centenas_euros[c]);
    }
    if (d == 1)
        r += QLatin1String(dieces[u]);
    else if (d >= 2)
        r += QLatin1String(u == 0 ? decenas[d] : decenas_enlace[d]);
    if (u >= 2 && u <= 5) {
        // After a ten, `dieces` has already given the whole word: 12 is "DOCE", with no "DOS"
        // behind it.
        if (d != 1) r += QLatin1String(unidades[u]);
    } else if (u >= 6) {
        r += QLatin1String(unidades[u]);
    } else if (u == 1 && d != 1) {
        // A lone 1 in a thousands group adds nothing, so 1000 reads "MIL" and not "UN MIL", while
        // 21000 keeps its "UN": "VEINTIUN MIL".
        if (grupo == 1)
            r += QLatin1String(moneda == MonedaPesetas ? "UNA" : "UN");
        else if (grupo == 3 || !g.startsWith(u"00"))
            r += QLatin1String("UN");
    }
    return r;
}

// Words of a whole number given by its digits.
QString letras(const QString& digitos, qint16 moneda) {
    const qsizetype n = digitos.size();
    const int grupos = n <= 3 ? 1 : n <= 6 ? 2 : n <= 9 ? 3 : 4;
    // Padding to twelve digits lets each group be cut at a fixed place, whatever the length of the
    // number.
    const QString doce = (QStringLiteral("000000000000") + digitos).right(12);
    QString r;
    for (int k = 1; k <= grupos; ++k) {
        const QString g = doce.mid(12 - 3 * k, 3);
        // The scale word goes in first and the group's words are then put before it. For "1234",
        // group 1 gives "DOSCIENTOS TREINTA Y CUATRO", then " MIL " is put before it and group
        // "001" adds no words.
        if ((k == 2 || k == 4) && g != u"000") r.prepend(QLatin1String(" MIL "));
        // Written even for group "000": the third group is reached then only with thousands of
        // millions to its left, as in 2.000.000.000.
        if (k == 3) r.prepend(QLatin1String(g == u"001" ? " MILLON " : " MILLONES "));
        r.prepend(letras_grupo(g, k, moneda));
    }
    return r.isEmpty() ? QStringLiteral("CERO") : r;
}

std::optional<double> valor_numerico(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QString) return lee_numero(v.toString());
    if (!es_tipo_numerico(v.typeId())) return std::nullopt;
    const double d = v.toDouble();
    if (std::isfinite(d)) return d;
    return std::nullopt;
}

// A configured label is stored bare and gets its blank and closing parenthesis here; `defecto`
// must bring both already.
QString etiqueta_moneda(const QString& clave, const QString& defecto) {
    const QString texto = GetSetting(QStringLiteral("Opciones"), clave);
    return texto.isEmpty() ? defecto : u' ' + texto + u')';
}

}  // namespace

QString importe_en_letra(double importe, qint16 moneda, bool solo_letras) {
    if (!std::isfinite(importe)) return {};
    const double redondeado = redondea(importe, 2);
    // The sign is tested after rounding, so -0,001 gets no "MENOS". The recursion goes one level
    // deep, as the negated amount is positive.
    if (redondeado < 0)
        return QStringLiteral("MENOS ") + importe_en_letra(-redondeado, moneda, solo_letras);

    // The plain decimal text of the rounded amount: whole units, then at most two decimals.
    const QString texto = formatea(redondeado, std::nullopt, 0, false);
    const qsizetype coma = texto.indexOf(u',');
    const QString enteros = coma < 0 ? texto : texto.left(coma);
    // One decimal means tenths, so it is filled on the right: "5,5" gives "50" cents, not 5.
    const QString centimos = coma < 0 ? QString() : texto.mid(coma + 1).leftJustified(2, u'0');

    QString r = letras(enteros, moneda);
    if (solo_letras) return r;
    r += QLatin1String(moneda == MonedaPesetas ? " PESETAS" : " EUROS");
    if (!centimos.isEmpty() && centimos != u"00") {
        const QString cifras = centimos[0] == u'0' ? centimos.mid(1) : centimos;
        r += u' ' + letras(cifras, moneda) + QLatin1String(" CENTIMOS");
    }
    return r;
}

QString texto_importe_monedas(const QVariant& importe) {
    const EstadoPrograma& e = estado();
    if (!e.MonedaDual) return formatea(importe, e.MonedaPrincipal);
    const auto valor = valor_numerico(importe);
    // A zero ratio gives no caption, which also keeps the division below from having a zero
    // divisor.
    if (!valor || e.RelacionMonedas == 0) return {};
    // `RelacionMonedas` counts pesetas per euro, so it divides here and multiplies below: at
    // 166,386, 100 euros are 16.638,6 pesetas.
    if (e.MonedaPrincipal == MonedaPesetas) {
        return formatea(importe, formato::Pesetas) + QStringLiteral(" (") +
               formatea(*valor / e.RelacionMonedas, formato::Euros) +
               etiqueta_moneda(QStringLiteral("TextoMonedaPrincipal"), QStringLiteral(" euros)"));
    }
    return formatea(importe, formato::Euros) + QStringLiteral(" (") +
           formatea(*valor * e.RelacionMonedas, formato::Pesetas) +
           etiqueta_moneda(QStringLiteral("TextoMonedaSecundaria"), QStringLiteral(" pts.)"));
}

}  // namespace tarnex
