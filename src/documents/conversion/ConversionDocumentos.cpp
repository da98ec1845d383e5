/*
 * Turns one stored document into a new one of the same or another kind, such as an order into a
 * delivery note. The public entry checks both kinds, fills a context with the facts that later
 * steps branch on, and runs the whole conversion in one transaction that is confirmed only on
 * success. Inside it the source is read, the new number and the money on account are settled, and
 * header, lines and due dates are written before the new document is sealed and the source marked.
 * Rows are built by field name against the columns the target table really has, so the same
 * copying code serves kinds with different tables. The remaining functions answer questions about
 * kinds, announce the result and open the new document.
 */
#include "documents/conversion/ConversionDocumentos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "documents/conversion/ConversionInterna.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CobradoOrigen.h"
#include "documents/totales/TotalesNombrados.h"

namespace tarnex {

using namespace conversion;

namespace conversion {

// Names are keyed in lower case and mapped to the table's own spelling, so callers may differ in
// case from the database. Text and memo columns are also kept apart, because vacio() blanks those
// alone.
CamposTabla::CamposTabla(BaseDatos& bd, const QString& tabla) {
    const DefTabla def = bd.definicion_tabla(tabla);
    tabla_ = def.Nombre;
    for (const DefCampo& f : def.Campos) {
        nombres_.insert(f.Nombre.toLower(), f.Nombre);
        if (f.Tipo == TipoCampo::Texto || f.Tipo == TipoCampo::Memo) textos_.insert(f.Nombre.toLower());
    }
}

// A field the target table lacks is dropped silently; copia_cabecera relies on this to offer one
// list of fields to different kinds of document.
void FilaNueva::pon(const QString& campo, const QVariant& valor) {
    const QString n = campos_.nombre(campo);
    if (n.isEmpty()) return;
    const int i = nombres_.indexOf(n);
    // Setting a field again replaces its value in place. nombres_ and valores_ must stay parallel,
    // since inserta() pairs them by position.
    if (i >= 0) {
        valores_[i] = valor;
        return;
    }
    nombres_ << n;
    valores_ << valor;
}

// When the source has no such column the target field stays unset, so the INSERT does not mention
// it and the database decides its value.
void FilaNueva::copia(const FilaLeida& origen, const QString& campo_origen, const QString& campo) {
    if (origen.tiene(campo_origen)) pon(campo, origen[campo_origen]);
}

// Blanks text columns only; a number or date column of that name is left out of the INSERT.
void FilaNueva::vacio(const QString& campo) {
    if (campos_.es_texto(campo)) pon(campo, QString(QLatin1String("")));
}

// Names go into the statement quoted, values go as parameters in the order in which the fields
// were first set.
void FilaNueva::inserta(BaseDatos& bd) const {
    QStringList citados, marcas;
    for (const QString& n : nombres_) {
        citados << cita_identificador(n);
        marcas << QStringLiteral("?");
    }
    bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(cita_identificador(campos_.tabla()), citados.join(QLatin1Char(',')),
                        marcas.join(QLatin1Char(','))),
               valores_);
}

// Writes rows in one INSERT when they all have the same fields in the same order and share the
// same CamposTabla object. Three rows of two fields give (?,?),(?,?),(?,?) and six values, row
// after row. An empty list must leave first, as front() needs an element.
void FilaNueva::inserta(BaseDatos& bd, const std::vector<FilaNueva>& filas) {
    if (filas.empty()) return;
    const FilaNueva& p = filas.front();
    for (const FilaNueva& f : filas)
        if (f.nombres_ != p.nombres_ || &f.campos_ != &p.campos_) {
            // One column list cannot describe rows that differ, so each is then inserted by
            // itself. The table description is compared by address, so an equal copy of it also
            // ends up here.
            for (const FilaNueva& g : filas) g.inserta(bd);
            return;
        }
    QStringList citados, grupos;
    for (const QString& n : p.nombres_) citados << cita_identificador(n);
    const QString marcas =
        QLatin1Char('(') + QStringList(p.nombres_.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
        QLatin1Char(')');
    QVariantList valores;
    for (const FilaNueva& f : filas) {
        grupos << marcas;
        valores += f.valores_;
    }
    bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                   .arg(cita_identificador(p.campos_.tabla()), citados.join(QLatin1Char(',')),
                        grupos.join(QLatin1Char(','))),
               valores);
}

bool es_tipo_compra(const QString& tipo) {
    // A rectifying purchase invoice copies its lines as a sales source would.
    const ClaseDocumento* c = clase_documento(tipo);
    // An unknown kind counts as not a purchase. destino_compra() below differs: it does count the
    // rectifying purchase invoice.
    return c && c->es_compra() && tipo != documentos::RectificativasCompra;
}

// The kinds whose money on account is moved, not copied, when they are converted; convierte() and
// toma_origen() both depend on this list.
bool origen_unico(const QString& origen) {
    using namespace documentos;
    return origen == Presupuestos || origen == ProForma || origen == PedidosClientes || origen == PedidosProveedores;
}

// True when the new document takes over its source's money on account: another kind, in the
// Documentos family and on the same circuit. A copy of the same kind fails at the first test, and
// an unknown kind gives false.
bool toma_origen(const QString& origen, const QString& destino) {
    if (origen == destino || !origen_unico(origen)) return false;
    const ClaseDocumento* o = clase_documento(origen);
    const ClaseDocumento* d = clase_documento(destino);
    return o && d && d->familia == Familia::Documentos && o->circuito == d->circuito;
}

// Names the target's header column that receives the source order's number. Empty means no such
// link, and copia_cabecera then writes none.
QString columna_pedido_servido(const QString& origen, const QString& destino) {
    using namespace documentos;
    // A pro-forma keeps the order it was made from too; it serves nothing itself.
    if (origen == PedidosClientes && (destino == AlbaranesVenta || destino == FacturasVenta || destino == ProForma))
        return QStringLiteral("Pedido Servido");
    if (origen == PedidosProveedores && (destino == AlbaranesCompra || destino == FacturasCompra))
        return QStringLiteral("Pedido Recibido");
    return {};
}

}  // namespace conversion

namespace {

using documentos::PartesAsistencia;

bool destino_compra(const QString& t) {
    const ClaseDocumento* c = clase_documento(t);
    return c && c->es_compra();
}

// The spaces on both sides let it stand between the verb and the kind's name in the message; an
// unknown kind gets the masculine article.
QString articulo_mensaje(const QString& t) {
    const ClaseDocumento* c = clase_documento(t);
    return c && c->palabras.femenino ? QStringLiteral(" la ") : QStringLiteral(" el ");
}

// The kind becomes part of table names, which cannot be bound as parameters, so it has to be on
// the list before a statement is built with it.
void comprueba_tipo(const QString& tipo) {
    if (!tipos_conversion().contains(tipo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
}

// Copies the current record out, because header and lines are still needed after their recordsets
// are gone.
FilaLeida fila_de(const Recordset& rs) {
    FilaLeida f;
    for (int i = 0; i < rs.Campos(); ++i) f.pon(rs.Campo(i).Nombre, rs.valor(i));
    return f;
}

// Steps 1 to 3: the source header and lines; false when there is nothing to convert.
bool lee_origen(Contexto& c) {
    BaseDatos& bd = *c.bd;
    {
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ?")
                .arg(cita_identificador(QStringLiteral("Cabecera ") + c.origen)),
            TipoRecordset::Dinamico, {c.numero_origen});
        if (rs->Eof()) return false;
        c.cabecera_origen = fila_de(*rs);
    }
    // A service report's lines are numbered within their type: work first, then material.
    const QString orden = c.origen_parte ? QStringLiteral(" ORDER BY [Tipo] DESC, [Linea]")
                                         : QStringLiteral(" ORDER BY [Linea]");
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ?%2")
                                   .arg(cita_identificador(QStringLiteral("Lineas ") + c.origen),
                                        orden),
                               TipoRecordset::Dinamico, {c.numero_origen});
    for (; !rs->Eof(); rs->MoveNext()) c.lineas_origen.push_back(fila_de(*rs));
    // A header without lines also counts as nothing to convert.
    return !c.lineas_origen.empty();
}

// Step 9: where the source went. A sealed source keeps its seal valid.
void marca_origen(Contexto& c) {
    // A template issues an invoice every period: it keeps no mark of one.
    if (c.origen == c.destino || c.origen == documentos::Periodicas) return;
    BaseDatos& bd = *c.bd;
    const CamposTabla campos(bd, QStringLiteral("Cabecera ") + c.origen);
    QStringList asignaciones;
    QVariantList valores;
    // Not every kind's header has these columns, so each assignment is added only where its column
    // exists.
    if (conversion_factura_origen(c.origen, c.destino) && campos.tiene(QStringLiteral("Facturado"))) {
        asignaciones << cita_identificador(campos.nombre(QStringLiteral("Facturado"))) +
                            QStringLiteral(" = ?");
        valores << true;
    }
    // A conversion into the other side (an order bought in from a supplier) takes nothing: it
    // does not hide what took the source before.
    const ClaseDocumento* o = clase_documento(c.origen);
    // Example: a customer order already marked as gone into an invoice is then converted into a
    // supplier order. The sides differ and a mark exists, so the old mark stays. On the same side
    // a later conversion overwrites it.
    const bool otro_lado = o && o->es_compra() != c.compra_destino;
    const bool marcado = campos.tiene(QStringLiteral("Documento")) &&
                         !c.cabecera_origen[QStringLiteral("Documento")].toString().trimmed().isEmpty();
    if (c.mueve_entrega && campos.tiene(QStringLiteral("EntregaCuenta"))) {
        asignaciones << cita_identificador(campos.nombre(QStringLiteral("EntregaCuenta"))) + QStringLiteral(" = ?");
        valores << c.entrega_queda.a_doble();
    }
    if (campos.tiene(QStringLiteral("Documento")) && !(otro_lado && marcado)) {
        asignaciones << cita_identificador(campos.nombre(QStringLiteral("Documento"))) +
                            QStringLiteral(" = ?");
        valores << QStringLiteral("En ") + c.destino + QStringLiteral(" nº ") +
                       QString::number(c.numero_nuevo);
    }
    // Without assignments the UPDATE would have an empty SET list.
    if (asignaciones.isEmpty()) return;
    // Must be added last: its placeholder, in the WHERE, follows those of the SET.
    valores << c.numero_origen;
    EscrituraSellada(c.origen, c.numero_origen, [&] {
        bd.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE [Numero] = ?")
                       .arg(cita_identificador(campos.tabla()), asignaciones.join(QStringLiteral(", "))),
                   valores);
    });
}

// The conversion itself, inside the caller's transaction.
Conversion convierte(Contexto& c, qint32 numero_destino) {
    BaseDatos& bd = *c.bd;
    // This return and the one for an occupied number come before anything is written, and the
    // caller does not confirm the transaction for either.
    if (!lee_origen(c)) return {ResultadoConversion::SinOrigen, 0};

    const QString cabecera = QStringLiteral("Cabecera ") + c.destino;
    c.cabecera_destino = CamposTabla(bd, cabecera);
    c.lineas_destino = CamposTabla(bd, QStringLiteral("Lineas ") + c.destino);

    // Zero asks for the next free number; any other value is used as given, provided no header has
    // it yet.
    if (numero_destino != 0) {
        if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ?")
                                   .arg(cita_identificador(c.cabecera_destino.tabla())),
                               {numero_destino})
                 .isNull())
            return {ResultadoConversion::NumeroOcupado, 0};
        c.numero_nuevo = numero_destino;
    } else {
        const QVariant ultimo =
            bd.valor_consulta(QStringLiteral("SELECT MAX([Numero]) FROM %1")
                                  .arg(cita_identificador(c.cabecera_destino.tabla())));
        // An empty table starts at 1; if the highest number is 41 the new document gets 42, and
        // gaps below are not refilled.
        c.numero_nuevo = ultimo.isNull() ? 1 : ultimo.toInt() + 1;
    }

    // An order's, pro-forma's or budget's money on account goes with the document that takes it,
    // as far as that comes to, and leaves the source; a copy of the same kind, a template or a
    // document of the other side gets none of it. Read with the file held.
    const QVariant entrega = c.cabecera_origen[QStringLiteral("EntregaCuenta")];
    if (!entrega.isNull() && entrega.toDouble() != 0 && origen_unico(c.origen)) {
        const TotalesDocumento t = calcula_totales_documento(c.numero_origen, c.origen, false, AmbitoEmpresa());
        const Importe suya = a_importe(entrega.toDouble(), decimales_formato(moneda_o_principal(t.MonedaDocumento)));
        // Set even when the target takes nothing: copia_cabecera then writes entrega_lleva instead
        // of copying the source's full amount, which would count the same money twice.
        c.mueve_entrega = true;
        if (toma_origen(c.origen, c.destino)) c.entrega_lleva = cobrado_de_origen(false, suya, total_documento_mostrado(t));
        // What is left for marca_origen to write back: if 300 of 500 goes across, the source keeps
        // 200.
        c.entrega_queda = suya - c.entrega_lleva;
    }

    // The header uses the number and amounts settled above. The seal comes after header, lines and
    // due dates so that it is made on the finished document, and the source is marked last, with
    // the new number.
    copia_cabecera(c);
    copia_lineas(c);
    crea_vencimientos(c);
    // A sealed kind is sealed as it is made: issuing it later reseals only a seal that holds.
    SelloHashDocumento(c.destino, c.numero_nuevo, true);
    marca_origen(c);
    return {ResultadoConversion::Convertido, c.numero_nuevo};
}

}  // namespace

// Decides whether the source becomes "Facturado". The target must be an invoice kind; a sales
// source then qualifies, while a purchase source needs a purchase target too.
bool conversion_factura_origen(const QString& tipo_origen, const QString& tipo_destino) {
    // A purchase document is marked only when it went into a purchase invoice, note or rectifying
    // invoice: a delivery note sold on is still to be invoiced by its supplier.
    const ClaseDocumento* c = clase_documento(tipo_destino);
    if (!c || !c->factura) return false;
    const ClaseDocumento* o = clase_documento(tipo_origen);
    return !(o && o->es_compra()) || c->es_compra();
}

bool conversion_toma_origen(const QString& tipo_origen, const QString& tipo_destino) {
    return toma_origen(tipo_origen, tipo_destino);
}

// Built once, on first use, from the kinds flagged as written. It serves both to validate kinds
// and to decide which documents can be opened.
const QStringList& tipos_conversion() {
    static const QStringList t = nombres_documentos([](const ClaseDocumento& c) { return c.escrito; });
    return t;
}

// Interactive callers get errors as a message and the result Fallido; others receive the exception
// itself and must handle it.
Conversion convierte_documento(const QString& tipo_origen, qint32 numero_origen,
                               const QString& tipo_destino, qint32 numero_destino,
                               bool interactivo) {
    Conversion r;
    try {
        comprueba_tipo(tipo_origen);
        comprueba_tipo(tipo_destino);
        Contexto c;
        c.bd = &base_datos_empresa();
        c.origen = tipo_origen;
        c.destino = tipo_destino;
        c.numero_origen = numero_origen;
        c.hoy = hoy();
        c.compra_destino = destino_compra(tipo_destino);
        // Covers just delivery notes and invoices on both sides; a supplier order converted into a
        // sales document does not set it.
        c.compra_a_venta = (tipo_destino == documentos::AlbaranesVenta ||
                            tipo_destino == documentos::FacturasVenta) &&
                           (tipo_origen == documentos::AlbaranesCompra ||
                            tipo_origen == documentos::FacturasCompra);
        c.origen_parte = tipo_origen == PartesAsistencia;
        c.entre_partes = c.origen_parte && tipo_destino == PartesAsistencia;
        Transaccion tr(*c.bd);
        r = convierte(c, numero_destino);
        // Confirmed only for a completed conversion, so new document and marked source are stored
        // together.
        if (r.ok()) tr.confirma();
    } catch (const std::exception& e) {
        if (!interactivo) throw;
        muestra_error(e);
        return {ResultadoConversion::Fallido, 0};
    }
    // Runs after the try block, where the transaction object has already gone, so the dialog does
    // not keep it open while the user decides.
    if (interactivo) anuncia_conversion(r, tipo_destino);
    return r;
}

// Speaks only of an occupied number or a success; a source with nothing to convert passes through
// without a message.
void anuncia_conversion(const Conversion& r, const QString& tipo_destino) {
    if (r.resultado == ResultadoConversion::NumeroOcupado) {
        MsgBox(QStringLiteral("Ya existe un ") + singular_nombre(tipo_destino) +
                   QStringLiteral(" con ese código."),
               Botones::Aceptar, Icono::Informacion);
    } else if (r.ok()) {
        const Respuesta resp = MsgBox(
            QStringLiteral("Proceso terminado con éxito.\nSe ha generado") +
                articulo_mensaje(tipo_destino) + tipo_destino + QStringLiteral(" con número ") +
                QString::number(r.numero) + QStringLiteral(".\n¿Desea comprobarlo ahora?"),
            Botones::SiNo, Icono::Pregunta, QStringLiteral("Nuevo Documento"));
        // The answer is handed on unchecked because abrir_documento() itself ignores anything but
        // Si.
        abrir_documento(resp, tipo_destino, r.numero);
    }
}

// Counts the document's lines and adds one: four lines give 5, none gives 1. An unknown kind or a
// failed query also gives 1 instead of an exception.
qint32 siguiente_linea_documento(const QString& tipo, qint32 numero) {
    try {
        comprueba_tipo(tipo);
        const QVariant v = base_datos_empresa().valor_consulta(
            QStringLiteral("SELECT count([Linea]) + 1 FROM %1 WHERE [Numero] = ?")
                .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
            {numero});
        return v.isNull() ? 1 : v.toInt();
    } catch (const std::exception&) {
        return 1;
    }
}

void abrir_documento(Respuesta respuesta, const QString& tipo, qint32 numero) {
    if (respuesta != Respuesta::Si) return;
    // The periodic templates and the kinds without a window of their own open nothing.
    if (!tipos_conversion().contains(tipo)) return;
    const QString ventana = formulario_de_documento(tipo);
    if (ventana.isEmpty()) return;
    abrir_formulario(ventana, QString::number(numero), tipo, QString());
}

QStringList destinos_conversion(const QString& tipo_origen, bool modo_b) {
    const ClaseDocumento* c = clase_documento(tipo_origen);
    // An unknown kind has no targets, so the list comes back empty.
    return c ? c->destinos_conversion(modo_b) : QStringList();
}

}  // namespace tarnex
