#pragma once

// What the purchase windows share above the document frame: invoices, notes, orders, delivery
// notes and rectifying invoices have the same header (number, date, supplier, the supplier's own
// number, notes, payment method, carrier, carriage), the same line grid with the supplier's terms,
// the same totals band with its tax bases, the same list tab, keys and answers to the frame's
// hooks. A kind's window adds its own fields, tabs and commands and the writes of its core.

#include "core/base/CatalogoDocumentos.h"
#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/MuestraCompras.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventana/VentanaLineasDocumento.h"

#include <QStringList>
#include <QVariantMap>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace Ui {
class FichaCompras;
}

namespace tarnex {

class RejillaLineas;

// A document as the window shows it: the stored model (its payments included) and its grid rows
// (marked).
struct DocumentoCompraMostrado {
    Documento documento;
    std::vector<FilaMostrada> filas;
    std::map<QString, double> pronto_pago{};  // `FilasCompra::pronto_pago`
};

// A header field of a purchase window: index, label index, caption (the kind's own) and marks.
// The forms place the fields; the indices come from the kinds' field table.
struct DefCampoCompras {
    enum Marca : unsigned { Entero = 1, Decimal = 2, Ultimo = 4 };
    int indice;
    int etiqueta;
    const char* texto;
    unsigned marcas = 0;
};

// The fields every purchase window has, with the kind's caption of the supplier's own number.
std::vector<DefCampoCompras> campos_compras(const char* su_numero);
// The form's field number of a model field on the purchase windows (every purchase kind places
// its fields alike).
int indice_compras(Campo campo);

class VentanaCompras : public VentanaLineasDocumento {
    Q_OBJECT
    Q_PROPERTY(QString ProveedorDocumento MEMBER ProveedorDocumento)

public:
    VentanaCompras(std::vector<DefCampoCompras> campos, QWidget* parent);
    ~VentanaCompras() override;

    // The supplier of a new document that `CrearNueva` asks for.
    QString ProveedorDocumento;

    // The load: the kind, layout, the header table and the last document. Runs at the first show;
    // callers that drive the window unshown call it once `NombreDocumento` is set.
    void carga() override;

    // The kind from the catalogue (null before the load or for a kind the window does not keep).
    const ClaseDocumento* clase() const { return clase_; }
    // The words of the kind: the supplier's own number, its caption and column.
    const PalabrasCompra& palabras_compra() const { return palabras_; }
    // The purchase core of the kind (null before the load).
    DocumentosCompras* documentos_compras() const { return compras_.get(); }

    // What a save stores: the document shown (a new one of the kind when `nuevo`) with the form's
    // header fields read through the field table, the carriage and the lines (a delivery note
    // opened out as its one reference line); the payments are the kind's to add. Fields the form
    // does not show keep what the stored document holds.
    Documento documento(bool nuevo) const;
    std::vector<LineaCompra> lineas_en_pantalla() const;
    // The caption of a form field, as the window's field list pairs them.
    QLabel* etiqueta_campo(int indice) const;
    // The stored document on screen as it was loaded.
    const Documento& mostrado() const { return mostrado_; }
    // The control of a model field.
    QLineEdit* campo(Campo c) const { return VentanaLineasDocumento::campo(indice_compras(c)); }
    using VentanaLineasDocumento::campo;

    Q_INVOKABLE void mostrar_publico() { mostrar(); }
    // Article labels for the stored lines ("E&tiqueta", Ctrl+T).
    Q_INVOKABLE virtual void etiquetas();

    QComboBox* portes() const { return comPortes; }
    QTableWidget* bases() const { return gridBases; }
    // The header tabs (the record frame's `pestanas()` are the record and list tabs).
    QTabWidget* pestanas_ficha() const { return tabFichero; }

    // A line was typed, added or deleted since the document was shown (else only the header
    // changed, and a save writes the header alone).
    bool lineas_cambiadas() const { return lineas_cambiadas_; }

    // The supplier's terms as the header holds them: discount group and tax regime.
    qint32 tabla_descuento_proveedor() const { return tabla_descuento_; }
    QString impuestos_proveedor() const { return impuestos_; }

    // HostLineas: the supplier's terms stand where the grid asks a client's.
    qint16 tarifa_cliente() const override { return 1; }
    qint32 tabla_descuento_cliente() const override { return tabla_descuento_; }
    QString impuestos_cliente() const override { return impuestos_; }
    CondicionesProveedor condiciones_proveedor() const override;
    bool es_compra() const override { return true; }
    QString aplicar_comision() const override { return QStringLiteral("Total"); }
    void marca_modificado() override;
    void marca_edicion() override;
    void tras_totales(const TotalesPantalla& t) override;
    void foco_descuento_pp() override;

protected:
    // What a kind's window adds.
    // The kinds the window keeps; a load for another kind fails with the standard message.
    virtual bool acepta_tipo(const QString& tipo) const = 0;
    virtual PerfilLineas perfil_lineas() const;
    // Lays the record page out: the shared form (`construye_ficha`), the kind's parts in its empty
    // layouts, then `termina_ficha`. By default the shared form alone.
    virtual void construye();
    // After the layout and the common set-up of the combo and currency words.
    virtual void configura() {}
    // The ribbon buttons of the kind, after "&Imprimir".
    virtual std::vector<BotonDocumento> botones_propios() { return {}; }
    // After the load, before the first show.
    virtual void tras_cargar() {}
    // Reads a stored document (the shared reader; a kind may read more).
    virtual std::optional<DocumentoCompraMostrado> lee_documento(qint32 numero);
    // Reference lines of delivery notes are opened out when shown (invoices and notes).
    virtual bool expande_albaranes() const { return false; }
    // The kind's own header values and those after the lines.
    virtual void muestra_cabecera(const Documento& /*d*/) {}
    virtual void tras_mostrar_lineas(const DocumentoCompraMostrado& /*d*/) {}
    virtual void limpia_propio() {}
    virtual void habilita_propio(bool /*activo*/) {}
    // A new document's defaults of the kind; its series when the screen has none.
    virtual void alta_propia() {}
    virtual QString serie_por_defecto() const { return {}; }
    // A control of the tabs that takes the focus when its tab is chosen.
    virtual QWidget* foco_pestana(int pestana) const;
    // A look-up button of the kind's own (`btnBuscar(n)` other than the supplier's and the
    // payment method's), after the "C51" check.
    virtual void buscar_propio(int /*indice*/) {}

    // The shared form on the record page, with the line grid in it.
    Ui::FichaCompras& construye_ficha();
    // Fields, labels and amounts are reached by name from here on (`propios` goes: its parts were
    // placed); the field table gives their captions and marks.
    void termina_ficha(QWidget* propios);

    QString mensaje_guardar() const override;
    void enter_modificado_por_control() override;
    void busca_desde_boton(int indice) override;
    QString siguiente_contador(qint32 serie) const override;
    void sale_de_tercero() override { sale_de_proveedor(); }
    void sale_de_proveedor();
    void busca_codigo(int indice);
    // The supplier's terms back to none (no supplier, or one that does not exist).
    void sin_proveedor();
    // Taller when the main window leaves room for it (at the load).
    void ajusta_formulario();
    // Copies the stored document on screen into `destino` under `nuevo` through the document
    // service; once landed logs "DUPLICADO" with the source's number. Then what the conversion
    // shows: a taken number, a refusal, or the question that offers to open the new document.
    void convierte_a(const ClaseDocumento& destino, qint32 nuevo);
    // What the labels command tells on a document not stored yet.
    virtual QString aviso_etiquetas() const;
    // A field's name read from the file the document is in (another company's, read-only).
    QString lee_codigo(const QString& tabla, qint32 codigo, const QString& columna) const;

    // VentanaDocumento
    bool preparada() const override { return clase_ != nullptr; }
    QString tabla_cabecera() const override { return clase_ ? clase_->tabla_cabecera() : QString(); }
    QString sustantivo() const override;
    QString pregunta_modificaciones() const override;
    QString mensaje_no_activa() const override;
    QString articulo_definido() const override;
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
    void carga_lista() override;
    std::optional<bool> tecla_lado(QKeyEvent* e, int i) override;
    QWidget* foco_registro() const override;
    void nueva_con_cliente(const QString& cliente, const QString& agente) override;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    qint32 tabla_descuento_ = 1;
    QString impuestos_ = QStringLiteral("I");
    // The supplier code whose terms the header holds (stored, or copied last).
    QString proveedor_copiado_;
    bool lineas_cambiadas_ = false;


private:
    void pone_numero(qint32 numero);
    // A header field as the form shows it: amounts at the decimals of their kind.
    QString texto_mostrado(const Documento& d, const CampoTabla& f) const;

    std::vector<DefCampoCompras> campos_;
    std::unique_ptr<Ui::FichaCompras> ficha_;
    std::unique_ptr<DocumentosCompras> compras_;
    const ClaseDocumento* clase_ = nullptr;
    PalabrasCompra palabras_;
    // The stored document on screen, as loaded: what the form does not show is saved as it was.
    Documento mostrado_;
};

}  // namespace tarnex
