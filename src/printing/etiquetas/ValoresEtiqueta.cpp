#include "printing/etiquetas/ValoresEtiqueta.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "printing/etiquetas/CodificacionBarras.h"
#include "printing/valores/CamposRegistro.h"

#include <QRegularExpression>
#include <cmath>

namespace tarnex::impresion {

namespace {

struct CampoBarras {
    const char* campo;
    const char* fuente;
    Simbologia tipo;
    double altura;   // of the normal height
};

// The "Bajo" and "Alto" forms keep the width and change the height.
const CampoBarras Barras[] = {
    {"Codigo Barras Code 39", "3 of 9 Barcode", Simbologia::Code39, 1.0},
    {"Codigo Barras EAN 13", "EAN-13", Simbologia::Ean13, 1.0},
    {"Codigo Barras 128 AB", "Code 128AB HR", Simbologia::Code128, 1.0},
    {"Codigo Barras 128 AB Bajo", "Code 128AB Short HR", Simbologia::Code128, 0.6},
    {"Codigo Barras 128 AB Alto", "Code 128AB Tall HR", Simbologia::Code128, 1.6},
    {"Codigo Barras 128 C", "Code 128C HR", Simbologia::Code128, 1.0},
    {"Codigo Barras 128 C Bajo", "Code 128C HR Short", Simbologia::Code128, 0.6},
    {"Codigo Barras 128 C Alto", "Code 128C HR Tall", Simbologia::Code128, 1.6},
};

const CampoBarras* campo_barras(const QString& campo) {
    for (const CampoBarras& b : Barras)
        if (campo == QString::fromUtf8(b.campo)) return &b;
    return nullptr;
}

// Pixels of 96 dots per inch: a 10-point item gives modules of one pixel (0.26 mm); the bars
// stand as tall as the item's font, as the bar-code fonts drew them, so a symbol stays within
// the rows the format gives it (the default article label puts its text 1 cm below a 24-point
// code).
SimboloEtiqueta simbolo(const CampoBarras& b, const QString& datos, double tamano) {
    const double t = tamano > 0 ? tamano : 10;
    SimboloEtiqueta s;
    s.tipo = b.tipo;
    s.datos = datos;
    s.modulo = std::max(1, static_cast<int>(std::lround(t / 10)));
    s.alto = std::max(8, static_cast<int>(std::lround(t * 96 / 72 * b.altura)));
    return s;
}

ValorEtiqueta valor_barras(const DatosEtiqueta& d, const CampoBarras& b, double tamano,
                           MotorEtiqueta motor) {
    ValorEtiqueta v;
    if (!d.prueba && !d.registro) return v;
    const QString primera =
        d.definicion && !d.definicion->Campos.empty() ? d.definicion->Campos.front().Nombre
                                                      : QString();
    if (primera.isEmpty()) return v;
    // The test pattern stands for the code: a run of "X" as long as the first column holds.
    const QString codigo = d.prueba ? d.cache.marcador(d.fichero, primera)
                                    : formatea(d.registro->valor(primera));
    v.fuente_barras = QString::fromUtf8(b.fuente);
    QString datos;
    switch (b.tipo) {
        case Simbologia::Code39:
            datos = codigo.toUpper();
            v.texto = QLatin1Char('*') + datos + QLatin1Char('*');
            break;
        case Simbologia::Ean13:
            if (motor == MotorEtiqueta::Html)
                v.texto = datos = codigo;
            else if (d.prueba)
                v.texto = datos = ean13_con_digito_control(codigo);
            else {
                datos = codigo.toUpper();
                v.texto = QChar(1) + datos + QChar(2);
            }
            break;
        case Simbologia::Code128:
            v.texto = codigo_barras_128(codigo);
            datos = codigo.trimmed();
            break;
    }
    v.simbolo = simbolo(b, datos, tamano);
    return v;
}

// "PVP 1 con IVA" to "PVP 9 con IVA".
const QRegularExpression& patron_pvp() {
    static const QRegularExpression r(QStringLiteral("^PVP [1-9] con IVA$"));
    return r;
}

// A price of the record with its tax, in double: no cent lost to single precision.
double con_iva(const DatosEtiqueta& d, const QString& columna) {
    const double precio = a_simple(formatea(d.registro->valor(columna)));
    const qint32 tipo = a_largo(formatea(d.registro->valor(QStringLiteral("Tipo Impuesto"))));
    const double iva = a_simple(
        d.cache.descripcion(QStringLiteral("Tipos de Impuestos"), tipo, QStringLiteral("IVA")));
    return precio + precio * iva / 100;
}

QString importe_principal(double valor) {
    return formatea(valor, estado().MonedaPrincipal);
}

}  // namespace

bool es_campo_barras(const QString& campo) {
    return campo_barras(campo) != nullptr;
}

ValorEtiqueta valor_campo_etiqueta(const DatosEtiqueta& d, const QString& campo, double tamano,
                                   MotorEtiqueta motor) {
    if (const CampoBarras* b = campo_barras(campo)) return valor_barras(d, *b, tamano, motor);
    ValorEtiqueta v;
    if (campo == QLatin1String("Talla") || campo == QLatin1String("Color")) {
        if (d.prueba)
            v.texto = QString(15, QLatin1Char('X'));
        else if (d.registro)
            v.texto = campo == QLatin1String("Talla") ? d.talla : d.color;
        return v;
    }
    if (patron_pvp().match(campo).hasMatch()) {
        if (d.prueba)
            v.texto = QStringLiteral("99999,99");
        else if (d.registro)
            v.texto = importe_principal(con_iva(d, campo.left(5)));
        return v;
    }
    const ReglasPerfil& r = reglas(motor == MotorEtiqueta::Html ? Perfil::EtiquetaHtml
                                                                : Perfil::EtiquetaImpresora);
    if (r.precio_peso && campo == QStringLiteral("Relación Precio/Peso")) {
        if (d.prueba) {
            v.texto = QStringLiteral("999,99");
        } else if (d.registro) {
            const double peso = a_simple(formatea(d.registro->valor(QStringLiteral("Peso"))));
            v.texto = peso == 0
                          ? QStringLiteral("0")
                          : importe_principal(con_iva(d, QStringLiteral("PVP 1")) / peso);
        }
        return v;
    }
    const OrigenCampos o{d.cache,      d.prueba, d.fichero,
                         d.registro,   d.definicion, d.clave,
                         estado().PaginaActual};
    // Employees and sales agents keep their name in `Nombre`: the business-name item of their
    // labels prints it rather than nothing.
    QString efectivo = campo;
    if (campo == QLatin1String("Razon Social") && d.definicion &&
        d.definicion->posicion_campo(campo) < 0 &&
        d.definicion->posicion_campo(QStringLiteral("Nombre")) >= 0)
        efectivo = QStringLiteral("Nombre");
    ValorCampo c = valor_campo(o, efectivo, r);
    v.texto = std::move(c.texto);
    v.largo = c.largo;
    v.imagen = std::move(c.imagen);
    return v;
}

}  // namespace tarnex::impresion
