#pragma once

// The frame every master window shares: the record commands (save, cancel, add, delete, moves,
// refresh, search, print, duplicate, exit) with their ribbon and keys, the save question, the
// changed mark, rights, log lines, the requests handed over by other windows (acted on once),
// and the Enter and Escape gestures of the record fields. A window adds its fields and tabs
// through the hooks below.

#include "masters/common/RegistroMaestro.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace tarnex {

class ACPRibbon;

// A button of group 3 ("Otros") of the ribbon after "&Imprimir".
struct BotonMaestro {
    QString texto;
    qint16 imagen = 0;
    QString ayuda;
    std::function<void()> accion;
};

class VentanaMaestro : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool RefrescoBlanco MEMBER RefrescoBlanco)
    Q_PROPERTY(QString AltaRapida READ AltaRapida WRITE setAltaRapida)
    Q_PROPERTY(qint16 CreandoAlta MEMBER CreandoAlta)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)

public:
    VentanaMaestro(EntidadMaestro entidad, QWidget* parent = nullptr);
    ~VentanaMaestro() override;

    bool RefrescoBlanco = false;
    qint16 CreandoAlta = 0;
    QString AltaRapida() const { return alta_rapida_; }
    void setAltaRapida(const QString& c);
    QString CodigoBusqueda() const { return codigo_busqueda_; }
    void setCodigoBusqueda(const QString& c);

    Q_INVOKABLE void guardar();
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
    // True when the user cancelled and the calling command must stop.
    Q_INVOKABLE bool pregunta_guardar();

    bool modificado() const { return Modificado; }
    bool creando() const { return Creando; }
    bool hay_registros() const { return HayRegistros; }
    const EntidadMaestro& entidad() const { return registro_.entidad(); }
    RegistroMaestro& registro() { return registro_; }
    ACPRibbon* ribbon() const { return ACPRibbon1; }
    // The ribbon as a widget, for the window's layout.
    QWidget* widget_ribbon() const;

    // The first change of a shown record: marks it changed, locks the code and offers save and
    // cancel. A new record, or one already changed, is left as it is.
    void marca_modificado();
    // Shows the current record of the cursor, or the empty window when there is none.
    void muestra_registro();
    // The user has a right; without it the refusal is shown and false given.
    bool permiso(const QString& derecho) const;

protected:
    // What the window adds.
    virtual void muestra_campos(const QVariantMap& fila) = 0;
    virtual QVariantMap lee_campos() const = 0;
    virtual void limpia_todo() = 0;
    virtual void habilita_todo(bool activo) = 0;
    // The proposed values of a new record, its code already in the code field.
    virtual void valores_nuevos() = 0;
    virtual QLineEdit* campo_codigo() const = 0;
    virtual QString nombre_en_pantalla() const = 0;
    // Required fields of a save (and of a duplicate with `duplicando`); false after the message.
    virtual bool comprueba_obligatorios(bool duplicando) = 0;
    // The annotation lines to store with the record, when the window has loaded them.
    virtual std::optional<std::vector<LineaAnotacion>> anotaciones_a_guardar() const {
        return std::nullopt;
    }
    // The list beside the record follows a stored or deleted record.
    virtual void lista_guardado(const QVariantMap& /*valores*/) {}
    virtual void lista_eliminado(const QString& /*codigo*/) {}
    // After a record has been shown (analysis tabs emptied, annotations reloaded...).
    virtual void despues_de_mostrar() {}
    // The record-card print selection of the table.
    virtual void imprime_ficha(const QString& codigo);
    // Keys of the window itself, before the framework's; true when handled and swallowed.
    virtual bool tecla_propia(QKeyEvent* /*e*/) { return false; }
    // Page Up/Down go to the focused control instead of moving records.
    virtual bool pagina_para_control(QWidget* /*foco*/) const { return false; }
    // Where the focus goes after an activation.
    virtual QWidget* foco_registro() const = 0;
    // A quick creation disables what a new record cannot use yet.
    virtual void prepara_alta_rapida() {}
    // A record field whose tag leads to another tab: handled by the window.
    virtual bool escape_por_etiqueta(QWidget* /*campo*/) { return false; }
    // After a save through Enter on the last field.
    virtual void vuelve_a_primera_pestana() {}
    // The code proposed for a new record (the next number by default).
    virtual QString codigo_propuesto();
    // A new record whose code is free is about to be stored (a warning may be shown).
    virtual void antes_de_crear() {}
    // Further questions after the delete confirmation; false keeps the record.
    virtual bool confirma_eliminacion_adicional(const QString& /*codigo*/) { return true; }
    // What belongs to the record besides its fields (lines of its tabs), written inside the
    // record's transaction under `codigo`; `origen` is the copied record's code of a duplicate.
    virtual void guarda_adicional(BaseDatos& /*bd*/, const QString& /*codigo*/,
                                  const QString& /*origen*/) {}
    // The requested record is about to be sought (another database may be opened first); false
    // when it cannot be sought at all.
    virtual bool antes_de_buscar_codigo() { return true; }

    // Builds the ribbon of master windows with `otros` after "&Imprimir".
    void construye_ribbon(const std::vector<BotonMaestro>& otros);
    // Opens the cursor and shows the last record; false (after the standard error) on failure.
    bool carga_inicial();

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    ACPRibbon* ACPRibbon1 = nullptr;
    bool Modificado = false;
    bool Creando = false;
    bool HayRegistros = false;
    bool CargaCorrecta = true;
    bool Activado = false;
    qint64 MarcaRegistro = 0;
    // Another company's record shown read-only: no command writes.
    bool SoloLectura = false;

private:
    void activacion();
    bool teclas(QKeyEvent* e);
    bool intro_escape(QKeyEvent* e);
    void pulsa_boton(const QString& caption);
    QString titulo() const { return windowTitle(); }

    RegistroMaestro registro_;
    QString alta_rapida_;
    QString codigo_busqueda_;
    bool alta_pendiente_ = false;
    bool busqueda_pendiente_ = false;
    bool cerrando_ = false;
    std::vector<std::pair<QString, std::function<void()>>> botones_;
};

}  // namespace tarnex
