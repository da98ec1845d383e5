/*
 * Finds the value of a named field for a printed record described by an OrigenCampos, under the
 * switches of a ReglasPerfil. valor_campo first tries the names with a rule of their own, which
 * reach company data, related records through codes kept in the record, or computed amounts; what
 * is left is read as a column of the record. nullopt from valor_campo_nombrado means "no rule for
 * this name", while an empty ValorCampo is an answer and stops the search. Look-ups go through the
 * CacheImpresion of the origin. Test prints show placeholders, but company data stays real.
 */
#include "printing/valores/CamposRegistro.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BusquedasClave.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/CalculoTotales.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "documents/totales/RepartoVencimientos.h"
#include "core/text/ImporteLetra.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/valores/RutinasImpresion.h"

#include <QHash>
#include <QTime>

namespace tarnex::impresion {

namespace {

const QString Empresa = QStringLiteral("Datos Empresa");
const QString Clientes = QStringLiteral("Clientes");
const QString Partes = QStringLiteral("Partes de Trabajo");
// The width of a zone code, as the client window takes it.
constexpr qint16 kDigitosZona = 2;

QString equis(int n) { return QString(n, QLatin1Char('X')); }

// Name of the company group -> column of [Datos Empresa].
const QHash<QString, QString>& campos_empresa() {
    // Built once, on the first call, and shared afterwards. Keys are the column plus " Empresa",
    // so "Telefono 1 Empresa" leads to "Telefono 1".
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> r;
        for (const char* c : {"Nombre", "Razon Social", "Actividad", "Domicilio", "Codigo Postal",
                              "Poblacion", "Provincia", "Pais", "Telefono 1", "Telefono 2", "Fax",
                              "E-Mail", "Web", "NIF", "Afiliacion", "Observaciones"})
            r.insert(QString::fromUtf8(c) + QStringLiteral(" Empresa"), QString::fromUtf8(c));
        // The designer keeps 25 characters of a name: the long one is stored cut.
        for (const char* n : {"Registro Mercantil Empresa", "Registro Mercantil Empres"})
            r.insert(QString::fromUtf8(n), QStringLiteral("Registro Mercantil"));
        return r;
    }();
    return m;
}
// Kept out of the map because it counts as a company field only for profiles that switch it on;
// for the others it goes on to the columns of the record.
const QString RegMercantilAbreviado = QStringLiteral("Reg. Mercantil Empresa");

// Name of the client group -> column of [Clientes] (the three with their own handling aside).
const QHash<QString, QString>& campos_cliente() {
    static const QHash<QString, QString> m = [] {
        QHash<QString, QString> r;
        for (const char* c : {"Razon Social", "Titular", "Domicilio", "Poblacion", "Provincia",
                              "Pais", "Telefono 1", "Telefono 2", "Fax", "E-Mail", "Web", "NIF",
                              "Persona Contacto", "Telefono Contacto", "Banco", "Domicilio Banco",
                              "Poblacion Banco", "Provincia Banco"})
            r.insert(QString::fromUtf8(c) + QStringLiteral(" Cliente"), QString::fromUtf8(c));
        // These five drop "Banco" on the way to the column, unlike "Domicilio Banco Cliente" in
        // the list above, whose column keeps the word. That is why they are entered one by one.
        r.insert(QStringLiteral("Entidad Banco Cliente"), QStringLiteral("Entidad"));
        r.insert(QStringLiteral("Sucursal Banco Cliente"), QStringLiteral("Sucursal"));
        r.insert(QStringLiteral("DC Banco Cliente"), QStringLiteral("DC"));
        r.insert(QStringLiteral("Cuenta Banco Cliente"), QStringLiteral("Cuenta"));
        r.insert(QStringLiteral("IBAN Banco Cliente"), QStringLiteral("IBAN"));
        return r;
    }();
    return m;
}

// A look-up in two steps: the code is taken from the record, then the wanted column from the row
// of that code. "Fax Proveedor" reads "Proveedor" in the record and "Fax" in "Proveedores".
struct Codificado {
    QString codigo;   // column of the printed record
    QString tabla;
    QString columna;
};
// Names answered by a look-up of a code of the printed record.
const QHash<QString, Codificado>& campos_codificados() {
    static const QHash<QString, Codificado> m = [] {
        QHash<QString, Codificado> r;
        for (const char* c : {"Razon Social", "Domicilio", "Poblacion", "Provincia", "Pais",
                              "Telefono 1", "Telefono 2", "Fax", "E-Mail", "Web", "NIF"})
            r.insert(QString::fromUtf8(c) + QStringLiteral(" Proveedor"),
                     {QStringLiteral("Proveedor"), QStringLiteral("Proveedores"),
                      QString::fromUtf8(c)});
        // Shorthand for the look-ups that end in the column "Nombre"; only the code's column and
        // the table change.
        const auto nombre = [&r](const char* campo, const char* codigo, const char* tabla) {
            r.insert(QString::fromUtf8(campo),
                     {QString::fromUtf8(codigo), QString::fromUtf8(tabla), QStringLiteral("Nombre")});
        };
        nombre("Nombre Caja", "Caja", "Cajas");
        nombre("Nombre Empleado", "Empleado", "Empleados");
        nombre("Nombre Tipo de Trabajo", "Tipo de Trabajo", "Tipos de Trabajos");
        nombre("Nombre Representante", "Representante", "Representantes");
        nombre("Nombre Forma de Pago", "Forma de Pago", "Formas de Pago");
        return r;
    }();
    return m;
}

// Names a profile may treat as pictures. The list only recognises the name: which picture prints
// does not depend on it.
const QStringList& campos_imagen() {
    static const QStringList l = {
        QStringLiteral("Imagen Articulo"), QStringLiteral("Imagen Cliente"),
        QStringLiteral("Imagen Proveedor"), QStringLiteral("Imagen Empleado"),
        QStringLiteral("Imagen Obra"), QStringLiteral("Imagen Representante")};
    return l;
}

// The code column of the printed record as the look-ups take it; nothing when the record or the
// column is missing (then the field stays empty).
std::optional<QString> codigo(const OrigenCampos& o, const QString& columna) {
    if (!o.registro || !o.registro->tiene(columna)) return std::nullopt;
    return formatea(o.registro->valor(columna));
}

// Null gives 0, neither 1 nor 2, which the euro conversion below takes as an amount without a
// currency of its own.
int tipo_moneda(const QVariant& moneda) { return moneda.isNull() ? 0 : moneda.toInt(); }

// A postal code looked up as text, read as a whole number and padded to five digits.
QString codigo_postal_de(CacheImpresion& cache, const QString& tabla, const QString& codigo) {
    return formatea(a_largo(cache.descripcion(tabla, codigo, QStringLiteral("Codigo Postal"))),
                    formato::Codigo);
}

// A time of day in the long time format ("9:05:03"); empty for anything that holds none.
QString hora_larga_de(const QVariant& v) {
    // A default QTime is invalid, so null values and unreadable texts print nothing, whereas a
    // true midnight prints "0:00:00".
    QTime t;
    if (v.typeId() == QMetaType::QDateTime)
        t = v.toDateTime().time();
    else if (v.typeId() == QMetaType::QTime)
        t = v.toTime();
    else if (!v.isNull())
        if (const auto f = lee_fecha_hora(v.toString())) t = f->hora;
    return t.isValid() ? t.toString(QStringLiteral("H:mm:ss")) : QString();
}

// The three names compared here are missing from campos_cliente and have their own branch in
// valor_campo_nombrado; one added here needs a branch there as well.
bool es_campo_cliente(const QString& campo) {
    return campos_cliente().contains(campo) || campo == QStringLiteral("Codigo Postal Cliente") ||
           campo == QStringLiteral("Zona Cliente") ||
           campo == QStringLiteral("CC Para Imprimir Cliente");
}

}  // namespace

bool es_campo_imagen(const QString& campo) { return campos_imagen().contains(campo); }

QString cuenta_para_imprimir(CacheImpresion& cache, const QVariant& cliente) {
    QString t;
    // The order is that of the printed account. A Spanish one adds up to 4 + 4 + 4 + 2 + 10 = 24
    // characters, the six groups of four that the test print shows.
    for (const char* c : {"IBAN", "Entidad", "Sucursal", "DC", "Cuenta"})
        t += cache.descripcion(Clientes, cliente, QString::fromUtf8(c));
    return FormatearIBAN(t);
}

// Works as a chain of branches, each returning as soon as it knows the name. A branch that depends
// on a switch of the profile is skipped when the switch is off, and the name then ends up as a
// column of the record.
std::optional<ValorCampo> valor_campo_nombrado(const OrigenCampos& o, const QString& campo,
                                               const ReglasPerfil& r) {
    CacheImpresion& cache = o.cache;
    const bool prueba = o.prueba;
    // Wraps a text in an engaged optional: texto({}) says that the field is known and empty, which
    // is not the same as returning nullopt.
    const auto texto = [](QString t) { return std::optional<ValorCampo>(ValorCampo{std::move(t)}); };

    // Company: real data in a test print too.
    auto emp = campos_empresa().constFind(campo);
    // Where the profile allows the short name, emp is pointed at the entry of the full one, so
    // both print through the code below.
    if (emp == campos_empresa().cend() && r.reg_mercantil_abreviado &&
        campo == RegMercantilAbreviado)
        emp = campos_empresa().constFind(QStringLiteral("Registro Mercantil Empresa"));
    if (emp != campos_empresa().cend()) {
        if (*emp == QStringLiteral("Codigo Postal")) {
            // The value is taken from the row itself and not as cached text, because
            // formatea_codigo_postal does the formatting; without a company row the field is
            // empty.
            const Fila* f = cache.primer_registro(Empresa);
            return texto(f ? formatea_codigo_postal(f->valor(*emp)) : QString());
        }
        return texto(cache.texto_registro(Empresa, *emp));
    }

    // Works.
    if (r.campos_obra && campo == QStringLiteral("Nombre Obra")) {
        if (prueba) return texto(cache.marcador(QStringLiteral("Obras"), QStringLiteral("Nombre")));
        // Without a record, or without an "Obra" column in it, there is no code to look up and the
        // name stays empty.
        const auto c = codigo(o, QStringLiteral("Obra"));
        return texto(c ? cache.descripcion(QStringLiteral("Obras"), *c, QStringLiteral("Nombre"))
                       : QString());
    }
    if (r.campos_obra && campo == QStringLiteral("Observaciones Obra")) {
        // Without either switch a test print does not stop here: it goes on to the look-up, and is
        // empty if there is no code.
        if (prueba && (r.prueba_cuarenta_x || r.prueba_obra_cuarenta_x)) return texto(equis(40));
        const auto c = codigo(o, QStringLiteral("Obra"));
        // The second member marks long text, the same mark that valor_columna gives to memo
        // columns.
        return ValorCampo{c ? cache.descripcion(QStringLiteral("Obras"), *c,
                                                QStringLiteral("Observaciones"))
                            : QString(),
                          true};
    }

    // Client and its bank account.
    if (es_campo_cliente(campo)) {
        if (prueba) {
            if (campo == QStringLiteral("Codigo Postal Cliente")) return texto(QStringLiteral("99999"));
            if (campo == QStringLiteral("Zona Cliente")) return texto(QStringLiteral("99"));
            if (campo == QStringLiteral("CC Para Imprimir Cliente"))
                return texto(QStringLiteral("XXXX XXXX XXXX XXXX XXXX XXXX"));
            // The three names that the map lacks have returned above; for them value() would hand
            // over an empty column name. The same holds for the look-up that closes this block.
            return texto(cache.marcador(Clientes, campos_cliente().value(campo)));
        }
        const auto c = codigo(o, QStringLiteral("Cliente"));
        if (!c) return texto({});
        if (campo == QStringLiteral("Codigo Postal Cliente"))
            return texto(codigo_postal_de(cache, Clientes, *c));
        if (campo == QStringLiteral("Zona Cliente")) {
            const QString zona = cache.descripcion(Clientes, *c, QStringLiteral("Zona"));
            const QString zonas = QStringLiteral("Zonas");
            // An empty zone takes the plain route even when the profile wants two digits, since
            // there is no code to put in front of the name.
            if (zona.isEmpty() || !r.zona_dos_digitos)
                return texto(cache.descripcion(zonas, zona, QStringLiteral("Nombre"), true, true));
            // Zone codes are typed and shown with their two digits ("03 - Norte").
            const QString cod = formatea(a_largo(zona), std::nullopt, kDigitosZona);
            // The row is looked for before its name, so a code that has no row prints its two
            // digits followed by the mark for a missing record.
            const QString nombre = cache.registro(zonas, zona)
                                       ? cache.descripcion(zonas, zona, QStringLiteral("Nombre"))
                                       : marca_no_existe();
            return texto(cod + QStringLiteral(" - ") + nombre);
        }
        if (campo == QStringLiteral("CC Para Imprimir Cliente"))
            return texto(cuenta_para_imprimir(cache, *c));
        return texto(cache.descripcion(Clientes, *c, campos_cliente().value(campo)));
    }

    // Supplier, cash box, employee, job type, agent, payment method.
    if (campo == QStringLiteral("Codigo Postal Proveedor")) {
        if (prueba) return texto(QStringLiteral("99999"));
        const auto c = codigo(o, QStringLiteral("Proveedor"));
        return texto(c ? codigo_postal_de(cache, QStringLiteral("Proveedores"), *c) : QString());
    }
    if (auto it = campos_codificados().constFind(campo); it != campos_codificados().cend()) {
        if (prueba) return texto(cache.marcador(it->tabla, it->columna));
        // it->codigo names the column of the record that holds the code, so one branch serves
        // suppliers, cash boxes, employees, job types, agents and payment methods.
        const auto c = codigo(o, it->codigo);
        return texto(c ? cache.descripcion(it->tabla, *c, it->columna) : QString());
    }

    // The record's picture, whatever the name says: no look-up, no placeholder.
    if (r.imagenes && es_campo_imagen(campo)) {
        ValorCampo v;
        // The file name goes into imagen and the text stays empty. It is the record's own "Archivo
        // Imagen" for each of the names, so "Imagen Cliente" does not go to the client.
        v.imagen = o.encontrado() ? formatea(o.valor(QStringLiteral("Archivo Imagen"))) : QString();
        return v;
    }

    // The record itself.
    const bool hallado = o.encontrado();
    // With the switch off, "Hora" is read as an ordinary column and takes the general format.
    if (r.hora && campo == QStringLiteral("Hora")) {
        if (prueba) return texto(QStringLiteral("99:99:99"));
        return texto(hallado ? hora_larga_de(o.valor(campo)) : QString());
    }
    if (campo == QStringLiteral("Tipo Portes")) {
        if (prueba) return texto(QStringLiteral("XXXXXXX"));
        // The column is checked apart from the record: without it the comparison below would print
        // "DEBIDOS" for a record that says nothing about carriage.
        if (!hallado || !o.registro->tiene(campo)) return texto({});
        return texto(o.valor(campo).toString() == QStringLiteral("P") ? QStringLiteral("PAGADOS")
                                                                      : QStringLiteral("DEBIDOS"));
    }
    if (campo == QStringLiteral("Codigo Postal")) {
        if (prueba) return texto(QStringLiteral("99999"));
        return texto(hallado ? formatea(o.valor(campo), formato::Codigo) : QString());
    }
    if (campo == QStringLiteral("Numero Pagina")) {
        if (prueba) return texto(QStringLiteral("99"));
        return texto(hallado ? formatea(o.pagina) : QString());
    }
    const EstadoPrograma& e = estado();
    // Amount and currency are read once for the branches that follow, before it is known whether
    // there is a record; they reach the paper only where hallado is true.
    const QVariant importe = o.valor(QStringLiteral("Importe"));
    const QVariant moneda_v = o.valor(QStringLiteral("Moneda"));
    const int moneda = tipo_moneda(moneda_v);
    if (campo == QStringLiteral("Importe")) {
        if (prueba) return texto(QString::fromUtf8(r.prueba_importe));
        // A document's due shows as its document's paper shows it: a peseta one with the cents
        // its last instalment may carry.
        const bool vencimiento = o.fichero == QLatin1String("Recibos de Clientes") ||
                                 o.fichero == QLatin1String("Cobros de Notas de Venta");
        const int tipo = vencimiento ? formato_vencimiento(moneda) : moneda;
        return texto(hallado ? formatea(importe, tipo) : QString());
    }
    if (campo == QStringLiteral("Importe en Letra")) {
        if (prueba) return texto(equis(40));
        // An amount or currency that is not there cannot be written: nothing, not "##".
        if (!hallado || importe.isNull() || moneda_v.isNull()) return texto({});
        return texto(QStringLiteral("#") +
                     importe_en_letra(importe.toDouble(), static_cast<qint16>(moneda), false) +
                     QStringLiteral("#"));
    }
    if (campo == formatos::SimboloMoneda) {
        if (prueba) return texto(QStringLiteral("€"));
        if (!hallado || moneda_v.isNull()) return texto({});
        return texto(simbolo_moneda(moneda));
    }
    if (campo == QStringLiteral("Importe en Euros")) {
        if (prueba) return texto(QStringLiteral("99999999"));
        if (!hallado) return texto({});
        // Without a positive rate this text is the result: the amount in its own currency, not
        // converted.
        QString t = formatea(importe, moneda);
        if (e.RelacionMonedas > 0) {
            // An amount says its own currency; only one that does not is taken as the main one.
            const int desde =
                r.euros_desde_moneda && (moneda == 1 || moneda == 2) ? moneda : e.MonedaPrincipal;
            // The amount as printed, converted exactly (not at the rate in single precision); a
            // client receipt kept in pesetas states what the bank files ask for it, its share of
            // its invoice's euro total.
            const Importe x = lee_importe(t).value_or(Importe());
            std::optional<Importe> banco;
            // The bank's figure is asked for only when the receipt itself is in pesetas, is taken
            // as such, and has a key to be found by; otherwise banco stays empty and the amount is
            // converted directly.
            if (desde == 1 && moneda == 1 && o.fichero == QLatin1String("Recibos de Clientes") && o.clave.isValid()) {
                try {
                    const auto m = importes_banco(std::vector<qint32>{o.clave.toInt()});
                    // The answer is keyed by receipt. One that is absent, or not flagged as
                    // pesetas, leaves banco empty.
                    if (const auto it = m.find(o.clave.toInt()); it != m.end() && it->second.pesetas)
                        banco = it->second.euros;
                } catch (const std::exception&) {
                    // A total that cannot be computed: the amount converted on its own.
                }
            }
            // The bank's figure wins over the conversion. Otherwise the amount goes to the other
            // currency: pesetas come out in euros, and any other source comes out in pesetas.
            t = banco                ? formatea(*banco, formato::Euros)
                : desde == 1 ? formatea(importe_en_moneda(x, formato::Pesetas, formato::Euros), formato::Euros)
                             : formatea(importe_en_moneda(x, formato::Euros, formato::Pesetas), formato::Pesetas);
        }
        return texto(t);
    }
    if (campo == QStringLiteral("Importe Parte")) {
        if (prueba) return texto(QString::fromUtf8(r.prueba_importe));
        // The amount belongs to a work order, so a record of another file prints nothing, even if
        // its key is the number of an existing order.
        if (!hallado || o.fichero != Partes) return texto({});
        bool ok = false;
        // The key travels as text and must read whole as an integer; if it does not, ok is false
        // and nothing is computed.
        const qint32 n = o.clave.toString().toInt(&ok);
        return texto(ok ? importe_trabajo_en_moneda(n, Partes, QString()) : QString());
    }
    return std::nullopt;
}

// The last resort for a name without a rule. The column's definition decides the placeholder in a
// test print and the long-text mark in a real one.
ValorCampo valor_columna(const OrigenCampos& o, const QString& campo, const ReglasPerfil& r) {
    const DefCampo* col = o.definicion ? o.definicion->campo(campo) : nullptr;
    if (o.prueba) {
        // An undefined name shows 40 X only if the profile asks for it, which makes it visible on
        // a test print; otherwise it leaves a gap.
        if (!col) return {r.prueba_cuarenta_x ? equis(40) : QString()};
        // Memos are settled before the rule by size, so they show 40 X under both ways of filling
        // a test print.
        if (col->Tipo == TipoCampo::Memo) return {equis(40)};
        // By size, a whole-number column is filled with X like a text one; by type, the switch
        // below gives it digits, and a text column of width 30 gets 30 X.
        if (r.prueba_columna == PruebaColumna::PorTamano) return {equis(tamano_definido(*col))};
        switch (col->Tipo) {
            case TipoCampo::Entero: return {QStringLiteral("99")};
            case TipoCampo::Largo: return {QStringLiteral("999")};
            case TipoCampo::Simple:
            case TipoCampo::Doble: return {QStringLiteral("99,99")};
            case TipoCampo::FechaHora: return {QStringLiteral("99-99-9999")};
            case TipoCampo::Texto: return {equis(tamano_definido(*col))};
            default: return {};
        }
    }
    // The definition is required as well as the record: a name that it does not list prints
    // nothing.
    if (!o.encontrado() || !col) return {};
    return {formatea(o.valor(campo)), col->Tipo == TipoCampo::Memo};
}

ValorCampo valor_campo(const OrigenCampos& o, const QString& campo, const ReglasPerfil& r) {
    // The rules go first because some of their names, such as "Importe" or "Codigo Postal", are
    // also read from columns of the record; as plain columns they would lose the currency format
    // and the padding.
    if (auto v = valor_campo_nombrado(o, campo, r)) return *v;
    return valor_columna(o, campo, r);
}

}  // namespace tarnex::impresion
