/*
 * Converts client values between stored form, screen text and list positions, and queries the
 * company database for the tax-number warning and the works. The constant table kCampos describes
 * the fields: campo_cliente finds one by box number and valor_campo_cliente converts by its type.
 * The tax and identity-document lists each pair an entries function with two position functions
 * that depend on the same order, so they have to change together. Nothing here keeps state between
 * calls.
 */
#include "masters/clients/LogicaClientes.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"


namespace tarnex {

namespace {

using T = TipoCampoFicha;

// A decimal field: stored as Simple and given the numeric format, unlike the plain Entero fields.
CampoFicha numero(int caja, const char* campo, int ancho, const char* texto) {
    return CampoFicha{caja, campo, T::Simple, ancho, texto}.con_formato(FormatoCampo::Numero);
}

// A code that points into another table; maestro names the table that busca_en attaches to the
// field.
CampoFicha codigo_de(int caja, const char* campo, int ancho, const char* texto, const char* maestro) {
    return CampoFicha{caja, campo, T::Largo, ancho, texto}.busca_en(maestro);
}

// Fields are matched by the box number that opens each entry, not by their place: near the end 50
// comes before 49. A number has to stay unique, as campo_cliente returns the first match.
const TablaFicha kCampos = une_campos({
    {{0, "Codigo", T::Largo, 6, "Código:"},
     {1, "Razon Social", T::Texto, 250, "Razón Social:"},
     {2, "Titular", T::Texto, 250, "Titular:"}},
    campos_direccion(250),
    {campo_email(),
     {12, "Web", T::Texto, 50, "Web:"},
     {13, "NIF", T::Texto, 15, "NIF/CIF:"},
     codigo_de(14, "Zona", 2, "Zona:", "Zonas"),
     {15, "Persona Contacto", T::Texto, 40, "P. Contacto:"},
     {16, "Telefono Contacto", T::Texto, 17, "Tel. Contacto:"},
     codigo_de(17, "Representante", 6, "Representante:", "Representantes"),
     {18, "Archivo Imagen", T::Texto, 100, "Archivo Imagen:"},
     {19, "Observaciones", T::Texto, 0, "Observaciones:"},
     {20, "Tarifa", T::Entero, 1, "Tarifa (1-9):"},
     {21, "Tabla Descuento", T::Entero, 1, "Tabla Dto. (0-9):"},
     numero(22, "Descuento PP", 6, "Descuento P.P."),
     {23, "Copias", T::Entero, 1, "Copias Impresora (1-9):"},
     codigo_de(24, "Forma de Pago", 2, "Forma de Pago:", "Formas de Pago"),
     {25, "Dia Pago 1", T::Entero, 2, "Dia Pago 1:"},
     {26, "Dia Pago 2", T::Entero, 2, "Dia Pago 2:"}},
    campos_banco(27, true),
    campos_cuenta(33),
    campos_envio(),
    {{42, "Antiguedad", T::Fecha, 10, "Antigüedad:"},
     numero(43, "Riesgo", 14, "Riesgo Máximo:"),
     {44, "Aviso", T::Texto, 40, "Mensaje Aviso:"}},
    campos_libres(),
    {{50, "BIC", T::Texto, 11, "BIC:"}, {49, "FechaFirma", T::Fecha, 10, "Fecha Firma:"}, {52, "PaisAlfa2", T::Texto, 2, ""}},
});

}  // namespace

const TablaFicha& campos_cliente() { return kCampos; }

// The pointer leads into the constant table, so it stays valid and must not be deleted. A box
// number with no field gives null.
const CampoFicha* campo_cliente(int caja) {
    for (const CampoFicha& c : kCampos)
        if (c.caja == caja) return &c;
    return nullptr;
}

QString texto_campo_cliente(const CampoFicha& c, const QVariant& valor) {
    return texto_de_campo(c.tipo, valor);
}

// The field's type picks the conversion, and a few columns named inside get a default in place of
// an empty value.
QVariant valor_campo_cliente(const CampoFicha& c, const QString& texto) {
    switch (c.tipo) {
    case T::Largo:
        return valor_largo(texto);
    case T::CodigoPostal:
        return a_largo(texto);
    case T::Entero: {
        const qint16 v = a_entero(texto);
        // An empty tariff or copies count stores 1.
        const QString nombre = QString::fromUtf8(c.campo);
        // The test is on the converted value, so a typed 0 becomes 1 just as an empty box does;
        // Tabla Descuento may stay 0.
        if (v == 0 && (nombre == QLatin1String("Tarifa") || nombre == QLatin1String("Copias")))
            return 1;
        return v;
    }
    case T::Simple:
        return a_simple(texto);
    case T::Fecha: {
        // A date the user could not finish is stored as no date rather than refused.
        if (texto.trimmed().isEmpty() || !es_fecha(texto)) return QVariant(QMetaType(QMetaType::QDate));
        return a_fecha(texto);
    }
    case T::Texto:
        if (QString::fromUtf8(c.campo) == QLatin1String("PaisAlfa2") && texto.isEmpty())
            return QStringLiteral("ES");
        return texto;
    }
    return texto;
}

// The order matches the letters E, I, R, P of posicion_impuestos and letra_impuestos. An empty
// rate shows as 10, giving "Promotores 10%".
QStringList entradas_impuestos(const QString& tipo_promotores) {
    const QString tipo = tipo_promotores.isEmpty() ? QStringLiteral("10") : tipo_promotores;
    return {QStringLiteral("Exento"), QStringLiteral("Solo I.V.A."), QStringLiteral("I.V.A. + R.E."),
            QStringLiteral("Promotores ") + tipo + QStringLiteral("%")};
}

int posicion_impuestos(const QVariant& letra) {
    static const QString letras = QStringLiteral("EIRP");
    const QString l = letra.isNull() ? QString() : letra.toString();
    // The length test matters because indexOf finds an empty string at 0, which would show a
    // missing letter as "Exento". "R" gives 2.
    return l.size() == 1 ? static_cast<int>(letras.indexOf(l)) : -1;
}

QString letra_impuestos(int posicion) {
    static const QString letras = QStringLiteral("EIRP");
    return posicion >= 0 && posicion < 4 ? QString(letras[posicion]) : QString();
}

// D is position 0; null and every other letter fall to 1, which letra_portes stores as P.
int posicion_portes(const QVariant& letra) {
    return !letra.isNull() && letra.toString() == QLatin1String("D") ? 0 : 1;
}

QString letra_portes(int posicion) { return posicion == 0 ? QStringLiteral("D") : QStringLiteral("P"); }

QStringList entradas_tipo_documento() {
    return {QStringLiteral("Sin Asignar"), QStringLiteral("NIF/CIF"), QStringLiteral("Pasaporte"),
            QStringLiteral("Doc. Ofc. Pais"), QStringLiteral("Cert. Residencia"),
            QStringLiteral("Otro Documento")};
}

// Stored numbers run one ahead of the list: "3" gives position 2, "Pasaporte". Null and
// non-numeric text leave ok false and fall to position 1.
int posicion_tipo_documento(const QVariant& valor) {
    bool ok = false;
    const int c = valor.isNull() ? 0 : valor.toString().trimmed().toInt(&ok);
    if (!ok || c <= 0 || c > 6) return 1;  // unknown values show as "NIF/CIF"
    return c - 1;
}

QString valor_tipo_documento(int posicion) {
    if (posicion < 0) return QStringLiteral("0");
    // "Sin Asignar" is stored as 2, the same as "NIF/CIF", so it reads back as position 1. No
    // selection stores 0.
    if (posicion == 0) return QStringLiteral("2");
    return QString::number(posicion + 1);
}

QString codigo_pais_de_entrada(const QString& entrada) {
    const int p = entrada.indexOf(QLatin1Char('-'));
    // The cut drops the blank before the hyphen too: in "ES - España" the hyphen is at 3, so two
    // characters are kept. An entry without a hyphen is returned whole.
    return p < 1 ? entrada : entrada.left(p - 1);
}

QString nombre_pais_de_entrada(const QString& entrada) {
    const int p = entrada.indexOf(QLatin1Char('-'));
    // Skips the hyphen and the blank after it: "ES - España" is read from position 5.
    return p < 0 ? QString() : entrada.mid(p + 2);
}

// A name already present is left alone, and a code that no entry carries leaves the map unchanged.
void completa_pais_cliente(QVariantMap& valores, const QStringList& entradas_pais) {
    const QString pais = QStringLiteral("Pais");
    if (!valores.value(pais).toString().isEmpty()) return;
    const QString codigo = valores.value(QStringLiteral("PaisAlfa2")).toString();
    if (codigo.isEmpty()) return;
    for (const QString& entrada : entradas_pais)
        if (codigo_pais_de_entrada(entrada) == codigo) {
            valores.insert(pais, nombre_pais_de_entrada(entrada));
            return;
        }
}

QString codigo_lista_cliente(qint64 codigo) {
    return formatea(QVariant(codigo), std::nullopt, 6, true);
}

// The client's own code is excluded so that saving it again raises no warning. Of several matches
// the lowest code is named, and an empty number is not looked up.
std::optional<QString> aviso_nif_duplicado(const QString& nif, const QString& codigo) {
    if (nif.isEmpty()) return std::nullopt;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Clientes] WHERE [NIF] = ? AND "
                       "[Codigo] <> ? ORDER BY [Codigo] LIMIT 1"),
        TipoRecordset::Dinamico, {nif, a_largo(codigo)});
    if (rs->RecordCount() == 0) return std::nullopt;
    rs->MoveFirst();
    return QStringLiteral("¡ADVERTENCIA! Ya existe el cliente ") + QLatin1Char('\n') +
           formatea(rs->valor(0)) + QStringLiteral(" - ") + formatea(rs->valor(1)) +
           QLatin1Char('\n') + QStringLiteral("con el mismo NIF: ") + nif;
}

std::vector<ObraCliente> obras_cliente(qint32 cliente) {
    std::vector<ObraCliente> r;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Codigo], [Nombre], [Domicilio] FROM [Obras] WHERE [Cliente] = ? "
                       "ORDER BY [Codigo]"),
        TipoRecordset::Dinamico, {cliente});
    // Tested first so that MoveFirst is not called on an empty set.
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), formatea(rs->valor(1)), formatea(rs->valor(2))});
    return r;
}

QStringList entradas_obras(const std::vector<ObraCliente>& obras) {
    QStringList r{QStringLiteral("[Todos]")};
    for (const ObraCliente& o : obras)
        r << formatea(QVariant(o.codigo)) + QStringLiteral(". ") + o.nombre;
    return r;
}

}  // namespace tarnex
