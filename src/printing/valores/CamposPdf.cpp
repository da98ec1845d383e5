/*
 * Puts a few rules in front of the shared header and footer fields and renames two line fields.
 * The header and footer functions return nullopt for a name they have no rule for, while a
 * TextoCampo with empty text is a final answer. Where a rule only adjusts a shared text, it is
 * fetched for Destino::Impresora and then passed through regla_ninguno. Cash and change are worked
 * out here from the header's columns and the document's total, and reach the other currency
 * through the text already formatted.
 */
#include "printing/valores/CamposPdf.h"

#include "core/text/FormatoImporte.h"
#include "core/data/TotalesDocumento.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "printing/valores/CamposCabecera.h"
#include "printing/valores/CamposPie.h"

#include <QLocale>

namespace tarnex::impresion {

namespace {

// The header and footer functions both consult this list, so a name added here changes both bands.
const QStringList& nombres_con_regla() {
    static const QStringList n = {"Nombre Caja",          "Nombre Empleado",
                                  "Nombre Tipo de Trabajo", "Nombre Representante",
                                  "Nombre Forma de Pago", "Razon Social Cliente",
                                  "Zona Cliente",         "Razon Social Proveedor"};
    return n;
}

int tipo_moneda(const QVariant& moneda) {
    return moneda.isNull() ? 0 : moneda.toInt();
}

// An amount as printed (`texto`) in the other currency, as the main currency decides, converted
// exactly.
QString en_otra_moneda(const QString& texto) {
    const EstadoPrograma& e = estado();
    // The conversion starts from the printed text, hence from the amount as already rounded; a
    // text that does not read as an amount counts as a default Importe.
    const Importe a = lee_importe(texto).value_or(Importe());
    // Without a positive rate there is nothing to convert with. The test is a negated "greater
    // than", so a NaN rate ends here too.
    if (!(e.RelacionMonedas > 0))
        return e.MonedaPrincipal == 1 ? QString() : formatea(Importe(), formato::Pesetas);
    if (e.MonedaPrincipal == 1) return formatea(importe_en_moneda(a, formato::Pesetas, formato::Euros), formato::Euros);
    return formatea(importe_en_moneda(a, formato::Euros, formato::Pesetas), formato::Pesetas);
}

}  // namespace

QString regla_ninguno(const QString& texto) {
    return texto == QStringLiteral("[Ninguno]") || texto == QStringLiteral("[Ninguna]") ? QString()
                                                                                      : texto;
}

std::optional<TextoCampo> texto_campo_cabecera_pdf(ContextoDocumento& ctx, const QString& campo) {
    if (campo == QStringLiteral("Hora")) {
        if (!ctx.encontrado() || !ctx.cabecera->tiene(campo)) return TextoCampo{};
        const QVariant v = ctx.cab(campo);
        // t starts out invalid and stays so when the value holds no readable time; the field is
        // then empty instead of showing midnight.
        QTime t;
        if (v.typeId() == QMetaType::QDateTime) t = v.toDateTime().time();
        else if (v.typeId() == QMetaType::QTime) t = v.toTime();
        else if (const auto f = lee_fecha_hora(v.toString()); f) t = f->hora;
        return TextoCampo{t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString()};
    }
    if (campo == QStringLiteral("Precio Hora")) {
        if (!ctx.encontrado() || !ctx.cabecera->tiene(campo)) return TextoCampo{};
        return TextoCampo{formatea(ctx.cab(campo), tipo_moneda(ctx.cab(QStringLiteral("Moneda"))))};
    }
    if (nombres_con_regla().contains(campo)) {
        auto t = texto_campo_cabecera(ctx, campo, Destino::Impresora);
        if (!t) return std::nullopt;
        t->texto = regla_ninguno(t->texto);
        return t;
    }
    return std::nullopt;
}

QString nombre_campo_linea_pdf(const QString& campo) {
    // Other names come back unchanged, so a line name can be passed through here whether or not it
    // is an alias.
    if (campo == QStringLiteral("Importe Base")) return QStringLiteral("Importe");
    if (campo == QStringLiteral("Precio Base")) return QStringLiteral("Precio");
    return campo;
}

std::optional<TextoCampo> texto_campo_pie_pdf(ContextoDocumento& ctx, const QString& campo) {
    const bool entrega = campo == QStringLiteral("Entrega"),
               entrega_euros = campo == QStringLiteral("Entrega Euros"),
               cambio = campo == QStringLiteral("Cambio"),
               cambio_euros = campo == QStringLiteral("Cambio Euros");
    if (entrega || entrega_euros || cambio || cambio_euros) {
        if (!ctx.encontrado() || !ctx.cabecera->tiene(QStringLiteral("Entrega")) ||
            ctx.cab(QStringLiteral("Entrega")).isNull())
            return TextoCampo{};
        const double dado = ctx.cab(QStringLiteral("Entrega")).toDouble();
        const int moneda = tipo_moneda(ctx.cab(QStringLiteral("Moneda")));
        if (entrega) return TextoCampo{formatea(dado, formato::TotalDocumento)};
        if (entrega_euros) return TextoCampo{en_otra_moneda(formatea(dado, moneda))};
        // Only the change depends on "Cuenta"; the two cash fields have been answered by now and
        // print without that column.
        if (!ctx.cabecera->tiene(QStringLiteral("Cuenta"))) return TextoCampo{};
        const double total = importe_documento(ctx.numero, ctx.fichero, QString(), QStringLiteral("Total"))
                                 .value_or(Importe())
                                 .a_doble();
        const double c = dado - total;
        // With 50 handed over and a total of 42.30 the change is 7.70; with 40 it would be -2.30
        // and becomes 0, as it does when "Cuenta" is true. The sign is read from the formatted
        // text, so it is that of the rounded figure.
        QString t = formatea(c, cambio ? formato::TotalDocumento : moneda);
        if (a_simple(t) < 0 || ctx.cab(QStringLiteral("Cuenta")).toBool())
            t = formatea(0.0, moneda);
        // Converted last, so a change brought to zero above is zero in the other currency as well.
        if (cambio_euros) t = en_otra_moneda(t);
        return TextoCampo{t};
    }
    if (campo == QStringLiteral("Nombre Empleado") || nombres_con_regla().contains(campo)) {
        auto t = texto_campo_cabecera(ctx, campo, Destino::Impresora);
        if (!t) return std::nullopt;
        // For this name the header text only settles that the field is known; the printed text is
        // the shared footer's.
        if (campo == QStringLiteral("Zona Cliente")) {
            // The footer prints no zone for a client without one.
            auto p = texto_campo_pie(ctx, campo);
            return TextoCampo{regla_ninguno(p.texto)};
        }
        t->texto = regla_ninguno(t->texto);
        return t;
    }
    return std::nullopt;
}

}  // namespace tarnex::impresion
