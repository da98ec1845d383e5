/*
 * Runs the label window: the user picks records by range or search, sets a starting row and
 * column, and prints the labels or previews them as an HTML sheet. Both commands pass the same
 * checks, take the list of records with their copies, and walk it on a worker while a position
 * moves on label by label. The busy mark is up during that walk, and closing the window or
 * starting another run is refused meanwhile. The printing path also holds a turn on the printer,
 * which has to outlive the canvas drawn on it. Label drawing, the canvas and the preview can each
 * be replaced by a function set from outside.
 */
#include "printing/etiquetas/VentanaEtiquetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/SeleccionAlEntrar.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/etiquetas/FormatoEtiqueta.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/formatos/LogicaFormatos.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/lienzo/LienzoPintor.h"
#include "printing/valores/ContextoImpresion.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImpresionEnFondo.h"

#include "ui_PosicionEtiquetas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace tarnex::impresion {

namespace {

// Held in a function-local static, so it is built on first use and shared by all windows of the
// process. While it is empty, the real label engine draws.
VentanaEtiquetas::ImpresionEtiqueta& impresion_prueba() {
    static VentanaEtiquetas::ImpresionEtiqueta f;
    return f;
}
VentanaEtiquetas::LienzoImpresion& lienzo_prueba() {
    static VentanaEtiquetas::LienzoImpresion f;
    return f;
}
VentanaEtiquetas::Vista& vista_prueba() {
    static VentanaEtiquetas::Vista f;
    return f;
}

// A start position box: up to two digits, 1 to begin with, all of it chosen on entry.
void prepara_posicion(QLineEdit* t) {
    t->setText(QStringLiteral("1"));
    // The pattern also admits an empty box, so the text can be cleared before a new number is
    // typed. The box owns the validator.
    t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), t));
    selecciona_al_entrar(t);
}

// The run's counts; a format that cannot be read counts one label a sheet.
std::pair<int, int> cuentas(qint32 formato) {
    // The fallback of one by one keeps the position moving when the format throws: the run goes on
    // with one label to a page instead of ending here.
    try {
        return {etiquetas_por_fila(formato), etiquetas_por_columna(formato)};
    } catch (const std::exception&) {
        return {1, 1};
    }
}

// Clears the busy mark however the run ends.
struct Ocupada {
    // Holds a reference to the window's own flag, so an early return or an exception clears it as
    // surely as a normal end.
    explicit Ocupada(bool& b) : b_(b) { b_ = true; }
    ~Ocupada() { b_ = false; }
    bool& b_;
};

}  // namespace

QSpinBox* VentanaEtiquetas::flechas_de(QLineEdit* campo, const QString& nombre) {
    auto* f = new QSpinBox(campo->parentWidget());
    f->setObjectName(QStringLiteral("UpDown1"));
    f->setAccessibleName(nombre);
    f->setMaximumWidth(20);
    // Without focus of its own, the spin box leaves the cursor in the text field when its arrows
    // are clicked.
    f->setFocusPolicy(Qt::NoFocus);
    enlaza_flechas(f, campo);
    return f;
}

// Ties the arrows and the field in both directions. The text stays the master: the arrows follow
// whatever is typed, clamped to 0 to MaximoCopias, and write into the field only when they are
// themselves moved.
void VentanaEtiquetas::enlaza_flechas(QSpinBox* f, QLineEdit* campo) {
    // The range comes before the value, since a spin box clamps a value to the range it has at
    // that moment.
    f->setRange(0, MaximoCopias);
    f->setValue(std::clamp<int>(a_largo(campo->text()), 0, MaximoCopias));
    connect(f, &QSpinBox::valueChanged, campo, [campo](int n) { campo->setText(QString::number(n)); });
    connect(campo, &QLineEdit::textChanged, f, [f](const QString& t) {
        // Blocked, because the arrows' valueChanged would otherwise write the clamped number back
        // into the field while the user is still typing in it.
        const QSignalBlocker b(f);
        f->setValue(std::clamp<int>(a_largo(t), 0, MaximoCopias));
    });
}

// A number above the maximum is refused with a message, not clamped. The empty result means "stop,
// the user has been told" and differs from 0, which is a valid answer, so callers must test the
// optional itself and not its value.
std::optional<int> VentanaEtiquetas::copias_de(QLineEdit* campo, const QString& titulo) {
    const qint64 copias = a_largo(campo->text());
    if (copias > MaximoCopias) {
        MsgBox(QStringLiteral("El número máximo de copias es %1.").arg(MaximoCopias), Botones::Aceptar,
               Icono::Informacion, titulo);
        campo->setFocus();
        return std::nullopt;
    }
    return static_cast<int>(copias);
}

void VentanaEtiquetas::fija_impresion(ImpresionEtiqueta f) {
    impresion_prueba() = std::move(f);
}
// With a canvas set here, imprimir takes no printer turn and does not build the painter canvas.
void VentanaEtiquetas::fija_lienzo(LienzoImpresion f) {
    lienzo_prueba() = std::move(f);
}
void VentanaEtiquetas::fija_vista(Vista f) {
    vista_prueba() = std::move(f);
}

VentanaEtiquetas::VentanaEtiquetas(QWidget* padre) : VentanaSeleccion(padre) {
    // Labels are printed for a choice of records: there is no current record here.
    optActual->hide();
    optSeleccion->setChecked(true);

    // The cast is unchecked: the selection frame must be laid out in a grid, or the moves below
    // break.
    auto* rejilla = static_cast<QGridLayout*>(frameSeleccion->layout());
    for (int i = 0; i < 4; ++i) {
        btnBuscar[i] = new QToolButton(frameSeleccion);
        btnBuscar[i]->setObjectName(QStringLiteral("btnBuscar%1").arg(i));
        btnBuscar[i]->setText(QStringLiteral("..."));
        btnBuscar[i]->setFocusPolicy(Qt::NoFocus);
        QSizePolicy p = btnBuscar[i]->sizePolicy();
        // A hidden search button keeps its place, so the grid columns do not shift when a range
        // row is shown or hidden.
        p.setRetainSizeWhenHidden(true);
        btnBuscar[i]->setSizePolicy(p);
        btnBuscar[i]->hide();
        connect(btnBuscar[i], &QToolButton::clicked, this, [this, i] { buscar(i); });
        // A push button emits clicked for the left button only; the other mouse buttons are caught
        // in eventFilter.
        btnBuscar[i]->installEventFilter(this);
    }
    for (int r = 0; r < 2; ++r) {
        // A row reads: lower bound and its search, upper bound and its search.
        const int f = r * 2 + 1;
        // Taking a widget out of the layout does not delete it or change its parent. The upper
        // bound's label and box move to columns 4 and 5 to leave column 3 free for the lower
        // bound's search button.
        rejilla->removeWidget(etiHasta[r]);
        rejilla->removeWidget(texHasta[r]);
        rejilla->addWidget(btnBuscar[2 * r], f, 3);
        rejilla->addWidget(etiHasta[r], f, 4);
        rejilla->addWidget(texHasta[r], f, 5);
        rejilla->addWidget(btnBuscar[2 * r + 1], f, 6);
        connect(chkSeleccion[r], &QCheckBox::toggled, this, [this, r] { rango_conmutado(r); });
    }
    {
        // The first range row is on from the start; ticking it here is no user's click.
        const QSignalBlocker b(chkSeleccion[0]);
        chkSeleccion[0]->setChecked(true);
    }
    // The tick above was made with signals blocked, so rango_conmutado did not run and the row has
    // to be shown by hand.
    muestra_fila_rango(0, true);

    auto* salidas = fila_salidas();
    // The start position heads the output row.
    auto* posicion = new QWidget(this);
    Ui::PosicionEtiquetas forma;
    forma.setupUi(posicion);
    bdFila = forma.bdCampo3;
    bdColumna = forma.bdCampo4;
    prepara_posicion(bdFila);
    prepara_posicion(bdColumna);
    salidas->insertWidget(0, posicion);
    salidas->insertSpacing(1, 16);

    btnImprimir = boton_salida(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"));
    btnVer = boton_salida(QStringLiteral("btnVer"), QStringLiteral(" &Vista  Previa"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(btnVer, &QPushButton::clicked, this, [this] { vista_previa(); });
    connect(btnFormato, &QPushButton::clicked, this, [this] { editar_formato(); });
    // Marking is followed by the start position, the next thing a user sets.
    for (QPushButton* b : {btnMarcar, btnDesmarcar})
        connect(b, &QPushButton::clicked, this, [this] { bdFila->setFocus(); });
    for (QRadioButton* o : {optBusEmpieza, optBusContiene, optBusTermina})
        connect(o, &QRadioButton::clicked, this, [this] { texBusqueda->setFocus(); });
    // setChecked does not emit clicked, so this default does not send the focus to the search box.
    optBusContiene->setChecked(true);
}

// The buttons are numbered two to a row: row 0 has 0 and 1, row 1 has 2 and 3, lower bound first.
void VentanaEtiquetas::muestra_fila_rango(int fila, bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(comCampoSeleccion[fila]),
                       static_cast<QWidget*>(etiDesde[fila]), static_cast<QWidget*>(texDesde[fila]),
                       static_cast<QWidget*>(etiHasta[fila]), static_cast<QWidget*>(texHasta[fila]),
                       static_cast<QWidget*>(btnBuscar[2 * fila]),
                       static_cast<QWidget*>(btnBuscar[2 * fila + 1])})
        w->setVisible(visible);
}

void VentanaEtiquetas::rango_conmutado(int fila) {
    // While the window holds the record it opened on, the rows keep hidden.
    muestra_fila_rango(fila, chkSeleccion[fila]->isChecked() && codigo_.isEmpty());
}

void VentanaEtiquetas::carga_comun() {
    const QString t = tabla();
    seleccion::Rotulos r;
    r.ventana = QStringLiteral("Etiquetas de ") + t;
    r.todos = (es_masculino(t) ? QStringLiteral("Todos los ") : QStringLiteral("Todas las ")) + t;
    r.seleccion = QStringLiteral("Selección de ") + t;
    r.busqueda = QStringLiteral("Búsqueda de ") + t;
    r.lista = t + QStringLiteral(" para Imprimir:");
    aplica_rotulos(r);
    carga_formatos(seleccion::formatos_etiquetas(t));
    carga_campos(t);
    const QString ayuda = QStringLiteral("Buscar ") + singular_palabra(t);
    for (QToolButton* b : btnBuscar) b->setToolTip(ayuda);
    bdFila->setText(QStringLiteral("1"));
    bdColumna->setText(QStringLiteral("1"));
}

// A ticked range with both bounds blank is dropped instead of being used as a filter. One bound is
// enough to keep it active. The change is made on a copy, so the tick on screen stays.
seleccion::Criterios VentanaEtiquetas::criterios_lista() const {
    seleccion::Criterios c = criterios();
    for (seleccion::Rango& r : c.rangos)
        if (r.activo && r.desde.trimmed().isEmpty() && r.hasta.trimmed().isEmpty()) r.activo = false;
    return c;
}

// Sets both bounds to the same key, so that "27" gives the range 27 to 27. The tick is made with
// signals blocked because rango_conmutado could hide the very row being filled.
void VentanaEtiquetas::preselecciona(const QString& codigo) {
    {
        const QSignalBlocker b(chkSeleccion[0]);
        chkSeleccion[0]->setChecked(true);
    }
    if (comCampoSeleccion[0]->count() > 0) comCampoSeleccion[0]->setCurrentIndex(0);
    texDesde[0]->setText(codigo);
    texHasta[0]->setText(codigo);
    texDesde[0]->show();
    texHasta[0]->show();
}

void VentanaEtiquetas::showEvent(QShowEvent* e) {
    VentanaSeleccion::showEvent(e);
    // With a record already held, its range needs no typing, so the focus goes straight to the
    // start position.
    if (texDesde[0]->isVisible() && codigo_.isEmpty())
        texDesde[0]->setFocus();
    else
        bdFila->setFocus();
}

void VentanaEtiquetas::reject() {
    // Ctrl+S also comes through here, so it cannot close the window during a run either.
    if (ocupada_) return;
    VentanaSeleccion::reject();
}

void VentanaEtiquetas::closeEvent(QCloseEvent* e) {
    // A run in progress finishes first: its labels and its file are not cut short.
    if (ocupada_) {
        e->ignore();
        return;
    }
    VentanaSeleccion::closeEvent(e);
}

bool VentanaEtiquetas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
        // The right is checked for any button; only the left one searches.
        for (QToolButton* b : btnBuscar)
            if (o == b) {
                if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51")))
                    muestra_sin_permiso();
                // The press is swallowed with or without the right, so the button never reacts to
                // it.
                return true;
            }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad's Enter carries the keypad modifier; without removing it, that key would fail
        // the test for no modifiers below.
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_F4) {
            for (int r = 0; r < 2; ++r) {
                if (o == texDesde[r]) {
                    buscar(2 * r);
                    return true;
                }
                if (o == texHasta[r]) {
                    buscar(2 * r + 1);
                    return true;
                }
            }
        }
        if (k->key() == Qt::Key_S && mods == Qt::ControlModifier) {
            reject();
            return true;
        }
        // Consumed here, so Escape in a watched widget goes no further and does not reach the base
        // class.
        if (k->key() == Qt::Key_Escape) return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier &&
            (o == texHasta[0] || o == texHasta[1] || o == texBusqueda)) {
            // The list is refreshed before it is marked, since the marks belong to the rows the
            // new criteria bring. The focus then goes to the start position, ready for printing.
            actualizar();
            deja_pasar_eventos();
            modelo()->marca_todas(true);
            deja_pasar_eventos();
            bdFila->setFocus();
            return true;
        }
        if (tecla_propia(k)) return true;
    }
    return VentanaSeleccion::eventFilter(o, e);
}

void VentanaEtiquetas::buscar(int boton) {
    if (boton < 0 || boton > 3) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
        muestra_sin_permiso();
        return;
    }
    // Halving gives the row and the parity gives the bound: button 3 is row 1, upper bound.
    const int r = boton / 2;
    QLineEdit* campo = boton % 2 == 0 ? texDesde[r] : texHasta[r];
    // value() gives an empty text for a missing position, so a table with fewer than two fields
    // does not fail here.
    const QStringList campos = seleccion::campos_tabla(tabla());
    buscar_codigo(campo, nullptr, tabla(), campos.value(0), campos.value(1), false,
                  comCampoSeleccion[r]->currentText());
    campo->setFocus();
}

// The checks go from silent to intrusive: busy, nothing to print, permission, warnings about the
// labels, and the printer dialog last, so the user is not asked for a printer when the run cannot
// go ahead.
void VentanaEtiquetas::imprimir() {
    if (ocupada_) return;
    const auto formato = formato_elegido();
    if (!formato || modelo()->filas().empty()) return;
    if (!puede_imprimir()) return;
    if (!codigos_imprimibles(*formato, true)) return;
    if (!dialogo_impresora(0)) return;
    const Ocupada ocupada(ocupada_);
    const auto [por_fila, por_columna] = cuentas(*formato);
    formatos::PosicionEtiqueta p{1, a_largo(bdFila->text()), a_largo(bdColumna->text())};

    // Held until the labels' job is ended or thrown away.
    std::optional<TurnoImpresora> turno;
    // Declared after the turn and therefore destroyed before it: on any exit the canvas is gone
    // before the printer is released.
    std::unique_ptr<Lienzo> lienzo;
    if (lienzo_prueba()) {
        lienzo = lienzo_prueba()();
    } else {
        Impresora& impresora = Printer();
        turno.emplace(impresora);
        if (!*turno) {
            aviso_impresora_ocupada();
            return;
        }
        lienzo = std::make_unique<LienzoPintor>(impresora);
    }
    // Asked of the canvas, since a replacement one may not need a printer. The canvas and the turn
    // are released before the message, which may stay open for long.
    if (lienzo->necesita_impresora() && !hay_impresoras()) {
        lienzo.reset();
        turno.reset();
        aviso_sin_impresora();
        return;
    }
    lienzo->nombre_trabajo = QStringLiteral("Etiquetas ") + comFormato->currentText();
    // The labels are drawn on a worker, the window alive with «Cancelar» and Escape; a stop
    // throws the job away.
    const std::vector<Trabajo> lista = trabajos();
    qint64 total = 0;
    // A negative count adds nothing, just as the loop below runs no times for it: counts of 3, -1
    // and 2 give a total of 5.
    for (const Trabajo& t : lista) total += std::max<qint64>(t.veces, 0);
    // Copied before the worker starts, so the worker does not read the shared static.
    const ImpresionEtiqueta prueba = impresion_prueba();
    bool alguna = false;
    bool correcto = true;
    ImpresionFondo o;
    o.ventana = this;
    o.texto = QStringLiteral("Imprimiendo etiquetas...");
    o.que = QStringLiteral("las etiquetas");
    if (turno) o.turno = &*turno;
    // Once the job is ended or thrown away the printer is free: nothing this command tells the
    // user keeps another print waiting.
    const auto deja = [&] {
        // The order matters: the canvas is restored while it still exists, then destroyed, and the
        // turn is given up last. After this call lienzo is null.
        lienzo->restaura();
        lienzo.reset();
        if (turno) turno->deja();
    };
    try {
        imprime_en_fondo(
            lienzo->fichero(), o,
            [&](Avance& a) {
                a.fija_total(total);
                // This is the page the canvas is on, while p.pagina is the page of the next label.
                // When avanza_etiqueta moves p to page 2, pagina stays at 1 until another label
                // arrives, which then calls NewPage and makes them equal.
                int pagina = 1;
                for (const Trabajo& t : lista) {
                    for (qint64 n = 0; n < t.veces; ++n) {
                        // Looked at before each label, so a stop never leaves one half drawn.
                        // Returning here also skips EndDoc, leaving the job to be discarded.
                        if (a.para()) return;
                        // A page is started only for a label that goes on it: no blank sheet at the end.
                        if (p.pagina != pagina) {
                            lienzo->NewPage();
                            pagina = p.pagina;
                        }
                        if (prueba)
                            prueba(*lienzo, *formato, t.clave, p.fila, p.columna, t.talla, t.color);
                        else
                            imprime_etiqueta(*lienzo, *formato, t.clave, p.fila, p.columna, false, t.talla,
                                             t.color);
                        alguna = true;
                        formatos::avanza_etiqueta(p, por_fila, por_columna);
                        a.avanza();
                    }
                }
                // With no label drawn there is no job to end, and correcto keeps its initial true.
                if (alguna) correcto = lienzo->EndDoc();
            },
            [&] {
                lienzo->descarta();
                lienzo->restaura();
            });
    } catch (const std::exception& e) {
        // The job is thrown away and the printer freed before the error is shown.
        lienzo->descarta();
        deja();
        muestra_error(e);
        return;
    }
    // Read now because deja destroys the canvas that holds it.
    const QString fallo = lienzo->fallo();
    deja();
    // A stopped run never reaches EndDoc, so correcto is still true and no printer failure is
    // reported for it.
    if (alguna && !correcto) {
        ResultadoImpresion r{EstadoImpresion::ImpresoraRechazada};
        r.mensaje = fallo;
        MsgBox(texto_resultado(r, *formato), Botones::Aceptar, Icono::Critico, titulo_programa());
    }
}

// Collects what would print badly and tells the user once. Returns whether to go on: true at once
// when there is nothing to tell, and true after a plain notice when pregunta is false; otherwise
// only a Yes lets the run continue. Each key is checked once, however many copies or sizes and
// colours it has.
bool VentanaEtiquetas::codigos_imprimibles(qint32 formato, bool pregunta) {
    QStringList claves;
    for (const Trabajo& t : trabajos())
        if (t.veces > 0 && !claves.contains(t.clave)) claves << t.clave;
    const QStringList barras = avisos_codigos_barras(formato, claves);
    const QStringList textos = avisos_textos_etiqueta(formato, claves);
    if (barras.isEmpty() && textos.isEmpty()) return true;
    const QString texto = texto_avisos_etiquetas(barras, textos);
    if (!pregunta) {
        MsgBox(texto, Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return true;
    }
    return MsgBox(texto + QStringLiteral("\n\n¿Desea imprimirlas de todos modos?"), Botones::SiNo,
                  Icono::Pregunta, windowTitle()) == Respuesta::Si;
}

void VentanaEtiquetas::vista_previa() {
    if (ocupada_) return;
    const auto formato = formato_elegido();
    if (!formato || modelo()->filas().empty()) return;
    if (!puede_imprimir()) return;
    // The result can be ignored: without the question it is true in every case.
    codigos_imprimibles(*formato, false);
    const Ocupada ocupada(ocupada_);
    const auto [por_fila, por_columna] = cuentas(*formato);
    formatos::PosicionEtiqueta p{1, a_largo(bdFila->text()), a_largo(bdColumna->text())};
    // The sheet is written on a worker, the window alive; a stopped or failed sheet is not shown.
    const std::vector<Trabajo> lista = trabajos();
    qint64 total = 0;
    for (const Trabajo& t : lista) total += std::max<qint64>(t.veces, 0);
    QString clave_fichero, ruta;
    // Serves twice: it asks for a new file with the first label, and if it is still true at the
    // end, no label was written.
    bool nuevo = true;
    bool falta = false;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Preparando la vista previa...");
    bool completo = false;
    try {
        // The lambda works on locals by reference; they are read again only after the call has
        // returned.
        completo = ejecuta_en_fondo(this, [&](Avance& a) {
            a.fija_total(total);
            for (const Trabajo& t : lista) {
                for (qint64 n = 0; n < t.veces; ++n) {
                    if (a.para()) return;
                    // Fixed at the first label, because the sheet is named after this key. With
                    // customers 27 and 31, both labels must go into the sheet named for 27; the
                    // second is found by its own key, passed separately.
                    if (nuevo) clave_fichero = t.clave;
                    ruta = etiqueta_html(*formato, clave_fichero, p.fila, p.columna, false, p.pagina, nuevo,
                                         t.clave, t.talla, t.color);
                    // A sheet missing a label would show an incomplete or an older file.
                    if (ruta.isEmpty()) {
                        falta = true;
                        return;
                    }
                    nuevo = false;
                    formatos::avanza_etiqueta(p, por_fila, por_columna);
                    a.avanza();
                }
            }
        }, o);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    // completo tells of a stop by the user, while falta tells of a label that could not be
    // written; the sheet is opened only when neither happened and at least one label is in it.
    if (!completo) {
        MsgBox(mensaje_cancelado({}), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (falta || nuevo) return;
    if (vista_prueba())
        vista_prueba()(windowTitle(), ruta);
    else
        muestra_navegador(windowTitle(), ruta);
}

void VentanaEtiquetas::editar_formato() {
    abre_disenador_formato(QStringLiteral("frmFormatosEtiquetas"));
}

}  // namespace tarnex::impresion
