#pragma once

// The frame every master window shares: the record window answered from the master's entity
// (its words, rights and table) and cursor, with the Enter and Escape gestures of the record
// fields. A window adds its fields and tabs through the hooks below.

#include "masters/common/RegistroMaestro.h"
#include "ui/controls/ventana/VentanaRegistro.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTreeView;

namespace tarnex {

class ACPRibbon;
class ModeloListaMaestro;

// A button of group 3 ("Otros") of the ribbon after "&Imprimir".
struct BotonMaestro {
    QString texto;
    qint16 imagen = 0;
    QString ayuda;
    std::function<void()> accion;
    // Acts on the stored record: a new or changed one goes through the save question first.
    bool guardado = false;
};

class VentanaMaestro : public VentanaRegistro {
    Q_OBJECT

public:
    VentanaMaestro(EntidadMaestro entidad, QWidget* parent = nullptr);

    const EntidadMaestro& entidad() const { return registro_.entidad(); }
    RegistroMaestro& registro() { return registro_; }
    // A window that serves several tables takes its entity when its kind is set, before loading.
    void fija_entidad(EntidadMaestro e) { registro_.fija_entidad(std::move(e)); }
    // The record list beside the fields, when the window has one, and its rows.
    QTreeView* lista_lateral() const { return lista_lateral_; }
    ModeloListaMaestro* modelo_lateral() const { return modelo_lateral_; }

protected:
    // What the window adds.
    virtual void muestra_campos(const QVariantMap& fila) = 0;
    virtual QVariantMap lee_campos() const = 0;
    // The proposed values of a new record, its code already in the code field.
    virtual void valores_nuevos() = 0;
    virtual QString nombre_en_pantalla() const = 0;
    // Required fields of a save (and of a duplicate with `duplicando`); false after the message.
    virtual bool comprueba_obligatorios(bool duplicando) = 0;
    // The annotation lines to store with the record, when the window has loaded them.
    virtual std::optional<std::vector<LineaAnotacion>> anotaciones_a_guardar() const {
        return std::nullopt;
    }
    // The list beside the record follows a stored or deleted record.
    virtual void lista_guardado(const QVariantMap& valores);
    virtual void lista_eliminado(const QString& codigo);
    // The record-card print selection of the table.
    virtual void imprime_ficha(const QString& codigo);
    // A record field whose tag leads to another tab: handled by the window.
    virtual bool escape_por_etiqueta(QWidget* /*campo*/) { return false; }
    // After a save through Enter on the last field.
    virtual void vuelve_a_primera_pestana() {}
    // The ribbon's buttons before they are added (other tool tips, a button more).
    virtual void ajusta_botones(std::vector<BotonRegistro>& /*botones*/) {}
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

    // The record code as the table keys it (a number or a text), from its text.
    QVariant clave(const QString& codigo) const;

    // Builds the ribbon of master windows with `otros` after "&Imprimir"; with `duplicar` the
    // third group offers "&Duplicar" where the others have "&Imprimir".
    void construye_ribbon(const std::vector<BotonMaestro>& otros, bool duplicar = false);
    // The window's own "&Duplicar" command, for a ribbon that places it among its own.
    BotonMaestro boton_duplicar();
    // The record list beside the fields: the code padded to the entity's width under `cabeceras`'
    // first caption, then the columns that `columnas` makes of a row (field -> value), in code
    // order, read a page at a time; it follows saves and deletes and marks the record shown. With
    // the setting "chkLimite100" at "Si" and `limitable`, only the last 100 records, from the
    // last backwards.
    using ColumnasLista = std::function<QStringList(const QVariantMap& fila)>;
    void usa_lista_lateral(QTreeView* lista, const QStringList& cabeceras, ColumnasLista columnas,
                           bool limitable = false);
    void usa_lista_lateral(QTreeView* lista, const QStringList& cabeceras, const QString& campo_nombre);
    // A click on a heading sorts the list by that column (code or name), then the other way; the
    // list opens in code order with that mark.
    void ordena_lista_lateral();
    // The table columns the list's columns after the code sort by, and a name joined from
    // another table for `columnas` (see OrigenListaMaestro).
    void ajusta_lista_lateral(const QStringList& orden_columnas, const QString& tabla_union = {},
                              const QString& campo_unido = {}, const QString& nombre_unido = {},
                              const QString& como = {});
    // The list's rows read again, from `bd` (another company's file shown read-only).
    void carga_lista_lateral(BaseDatos& bd);
    QString codigo_en_lista(const QVariant& codigo) const;
    // Opens the cursor and shows the last record; false (after the standard error) on failure.
    bool carga_inicial();
    // The read-only view of another company's file (`FicheroMDB`): the title says so, nothing
    // writes, and the cursor reads that file, when it is a company file this run may read. True
    // when it holds records to seek.
    bool muestra_solo_lectura(const QString& fichero);

    // The record-window hooks, answered from the entity and its cursor.
    void carga_registro() override;
    bool valida(bool nuevo, bool duplicando) override;
    bool escribe(bool nuevo) override;
    void propone_nuevo() override;
    bool borra() override;
    QString duplica() override;
    void mueve(Movimiento m) override;
    void relee() override;
    bool ve_a_codigo(const QString& codigo) override;
    void vuelve_al_anterior() override;
    QString elige_codigo() override;
    bool puede_imprimir() override;
    void imprime_registro() override;
    QString pregunta_modificaciones() const override { return entidad().mensaje_modificado; }
    QString texto_no_encontrado(const QString& codigo) const override {
        return entidad().no_encontrado(codigo);
    }
    QString nombre_log() const override { return entidad().nombre(); }
    QString prefijo_log() const override { return entidad().prefijo_log; }
    QString derecho_anadir() const override { return entidad().derecho_anadir; }
    QString derecho_guardar() const override { return entidad().derecho_guardar; }
    QString derecho_eliminar() const override { return entidad().derecho_eliminar; }
    bool tecla_posterior(QKeyEvent* e) override;
    // The page strips and the areas the pages scroll in are no stop of the road through the
    // fields (Tab and Return go from the last field above them to the first of the page shown); a
    // click still gives a strip the keys.
    void showEvent(QShowEvent* e) override;
    void despues_de_mostrar() override;

    // The ribbon has no "&Imprimir" (a window without a record print).
    bool sin_imprimir_ = false;

private:
    QString titulo() const { return windowTitle(); }

    void llena_lista_lateral();
    void recarga_lista_lateral();
    void marca_en_lista();

    RegistroMaestro registro_;
    // The last record shown, to go back to.
    qint64 marca_registro_ = 0;
    std::shared_ptr<BaseDatos> otra_bd_;
    QTreeView* lista_lateral_ = nullptr;
    ModeloListaMaestro* modelo_lateral_ = nullptr;
    ColumnasLista columnas_lista_;
    QString campo_nombre_lista_;
    QStringList orden_columnas_;
    QStringList union_lista_;
    bool limitable_ = false;
};

}  // namespace tarnex
