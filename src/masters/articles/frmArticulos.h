#pragma once

// The articles master window: one article of [Articulos] on the record tab (header, "&1. General"
// with the stock and the nine sale tariffs, "&2. Varios" with the picture, margins and
// characteristics), the detail pages 2 to 9 built through one hook each, the list tab and the
// quick search, and a read-only view of another company's article.

#include "masters/articles/LogicaArticulos.h"
#include "masters/articles/PaginaArticulo.h"
#include "masters/common/VentanaMaestro.h"

#include <QMap>
#include <QSet>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tarnex {

struct OrigenListaPaginada;

class frmArticulos : public VentanaMaestro {
    Q_OBJECT
    Q_PROPERTY(QString FicheroMDB READ FicheroMDB WRITE setFicheroMDB)

public:
    explicit frmArticulos(QWidget* parent = nullptr);
    ~frmArticulos() override;

    QString FicheroMDB() const { return fichero_mdb_; }
    void setFicheroMDB(const QString& f) { fichero_mdb_ = f; }

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void precios_articulo();
    Q_INVOKABLE void carga_lista();
    Q_INVOKABLE void ajusta_precio();
    // Sale price `tarifa` (1 to 9) takes the value (the composition's total), as if typed.
    void actualiza_pvp(int tarifa, const QString& valor);

    // The leave checks and completions of a field (prices, codes, numbers, dates, picture).
    void sale_campo(int indice);
    // The quick search over the text of bdBusqueda (run when the box is left).
    void busqueda_directa();

    QLineEdit* campo(int indice) const { return campos_.value(indice); }
    QString texto(int indice) const;
    QLabel* nombre(int indice) const { return nombres_.value(indice); }
    QLabel* etiqueta(int indice) const { return etiquetas_.value(indice); }
    QTabWidget* pestanas() const { return tabFichero; }
    QTabWidget* pestanas_lista() const { return tabLista; }
    QComboBox* tipo_impuesto() const { return comTipoImpuesto; }
    QComboBox* tipo_articulo() const { return comTipoArticulo; }
    QCheckBox* compuesto() const { return chkCompuesto; }
    QLabel* imagen() const { return ImagenArticulo; }
    bool lista_cargada() const { return ListaCargada; }
    bool solo_lectura() const { return SoloLectura; }
    // The detail page of a tab (2 to 9), or nullptr while it is not built.
    PaginaArticulo* pagina(int tab) const;

    // Where the list tab's rows come from, a page at a time: reference, description, family
    // ("3 - Name", or the code and the missing marker), stock, last purchase price, first price.
    static OrigenListaPaginada origen_lista(BaseDatos& bd);

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void habilita_todo(bool activo) override;
    void valores_nuevos() override;
    QLineEdit* campo_codigo() const override { return campo(caja_articulo::Referencia); }
    QString nombre_en_pantalla() const override;
    bool comprueba_obligatorios(bool duplicando) override;
    void lista_guardado(const QVariantMap& valores) override;
    void lista_eliminado(const QString& codigo) override;
    QString no_encontrado_en_lista() const override;
    void despues_de_mostrar() override;
    bool tecla_propia(QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;
    QWidget* foco_registro() const override;
    void prepara_alta_rapida() override;
    bool escape_por_etiqueta(QWidget* campo) override;
    void vuelve_a_primera_pestana() override;
    QString codigo_propuesto() override;
    void antes_de_crear() override;
    bool confirma_eliminacion_adicional(const QString& codigo) override;
    void guarda_adicional(BaseDatos& bd, const QString& codigo, const QString& origen) override;
    bool antes_de_buscar_codigo() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // One hook per detail page (tabs 2 to 9). Each builds its page, or gives nullptr while the
    // page does not exist: its tab then stays empty and its keys do nothing.
    PaginaArticulo* crea_pagina_composicion();
    PaginaArticulo* crea_pagina_lotes();
    PaginaArticulo* crea_pagina_codigos_barras();
    PaginaArticulo* crea_pagina_numeros_serie();
    PaginaArticulo* crea_pagina_estadisticas();
    PaginaArticulo* crea_pagina_acumulados();
    PaginaArticulo* crea_pagina_documentos();
    PaginaArticulo* crea_pagina_anotaciones();

private:
    // The list tab's captions and widths (twips).
    static QStringList cabeceras_lista();
    static std::vector<int> anchos_lista();
    void construye();
    void construye_paginas();
    void pestana_elegida(int indice);
    void tipo_articulo_elegido();
    void tipo_impuesto_elegido();
    void opcion_detalle(int indice);
    void muestra_precios_con_impuesto(bool descuento_guardado);
    void muestra_con_impuesto(int tarifa, bool aplica_descuento);
    void compra_con_impuesto(int caja, int caja_con);
    // What a price-with-tax box shows for its price as the window holds it now.
    QString texto_con_impuesto(int caja_con) const;
    void sin_impuesto(int caja_con, int caja);
    void selecciona_tipo_impuesto(const QString& codigo, bool anade);
    void busca_en_campo(int indice);
    void elige_imagen();
    void carga_imagen_campo();
    void abre_web();
    void selecciona_fila_lista();
    void pon_texto(int indice, const QString& t);
    void marca_si_usuario(int indice);

    QMap<int, QLineEdit*> campos_;
    QMap<int, QLabel*> etiquetas_;
    QMap<int, QLabel*> nombres_;
    QMap<int, QToolButton*> botones_buscar_;
    QPlainTextEdit* observaciones_ = nullptr;
    QTabWidget* tabLista = nullptr;
    QTabWidget* tabFichero = nullptr;
    QLineEdit* bdBusqueda = nullptr;
    QComboBox* comTipoImpuesto = nullptr;
    QComboBox* CmbEpigrafe = nullptr;
    QComboBox* comTipoArticulo = nullptr;
    QComboBox* comPVP = nullptr;
    QComboBox* cmbOpcionesArtDetalle = nullptr;
    QCheckBox* chkNoActualizar = nullptr;
    QCheckBox* chkNoAvisar = nullptr;
    QCheckBox* chkObservaciones = nullptr;
    QCheckBox* chkCompuesto = nullptr;
    QCheckBox* chkDetalle = nullptr;
    QCheckBox* Chk_PrecioPorArticulo = nullptr;
    QCheckBox* chkRecalcularPrecios = nullptr;
    QPushButton* btnAjustar = nullptr;
    QToolButton* btnWeb = nullptr;
    QToolButton* btnAbrir = nullptr;
    QToolButton* btnEditar = nullptr;
    QToolButton* btnBorrar = nullptr;
    QLabel* ImagenArticulo = nullptr;
    QLabel* ii = nullptr;  // the picture stored with the article, at its own size
    std::array<std::unique_ptr<PaginaArticulo>, 10> paginas_;
    QList<QWidget*> habilitables_;

    QString fichero_mdb_;
    QSet<int> cambiados_;   // fields the user changed since the article was shown
    bool ListaCargada = false;
    bool FocoPestana = true;
    bool mostrando_ = false;
    bool residuos_ = false;
};

// Registers the articles window by name ("frmArticulos"). Called with the other master windows.
void registra_ventanas_articulos();

}  // namespace tarnex
