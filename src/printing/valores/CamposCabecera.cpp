#include "printing/valores/CamposCabecera.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BusquedasClave.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "printing/valores/RutinasImpresion.h"

#include <QHash>

namespace tarnex::impresion {

namespace {

const QString Empresa = QStringLiteral("Datos Empresa");
const QString Clientes = QStringLiteral("Clientes");
// The width of a zone code, as the client window takes it.
constexpr qint16 kDigitosZona = 2;

// Name of the company group -> column of [Datos Empresa].
const QHash<QString, QString>& campos_empresa() {
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> r;
        for (const char* c : {"Nombre", "Razon Social", "Actividad", "Domicilio", "Codigo Postal",
                              "Poblacion", "Provincia", "Pais", "Telefono 1", "Telefono 2", "Fax",
                              "E-Mail", "Web", "NIF", "Afiliacion", "Observaciones"})
            r.insert(QString::fromUtf8(c) + QStringLiteral(" Empresa"), QString::fromUtf8(c));
        for (const char* n : {"Registro Mercantil Empresa", "Reg. Mercantil Empresa",
                              "Registro Mercantil Empres"})
            r.insert(QString::fromUtf8(n), QStringLiteral("Registro Mercantil"));
        return r;
    }();
    return m;
}

// Name of the client group -> column of [Clientes] (the three with their own handling aside).
const QHash<QString, QString>& campos_cliente() {
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> r;
        for (const char* c : {"Razon Social", "Titular", "Domicilio", "Poblacion", "Provincia",
                              "Pais", "Telefono 1", "Telefono 2", "Fax", "E-Mail", "Web", "NIF",
                              "Persona Contacto", "Telefono Contacto", "Banco", "Domicilio Banco",
                              "Poblacion Banco", "Provincia Banco"})
            r.insert(QString::fromUtf8(c) + QStringLiteral(" Cliente"), QString::fromUtf8(c));
        r.insert(QStringLiteral("Entidad Banco Cliente"), QStringLiteral("Entidad"));
        r.insert(QStringLiteral("Sucursal Banco Cliente"), QStringLiteral("Sucursal"));
        r.insert(QStringLiteral("DC Banco Cliente"), QStringLiteral("DC"));
        r.insert(QStringLiteral("Cuenta Banco Cliente"), QStringLiteral("Cuenta"));
        r.insert(QStringLiteral("IBAN Banco Cliente"), QStringLiteral("IBAN"));
        return r;
    }();
    return m;
}

struct Codificado {
    QString codigo;   // column of the header
    QString tabla;
    QString columna;
};
// Names answered by a look-up of a code of the header.
const QHash<QString, Codificado>& campos_codificados() {
    static const QHash<QString, Codificado> m = [] {
        QHash<QString, Codificado> r;
        for (const char* c : {"Razon Social", "Domicilio", "Poblacion", "Provincia", "Pais",
                              "Telefono 1", "Telefono 2", "Fax", "E-Mail", "Web", "NIF"})
            r.insert(QString::fromUtf8(c) + QStringLiteral(" Proveedor"),
                     {QStringLiteral("Proveedor"), QStringLiteral("Proveedores"),
                      QString::fromUtf8(c)});
        r.insert(QStringLiteral("Nombre Empleado"),
                 {QStringLiteral("Empleado"), QStringLiteral("Empleados"), QStringLiteral("Nombre")});
        r.insert(QStringLiteral("Nombre Tipo de Trabajo"),
                 {QStringLiteral("Tipo de Trabajo"), QStringLiteral("Tipos de Trabajos"),
                  QStringLiteral("Nombre")});
        r.insert(QStringLiteral("Nombre Representante"),
                 {QStringLiteral("Representante"), QStringLiteral("Representantes"),
                  QStringLiteral("Nombre")});
        r.insert(QStringLiteral("Nombre Forma de Pago"),
                 {QStringLiteral("Forma de Pago"), QStringLiteral("Formas de Pago"),
                  QStringLiteral("Nombre")});
        return r;
    }();
    return m;
}

// The code column of the header as the look-ups take it; nothing when the record or the column
// is missing (then the field stays empty).
std::optional<QString> codigo(ContextoDocumento& ctx, const QString& columna) {
    if (!ctx.cabecera || !ctx.cabecera->tiene(columna)) return std::nullopt;
    return formatea(ctx.cabecera->valor(columna));
}

int tipo_moneda(const QVariant& moneda) {
    return moneda.isNull() ? 0 : moneda.toInt();
}

QString importe_trabajo(ContextoDocumento& ctx) {
    const Fila* p = ctx.cache.registro(QStringLiteral("Partes de Trabajo"), ctx.numero);
    if (!p) return formatea(0.0, estado().MonedaPrincipal);
    if (!p->tiene(QStringLiteral("Precio"))) return {};
    const int moneda = tipo_moneda(p->valor(QStringLiteral("Moneda")));
    const double precio = a_doble(formatea(p->valor(QStringLiteral("Precio")).toDouble(), moneda));
    double importe = precio * p->valor(QStringLiteral("Horas")).toDouble();
    const EstadoPrograma& e = estado();
    if (moneda != e.MonedaPrincipal && e.RelacionMonedas != 0)
        importe = e.MonedaPrincipal == 1 ? importe * e.RelacionMonedas : importe / e.RelacionMonedas;
    return formatea(importe, e.MonedaPrincipal);
}

}  // namespace

QString cuenta_para_imprimir(ContextoDocumento& ctx, const QVariant& cliente) {
    QString t;
    for (const char* c : {"IBAN", "Entidad", "Sucursal", "DC", "Cuenta"})
        t += ctx.cache.descripcion(Clientes, cliente, QString::fromUtf8(c));
    return FormatearIBAN(t);
}

std::optional<TextoCampo> texto_campo_cabecera(ContextoDocumento& ctx, const QString& campo,
                                               Destino destino) {
    const bool prueba = ctx.prueba;
    // Company: real data in a test print too.
    if (auto it = campos_empresa().constFind(campo); it != campos_empresa().cend()) {
        if (*it == QStringLiteral("Codigo Postal")) {
            const Fila* f = ctx.cache.primer_registro(Empresa);
            return TextoCampo{f ? formatea(f->valor(*it), formato::Codigo) : QString()};
        }
        return TextoCampo{ctx.cache.texto_registro(Empresa, *it)};
    }
    // Work and cash box.
    if (campo == QStringLiteral("Nombre Obra") || campo == QStringLiteral("Nombre Caja")) {
        const bool obra = campo == QStringLiteral("Nombre Obra");
        const QString tabla = obra ? QStringLiteral("Obras") : QStringLiteral("Cajas");
        if (prueba) return TextoCampo{ctx.cache.marcador(tabla, QStringLiteral("Nombre"))};
        const auto c = codigo(ctx, obra ? QStringLiteral("Obra") : QStringLiteral("Caja"));
        return TextoCampo{c ? ctx.cache.descripcion(tabla, *c, QStringLiteral("Nombre")) : QString()};
    }
    if (campo == QStringLiteral("Observaciones Obra")) {
        const auto c = codigo(ctx, QStringLiteral("Obra"));
        return TextoCampo{
            c ? ctx.cache.descripcion(QStringLiteral("Obras"), *c, QStringLiteral("Observaciones"))
              : QString(),
            true};
    }
    // Client.
    const bool es_cliente = campos_cliente().contains(campo) ||
                            campo == QStringLiteral("Codigo Postal Cliente") ||
                            campo == QStringLiteral("Zona Cliente") ||
                            campo == QStringLiteral("CC Para Imprimir Cliente");
    if (es_cliente) {
        if (prueba) {
            if (campo == QStringLiteral("Codigo Postal Cliente")) return TextoCampo{"99999"};
            if (campo == QStringLiteral("Zona Cliente")) return TextoCampo{"99"};
            if (campo == QStringLiteral("CC Para Imprimir Cliente"))
                return TextoCampo{"XXXX XXXX XXXX XXXX XXXX XXXX"};
            return TextoCampo{ctx.cache.marcador(Clientes, campos_cliente().value(campo))};
        }
        const auto c = codigo(ctx, QStringLiteral("Cliente"));
        if (!c) return TextoCampo{};
        if (campo == QStringLiteral("Codigo Postal Cliente"))
            return TextoCampo{formatea(
                a_largo(ctx.cache.descripcion(Clientes, *c, QStringLiteral("Codigo Postal"))),
                formato::Codigo)};
        if (campo == QStringLiteral("Zona Cliente")) {
            const QString zona = ctx.cache.descripcion(Clientes, *c, QStringLiteral("Zona"));
            if (zona.isEmpty())
                return TextoCampo{ctx.cache.descripcion(QStringLiteral("Zonas"), zona,
                                                        QStringLiteral("Nombre"), true, true)};
            // Zone codes are typed and shown with their two digits ("03 - Norte").
            const QString codigo = formatea(a_largo(zona), std::nullopt, kDigitosZona);
            const QString nombre = ctx.cache.registro(QStringLiteral("Zonas"), zona)
                                       ? ctx.cache.descripcion(QStringLiteral("Zonas"), zona,
                                                               QStringLiteral("Nombre"))
                                       : marca_no_existe();
            return TextoCampo{codigo + QStringLiteral(" - ") + nombre};
        }
        if (campo == QStringLiteral("CC Para Imprimir Cliente"))
            return TextoCampo{cuenta_para_imprimir(ctx, *c)};
        return TextoCampo{ctx.cache.descripcion(Clientes, *c, campos_cliente().value(campo))};
    }
    // Supplier, employee, job type, agent, payment method.
    if (campo == QStringLiteral("Codigo Postal Proveedor")) {
        if (prueba) return TextoCampo{"99999"};
        const auto c = codigo(ctx, QStringLiteral("Proveedor"));
        if (!c) return TextoCampo{};
        return TextoCampo{formatea(a_largo(ctx.cache.descripcion(QStringLiteral("Proveedores"), *c,
                                                                  QStringLiteral("Codigo Postal"))),
                                   formato::Codigo)};
    }
    if (auto it = campos_codificados().constFind(campo); it != campos_codificados().cend()) {
        if (prueba) return TextoCampo{ctx.cache.marcador(it->tabla, it->columna)};
        const auto c = codigo(ctx, it->codigo);
        return TextoCampo{c ? ctx.cache.descripcion(it->tabla, *c, it->columna) : QString()};
    }
    // The document itself.
    const EstadoPrograma& e = estado();
    const bool html = destino == Destino::Html;
    const auto hallado = [&ctx] { return ctx.encontrado(); };
    if (campo == QStringLiteral("Numero")) {
        if (prueba) return TextoCampo{"99/99999"};
        if (!hallado()) return TextoCampo{};
        if (ctx.fichero == documentos::FacturasVenta) {
            const QVariant ne = ctx.cab(QStringLiteral("NumeroE"));
            // Number 0 is never an issued number: the column may hold it as its default.
            if (!ne.isNull() && ne.toLongLong() != 0)
                return TextoCampo{formatea(ctx.cab(QStringLiteral("SerieE"))) +
                                  QStringLiteral(" - ") + formatea(ne)};
            if (!ctx.cab(QStringLiteral("Emitida")).toBool()) return TextoCampo{"Borrador"};
        }
        return TextoCampo{numero_impreso(ctx.cab(QStringLiteral("Numero")).toLongLong())};
    }
    if (campo == QStringLiteral("Tipo Portes")) {
        if (prueba) return TextoCampo{"XXXXXXX"};
        if (!hallado()) return TextoCampo{};
        return TextoCampo{ctx.cab(campo).toString() == QStringLiteral("P") ? "PAGADOS" : "DEBIDOS"};
    }
    if (campo == QStringLiteral("Codigo Postal")) {
        if (prueba) return TextoCampo{"99999"};
        return TextoCampo{hallado() ? formatea(ctx.cab(campo), formato::Codigo) : QString()};
    }
    if (campo == QStringLiteral("Numero Pagina")) {
        if (prueba) return TextoCampo{"99"};
        return TextoCampo{hallado() ? formatea(ctx.pagina) : QString()};
    }
    const int moneda = tipo_moneda(ctx.cab(QStringLiteral("Moneda")));
    if (campo == QStringLiteral("Importe")) {
        if (prueba) return TextoCampo{html ? "99999,99" : "999,99"};
        return TextoCampo{hallado() ? formatea(ctx.cab(campo), moneda) : QString()};
    }
    if (campo == QStringLiteral("Importe en Letra")) {
        if (prueba) return TextoCampo{QString(40, QLatin1Char('X'))};
        if (!hallado() || ctx.cab(QStringLiteral("Importe")).isNull()) return TextoCampo{};
        return TextoCampo{QStringLiteral("#") +
                          importe_en_letra(ctx.cab(QStringLiteral("Importe")).toDouble(),
                                           static_cast<qint16>(moneda), false) +
                          QStringLiteral("#")};
    }
    if (campo == QStringLiteral("Importe en Euros")) {
        if (prueba) return TextoCampo{"99999999"};
        if (!hallado()) return TextoCampo{};
        QString t = formatea(ctx.cab(QStringLiteral("Importe")), moneda);
        const double x = a_doble(t);
        const double rel = static_cast<float>(e.RelacionMonedas);
        if (rel != 0)
            t = e.MonedaPrincipal == 1 ? formatea(x / rel, formato::Euros)
                                       : formatea(x * rel, formato::Pesetas);
        return TextoCampo{t};
    }
    if (campo == QStringLiteral("Importe Comision")) {
        if (prueba) return TextoCampo{"99,99"};
        if (!hallado() || !ctx.cabecera->tiene(QStringLiteral("Comision"))) return TextoCampo{};
        const QString base = ctx.cab(QStringLiteral("Aplicar Comision")).toString() ==
                                     QStringLiteral("Base Imponible")
                                 ? QStringLiteral("Base Imponible")
                                 : QStringLiteral("Total");
        const double t = a_doble(ctx.cache.total(
            ctx.cab(QStringLiteral("Numero")).toInt(), ctx.fichero, base));
        const double c =
            a_doble(formatea(ctx.cab(QStringLiteral("Comision")).toDouble() * t / 100, moneda));
        return TextoCampo{formatea(c, moneda)};
    }
    if (campo == QStringLiteral("Importe Parte")) {
        if (prueba) return TextoCampo{html ? "99999,99" : "999,99"};
        if (!hallado()) return TextoCampo{};
        return TextoCampo{ctx.fichero == QStringLiteral("Partes de Trabajo") ? importe_trabajo(ctx)
                                                                             : QString()};
    }
    return std::nullopt;
}

TextoCampo texto_columna_cabecera(ContextoDocumento& ctx, const QString& campo, Destino destino) {
    const DefCampo* col = ctx.definicion ? ctx.definicion->campo(campo) : nullptr;
    if (ctx.prueba) {
        if (!col) return {};
        if (col->Tipo == TipoCampo::Memo) return {QString(40, QLatin1Char('X'))};
        if (destino == Destino::Impresora) return {QString(tamano_definido(*col), QLatin1Char('X'))};
        switch (col->Tipo) {
            case TipoCampo::Entero: return {QStringLiteral("99")};
            case TipoCampo::Largo: return {QStringLiteral("999")};
            case TipoCampo::Simple:
            case TipoCampo::Doble: return {QStringLiteral("99,99")};
            case TipoCampo::FechaHora: return {QStringLiteral("99-99-9999")};
            case TipoCampo::Texto: return {QString(tamano_definido(*col), QLatin1Char('X'))};
            default: return {};
        }
    }
    if (!ctx.encontrado() || !col) return {};
    return {formatea(ctx.cab(campo)), col->Tipo == TipoCampo::Memo};
}

}  // namespace tarnex::impresion
