/*
 * Builds and runs the window where a document print format is edited, on top of the shared
 * designer frame. A stored format becomes a screen structure that muestra_formato spreads over
 * boxes, check boxes and three band grids; pantalla gathers the same widgets back and
 * formato_de_ventana turns them into a format. The chosen kind and the visible tab decide which
 * fields comCampo offers and which options and tabs are enabled. The mostrando_ flag separates
 * changes made by the code from edits of the user, so code that fills widgets has to run with it
 * set. Preview, printing and export work by code on the stored format, not on the screen.
 */
#include "printing/disenador/frmFormatosDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/html/DocumentoHtml.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ColoresControles.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"

#include "ui_FichaFormatosDocumentos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace tarnex {

using namespace formatos;

namespace {

const QString Caption = QStringLiteral("Formatos de Impresión de Documentos");

}  // namespace

// The box table gets its size, filled with nulls, before carga runs, because the load callback
// builds the form and the methods here index bdCampo up to CamposCabecera. A box that the form
// lacks stays null, which is why the loops over it test the pointer. The load starts in the body
// of this constructor, so virtual calls made during it already reach the overrides of this class.
frmFormatosDocumentos::frmFormatosDocumentos(QWidget* padre)
    : DisenadorFormatos(familia_documentos(), QString(),
                        {255, false, 255, {TextoFijo, Qr}}, padre) {
    setObjectName(QStringLiteral("frmFormatosDocumentos"));
    setWindowTitle(Caption);
    bdCampo.assign(CamposCabecera, nullptr);
    etiCampo.assign(CamposCabecera, nullptr);
    resize(1120, 800);
    carga([this](QWidget* ficha) {
        construye_ficha(ficha);
        construye_botones();
    });
}

frmFormatosDocumentos::~frmFormatosDocumentos() = default;

// ------------------------------------------------------------------------------------------
// Set-up

void frmFormatosDocumentos::construye_ficha(QWidget* ficha) {
    Ui::FichaFormatosDocumentos ui;
    ui.setupUi(ficha);
    // The format's fields give way on a low screen, so that the bands stay in view under them.
    parte_que_cede(ui.capa1, 0, ui.capa1->indexOf(ui.tabFichero), QStringLiteral("cabeceraFormato"));
    // The kind names given to the form are the same texts that tipo_documento is later asked about
    // through comFichero, so list and lookup have to come from one table.
    QStringList tipos;
    for (const TipoDocumento& t : tipos_documento()) tipos << t.nombre;
    registra_ficha(ficha, tipos);

    // Each option is stored at the position of its enum value, so the order of this table does not
    // matter but its completeness does: muestra_formato and pantalla use every slot of chk without
    // a null test. A new option needs its check box here.
    const std::array<std::pair<Opcion, QCheckBox*>, 9> casillas = {{
        {Opcion::Tamano, ui.chkTamaño}, {Opcion::Horizontal, ui.chkHorizontal}, {Opcion::Ordenar, ui.chkOrdenar},
        {Opcion::Detalle, ui.chkDetalle}, {Opcion::Cabecera, ui.chkCabecera}, {Opcion::Solo1, ui.chkSolo1},
        {Opcion::DetalleCompuesto, ui.chkDetalleCompuesto}, {Opcion::ObsAlb, ui.chkObsAlb},
        {Opcion::UrlQr, ui.ChkUrlQr},
    }};
    for (const auto& [o, c] : casillas) {
        chk[static_cast<std::size_t>(o)] = c;
        // Setting a check box from code emits the same signal as a click, so the flag is what
        // keeps showing a format from marking it as modified.
        connect(c, &QCheckBox::stateChanged, this, [this] {
            if (!mostrando_) marca_modificado();
        });
    }
    // Right-to-left layout puts the caption to the left of its box. The option stays hidden until
    // muestra_formato shows the first format.
    ui.ChkUrlQr->setLayoutDirection(Qt::RightToLeft);
    ui.ChkUrlQr->setVisible(false);
    fraQr = ui.fraQr;

    btnImportar = ui.mnuOpcionesForDocDetalle2;
    btnExportar = ui.mnuOpcionesForDocDetalle;
    connect(btnImportar, &QPushButton::clicked, this, [this] { importar_formato(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { exportar_formato(); });

    // The bands: a grid of elements each, with its two line buttons.
    tabFichero = ui.tabFichero;
    // The position in this table is the numeric value of the band, and it is also the index of its
    // tab: rejilla_de_error turns a band into a tab index and banda_visible turns it back. Enum,
    // table and tab order must change together, or line buttons and field lists would act on the
    // wrong grid.
    const std::array<std::tuple<QTableWidget*, QPushButton*, QPushButton*>, 3> bandas = {{
        {ui.gridCabecera, ui.btnCabNuevo, ui.btnCabEliminar},
        {ui.gridDetalle, ui.btnDetNuevo, ui.btnDetEliminar},
        {ui.gridPie, ui.btnPieNuevo, ui.btnPieEliminar},
    }};
    for (Banda b : Bandas) {
        const auto k = static_cast<std::size_t>(b);
        const auto& [g, nuevo, elimina] = bandas[k];
        grids[k] = g;
        btnNuevo[k] = nuevo;
        btnEliminar[k] = elimina;
        registra_rejilla(g, nuevo, elimina);
    }
    // Each band has its own field catalogue, so a change of tab refills comCampo.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this] { tabFichero_Click(); });
}

void frmFormatosDocumentos::construye_botones() {
    using O = OrdenRegistro;
    // The standard buttons, with the tool tips of this window.
    const auto estandar = [this](O orden, const char* categoria, const char* ayuda = nullptr) {
        // The button starts with the tool tip that boton gives it, and a null ayuda leaves that
        // one in place. Help texts are read as UTF-8 because they hold letters such as ñ, which a
        // Latin-1 reading would split into two wrong characters.
        BotonRegistro b = boton(orden, QString::fromLatin1(categoria));
        if (ayuda) b.ayuda = QString::fromUtf8(ayuda);
        return b;
    };
    const std::vector<BotonRegistro> botones = {
        estandar(O::Guardar, "1", "Guardar (Ctrl+G)"),
        estandar(O::Cancelar, "1", "Cancelar (Ctrl+C)"),
        estandar(O::Anadir, "1", "Añadir (Ctrl+D)"),
        estandar(O::Eliminar, "1", "Eliminar (Ctrl+M)"),
        estandar(O::Primero, "2"),
        estandar(O::Anterior, "2", "Anterior (Ctrl+flecha izq.)"),
        estandar(O::Siguiente, "2", "Siguiente (Ctrl+flecha der.)"),
        estandar(O::Ultimo, "2"),
        estandar(O::Actualizar, "3"),
        estandar(O::Buscar, "3", "Buscar (Ctrl+B)"),
        estandar(O::Duplicar, "3"),
        {QStringLiteral("3"), QStringLiteral("&V.Previa"), 43, QStringLiteral("Vista Previa"),
         [this] { vista_previa(); }, false, O::Otra},
        {QStringLiteral("3"), QStringLiteral("&Imprimir"), 31, QStringLiteral("Prueba de Impresión"),
         [this] { prueba_impresion(); }, false, O::Imprimir},
        {QStringLiteral("4"), QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
         [this] { AbrirAyuda(objectName()); }, false, O::Ayuda},
        estandar(O::Salir, "4", "Salir (Ctrl+S)"),
    };
    TeclasRegistro teclas;
    teclas.pestanas = true;
    VentanaRegistro::construye_ribbon(grupos_registro(), botones, teclas);
}

// ------------------------------------------------------------------------------------------
// State

QTableWidget* frmFormatosDocumentos::rejilla(Banda b) const {
    return grids[static_cast<std::size_t>(b)];
}

// Fills the widgets in a fixed order: texts, kind, options, tabs and grids. It does not set
// mostrando_ itself, so the caller must have it set; otherwise the check boxes would report the
// format as modified while it is being shown.
void frmFormatosDocumentos::muestra_formato(const FormatoDocumento& f) {
    const PantallaFormato p = pantalla_de_formato(f);
    for (int i = 0; i < CamposCabecera; ++i)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) e->setText(p.campo(i));
    // A kind that is none of the list shows as typed text, and saving asks for a real one.
    const int k = comFichero->findText(p.fichero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The combo is silenced so that the kind is handled once, by the direct call below, even when
    // the index does not change and no signal would come. That call has to precede the options
    // loop: it enables three options by kind, and the loop then puts the enabled state worked out
    // for this format over it.
    comFichero->blockSignals(true);
    comFichero->setCurrentIndex(k);
    comFichero->blockSignals(false);
    comFichero_Click();
    chk[static_cast<std::size_t>(Opcion::UrlQr)]->setVisible(true);
    for (int o = 0; o < Opciones; ++o) {
        const Casilla& c = p.opciones[static_cast<std::size_t>(o)];
        chk[static_cast<std::size_t>(o)]->setCheckState(c.valor == 1 ? Qt::Checked : Qt::Unchecked);
        chk[static_cast<std::size_t>(o)]->setEnabled(c.activa);
    }
    const TipoDocumento* tipo = tipo_documento(p.fichero);
    // An unknown kind counts as having three bands, so its detail and footer rows remain within
    // reach. For a known kind without them, tabs 1 and 2 are disabled and tab 0 is left as it is.
    const bool tres = !tipo || tipo->tres_bandas;
    tabFichero->setTabEnabled(1, tres);
    tabFichero->setTabEnabled(2, tres);
    for (Banda b : Bandas) llena_rejilla(rejilla(b), p.banda(b));
}

// Reverse of muestra_formato: reads the widgets without changing or checking them. Box numbers
// with no widget keep the default text of the structure, and the enabled state of each option
// travels with its value so that the conversion can take it into account.
PantallaFormato frmFormatosDocumentos::pantalla() const {
    PantallaFormato p;
    for (int i = 0; i < CamposCabecera; ++i)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) p.campo(i) = e->text();
    p.fichero = comFichero->currentText();
    for (int o = 0; o < Opciones; ++o) {
        const QCheckBox* c = chk[static_cast<std::size_t>(o)];
        Casilla& k = p.opciones[static_cast<std::size_t>(o)];
        // Checked gives 1, partially checked 2 and unchecked 0.
        k.valor = c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
        k.activa = c->isEnabled();
    }
    for (Banda b : Bandas) p.banda(b) = filas_rejilla(rejilla(b));
    return p;
}

FormatoDocumento frmFormatosDocumentos::formato_de_ventana() const {
    return formato_de_pantalla(pantalla());
}

// Brings the tab of the faulty cell to the front before returning its grid, so that the cell can
// be seen. An error that names no band is taken to the header.
QTableWidget* frmFormatosDocumentos::rejilla_de_error(const ErrorCeldaFormato& e) {
    const Banda b = e.banda.value_or(Banda::Cabecera);
    tabFichero->setCurrentIndex(static_cast<int>(b));
    return rejilla(b);
}

bool frmFormatosDocumentos::campo_medida(int indice) const {
    // The namespace must be written out: without it the name would find this same method, which
    // would call itself without end.
    return formatos::campo_medida(indice);
}

// The key joins column and band, so the same column keeps a separate width in each grid: column 2
// gives AnchoCol2, then the band's name, then Documentos. A grid that is none of the three bands
// gets an empty key.
QString frmFormatosDocumentos::clave_ancho(const QTableWidget* g, int columna) const {
    for (Banda b : Bandas)
        if (rejilla(b) == g)
            return QStringLiteral("AnchoCol%1%2Documentos").arg(columna).arg(nombre_banda(b));
    return QString();
}

void frmFormatosDocumentos::no_disponible() {
    muestra_ventana_no_disponible();
}

// Accepts a kind that tipo_documento knows. With any other text, including the empty one of a
// combo with no selection, it tells the user, moves the focus to the combo and returns false.
bool frmFormatosDocumentos::fichero_valido() {
    if (tipo_documento(comFichero->currentText())) return true;
    MsgBox(QStringLiteral("Fichero:. Campo a rellenar obligatorio."), Botones::Aceptar,
           Icono::Informacion, titulo());
    comFichero->setFocus();
    return false;
}

void frmFormatosDocumentos::otras_peticiones() {
    if (importacion_hecha_) {
        // The flag is lowered before the reload, so one import leads to one reload, whether it is
        // noticed here or at the end of importar_formato.
        importacion_hecha_ = false;
        carga_lista();
    }
}

// ------------------------------------------------------------------------------------------
// Format commands

void frmFormatosDocumentos::vista_previa() {
    // The preview receives just the code and so renders what is stored. The question about pending
    // changes therefore comes first, and a true answer from it stops the command.
    if (pregunta_guardar()) return;
    if (bdCampo[CajaCodigo]->text().isEmpty()) return;
    try {
        impresion::vista_previa_formato(a_largo(bdCampo[CajaCodigo]->text()));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosDocumentos::prueba_impresion() { imprimir(); }

// Prints by code, like the preview. An empty code or a printer dialog that is not accepted ends it
// without printing, and errors from the print job are shown here instead of leaving the method.
void frmFormatosDocumentos::imprime_registro() {
    if (bdCampo[CajaCodigo]->text().isEmpty()) return;
    if (!dialogo_impresora(0)) return;
    const qint32 codigo = a_largo(bdCampo[CajaCodigo]->text());
    try {
        impresion::avisa_resultado(impresion::imprime_documento_formato(codigo, 0, true), codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosDocumentos::exportar_formato() {
    // The file carries the format as stored: a new one not yet saved has nothing to export.
    bool guardado = false;
    try {
        // The tests run from cheap to costly: mostrado_ has to hold a value before it is
        // dereferenced, and the database is asked last.
        guardado = !Creando && mostrado_ && existe_formato(base_datos_empresa(), *mostrado_);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (!guardado) {
        MsgBox(QStringLiteral("El formato no está guardado: guárdelo antes de exportarlo."),
               Botones::Aceptar, Icono::Informacion, titulo());
        return;
    }
    QObject* principal = estado().FormularioPrincipal;
    // The main window is reached by method name, so it need not be known at compile time. The
    // signature is looked up first because a failed invokeMethod would just return false, and the
    // user would see nothing happen.
    if (!principal ||
        principal->metaObject()->indexOfMethod("mnuOpcionesForDocDetalle_Click(int)") < 0) {
        no_disponible();
        return;
    }
    // The export takes no format as argument, so file name and code are left in the program state
    // before the call. The name joins code and description: code 12 with description Factura gives
    // 12-Factura.
    estado().FicheroExportarFormato = bdCampo[CajaCodigo]->text() + QStringLiteral("-") + bdCampo[CajaDescripcion]->text();
    estado().FormatoExportar = *mostrado_;
    try {
        // A direct connection runs the export before this call returns, so the working directory
        // is put back after it has ended. That line stands outside the try block and so also runs
        // when the export fails.
        QMetaObject::invokeMethod(principal, "mnuOpcionesForDocDetalle_Click",
                                  Qt::DirectConnection, Q_ARG(int, 1));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    QDir::setCurrent(estado().CarpetaPrograma);
}

void frmFormatosDocumentos::importar_formato() {
    if (!permiso(QStringLiteral("C141"))) return;
    if (!ventana_registrada(QStringLiteral("frmImportacionDatos2"))) {
        no_disponible();
        return;
    }
    try {
        mensajes().puntero(Puntero::Espera);
        // The import window belongs to this block and is destroyed at its end. While it is open it
        // can report back through the ImportacionHecha property, which is why the flag is tested
        // after the block and not before.
        std::unique_ptr<QWidget> w(crea_ventana(QStringLiteral("frmImportacionDatos2")));
        fija_propiedad(w.get(), QStringLiteral("modelo"), 100);
        mensajes().puntero(Puntero::Normal);
        muestra_ventana(w.get(), true);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (importacion_hecha_) {
        importacion_hecha_ = false;
        carga_lista();
    }
}

// ------------------------------------------------------------------------------------------
// Header fields, kind and options

void frmFormatosDocumentos::comFichero_Click() {
    const QString tipo = comFichero->currentText();
    const TipoDocumento* t = tipo_documento(tipo);
    const bool factura = t && t->opciones_factura;
    const bool antes = mostrando_;
    mostrando_ = true;
    for (Opcion o : {Opcion::Detalle, Opcion::Cabecera, Opcion::ObsAlb})
        chk[static_cast<std::size_t>(o)]->setEnabled(factura);
    bdCampo[CajaObservacionesAlbaran]->setEnabled(factura && comFichero->isEnabled());
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        // If the catalogue cannot be read, the list falls back to the drawing elements, so items
        // can still be added.
        comCampo->addItems(catalogo_campos(base_datos_empresa(), tipo, banda_visible()));
    } catch (const std::exception& e) {
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    if (t) {
        tabFichero->setTabEnabled(1, t->tres_bandas);
        tabFichero->setTabEnabled(2, t->tres_bandas);
    }
    mostrando_ = antes;
    // Another kind than the stored one is a change of the format.
    if (!mostrando_ && !Creando && mostrado_ && tipo != fichero_mostrado_) marca_modificado();
}

void frmFormatosDocumentos::tabFichero_Click() {
    const bool antes = mostrando_;
    mostrando_ = true;
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        comCampo->addItems(catalogo_campos(base_datos_empresa(), comFichero->currentText(),
                                           banda_visible()));
    } catch (const std::exception&) {
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    mostrando_ = antes;
}

// ------------------------------------------------------------------------------------------
// Band grids

Banda frmFormatosDocumentos::banda_visible() const {
    // A tab widget without pages reports -1, which the clamp turns into 0, the first band; the
    // same holds before the tabs exist. The result is thus a valid index for the arrays of grids
    // and buttons.
    const int i = tabFichero ? tabFichero->currentIndex() : 0;
    return static_cast<Banda>(std::clamp(i, 0, 2));
}

QTableWidget* frmFormatosDocumentos::rejilla_visible() const {
    return rejilla(banda_visible());
}

void frmFormatosDocumentos::prepara_fila(QTableWidget* g, int fila) {
    constexpr int Tamano = static_cast<int>(Col::Tamano);
    // An item without a size gets 10; a size already in the row is kept.
    if (celda(g, fila, Tamano).isEmpty()) fija_celda(g, fila, Tamano, QStringLiteral("10"));
}

void frmFormatosDocumentos::nueva_linea(Banda b) {
    // The base class is named because this overload, which takes a band, hides the one that takes
    // a grid.
    DisenadorFormatos::nueva_linea(rejilla(b));
}

void frmFormatosDocumentos::elimina_linea(Banda b) {
    DisenadorFormatos::elimina_linea(rejilla(b));
}

QPushButton* frmFormatosDocumentos::boton_nueva_linea() const {
    return btnNuevo[static_cast<std::size_t>(banda_visible())];
}

QPushButton* frmFormatosDocumentos::boton_elimina_linea() const {
    return btnEliminar[static_cast<std::size_t>(banda_visible())];
}

}  // namespace tarnex
