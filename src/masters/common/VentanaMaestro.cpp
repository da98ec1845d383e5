/*
 * Connects the record window to one table: registro_ reads, moves, stores and deletes records, and
 * the methods here are the steps behind the commands. carga_inicial opens the records and fills
 * the side list; carga_registro then shows the current record and keeps its mark, to which
 * vuelve_al_anterior returns. After a save or a deletion the list is reloaded and the row of the
 * code on screen is marked again. HayRegistros, Creando and Modificado are the state these steps
 * share. The last part decides where Enter, Escape and Tab lead.
 */
#include "masters/common/VentanaMaestro.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/PermisosUsuario.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/IntroEnBotones.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "masters/common/ModeloListaMaestro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QTimer>
#include <QHeaderView>
#include <QTreeView>

namespace tarnex {

namespace {

// Searches must use a key of the column's type: a numeric code is compared as a number, so leading
// zeros do not matter, while in a text code they do.
QVariant clave_de(const EntidadMaestro& e, const QString& texto) {
    return e.codigo_numerico ? QVariant(a_largo(texto)) : QVariant(texto);
}

}  // namespace

VentanaMaestro::VentanaMaestro(EntidadMaestro entidad, QWidget* parent)
    : VentanaRegistro(parent), registro_(std::move(entidad)) {}

BotonMaestro VentanaMaestro::boton_duplicar() {
    return {QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }};
}

void VentanaMaestro::construye_ribbon(const std::vector<BotonMaestro>& otros, bool duplicar) {
    std::vector<BotonRegistro> propios;
    for (const BotonMaestro& o : otros) {
        propios.push_back({QStringLiteral("3"), o.texto, o.imagen, o.ayuda, o.accion});
        propios.back().guardado = o.guardado;
    }
    std::vector<BotonRegistro> b = botones_registro(propios);
    // The buttons are addressed by position from here on: 7 takes the table's own help text, and
    // 10 becomes the duplicate button or is removed when sin_imprimir_ is set. A change in the
    // order that botones_registro returns has to be matched here.
    b[7].ayuda = entidad().ayuda_ultimo;
    if (duplicar) b[10] = boton(OrdenRegistro::Duplicar, QStringLiteral("3"));
    else if (sin_imprimir_) b.erase(b.begin() + 10);
    ajusta_botones(b);
    VentanaRegistro::construye_ribbon(grupos_registro(), b);
}

bool VentanaMaestro::carga_inicial() {
    return carga_datos([this] {
        registro_.abre();
        HayRegistros = registro_.hay_registros();
        llena_lista_lateral();
    });
}

// --- The record list beside the fields ---------------------------------------------------------

void VentanaMaestro::usa_lista_lateral(QTreeView* lista, const QStringList& cabeceras, ColumnasLista columnas,
                                       bool limitable) {
    // A window that takes another kind sets its list again.
    if (lista_lateral_) disconnect(lista_lateral_, nullptr, this, nullptr);
    // The old list no longer signals this window at this point, so a click is not handled twice
    // after a second call. On the first call the pointer is null and the delete does nothing.
    delete modelo_lateral_;
    lista_lateral_ = lista;
    columnas_lista_ = std::move(columnas);
    limitable_ = limitable;
    modelo_lateral_ = new ModeloListaMaestro(cabeceras, this);
    lista->setModel(modelo_lateral_);
    // One row height for all: a list of every record is laid out without measuring each row.
    lista->setUniformRowHeights(true);
    lista->setRootIsDecorated(false);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lista, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        clic_lista(modelo_lateral_->texto(i.row(), 0), modelo_lateral_->texto(i.row(), 1),
                   QStringLiteral("No se encontró ") + entidad().el() + entidad().nombre());
    });
}

void VentanaMaestro::usa_lista_lateral(QTreeView* lista, const QStringList& cabeceras, const QString& campo_nombre) {
    usa_lista_lateral(lista, cabeceras, [campo_nombre](const QVariantMap& fila) {
        return QStringList{formatea(fila.value(campo_nombre))};
    });
    campo_nombre_lista_ = campo_nombre;
}

// Needs usa_lista_lateral to have run, since it works on the header of that list.
void VentanaMaestro::ordena_lista_lateral() {
    QHeaderView* cabecera = lista_lateral_->header();
    // Dropping the earlier handler lets the method be called again without sorting twice for one
    // click.
    disconnect(cabecera, &QHeaderView::sectionClicked, this, nullptr);
    cabecera->setSectionsClickable(true);
    cabecera->setSortIndicatorShown(true);
    cabecera->setSortIndicator(0, Qt::AscendingOrder);
    connect(cabecera, &QHeaderView::sectionClicked, this, [this, cabecera](int c) {
        const Qt::SortOrder orden = modelo_lateral_->orden_siguiente(c);
        try {
            modelo_lateral_->sort(c, orden);
        } catch (...) {
            muestra_error();
        }
        // The arrow is read back from the model and not taken from the clicked column, so after a
        // failed sort it still shows the order the model reports.
        cabecera->setSortIndicator(modelo_lateral_->columna_orden(), modelo_lateral_->orden());
        // Sorting moves the rows, so the row of the record on screen has to be found again.
        marca_en_lista();
    });
}

QString VentanaMaestro::codigo_en_lista(const QVariant& codigo) const {
    const QString texto = formatea(codigo);
    // With a width of 5, the text 12 becomes 00012; a text longer than the width is not cut.
    return entidad().codigo_numerico ? texto.rightJustified(entidad().ancho_codigo, QLatin1Char('0')) : texto;
}

void VentanaMaestro::ajusta_lista_lateral(const QStringList& orden_columnas, const QString& tabla_union,
                                          const QString& campo_unido, const QString& nombre_unido,
                                          const QString& como) {
    // These values are only stored here and reach the model in carga_lista_lateral, so they have
    // to be set before the list is loaded.
    orden_columnas_ = orden_columnas;
    union_lista_ = {tabla_union, campo_unido, nombre_unido, como};
}

void VentanaMaestro::llena_lista_lateral() { carga_lista_lateral(base_datos_empresa()); }

void VentanaMaestro::carga_lista_lateral(BaseDatos& bd) {
    if (!modelo_lateral_) return;
    // The limit of 100 needs both a list declared limitable and the setting at Si, which is read
    // again on each load.
    const bool inversa = limitable_ && GetSetting(QStringLiteral("Opciones"), QStringLiteral("chkLimite100")) ==
                                           QLatin1String("Si");
    OrigenListaMaestro origen;
    origen.tabla = entidad().tabla();
    origen.campo_nombre = campo_nombre_lista_;
    origen.campo_clave = entidad().campo_clave();
    origen.codigo_numerico = entidad().codigo_numerico;
    origen.ancho_codigo = entidad().ancho_codigo;
    origen.columnas = columnas_lista_;
    origen.condicion = entidad().condicion_lista();
    origen.limite = inversa ? 100 : 0;
    origen.orden_columnas = orden_columnas_;
    // value(0) gives an empty string when ajusta_lista_lateral was never called. That method sets
    // the four entries together, so indexes 0 to 3 exist whenever the first is not empty.
    if (!union_lista_.value(0).isEmpty())
        origen.union_nombre = {union_lista_[0], union_lista_[1], union_lista_[2], union_lista_[3]};
    modelo_lateral_->carga(bd, std::move(origen));
}

void VentanaMaestro::recarga_lista_lateral() {
    if (!modelo_lateral_) return;
    // The rows of the stored or deleted code follow, in their place in the order shown.
    try {
        modelo_lateral_->recarga();
    } catch (...) {
        // The error ends here because the record has already been stored or deleted by the time
        // escribe, duplica or borra get to the list; a failed reload must not look like a failed
        // save.
        muestra_error();
    }
    marca_en_lista();
}

void VentanaMaestro::lista_guardado(const QVariantMap& /*valores*/) { recarga_lista_lateral(); }

void VentanaMaestro::lista_eliminado(const QString& /*codigo*/) { recarga_lista_lateral(); }

void VentanaMaestro::despues_de_mostrar() { marca_en_lista(); }

void VentanaMaestro::marca_en_lista() {
    if (!lista_lateral_) return;
    // Stays at -1 when there are no records, when the code is not in the list or when the lookup
    // fails, and the selection is then cleared.
    int fila = -1;
    try {
        if (HayRegistros) fila = modelo_lateral_->fila_de_clave(clave(codigo_en_pantalla()));
    } catch (...) {
        // The list then marks no row; the record itself is shown.
    }
    if (fila >= 0) {
        const QModelIndex i = lista_lateral_->model()->index(fila, 0);
        lista_lateral_->setCurrentIndex(i);
        lista_lateral_->scrollTo(i);
    } else {
        lista_lateral_->clearSelection();
    }
}

bool VentanaMaestro::muestra_solo_lectura(const QString& fichero) {
    const QString sufijo = QStringLiteral(". [SOLO LECTURA. FICHERO ") + fichero + QLatin1Char(']');
    // The test keeps a second call for the same file from adding the suffix twice.
    if (!windowTitle().endsWith(sufijo)) setWindowTitle(windowTitle() + sufijo);
    limpia_todo();
    habilita_todo(false);
    Modificado = Creando = false;
    // The window is emptied and locked before the file is tried, so each of the failures below
    // leaves it blank and read-only. False covers a file that cannot be used and also one without
    // records.
    SoloLectura = true;
    botones_ribbon_modo(ACPRibbon1, 3, true);
    try {
        // Only a file this run may read, opened read-only by its real name in the program folder.
        const QString ruta = ruta_fichero_empresa(fichero);
        if (ruta.isEmpty() || !empresa_legible(fichero)) return false;
        // Held in a member so that the database outlives this method, since registro_ goes on
        // working with it.
        otra_bd_ = BaseDatos::abre(ruta, true);
        registro_.abre_en(otra_bd_);
        HayRegistros = registro_.hay_registros();
        return HayRegistros;
    } catch (...) {
        return false;
    }
}

QVariant VentanaMaestro::clave(const QString& codigo) const { return clave_de(entidad(), codigo); }

QString VentanaMaestro::codigo_propuesto() { return registro_.siguiente_codigo(); }

void VentanaMaestro::carga_registro() {
    try {
        muestra_campos(registro_.lee());
        // Taken once the fields are filled: if the read fails, the mark stays on the last record
        // that was shown.
        marca_registro_ = registro_.marca();
    } catch (...) {
        muestra_error();
    }
}

// --- Hooks of the commands ---------------------------------------------------------------------

bool VentanaMaestro::valida(bool nuevo, bool duplicando) {
    if (!comprueba_obligatorios(duplicando)) return false;
    // Only a plain new record needs the search below. An edited one exists already, and duplica
    // checks the code of a copy itself.
    if (!nuevo || duplicando) return true;
    QLineEdit* codigo = campo_codigo();
    if (!registro_.existe(clave_de(entidad(), codigo->text()))) return true;
    MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion, titulo());
    try {
        // The taken code is replaced in the box by the next one, but the save is still refused, so
        // the user sees the new code before trying again.
        codigo->setText(registro_.siguiente_codigo());
    } catch (...) {
        muestra_error();
    }
    codigo->setFocus();
    return false;
}

bool VentanaMaestro::escribe(bool nuevo) {
    // Runs before the fields are read, so that whatever it changes in them is stored too. Both
    // this call and lee_campos are outside the try, and their exceptions reach the caller.
    if (nuevo) antes_de_crear();
    const QVariantMap valores = lee_campos();
    try {
        const QString texto = codigo_en_pantalla();
        // The callback receives the database from guarda to store what belongs to the record
        // beyond its own fields. Its last argument, the code a copy comes from, is empty because
        // nothing is being copied.
        registro_.guarda(valores, nuevo, anotaciones_a_guardar(),
                         [&](BaseDatos& b) { guarda_adicional(b, texto, QString()); });
    } catch (...) {
        muestra_error();
        return false;
    }
    lista_guardado(valores);
    return true;
}

void VentanaMaestro::propone_nuevo() {
    try {
        campo_codigo()->setText(codigo_propuesto());
    } catch (...) {
        muestra_error();
    }
    // Runs even when no code could be proposed; the new record then starts with its default values
    // and the user types the code.
    valores_nuevos();
}

bool VentanaMaestro::borra() {
    switch (registro_.puede_eliminar()) {
    case RegistroMaestro::Eliminacion::Protegido:
        MsgBox(entidad().imposible_eliminar(), Botones::Aceptar, Icono::Informacion, titulo());
        return false;
    case RegistroMaestro::Eliminacion::ConReferencias:
        MsgBox(entidad().mensaje_con_referencias, Botones::Aceptar, Icono::Informacion, titulo());
        return false;
    // At this point the answer only means that nothing forbids the deletion; the record goes in
    // elimina, after both confirmations.
    case RegistroMaestro::Eliminacion::Hecha:
        break;
    }
    // Read before the deletion, because the list is told afterwards which code has gone.
    const QString codigo = codigo_en_pantalla();
    if (MsgBox(entidad().confirma_eliminacion(codigo, nombre_en_pantalla()), Botones::SiNo,
               Icono::Pregunta, titulo()) != Respuesta::Si)
        return false;
    if (!confirma_eliminacion_adicional(codigo)) return false;
    registro_.elimina();
    lista_eliminado(codigo);
    // The deleted record may have been the last one.
    HayRegistros = registro_.hay_registros();
    return true;
}

// Returns the code of the copy, or an empty string when the user gives none or the code is taken.
// A failed save is thrown to the caller.
QString VentanaMaestro::duplica() {
    const QString codigo = pide_codigo_copia(entidad().pide_codigo_nuevo(), registro_.siguiente_codigo(),
                                             entidad().ancho_copia > 0 ? entidad().ancho_copia : entidad().ancho_codigo,
                                             entidad().codigo_numerico);
    if (codigo.isEmpty()) return QString();
    const QVariant clave = clave_de(entidad(), codigo);
    if (registro_.existe(clave)) {
        MsgBox(entidad().ya_existe_codigo(), Botones::Aceptar, Icono::Informacion, titulo());
        return QString();
    }
    // Kept to put the window back as it was if the save fails.
    const QString anterior = codigo_en_pantalla();
    const bool era_nuevo = Creando;
    // The copy is a new record under the new code: every field it shows is read.
    Creando = true;
    campo_codigo()->setText(formatea(clave));
    QVariantMap valores = lee_campos();
    // Overrides whatever the fields gave for the key, so the copy is stored under exactly the key
    // that was checked above.
    valores.insert(entidad().campo_clave(), clave);
    const QString nuevo = formatea(clave);
    try {
        registro_.guarda(valores, true, anotaciones_a_guardar(), [&](BaseDatos& b) {
            // A record still being created has no stored original to copy additional data from, so
            // the source code is then empty.
            guarda_adicional(b, nuevo, era_nuevo ? QString() : anterior);
        });
    } catch (...) {
        // Without these two lines a failed copy would leave the original on screen under the new
        // code and flagged as a new record.
        Creando = era_nuevo;
        campo_codigo()->setText(anterior);
        throw;
    }
    lista_guardado(valores);
    Creando = false;
    return nuevo;
}

void VentanaMaestro::mueve(Movimiento m) { mueve_cursor(registro_, m); }

void VentanaMaestro::relee() {
    // The code is noted before the records are reopened, and the cursor is then placed by it.
    const QString codigo = codigo_en_pantalla();
    registro_.abre();
    HayRegistros = registro_.hay_registros();
    if (HayRegistros) registro_.busca_desde(clave_de(entidad(), codigo));
}

bool VentanaMaestro::ve_a_codigo(const QString& codigo) {
    // When the code is not found the fields are left untouched and the caller decides what to do.
    if (!registro_.busca(clave_de(entidad(), codigo))) return false;
    muestra_registro();
    return true;
}

void VentanaMaestro::vuelve_al_anterior() { registro_.vuelve_a(marca_registro_); }

QString VentanaMaestro::elige_codigo() {
    // The search takes the first two fields of the table definition, so it depends on their order
    // and the table needs at least two.
    const DefTabla def = base_datos_empresa().definicion_tabla(entidad().tabla());
    return busca_en_tabla(entidad().tabla(), def.Campos.at(0).Nombre, def.Campos.at(1).Nombre);
}

void VentanaMaestro::imprime_ficha(const QString& codigo) {
    try {
        // The pointer owns the print window and destroys it when this method ends, so
        // muestra_ventana must not return while the window is still in use. The table and the code
        // are set before it is shown.
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(entidad().imprime_como_documento
                                                            ? QStringLiteral("frmImprimirDocumentos")
                                                            : QStringLiteral("frmImprimirFicheros")));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("Tabla"), entidad().tabla());
        fija_propiedad(w.get(), QStringLiteral("CodigoRegistro"), codigo);
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

// Refuses in every case, after telling the user why with the table's own message.
bool VentanaMaestro::puede_imprimir() {
    MsgBox(entidad().imprimir_creando(), Botones::Aceptar, Icono::Informacion, titulo());
    return false;
}

void VentanaMaestro::imprime_registro() { imprime_ficha(codigo_en_pantalla()); }

// --- Enter and Escape in the record fields -----------------------------------------------------

void VentanaMaestro::showEvent(QShowEvent* e) {
    for (QTabBar* pestanas : findChildren<QTabBar*>()) {
        // Tab then runs from field to field without stopping at the page strip, which can still be
        // clicked. A strip that already refused Tab keeps its own policy.
        if (pestanas->focusPolicy() & Qt::TabFocus) pestanas->setFocusPolicy(Qt::ClickFocus);
        // Nor are the arrows that scroll a strip too long for the window.
        for (QToolButton* flecha : pestanas->findChildren<QToolButton*>()) flecha->setFocusPolicy(Qt::NoFocus);
    }
    // Nor the area a page scrolls in (it still scrolls to the field that takes the focus).
    for (QScrollArea* area : findChildren<QScrollArea*>()) area->setFocusPolicy(Qt::NoFocus);
    // Tab leaves a field of several lines as it leaves any other, and types nothing into it.
    for (QPlainTextEdit* lineas : findChildren<QPlainTextEdit*>()) lineas->setTabChangesFocus(true);
    VentanaRegistro::showEvent(e);
}

bool VentanaMaestro::tecla_posterior(QKeyEvent* e) {
    QWidget* foco = QApplication::focusWidget();
    // The focus object is tried when the application has no focus widget or has it in another
    // window.
    if (!foco || foco->window() != this) foco = qobject_cast<QWidget*>(QApplication::focusObject());
    if (!foco) return false;
    const QVariant indice = foco->property("indiceCampo");
    const QString etiqueta = foco->property("Tag").toString();
    const bool intro = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // A page strip clicked keeps the keys; Return goes on to the page's fields.
    if (intro && qobject_cast<QTabBar*>(foco)) {
        intro_al_siguiente();
        return true;
    }
    if (intro) {
        if (indice.isValid()) {
            // A box of several lines that has text keeps Return for a new line. An empty one moves
            // on like any other field, and so does a filled one while AltaRapida has a value.
            auto* multilinea = qobject_cast<QPlainTextEdit*>(foco);
            if (multilinea && !multilinea->toPlainText().isEmpty() && AltaRapida().isEmpty())
                return false;
            if (etiqueta == QLatin1String("ULTIMO")) {
                // The question appears only when there is something to save, but in the last field
                // Return is used up whatever the answer.
                if ((Creando || Modificado) &&
                    MsgBox(entidad().pregunta_guardar(), Botones::SiNo, Icono::Pregunta, titulo()) ==
                        Respuesta::Si) {
                    guardar();
                    vuelve_a_primera_pestana();
                }
                return true;
            }
        }
        // Tested after the last-field question, so a control marked sinIntro can still ask to save
        // if it is that field; otherwise it receives Return itself.
        if (foco->property("sinIntro").toBool()) return false;
        // Check boxes and lists move on as the fields do; the lists of records and grids keep
        // Return for themselves.
        if (!indice.isValid() && !foco->property("introTabula").toBool() && !es_control_de_eleccion(foco))
            return false;
        intro_al_siguiente();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        if (indice.isValid()) {
            // Escape leaves the edit through the save question, a new record's too.
            const int i = indice.toInt();
            // Only the code and the first header field abandon the edit; in the other fields
            // Escape goes to escape_por_etiqueta.
            if (i == 0 || i == 1) {
                abandona_edicion();
                return true;
            }
        }
        if (escape_por_etiqueta(foco)) return true;
        if (foco->property("sinIntro").toBool()) return false;
        // An Escape that nothing took still counts as handled, so it goes no further; sinIntro is
        // the way for a control to receive it.
        return true;
    }
    return false;
}

}  // namespace tarnex
