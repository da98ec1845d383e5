#include "documents/ventas/DuplicacionFacturas.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "documents/emision/ImpresionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "masters/articles/MovimientosStock.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace tarnex {

namespace {

const QString Cabecera = QStringLiteral("Cabecera Facturas de Venta");
const QString Lineas = QStringLiteral("Lineas Facturas de Venta");

// Header fields copied from the source as they are.
const char* const CamposCabecera[] = {
    "Fecha", "Moneda", "Observaciones", "Representante", "Comision", "Aplicar Comision",
    "Forma de Pago", "Fecha Caducidad", "Realizado por", "Notas", "Transportista", "Tipo Portes",
    "Descuento PP", "Gastos", "Portes",
    // Without these two a copy totalled less than its source.
    "Retencion"};

const char* const CamposLinea[] = {"Linea",     "Articulo", "Descripcion", "Coste", "Cantidad",
                                   "Precio",    "Descuento", "IVA",        "RE",    "Lote",
                                   "Caducidad", "pResiduos"};

void inserta(BaseDatos& bd, const QString& tabla, const QStringList& campos,
             const QVariantList& valores) {
    QStringList nombres, marcas;
    for (const QString& c : campos) {
        nombres << cita_identificador(c);
        marcas << QStringLiteral("?");
    }
    bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(cita_identificador(tabla), nombres.join(QLatin1Char(',')),
                        marcas.join(QLatin1Char(','))),
               valores);
}

}  // namespace

qint32 duplica_factura(qint32 origen, qint32 cliente) {
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    auto cab = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ?").arg(cita_identificador(Cabecera)),
        TipoRecordset::Dinamico, {origen});
    if (cab->Eof())
        throw ErrorTarnex(errores::SinRegistroActual,
                          QStringLiteral("No se ha encontrado la factura num. ") +
                              QString::number(origen));
    auto cli = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Clientes] WHERE [Codigo] = ?"),
                                TipoRecordset::Dinamico, {cliente});
    if (cli->Eof())
        throw ErrorTarnex(errores::SinRegistroActual,
                          QStringLiteral("No existe el cliente ") + QString::number(cliente));

    // A copy takes the table's next number, as any new document of the kind.
    const qint32 nuevo = ServicioDocumentos::numero_nuevo(bd, *clase_documento(documentos::FacturasVenta), 99);

    QStringList campos{QStringLiteral("Numero"), QStringLiteral("Cliente")};
    QVariantList valores{nuevo, cliente};
    for (const char* c : CamposCabecera) {
        const QString nombre = QString::fromUtf8(c);
        if (cab->posicion_campo(nombre) < 0) continue;
        campos << nombre;
        valores << cab->valor(nombre);
    }
    const struct {
        const char* cabecera;
        const char* cliente;
    } del_cliente[] = {{"Razon Social", "Razon Social"}, {"Domicilio", "Domicilio"},
                       {"Poblacion", "Poblacion"},       {"Provincia", "Provincia"},
                       {"Pais", "Pais"},                 {"Telefono", "Telefono 1"}};
    // The client's columns are wider than the header's: the header keeps what fits.
    const DefTabla def = bd.definicion_tabla(Cabecera);
    for (const auto& c : del_cliente) {
        const QString campo = QString::fromUtf8(c.cabecera);
        QString texto = formatea(cli->valor(QString::fromUtf8(c.cliente)));
        const int p = def.posicion_campo(campo);
        if (p >= 0) {
            const DefCampo& d = def.Campos[static_cast<std::size_t>(p)];
            if (d.Tipo == TipoCampo::Texto) texto = texto.left(d.Tamano > 0 ? d.Tamano : 255);
        }
        campos << campo;
        valores << texto;
    }
    campos << QStringLiteral("Codigo Postal");
    valores << a_largo(formatea(cli->valor(QStringLiteral("Codigo Postal"))));
    inserta(bd, Cabecera, campos, valores);

    auto lin = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ? ORDER BY [Linea]")
                                    .arg(cita_identificador(Lineas)),
                                TipoRecordset::Dinamico, {origen});
    QStringList campos_linea{QStringLiteral("Numero")};
    for (const char* c : CamposLinea)
        if (lin->posicion_campo(QString::fromUtf8(c)) >= 0) campos_linea << QString::fromUtf8(c);
    for (; !lin->Eof(); lin->MoveNext()) {
        QVariantList v{nuevo};
        for (int i = 1; i < campos_linea.size(); ++i) v << lin->valor(campos_linea[i]);
        LineaStock s;
        s.articulo = lin->valor(QStringLiteral("Articulo")).toString();
        s.cantidad = redondea(lin->valor(QStringLiteral("Cantidad")).toDouble(),
                              estado().DecCantidades);
        if (lin->posicion_campo(QStringLiteral("Lote")) >= 0)
            s.lote = lin->valor(QStringLiteral("Lote")).toString();
        if (lin->posicion_campo(QStringLiteral("Caducidad")) >= 0)
            s.caducidad = lin->valor(QStringLiteral("Caducidad")).toDate();
        // Text lines and delivery-note reference lines name no article and move nothing.
        if (!s.articulo.isEmpty()) mueve_stock_linea(bd, s, QString::fromLatin1(SentidoMenos), MueveSinSerie);
        inserta(bd, Lineas, campos_linea, v);
    }
    SelloHashDocumento(QStringLiteral("Facturas de Venta"), nuevo, true);
    tr.confirma();
    return nuevo;
}

QString texto_factura_duplicada(qint32 numero, qint32 cliente) {
    return QStringLiteral("Factura nº ") + QString::number(numero) + QLatin1Char('\n') +
           QStringLiteral("para el cliente ") +
           descripcion_codigo(QStringLiteral("Clientes"), cliente, QStringLiteral("Razon Social"),
                              true, true) +
           QLatin1Char('\n') + QStringLiteral("creada correctamente.");
}

int ejecuta_duplicacion(const DuplicacionFacturas& d) {
    int hechas = 0;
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
        std::vector<qint32> clientes;
        {
            auto rs = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT [Codigo] FROM [Clientes] WHERE [Codigo] BETWEEN ? AND ? "
                               "ORDER BY [Codigo]"),
                TipoRecordset::Dinamico, {d.desde, d.hasta});
            for (; !rs->Eof(); rs->MoveNext()) clientes.push_back(rs->valor(0).toInt());
        }
        for (const qint32 cliente : clientes) {
            const qint32 nuevo = duplica_factura(origen, cliente);
            ++hechas;
            mensajes().puntero(Puntero::Normal);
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
            if (imprimir && d.formato)
                for (qint32 i = 0; i < copias; ++i) imprime_documento_formato(*d.formato, nuevo, false);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
    return hechas;
}

}  // namespace tarnex
