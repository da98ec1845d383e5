#include "fiscal/tbai/FacturaTbai.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "schema/CuadernoSepa.h"

#include <map>

namespace tarnex {

namespace {

const long ErrorDocumento = 31002;

QVariant campo(const Recordset& rs, const QString& nombre) {
    return rs.posicion_campo(nombre) >= 0 ? rs.valor(nombre) : QVariant();
}

QString texto(const Recordset& rs, const QString& nombre) {
    return campo(rs, nombre).toString().trimmed();
}

std::unique_ptr<Recordset> cabecera(BaseDatos& bd, const QString& tipo, qint32 numero) {
    const QString tabla = QStringLiteral("Cabecera ") + tipo;
    if (!bd.existe_tabla(tabla))
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("No existe la tabla ") + tabla);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ?")
                                   .arg(cita_identificador(tabla)),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof())
        throw ErrorTarnex(ErrorDocumento,
                          QStringLiteral("No existe el documento ") + QString::number(numero));
    return rs;
}

}  // namespace

FacturaTbai carga_factura_tbai(BaseDatos& bd, const QString& tipo, qint32 numero) {
    FacturaTbai f;
    f.tipo = tipo;
    f.numero = numero;
    f.simplificada = tipo == QLatin1String("Tickets de Venta");
    auto cab = cabecera(bd, tipo, numero);
    f.serie = texto(*cab, QStringLiteral("SerieE"));
    if (f.serie.isEmpty())
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("El documento ") + QString::number(numero) +
                                              QStringLiteral(" no está emitido"));
    f.numero_emitido = QString::number(campo(*cab, QStringLiteral("NumeroE")).toLongLong());
    f.fecha = campo(*cab, QStringLiteral("Fecha")).toDate();
    f.hora = hora_actual();
    f.inversion_sujeto_pasivo = campo(*cab, QStringLiteral("InversionSujetoPasivo")).toBool();

    auto emp = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"));
    if (emp->Eof())
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("Faltan los datos de la empresa"));
    f.emisor_nif = texto(*emp, QStringLiteral("NIF")).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    f.emisor_nombre = texto(*emp, QStringLiteral("Razon Social"));
    if (LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), QString()) ==
        QLatin1String("Fisica")) {
        const QString n = (texto(*emp, QStringLiteral("1apellido")) + QLatin1Char(' ') +
                           texto(*emp, QStringLiteral("2apellido")) + QLatin1Char(' ') +
                           texto(*emp, QStringLiteral("NombreF")))
                              .simplified();
        if (!n.isEmpty()) f.emisor_nombre = n;
    }

    const qint32 cliente = campo(*cab, QStringLiteral("Cliente")).toInt();
    if (!f.simplificada && bd.existe_tabla(QStringLiteral("Clientes"))) {
        auto cli = bd.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = ?"),
                                    TipoRecordset::Dinamico, {cliente});
        if (!cli->Eof()) {
            DestinatarioTbai d;
            d.nif = texto(*cli, QStringLiteral("NIF")).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
            const QString pais = texto(*cli, QStringLiteral("PaisAlfa2")).toUpper();
            d.pais = pais.isEmpty() ? QStringLiteral("ES") : pais;
            d.nombre = texto(*cab, QStringLiteral("Razon Social"));
            if (d.nombre.isEmpty()) d.nombre = texto(*cli, QStringLiteral("Razon Social"));
            const QVariant cp = campo(*cab, QStringLiteral("Codigo Postal"));
            d.codigo_postal = cp.isNull() || cp.toInt() == 0 ? QString() : cp.toString();
            d.direccion = texto(*cab, QStringLiteral("Domicilio"));
            if (!d.nif.isEmpty()) f.destinatario = d;
        }
    }

    if (tipo == QLatin1String("Facturas Rectificativas de Venta")) {
        const qint32 original = campo(*cab, QStringLiteral("facOriginal")).toInt();
        auto o = bd.OpenRecordset(
            QStringLiteral("SELECT SerieE, NumeroE, Fecha FROM [Cabecera Facturas de Venta] "
                           "WHERE Numero = ?"),
            TipoRecordset::Dinamico, {original});
        if (o->Eof() || o->valor(0).toString().trimmed().isEmpty())
            throw ErrorTarnex(ErrorDocumento,
                              QStringLiteral("La factura rectificada ") + QString::number(original) +
                                  QStringLiteral(" no existe o no está emitida"));
        f.rectificada = FacturaOriginalTbai{o->valor(0).toString().trimmed(),
                                            QString::number(o->valor(1).toLongLong()),
                                            o->valor(2).toDate()};
    }

    // Lines and their breakdown by VAT and surcharge rate.
    const double pronto = campo(*cab, QStringLiteral("Descuento PP")).toDouble();
    std::map<std::pair<double, double>, double> bases;
    auto lin = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ? ORDER BY Linea")
                                    .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
                                TipoRecordset::Dinamico, {numero});
    for (; !lin->Eof(); lin->MoveNext()) {
        LineaTbai l;
        l.descripcion = texto(*lin, QStringLiteral("Descripcion"));
        if (l.descripcion.isEmpty()) l.descripcion = texto(*lin, QStringLiteral("Articulo"));
        l.cantidad = redondea(campo(*lin, QStringLiteral("Cantidad")).toDouble(), 6);
        l.precio = redondea(campo(*lin, QStringLiteral("Precio")).toDouble(), 6);
        const double dto = campo(*lin, QStringLiteral("Descuento")).toDouble();
        const double iva = redondea(campo(*lin, QStringLiteral("IVA")).toDouble(), 2);
        const double re = redondea(campo(*lin, QStringLiteral("RE")).toDouble(), 2);
        const double bruto = l.cantidad * l.precio;
        const double importe = bruto * (1 - dto / 100);
        l.descuento = redondea(bruto - importe, 8);
        l.total = redondea(importe * (1 + (iva + re) / 100), 2);
        if (l.cantidad == 0 && l.precio == 0 && l.descripcion.isEmpty()) continue;
        f.lineas.push_back(l);
        bases[{iva, re}] += importe;
    }
    double total = 0;
    for (const auto& [tipos, importe] : bases) {
        TipoDesgloseTbai t;
        t.tipo_iva = tipos.first;
        t.tipo_re = tipos.second;
        t.base = redondea(importe * (1 - pronto / 100), 2);
        t.cuota = redondea(t.base * t.tipo_iva / 100, 2);
        t.cuota_re = redondea(t.base * t.tipo_re / 100, 2);
        total += t.base + t.cuota + t.cuota_re;
        f.desglose.push_back(t);
    }
    f.no_sujeto = redondea(campo(*cab, QStringLiteral("Gastos")).toDouble() +
                               campo(*cab, QStringLiteral("Portes")).toDouble(),
                           2);
    f.total = redondea(total + f.no_sujeto, 2);

    const QString obs = texto(*cab, QStringLiteral("Observaciones")).simplified();
    f.descripcion = !obs.isEmpty() ? obs
                                   : (f.simplificada ? QStringLiteral("Ticket ") : QStringLiteral("Factura ")) +
                                         f.serie + QLatin1Char('-') + f.numero_emitido;
    if (bd.existe_tabla(QStringLiteral("tbai"))) {
        const QVariant clave = bd.valor_consulta(
            QStringLiteral("SELECT ClaveRegimenIvaOpTrascendencia FROM tbai LIMIT 1"));
        if (!clave.toString().trimmed().isEmpty()) f.clave_regimen = clave.toString().trimmed();
    }
    return f;
}

}  // namespace tarnex
