/*
 * Builds and runs the window that edits one work, on top of the shared behaviour of
 * VentanaTercero. The constructor lays out the record and the analysis pages, then hands over the
 * loading of the list of works. From there the base drives the overrides: they clear, fill, check
 * and read the boxes, and compute a page for the code on screen. The figures, document kinds,
 * signs and rights come from the logic functions, so this code only carries them to the widgets.
 * Mouse, focus and F4 handling for the client box, its search button and the picture passes
 * through the two hooks at the end.
 */
#include "masters/works/frmObras.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/RutinasTexto.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/common/ControlesTercero.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/RejillaAnotaciones.h"
#include "masters/suppliers/LogicaProveedores.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmObras.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Obras");
// Compared with the text of the kinds combo in calcula_documentos, so it has to match the entry
// that documentos_obra takes as every kind.
const QString kTodos = QStringLiteral("[Todos]");

// Values are page indexes in tabFichero, used to pick the first focus and the pages to disable, so
// they have to follow the order of the pages.
enum Pestana { General, Estadisticas, Acumulados, Documentos, Anotaciones };

// Column of the amount in the documents list.
constexpr int kColImporte = 4;

}  // namespace

frmObras::frmObras(QWidget* parent) : VentanaTercero(entidad_obras(), parent) {
    setObjectName(QStringLiteral("frmObras"));
    setWindowTitle(kTitulo);
    cajas_enteras_ = {caja_obra::Codigo, caja_obra::Cliente, caja_obra::CodigoPostal};
    construye();
    arranca([this] { carga_lista(); });
}

// --- Building ----------------------------------------------------------------------------------

void frmObras::construye() {
    // One reading of the flag feeds the columns, formats and chart entries alike; they are matched
    // by position and must all be built for the same mode.
    const bool modo_b = estado().ModoBActivo;
    construye_ribbon({boton_duplicar()});

    // This object holds only pointers and goes away when the method returns, so the widgets needed
    // later are copied into members.
    Ui::FichaObras ui;
    QWidget* ficha = monta_formulario(ui, campos_obra());
    imagen_ = ui.ImagenObra;
    habilitables_ << imagen_;
    imagen_->installEventFilter(this);
    // The second value is the box and the third tells apart the buttons of one box. Action 1 of
    // the picture is also what a double click on the preview runs in filtro_propio.
    conecta_botones_campo({
        {ui.btnEmail_11_, caja_obra::Email, 0},
        {ui.btnAbrir_18_, caja_obra::ArchivoImagen, 0},
        {ui.btnEditar_18_, caja_obra::ArchivoImagen, 1},
        {ui.btnBorrar_18_, caja_obra::ArchivoImagen, 2},
    });
    // The client search answers any mouse button (the right one only with its refusal).
    btnBuscarCliente = ui.btnBuscar_2_;
    // The filter takes the mouse events before the button sees them, so the clicked signal below
    // serves the keyboard. Without the filter a right click would do nothing.
    btnBuscarCliente->installEventFilter(this);
    connect(ui.btnBuscar_2_, &QToolButton::clicked, this, [this] { busca_cliente(Qt::LeftButton); });
    habilitables_ << ui.btnBuscar_2_ << ui.btnEditar_2_;
    // The client's record, at its code.
    connect(ui.btnEditar_2_, &QToolButton::clicked, this, [this] {
        const QString codigo = campo(caja_obra::Cliente)->text();
        if (codigo.isEmpty() || !permiso(entidad().derecho_maestros)) return;
        // Nothing may be thrown out of a slot into Qt's event loop, so errors are shown here. The
        // code is set before the window is shown.
        try {
            QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmClientes"));
            if (!w) return;
            fija_propiedad(w, QStringLiteral("CodigoBusqueda"), codigo);
            muestra_ventana(w, false);
        } catch (...) {
            muestra_error();
        }
    });

    QLabel* etiLista = nullptr;
    QLabel* etiBusqueda = nullptr;
    crea_lista_registros(QStringLiteral("Nombre"), etiLista, etiBusqueda);

    // 2. Estadísticas.
    tabFichero->addTab(pagina_estadisticas(QStringLiteral("Estadísticas de la obra : "), 3000),
                       QStringLiteral("&2. Estadísticas"));
    modelo_estadisticas_->fija_derecha({QStringLiteral("Concepto"), QStringLiteral("Importe")}, {});
    lvEstadisticas->setColumnWidth(1, twips(2300));

    // 3. Acumulados: amounts 2300 twips wide; entry n of the data list charts column n.
    const QStringList columnas = columnas_acumulados_obra(modo_b);
    // Widths have an entry for column 0 and chart columns do not: with 4 columns they are {0,
    // 2300, 2300, 2300} and {1, 2, 3}. That keeps the chart list level with the data list, whose
    // first entry charts column 1.
    QList<int> anchos_acu{0}, graficos;
    for (int c = 1; c < columnas.size(); ++c) {
        anchos_acu << 2300;
        graficos << c;
    }
    tabFichero->addTab(pagina_acumulados(QStringLiteral("Acumulados de la obra : "), columnas,
                                         formatos_acumulados_obra(modo_b), anchos_acu,
                                         datos_grafico_obra(modo_b), graficos),
                       QStringLiteral("&3. Acumulados"));

    // 4. Documentos.
    tabFichero->addTab(pagina_documentos(QStringLiteral("Documentos de la obra : "), tipos_documentos_obra(modo_b),
                                         false, [this] { suma_seleccion_documentos(); }),
                       QStringLiteral("&4. Documentos"));

    // 5. Anotaciones, then the window.
    termina_ventana(ficha, etiBusqueda, etiLista, QStringLiteral("&5. Anotaciones"), QStringLiteral("Obra"));
    ordena_tabulacion();
    resize(1100, 720);
}

// --- Record ----------------------------------------------------------------------------------

void frmObras::nombre_cliente() {
    const QString texto = campo(caja_obra::Cliente)->text();
    // A work with no client, or a lost one, says so beside the code.
    nombre(caja_obra::Cliente)->setText(
        descripcion_codigo(QStringLiteral("Clientes"), a_largo(texto), QStringLiteral("Razon Social"), false, true));
}

void frmObras::muestra_campos(const QVariantMap& fila) { muestra_ficha(fila); }

QVariantMap frmObras::lee_campos() const {
    return lee_tabla();
}

// The flag is ignored, so a duplicated work passes the same checks as any other. This has to run
// before the values are read, because valor_campo_obra turns an unreadable date into no value
// without complaint.
bool frmObras::comprueba_obligatorios(bool /*duplicando*/) {
    if (!codigo_y_nombre_dados()) return false;
    // A start date that cannot be read is refused, not stored as no date.
    QLineEdit* f = campo(caja_obra::FechaInicio);
    // A box that is empty or holds only spaces passes, since the start date is optional.
    if (!f->text().trimmed().isEmpty() && !es_fecha(f->text())) {
        MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion, windowTitle());
        f->setFocus();
        return false;
    }
    return true;
}

void frmObras::limpia_pestana_general() {
    // The earlier value is put back, not false, so that a caller already showing a record keeps
    // its mark after this returns.
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : campos_) e->clear();
    observaciones_->clear();
    nombre(caja_obra::Cliente)->clear();
    imagen_->clear();
    mostrando_ = antes;
}

void frmObras::limpia_todo() { limpia_ventana([this] { limpia_pestana_general(); }); }

void frmObras::valores_nuevos() {
    mostrando_ = true;
    campo(caja_obra::FechaInicio)->setText(formatea(hoy()));
    mostrando_ = false;
    // Lowered just for the change to the first page, so that this switch is told apart from one
    // made by the user.
    enfoca_pestana_ = false;
    tabFichero->setCurrentIndex(0);
    enfoca_pestana_ = true;
}

void frmObras::carga_lista() { carga_lista_registros(QStringLiteral("Nombre")); }

// --- Field entry ---------------------------------------------------------------------------------

void frmObras::busca_cliente(Qt::MouseButton boton) {
    // The right is tested before the button: a right click without the right gets the refusal, and
    // with it does nothing.
    if (!permiso(entidad().derecho_maestros)) return;
    if (boton != Qt::LeftButton) return;
    buscar_codigo(campo(caja_obra::Cliente), nombre(caja_obra::Cliente), QStringLiteral("Clientes"),
                  QStringLiteral("Codigo"), QStringLiteral("Razon Social"), true, QString());
}

// --- Tabs ----------------------------------------------------------------------------------------

QWidget* frmObras::foco_pestana(int indice) const {
    // Null stands for no preferred widget: on the other pages, and on the first while the client
    // box is disabled.
    return indice == General && campo(caja_obra::Cliente)->isEnabled() ? campo(caja_obra::Cliente) : nullptr;
}

void frmObras::prepara_alta_rapida() {
    for (int i = Estadisticas; i < tabFichero->count(); ++i) tabFichero->setTabEnabled(i, false);
}

void frmObras::calcula_estadisticas() {
    if (!puede_analizar()) return;
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(1, 2, 3);
    const bool modo_b = estado().ModoBActivo;
    // Captions go in first, then each figure goes into column 1 of the row with its index, so both
    // lists must have the same order and mode.
    filas_estadisticas(filas_estadisticas_obra(modo_b));
    ejecuta_analisis(windowTitle(), chkIncluir[0]->isChecked(), [&](const QStringList& ficheros) {
        const QStringList v = estadisticas_obra(codigo, f, ficheros, modo_b);
        for (int i = 0; i < v.size(); ++i) modelo_estadisticas_->pon_texto(i, 1, v[i]);
    });
    lvEstadisticas->setFocus();
}

// Rows run up to the current month: with the oldest document in March and today in June there are
// 4 months plus the sum and the mean, 6 rows.
void frmObras::calcula_acumulados() {
    const qint32 codigo = a_largo(codigo_en_pantalla());
    muestra_acumulados([&](const QStringList& ficheros) {
        return acumulados_obra(codigo, ficheros, estado().ModoBActivo, hoy());
    });
}

void frmObras::calcula_documentos() {
    if (!puede_analizar()) return;
    limpia_documentos();
    const bool otras = chkIncluir[2]->isChecked();
    // The amount is the fifth column, index 4, which kColImporte repeats for the sum of the
    // selection; moving a column means changing both.
    columnas_documentos({{QStringLiteral("Documento")},
                         {QStringLiteral("Numero"), FormatoColumna::Valor, true},
                         {QStringLiteral("Fecha/Vencimiento"), FormatoColumna::Valor},
                         {QStringLiteral("Cliente/Proveedor")},
                         {QStringLiteral("Importe"), FormatoColumna::Importe, true}},
                        {1800, 850, 1600, 2100, estado().MonedaDual ? 2100 : 1100}, otras);
    const QString tipo = comTipDocumentos->currentText();
    const bool todos = tipo == kTodos;
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(0, 0, 1);
    double saldo = 0;
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        QMap<QString, QString> empresas;
        for (const FilaDocumentoObra& d : documentos_obra(codigo, tipo, f, ficheros, estado().ModoBActivo)) {
            // With every kind listed, a sales invoice of 1000, a purchase invoice of 400 and a
            // work report of 100 leave 500, and a due adds 0. With purchase invoices alone, 400
            // and 50 give 450.
            const double signo = signo_documento_obra(d.tipo, todos);
            // Right after loading, the first row stands for the selection, counted as a click counts it.
            anade_documento({d.tipo, d.numero, d.fecha, d.tercero, d.importe}, d.fichero, otras, signo * d.importe,
                            empresas);
            saldo += signo * d.importe;
        }
    });
    // The balance is complete here because the analysis calls its function before returning; the
    // captures by reference rely on that too.
    cierra_documentos(saldo);
}

// Passes the same sign function as the full list, so selected rows and the total follow one rule.
void frmObras::suma_seleccion_documentos() { suma_seleccion(kColImporte, signo_documento_obra); }

void frmObras::abre_documento() {
    const int fila = fila_actual(lvDocumentos);
    // The placeholder row has no document to open, so it is left before its kind is read.
    if (modelo_documentos_->es_ninguno(fila)) return;
    const QString tipo = modelo_documentos_->tipo(fila);
    // The right of the main window's command for that window.
    const QString derecho = derecho_documento_obra(tipo);
    // A kind with no right of its own opens without a question.
    if (!derecho.isEmpty() && !permiso(derecho)) return;
    abre_fila_documento(ventana_documento_obra(tipo));
}

// --- Keys ----------------------------------------------------------------------------------------

bool frmObras::tecla_propia(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        // F4 outside the client box is reported as not handled and does not reach the base.
        if (focusWidget() != campo(caja_obra::Cliente)) return false;
        busca_cliente(Qt::LeftButton);
        return true;
    }
    return VentanaTercero::tecla_propia(e);
}

// True stops the event before the widget gets it; false lets it go on.
bool frmObras::filtro_propio(QObject* objeto, QEvent* evento) {
    // The client box is left by the user, not by another window coming up (the question or the
    // clients window of its own check would otherwise check it again).
    if (objeto == campo(caja_obra::Cliente) && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return true;
    }
    // The mouse acts on the press, with whichever button; the release then clicks nothing.
    if (objeto == btnBuscarCliente) {
        // A double click arrives as press, release, double click, release; only the first press
        // searches, and the rest is swallowed. A press on the disabled button is taken too,
        // without searching.
        if (evento->type() == QEvent::MouseButtonPress) {
            if (btnBuscarCliente->isEnabled()) busca_cliente(static_cast<QMouseEvent*>(evento)->button());
            return true;
        }
        return evento->type() == QEvent::MouseButtonRelease || evento->type() == QEvent::MouseButtonDblClick;
    }
    // The preview opens its picture on a double click; a single click does nothing.
    if (objeto == imagen_) {
        if (evento->type() == QEvent::MouseButtonDblClick) {
            if (imagen_->isEnabled()) boton_campo(caja_obra::ArchivoImagen, 1);
            return true;
        }
        return evento->type() == QEvent::MouseButtonRelease;
    }
    // The start date is no address: a double click there does nothing.
    if (objeto == campo(caja_obra::FechaInicio) && evento->type() == QEvent::MouseButtonDblClick) return true;
    // Everything else goes on, including the client box losing focus by Tab or a click.
    return false;
}

}  // namespace tarnex
