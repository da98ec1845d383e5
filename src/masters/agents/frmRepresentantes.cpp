/*
 * Builds the agents window on top of VentanaTercero and fills in what is particular to agents. The
 * constructor builds the ribbon, the form and the tabs, and then starts the window with the load
 * of the list. A record travels from its field map to the boxes in muestra_campos and back in
 * lee_campos, and both treat comAplicar apart from the field table. The analysis methods take the
 * code on screen, the date filter and the company files, hand them to the widget-free functions of
 * LogicaRepresentantes and put the results in the models. The flag mostrando_ is shared by the
 * methods that write to the boxes, so that their own changes do not count as edits.
 */
#include "masters/agents/frmRepresentantes.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/FicherosEmpresa.h"
#include "masters/common/CalculoIban.h"
#include "masters/common/ControlesTercero.h"
#include "masters/common/DireccionMapa.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/RejillaAnotaciones.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmRepresentantes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Representantes");
// Compared with the text of the kinds box in calcula_documentos, so it must stay equal to the
// entry offered there.
const QString kTodos = QStringLiteral("[Todos]");
const QString kPagos = QStringLiteral("Pagos a Representantes");

// The values are used as tab indexes, General being 0 and Anotaciones 4, so their order must
// follow the order in which the tabs stand in tabFichero.
enum Pestana { General, Estadisticas, Acumulados, Documentos, Anotaciones };

}  // namespace

// arranca() comes last because the list load it receives needs the list that construye() creates.
frmRepresentantes::frmRepresentantes(QWidget* parent) : VentanaTercero(entidad_representantes(), parent) {
    setObjectName(QStringLiteral("frmRepresentantes"));
    setWindowTitle(kTitulo);
    cajas_enteras_ = {caja_rep::Codigo, caja_rep::CodigoPostal, caja_rep::CodigoPostalBanco};
    construye();
    arranca([this] { carga_lista(); });
}

// --- Building ----------------------------------------------------------------------------------

void frmRepresentantes::construye() {
    // Read once for the whole build, so the columns, formats, chart entries and document kinds
    // made here agree with one another.
    const bool modo_b = estado().ModoBActivo;
    construye_ribbon({boton_duplicar()});

    // This object lives only until the end of the method, while the widgets live on under their
    // parents. Whatever is needed later is therefore copied to a member.
    Ui::FichaRepresentantes ui;
    QWidget* ficha = monta_formulario(ui, campos_representante());
    comAplicar = ui.comAplicar;
    cmbOpcionesRepDetalle = ui.cmbOpcionesRepDetalle;
    imagen_ = ui.ImagenRepresentante;
    comAplicar->addItems(entradas_aplicar_comision());
    // activated comes from a choice by the user, not from setCurrentIndex; the test of mostrando_
    // also keeps out anything that arrives while a record is being shown.
    connect(comAplicar, &QComboBox::activated, this, [this] { if (!mostrando_) marca_modificado(); });
    habilitables_ << comAplicar << imagen_;
    // opcion_detalle receives the position counted from 1: 1 is the labels, 2 the delivery note, 3
    // the invoice. Reordering these texts means reordering its switch.
    usa_opciones_detalle(cmbOpcionesRepDetalle,
                         {QStringLiteral("Etiquetas"), QStringLiteral("Nuevo Albarán"), QStringLiteral("Nueva Factura")},
                         [this](int i) { opcion_detalle(i); });
    acepta_iban();
    connect(ui.cmdCalculoIban, &QPushButton::clicked, this, &frmRepresentantes::calcula_iban);
    conecta_mapa(ui.btnMapa);
    // Each entry gives the button, the box it works on and a number that tells apart the buttons
    // of one box: the image file has three, numbered 0, 1 and 2.
    conecta_botones_campo({
        {ui.btnEmail_11_, caja_rep::Email, 0},
        {ui.btnWeb_12_, caja_rep::Web, 0},
        {ui.btnAbrir_18_, caja_rep::ArchivoImagen, 0},
        {ui.btnEditar_18_, caja_rep::ArchivoImagen, 1},
        {ui.btnBorrar_18_, caja_rep::ArchivoImagen, 2},
    });

    QLabel* etiLista = nullptr;
    QLabel* etiBusqueda = nullptr;
    crea_lista_registros(QStringLiteral("Nombre"), etiLista, etiBusqueda);

    // 2. Estadísticas.
    tabFichero->addTab(pagina_estadisticas(QStringLiteral("Estadísticas del representante : "), modo_b ? 2300 : 2000),
                       QStringLiteral("&2. Estadísticas"));

    // 3. Acumulados: counts 1100 twips wide, amounts 2300; the chart shows the amount of invoices,
    // payments or notes.
    QWidget* acu = pagina_acumulados(QStringLiteral("Acumulados del representante : "),
                                     columnas_acumulados_representante(modo_b),
                                     formatos_acumulados_representante(modo_b),
                                     {0, 1100, 2300, 2300, 1100, 2300, 1100, 2300, 2300},
                                     datos_grafico_representante(modo_b), {2, 5, 7});
    tabFichero->addTab(acu, QStringLiteral("&3. Acumulados"));

    // 4. Documentos.
    QWidget* doc = pagina_documentos(QStringLiteral("Documentos del Representante: "),
                                     tipos_documentos_representante(modo_b), true,
                                     [this] { suma_seleccion_documentos(); });
    tabFichero->addTab(doc, QStringLiteral("&4. Documentos"));

    // 5. Anotaciones, then the window.
    termina_ventana(ficha, etiBusqueda, etiLista, QStringLiteral("&5. Anotaciones"), QStringLiteral("Representante"));
    // comAplicar has no box index of its own, so its place in the tab order is given by the
    // commission box it belongs with.
    ordena_tabulacion({{caja_rep::Comision, comAplicar}});
    resize(1100, 720);
}

// --- Record ----------------------------------------------------------------------------------

void frmRepresentantes::muestra_campos(const QVariantMap& fila) {
    // The field table covers the numbered boxes; the lambda adds the one field that is held in a
    // combo box.
    muestra_ficha(fila, [&] {
        // A stored text that is not among the entries gives -1, and the first entry, "Total", is
        // shown instead.
        const int aplicar = comAplicar->findText(fila.value(QStringLiteral("Aplicar Comision")).toString());
        comAplicar->setCurrentIndex(aplicar >= 0 ? aplicar : 0);
    });
}

// Must return each field that muestra_campos shows, so the combo's text is added by hand under the
// same field name.
QVariantMap frmRepresentantes::lee_campos() const {
    QVariantMap r = lee_tabla();
    r.insert(QStringLiteral("Aplicar Comision"), comAplicar->currentText());
    return r;
}

// Returning false stops the save. The checks are the same for a new record and a duplicate, which
// is why the parameter goes unused.
bool frmRepresentantes::comprueba_obligatorios(bool /*duplicando*/) {
    if (!codigo_y_nombre_dados()) return false;
    // A seniority date that cannot be read is refused, not stored as no date.
    QLineEdit* f = campo(caja_rep::Antiguedad);
    // A blank box passes, since the date is optional; only text that is present and is not a date
    // is refused.
    if (!f->text().trimmed().isEmpty() && !es_fecha(f->text())) {
        MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion, windowTitle());
        f->setFocus();
        return false;
    }
    return true;
}

void frmRepresentantes::limpia_pestana_general() {
    // The previous value is put back at the end instead of false, so that a call made while a
    // record is being shown does not switch the flag off too early.
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : campos_) e->clear();
    observaciones_->clear();
    comAplicar->setCurrentIndex(0);
    imagen_->clear();
    mostrando_ = antes;
}

void frmRepresentantes::limpia_todo() { limpia_ventana([this] { limpia_pestana_general(); }); }

// A new agent starts with the first commission entry and today as the seniority date, both written
// under mostrando_ so that the untouched record does not count as modified.
void frmRepresentantes::valores_nuevos() {
    mostrando_ = true;
    comAplicar->setCurrentIndex(0);
    campo(caja_rep::Antiguedad)->setText(formatea(hoy()));
    mostrando_ = false;
    // Switched off just while the code itself returns to the first tab, so this change does not
    // move the focus as a change of tab otherwise may.
    enfoca_pestana_ = false;
    tabFichero->setCurrentIndex(0);
    enfoca_pestana_ = true;
}

void frmRepresentantes::carga_lista() { carga_lista_registros(QStringLiteral("Nombre")); }


// --- Field entry ---------------------------------------------------------------------------------

// --- Tabs ----------------------------------------------------------------------------------------

QWidget* frmRepresentantes::foco_pestana(int indice) const {
    return indice == General ? campo(caja_rep::Email) : nullptr;
}

void frmRepresentantes::prepara_alta_rapida() {
    // Starts at 1, so the record tab alone stays enabled during a quick entry.
    for (int i = Estadisticas; i < tabFichero->count(); ++i) tabFichero->setTabEnabled(i, false);
}

void frmRepresentantes::calcula_estadisticas() {
    if (!puede_analizar()) return;
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(1, 2, 3);
    const bool modo_b = estado().ModoBActivo;
    // The captions go in first because the values are then written by row index into column 1;
    // both lists come from the same modo_b and so have the same length.
    filas_estadisticas(filas_estadisticas_representante(modo_b));
    ejecuta_analisis(windowTitle(), chkIncluir[0]->isChecked(), [&](const QStringList& ficheros) {
        const QStringList v = estadisticas_representante(codigo, f, ficheros, modo_b);
        for (int i = 0; i < v.size(); ++i) modelo_estadisticas_->pon_texto(i, 1, v[i]);
    });
    ajusta_columnas(lvEstadisticas);
    lvEstadisticas->setFocus();
}

void frmRepresentantes::calcula_acumulados() {
    const qint32 codigo = a_largo(codigo_en_pantalla());
    muestra_acumulados([&](const QStringList& ficheros) {
        // Today's date is passed in because the month rows run up to the current month.
        return acumulados_representante(codigo, ficheros, estado().ModoBActivo, hoy());
    });
}

void frmRepresentantes::calcula_documentos() {
    if (!puede_analizar()) return;
    limpia_documentos();
    const bool otras = chkIncluir[2]->isChecked();
    // anade_documento below gives its values in this same order. Importe is column 4, the one
    // suma_seleccion_documentos adds up.
    columnas_documentos({{QStringLiteral("Documento")},
                         {QStringLiteral("Numero"), FormatoColumna::Valor, true},
                         {QStringLiteral("Fecha"), FormatoColumna::Valor},
                         {QStringLiteral("% Comisión"), FormatoColumna::Valor, true},
                         {QStringLiteral("Importe"), FormatoColumna::Importe, true},
                         {QStringLiteral("Imp. Total"), FormatoColumna::Importe, true}},
                        {1800, 850, 1050, 1000, 1200, 1200}, otras);
    const QString tipo = comTipDocumentos->currentText();
    const bool todos = tipo == kTodos;
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(0, 0, 1);
    double saldo = 0;
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        QMap<QString, QString> empresas;
        for (const FilaDocumentoRep& d : documentos_representante(codigo, tipo, f, ficheros, estado().ModoBActivo)) {
            const double signo = signo_documento_representante(d.tipo, todos);
            // Right after loading, the first row stands for the selection, counted as a click counts it.
            anade_documento({d.tipo, d.numero, d.fecha, d.comision, d.importe, d.total}, d.fichero, otras,
                            signo * d.importe, empresas);
            saldo += signo * d.importe;
        }
    });
    // saldo is captured by reference and complete here, since ejecuta_analisis has run the lambda
    // before returning.
    cierra_documentos(saldo);
}

// Uses the same sign function as the load, so selecting all the rows gives the balance calculated
// there.
void frmRepresentantes::suma_seleccion_documentos() { suma_seleccion(4, signo_documento_representante); }

void frmRepresentantes::abre_documento() {
    const int fila = fila_actual(lvDocumentos);
    if (modelo_documentos_->es_ninguno(fila)) return;
    const QString tipo = modelo_documentos_->tipo(fila);
    // The right of the main window's command for that window.
    if (!permiso(tipo == kPagos ? QStringLiteral("C91") : entidad().derecho_maestros)) return;
    abre_fila_documento(ventana_documento_representante(tipo));
}

// --- Links ---------------------------------------------------------------------------------------

void frmRepresentantes::opcion_detalle(int posicion) {
    const QString codigo = codigo_en_pantalla();
    // Nothing may escape from here into Qt's event loop, which does not support exceptions thrown
    // by handlers, so any error ends in a message.
    try {
        switch (posicion) {
        case 1:
            abre_etiquetas();
            return;
        case 2:
        case 3: {
            // Both cases differ in window and title alone; the agent's code is handed over for the
            // RepresentanteDocumento field of the new document.
            abre_documento_nuevo(posicion == 2 ? QStringLiteral("frmDocVentas") : QStringLiteral("frmFacVentas"),
                                 posicion == 2 ? QStringLiteral("Albaranes de Venta") : QStringLiteral("Facturas de Venta"),
                                 QStringLiteral("RepresentanteDocumento"), codigo);
            return;
        }
        default:
            return;
        }
    } catch (...) {
        muestra_error();
    }
}

}  // namespace tarnex
