/*
 * Tells delivery-note lines from ordinary ones by the article text, and takes the note's number
 * out of that text. The text helpers keep no state and read no data; the last function applies the
 * same test to a stored document's lines and stops at the first match.
 */
#include "documents/totales/LineasAlbaran.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"

#include <algorithm>

namespace tarnex {

QString tipo_linea(const QString& articulo) {
    return es_linea_albaran(articulo) ? QStringLiteral("albaran") : QStringLiteral("normal");
}

bool es_linea_albaran(const QVariant& articulo) {
    if (!articulo.isValid() || articulo.isNull()) return false;
    const QString t = articulo.toString();
    if (t.size() < 6) return false;
    const QStringView inicio = QStringView(t).left(6);
    return inicio == QLatin1String("Albara") || inicio == QLatin1String("ALBARA");
}

qint32 numero_de_linea_albaran(const QString& articulo) {
    // Seven characters hold the prefix and one more, so reading position 6 here and below stays in
    // range. The prefix itself is not tested.
    if (articulo.size() < 7) return 0;
    // "ALBARAN" and the digits, as the invoices of notes write them, read in place: an invoice's
    // total takes every line's number.
    const QStringView cifras = QStringView(articulo).mid(articulo.at(6).isDigit() ? 6 : 7);
    // Nine digits at most stay below 1,000,000,000, which fits 32 bits. "ALBARA45" starts at
    // position 6 and gives 45; "ALBARAN123" starts at 7 and gives 123.
    if (!cifras.isEmpty() && cifras.size() <= 9 &&
        std::all_of(cifras.begin(), cifras.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        qint32 n = 0;
        for (QChar c : cifras) n = n * 10 + (c.unicode() - u'0');
        return n;
    }
    // Longer numbers, and text with anything but digits, go to a_largo from the same starting
    // position.
    const QString resto = articulo.mid(6);
    if (resto.at(0).isDigit()) return a_largo(resto);
    return a_largo(articulo.mid(7));
}

bool factura_con_albaranes(const QString& tabla_lineas, qint32 numero) {
    bool hay = false;
    try {
        BaseDatos& bd = base_datos_empresa();
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Articulo] FROM %1 WHERE [Numero] = ? "
                                                  "ORDER BY [Linea]")
                                       .arg(cita_identificador(tabla_lineas)),
                                   TipoRecordset::Dinamico, {numero});
        while (!rs->Eof()) {
            if (es_linea_albaran(rs->valor(0).toString())) {
                hay = true;
                break;
            }
            rs->MoveNext();
        }
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    return hay;
}

}  // namespace tarnex
