/*
 * Moves purchase documents between their stored rows, the rows a window shows and the writes that
 * saving or deleting them brings. TipoCompras first resolves a kind name against the catalogue,
 * and the table names and captions used here follow from it. Reading returns the stored document
 * together with display rows in which delivery notes are expanded, and lineas_a_guardar folds such
 * rows back into what is stored. Saving and deleting share one pattern: open a transaction, load
 * the stored lines, take back what they did, write the new state and commit. The log line comes
 * after the commit, and only when no outer transaction encloses the command.
 */
#include "documents/compras/DocumentosCompras.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "core/text/Formato.h"
#include "documents/compras/PreciosCompra.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

#include <QSet>
#include <set>
#include <span>

namespace tarnex {

namespace {

// Pads on the left, so 45 gives "0000045"; a longer number is not cut. The note titles in `lee`
// split the result after two digits, so 1300045 reads as 13/00045.
QString siete_digitos(qint32 numero) {
    return QString::number(numero).rightJustified(7, QLatin1Char('0'));
}

}  // namespace

// The log line of a command that landed. A log that cannot be written does not undo the command.
void anota_compras(const QString& accion, const QString& singular, qint32 numero) {
    // The callers have already committed when they get here, so an exception let through would
    // make a finished command look failed.
    try {
        escribe_log(accion, singular, QStringLiteral("N. ") + siete_digitos(numero));
    } catch (const std::exception&) {
        // The command landed; the log line is left out.
    }
}

namespace {

// Only currency 1 is shown as pesetas; any other value, 0 included, is shown as euros.
qint16 kind_moneda(qint32 moneda) {
    return moneda == 1 ? formato::Pesetas : formato::Euros;
}

// More distinct tax rates than the totals have columns for: the sixth would vanish from them.
bool con_sexto_tipo(const std::vector<LineaCompra>& lineas) {
    QList<double> tipos;
    for (const LineaCompra& l : lineas) {
        // A reference line has no rate of its own to count here, and a line with zero quantity or
        // zero price adds no amount, so its rate does not use up one of the five places.
        if (es_linea_albaran(l.articulo) || l.cantidad * l.precio == 0) continue;
        if (!tipos.contains(l.iva)) tipos << l.iva;
    }
    // Rates 0, 4, 5, 10 and 21 make five and pass; one more line at 7 makes six and is refused. A
    // rate of 0 counts like the others.
    return tipos.size() > 5;
}

}  // namespace

// --- Kinds ----------------------------------------------------------------------------------------

TipoCompras::TipoCompras(QString n) : nombre(std::move(n)) {
    // The null test comes first in the condition below, so an unknown name throws instead of being
    // dereferenced. Once construction succeeds, the other methods use `clase` without testing it.
    clase = clase_documento(nombre);
    // Table names are built from the kind: only the catalogue's purchase kinds reach SQL.
    if (!clase || !clase->es_compra())
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(nombre));
    palabras = clase->palabras;
}

QString TipoCompras::columna_su_numero() const {
    // A purchase kind added to the catalogue needs a SuNumero entry in its field table, because
    // the pointer is dereferenced directly.
    return def_campo(*clase, Campo::SuNumero)->columna;
}

QString TipoCompras::rotulo_su_numero() const {
    if (nombre == documentos::PedidosProveedores) return QStringLiteral("Su Nº Pedido:");
    if (nombre == documentos::AlbaranesCompra) return QStringLiteral("Su Nº Albarán:");
    // Kinds not named above, rectifying invoices among them, take the invoice caption.
    return nombre == documentos::NotasCompra ? QStringLiteral("Su Nº Nota:") : QStringLiteral("Su Nº Factura:");
}

QString TipoCompras::rotulo_numero() const {
    return nombre == documentos::NotasCompra ? QStringLiteral("Nº Nota:") : QStringLiteral("Nº Factura:");
}

QString TipoCompras::palabra_pago() const {
    // A rectifying invoice's payments name the kind whole.
    if (es_rectificativa()) return nombre;
    return nombre == documentos::NotasCompra ? QStringLiteral("Nota") : QStringLiteral("Factura");
}

QString TipoCompras::mensaje_modificado() const {
    return palabras.mensaje_modificado();
}

QString TipoCompras::mensaje_guardar() const {
    return palabras.mensaje_guardar();
}

QString TipoCompras::mensaje_existe() const {
    // `un` brings its own trailing space, so none is added before the noun.
    return QStringLiteral("Ya existe ") + palabras.un + singular() + QStringLiteral(" con ese código.");
}

QString TipoCompras::mensaje_no_activa() const {
    return QStringLiteral("No existe ninguna ") + singular() + QStringLiteral(" activa.\nDebe de guardar la ") +
           singular() + QStringLiteral(" que se está creando.");
}

QStringList tipos_compras() {
    // Narrower than what the constructor accepts: TipoCompras asks only for a purchase kind, while
    // this list also asks for `escrito`.
    return nombres_documentos([](const ClaseDocumento& c) { return c.es_compra() && c.escrito; });
}

// --- Header ---------------------------------------------------------------------------------------

void escribe_cabecera_compras(BaseDatos& bd, const Documento& d, bool nuevo,
                              std::span<const std::pair<QString, QVariant>> propios) {
    const ClaseDocumento& clase = *d.clase;
    const DefTabla def = bd.definicion_tabla(clase.tabla_cabecera());
    QStringList nombres;
    QVariantList valores;
    // Adds name and value together or not at all, which keeps the placeholders built below aligned
    // with `valores`. It does not look for duplicates, so a column named twice would appear twice
    // in the statement; `propios` must therefore not repeat a column set before it.
    const auto pon = [&](const QString& n, const QVariant& v) {
        if (def.posicion_campo(n) < 0) return;
        nombres << cita_identificador(n);
        valores << v;
    };
    // The columns of the kind's field table, each from its model field.
    for (const CampoTabla& f : campos_documento(clase)) pon(f.columna, d.valor(f.campo));
    pon(QStringLiteral("Tipo Portes"), d.portes_debidos ? QStringLiteral("D") : QStringLiteral("P"));
    // A zero is not written, so updating a document that carries no order leaves the stored column
    // as it was instead of clearing it.
    if (d.pedido_recibido != 0) pon(QStringLiteral("Pedido Recibido"), d.pedido_recibido);
    for (const auto& [n, v] : propios) pon(n, v);
    const QString tabla = cita_identificador(clase.tabla_cabecera());
    if (nuevo) {
        // A stored document keeps the currency it was made in; a new one takes the main one, or
        // the one of the document it was made from.
        nombres << QStringLiteral("[Numero]") << QStringLiteral("[Moneda]");
        // These two values match the two names just added, and both bypass the column filter: a
        // new row is always given its number and currency explicitly.
        valores << d.numero << (d.moneda != 0 ? d.moneda : estado().MonedaPrincipal);
        QStringList marcas;
        for (int i = 0; i < nombres.size(); ++i) marcas << QStringLiteral("?");
        bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                   valores);
    } else {
        QStringList asignaciones;
        for (const QString& n : nombres) asignaciones << n + QStringLiteral(" = ?");
        // Must be appended after the column values, because it binds the placeholder of the WHERE,
        // the last one in the statement.
        valores << d.numero;
        bd.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE [Numero] = ?").arg(tabla, asignaciones.join(QStringLiteral(", "))),
                   valores);
    }
}

// --- Reading --------------------------------------------------------------------------------------

DocumentosCompras::DocumentosCompras(const QString& tipo) : tipo_(tipo) {}

bool DocumentosCompras::existe(BaseDatos& bd, qint32 numero) const {
    return numero_documento_tomado(bd, tipo_.tabla_cabecera(), numero);
}

bool DocumentosCompras::con_albaranes(qint32 numero) const {
    return factura_con_albaranes(tipo_.tabla_lineas(), numero);
}

std::vector<LineaCompra> lineas_a_guardar(const std::vector<FilaCompraMostrada>& filas) {
    using C = FilaCompraMostrada::Clase;
    // For example, one own line followed by a note with three lines and a discount shows as six
    // rows: line, title, three lines, discount. Two are stored, the own line and the reference
    // held by the title. The three note lines are dropped because their `albaran` is not 0. The
    // shown order is kept.
    std::vector<LineaCompra> r;
    for (const FilaCompraMostrada& f : filas)
        if (f.clase == C::TituloAlbaran || f.clase == C::AlbaranVacio || (f.clase == C::Linea && f.albaran == 0))
            r.push_back(f.linea);
    return r;
}

QString DocumentosCompras::siguiente_contador(const QString& serie) const {
    return ServicioDocumentos::contador_nuevo(base_datos_empresa(), *tipo_.clase, a_largo(serie));
}

std::optional<DocCompraLeido> DocumentosCompras::lee(BaseDatos& bd, qint32 numero, const QString& fichero_otra) const {
    std::optional<Documento> leido = ServicioDocumentos::carga(bd, *tipo_.clase, numero);
    if (!leido) return std::nullopt;
    DocCompraLeido d;
    d.documento = std::move(*leido);
    const qint16 moneda = kind_moneda(d.documento.moneda);
    // Refers to the lines inside `d`, after the move. The loop adds only to `d.filas`, so the
    // reference stays valid throughout.
    const std::vector<LineaCompra>& lineas = d.documento.lineas;
    // Created at the first discount row and reused for the later notes of the same read; a
    // document without such rows never builds it.
    std::unique_ptr<AmbitoEmpresa> ambito;
    for (const LineaCompra& l : lineas) {
        // Another company's notes are not opened out: the reference shows as stored.
        if (!es_linea_albaran(l.articulo) || !fichero_otra.isEmpty()) {
            FilaCompraMostrada f;
            f.linea = l;
            f.moneda = moneda;
            d.filas.push_back(std::move(f));
            continue;
        }
        const qint32 albaran = numero_de_linea_albaran(l.articulo);
        FilaCompraMostrada titulo;
        titulo.albaran = albaran;
        titulo.linea = l;
        auto cab = bd.OpenRecordset(QStringLiteral("SELECT [Fecha], [Moneda], [Descuento PP] FROM [Cabecera Albaranes de Compra] "
                                                   "WHERE [Numero] = ?"),
                                    TipoRecordset::Dinamico, {albaran});
        // The lines are queried only if the note's header exists. A missing header and a note
        // without lines then end in the same way, as one empty row that still holds the reference,
        // so saving the document again does not lose it.
        const std::vector<LineaCompra> del_albaran =
            cab->Eof() ? std::vector<LineaCompra>{}
                       : lineas_compra_guardadas(bd, QStringLiteral("Lineas Albaranes de Compra"), albaran);
        if (cab->Eof() || del_albaran.empty()) {
            titulo.clase = FilaCompraMostrada::Clase::AlbaranVacio;
            d.filas.push_back(std::move(titulo));
            continue;
        }
        // Each note keeps its own currency: an invoice in euros can show the rows of a note in
        // pesetas, while its own rows take the invoice's currency.
        const qint16 moneda_alb = kind_moneda(cab->valor(1).toInt());
        const double dto_pp = cab->valor(2).toDouble();
        titulo.clase = FilaCompraMostrada::Clase::TituloAlbaran;
        titulo.moneda = moneda_alb;
        titulo.texto = QStringLiteral("Albarán nº ") + siete_digitos(albaran).left(2) + QStringLiteral("/") +
                       siete_digitos(albaran).mid(2) + QStringLiteral(" del ") + formatea(cab->valor(0));
        // The date, currency and discount have all been copied out by now, so the recordset is
        // released before the totals of the note are worked out.
        cab.reset();
        d.filas.push_back(std::move(titulo));
        for (const LineaCompra& x : del_albaran) {
            FilaCompraMostrada f;
            f.linea = x;
            f.albaran = albaran;
            f.moneda = moneda_alb;
            d.filas.push_back(std::move(f));
        }
        if (dto_pp != 0) {
            FilaCompraMostrada f;
            f.clase = FilaCompraMostrada::Clase::DescuentoPP;
            f.albaran = albaran;
            f.moneda = moneda_alb;
            // The discount is expressed as a quantity of -1 at the price of the discount amount.
            // If the engine gives 10 for the note's discount, the row is worth -10.
            f.linea.cantidad = -1;
            f.descuento_pp = dto_pp;
            if (!ambito) ambito = std::make_unique<AmbitoEmpresa>();
            const QString tipo = QStringLiteral("Albaranes de Compra");
            f.texto = QStringLiteral("Dto. PP: ") + formatea(dto_pp, formato::Descuento) + QStringLiteral("% s/ ") +
                      total_documento(albaran, tipo, *ambito, QStringLiteral("Suma Bruto"), true);
            const TotalesDocumento t = calcula_totales_documento(albaran, tipo, false, *ambito);
            f.precio = total_nombrado(t, QStringLiteral("Importe Dto. PP"), true);
            f.linea.descripcion = f.texto;
            // The line needs the amount as a number, while `precio` above holds it as text for
            // display. A total the engine does not supply counts as zero.
            f.linea.precio = importe_nombrado(t, QStringLiteral("Importe Dto. PP")).value_or(Importe()).a_doble();
            d.filas.push_back(std::move(f));
        }
    }
    return d;
}

// --- Saving ---------------------------------------------------------------------------------------

DocumentosCompras::Resultado DocumentosCompras::guarda(const Documento& d, bool nuevo, bool solo_cabecera) const {
    // Compares catalogue pointers, not names, so the document must carry the same catalogue row
    // that this object resolved.
    if (d.clase != tipo_.clase)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(tipo_.nombre));
    BaseDatos& bd = base_datos_empresa();
    const qint32 numero = d.numero;
    // Tested before the transaction opens, so a refusal has nothing to undo. A header-only save
    // does not write the lines and skips the test.
    if (!solo_cabecera && con_sexto_tipo(d.lineas)) return Resultado::SextoTipoIva;
    // Inside a caller's transaction (the document service, a run) the save may still be rolled
    // back: the caller logs what landed.
    const bool propia = bd.nivel_transaccion() == 0;
    // The nesting level had to be read before this point: opening the transaction raises it, and a
    // later reading would never find the save to be its own. Any exit before `confirma` leaves the
    // writes uncommitted.
    Transaccion tr(bd);
    // A new number was checked by the document service.
    if (!nuevo && !existe(bd, numero)) return Resultado::NoEncontrado;

    escribe_cabecera_compras(bd, d, nuevo, {});

    if (!solo_cabecera) {
        const OpcionesCompra o = OpcionesCompra::actuales();
        // What the stored lines did is undone first, so that an unchanged line ends where it was.
        // (A new document has none: lines left under its number by no document moved nothing.)
        const std::vector<LineaCompra> antes =
            nuevo ? std::vector<LineaCompra>{} : lineas_compra_guardadas(bd, tipo_.tabla_lineas(), numero);
        const bool stock = opciones_.mueve_stock;
        // Works from `antes`, loaded before the lines are replaced below. If a stored line of 10
        // units becomes 12, 10 are taken back here and 12 enter later, a net change of 2; a line
        // left at 10 nets to 0.
        const QStringList tocados = stock ? revierte_lineas_compra(bd, antes, o) : QStringList{};
        escribe_lineas_compra(bd, tipo_.tabla_lineas(), numero, d.lineas);
        if (stock) {
            // The articles touched by the reversal are first filtered against the new lines; those
            // still priced on the document get their prices from the entry step that follows.
            recalcula_ultimo_precio_compra(bd, sin_precio_en(tocados, d.lineas));
            entra_lineas_compra(bd, d.lineas, d.tercero, o);
        }
        // Payments are written only on creation. Modifying a document leaves its stored payments
        // as they are, even when its total changes.
        if (nuevo && !tipo_.tabla_pagos().isEmpty()) {
            DatosPagosCompra datos;
            datos.numero = numero;
            datos.proveedor = d.tercero;
            datos.fecha = d.fecha;
            datos.descripcion = opciones_.descripcion_vencimientos.isEmpty()
                                    ? descripcion_pago_compra(tipo_.palabra_pago(), d.su_numero)
                                    : opciones_.descripcion_vencimientos;
            datos.forma_pago = d.forma_pago;
            datos.rectificativa = tipo_.es_rectificativa();
            // Its dues are in the document's own currency, as its total is.
            datos.moneda = static_cast<qint16>(moneda_o_principal(d.moneda));
            // Planned on the total just written, as the window plans it on the total it shows.
            const bool planifica = d.vencimientos.empty() && d.planificar_vencimientos;
            // Works on the stored document, so it may run only after the header and lines are
            // written. Being a lambda, it costs nothing when the document brings its own dues and
            // no adjustment is asked for.
            const auto total = [&] {
                return total_documento_mostrado(calcula_totales_documento(numero, tipo_.nombre, false, AmbitoEmpresa()));
            };
            // A rectifying document passes 0 here, whatever `d.entrega_cuenta` holds.
            std::vector<Vencimiento> plan =
                planifica ? plan_pagos_compra(d.forma_pago, d.fecha, d.tercero, total(), tipo_.tabla_pagos(), datos.moneda,
                                              tipo_.es_rectificativa() ? 0.0 : d.entrega_cuenta)
                          : d.vencimientos;
            // Only a plan the document brought needs adjusting, since one made above already
            // started from the written total. An empty plan stays empty.
            if (!planifica && opciones_.ajusta_vencimientos && !plan.empty()) {
                // The adjustment works on payment rows, so the dues are converted to rows, brought
                // to the total and converted back before they are written.
                std::vector<FilaPago> filas = filas_pagos(plan, datos.moneda);
                ajusta_recibos(filas, total());
                plan.clear();
                for (const FilaPago& f : filas) plan.push_back(pago_de_fila(f));
            }
            escribe_pagos_compra(bd, tipo_.tabla_pagos(), datos, plan);
        }
    }
    // A document whose totals cannot be worked out as written (a note it names that is gone) is
    // not saved: the engine's error rolls the whole back.
    if (es_tipo_documento(tipo_.nombre)) (void)calcula_totales_documento(numero, tipo_.nombre, false, AmbitoEmpresa());
    // The last point at which an exception still undoes header, lines, stock and payments
    // together.
    if (fallo_prueba_) fallo_prueba_();
    tr.confirma();
    if (propia) anota_compras(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"), tipo_.singular(), numero);
    return Resultado::Hecho;
}

// --- Deleting -------------------------------------------------------------------------------------

QString DocumentosCompras::pregunta_eliminar(const QString& serie, const QString& contador, const QString& fecha) const {
    return QStringLiteral("Confirma la eliminación  ") + tipo_.palabras.del + tipo_.singular() + QStringLiteral("\n nº ") +
           serie + QStringLiteral("/") + contador + QStringLiteral(" de fecha ") + fecha;
}

QString DocumentosCompras::pregunta_pagos() const {
    return tipo_.nombre == documentos::NotasCompra ? QStringLiteral("¿Desea eliminar también los pagos de la nota?")
                                                   : QStringLiteral("¿Desea eliminar también los pagos de la factura?");
}

DocumentosCompras::Resultado DocumentosCompras::elimina(qint32 numero, bool borrar_pagos) const {
    BaseDatos& bd = base_datos_empresa();
    const bool propia = bd.nivel_transaccion() == 0;
    Transaccion tr(bd);
    if (!existe(bd, numero)) return Resultado::NoEncontrado;
    const OpcionesCompra o = OpcionesCompra::actuales();
    // Read before anything is deleted, because these lines tell both which notes to release and
    // what stock and prices to take back.
    const std::vector<LineaCompra> lineas = lineas_compra_guardadas(bd, tipo_.tabla_lineas(), numero);
    // The notes it registered go back to pending; one another document registered stays.
    std::set<qint32> albaranes;
    // A set, so a note referenced by two lines is released once.
    for (const LineaCompra& l : lineas)
        if (es_linea_albaran(l.articulo)) albaranes.insert(numero_de_linea_albaran(l.articulo));
    ServicioDocumentos::libera_albaranes(bd, ServicioDocumentos::clase(tipo_.nombre), numero, albaranes);
    // The stored lines are taken back here whatever `opciones_.mueve_stock` says; only a save
    // consults that option.
    const QStringList tocados = revierte_lineas_compra(bd, lineas, o);
    if (!tipo_.tabla_pagos().isEmpty()) {
        // Both calls pass the rectifying flag with the number, matching the `rectificativa` value
        // that `guarda` gives the payments it writes.
        if (borrar_pagos) borra_pagos_compra(bd, tipo_.tabla_pagos(), numero, tipo_.es_rectificativa());
        else suelta_pagos_compra(bd, tipo_.tabla_pagos(), numero, tipo_.es_rectificativa());
    }
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?").arg(cita_identificador(tipo_.tabla_lineas())), {numero});
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?").arg(cita_identificador(tipo_.tabla_cabecera())), {numero});
    // Comes after the deletes, so a recalculation that looks through stored purchase lines can no
    // longer find those of this document. No filter is needed as in `guarda`, since no line
    // remains to set a price.
    recalcula_ultimo_precio_compra(bd, tocados);
    if (fallo_prueba_) fallo_prueba_();
    tr.confirma();
    if (propia) anota_compras(QStringLiteral("ELIMINACION"), tipo_.singular(), numero);
    return Resultado::Hecho;
}

QString DocumentosCompras::serie_rectificativa() {
    const QString s = GetSetting(QStringLiteral("Opciones"), QStringLiteral("SerieRectificativa"));
    return s.isEmpty() ? QStringLiteral("13") : s;
}

}  // namespace tarnex
