#include "documents/ventas/frmFacturarAlbaranes.h"

#include "ui_frmFacturarAlbaranes.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/base/TextosDocumentos.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/TotalesDocumento.h"
#include "core/data/modLog.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/frmProgreso.h"
#include "documents/emision/ImpresionDocumentos.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/modelo/ConversionCampo.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ModeloAlbaranesPendientes.h"
#include "documents/ventas/frmGestionAlbaran.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/ventana/VentanaRegistro.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QCoreApplication>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <bit>
#include <atomic>

namespace tarnex {

namespace {

const QString NoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

// A field given the text it shows already is left as it is (its text laid out again costs more
// than the rest of the field's filling), unless the user edited it meanwhile: then it reads as
// set afresh, cursor at the end, nothing to undo.
void pon_texto(QLineEdit* e, const QString& texto) {
    if (e->text() != texto || e->isUndoAvailable() || e->isRedoAvailable()) {
        e->setText(texto);
        return;
    }
    if (e->hasSelectedText()) e->deselect();
    if (e->cursorPosition() != texto.size()) e->setCursorPosition(static_cast<int>(texto.size()));
    e->setModified(false);
}
// The window's own fields beside the kind's: the amounts the notes collected and leave pending.
constexpr int IndiceCobrado = 120;
constexpr int IndicePendiente = 122;
// The label beside the date that names the currency.
constexpr int IndiceNombreMoneda = 1;
// The form numbers its captions apart from its fields (the work's caption is etiCampo(28), while
// etiCampo(3) names the commission's base): the caption of each field of the kind's table it shows.
constexpr std::pair<Campo, int> RotulosCampos[] = {
    {Campo::Fecha, 1},          {Campo::Obra, 28},        {Campo::Tercero, 4},
    {Campo::Observaciones, 22}, {Campo::RazonSocial, 23}, {Campo::Domicilio, 17},
    {Campo::CodigoPostal, 16},  {Campo::Poblacion, 14},   {Campo::Provincia, 13},
    {Campo::Pais, 11},          {Campo::Telefono, 8},     {Campo::Representante, 84},
    {Campo::Comision, 80},      {Campo::FormaPago, 6},    {Campo::FechaCaducidad, 19},
    {Campo::Notas, 7},          {Campo::Transportista, 9}};
int rotulo_de(Campo c) {
    for (const auto& [campo, rotulo] : RotulosCampos)
        if (campo == c) return rotulo;
    return -1;
}
// Where `importes_` holds the amounts read back.
constexpr std::size_t PosicionBase = 1, PosicionTotal = 6;
const QString Derecho = QStringLiteral("C72");

struct Columna {
    const char* titulo;
    int twips;
    Qt::Alignment alineacion;
};
const Columna ColumnasRecibos[] = {{"Num.", 550, Qt::AlignLeft},          {"Vencimiento", 1050, Qt::AlignLeft},
                                   {"Importe", 1050, Qt::AlignRight},     {"Estado", 900, Qt::AlignLeft},
                                   {"Banco", 1450, Qt::AlignLeft},        {"Domicilio Banco", 1400, Qt::AlignLeft},
                                   {"Ent.", 575, Qt::AlignLeft},          {"Suc.", 575, Qt::AlignLeft},
                                   {"DC", 400, Qt::AlignLeft},            {"Cuenta", 1150, Qt::AlignLeft},
                                   {"IBAN", 1150, Qt::AlignLeft}};

int pixeles(int twips) {
    return (twips * 96 + 720) / 1440;
}

// The planned dues in their list, under its captions and widths.
void muestra_recibos(QTreeView* lista, ModeloTextos* modelo, std::vector<QStringList> filas) {
    QStringList titulos;
    for (const Columna& c : ColumnasRecibos) titulos << QString::fromUtf8(c.titulo);
    modelo->fija(titulos, std::move(filas));
    for (int c = 0; c < 11; ++c) lista->setColumnWidth(c, pixeles(ColumnasRecibos[c].twips));
}

// While a step of the walk runs on its thread, the user's input reaches only «Cancelar Proceso»
// (and the panel, when one shows); Escape anywhere in the window asks for the stop, and closing
// the window asks for it too and waits.
class FiltroPaso : public QObject {
public:
    FiltroPaso(QWidget* ventana, QWidget* parar, Avance& avance) : ventana_(ventana), parar_(parar), avance_(avance) {}
    void fija_panel(QWidget* panel) { panel_ = panel; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || !ventana_) return false;
        if (panel_ && (w == panel_ || panel_->isAncestorOf(w))) return false;
        if (w != ventana_ && !ventana_->isAncestorOf(w)) return false;
        switch (evento->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) avance_.cancela();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return !(parar_ && (w == parar_ || parar_->isAncestorOf(w)));
        case QEvent::Close:
            if (w != ventana_->window()) return false;
            avance_.cancela();
            evento->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> ventana_, parar_, panel_;
    Avance& avance_;
};

// Disables every control of the window but the stop button and what holds it.
void desactiva_salvo(QWidget* w, const QWidget* parar, std::vector<QPointer<QWidget>>& hechos) {
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || c == parar) continue;
        if (c->isAncestorOf(parar)) {
            desactiva_salvo(c, parar, hechos);
        } else if (!c->testAttribute(Qt::WA_ForceDisabled)) {
            c->setEnabled(false);
            hechos.emplace_back(c);
        }
    }
}

// The copies the client's record asks for, as its field reads; 0 when it cannot be read.
qint32 copias_cliente(qint32 cliente) {
    try {
        const FilasLeidas f = lee_filas(base_datos_empresa(),
                                        QStringLiteral("SELECT [Copias] FROM [Clientes] WHERE [Codigo] = ?"), {cliente});
        return f.filas.empty() ? 0 : a_entero(formatea(f.filas.front().front()));
    } catch (const std::exception&) {
        return 0;
    }
}

bool permitido() {
    if (permiso_usuario(estado().UsuarioActual, Derecho)) return true;
    muestra_sin_permiso();
    return false;
}

}  // namespace

frmFacturarAlbaranes::frmFacturarAlbaranes(bool general, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmFacturarAlbaranes>()), general_(general) {
    ui->setupUi(this);
    restaura_nombres_indexados(this);
    setObjectName(general ? QStringLiteral("frmFacturarTodo") : QStringLiteral("frmFacturarCliente"));
    setWindowTitle(general ? QStringLiteral("Facturación General") : QStringLiteral("Facturar un cliente"));
    // The pages scroll their fields rather than making the window taller than a laptop's screen.
    for (int i = 0; i < ui->tabFichero->count(); ++i) desplaza_contenido_pagina(ui->tabFichero->widget(i));
    {
        const auto propio = [this](int i) { return findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i)); };
        serie_ = propio(IndiceSerie);
        contador_ = propio(IndiceContador);
        realizado_por_ = propio(IndiceRealizadoPor);
        cobrado_ = propio(IndiceCobrado);
        pendiente_ = propio(IndicePendiente);
        std::vector<std::pair<int, QLineEdit*>> en_orden{{IndiceSerie, serie_},
                                                         {IndiceContador, contador_},
                                                         {IndiceRealizadoPor, realizado_por_},
                                                         {IndiceCobrado, cobrado_},
                                                         {IndicePendiente, pendiente_}};
        // Each field's controls where its row of the field table places them.
        std::vector<std::pair<int, std::size_t>> filas;  // field number, row
        for (const CampoTabla& t : campos_documento(clase())) {
            ControlesCampo c{t.campo};
            c.linea = findChild<QLineEdit*>(t.control);
            if (const int r = rotulo_de(t.campo); r >= 0) c.etiqueta = control_indexado<QLabel>(this, "etiCampo", r);
            c.nombre = control_indexado<QLabel>(this, "etiNombre", t.indice);
            c.busca = control_indexado<QToolButton>(this, "btnBuscar", t.indice);
            if (c.linea) en_orden.emplace_back(t.indice, c.linea);
            filas.emplace_back(t.indice, controles_.size());
            controles_.push_back(c);
        }
        // The form's order: enabling, clearing and the focus's hops go as the form lays them out.
        std::ranges::sort(en_orden, {}, &std::pair<int, QLineEdit*>::first);
        for (const auto& [i, e] : en_orden)
            if (e) lineas_.push_back(e);
        std::ranges::sort(filas);
        for (const auto& [i, f] : filas) {
            if (QLabel* n = controles_[f].nombre) nombres_.push_back(n);
            if (QToolButton* b = controles_[f].busca) busquedas_.push_back(b);
        }
        rotulo_numero_ = control_indexado<QLabel>(this, "etiCampo", IndiceContador);
        separador_numero_ = control_indexado<QLabel>(this, "etiCampo", IndiceSerie);
        nombre_moneda_ = control_indexado<QLabel>(this, "etiNombre", IndiceNombreMoneda);
    }
    comision_ = ui->etiImportes_0_;
    suma_disponibles_ = ui->etiImportes_1_;
    importes_ = {ui->etiImportes_2_, ui->etiImportes_3_, ui->etiImportes_4_, ui->etiImportes_5_,
                 ui->etiImportes_6_, ui->etiImportes_7_, ui->etiImportes_8_};
    suma_recibos_ = ui->etiImportes_9_;
    pendiente_recibos_ = ui->etiImportes_10_;
    // The commission and the receipts' sums on a grey ground.
    for (QLabel* l : {comision_, suma_recibos_, pendiente_recibos_}) pon_fondo(l, QPalette::Window, QColor(0xE0, 0xE0, 0xE0), true);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* ahora) {
        QWidget* v = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (ahora && w->windowHandle() == ahora) v = w;
        if (!v || v == ventana_enfocada_) return;
        ventana_previa_ = ventana_enfocada_;
        ventana_enfocada_ = v;
    });
    if (const CampoTabla* t = def_campo(clase(), Campo::Observaciones))
        observaciones_ = findChild<QPlainTextEdit*>(t->control);
    for (QLineEdit* e : lineas_) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this] { cambio(); });
    }
    observaciones_->installEventFilter(this);
    connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] { cambio(); });
    connect(ui->comPortes, &QComboBox::activated, this, [this] { cambio(); });
    for (const ControlesCampo& f : controles_)
        if (f.busca) connect(f.busca, &QToolButton::clicked, this, [this, c = f.campo] { busca(c); });
    // Choosing a page puts the focus on its first field.
    connect(ui->tabFichero, &QTabWidget::currentChanged, this, [this](int pagina) {
        QWidget* primero[] = {campo(Campo::RazonSocial), campo(Campo::Representante), campo(Campo::FechaCaducidad),
                              ui->lvRecibos};
        if (recibos_al_ver_ && ui->tabFichero->widget(pagina) == ui->pagRecibos) planifica_recibos();
        if (pagina >= 0 && pagina < 4 && primero[pagina]->isEnabled()) primero[pagina]->setFocus();
    });
    connect(ui->btnAgregar, &QPushButton::clicked, this, [this] { agregar(); });
    connect(ui->btnAgregarTodos, &QPushButton::clicked, this, [this] { agregar_todos(); });
    connect(ui->btnQuitar, &QPushButton::clicked, this, [this] { quitar(); });
    connect(ui->btnQuitarTodos, &QPushButton::clicked, this, [this] { quitar_todos(); });
    connect(ui->btnIniciar, &QPushButton::clicked, this, [this] { iniciar(); });
    connect(ui->btnFacturar, &QPushButton::clicked, this, [this] { facturar(); });
    connect(ui->btnNoFacturar, &QPushButton::clicked, this, [this] { no_facturar(); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, [this] { cancelar_proceso(); });
    modelo_disponibles_ = new ModeloAlbaranesPendientes(&disponibles_, this);
    modelo_seleccionados_ = new ModeloAlbaranesPendientes(&seleccionados_, this);
    for (auto [g, m] : {std::pair{ui->gridAlbaranesDisponibles, modelo_disponibles_},
                        std::pair{ui->gridAlbaranesSeleccionados, modelo_seleccionados_}})
        connect(g, &QTableView::doubleClicked, this, [m](const QModelIndex& i) {
            const QString numero = m->numero(i.row());
            const QString tipo = QStringLiteral("Albaranes de Venta");
            const QString ventana = formulario_de_documento(tipo);
            if (!ventana_registrada(ventana)) return;
            // The same right as the main window's command for delivery notes.
            if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C71"))) {
                muestra_sin_permiso();
                return;
            }
            abrir_formulario(ventana, numero, tipo, QString(), true);
        });

    // What the all-clients window lacks, and the walk the one-client window lacks.
    ui->panDisponibles->setVisible(!general);
    ui->panMover->setVisible(!general);
    ui->chkArticulo->setVisible(!general);
    cobrado_->setVisible(!general);
    pendiente_->setVisible(false);
    ui->panPaseo->setVisible(general);
    if (general) {
        ui->Label4->setText(QStringLiteral("Imprimir tras facturar:"));
        controles(Campo::Obra)->busca->setToolTip(QStringLiteral("Busca un dependiente"));
    }
    if (estado().ColorVentana != 0) pon_fondo(this, QPalette::Window, color_rgb(estado().ColorVentana), true);
    prepara_listas();
    botones_paseo(false);
}

frmFacturarAlbaranes::~frmFacturarAlbaranes() = default;

const ClaseDocumento& frmFacturarAlbaranes::clase() const {
    return logica_ ? logica_->clase() : ServicioDocumentos::clase(documentos::FacturasVenta);
}

int frmFacturarAlbaranes::indice(Campo c) const {
    const CampoTabla* t = def_campo(clase(), c);
    return t ? t->indice : -1;
}

const frmFacturarAlbaranes::ControlesCampo* frmFacturarAlbaranes::controles(Campo c) const {
    for (const ControlesCampo& f : controles_)
        if (f.campo == c) return &f;
    return nullptr;
}

QLineEdit* frmFacturarAlbaranes::campo(Campo c) const {
    const ControlesCampo* f = controles(c);
    return f ? f->linea : nullptr;
}

QLabel* frmFacturarAlbaranes::etiqueta(Campo c) const {
    const ControlesCampo* f = controles(c);
    return f ? f->etiqueta : nullptr;
}

QLineEdit* frmFacturarAlbaranes::campo_serie() const {
    return serie_;
}

QLineEdit* frmFacturarAlbaranes::campo_contador() const {
    return contador_;
}

bool frmFacturarAlbaranes::numero_guardado(qint32 numero) const {
    return ServicioDocumentos::rechaza_numero(base_datos_empresa(), clase(), numero).has_value();
}

// --- Load ----------------------------------------------------------------------------------------

void frmFacturarAlbaranes::construye_ribbon() {
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    ACPRibbon1->setTheme(3);
    ACPRibbon1->setImageList(&listaimagenesribbon());
    ACPRibbon1->setButtonCenter(false);
    // The tab keeps the one-client caption whatever the kind.
    ACPRibbon1->AddTab(QStringLiteral("1"), general_ ? QStringLiteral("Facturación General")
                                                     : QStringLiteral("Facturar un cliente"));
    if (general_) {
        ACPRibbon1->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Último"), false);
        ACPRibbon1->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("A&yuda"), 27, false,
                              QStringLiteral("Ayuda (F1)"));
        ACPRibbon1->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Sa&lir"), 29, false,
                              QStringLiteral("Salir (Ctrl+S)"));
    } else {
        ACPRibbon1->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
        ACPRibbon1->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Último"), false);
        ACPRibbon1->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("&Generar"), 1, false,
                              QStringLiteral("Generar (Ctrl+G)"));
        ACPRibbon1->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("&Cancelar"), 3, false,
                              QStringLiteral("Cancelar (Ctrl+C)"));
        ACPRibbon1->AddButton(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("&Añadir"), 5, false,
                              QStringLiteral("Añadir (Ctrl+D)"));
        ACPRibbon1->AddButton(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("A&yuda"), 27, false,
                              QStringLiteral("Ayuda (F1)"));
        ACPRibbon1->AddButton(QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Sa&lir"), 29, false,
                              QStringLiteral("Salir (Ctrl+S)"));
    }
    ACPRibbon1->Refresh();
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, ACPRibbon1);
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& c) {
        if (c == QLatin1String("&Generar")) generar();
        else if (c == QLatin1String("&Cancelar")) cancelar();
        else if (c == QStringLiteral("&Añadir"))
            nueva_facturacion();
        else if (c == QLatin1String("A&yuda")) AbrirAyuda(objectName());
        else if (c == QLatin1String("Sa&lir")) salir();
    });
}

void frmFacturarAlbaranes::prepara_listas() {
    prepara_lista_albaranes(ui->gridAlbaranesDisponibles, modelo_disponibles_);
    prepara_lista_albaranes(ui->gridAlbaranesSeleccionados, modelo_seleccionados_);
    ui->gridAlbaranesDisponibles->setAccessibleName(ui->Label1->text());
    ui->gridAlbaranesSeleccionados->setAccessibleName(ui->Label2->text());
    modelo_recibos_ = new ModeloTextos(this);
    modelo_recibos_->alinea_derecha({2});
    ui->lvRecibos->setModel(modelo_recibos_);
    muestra_recibos(ui->lvRecibos, modelo_recibos_, {});
}

void frmFacturarAlbaranes::llena_formatos() {
    QComboBox* f = ui->comFormatoImpresion;
    f->clear();
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] WHERE [Fichero] = ? "
                       "ORDER BY [Codigo]"),
        TipoRecordset::Dinamico, {NombreDocumento});
    for (; !rs->Eof(); rs->MoveNext())
        f->addItem(formatea(rs->valor(0)) + QStringLiteral(" - ") + formatea(rs->valor(1)));
    if (f->count() == 0) return;
    f->setCurrentIndex(0);
    if (general_) return;
    const QString favorito = GetSetting(QStringLiteral("Opciones"), QStringLiteral("FavoritoFormatoFacturaVenta"));
    if (favorito.isEmpty()) return;
    for (int i = 0; i < f->count(); ++i)
        if (codigo_de_texto(f->itemText(i)) == a_largo(favorito)) {
            f->setCurrentIndex(i);
            break;
        }
}

bool frmFacturarAlbaranes::carga() {
    cargada_ = true;
    try {
        // Only the two kinds that take delivery notes reach the tables (the logic refuses others).
        if (general_ && NombreDocumento != documentos::FacturasVenta)
            throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(NombreDocumento));
        logica_ = std::make_unique<FacturacionAlbaranes>(NombreDocumento, general_);
        construye_ribbon();
        if (!logica_->tipo().es_factura()) {
            setWindowTitle(QStringLiteral("Generar Notas de Venta con Albaranes"));
            ui->tabFichero->setTabText(3, QStringLiteral("Co&bros"));
        }
        ui->comAplicar->clear();
        ui->comAplicar->addItems({QStringLiteral("Total"), QStringLiteral("Base Imponible")});
        ui->comPortes->clear();
        ui->comPortes->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
        const QString i1 = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoImpuesto1"));
        const QString i2 = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoImpuesto2"));
        ui->Label9->setText(QStringLiteral("Importe ") + (i1.isEmpty() ? QStringLiteral("IVA") : i1) + QStringLiteral(":"));
        ui->Label10->setText(QStringLiteral("Importe ") + (i2.isEmpty() ? QStringLiteral("RE") : i2) + QStringLiteral(":"));
        // Assistive technology reads each amount by the caption beside it.
        const std::pair<QLabel*, QLabel*> rotulos[] = {
            {comision_, ui->Label56},         {suma_disponibles_, ui->Label3},
            {importes_[0], ui->Label6},       {importes_[1], ui->Label7},
            {importes_[2], ui->Label9},       {importes_[3], ui->Label10},
            {importes_[4], ui->etiCampo_15_}, {importes_[5], ui->etiCampo_18_},
            {importes_[6], ui->Label8},       {suma_recibos_, ui->Label12},
            {pendiente_recibos_, ui->Label11}};
        for (const auto& [importe, rotulo] : rotulos) importe->setAccessibleName(rotulo->text());
        cobrado_->setAccessibleName(QStringLiteral("Cobrado"));
        pendiente_->setAccessibleName(QStringLiteral("Pendiente"));
        nombre_moneda_principal_ = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"));
        if (nombre_moneda_principal_.isEmpty()) nombre_moneda_principal_ = QStringLiteral("Euros");
        nombre_moneda_secundaria_ = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria"));
        if (nombre_moneda_secundaria_.isEmpty()) nombre_moneda_secundaria_ = QStringLiteral("Pesetas");
        ui->comOpcionesImpresion->clear();
        ui->comOpcionesImpresion->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar")});
        ui->comOpcionesImpresion->setCurrentIndex(2);
        llena_formatos();
        vacia_listas();
        limpia_formulario();
        habilita_campos(false);
        nuevo_ = modificado_ = false;
    } catch (const std::exception& e) {
        muestra_error(e);
        logica_.reset();
        return false;
    }
    return true;
}

void frmFacturarAlbaranes::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (cargada_) return;
    if (!carga()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void frmFacturarAlbaranes::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    if (CreandoAlta > 0) {
        // Back from a quick creation: the field that asked for it, to be validated again on leaving.
        const CampoTabla* t = def_campo_indice(clase(), CreandoAlta);
        QLineEdit* c = t ? campo(t->campo) : nullptr;
        CreandoAlta = 0;
        if (c && c->isEnabled()) c->setFocus();
        return;
    }
    // Activated from another of the program's windows, the focus goes to the tabs. Coming back
    // from a question, a dialog or another program is not an activation of the window: the focus
    // stays where the user left it. (The focus may have been told before or after this event.)
    QWidget* de = ventana_enfocada_ == this ? ventana_previa_.data() : ventana_enfocada_.data();
    // Once the activation is over: it gives the window's last focused control the focus back.
    if (cargada_ && de && de != this && de->isVisible() && !qobject_cast<QDialog*>(de) && !de->isModal())
        QMetaObject::invokeMethod(this, [this] { ui->tabFichero->setFocus(Qt::OtherFocusReason); },
                                  Qt::QueuedConnection);
}

// --- Fields, lists and amounts -------------------------------------------------------------------

void frmFacturarAlbaranes::habilita_campos(bool activo) {
    // A control enabled already is left alone (the walk enables them at every client); disabling
    // always sets the control's own state.
    const auto pon = [activo](QWidget* w) {
        if (!activo || !w->isEnabled()) w->setEnabled(activo);
    };
    for (QLineEdit* e : lineas_)
        if (e != cobrado_ && e != pendiente_) pon(e);
    pon(observaciones_);
    for (QLabel* l : nombres_) pon(l);
    for (QToolButton* b : busquedas_) pon(b);
    pon(ui->comAplicar);
    pon(ui->comPortes);
    pon(ui->lvRecibos);
}

void frmFacturarAlbaranes::limpia_formulario() {
    cargando_campos_ = true;
    // Only what shows something: the walk clears the window at every client, twice.
    for (QLineEdit* e : lineas_)
        if (!e->text().isEmpty()) e->clear();
    if (!observaciones_->document()->isEmpty()) observaciones_->clear();
    for (QLabel* l : nombres_)
        if (!l->text().isEmpty()) l->clear();
    ui->comAplicar->setCurrentIndex(0);
    ui->comPortes->setCurrentIndex(0);
    modelo_recibos_->quita_filas();
    recibos_.clear();
    for (QLabel* l : {comision_, suma_disponibles_, suma_recibos_, pendiente_recibos_})
        if (!l->text().isEmpty()) l->clear();
    for (QLabel* l : importes_)
        if (!l->text().isEmpty()) l->clear();
    totales_ = {};
    cargando_campos_ = false;
}

void frmFacturarAlbaranes::vacia_listas() {
    disponibles_.clear();
    seleccionados_.clear();
    muestra_listas();
}

void frmFacturarAlbaranes::muestra_listas() {
    // Loading leaves the current row on the last note. The walk's clients mostly have as many notes
    // as the one before: a row current and alone selected already is left so (the selection model
    // would work it out again to find nothing changed).
    auto llena = [](QTableView* g, ModeloAlbaranesPendientes* m) {
        m->muestra();
        const int filas = m->rowCount();
        if (filas == 0) return;
        const QModelIndex ultima = m->index(filas - 1, 0);
        if (const QItemSelectionModel* s = g->selectionModel(); s && s->currentIndex() == ultima) {
            const QItemSelection elegida = s->selection();
            if (elegida.size() == 1 && elegida.front() == QItemSelectionRange(ultima, m->index(filas - 1, m->columnCount() - 1)))
                return;
        }
        g->setCurrentIndex(ultima);
    };
    llena(ui->gridAlbaranesSeleccionados, modelo_seleccionados_);
    // The all-clients window has no list of available notes, nor its buttons and sum.
    if (general_) return;
    llena(ui->gridAlbaranesDisponibles, modelo_disponibles_);
    ui->btnAgregar->setEnabled(!disponibles_.empty());
    ui->btnAgregarTodos->setEnabled(!disponibles_.empty());
    ui->btnQuitar->setEnabled(!seleccionados_.empty());
    ui->btnQuitarTodos->setEnabled(!seleccionados_.empty());
    double suma = 0;
    // The notes' totals in the main currency: a note's own column may be in the other one.
    for (const AlbaranPendiente& a : disponibles_) suma += a.total;
    suma_disponibles_->setText(formatea(suma, estado().MonedaPrincipal));
}

void frmFacturarAlbaranes::calcula_totales() {
    const qint16 m = estado().MonedaPrincipal;
    totales_ = totaliza_seleccion(seleccionados_);
    bool calculados = true;
    if (!seleccionados_.empty() && logica_) {
        // The figures of the invoice these notes make, as the run will write it: its taxes are
        // worked out on its summed bases, which the notes' own totals added up need not give.
        // The walk's notes as it read them, for the client it shows.
        try {
            FacturaDeAlbaranes f = factura(0);
            if (general_ && pendientes_) f.notas = pendientes_->leidas();
            totales_ = logica_->totales_factura(f);
        } catch (const std::exception& e) {
            calculados = false;
            muestra_error(e);
        }
    }
    if (!calculados) {
        // No figure, and no plan, in place of those that cannot be worked out: the run will
        // refuse the invoice as well.
        for (QLabel* l : importes_) l->clear();
        for (QLabel* l : {comision_, suma_recibos_, pendiente_recibos_}) l->clear();
        if (!general_)
            for (QLineEdit* e : {cobrado_, pendiente_}) e->clear();
        modelo_recibos_->quita_filas();
        recibos_.clear();
        return;
    }
    const TotalesSeleccion& t = totales_;
    if (seleccionados_.empty()) {
        for (QLabel* l : importes_) l->clear();
    } else {
        // In the order of `importes_`.
        const std::pair<double, int> valores[] = {{t.suma_neto, m}, {t.base, m},   {t.iva, m},
                                                  {t.re, m},        {t.gastos, m}, {t.portes, m},
                                                  {t.total, formato::TotalDocumento}};
        static_assert(std::size(valores) == std::tuple_size_v<decltype(importes_)>);
        for (std::size_t i = 0; i < importes_.size(); ++i)
            pon_importe(importes_[i], mostrados_[i], valores[i].first, valores[i].second);
    }
    // The collected and pending amounts belong to the one-client window: the all-clients window
    // has neither (the form's two fields stay hidden and empty there).
    if (!general_) {
        pon_texto(cobrado_, formatea(t.cobrado, formato::TotalDocumento, 0, false));
        pon_texto(pendiente_, formatea(t.total - t.cobrado, formato::TotalDocumento, 0, false));
    }
    actualiza_comision();
    planifica_recibos();
}

void frmFacturarAlbaranes::actualiza_comision() {
    const QLabel* sobre = importes_[ui->comAplicar->currentText() == QLatin1String("Total") ? PosicionTotal : PosicionBase];
    const double base = a_doble(sobre->text());
    pon_importe(comision_, mostrados_.back(), base * a_doble(campo(Campo::Comision)->text()) / 100.0,
                estado().MonedaPrincipal);
}

void frmFacturarAlbaranes::pon_importe(QLabel* l, ImporteMostrado& m, double valor, int tipo) {
    const auto bits = std::bit_cast<quint64>(valor);
    const int decimales = decimales_de_formato(tipo);
    if (m.valor == bits && m.tipo == tipo && m.decimales == decimales && l->text() == m.texto) return;
    m = {bits, tipo, decimales, formatea(valor, tipo)};
    l->setText(m.texto);
}

void frmFacturarAlbaranes::planifica_recibos() {
    if (!logica_) return;
    // The walk's window plans its receipts preview when its page is shown, not for every client
    // passed over on the way (the invoice plans its own receipts as it is written).
    if (general_ && ui->tabFichero->currentWidget() != ui->pagRecibos) {
        recibos_al_ver_ = true;
        return;
    }
    recibos_al_ver_ = false;
    const qint16 m = estado().MonedaPrincipal;
    try {
        recibos_ = plan_recibos_albaranes(campo(Campo::FormaPago)->text(), campo(Campo::Fecha)->text(),
                                          campo(Campo::Tercero)->text(), a_importe(totales_.total),
                                          a_importe(totales_.cobrado), logica_->tipo().tabla_recibos());
    } catch (const std::exception& e) {
        muestra_error(e);
        recibos_.clear();
    }
    Importe suma;
    std::vector<QStringList> filas;
    for (const FilaRecibo& f : recibos_) {
        filas.push_back(textos_recibo(f, m));
        suma += f.importe;
    }
    muestra_recibos(ui->lvRecibos, modelo_recibos_, std::move(filas));
    suma_recibos_->setText(formatea(suma, m));
    pendiente_recibos_->setText(formatea(a_importe(totales_.total) - suma, m));
}

void frmFacturarAlbaranes::cambio() {
    if (cargando_campos_ || nuevo_ || modificado_) return;
    modificado_ = true;
    campo_serie()->setEnabled(false);
    campo_contador()->setEnabled(false);
    if (ACPRibbon1 && !general_) {
        ACPRibbon1->ButtonEnable(QStringLiteral("&Cancelar"), true);
        ACPRibbon1->Refresh();
    }
}

void frmFacturarAlbaranes::busca(Campo campo_buscado) {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
        muestra_sin_permiso();
        return;
    }
    QLineEdit* c = campo(campo_buscado);
    QLabel* n = nombre_de_campo(campo_buscado);
    switch (campo_buscado) {
    case Campo::Obra: buscar_codigo(c, n, QStringLiteral("Obras"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), true, {}); break;
    case Campo::Tercero:
        buscar_codigo(c, n, QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("Razon Social"), false,
                      general_ ? QString() : QStringLiteral("Razon Social"));
        break;
    case Campo::Representante: buscar_codigo(c, n, QStringLiteral("Representantes"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), true, {}); break;
    case Campo::FormaPago: buscar_codigo(c, n, QStringLiteral("Formas de Pago"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), true, {}); break;
    default: break;
    }
}

void frmFacturarAlbaranes::copia_comision() {
    // An agent without a record leaves the commission as it was.
    if (campo(Campo::Representante)->text().isEmpty()) return;
    if (auto c = comision_representante(campo(Campo::Representante)->text())) {
        campo(Campo::Comision)->setText(c->first);
        const int i = ui->comAplicar->findText(c->second);
        if (i >= 0) ui->comAplicar->setCurrentIndex(i);
    }
}

void frmFacturarAlbaranes::copia_cliente(const DatosClienteDoc& d) {
    cargando_campos_ = true;
    campo(Campo::RazonSocial)->setText(d.razon_social);
    campo(Campo::Domicilio)->setText(d.domicilio);
    campo(Campo::CodigoPostal)->setText(d.codigo_postal);
    campo(Campo::Poblacion)->setText(d.poblacion);
    campo(Campo::Provincia)->setText(d.provincia);
    campo(Campo::Pais)->setText(d.pais);
    campo(Campo::Telefono)->setText(d.telefono);
    ui->comPortes->setCurrentIndex(d.portes_pagados ? 1 : 0);
    campo(Campo::Representante)->setText(d.representante);
    nombre_de_campo(Campo::Representante)->setText(d.nombre_representante);
    // An agent without a record leaves the commission as it was.
    if (d.comision) campo(Campo::Comision)->setText(*d.comision);
    if (d.aplicar_comision) {
        const int i = ui->comAplicar->findText(*d.aplicar_comision);
        if (i >= 0) ui->comAplicar->setCurrentIndex(i);
    }
    campo(Campo::FormaPago)->setText(d.forma_pago);
    nombre_de_campo(Campo::FormaPago)->setText(d.nombre_forma_pago);
    cargando_campos_ = false;
}

void frmFacturarAlbaranes::sale_de_cliente() {
    QLineEdit* c4 = campo(Campo::Tercero);
    QLabel* nombre_cliente = nombre_de_campo(Campo::Tercero);
    // The walk read the client's record on its own thread just before.
    std::optional<DatosClienteDoc> leidos;
    if (general_ && datos_leidos_ && !c4->text().isEmpty() && datos_leidos_->first == a_largo(c4->text()))
        leidos = std::move(datos_leidos_->second);
    datos_leidos_.reset();
    if (leidos)
        nombre_cliente->setText(leidos->razon_social);
    else
        comprueba_codigo(c4, indice(Campo::Tercero), nombre_cliente, QStringLiteral("Clientes"),
                         QStringLiteral("Razon Social"), true);
    const QString nombre = nombre_cliente->text();
    if (!c4->text().isEmpty() && !nombre.isEmpty() && nombre != NoExiste) {
        const qint32 c = a_largo(c4->text());
        const QString titulo_cliente = QStringLiteral("Cliente ") + c4->text() + QStringLiteral(". ") + nombre;
        const DatosClienteDoc d = leidos ? std::move(*leidos) : datos_cliente_doc(c4->text());
        if (!d.aviso.isEmpty())
            MsgBox(QStringLiteral("AVISO: ") + d.aviso, Botones::Aceptar, Icono::Informacion, titulo_cliente);
        if (d.riesgo_superado)
            MsgBox(QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del cliente: ") + d.riesgo_superado->first +
                       QStringLiteral("\nSaldo actual del cliente: ") + d.riesgo_superado->second,
                   Botones::Aceptar, Icono::Informacion, titulo_cliente);
        copia_cliente(d);
        // Every pending note of the client goes straight into the all-clients invoice; the walk
        // read them on its own thread just before.
        std::vector<AlbaranPendiente> l;
        if (general_ && notas_leidas_ && notas_leidas_->first == c)
            l = std::move(notas_leidas_->second);
        else
            l = albaranes_pendientes(c, general_);
        notas_leidas_.reset();
        for (std::size_t i = 0; i < l.size(); ++i) l[i].fondo_blanco = i % 2 == 0;
        disponibles_.clear();
        seleccionados_.clear();
        (general_ ? seleccionados_ : disponibles_) = std::move(l);
    } else {
        cargando_campos_ = true;
        for (Campo c : {Campo::Representante, Campo::Comision, Campo::FormaPago, Campo::RazonSocial, Campo::Domicilio,
                        Campo::CodigoPostal, Campo::Poblacion, Campo::Provincia, Campo::Pais, Campo::Telefono})
            campo(c)->clear();
        nombre_de_campo(Campo::Representante)->clear();
        nombre_de_campo(Campo::FormaPago)->clear();
        ui->comAplicar->setCurrentIndex(0);
        ui->comPortes->setCurrentIndex(0);
        cargando_campos_ = false;
        disponibles_.clear();
        seleccionados_.clear();
    }
    muestra_listas();
    calcula_totales();
}

void frmFacturarAlbaranes::sale_de_serie() {
    QLineEdit* e = campo_serie();
    if (!e || !logica_ || !nuevo_) return;
    try {
        campo_contador()->setText(ServicioDocumentos::contador_nuevo(base_datos_empresa(), clase(), a_largo(e->text())));
        if (e->text().size() == 1) e->setText(QStringLiteral("0") + e->text());
    } catch (const std::exception& x) {
        muestra_error(x);
    }
}

void frmFacturarAlbaranes::sale_de_contador() {
    QLineEdit* e = campo_contador();
    if (!e || !logica_) return;
    try {
        if (!e->text().isEmpty()) e->setText(formatea(a_largo(e->text()), std::nullopt, 5));
        if (!e->text().isEmpty() && numero_guardado(numero_documento(campo_serie()->text(), e->text()))) {
            nuevo_ = false;
            MsgBox(QStringLiteral("La factura de venta nº ") + campo_serie()->text() + e->text() +
                       QStringLiteral(" ya existe."),
                   Botones::Aceptar, Icono::Informacion, titulo());
            e->setFocus();
        }
    } catch (const std::exception& x) {
        muestra_error(x);
    }
}

QLabel* frmFacturarAlbaranes::nombre_de_campo(Campo c) const {
    const ControlesCampo* f = controles(c);
    return f ? f->nombre : nullptr;
}

CabeceraEnEdicion::Reglas frmFacturarAlbaranes::reglas() const {
    // The all-clients window's work field names a clerk: it moves no client.
    return {.obra_da_cliente = !general_, .provincia_por_codigo_postal = true};
}

void frmFacturarAlbaranes::sale_de_representante() {
    QLineEdit* e = campo(Campo::Representante);
    comprueba_codigo(e, indice(Campo::Representante), nombre_de_campo(Campo::Representante),
                     QStringLiteral("Representantes"), QStringLiteral("Nombre"), true);
    copia_comision();
    actualiza_comision();
}

// --- Moving notes --------------------------------------------------------------------------------

void frmFacturarAlbaranes::mueve(bool agregar, int fila) {
    auto& origen = agregar ? disponibles_ : seleccionados_;
    auto& destino = agregar ? seleccionados_ : disponibles_;
    if (fila < 0 || fila >= static_cast<int>(origen.size())) return;
    destino.push_back(origen[static_cast<std::size_t>(fila)]);
    origen.erase(origen.begin() + fila);
}

void frmFacturarAlbaranes::agregar() {
    mueve(true, ui->gridAlbaranesDisponibles->currentIndex().row());
    muestra_listas();
    calcula_totales();
}

void frmFacturarAlbaranes::quitar() {
    mueve(false, ui->gridAlbaranesSeleccionados->currentIndex().row());
    muestra_listas();
    calcula_totales();
}

void frmFacturarAlbaranes::agregar_todos() {
    while (!disponibles_.empty()) mueve(true, 0);
    muestra_listas();
    calcula_totales();
}

void frmFacturarAlbaranes::quitar_todos() {
    while (!seleccionados_.empty()) mueve(false, 0);
    muestra_listas();
    calcula_totales();
}

// --- Commands ------------------------------------------------------------------------------------

namespace {
// The series of a new invoice when the series field is empty: this year's last two digits.
QString serie_del_anyo(const QDate& dia = hoy()) {
    return QString::number(dia.year()).right(2);
}
}  // namespace

QString frmFacturarAlbaranes::serie_nueva() const {
    const QString serie = campo_serie()->text();
    return serie.isEmpty() ? serie_del_anyo() : serie;
}

void frmFacturarAlbaranes::empieza(const std::optional<std::pair<QString, QString>>& contador) {
    habilita_campos(true);
    const QString serie = serie_nueva();
    vacia_listas();
    limpia_formulario();
    cargando_campos_ = true;
    campo_serie()->setText(serie);
    nuevo_ = true;
    modificado_ = false;
    campo_serie()->setEnabled(true);
    campo_contador()->setEnabled(true);
    campo_contador()->setText(contador && contador->first == serie
                                  ? contador->second
                                  : ServicioDocumentos::contador_nuevo(base_datos_empresa(), clase(), a_largo(serie)));
    campo(Campo::Fecha)->setText(formatea(hoy()));
    nombre_moneda_->setText(estado().MonedaPrincipal == 1 ? nombre_moneda_secundaria_ : nombre_moneda_principal_);
    ui->comAplicar->setCurrentIndex(0);
    ui->comPortes->setCurrentIndex(0);
    cargando_campos_ = false;
    ui->tabFichero->setCurrentIndex(0);
    if (ACPRibbon1 && !general_) {
        ACPRibbon1->ButtonEnable(QStringLiteral("&Cancelar"), true);
        ACPRibbon1->Refresh();
    }
    campo_serie()->setFocus();
}

void frmFacturarAlbaranes::nueva_facturacion() {
    if (nuevo_ || !logica_) return;
    if (!general_ && !permitido()) return;
    modificado_ = false;
    try {
        empieza();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

FacturaDeAlbaranes frmFacturarAlbaranes::factura(qint32 numero) const {
    FacturaDeAlbaranes f;
    Documento& d = f.documento;
    d = Documento(clase());
    d.numero = numero;
    const std::span<const CampoTabla> tabla = campos_documento(clase());
    for (std::size_t i = 0; i < tabla.size(); ++i) {
        const CampoTabla& t = tabla[i];
        if (t.campo == Campo::Observaciones) {
            fija_texto_campo(d, t.campo, observaciones_->toPlainText());
            continue;
        }
        // The controls were placed by the invoices' table: the same row, unless the kind's differs.
        // The table has one row a field: its row converts the text, as fija_texto_campo would.
        const ControlesCampo* c = i < controles_.size() && controles_[i].campo == t.campo ? &controles_[i] : controles(t.campo);
        if (c && c->linea) d.fija(t.campo, convierte_campo(c->linea->text(), t.conversion));
    }
    d.aplicar_comision = ui->comAplicar->currentText();
    d.portes_debidos = ui->comPortes->currentIndex() == 0;
    f.realizado_por = realizado_por_->text();
    for (const AlbaranPendiente& a : seleccionados_) f.albaranes.push_back(a.numero);
    f.totales = totales_;
    return f;
}

void frmFacturarAlbaranes::muestra_numero_tomado(const ResultadoDocumento& r) {
    MsgBox(r.texto, Botones::Aceptar, Icono::Informacion, titulo());
    campo_contador()->setText(contador_de(r.siguiente));
    campo_serie()->setFocus();
}

void frmFacturarAlbaranes::anuncia_e_imprime(qint32 numero, const QString& texto_numero, qint32 copias,
                                             bool& sin_impresora) {
    const QString anuncio = QStringLiteral("Factura nº ") + texto_numero + QStringLiteral(" creada correctamente.");
    const QString opcion = ui->comOpcionesImpresion->currentText();
    bool imprimir = false;
    if (opcion == QLatin1String("Si")) {
        MsgBox(anuncio, Botones::Aceptar, Icono::Informacion, titulo());
        imprimir = true;
    } else if (opcion == QLatin1String("No")) {
        MsgBox(anuncio, Botones::Aceptar, Icono::Informacion, titulo());
    } else if (opcion == QLatin1String("Preguntar")) {
        imprimir = MsgBox(anuncio + QStringLiteral("\n¿Desea imprimirla ahora?"), Botones::SiNo, Icono::Pregunta,
                          titulo()) == Respuesta::Si;
    }
    const QString formato = ui->comFormatoImpresion->currentText();
    if (!imprimir || formato.isEmpty() || sin_impresora) return;
    try {
        for (qint32 i = 0; i < copias; ++i) imprime_documento_formato(codigo_de_texto(formato), numero, false);
    } catch (const std::exception& e) {
        // Told once for the run; the documents are stored.
        sin_impresora = true;
        muestra_error(e);
    }
}

void frmFacturarAlbaranes::termina(bool inhabilita) {
    vacia_listas();
    limpia_formulario();
    if (inhabilita) habilita_campos(false);
    nuevo_ = modificado_ = false;
}

bool frmFacturarAlbaranes::generar() {
    // The all-clients window can start an invoice without the right: it is checked here.
    if (general_ && logica_ && !ocupado_ && !derecho_facturar()) return false;
    const bool hecho = escribe();
    if (paro_pedido_) cancelar_proceso();
    return hecho;
}

bool frmFacturarAlbaranes::escribe(std::optional<Siguiente>* siguiente) {
    if (!logica_ || ocupado_) return false;
    if (!nuevo_ && !modificado_) return false;
    if (nuevo_) {
        // Series and counter are both told by the number's caption.
        if (campo_obligatorio(campo_serie(), rotulo_numero_, titulo())) return false;
        if (campo_obligatorio(campo_contador(), rotulo_numero_, titulo())) return false;
    }
    for (Campo c : {Campo::Fecha, Campo::Tercero})
        if (campo_obligatorio(campo(c), etiqueta(c), titulo())) return false;
    if (!nuevo_) {
        MsgBox(QStringLiteral("Imposible modificar una factura."), Botones::Aceptar, Icono::Informacion, titulo());
        return false;
    }
    const QString serie = campo_serie()->text(), contador = campo_contador()->text();
    const qint32 numero = numero_documento(serie, contador);
    // The walk reads the clock once a step: for the next series, the date's check and the next
    // client's date.
    const QDate dia = general_ ? hoy() : QDate();
    bool sin_impresora = false;
    ocupado_ = true;
    struct Libera {
        bool& b;
        ~Libera() { b = false; }
    } libera{ocupado_};
    try {
        FacturacionAlbaranes::Resultado r;
        qint32 copias = 0;
        FacturaDeAlbaranes f = factura(numero);
        f.hoy = dia;
        if (general_) {
            // The all-clients window writes on the walk's thread, on its own connection, and
            // reads there the next client too: the window stays alive, and «Cancelar Proceso» (or
            // Escape) pressed meanwhile ends the walk once this invoice has landed whole.
            enum class Paso { Escrita, Tomado, Vacia, Retencion } paso = Paso::Escrita;
            const bool vacia = seleccionados_.empty(), retencion = totales_.retencion_distinta;
            const ClaseDocumento& c = clase();
            // The written invoice empties the window: the next one starts with this year's series.
            serie_siguiente_ = siguiente ? serie_del_anyo(dia) : QString();
            const bool seguir = en_paseo([&](Avance& avance) {
                avance.fija_texto(QStringLiteral("Facturando el cliente %1").arg(f.documento.tercero));
                // An invoice to write has its number checked by the save, inside its transaction;
                // one that will not be written is checked here, the number's refusal coming first.
                if ((vacia || retencion) && ServicioDocumentos::rechaza_numero(base_datos_empresa(), c, numero))
                    paso = Paso::Tomado;
                else if (vacia)
                    paso = Paso::Vacia;
                else if (retencion)
                    paso = Paso::Retencion;
                if (paso != Paso::Escrita) return;
                // The walk read the notes already: the invoice's total is made from them.
                if (pendientes_) f.notas = pendientes_->en_mano();
                const qint64 miradas = pendientes_ ? pendientes_->miradas() : 0;
                // Kept again only once this invoice has landed.
                std::optional<ContadorPaseo> contador = std::exchange(contador_paseo_, std::nullopt);
                r = logica_->genera_factura(f);
                // A number taken is told before any other refusal of the save.
                if (r.estado == ResultadoDocumento::Estado::NumeroExiste ||
                    (r.estado != ResultadoDocumento::Estado::Hecho &&
                     ServicioDocumentos::rechaza_numero(base_datos_empresa(), c, numero))) {
                    paso = Paso::Tomado;
                    return;
                }
                bool version_vista = false;
                if (r.estado == ResultadoDocumento::Estado::Hecho) {
                    // The invoice looked at the file's version within its transaction: that look
                    // serves the rest of this step.
                    std::optional<qint64> version;
                    if (pendientes_) {
                        pendientes_->facturadas(f.documento.tercero, f.albaranes);
                        if (pendientes_->miradas() != miradas) version = pendientes_->version_vista();
                    }
                    version_vista = version.has_value();
                    if (contador && version == contador->version && numero / 100000 == contador->serie) {
                        contador->maximo = std::max(contador->maximo, numero % 100000);
                        contador_paseo_ = contador;
                    }
                    const ClientesPaseo::Cliente* leido =
                        clientes_paseo_ ? clientes_paseo_->cliente(f.documento.tercero, version) : nullptr;
                    copias = leido ? leido->copias : copias_cliente(f.documento.tercero);
                }
                if (siguiente && !avance.cancelada()) *siguiente = lee_siguiente(std::nullopt, version_vista);
            }, true);
            if (!seguir) paro_pedido_ = true;
            if (paso == Paso::Tomado) {
                muestra_numero_tomado(ServicioDocumentos::numero_tomado(base_datos_empresa(), clase(), numero));
                return false;
            }
            if (paso == Paso::Vacia) {
                MsgBox(QStringLiteral("No hay ningún albarán seleccionado para facturar."), Botones::Aceptar,
                       Icono::Informacion, titulo());
                return false;
            }
            if (paso == Paso::Retencion) {
                MsgBox(texto_retencion_distinta(), Botones::Aceptar, Icono::Informacion, titulo());
                return false;
            }
        } else if (numero_guardado(numero)) {
            muestra_numero_tomado(ServicioDocumentos::numero_tomado(base_datos_empresa(), clase(), numero));
            return false;
        } else if (seleccionados_.empty()) {
            MsgBox(QStringLiteral("No hay ningún albarán seleccionado para facturar."), Botones::Aceptar,
                   Icono::Informacion, titulo());
            return false;
        } else if (totales_.retencion_distinta) {
            MsgBox(texto_retencion_distinta(), Botones::Aceptar, Icono::Informacion, titulo());
            return false;
        }
        const bool por_articulo = !general_ && ui->chkArticulo->isChecked();
        if (por_articulo) {
            // One document per article may be many: they are made off the interface, on the
            // run's own connection, and «Cancelar» (or Escape) between two of them undoes the run.
            OpcionesEjecucion o;
            o.escribe = true;
            ejecuta_en_fondo(this, [&](Avance& avance) { r = logica_->genera_por_articulo(f, &avance); }, o);
            if (r.detenida) {
                MsgBox(mensaje_cancelado(QStringLiteral("No se ha generado ningún documento.")), Botones::Aceptar,
                       Icono::Informacion, titulo());
                return false;
            }
        } else if (!general_) {
            r = logica_->genera_factura(f);
            if (r.estado == ResultadoDocumento::Estado::Hecho)
                copias = copias_cliente(f.documento.tercero);
        }
        if (r.estado != ResultadoDocumento::Estado::Hecho) {
            // Taken meanwhile: the service's refusal offers the next number.
            if (r.estado == ResultadoDocumento::Estado::NumeroExiste)
                muestra_numero_tomado(ServicioDocumentos::numero_tomado(base_datos_empresa(), clase(), numero));
            else
                MsgBox(r.rechazo, Botones::Aceptar, Icono::Informacion, titulo());
            return false;
        }
        // Stored: from here on only the announcement, the printing, the window back to idle and
        // the log. The announcement comes with the written invoice still shown.
        if (general_ && paseo_en_curso_) paseo_facturados_.insert(f.documento.tercero);
        if (copias <= 0) copias = 1;
        if (por_articulo) {
            for (qint32 n : r.documentos) anuncia_e_imprime(n, QString::number(n), copias, sin_impresora);
        } else {
            anuncia_e_imprime(numero, serie + separador_numero_->text() + contador, copias, sin_impresora);
        }
        // The walk goes on to the client it read: nothing is painted before that client's invoice
        // opens the fields again.
        const bool sigue = siguiente && siguiente->has_value() && (*siguiente)->cliente && !paro_pedido_;
        // One reading of the clock serves the going over to the next client.
        dia_directo_ = dia.isValid() ? dia : hoy();
        directo_ = sigue && paso_directo(**siguiente);
        if (directo_) nuevo_ = modificado_ = false;
        else termina(!sigue);
        if (ACPRibbon1 && !general_) {
            for (const char* b : {"&Añadir", "A&yuda", "Sa&lir"}) ACPRibbon1->ButtonEnable(QString::fromUtf8(b), true);
            ACPRibbon1->Refresh();
        }
        try {
            logica_->escribe_log(QStringLiteral("CREACION"), numero);
        } catch (const std::exception& e) {
            // The error is told over the emptied window, as ever.
            if (directo_) {
                directo_ = false;
                termina(false);
            }
            muestra_error(e);
        }
        return true;
    } catch (const std::exception& e) {
        // Nothing was written: the invoice stays on screen as the user left it.
        muestra_error(e);
        return false;
    }
}

void frmFacturarAlbaranes::cancelar() {
    if (nuevo_) {
        termina();
        if (ACPRibbon1 && !general_) {
            for (const char* b : {"&Añadir", "A&yuda", "Sa&lir"}) ACPRibbon1->ButtonEnable(QString::fromUtf8(b), true);
            ACPRibbon1->Refresh();
        }
    }
    modificado_ = false;
}

void frmFacturarAlbaranes::salir() {
    close();
}

void frmFacturarAlbaranes::closeEvent(QCloseEvent* e) {
    // Every way of closing asks while an invoice is in progress; a Yes that wrote nothing keeps
    // the window and what was typed.
    if (nuevo_ && logica_ &&
        VentanaRegistro::pregunta_guardar_cambios(
            QStringLiteral("La ") + logica_->tipo().singular() +
                QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
            titulo(), [this] { return generar(); }, {})) {
        e->ignore();
        return;
    }
    nuevo_ = modificado_ = false;
    QWidget::closeEvent(e);
}

void frmFacturarAlbaranes::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_G) {
        generar();
        return;
    }
    if (ctrl && e->key() == Qt::Key_D) {
        nueva_facturacion();
        return;
    }
    if (ctrl && e->key() == Qt::Key_S) {
        salir();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // While the walk shows a client, Escape is its «Cancelar Proceso».
        if (general_ && ui->btnCancelar->isEnabled()) {
            cancelar_proceso();
            return;
        }
        QWidget* f = focusWidget();
        if (f == campo_contador() || (f == campo(Campo::Fecha) && !nuevo_)) cancelar();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmFacturarAlbaranes::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        // A message box or another window taking the focus is not the user leaving the field.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return false;
        // Nor is a run that disables the fields while it writes (the focus hops from field to
        // field): their leave code would read the file and ask questions in mid-write.
        if (ocupado_) return false;
        if (cargando_campos_) return QWidget::eventFilter(objeto, evento);
        // Nor is a field being disabled, which the focus leaves as it goes (the series' leave
        // code would fill the emptied counter again).
        if (const auto* w = qobject_cast<QWidget*>(objeto); w && !w->isEnabled()) return QWidget::eventFilter(objeto, evento);
        if (objeto == serie_) sale_de_serie();
        else if (objeto == contador_) sale_de_contador();
        else
            for (const ControlesCampo& f : controles_)
                if (f.linea == objeto) {
                    tarnex::sale_de_campo(*this, f.campo);
                    break;
                }
    } else if (evento->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(objeto))
            QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const int key = k->key();
        if (key == Qt::Key_F4) {
            for (Campo c : {Campo::Obra, Campo::Tercero, Campo::Representante, Campo::FormaPago})
                if (campo(c) == objeto) busca(c);
            return false;
        }
        const bool propia = (k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
                                Qt::ControlModifier &&
                            (key == Qt::Key_G || key == Qt::Key_D || key == Qt::Key_S);
        // Enter moves on, also in the observations; other Ctrl keys (copy, paste) stay the field's.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || propia) {
            keyPressEvent(k);
            return true;
        }
        // Codes take digits only; the commission a decimal number.
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint()) {
            for (QLineEdit* c : {campo_contador(), campo(Campo::Obra), campo(Campo::Tercero), campo(Campo::Representante),
                                 campo(Campo::FormaPago), campo_serie()})
                if (c == objeto && !t.at(0).isDigit()) return true;
            QLineEdit* comision = campo(Campo::Comision);
            if (comision == objeto && !t.at(0).isDigit() && t != QLatin1String(",") && t != QLatin1String("-")) {
                if (t == QLatin1String(".")) {
                    comision->insert(QStringLiteral(","));
                }
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- The walk over all clients -------------------------------------------------------------------

void frmFacturarAlbaranes::botones_paseo(bool mostrando) {
    ui->btnIniciar->setEnabled(!mostrando);
    ui->btnCancelar->setEnabled(mostrando);
    ui->btnFacturar->setEnabled(mostrando);
    ui->btnNoFacturar->setEnabled(mostrando);
}

bool frmFacturarAlbaranes::paso_directo(const Siguiente& s) const {
    if (!general_ || !s.cliente || !s.datos || !s.datos->aviso.isEmpty() || s.datos->riesgo_superado) return false;
    // The series field is emptied after an invoice: the next starts with this year's.
    if (!s.contador || s.contador->first != QString::number(dia_directo_.year()).right(2)) return false;
    if (ui->tabFichero->currentIndex() != 0) return false;
    QWidget* foco = focusWidget();
    for (const QLineEdit* e : lineas_)
        if (e == foco && e != serie_) return false;
    return true;
}

void frmFacturarAlbaranes::pasa_a_cliente(qint32 c, Siguiente s) {
    const DatosClienteDoc& d = *s.datos;
    habilita_campos(true);
    cargando_campos_ = true;
    // Each field once: its new value, or emptied when the new invoice leaves it empty.
    const QString fecha = formatea(dia_directo_), tercero = QString::number(c);
    // An agent without a record leaves the commission as the emptied window had it (the last
    // row then names no field).
    const std::pair<QLineEdit*, const QString*> valores[] = {
        {campo_serie(), &s.contador->first},
        {campo_contador(), &s.contador->second},
        {campo(Campo::Fecha), &fecha},
        {campo(Campo::Tercero), &tercero},
        {campo(Campo::RazonSocial), &d.razon_social},
        {campo(Campo::Domicilio), &d.domicilio},
        {campo(Campo::CodigoPostal), &d.codigo_postal},
        {campo(Campo::Poblacion), &d.poblacion},
        {campo(Campo::Provincia), &d.provincia},
        {campo(Campo::Pais), &d.pais},
        {campo(Campo::Telefono), &d.telefono},
        {campo(Campo::Representante), &d.representante},
        {campo(Campo::FormaPago), &d.forma_pago},
        {d.comision ? campo(Campo::Comision) : nullptr, d.comision ? &*d.comision : nullptr}};
    for (QLineEdit* e : lineas_) {
        // The collected and pending amounts come with the totals below.
        if (e == cobrado_ || e == pendiente_) continue;
        const auto v = std::ranges::find(valores, e, &std::pair<QLineEdit*, const QString*>::first);
        if (v != std::end(valores)) pon_texto(e, *v->second);
        else if (!e->text().isEmpty()) e->clear();
    }
    if (!observaciones_->document()->isEmpty()) observaciones_->clear();
    const std::pair<QLabel*, const QString&> nombres[] = {
        {nombre_de_campo(Campo::Tercero), d.razon_social},
        {nombre_de_campo(Campo::Representante), d.nombre_representante},
        {nombre_de_campo(Campo::FormaPago), d.nombre_forma_pago},
        {nombre_moneda_, estado().MonedaPrincipal == 1 ? nombre_moneda_secundaria_ : nombre_moneda_principal_}};
    for (QLabel* l : nombres_) {
        const auto n = std::ranges::find(nombres, l, &std::pair<QLabel*, const QString&>::first);
        if (n != std::end(nombres)) l->setText(n->second);
        else if (!l->text().isEmpty()) l->clear();
    }
    const int aplicar = d.aplicar_comision ? ui->comAplicar->findText(*d.aplicar_comision) : -1;
    ui->comAplicar->setCurrentIndex(aplicar >= 0 ? aplicar : 0);
    ui->comPortes->setCurrentIndex(d.portes_pagados ? 1 : 0);
    // The receipts preview waits for its page: between clients it is mostly empty already.
    if (modelo_recibos_->rowCount() > 0) modelo_recibos_->quita_filas();
    recibos_.clear();
    // The totals below fill the rest; the receipts' sums wait for their page.
    for (QLabel* l : {suma_disponibles_, suma_recibos_, pendiente_recibos_})
        if (!l->text().isEmpty()) l->clear();
    totales_ = {};
    nuevo_ = true;
    modificado_ = false;
    campo_serie()->setEnabled(true);
    campo_contador()->setEnabled(true);
    cargando_campos_ = false;
    campo_serie()->setFocus();
    for (std::size_t i = 0; i < s.notas.size(); ++i) s.notas[i].fondo_blanco = i % 2 == 0;
    disponibles_.clear();
    // The notes shown until now were made on the walk's thread: its next step frees them.
    notas_soltar_ = std::exchange(seleccionados_, std::move(s.notas));
    muestra_listas();
    calcula_totales();
}

void frmFacturarAlbaranes::muestra_cliente(qint32 c, Siguiente s) {
    botones_paseo(true);
    if (directo_) {
        directo_ = false;
        pasa_a_cliente(c, std::move(s));
        return;
    }
    if (!nuevo_) empieza(s.contador);
    // The window repaints before the client is loaded; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    campo(Campo::Tercero)->setText(QString::number(c));
    notas_leidas_.emplace(c, std::move(s.notas));
    if (s.datos) datos_leidos_.emplace(c, std::move(*s.datos));
    tarnex::sale_de_campo(*this, Campo::Tercero);
    notas_leidas_.reset();
    datos_leidos_.reset();
}

struct frmFacturarAlbaranes::PasoEnCurso {
    Avance& avance;
    FiltroPaso& filtro;
    QWidget* parar;
    std::unique_ptr<frmProgreso> panel;
    std::vector<QPointer<QWidget>> desactivados;
};

bool frmFacturarAlbaranes::en_paseo(const std::function<void(Avance&)>& trabajo, bool escribe) {
    if (!hilo_paseo_) hilo_paseo_ = std::make_unique<HiloPaseo>();
    // Meanwhile «Cancelar Proceso» only asks for the stop: the walk's thread is in use.
    const bool ocupado = ocupado_;
    ocupado_ = true;
    struct Restaura {
        bool& b;
        bool v;
        ~Restaura() { b = v; }
    } restaura{ocupado_, ocupado};

    Avance avance;
    avance.fija_total(paseo_clientes_);
    avance.fija_hecho(static_cast<qint64>(paseo_facturados_.size()));
    QPushButton* parar = ui->btnCancelar;
    const bool parar_activo = parar->isEnabled();
    parar->setEnabled(true);
    FiltroPaso filtro(this, parar, avance);
    qApp->installEventFilter(&filtro);
    // Most steps take a few milliseconds: the panel and the disabled controls come only for one
    // that is felt, so that the window does not flicker at every client. The timer and the stop
    // button's connection serve every step of the walk; they reach this one through `paso_`.
    PasoEnCurso paso{avance, filtro, parar, {}, {}};
    if (!refresco_paso_) {
        refresco_paso_ = new QTimer(this);
        connect(refresco_paso_, &QTimer::timeout, this, [this] {
            if (paso_) refresca_paso(*paso_);
        });
        connect(parar, &QPushButton::clicked, this, [this] {
            if (paso_) paso_->avance.cancela();
        });
    }
    // The step (if any) this one runs inside gets the timer back as it had it.
    struct Vuelta {
        frmFacturarAlbaranes& w;
        PasoEnCurso* anterior;
        bool activo;
        int intervalo;
        ~Vuelta() {
            w.refresco_paso_->stop();
            w.paso_ = anterior;
            if (activo) w.refresco_paso_->start(intervalo);
        }
    } vuelta{*this, std::exchange(paso_, &paso), refresco_paso_->isActive(), refresco_paso_->interval()};
    refresco_paso_->start(150);
    std::unique_ptr<frmProgreso>& panel = paso.panel;

    if (escribe) marca_escritura_fondo(true);
    // The end of the step is a flag and one wake-up of this thread's event loop: no event posted
    // for it, and no second wake-up for a nested loop's quit.
    std::atomic<bool> acabado{false};
    QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance();
    // The previous client's notes were made on the walk's thread: they are freed there, after
    // the step.
    hilo_paseo_->lanza(
        [&trabajo, &avance, soltar = std::exchange(notas_soltar_, {})] {
            avisa_vigia_ejecucion();
            trabajo(avance);
        },
        [&acabado, despachador] {
            acabado.store(true, std::memory_order_release);
            // The flag may be gone from here on: only the dispatcher, which outlives the walk.
            despachador->wakeUp();
        });
    while (!acabado.load(std::memory_order_acquire))
        despachador->processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec);
    std::exception_ptr fallo;
    try {
        hilo_paseo_->espera();
    } catch (...) {
        fallo = std::current_exception();
    }
    if (escribe) marca_escritura_fondo(false);
    refresco_paso_->stop();
    qApp->removeEventFilter(&filtro);
    for (auto& w : paso.desactivados)
        if (w) w->setEnabled(true);
    parar->setEnabled(parar_activo);
    if (panel) {
        panel.reset();
        activateWindow();
    }
    if (fallo) std::rethrow_exception(fallo);
    return !avance.cancelada();
}

void frmFacturarAlbaranes::refresca_paso(PasoEnCurso& paso) {
    if (!paso.panel) {
        paso.panel = std::make_unique<frmProgreso>(this, titulo(), paso.avance.texto(), paso.avance);
        paso.panel->setWindowModality(Qt::NonModal);
        paso.filtro.fija_panel(paso.panel.get());
        paso.panel->show();
        desactiva_salvo(this, paso.parar, paso.desactivados);
        refresco_paso_->setInterval(50);
    }
    paso.panel->refresca();
}

frmFacturarAlbaranes::Siguiente frmFacturarAlbaranes::lee_siguiente(std::optional<qint32> por_encima,
                                                                    bool version_vista) {
    // Only on the walk's thread.
    Siguiente s;
    if (!pendientes_) pendientes_ = std::make_unique<PendientesPaseo>();
    if (!clientes_paseo_) clientes_paseo_ = std::make_unique<ClientesPaseo>();
    // One look at the file's version for the whole step, unless the step's invoice made it.
    const qint64 version = version_vista ? pendientes_->version_vista() : pendientes_->mira_version();
    s.cliente = pendientes_->cliente(por_encima, false);
    if (!s.cliente) return s;
    s.notas = pendientes_->notas(*s.cliente, false);
    // The risk warning needs the balance of the moment: with it, the client is read when shown.
    if (!estado().AvisoRiesgo)
        if (const ClientesPaseo::Cliente* c = clientes_paseo_->cliente(*s.cliente, version)) s.datos = c->datos;
    // Read here on the walk's connection rather than on the interface's after this step's write.
    if (!serie_siguiente_.isEmpty()) {
        const qint32 serie = a_largo(serie_siguiente_);
        const auto cinco = [](qint32 n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); };
        const ContadorPaseo* c = contador_paseo_ ? &*contador_paseo_ : nullptr;
        if (c && c->serie == serie && c->version == version && c->maximo + 1 < 99999) {
            s.contador.emplace(serie_siguiente_, cinco(c->maximo + 1));
        } else {
            contador_paseo_.reset();
            QString siguiente = ServicioDocumentos::contador_nuevo(base_datos_empresa(), clase(), serie);
            bool ok = false;
            const qint32 n = siguiente.toInt(&ok);
            // Series 99 numbers plainly, by the table's last number: not kept.
            if (serie != 99 && serie > 0 && ok && n >= 1 && n <= 99999 && siguiente == cinco(n))
                contador_paseo_ = ContadorPaseo{serie, n - 1, version};
            s.contador.emplace(serie_siguiente_, std::move(siguiente));
        }
    }
    return s;
}

void frmFacturarAlbaranes::muestra_siguiente(Siguiente s) {
    if (!s.cliente) {
        acaba_paseo();
        MsgBox(QStringLiteral("Proceso terminado."), Botones::Aceptar, Icono::Informacion, titulo());
        return;
    }
    muestra_cliente(*s.cliente, std::move(s));
}

void frmFacturarAlbaranes::siguiente_cliente(std::optional<qint32> por_encima) {
    try {
        Siguiente s;
        serie_siguiente_ = nuevo_ ? QString() : serie_nueva();
        const bool seguir = en_paseo([&](Avance& avance) {
            avance.fija_texto(QStringLiteral("Buscando el siguiente cliente con albaranes pendientes"));
            s = lee_siguiente(por_encima);
        }, false);
        if (!seguir || paro_pedido_) {
            cancelar_proceso();
            return;
        }
        muestra_siguiente(std::move(s));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFacturarAlbaranes::iniciar() {
    if (!logica_) return;
    // A walk dated after today is refused before its first client, not at every «Facturar».
    if (const QDate f = a_fecha(campo(Campo::Fecha)->text()); f.isValid() && f > hoy()) {
        MsgBox(texto_fecha_futura_facturacion(f), Botones::Aceptar, Icono::Informacion, titulo());
        return;
    }
    botones_paseo(false);
    try {
        // A walk started again from its first client (Skip with no client shown) keeps its count.
        const bool nuevo_paseo = !paseo_en_curso_;
        Siguiente s;
        qint64 clientes = 0;
        // The pending notes of every client read afresh for a new walk.
        if (nuevo_paseo) {
            pendientes_.reset();
            clientes_paseo_.reset();
            contador_paseo_.reset();
        }
        serie_siguiente_ = nuevo_ ? QString() : serie_nueva();
        const bool seguir = en_paseo([&](Avance& avance) {
            avance.fija_texto(QStringLiteral("Buscando los albaranes pendientes de facturar"));
            s = lee_siguiente(std::nullopt);
            clientes = pendientes_->clientes(false);
        }, false);
        if (!seguir || paro_pedido_) {
            // Stopped while the notes were read: nothing was shown, nothing written.
            if (nuevo_paseo) acaba_paseo();
            else cancelar_proceso();
            return;
        }
        if (!s.cliente) {
            if (nuevo_paseo) acaba_paseo();
            MsgBox(QStringLiteral("No hay ningún albarán pendiente de facturar."), Botones::Aceptar, Icono::Informacion,
                   titulo());
            return;
        }
        if (nuevo_paseo) {
            paseo_en_curso_ = true;
            paseo_clientes_ = clientes;
            paseo_facturados_.clear();
        }
        muestra_cliente(*s.cliente, std::move(s));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFacturarAlbaranes::acaba_paseo() {
    // The walk's thread and its connection end with it; what the walk read goes first, on the
    // thread that made it.
    if (hilo_paseo_ && (pendientes_ || clientes_paseo_))
        hilo_paseo_->ejecuta([this] {
            pendientes_.reset();
            clientes_paseo_.reset();
        });
    hilo_paseo_.reset();
    pendientes_.reset();
    clientes_paseo_.reset();
    contador_paseo_.reset();
    paseo_en_curso_ = false;
    paseo_clientes_ = 0;
    paseo_facturados_.clear();
    derecho_paseo_.clear();
    paro_pedido_ = false;
}

bool frmFacturarAlbaranes::derecho_facturar() {
    // Granted once in a walk, it holds to the walk's end for that user: the users file is not
    // opened again for every client.
    const QString& usuario = estado().UsuarioActual;
    if (paseo_en_curso_ && !derecho_paseo_.isEmpty() && derecho_paseo_ == usuario) return true;
    if (!permitido()) return false;
    derecho_paseo_ = paseo_en_curso_ ? usuario : QString();
    return true;
}

void frmFacturarAlbaranes::facturar() {
    if (!logica_ || ocupado_) return;
    if (!derecho_facturar()) return;
    std::optional<Siguiente> s;
    escribe(&s);
    if (paro_pedido_) {
        // Stopped while the invoice was being written: it stands whole, and the walk ends here.
        cancelar_proceso();
        return;
    }
    cancelar();
    // The invoice's step read the next client already; a check that stopped it did not.
    if (!s || !s->cliente) botones_paseo(false);
    if (s) muestra_siguiente(std::move(*s));
    else siguiente_cliente(std::nullopt);
}

void frmFacturarAlbaranes::no_facturar() {
    if (!logica_) return;
    const QString texto = campo(Campo::Tercero)->text();
    bool numero = false;
    const qint32 actual = texto.toInt(&numero);
    // With no client shown the walk starts again from the first.
    if (texto.isEmpty() || !numero) {
        cancelar();
        iniciar();
        return;
    }
    // The skipped client's invoice goes: the next client starts an invoice of its own.
    cancelar();
    botones_paseo(false);
    siguiente_cliente(actual);
}

void frmFacturarAlbaranes::cancelar_proceso() {
    // Pressed while the walk's invoice is being written: the walk ends once it has landed.
    if (ocupado_) {
        paro_pedido_ = true;
        return;
    }
    const bool en_curso = paseo_en_curso_;
    const qint64 facturados = static_cast<qint64>(paseo_facturados_.size());
    // Clients that got pending notes during the walk and were invoiced count among them.
    const qint64 clientes = std::max(paseo_clientes_, facturados);
    acaba_paseo();
    cancelar();
    botones_paseo(false);
    if (en_curso)
        MsgBox(mensaje_cancelado(QStringLiteral("Facturados %1 de %2 clientes.")
                                     .arg(formatea(static_cast<double>(facturados)),
                                          formatea(static_cast<double>(clientes)))),
               Botones::Aceptar, Icono::Informacion, titulo());
}

void registra_ventanas_facturacion_albaranes() {
    registra_ventana(QStringLiteral("frmFacturarCliente"), [] { return new frmFacturarCliente; });
    registra_ventana(QStringLiteral("frmFacturarTodo"), [] { return new frmFacturarTodo; });
}

}  // namespace tarnex
