#include "documents/servicio/ServicioDocumentos.h"

#include "core/platform/TraspasosEmpresaNueva.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/TextosDocumentos.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/DefinicionCompartida.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/EmpresaEscrita.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CobradoOrigen.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"
#include "schema/AjustesTbai.h"
#include "schema/ImportaTabla.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <memory>

namespace tarnex {

namespace {

using Estado = ResultadoDocumento::Estado;

const QString kEmitido = QStringLiteral("Este documento ya ha sido emitido, no se puede alterar");

void exige_escrito(const EscritorDocumentos& escritor, const ClaseDocumento& clase) {
    if (!escritor.admite(clase))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
}

bool existe(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    return numero_documento_tomado(bd, clase.tabla_cabecera(), numero);
}

ResultadoDocumento con_estado(Estado e, qint32 numero, QString texto = {}) {
    return ResultadoDocumento::de(e, numero, std::move(texto));
}

// The dues tables that rectifying invoices share with their invoices mark their rows.
QString filtro_rectificativa(BaseDatos& bd, const QString& tabla, bool rectificativa) {
    if (bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Rectificativa")) < 0) return {};
    return rectificativa ? QStringLiteral(" AND [Rectificativa] <> 0")
                         : QStringLiteral(" AND COALESCE([Rectificativa], 0) = 0");
}

std::vector<Vencimiento> lee_vencimientos(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    std::vector<Vencimiento> r;
    if (clase.tabla_vencimientos.isEmpty()) return r;
    const QString tabla = clase.tabla_vencimientos;
    QString clave = campo_clave_tabla(tabla);
    if (clave.isEmpty()) clave = QStringLiteral("Numero");
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Factura] = ?%2 ORDER BY %3")
                                   .arg(cita_identificador(tabla),
                                        filtro_rectificativa(bd, tabla, clase.rectificativa),
                                        cita_identificador(clave)),
                               TipoRecordset::Dinamico, {numero});
    // A rectifying invoice's dues are stored negated: the plan reads as its total.
    const double signo = clase.rectificativa && clase.es_venta() ? -1.0 : 1.0;
    while (!rs->Eof()) {
        r.push_back(vencimiento_de_fila(*rs, clave, signo));
        rs->MoveNext();
    }
    return r;
}

// One table of a copy between two files: the destination opened as a table once, and the
// columns paired and the texts checked on the first reading of the source, for the whole run.
class TablaCopia {
public:
    TablaCopia(BaseDatos& origen, BaseDatos& destino, const QString& tabla, long* no_validos)
        : origen_(origen), def_o_(origen.definicion_tabla(tabla)), def_d_(destino.definicion_tabla(tabla)),
          marcas_(ControlTextos::marcas(def_o_, def_d_)), no_validos_(no_validos),
          destino_(destino.OpenRecordset(def_d_.Nombre, TipoRecordset::Tabla)) {}

    // The source rows after `resto` (WHERE ... ORDER BY ...), with the marks the text check reads.
    std::unique_ptr<Recordset> lee(const QString& resto, const QVariantList& parametros) {
        auto rs = origen_.OpenRecordset(
            QStringLiteral("SELECT *%1 FROM %2 %3").arg(marcas_, cita_identificador(def_o_.Nombre), resto),
            TipoRecordset::Dinamico, parametros);
        if (!preparada_) {
            columnas_ = columnas_comunes(*rs, *destino_);
            control_.prepara(*rs, def_o_, def_d_, no_validos_);
            preparada_ = true;
        }
        return rs;
    }
    void comprueba(const Recordset& fila) { control_.comprueba(fila); }
    Recordset& destino() { return *destino_; }
    const std::vector<std::pair<int, int>>& columnas() const { return columnas_; }
    bool con_hash() const { return def_d_.posicion_campo(QStringLiteral("hash")) >= 0; }
    const QString& nombre() const { return def_d_.Nombre; }

private:
    BaseDatos& origen_;
    DefTabla def_o_, def_d_;
    QString marcas_;
    long* no_validos_;
    std::unique_ptr<Recordset> destino_;
    std::vector<std::pair<int, int>> columnas_;
    ControlTextos control_;
    bool preparada_ = false;
};

// Whether the seals of a stored document (or client receipt) of `bd` hold, every row of it.
bool sellos_validos(BaseDatos& bd, const QString& tipo, qint32 numero) {
    return SelloHashDocumento(bd, tipo, numero, false) == QLatin1String("Emitida");
}

bool vacio(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

std::function<void(const QString&)>& pausa_prueba() {
    static std::function<void(const QString&)> f;
    return f;
}

void pausa(const char* punto) {
    if (pausa_prueba()) pausa_prueba()(QString::fromLatin1(punto));
}

// Whether a document of the kind bills the delivery notes its reference lines stand for: the
// invoices and notes of either side (a rectifying invoice credits notes its invoice billed, and a
// template bills nothing until it issues an invoice).
bool factura_albaranes(const ClaseDocumento& c) {
    return c.factura && !c.rectificativa && c.familia != Familia::Plantillas;
}

const ClaseDocumento& clase_albaranes(const ClaseDocumento& c) {
    return ServicioDocumentos::clase(c.es_compra() ? documentos::AlbaranesCompra : documentos::AlbaranesVenta);
}

// The notes that the reference lines stored under the document stand for.
std::set<qint32> albaranes_guardados(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    std::set<qint32> r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Articulo] FROM %1 WHERE [Numero] = ? AND "
                                              "substr(upper([Articulo]), 1, 6) = 'ALBARA'")
                                   .arg(cita_identificador(clase.tabla_lineas())),
                               TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext())
        if (es_linea_albaran(rs->valor(0))) r.insert(numero_de_linea_albaran(rs->valor(0).toString()));
    return r;
}

std::set<qint32> albaranes_de(const Documento& d) {
    std::set<qint32> r;
    for (const LineaDocumento& l : d.lineas)
        if (l.es_albaran()) r.insert(l.albaran());
    return r;
}

// What the document just written may bill of the notes its reference lines stand for, read with
// the file held: a note it took now must be marked invoiced by it (a copy of an invoice, a
// template's issue or a line typed by hand would bill a note that another document billed, or one
// still pending that a run would bill again); a note whose line it no longer holds is released
// when its mark names it. Gives the refusal's text, or nothing.
std::optional<QString> ajusta_albaranes(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                        const std::set<qint32>& antes, const std::set<qint32>& ahora, bool nuevo) {
    if (!factura_albaranes(clase) || (antes.empty() && ahora.empty())) return std::nullopt;
    const ClaseDocumento& notas = clase_albaranes(clase);
    const QString cabecera = cita_identificador(notas.tabla_cabecera());
    const bool compra = clase.es_compra();
    const QString pie = nuevo ? QStringLiteral("\nNo se ha generado ningún documento.")
                              : QStringLiteral("\nNo se ha guardado el documento.");
    // The notes it takes now, their marks read a block of numbers at a time rather than a
    // statement a note.
    std::vector<qint32> tomadas;
    for (const qint32 n : ahora)
        if (!antes.count(n)) tomadas.push_back(n);
    struct Marca {
        bool facturado = false;
        QString texto;
    };
    std::map<qint32, Marca> marcas;
    constexpr std::size_t Bloque = 500;
    for (std::size_t i = 0; i < tomadas.size(); i += Bloque) {
        QStringList huecos;
        QVariantList valores;
        for (std::size_t k = i; k < std::min(tomadas.size(), i + Bloque); ++k) {
            huecos << QStringLiteral("?");
            valores << tomadas[k];
        }
        bd.recorre_consulta(QStringLiteral("SELECT [Numero], COALESCE([Facturado], 0), COALESCE([Documento], '') FROM %1 "
                                           "WHERE [Numero] IN (%2)")
                                .arg(cabecera, huecos.join(QLatin1Char(','))),
                            valores, [&](std::vector<QVariant>& f) {
                                marcas[f[0].toInt()] = {f[1].toBool(), f[2].toString().trimmed()};
                            });
    }
    for (const qint32 n : tomadas) {
        const QString nota = (compra ? QStringLiteral("El albarán de compra nº %1") : QStringLiteral("El albarán nº %1"))
                                 .arg(n, 7, 10, QLatin1Char('0'));
        const auto leida = marcas.find(n);
        if (leida == marcas.end()) return nota + QStringLiteral(" no existe.") + pie;
        const bool facturado = leida->second.facturado;
        const QString& marca = leida->second.texto;
        if (facturado && ServicioDocumentos::marca_nombra(marca, clase, numero)) continue;
        if (facturado)
            return nota + (compra ? QStringLiteral(" ya está registrado") : QStringLiteral(" ya está facturado")) +
                   (marca.isEmpty() ? QString() : QStringLiteral(" (") + marca + QLatin1Char(')')) +
                   QStringLiteral(": este documento lo facturaría otra vez.") + pie;
        return nota + QStringLiteral(" está pendiente y este documento no lo ha tomado: se factura desde el propio "
                                     "albarán o con la facturación de albaranes, nunca en la copia de otro documento.") +
               pie;
    }
    std::set<qint32> dejados;
    for (const qint32 n : antes)
        if (!ahora.count(n)) dejados.insert(n);
    ServicioDocumentos::libera_albaranes(bd, clase, numero, dejados);
    return std::nullopt;
}

// What the new year's company took from this one (a pending note, the pending dues of a
// document) is neither changed nor deleted here: refused, naming that company.
// The kind a conversion's, a serve's or a receipt's mark names: by its name ("En Facturas de
// Venta nº …") or its singular ("En Albaran de Venta nº …").
const ClaseDocumento* clase_de_marca(const QString& texto) {
    for (const ClaseDocumento& c : catalogo_documentos())
        if (texto.compare(c.nombre, Qt::CaseInsensitive) == 0 || texto.compare(c.palabras.singular, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

std::optional<QString> pedido_servido(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero);

// The client order a pro-forma was converted from: the one its header keeps, else (a pro-forma
// made before it kept one) the order whose mark still names it.
std::optional<qint32> pedido_de_proforma(BaseDatos& bd, qint32 proforma) {
    const ClaseDocumento& proformas = ServicioDocumentos::clase(documentos::ProForma);
    if (bd.definicion_tabla(proformas.tabla_cabecera()).posicion_campo(QStringLiteral("Pedido Servido")) >= 0) {
        const QVariant p = bd.valor_consulta(QStringLiteral("SELECT [Pedido Servido] FROM %1 WHERE [Numero] = ?")
                                                 .arg(cita_identificador(proformas.tabla_cabecera())),
                                             {proforma});
        if (p.toLongLong() != 0) return p.toInt();
    }
    const ClaseDocumento& pedidos = ServicioDocumentos::clase(documentos::PedidosClientes);
    if (bd.definicion_tabla(pedidos.tabla_cabecera()).posicion_campo(QStringLiteral("Documento")) < 0) return std::nullopt;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero], [Documento] FROM %1 WHERE [Documento] LIKE ? ORDER BY [Numero]")
                                   .arg(cita_identificador(pedidos.tabla_cabecera())),
                               TipoRecordset::Dinamico, {QStringLiteral("%") + QString::number(proforma)});
    static const QRegularExpression forma(QStringLiteral("^En (.+) nº (\\d+)$"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QRegularExpressionMatch m = forma.match(rs->valor(1).toString().trimmed());
        const ClaseDocumento* k = m.hasMatch() ? clase_de_marca(m.captured(1).trimmed()) : nullptr;
        if (k && k->nombre == documentos::ProForma && m.captured(2).toLongLong() == proforma) return rs->valor(0).toInt();
    }
    return std::nullopt;
}

// What took an order, pro-forma or budget before, read with the file held for the conversion:
// the stored document of its own side that its mark names, or, for an order, a delivery note or
// invoice served (received) from it. Converted whole again, it would be served and billed twice.
std::optional<QString> origen_tomado(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero) {
    const QString quien = QStringLiteral("El ") + origen.palabras.singular + QStringLiteral(" nº ") + documento_visto(numero);
    if (bd.definicion_tabla(origen.tabla_cabecera()).posicion_campo(QStringLiteral("Documento")) >= 0) {
        const QString marca =
            bd.valor_consulta(QStringLiteral("SELECT COALESCE([Documento], '') FROM %1 WHERE [Numero] = ?")
                                  .arg(cita_identificador(origen.tabla_cabecera())),
                              {numero})
                .toString()
                .trimmed();
        static const QRegularExpression forma(QStringLiteral("^En (.+) nº (\\d+)$"));
        const QRegularExpressionMatch m = forma.match(marca);
        const ClaseDocumento* k = m.hasMatch() ? clase_de_marca(m.captured(1).trimmed()) : nullptr;
        // A cancelled document never existed: it took nothing.
        if (k && k->circuito == origen.circuito && k->nombre != origen.nombre && existe(bd, *k, m.captured(2).toInt()) &&
            !ServicioDocumentos::anulada(bd, *k, m.captured(2).toInt()))
            return quien + QStringLiteral(" ya se ha convertido (") + marca +
                   QStringLiteral("): convertido entero otra vez se serviría y facturaría dos veces.");
    }
    return pedido_servido(bd, origen, numero);
}

// A delivery note or invoice served (received) from order `numero` of kind `origen`, named for
// the user; nothing for a kind that is no order, or an order nothing was served from.
std::optional<QString> pedido_servido(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero) {
    const QString quien = QStringLiteral("El ") + origen.palabras.singular + QStringLiteral(" nº ") + documento_visto(numero);
    const bool venta = origen.nombre == documentos::PedidosClientes;
    if (!venta && origen.nombre != documentos::PedidosProveedores) return std::nullopt;
    for (const QString& tipo : venta ? QStringList{documentos::AlbaranesVenta, documentos::FacturasVenta}
                                     : QStringList{documentos::AlbaranesCompra, documentos::FacturasCompra}) {
        const ClaseDocumento& c = ServicioDocumentos::clase(tipo);
        const QString columna = venta ? QStringLiteral("Pedido Servido") : QStringLiteral("Pedido Recibido");
        if (bd.definicion_tabla(c.tabla_cabecera()).posicion_campo(columna) < 0) continue;
        // A cancelled document served nothing.
        const QVariant otro = bd.valor_consulta(QStringLiteral("SELECT MIN([Numero]) FROM %1 WHERE %2 = ?%3")
                                                    .arg(cita_identificador(c.tabla_cabecera()), cita_identificador(columna),
                                                         ServicioDocumentos::condicion_no_anulada(bd, c.tabla_cabecera())),
                                                {numero});
        if (otro.isNull()) continue;
        return quien + (venta ? QStringLiteral(" ya se ha servido en ") : QStringLiteral(" ya se ha recibido en ")) +
               c.nombre + QStringLiteral(" nº ") + documento_visto(otro.toInt()) +
               (venta ? QStringLiteral(": lo pendiente se sirve con «Servir Pedidos».")
                      : QStringLiteral(": lo pendiente se recibe con «Recibir Pedidos a Proveedores»."));
    }
    return std::nullopt;
}

// The part of a document's money on account that came from the document it was made from
// ([Entrega Pedido], written when the deposit moved), as far as the document still holds it: what
// that source gets back when the document goes. The source is the pro-forma or budget whose mark
// names the document, else the order it was served, received or converted from.
struct EntregaDePedido {
    QString pedidos;   // the source's kind
    qint32 pedido = 0;
    int decimales = 2;
    int formato = 0;   // the display format of the source's currency
    Importe importe;
};

// The pro-forma or budget converted into the document `numero` of `clase`: the one whose mark
// names it.
std::optional<std::pair<QString, qint32>> origen_marcado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (clase.es_compra()) return std::nullopt;
    const QString marca = QStringLiteral("En ") + clase.nombre + QStringLiteral(" nº ") + QString::number(numero);
    for (const QString& tipo : {documentos::ProForma, documentos::Presupuestos}) {
        const ClaseDocumento& o = ServicioDocumentos::clase(tipo);
        if (!bd.existe_tabla(o.tabla_cabecera()) ||
            bd.definicion_tabla(o.tabla_cabecera()).posicion_campo(QStringLiteral("Documento")) < 0)
            continue;
        const QVariant n = bd.valor_consulta(QStringLiteral("SELECT MIN([Numero]) FROM %1 WHERE TRIM([Documento]) = ?")
                                                 .arg(cita_identificador(o.tabla_cabecera())),
                                             {marca});
        if (!n.isNull()) return std::make_pair(tipo, n.toInt());
    }
    return std::nullopt;
}

std::optional<EntregaDePedido> entrega_de_pedido(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    const QString columna = clase.es_compra() ? QStringLiteral("Pedido Recibido") : QStringLiteral("Pedido Servido");
    const DefTabla def = bd.definicion_tabla(clase.tabla_cabecera());
    for (const QString& c : {QStringLiteral("Entrega Pedido"), QStringLiteral("EntregaCuenta")})
        if (def.posicion_campo(c) < 0) return std::nullopt;
    const bool con_pedido = def.posicion_campo(columna) >= 0;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1, COALESCE([Entrega Pedido], 0), "
                                              "COALESCE([EntregaCuenta], 0) FROM %2 WHERE [Numero] = ?")
                                   .arg(con_pedido ? QStringLiteral("COALESCE(%1, 0)").arg(cita_identificador(columna))
                                                   : QStringLiteral("0"),
                                        cita_identificador(clase.tabla_cabecera())),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return std::nullopt;
    EntregaDePedido e;
    e.pedido = rs->valor(0).toInt();
    const double movida = rs->valor(1).toDouble(), tiene = rs->valor(2).toDouble();
    rs.reset();
    if (movida <= 0 || tiene <= 0) return std::nullopt;
    e.pedidos = clase.es_compra() ? documentos::PedidosProveedores : documentos::PedidosClientes;
    if (const auto marcado = origen_marcado(bd, clase, numero)) std::tie(e.pedidos, e.pedido) = *marcado;
    if (e.pedido == 0) return std::nullopt;
    const ClaseDocumento& pedidos = ServicioDocumentos::clase(e.pedidos);
    const QVariant moneda = bd.valor_consulta(QStringLiteral("SELECT [Moneda] FROM %1 WHERE [Numero] = ?")
                                                  .arg(cita_identificador(pedidos.tabla_cabecera())),
                                              {e.pedido});
    // A source that is gone has nothing to take back.
    if (moneda.isNull() && !existe(bd, pedidos, e.pedido)) return std::nullopt;
    // In the source's currency, at the decimals of its documents' totals (the document's too).
    e.formato = formato_vencimiento(moneda_o_principal(moneda.toInt()));
    e.decimales = decimales_formato(e.formato);
    e.importe = std::min(a_importe(movida, e.decimales), a_importe(tiene, e.decimales));
    if (e.importe <= Importe()) return std::nullopt;
    return e;
}

// Gives the source back what it gave the document that goes (or, `devuelve` false, takes it from
// the source again), in the caller's transaction: with the file held, on what the source holds
// now. False, nothing written, when the source is gone or no longer holds what is taken.
bool devuelve_entrega(BaseDatos& bd, const EntregaDePedido& e, bool devuelve = true) {
    const ClaseDocumento& pedidos = ServicioDocumentos::clase(e.pedidos);
    const QString tabla = cita_identificador(pedidos.tabla_cabecera());
    const QVariant ahora =
        bd.valor_consulta(QStringLiteral("SELECT COALESCE([EntregaCuenta], 0) FROM %1 WHERE [Numero] = ?").arg(tabla),
                          {e.pedido});
    if (ahora.isNull()) return false;
    const Importe queda = a_importe(ahora.toDouble(), e.decimales) + (devuelve ? e.importe : -e.importe);
    if (queda.signo() < 0) return false;
    EscrituraSellada(pedidos.nombre, e.pedido, [&] {
        bd.Execute(QStringLiteral("UPDATE %1 SET [EntregaCuenta] = ? WHERE [Numero] = ?").arg(tabla),
                   {queda.a_doble(), e.pedido});
    });
    return true;
}

void exige_no_traspasado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (clase.nombre == documentos::AlbaranesVenta) exige_no_traspasados(bd, traspaso_albaranes_venta(), {numero});
    else if (clase.nombre == documentos::AlbaranesCompra) exige_no_traspasados(bd, traspaso_albaranes_compra(), {numero});
    // An order, pro-forma or budget the documents' import took to another company.
    else exige_no_traspasados(bd, clase.nombre, {numero});
    if (clase.tabla_vencimientos.isEmpty() || !bd.existe_tabla(clase.tabla_vencimientos) ||
        !bd.existe_tabla(tabla_traspasos()))
        return;
    QString clave = campo_clave_tabla(clase.tabla_vencimientos);
    if (clave.isEmpty()) clave = QStringLiteral("Numero");
    std::vector<qint32> vencimientos;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE [Factura] = ?%3")
                                   .arg(cita_identificador(clave), cita_identificador(clase.tabla_vencimientos),
                                        filtro_rectificativa(bd, clase.tabla_vencimientos, clase.rectificativa)),
                               TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext()) vencimientos.push_back(rs->valor(0).toInt());
    exige_no_traspasados(bd, clase.tabla_vencimientos, vencimientos);
}

}  // namespace

void ServicioDocumentos::fija_pausa_prueba(std::function<void(const QString&)> f) {
    pausa_prueba() = std::move(f);
}

bool ServicioDocumentos::conversion_factura(const QString& origen, const QString& destino) {
    return conversion_factura_origen(origen, destino);
}

namespace {

// A delivery note's invoiced mark as albaran_facturado words it; the new year's company's marks
// are looked for only when `traspasos`.
std::optional<QString> albaran_facturado_aqui(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                              bool traspasos) {
    const bool venta = clase.nombre == documentos::AlbaranesVenta;
    if (!venta && clase.nombre != documentos::AlbaranesCompra) return std::nullopt;
    // Carried to the new year's company: invoiced there, never here too.
    if (traspasos)
        if (const QString t =
                texto_traspasados(bd, venta ? traspaso_albaranes_venta() : traspaso_albaranes_compra(), {numero});
            !t.isEmpty())
            return t;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT COALESCE([Facturado], 0), COALESCE([Documento], '') FROM %1 "
                                              "WHERE [Numero] = ?")
                                   .arg(cita_identificador(clase.tabla_cabecera())),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof() || !rs->valor(0).toBool()) return std::nullopt;
    const QString documento = rs->valor(1).toString().trimmed();
    QString texto = (venta ? QStringLiteral("El albarán nº %1 ya lo ha facturado otro puesto")
                           : QStringLiteral("El albarán de compra nº %1 ya lo ha registrado otro puesto"))
                        .arg(documento_visto(numero));
    if (!documento.isEmpty()) texto += QStringLiteral(" (") + documento + QLatin1Char(')');
    return texto + QLatin1Char('.');
}

}  // namespace

std::optional<QString> ServicioDocumentos::albaran_facturado(BaseDatos& bd, const ClaseDocumento& clase,
                                                             qint32 numero) {
    return albaran_facturado_aqui(bd, clase, numero, true);
}

std::optional<QString> ServicioDocumentos::albaran_facturado(BaseDatos& bd, const ClaseDocumento& clase,
                                                             const std::vector<qint32>& numeros) {
    const bool venta = clase.nombre == documentos::AlbaranesVenta;
    if (!venta && clase.nombre != documentos::AlbaranesCompra) return std::nullopt;
    // No note of the run carried: none is looked for again one by one.
    const bool traspasos =
        !texto_traspasados(bd, venta ? traspaso_albaranes_venta() : traspaso_albaranes_compra(), numeros).isEmpty();
    for (const qint32 n : numeros)
        if (std::optional<QString> t = albaran_facturado_aqui(bd, clase, n, traspasos)) return t;
    return std::nullopt;
}

void ServicioDocumentos::libera_albaranes(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                          const std::set<qint32>& albaranes) {
    if (albaranes.empty()) return;
    const ClaseDocumento& notas = clase_albaranes(clase);
    const QString cabecera = cita_identificador(notas.tabla_cabecera());
    for (const qint32 n : albaranes) {
        const QVariant marca = bd.valor_consulta(
            QStringLiteral("SELECT COALESCE([Documento], '') FROM %1 WHERE [Numero] = ? AND COALESCE([Facturado], 0) <> 0")
                .arg(cabecera),
            {n});
        // Billed by another document (or by nothing this one names): it stays as it is.
        if (marca.isNull() || !marca_nombra(marca.toString(), clase, numero)) continue;
        EscrituraSellada(notas.nombre, n, [&] {
            bd.Execute(QStringLiteral("UPDATE %1 SET [Facturado] = ?, [Documento] = ? WHERE [Numero] = ?").arg(cabecera),
                       {false, QString(), n});
        });
    }
}

bool ServicioDocumentos::marca_nombra(const QString& marca, const ClaseDocumento& clase, qint32 numero) {
    // The windows, runs and conversions word it differently ("En Factura nº 2400002", "En Facturas
    // de Venta nº 2400002", "En Factura Compra nº 2400002"...): each ends with the number.
    // Its last run of ASCII digits, whatever follows it.
    const QString m = marca.trimmed();
    const auto cifra = [&](qsizetype i) { return m[i] >= u'0' && m[i] <= u'9'; };
    qsizetype fin = m.size();
    while (fin > 0 && !cifra(fin - 1)) --fin;
    if (fin == 0) return false;
    qsizetype inicio = fin;
    while (inicio > 0 && cifra(inicio - 1)) --inicio;
    if (QStringView(m).mid(inicio, fin - inicio).toLongLong() != numero) return false;
    const QString texto = m.left(inicio);
    if (texto.contains(QStringLiteral("Periodica"), Qt::CaseInsensitive)) return clase.familia == Familia::Plantillas;
    if (texto.contains(QStringLiteral("Rectificativ"), Qt::CaseInsensitive)) return clase.rectificativa;
    if (clase.rectificativa || clase.familia == Familia::Plantillas) return false;
    const bool nota = clase.nombre == documentos::NotasVenta || clase.nombre == documentos::NotasCompra;
    // «Facturación General» words its mark «En Factura nº …» for the notes of sales it makes too.
    if (nota && texto.trimmed().compare(QStringLiteral("En Factura nº"), Qt::CaseInsensitive) == 0) return true;
    return texto.contains(nota ? QStringLiteral("Nota") : QStringLiteral("Factura"), Qt::CaseInsensitive);
}

ResultadoDocumento EscritorDocumentos::escribe_con(BaseDatos& bd, Documento& d, bool nuevo,
                                                   const OpcionesGuardado& o) const {
    if (!o.mueve_stock || !o.sella || o.ajusta_vencimientos || !o.descripcion_vencimientos.isEmpty())
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Opciones de guardado no admitidas para %1").arg(d.clase->nombre));
    return escribe(bd, d, nuevo, o.solo_cabecera, o.fallo_prueba);
}

QString EscritorDocumentos::motivo_no_emitible(BaseDatos&, const ClaseDocumento&, qint32) const {
    return {};
}

void EscritorDocumentos::anula(BaseDatos&, const ClaseDocumento&, qint32, const Importe&) const {}

QStringList EscritorDocumentos::repone(BaseDatos&, const ClaseDocumento&, qint32, const Importe&) const { return {}; }

std::optional<Documento> ServicioDocumentos::carga(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ?").arg(cita_identificador(clase.tabla_cabecera())),
        TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return std::nullopt;
    QVariantMap fila;
    for (int i = 0; i < rs->Campos(); ++i) fila.insert(rs->Campo(i).Nombre, rs->valor(i));
    rs.reset();
    Documento d(clase);
    lee_cabecera(d, fila);
    if (!clase.indice_lineas.isEmpty() && !clase.lineas_trabajo) {
        auto l = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ? ORDER BY [Linea]")
                                      .arg(cita_identificador(clase.tabla_lineas())),
                                  TipoRecordset::Dinamico, {numero});
        const PosicionesLinea columnas(*l);
        while (!l->Eof()) {
            d.lineas.push_back(linea_de_fila(*l, columnas));
            l->MoveNext();
        }
    }
    d.vencimientos = lee_vencimientos(bd, clase, numero);
    return d;
}

ResultadoDocumento ServicioDocumentos::numero_tomado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    ResultadoDocumento r = ResultadoDocumento::de(Estado::NumeroExiste, numero, texto_numero_existe());
    r.siguiente = numero_nuevo(bd, clase, numero / 100000);
    return r;
}

bool ServicioDocumentos::numero_existe(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    return existe(bd, clase, numero);
}

std::optional<ResultadoDocumento> ServicioDocumentos::rechaza_numero(BaseDatos& bd, const ClaseDocumento& clase,
                                                                     qint32 numero) {
    if (!existe(bd, clase, numero)) return std::nullopt;
    return numero_tomado(bd, clase, numero);
}

const ClaseDocumento& ServicioDocumentos::clase(const QString& nombre) {
    const ClaseDocumento* c = clase_documento(nombre);
    if (!c) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(nombre));
    return *c;
}

QString ServicioDocumentos::contador_nuevo(BaseDatos& bd, const ClaseDocumento& clase, qint32 serie) {
    const EmpresaEscrita empresa(bd);
    return siguiente_numero(clase.tabla_cabecera(), 0, serie);
}

qint32 ServicioDocumentos::numero_nuevo(BaseDatos& bd, const ClaseDocumento& clase, qint32 serie) {
    const QString siguiente = contador_nuevo(bd, clase, serie);
    // Series 99 numbers plainly; any other series gives the counter to join to it.
    return serie == 99 ? a_largo(siguiente) : Documento::compone(serie, a_largo(siguiente));
}

ResultadoDocumento ServicioDocumentos::guarda(BaseDatos& bd, const EscritorDocumentos& escritor, Documento& d,
                                              bool nuevo, bool solo_cabecera,
                                              const std::function<void()>& fallo_prueba) {
    OpcionesGuardado o;
    o.solo_cabecera = solo_cabecera;
    o.fallo_prueba = fallo_prueba;
    return guarda(bd, escritor, d, nuevo, o);
}

ResultadoDocumento ServicioDocumentos::guarda(BaseDatos& bd, const EscritorDocumentos& escritor, Documento& d,
                                              bool nuevo, const OpcionesGuardado& opciones) {
    if (!d.clase) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Documento sin tipo."));
    const ClaseDocumento& clase = *d.clase;
    exige_escrito(escritor, clase);
    const EmpresaEscrita empresa(bd);
    const DuesDelDocumento propios;
    Transaccion tr(bd);
    if (nuevo) {
        if (d.contador() == 0 && d.serie() != 99) d.numero = numero_nuevo(bd, clase, d.serie());
        if (existe(bd, clase, d.numero)) return ServicioDocumentos::numero_tomado(bd, clase, d.numero);
    } else {
        exige_no_traspasado(bd, clase, d.numero);
    }
    const bool lineas = !opciones.solo_cabecera && factura_albaranes(clase);
    const std::set<qint32> antes = lineas && !nuevo ? albaranes_guardados(bd, clase, d.numero) : std::set<qint32>();
    // A credit's settlement follows its invoice's credits: given back before it is written again
    // (its own dues as they were made), settled again once it stands. An import copies dues as
    // they were.
    // The totals engine reads the open company: another company's save keeps its dues as written.
    const bool abono = clase.rectificativa && opciones.mueve_stock && opciones.sella && &bd == &base_datos_empresa();
    const std::optional<qint32> abonada_antes = abono && !nuevo ? factura_de_abono(bd, clase, d.numero) : std::nullopt;
    const ClaseDocumento* abonadas = abono ? clase_abonada(clase) : nullptr;
    if (abonada_antes) deshace_saldos_factura(bd, *abonadas, *abonada_antes);
    ResultadoDocumento r = escritor.escribe_con(bd, d, nuevo, opciones);
    if (!r.ok()) return r;
    if (lineas)
        if (const auto no = ajusta_albaranes(bd, clase, d.numero, antes, albaranes_de(d), nuevo))
            return con_estado(Estado::Rechazado, d.numero, *no);
    if (abono && abonadas) {
        // Read with the file held: a credit of a cancelled invoice, or one past what is left of it
        // (another workstation's credit meanwhile too), is not kept.
        if (const QString no = motivo_abono_no_admitido(bd, clase, d.numero, QStringLiteral("\nNo se ha guardado el documento.")); !no.isEmpty())
            return con_estado(Estado::Rechazado, d.numero, no);
        if (!nuevo) ajusta_vencimientos_abono(bd, clase, d.numero);
        const std::optional<qint32> abonada = factura_de_abono(bd, clase, d.numero);
        if (abonada_antes && abonada_antes != abonada) (void)reajusta_saldo_factura(bd, *abonadas, *abonada_antes);
        if (abonada)
            if (const std::optional<SaldoFactura> s = reajusta_saldo_factura(bd, *abonadas, *abonada); s && !s->en_banco.empty())
                r.texto = texto_saldo_factura(*s);
    }
    pausa("guarda");
    tr.confirma();
    return r;
}

ResultadoDocumento ServicioDocumentos::guarda(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                              const std::function<void()>& fallo_prueba) {
    if (!d.clase) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Documento sin tipo."));
    return guarda(bd, escritor_de(*d.clase), d, nuevo, solo_cabecera, fallo_prueba);
}

ResultadoDocumento ServicioDocumentos::guarda(BaseDatos& bd, Documento& d, bool nuevo, const OpcionesGuardado& o) {
    if (!d.clase) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Documento sin tipo."));
    return guarda(bd, escritor_de(*d.clase), d, nuevo, o);
}

ResultadoDocumento ServicioDocumentos::elimina(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                               bool borrar_vencimientos, const std::function<void()>& fallo_prueba) {
    return elimina(bd, escritor_de(clase), clase, numero, borrar_vencimientos, fallo_prueba);
}

ResultadoDocumento ServicioDocumentos::emite(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                             const QString& serie) {
    return emite(bd, escritor_de(clase), clase, numero, serie);
}

ResultadoDocumento ServicioDocumentos::elimina(BaseDatos& bd, const EscritorDocumentos& escritor,
                                               const ClaseDocumento& clase, qint32 numero, bool borrar_vencimientos,
                                               const std::function<void()>& fallo_prueba) {
    exige_escrito(escritor, clase);
    const EmpresaEscrita empresa(bd);
    const DuesDelDocumento propios;
    Transaccion tr(bd);
    if (!existe(bd, clase, numero)) return con_estado(Estado::NoEncontrado, numero);
    if (clase.serie_emitida && TieneSerieEmitida(numero, clase.nombre)) return con_estado(Estado::Emitido, numero, kEmitido);
    exige_no_traspasado(bd, clase, numero);
    const std::set<qint32> antes = factura_albaranes(clase) ? albaranes_guardados(bd, clase, numero) : std::set<qint32>();
    // The order it was served from reads pending again once it goes: the deposit it took goes back
    // to the order with it. Not when its dues stay (kept without their document): the deposit's
    // payment «Pagado» stays among them.
    const bool devuelve = borrar_vencimientos || clase.tabla_vencimientos.isEmpty();
    const std::optional<EntregaDePedido> entrega = entrega_de_pedido(bd, clase, numero);
    const auto marcado = origen_marcado(bd, clase, numero);
    // What a credit settled of its invoice is owed again once it goes, unless its other credits
    // still credit it whole.
    const std::optional<qint32> abonada = clase.rectificativa ? factura_de_abono(bd, clase, numero) : std::nullopt;
    if (abonada) deshace_saldos_factura(bd, *clase_abonada(clase), *abonada);
    else if (clase.rectificativa) deshace_saldo_abono(bd, clase, numero);
    ResultadoDocumento r = escritor.borra(bd, clase, numero, borrar_vencimientos, fallo_prueba);
    if (!r.ok()) return r;
    if (abonada) (void)reajusta_saldo_factura(bd, *clase_abonada(clase), *abonada);
    if (entrega && devuelve) devuelve_entrega(bd, *entrega);
    // Kept, the dues hold the deposit's payment: its source does not get it back, and the user is
    // told where it stays.
    if (entrega && !devuelve) {
        const ClaseDocumento& o = ServicioDocumentos::clase(entrega->pedidos);
        r.texto = QStringLiteral("La entrega a cuenta de %1 que tomó %2%3 nº %4 queda entre los %5 conservados: %6 no "
                                 "la recupera.")
                      .arg(formatea(entrega->importe, entrega->formato),
                           o.palabras.del, o.palabras.singular.toLower(), documento_visto(entrega->pedido),
                           clase.es_compra() ? QStringLiteral("pagos") : QStringLiteral("recibos"),
                           o.palabras.el + o.palabras.singular.toLower());
    }
    // The pro-forma or budget it was made from is no longer in it.
    if (marcado) {
        const ClaseDocumento& o = ServicioDocumentos::clase(marcado->first);
        EscrituraSellada(o.nombre, marcado->second, [&] {
            bd.Execute(QStringLiteral("UPDATE %1 SET [Documento] = '' WHERE [Numero] = ?").arg(cita_identificador(o.tabla_cabecera())),
                       {marcado->second});
        });
    }
    // The notes it billed are released whichever wording of the mark names it.
    (void)ajusta_albaranes(bd, clase, numero, antes, {}, false);
    pausa("elimina");
    tr.confirma();
    return r;
}

namespace {

// Dues written before the issue named the document by its own number («Cobro Factura nº 2700002
// del ...»), the only one it had: issued, they name the number its client holds and its paper
// shows («Cobro Factura nº F27 - 3 del ...»). A text the user changed is left as it is.
void nombra_vencimientos_emitidos(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    const QString tabla = clase.tabla_vencimientos;
    if (tabla.isEmpty() || !bd.existe_tabla(tabla)) return;
    const DefTabla d = bd.definicion_tabla(tabla);
    const QString clave = d.campo_clave();
    if (clave.isEmpty() || d.posicion_campo(QStringLiteral("Descripcion")) < 0 || d.posicion_campo(QStringLiteral("Factura")) < 0)
        return;
    const QString propia = QStringLiteral(" nº %1 del ").arg(numero);
    const QString vista = QStringLiteral(" nº %1 del ").arg(numero_documento_visto(bd, clase.tabla_cabecera(), numero));
    if (vista == propia) return;
    QVariantList v{numero};
    QString de_clase;
    if (d.posicion_campo(QStringLiteral("Rectificativa")) >= 0) {
        de_clase = QStringLiteral(" AND COALESCE([Rectificativa], 0) = ?");
        v << (clase.rectificativa ? 1 : 0);
    }
    std::map<QString, std::vector<qint32>> nuevas;
    bd.recorre_consulta(QStringLiteral("SELECT %1, [Descripcion] FROM %2 WHERE [Factura] = ?%3")
                            .arg(cita_identificador(clave), cita_identificador(tabla), de_clase),
                        v, [&](std::vector<QVariant>& f) {
                            QString t = f[1].toString();
                            const qsizetype i = t.indexOf(propia);
                            if (i < 0 || !(t.startsWith(QLatin1String("Cobro ")) || t.startsWith(QLatin1String("Pago "))))
                                return;
                            nuevas[t.replace(i, propia.size(), vista)].push_back(f[0].toInt());
                        });
    for (const auto& [texto, numeros] : nuevas) marca_vencimientos(bd, tabla, numeros, QStringLiteral("Descripcion"), texto);
}

}  // namespace

ResultadoDocumento ServicioDocumentos::emite(BaseDatos& bd, const EscritorDocumentos& escritor,
                                             const ClaseDocumento& clase, qint32 numero, const QString& serie) {
    const EmpresaEscrita empresa(bd);
    if (!clase.serie_emitida)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
    if (!existe(bd, clase, numero)) return con_estado(Estado::NoEncontrado, numero);
    if (TieneSerieEmitida(numero, clase.nombre)) return con_estado(Estado::Emitido, numero, kEmitido);
    if (const QString motivo = escritor.motivo_no_emitible(bd, clase, numero); !motivo.isEmpty())
        return con_estado(Estado::Rechazado, numero, motivo);
    // A credit of a cancelled invoice, or past what is left of it, is not declared.
    if (clase.rectificativa)
        if (const QString no = motivo_abono_no_admitido(bd, clase, numero, QStringLiteral("\nNo se ha emitido.")); !no.isEmpty())
            return con_estado(Estado::Rechazado, numero, no);
    // An invoice whose totals cannot be worked out (a damaged row, a note it names that is gone)
    // is not issued: the engine's error goes to the caller before anything is written.
    if (es_tipo_documento(clase.nombre)) (void)calcula_totales_documento(numero, clase.nombre, false, AmbitoEmpresa());
    const bool tbai = tbai_activo();
    if (tbai) {
        if (const QString m = servicio_comprobacion_tbai(numero, clase.nombre); !m.isEmpty()) {
            ResultadoDocumento r = con_estado(Estado::Rechazado, numero, m);
            r.validacion_tbai = true;
            return r;
        }
    }
    // One transaction: the issued number (the series' highest read while the file is held), the
    // reseal and the TicketBAI or VERI*FACTU record land together or not at all.
    QString rechazo;
    QString saldo;
    bool verifactu = false;
    {
        const DuesDelDocumento propios;
        Transaccion tr(bd);
        if (!AsignarNumeroEmitido(numero, clase.nombre, serie, &rechazo))
            return con_estado(Estado::Rechazado, numero, rechazo);
        nombra_vencimientos_emitidos(bd, clase, numero);
        // Where drafts count nowhere a credit settles its invoice once issued, read with the file
        // held: past what is left of it (another workstation's credit issued meanwhile) it is not
        // issued; refused below, its settlement goes back with the number.
        if (clase.rectificativa && &bd == &base_datos_empresa()) {
            if (const QString no = motivo_abono_no_admitido(bd, clase, numero, QStringLiteral("\nNo se ha emitido.")); !no.isEmpty())
                return con_estado(Estado::Rechazado, numero, no);
            if (const std::optional<qint32> f = factura_de_abono(bd, clase, numero))
                if (const std::optional<SaldoFactura> s = reajusta_saldo_factura(bd, *clase_abonada(clase), *f);
                    s && !s->en_banco.empty())
                    saldo = texto_saldo_factura(*s);
        }
        if (tbai && servicio_registro_tbai) servicio_registro_tbai(clase.nombre, numero);
        if (!tbai && servicio_registro_verifactu) {
            // A document its record cannot describe is not issued: the number goes back.
            rechazo = servicio_registro_verifactu(bd, clase.nombre, numero);
            if (!rechazo.isEmpty()) return con_estado(Estado::Rechazado, numero, rechazo);
            verifactu = true;
        }
        pausa("emite");
        tr.confirma();
    }
    if (verifactu && servicio_envio_verifactu) servicio_envio_verifactu();
    // Sent once the number landed, outside the transaction: the file is not held while the
    // agency answers. The service tells the user the outcome.
    ResultadoDocumento r = con_estado(Estado::Hecho, numero, saldo);
    if (tbai) r.enviado_tbai = servicio_tbai_documento(clase.nombre, numero);
    return r;
}

std::optional<ResultadoDocumento> ServicioDocumentos::rechazo_conversion(BaseDatos& bd, const ClaseDocumento& origen,
                                                                        qint32 numero, const ClaseDocumento& destino,
                                                                        std::optional<qint32>* pedido_proforma) {
    // A note invoiced since the window looked (by another workstation) is not invoiced again,
    // whichever window or run took it.
    if (conversion_factura_origen(origen.nombre, destino.nombre))
        if (const std::optional<QString> tomado = albaran_facturado(bd, origen, numero))
            return con_estado(Estado::Facturado, numero, *tomado + QStringLiteral("\nNo se ha generado ningún documento."));
    // A document carried to another company is converted there, not here.
    if (origen.nombre != documentos::AlbaranesVenta && origen.nombre != documentos::AlbaranesCompra)
        if (const QString t = texto_traspasados(bd, origen.nombre, {numero}); !t.isEmpty())
            return con_estado(Estado::Rechazado, numero, t + QStringLiteral("\nNo se ha generado ningún documento."));
    // An order, pro-forma or budget is taken once, whichever workstation or window took it.
    if (conversion_toma_origen(origen.nombre, destino.nombre))
        if (const std::optional<QString> tomado = origen_tomado(bd, origen, numero))
            return con_estado(Estado::Rechazado, numero, *tomado + QStringLiteral("\nNo se ha generado ningún documento."));
    // A pro-forma made from an order bills what the order asked for: a note or invoice made from it
    // serves the order (serving it again finds nothing pending), and one made once the order was
    // served would bill it twice.
    std::optional<qint32> propio;
    std::optional<qint32>& pedido = pedido_proforma ? *pedido_proforma : propio;
    if (origen.nombre == documentos::ProForma &&
        (destino.nombre == documentos::AlbaranesVenta || destino.nombre == documentos::FacturasVenta)) {
        pedido = pedido_de_proforma(bd, numero);
        if (pedido)
            if (const std::optional<QString> servido =
                    pedido_servido(bd, ServicioDocumentos::clase(documentos::PedidosClientes), *pedido))
                return con_estado(Estado::Rechazado, numero,
                                  QStringLiteral("La factura proforma nº %1 se hizo del pedido de cliente nº %2. %3\n"
                                                 "Convertir la proforma lo facturaría otra vez: no se ha generado ningún "
                                                 "documento.")
                                      .arg(documento_visto(numero), documento_visto(*pedido), *servido));
    }
    // A cancelled invoice never existed for the agency: there is nothing of it to credit.
    if (destino.rectificativa && !origen.rectificativa && anulada(bd, origen, numero))
        return con_estado(Estado::Rechazado, numero,
                          QStringLiteral("La factura nº %1 está anulada: no hay nada que rectificar.\nNo se ha generado "
                                         "ningún documento.")
                              .arg(numero_documento_visto(bd, origen.tabla_cabecera(), numero)));
    // An invoice made whole into its rectifying kind credits all of it: one that a rectifying
    // invoice credits already (made meanwhile at another workstation too) would be credited twice.
    // A cancelled credit gives nothing back and is no credit of it, nor is a raise.
    if (destino.rectificativa && !origen.rectificativa && origen.factura && origen.circuito == destino.circuito &&
        bd.definicion_tabla(destino.tabla_cabecera()).posicion_campo(QStringLiteral("facOriginal")) >= 0) {
        // A draft whole credit is one already: its issue would be refused.
        const CuentaFactura cuenta = cuenta_factura(bd, origen, numero, std::nullopt, true);
        if (!cuenta.abonos.empty() && cuenta.abonado().signo() * cuenta.total().signo() > 0)
            return con_estado(Estado::Rechazado, numero,
                              QStringLiteral("La factura nº %1 ya está rectificada por la factura rectificativa nº %2: "
                                             "otra rectificativa completa la abonaría dos veces.\nNo se ha generado "
                                             "ningún documento.")
                                  .arg(numero_documento_visto(bd, origen.tabla_cabecera(), numero),
                                       numero_documento_visto(bd, destino.tabla_cabecera(), cuenta.abonos.front())));
    }
    return std::nullopt;
}

bool ServicioDocumentos::avisa_rechazo_conversion(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero,
                                                  const ClaseDocumento& destino) {
    const std::optional<ResultadoDocumento> no = rechazo_conversion(bd, origen, numero, destino);
    if (no) anuncia_conversion(*no, destino);
    return no.has_value();
}

ResultadoDocumento ServicioDocumentos::convierte(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero,
                                                 const ClaseDocumento& destino, qint32 numero_destino) {
    // A report converts into a report only as its duplicate.
    if (!destino.escrito || (destino.lineas_trabajo && !origen.lineas_trabajo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(destino.nombre));
    const EmpresaEscrita empresa(bd);
    const DuesDelDocumento propios;
    Transaccion tr(bd);
    if (numero_destino != 0 && existe(bd, destino, numero_destino)) return ServicioDocumentos::numero_tomado(bd, destino, numero_destino);
    // Read again with the file held: what another workstation took since the window looked.
    std::optional<qint32> pedido;
    if (std::optional<ResultadoDocumento> no = rechazo_conversion(bd, origen, numero, destino, &pedido)) return *no;
    const Conversion c = convierte_documento(origen.nombre, numero, destino.nombre, numero_destino, false);
    switch (c.resultado) {
        case ResultadoConversion::Convertido: break;
        case ResultadoConversion::NumeroOcupado: return ServicioDocumentos::numero_tomado(bd, destino, numero_destino);
        case ResultadoConversion::SinOrigen: return con_estado(Estado::NoEncontrado, numero);
        case ResultadoConversion::Fallido: return con_estado(Estado::Rechazado, numero);
    }
    if (const auto no = ajusta_albaranes(bd, destino, c.numero, {}, albaranes_guardados(bd, destino, c.numero), true))
        return con_estado(Estado::Rechazado, numero, *no);
    if (pedido) marca(bd, destino, c.numero, {{QStringLiteral("Pedido Servido"), *pedido}});
    // Credited whole, the invoice owes nothing more: nothing of it is left for the bank to debit.
    // The user is told when a bank file carried some of its receipts: the bank still collects them.
    // A credit duplicated is held to what is left of its invoice as one typed.
    QString saldo;
    if (destino.rectificativa) {
        if (const QString no = motivo_abono_no_admitido(bd, destino, c.numero, QStringLiteral("\nNo se ha generado ningún documento.")); !no.isEmpty())
            return con_estado(Estado::Rechazado, numero, no);
        if (const std::optional<qint32> f = factura_de_abono(bd, destino, c.numero))
            if (const std::optional<SaldoFactura> s = reajusta_saldo_factura(bd, *clase_abonada(destino), *f);
                s && !s->en_banco.empty())
                saldo = texto_saldo_factura(*s);
    }
    pausa("convierte");
    tr.confirma();
    return con_estado(Estado::Hecho, c.numero, saldo);
}

namespace {

bool ocupado(BaseDatos& bd, const QString& tabla, const QString& clave, const QVariant& valor) {
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(cita_identificador(tabla), cita_identificador(clave)),
                              {valor})
                .isNull();
}

}  // namespace

long ServicioDocumentos::copia_documentos(BaseDatos& origen, BaseDatos& destino, const ClaseDocumento& clase,
                                          const QString& condicion, const QVariantList& parametros,
                                          const OpcionesCopia& o) {
    if (clase.lineas_trabajo)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
    Transaccion tr(destino);
    TablaCopia cabeceras(origen, destino, clase.tabla_cabecera(), o.textos_no_validos);
    auto fuente = cabeceras.lee(QStringLiteral("WHERE (%1) ORDER BY [Numero]").arg(condicion), parametros);
    if (fuente->Eof()) {
        tr.confirma();
        return 0;
    }
    std::optional<TablaCopia> lineas;
    if (!clase.indice_lineas.isEmpty()) lineas.emplace(origen, destino, clase.tabla_lineas(), o.textos_no_validos);
    std::optional<TablaCopia> vencimientos;
    QString clave_vencimientos, resto_vencimientos;
    if (!clase.tabla_vencimientos.isEmpty()) {
        vencimientos.emplace(origen, destino, clase.tabla_vencimientos, o.textos_no_validos);
        clave_vencimientos = campo_clave_tabla(clase.tabla_vencimientos);
        if (clave_vencimientos.isEmpty()) clave_vencimientos = QStringLiteral("Numero");
        resto_vencimientos = QStringLiteral("WHERE [Factura] = ?%1 ORDER BY %2")
                                 .arg(filtro_rectificativa(origen, clase.tabla_vencimientos, clase.rectificativa),
                                      cita_identificador(clave_vencimientos));
    }
    // Seals are read and written only where the destination keeps them; client receipts carry
    // seals of their own.
    const bool sella = clase.sellado && cabeceras.con_hash();
    const bool sella_recibos = vencimientos && vencimientos->con_hash() &&
                               clase.tabla_vencimientos == QLatin1String("Recibos de Clientes");
    Recordset& cab_d = cabeceras.destino();
    const int pos_numero = fuente->posicion_campo(QStringLiteral("Numero"));
    const long total = fuente->RecordCount();
    long pasados = 0;
    long copiados = 0;
    for (; !fuente->Eof(); fuente->MoveNext()) {
        if (o.progreso) o.progreso(static_cast<int>(100 * pasados++ / total));
        const QVariant numero = fuente->valor(pos_numero);
        if (o.salta_existentes) {
            cab_d.Seek(QStringLiteral("="), numero);
            if (!cab_d.NoMatch()) continue;  // an existing document stays, lines included
        }
        // Read before anything is written: whether the source's rows hold their seals.
        const bool sellos_origen = sella && sellos_validos(origen, clase.nombre, numero.toInt());
        const qint32 n = o.numero_destino ? o.numero_destino : numero.toInt();
        cabeceras.comprueba(*fuente);
        cab_d.AddNew();
        if (o.vacios_por_defecto) {
            for (const auto& [d, f] : cabeceras.columnas()) {
                const QVariant v = fuente->valor(f);
                if (!vacio(v)) cab_d.fija(d, v);
            }
            cab_d.Update();
        } else if (o.numero_destino) {
            for (const auto& [d, f] : cabeceras.columnas()) cab_d.fija(d, fuente->valor(f));
            cab_d.fija(cab_d.posicion_campo(QStringLiteral("Numero")), n);
            cab_d.Update();
        } else {
            copia_fila(*fuente, cab_d, cabeceras.columnas());
        }
        ++copiados;
        int lineas_copiadas = 0;
        if (lineas) {
            auto filas = lineas->lee(QStringLiteral("WHERE [Numero] = ? ORDER BY [Linea]"), {numero});
            Recordset& lin_d = lineas->destino();
            const int pos_linea = filas->posicion_campo(QStringLiteral("Linea"));
            for (; !filas->Eof(); filas->MoveNext(), ++lineas_copiadas) {
                lineas->comprueba(*filas);
                bool existe = false;
                if (o.reemplaza_lineas) {
                    lin_d.Seek(QStringLiteral("="), QVariantList{numero, filas->valor(pos_linea)});
                    existe = !lin_d.NoMatch();
                }
                if (existe)
                    lin_d.Edit();
                else
                    lin_d.AddNew();
                if (o.numero_destino) {
                    for (const auto& [d, f] : lineas->columnas()) lin_d.fija(d, filas->valor(f));
                    lin_d.fija(lin_d.posicion_campo(QStringLiteral("Numero")), n);
                    lin_d.Update();
                } else {
                    copia_fila(*filas, lin_d, lineas->columnas());
                }
            }
        }
        if (vencimientos) {
            auto filas = vencimientos->lee(resto_vencimientos, {numero});
            const int pos_clave = filas->posicion_campo(clave_vencimientos);
            std::vector<QVariant> recibos_sellados;
            for (; !filas->Eof(); filas->MoveNext()) {
                vencimientos->comprueba(*filas);
                QVariant clave = filas->valor(pos_clave);
                const bool sellado = sella_recibos && sellos_validos(origen, clase.tabla_vencimientos, clave.toInt());
                Recordset& ven_d = vencimientos->destino();
                ven_d.AddNew();
                for (const auto& [d, f] : vencimientos->columnas()) ven_d.fija(d, filas->valor(f));
                if (o.numero_destino) ven_d.fija(ven_d.posicion_campo(QStringLiteral("Factura")), n);
                if (o.vencimientos_renumerados && ocupado(destino, clase.tabla_vencimientos, clave_vencimientos, clave)) {
                    const QVariant nueva = destino.valor_consulta(
                        QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                            .arg(cita_identificador(clave_vencimientos), cita_identificador(clase.tabla_vencimientos)));
                    o.vencimientos_renumerados->emplace_back(clave.toInt(), nueva.toInt());
                    ven_d.fija(ven_d.posicion_campo(clave_vencimientos), nueva);
                    clave = nueva;
                }
                ven_d.Update();
                if (sellado) recibos_sellados.push_back(clave);
            }
            for (const QVariant& clave : recibos_sellados)
                SelloHashDocumento(destino, clase.tabla_vencimientos, clave.toInt(), true);
        }
        if (sellos_origen) {
            // Sealed as this company stores the document: the source's seals were made over the
            // source's columns. Lines the destination had already under the number are not the
            // source's document and are left unsealed.
            const int lineas_destino =
                destino
                    .valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Numero] = ?")
                                        .arg(cita_identificador(clase.tabla_lineas())),
                                    {n})
                    .toInt();
            if (lineas_destino == lineas_copiadas)
                SelloHashDocumento(destino, clase.nombre, n, true);
        }
        if (o.fallo_prueba) o.fallo_prueba(n);
    }
    tr.confirma();
    return copiados;
}

bool ServicioDocumentos::copia_documento(BaseDatos& origen, BaseDatos& destino, const ClaseDocumento& clase,
                                         qint32 numero, const OpcionesCopia& opciones) {
    return copia_documentos(origen, destino, clase, QStringLiteral("[Numero] = ?"), {numero}, opciones) == 1;
}

namespace {

// "UPDATE [header] SET [a] = ?, [b] = ? WHERE [Numero] = ?" for the columns of `marcas`, each
// checked against the header's definition; the values in order, the number last.
QString orden_marcas(BaseDatos& bd, const ClaseDocumento& clase, const MarcasDocumento& marcas) {
    // The connection's own definition, not a copy: a sender marks one header a record.
    const std::shared_ptr<const DefTabla> compartida = definicion_compartida(bd, clase.tabla_cabecera());
    const DefTabla& def = *compartida;
    QStringList asignaciones;
    for (const auto& [columna, valor] : marcas) {
        const int i = def.posicion_campo(columna);
        if (i < 0 || columna.compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0 ||
            columna.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0)
            throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Campo no válido: ") + columna);
        asignaciones << cita_identificador(def.Campos[static_cast<std::size_t>(i)].Nombre) + QStringLiteral(" = ?");
    }
    if (asignaciones.isEmpty()) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Sin marcas que escribir."));
    return QStringLiteral("UPDATE %1 SET %2 WHERE [Numero] = ?")
        .arg(cita_identificador(clase.tabla_cabecera()), asignaciones.join(QStringLiteral(", ")));
}

QVariantList valores_marcas(const MarcasDocumento& marcas, qint32 numero) {
    QVariantList v;
    v.reserve(static_cast<qsizetype>(marcas.size()) + 1);
    for (const auto& m : marcas) v << m.second;
    v << numero;
    return v;
}

}  // namespace

bool ServicioDocumentos::marca(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                               const MarcasDocumento& marcas) {
    const EmpresaEscrita empresa(bd);
    const QString orden = orden_marcas(bd, clase, marcas);
    Transaccion tr(bd);
    if (!existe(bd, clase, numero)) return false;
    EscrituraSelladaCabecera(clase.nombre, numero, [&] { bd.Execute(orden, valores_marcas(marcas, numero)); });
    tr.confirma();
    return true;
}

QString ServicioDocumentos::condicion_no_anulada(BaseDatos& bd, const QString& tabla, const QString& alias) {
    if (!bd.existe_tabla(tabla) || bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Anulada")) < 0) return {};
    // Any reason but none ("0", empty or Null) is a cancellation.
    return QStringLiteral(" AND COALESCE(CAST(%1[Anulada] AS INTEGER), 0) = 0")
        .arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'));
}

bool ServicioDocumentos::anulada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    const QString vigente = condicion_no_anulada(bd, clase.tabla_cabecera());
    if (vigente.isEmpty()) return false;
    return bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Numero] = ?%2")
                                 .arg(cita_identificador(clase.tabla_cabecera()), vigente),
                             {numero})
               .toInt() == 0 &&
           existe(bd, clase, numero);
}

QString texto_anulacion_rechazada() {
    return QStringLiteral("Hacienda no ha aceptado la anulación: para ella la factura sigue emitida, y así vuelve a "
                          "contar aquí, con sus recibos pendientes de cobro como estaban.");
}

namespace {

// "El albarán nº 26/00012", as its window numbers it (of purchases: "El albarán de compra nº ...").
QString albaran_visto(bool compra, qint32 n) {
    return (compra ? QStringLiteral("El albarán de compra nº ") : QStringLiteral("El albarán nº ")) + documento_visto(n);
}

// The invoices a cancellation undoes: those the program writes (a ticket's stock is its till's).
bool deshace_al_anular(const ClaseDocumento& clase) { return clase.escrito && clase.familia == Familia::Documentos; }

qint16 moneda_documento(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (bd.definicion_tabla(clase.tabla_cabecera()).posicion_campo(QStringLiteral("Moneda")) < 0) return 0;
    return static_cast<qint16>(bd.valor_consulta(QStringLiteral("SELECT COALESCE([Moneda], 0) FROM %1 WHERE [Numero] = ?")
                                                     .arg(cita_identificador(clase.tabla_cabecera())),
                                                 {numero})
                                   .toInt());
}

// The notes the document's reference lines stand for whose invoiced mark names it.
std::vector<qint32> albaranes_propios(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    std::vector<qint32> r;
    if (!factura_albaranes(clase)) return r;
    const QString cabecera = cita_identificador(clase_albaranes(clase).tabla_cabecera());
    for (const qint32 n : albaranes_guardados(bd, clase, numero)) {
        const QVariant marca = bd.valor_consulta(
            QStringLiteral("SELECT COALESCE([Documento], '') FROM %1 WHERE [Numero] = ? AND COALESCE([Facturado], 0) <> 0")
                .arg(cabecera),
            {n});
        if (!marca.isNull() && ServicioDocumentos::marca_nombra(marca.toString(), clase, numero)) r.push_back(n);
    }
    return r;
}

// What the invoice took of other documents and of the stock, given back as its deletion gives it
// back while its record stays: the notes it billed, pending again, and what they were paid, which
// leaves its «Pagado» dues; the deposit it took, back in its source; its stock. Gives the notes.
std::vector<qint32> deshace_anulada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (!deshace_al_anular(clase)) return {};
    const std::vector<qint32> notas = albaranes_propios(bd, clase, numero);
    Importe cobrado =
        suma_cobrado(cobrado_de_origenes(bd, clase_albaranes(clase).nombre, notas, moneda_documento(bd, clase, numero)));
    if (const std::optional<EntregaDePedido> e = entrega_de_pedido(bd, clase, numero))
        if (devuelve_entrega(bd, *e)) cobrado += e->importe;
    escritor_de(clase).anula(bd, clase, numero, cobrado);
    ServicioDocumentos::libera_albaranes(bd, clase, numero, {notas.begin(), notas.end()});
    return notas;
}

// Another document (not cancelled) that serves the order the document was served from, named.
std::optional<QString> pedido_servido_por_otro(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (clase.es_compra() || bd.definicion_tabla(clase.tabla_cabecera()).posicion_campo(QStringLiteral("Pedido Servido")) < 0)
        return std::nullopt;
    const qint32 pedido = bd.valor_consulta(QStringLiteral("SELECT COALESCE([Pedido Servido], 0) FROM %1 WHERE [Numero] = ?")
                                                .arg(cita_identificador(clase.tabla_cabecera())),
                                            {numero})
                              .toInt();
    if (pedido == 0) return std::nullopt;
    for (const QString& tipo : {documentos::AlbaranesVenta, documentos::FacturasVenta}) {
        const ClaseDocumento& c = ServicioDocumentos::clase(tipo);
        if (bd.definicion_tabla(c.tabla_cabecera()).posicion_campo(QStringLiteral("Pedido Servido")) < 0) continue;
        const QVariant otro = bd.valor_consulta(QStringLiteral("SELECT MIN([Numero]) FROM %1 WHERE [Pedido Servido] = ? AND "
                                                               "[Numero] <> ?%2")
                                                    .arg(cita_identificador(c.tabla_cabecera()),
                                                         ServicioDocumentos::condicion_no_anulada(bd, c.tabla_cabecera())),
                                                {pedido, tipo == clase.nombre ? numero : 0});
        if (otro.isNull()) continue;
        return QStringLiteral("El pedido de cliente nº %1 se ha servido mientras tanto en %2 nº %3: con esta factura queda "
                              "servido dos veces.")
            .arg(documento_visto(pedido), c.nombre, documento_visto(otro.toInt()));
    }
    return std::nullopt;
}

// What deshace_anulada gave back, taken again once the agency refused the cancellation, read with
// the file held: what another document took meanwhile stays with it and is named, one a line.
QStringList rehace_anulada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    QStringList otros;
    if (!deshace_al_anular(clase)) return otros;
    std::vector<qint32> tomadas;
    if (factura_albaranes(clase)) {
        const ClaseDocumento& notas = clase_albaranes(clase);
        const QString cabecera = cita_identificador(notas.tabla_cabecera());
        const bool venta = notas.nombre == documentos::AlbaranesVenta;
        const QString marca = QStringLiteral("En %1 nº %2").arg(clase.nombre).arg(numero);
        for (const qint32 n : albaranes_guardados(bd, clase, numero)) {
            // Carried to the new year's company meanwhile: it is invoiced there.
            if (const QString t = texto_traspasados(bd, venta ? traspaso_albaranes_venta() : traspaso_albaranes_compra(), {n});
                !t.isEmpty()) {
                otros << t;
                continue;
            }
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT COALESCE([Facturado], 0), COALESCE([Documento], '') FROM %1 "
                                                      "WHERE [Numero] = ?")
                                           .arg(cabecera),
                                       TipoRecordset::Dinamico, {n});
            if (rs->Eof()) continue;
            const bool facturado = rs->valor(0).toBool();
            const QString documento = rs->valor(1).toString().trimmed();
            rs.reset();
            if (facturado && ServicioDocumentos::marca_nombra(documento, clase, numero)) continue;
            if (facturado) {
                const QString cual = documento.isEmpty() ? QString() : QStringLiteral(" (") + documento + QLatin1Char(')');
                otros << albaran_visto(notas.es_compra(), n) + QStringLiteral(" lo ha facturado mientras tanto otro documento") +
                             cual + QLatin1Char('.');
                continue;
            }
            EscrituraSellada(notas.nombre, n, [&] {
                bd.Execute(QStringLiteral("UPDATE %1 SET [Facturado] = ?, [Documento] = ? WHERE [Numero] = ?").arg(cabecera),
                           {true, marca, n});
            });
            tomadas.push_back(n);
        }
    }
    Importe cobrado =
        suma_cobrado(cobrado_de_origenes(bd, clase_albaranes(clase).nombre, tomadas, moneda_documento(bd, clase, numero)));
    if (const std::optional<EntregaDePedido> e = entrega_de_pedido(bd, clase, numero)) {
        // Taken again from its source while the source still holds it.
        if (devuelve_entrega(bd, *e, false)) {
            cobrado += e->importe;
        } else {
            const ClaseDocumento& o = ServicioDocumentos::clase(e->pedidos);
            otros << QStringLiteral("La entrega a cuenta de %1 que tomó %2%3 nº %4 ya no está allí: la ha tomado otro "
                                    "documento mientras tanto, y esta factura no la lleva como cobrada.")
                         .arg(formatea(e->importe, e->formato), o.palabras.del, o.palabras.singular.toLower(),
                              documento_visto(e->pedido));
        }
    }
    if (const std::optional<QString> servido = pedido_servido_por_otro(bd, clase, numero)) otros << *servido;
    otros << escritor_de(clase).repone(bd, clase, numero, cobrado);
    return otros;
}

}  // namespace

QString ServicioDocumentos::anulacion_rechazada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    const EmpresaEscrita empresa(bd);
    Transaccion tr(bd);
    if (!existe(bd, clase, numero) || !anulada(bd, clase, numero)) return {};
    marca(bd, clase, numero, {{QStringLiteral("Anulada"), QStringLiteral("0")}});
    (void)repone_vencimientos_anulados(bd, clase, numero);
    const QStringList otros = rehace_anulada(bd, clase, numero);
    pausa("repone");
    tr.confirma();
    if (otros.isEmpty()) return {};
    return QStringLiteral("%1%2 nº %3 vuelve a contar, pero lo que sigue lo tomó otro documento mientras se esperaba a "
                          "Hacienda y se queda en él: corrija lo que sobre con una factura rectificativa.\n")
               .arg(clase.palabras.articulo_cambios, clase.palabras.singular, documento_visto(numero)) +
           otros.join(QLatin1Char('\n'));
}

void ServicioDocumentos::anulacion_aceptada(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    const EmpresaEscrita empresa(bd);
    Transaccion tr(bd);
    olvida_vencimientos_anulados(bd, clase, numero);
    tr.confirma();
}

QString ServicioDocumentos::motivo_no_anulable(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (clase.rectificativa || !clase.factura) return {};
    // A draft credit too: cancelled, its invoice would leave it nothing to credit.
    const CuentaFactura c = cuenta_factura(bd, clase, numero, std::nullopt, true);
    if (c.abonos.empty()) return {};
    // Named by the numbers the user reads on them («F27 - 3»), never by their record numbers.
    const ClaseDocumento* rectificativa = clase_rectificativa_de(clase);
    QStringList abonos;
    for (const qint32 a : c.abonos)
        abonos << QStringLiteral("nº ") +
                      (rectificativa ? numero_documento_visto(bd, rectificativa->tabla_cabecera(), a) : documento_visto(a));
    // The agency holds the credit naming it: cancelled, the books would keep a credit of an
    // invoice that never existed, and the client would read as owed back what was never paid.
    return QStringLiteral("La factura nº %1 está rectificada por la%2 factura%2 rectificativa%2 %3, que %4 lo que se "
                          "debe de ella: una factura rectificada no se anula. La anulación es solo para una factura "
                          "emitida por error; si también lo fue su rectificativa, anúlela antes (o elimínela si no se ha "
                          "emitido).\nNo se ha anulado nada.")
        .arg(numero_documento_visto(bd, clase.tabla_cabecera(), numero), abonos.size() > 1 ? QStringLiteral("s") : QString(),
             abonos.join(QStringLiteral(", ")), abonos.size() > 1 ? QStringLiteral("ya dicen") : QStringLiteral("ya dice"));
}

QString ServicioDocumentos::anula(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, int motivo) {
    const EmpresaEscrita empresa(bd);
    if (condicion_no_anulada(bd, clase.tabla_cabecera()).isEmpty())
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
    Transaccion tr(bd);
    if (!existe(bd, clase, numero))
        throw ErrorTarnex(errores::SinRegistroActual, QStringLiteral("No existe el documento ") + QString::number(numero));
    if (const QString no = motivo_no_anulable(bd, clase, numero); !no.isEmpty()) throw ErrorRechazo(ErrorNoAnulable, no);
    // Cancelled already (sent again after the agency refused it): what it did was undone then.
    const bool ya = anulada(bd, clase, numero);
    marca(bd, clase, numero, {{QStringLiteral("Anulada"), QString::number(motivo)}});
    const std::vector<qint32> notas = ya ? std::vector<qint32>() : deshace_anulada(bd, clase, numero);
    const SaldoFactura s = anula_vencimientos_factura(bd, clase, numero);
    pausa("anula");
    tr.confirma();
    QString libres;
    if (!notas.empty()) {
        QStringList vistas;
        for (const qint32 n : notas) vistas << documento_visto(n);
        libres = notas.size() == 1 ? albaran_visto(clase.es_compra(), notas.front()) +
                                         QStringLiteral(" vuelve a estar pendiente de facturar.")
                                   : QStringLiteral("Los albaranes nº %1 vuelven a estar pendientes de facturar.")
                                         .arg(vistas.join(QStringLiteral(", ")));
    }
    QString texto = s.saldado.es_cero()
                        ? QString()
                        : QStringLiteral("Sus %1 pendientes (%2) se han quitado: no queda nada por %3 de ella.")
                              .arg(clase.es_compra() ? QStringLiteral("pagos") : QStringLiteral("recibos"),
                                   formatea(s.saldado, s.formato),
                                   clase.es_compra() ? QStringLiteral("pagar") : QStringLiteral("cobrar"));
    if (!s.comision_quitada.es_cero())
        texto += (texto.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                 QStringLiteral("Sus pagos pendientes al representante (%1) se han quitado: no hay comisión de una factura "
                                "anulada.")
                     .arg(formatea(s.comision_quitada, s.formato));
    const QString resto = texto_saldo_factura(s);
    for (const QString& parte : {resto, libres})
        if (!parte.isEmpty()) texto += (texto.isEmpty() ? QString() : QStringLiteral("\n\n")) + parte;
    return texto;
}

void ServicioDocumentos::marca_documentos(BaseDatos& bd, const ClaseDocumento& clase, const std::vector<qint32>& numeros,
                                          const std::function<MarcasDocumento(qint32)>& marcas) {
    if (numeros.empty()) return;
    const EmpresaEscrita empresa(bd);
    // The statement is made again only when a document's marks name other columns.
    QStringList columnas;
    QString orden;
    Transaccion tr(bd);
    EscriturasSelladasCabecera(clase.nombre, numeros, [&](qint32 n) {
        const MarcasDocumento m = marcas(n);
        QStringList estas;
        for (const auto& c : m) estas << c.first;
        if (orden.isEmpty() || estas != columnas) {
            orden = orden_marcas(bd, clase, m);
            columnas = estas;
        }
        bd.Execute(orden, valores_marcas(m, n));
    });
    tr.confirma();
}

ResultadoDocumento ServicioDocumentos::fija_lineas(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                                   const QString& columna,
                                                   const std::vector<std::pair<qint32, QVariant>>& lineas) {
    if (!clase.escrito || clase.indice_lineas.isEmpty() || clase.lineas_trabajo)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
    const EmpresaEscrita empresa(bd);
    const DefTabla def = bd.definicion_tabla(clase.tabla_lineas());
    const int i = def.posicion_campo(columna);
    if (i < 0 || columna.compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0 ||
        columna.compare(QLatin1String("Linea"), Qt::CaseInsensitive) == 0 ||
        columna.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Campo no válido: ") + columna);
    // An issued invoice is a fiscal record: its lines stay as they were issued.
    if (clase.serie_emitida && TieneSerieEmitida(numero, clase.nombre)) return con_estado(Estado::Emitido, numero, kEmitido);
    const QString orden = QStringLiteral("UPDATE %1 SET %2 = ? WHERE [Numero] = ? AND [Linea] = ?")
                              .arg(cita_identificador(def.Nombre),
                                   cita_identificador(def.Campos[static_cast<std::size_t>(i)].Nombre));
    Transaccion tr(bd);
    EscrituraSellada(clase.nombre, numero, [&] {
        for (const auto& [linea, valor] : lineas) bd.Execute(orden, {valor, numero, linea});
    });
    tr.confirma();
    return con_estado(Estado::Hecho, numero);
}

long ServicioDocumentos::depura(BaseDatos& bd, const ClaseDocumento& clase, const QString& condicion,
                                const QVariantList& parametros) {
    if (!clase.escrito)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
    if (!bd.existe_tabla(clase.tabla_cabecera())) return 0;
    const QString cabecera = cita_identificador(clase.tabla_cabecera());
    const QString donde = condicion.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(condicion);
    Transaccion tr(bd);
    const long picados = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(cabecera, donde), parametros)
                             .toLongLong();
    // Emptied whole, a table an older file never had is passed over; a purge that picks
    // documents needs their lines table and fails without it, nothing deleted.
    if (!clase.indice_lineas.isEmpty() && (!condicion.isEmpty() || bd.existe_tabla(clase.tabla_lineas()))) {
        const QString lineas = cita_identificador(clase.tabla_lineas());
        if (condicion.isEmpty())
            bd.Execute(QStringLiteral("DELETE FROM %1").arg(lineas));
        else
            bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] IN (SELECT [Numero] FROM %2%3)")
                           .arg(lineas, cabecera, donde),
                       parametros);
    }
    bd.Execute(QStringLiteral("DELETE FROM %1%2").arg(cabecera, donde), parametros);
    tr.confirma();
    return picados;
}

void ServicioDocumentos::anuncia_conversion(const ResultadoDocumento& r, const ClaseDocumento& destino) {
    switch (r.estado) {
        case Estado::Hecho:
            // A credit of receipts a bank file carried says what the bank still collects.
            if (!r.texto.isEmpty()) MsgBox(r.texto, Botones::Aceptar, Icono::Informacion);
            tarnex::anuncia_conversion({ResultadoConversion::Convertido, r.numero}, destino.nombre);
            break;
        case Estado::NumeroExiste: tarnex::anuncia_conversion({ResultadoConversion::NumeroOcupado, 0}, destino.nombre); break;
        case Estado::Facturado:
        case Estado::Rechazado:
            if (!r.texto.isEmpty()) MsgBox(r.texto, Botones::Aceptar, Icono::Informacion);
            break;
        default: break;
    }
}

}  // namespace tarnex
