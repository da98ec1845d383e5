#pragma once

// The frame every record window stands on (masters, documents, users, companies, settings
// tables): the ribbon of record commands and their keys, navigation, the save question, the
// changed mark, rights, the log line, the requests handed over by other windows (acted on once),
// the read-only view of another company's file and, when the window wants them, the record and
// list tabs. The commands live here; a window supplies what is its own through the hooks below
// (how a record loads, shows, is checked, written, emptied, and the words of its messages).

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QTabWidget;
class QTreeView;

namespace tarnex {

class ACPRibbon;
class ModeloTextos;

// The commands a record window offers on its ribbon and keys.
enum class OrdenRegistro {
    Guardar, Cancelar, Anadir, Eliminar, Primero, Anterior, Siguiente, Ultimo,
    Actualizar, Buscar, Imprimir, Duplicar, Ayuda, Salir, Otra
};

// A ribbon button: its category ("1", "2"... in the order of the groups), caption, picture,
// tool tip and command.
struct BotonRegistro {
    QString categoria;
    QString texto;
    qint16 imagen = 0;
    QString ayuda;
    std::function<void()> accion;
    // A command that changes data: refused in the read-only view.
    bool cambia = false;
    // The standard command it runs, whose keys run it too.
    OrdenRegistro orden = OrdenRegistro::Otra;
    // Acts on the stored record: a new or changed one goes through the save question first.
    bool guardado = false;
};

// Which keys run the commands besides the ribbon.
struct TeclasRegistro {
    bool f10_cancela = true;    // F10 cancels
    bool f8_sale = true;        // F8 exits
    bool pestanas = false;      // F11 and F12 switch the record and list tabs
};

class VentanaRegistro : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida READ AltaRapida WRITE setAltaRapida)
    Q_PROPERTY(qint16 CreandoAlta MEMBER CreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(bool RefrescoBlanco MEMBER RefrescoBlanco)

public:
    explicit VentanaRegistro(QWidget* parent = nullptr);
    ~VentanaRegistro() override;

    // Requests of the opener, acted on once at the next activation.
    qint16 CreandoAlta = 0;
    bool RefrescoBlanco = false;
    QString AltaRapida() const { return alta_rapida_; }
    void setAltaRapida(const QString& c);
    QString CodigoBusqueda() const { return codigo_busqueda_; }
    void setCodigoBusqueda(const QString& c);

    // True when nothing is left to save (saved, or nothing changed).
    Q_INVOKABLE virtual bool guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void anadir();
    Q_INVOKABLE void eliminar();
    Q_INVOKABLE void primero();
    Q_INVOKABLE void anterior();
    Q_INVOKABLE void siguiente();
    Q_INVOKABLE void ultimo();
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void buscar();
    Q_INVOKABLE virtual void imprimir();
    Q_INVOKABLE virtual void duplicar();
    Q_INVOKABLE void salir();
    // Asks to save pending changes: Yes saves, No drops them, Cancel keeps them and their mark.
    // True when the calling command must stop (Cancel, or a Yes whose save was refused or failed).
    Q_INVOKABLE bool pregunta_guardar();
    // The same question for any window that keeps typed work: Yes runs `guarda` (false: refused
    // or failed), No runs `descarta`. True when the caller must stop (Cancel, or a failed Yes).
    static bool pregunta_guardar_cambios(const QString& pregunta, const QString& titulo,
                                         const std::function<bool()>& guarda,
                                         const std::function<void()>& descarta);
    // Leaves the edit (Escape in the code or name field): through the save question, so typed
    // data are never dropped unasked; an unchanged record stays as it is.
    Q_INVOKABLE void abandona_edicion() { pregunta_guardar(); }
    // Before a command that acts on the stored record: a new or changed one is saved or refused
    // through the save question. True when the record the user meant is stored and on screen.
    bool exige_guardado();
    // A new record whose typed code is a stored one: asks the save question once; Yes and No show
    // the stored record (the new one cannot be stored under a taken code), Cancel keeps the
    // typing. True when it moved.
    bool va_a_codigo_existente(const QString& codigo);

    bool modificado() const { return Modificado; }
    bool creando() const { return Creando; }
    bool hay_registros() const { return HayRegistros; }
    bool solo_lectura() const { return SoloLectura; }
    bool lista_cargada() const { return ListaCargada; }
    ACPRibbon* ribbon() const { return ACPRibbon1; }
    // The ribbon as a widget, for the window's layout.
    QWidget* widget_ribbon() const;
    QTabWidget* pestanas() const { return tabLista; }
    // The list tab: a view over the rows of `modelo_lista`, the record's code in the first column.
    QTreeView* lista() const { return lvLista; }
    ModeloTextos* modelo_lista() const { return modelo_lista_; }
    // The row listing that code, -1 when none does.
    int fila_en_lista(const QString& codigo) const;

    // The first change of a shown record: marks it changed, locks the code and offers save and
    // cancel. A new record, one already changed, an empty window or the read-only view stay.
    void marca_modificado();
    // Shows the current record, or the empty window when there is none; ends any editing.
    virtual void muestra_registro();
    // The user has a right; without it the refusal is shown and false given. An empty right is
    // always held.
    static bool permiso(const QString& derecho);

protected:
    // --- What the window supplies ------------------------------------------------------------
    // The window's logic is loaded: without it the record commands do nothing.
    virtual bool preparada() const { return true; }
    // Loads and shows the current record (errors shown inside).
    virtual void carga_registro() = 0;
    virtual void limpia_todo() = 0;
    virtual void habilita_todo(bool activo) = 0;
    // The field of the code, locked while a shown record is changed; may be none.
    virtual QLineEdit* campo_codigo() const { return nullptr; }
    // Locks or frees the code; by default the code field.
    virtual void bloquea_codigo(bool bloquear);
    // The code on screen, for the log line and for refresh.
    virtual QString codigo_en_pantalla() const;
    // Checks before a save (required fields, a new code already used...); false after the
    // message. `duplicando` for the copy of a duplicate.
    virtual bool valida(bool /*nuevo*/, bool /*duplicando*/) { return true; }
    // Writes the record; false when refused or failed (after the message).
    virtual bool escribe(bool nuevo) = 0;
    // After a save was written (the list beside follows it...).
    virtual void tras_guardar(bool /*nuevo*/) {}
    // A new record starts from empty fields; a window that carries values over (a series)
    // empties them itself in `propone_nuevo`.
    virtual void vacia_para_alta() { limpia_todo(); }
    // A new record: the proposed values, its code in place.
    virtual void propone_nuevo() {}
    // Asks, checks and deletes the shown record, leaving the cursor on the record to show and
    // `HayRegistros` up to date; false when it stays.
    virtual bool borra() { return false; }
    // The copy of a duplicate: asks its code and writes it; the new code, empty when none.
    virtual QString duplica() { return QString(); }
    // Moves the cursor.
    enum class Movimiento { Primero, Anterior, Siguiente, Ultimo };
    virtual void mueve(Movimiento m) = 0;
    // The move on a cursor that offers the four (a master's table, a document kind's headers).
    template <class Cursor>
    static void mueve_cursor(Cursor& cursor, Movimiento m) {
        switch (m) {
        case Movimiento::Primero: cursor.primero(); break;
        case Movimiento::Anterior: cursor.anterior(); break;
        case Movimiento::Siguiente: cursor.siguiente(); break;
        case Movimiento::Ultimo: cursor.ultimo(); break;
        }
    }
    // Reads the table again and stands on the code shown (or the next), setting `HayRegistros`.
    virtual void relee() = 0;
    // Seeks a record by code and shows it; false when there is none.
    virtual bool ve_a_codigo(const QString& codigo) = 0;
    // A new record left by cancel: the cursor back on the record shown before.
    virtual void vuelve_al_anterior() {}
    // Cancel on an unchanged record.
    virtual void cancelado_sin_cambios() {}
    // The search dialog; the code chosen, empty when none.
    virtual QString elige_codigo() { return QString(); }
    // Print of the shown record; false when it cannot print now (after the message).
    virtual bool puede_imprimir() { return true; }
    virtual void imprime_registro() {}
    // The drop of "No" in the save question; by default cancel.
    virtual void descarta_cambios() { cancelar(); }
    // After a record has been shown (analysis tabs emptied, annotations reloaded...).
    virtual void despues_de_mostrar() {}
    // The list tab's rows, filled the first time it shows.
    virtual void carga_lista() {}
    // The start of the message of a listed record that is no longer there ("No se encontró el
    // formato "), followed by the row's code and name.
    virtual QString no_encontrado_en_lista() const { return QString(); }

    // Words of the entity.
    virtual QString pregunta_modificaciones() const = 0;
    // The message of a requested code that is not there; empty when the window says nothing.
    virtual QString texto_no_encontrado(const QString& codigo) const = 0;
    // The name the activity log gives the entity; empty when the window writes no log line.
    virtual QString nombre_log() const { return QString(); }
    // What goes before the code in the log lines of a creation or a change.
    virtual QString prefijo_log() const { return QStringLiteral("cod. "); }
    // Rights of add (and duplicate), save a change and delete; empty when none is needed.
    virtual QString derecho_anadir() const { return QString(); }
    virtual QString derecho_guardar() const { return QString(); }
    virtual QString derecho_eliminar() const { return QString(); }

    // Window life.
    // Keys the focused control keeps for itself (a text that takes every key).
    virtual bool deja_al_control(QKeyEvent* /*e*/) const { return false; }
    // Keys of the window itself, before the frame's; true when handled and swallowed.
    virtual bool tecla_propia(QKeyEvent* /*e*/) { return false; }
    // Keys left by the frame (Enter and Escape in the fields...); true when handled.
    virtual bool tecla_posterior(QKeyEvent* /*e*/) { return false; }
    // Page Up/Down go to the focused control instead of moving records.
    virtual bool pagina_para_control(QWidget* /*foco*/) const { return false; }
    // Return's move: on to the next control as Tab goes, past the command buttons, which would
    // open their window at the next Return.
    void intro_al_siguiente();
    // Where the focus goes on the record, and after a quick creation put the code in.
    virtual QWidget* foco_registro() const { return nullptr; }
    virtual QWidget* foco_alta() const { return foco_registro(); }
    // Where the focus goes at the first activation; none leaves it where the load put it.
    virtual QWidget* foco_inicial() const { return foco_registro(); }
    // The field a `CreandoAlta` request focuses.
    virtual QWidget* campo_alta(int numero) const;
    // A quick creation disables what a new record cannot use yet.
    virtual void prepara_alta_rapida() {}
    // The requested record is about to be sought; false when it cannot be sought at all.
    virtual bool antes_de_buscar_codigo() { return true; }
    // The record a `CodigoBusqueda` request names; by default sought as any other.
    virtual bool ve_a_peticion(const QString& codigo) { return ve_a_codigo(codigo); }
    // Further requests of the opener, after the search.
    virtual void otras_peticiones() {}
    // At each activation after the requests.
    virtual void al_activar() {}
    // After the save question let the window go.
    virtual void al_cerrar() {}

    // --- What the frame offers the window ----------------------------------------------------
    // The standard button of a command, captioned and pictured as every record window shows it.
    BotonRegistro boton(OrdenRegistro orden, const QString& categoria) const;
    // Builds the ribbon (one tab captioned with the window's title, these groups) with buttons.
    void construye_ribbon(const QStringList& grupos, const std::vector<BotonRegistro>& botones,
                          TeclasRegistro teclas = {});
    // The groups of a full record ribbon.
    static QStringList grupos_registro();
    // Adds the record and list tabs ("Ficha (F11)", "Lista (F12)") under the ribbon; the record
    // page is the window's to fill.
    void construye_pestanas();
    QWidget* pagina_ficha() const { return pagina_ficha_; }
    // The ribbon after a show: browsing, or the empty window.
    void estado_ribbon();
    // Marks the load as failed: the window closes at its first activation.
    void carga_fallida();
    // Opens the window's table through `abre`; false, after the standard error and with the load
    // marked failed, when it cannot be read.
    bool carga_datos(const std::function<void()>& abre);
    // Enters the read-only view of another company's file (`fichero`, a company file of the
    // program folder): the title says so, the fields empty and nothing writes.
    void entra_solo_lectura(const QString& fichero);
    // Opens what the read-only view reads from the checked file (its full path), before the
    // screen changes; a failure leaves the window as it was.
    virtual void abre_solo_lectura(const QString& /*ruta*/) {}
    // The empty window: nothing shown, nothing to edit.
    void muestra_vacia();
    // The standard buttons of a record window, with `otros` after "&Imprimir".
    std::vector<BotonRegistro> botones_registro(const std::vector<BotonRegistro>& otros) const;
    // The shared search dialog on `tabla`; the code chosen, empty when none. `actualiza` fills its
    // list at once; `campo_busqueda` is the column it searches first (the second when not given,
    // none when given empty).
    QString busca_en_tabla(const QString& tabla, const QString& campo1, const QString& campo2,
                           bool actualiza = false, std::optional<QString> campo_busqueda = std::nullopt);
    // Asks the code of a copy (`propuesto` offered) until it is acceptable: at most `ancho`
    // characters, digits only when `numerico`. Empty when the user gave up.
    QString pide_codigo_copia(const QString& pregunta, const QString& propuesto, int ancho,
                              bool numerico);
    // Writes the activity-log line of the entity.
    void escribe_log_cambio(const QString& accion, const QString& detalle) const;
    // A listed record was clicked (its code and name as listed): asks to save, then shows it.
    void clic_lista(const QString& codigo, const QString& nombre, const QString& no_encontrado);
    // --- The list tab ---
    // The record list is `vista` (a form's, when the window does not build the tabs): it shows
    // `modelo_lista`, a click or Enter on a row shows its record and, with `ordena`, a heading
    // click sorts by that column. `construye_pestanas` calls it with its own list.
    void usa_lista(QTreeView* vista, bool ordena = true);
    // New captions, widths in twips and rows; sorted by `columna_orden` ascending when given,
    // else in the order given; the row of `actual` is the current one.
    void llena_lista(const QStringList& cabeceras, const std::vector<int>& anchos, std::vector<QStringList> filas,
                     const QString& actual, int columna_orden = -1);
    // The row of `codigo` becomes the current one and comes into view; with none listed no row is
    // current.
    void marca_codigo_en_lista(const QString& codigo);
    // A saved record's row: added when new, else its texts replaced; it goes to its place in the
    // order the list is sorted by and becomes the current one.
    void pon_en_lista(const QStringList& fila, bool nueva);
    // The row of a deleted record goes.
    void quita_de_lista(const QString& codigo);
    // Runs the ribbon button of that caption as a click would (its keys call this).
    void pulsa_boton(const QString& caption);
    // Activation runs from the show event itself rather than from the event loop after it.
    void activa_al_mostrar() { activacion_inmediata_ = true; }

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    ACPRibbon* ACPRibbon1 = nullptr;
    QTabWidget* tabLista = nullptr;
    QTreeView* lvLista = nullptr;
    bool Modificado = false;
    bool Creando = false;
    bool HayRegistros = false;
    bool ListaCargada = false;
    bool CargaCorrecta = true;
    bool Activado = false;
    // Another company's record shown read-only: no command writes.
    bool SoloLectura = false;

private:
    void activacion();
    bool teclas(QKeyEvent* e);
    void ejecuta(const BotonRegistro& b);
    void cambio_pestana(int indice);
    void navega(Movimiento m);
    // A row clicked, or entered with the keys.
    void abre_de_lista(const QModelIndex& fila, bool solo_otro);

    ModeloTextos* modelo_lista_ = nullptr;

    QWidget* pagina_ficha_ = nullptr;
    QString alta_rapida_;
    bool guardando_ = false;   // a save under way (its questions, its long run): never a second inside it
    QString codigo_busqueda_;
    bool alta_pendiente_ = false;
    bool busqueda_pendiente_ = false;
    bool en_activacion_ = false;
    bool activacion_inmediata_ = false;
    bool yendo_a_codigo_ = false;
    TeclasRegistro teclas_;
    std::vector<BotonRegistro> botones_;
};

}  // namespace tarnex
