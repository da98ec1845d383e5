/*
 * Yields the texts of the three tax QR items, all resting on one address, so the two captions
 * vanish along with it.
 */
#include "printing/valores/CamposVerifactu.h"

#include "printing/formatos/FormatosDocumentos.h"

namespace tarnex::impresion {

QString url_qr_documento(const ContextoDocumento& ctx) {
    if (ctx.prueba) return UrlQrVerifactuPrueba;
    if (!ctx.encontrado()) return {};
    return ctx.cab(QStringLiteral("QrVerifactu")).toString().trimmed();
}

std::optional<QString> texto_campo_verifactu(const ContextoDocumento& ctx, const QString& campo) {
    if (campo != formatos::UrlQrVerifactu && campo != formatos::TextoQrTributario &&
        campo != formatos::TextoVerifactu)
        return std::nullopt;
    // A later page takes the same way out as a document without address: the name is recognised,
    // so the text is empty rather than nullopt.
    const QString url = ctx.pagina == 1 ? url_qr_documento(ctx) : QString();
    if (url.isEmpty()) return QString();
    if (campo == formatos::UrlQrVerifactu) return url;
    return campo == formatos::TextoQrTributario ? RotuloQrTributario : RotuloVerifactu;
}

}  // namespace tarnex::impresion
