#pragma once

// What the sales and purchase windows share between the document frame and their own side: the
// header fields reached by index, the line grid and its buttons, the totals band and tax bases, the
// load at the first show, the currency words and the grid's answers that do not depend on the side.

#include "core/base/CatalogoDocumentos.h"
#include "documents/lineas/HostLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/ventana/PiezasDocumento.h"
#include "documents/ventana/SalidaCampo.h"
#include "documents/ventana/VentanaDocumento.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarnex {

class RejillaLineas;

class VentanaLineasDocumento : public VentanaDocumento, public HostLineas, public CabeceraEnEdicion {
    Q_OBJECT

public:
    explicit VentanaLineasDocumento(QWidget* parent);
    ~VentanaLineasDocumento() override;

    // The load of the side's window; runs at the first show.
    virtual void carga() = 0;
    bool cargada() const { return cargada_; }

    Q_INVOKABLE void habilita_todo_publico() { habilita_todo(true); }
    Q_INVOKABLE void inhabilita_todo() { habilita_todo(false); }
    Q_INVOKABLE void limpia_bases();
    Q_INVOKABLE void nuevo_articulo();
    Q_INVOKABLE void eliminar_articulo();
    Q_INVOKABLE void articulo_descuento();

    RejillaLineas* rejilla() const { return gridArticulos; }
    // The controls of the form's field `indice`: its line edit, the name beside it, its look-up
    // button; null where the form has none.
    QLineEdit* campo(int indice) const;
    QLabel* nombre(int indice) const;
    QToolButton* boton_busca(int indice) const;
    // The caption `etiCampo(indice)` (numbered as the field table's captions, not as the fields).
    QLabel* etiqueta(int indice) const;
    // A totals label as the totals pass numbers them (`TotalesPantalla`).
    QLabel* importe(int indice) const;

    // HostLineas
    QString campo_cabecera(int indice) const override;
    void fija_campo_cabecera(int indice, const QString& texto) override;
    qint16 moneda_documento() const override { return moneda_; }
    bool mostrando() const override { return mostrando_; }
    QString titulo_ventana() const override { return windowTitle(); }
    void omitir_serie() override { ignorar_serie_ = true; }
    void alta_desde_linea() override { alta_articulo_pendiente_ = true; }
    void foco_nuevo_articulo() override;
    const std::map<QString, double>* pronto_pago_albaranes() const override { return &pronto_pago_; }

protected:
    // The side's field table (index, label index, caption, marks with an `Ultimo` mark).
    template <class Campos>
    void toma_campos(const Campos& campos) {
        for (const auto& d : campos)
            campos_ficha_.push_back(
                {d.indice, d.etiqueta, d.texto, d.marcas, (d.marcas & std::remove_cvref_t<decltype(d)>::Ultimo) != 0});
        filas_de_tabla_ = campos_ficha_.size();
    }
    // The first entry of the index in the field table has that mark.
    bool tiene_marca(int indice, unsigned marca) const;
    // Fields, labels, look-up buttons and amounts of the record page found by name, each field's
    // through its row of the field table, which gives their captions, accessible names and marks.
    void toma_controles(QWidget* pagina);
    // A look-up button of the header, after the "C51" check.
    virtual void busca_desde_boton(int indice) = 0;
    // Leaving a header field: the number fields here, the others by the documents' one rule
    // (SalidaCampo.h); the side supplies its numbering and its party.
    void deja_control(int indice);
    // The kind shown (null before the load).
    const ClaseDocumento* clase_ventana() const;
    // CabeceraEnEdicion
    const ClaseDocumento* clase_cabecera() const override { return clase_ventana(); }
    QLineEdit* control_de(Campo c) const override;
    bool fecha_incorrecta() override;
    QLabel* nombre_de_campo(Campo c) const override;
    bool en_edicion() const override { return Creando || Modificado; }
    void cambia_comision() override;
    void cambian_totales() override;
    int formato_importes() const override;
    // Next free counter of a series, five digits.
    virtual QString siguiente_contador(qint32 serie) const = 0;
    // The client or supplier field was left: its name, terms and warnings.
    void sale_de_tercero() override = 0;
    void sale_de_representante() override {}
    // The payment terms changed (date, method, party) while editing.
    void cambian_condiciones() override {}
    virtual void enter_modificado_por_control() = 0;
    virtual QString mensaje_guardar() const = 0;
    // The side's own keys on the header (`indice` the field's, -1 none); none: the shared ones.
    virtual std::optional<bool> tecla_lado(QKeyEvent* e, int indice) = 0;
    // The document under the cursor read by `lee` (true: it was there); one that went meanwhile
    // gives way to the first one left. A failure is shown and reads as none.
    void lee_en_cursor(const std::function<bool(qint32)>& lee);
    // The start of `mostrar`: the document under the cursor read by `lee` and the screen cleared
    // for it, or the empty screen (none).
    template <class Lee>
    auto documento_a_mostrar(Lee&& lee) -> decltype(lee(qint32{})) {
        decltype(lee(qint32{})) doc;
        lee_en_cursor([&](qint32 numero) {
            doc = lee(numero);
            return doc.has_value();
        });
        if (!doc) {
            muestra_vacia();
            return doc;
        }
        limpia_todo();
        return doc;
    }
    // Marks the screen as being filled (no change is the user's) while it lives.
    class Mostrando {
    public:
        explicit Mostrando(bool& f) : f_(f) { f_ = true; }
        ~Mostrando() { f_ = false; }
        Mostrando(const Mostrando&) = delete;
        Mostrando& operator=(const Mostrando&) = delete;

    private:
        bool& f_;
    };

    // The side's shared form set up on the record page: its tabs, carriage combo and line buttons
    // taken, the line grid made in its lines layout.
    template <class Ficha>
    void monta_ficha(Ficha& f) {
        f.setupUi(pagina_ficha());
        tabFichero = f.tabFichero;
        comPortes = f.comPortes;
        btnArtNuevo = f.btnArtNuevo;
        btnArtEliminar = f.btnArtEliminar;
        btnArtBuscar = f.btnArtBuscar;
        btnArtPartida = f.btnArtPartida;
        gridArticulos = crea_rejilla_documento(perfil_, *this, pagina_ficha(), f.capaLineas, btnArtBuscar);
    }
    // Moves the pages of the kind's form to the header tabs.
    void pasa_pestanas(QTabWidget* origen);
    // Tab passes the header fields the user cannot change (an issued number), where typing would
    // go nowhere; a click still takes them, to copy their text. Run once the kind set them up.
    void tab_solo_en_editables();
    // The carriage choices and the currency words of the settings.
    void pon_portes_y_monedas();
    // What the header and lines of both sides clear alike: the boxes, their names, the carriage,
    // the lines, the bases and the totals.
    void limpia_cabecera_y_lineas();
    // What both sides enable or disable alike: the boxes, names and look-ups, the carriage, the
    // grids and the new, delete and search line buttons.
    void habilita_cabecera_y_lineas(bool activo);
    // The totals labels of the pass from `primero` to 8, the total (13), and the bases grid.
    void muestra_importes(const TotalesPantalla& t, std::size_t primero);
    QString texto_moneda() const;

    // VentanaDocumento
    // The grid's keys, the side's, then Enter (next field, or the save offer on the last one) and
    // Escape (cancel from the series, or the date of a stored document).
    bool tecla_propia(QKeyEvent* e) override;
    void al_cerrar() override;
    void al_activar() override;

    void showEvent(QShowEvent* e) override;

    bool mostrando_ = false;
    qint16 moneda_ = 2;
    QString texto_moneda_principal_, texto_moneda_secundaria_;
    bool cargada_ = false;
    bool ignorar_serie_ = false;
    bool alta_articulo_pendiente_ = false;
    // The shown document's notes' own prompt-payment percentages, by their rows' mark.
    std::map<QString, double> pronto_pago_;

    // The header's line edits, name labels and look-up buttons in the form's order, those the
    // field table leaves out too (a kind hides what it lacks), for what they all take alike.
    std::vector<QLineEdit*> lineas_;
    std::vector<QLabel*> nombres_;
    std::vector<QToolButton*> busquedas_;
    // The totals labels by the totals pass's numbers; null where the form has none.
    std::array<QLabel*, 14> importes_{};
    QComboBox* comPortes = nullptr;
    QPushButton* btnArtNuevo = nullptr;
    QPushButton* btnArtEliminar = nullptr;
    QPushButton* btnArtBuscar = nullptr;
    QPushButton* btnArtPartida = nullptr;
    QTabWidget* tabFichero = nullptr;
    RejillaLineas* gridArticulos = nullptr;
    QTableWidget* gridBases = nullptr;
    PerfilLineas perfil_;

private:
    struct CampoFicha {
        int indice;
        int etiqueta;
        const char* texto;
        unsigned marcas;
        bool ultimo;
        // Its controls, once taken.
        QLineEdit* control = nullptr;
        QLabel* rotulo = nullptr;
        QLabel* nombre = nullptr;
        QToolButton* busca = nullptr;
    };
    // The first row of the form's field `indice`; null for a field the form lacks.
    const CampoFicha* fila(int indice) const;
    // The side's field table; after the load, the fields of the form it leaves out follow as rows
    // of their own (no caption, no marks), so that every field is found the one way.
    std::vector<CampoFicha> campos_ficha_;
    std::size_t filas_de_tabla_ = 0;
    QWidget* pagina_controles_ = nullptr;
};

}  // namespace tarnex
