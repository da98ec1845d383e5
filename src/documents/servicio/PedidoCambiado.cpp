/*
 * Decides whether an order can still become a document and, when it can't, builds the message that
 * says why. It has two ways of judging: with nothing shown it weighs the quantities asked for
 * against what is pending now, otherwise it compares the lines by position with those shown. It
 * stops at the first difference, so the message names one line at most. It reads only its
 * arguments, so the caller must load `ahora` fresh.
 */
#include "documents/servicio/PedidoCambiado.h"

#include "core/text/Formato.h"

#include <algorithm>

namespace tarnex {

std::optional<QString> pedido_cambiado(const QString& nombre, const std::vector<LineaPedidoVista>& ahora,
                                       const std::vector<LineaPedidoVista>& mostrado,
                                       const QHash<QString, double>& pide_, const VerbosPedido& verbos,
                                       double (*redondea)(double)) {
    const QString pie = QStringLiteral("\nNo se ha generado ningún documento: cargue el pedido de nuevo para ver lo "
                                       "que queda pendiente.");
    const auto linea = [](const LineaPedidoVista& l, std::size_t i) {
        return QStringLiteral("la línea %1").arg(i + 1) +
               (l.articulo.isEmpty() ? QString() : QStringLiteral(" (") + l.articulo + QLatin1Char(')'));
    };
    if (mostrado.empty()) {
        // Nothing shown to compare with: no article goes past what is pending of it now.
        QHash<QString, double> pide = pide_, queda;
        // Pending is added up per article, since an order may repeat one: lines of 3 and 4 pending
        // allow 7 between them.
        for (const LineaPedidoVista& l : ahora) queda[l.articulo.toCaseFolded()] += l.pendiente;
        for (std::size_t i = 0; i < ahora.size(); ++i) {
            const QString k = ahora[i].articulo.toCaseFolded();
            if (k.isEmpty() || !pide.contains(k)) continue;
            // `take` removes the article, so its later lines are skipped and the total is judged
            // once, at its first line. A negative pending counts as 0.
            const double q = redondea(pide.take(k)), p = std::max(0.0, redondea(queda.value(k)));
            if (q <= p) continue;
            return nombre + QStringLiteral(": de ") + linea(ahora[i], i) +
                   QStringLiteral(" quedan %1 pendientes y se iban a %2 %3; otro puesto la ha %4 mientras tanto.")
                       .arg(formatea(p, formato::Cantidades), verbos.infinitivo, formatea(q, formato::Cantidades),
                            verbos.participio) +
                   pie;
        }
        return std::nullopt;
    }
    // The loop below indexes both lists with one position, so their sizes must match first.
    if (ahora.size() != mostrado.size())
        return nombre + QStringLiteral(" ha cambiado en otro puesto desde que se mostró.") + pie;
    for (std::size_t i = 0; i < mostrado.size(); ++i) {
        const LineaPedidoVista& a = ahora[i];
        const LineaPedidoVista& m = mostrado[i];
        if (a.articulo.compare(m.articulo, Qt::CaseInsensitive) != 0 || redondea(a.pedida) != redondea(m.pedida))
            return nombre + QStringLiteral(": otro puesto ha cambiado ") + linea(a, i) +
                   QStringLiteral(" desde que se mostró.") + pie;
        // Reached only when article and ordered quantity still match, so the difference is what
        // was served or received meanwhile.
        if (redondea(a.servida) != redondea(m.servida))
            return nombre + QStringLiteral(": otro puesto ha %1 ").arg(verbos.participio) + linea(a, i) +
                   QStringLiteral(" desde que se mostró; de %1 pedidas quedan %2 pendientes.")
                       .arg(formatea(a.pedida, formato::Cantidades), formatea(redondea(a.pendiente), formato::Cantidades)) +
                   pie;
    }
    return std::nullopt;
}

}  // namespace tarnex
