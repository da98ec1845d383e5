#include "reports/listados/frmListados.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/base/Twips.h"
#include "core/data/ModBasedatos.h"
#include "core/data/BaseDatos.h"
#include "core/data/PermisosUsuario.h"
#include "documents/totales/MemoriaCalculos.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/MedidaTexto.h"
#include "core/widgets/RutinasVentanas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "reports/listados/CalculadosListado.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/FicheroListado.h"
#include "reports/listados/RellenaListado.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmListados.h"

#include <QCalendarWidget>
#include <algorithm>
#include <chrono>
#include <QCloseEvent>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSizePolicy>
#include <QShortcut>
#include <QToolButton>

namespace tarnex::listados {

namespace {

QColor color_vb(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

template <class T>
T* hijo(QObject* raiz, const QString& nombre) {
    return raiz->findChild<T*>(nombre);
}

}  // namespace

std::function<QString(QWidget*, const QString&)>& frmListados::dialogo_guardar() {
    static std::function<QString(QWidget*, const QString&)> f = [](QWidget* padre, const QString& propuesto) {
        return QFileDialog::getSaveFileName(padre, QStringLiteral("Guardar listado personalizado"),
                                            QDir(estado().CarpetaPrograma).filePath(propuesto),
                                            QStringLiteral("Listados personalizados (*.ini)"));
    };
    return f;
}

frmListados::frmListados(QWidget* parent) : VentanaInforme(parent), ui(new Ui::frmListados) {
    ui->setupUi(this);
    restaura_nombres_indexados(this);
    setObjectName(QStringLiteral("frmListados"));
    setMinimumSize(900, 560);
    // The progress bar shows during a run only; its row stays, so nothing under it moves.
    QSizePolicy reserva = ui->pbListados->sizePolicy();
    reserva.setRetainSizeWhenHidden(true);
    ui->pbListados->setSizePolicy(reserva);
    for (int i = 0; i < 4; ++i) {
        const QString n = QStringLiteral("(%1)").arg(i);
        chkSeleccion_[i] = hijo<QCheckBox>(this, QStringLiteral("chkSeleccion") + n);
        comSeleccion_[i] = hijo<QComboBox>(this, QStringLiteral("comSeleccion") + n);
        etiDesde_[i] = hijo<QLabel>(this, QStringLiteral("etiDesde") + n);
        etiHasta_[i] = hijo<QLabel>(this, QStringLiteral("etiHasta") + n);
        txtDesde_[i] = hijo<QLineEdit>(this, QStringLiteral("txtDesde") + n);
        txtHasta_[i] = hijo<QLineEdit>(this, QStringLiteral("txtHasta") + n);
        if (i < 3) {
            btnBusDesde_[i] = hijo<QToolButton>(this, QStringLiteral("btnBusDesde") + n);
            btnBusHasta_[i] = hijo<QToolButton>(this, QStringLiteral("btnBusHasta") + n);
            connect(btnBusDesde_[i], &QToolButton::clicked, this, [this, i] { busca(i, true); });
            connect(btnBusHasta_[i], &QToolButton::clicked, this, [this, i] { busca(i, false); });
        }
        connect(chkSeleccion_[i], &QCheckBox::clicked, this, [this, i] { cambia_fila(i); });
        connect(comSeleccion_[i], &QComboBox::currentIndexChanged, this, [this, i] {
            if (!aplicando_) elige_campo_fila(i);
        });
        connect(txtDesde_[i], &QLineEdit::editingFinished, this, [this, i] { sale_de_caja(txtDesde_[i], i); });
        connect(txtHasta_[i], &QLineEdit::editingFinished, this, [this, i] { sale_de_caja(txtHasta_[i], i); });
    }
    for (int i = 0; i < 7; ++i) etiCampo_[i] = hijo<QLabel>(this, QStringLiteral("etiCampo(%1)").arg(i));
    construye_ribbon(
        {QStringLiteral("Mostrar"), QStringLiteral("Exportar"), QStringLiteral("Otros"), QStringLiteral("Último")},
        {{"1", "&Mostrar en Pantalla", 45, "Mostrar en Pantalla (F5)", [this] { muestra_listado(); }},
         {"1", "&Impresora", 31, "Imprimir en Impresora (Ctrl+I)", [this] { imprime_listado(); }},
         {"2", "&Excel", 47, "Hoja de cálculo Excel", [this] { exporta_excel(); }},
         {"2", "&Word", 49, "Documento Word", [this] { exporta_word(); }},
         {"2", "&Texto", 51, "Documento de Texto", [this] { exporta_texto(); }},
         {"2", "We&b", 53, "Explorador de Internet", [this] { exporta_web(); }},
         {"3", "&Fuente", 55, "Tipo de letra", [this] { cambia_fuente(); }},
         {"3", "&Guardar", 57, "Guardar en listados personalizados", [this] { guarda_listado_personalizado(); }},
         {"3", "&Detalle", 59, "Detalle del registro", [this] { abre_detalle(); }},
         {"4", "Sa&lir", 29, "Salir (F8, Ctrl+S)", [this] { close(); }}});

    connect(ui->gridListados->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ordena_columna(c); });
    connect(ui->gridListados, &informes::RejillaInforme::celda_doble_clic, this, [this] { abre_detalle(); });
    // The window sees Enter and Esc before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // The month view drops below the box it serves.
    ui->capaVentana->removeWidget(ui->dateSeleccion);
    ui->dateSeleccion->setParent(this, Qt::Popup);
    ui->dateSeleccion->hide();
    connect(ui->dateSeleccion, &QCalendarWidget::clicked, this, [this](QDate f) {
        QLineEdit* caja = destino_fecha_ == QLatin1String("Desde") ? txtDesde_[fila_fecha_] : txtHasta_[fila_fecha_];
        caja->setText(formatea(f));
        ui->dateSeleccion->hide();
        caja->setFocus();
    });

    atajo(QKeySequence(Qt::Key_F5), [this] { muestra_listado(); });
    atajo(QKeySequence(Qt::Key_F8), [this] {
        if (!marcha_) imprime_listado();
    });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { close(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_F), [] {});
    atajo(QKeySequence(Qt::Key_Escape), [this] { cancela_listado(); });
    pasos_ = new QTimer(this);
    pasos_->setObjectName(QStringLiteral("pasosListado"));
    // Armed again at the end of each slice: at once, or a few milliseconds later while the ids
    // are still being read on their worker.
    pasos_->setSingleShot(true);
    connect(pasos_, &QTimer::timeout, this, [this] { paso_listado(); });
    QSizePolicy reserva_boton = ui->cmdCancelar->sizePolicy();
    reserva_boton.setRetainSizeWhenHidden(true);
    ui->cmdCancelar->setSizePolicy(reserva_boton);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, [this] { cancela_listado(); });
}

frmListados::~frmListados() {
}

namespace {

// The fonts a listing first sizes with, loaded as the window opens rather than at its first
// listing, where loading them held the first rows back: the titles' in bold (the grid's header
// sizes its sections in bold) and the grid's at the printer's scale (the columns' widths).
void carga_fuentes(const informes::RejillaInforme& g) {
    QFont negrita = g.horizontalHeader()->font();
    negrita.setBold(true);
    (void)QFontMetrics(negrita).boundingRect(QStringLiteral("Codigo"));
    (void)ancho_impreso(QStringLiteral("Codigo"), g.font());
}

}  // namespace

bool frmListados::prepara() {
    {
        BaseDatos& bd = base_datos_empresa();
        const QString fichero = fichero_;
        if (!fichero.isEmpty()) {
            const TablasFichero t = lee_tablas_fichero(fichero);
            // A file names only what the window's own commands list; anything else is a table it
            // cannot find.
            if (!tabla_listable(t.Tabla, t.tabla2))
                throw ErrorTarnex(errores::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección"));
            if (es_tabla_tesoreria(t.Tabla) && !comprueba_contrasena_opcion(1, windowTitle())) return false;
            def_.Tabla = t.Tabla;
            def_.tabla2 = t.tabla2;
            def_.modelo = 0;
        }
        prepara_comun(def_, bd);
        definicion_tabla_ = bd.definicion_tabla(def_.Tabla);
        if (!fichero.isEmpty()) carga_fichero_listado(fichero, def_);
        fichero_.clear();
        aplica_modelo(def_, hoy());
        a_controles();
    }
    carga_fuentes(*ui->gridListados);
    return true;
}

void frmListados::a_controles() {
    aplicando_ = true;
    const EstadoPrograma& e = estado();
    setWindowTitle(def_.titulo);
    etiCampo_[0]->setText(def_.etiqueta_campos);
    etiCampo_[0]->setVisible(def_.lista_visible);
    ui->listaCampos->setVisible(def_.lista_visible);
    etiCampo_[1]->setText(def_.etiqueta_filtro);
    etiCampo_[5]->setText(def_.etiqueta_contador);
    etiCampo_[6]->setVisible(def_.calculados_visible);
    ui->listaCampos->clear();
    for (const EntradaCampo& c : def_.campos) {
        auto* it = new QListWidgetItem(c.nombre, ui->listaCampos);
        it->setData(Qt::UserRole, static_cast<int>(c.origen));
        it->setSelected(c.marcado);
    }
    for (QComboBox* o : {ui->comOrden, ui->comOrden2}) {
        o->clear();
        o->addItems(def_.campos_tabla);
    }
    ui->comOrden->setCurrentText(def_.orden1);
    ui->comOrden2->setCurrentText(def_.orden2);
    ui->comOrden->setEnabled(def_.orden_activo);
    etiCampo_[2]->setEnabled(def_.orden_activo);
    for (int i = 0; i < 4; ++i) {
        const FilaSeleccion& f = def_.filas[static_cast<std::size_t>(i)];
        comSeleccion_[i]->clear();
        comSeleccion_[i]->addItems(i < 3 ? def_.campos_tabla : def_.calculados);
        comSeleccion_[i]->setCurrentText(f.campo);
        chkSeleccion_[i]->setChecked(f.activa);
        chkSeleccion_[i]->setEnabled(f.habilitada);
        for (QLineEdit* caja : {txtDesde_[i], txtHasta_[i]}) caja->setMaxLength(f.longitud > 0 ? f.longitud : 32767);
        txtDesde_[i]->setText(f.desde);
        txtHasta_[i]->setText(f.hasta);
        for (QWidget* w : {static_cast<QWidget*>(comSeleccion_[i]), static_cast<QWidget*>(etiDesde_[i]),
                           static_cast<QWidget*>(txtDesde_[i]), static_cast<QWidget*>(etiHasta_[i]),
                           static_cast<QWidget*>(txtHasta_[i])})
            w->setVisible(f.activa);
        if (i < 3) {
            btnBusDesde_[i]->setVisible(f.activa);
            btnBusHasta_[i]->setVisible(f.activa);
        }
    }
    ui->chkAsociados->setChecked(def_.asociados);
    ui->chkSumas->setChecked(def_.sumas);
    ui->chkCabecera->setChecked(def_.cabecera);
    ui->gridListados->vacia();
    ui->dateSeleccion->setSelectedDate(hoy());
    pon_fondo(this, QPalette::Window, color_vb(e.ColorVentana), true);
    ACPRibbon1->ButtonEnable(QStringLiteral("&Detalle"), false);
    aplicando_ = false;
}

DefinicionListado frmListados::definicion() const {
    DefinicionListado d = def_;
    for (int k = 0; k < ui->listaCampos->count() && k < static_cast<int>(d.campos.size()); ++k)
        d.campos[static_cast<std::size_t>(k)].marcado = ui->listaCampos->item(k)->isSelected();
    for (int i = 0; i < 4; ++i) {
        FilaSeleccion& f = d.filas[static_cast<std::size_t>(i)];
        f.activa = chkSeleccion_[i]->isChecked();
        f.campo = comSeleccion_[i]->currentText();
        f.desde = txtDesde_[i]->text();
        f.hasta = txtHasta_[i]->text();
    }
    d.orden1 = ui->comOrden->currentText();
    d.orden2 = ui->comOrden2->currentText();
    d.asociados = ui->chkAsociados->isChecked();
    d.sumas = ui->chkSumas->isChecked();
    d.cabecera = ui->chkCabecera->isChecked();
    return d;
}

informes::RejillaInforme* frmListados::rejilla() const {
    return ui->gridListados;
}

void frmListados::cambia_fila(int i) {
    if (aplicando_) return;
    const bool on = chkSeleccion_[i]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(comSeleccion_[i]), static_cast<QWidget*>(etiDesde_[i]),
                       static_cast<QWidget*>(txtDesde_[i]), static_cast<QWidget*>(etiHasta_[i]),
                       static_cast<QWidget*>(txtHasta_[i])})
        w->setVisible(on);
    if (i < 3) {
        btnBusDesde_[i]->setVisible(on);
        btnBusHasta_[i]->setVisible(on);
    }
    if (on && def_.modelo == 0) txtDesde_[i]->setFocus();
}

void frmListados::elige_campo_fila(int i) {
    const QString campo = comSeleccion_[i]->currentText();
    int largo = 0;
    if (i < 3) {
        const int p = definicion_tabla_.posicion_campo(campo, true);
        if (p >= 0) largo = longitud_rango(definicion_tabla_.Campos[static_cast<std::size_t>(p)]);
    } else {
        largo = longitud_rango_calculado(tipo_calculado(campo));
    }
    for (QLineEdit* caja : {txtDesde_[i], txtHasta_[i]}) caja->setMaxLength(largo > 0 ? largo : 32767);
}

void frmListados::sale_de_caja(QLineEdit* caja, int i) {
    const QString campo = comSeleccion_[i]->currentText();
    TipoCampo tipo = TipoCampo::Desconocido;
    QString calc;
    if (i < 3) {
        const int p = definicion_tabla_.posicion_campo(campo, true);
        if (p >= 0) tipo = definicion_tabla_.Campos[static_cast<std::size_t>(p)].Tipo;
    } else {
        calc = tipo_calculado(campo);
    }
    const bool fecha = tipo == TipoCampo::FechaHora || calc == QLatin1String("fecha");
    const bool numero = tipo == TipoCampo::Simple || tipo == TipoCampo::Doble || (i == 3 && !fecha);
    if (fecha) comprueba_fecha(caja);
    else if (numero && !caja->text().isEmpty()) caja->setText(formatea(a_simple(caja->text())));
}

bool frmListados::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == ui->gridListados && intro) {
            abre_detalle();
            return true;
        }
        if (o == ui->listaCampos || o == ui->gridListados) return QWidget::eventFilter(o, e);
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) return true;
        if (intro) {
            focusNextChild();
            return true;
        }
        if (auto* caja = qobject_cast<QLineEdit*>(o)) {
            // Numeric ranges take only what a number can hold.
            int fila = -1;
            for (int i = 0; i < 4; ++i)
                if (caja == txtDesde_[i] || caja == txtHasta_[i]) fila = i;
            const int codigo = k->text().isEmpty() ? 0 : k->text().at(0).unicode();
            if (fila >= 0 && codigo >= 32) {
                const QString campo = comSeleccion_[fila]->currentText();
                int t = codigo;
                if (fila == 3) {
                    const QString calc = tipo_calculado(campo);
                    if (calc == QLatin1String("importe") || calc == QLatin1String("apoyo"))
                        t = tecla_numerica(codigo, true, caja->text());
                } else {
                    const int p = definicion_tabla_.posicion_campo(campo, true);
                    const TipoCampo tipo = p >= 0 ? definicion_tabla_.Campos[static_cast<std::size_t>(p)].Tipo
                                                  : TipoCampo::Desconocido;
                    if (tipo == TipoCampo::Simple || tipo == TipoCampo::Doble)
                        t = tecla_numerica(codigo, true, caja->text());
                    else if (tipo == TipoCampo::Entero || tipo == TipoCampo::Largo)
                        t = tecla_entera(codigo);
                }
                if (t == 0) return true;
                if (t != codigo) {
                    caja->insert(QString(QChar(t)));
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmListados::busca(int i, bool desde) {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
        muestra_sin_permiso();
        return;
    }
    QLineEdit* caja = desde ? txtDesde_[i] : txtHasta_[i];
    const QString campo = comSeleccion_[i]->currentText();
    if (campo == QLatin1String("Fecha")) {
        destino_fecha_ = desde ? QStringLiteral("Desde") : QStringLiteral("Hasta");
        fila_fecha_ = i;
        ui->dateSeleccion->move(caja->mapToGlobal(QPoint(0, caja->height())));
        ui->dateSeleccion->show();
        ui->dateSeleccion->setFocus();
        return;
    }
    struct Busqueda {
        const char* tabla;
        const char* codigo;
        const char* descripcion;
        bool actualiza;
        const char* busqueda;
    };
    auto tabla_de = [&](const QString& c) -> std::optional<Busqueda> {
        if (c == QLatin1String("Familia")) return Busqueda{"Familias", "Codigo", "Nombre", true, "Nombre"};
        if (c == QLatin1String("Tipo Impuesto")) return Busqueda{"Tipos de Impuestos", "Codigo", "Nombre", true, "Nombre"};
        if (c.startsWith(QLatin1String("Proveedor")) && c.size() <= 11)
            return Busqueda{"Proveedores", "Codigo", "Razon Social", true, "Razon Social"};
        if (c == QLatin1String("Oferta")) return Busqueda{"Ofertas", "Codigo", "Nombre", true, "Nombre"};
        if (c == QLatin1String("Zona")) return Busqueda{"Zonas", "Codigo", "Nombre", true, "Nombre"};
        if (c == QLatin1String("Representante")) return Busqueda{"Representantes", "Codigo", "Nombre", true, "Nombre"};
        if (c == QLatin1String("Cliente")) return Busqueda{"Clientes", "Codigo", "Razon Social", false, "Razon social"};
        if (c == QLatin1String("Empleado")) return Busqueda{"Empleados", "Codigo", "Nombre", true, "Nombre"};
        if (c == QLatin1String("Caja")) return Busqueda{"Cajas", "Codigo", "Nombre", true, "Nombre"};
        if (c == QLatin1String("Articulo")) return Busqueda{"Articulos", "Referencia", "Descripcion", false, "Descripcion"};
        if (c == QLatin1String("Forma de Pago")) return Busqueda{"Formas de Pago", "Codigo", "Nombre", true, "Nombre"};
        return std::nullopt;
    };
    try {
        if (const auto b = tabla_de(campo)) {
            buscar_codigo(caja, ui->etiNombre, QString::fromUtf8(b->tabla), QString::fromUtf8(b->codigo),
                          QString::fromUtf8(b->descripcion), b->actualiza, QString::fromUtf8(b->busqueda));
        } else if (definicion_tabla_.Campos.size() >= 2) {
            const QString segundo = definicion_tabla_.Campos[1].Nombre;
            buscar_codigo(caja, ui->etiNombre, def_.Tabla, definicion_tabla_.Campos[0].Nombre, segundo, true, segundo);
        }
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

namespace {
// A slice of the run, with the rows it puts into the grid, stays well under what the eye takes
// for a stall; the paint after it comes on top.
constexpr int MsPorPaso = 35;
constexpr int PrimerLote = 32;
// The rows read go into the grid a few times a second, not at every slice: each change of the
// grid paints its whole view again, which cost as much as reading the rows. They wait already
// made in the grid's storage, so that putting them in costs next to nothing.
constexpr int MsEntreVolcados = 200;

// A slice that asks a long read of its worker waits for it this long (from the slice's start)
// before it ends and lets the window breathe; a small company's pass is done by then.
constexpr int MsEsperaFondo = 50;
// A file changing under every pass on the worker: after this many thrown away, the passes are
// read in place, so that the listing still ends.
constexpr int MaxDescartes = 3;
}  // namespace

// The run of a listing between two slices.
struct frmListados::Marcha {
    DefinicionListado d;
    ConsultaListado c;
    FuenteEmpresa fuente;
    std::unique_ptr<RellenoListado> relleno;
    std::unique_ptr<LecturaListado> lectura;
    std::vector<double> anchos;
    int cierre = 0;
    int lote = PrimerLote;
    bool cerrada = false;                 // every record read and the closing rows made
    bool titulos = false;                 // every column's title measured into its width
    int en_vista = 0;                     // the first columns, whose titles were measured first
    QElapsedTimer volcado;                // since the rows last went into the grid
    // The engines' memory for the whole run, kept from slice to slice while the file does not
    // change (no row written through the program's connection, no commit by another): a listing
    // with calculated fields reads each source once, not once a slice.
    std::unique_ptr<MemoriaCalculos> memoria;
    QString huella;
    int descartes = 0;  // memories dropped while their worker read
};

namespace {

// What tells whether the company's file changed between two slices, read under a slice's lock.
QString huella_datos(BaseDatos& bd) {
    return bd.valor_consulta(QStringLiteral("SELECT total_changes() || '/' || (SELECT data_version FROM pragma_data_version())"))
        .toString();
}

}  // namespace

void frmListados::muestra_listado() {
    if (!carga_correcta() || marcha_) return;
    ejecuta([this] {
        try {
            llena_rejilla();
        } catch (const FaltaCampo&) {
            marcha_.reset();
            mensajes().puntero(Puntero::Normal);
            MsgBox(QString::fromUtf8(TextoFaltaCampo), Botones::Aceptar, Icono::Informacion);
        } catch (...) {
            marcha_.reset();
            throw;
        }
    });
    if (!marcha_) ui->pbListados->hide();
}

void frmListados::llena_rejilla() {
    informes::RejillaInforme* g = ui->gridListados;
    const DefinicionListado d = definicion();
    // The window is painted once, after the first slice has put the first page in: a paint of
    // the emptied grid and the controls just disabled, before it, would only hold that page back.
    if (updatesEnabled()) {
        setUpdatesEnabled(false);
        sin_pintar_ = true;
    }
    struct Pinta {
        frmListados* v;
        ~Pinta() {
            if (!v->marcha_) v->pinta_de_nuevo();
        }
    } pinta{this};
    g->vacia();
    ACPRibbon1->ButtonEnable(QStringLiteral("&Detalle"), false);
    auto m = std::make_unique<Marcha>();
    m->d = d;
    BaseDatos& bd = base_datos_empresa();
    m->c = construye_consulta(d, bd.definicion_tabla(d.Tabla));
    m->relleno = std::make_unique<RellenoListado>(m->d, m->c, m->fuente, g->font(), false);
    m->lectura = std::make_unique<LecturaListado>(bd, m->c);
    // Before the first page only the titles of the columns in sight are measured (a title is
    // laid out as it prints, the dearest part of the start); the rest once that page is in.
    const int vista = g->viewport()->width();
    int ancho = 0;
    for (; m->en_vista < static_cast<int>(m->c.columnas.size()) && ancho <= vista; ++m->en_vista)
        ancho += qRound(m->relleno->mide_titulo(m->en_vista) / TwipsPorPixel);
    m->anchos = m->relleno->anchos();
    std::vector<informes::ModeloInforme::NuevaColumna> columnas;
    for (const ColumnaListado& col : m->c.columnas) columnas.push_back({col.nombre, col.alineacion, col.suma});
    g->modelo()->agrega_columnas(columnas);
    for (std::size_t k = 0; k < m->anchos.size(); ++k)
        if (m->anchos[k] > 0) g->fija_ancho(static_cast<int>(k), m->anchos[k]);
    // The count is known once the first page is on screen and the ids are read: a busy bar till then.
    ui->pbListados->setRange(0, 0);
    ui->pbListados->setValue(0);
    ui->pbListados->show();
    marcha_ = std::move(m);
    bloquea(true);
    pasos_->start(0);
}

void frmListados::paso_listado() {
    if (!marcha_) return;
    Marcha& m = *marcha_;
    QElapsedTimer reloj;
    reloj.start();
    // The rows read wait in the grid's own storage until they go in.
    informes::ModeloInforme& modelo = *ui->gridListados->modelo();
    try {
        if (m.volcado.isValid()) mide_titulos();
        // The rows of the last slices go into the grid first.
        if (m.volcado.isValid() && m.volcado.elapsed() >= MsEntreVolcados && modelo.en_espera() > 0) vuelca();
        {
            // One lock for the slice; the engines' memory goes on from the last slice unless the
            // file changed in between.
            BaseDatos& bd = base_datos_empresa();
            // The long reads go to a worker, which sees what this connection sees only outside a
            // transaction of its own.
            const bool en_fondo = bd.nivel_transaccion() == 0 && m.descartes < MaxDescartes;
            TransaccionLectura lectura(bd);
            const QString huella = huella_datos(bd);
            if (!m.memoria || huella != m.huella) {
                if (m.memoria && m.memoria->esperando()) ++m.descartes;
                m.memoria = std::make_unique<MemoriaCalculos>(MemoriaCalculos::Guardada{});
                m.memoria->totales_en_bloque(true);
                m.huella = huella;
            }
            m.memoria->lecturas_en_fondo(en_fondo ? bd.Name() : QString(),
                                         std::chrono::steady_clock::now() +
                                             std::chrono::milliseconds(std::max<qint64>(0, MsEsperaFondo - reloj.elapsed())));
            m.memoria->recoge();
            MemoriaCalculos::Activa memoria(*m.memoria);
            // The first rows go on screen after one small batch.
            const bool primeras = m.lectura->leidos() == 0;
            while (!m.lectura->fin() && reloj.elapsed() < MsPorPaso && !(primeras && m.lectura->leidos() > 0) &&
                   !m.memoria->esperando()) {
                // The first page is on screen; the ids come from the worker.
                if (m.lectura->leidos() > 0 && m.lectura->esperando_claves()) break;
                const qint64 antes = reloj.nsecsElapsed();
                const long antes_leidos = m.lectura->leidos();
                try {
                    m.lectura->lee(m.lote, [&](const ValoresRegistro& v) { m.relleno->agrega(v, modelo); });
                } catch (const MemoriaCalculos::EnFondo&) {
                    break;  // the record that asked is taken again once its read is done
                }
                // The next batch sized to take about an eighth of a slice at this pace, so that
                // the last one ends the slice close to its time. The call that takes the ids
                // hands no record and sizes nothing.
                const long hechos = m.lectura->leidos() - antes_leidos;
                if (hechos <= 0) {
                    if (reloj.elapsed() >= MsPorPaso / 2) break;
                    continue;
                }
                const double por_registro = static_cast<double>(reloj.nsecsElapsed() - antes) / 1e6 / static_cast<double>(hechos);
                m.lote = std::clamp(static_cast<int>(MsPorPaso / 8.0 / std::max(por_registro, 1e-4)), 16, 2000);
            }
        }
        // The first rows go on screen at once. The titles out of sight are measured, and the
        // grid laid out for their widths, before that page's paint: left to the next slice and to
        // the view's timer, they laid the grid out and painted it once more. (Laid out here, the
        // grid also has the window painted in one pass, not itself and then its controls again.)
        if (!m.volcado.isValid() && modelo.en_espera() > 0) {
            vuelca();
            mide_titulos();
            ui->gridListados->ajusta_geometria();
        }
        if (m.lectura->total_conocido()) {
            // The bar repaints with the rest of the window after the slice: a bar repainted at
            // once paints every part of the window changed since the last paint (the grid's rows
            // just put in) inside the slice.
            QProgressBar* barra = ui->pbListados;
            barra->setUpdatesEnabled(false);
            barra->setRange(0, static_cast<int>(std::max<long>(1, m.lectura->total())));
            barra->setValue(static_cast<int>(m.lectura->leidos()));
            barra->setUpdatesEnabled(true);
        }
        // Every record read, the closing rows (a ranking's kept rows, the dashes and sums) join
        // the pending ones, which go in as the listing ends.
        if (m.lectura->fin() && !m.cerrada) {
            m.cierre = m.relleno->cierra(modelo);
            m.cerrada = true;
        }
        if (m.cerrada) termina_listado();
        // The ids' worker starts once the first slice has tried the first page: opening its
        // connection and reading the schema there, at the same time, slowed that page.
        if (marcha_) marcha_->lectura->claves_en_fondo();
        // Waiting for a worker, the loop looks again a little later rather than spin: a
        // millisecond for the ids (their read is short), a few for a pass of the calculated fields.
        if (marcha_) {
            const bool pasada = marcha_->memoria && marcha_->memoria->esperando();
            pasos_->start(marcha_->lectura->esperando_claves() ? 1 : pasada ? 5 : 0);
        }
    } catch (const std::exception& e) {
        cancela_listado();
        pinta_de_nuevo();
        muestra_error(e);
    }
    pinta_de_nuevo();
}

void frmListados::pinta_de_nuevo() {
    if (!sin_pintar_) return;
    sin_pintar_ = false;
    setUpdatesEnabled(true);
}

void frmListados::vuelca() {
    if (!marcha_) return;
    Marcha& m = *marcha_;
    agrega_filas();
    m.volcado.start();
}

void frmListados::agrega_filas() {
    informes::RejillaInforme* g = ui->gridListados;
    if (!marcha_ || g->modelo()->en_espera() == 0) return;
    // The first row white, then the window's colour in turn.
    g->muestra_en_espera(QColor(Qt::white), color_vb(estado().ColorVentana));
    ajusta_anchos();
}

void frmListados::ajusta_anchos(int desde) {
    Marcha& m = *marcha_;
    informes::RejillaInforme* g = ui->gridListados;
    const std::vector<double>& anchos = m.relleno->anchos();
    for (auto k = static_cast<std::size_t>(desde); k < anchos.size() && k < m.anchos.size(); ++k)
        if (anchos[k] > m.anchos[k]) {
            m.anchos[k] = anchos[k];
            g->fija_ancho(static_cast<int>(k), anchos[k]);
        }
}

void frmListados::mide_titulos() {
    Marcha& m = *marcha_;
    if (m.titulos) return;
    m.titulos = true;
    m.relleno->mide_titulos();
    // Only the columns out of sight: those in sight take what their waiting rows ask when the rows
    // go in, and a width changed now would paint the grid once more for nothing.
    ajusta_anchos(m.en_vista);
}

void frmListados::termina_listado() {
    Marcha& m = *marcha_;
    informes::RejillaInforme* g = ui->gridListados;
    mide_titulos();
    vuelca();
    g->fija_filas_cierre(m.cierre);
    etiCampo_[5]->setText(m.relleno->contador());
    const bool detalle = m.c.columna_clave >= 0;
    marcha_.reset();
    pasos_->stop();
    bloquea(false);
    ui->pbListados->hide();
    if (detalle) ACPRibbon1->ButtonEnable(QStringLiteral("&Detalle"), true);
    if (g->rowCount() > 0) {
        g->setCurrentCell(g->rowCount() - 1, 0);
        g->scrollToBottom();
    }
    g->setFocus();
    pinta_de_nuevo();
    emit listado_terminado();
}

void frmListados::cancela_listado() {
    if (!marcha_) return;
    // A listing only reads: it stops at once, with the rows already read.
    mide_titulos();
    vuelca();
    ui->gridListados->fija_filas_cierre(marcha_->cierre);
    const QString contador = marcha_->relleno->contador();
    marcha_.reset();
    pasos_->stop();
    bloquea(false);
    ui->pbListados->hide();
    etiCampo_[5]->setText(contador);
    pinta_de_nuevo();
    emit listado_terminado();
}

void frmListados::bloquea(bool si) {
    ui->cmdCancelar->setVisible(si);
    if (si) {
        bloqueados_.clear();
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == ui->cmdCancelar || w == ui->pbListados || w->isWindow() || !w->isEnabled()) continue;
            w->setEnabled(false);
            bloqueados_.emplace_back(w);
        }
        ui->cmdCancelar->setFocus();
    } else {
        for (const QPointer<QWidget>& w : bloqueados_)
            if (w) w->setEnabled(true);
        bloqueados_.clear();
    }
}

void frmListados::closeEvent(QCloseEvent* e) {
    cancela_listado();
    VentanaInforme::closeEvent(e);
}

QString frmListados::subtitulo() const {
    if (!chkSeleccion_[0]->isChecked()) return QStringLiteral(" ");
    return comSeleccion_[0]->currentText() + QLatin1Char(' ') + etiDesde_[0]->text() + txtDesde_[0]->text() +
           QLatin1Char(' ') + etiHasta_[0]->text() + txtHasta_[0]->text();
}

void frmListados::imprime_listado() {
    ejecuta([this] {
        informes::imprime_rejilla_informe(ui->gridListados, windowTitle(), subtitulo(), ui->chkCabecera->isChecked());
    });
}

void frmListados::exporta_excel() {
    ejecuta([this] { informes::exporta_rejilla_informe(ui->gridListados, windowTitle(), informes::FormatoSalida::Excel); });
}

void frmListados::exporta_word() {
    ejecuta([this] { informes::exporta_rejilla_informe(ui->gridListados, windowTitle(), informes::FormatoSalida::Word); });
}

void frmListados::exporta_texto() {
    ejecuta([this] { informes::exporta_rejilla_informe(ui->gridListados, windowTitle(), informes::FormatoSalida::Texto); });
}

void frmListados::exporta_web() {
    ejecuta([this] { informes::exporta_rejilla_informe(ui->gridListados, windowTitle(), informes::FormatoSalida::Web); });
}

void frmListados::cambia_fuente() {
    ejecuta([this] { informes::cambia_fuente_rejilla(ui->gridListados, this); });
}

void frmListados::guarda_listado_personalizado() {
    const QString ruta = dialogo_guardar()(this, nombre_fichero_propuesto(def_));
    if (ruta.isEmpty()) return;
    guarda_en(ruta);
}

void frmListados::guarda_en(const QString& ruta) {
    ejecuta([this, ruta] { guarda_fichero_listado(ruta, definicion()); });
}

void frmListados::abre_detalle() {
    if (marcha_) return;
    informes::RejillaInforme* g = ui->gridListados;
    if (g->rowCount() < 1 || g->columnCount() < 1) return;
    const QString ventana = formulario_de_documento(def_.nombre_mostrado());
    if (ventana.isEmpty()) return;
    const int fila = std::max(0, g->currentRow());
    if (fila >= g->rowCount() - g->filas_cierre()) return;
    const QString codigo = g->texto(fila, 0);
    if (codigo.isEmpty()) return;
    // The record's window asks the right that its command of the main window asks.
    if (const ClaseDocumento* clase = clase_documento(def_.nombre_mostrado()))
        if (!clase->derecho_abrir.isEmpty() && !permiso_usuario(estado().UsuarioActual, clase->derecho_abrir)) {
            muestra_sin_permiso();
            return;
        }
    abrir_formulario(ventana, codigo, def_.tabla2, QString(), true);
}

void frmListados::ordena_columna(int columna) {
    if (marcha_ || ui->gridListados->rowCount() == 0) return;
    ui->gridListados->ordena(columna);
}

}  // namespace tarnex::listados
