#pragma once

// What the sales windows share above the document frame: budgets, pro-formas, orders, delivery
// notes, invoices and notes have the same header (number, date, currency, work, client, notes, the
// ship-to, commercial and other tabs), the same line grid and totals band, the same client and
// agent copying, keys, list tab, reports included as lines and the same answers to the frame's
// hooks. A kind's window adds its own fields, tabs and commands.

#include "documents/ventana/VentanaLineasDocumento.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventas/LogicaVentas.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace Ui {
class FichaVentas;
}

namespace tarnex {

class RejillaLineas;

// A header field of a sales window: index, label index, caption (the kind's own), tab (-1 the record
// itself, -2 the bottom band) and its marks. The forms place the fields.
struct DefCampoVentas {
    enum Marca : unsigned { Entero = 1, Decimal = 2, Ultimo = 4 };
    int indice;
    int etiqueta;
    const char* texto;
    int pestana;
    unsigned marcas = 0;
};

// A document as the window shows it: the model and its grid rows.
struct DocumentoVentasMostrado {
    Documento documento;
    std::vector<FilaMostrada> filas;
    LineasReferencia referencias{};
    std::map<QString, double> pronto_pago{};  // `FilasFactura::pronto_pago`
};

class VentanaVentas : public VentanaLineasDocumento {
    Q_OBJECT

public:
    VentanaVentas(std::span<const DefCampoVentas> campos, QWidget* parent);
    ~VentanaVentas() override;

    // The load: set-up of the kind, layout, the header table and the last document. Runs at the
    // first show; callers that drive the window unshown call it once `NombreDocumento` is set.
    void carga() override;

    // Adds that work report as lines (the search's pick).
    void incluye_parte(const QString& numero);
    void abrir_obra();
    void abrir_cliente();


    qint16 tarifa_cliente() const override { return tarifa_cliente_; }
    qint32 tabla_descuento_cliente() const override { return tabla_descuento_; }
    QString impuestos_cliente() const override { return impuestos_cliente_; }
    QString aplicar_comision() const override;
    void marca_modificado() override;
    void marca_edicion() override;
    void tras_totales(const TotalesPantalla& t) override;
    void foco_descuento_pp() override;

protected:
    // What a kind's window adds.
    // The kind's logic, null until the load made it.
    virtual const LogicaVentas* logica_ventas() const = 0;
    // Makes the kind's logic (throws for a kind the window does not have).
    virtual void crea_logica() = 0;
    virtual PerfilLineas perfil_lineas() const = 0;
    // Lays the record page out with the helpers below.
    virtual void construye() = 0;
    // After the layout and the common set-up of the combos and currency words.
    virtual void configura() {}
    // The ribbon buttons of the kind, after "&Imprimir".
    virtual std::vector<BotonDocumento> botones_propios() = 0;
    // The label that becomes "SIGAUS" with the levy on (-1: the kind has no levy).
    virtual int etiqueta_sigaus() const = 0;
    // After the load, before the first show.
    virtual void tras_cargar() {}
    // Reads a stored document through the document service (from the file the window shows).
    virtual std::optional<DocumentoVentasMostrado> lee_documento(qint32 numero);
    // A stored document as the grid shows it, its lines one row each in its own currency.
    static DocumentoVentasMostrado mostrado(Documento d);
    // The kind's own header values and those after the lines.
    virtual void muestra_cabecera(const Documento& /*d*/) {}
    virtual void tras_mostrar_lineas(const Documento& /*d*/) {}
    virtual void limpia_propio() {}
    virtual void habilita_propio(bool /*activo*/) {}
    // A new document's defaults of the kind; its series when the screen has none.
    virtual void alta_propia() {}
    virtual QString serie_por_defecto() const { return {}; }
    // A control of the tabs that takes the focus when its tab is chosen.
    virtual QWidget* foco_pestana(int pestana) const;

    // The record page from the shared form, with the line grid in it; the kind then sets its own
    // form up on a holder, places its parts in the page's empty layouts and calls `termina_ficha`.
    Ui::FichaVentas& construye_ficha();
    // The record page's form once built, for a kind that places more parts in its layouts.
    Ui::FichaVentas& ficha() const { return *ficha_; }
    // The totals band `pie` under the lines; the holder goes; fields, labels and amounts are
    // reached by name from here on, the field table gives their captions and marks.
    void termina_ficha(QWidget* propios, QWidget* pie);
    void conecta();

    // The document on the form, read through the kind's field table; a kind adds its own in
    // `completa_documento`.
    Documento documento() const;
    virtual void completa_documento(Documento& /*d*/) const {}
    // The form from a stored document, through the same table.
    void muestra_campos(const Documento& d);
    // A header field's control and name label, by its model field.
    QLineEdit* campo_de(Campo c) const;
    QLabel* nombre_de(Campo c) const;
    // The caption beside that field (its label index is the window's field table's).
    QLabel* etiqueta_de(Campo c) const;
    int indice_de(Campo c) const;
    // A field's name read from the file the document is in (another company's, read-only).
    QString lee_codigo(const QString& tabla, const QString& clave, qint32 codigo, const QString& columna) const;
    QString mensaje_guardar() const override;
    // A new document of `destino` made from the stored `origen` through the document service, told
    // as the conversion tells it (the question that offers to open it); an error shows the
    // standard message.
    bool convierte_y_anuncia(qint32 origen, const ClaseDocumento& destino, qint32 numero);
    // What a copy into a taken number is told.
    virtual QString texto_duplicado_existente() const;
    void enter_modificado_por_control() override;
    void busca_desde_boton(int indice) override;
    QString siguiente_contador(qint32 serie) const override;
    void sale_de_tercero() override { sale_de_cliente(false); }
    void sale_de_cliente(bool forzar);
    void busca_codigo(int indice, bool desde_tecla);
    // The work-report search, its pick added as lines.
    void elige_parte();

    // VentanaDocumento
    bool preparada() const override { return logica_ventas() != nullptr; }
    QString sustantivo() const override;
    qint32 numero_en_pantalla() const override;
    QString codigo_en_pantalla() const override;
    void bloquea_numero(bool bloquear) override;
    void mostrar() override;
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void toma_edicion() override;
    bool faltan_obligatorios(bool nuevo) override;
    void propone_numero() override;
    void registra(const QString& accion, qint32 numero) override;
    QStringList fila_lista() const override;
    void prepara_alta() override;
    QString pregunta_eliminar() const override;
    void escribe_duplicado() override;
    void nueva_con_obra(const QString& obra, const QString& cliente) override;
    void nueva_con_cliente(const QString& cliente, const QString& agente) override;
    void carga_lista() override;
    std::optional<bool> tecla_lado(QKeyEvent* e, int i) override;
    QWidget* foco_registro() const override;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // Work reports added as lines, marked by the save.
    std::vector<qint32> partes_;
    // The stored delivery-note reference lines of the document shown, by the mark of their rows.
    LineasReferencia referencias_;
    // The window shows no name for a code 0 (no work, no agent).
    bool sin_nombre_codigo_cero_ = false;
    qint16 tarifa_cliente_ = 1;
    qint32 tabla_descuento_ = 1;
    QString impuestos_cliente_ = QStringLiteral("I");

    // The buttons that open the work's and the client's records.
    QToolButton *editar_obra_ = nullptr, *editar_cliente_ = nullptr;
    QComboBox* comAplicar = nullptr;

    void sale_de_representante() override;

private:
    void pone_numero(qint32 numero);

    std::span<const DefCampoVentas> campos_;
    std::unique_ptr<Ui::FichaVentas> ficha_;
    // The client and agent codes whose data the header holds (stored, or copied last).
    QString cliente_copiado_, representante_copiado_;
};

}  // namespace tarnex
