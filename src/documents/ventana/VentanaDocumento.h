#pragma once

// The frame every document window shares: the record and list tabs ("Ficha (F11)", "Lista
// (F12)"), the ribbon and its keys, the editing states (browsing, changed, new, empty,
// read-only), the save question, the requests handed over by other windows (acted on once) and
// the read-only look at another company's document. A window adds its fields, lines and
// commands through the hooks below.

#include "documents/ventana/CursorDocumentos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnex {

class ACPRibbon;

// A ribbon button: its category ("1" Modificar, "2" Navegación, "3" Otros, "4" Último), caption,
// picture, tool tip and command.
struct BotonDocumento {
    QString categoria;
    QString texto;
    qint16 imagen = 0;
    QString ayuda;
    std::function<void()> accion;
    // A command that changes data: refused in the read-only view.
    bool cambia = false;
};

class VentanaDocumento : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 CreandoAlta MEMBER CreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(QString FicheroMDB MEMBER FicheroMDB)
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(bool CrearConObra READ CrearConObra WRITE setCrearConObra)
    Q_PROPERTY(QString CodigoObra MEMBER CodigoObra)
    Q_PROPERTY(QString ClienteObra MEMBER ClienteObra)
    Q_PROPERTY(bool CrearNueva READ CrearNueva WRITE setCrearNueva)
    Q_PROPERTY(QString ClienteDocumento MEMBER ClienteDocumento)
    Q_PROPERTY(QString RepresentanteDocumento MEMBER RepresentanteDocumento)
    Q_PROPERTY(bool RefrescoBlanco MEMBER RefrescoBlanco)

public:
    explicit VentanaDocumento(QWidget* parent = nullptr);
    ~VentanaDocumento() override;

    // Public properties, stored and acted on at the next activation.
    qint16 CreandoAlta = 0;
    QString FicheroMDB;
    QString NombreDocumento;
    QString CodigoObra, ClienteObra;
    QString ClienteDocumento, RepresentanteDocumento;
    bool RefrescoBlanco = false;
    QString CodigoBusqueda() const { return codigo_busqueda_; }
    void setCodigoBusqueda(const QString& c);
    bool CrearConObra() const { return crear_con_obra_; }
    void setCrearConObra(bool v);
    bool CrearNueva() const { return crear_nueva_; }
    void setCrearNueva(bool v);

    // Commands of the ribbon and keys. They carry the rules every document kind shares (rights,
    // the save question, required fields, the list, the cursor, the log line); a window answers
    // the hooks below.
    Q_INVOKABLE void guardar() { guarda(true); }
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void anadir();
    Q_INVOKABLE void eliminar();
    Q_INVOKABLE void primero();
    Q_INVOKABLE void anterior();
    Q_INVOKABLE void siguiente();
    Q_INVOKABLE void ultimo();
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void buscar();
    Q_INVOKABLE void imprimir();
    Q_INVOKABLE void duplicar();
    Q_INVOKABLE void salir();
    // Asks to save pending changes: Yes saves, No drops them, Cancel keeps them. True when the
    // calling command must stop (Cancel, or a Yes whose save was refused or failed).
    Q_INVOKABLE bool pregunta_guardar();

    bool modificado() const { return Modificado; }
    bool creando() const { return Creando; }
    bool hay_registros() const { return HayRegistros; }
    bool solo_lectura() const { return SoloLectura; }
    bool lista_cargada() const { return ListaCargada; }
    ACPRibbon* ribbon() const { return ACPRibbon1; }
    QTabWidget* pestanas() const { return tabLista; }
    QTreeWidget* lista() const { return lvLista; }
    CursorDocumentos& cursor() { return cursor_; }

    // The first change of a shown document: marks it changed, locks the number and offers save
    // and cancel. A new document, one already changed, or the read-only view stay as they are.
    void marca_modificado();

protected:
    // The rights of the kind's commands.
    struct Permisos {
        QString alta = QStringLiteral("C72");
        QString modificacion = QStringLiteral("C73");
        QString baja = QStringLiteral("C74");
    };
    // How the window's write of a save went.
    enum class Escritura { Hecha, NumeroTomado, Rechazada };

    // Saves what the screen shows; true when it went through or there was nothing to save.
    // Without `avisos` a kind's refusals are not told (a save on the way to printing).
    bool guarda(bool avisos);

    // What the window adds.
    // The kind's logic is loaded: without it every command does nothing.
    virtual bool preparada() const { return true; }
    // The header table of the kind (search, print).
    virtual QString tabla_cabecera() const = 0;
    // The number on screen as the list and the print window write it.
    virtual QString codigo_en_pantalla() const = 0;
    // A document of the kind is stored under that number in the company.
    virtual bool existe_en_empresa(qint32 numero) const = 0;
    // Save: an edit still open is taken in; what the kind refuses before anything else (told
    // only with `avisos`); the required fields (after their message); a stored document
    // unchanged; the write itself (may throw; a refusal is told there); after the write landed,
    // before and after the document is shown again.
    virtual void toma_edicion() {}
    virtual bool rechaza_guardar(bool /*nuevo*/, qint32 /*numero*/, bool /*avisos*/) { return false; }
    virtual bool faltan_obligatorios(bool nuevo) = 0;
    virtual void guardado_sin_cambios() {}
    virtual Escritura escribe(bool nuevo, qint32 numero, bool avisos) = 0;
    virtual void tras_escribir() {}
    virtual void tras_guardar() {}
    // A number already taken: the next free one is proposed.
    virtual void propone_numero() {}
    // The activity-log line of a command.
    virtual void registra(const QString& accion, qint32 numero) = 0;
    // The list row of the screen (empty: the list is left alone).
    virtual QStringList fila_lista() const { return {}; }
    // A new document: the fields emptied and filled with the kind's defaults.
    virtual void prepara_alta() = 0;
    // Cancel on an unchanged document.
    virtual void cancelado_sin_cambios() {}
    // Delete: what the kind refuses (told there), the confirmation question, the delete itself
    // (may throw; false when it did not happen, told there).
    virtual bool rechaza_eliminar(qint32 /*numero*/) { return false; }
    virtual QString pregunta_eliminar() const = 0;
    virtual bool escribe_baja(qint32 numero) = 0;
    // Duplicate: the copy of the stored document under a number the window asks for.
    virtual void escribe_duplicado() = 0;
    // Shows the cursor's document, or the empty window when there is none; ends browsing.
    virtual void mostrar() = 0;
    // The singular noun of the kind ("Albaran de Venta"), for the messages.
    virtual QString sustantivo() const = 0;
    // The unsaved-changes question of the kind.
    virtual QString pregunta_modificaciones() const {
        return QStringLiteral("El ") + sustantivo() +
               QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    }
    // The number on screen (series and counter joined), 0 when there is none.
    virtual qint32 numero_en_pantalla() const = 0;
    // The fields that hold the number, locked while a shown document is changed.
    virtual void bloquea_numero(bool bloquear) = 0;
    // Empties and disables every field (the read-only view, an empty table).
    virtual void limpia_todo() = 0;
    virtual void habilita_todo(bool activo) = 0;
    // Requests of the opener: a new document for a work, or for a client and agent.
    virtual void nueva_con_obra(const QString& /*obra*/, const QString& /*cliente*/) {}
    virtual void nueva_con_cliente(const QString& /*cliente*/, const QString& /*agente*/) {}
    // Fills the list tab (its columns and rows).
    virtual void carga_lista() {}
    // Keys of the window itself before the frame's; true when handled and swallowed.
    virtual bool tecla_propia(QKeyEvent* /*e*/) { return false; }
    // Where the focus goes on the record tab.
    virtual QWidget* foco_registro() const { return nullptr; }
    // At each activation after the requests (a line waiting for its new article...).
    virtual void al_activar() {}
    // After the save question let the window go: column widths and the like.
    virtual void al_cerrar() {}

    // The user has the right; else the standard message and false.
    static bool permitido(const QString& permiso);
    // "Este número ya existe." and the next free number proposed.
    void numero_tomado();
    // The empty window: nothing shown, nothing to edit.
    void muestra_vacia();
    // The end of every show: browsing, number locked, the list's row selected, cancel's mark.
    void fin_mostrar();
    // Opens a window by name with these properties (modal, or left on its own).
    void abre_ventana(const QString& ventana, const std::vector<std::pair<QString, QVariant>>& propiedades,
                      bool modal);

    // Builds the ribbon (one tab captioned with the window's title) with these buttons.
    void construye_ribbon(const std::vector<BotonDocumento>& botones);
    // The standard buttons of a document window, with `otros` after "&Imprimir".
    std::vector<BotonDocumento> botones_estandar(const std::vector<BotonDocumento>& otros);
    // The record page of the tabs, to lay the window's fields in.
    QWidget* pagina_ficha() const { return pagina_ficha_; }
    // Opens the cursor on the header table of the company and shows the last document; false
    // (after the standard error message) when the table cannot be read.
    bool carga_inicial(const QString& tabla);
    // The read-only look at another company's document (`FicheroMDB`).
    void entra_solo_lectura();
    // The ribbon after a show: browsing, or the empty window.
    void estado_navegacion();

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    ACPRibbon* ACPRibbon1 = nullptr;
    QTabWidget* tabLista = nullptr;
    QTreeWidget* lvLista = nullptr;
    bool Modificado = false;
    bool Creando = false;
    bool HayRegistros = false;
    bool ListaCargada = false;
    bool CargaCorrecta = true;
    bool SoloLectura = false;
    // The document shown before a new one, for cancel.
    std::optional<qint32> marca_;
    Permisos permisos_;

private:
    void activacion();
    bool teclas(QKeyEvent* e);
    void pulsa_boton(const QString& caption);
    void cambio_pestana(int indice);
    void clic_lista(QTreeWidgetItem* item);

    CursorDocumentos cursor_;
    QWidget* pagina_ficha_ = nullptr;
    QString codigo_busqueda_;
    bool busqueda_pendiente_ = false;
    bool crear_con_obra_ = false, obra_pendiente_ = false;
    bool crear_nueva_ = false, nueva_pendiente_ = false;
    bool en_activacion_ = false;
    std::vector<BotonDocumento> botones_;
};

}  // namespace tarnex
