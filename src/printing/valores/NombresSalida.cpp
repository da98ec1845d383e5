#include "printing/valores/NombresSalida.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"

namespace tarnex::impresion {

namespace {

// Characters that never reach a file name built from a number or a code.
const QString& caracteres_prohibidos() {
    static const QString c = QStringLiteral("{}\"[]!#$%&/()=?\u00A1'\u00BF|*+\u00A8\u00B4:.;,<>\\");
    return c;
}

QString sin_separadores(const QString& t) {
    return QuitarCaracteres(t, QStringLiteral("/\\:"));
}

}  // namespace

QString raiz_nombre_salida(const QString& tipo) {
    const qsizetype blanco = tipo.indexOf(QLatin1Char(' '));
    QString r = (blanco >= 0 ? tipo.left(blanco) : tipo).toLower();
    r.chop(r == QStringLiteral("albaranes") ? 2 : 1);
    return r;
}

QString nombre_pdf_documento(const QString& tipo, const QString& numero) {
    const QString raiz = raiz_nombre_salida(tipo);
    const bool factura = tipo == documentos::FacturasVenta;
    QString serie, emitido;
    if (factura) {
        // An invoice that is not there is named as a draft, never after the lookup's marker.
        bool ok = false;
        const qlonglong n = numero.toLongLong(&ok);
        const QVariant clave = ok ? QVariant(n) : QVariant(numero);
        const QString tabla = QStringLiteral("Cabecera Facturas de Venta");
        serie = descripcion_codigo(tabla, clave, QStringLiteral("SerieE"));
        emitido = descripcion_codigo(tabla, clave, QStringLiteral("NumeroE"));
        // Number 0 is never an issued number: the column may hold it as its default.
        if (emitido == QStringLiteral("0")) emitido.clear();
    }
    if (!serie.isEmpty() || !emitido.isEmpty())
        return raiz + QLatin1Char('_') + sin_separadores(serie) + QLatin1Char('-') +
               sin_separadores(emitido) + QStringLiteral(".pdf");
    return raiz + (factura ? QStringLiteral("_Borrador_") : QString()) +
           QuitarCaracteres(numero, caracteres_prohibidos()) + QStringLiteral(".pdf");
}

QString nombre_pdf_listado(const QString& tipo, const QString& codigo) {
    return raiz_nombre_salida(tipo) + QuitarCaracteres(codigo, caracteres_prohibidos()) +
           QStringLiteral(".pdf");
}

QString nombre_htm(const QString& tipo, const QVariant& valor) {
    return raiz_nombre_salida(tipo) + sin_separadores(formatea(valor)) + QStringLiteral(".htm");
}

}  // namespace tarnex::impresion
