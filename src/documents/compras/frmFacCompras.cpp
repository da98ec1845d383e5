/*
 * Runs the window of purchase invoices and notes: the shared purchase form plus a list of payments
 * and the command that pays what is pending. The list has two states, told apart by
 * pagos_guardados_: for a new document it holds a plan worked out again as the totals change, and
 * for a stored one the payments read with it, kept in pagos_leidos_. Its rows are texts, read back
 * through recibo_de_textos both to add them up and to save them. Payments are made in other
 * windows, so refrescar_ asks for a reload when this one is activated again.
 */
#include "documents/compras/frmFacCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/compras/CabeceraCompras.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventana/VencimientoNuevo.h"
#include "documents/compras/EscritorCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/SaldoFacturas.h"
#include "ui/controls/ModeloTextos.h"
#include "ui_FichaCompras.h"
#include "documents/ventana/PiezasDocumento.h"
#include "ui_frmFacCompras.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");

}  // namespace

// Supplies the invoice's caption for the supplier's number; the constructor below takes the field
// list from its caller, so a derived window can bring its own.
frmFacCompras::frmFacCompras(QWidget* parent) : frmFacCompras(campos_compras("Su Nº Factura:"), parent) {}

frmFacCompras::frmFacCompras(std::vector<DefCampoCompras> campos, QWidget* parent) : VentanaCompras(std::move(campos), parent) {
    setObjectName(QStringLiteral("frmFacCompras"));
}

frmFacCompras::~frmFacCompras() = default;

// Rectifying invoices are not accepted here, so the es_rectificativa() branches below matter to a
// derived window that overrides this check.
bool frmFacCompras::acepta_tipo(const QString& tipo) const {
    return tipo == documentos::FacturasCompra || tipo == documentos::NotasCompra;
}

std::vector<BotonDocumento> frmFacCompras::botones_propios() {
    return {
        {"3", QStringLiteral("E&tiqueta"), 24, QStringLiteral("Etiquetas de Artículos"), [this] { etiquetas(); }, true},
        {"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true},
        {"3", QStringLiteral("C&onvertir\r\nen Factura\r\nRectificativa"), 69,
         QStringLiteral("Convertir en Factura Rectificativa"), [this] { convertir_rectificativa(); }, true},
    };
}

// --- Layout -------------------------------------------------------------------------------------

void frmFacCompras::construye() {
    // The shared form is built first, since the payment button is placed in its foot and the
    // kind's pages go among its own.
    Ui::FichaCompras& f = construye_ficha();
    auto* propios = new QWidget(pagina_ficha());
    ui_ = std::make_unique<Ui::frmFacCompras>();
    ui_->setupUi(propios);
    lvPagos = ui_->lvPagos;
    btnPagarPendiente = ui_->btnPagarPendiente;
    // The window is the model's parent and deletes it; lvPagos only displays it.
    pagos_ = new ModeloTextos(this);
    RejillaLineas::muestra_recibos(lvPagos, pagos_, {}, true);
    // The command that finishes the invoice stands in the foot beside its total, under the
    // figures it pays: on a low screen the header's pages give way, never it.
    auto* ordenes = new QVBoxLayout;
    ordenes->setObjectName(QStringLiteral("capaOrdenesCompras"));
    ordenes->addStretch(1);
    ordenes->addWidget(btnPagarPendiente);
    // Joining this layout to the form also moves the button to the form's widget, so it is no
    // longer inside propios when termina_ficha discards that.
    f.capaPie->addLayout(ordenes);
    pasa_pestanas(ui_->tabPropias);
    cabecera_propia(f);
    // Comes after all the placing, because propios goes here, and before the tab order, because
    // campo() finds the fields by name from this point on.
    termina_ficha(propios);
    // Paying is the user's next step after the totals, whichever page is shown; then the
    // payments' page.
    QWidget::setTabOrder(campo(Campo::EntregaCuenta), btnPagarPendiente);
    encadena_tras(btnPagarPendiente, ui_->tabPagos);
    // Connected for every row; abre_pago itself turns away planned rows, which have no stored
    // payment to open.
    connect(lvPagos, &QTreeView::doubleClicked, this, [this] { abre_pago(); });
    connect(btnPagarPendiente, &QPushButton::clicked, this, [this] { pagar_pendiente(); });
}

// --- Payments -----------------------------------------------------------------------------------

void frmFacCompras::limpia_propio() {
    // pagos_ is null until construye has run. The stored rows and their flag go together with the
    // list, so that payments of the previous document cannot be taken for those of the next.
    if (pagos_) pagos_->quita_filas();
    pagos_leidos_.clear();
    pagos_guardados_ = false;
}

void frmFacCompras::habilita_propio(bool activo) {
    // The list follows the document's state alone, so stored payments can still be consulted in a
    // read-only window, where the payment button stays disabled.
    lvPagos->setEnabled(activo);
    btnPagarPendiente->setEnabled(activo && !SoloLectura);
}

// The one way rows get into the list: it turns them into texts in the given currency and then
// refreshes the sums, so the list and the amounts under it cannot drift apart.
void frmFacCompras::muestra_pagos(const std::vector<FilaPago>& filas, int moneda) {
    std::vector<QStringList> textos;
    for (const FilaPago& f : filas) textos.push_back(textos_recibo(f, moneda));
    RejillaLineas::muestra_recibos(lvPagos, pagos_, std::move(textos), true);
    suma_pagos();
}

// Adds up what the list shows, not the rows it was filled from, and sets that against the grid's
// current total. It must therefore run after the list is refilled and after the totals are worked
// out.
void frmFacCompras::suma_pagos() {
    std::vector<FilaRecibo> filas;
    for (int i = 0; i < pagos_->rowCount(); ++i) {
        QStringList textos;
        // All eleven columns, 0 to 10, are read in order because recibo_de_textos takes the row as
        // a whole. documento_mostrado reads them the same way, so a change of columns concerns
        // both loops and textos_recibo.
        for (int c = 0; c < 11; ++c) textos << pagos_->texto(i, c);
        filas.push_back(recibo_de_textos(textos));
    }
    const auto [suma, pendiente] = suma_recibos(filas, gridArticulos->lineas().totales().total,
                                                 static_cast<qint16>(gridArticulos->lineas().moneda()));
    importe(9)->setText(suma);
    importe(10)->setText(pendiente);
}

double frmFacCompras::entrega_tecleada() const {
    // What was paid on account comes off as a payment «Pagado», as the save stores it; a
    // rectifying invoice has none.
    QLineEdit* e = campo(Campo::EntregaCuenta);
    // Zero also when the form has no such field, so the plan can be asked for without checking
    // first.
    return e && !logica().tipo().es_rectificativa() ? a_doble(e->text()) : 0.0;
}

void frmFacCompras::calcula_pagos() {
    // While a document is being shown its fields and lines arrive piece by piece; a plan made then
    // would rest on half of them, and tras_mostrar_lineas puts the stored payments in afterwards.
    if (!preparada() || mostrando_) return;
    // A stored document keeps the payments it has (paid ones among them): a plan shown for it
    // would be stored nowhere, and would hide what was paid.
    if (!Creando) {
        // Refilling replaces the rows, so the current one is noted and chosen again. With no
        // current row the number is -1 and nothing is chosen. The refill is still needed, as it
        // sets the pending amount against the new total.
        const int fila = lvPagos->currentIndex().row();
        muestra_pagos(pagos_leidos_, pagos_leidos_moneda_);
        if (fila >= 0 && fila < pagos_->rowCount()) lvPagos->setCurrentIndex(pagos_->index(fila, 0));
        return;
    }
    try {
        // In the document's currency, as its total is.
        const int moneda = gridArticulos->lineas().moneda();
        // The plan depends on payment method, date, supplier, total, currency and the amount typed
        // on account. Nothing is stored here; the rows are a proposal until the document is saved.
        muestra_pagos(filas_pagos(plan_pagos_compra(a_largo(campo(Campo::FormaPago)->text()),
                                                    a_fecha(campo(Campo::Fecha)->text()),
                                                    a_largo(campo(Campo::Tercero)->text()),
                                                    gridArticulos->lineas().totales().total,
                                                    logica().tipo().tabla_pagos(), static_cast<qint16>(moneda),
                                                    entrega_tecleada()),
                                  moneda),
                      moneda);
        // Marks the rows as planned, so that their provisional numbers are not used to open or pay
        // a payment. It comes after the list is filled: if the plan fails, list and flag both stay
        // as they were.
        pagos_guardados_ = false;
    } catch (const std::exception&) {
        // The plan is a preview: one that cannot be read leaves the list as it was; the save
        // works it out again.
    }
}

void frmFacCompras::tras_mostrar_lineas(const DocumentoCompraMostrado& d) {
    // The stored payments take the place of the plan the totals laid out.
    const int kind = moneda_ == 1 ? formato::Pesetas : formato::Euros;
    // Kept apart from the list so that calcula_pagos can put the same payments back whenever the
    // totals change.
    pagos_leidos_ = filas_pagos(d.documento.vencimientos, kind);
    pagos_leidos_moneda_ = kind;
    muestra_pagos(pagos_leidos_, kind);
    // From here on column 0 holds real payment numbers, which abre_pago and pagar_pendiente rely
    // on.
    pagos_guardados_ = true;
}

void frmFacCompras::buscar_propio(int indice) {
    // Both buttons act on a payment, so with an empty list they do nothing. Indices other than 9
    // and 10 are ignored.
    if (pagos_->rowCount() == 0) return;
    if (indice == 9) abre_pago();
    else if (indice == 10) imprime_documento();
}

void frmFacCompras::abre_pago() {
    // A planned row's number is provisional: no payment has it yet.
    if (!pagos_guardados_ || !lvPagos->currentIndex().isValid()) return;
    // Column 0 is the payment's number; the payments window receives it as the code to look for,
    // along with the table it belongs to.
    abre_ventana(QStringLiteral("frmRecibosPagos"),
                 {{QStringLiteral("NombreDocumento"), logica().tipo().tabla_pagos()},
                  {QStringLiteral("CodigoBusqueda"), pagos_->texto(lvPagos->currentIndex().row(), 0)}},
                 false);
}

// Has two outcomes. If the stored payments already cover the document, one of them is opened to be
// paid; if they leave something over, a new payment is prepared for the rest.
void frmFacCompras::pagar_pendiente() {
    if (SoloLectura || !preparada()) return;
    // Pending changes are settled first, because the amounts are read from the database below.
    // True means the user's answer, or a failed save, stops the payment.
    if (pregunta_guardar()) return;
    try {
        const TipoCompras& tipo = logica().tipo();
        // What is stored decides what is owed, not the screen: a payment saved at another
        // workstation, or the one the payment method planned, counts.
        const std::optional<CobrosDocumento> c =
            Creando ? std::nullopt : cobros_documento(base_datos_empresa(), *tipo.clase, numero_en_pantalla());
        if (!c) {
            MsgBox(tipo.mensaje_no_activa(), Botones::Aceptar, Icono::Informacion, windowTitle());
            return;
        }
        const QString tabla = tipo.tabla_pagos();
        if (!c->falta()) {
            // The planned payment is the one paid, not another beside it.
            const QModelIndex elegido = lvPagos->currentIndex();
            // The chosen row is passed on only when the list shows stored payments; otherwise 0
            // goes in, meaning no preference. A result of 0 means there is nothing left to pay.
            const qint32 numero =
                cobro_a_cobrar(*c, pagos_guardados_ && elegido.isValid() ? pagos_->texto(elegido.row(), 0).toInt() : 0);
            if (numero == 0) {
                MsgBox(texto_nada_pendiente(*c), Botones::Aceptar, Icono::Informacion, windowTitle());
                return;
            }
            // The payment saved there shows here at the next activation.
            if (abre_vencimiento_a_cobrar(tabla, numero)) refrescar_ = true;
            return;
        }
        VencimientoNuevo v;
        v.tabla = tabla;
        // The number is worked out now and travels as text with the other proposed values of the
        // new payment.
        v.alta_rapida = QString::number(numero_vencimiento_siguiente(base_datos_empresa(), tabla));
        v.tabla_tercero = QStringLiteral("Proveedores");
        v.tercero = campo(Campo::Tercero)->text();
        v.caja = QString::number(estado().CajaPagos);
        // What the stored payments leave, in the document's currency, as its payments are.
        v.importe = texto_cobro(c->pendiente(), c->moneda);
        v.moneda = static_cast<qint16>(c->moneda);
        v.rectificativa = tipo.es_rectificativa();
        v.serie = campo(IndiceSerie)->text();
        v.contador = campo(IndiceContador)->text();
        // The new payment follows the stored ones: with two of them it is number 3.
        v.orden = QString::number(c->cobros.size() + 1);
        v.descripcion = QStringLiteral("Pago ") + tipo.palabra_pago() + QStringLiteral(" nº ") +
                        codigo_en_pantalla() + QStringLiteral(" del ") + campo(Campo::Fecha)->text();
        // The payment saved there shows here at the next activation.
        if (abre_vencimiento_nuevo(v)) refrescar_ = true;
    } catch (...) {
        // The pointer is set back to normal before the error shows, in case the failure left it
        // busy.
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
}

void frmFacCompras::imprime_documento() {
    if (pagos_->rowCount() == 0 || !lvPagos->currentIndex().isValid()) return;
    const QString tabla = logica().tipo().tabla_pagos();
    // Without a print format registered for the payments table the query gives null, and the
    // command ends below without a message.
    bool hay_formato = false;
    try {
        hay_formato = !base_datos_empresa()
                           .valor_consulta(QStringLiteral("SELECT 1 FROM [Formatos Impresion Documentos] WHERE [Fichero] = ?"),
                                           {tabla})
                           .isNull();
    } catch (...) {
        muestra_error();
        return;
    }
    if (!hay_formato) return;
    if (Creando) {
        // A payment's print always says "ninguna", whatever the document's own print says.
        MsgBox(logica().tipo().mensaje_no_activa(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    // The print reads stored data, so pending changes are saved or dropped before it opens.
    if (pregunta_guardar()) return;
    abre_ventana(QStringLiteral("frmImprimirDocumentos"),
                 {{QStringLiteral("Tabla"), tabla}, {QStringLiteral("CodigoRegistro"), pagos_->texto(lvPagos->currentIndex().row(), 0)}},
                 true);
}

void frmFacCompras::al_activar() {
    VentanaCompras::al_activar();
    if (!refrescar_) return;
    // Lowered before the reload, so that an activation happening during actualizar() does not
    // start another one.
    refrescar_ = false;
    actualizar();
}

// --- Save, delete, copies -----------------------------------------------------------------------

Documento frmFacCompras::documento_mostrado(bool nuevo) const {
    // The shared reader leaves the payments out; they are added from the list's rows. For a new
    // document those are the plan, for a stored one the payments it was loaded with.
    Documento d = documento(nuevo);
    for (int i = 0; i < pagos_->rowCount(); ++i) {
        QStringList textos;
        for (int c = 0; c < 11; ++c) textos << pagos_->texto(i, c);
        d.vencimientos.push_back(pago_de_fila(recibo_de_textos(textos)));
    }
    return d;
}

VentanaDocumento::Escritura frmFacCompras::escribe(bool nuevo, qint32 numero, bool /*avisos*/) {
    Documento d = documento_mostrado(nuevo);
    // The tests go from cheap to dear: the query for delivery notes runs only for a stored
    // document whose lines changed, and only when the option does not allow it. Changing just the
    // supplier's number, for example, goes straight to the normal save.
    if (!nuevo && lineas_cambiadas() &&
        GetSetting(kOpciones, QStringLiteral("ModificarFacturasAlbaranes")) != QLatin1String("Si") &&
        lineas_con_albaranes(base_datos_empresa(), logica().tipo().tabla_lineas(), numero)) {
        MsgBox(QStringLiteral("Imposible modificar una factura hecha a partir de albaranes."), Botones::Aceptar,
               Icono::Informacion, windowTitle());
        // The save is refused; the header terms it may still change are kept, and nothing is
        // logged as a change of the document.
        guarda_datos_factura_albaranes(base_datos_empresa(), logica().tipo().tabla_cabecera(),
                                       logica().tipo().columna_su_numero(), numero,
                                       {d.su_numero, d.forma_pago ? QString::number(d.forma_pago) : QString(),
                                        d.transportista, d.portes_debidos});
        return Escritura::Rechazada;
    }
    // The fourth argument asks for the header alone. It is true for a stored document with
    // untouched lines, and false for a new one or after a line was typed, added or deleted.
    const ResultadoDocumento r = ServicioDocumentos::guarda(base_datos_empresa(), d, nuevo,
                                                            !nuevo && !lineas_cambiadas(), logica().fallo_prueba());
    switch (r.estado) {
        case ResultadoDocumento::Estado::Hecho:
            // Concerns new documents only; later saves of the same one do not repeat it.
            if (nuevo)
                avisa_compra_sin_pagos(base_datos_empresa(), logica().tipo().tabla_pagos(), d,
                                       logica().tipo().es_rectificativa(), windowTitle());
            return Escritura::Hecha;
        case ResultadoDocumento::Estado::NumeroExiste: return Escritura::NumeroTomado;
        case ResultadoDocumento::Estado::NoEncontrado:
            MsgBox(texto_no_encontrado(codigo_en_pantalla()), Botones::Aceptar, Icono::Informacion, windowTitle());
            return Escritura::Rechazada;
        default: return Escritura::Rechazada;
    }
}

// The question is about the payments, not about the deletion: answering No still deletes the
// document and passes pagos as false.
bool frmFacCompras::escribe_baja(qint32 numero) {
    const bool pagos = MsgBox(logica().pregunta_pagos(), Botones::SiNo, Icono::Pregunta, windowTitle()) == Respuesta::Si;
    const ResultadoDocumento r =
        ServicioDocumentos::elimina(base_datos_empresa(), *logica().tipo().clase, numero, pagos, logica().fallo_prueba());
    // A deletion that succeeds may bring a text from the service for the user. One that fails
    // shows nothing here and returns false.
    if (r.ok() && !r.texto.isEmpty()) MsgBox(r.texto, Botones::Aceptar, Icono::Informacion, windowTitle());
    return r.ok();
}

// Copies the stored document under a new number of the same kind, as a conversion of the kind into
// itself. Leaving the number dialog empty or cancelling it writes nothing.
void frmFacCompras::escribe_duplicado() {
    const QString serie = campo(IndiceSerie)->text();
    const QString propuesto = ServicioDocumentos::contador_nuevo(base_datos_empresa(), *clase(), a_largo(serie));
    // The words are joined without adding spaces, so the catalogue's pieces must bring their own.
    const auto respuesta = mensajes().pide_serie_numero(
        QStringLiteral("Introduzca la serie y el número ") + clase()->palabras.del + clase()->palabras.nuevo + sustantivo(),
        NombreDocumento, serie, propuesto);
    if (!respuesta || respuesta->isEmpty()) return;
    const qint32 nuevo = a_largo(*respuesta);
    // The user may have typed another number than the proposed one, so it is checked before the
    // copy starts.
    if (ServicioDocumentos::rechaza_numero(base_datos_empresa(), *clase(), nuevo)) {
        MsgBox(logica().tipo().mensaje_existe(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    estado().DocumentoActivado = false;
    convierte_a(*clase(), nuevo);
}

// Every check that can refuse runs before the number is asked. A stored rectifying invoice ends
// early with an explanation, while an invoice or a note goes on to become a new document of the
// rectifying kind.
void frmFacCompras::convertir_rectificativa() {
    if (SoloLectura || !preparada()) return;
    // A credit is not rectified in turn: the firm is told what it can do instead.
    if (logica().tipo().es_rectificativa() && !Creando) {
        try {
            MsgBox(texto_rectificar_rectificativa(base_datos_empresa(), *logica().tipo().clase, numero_en_pantalla()),
                   Botones::Aceptar, Icono::Informacion, windowTitle());
        } catch (...) {
            muestra_error();
        }
        return;
    }
    // Called with true, as for a new document, so the conversion does not start while required
    // fields are empty.
    if (faltan_obligatorios(true)) return;
    if (!permitido(permisos_.alta)) return;
    try {
        // Rectifying invoices have their own series: the proposed number comes from it and not
        // from the series of the invoice on screen.
        const QString serie = DocumentosCompras::serie_rectificativa();
        const ClaseDocumento& rectificativas = ServicioDocumentos::clase(documentos::RectificativasCompra);
        // A rectification that cannot be made is told before its number is asked.
        if (ServicioDocumentos::avisa_rechazo_conversion(base_datos_empresa(), *clase(), numero_en_pantalla(), rectificativas))
            return;
        const QString propuesto = ServicioDocumentos::contador_nuevo(base_datos_empresa(), rectificativas, a_largo(serie));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número de la nueva Factura Rectificativa de Compra"),
            documentos::RectificativasCompra, serie, propuesto);
        if (!respuesta || respuesta->isEmpty()) return;
        const qint32 nuevo = a_largo(*respuesta);
        // The number is checked against the rectifying kind, the one it will belong to, so an
        // ordinary invoice's number is not what decides.
        if (ServicioDocumentos::rechaza_numero(base_datos_empresa(), rectificativas, nuevo)) {
            MsgBox(QStringLiteral("Ya existe una Factura Rectificativa con ese código."), Botones::Aceptar,
                   Icono::Informacion, windowTitle());
            return;
        }
        convierte_a(rectificativas, nuevo);
    } catch (...) {
        muestra_error();
    }
}

void registra_ventana_fac_compras() {
    // The text is the name abre_ventana would be given to open this window; each opening builds a
    // new one.
    registra_ventana(QStringLiteral("frmFacCompras"), [] { return new frmFacCompras(); });
}

}  // namespace tarnex
