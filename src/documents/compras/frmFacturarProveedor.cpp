#include "documents/compras/frmFacturarProveedor.h"

#include "ui_frmFacturarProveedor.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/TotalesDocumento.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/compras/ListasCompras.h"
#include "documents/compras/VentanaCompras.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/ventana/VentanaRegistro.h"
#include "core/platform/modImagenesAyuda.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnex {

namespace {

const QString Opciones = QStringLiteral("Opciones");

const ClaseDocumento& facturas() {
    return ServicioDocumentos::clase(documentos::FacturasCompra);
}

QString contador_nuevo(const QString& serie) {
    return ServicioDocumentos::contador_nuevo(base_datos_empresa(), facturas(), a_largo(serie));
}
const QString Sustantivo = QStringLiteral("Factura de Compra");
// The form's fields, numbered as the purchase field table numbers them.
constexpr int Serie = IndiceSerie, Contador = IndiceContador;
int Fecha() { return indice_compras(Campo::Fecha); }
int SuFactura() { return indice_compras(Campo::SuNumero); }
int Proveedor() { return indice_compras(Campo::Tercero); }
int FormaPago() { return indice_compras(Campo::FormaPago); }
int Transportista() { return indice_compras(Campo::Transportista); }

QString relleno(const QString& texto, int digitos) {
    return QStringLiteral("%1").arg(a_largo(texto), digitos, 10, QLatin1Char('0'));
}

}  // namespace

frmFacturarProveedor::frmFacturarProveedor(QWidget* padre)
    : QWidget(padre), ui_(std::make_unique<Ui::frmFacturarProveedor>()) {
    ui_->setupUi(this);
    restaura_nombres_indexados(this);
    setAttribute(Qt::WA_DeleteOnClose);
    bdCampo_ = controles_indexados<QLineEdit>(this, QStringLiteral("bdCampo"));
    etiCampo_ = controles_indexados<QLabel>(this, QStringLiteral("etiCampo"));
    etiNombre_ = controles_indexados<QLabel>(this, QStringLiteral("etiNombre"));
    etiImportes_ = controles_indexados<QLabel>(this, QStringLiteral("etiImportes"));
    btnBuscar_ = controles_indexados<QToolButton>(this, QStringLiteral("btnBuscar"));
    observaciones_ = findChild<QPlainTextEdit*>(def_campo(facturas(), Campo::Observaciones)->control);
    disponibles_ = ui_->gridAlbaranesDisponibles;
    seleccionados_ = ui_->gridAlbaranesSeleccionados;
    lvPagos_ = ui_->lvPagos;
    comPortes_ = ui_->comPortes;

    ribbon_ = new ACPRibbon(this);
    ribbon_->setObjectName(QStringLiteral("ACPRibbon1"));
    ui_->capaRibbon->addWidget(ribbon_);
    construye_ribbon();

    const EstadoPrograma& e = estado();
    colorea_ventana(this);
    for (auto& [i, c] : bdCampo_) colorea_datos(c);
    for (QWidget* g : std::initializer_list<QWidget*>{observaciones_, comPortes_, lvPagos_, disponibles_, seleccionados_})
        colorea_datos(g);
    comPortes_->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
    comPortes_->setCurrentIndex(0);
    ui_->etiTituloImporte4->setText(QStringLiteral("Importe ") +
                                    GetSetting(Opciones, QStringLiteral("TextoImpuesto1"), QStringLiteral("IVA")) +
                                    QLatin1Char(':'));
    ui_->etiTituloImporte5->setText(QStringLiteral("Importe ") +
                                    GetSetting(Opciones, QStringLiteral("TextoImpuesto2"), QStringLiteral("RE")) +
                                    QLatin1Char(':'));
    const QString principal = GetSetting(Opciones, QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("Euros"));
    const QString secundaria = GetSetting(Opciones, QStringLiteral("TextoMonedaSecundaria"), QStringLiteral("Pesetas"));
    texto_moneda_ = e.MonedaPrincipal == 1 ? secundaria : principal;
    configura_listas();

    // The window sees every key before its controls.
    for (QWidget* c : findChildren<QWidget*>()) c->installEventFilter(this);
    for (auto& [i, c] : bdCampo_) {
        connect(c, &QLineEdit::textChanged, this, [this] { marca_cambio(); });
        connect(c, &QLineEdit::editingFinished, this, [this, i] { sale_campo(i); });
    }
    connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] { marca_cambio(); });
    connect(comPortes_, qOverload<int>(&QComboBox::activated), this, [this] { marca_cambio(); });
    for (auto& [i, b] : btnBuscar_) connect(b, &QToolButton::clicked, this, [this, i] { busca(i); });
    connect(ui_->btnAgregar, &QPushButton::clicked, this, [this] { agregar(); });
    connect(ui_->btnAgregarTodos, &QPushButton::clicked, this, [this] { agregar_todos(); });
    connect(ui_->btnQuitar, &QPushButton::clicked, this, [this] { quitar(); });
    connect(ui_->btnQuitarTodos, &QPushButton::clicked, this, [this] { quitar_todos(); });
    connect(disponibles_, &QTableWidget::cellDoubleClicked, this, [this] { abre_albaran(disponibles_); });
    connect(seleccionados_, &QTableWidget::cellDoubleClicked, this, [this] { abre_albaran(seleccionados_); });
    for (QTableWidget* g : {disponibles_, seleccionados_})
        connect(g, &QTableWidget::currentCellChanged, this, [this] { refresca(); });
    connect(ui_->tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        QWidget* w = t == 0 ? static_cast<QWidget*>(campo(SuFactura())) : lvPagos_;
        if (w->isEnabled()) w->setFocus();
    });
    auto atajo = [this](QKeySequence k, auto f) {
        auto* a = new QShortcut(k, this, this, f);
        a->setContext(Qt::WidgetWithChildrenShortcut);
    };
    atajo(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { registrar(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { anadir(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });

    vacia_listas();
    limpia_documento();
    habilita(false);
    refresca();
}

frmFacturarProveedor::~frmFacturarProveedor() {
    // The controls go after the members: what they signal while they go reaches no handler.
    for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
}

void frmFacturarProveedor::construye_ribbon() {
    ribbon_->setTheme(3);
    ribbon_->setImageList(&listaimagenesribbon());
    ribbon_->setButtonCenter(false);
    ribbon_->AddTab(QStringLiteral("1"), windowTitle());
    ribbon_->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ribbon_->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Último"), false);
    ribbon_->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("&Registrar"), 1, false,
                       QStringLiteral("Registrar (Ctrl+G)"));
    ribbon_->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("&Cancelar"), 3, false,
                       QStringLiteral("Cancelar (Ctrl+C)"));
    ribbon_->AddButton(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("&Añadir"), 5, false,
                       QStringLiteral("Añadir (Ctrl+D)"));
    ribbon_->AddButton(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("A&yuda"), 27, false,
                       QStringLiteral("Ayuda (F1)"));
    ribbon_->AddButton(QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Sa&lir"), 29, false,
                       QStringLiteral("Salir (Ctrl+S)"));
    ribbon_->Refresh();
    connect(ribbon_, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& rotulo) {
        if (rotulo == QLatin1String("&Registrar")) registrar();
        else if (rotulo == QLatin1String("&Cancelar")) cancelar();
        else if (rotulo == QLatin1String("&Añadir")) anadir();
        else if (rotulo == QLatin1String("A&yuda")) AbrirAyuda(QStringLiteral("frmFacturarProveedor"));
        else if (rotulo == QLatin1String("Sa&lir")) salir();
    });
}

void frmFacturarProveedor::configura_listas() {
    for (QTableWidget* g : {disponibles_, seleccionados_})
        configura_lista(g,
                        {{"Num.", 900, Qt::AlignRight},
                         {"Fecha", 1100, Qt::AlignHCenter},
                         {"", 2, Qt::AlignHCenter},
                         {"Su Alb.", 1000, Qt::AlignHCenter},
                         {"Importe", 1200, Qt::AlignRight}},
                        2);
    // The seven digits of a number show whole in any font.
    for (QTableWidget* g : {disponibles_, seleccionados_})
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    RejillaLineas::configura_recibos(lvPagos_);
}

// --- State ----------------------------------------------------------------------------------------

void frmFacturarProveedor::habilita(bool si) {
    for (auto& [i, c] : bdCampo_) c->setEnabled(si);
    for (auto& [i, l] : etiNombre_) l->setEnabled(si);
    for (auto& [i, b] : btnBuscar_) b->setEnabled(si);
    observaciones_->setEnabled(si);
    comPortes_->setEnabled(si);
    lvPagos_->setEnabled(si);
}

void frmFacturarProveedor::limpia_documento() {
    rellenando_ = true;
    for (auto& [i, c] : bdCampo_) c->clear();
    for (auto& [i, l] : etiNombre_) l->clear();
    observaciones_->clear();
    comPortes_->setCurrentIndex(0);
    ui_->etiMoneda->clear();
    lvPagos_->clear();
    pagos_.clear();
    for (auto& [i, l] : etiImportes_) l->clear();
    totales_.olvida();
    rellenando_ = false;
}

void frmFacturarProveedor::vacia_listas() {
    disponibles_->setRowCount(0);
    seleccionados_->setRowCount(0);
}

void frmFacturarProveedor::marca_cambio() {
    if (rellenando_ || creando_ || cambiado_) return;
    cambiado_ = true;
    campo(Serie)->setEnabled(false);
    campo(Contador)->setEnabled(false);
}

// --- Commands -------------------------------------------------------------------------------------

void frmFacturarProveedor::anadir() {
    if (creando_) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C82"))) {
        muestra_sin_permiso();
        return;
    }
    habilita(true);
    QString serie = campo(Serie)->text();
    if (serie.isEmpty()) serie = hoy().toString(QStringLiteral("yyyy")).right(2);
    vacia_listas();
    limpia_documento();
    rellenando_ = true;
    campo(Serie)->setText(serie);
    creando_ = true;
    cambiado_ = false;
    campo(Serie)->setEnabled(true);
    campo(Contador)->setEnabled(true);
    try {
        campo(Contador)->setText(contador_nuevo(serie));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    campo(Fecha())->setText(formatea(QVariant(hoy())));
    ui_->etiMoneda->setText(texto_moneda_);
    comPortes_->setCurrentIndex(0);
    rellenando_ = false;
    ui_->tabFichero->setCurrentIndex(0);
    campo(Serie)->setFocus();
    refresca();
}

RegistroFactura frmFacturarProveedor::pantalla() const {
    RegistroFactura r;
    r.serie = campo(Serie)->text();
    r.contador = campo(Contador)->text();
    r.fecha = campo(Fecha())->text();
    r.proveedor = campo(Proveedor())->text();
    r.su_factura = campo(SuFactura())->text();
    r.observaciones = observaciones_->toPlainText();
    r.forma_pago = campo(FormaPago())->text();
    r.transportista = campo(Transportista())->text();
    r.portes_debidos = comPortes_->currentIndex() == 0;
    for (int f = 0; f < seleccionados_->rowCount(); ++f)
        r.albaranes.push_back(seleccionados_->item(f, 0) ? seleccionados_->item(f, 0)->text() : QString());
    r.pagos = pagos_;
    return r;
}

bool frmFacturarProveedor::registrar() {
    if (!creando_) {
        if (cambiado_)
            MsgBox(QStringLiteral("Imposible modificar una factura."), Botones::Aceptar, Icono::Informacion,
                   windowTitle());
        return false;
    }
    const QString titulo = windowTitle();
    QLabel* numero = etiCampo_.at(Contador);
    if (campo_obligatorio(campo(Serie), numero, titulo) || campo_obligatorio(campo(Contador), numero, titulo) ||
        campo_obligatorio(campo(Fecha()), etiCampo_.at(Fecha()), titulo) ||
        campo_obligatorio(campo(Proveedor()), etiCampo_.at(Proveedor()), titulo))
        return false;
    if (seleccionados_->rowCount() == 0) {
        MsgBox(QStringLiteral("No hay ningún albarán de compra seleccionado para registrar."), Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    const RegistroFactura r = pantalla();
    ResultadoRegistro hecho;
    try {
        hecho = registra_albaranes(r);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    if (hecho.tipo == ResultadoRegistro::NumeroExiste) {
        muestra_numero_tomado(hecho.rechazo);
        campo(Serie)->setFocus();
        return false;
    }
    if (hecho.tipo == ResultadoRegistro::AlbaranFacturado) {
        MsgBox(hecho.mensaje, Botones::Aceptar, Icono::Informacion, titulo);
        return false;
    }
    MsgBox(QStringLiteral("Factura de Compra nº ") + r.serie + etiCampo_.at(Serie)->text() + r.contador +
               QStringLiteral(" creada correctamente."),
           Botones::Aceptar, Icono::Informacion, titulo);
    vacia_listas();
    limpia_documento();
    habilita(false);
    creando_ = cambiado_ = false;
    refresca();
    try {
        escribe_log(QStringLiteral("CREACION"), Sustantivo, QStringLiteral("N. ") + r.serie + r.contador);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return true;
}

// The service's refusal of a taken number, with the next free counter put in its place.
void frmFacturarProveedor::muestra_numero_tomado(const ResultadoDocumento& r) {
    MsgBox(r.texto, Botones::Aceptar, Icono::Informacion, windowTitle());
    rellenando_ = true;
    campo(Contador)->setText(QStringLiteral("%1").arg(r.siguiente % 100000, 5, 10, QLatin1Char('0')));
    rellenando_ = false;
}

void frmFacturarProveedor::cancelar() {
    if (creando_) {
        vacia_listas();
        limpia_documento();
        habilita(false);
        creando_ = cambiado_ = false;
        refresca();
    } else if (cambiado_) {
        cambiado_ = false;
    }
}

void frmFacturarProveedor::salir() {
    // The work is kept unless it was registered.
    if ((creando_ || cambiado_) &&
        VentanaRegistro::pregunta_guardar_cambios(
            QStringLiteral("La ") + Sustantivo +
                QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
            windowTitle(), [this] { return registrar(); }, {}))
        return;
    close();
}

// --- Fields ---------------------------------------------------------------------------------------

void frmFacturarProveedor::sale_campo(int i) {
    if (rellenando_) return;
    if (i == Serie) {
        if (!creando_) return;
        try {
            const QString serie = relleno(campo(Serie)->text(), 2);
            rellenando_ = true;
            campo(Contador)->setText(contador_nuevo(serie));
            campo(Serie)->setText(serie);
            rellenando_ = false;
        } catch (const std::exception& e) {
            rellenando_ = false;
            muestra_error(e);
        }
    } else if (i == Contador) {
        if (!creando_) return;
        rellenando_ = true;
        campo(Contador)->setText(relleno(campo(Contador)->text(), 5));
        rellenando_ = false;
        try {
            const qint32 n = a_largo(campo(Serie)->text() + campo(Contador)->text());
            if (const auto r = ServicioDocumentos::rechaza_numero(base_datos_empresa(), facturas(), n)) {
                muestra_numero_tomado(*r);
                campo(Contador)->setFocus();
            }
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    } else if (i == Fecha()) {
        comprueba_fecha(campo(Fecha()));
        if (creando_ || cambiado_) calcula_pagos();
    } else if (i == Proveedor()) {
        sale_proveedor();
    } else if (i == FormaPago()) {
        comprueba_codigo(campo(FormaPago()), FormaPago(), etiNombre_.at(FormaPago()), QStringLiteral("Formas de Pago"),
                         QStringLiteral("Nombre"), false);
        if (creando_ || cambiado_) calcula_pagos();
    }
}

void frmFacturarProveedor::sale_proveedor() {
    QLabel* nombre = etiNombre_.at(Proveedor());
    comprueba_codigo(campo(Proveedor()), Proveedor(), nombre, QStringLiteral("Proveedores"),
                     QStringLiteral("Razon Social"), false);
    const QString codigo = campo(Proveedor())->text().trimmed();
    vacia_listas();
    if (!codigo.isEmpty() && !nombre->text().isEmpty() && nombre->text() != marca_no_existe()) {
        const QString titulo = QStringLiteral("Proveedor ") + codigo + QStringLiteral(". ") + nombre->text();
        const QString aviso = descripcion_codigo(QStringLiteral("Proveedores"), a_largo(codigo), QStringLiteral("Aviso"));
        if (!aviso.isEmpty()) MsgBox(QStringLiteral("AVISO: ") + aviso, Botones::Aceptar, Icono::Informacion, titulo);
        if (estado().AvisoRiesgo) {
            const double saldo = a_simple(valor_campo_calculado(QStringLiteral("Proveedores"), a_largo(codigo),
                                                                QStringLiteral("Saldo Actual")));
            const double riesgo =
                a_simple(descripcion_codigo(QStringLiteral("Proveedores"), a_largo(codigo), QStringLiteral("Riesgo")));
            if (saldo > riesgo)
                MsgBox(QStringLiteral("Riesgo máximo superado.") + QLatin1Char('\n') +
                           QStringLiteral("Riesgo máximo del proveedor: ") +
                           formatea(riesgo, estado().MonedaPrincipal) + QLatin1Char('\n') +
                           QStringLiteral("Saldo actual del proveedor: ") + formatea(saldo, estado().MonedaPrincipal),
                       Botones::Aceptar, Icono::Informacion, titulo);
        }
        const bool pagados =
            descripcion_codigo(QStringLiteral("Proveedores"), a_largo(codigo), QStringLiteral("Portes")) ==
            QLatin1String("P");
        comPortes_->setCurrentIndex(pagados ? 1 : 0);
        const QString forma =
            descripcion_codigo(QStringLiteral("Proveedores"), a_largo(codigo), QStringLiteral("Forma de Pago"));
        campo(FormaPago())->setText(forma);
        etiNombre_.at(FormaPago())->setText(
            descripcion_codigo(QStringLiteral("Formas de Pago"), a_largo(forma), QStringLiteral("Nombre"), false, true));
        try {
            totales_.olvida();
            for (const FilaAlbaranCompra& f : albaranes_pendientes_proveedor(a_largo(codigo))) {
                const int r = disponibles_->rowCount();
                disponibles_->insertRow(r);
                const QColor color = r % 2 == 0 ? QColor(Qt::white) : color_rgb(estado().ColorVentana);
                for (int c = 0; c < 5; ++c)
                    celda_lista(disponibles_, r, c, f[static_cast<std::size_t>(c)],
                                c == 0 || c == 4 ? Qt::AlignRight : Qt::AlignHCenter, color);
            }
            if (disponibles_->rowCount() > 0) disponibles_->setCurrentCell(0, 0);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    } else {
        comPortes_->setCurrentIndex(0);
        campo(FormaPago())->clear();
        etiNombre_.at(FormaPago())->clear();
    }
    refresca();
}

void frmFacturarProveedor::busca(int i) {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
        muestra_sin_permiso();
        return;
    }
    if (i == Proveedor())
        buscar_codigo(campo(i), etiNombre_.at(i), QStringLiteral("Proveedores"), QStringLiteral("Codigo"),
                      QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"));
    else if (i == FormaPago())
        buscar_codigo(campo(i), etiNombre_.at(i), QStringLiteral("Formas de Pago"), QStringLiteral("Codigo"),
                      QStringLiteral("Nombre"), true, QString());
}

// --- Lists and totals -----------------------------------------------------------------------------

void frmFacturarProveedor::mueve(QTableWidget* origen, QTableWidget* destino) {
    const int r = origen->currentRow();
    if (r >= 0 && r < origen->rowCount()) {
        const int nueva = destino->rowCount();
        destino->insertRow(nueva);
        for (int c = 0; c < origen->columnCount(); ++c) destino->setItem(nueva, c, origen->takeItem(r, c));
        origen->removeRow(r);
        if (origen->rowCount() > 0) origen->setCurrentCell(std::min(r, origen->rowCount() - 1), 0);
        else origen->setCurrentCell(-1, -1);
        if (destino->currentRow() < 0) destino->setCurrentCell(0, 0);
        origen->setFocus();
    }
    refresca();
}

void frmFacturarProveedor::agregar() {
    mueve(disponibles_, seleccionados_);
}

void frmFacturarProveedor::quitar() {
    mueve(seleccionados_, disponibles_);
}

void frmFacturarProveedor::agregar_todos() {
    while (disponibles_->rowCount() > 0) {
        disponibles_->setCurrentCell(0, 0);
        mueve(disponibles_, seleccionados_);
    }
}

void frmFacturarProveedor::quitar_todos() {
    while (seleccionados_->rowCount() > 0) {
        seleccionados_->setCurrentCell(0, 0);
        mueve(seleccionados_, disponibles_);
    }
}

void frmFacturarProveedor::refresca() {
    const bool hay_disponible = disponibles_->currentRow() >= 0 && disponibles_->rowCount() > 0;
    const bool hay_seleccionado = seleccionados_->currentRow() >= 0 && seleccionados_->rowCount() > 0;
    ui_->btnAgregar->setEnabled(hay_disponible);
    ui_->btnAgregarTodos->setEnabled(hay_disponible);
    ui_->btnQuitar->setEnabled(hay_seleccionado);
    ui_->btnQuitarTodos->setEnabled(hay_seleccionado);
    std::vector<FilaAlbaranCompra> filas;
    for (int f = 0; f < disponibles_->rowCount(); ++f) {
        FilaAlbaranCompra x;
        x[4] = disponibles_->item(f, 4) ? disponibles_->item(f, 4)->text() : QString();
        filas.push_back(x);
    }
    etiImportes_.at(1)->setText(suma_disponibles(filas));
    calcula_totales();
}

void frmFacturarProveedor::calcula_totales() {
    std::vector<qint32> notas;
    for (int f = 0; f < seleccionados_->rowCount(); ++f)
        if (seleccionados_->item(f, 0)) notas.push_back(a_largo(seleccionados_->item(f, 0)->text()));
    const std::array<QString, 9> e = sumas_albaranes(notas, totales_);
    for (int i = 2; i <= 8; ++i) etiImportes_.at(i)->setText(e[static_cast<std::size_t>(i)]);
    calcula_pagos();
}

void frmFacturarProveedor::calcula_pagos() {
    pagos_ = plan_pagos_registro(campo(FormaPago())->text(), campo(Fecha())->text(), campo(Proveedor())->text(),
                                 etiImportes_.at(8)->text());
    lvPagos_->clear();
    double suma = 0;
    for (const FilaPagoCompra& p : pagos_) {
        QStringList textos;
        for (const QString& t : p) textos << t;
        auto* it = new QTreeWidgetItem(lvPagos_, textos);
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        suma += a_doble(p[2]);
    }
    etiImportes_.at(9)->setText(pagos_.empty() ? QString() : formatea(suma, estado().MonedaPrincipal));
    etiImportes_.at(10)->setText(pagos_.empty() ? QString()
                                                : formatea(a_doble(etiImportes_.at(8)->text()) - suma,
                                                           estado().MonedaPrincipal));
}

void frmFacturarProveedor::abre_albaran(QTableWidget* g) {
    const int r = g->currentRow();
    if (r < 0 || !g->item(r, 0)) return;
    abrir_formulario(formulario_de_documento(QStringLiteral("Albaranes de Compra")), g->item(r, 0)->text(),
                     QStringLiteral("Albaranes de Compra"), QString(), true);
}

void frmFacturarProveedor::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ui_->tabFichero->setFocus();
}

// --- Keys -----------------------------------------------------------------------------------------

bool frmFacturarProveedor::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F4 && (o == campo(Proveedor()) || o == campo(FormaPago()))) {
            busca(o == campo(Proveedor()) ? Proveedor() : FormaPago());
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            if (o == campo(Contador) || (o == campo(Fecha()) && !creando_)) cancelar();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void registra_ventana_facturar_proveedor() {
    registra_ventana(QStringLiteral("frmFacturarProveedor"), [] { return new frmFacturarProveedor; });
}

}  // namespace tarnex
