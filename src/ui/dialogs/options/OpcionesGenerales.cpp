/*
 * Loads, checks and saves the general options, driven by two tables: one of check boxes, each with
 * its own section, and one of texts. Values are held in maps by setting key, so a row added to a
 * table is loaded and saved without further code here. Saving also updates the program state, so
 * the new copy count and batch question apply at once.
 */
#include "ui/dialogs/options/OpcionesGenerales.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "ui/dialogs/options/ClavesOpciones.h"

namespace tarnex::opciones {

namespace {

const QString NumCopias = QStringLiteral("num_copias_automaticas");
const QString SigausValor = QStringLiteral("SigausValor");

bool es_recuento_copias(const QString& clave) {
    return clave == QLatin1String("txtNFactura") || clave == QLatin1String("txtNAlbaran") ||
           clave == QLatin1String("txtNOtros");
}

}  // namespace

// Empty gives 5 and "07" gives 7, while "0", "100" and "abc" give nothing.
std::optional<int> numero_copias(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 5;
    // Needed before toInt, which would accept a sign: "+5" and "-3" stop here, as do digits of
    // other scripts.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > 99) return std::nullopt;
    return n;
}

ValoresGenerales carga_generales() {
    ValoresGenerales v;
    for (const Casilla& c : casillas_generales()) {
        const QString clave = QString::fromUtf8(c.clave);
        v.casillas[clave] = valor_casilla(GetSetting(QString::fromUtf8(c.seccion), clave), c.defecto);
    }
    for (const Texto& t : textos_generales()) {
        const QString clave = QString::fromUtf8(t.clave);
        QString valor = GetSetting(SeccionOpciones, clave);
        if (valor.isEmpty()) {
            valor = QString::fromUtf8(t.defecto);
        } else if (clave == NumCopias) {
            // Shown as its whole number: 07 shows 7.
            bool ok = false;
            // A stored text that is not a number is shown unchanged, so comprueba_generales can
            // still report it.
            const int n = valor.trimmed().toInt(&ok);
            if (ok) valor = QString::number(n);
        }
        v.textos[clave] = valor;
    }
    return v;
}

std::optional<QString> comprueba_generales(const ValoresGenerales& v) {
    // The only text with a check; the others are saved as typed.
    if (!numero_copias(v.textos.value(NumCopias)))
        return QStringLiteral(
            "El número de copias de seguridad debe ser un número entero entre 1 y 99.");
    return std::nullopt;
}

void guarda_generales(const ValoresGenerales& v) {
    for (const Casilla& c : casillas_generales()) {
        const QString clave = QString::fromUtf8(c.clave);
        // A box missing from the map reads as false and is stored as no, so the map should hold
        // every key that carga_generales put in it.
        SaveSetting(QString::fromUtf8(c.seccion), clave, v.casillas.value(clave) ? Si : No);
    }
    // Nothing reads it, but it has always been written beside its twin.
    SaveSetting(SeccionOpciones, QStringLiteral("ModificarFacturas"),
                v.casillas.value(QStringLiteral("ModificarFacturasAlbaranes")) ? Si : No);

    for (const Texto& t : textos_generales()) {
        const QString clave = QString::fromUtf8(t.clave);
        const QString texto = v.textos.value(clave);
        // The copy counts keep an empty box empty: the print selection then proposes its own.
        if (es_recuento_copias(clave))
            SaveSetting(SeccionOpciones, clave, texto);
        else
            SaveSetting(SeccionOpciones, clave,
                        texto.isEmpty() ? QString::fromUtf8(t.defecto) : texto);
    }

    auto& e = estado();
    // The fallback covers a save made without the check; valid counts end at 99, so the narrowing
    // loses nothing.
    e.NumeroCopias = static_cast<qint16>(numero_copias(v.textos.value(NumCopias)).value_or(5));
    e.PedirLote = v.casillas.value(QStringLiteral("PreguntarLote"));
}

}  // namespace tarnex::opciones
