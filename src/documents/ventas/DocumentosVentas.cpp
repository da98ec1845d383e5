#include "documents/ventas/DocumentosVentas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/data/BusquedasClave.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/CamposCalculados.h"
#include "masters/articles/MovimientosStock.h"

#include <cmath>
#include <functional>

namespace tarnex {

namespace {

const QString kNumero = QStringLiteral("Numero");

enum class Conv { Texto, Largo, Simple, Fecha };

struct CampoCabecera {
    int indice;
    const char* columna;
    Conv conv;
};

// The header fields the writer stores, in their order.
const CampoCabecera kCampos[] = {
    {1, "Fecha", Conv::Fecha},           {3, "Obra", Conv::Largo},
    {4, "Cliente", Conv::Largo},         {5, "Observaciones", Conv::Texto},
    {6, "Representante", Conv::Largo},   {7, "Comision", Conv::Simple},
    {8, "Forma de Pago", Conv::Largo},   {9, "Fecha Caducidad", Conv::Fecha},
    {23, "Documento", Conv::Texto},      {11, "Razon Social", Conv::Texto},
    {12, "Domicilio", Conv::Texto},      {13, "Codigo Postal", Conv::Largo},
    {14, "Poblacion", Conv::Texto},      {15, "Provincia", Conv::Texto},
    {16, "Pais", Conv::Texto},           {17, "Telefono", Conv::Texto},
    {18, "Notas", Conv::Texto},          {19, "Transportista", Conv::Texto},
    {27, "Retencion", Conv::Simple},     {20, "Descuento PP", Conv::Simple},
    {21, "Gastos", Conv::Simple},        {22, "Portes", Conv::Simple},
};

QVariant convierte(const QString& texto, Conv c) {
    switch (c) {
        case Conv::Texto: return texto;
        case Conv::Largo: return a_largo(texto);
        case Conv::Simple: return a_simple(texto);
        case Conv::Fecha: {
            const QDate f = a_fecha(texto);
            return f.isValid() && !es_fecha_cero(f) ? QVariant(f) : QVariant();
        }
    }
    return {};
}

// Sets a column the table has; a kind whose table lacks it keeps going.
void fija_si_hay(Recordset& rs, const QString& columna, const QVariant& v) {
    if (rs.posicion_campo(columna) >= 0) rs.fija(columna, v);
}

QVariant fecha_o_nulo(const QDate& f) {
    return f.isValid() ? QVariant(f) : QVariant();
}

QDate fecha_de(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

}  // namespace

QStringList tipos_doc_ventas() {
    static const QStringList t =
        nombres_documentos([](const ClaseDocumento& c) { return c.ventana == QLatin1String("frmDocVentas"); });
    return t;
}

bool es_tipo_doc_ventas(const QString& tipo) { return tipos_doc_ventas().contains(tipo); }

TipoDocumentoVentana::TipoDocumentoVentana(QString n) : nombre(std::move(n)), clase(clase_documento(nombre)) {
    if (clase) palabras = clase->palabras;
    else palabras.singular = singular_nombre(nombre);
    mensaje_modificado = palabras.mensaje_modificado();
    mensaje_guardar = palabras.mensaje_guardar();
}

QStringList TipoDocumentoVentana::destinos_conversion(bool modo_b) const {
    return clase ? clase->destinos_conversion(modo_b) : QStringList();
}

QStringList textos_linea(const LineaDocVentas& l, qint16 moneda) {
    const int kind = moneda == 1 ? formato::Pesetas : formato::Euros;
    const auto fecha = [](const QDate& f) { return f.isValid() ? formatea(f) : QString(); };
    return {l.articulo,
            l.descripcion,
            formatea(l.coste, kind),
            l.lote,
            fecha(l.caducidad),
            l.numero_serie,
            formatea(l.cantidad, formato::Cantidades),
            formatea(l.precio, kind),
            formatea(l.residuo, formato::TresDecimales),
            formatea(l.descuento, formato::Descuento),
            QString(),
            formatea(l.iva),
            formatea(l.re),
            formatea(l.precio * (1 + l.iva / 100), kind)};
}

LineaDocVentas linea_de_textos(const QStringList& c) {
    const auto t = [&](int i) { return i < c.size() ? c.at(i) : QString(); };
    LineaDocVentas l;
    l.articulo = t(0);
    l.descripcion = t(1);
    l.coste = a_simple(t(2));
    l.lote = t(3);
    const QDate f = a_fecha(t(4));
    if (f.isValid() && !es_fecha_cero(f)) l.caducidad = f;
    l.numero_serie = t(5);
    l.cantidad = a_simple(t(6));
    l.precio = a_simple(t(7));
    l.residuo = a_simple(t(8));
    l.descuento = a_simple(t(9));
    l.iva = a_simple(t(11));
    l.re = a_simple(t(12));
    return l;
}

DatosClienteDoc datos_cliente_doc(const QString& codigo) {
    DatosClienteDoc d;
    const qint32 clave = a_largo(codigo);
    if (codigo.trimmed().isEmpty()) return d;
    BaseDatos& bd = base_datos_empresa();
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Clientes] WHERE [Codigo] = ?"),
                               TipoRecordset::Dinamico, {clave});
    if (rs->Eof()) return d;
    d.existe = true;
    const auto t = [&](const char* c) {
        const QString n = QString::fromUtf8(c);
        return rs->posicion_campo(n) >= 0 ? formatea(rs->valor(n)) : QString();
    };
    const auto o = [&](const char* envio, const char* propio) {
        const QString v = t(envio);
        return v.isEmpty() ? t(propio) : v;
    };
    d.razon_social = t("Razon Social");
    d.aviso = t("Aviso");
    if (tarnex::estado().AvisoRiesgo) {
        const double saldo = a_simple(campo_calculado(QStringLiteral("Clientes"), clave, QStringLiteral("Saldo Actual")));
        const double riesgo = a_simple(t("Riesgo"));
        if (saldo > riesgo)
            d.riesgo_superado = std::make_pair(formatea(riesgo, tarnex::estado().MonedaPrincipal),
                                               formatea(saldo, tarnex::estado().MonedaPrincipal));
    }
    d.domicilio = o("Domicilio Envio", "Domicilio");
    d.codigo_postal = formatea(a_largo(t("Codigo Postal Envio")), formato::Codigo);
    if (d.codigo_postal == QLatin1String("00000"))
        d.codigo_postal = formatea(a_largo(t("Codigo Postal")), formato::Codigo);
    d.poblacion = o("Poblacion Envio", "Poblacion");
    d.provincia = o("Provincia Envio", "Provincia");
    d.pais = o("Pais Envio", "Pais");
    d.telefono = t("Telefono 1");
    d.portes_pagados = t("Portes") == QLatin1String("P");
    d.tabla_descuento = a_largo(t("Tabla Descuento"));
    d.impuestos = t("Impuestos").isEmpty() ? QStringLiteral("I") : t("Impuestos");
    d.tarifa = a_entero(t("Tarifa"));
    if (d.tarifa == 0) d.tarifa = 1;
    d.descuento_pp = formatea(a_simple(t("Descuento PP")), formato::Descuento);
    d.representante = t("Representante");
    if (a_largo(d.representante) == 0) d.representante.clear();
    if (!d.representante.isEmpty()) {
        d.nombre_representante = descripcion_codigo(QStringLiteral("Representantes"), a_largo(d.representante),
                                                    QStringLiteral("Nombre"), false, true);
        if (auto c = comision_representante(d.representante)) {
            d.comision = c->first;
            d.aplicar_comision = c->second;
        }
    }
    d.forma_pago = t("Forma de Pago");
    if (a_largo(d.forma_pago) == 0) d.forma_pago.clear();
    if (!d.forma_pago.isEmpty())
        d.nombre_forma_pago = descripcion_codigo(QStringLiteral("Formas de Pago"), a_largo(d.forma_pago),
                                                 QStringLiteral("Nombre"), false, true);
    return d;
}

std::optional<std::pair<QString, QString>> comision_representante(const QString& codigo) {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT * FROM [Representantes] WHERE [Codigo] = ?"), TipoRecordset::Dinamico,
        {a_largo(codigo)});
    if (rs->Eof()) return std::nullopt;
    const QString aplicar = rs->posicion_campo(QStringLiteral("Aplicar Comision")) >= 0
                                ? rs->valor(QStringLiteral("Aplicar Comision")).toString()
                                : QString();
    return std::make_pair(formatea(rs->valor(QStringLiteral("Comision")).toDouble(), formato::Descuento), aplicar);
}

qint32 numero_documento(const QString& serie, const QString& contador) {
    return a_largo(serie + contador);
}

QString serie_de(qint32 numero) {
    return QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')).left(2);
}

QString contador_de(qint32 numero) {
    return QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')).right(5);
}

DocumentosVentas::DocumentosVentas(const QString& tipo) : tipo_(tipo) {
    // Table names are built from the kind: only the four kinds of the window reach SQL.
    if (!es_tipo_doc_ventas(tipo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
}

bool DocumentosVentas::existe(BaseDatos& bd, qint32 numero) const {
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM [%1] WHERE [Numero] = ?")
                                  .arg(tipo_.tabla_cabecera()),
                              {numero})
                .isNull();
}

std::vector<LineaDocVentas> DocumentosVentas::lineas_guardadas(BaseDatos& bd, qint32 numero) const {
    std::vector<LineaDocVentas> r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ? ORDER BY [Linea]").arg(tipo_.tabla_lineas()),
        TipoRecordset::Dinamico, {numero});
    const auto texto = [&](const char* c) {
        return rs->posicion_campo(QString::fromUtf8(c)) >= 0 ? rs->valor(QString::fromUtf8(c)).toString()
                                                            : QString();
    };
    const auto num = [&](const char* c) {
        return rs->posicion_campo(QString::fromUtf8(c)) >= 0 ? rs->valor(QString::fromUtf8(c)).toDouble()
                                                            : 0.0;
    };
    while (!rs->Eof()) {
        LineaDocVentas l;
        l.articulo = texto("Articulo");
        l.descripcion = texto("Descripcion");
        l.coste = num("Coste");
        l.lote = texto("Lote");
        if (rs->posicion_campo(QStringLiteral("Caducidad")) >= 0)
            l.caducidad = fecha_de(rs->valor(QStringLiteral("Caducidad")));
        l.numero_serie = texto("Numero Serie");
        l.cantidad = num("Cantidad");
        l.precio = num("Precio");
        l.residuo = num("pResiduos");
        l.descuento = num("Descuento");
        l.iva = num("IVA");
        l.re = num("RE");
        r.push_back(std::move(l));
        rs->MoveNext();
    }
    return r;
}

std::optional<DocVentasLeido> DocumentosVentas::lee(BaseDatos& bd, qint32 numero) const {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(tipo_.tabla_cabecera()),
        TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return std::nullopt;
    DocVentasLeido d;
    for (int i = 0; i < rs->Campos(); ++i) d.cabecera.insert(rs->Campo(i).Nombre, rs->valor(i));
    d.lineas = lineas_guardadas(bd, numero);
    return d;
}

void DocumentosVentas::mueve_stock(BaseDatos& bd, const std::vector<LineaDocVentas>& lineas,
                                   const QString& sentido) const {
    for (const LineaDocVentas& l : lineas) {
        if (l.articulo.trimmed().isEmpty()) continue;
        LineaStock s;
        s.articulo = l.articulo;
        s.cantidad = redondea(l.cantidad, tarnex::estado().DecCantidades);
        s.lote = l.lote;
        s.caducidad = l.caducidad;
        s.numero_serie = l.numero_serie;
        mueve_stock_linea(bd, s, sentido, MueveTodo);
    }
}

void DocumentosVentas::escribe_lineas(BaseDatos& bd, qint32 numero,
                                      const std::vector<LineaDocVentas>& lineas) const {
    inserta_lineas(bd, tipo_.tabla_lineas(), numero, lineas);
}

void DocumentosVentas::inserta_lineas(BaseDatos& bd, const QString& tabla, qint32 numero,
                                      const std::vector<LineaDocVentas>& lineas) {
    const DefTabla def = bd.definicion_tabla(tabla);
    // One prepared insert of the columns the table has.
    struct Col {
        QString nombre;
        std::function<QVariant(const LineaDocVentas&, int)> valor;
    };
    const std::vector<Col> todas = {
        {kNumero, [&](const LineaDocVentas&, int) { return QVariant(numero); }},
        {QStringLiteral("Linea"), [](const LineaDocVentas&, int i) { return QVariant(i); }},
        {QStringLiteral("Articulo"), [](const LineaDocVentas& l, int) { return QVariant(l.articulo); }},
        {QStringLiteral("Descripcion"), [](const LineaDocVentas& l, int) { return QVariant(l.descripcion); }},
        {QStringLiteral("Coste"), [](const LineaDocVentas& l, int) { return QVariant(l.coste); }},
        {QStringLiteral("Lote"), [](const LineaDocVentas& l, int) { return QVariant(l.lote); }},
        {QStringLiteral("Caducidad"), [](const LineaDocVentas& l, int) { return fecha_o_nulo(l.caducidad); }},
        {QStringLiteral("Numero Serie"), [](const LineaDocVentas& l, int) { return QVariant(l.numero_serie); }},
        {QStringLiteral("Cantidad"), [](const LineaDocVentas& l, int) { return QVariant(l.cantidad); }},
        {QStringLiteral("pResiduos"), [](const LineaDocVentas& l, int) { return QVariant(l.residuo); }},
        {QStringLiteral("Precio"), [](const LineaDocVentas& l, int) { return QVariant(l.precio); }},
        {QStringLiteral("Descuento"), [](const LineaDocVentas& l, int) { return QVariant(l.descuento); }},
        {QStringLiteral("IVA"), [](const LineaDocVentas& l, int) { return QVariant(l.iva); }},
        {QStringLiteral("RE"), [](const LineaDocVentas& l, int) { return QVariant(l.re); }},
    };
    std::vector<const Col*> usadas;
    QStringList nombres, marcas;
    for (const Col& c : todas)
        if (def.posicion_campo(c.nombre) >= 0) {
            usadas.push_back(&c);
            nombres << QLatin1Char('[') + c.nombre + QLatin1Char(']');
            marcas << QStringLiteral("?");
        }
    const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                            .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    int i = 0;
    for (const LineaDocVentas& l : lineas) {
        ++i;
        QVariantList v;
        v.reserve(static_cast<int>(usadas.size()));
        for (const Col* c : usadas) v << c->valor(l, i);
        bd.Execute(sql, v);
    }
}

DocumentosVentas::Resultado DocumentosVentas::guarda(const PantallaDocVentas& p, bool nuevo) const {
    BaseDatos& bd = base_datos_empresa();
    const qint32 numero = numero_documento(p.campo(24), p.campo(0));
    Transaccion tr(bd);
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(tipo_.tabla_cabecera()),
        TipoRecordset::Dinamico, {numero});
    std::vector<LineaDocVentas> antiguas;
    if (nuevo) {
        if (!rs->Eof()) return Resultado::NumeroExiste;
        rs->AddNew();
        rs->fija(kNumero, numero);
        // A new document is kept in the company's currency; a stored one keeps its own.
        fija_si_hay(*rs, QStringLiteral("Moneda"), tarnex::estado().MonedaPrincipal);
        if (tipo_.es_presupuesto()) fija_si_hay(*rs, QStringLiteral("Estado"), QStringLiteral("Sin pedido"));
    } else {
        if (rs->Eof()) return Resultado::NoEncontrado;
        if (tipo_.es_albaran() && rs->valor(QStringLiteral("Facturado")).toBool())
            return Resultado::Facturado;
        rs->Edit();
    }
    for (const CampoCabecera& c : kCampos)
        fija_si_hay(*rs, QString::fromUtf8(c.columna), convierte(p.campo(c.indice), c.conv));
    fija_si_hay(*rs, QStringLiteral("Aplicar Comision"), p.aplicar_comision);
    fija_si_hay(*rs, QStringLiteral("Realizado por"), tarnex::estado().UsuarioActual);
    fija_si_hay(*rs, QStringLiteral("Facturado"), p.facturado);
    fija_si_hay(*rs, QStringLiteral("Tipo Portes"), p.portes_debidos ? QStringLiteral("D") : QStringLiteral("P"));
    fija_si_hay(*rs, QStringLiteral("EntregaCuenta"), p.pagado ? 0.0 : a_simple(p.campo(90)));
    if (tipo_.es_albaran()) fija_si_hay(*rs, QStringLiteral("Pagado"), p.pagado);
    rs->Update();
    rs.reset();

    // Lines stored under the number (also under a new document's, left by an older run) are
    // replaced; a delivery note gives their stock back first.
    antiguas = lineas_guardadas(bd, numero);
    if (tipo_.es_albaran()) mueve_stock(bd, antiguas, QString::fromLatin1(SentidoMas));
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tipo_.tabla_lineas()), {numero});
    escribe_lineas(bd, numero, p.lineas);
    if (tipo_.es_albaran()) mueve_stock(bd, p.lineas, QString::fromLatin1(SentidoMenos));

    for (qint32 parte : p.partes)
        bd.Execute(QStringLiteral("UPDATE [Partes de Trabajo] SET [Documento] = ? WHERE [Numero Parte] = ?"),
                   {QStringLiteral("Incluido en ") + tipo_.singular() + QStringLiteral(" nº ") + p.campo(0), parte});

    GuardarHistoricoDocumento(numero, tipo_.nombre,
                              nuevo ? QStringLiteral("Creada") : QStringLiteral("Modificacion"));
    SelloHashDocumento(tipo_.nombre, numero, true);
    tr.confirma();
    return Resultado::Hecho;
}

DocumentosVentas::Resultado DocumentosVentas::elimina(qint32 numero) const {
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(tipo_.tabla_cabecera()),
        TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return Resultado::NoEncontrado;
    if (tipo_.es_albaran()) {
        if (rs->valor(QStringLiteral("Facturado")).toBool()) return Resultado::Facturado;
        GuardarHistoricoDocumento(numero, tipo_.nombre, QStringLiteral("Eliminada"));
        mueve_stock(bd, lineas_guardadas(bd, numero), QString::fromLatin1(SentidoMas));
    }
    rs.reset();
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tipo_.tabla_lineas()), {numero});
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tipo_.tabla_cabecera()), {numero});
    tr.confirma();
    return Resultado::Hecho;
}

void DocumentosVentas::escribe_log(const QString& accion, qint32 numero) const {
    tarnex::escribe_log(accion, tipo_.singular(),
                        QStringLiteral("N. ") + serie_de(numero) + contador_de(numero));
}

QString DocumentosVentas::siguiente_contador(qint32 serie) const {
    return siguiente_numero(tipo_.tabla_cabecera(), 0, serie);
}

bool DocumentosVentas::facturado(qint32 numero) const {
    return base_datos_empresa()
        .valor_consulta(QStringLiteral("SELECT [Facturado] FROM [%1] WHERE [Numero] = ?")
                            .arg(tipo_.tabla_cabecera()),
                        {numero})
        .toBool();
}

QString DocumentosVentas::estado(qint32 numero) const {
    if (!tipo_.es_presupuesto()) return {};
    return base_datos_empresa()
        .valor_consulta(QStringLiteral("SELECT [Estado] FROM [%1] WHERE [Numero] = ?")
                            .arg(tipo_.tabla_cabecera()),
                        {numero})
        .toString();
}

bool DocumentosVentas::procesa_presupuesto(qint32 numero) const {
    if (!tipo_.es_presupuesto()) return false;
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    const QVariant estado_actual = bd.valor_consulta(
        QStringLiteral("SELECT [Estado] FROM [%1] WHERE [Numero] = ?").arg(tipo_.tabla_cabecera()),
        {numero});
    if (estado_actual.toString() != QLatin1String("Sin pedido")) return false;
    const QString inserta = QStringLiteral(
        "INSERT INTO [Pedidos] ([Numero], [Referencia], [Cantidad], [Cantidad Pedida], "
        "[Procedencia]) VALUES (?, ?, ?, 0, ?)");
    // Whole units, a half going to the even one.
    const auto entero_par = [](double v) { return static_cast<qint32>(std::nearbyint(v)); };
    for (const LineaDocVentas& l : lineas_guardadas(bd, numero)) {
        if (l.articulo.trimmed().isEmpty()) continue;
        const QVariant compuesto = bd.valor_consulta(
            QStringLiteral("SELECT [Compuesto] FROM [Articulos] WHERE [Referencia] = ?"), {l.articulo});
        // A text line names no article: it asks for nothing.
        if (compuesto.isNull() &&
            bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Articulos] WHERE [Referencia] = ?"),
                              {l.articulo})
                .isNull())
            continue;
        const qint32 cantidad = entero_par(l.cantidad);
        if (compuesto.toBool()) {
            auto c = bd.OpenRecordset(
                QStringLiteral("SELECT [Referencia], [Cantidad] FROM [Articulos Compuestos] "
                               "WHERE [Articulo] = ?"),
                TipoRecordset::Dinamico, {l.articulo});
            while (!c->Eof()) {
                bd.Execute(inserta, {numero, c->valor(0).toString(),
                                     entero_par(c->valor(1).toDouble() * cantidad), tipo_.nombre});
                c->MoveNext();
            }
        } else {
            bd.Execute(inserta, {numero, l.articulo, cantidad, tipo_.nombre});
        }
    }
    bd.Execute(QStringLiteral("UPDATE [%1] SET [Estado] = ? WHERE [Numero] = ?").arg(tipo_.tabla_cabecera()),
               {QStringLiteral("Pendiente de pedir"), numero});
    tr.confirma();
    return true;
}

std::vector<std::optional<double>> DocumentosVentas::precios_tarifa(const QStringList& articulos,
                                                                    int tarifa) const {
    std::vector<std::optional<double>> r;
    if (tarifa < 1 || tarifa > 9) return r;
    BaseDatos& bd = base_datos_empresa();
    // The tariff number picks one of the schema's own columns.
    const QString sql = QStringLiteral("SELECT [PVP %1] FROM [Articulos] WHERE [Referencia] = ?").arg(tarifa);
    for (const QString& a : articulos) {
        if (a.trimmed().isEmpty()) {
            r.emplace_back();
            continue;
        }
        auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, {a});
        if (rs->Eof()) r.emplace_back();
        else r.emplace_back(rs->valor(0).toDouble());
    }
    return r;
}

std::vector<DocumentosVentas::FilaLista> DocumentosVentas::lista(BaseDatos& bd) const {
    std::vector<FilaLista> r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT c.[Numero], c.[Fecha], c.[Obra], o.[Nombre], c.[Cliente], "
                       "cl.[Razon Social], c.[Domicilio] FROM [%1] c "
                       "LEFT JOIN [Obras] o ON o.[Codigo] = c.[Obra] "
                       "LEFT JOIN [Clientes] cl ON cl.[Codigo] = c.[Cliente] ORDER BY c.[Numero]")
            .arg(tipo_.tabla_cabecera()));
    while (!rs->Eof()) {
        FilaLista f;
        f.numero = QStringLiteral("%1").arg(rs->valor(0).toInt(), 7, 10, QLatin1Char('0'));
        f.fecha = formatea(rs->valor(1));
        f.obra = formatea(rs->valor(2)) + QStringLiteral(". ") + formatea(rs->valor(3));
        f.cliente = formatea(rs->valor(4)) + QStringLiteral(". ") + formatea(rs->valor(5));
        f.domicilio = formatea(rs->valor(6));
        r.push_back(std::move(f));
        rs->MoveNext();
    }
    return r;
}

}  // namespace tarnex
