#include "documents/ventas/frmFacVentas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/services/AvisosAgencia.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/servicio/CobrosDocumento.h"
#include "ui_FichaVentas.h"
#include "ui_frmFacVentas.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/ventana/PiezasDocumento.h"
#include "documents/ventana/VencimientoNuevo.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/PlanCobrado.h"
#include "ui/controls/ModeloTextos.h"
#include "schema/AjustesTbai.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");

using C = DefCampoVentas;
const DefCampoVentas kCamposFac[] = {
    {24, 24, "/", -1, C::Entero},                {0, 0, "Número:", -1, C::Entero},
    {1, 1, "Fecha:", -1},                        {2, 28, "Fac. emitida", -1},
    {3, 5, "Obra:", -1, C::Entero},              {4, 4, "Cliente:", -1, C::Entero},
    {5, 22, "Obser.:", -1},                      {11, 23, "Razón Social:", 0},
    {12, 17, "Domicilio:", 0},                   {13, 16, "Cod. Postal:", 0},
    {14, 14, "Población:", 0},                   {15, 13, "Provincia:", 0},
    {16, 11, "Pais:", 0},                        {17, 8, "Tlf:", 0},
    {6, 3, "Representante:", 1, C::Entero},      {7, 80, "Comisión:", 1, C::Decimal},
    {8, 6, "Forma Pago:", 1, C::Entero},         {23, 2, "Rectificativa:", 1, C::Entero},
    {9, 19, "F. Caducidad:", 2},                 {10, 20, "Realizado por:", 2},
    {18, 7, "Notas:", 2},                        {19, 9, "Transportista:", 2},
    {20, 26, "% Dto. P. Pago:", -2, C::Decimal}, {21, 15, "Gastos:", -2, C::Decimal | C::Ultimo},
    {22, 18, "Portes:", -2, C::Decimal | C::Ultimo}, {27, 25, "% Retención:", -2, C::Decimal},
    {90, 30, "Entrega a Cuenta:", -2, C::Decimal | C::Ultimo},
};

const QString kEmitido = QStringLiteral("Este documento ya ha sido emitido, no se puede alterar");

}  // namespace

std::span<const DefCampoVentas> campos_fac_ventas() { return kCamposFac; }

frmFacVentas::frmFacVentas(QWidget* parent) : VentanaVentas(kCamposFac, parent) {
    setObjectName(QStringLiteral("frmFacVentas"));
}

frmFacVentas::frmFacVentas(std::span<const DefCampoVentas> campos, QWidget* parent) : VentanaVentas(campos, parent) {}

frmFacVentas::~frmFacVentas() = default;

QString frmFacVentas::total_impresion() const { return lblTotalImpre->text(); }

void frmFacVentas::crea_logica() {
    logica_ = std::make_unique<FacturasVentas>(NombreDocumento);
    // The company's setting, the one the TicketBAI services go by.
    tbai_ = tbai_activo();
}

std::vector<BotonDocumento> frmFacVentas::botones_propios() {
    return {
        {"3", QStringLiteral("&Inc. Alb"), 23, QStringLiteral("Incluir Albaranes"), [this] { incluir_albaranes(); }, true},
        {"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true},
        {"3", QStringLiteral("C&onvertir\r\nen Factura\r\nRectificativa"), 69,
         QStringLiteral("Convertir en Factura Rectificativa"), [this] { rectificar(); }, true},
        {"3", QStringLiteral("&P. Trab."), 25, QStringLiteral("Incluir Parte de Trabajo"), [this] { incluir_partes(); }, true},
    };
}

void frmFacVentas::tras_cargar() {
    if (!tbai_) cmdMandarTbai->setText(QStringLiteral("Emitir Factura"));
}

// --- Layout -------------------------------------------------------------------------------------

void frmFacVentas::construye() {
    Ui::FichaVentas& f = construye_ficha();
    auto* propios = new QWidget(pagina_ficha());
    ui_ = std::make_unique<Ui::frmFacVentas>();
    ui_->setupUi(propios);
    btnSMS = ui_->btnSMS;
    lblBaja = ui_->lblBaja;
    cmdMandarTbai = ui_->cmdMandarTbai;
    cmdFacEle = ui_->cmdFacEle;
    FrmSerie = ui_->FrmSerie;
    cmbSerie = ui_->cmbSerie;
    btnSeleccionar = ui_->btnSeleccionar;
    btnCancelar = ui_->btnCancelar;
    chkInversionSujetoPasivo = ui_->chkInversionSujetoPasivo;
    lvRecibos = ui_->lvRecibos;
    btnCobrarPendiente = ui_->btnCobrarPendiente;
    btnImprimirRecibo = ui_->btnImprimirRecibo;
    lblTotalImpre = ui_->lblTotalImpre;
    f.capaCabeceraPropia->addWidget(ui_->etiCampo_28_);
    f.capaCabeceraPropia->addWidget(ui_->bdCampo_2_);
    // The cancellation beside the town. The commands that finish the document (collecting,
    // issuing, the e-invoice, the SMS) stand in the foot beside the totals, with the series
    // picker under them: on a low screen the header's pages give way, never they.
    f.capaPoblacionPropia->addWidget(lblBaja, 1);
    f.capaVariosPropia->addWidget(chkInversionSujetoPasivo);
    lblBaja->hide();
    FrmSerie->hide();
    lblTotalImpre->setParent(pagina_ficha());
    lblTotalImpre->hide();
    recibos_ = new ModeloTextos(this);
    pon_recibos({});
    pasa_pestanas(ui_->tabPropias);
    termina_ficha(propios, ui_->pieVentas);
    // Tab goes through the parts of the kind where they stand.
    QWidget::setTabOrder(campo_de(Campo::Fecha), campo(IndiceEmitido));
    QWidget::setTabOrder(comPortes, chkInversionSujetoPasivo);
    // After the totals the user collects and issues, whichever page is shown: the commands come
    // next, the series picker right after the issue button, then the receipts' page.
    QWidget::setTabOrder(campo_de(Campo::EntregaCuenta), btnCobrarPendiente);
    QWidget::setTabOrder(btnCobrarPendiente, cmdMandarTbai);
    QWidget::setTabOrder(encadena_tras(cmdMandarTbai, FrmSerie), cmdFacEle);
    // The SMS to the client is the last command of the foot, reached from the keys as the rest.
    QWidget::setTabOrder(cmdFacEle, btnSMS);
    encadena_tras(btnSMS, ui_->tabRecibos);
    connect(btnSMS, &QToolButton::clicked, this, [this] { enviar_sms(); });
    connect(chkInversionSujetoPasivo, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    connect(cmdMandarTbai, &QPushButton::clicked, this, [this] { mandar_tbai(); });
    connect(btnSeleccionar, &QPushButton::clicked, this, [this] { seleccionar_serie(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        FrmSerie->hide();
        cmdMandarTbai->setFocus();
    });
    connect(cmdFacEle, &QPushButton::clicked, this, [this] { factura_electronica(); });
    connect(btnCobrarPendiente, &QPushButton::clicked, this, [this] { cobrar_pendiente(); });
    connect(btnImprimirRecibo, &QPushButton::clicked, this, [this] { imprimir_recibos(); });
    connect(lvRecibos, &QTreeView::doubleClicked, this, [this] { abre_recibo(); });
    // The button follows the record as the sender writes the AEAT's answers.
    connect(&AvisosAgencia::instancia(), &AvisosAgencia::cambio_registros, this, [this] { refresca_verifactu(); });
}

void frmFacVentas::ajusta_formulario() {
    // The layouts give the extra height to the lines and the list; 1700 units of the design are
    // about 113 pixels, 200 about 13.
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (!principal) return;
    const int extra = principal->height() - height() - 113;
    if (extra > 13) resize(width(), height() + extra);
}

void frmFacVentas::configura() {
    tabFichero->setTabText(3, logica_->tipo().es_factura() ? QStringLiteral("&Recibos") : QStringLiteral("Co&bros"));
    // Issuing and e-invoicing are an invoice's: a note has neither.
    cmdMandarTbai->setVisible(logica_->tipo().es_factura());
    cmdFacEle->setVisible(logica_->tipo().es_factura());
    ajusta_formulario();
}

// --- State --------------------------------------------------------------------------------------

void frmFacVentas::tras_totales(const TotalesPantalla& t) {
    VentanaVentas::tras_totales(t);
    // While a document is shown its stored dues are put in after the lines.
    if (!mostrando_) calcula_recibos();
}

void frmFacVentas::limpia_propio() {
    chkInversionSujetoPasivo->setChecked(false);
    recibos_->quita_filas();
    lblTotalImpre->clear();
    lblBaja->clear();
    lblBaja->hide();
    FrmSerie->hide();
}

void frmFacVentas::habilita_propio(bool activo) {
    lvRecibos->setEnabled(activo);
    btnCobrarPendiente->setEnabled(activo);
    if (SoloLectura)
        for (QWidget* w : std::initializer_list<QWidget*>{cmdMandarTbai, cmdFacEle, chkInversionSujetoPasivo})
            w->setEnabled(false);
}

QString frmFacVentas::serie_por_defecto() const { return GetSetting(kOpciones, QStringLiteral("SerieDefecto")); }

void frmFacVentas::alta_propia() {
    if (logica_->tipo().es_factura())
        cmdMandarTbai->setText(tbai_ ? QStringLiteral("Mandar Tbai") : QStringLiteral("Emitir Factura"));
}

// --- Receipts -----------------------------------------------------------------------------------

void frmFacVentas::muestra_recibos(const std::vector<FilaRecibo>& filas, int moneda) {
    std::vector<QStringList> textos;
    for (const FilaRecibo& f : filas) textos.push_back(textos_recibo(f, moneda));
    pon_recibos(std::move(textos));
    suma_recibos();
}

void frmFacVentas::pon_recibos(std::vector<QStringList> textos) {
    RejillaLineas::muestra_recibos(lvRecibos, recibos_, std::move(textos), true);
}

std::vector<FilaRecibo> frmFacVentas::filas_recibos() const {
    std::vector<FilaRecibo> r;
    for (int i = 0; i < recibos_->rowCount(); ++i) {
        QStringList textos;
        for (int c = 0; c < 11; ++c) textos << recibos_->texto(i, c);
        r.push_back(recibo_de_textos(textos));
    }
    return r;
}

int frmFacVentas::recibo_elegido() const {
    return lvRecibos->currentIndex().isValid() ? lvRecibos->currentIndex().row() : 0;
}

void frmFacVentas::suma_recibos() {
    const auto [suma, pendiente] = tarnex::suma_recibos(filas_recibos(), gridArticulos->lineas().totales().total,
                                                           static_cast<qint16>(gridArticulos->lineas().moneda()));
    importe(9)->setText(suma);
    importe(10)->setText(pendiente);
}

double frmFacVentas::entrega_tecleada() const {
    // A rectifying invoice gives money back: nothing of it was paid on account.
    QLineEdit* e = campo_de(Campo::EntregaCuenta);
    return e && !logica_->tipo().es_rectificativa() ? a_doble(e->text()) : 0.0;
}

void frmFacVentas::calcula_recibos() {
    if (!logica_) return;
    // A stored document keeps the dues it has (a save spreads a new total over the pending ones):
    // a plan shown for it would be stored nowhere.
    if (!Creando) {
        const int fila = lvRecibos->currentIndex().row();
        muestra_recibos(recibos_leidos_, recibos_leidos_moneda_);
        if (fila >= 0 && fila < recibos_->rowCount()) lvRecibos->setCurrentIndex(recibos_->index(fila, 0));
        return;
    }
    try {
        // In the document's currency, as its total and its stored dues are.
        const qint16 moneda = static_cast<qint16>(gridArticulos->lineas().moneda());
        // What was paid on account comes off as a receipt «Pagado», as the save stores it.
        const Importe total = gridArticulos->lineas().totales().total;
        std::vector<FilaRecibo> plan =
            plan_con_cobrado(campo_de(Campo::FormaPago)->text(), a_fecha(campo_de(Campo::Fecha)->text()),
                             TerceroRecibos::Cliente, a_largo(campo_de(Campo::Tercero)->text()), total,
                             entrega_a_cuenta(entrega_tecleada(), total, moneda),
                             logica_->tipo().tabla_recibos(), moneda);
        for (FilaRecibo& f : plan)
            if (f.estado.isEmpty()) f.estado = estado().EstadoInicialRecibos;
        muestra_recibos(plan, moneda_recibos(moneda));
    } catch (const std::exception&) {
        // The receipts shown are a preview: a plan that cannot be read leaves them as they were
        // and the entry goes on; the save works them out again.
    }
}

// --- Show ---------------------------------------------------------------------------------------

std::optional<DocumentoVentasMostrado> frmFacVentas::lee_documento(qint32 numero) {
    std::optional<Documento> d = ServicioDocumentos::carga(cursor().bd(), *logica_->tipo().clase, numero);
    if (!d) return std::nullopt;
    // A delivery note's reference line opens out into the note's lines.
    const QString otra = cursor().en_otra_base() ? FicheroMDB : QString();
    FilasFactura filas = logica_->filas_mostradas(cursor().bd(), *d, otra);
    recibos_leidos_ = filas_recibos_mostradas(d->vencimientos);
    recibos_leidos_moneda_ = moneda_recibos(d->moneda);
    return DocumentoVentasMostrado{std::move(*d), std::move(filas.filas), std::move(filas.referencias),
                                   std::move(filas.pronto_pago)};
}

void frmFacVentas::muestra_cabecera(const Documento& d) {
    if (d.emitido()) campo(IndiceEmitido)->setText(d.serie_emitida + QStringLiteral(" - ") + formatea(d.numero_emitido));
    chkInversionSujetoPasivo->setChecked(d.inversion_sujeto_pasivo);
    // Cancellation.
    if (d.anulada != 0) {
        QString t = QStringLiteral("Factura anulada: ");
        if (d.anulada == 1) t += QStringLiteral("Manulamente");
        else if (d.anulada == 2) t += QStringLiteral("En Factura Electronica");
        else if (d.anulada == 3) t += QStringLiteral("En TBAI");
        else if (d.anulada == 4) t += QStringLiteral("En VERI*FACTU");
        lblBaja->setText(t);
        lblBaja->show();
    }
    try {
        lblTotalImpre->setText(cursor().en_otra_base()
                                   ? total_documento(d.numero, NombreDocumento, AmbitoEmpresa(FicheroMDB),
                                                     QStringLiteral("Total"), true)
                                   : total_documento(d.numero, NombreDocumento, AmbitoEmpresa(), QStringLiteral("Total"), true));
    } catch (const std::exception&) {
        // A total that cannot be read leaves the print total empty; the invoice still shows.
    }
}

void frmFacVentas::tras_mostrar_lineas(const Documento& d) {
    muestra_recibos(recibos_leidos_, recibos_leidos_moneda_);
    verifactu_mostrado_ = 0;
    if (logica_->tipo().es_factura()) {
        try {
            if (tbai_) {
                const QString qr = lee_codigo(logica_->tipo().tabla_cabecera(), QStringLiteral("Numero"),
                                              d.numero, QStringLiteral("QrLabel"))
                                       .left(100);
                cmdMandarTbai->setText(qr.isEmpty() ? QStringLiteral("Mandar Tbai") : QStringLiteral("Mostrar Tbai"));
            } else if (const QString vf = estado_verifactu(d.numero); !vf.isEmpty()) {
                // Issued under VERI*FACTU: the button tells where its record stands and opens them.
                cmdMandarTbai->setText(QStringLiteral("VERI*FACTU: ") + vf);
                verifactu_mostrado_ = d.numero;
            } else {
                cmdMandarTbai->setText(d.emitido() ? QStringLiteral("Factura Emitida") : QStringLiteral("Emitir Factura"));
            }
        } catch (const std::exception&) {
            // A label that cannot be read leaves the button's caption as it was.
        }
    }

}

// --- Save, delete -------------------------------------------------------------------------------

void frmFacVentas::completa_documento(Documento& d) const {
    d.inversion_sujeto_pasivo = chkInversionSujetoPasivo->isChecked();
    // The plan shown is stored as shown, even an empty one.
    for (const FilaRecibo& f : filas_recibos()) d.vencimientos.push_back(vencimiento_de(f));
    d.planificar_vencimientos = false;
}

bool frmFacVentas::rechaza_guardar(bool nuevo, qint32 numero, bool avisos) {
    // A new document typed with a taken number is told so later.
    if (nuevo || !logica_->emitida(numero)) return false;
    if (avisos) MsgBox(kEmitido, Botones::Aceptar, Icono::Ninguno);
    mostrar();
    return true;
}

std::optional<bool> frmFacVentas::solo_cabecera(bool nuevo, qint32 numero) {
    if (!nuevo && GetSetting(kOpciones, QStringLiteral("ModificarFacturasAlbaranes")) != QLatin1String("Si") &&
        logica_->con_albaranes(numero)) {
        MsgBox(QStringLiteral("Solo Se Guardarán los datos de la Cabecera"), Botones::Aceptar, Icono::Informacion,
               windowTitle());
        return true;
    }
    return false;
}

VentanaDocumento::Escritura frmFacVentas::escribe(bool nuevo, qint32 numero, bool avisos) {
    const std::optional<bool> solo = solo_cabecera(nuevo, numero);
    if (!solo) return Escritura::Rechazada;
    Documento d = documento();
    const ResultadoDocumento r =
        ServicioDocumentos::guarda(base_datos_empresa(), d, nuevo, *solo, logica_->fallo_prueba());
    recibos_no_actualizados_ = r.vencimientos_no_actualizados;
    switch (r.estado) {
        case ResultadoDocumento::Estado::Hecho: return Escritura::Hecha;
        case ResultadoDocumento::Estado::NumeroExiste: return Escritura::NumeroTomado;
        case ResultadoDocumento::Estado::Emitido:
            if (avisos) MsgBox(r.texto, Botones::Aceptar, Icono::Ninguno);
            mostrar();
            return Escritura::Rechazada;
        default: return Escritura::Rechazada;
    }
}

void frmFacVentas::tras_escribir() { gridArticulos->lineas().olvida_series_liberadas(); }

void frmFacVentas::tras_guardar() {
    if (recibos_no_actualizados_) MsgBox(texto_recibos_no_actualizados(), Botones::Aceptar, Icono::Ninguno);
}

void frmFacVentas::avisa_enviada() {
    MsgBox(QStringLiteral("Esta Factura ya ha sido enviada, No se puede Alterar"), Botones::Aceptar, Icono::Ninguno);
    mostrar();
}

bool frmFacVentas::rechaza_eliminar(qint32 numero) {
    if (!logica_->emitida(numero)) return false;
    avisa_enviada();
    return true;
}

bool frmFacVentas::escribe_baja(qint32 numero) {
    const bool recibos = MsgBox(logica_->tipo().es_factura()
                                    ? QStringLiteral("¿Desea eliminar también los recibos de la factura?")
                                    : QStringLiteral("¿Desea eliminar también los cobros de la nota?"),
                                Botones::SiNo, Icono::Pregunta, windowTitle()) == Respuesta::Si;
    ResultadoDocumento::Estado hecho = ResultadoDocumento::Estado::Hecho;
    QString aviso;
    // Receipts the bank holds that would go with it: the user is told and decides.
    if (!escribe_aceptando_recibos_en_banco(windowTitle(), [&] {
            const ResultadoDocumento r = ServicioDocumentos::elimina(base_datos_empresa(), *logica_->tipo().clase, numero, recibos);
            hecho = r.estado;
            aviso = r.ok() ? r.texto : QString();
        }))
        return false;
    if (!aviso.isEmpty()) MsgBox(aviso, Botones::Aceptar, Icono::Informacion, windowTitle());
    if (hecho != ResultadoDocumento::Estado::Emitido) return true;
    avisa_enviada();
    return false;
}

// --- Keys and activation ------------------------------------------------------------------------

bool frmFacVentas::tecla_propia(QKeyEvent* e) {
    if (logica_ && e->key() == Qt::Key_F6) {
        if (recibos_->rowCount() > 0) abre_recibo();
        // Taken here: a key that went on would reach the window again through each control
        // around the one focused, and open the receipt once for each.
        return true;
    }
    return VentanaVentas::tecla_propia(e);
}

void frmFacVentas::al_activar() {
    if (refrescar_) {
        refrescar_ = false;
        actualizar();
    }
    VentanaVentas::al_activar();
    refresca_verifactu();
}

void frmFacVentas::refresca_verifactu() {
    // Only the invoice whose caption tells its record, while it is the one shown.
    if (verifactu_mostrado_ == 0 || tbai_ || !logica_ || Creando || numero_en_pantalla() != verifactu_mostrado_) return;
    try {
        const QString vf = estado_verifactu(verifactu_mostrado_);
        if (!vf.isEmpty()) cmdMandarTbai->setText(QStringLiteral("VERI*FACTU: ") + vf);
    } catch (const std::exception&) {
        // A state that cannot be read now leaves the caption as it was.
    }
}

// --- Other commands -----------------------------------------------------------------------------

void frmFacVentas::incluir_albaranes() {
    if (SoloLectura || !logica_ || !logica_->tipo().es_factura() || logica_->tipo().es_rectificativa()) return;
    if (pregunta_guardar()) return;
    if (Creando || !HayRegistros) return;
    // Notes change the lines of a stored invoice: its right, and never an issued one.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
        muestra_sin_permiso();
        return;
    }
    try {
        if (logica_->emitida(numero_en_pantalla())) {
            MsgBox(QStringLiteral("Este documento ya ha sido emitido, no se puede alterar"), Botones::Aceptar, Icono::Ninguno);
            return;
        }
    } catch (...) {
        muestra_error();
        return;
    }
    abre_ventana(QStringLiteral("frmGestionAlbaran"),
                    {{QStringLiteral("numeroFactura"), codigo_en_pantalla()},
                     {QStringLiteral("numeroCliente"), static_cast<int>(a_largo(campo_de(Campo::Tercero)->text()))}},
                    true);
    mostrar();
}

void frmFacVentas::rectificar() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    // A credit is not rectified in turn: the firm is told what it can do instead.
    if (logica_->tipo().es_rectificativa() && !Creando) {
        try {
            MsgBox(texto_rectificar_rectificativa(base_datos_empresa(), *logica_->tipo().clase, numero_en_pantalla()),
                   Botones::Aceptar, Icono::Informacion, titulo);
        } catch (...) {
            muestra_error();
        }
        return;
    }
    // The same checks as a copy's: a whole stored invoice and the right to create.
    if (faltan_obligatorios(true) || !permitido(permisos_.alta)) return;
    if (pregunta_guardar()) return;
    const qint32 origen = numero_en_pantalla();
    try {
        if (tbai_) {
            servicio_rectificativa_tbai(origen);
            return;
        }
        // A rectification that cannot be made is told before its number is asked.
        if (ServicioDocumentos::avisa_rechazo_conversion(base_datos_empresa(), *logica_->tipo().clase, origen,
                                                         ServicioDocumentos::clase(documentos::RectificativasVenta)))
            return;
        QString serie = GetSetting(kOpciones, QStringLiteral("SerieRectificativa"));
        if (serie.isEmpty()) serie = QStringLiteral("13");
        const QString propuesto = ServicioDocumentos::contador_nuevo(
            base_datos_empresa(), ServicioDocumentos::clase(documentos::RectificativasVenta), a_largo(serie));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número de la nueva Factura Rectificativa de Venta"),
            QStringLiteral("Facturas Rectificativas de Venta"), serie, propuesto);
        if (!respuesta || respuesta->isEmpty()) return;
        const qint32 nuevo = a_largo(*respuesta);
        if (!base_datos_empresa()
                 .valor_consulta(QStringLiteral("SELECT 1 FROM [Cabecera Facturas Rectificativas de Venta] WHERE [Numero] = ?"),
                                 {nuevo})
                 .isNull()) {
            MsgBox(QStringLiteral("Ya existe una Factura Rectificativa con ese código."), Botones::Aceptar,
                   Icono::Informacion, titulo);
            return;
        }
        convierte_y_anuncia(origen, ServicioDocumentos::clase(QStringLiteral("Facturas Rectificativas de Venta")), nuevo);
        logica_->escribe_log(QStringLiteral("DUPLICADO"), origen);
    } catch (...) {
        muestra_error();
    }
}

void frmFacVentas::mandar_tbai() {
    if (SoloLectura || !logica_ || !logica_->tipo().es_factura() || Creando) return;
    const qint32 numero = numero_en_pantalla();
    try {
        if (tbai_) {
            // An invoice with its TicketBAI mark goes to its history.
            if (abre_historico_tbai(numero)) return;
        } else if (logica_->emitida(numero)) {
            abre_historico_verifactu(numero);
            return;
        }
        cmbSerie->clear();
        cmbSerie->addItems(FacturasVentas::series_emision());
        int propuesta = 0;
        // A rectifying invoice is proposed its own series.
        if (logica_->tipo().es_rectificativa())
            if (const QString r = FacturasVentas::serie_rectificativas(); !r.isEmpty())
                for (int i = 0; i < cmbSerie->count(); ++i)
                    if (cmbSerie->itemText(i).section(QLatin1Char('-'), 0, 0).trimmed() == r) propuesta = i;
        cmbSerie->setCurrentIndex(propuesta);
        FrmSerie->show();
        // The series is what the user chooses next.
        cmbSerie->setFocus();
        // The picker stands under the page's last row: scrolled into sight once laid out.
        if (auto* area = qobject_cast<QScrollArea*>(tabFichero->widget(0)))
            QTimer::singleShot(0, area, [area, serie = FrmSerie] { area->ensureWidgetVisible(serie); });
    } catch (...) {
        muestra_error();
    }
}

void frmFacVentas::tras_envio_tbai(qint32 numero, bool /*aceptado*/) {
    // The caption follows the stored identifier, which a message still queued for the agency has
    // too.
    if (!descripcion_codigo(logica_->tipo().tabla_cabecera(), numero, QStringLiteral("QrLabel"), false, false).isEmpty())
        cmdMandarTbai->setText(QStringLiteral("Mostrar Tbai"));
}

QString frmFacVentas::estado_verifactu(qint32 numero) const {
    if (estado().FicheroEmpresa.isEmpty() || !servicio_estado_verifactu) return {};
    auto bd = estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta() ? estado().BaseDatosEmpresa
                                                                                 : BaseDatos::abre(estado().FicheroEmpresa);
    // What the records say, not the header's copy: a cancellation reads as one.
    return servicio_estado_verifactu(*bd, NombreDocumento, numero);
}

bool frmFacVentas::abre_historico_verifactu(qint32 numero) {
    if (estado_verifactu(numero).isEmpty()) return false;
    abre_ventana(QStringLiteral("frmVerifactuHistorico"),
                 {{QStringLiteral("TipoDocumento"), NombreDocumento}, {QStringLiteral("NumeroDocumento"), numero}}, true);
    return true;
}

bool frmFacVentas::abre_historico_tbai(qint32 numero) {
    const QString qr = descripcion_codigo(logica_->tipo().tabla_cabecera(), numero, QStringLiteral("QrLabel"), false, false)
                           .left(100);
    if (qr.isEmpty()) return false;
    if (ajuste_tbai(QStringLiteral("foral")) == QLatin1String("1"))
        abre_ventana(QStringLiteral("frmtbaiLore"), {{QStringLiteral("EsTicket"), false}}, true);
    else
        abre_ventana(QStringLiteral("frmTbaiHistorico"),
                     {{QStringLiteral("EsTicket"), false},
                      {QStringLiteral("TipoDocumento"), NombreDocumento},
                      {QStringLiteral("NumeroTickets"), numero}},
                     true);
    return true;
}

void frmFacVentas::seleccionar_serie() {
    // The focus goes back to the issue button, not on to the next field, as the picker goes.
    if (FrmSerie->isAncestorOf(QApplication::focusWidget())) cmdMandarTbai->setFocus();
    FrmSerie->hide();
    const QString texto = cmbSerie->currentText();
    emitir_factura(texto.section(QLatin1Char('-'), 0, 0).trimmed());
}

// A rectifying invoice among the ordinary ones of a series is the user's explicit choice.
bool frmFacVentas::serie_aceptada(const QString& serie) {
    if (!logica_->tipo().es_rectificativa() || serie.isEmpty() || !FacturasVentas::serie_con_facturas(serie))
        return true;
    return MsgBox(FacturasVentas::texto_serie_con_facturas(serie), Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
}

// A document issued ahead of today closes its series to every earlier date: asked first.
bool frmFacVentas::fecha_futura_aceptada() {
    const QDate f = a_fecha(campo_de(Campo::Fecha)->text());
    if (!f.isValid() || f <= hoy()) return true;
    return MsgBox(texto_fecha_posterior_hoy(f), Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
}

void frmFacVentas::emitir_factura(const QString& serie) {
    if (SoloLectura || !logica_ || !logica_->tipo().es_factura()) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
        muestra_sin_permiso();
        return;
    }
    const qint32 numero = numero_en_pantalla();
    try {
        if (tbai_) {
            if (abre_historico_tbai(numero)) return;
            // The pre-check stops before anything is saved or numbered.
            QString motivo = logica_->motivo_no_emitible(numero, campo(IndiceEmitido)->text());
            if (motivo.isEmpty()) motivo = servicio_comprobacion_tbai(numero, NombreDocumento);
            if (!motivo.isEmpty()) {
                MsgBox(motivo, Botones::Aceptar, Icono::Critico, QStringLiteral("Error de validacion"));
                return;
            }
            if (!logica_->emitida(numero)) {
                if (!serie_aceptada(serie) || !fecha_futura_aceptada()) return;
                if (!guarda(true) || Creando) return;
                // Numbered, recorded and sent by the document service, which tells the outcome.
                // It checks again on what was stored: a date changed on screen may now come
                // before the chain's head, and a number must not be drawn for it.
                const ResultadoDocumento r = emite(numero, serie);
                mostrar();
                if (r.ok()) tras_envio_tbai(numero, r.enviado_tbai);
                return;
            }
            // The service tells the outcome.
            tras_envio_tbai(numero, servicio_tbai_documento(NombreDocumento, numero));
            return;
        }
        if (logica_->emitida(numero)) {
            MsgBox(QStringLiteral("Documento ya emitido no se puede volver a mandar"));
            return;
        }
        if (const QString motivo = logica_->motivo_no_emitible(numero, campo(IndiceEmitido)->text()); !motivo.isEmpty()) {
            MsgBox(motivo, Botones::Aceptar, Icono::Critico, QStringLiteral("Error de validacion"));
            return;
        }
        if (!serie_aceptada(serie) || !fecha_futura_aceptada()) return;
        // Only what was saved is issued.
        if (!guarda(true) || Creando) return;
        emite(numero, serie);
        mostrar();
    } catch (...) {
        muestra_error();
    }
}

ResultadoDocumento frmFacVentas::emite(qint32 numero, const QString& serie) {
    const ResultadoDocumento r =
        ServicioDocumentos::emite(base_datos_empresa(), *logica_->tipo().clase, numero, serie);
    if (r.validacion_tbai) MsgBox(r.texto, Botones::Aceptar, Icono::Critico, QStringLiteral("Error de validacion"));
    else if (!r.ok() && !r.texto.isEmpty()) MsgBox(r.texto, Botones::Aceptar, Icono::Exclamacion);
    // A credit issued settles its invoice: the receipts a bank file still carries are told.
    else if (r.ok() && !r.texto.isEmpty()) MsgBox(r.texto, Botones::Aceptar, Icono::Informacion);
    return r;
}

void frmFacVentas::factura_electronica() {
    if (SoloLectura || campo(IndiceSerie)->text().isEmpty()) return;
    abre_ventana(QStringLiteral("Face"),
                 {{QStringLiteral("TipoDocumento"), NombreDocumento},
                  {QStringLiteral("Factura"), static_cast<int>(numero_en_pantalla())}},
                 true);
}

void frmFacVentas::avisa_sin_guardar() {
    MsgBox(QStringLiteral("No existe ninguna ") + palabras().singular + QStringLiteral(" activa.\nDebe de guardar la ") +
               palabras().singular + QStringLiteral(" que se está creando."),
           Botones::Aceptar, Icono::Informacion, windowTitle());
}

void frmFacVentas::cobrar_pendiente() {
    if (SoloLectura || !logica_) return;
    if (pregunta_guardar()) return;
    try {
        const TipoFacVentas& tipo = logica_->tipo();
        // What is stored decides what is owed.
        const std::optional<CobrosDocumento> c =
            Creando ? std::nullopt : cobros_documento(base_datos_empresa(), *tipo.clase, numero_en_pantalla());
        if (!c) {
            avisa_sin_guardar();
            return;
        }
        // The dues' writer refuses it too, whichever window collects.
        if (c->anulada != 0) {
            MsgBox(texto_anulado(*c), Botones::Aceptar, Icono::Informacion, windowTitle());
            return;
        }
        const QString tabla = tipo.tabla_recibos();
        if (!c->falta()) {
            const QModelIndex elegido = lvRecibos->currentIndex();
            const qint32 numero = cobro_a_cobrar(*c, elegido.isValid() ? recibos_->texto(elegido.row(), 0).toInt() : 0);
            if (numero == 0) {
                MsgBox(texto_nada_pendiente(*c), Botones::Aceptar, Icono::Informacion, windowTitle());
                return;
            }
            // The due saved there shows here at the next activation.
            if (abre_vencimiento_a_cobrar(tabla, numero)) refrescar_ = true;
            return;
        }
        const QString corto = tipo.es_factura() ? QStringLiteral("Factura") : QStringLiteral("Nota");
        VencimientoNuevo v;
        v.tabla = tabla;
        v.alta_rapida = QString::number(siguiente_numero_recibo(tabla));
        v.tabla_tercero = QStringLiteral("Clientes");
        v.tercero = campo_de(Campo::Tercero)->text();
        v.caja = QString::number(estado().CajaRecibos);
        // A rectifying invoice's receipt gives the money back: stored negated, as its plan's are.
        v.importe = texto_cobro(tipo.es_rectificativa() ? -c->pendiente() : c->pendiente(), c->moneda);
        v.moneda = static_cast<qint16>(c->moneda);
        v.rectificativa = tipo.es_rectificativa();
        v.serie = campo(IndiceSerie)->text();
        v.contador = campo(IndiceContador)->text();
        v.orden = QString::number(c->cobros.size() + 1);
        // Named by the number the client holds: the issued one, as printed, once there is one.
        v.descripcion = QStringLiteral("Cobro ") + corto + QStringLiteral(" nº ") +
                        (c->emitido ? c->visto : codigo_en_pantalla()) +
                        QStringLiteral(" del ") + campo_de(Campo::Fecha)->text();
        v.otros = {{2, campo_de(Campo::Obra)->text()}};
        // The receipt saved there shows here at the next activation.
        if (abre_vencimiento_nuevo(v)) refrescar_ = true;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
}

void frmFacVentas::imprimir_recibos() {
    if (!logica_ || recibos_->rowCount() == 0) return;
    const QString tabla = logica_->tipo().tabla_recibos();
    try {
        if (base_datos_empresa()
                .valor_consulta(QStringLiteral("SELECT 1 FROM [Formatos Impresion Documentos] WHERE [Fichero] = ?"), {tabla})
                .isNull())
            return;
    } catch (...) {
        return;
    }
    if (Creando) {
        avisa_sin_guardar();
        return;
    }
    if (pregunta_guardar()) return;
    abre_ventana(QStringLiteral("frmImprimirDocumentos"),
                    {{QStringLiteral("Tabla"), tabla}, {QStringLiteral("CodigoRegistro"), recibos_->texto(recibo_elegido(), 0)}},
                    false);
}

void frmFacVentas::abre_recibo() {
    if (!logica_ || recibos_->rowCount() == 0) return;
    abrir_formulario(QStringLiteral("frmRecibosPagos"), recibos_->texto(recibo_elegido(), 0),
                     logica_->tipo().tabla_recibos(), QString(), true);
}

void frmFacVentas::ActualizarRecibos(qint32 numero) {
    if (SoloLectura || !logica_) return;
    try {
        escribe_aceptando_recibos_en_banco(windowTitle(), [&] { tarnex::ActualizarRecibos(numero, NombreDocumento); });
    } catch (const RecibosAlterados& a) {
        MsgBox(a.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
    } catch (...) {
        muestra_error();
    }
}

void frmFacVentas::enviar_sms() {
    abre_ventana(QStringLiteral("frmUtiSMS"), {{QStringLiteral("DestinatarioInicio"), campo_de(Campo::Telefono)->text()}}, false);
}

void frmFacVentas::incluir_partes() {
    if (SoloLectura || !logica_) return;
    // A stored invoice's lines change: its right, and never an issued one.
    if (!Creando) {
        if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
            muestra_sin_permiso();
            return;
        }
        try {
            if (logica_->emitida(numero_en_pantalla())) {
                MsgBox(QStringLiteral("Este documento ya ha sido emitido, no se puede alterar"), Botones::Aceptar,
                       Icono::Ninguno);
                return;
            }
        } catch (...) {
            muestra_error();
            return;
        }
    }
    elige_parte();
}

void registra_ventana_fac_ventas() {
    registra_ventana(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas; });
}

}  // namespace tarnex
