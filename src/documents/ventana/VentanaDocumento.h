#pragma once

// The frame every document window shares, on the record-window frame (tabs, ribbon and keys,
// editing states, the save question, requests acted on once, rights, the read-only view): the
// cursor over a kind's headers, the save of a numbered document, its print and duplicate, and
// the requests of a new document for a work or a client. A window adds its fields, lines and
// commands through the hooks below.

#include "documents/ventana/CursorDocumentos.h"
#include "ui/controls/ventana/VentanaRegistro.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;

namespace tarnex {

// A ribbon button of a document window: its category ("1" Modificar, "2" Navegación, "3" Otros,
// "4" Último), caption, picture, tool tip and command.
using BotonDocumento = BotonRegistro;

class VentanaDocumento : public VentanaRegistro {
    Q_OBJECT
    Q_PROPERTY(QString FicheroMDB MEMBER FicheroMDB)
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(bool CrearConObra READ CrearConObra WRITE setCrearConObra)
    Q_PROPERTY(QString CodigoObra MEMBER CodigoObra)
    Q_PROPERTY(QString ClienteObra MEMBER ClienteObra)
    Q_PROPERTY(bool CrearNueva READ CrearNueva WRITE setCrearNueva)
    Q_PROPERTY(QString ClienteDocumento MEMBER ClienteDocumento)
    Q_PROPERTY(QString RepresentanteDocumento MEMBER RepresentanteDocumento)

public:
    explicit VentanaDocumento(QWidget* parent = nullptr);
    ~VentanaDocumento() override;

    // Public properties, stored and acted on at the next activation.
    QString FicheroMDB;
    QString NombreDocumento;
    QString CodigoObra, ClienteObra;
    QString ClienteDocumento, RepresentanteDocumento;
    bool CrearConObra() const { return crear_con_obra_; }
    void setCrearConObra(bool v);
    bool CrearNueva() const { return crear_nueva_; }
    void setCrearNueva(bool v);

    // The commands of the record frame, with what documents do their own way: the save (a
    // number taken, the list row, the cursor), the print through a save and the duplicate of
    // the stored document.
    bool guardar() override { return guarda(true); }
    void imprimir() override;
    void duplicar() override;
    void muestra_registro() override;

    CursorDocumentos& cursor() { return cursor_; }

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
    // The header table of the kind (search, print).
    virtual QString tabla_cabecera() const = 0;
    // The number on screen as the list and the print window write it.
    QString codigo_en_pantalla() const override = 0;
    // A document of the kind (`NombreDocumento`) is stored under that number in the company: the
    // document service's look-up, the one its save refuses a taken number by.
    bool existe_en_empresa(qint32 numero) const;
    // Save: an edit still open is taken in; what the kind refuses before anything else (told
    // only with `avisos`); the required fields (after their message); a stored document
    // unchanged; the write itself (may throw; a refusal is told there); after the write landed,
    // before and after the document is shown again.
    virtual void toma_edicion() {}
    virtual bool rechaza_guardar(bool /*nuevo*/, qint32 /*numero*/, bool /*avisos*/) { return false; }
    virtual bool faltan_obligatorios(bool nuevo) = 0;
    // A date field holding no date (31-02-2027) refuses the save as leaving it does, the focus
    // on it; true then.
    virtual bool fecha_incorrecta() { return false; }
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
    QString no_encontrado_en_lista() const override;
    // A new document: the fields emptied and filled with the kind's defaults.
    virtual void prepara_alta() = 0;
    // Delete: what the kind refuses (told there), the confirmation question, the delete itself
    // (may throw; false when it did not happen, told there).
    virtual bool rechaza_eliminar(qint32 /*numero*/) { return false; }
    virtual QString pregunta_eliminar() const = 0;
    virtual bool escribe_baja(qint32 numero) = 0;
    // Duplicate: the copy of the stored document under a number the window asks for.
    virtual void escribe_duplicado() = 0;
    // Shows the cursor's document, or the empty window when there is none; ends browsing.
    virtual void mostrar() = 0;
    // The singular noun of the kind ("Albaran de Venta"), for the messages, and its article ("el ",
    // "la ").
    virtual QString sustantivo() const = 0;
    // The words before the noun in messages ("el ", "del "; "la ", "de " for some kinds).
    virtual QString articulo_definido() const { return QStringLiteral("el "); }
    virtual QString union_sustantivo() const { return QStringLiteral("del "); }
    // The unsaved-changes question of the kind.
    QString pregunta_modificaciones() const override {
        return QStringLiteral("El ") + sustantivo() +
               QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    }
    // Print of a new document that could not be saved: what the kind tells.
    virtual QString mensaje_no_activa() const {
        return QStringLiteral("No existe ningun ") + sustantivo() + QStringLiteral(" activa.\nDebe de guardar la ") +
               sustantivo() + QStringLiteral(" que se está creando.");
    }
    // The number on screen (series and counter joined), 0 when there is none.
    virtual qint32 numero_en_pantalla() const = 0;
    // The fields that hold the number, locked while a shown document is changed.
    virtual void bloquea_numero(bool bloquear) = 0;
    // Requests of the opener: a new document for a work, or for a client and agent.
    virtual void nueva_con_obra(const QString& /*obra*/, const QString& /*cliente*/) {}
    virtual void nueva_con_cliente(const QString& /*cliente*/, const QString& /*agente*/) {}

    // The user has the right; else the standard message and false.
    static bool permitido(const QString& derecho) { return permiso(derecho); }
    // "Este número ya existe." and the next free number proposed. At the save of the number the
    // window itself proposed (`al_guardar`), it was free then: another copy of the program took
    // it meanwhile, and the message says so and that the next number is now in the field.
    void numero_tomado(bool al_guardar = false);
    // The end of every show: browsing, number locked, the list's row selected, cancel's mark.
    void fin_mostrar();
    // Opens a window by name with these properties (modal, or left on its own).
    void abre_ventana(const QString& ventana, const std::vector<std::pair<QString, QVariant>>& propiedades,
                      bool modal);

    // F4 on the prompt-payment discount field: the successive-discounts dialog over the gross and
    // the line discounts shown; its equivalent percentage goes into `campo` when chosen.
    void pide_descuentos_sucesivos(QLineEdit* campo, const QString& bruto, const QString& lineales);

    // Builds the ribbon (one tab captioned with the window's title) with these buttons.
    void construye_ribbon(const std::vector<BotonDocumento>& botones);
    // The standard buttons of a document window, with `otros` after "&Imprimir".
    std::vector<BotonDocumento> botones_estandar(const std::vector<BotonDocumento>& otros) const;
    // Opens the cursor on the header table of the company and stands on the last document;
    // false (after the standard error message) when the table cannot be read.
    bool carga_inicial(const QString& tabla);
    // The read-only look at another company's document (`FicheroMDB`).
    void entra_solo_lectura();
    void abre_solo_lectura(const QString& ruta) override;

    // The record frame's hooks, answered from the cursor and the hooks above.
    void carga_registro() override { mostrar(); }
    void bloquea_codigo(bool bloquear) override { bloquea_numero(bloquear); }
    void vacia_para_alta() override {}
    void propone_nuevo() override {
        prepara_alta();
        numero_propuesto_ = numero_en_pantalla();
    }
    bool borra() override;
    void mueve(Movimiento m) override;
    void relee() override;
    bool ve_a_codigo(const QString& codigo) override;
    bool ve_a_peticion(const QString& codigo) override;
    void vuelve_al_anterior() override { cursor_.vuelve_a(marca_); }
    QString elige_codigo() override;
    void descarta_cambios() override;
    QString texto_no_encontrado(const QString& codigo) const override;
    QString derecho_anadir() const override { return permisos_.alta; }
    QString derecho_guardar() const override { return permisos_.modificacion; }
    QString derecho_eliminar() const override { return permisos_.baja; }
    bool antes_de_buscar_codigo() override;
    void otras_peticiones() override;
    QWidget* foco_inicial() const override { return nullptr; }

    // The document shown before a new one, for cancel.
    std::optional<qint32> marca_;
    Permisos permisos_;

private:
    // Documents save through `guarda`, which asks the hooks above.
    bool escribe(bool) final { return false; }

    CursorDocumentos cursor_;
    bool crear_con_obra_ = false, obra_pendiente_ = false;
    bool crear_nueva_ = false, nueva_pendiente_ = false;
    // The number the window put on screen for the new document (0: none).
    qint32 numero_propuesto_ = 0;
};

}  // namespace tarnex
