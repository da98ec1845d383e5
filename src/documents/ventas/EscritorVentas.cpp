#include "documents/ventas/EscritorVentas.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"

namespace tarnex {

namespace {

using Estado = ResultadoDocumento::Estado;

const QString kEmitido = QStringLiteral("Este documento ya ha sido emitido, no se puede alterar");

ResultadoDocumento con_estado(Estado e, qint32 numero, QString texto = {}) {
    return ResultadoDocumento::de(e, numero, std::move(texto));
}

// The document's total as the totals engine reads it from what was just written.
QString total_texto(const Documento& d) {
    return total_documento(d.numero, d.clase->nombre, AmbitoEmpresa(), QStringLiteral("Total"), true);
}

// Invoices, notes and rectifying invoices: dues of their own. The periodic templates issue
// invoices and are kept by their own window.
bool es_factura(const ClaseDocumento& c) {
    return c.es_venta() && c.vencimientos != Vencimientos::Ninguno && c.nombre != documentos::Periodicas;
}

ResultadoDocumento guarda_factura_ventas(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                         const std::function<void()>& fallo_prueba) {
    FacturasVentas logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    const FacturasVentas::Guardado g = logica.guarda(d, nuevo, solo_cabecera);
    switch (g.resultado) {
        case FacturasVentas::Resultado::Hecho: break;
        case FacturasVentas::Resultado::NumeroExiste: return ServicioDocumentos::numero_tomado(bd, *d.clase, d.numero);
        case FacturasVentas::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case FacturasVentas::Resultado::Emitida: return con_estado(Estado::Emitido, d.numero, kEmitido);
    }
    if (nuevo && !solo_cabecera && d.planificar_vencimientos && d.vencimientos.empty() && d.forma_pago != 0) {
        // Planned on the total just written, as the window plans it on the total it shows.
        for (const FilaRecibo& f : plan_recibos(QString::number(d.forma_pago), formatea(d.fecha),
                                                QString::number(d.tercero), total_texto(d),
                                                d.clase->tabla_vencimientos))
            d.vencimientos.push_back(vencimiento_de(f));
        logica.escribe_recibos(bd, d.numero, d);
    }
    ResultadoDocumento r = con_estado(Estado::Hecho, d.numero);
    r.vencimientos_no_actualizados = g.recibos_no_actualizados;
    return r;
}

ResultadoDocumento guarda_documento_ventas(BaseDatos& bd, Documento& d, bool nuevo) {
    switch (DocumentosVentas(d.clase->nombre).guarda(d, nuevo)) {
        case DocumentosVentas::Resultado::Hecho: return con_estado(Estado::Hecho, d.numero);
        case DocumentosVentas::Resultado::NumeroExiste: return ServicioDocumentos::numero_tomado(bd, *d.clase, d.numero);
        case DocumentosVentas::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case DocumentosVentas::Resultado::Facturado:
            return con_estado(Estado::Facturado, d.numero, QStringLiteral("Imposible modificar un albarán ya facturado."));
    }
    return con_estado(Estado::Hecho, d.numero);
}

class EscritorVentas final : public EscritorDocumentos {
public:
    bool admite(const ClaseDocumento& c) const override {
        return c.escrito && (es_factura(c) || es_tipo_doc_ventas(c.nombre));
    }

    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        if (es_factura(*d.clase)) return guarda_factura_ventas(bd, d, nuevo, solo_cabecera, fallo_prueba);
        ResultadoDocumento r = guarda_documento_ventas(bd, d, nuevo);
        if (r.ok() && fallo_prueba) fallo_prueba();
        return r;
    }

    ResultadoDocumento borra(BaseDatos&, const ClaseDocumento& c, qint32 numero, bool borrar_vencimientos,
                             const std::function<void()>& fallo_prueba) const override {
        ResultadoDocumento r = con_estado(Estado::Hecho, numero);
        if (es_factura(c)) {
            switch (FacturasVentas(c.nombre).elimina(numero, borrar_vencimientos)) {
                case FacturasVentas::Resultado::Hecho: break;
                case FacturasVentas::Resultado::Emitida: r = con_estado(Estado::Emitido, numero, kEmitido); break;
                default: r = con_estado(Estado::NoEncontrado, numero); break;
            }
        } else {
            switch (DocumentosVentas(c.nombre).elimina(numero)) {
                case DocumentosVentas::Resultado::Hecho: break;
                case DocumentosVentas::Resultado::Facturado:
                    r = con_estado(Estado::Facturado, numero, QStringLiteral("Imposible eliminar un albarán ya facturado."));
                    break;
                default: r = con_estado(Estado::NoEncontrado, numero); break;
            }
        }
        if (r.ok() && fallo_prueba) fallo_prueba();
        return r;
    }

    QString motivo_no_emitible(BaseDatos& bd, const ClaseDocumento& c, qint32 numero) const override {
        if (!c.rectificativa) return {};
        const qint32 original = bd.valor_consulta(QStringLiteral("SELECT [facOriginal] FROM [%1] WHERE [Numero] = ?")
                                                      .arg(c.tabla_cabecera()),
                                                  {numero})
                                    .toInt();
        const QString rectificada =
            original ? serie_de(original) + QLatin1Char('/') + contador_de(original) : QString();
        return FacturasVentas(c.nombre).motivo_no_emitible(numero, rectificada);
    }
};

}  // namespace

const EscritorDocumentos& escritor_ventas() {
    static const EscritorVentas e;
    return e;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaVentas& p) {
    Documento d(clase);
    d.numero = numero_documento(p.campo(IndiceSerie), p.campo(IndiceContador));
    for (const CampoTabla& f : campos_documento(clase)) {
        QString t = p.campo(f.indice);
        if (f.campo == Campo::Rectificada) t.remove(QLatin1Char('/'));
        d.fija(f.campo, convierte_campo(t, f.conversion));
    }
    d.aplicar_comision = p.aplicar_comision;
    d.portes_debidos = p.portes_debidos;
    d.lineas = p.lineas;
    d.partes = p.partes;
    return d;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaFacVentas& p) {
    Documento d = documento_de_pantalla(clase, static_cast<const PantallaVentas&>(p));
    d.inversion_sujeto_pasivo = p.inversion_sujeto_pasivo;
    for (const FilaRecibo& f : p.recibos) d.vencimientos.push_back(vencimiento_de(f));
    d.planificar_vencimientos = false;
    return d;
}

Vencimiento vencimiento_de(const FilaRecibo& f) {
    Vencimiento v;
    v.numero = a_largo(f[0]);
    v.fecha = a_fecha(f[1]);
    v.importe = a_doble(f[2]);
    v.estado = f[3];
    v.banco = f[4];
    v.domicilio_banco = f[5];
    v.entidad = f[6];
    v.sucursal = f[7];
    v.dc = f[8];
    v.cuenta = f[9];
    v.iban = f[10];
    return v;
}

FilaRecibo fila_recibo(const Vencimiento& v) {
    FilaRecibo f;
    f[0] = v.numero ? QString::number(v.numero) : QString();
    f[1] = formatea(v.fecha);
    f[2] = texto_de_valor(v.importe, ConversionCampo::Simple);
    f[3] = v.estado;
    f[4] = v.banco;
    f[5] = v.domicilio_banco;
    f[6] = v.entidad;
    f[7] = v.sucursal;
    f[8] = v.dc;
    f[9] = v.cuenta;
    f[10] = v.iban;
    return f;
}

std::vector<FilaRecibo> filas_recibos(const std::vector<Vencimiento>& plan) {
    std::vector<FilaRecibo> r;
    for (const Vencimiento& v : plan) r.push_back(fila_recibo(v));
    return r;
}

}  // namespace tarnex
