/*
 * Puts together the supplier window on top of VentanaTercero: it builds the form and the analysis
 * tabs, then answers the base class's questions about what is particular to suppliers. A record
 * goes from row to screen in muestra_campos() and back in lee_campos(); the plain boxes follow the
 * field table of campos_proveedor(), while the tax and carriage lists are handled here by hand.
 * The flag mostrando_ is shared by the code that fills controls, so that filling them does not
 * count as the user's editing. The analysis tabs read the code on screen and leave the figures to
 * the functions of LogicaProveedores and the shared third-party routines.
 */
#include "masters/common/CalculoIban.h"
#include "masters/suppliers/frmProveedores.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/common/ControlesTercero.h"
#include "masters/common/DireccionMapa.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/RejillaAnotaciones.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmProveedores.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Proveedores");
// Compared as text with the chosen entry of the documents tab, so it must stay equal to the first
// entry of tipos_documentos_proveedor().
const QString kTodos = QStringLiteral("[Todos]");

// Tabs by position.
enum Pestana { General, Comercial, Varios, Estadisticas, Acumulados, Documentos, Anotaciones };


}  // namespace

// The whole-number boxes are listed before construye() makes the form. The list load is handed to
// arranca() as a callback and is not run directly here.
frmProveedores::frmProveedores(QWidget* parent) : VentanaTercero(entidad_proveedores(), parent) {
    setObjectName(QStringLiteral("frmProveedores"));
    setWindowTitle(kTitulo);
    cajas_enteras_ = {caja::Codigo, caja::CodigoPostal, caja::TablaDescuento, caja::FormaPago,
                      caja::DiaPago1, caja::DiaPago2, caja::CodigoPostalBanco, caja::CodigoPostalEnvio};
    construye();
    arranca([this] { carga_lista(); });
}

// --- Building ----------------------------------------------------------------------------------

void frmProveedores::construye() {
    // The accumulated columns, their formats, the chart choices and the document kinds are laid
    // out once from this value. The rows that calcula_acumulados() brings later must have the same
    // number of figures as these columns.
    const bool modo_b = estado().ModoBActivo;
    ribbon_tercero([this] { precios_proveedor(); });

    // The record side: the header and the three record tabs, from the form.
    Ui::FichaProveedores ui;
    // The widget pointers in ui can be read only after this call. ui itself is a local and dies
    // with the method, so a widget needed later has its pointer copied to a member.
    QWidget* ficha = monta_formulario(ui, campos_proveedor());
    cmbOpcionesProDetalle = ui.cmbOpcionesProDetalle;
    imagen_ = ui.ImagenProveedor;
    updownCampo = ui.updownCampo_21_;

    // Connected to activated, which Qt emits for a choice made by the user and not for
    // setCurrentIndex(). Loading a record into the two lists therefore does not mark it as
    // modified.
    auto marca = [this] { if (!mostrando_) marca_modificado(); };
    comImpuestos->addItems(entradas_impuestos_proveedor());
    comImpuestos->setCurrentIndex(1);
    for (QComboBox* c : {comImpuestos, comPortes}) connect(c, &QComboBox::activated, this, marca);
    habilitables_ << comImpuestos << comPortes << imagen_ << cmbOpcionesProDetalle << updownCampo;
    connect(cmbOpcionesProDetalle, &QComboBox::activated, this, &frmProveedores::opcion_detalle);
    connect(ui.cmdCalculoIban, &QPushButton::clicked, this, &frmProveedores::calcula_iban);
    acepta_iban();
    conecta_mapa(ui.btnMapa);

    // The picture buttons beside their fields: what each does to its field.
    maestros_.insert(caja::FormaPago, {QStringLiteral("Formas de Pago"), QStringLiteral("frmFormasPago")});
    // Each entry is button, field and action number. The action number is the one boton_campo()
    // takes: F4 on the payment method calls it with 0, the same as the search button here.
    conecta_botones_campo({
        {ui.btnEmail_11_, caja::Email, 0},       {ui.btnWeb_12_, caja::Web, 0},
        {ui.btnAbrir_18_, caja::ArchivoImagen, 0}, {ui.btnEditar_18_, caja::ArchivoImagen, 1},
        {ui.btnBorrar_18_, caja::ArchivoImagen, 2}, {ui.btnBuscar_24_, caja::FormaPago, 0},
        {ui.btnFichero_24_, caja::FormaPago, 1}, {ui.btnAñadir_24_, caja::FormaPago, 2},
    });
    // The spin box and the discount table box mirror each other: this direction writes the box,
    // sale_campo_propio() writes the spin box. Comparing the texts first avoids writing a value
    // the box already shows, and mostrando_ keeps the box untouched while a record is loaded or
    // cleared.
    connect(updownCampo, &QSpinBox::valueChanged, this, [this](int v) {
        if (!mostrando_ && campo(caja::TablaDescuento)->text() != QString::number(v)) campo(caja::TablaDescuento)->setText(QString::number(v));
    });

    QLabel* etiLista = nullptr;
    QLabel* etiBusqueda = nullptr;
    // Both labels are filled in by this call and are needed again by termina_ventana() at the end.
    crea_lista_registros(QStringLiteral("Razon Social"), etiLista, etiBusqueda);

    // 4. Estadísticas.
    QWidget* est = pagina_estadisticas(QStringLiteral("Estadísticas del proveedor : "), modo_b ? 2300 : 2000);
    tabFichero->addTab(est, QStringLiteral("&4. Estadísticas"));

    // 5. Acumulados: the list, or the chart of one of its amount columns.
    QList<int> anchos{0};
    // Column 0 is the month label; after it, odd columns are narrow and even ones wide. The even
    // ones are the amounts, which is why the chart is given columns 2, 4, 6 and 8, in the same
    // order as the names in datos_grafico.
    for (int c = 1; c <= (modo_b ? 8 : 4); ++c) anchos << (c % 2 ? 1100 : 2300);
    QStringList datos_grafico{QStringLiteral("Facturas de Compra"), QStringLiteral("Pagos a Proveedores")};
    if (modo_b) datos_grafico << QStringLiteral("Notas de Compra") << QStringLiteral("Pagos de Notas");
    QWidget* acu = pagina_acumulados(QStringLiteral("Acumulados del proveedor : "), columnas_acumulados(modo_b),
                                     formatos_acumulados(modo_b), anchos, datos_grafico, {2, 4, 6, 8});
    tabFichero->addTab(acu, QStringLiteral("&5. Acumulados"));

    // 6. Documentos.
    QWidget* doc = pagina_documentos(QStringLiteral("Documentos del Proveedor: "), tipos_documentos_proveedor(modo_b),
                                     false, [this] { filtra_documentos(); });
    // The captions before the first load, all of them on the left.
    columnas_documentos({{QStringLiteral("Documento")}, {QStringLiteral("Numero")}, {QStringLiteral("Fecha")},
                         {QStringLiteral("Importe")}},
                        {1800, 850, 1050, 1200}, false);
    tabFichero->addTab(doc, QStringLiteral("&6. Documentos"));

    // 7. Anotaciones, then the window.
    termina_ventana(ficha, etiBusqueda, etiLista, QStringLiteral("&7. Anotaciones"), QStringLiteral("Proveedor"));
    // Enter and Tab walk the fields in the order of their tabs.
    ordena_tabulacion({{caja::ArchivoImagen, comImpuestos}, {caja::Cuenta, comPortes}});
    resize(1150, 760);
}

// --- Record ----------------------------------------------------------------------------------

void frmProveedores::muestra_campos(const QVariantMap& fila) {
    // The function passed here reads the discount table box, so it depends on muestra_ficha()
    // having filled the text boxes from the row before calling it.
    muestra_ficha(fila, [&] {
        updownCampo->setValue(qBound(0, campo(caja::TablaDescuento)->text().toInt(), 9));
        // An unknown stored tax letter selects nothing and is written back as it was.
        impuestos_guardado_ = fila.value(QStringLiteral("Impuestos"));
        comImpuestos->setCurrentIndex(posicion_impuestos_proveedor(impuestos_guardado_));
        // Only "D" selects the first entry. Any other stored value, null included, selects the
        // second, which lee_campos() writes as "P"; unlike the tax letter, the stored value is not
        // kept aside.
        comPortes->setCurrentIndex(fila.value(QStringLiteral("Portes")).toString() == QLatin1String("D") ? 0 : 1);
    });
}

// Takes the boxes from lee_tabla() and adds the two values that live in lists. The keys are the
// column names that muestra_campos() reads, so both methods must change together.
QVariantMap frmProveedores::lee_campos() const {
    QVariantMap r = lee_tabla();
    // With a stored letter "X", posicion_impuestos_proveedor() gives -1, nothing is selected, and
    // "X" goes back unchanged. Once the user picks an entry the index is 0 or more and the letter
    // of that entry is stored instead.
    if (comImpuestos->currentIndex() >= 0)
        r.insert(QStringLiteral("Impuestos"), letra_impuestos_proveedor(comImpuestos->currentIndex()));
    else
        r.insert(QStringLiteral("Impuestos"), impuestos_guardado_);
    r.insert(QStringLiteral("Portes"), comPortes->currentIndex() == 0 ? QStringLiteral("D") : QStringLiteral("P"));
    return r;
}

// The previous value of mostrando_ is restored instead of a plain false, because a caller may
// already have raised it. Without the flag, moving the spin box from 5 to 0 would write "0" into
// the box that has just been emptied.
void frmProveedores::limpia_pestana_general() {
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : campos_) e->clear();
    observaciones_->clear();
    nombres_.value(caja::FormaPago)->clear();
    comImpuestos->setCurrentIndex(1);
    comPortes->setCurrentIndex(0);
    updownCampo->setValue(0);
    imagen_->clear();
    // Forgets the letter of the previous record, so that it cannot be written into another one
    // when the list has no selection.
    impuestos_guardado_ = QVariant();
    mostrando_ = antes;
}

void frmProveedores::limpia_todo() { limpia_ventana([this] { limpia_pestana_general(); }); }

// Defaults of a new supplier, set with mostrando_ raised so that they do not count as edits. The
// flag is still raised when termina_valores_nuevos() is called, so no return may be added before
// that last step.
void frmProveedores::valores_nuevos() {
    mostrando_ = true;
    campo(caja::TablaDescuento)->setText(QStringLiteral("0"));
    campo(caja::DescuentoPP)->setText(QStringLiteral("0"));
    // With the option at "Si" a new supplier starts as "Exento" (position 0); with any other
    // value, or none, as "Solo I.V.A." (position 1).
    const bool reciclaje =
        GetSetting(QStringLiteral("Opciones"), QStringLiteral("chkReciclaje")) == QLatin1String("Si");
    comImpuestos->setCurrentIndex(reciclaje ? 0 : 1);
    termina_valores_nuevos();
}

void frmProveedores::carga_lista() { carga_lista_registros(QStringLiteral("Razon Social")); }

// --- Field entry ---------------------------------------------------------------------------------

bool frmProveedores::sale_campo_propio(int indice) {
    // Handles just the discount table box and returns false for the others. Text that is not a
    // number reads as 0 and the value is held between 0 and 9, so "12" sends 9 to the spin box.
    if (indice != caja::TablaDescuento) return false;
    updownCampo->setValue(qBound(0, campo(indice)->text().toInt(), 9));
    return true;
}

// The code on screen goes along with the tax number so that the supplier being edited is not
// reported as a duplicate of itself.
std::optional<QString> frmProveedores::aviso_nif() const {
    return aviso_nif_proveedor(campo(caja::Nif)->text(), codigo_en_pantalla());
}

// --- Tabs ----------------------------------------------------------------------------------------

QWidget* frmProveedores::foco_pestana(int indice) const {
    // The controls given for Comercial and Varios are the same two that filtro_propio() watches.
    // If the first control of either tab changes, both places must follow. Tabs without a field of
    // their own give null.
    switch (indice) {
    case General: return campo(caja::TipoProveedor);
    case Comercial: return campo(caja::FormaPago);
    case Varios: return comPortes;
    default: return nullptr;
    }
}

void frmProveedores::calcula_estadisticas() {
    if (!puede_analizar()) return;
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(1, 2, 3);
    // The captions first; each company file's figures are shown as they come.
    const bool modo_b = estado().ModoBActivo;
    // Uses the same modo_b as the calculation below, because values are matched to captions by
    // position alone.
    filas_estadisticas(filas_estadisticas_tercero(tercero_proveedores(), modo_b));
    ejecuta_analisis(windowTitle(), chkIncluir[0]->isChecked(), [&](const QStringList& ficheros) {
        // The callback may run several times, and each run overwrites column 1 with the figures it
        // receives. Value i goes to row i, so the order of the values must be that of the
        // captions.
        estadisticas_tercero(tercero_proveedores(), codigo, {std::nullopt}, f, ficheros, modo_b,
                             [&](const std::vector<QStringList>& valores) {
                                 for (int i = 0; i < valores.front().size(); ++i)
                                     modelo_estadisticas_->pon_texto(i, 1, valores.front()[i]);
                             });
    });
    ajusta_columnas(lvEstadisticas);
    lvEstadisticas->setFocus();
}

void frmProveedores::calcula_acumulados() {
    // The code is read once before the work starts; the mode and today's date are read when the
    // callback runs. Today's date fixes the last month row.
    const qint32 codigo = a_largo(codigo_en_pantalla());
    muestra_acumulados([&](const QStringList& ficheros) {
        return acumulados_proveedor(codigo, ficheros, estado().ModoBActivo, hoy());
    });
}

QString frmProveedores::texto_otra_moneda(double importe) const {
    const EstadoPrograma& s = estado();
    return texto_riesgo_otra_moneda(importe, s.MonedaPrincipal, s.RelacionMonedas, nombre_moneda_principal_,
                                    nombre_moneda_secundaria_);
}

void frmProveedores::calcula_documentos() {
    if (!puede_analizar()) return;
    limpia_documentos();
    const bool otras = chkIncluir[2]->isChecked();
    // The columns are set again on each run because the fourth-argument choice, whether other
    // company files are included, can change between runs. The amount must stay in column 3, the
    // one filtra_documentos() adds up.
    columnas_documentos({{QStringLiteral("Documento")},
                         {QStringLiteral("Numero"), FormatoColumna::Valor, true},
                         {QStringLiteral("Fecha"), FormatoColumna::Valor},
                         {QStringLiteral("Importe"), FormatoColumna::Importe, true}},
                        {1800, 850, 1050, 1200}, otras);
    const QString tipo = comTipDocumentos->currentText();
    const bool todos = tipo == kTodos;
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(0, 0, 1);
    double saldo = 0;
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        QMap<QString, QString> empresas;
        for (const FilaDocumento& d : documentos_proveedor(codigo, tipo, f, ficheros, estado().ModoBActivo)) {
            anade_documento({d.tipo, d.numero, d.fecha, d.importe}, d.fichero, otras, d.importe, empresas);
            saldo += signo_documento(d.tipo, todos) * d.importe;
        }
    });
    cierra_documentos(saldo);
}

// Applies the same sign rule as calcula_documentos(), so selecting every row gives the figure of
// the full list.
void frmProveedores::filtra_documentos() {
    suma_seleccion(3, [](const QString& tipo, bool todos) { return signo_documento(tipo, todos); });
}

// The kind shown in the row decides which window opens. The row is checked before the right, so
// without a current row the right is not asked for at all.
void frmProveedores::abre_documento() {
    const int fila = fila_actual(lvDocumentos);
    if (fila < 0) return;
    if (!permiso(entidad().derecho_maestros)) return;
    abre_fila_documento(ventana_documento_compra(modelo_documentos_->tipo(fila)));
}

// --- Links ---------------------------------------------------------------------------------------

void frmProveedores::opcion_detalle(int posicion) {
    // Position 0 and any unknown one fall to the default and do nothing. Exceptions are caught
    // here because this runs as a Qt slot, and Qt does not support exceptions passing through its
    // event loop.
    const QString codigo = codigo_en_pantalla();
    try {
        switch (posicion) {
        case 1: {
            // This option asks for its password before the window is created. The two properties
            // are set before showing it, so it appears already turned to purchases and to this
            // supplier.
            if (!comprueba_contrasena_opcion(2, windowTitle())) return;
            QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmSeleccionVentas"));
            if (!w) return;
            fija_propiedad(w, QStringLiteral("tipo"), QStringLiteral("Compras"));
            fija_propiedad(w, QStringLiteral("EntradaCliente"), codigo);
            muestra_ventana(w, false);
            return;
        }
        case 2:
            abre_etiquetas();
            return;
        case 3:
        case 4: {
            // Position 3 starts a delivery note and 4 an invoice. The supplier's code travels in
            // the property named here, which the target window must know under exactly that name.
            abre_documento_nuevo(posicion == 3 ? QStringLiteral("frmDocCompras") : QStringLiteral("frmFacCompras"),
                                 posicion == 3 ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Facturas de Compra"),
                                 QStringLiteral("ProveedorDocumento"), codigo);
            return;
        }
        default:
            return;
        }
    } catch (...) {
        muestra_error();
    }
}

void frmProveedores::precios_proveedor() { abre_precios(QStringLiteral("frmPreciosCompraProveedores")); }

// --- Keys ----------------------------------------------------------------------------------------

bool frmProveedores::tecla_propia(QKeyEvent* e) {
    // The property indiceCampo marks the record's boxes. F4 in any of them is consumed, even if
    // the right is missing or the box has nothing to look up; only the payment method opens a
    // search. Elsewhere F4 goes on to the base class.
    QWidget* foco = QApplication::focusWidget();
    switch (e->key()) {
    case Qt::Key_F4:
        if (foco && foco->property("indiceCampo").isValid()) {
            if (!permiso(entidad().derecho_maestros)) return true;
            if (foco == campo(caja::FormaPago)) boton_campo(caja::FormaPago, 0);
            return true;
        }
        break;
    default: break;
    }
    return VentanaTercero::tecla_propia(e);
}

// Returns false in every case: the focus event is only observed and must still reach its control.
bool frmProveedores::filtro_propio(QObject* objeto, QEvent* evento) {
    // The first control of a tab brings its tab to the front when the focus reaches it.
    if (evento->type() == QEvent::FocusIn && (objeto == comPortes || objeto == campo(caja::FormaPago))) {
        const int tab = objeto == comPortes ? Varios : Comercial;
        if (tabFichero->currentIndex() != tab) {
            // Lowered before the change because setCurrentIndex() emits currentChanged at once,
            // and whatever answers that signal must already find the flag down.
            enfoca_pestana_ = false;
            tabFichero->setCurrentIndex(tab);
        }
    }
    return false;
}

}  // namespace tarnex
