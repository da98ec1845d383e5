/*
 * Holds the rules of the sales document window: converting grid rows, copying a client into a
 * document, and saving, deleting or processing a stored document. The client copy goes through one
 * function whichever overload is called, with look-ups that a caller can replace by cached ones.
 * Saving and deleting work inside a transaction that is confirmed as the last step, and they undo
 * a delivery note's stored stock movements before its lines are replaced or removed. A new budget
 * is stored as "Sin pedido", the state that its later processing requires.
 */
#include "documents/ventas/DocumentosVentas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilasPreparadas.h"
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

}  // namespace

// The list is built from the catalogue on the first call and kept: a kind belongs here when its
// row names this window.
QStringList tipos_doc_ventas() {
    static const QStringList t =
        nombres_documentos([](const ClaseDocumento& c) { return c.ventana == QLatin1String("frmDocVentas"); });
    return t;
}

bool es_tipo_doc_ventas(const QString& tipo) { return tipos_doc_ventas().contains(tipo); }

// `clase` is looked up from `nombre`, not from the moved parameter, so `nombre` must stay declared
// before `clase`. A name without a catalogue row leaves `clase` null and gets just its singular;
// the two messages are made from `palabras`, so they come last.
TipoDocumentoVentana::TipoDocumentoVentana(QString n) : nombre(std::move(n)), clase(clase_documento(nombre)) {
    if (clase) palabras = clase->palabras;
    else palabras.singular = singular_nombre(nombre);
    mensaje_modificado = palabras.mensaje_modificado();
    mensaje_guardar = palabras.mensaje_guardar();
}

QStringList TipoDocumentoVentana::destinos_conversion(bool modo_b) const {
    return clase ? clase->destinos_conversion(modo_b) : QStringList();
}

// The position of each cell is a contract with `linea_de_textos`, which reads the same indexes
// back. Cell 10 stays empty for the amount, and the last cell is the price with tax: 100 at 21 per
// cent gives 121.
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

// A row shorter than expected is accepted, as missing cells read as empty text. Cells 10 and 13
// are skipped because they hold derived amounts that are not read back into the line.
LineaDocVentas linea_de_textos(const QStringList& c) {
    const auto t = [&](int i) { return i < c.size() ? c.at(i) : QString(); };
    LineaDocVentas l;
    l.articulo = t(0);
    l.descripcion = t(1);
    l.coste = a_simple(t(2));
    l.lote = t(3);
    const QDate f = a_fecha(t(4));
    // An unreadable date or the zero date leaves `caducidad` as the new line had it, so
    // `textos_linea` does not show a zero date as a real expiry.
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

// A blank code or one without a record returns the defaults, with `existe` false; callers tell the
// cases from a found client by that flag.
DatosClienteDoc datos_cliente_doc(const QString& codigo) {
    if (codigo.trimmed().isEmpty()) return {};
    // Read forward, typed as a recordset types it: nothing of the record is edited here.
    const FilasLeidas f = lee_filas(base_datos_empresa(), QStringLiteral("SELECT * FROM [Clientes] WHERE [Codigo] = ?"),
                                    {a_largo(codigo)});
    if (f.filas.empty()) return {};
    return datos_cliente_doc(f.columnas, f.filas.front());
}

namespace {
// The record's fields the copy takes, by their place in ColumnasClienteDoc::campos().
enum CampoClienteDoc {
    // The values are indexes into `posiciones`, so this order must match the list in `campos()`
    // name by name: `CTelefono` is 14 and "Telefono 1" is the fifteenth name. A field added to one
    // must go at the same place in the other.
    CCodigo, CRazonSocial, CAviso, CRiesgo, CDomicilioEnvio, CDomicilio, CPostalEnvio, CPostal, CPoblacionEnvio,
    CPoblacion, CProvinciaEnvio, CProvincia, CPaisEnvio, CPais, CTelefono, CPortes, CTablaDescuento, CImpuestos,
    CTarifa, CDescuentoPP, CRepresentante, CFormaPago
};
}  // namespace

const QStringList& ColumnasClienteDoc::campos() {
    static const QStringList c{
        QStringLiteral("Codigo"),          QStringLiteral("Razon Social"),    QStringLiteral("Aviso"),
        QStringLiteral("Riesgo"),          QStringLiteral("Domicilio Envio"), QStringLiteral("Domicilio"),
        QStringLiteral("Codigo Postal Envio"), QStringLiteral("Codigo Postal"), QStringLiteral("Poblacion Envio"),
        QStringLiteral("Poblacion"),       QStringLiteral("Provincia Envio"), QStringLiteral("Provincia"),
        QStringLiteral("Pais Envio"),      QStringLiteral("Pais"),            QStringLiteral("Telefono 1"),
        QStringLiteral("Portes"),          QStringLiteral("Tabla Descuento"), QStringLiteral("Impuestos"),
        QStringLiteral("Tarifa"),          QStringLiteral("Descuento PP"),    QStringLiteral("Representante"),
        QStringLiteral("Forma de Pago")};
    return c;
}

ColumnasClienteDoc::ColumnasClienteDoc(const QStringList& columnas) {
    // The first column of each name, in any case, as a look-up by name finds it.
    for (const QString& campo : campos()) {
        // A missing field still adds its -1, which keeps the later positions in step with the
        // enum.
        int p = -1;
        for (qsizetype i = 0; i < columnas.size() && p < 0; ++i)
            if (columnas[i].compare(campo, Qt::CaseInsensitive) == 0) p = static_cast<int>(i);
        posiciones.push_back(p);
    }
}

DatosClienteDoc datos_cliente_doc(const QStringList& columnas, const std::vector<QVariant>& fila,
                                  const ConsultasClienteDoc& consultas) {
    return datos_cliente_doc(ColumnasClienteDoc(columnas), fila, consultas);
}

// The other overloads end here. `fila` must come from the same read as `columnas`, since its
// values are taken by position without a check of its length.
DatosClienteDoc datos_cliente_doc(const ColumnasClienteDoc& columnas, const std::vector<QVariant>& fila,
                                  const ConsultasClienteDoc& consultas) {
    DatosClienteDoc d;
    d.existe = true;
    // A column that was not read counts as empty text, so the defaults further down apply to it as
    // to an empty field.
    const auto t = [&](CampoClienteDoc c) {
        const int p = columnas.posiciones[static_cast<std::size_t>(c)];
        return p >= 0 ? formatea(fila[static_cast<std::size_t>(p)]) : QString();
    };
    // The delivery address wins field by field, not as a block: a client with just a delivery town
    // gets that town and its own street.
    const auto o = [&](CampoClienteDoc envio, CampoClienteDoc propio) {
        const QString v = t(envio);
        return v.isEmpty() ? t(propio) : v;
    };
    const auto nombre = [&](const QString& tabla, qint32 clave) {
        return consultas.nombre ? consultas.nombre(tabla, clave)
                                : descripcion_codigo(tabla, clave, QStringLiteral("Nombre"), false, true);
    };
    const qint32 clave = a_largo(t(CCodigo));
    d.razon_social = t(CRazonSocial);
    d.aviso = t(CAviso);
    // The balance is a calculated field and costs a look-up per client, so it is asked for just
    // when both the caller and the program's setting want the warning.
    if (consultas.con_riesgo && tarnex::estado().AvisoRiesgo) {
        const double saldo = a_simple(campo_calculado(QStringLiteral("Clientes"), clave, QStringLiteral("Saldo Actual")));
        const double riesgo = a_simple(t(CRiesgo));
        // Being exactly at the limit gives no warning: a balance of 1000 against a risk of 1000
        // passes.
        if (saldo > riesgo)
            d.riesgo_superado = std::make_pair(formatea(riesgo, tarnex::estado().MonedaPrincipal),
                                               formatea(saldo, tarnex::estado().MonedaPrincipal));
    }
    d.domicilio = o(CDomicilioEnvio, CDomicilio);
    d.codigo_postal = formatea(a_largo(t(CPostalEnvio)), formato::Codigo);
    // The code is already formatted as a number here, so an absent delivery code shows as "00000"
    // rather than as empty text. That is why it is not handled by `o` like the other address
    // fields.
    if (d.codigo_postal == QLatin1String("00000")) d.codigo_postal = formatea(a_largo(t(CPostal)), formato::Codigo);
    d.poblacion = o(CPoblacionEnvio, CPoblacion);
    d.provincia = o(CProvinciaEnvio, CProvincia);
    d.pais = o(CPaisEnvio, CPais);
    d.telefono = t(CTelefono);
    d.portes_pagados = t(CPortes) == QLatin1String("P");
    d.tabla_descuento = a_largo(t(CTablaDescuento));
    const QString impuestos = t(CImpuestos);
    d.impuestos = impuestos.isEmpty() ? QStringLiteral("I") : impuestos;
    d.tarifa = a_entero(t(CTarifa));
    // Tariff 0 means none chosen and becomes 1, the lowest number that `precios_tarifa` accepts.
    if (d.tarifa == 0) d.tarifa = 1;
    d.descuento_pp = formatea(a_simple(t(CDescuentoPP)), formato::Descuento);
    d.representante = t(CRepresentante);
    // A code that reads as 0 counts as no agent. Clearing it skips both look-ups below, leaving
    // the name empty and the commission fields unset.
    if (a_largo(d.representante) == 0) d.representante.clear();
    if (!d.representante.isEmpty()) {
        d.nombre_representante = nombre(QStringLiteral("Representantes"), a_largo(d.representante));
        if (auto c = consultas.comision ? consultas.comision(d.representante) : comision_representante(d.representante)) {
            d.comision = c->first;
            d.aplicar_comision = c->second;
        }
    }
    d.forma_pago = t(CFormaPago);
    if (a_largo(d.forma_pago) == 0) d.forma_pago.clear();
    if (!d.forma_pago.isEmpty()) d.nombre_forma_pago = nombre(QStringLiteral("Formas de Pago"), a_largo(d.forma_pago));
    return d;
}

// No stored agent gives an empty optional, unlike an agent whose commission is zero. A table that
// lacks the `Aplicar Comision` column gives an empty second text instead of failing.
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

DocumentosVentas::DocumentosVentas(const QString& tipo)
    : LogicaVentas(QStringLiteral("Cabecera ") + tipo, QStringLiteral("Lineas ") + tipo, singular_nombre(tipo)), tipo_(tipo) {
    // Table names are built from the kind: only the four kinds of the window reach SQL.
    if (!es_tipo_doc_ventas(tipo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
}

DocumentosVentas::Resultado DocumentosVentas::guarda(const Documento& p, bool nuevo) const {
    return guarda(p, nuevo, OpcionesGuardado{});
}

// The early returns leave before `Update`, and the transaction is confirmed at the end alone, so
// header, lines, stock and seal are stored together.
DocumentosVentas::Resultado DocumentosVentas::guarda(const Documento& p, bool nuevo, const OpcionesGuardado& o) const {
    BaseDatos& bd = base_datos_empresa();
    const qint32 numero = p.numero;
    Transaccion tr(bd);
    std::unique_ptr<Recordset> rs;
    switch (abre_cabecera(bd, p, nuevo, rs)) {
        case Apertura::NoEncontrada: return Resultado::NoEncontrado;
        case Apertura::Abierta: break;
    }
    // Set on new budgets alone: saving an existing one again does not put its state back here,
    // which would let `procesa_presupuesto` ask for the same goods twice.
    if (nuevo && tipo_.es_presupuesto()) fija_si_hay(*rs, QStringLiteral("Estado"), QStringLiteral("Sin pedido"));
    // The lock must be tested before the next line, which sets the same field from the document
    // being saved.
    if (!nuevo && tipo_.es_albaran() && rs->valor(QStringLiteral("Facturado")).toBool()) return Resultado::Facturado;
    fija_si_hay(*rs, QStringLiteral("Facturado"), p.facturado);
    // A document paid whole keeps no amount on account, so the same money is not recorded twice.
    fija_si_hay(*rs, QStringLiteral("EntregaCuenta"), p.pagado ? 0.0 : p.entrega_cuenta);
    if (tipo_.es_albaran()) fija_si_hay(*rs, QStringLiteral("Pagado"), p.pagado);
    rs->Update();
    rs.reset();

    // Lines stored under the number (also under a new document's, left by an older run) are
    // replaced; a delivery note gives their stock back first.
    const bool stock = tipo_.es_albaran() && o.mueve_stock;
    // The old quantities exist only in the stored lines, so they go back before `reemplaza_lineas`
    // replaces them. A line changed from 5 to 3 adds 5 and then takes 3, a net return of 2.
    if (stock) mueve_stock(bd, lineas_guardadas(bd, numero), QString::fromLatin1(SentidoMas));
    reemplaza_lineas(bd, numero, p.lineas);
    if (stock) mueve_stock(bd, p.lineas, QString::fromLatin1(SentidoMenos));
    marca_partes(bd, p);

    // Both calls get the kind and number rather than `p`, so the header and lines must already be
    // written.
    if (o.sella) {
        GuardarHistoricoDocumento(numero, tipo_.nombre,
                                  nuevo ? QStringLiteral("Creada") : QStringLiteral("Modificacion"));
        SelloHashDocumento(tipo_.nombre, numero, true);
    }
    // Runs with everything written but not confirmed: an exception thrown here skips the
    // confirmation.
    if (o.fallo_prueba) o.fallo_prueba();
    tr.confirma();
    return Resultado::Hecho;
}

// An invoiced delivery note is refused before anything is written. The history and the stock
// return both come before `borra`, because the stored lines they depend on are gone after it.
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
    borra(bd, numero);
    tr.confirma();
    return Resultado::Hecho;
}

bool DocumentosVentas::facturado(qint32 numero) const {
    return base_datos_empresa()
        .valor_consulta(QStringLiteral("SELECT [Facturado] FROM [%1] WHERE [Numero] = ?")
                            .arg(tipo_.tabla_cabecera()),
                        {numero})
        .toBool();
}

// Kinds other than budgets answer with an empty text, without a query.
QString DocumentosVentas::estado(qint32 numero) const {
    if (!tipo_.es_presupuesto()) return {};
    return base_datos_empresa()
        .valor_consulta(QStringLiteral("SELECT [Estado] FROM [%1] WHERE [Numero] = ?")
                            .arg(tipo_.tabla_cabecera()),
                        {numero})
        .toString();
}

// The state is read in the same transaction that changes it, so a second call on the same budget
// finds "Pendiente de pedir" and returns false without adding demand again.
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
        // A null here can mean either no such article or an article whose `Compuesto` is null. The
        // second query separates them: the first is skipped, the second is ordered as a simple
        // article.
        const QVariant compuesto = bd.valor_consulta(
            QStringLiteral("SELECT [Compuesto] FROM [Articulos] WHERE [Referencia] = ?"), {l.articulo});
        // A text line names no article: it asks for nothing.
        if (compuesto.isNull() &&
            bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Articulos] WHERE [Referencia] = ?"),
                              {l.articulo})
                .isNull())
            continue;
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        const qint32 cantidad = entero_par(l.cantidad);
        // A composite article is replaced by its components, one level deep, and gets no row
        // itself. They multiply the line's already rounded quantity and are rounded again: 2.5
        // units with 1.5 of a component each give 2 × 1.5 = 3, not the 4 that 3.75 would round to.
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
    // This happens even when no line asked for anything, so a budget of text lines also counts as
    // processed.
    bd.Execute(QStringLiteral("UPDATE [%1] SET [Estado] = ? WHERE [Numero] = ?").arg(tipo_.tabla_cabecera()),
               {QStringLiteral("Pendiente de pedir"), numero});
    tr.confirma();
    return true;
}

// The result runs parallel to `articulos`, with an empty entry for a blank or unknown code so that
// indexes still match. A tariff outside 1 to 9 gives an empty vector instead, so check its size
// before indexing.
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

}  // namespace tarnex
