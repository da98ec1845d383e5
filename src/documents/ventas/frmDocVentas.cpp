/*
 * Drives one sales form for several kinds of document, with logica_->tipo() telling budgets,
 * orders and delivery notes apart to decide which controls show and which commands run. The page
 * is built once and then fitted to the kind, so the logic, null until the load, must exist by the
 * time configura runs. Stored values reach the kind's own controls through muestra_cabecera and
 * return through completa_documento, from where escribe hands them to ServicioDocumentos.
 * Converting and processing work from the stored document, so both deal with pending edits first.
 * An invoiced delivery note is refused for change or deletion twice: by a check beforehand and by
 * the service's answer.
 */
#include "documents/ventas/frmDocVentas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventas/EscritorVentas.h"
#include "ui_FichaVentas.h"
#include "ui_frmDocVentas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");

using C = DefCampoVentas;
// The base class holds a span over this table, not a copy, so it must stay an array of static
// lifetime. Marks combine as bits: "Portes:" has Decimal | Ultimo, 2 | 4 = 6. The first two
// numbers of a row are separate indexes, field and label: "Obra:" is field 3 but label 5.
const DefCampoVentas kCamposDoc[] = {
    {24, 24, "/", -1, C::Entero},             {0, 0, "Número:", -1, C::Entero},
    {1, 1, "Fecha:", -1},                     {3, 5, "Obra:", -1, C::Entero},
    {4, 4, "Cliente:", -1, C::Entero},        {5, 22, "Obser.:", -1},
    {11, 23, "Razón Social:", 0},             {12, 17, "Domicilio:", 0},
    {13, 16, "Cod. Postal:", 0},              {14, 14, "Población:", 0},
    {15, 13, "Provincia:", 0},                {16, 11, "Pais:", 0},
    {17, 8, "Tlf:", 0},                       {6, 3, "Representante:", 1, C::Entero},
    {7, 80, "Comisión:", 1, C::Decimal},      {8, 6, "Forma de Pago:", 1, C::Entero},
    {23, 2, "Documento:", 1},                 {9, 19, "F. Caducidad:", 2},
    {10, 20, "Realizado por:", 2},            {18, 7, "Notas:", 2},
    {19, 9, "Transportista:", 2},             {20, 26, "% Dto. P. Pago:", -2, C::Decimal},
    {21, 15, "Gastos:", -2, C::Decimal},      {22, 18, "Portes:", -2, C::Decimal | C::Ultimo},
    {27, 25, "% Retención:", -2, C::Decimal}, {90, 30, "Entrega a Cuenta:", -2, C::Decimal | C::Ultimo},
};

}  // namespace

// The logic does not exist yet at this point, so nothing that depends on the kind may be done
// here; that belongs in configura or later.
frmDocVentas::frmDocVentas(QWidget* parent) : VentanaVentas(kCamposDoc, parent) {
    setObjectName(QStringLiteral("frmDocVentas"));
    sin_nombre_codigo_cero_ = true;
}

// Defined here, where ui_frmDocVentas.h is included, because destroying the owned form needs its
// complete type.
frmDocVentas::~frmDocVentas() = default;

// The profile is chosen by NombreDocumento, which therefore has to be set before the window loads.
PerfilLineas frmDocVentas::perfil_lineas() const {
    PerfilLineas p = PerfilLineas::documentos_venta(NombreDocumento);
    // A new row goes right under the current one, the first row included.
    p.nueva_desde_primera_al_final = false;
    return p;
}

std::vector<BotonDocumento> frmDocVentas::botones_propios() {
    return {
        {"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true},
        {"3", QStringLiteral("&P. Trab."), 25, QStringLiteral("Incluir Parte de Trabajo"),
         [this] { incluir_parte(); }, true},
    };
}

// --- Layout -------------------------------------------------------------------------------------

void frmDocVentas::construye() {
    // The shared page has to come first, since the layouts that receive the kind's parts belong to
    // it.
    Ui::FichaVentas& f = construye_ficha();
    // A temporary holder: setupUi creates the kind's controls on it, and adding them to the page's
    // layouts gives them a new parent. Whatever has to survive must be moved out before
    // termina_ficha, which disposes of the holder.
    auto* propios = new QWidget(pagina_ficha());
    ui_ = std::make_unique<Ui::frmDocVentas>();
    ui_->setupUi(propios);
    chkPagado = ui_->chkPagado;
    chkFacturado = ui_->chkFacturado;
    btnServir = ui_->btnServir;
    comConvertir = ui_->comConvertir;
    btnConvertir = ui_->btnConvertir;
    texTarifa = ui_->texTarifa;
    updownTarifa = ui_->updownTarifa;
    btnTarifa = ui_->btnTarifa;
    cmbPedidos = ui_->cmbPedidos;
    cmdProcesar = ui_->cmdProcesar;
    f.capaCabeceraPropia->addWidget(chkPagado);
    f.capaComercialesPropia->addWidget(chkFacturado);
    // Serving the order finishes it: it stands in the foot beside the totals, never on a page
    // that gives way on a low screen.
    auto* ordenes = new QVBoxLayout;
    ordenes->setObjectName(QStringLiteral("capaOrdenesVentas"));
    // The stretch above the button keeps it at the bottom of the foot.
    ordenes->addStretch(1);
    ordenes->addWidget(btnServir);
    ui_->capaPieVentas->addLayout(ordenes);
    // The commission's amount goes without a caption here.
    f.etiImporteComision->hide();
    pasa_pestanas(ui_->tabPropias);
    termina_ficha(propios, ui_->pieVentas);
    // Tabs are addressed by position, so this must follow the step that adds the kind's tabs.
    // Moving a tab means changing this 4 and the 3 in foco_pestana together.
    tabFichero->setTabEnabled(4, false);
    // Tab goes through the parts of the kind where they stand.
    QWidget::setTabOrder(campo_de(Campo::Fecha), chkPagado);
    // campo_de finds the fields by name once termina_ficha has run, so the tab order cannot be set
    // any earlier.
    QWidget::setTabOrder(campo_de(Campo::DocumentoDestino), chkFacturado);
    // This field is tested for null, so a form without it just skips this link of the tab order.
    if (QWidget* entrega = campo_de(Campo::EntregaCuenta)) QWidget::setTabOrder(entrega, btnServir);
    // clicked comes from the user, while setChecked does not emit it. Filling or clearing the form
    // therefore does not start an edit, as it would with toggled.
    connect(chkFacturado, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    connect(chkPagado, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    connect(btnServir, &QPushButton::clicked, this, [this] { servir_pedido(); });
    connect(cmdProcesar, &QPushButton::clicked, this, [this] { procesar(); });
    connect(btnConvertir, &QPushButton::clicked, this, [this] { convertir(); });
    connect(btnTarifa, &QPushButton::clicked, this, [this] { aplica_tarifa(); });
    // The spin box writes into the text box and nothing goes the other way. aplica_tarifa reads
    // the text, which can also be typed, and so checks the range itself.
    connect(updownTarifa, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { texTarifa->setText(QString::number(v)); });
}

QWidget* frmDocVentas::foco_pestana(int pestana) const {
    return pestana == 3 ? texTarifa : VentanaVentas::foco_pestana(pestana);
}

// Every kind gets the same controls from construye; here those that do not apply are hidden.
void frmDocVentas::configura() {
    cmbPedidos->setCurrentIndex(0);
    // Emptied first, so that running this again does not repeat the targets. With no targets the
    // current text stays empty, and convertir stops on that.
    comConvertir->clear();
    comConvertir->addItems(logica_->tipo().destinos_conversion(estado().ModoBActivo));
    comConvertir->setCurrentIndex(0);
    btnServir->setVisible(logica_->tipo().es_pedido());
    chkPagado->setVisible(logica_->tipo().es_albaran());
    // Just the exact value "No" hides the work; any other value leaves it visible. The field, its
    // caption, its name and both buttons have to go together, or a stray control would remain on
    // the page.
    if (GetSetting(kOpciones, QStringLiteral("MostrarObra")) == QLatin1String("No"))
        for (QWidget* w : std::initializer_list<QWidget*>{campo_de(Campo::Obra), etiqueta_de(Campo::Obra), nombre_de(Campo::Obra), boton_busca(indice_de(Campo::Obra)), editar_obra_})
            w->hide();
}

// --- State --------------------------------------------------------------------------------------

void frmDocVentas::limpia_propio() {
    chkFacturado->setChecked(false);
    cmbPedidos->setCurrentIndex(0);
    comConvertir->setCurrentIndex(0);
    texTarifa->setText(QStringLiteral("1"));
}

// The paid box and the serve and process buttons are left out of the general switch. The process
// button, for one, follows the state of the budget, and enabling it here would offer budgets
// already processed.
void frmDocVentas::habilita_propio(bool activo) {
    for (QWidget* w : std::initializer_list<QWidget*>{chkFacturado, cmbPedidos, btnConvertir, comConvertir, texTarifa,
                                                      updownTarifa, btnTarifa})
        w->setEnabled(activo);
    if (SoloLectura)
        // Nothing of the read-only view may change data.
        for (QWidget* w : std::initializer_list<QWidget*>{chkPagado, btnServir, cmdProcesar}) w->setEnabled(false);
}

// A budget can be processed just while its stored state is exactly "Sin pedido"; with any other
// text the button goes off. Other kinds leave the button untouched.
void frmDocVentas::muestra_cabecera(const Documento& d) {
    chkFacturado->setChecked(d.facturado);
    if (logica_->tipo().es_presupuesto()) cmdProcesar->setEnabled(d.estado == QLatin1String("Sin pedido"));
    if (logica_->tipo().es_albaran()) chkPagado->setChecked(d.pagado);
}

void frmDocVentas::alta_propia() {
    // Only a stored budget is processed.
    cmdProcesar->setEnabled(false);
    chkPagado->setChecked(false);
}

// --- Save, cancel, delete -----------------------------------------------------------------------

void frmDocVentas::completa_documento(Documento& d) const {
    d.facturado = chkFacturado->isChecked();
    d.pagado = chkPagado->isChecked();
}

// accion is an infinitive placed inside the sentence: "modificar" gives "Imposible modificar un
// albarán ya facturado."
void frmDocVentas::avisa_facturado(const QString& accion) {
    MsgBox(QStringLiteral("Imposible ") + accion + QStringLiteral(" un albarán ya facturado."), Botones::Aceptar,
           Icono::Informacion, windowTitle());
}

VentanaDocumento::Escritura frmDocVentas::escribe(bool nuevo, qint32 numero, bool /*avisos*/) {
    // The stored note is asked, not the check box on the form, which the user may have changed. A
    // new document has nothing stored and skips the question.
    if (!nuevo && logica_->tipo().es_albaran() && logica_->facturado(numero)) {
        avisa_facturado(QStringLiteral("modificar"));
        return Escritura::Rechazada;
    }
    Documento d = documento();
    switch (ServicioDocumentos::guarda(base_datos_empresa(), d, nuevo).estado) {
        case ResultadoDocumento::Estado::Hecho: return Escritura::Hecha;
        // A taken number is not told here: it goes back to the caller as its own result, distinct
        // from a rejection.
        case ResultadoDocumento::Estado::NumeroExiste: return Escritura::NumeroTomado;
        // Covers a note invoiced after the check above and before the write.
        case ResultadoDocumento::Estado::Facturado: avisa_facturado(QStringLiteral("modificar")); return Escritura::Rechazada;
        default: return Escritura::Rechazada;
    }
}

// The button may have been switched off by a new document that was then abandoned, so its state is
// worked out again from the stored budget.
void frmDocVentas::cancelado_sin_cambios() {
    if (!logica_->tipo().es_presupuesto()) return;
    try {
        cmdProcesar->setEnabled(logica_->estado(numero_en_pantalla()) == QLatin1String("Sin pedido"));
    } catch (const std::exception&) {
        // A state that cannot be read leaves the button as it was.
    }
}

// Returns true when the deletion must stop, with the user already told. The order of the tests
// means the database is asked for delivery notes alone.
bool frmDocVentas::rechaza_eliminar(qint32 numero) {
    if (!logica_->tipo().es_albaran() || !logica_->facturado(numero)) return false;
    avisa_facturado(QStringLiteral("eliminar"));
    return true;
}

bool frmDocVentas::escribe_baja(qint32 numero) {
    // The service can still find the note invoiced although rechaza_eliminar let it through; false
    // then tells the caller that nothing was deleted.
    if (ServicioDocumentos::elimina(base_datos_empresa(), *logica_->tipo().clase, numero).estado !=
        ResultadoDocumento::Estado::Facturado)
        return true;
    avisa_facturado(QStringLiteral("eliminar"));
    return false;
}

// --- Commands of the kind -----------------------------------------------------------------------

void frmDocVentas::convertir() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    const QString noun = palabras().singular;
    // The conversion reads the stored document by its number, and one still being added has none
    // stored.
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningún ") + noun + QStringLiteral(" activo. Debe de guardar el ") + noun +
                   QStringLiteral(" que se está añadiendo."),
               Botones::Aceptar, Icono::Informacion, titulo);
        return;
    }
    // A true answer from pregunta_guardar means the command must not go on.
    if (!HayRegistros || pregunta_guardar()) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    const QString destino = comConvertir->currentText();
    if (destino.isEmpty()) return;
    try {
        const qint32 origen = numero_en_pantalla();
        // A courtesy before the number is asked: the conversion checks the note again as it writes.
        if (ServicioDocumentos::conversion_factura(NombreDocumento, destino) && logica_->tipo().es_albaran() &&
            logica_->facturado(origen)) {
            MsgBox(QStringLiteral("Imposible facturar un albarán ya facturado."), Botones::Aceptar,
                   Icono::Informacion, titulo);
            return;
        }
        if (ServicioDocumentos::avisa_rechazo_conversion(base_datos_empresa(), *logica_->tipo().clase, origen,
                                                         ServicioDocumentos::clase(destino)))
            return;
        // The target kind is one of the window's own list: never a user's text.
        const QString propuesto = ServicioDocumentos::contador_nuevo(
            base_datos_empresa(), ServicioDocumentos::clase(destino), a_largo(campo(IndiceSerie)->text()));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número de ") + singular_nombre(destino), destino,
            campo(IndiceSerie)->text(), propuesto);
        // No answer and an empty answer both cancel, with nothing written.
        if (!respuesta || respuesta->isEmpty()) return;
        const qint32 nuevo = a_largo(*respuesta);
        // The proposed number can be overwritten by the user, so the one that came back is checked
        // against the target kind, not against this window's.
        if (ServicioDocumentos::rechaza_numero(base_datos_empresa(), ServicioDocumentos::clase(destino), nuevo)) {
            MsgBox(QStringLiteral("Ya existe un ") + singular_nombre(destino) + QStringLiteral(" con ese código."),
                   Botones::Aceptar, Icono::Informacion, titulo);
            return;
        }
        convierte_y_anuncia(origen, ServicioDocumentos::clase(destino), nuevo);
    } catch (...) {
        muestra_error();
    }
    // Read again after a conversion or an error, because converting can change the source
    // document, for instance by leaving a note invoiced. The early returns above skip this, as
    // they wrote nothing.
    mostrar();
}

// Changes prices in the grid alone; the stored document keeps the old ones until the user saves.
void frmDocVentas::aplica_tarifa() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    const int n = a_entero(texTarifa->text());
    // 1 and 9 are accepted, 0 and 10 are refused.
    if (n < 1 || n > 9) {
        MsgBox(QStringLiteral("La tarifa ha de estar entre 1 y 9."), Botones::Aceptar, Icono::Informacion, titulo);
        return;
    }
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningún ") + palabras().singular + QStringLiteral(" activo. Debe de guardar el ") +
                   palabras().singular + QStringLiteral(" que se está añadiendo."),
               Botones::Aceptar, Icono::Informacion, titulo);
        return;
    }
    LineasDocumento& l = gridArticulos->lineas();
    const int fila = l.fila(), columna = l.columna();
    bool alguno = false;
    try {
        QStringList codigos;
        // Row 0 is not a line, so the code of row r lands at position r - 1. Rows without a code
        // must still be added, or the prices that follow would shift to the wrong rows.
        for (int r = 1; r < l.modelo().filas(); ++r) codigos << l.texto(r, col::Articulo);
        // All prices are fetched before the first cell is written, so a failed read leaves the
        // grid as it was.
        const auto precios = logica_->precios_tarifa(codigos, n);
        for (std::size_t i = 0; i < precios.size(); ++i)
            if (precios[i]) {
                // Position i goes back to row i + 1: with lines in rows 1 to 3, the price at
                // position 2 is written in row 3. An article with no price in that tariff keeps
                // the one it had.
                l.fija_texto(static_cast<int>(i) + 1, col::Precio, formatea(*precios[i], l.moneda()));
                alguno = true;
            }
    } catch (...) {
        muestra_error();
    }
    if (alguno) {
        // The qualified name calls the frame's version directly and bypasses the override in
        // VentanaVentas.
        VentanaDocumento::marca_modificado();
        l.calcula_totales();
        MsgBox(QStringLiteral("Tarifa actualizada."), Botones::Aceptar, Icono::Informacion, titulo);
    }
    l.fija_cursor(fila, columna);
    VentanaDocumento::marca_modificado();
}

void frmDocVentas::servir_pedido() {
    if (SoloLectura) return;
    mensajes().puntero(Puntero::Espera);
    QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmServirPedidos"));
    // The pointer is restored before the null test, so a window that could not be created does not
    // leave it waiting.
    mensajes().puntero(Puntero::Normal);
    if (!w) return;
    // Nobody here keeps the pointer, so the window has to free itself when closed.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    // Properties are set by name, which spares this code the window's type, and before it is
    // shown, so that it opens on this order.
    fija_propiedad(w, QStringLiteral("NombreDocumento"), QStringLiteral("Pedidos de Clientes"));
    fija_propiedad(w, QStringLiteral("CodigoBusqueda"), codigo_en_pantalla());
    fija_propiedad(w, QStringLiteral("RefrescoBlanco"), true);
    muestra_ventana(w, false);
}

void frmDocVentas::procesar() {
    if (SoloLectura || !logica_ || !logica_->tipo().es_presupuesto() || Creando || !HayRegistros) return;
    // The purchase demand is made from the stored budget.
    if (pregunta_guardar()) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
        muestra_sin_permiso();
        return;
    }
    try {
        const bool hecho = logica_->procesa_presupuesto(numero_en_pantalla());
        // Goes off whatever the answer, which decides the message alone. An exception skips this
        // line and leaves the button enabled for another try.
        cmdProcesar->setEnabled(false);
        if (hecho) MsgBox(QStringLiteral("Se ha procesado el pedido correctamente."));
    } catch (...) {
        muestra_error();
    }
}


// --- Registration -------------------------------------------------------------------------------

void registra_ventanas_ventas() {
    // Windows are created by this name, so it must match the text that callers pass. The factory
    // gives no parent.
    registra_ventana(QStringLiteral("frmDocVentas"), [] { return new frmDocVentas; });
}

}  // namespace tarnex
