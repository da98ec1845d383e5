/*
 * Runs the window of supplier orders and purchase delivery notes on top of VentanaCompras, which
 * drives it through overridden hooks. Set-up has stages: the constructor passes on just the field
 * list, construye then builds the controls, and configura makes logica_ from NombreDocumento, so
 * logica() cannot be used before that. Saves and deletions go to ServicioDocumentos, whose result
 * states become the frame's answers or a message. Duplicating and converting both settle a number
 * with the user first and end in convierte_a, which copies the stored document rather than the
 * screen.
 */
#include "documents/compras/frmDocCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/compras/EscritorCompras.h"
#include "ui_FichaCompras.h"
#include "ui_frmDocCompras.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tarnex {

namespace {

// A free function because the list is handed to the base constructor, before this object exists.
// It extends the shared fields with the one that tells where the document went.
std::vector<DefCampoCompras> campos_doc_compras() {
    std::vector<DefCampoCompras> c = campos_compras("Su Nº Pedido:");
    c.push_back({indice_compras(Campo::DocumentoDestino), -1, "Documento"});
    return c;
}

}  // namespace

frmDocCompras::frmDocCompras(QWidget* parent) : VentanaCompras(campos_doc_compras(), parent) {
    setObjectName(QStringLiteral("frmDocCompras"));
}

// Defaulted here and not in the header: ui_ points to a Ui class that is only declared there, and
// unique_ptr needs the complete type to delete it.
frmDocCompras::~frmDocCompras() = default;

// Decides which NombreDocumento the load takes; for another kind the load fails with the standard
// message.
bool frmDocCompras::acepta_tipo(const QString& tipo) const {
    return es_tipo_pedido_albaran_compra(tipo);
}

std::vector<BotonDocumento> frmDocCompras::botones_propios() {
    return {
        {"3", QStringLiteral("E&tiqueta"), 41, QStringLiteral("Etiquetas (Ctrl+T)"), [this] { etiquetas(); }, true},
        {"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true},
    };
}

// --- Layout -------------------------------------------------------------------------------------

void frmDocCompras::construye() {
    // The shared form comes first, because its empty layouts receive the controls made below.
    Ui::FichaCompras& f = construye_ficha();
    // A temporary holder for the kind's controls. Adding a control to a layout of the shared form
    // gives it a new parent, and that is how it outlives propios.
    auto* propios = new QWidget(pagina_ficha());
    ui_ = std::make_unique<Ui::frmDocCompras>();
    ui_->setupUi(propios);
    chkFacturado = ui_->chkFacturado;
    comConvertir = ui_->comConvertir;
    btnConvertir = ui_->btnConvertir;
    f.capaComercialesPropia->addWidget(chkFacturado);
    f.capaComercialesPropia->addWidget(ui_->bdCampo_23_);
    // The carrier and the carriage kind stand on their own page here.
    ui_->rejillaEnvio->addWidget(f.etiCampo_9_, 0, 0);
    ui_->rejillaEnvio->addWidget(f.bdCampo_19_, 0, 1);
    ui_->rejillaEnvio->addWidget(f.etiCampo_10_, 1, 0);
    ui_->rejillaEnvio->addWidget(f.comPortes, 1, 1, Qt::AlignLeft);
    ui_->rejillaEnvio->setRowStretch(2, 1);
    ui_->rejillaEnvio->setColumnStretch(2, 1);
    pasa_pestanas(ui_->tabPropias);
    // Must follow the placing above: propios goes here, along with whatever is still inside it.
    termina_ficha(propios);
    // clicked comes from the user and not from setChecked, so showing or clearing a document does
    // not mark it as modified.
    connect(chkFacturado, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    connect(btnConvertir, &QPushButton::clicked, this, [this] { convertir(); });
}

void frmDocCompras::configura() {
    // NombreDocumento must be set by now, since the kind's rules are built from it once. The list
    // of targets depends on ModoBActivo as it stands at this moment.
    logica_ = std::make_unique<PedidosAlbaranesCompra>(NombreDocumento);
    comConvertir->clear();
    if (const ClaseDocumento* c = clase()) comConvertir->addItems(c->destinos_conversion(estado().ModoBActivo));
}

QWidget* frmDocCompras::foco_pestana(int pestana) const {
    // The numbers follow the order of the header's pages, so moving or adding a page means
    // changing them here too. Pages after the second give the focus to the conversion list.
    if (pestana == 0) return campo(Campo::SuNumero);
    if (pestana == 1) return campo(Campo::Transportista);
    return comConvertir;
}

// --- Show, clear, enable ------------------------------------------------------------------------

void frmDocCompras::muestra_cabecera(const Documento& d) {
    chkFacturado->setChecked(d.facturado);
}

void frmDocCompras::limpia_propio() {
    // The box is null until construye has run, so an earlier clear does nothing.
    if (!chkFacturado) return;
    chkFacturado->setChecked(false);
    if (comConvertir->count() > 0) comConvertir->setCurrentIndex(0);
}

void frmDocCompras::habilita_propio(bool activo) {
    // Needs the controls made by construye. A read-only window keeps the conversion disabled even
    // when the rest is active.
    chkFacturado->setEnabled(activo);
    comConvertir->setEnabled(activo && !SoloLectura);
    btnConvertir->setEnabled(activo && !SoloLectura);
}

void frmDocCompras::alta_propia() {
    limpia_propio();
}

void frmDocCompras::prepara_alta() {
    // The base prepares the new document first, so that the focus chosen below is set last.
    VentanaCompras::prepara_alta();
    // A new order or note starts on its number, or on its supplier for recycling centres.
    const bool reciclaje = GetSetting(QStringLiteral("Opciones"), QStringLiteral("chkReciclaje")) == QLatin1String("Si");
    campo(reciclaje ? indice_compras(Campo::Tercero) : IndiceSerie)->setFocus();
}

QString frmDocCompras::mensaje_no_activa() const {
    return QStringLiteral("No existe ningun ") + sustantivo() + QStringLiteral(" activa.\nDebe de guardar la ") +
           sustantivo() + QStringLiteral(" que se está creando.");
}

// --- Save, delete, copies -----------------------------------------------------------------------

Documento frmDocCompras::documento_mostrado(bool nuevo) const {
    // The shared reader covers the common header and the lines; the box belongs to this window, so
    // without the next line a change to it would not reach the save.
    Documento d = documento(nuevo);
    d.facturado = chkFacturado->isChecked();
    return d;
}

// The verb is an infinitive put into the sentence: "eliminar" gives "Imposible eliminar un albarán
// de compra ya registrado."
void frmDocCompras::registrado(const QString& verbo) {
    MsgBox(QStringLiteral("Imposible ") + verbo + QStringLiteral(" un albarán de compra ya registrado."),
           Botones::Aceptar, Icono::Informacion, windowTitle());
}

// Translates the service's result for the frame. NumeroTomado is kept apart from Rechazada so that
// the caller can tell a number already in use from a refusal. avisos governs just the message
// about a registered note.
VentanaDocumento::Escritura frmDocCompras::escribe(bool nuevo, qint32 /*numero*/, bool avisos) {
    Documento d = documento_mostrado(nuevo);
    switch (ServicioDocumentos::guarda(base_datos_empresa(), d, nuevo, false, logica().fallo_prueba()).estado) {
        case ResultadoDocumento::Estado::Hecho: return Escritura::Hecha;
        case ResultadoDocumento::Estado::NumeroExiste: return Escritura::NumeroTomado;
        case ResultadoDocumento::Estado::Facturado:
            if (avisos) registrado(QStringLiteral("modificar"));
            return Escritura::Rechazada;
        case ResultadoDocumento::Estado::NoEncontrado:
            MsgBox(texto_no_encontrado(codigo_en_pantalla()), Botones::Aceptar, Icono::Informacion, windowTitle());
            return Escritura::Rechazada;
        // Any other state is a refusal with no message from here.
        default: return Escritura::Rechazada;
    }
}

// True means the deletion must not go on, and the user has been told why.
bool frmDocCompras::rechaza_eliminar(qint32 numero) {
    // The stored mark decides: a box cleared on screen and not saved opens nothing.
    if (!logica().registrado(numero)) return false;
    registrado(QStringLiteral("eliminar"));
    return true;
}

bool frmDocCompras::escribe_baja(qint32 numero) {
    switch (ServicioDocumentos::elimina(base_datos_empresa(), *logica().tipo().clase, numero).estado) {
        case ResultadoDocumento::Estado::Hecho: return true;
        // The service gives its own verdict, so a note registered after rechaza_eliminar looked is
        // still refused at the deletion.
        case ResultadoDocumento::Estado::Facturado: registrado(QStringLiteral("eliminar")); return false;
        default: return false;
    }
}

// A duplicate is a conversion into the same kind: the user confirms or changes the proposed
// number, and convierte_a copies the stored document under it.
void frmDocCompras::escribe_duplicado() {
    const QString serie = campo(IndiceSerie)->text();
    // Proposes the next counter in the series of the document on screen.
    const QString propuesto = logica().core().siguiente_contador(serie);
    const auto respuesta = mensajes().pide_serie_numero(
        QStringLiteral("Introduzca la serie y el número del nuevo ") + sustantivo(), NombreDocumento, serie, propuesto);
    // No answer or an empty one means the user gave up; nothing has been written yet.
    if (!respuesta || respuesta->isEmpty()) return;
    // Series and counter come back as one text, which becomes the single number that identifies
    // the new document.
    const qint32 nuevo = a_largo(*respuesta);
    if (existe_en_empresa(nuevo)) {
        MsgBox(logica().tipo().mensaje_existe(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    estado().DocumentoActivado = false;
    convierte_a(*clase(), nuevo);
}

// Refusals come in a set order: window state, unsaved new document, target, pending changes,
// permission, and then the checks on stored data. The number is asked last, so the user is not
// made to choose one for a conversion already known to be refused.
void frmDocCompras::convertir() {
    if (SoloLectura || !preparada()) return;
    const QString titulo = windowTitle();
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningún ") + sustantivo() + QStringLiteral(" activo. Debe de guardar el ") +
                   sustantivo() + QStringLiteral(" que se está añadiendo."),
               Botones::Aceptar, Icono::Informacion, titulo);
        return;
    }
    const QString destino = comConvertir->currentText();
    // This local hides the method clase() for the rest of the function, which is why the source's
    // kind is written this->clase() below.
    const ClaseDocumento* clase = clase_documento(destino);
    // An empty list or a text that names no known kind ends here without a message.
    if (!HayRegistros || !clase) return;
    // The converted document is the stored one: pending changes are saved or dropped first.
    if (pregunta_guardar()) return;
    // Making the target is its window's add.
    if (!permitido(clase->derecho_anadir.isEmpty() ? permisos_.alta : clase->derecho_anadir)) return;
    try {
        const qint32 origen = numero_en_pantalla();
        // A courtesy before the number is asked: the conversion checks the note again as it writes.
        if (ServicioDocumentos::conversion_factura(NombreDocumento, destino) && logica().registrado(origen)) {
            registrado(QStringLiteral("registrar"));
            return;
        }
        // True means the refusal has already been told, so there is nothing to add.
        if (ServicioDocumentos::avisa_rechazo_conversion(base_datos_empresa(), *this->clase(), origen, *clase)) return;
        QString serie = GetSetting(QStringLiteral("Opciones"), QStringLiteral("SerieDefecto"));
        // Without a default series the last two digits of the current year serve: in 2031 the text
        // is "31", and the counter is asked for series 31.
        if (serie.isEmpty()) serie = hoy().toString(QStringLiteral("yyyy")).right(2);
        const QString propuesto = ServicioDocumentos::contador_nuevo(base_datos_empresa(), *clase, a_largo(serie));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número de ") + singular_nombre(destino), destino, serie, propuesto);
        if (!respuesta || respuesta->isEmpty()) return;
        estado().DocumentoActivado = false;
        convierte_a(*clase, a_largo(*respuesta));
    } catch (...) {
        // After an error control still reaches mostrar() below, so the screen goes back to what is
        // stored. The early returns above skip it, as they leave before convierte_a.
        muestra_error();
    }
    // The source as stored now: where it went, and its mark.
    mostrar();
}

QString frmDocCompras::aviso_etiquetas() const {
    // The pieces are joined as the program always showed them.
    return QStringLiteral("No existe ningun ") + sustantivo() + QStringLiteral("activa.\nDebe de guardar la ") +
           sustantivo() + QStringLiteral("que se está creando.");
}

// --- Keys ---------------------------------------------------------------------------------------

bool frmDocCompras::tecla_propia(QKeyEvent* e) {
    // The keypad flag is ignored, but Ctrl, Shift or Alt leave F10 and F8 to the base window.
    if (preparada() && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // This window keeps the master windows' F10 and F8.
        if (e->key() == Qt::Key_F10) {
            cancelar();
            return true;
        }
        if (e->key() == Qt::Key_F8) {
            salir();
            return true;
        }
    }
    if (preparada() && e->key() == Qt::Key_F4 && !SoloLectura) {
        QWidget* foco = QApplication::focusWidget();
        // F4 has this meaning only while the DescuentoPP field holds the focus; elsewhere, or in a
        // read-only window, it goes on to the base.
        if (foco && foco == campo(Campo::DescuentoPP)) {
            pide_descuentos_sucesivos(campo(Campo::DescuentoPP), importe(1)->text(), importe(2)->text());
            return true;
        }
    }
    // Keys not taken above must still reach the base, or the shared shortcuts would stop working
    // here.
    return VentanaCompras::tecla_propia(e);
}

void registra_ventana_doc_compras() {
    // Registers a factory under the class name, so the window can be opened by that text. Each
    // call makes a new window without a parent.
    registra_ventana(QStringLiteral("frmDocCompras"), [] { return new frmDocCompras(); });
}

}  // namespace tarnex
