/*
 * Runs one designer window for two families of print formats, labels and cards, told apart by a
 * flag fixed at construction. Formats pass between storage and widgets through a PantallaFicha,
 * and the family decides which boxes, files and fields take part. Unlike a banded document, the
 * items live in a single grid. Preview and test print first pass through codigo_para_prueba, which
 * yields a code when the format on screen is stored, and then hand that code to the free functions
 * at the end. Those functions let exceptions through, and the window methods that call them show
 * the error.
 */
#include "printing/disenador/frmFormatosFicheros.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/fichas/FichaHtml.h"
#include "printing/fichas/ImpresionFicha.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/formatos/LogicaFormatos.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/lienzo/Lienzo.h"
#include "ui/controls/RutinasMantenimiento.h"

#include "ui_FichaFormatosEtiquetas.h"
#include "ui_FichaFormatosFicheros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnex {

using namespace formatos;

// The base class is built before etiquetas_ is set, so its arguments have to use the parameter and
// not the member. By the time carga runs the member is set, as the callback needs it to choose the
// form.
frmFormatosFicheros::frmFormatosFicheros(bool etiquetas, QWidget* padre)
    : DisenadorFormatos(etiquetas ? familia_etiquetas() : familia_fichas(),
                        etiquetas ? QStringLiteral("FormatosEtiquetas") : QStringLiteral("FormatosFicheros"),
                        {60, true, 40, {TextoFijo}}, padre),
      etiquetas_(etiquetas) {
    setObjectName(etiquetas ? QStringLiteral("frmFormatosEtiquetas") : QStringLiteral("frmFormatosFicheros"));
    setWindowTitle(etiquetas ? QStringLiteral("Formatos de Impresión de Etiquetas")
                             : QStringLiteral("Formatos de Impresión de Ficheros"));
    resize(etiquetas_ ? 1100 : 1080, etiquetas_ ? 740 : 680);
    carga([this](QWidget* ficha) {
        construye_cabecera(ficha);
        construye_botones();
    });
}

frmFormatosFicheros::~frmFormatosFicheros() = default;

// ------------------------------------------------------------------------------------------
// Set-up

void frmFormatosFicheros::construye_cabecera(QWidget* ficha) {
    // The label formats carry the sheet and label geometry; the card formats only the page.
    if (etiquetas_) {
        Ui::FichaFormatosEtiquetas ui;
        ui.setupUi(ficha);
        // The sheet and label measures give way on a low screen, so that the items' grid stays
        // in view under them.
        parte_que_cede(ui.capa1, 0, ui.capa1->indexOf(ui.paginaFormato), QStringLiteral("cabeceraFormato"));
    } else {
        Ui::FichaFormatosFicheros ui;
        ui.setupUi(ficha);
    }
    // The two forms are unrelated generated types, so after this point widgets are found by object
    // name. A name changed in one form gives a null pointer here, not a compile error. The
    // registration also comes before bdCampo is read below for the length box.
    registra_ficha(ficha, ficheros_familia(familia()));
    chkTamano = ficha->findChild<QCheckBox*>(QStringLiteral("chkTamaño"));
    connect(chkTamano, &QCheckBox::stateChanged, this, [this] {
        if (!mostrando_) marca_modificado();
    });
    // The up-down steps the length within 1-40.
    QLineEdit* e25 = etiquetas_ ? bdCampo[CajaLongitudDescripcion] : nullptr;
    // The length box is looked up for labels alone and is null for cards. A form without the
    // arrows skips the connection, so the card form must not contain buttons with these names:
    // their click would use the null box.
    for (int paso : {1, -1}) {
        auto* b = ficha->findChild<QToolButton*>(paso > 0 ? QStringLiteral("updownCampo25Arriba")
                                                          : QStringLiteral("updownCampo25Abajo"));
        if (!b) continue;
        connect(b, &QToolButton::clicked, this, [e25, paso] {
            // The arrows are separate widgets and do not follow the enabled state of the box, so
            // the click tests it.
            if (!e25->isEnabled()) return;
            // The step is applied first and the limit after: 40 with the up arrow gives 41 and
            // stays at 40, 1 with the down arrow gives 0 and stays at 1, and a typed 57 with the
            // down arrow gives 56 and drops to 40.
            e25->setText(QString::number(std::clamp(a_largo(e25->text()) + paso, 1, 40)));
        });
    }
    gridFormato = ficha->findChild<QTableWidget*>(QStringLiteral("gridFormato"));
    // What the measures give up goes to the items: a few of them always in view to work on.
    if (etiquetas_) muestra_filas(gridFormato, 4);
    btnForNuevo = ficha->findChild<QPushButton*>(QStringLiteral("btnForNuevo"));
    btnForEliminar = ficha->findChild<QPushButton*>(QStringLiteral("btnForEliminar"));
    registra_rejilla(gridFormato, btnForNuevo, btnForEliminar);
}

void frmFormatosFicheros::construye_botones() {
    using O = OrdenRegistro;
    const auto estandar = [this](O orden, const char* categoria, const char* ayuda) {
        BotonRegistro b = boton(orden, QString::fromLatin1(categoria));
        // Read as UTF-8 because the tips hold accented letters.
        b.ayuda = QString::fromUtf8(ayuda);
        return b;
    };
    const std::vector<BotonRegistro> botones = {
        estandar(O::Guardar, "1", "Guardar (F9, Ctrl+G)"),
        estandar(O::Cancelar, "1", "Cancelar (F10, Ctrl+C)"),
        estandar(O::Anadir, "1", "Añadir (F2, Ctrl+D)"),
        estandar(O::Eliminar, "1", "Eliminar (F7, Ctrl+M)"),
        estandar(O::Primero, "2", "Primero (Ctrl+Mayus+flecha izq.)"),
        estandar(O::Anterior, "2", "Anterior (Re Pag, Ctrl+flecha izq.)"),
        estandar(O::Siguiente, "2", "Siguiente (Av Pag, Ctrl+flecha der.)"),
        estandar(O::Ultimo, "2", etiquetas_ ? "Ultimo (Ctrl+Mayus+flecha der.)"
                                            : "Último (Ctrl+Mayus+flecha der.)"),
        estandar(O::Actualizar, "3", "Actualizar (Ctrl+Z)"),
        estandar(O::Buscar, "3", "Buscar (F3, Ctrl+B)"),
        estandar(O::Duplicar, "3", "Duplicar"),
        {QStringLiteral("3"), QStringLiteral("&V.Previa"), 43, QStringLiteral("Vista Previa"),
         [this] { vista_previa(); }, false, O::Otra},
        {QStringLiteral("3"), QStringLiteral("&Imprimir"), 21,
         QStringLiteral("Prueba de Impresión (Ctrl+I)"), [this] { imprimir(); }, false, O::Imprimir},
        {QStringLiteral("4"), QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
         [this] { AbrirAyuda(objectName()); }, false, O::Ayuda},
        estandar(O::Salir, "4", "Salir (F8, Ctrl+S)"),
    };
    TeclasRegistro teclas;
    teclas.pestanas = true;
    construye_ribbon(grupos_registro(), botones, teclas);
}

// ------------------------------------------------------------------------------------------
// The format on screen

bool frmFormatosFicheros::campo_medida(int indice) const {
    // An index that is no box of this family gives a null pointer and counts as not being a
    // measure.
    const CajaFormato* c = caja_familia(familia(), indice);
    return c && c->medida;
}

// The base class clears the common widgets, and this adds the one check box it is not told about.
// The flag is raised around it because unchecking emits stateChanged, which would otherwise mark a
// form just cleared as modified. Its former value is restored so that a caller already showing
// something is not disturbed.
void frmFormatosFicheros::limpia_todo() {
    DisenadorFormatos::limpia_todo();
    const bool antes = mostrando_;
    mostrando_ = true;
    chkTamano->setChecked(false);
    mostrando_ = antes;
}

void frmFormatosFicheros::habilita_todo(bool si) {
    DisenadorFormatos::habilita_todo(si);
}

// Spreads a stored format over the widgets. It relies on the caller for mostrando_, since setting
// chkTamano would otherwise count as an edit, and for fichero_mostrado_, which comFichero_Click
// reads when the stored file is not in the list.
void frmFormatosFicheros::muestra_formato(const FormatoDocumento& f) {
    const PantallaFicha p = pantalla_de_ficha(familia(), f);
    for (const auto& [i, texto] : p.campos)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) e->setText(texto);
    // A stored file outside the list shows as stored and is kept unless another is picked.
    const int k = comFichero->findText(p.fichero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comFichero->blockSignals(true);
    comFichero->setCurrentIndex(k);
    // With no entry selected the combo has no text of its own, so the stored name is shown as its
    // placeholder. A file found in the list clears the placeholder left by an earlier format.
    comFichero->setPlaceholderText(k < 0 ? p.fichero : QString());
    comFichero->blockSignals(false);
    // Called by hand because the combo's signals were blocked; it loads the fields that belong to
    // this file.
    comFichero_Click();
    chkTamano->setChecked(p.pagina_impresora);
    llena_rejilla(gridFormato, p.filas);
}

PantallaFicha frmFormatosFicheros::pantalla() const {
    PantallaFicha p;
    // The boxes read are those of the family, and each must exist in the form, as there is no null
    // test here. A box added to the family table needs its widget in the form first.
    for (const CajaFormato& c : cajas_familia(familia()))
        p.campos[c.indice] = bdCampo[static_cast<std::size_t>(c.indice)]->text();
    // With nothing selected, the file of the shown format is used. This is what lets a format
    // whose file is outside the list be saved without losing it.
    p.fichero = comFichero->currentIndex() >= 0 ? comFichero->currentText() : fichero_mostrado_;
    p.pagina_impresora = chkTamano->isChecked();
    p.filas = filas_rejilla(gridFormato);
    return p;
}

FormatoDocumento frmFormatosFicheros::formato_de_ventana() const {
    return ficha_de_pantalla(familia(), pantalla());
}

QTableWidget* frmFormatosFicheros::rejilla_de_error(const ErrorCeldaFormato&) {
    return gridFormato;
}

// Refills the field list for the file in force, which is the selected one or, with no selection,
// that of the shown format. comCampo is silenced meanwhile, so clearing and refilling it is not
// taken for the choice of a field.
void frmFormatosFicheros::comFichero_Click() {
    const QString fichero = comFichero->currentIndex() >= 0 ? comFichero->currentText() : fichero_mostrado_;
    const bool antes = mostrando_;
    mostrando_ = true;
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        comCampo->addItems(catalogo_ficha(bd(), familia(), fichero));
    } catch (const std::exception&) {
        // Without a catalogue the drawing elements remain on offer, and the error is not shown.
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    // Once a listed file is picked, the old name must not reappear if the selection is later
    // emptied.
    if (comFichero->currentIndex() >= 0) comFichero->setPlaceholderText(QString());
    mostrando_ = antes;
    // The file the shown format already has is no change; another one is.
    if (!mostrando_ && !Creando && mostrado_ && fichero != fichero_mostrado_) marca_modificado();
}

// Labels: a bar-code item takes its font and size 18.
void frmFormatosFicheros::tras_escribir_campo(QTableWidget* g, int fila) {
    if (!etiquetas_) return;
    // Column 0 holds the field just written. A field that is no bar code yields no font, and its
    // row keeps the font and size it had.
    if (const auto fuente = fuente_codigo_barras(celda(g, fila, 0))) {
        fija_celda(g, fila, static_cast<int>(Col::Fuente), *fuente);
        fija_celda(g, fila, static_cast<int>(Col::Tamano), QStringLiteral("18"));
    }
}

// ------------------------------------------------------------------------------------------
// Preview and test print

std::optional<qint32> frmFormatosFicheros::codigo_para_prueba() {
    if (!HayRegistros) return std::nullopt;
    // A new format answered No, or one never stored, has nothing to render.
    if (!exige_guardado()) return std::nullopt;
    // Read after exige_guardado, so that the code is the one in force once pending changes have
    // been dealt with.
    if (bdCampo[CajaCodigo]->text().isEmpty() || !mostrado_) return std::nullopt;
    try {
        if (!existe_formato(bd(), familia(), *mostrado_)) return std::nullopt;
    } catch (const std::exception& e) {
        muestra_error(e);
        return std::nullopt;
    }
    return mostrado_;
}

void frmFormatosFicheros::vista_previa() {
    // Rendering goes by the stored code, so pending edits must be settled before it.
    const auto codigo = codigo_para_prueba();
    if (!codigo) return;
    try {
        if (etiquetas_)
            vista_previa_etiquetas(*codigo);
        else
            vista_previa_ficha(*codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosFicheros::imprimir() {
    // The code serves just as a gate here, since imprime_registro reads mostrado_ again.
    // imprime_registro does not check that the format is stored, so calling it directly skips that
    // test and the question about saving.
    const auto codigo = codigo_para_prueba();
    if (!codigo) return;
    imprime_registro();
}

void frmFormatosFicheros::imprime_registro() {
    if (!mostrado_) return;
    try {
        if (etiquetas_)
            prueba_etiquetas(*mostrado_);
        else
            prueba_ficha(*mostrado_);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void vista_previa_ficha(qint32 codigo) {
    // A false result means that the page could not be written, and the message names the path
    // where it was expected, with the separators of the platform.
    if (impresion::vista_previa_ficha(codigo)) return;
    MsgBox(QStringLiteral("No se ha podido escribir el fichero de la vista previa %1.")
               .arg(QDir::toNativeSeparators(impresion::ruta_prueba_ficha_html(codigo))),
           Botones::Aceptar, Icono::Informacion, titulo_programa());
}

void prueba_ficha(qint32 codigo) {
    // Declining the printer dialog ends the test without a message.
    if (!dialogo_impresora(0)) return;
    impresion::avisa_resultado(impresion::imprime_ficha(codigo, 0, true), codigo);
}

// The test pattern is as long as the codes and texts the table can hold: one whose bar code or
// text does not fit its label is told before the samples show or print.
static void avisa_codigos_prueba(qint32 codigo) {
    const QStringList barras = impresion::avisos_codigos_barras(codigo, {}, true);
    const QStringList textos = impresion::avisos_textos_etiqueta(codigo, {}, true);
    // Both kinds of warning go into a single message, and nothing appears when the two lists are
    // empty. It offers no choice: the caller goes on with the preview or print afterwards.
    if (!barras.isEmpty() || !textos.isEmpty())
        MsgBox(impresion::texto_avisos_etiquetas(barras, textos), Botones::Aceptar, Icono::Exclamacion,
               titulo_programa());
}

void vista_previa_etiquetas(qint32 codigo) {
    avisa_codigos_prueba(codigo);
    // An empty path is the sign that the sheet was not written. The message then has to rebuild
    // the file name with nombre_etiquetas, as there is no path left to show.
    const QString ruta = impresion::hoja_prueba_etiquetas(codigo);
    if (!ruta.isEmpty()) {
        impresion::muestra_navegador(QStringLiteral("Vista Previa"), ruta);
        return;
    }
    MsgBox(QStringLiteral("No se ha podido escribir el fichero de la vista previa %1.")
               .arg(QDir::toNativeSeparators(ruta_programa(
                   QStringLiteral("tmp/") + impresion::nombre_etiquetas({}, codigo, {}, true)))),
           Botones::Aceptar, Icono::Informacion, titulo_programa());
}

void prueba_etiquetas(qint32 codigo) {
    // The warning comes before the printer dialog, so a user who reads that a code does not fit
    // can still cancel there and spend no labels.
    avisa_codigos_prueba(codigo);
    if (!dialogo_impresora(0)) return;
    // The printer routine supplies the canvas and runs the drawing callback on it; the outcome
    // goes to avisa_resultado together with the code, as in the card test.
    impresion::avisa_resultado(impresion::en_impresora_programa([&](impresion::Lienzo& l) {
                                   return impresion::imprime_prueba_etiquetas(l, codigo);
                               }),
                               codigo);
}

}  // namespace tarnex
