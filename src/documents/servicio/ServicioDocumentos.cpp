#include "documents/servicio/ServicioDocumentos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/TextosDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/LineasCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/FacturasVentas.h"
#include "schema/AjustesTbai.h"

namespace tarnex {

namespace {

using Estado = ResultadoDocumento::Estado;

const QString kEmitido = QStringLiteral("Este documento ya ha sido emitido, no se puede alterar");

// The writers below still work on the open company: the service refuses any other file rather
// than write into the wrong one.
void exige_empresa(BaseDatos& bd) {
    if (&bd != &base_datos_empresa())
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Los documentos solo se guardan en la empresa abierta."));
}

void exige_escrito(const ClaseDocumento& clase) {
    if (!ServicioDocumentos::admite(clase))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
}

bool existe(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ?")
                                  .arg(cita_identificador(clase.tabla_cabecera())),
                              {numero})
                .isNull();
}

// The writer families of the catalogue's kinds.
bool es_factura_ventas(const ClaseDocumento& c) {
    // The periodic templates issue invoices; their own window keeps them.
    return c.es_venta() && c.vencimientos != Vencimientos::Ninguno && c.nombre != documentos::Periodicas;
}
bool es_pedido_albaran_compra(const ClaseDocumento& c) {
    return c.es_compra() && c.vencimientos == Vencimientos::Ninguno;
}

ResultadoDocumento numero_tomado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    ResultadoDocumento r;
    r.estado = Estado::NumeroExiste;
    r.numero = numero;
    r.texto = texto_numero_existe();
    r.siguiente = ServicioDocumentos::numero_nuevo(bd, clase, numero / 100000);
    return r;
}

ResultadoDocumento con_estado(Estado e, qint32 numero, QString texto = {}) {
    ResultadoDocumento r;
    r.estado = e;
    r.numero = numero;
    r.texto = std::move(texto);
    return r;
}

std::vector<FilaRecibo> filas_de(const std::vector<Vencimiento>& plan) {
    std::vector<FilaRecibo> r;
    for (const Vencimiento& v : plan) r.push_back(fila_recibo(v));
    return r;
}

// The document's total as the totals engine reads it from what was just written.
QString total_texto(const Documento& d) {
    return total_documento(d.numero, d.clase->nombre, AmbitoEmpresa(), QStringLiteral("Total"), true);
}

std::vector<Vencimiento> lee_vencimientos(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    std::vector<Vencimiento> r;
    if (clase.tabla_vencimientos.isEmpty()) return r;
    const QString tabla = clase.tabla_vencimientos;
    QString clave = campo_clave_tabla(tabla);
    if (clave.isEmpty()) clave = QStringLiteral("Numero");
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Factura] = ?%2 ORDER BY %3")
                                   .arg(cita_identificador(tabla),
                                        filtro_recibos_rectificativa(bd, tabla, clase.rectificativa),
                                        cita_identificador(clave)),
                               TipoRecordset::Dinamico, {numero});
    // A rectifying invoice's dues are stored negated: the plan reads as its total.
    const double signo = clase.rectificativa && clase.es_venta() ? -1.0 : 1.0;
    const auto texto = [&](const char* c) {
        const QString n = QString::fromUtf8(c);
        return rs->posicion_campo(n) >= 0 ? rs->valor(n).toString() : QString();
    };
    while (!rs->Eof()) {
        Vencimiento v;
        v.numero = rs->valor(clave).toInt();
        const QVariant f = rs->valor(QStringLiteral("Vencimiento"));
        v.fecha = f.typeId() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
        v.importe = signo * rs->valor(QStringLiteral("Importe")).toDouble();
        v.estado = texto("Estado");
        v.banco = texto("Banco");
        v.domicilio_banco = texto("Domicilio Banco");
        v.entidad = texto("Entidad");
        v.sucursal = texto("Sucursal");
        v.dc = texto("DC");
        v.cuenta = texto("Cuenta");
        v.iban = texto("IBAN");
        r.push_back(std::move(v));
        rs->MoveNext();
    }
    return r;
}

ResultadoDocumento guarda_factura_ventas(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                         const std::function<void()>& fallo_prueba) {
    FacturasVentas logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    PantallaFacVentas p;
    static_cast<PantallaVentas&>(p) = pantalla_ventas(d);
    p.inversion_sujeto_pasivo = d.inversion_sujeto_pasivo;
    p.recibos = filas_de(d.vencimientos);
    const FacturasVentas::Guardado g = logica.guarda(p, nuevo, solo_cabecera);
    switch (g.resultado) {
        case FacturasVentas::Resultado::Hecho: break;
        case FacturasVentas::Resultado::NumeroExiste: return numero_tomado(bd, *d.clase, d.numero);
        case FacturasVentas::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case FacturasVentas::Resultado::Emitida: return con_estado(Estado::Emitido, d.numero, kEmitido);
    }
    if (nuevo && !solo_cabecera && d.planificar_vencimientos && d.vencimientos.empty() && d.forma_pago != 0) {
        // Planned on the total just written, as the window plans it on the total it shows.
        p.recibos = plan_recibos(QString::number(d.forma_pago), formatea(d.fecha), QString::number(d.tercero),
                                 total_texto(d), d.clase->tabla_vencimientos);
        logica.escribe_recibos(bd, d.numero, p);
    }
    ResultadoDocumento r = con_estado(Estado::Hecho, d.numero);
    r.vencimientos_no_actualizados = g.recibos_no_actualizados;
    return r;
}

ResultadoDocumento guarda_documento_ventas(BaseDatos& bd, Documento& d, bool nuevo) {
    const DocumentosVentas logica(d.clase->nombre);
    PantallaDocVentas p;
    static_cast<PantallaVentas&>(p) = pantalla_ventas(d);
    p.facturado = d.facturado;
    p.pagado = d.pagado;
    switch (logica.guarda(p, nuevo)) {
        case DocumentosVentas::Resultado::Hecho: return con_estado(Estado::Hecho, d.numero);
        case DocumentosVentas::Resultado::NumeroExiste: return numero_tomado(bd, *d.clase, d.numero);
        case DocumentosVentas::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case DocumentosVentas::Resultado::Facturado:
            return con_estado(Estado::Facturado, d.numero, QStringLiteral("Imposible modificar un albarán ya facturado."));
    }
    return con_estado(Estado::Hecho, d.numero);
}

ResultadoDocumento guarda_factura_compras(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                          const std::function<void()>& fallo_prueba) {
    DocumentosCompras logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    PantallaCompras p = pantalla_compras(d);
    p.pagos = filas_de(d.vencimientos);
    switch (logica.guarda(p, nuevo, solo_cabecera)) {
        case DocumentosCompras::Resultado::Hecho: break;
        case DocumentosCompras::Resultado::NumeroExiste: return numero_tomado(bd, *d.clase, d.numero);
        case DocumentosCompras::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case DocumentosCompras::Resultado::SextoTipoIva:
            return con_estado(Estado::Rechazado, d.numero,
                              QStringLiteral("El documento ya tiene cinco tipos de IVA distintos."));
        case DocumentosCompras::Resultado::SinDerecho:
        case DocumentosCompras::Resultado::SinOrigen: return con_estado(Estado::Rechazado, d.numero);
    }
    if (nuevo && !solo_cabecera && d.planificar_vencimientos && d.vencimientos.empty() && d.forma_pago != 0) {
        const TipoCompras tipo(d.clase->nombre);
        DatosPagosCompra datos;
        datos.numero = d.numero;
        datos.proveedor = d.tercero;
        datos.fecha = d.fecha;
        datos.descripcion = descripcion_pago_compra(tipo.palabra_pago(), d.su_numero);
        datos.forma_pago = d.forma_pago;
        datos.rectificativa = d.clase->rectificativa;
        escribe_pagos_compra(bd, d.clase->tabla_vencimientos, datos,
                             plan_pagos_compra(QString::number(d.forma_pago), formatea(d.fecha),
                                               QString::number(d.tercero), total_texto(d),
                                               d.clase->tabla_vencimientos));
    }
    return con_estado(Estado::Hecho, d.numero);
}

ResultadoDocumento guarda_pedido_albaran_compra(BaseDatos& bd, Documento& d, bool nuevo,
                                                const std::function<void()>& fallo_prueba) {
    PedidosAlbaranesCompra logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    PantallaDocCompras p;
    static_cast<PantallaCompras&>(p) = pantalla_compras(d);
    p.facturado = d.facturado;
    switch (logica.guarda(p, nuevo)) {
        case PedidosAlbaranesCompra::Resultado::Hecho: return con_estado(Estado::Hecho, d.numero);
        case PedidosAlbaranesCompra::Resultado::NumeroExiste: return numero_tomado(bd, *d.clase, d.numero);
        case PedidosAlbaranesCompra::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case PedidosAlbaranesCompra::Resultado::Registrado:
            return con_estado(Estado::Facturado, d.numero, QStringLiteral("Imposible modificar un albarán ya facturado."));
    }
    return con_estado(Estado::Hecho, d.numero);
}

}  // namespace

bool ServicioDocumentos::admite(const ClaseDocumento& clase) {
    if (!clase.escrito || clase.lineas_trabajo) return false;
    return clase.es_compra() || es_factura_ventas(clase) || es_tipo_doc_ventas(clase.nombre);
}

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
        const bool con_obra = l->posicion_campo(QStringLiteral("Obra")) >= 0;
        while (!l->Eof()) {
            LineaDocumento x = linea_documento(linea_de_registro(*l));
            if (con_obra) x.obra = l->valor(QStringLiteral("Obra")).toInt();
            d.lineas.push_back(std::move(x));
            l->MoveNext();
        }
    }
    d.vencimientos = lee_vencimientos(bd, clase, numero);
    return d;
}

qint32 ServicioDocumentos::numero_nuevo(BaseDatos& bd, const ClaseDocumento& clase, qint32 serie) {
    exige_empresa(bd);
    const QString siguiente = siguiente_numero(clase.tabla_cabecera(), 0, serie);
    // Series 99 numbers plainly; any other series gives the counter to join to it.
    return serie == 99 ? a_largo(siguiente) : Documento::compone(serie, a_largo(siguiente));
}

ResultadoDocumento ServicioDocumentos::guarda(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                              const std::function<void()>& fallo_prueba) {
    if (!d.clase) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Documento sin tipo."));
    const ClaseDocumento& clase = *d.clase;
    exige_escrito(clase);
    exige_empresa(bd);
    Transaccion tr(bd);
    if (nuevo) {
        if (d.contador() == 0 && d.serie() != 99) d.numero = numero_nuevo(bd, clase, d.serie());
        if (existe(bd, clase, d.numero)) return numero_tomado(bd, clase, d.numero);
    }
    ResultadoDocumento r;
    if (es_factura_ventas(clase)) {
        r = guarda_factura_ventas(bd, d, nuevo, solo_cabecera, fallo_prueba);
    } else if (clase.es_venta()) {
        r = guarda_documento_ventas(bd, d, nuevo);
        if (r.ok() && fallo_prueba) fallo_prueba();
    } else if (es_pedido_albaran_compra(clase)) {
        r = guarda_pedido_albaran_compra(bd, d, nuevo, fallo_prueba);
    } else {
        r = guarda_factura_compras(bd, d, nuevo, solo_cabecera, fallo_prueba);
    }
    if (!r.ok()) return r;
    tr.confirma();
    return r;
}

ResultadoDocumento ServicioDocumentos::elimina(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                               bool borrar_vencimientos, const std::function<void()>& fallo_prueba) {
    exige_escrito(clase);
    exige_empresa(bd);
    Transaccion tr(bd);
    if (!existe(bd, clase, numero)) return con_estado(Estado::NoEncontrado, numero);
    ResultadoDocumento r = con_estado(Estado::Hecho, numero);
    if (es_factura_ventas(clase)) {
        switch (FacturasVentas(clase.nombre).elimina(numero, borrar_vencimientos)) {
            case FacturasVentas::Resultado::Hecho: break;
            case FacturasVentas::Resultado::Emitida: r = con_estado(Estado::Emitido, numero, kEmitido); break;
            default: r = con_estado(Estado::NoEncontrado, numero); break;
        }
    } else if (clase.es_venta()) {
        switch (DocumentosVentas(clase.nombre).elimina(numero)) {
            case DocumentosVentas::Resultado::Hecho: break;
            case DocumentosVentas::Resultado::Facturado:
                r = con_estado(Estado::Facturado, numero, QStringLiteral("Imposible eliminar un albarán ya facturado."));
                break;
            default: r = con_estado(Estado::NoEncontrado, numero); break;
        }
    } else if (es_pedido_albaran_compra(clase)) {
        switch (PedidosAlbaranesCompra(clase.nombre).elimina(numero)) {
            case PedidosAlbaranesCompra::Resultado::Hecho: break;
            case PedidosAlbaranesCompra::Resultado::Registrado:
                r = con_estado(Estado::Facturado, numero, QStringLiteral("Imposible eliminar un albarán ya facturado."));
                break;
            default: r = con_estado(Estado::NoEncontrado, numero); break;
        }
    } else {
        DocumentosCompras logica(clase.nombre);
        logica.fija_fallo_prueba(fallo_prueba);
        if (logica.elimina(numero, borrar_vencimientos) != DocumentosCompras::Resultado::Hecho)
            r = con_estado(Estado::NoEncontrado, numero);
    }
    if (!r.ok()) return r;
    if (fallo_prueba && clase.es_venta()) fallo_prueba();
    tr.confirma();
    return r;
}

ResultadoDocumento ServicioDocumentos::emite(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                             const QString& serie) {
    exige_empresa(bd);
    if (!clase.serie_emitida)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
    if (!existe(bd, clase, numero)) return con_estado(Estado::NoEncontrado, numero);
    if (TieneSerieEmitida(numero, clase.nombre)) return con_estado(Estado::Emitido, numero, kEmitido);
    if (clase.rectificativa && clase.es_venta()) {
        const qint32 original = bd.valor_consulta(QStringLiteral("SELECT [facOriginal] FROM %1 WHERE [Numero] = ?")
                                                      .arg(cita_identificador(clase.tabla_cabecera())),
                                                  {numero})
                                    .toInt();
        const QString motivo = FacturasVentas(clase.nombre)
                                   .motivo_no_emitible(numero, serie_de(original) + QLatin1Char('/') + contador_de(original));
        if (!motivo.isEmpty()) return con_estado(Estado::Rechazado, numero, motivo);
    }
    const bool tbai = tbai_activo();
    if (tbai) {
        if (const QString m = servicio_comprobacion_tbai(numero, clase.nombre); !m.isEmpty())
            return con_estado(Estado::Rechazado, numero, m);
    }
    // One transaction of its own: the series' highest number is read while it is held.
    QString rechazo;
    if (!AsignarNumeroEmitido(numero, clase.nombre, serie, &rechazo))
        return con_estado(Estado::Rechazado, numero, rechazo);
    // Sent once the number landed; the service tells the user the outcome.
    if (tbai) servicio_tbai_documento(clase.nombre, numero);
    return con_estado(Estado::Hecho, numero);
}

ResultadoDocumento ServicioDocumentos::convierte(BaseDatos& bd, const ClaseDocumento& origen, qint32 numero,
                                                 const ClaseDocumento& destino, qint32 numero_destino) {
    exige_escrito(destino);
    exige_empresa(bd);
    Transaccion tr(bd);
    if (numero_destino != 0 && existe(bd, destino, numero_destino)) return numero_tomado(bd, destino, numero_destino);
    const Conversion c = convierte_documento(origen.nombre, numero, destino.nombre, numero_destino, false);
    switch (c.resultado) {
        case ResultadoConversion::Convertido: break;
        case ResultadoConversion::NumeroOcupado: return numero_tomado(bd, destino, numero_destino);
        case ResultadoConversion::SinOrigen: return con_estado(Estado::NoEncontrado, numero);
        case ResultadoConversion::Fallido: return con_estado(Estado::Rechazado, numero);
    }
    tr.confirma();
    return con_estado(Estado::Hecho, c.numero);
}

}  // namespace tarnex
