#include "documents/ventas/DuplicacionFacturas.h"

#include "core/base/Avance.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "documents/emision/ImpresionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/EscritorVentas.h"

#include <exception>
#include <optional>
#include <vector>

namespace tarnex {

namespace {

const QString Cabecera = QStringLiteral("Cabecera Facturas de Venta");

// A client text cut to what the header column holds (the client's columns are wider).
QString ajustado(const DefTabla& def, const QString& columna, const QString& texto) {
    const int p = def.posicion_campo(columna);
    if (p < 0) return texto;
    const DefCampo& d = def.Campos[static_cast<std::size_t>(p)];
    return d.Tipo == TipoCampo::Texto ? texto.left(d.Tamano > 0 ? d.Tamano : 255) : texto;
}

}  // namespace

qint32 duplica_factura(qint32 origen, qint32 cliente) {
    BaseDatos& bd = base_datos_empresa();
    const ClaseDocumento& clase = ServicioDocumentos::clase(documentos::FacturasVenta);
    // The source is read and the copy saved in one transaction: the save nests in it.
    Transaccion tr(bd);
    std::optional<Documento> fuente = ServicioDocumentos::carga(bd, clase, origen);
    if (!fuente)
        throw ErrorTarnex(errores::SinRegistroActual,
                          QStringLiteral("No se ha encontrado la factura num. ") + QString::number(origen));
    auto cli = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Clientes] WHERE [Codigo] = ?"),
                                TipoRecordset::Dinamico, {cliente});
    if (cli->Eof())
        throw ErrorTarnex(errores::SinRegistroActual, QStringLiteral("No existe el cliente ") + QString::number(cliente));

    // What a copy keeps of its source: date, currency, agent and commission, payment method,
    // notes, carrier, carriage, discounts, expenses, withholding and the lines. The rest is the
    // new client's, or a new invoice's.
    Documento copia(clase);
    const Documento& f = *fuente;
    copia.fecha = f.fecha;
    // Its prices and amounts are in the source's currency: without it a copy of a peseta invoice
    // charged its pesetas as euros.
    copia.moneda = f.moneda;
    copia.observaciones = f.observaciones;
    copia.representante = f.representante;
    copia.comision = f.comision;
    copia.aplicar_comision = f.aplicar_comision;
    copia.forma_pago = f.forma_pago;
    copia.fecha_caducidad = f.fecha_caducidad;
    copia.notas = f.notas;
    copia.transportista = f.transportista;
    copia.portes_debidos = f.portes_debidos;
    copia.descuento_pp = f.descuento_pp;
    copia.gastos = f.gastos;
    copia.portes = f.portes;
    copia.retencion = f.retencion;
    copia.lineas = f.lineas;
    // A serial number is sold once: the copy's lines take stock without it.
    for (LineaDocumento& l : copia.lineas) l.numero_serie.clear();

    copia.tercero = cliente;
    const DefTabla def = bd.definicion_tabla(Cabecera);
    const auto del_cliente = [&](const char* columna_cliente, const char* columna) {
        return ajustado(def, QString::fromUtf8(columna), formatea(cli->valor(QString::fromUtf8(columna_cliente))));
    };
    copia.razon_social = del_cliente("Razon Social", "Razon Social");
    copia.domicilio = del_cliente("Domicilio", "Domicilio");
    copia.poblacion = del_cliente("Poblacion", "Poblacion");
    copia.provincia = del_cliente("Provincia", "Provincia");
    copia.pais = del_cliente("Pais", "Pais");
    copia.telefono = del_cliente("Telefono 1", "Telefono");
    copia.codigo_postal = a_largo(formatea(cli->valor(QStringLiteral("Codigo Postal"))));
    // A copy has no dues.
    copia.planificar_vencimientos = false;
    // It takes the table's next number, as any new document of the kind.
    copia.numero = ServicioDocumentos::numero_nuevo(bd, clase, 99);
    const ResultadoDocumento r = ServicioDocumentos::guarda(bd, copia, true);
    // A source that bills delivery notes: the copy would bill them again (the service says which).
    if (r.estado == ResultadoDocumento::Estado::Rechazado && !r.texto.isEmpty()) throw Rechazo(r.texto);
    if (!r.ok()) throw ErrorTarnex(errores::ArgumentoNoValido, r.texto);
    tr.confirma();
    return copia.numero;
}

QString texto_factura_duplicada(qint32 numero, qint32 cliente) {
    return QStringLiteral("Factura nº ") + documento_visto(numero) + QLatin1Char('\n') +
           QStringLiteral("para el cliente ") +
           descripcion_codigo(QStringLiteral("Clientes"), cliente, QStringLiteral("Razon Social"),
                              true, true) +
           QLatin1Char('\n') + QStringLiteral("creada correctamente.");
}

int ejecuta_duplicacion(const DuplicacionFacturas& d, QWidget* ventana) {
    std::vector<std::pair<qint32, qint32>> hechas;  // client, copy
    std::vector<qint32> clientes;
    bool detenida = false;
    mensajes().puntero(Puntero::Espera);
    try {
        const qint32 origen = a_largo(d.factura);
        const bool existe = !base_datos_empresa()
                                 .valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ?")
                                                     .arg(cita_identificador(Cabecera)),
                                                 {origen})
                                 .isNull();
        if (!existe) {
            mensajes().puntero(Puntero::Normal);
            MsgBox(QStringLiteral("No se ha encontrado la factura num. ") + d.factura,
                   Botones::Aceptar, Icono::Informacion, d.titulo);
            return 0;
        }
        {
            auto rs = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT [Codigo] FROM [Clientes] WHERE [Codigo] BETWEEN ? AND ? "
                               "ORDER BY [Codigo]"),
                TipoRecordset::Dinamico, {d.desde, d.hasta});
            for (; !rs->Eof(); rs->MoveNext()) clientes.push_back(rs->valor(0).toInt());
        }
        // One copy per client, each its own transaction; a stop between two keeps those made.
        const auto copia = [&](Avance* avance) {
            if (avance) avance->fija_total(static_cast<qint64>(clientes.size()));
            for (const qint32 cliente : clientes) {
                if (avance && avance->para()) {
                    detenida = true;
                    return;
                }
                hechas.emplace_back(cliente, duplica_factura(origen, cliente));
                if (avance) avance->avanza();
            }
        };
        std::exception_ptr fallo;
        try {
            if (ventana) {
                // Off the interface, on the run's own connection; the copies are told after it.
                OpcionesEjecucion o;
                o.escribe = true;
                ejecuta_en_fondo(ventana, [&](Avance& avance) { copia(&avance); }, o);
            } else {
                copia(nullptr);
            }
        } catch (...) {
            fallo = std::current_exception();
        }
        mensajes().puntero(Puntero::Normal);
        // Each copy made is told and printed as the print option says; an error comes after them.
        // The copies are stored: a print that fails is told once and the others are not tried.
        bool sin_impresora = false;
        for (const auto& [cliente, nuevo] : hechas) {
            qint32 copias = a_largo(
                descripcion_codigo(QStringLiteral("Clientes"), cliente, QStringLiteral("Copias")));
            if (copias <= 0) copias = 1;
            const QString texto = texto_factura_duplicada(nuevo, cliente);
            bool imprimir = false;
            switch (d.impresion) {
            case OpcionImpresion::Si:
                MsgBox(texto, Botones::Aceptar, Icono::Informacion, d.titulo);
                imprimir = true;
                break;
            case OpcionImpresion::Preguntar:
                imprimir = MsgBox(texto + QLatin1Char('\n') + QStringLiteral("¿Desea imprimirla ahora?"),
                                  Botones::SiNo, Icono::Pregunta, d.titulo) == Respuesta::Si;
                break;
            case OpcionImpresion::No:
                MsgBox(texto, Botones::Aceptar, Icono::Informacion, d.titulo);
                break;
            }
            if (!imprimir || !d.formato || sin_impresora) continue;
            try {
                for (qint32 i = 0; i < copias; ++i) imprime_documento_formato(*d.formato, nuevo, false);
            } catch (const std::exception& e) {
                sin_impresora = true;
                muestra_error(e);
            }
        }
        if (fallo) std::rethrow_exception(fallo);
        if (detenida)
            MsgBox(mensaje_cancelado(QStringLiteral("Creadas %1 de %2 facturas.")
                                         .arg(hechas.size())
                                         .arg(clientes.size())),
                   Botones::Aceptar, Icono::Informacion, d.titulo);
    } catch (const Rechazo& e) {
        mensajes().puntero(Puntero::Normal);
        MsgBox(e.texto(), Botones::Aceptar, Icono::Informacion, d.titulo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
    return static_cast<int>(hechas.size());
}

}  // namespace tarnex
