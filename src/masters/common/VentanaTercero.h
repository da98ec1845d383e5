#pragma once

// What the clients and suppliers windows share on top of the master framework: the record boxes
// by index, the list and quick search, the analysis tabs' filters, balances and printing, the
// annotations tab, and the keys and field entry common to both.

#include "masters/common/CampoFicha.h"
#include "masters/common/CamposTercero.h"
#include "masters/common/FigurasTercero.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/VentanaMaestro.h"

#include <QHash>
#include <QMap>
#include <functional>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeView;

namespace tarnex {

class GraficoAcumulados;
class ModeloListaMaestro;
class RejillaAnotaciones;

class VentanaTercero : public VentanaMaestro {
    Q_OBJECT
public:
    VentanaTercero(const EntidadMaestro& entidad, QWidget* parent = nullptr);

    Q_INVOKABLE void carga_anotaciones();
    Q_INVOKABLE void PlantillaDocumento();
    Q_INVOKABLE void ComprobarCreacionNIF();
    // The quick search over the text of bdBusqueda (run when the box is left).
    void busqueda_directa();
    void calcula_iban();
    // The record's address on the map: its province, town, postal code and street.
    QString direccion_en_mapa() const;
    // The field's leave checks and completions: the window's own, then those its row in the
    // field table asks for.
    void sale_campo(int indice);
    Q_INVOKABLE virtual void calcula_estadisticas() = 0;
    Q_INVOKABLE virtual void calcula_acumulados() = 0;
    Q_INVOKABLE virtual void calcula_documentos() = 0;
    // Opens the document of the current row of lvDocumentos.
    virtual void abre_documento() = 0;

    QLineEdit* campo(int indice) const { return campos_.value(indice); }
    QLabel* nombre(int indice) const { return nombres_.value(indice); }
    QTreeView* lista() const { return lvLista; }
    ModeloListaMaestro* modelo_lista() const { return modelo_lista_; }
    QTreeView* estadisticas() const { return lvEstadisticas; }
    QTreeView* acumulados() const { return lvAcumulados; }
    QTreeView* documentos() const { return lvDocumentos; }
    ModeloFiguras* modelo_estadisticas() const { return modelo_estadisticas_; }
    ModeloAcumulados* modelo_acumulados() const { return modelo_acumulados_; }
    ModeloDocumentos* modelo_documentos() const { return modelo_documentos_; }
    QTabWidget* pestanas() const { return tabFichero; }
    RejillaAnotaciones* anotaciones() const { return rejilla_; }
    bool anotaciones_cargadas() const { return anotaciones_cargadas_; }

protected:
    QLineEdit* campo_codigo() const override { return campo(caja::Codigo); }
    QString nombre_en_pantalla() const override;
    void habilita_todo(bool activo) override;
    std::optional<std::vector<LineaAnotacion>> anotaciones_a_guardar() const override;
    void despues_de_mostrar() override;
    bool tecla_propia(QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;
    QWidget* foco_registro() const override;
    void vuelve_a_primera_pestana() override;
    bool escape_por_etiqueta(QWidget* campo) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // The analysis and annotations tabs follow the three record tabs.
    void prepara_alta_rapida() override;

    // Opens a document window to start a new `tipo` for this party (`propiedad` carries its code).
    static void abre_documento_nuevo(const QString& ventana, const QString& tipo, const QString& propiedad,
                                     const QString& codigo);
    // The labels window of the table on the record on screen, modal.
    void abre_etiquetas();
    // The options list beside the record: "Elegir..." and `entradas`; a choice runs `accion` with
    // its position, and the list goes back to "Elegir...".
    void usa_opciones_detalle(QComboBox* lista, const QStringList& entradas, std::function<void(int)> accion);
    // The map button shows the record's address (its province, town, postal code and street).
    void conecta_mapa(QAbstractButton* mapa);
    // A record on screen: the analysis pages emptied, the fields, what the window shows of its own
    // (`propios`), the picture and the record's row in the list.
    void muestra_ficha(const QVariantMap& fila, const std::function<void()>& propios = {});

    // The window's own leave checks of a box; true when it handled the box fully.
    virtual bool sale_campo_propio(int /*indice*/) { return false; }
    // The text a box shows for a stored value, and the value its text stores (by its kind).
    virtual QString texto_de(const CampoFicha& c, const QVariant& valor) const { return texto_de_campo(c.tipo, valor); }
    virtual QVariant valor_de(const CampoFicha& c, const QString& texto) const { return valor_de_campo(c.tipo, texto); }
    // The name beside a look-up box, from its master (empty for an empty box).
    virtual void muestra_nombre(const CampoFicha& c);
    // The first control of a tab of the window's own (the record tabs, works), focused on choosing it.
    virtual QWidget* foco_pestana(int indice) const = 0;
    // An amount in the other currency, for the tooltips of balances and risk: the amount, a
    // blank and the name of that currency.
    virtual QString texto_otra_moneda(double importe) const;

    // The warning of another record with the same tax number, or nothing.
    virtual std::optional<QString> aviso_nif() const { return std::nullopt; }
    // The window's own handling of an event of one of its controls; true when it was consumed.
    virtual bool filtro_propio(QObject* /*objeto*/, QEvent* /*evento*/) { return false; }

    // --- Building ---
    // The ribbon: template, duplicate and prices, then the window's own commands.
    void ribbon_tercero(const std::function<void()>& precios, const std::vector<BotonMaestro>& propios = {});
    // The end of the constructor: the first data, then the first record.
    void arranca(const std::function<void()>& carga);
    // The chart's choices (data and kind) with their labels etiAcumulados(0) and (1).
    void crea_opciones_grafico(QWidget* padre, QBoxLayout* capa, int separacion);
    // The ribbon, the title and the body: the list side and the record side.
    void monta_ventana(QLayout* izquierda, QLayout* derecha, int margen_inferior);
    // After a form's setupUi: the indexed names uic cannot keep (`bdCampo_17_` is `bdCampo(17)`)
    // given back, and the record boxes of the field table registered with their widths and buddy
    // labels, the observations box among them.
    void registra_formulario(QWidget* formulario, const TablaFicha& tabla);
    // The IBAN prefix box takes a whole IBAN and splits it into the four account boxes of the
    // table (acepta_iban_completo); `rellenada` runs after they were filled.
    void acepta_iban(std::function<void()> rellenada = {});
    // The record side from a window's form (header and record tabs) driven by its field table:
    // the boxes registered, and the tabs and the tax and carriage lists the form carries taken over.
    template <class Formulario>
    QWidget* monta_formulario(Formulario& ui, const TablaFicha& tabla) {
        auto* ficha = new QWidget(this);
        ui.setupUi(ficha);
        registra_formulario(ficha, tabla);
        tabFichero = ui.tabFichero;
        if constexpr (requires { ui.comImpuestos; }) comImpuestos = ui.comImpuestos;
        if constexpr (requires { ui.comPortes; }) comPortes = ui.comPortes;
        return ficha;
    }
    // The boxes' tab order is the table's, each of `despues` right after its box.
    void ordena_tabulacion(const QMap<int, QWidget*>& despues = {});
    // The record's boxes from a stored row and back, by the field table.
    void muestra_tabla(const QVariantMap& fila);
    QVariantMap lee_tabla() const;
    // The box of a column of the table, -1 when the table has none.
    int caja_de(const char* columna) const;
    // The list of records and the quick search box, with their labels.
    void crea_lista_busqueda(QLabel*& etiLista, QLabel*& etiBusqueda);
    // An analysis page: its buttons bar (update, print, print selection) and its list over `modelo`.
    QWidget* pagina_analisis(QTreeView*& lista, QAbstractItemModel* modelo, const char* nombre, const char* prefijo,
                             const std::function<void()>& calcula,
                             const std::function<void(bool seleccion)>& imprime,
                             QHBoxLayout*& barra);
    // The list of records of suppliers and agents (code and name, `nombre` its caption) with its
    // quick search; a click moves to the row's record, a header click sorts.
    void crea_lista_registros(const QString& nombre, QLabel*& etiLista, QLabel*& etiBusqueda);
    // The end of the building of suppliers and agents: the annotations tab (F5 adds a line),
    // then the window with the list side and the record side `ficha`, and its colours.
    void termina_ventana(QWidget* ficha, QLabel* etiBusqueda, QLabel* etiLista, const QString& pestana,
                         const QString& palabra);
    // The statistics page of suppliers and agents: its date range chkFecha(1) with texFecha(2)
    // and (3), the other companies' box chkIncluir(0), and the list of captions and values.
    QWidget* pagina_estadisticas(const QString& titulo, int ancho_etiquetas);
    // The documents page of suppliers and agents: "Ver Documento", the kinds, the date range
    // chkFecha(0) with texFecha(0) and (1) (in the print subtitle when `rango_impreso`), the
    // other companies' box chkIncluir(2), the list and the balances; a click on a row runs
    // `seleccion`.
    QWidget* pagina_documentos(const QString& titulo, const QStringList& tipos, bool rango_impreso,
                               const std::function<void()>& seleccion);
    // The accumulated figures' page of suppliers and agents: table and chart buttons, the other
    // companies' box chkIncluir(1), the list with `columnas` written as `formatos` say (widths in
    // twips, the first column left as it is), and the chart's choices `datos`, each charting the
    // list column of the same place in `columnas_grafico`. The chart is made the first time it is
    // asked for.
    QWidget* pagina_acumulados(const QString& titulo, const QStringList& columnas,
                               std::vector<FormatoFigura> formatos, const QList<int>& anchos,
                               const QStringList& datos, const QList<int>& columnas_grafico);
    // Fills the accumulated figures from `figuras` over the company files of chkIncluir(1), after
    // the password; then the chart, and the focus on what is shown.
    void muestra_acumulados(const std::function<std::vector<CifrasMes>(const QStringList& ficheros)>& figuras);
    // Empties the accumulated figures and their chart.
    void limpia_acumulados_grafico();
    // Clears the record through `general`, then every analysis tab and the annotations.
    void limpia_ventana(const std::function<void()>& general);
    // The chart from the list, in the chosen kind and data.
    void dibuja_grafico();
    // The list of records: the rows of the table that pass `condicion`, code (padded) and name,
    // in code order, read as they are shown; a stored or deleted record's row follows it.
    void carga_lista_registros(const QString& campo_nombre, const QString& condicion = {});
    void lista_guardado(const QVariantMap& valores) override;
    void lista_eliminado(const QString& codigo) override;

    // The date range filter chkFecha(chk), texFecha(desde)..texFecha(hasta); a change empties
    // the tab through `limpia`.
    void pon_rango_fechas(QWidget* padre, QHBoxLayout* h, int chk, int desde, int hasta,
                          const QString& nombre_accesible, bool habilitable,
                          const std::function<void()>& limpia);
    void pon_incluir_empresas(QWidget* padre, QHBoxLayout* h, int i, bool habilitable,
                              const std::function<void()>& limpia);
    // The documents tab's kinds list (its choice empties the tab and renames the balances) and
    // the balance labels etiNombre(50) and etiNombre(51).
    void pon_tipos_documentos(QWidget* padre, QHBoxLayout* h, const QStringList& tipos);
    QHBoxLayout* fila_saldos(QWidget* pagina, int ancho, int separacion);
    // The same filters, kinds list and balances of a page that a form laid out: found by name on
    // `padre` and connected.
    void conecta_rango_fechas(QWidget* padre, int chk, int desde, int hasta, bool habilitable,
                              const std::function<void()>& limpia);
    void conecta_incluir_empresas(QWidget* padre, int i, bool habilitable, const std::function<void()>& limpia);
    void conecta_tipos_documentos();
    void registra_saldos(QWidget* pagina);
    // An analysis page's buttons (update, print, print selection: `prefijo` and the command)
    // connected, and its list among the controls enabled with the record.
    void conecta_analisis(QWidget* pagina, const char* prefijo, QTreeView* lista,
                          const std::function<void()>& calcula, const std::function<void(bool seleccion)>& imprime);
    // The annotations tab, its print title beginning with `palabra`.
    void crea_rejilla(qint32 color_ventana, qint32 color_datos, const QString& palabra);
    // The window background and the colour of the data boxes.
    void aplica_colores(qint32 color_ventana, qint32 color_datos, const QList<QLineEdit*>& otras = {});

    // --- Buttons beside the record boxes ---
    // The master a code box leads to: its table and the window opened by name.
    struct MaestroCampo {
        QString tabla;
        QString ventana;
    };
    struct BotonCampo {
        QAbstractButton* boton;
        int indice;
        int accion;
    };
    // Each button runs boton_campo with its box and action, and is enabled with the record.
    void conecta_botones_campo(std::initializer_list<BotonCampo> botones);
    // What a button beside box `indice` does. A master's code box: 0 search, 1 master window,
    // 2 quick creation; the picture: 0 choose, 1 open, 2 clear; the e-mail, web and telephone
    // boxes have one action each.
    void boton_campo(int indice, int accion);
    void envia_sms(const QString& telefono);

    // --- Record ---
    void pon_texto_caja(int indice, const QString& texto);
    QString texto_caja(int indice) const;
    // The code (when creating) and the name given, and the IBAN box holding a prefix or an IBAN
    // it can split; else the message and false.
    bool codigo_y_nombre_dados();
    bool iban_admitido();
    bool comprueba_obligatorios(bool duplicando) override;
    // The row of the record shown, selected and in view; none when it is not listed.
    void selecciona_en_lista();
    // A click on the list moves to its record, asking first.
    void clic_lista();
    // A new record's common defaults, and the general tab in front.
    void termina_valores_nuevos();
    // The control digits of the account from the table's bank, branch and account boxes.
    void comprueba_cuenta();
    // The same on leaving a box of an account, unless all of it is still empty.
    void comprueba_cuenta_escrita();
    void abre_precios(const QString& ventana);

    // --- Helpers of the tabs ---
    void pestana_elegida(int indice);
    void limpia_estadisticas();
    // The chart from the amount column chosen in comAcumulados1.
    void pon_puntos_grafico();
    void muestra_saldo(int indice, double valor);
    // The documents tab's columns, each `anchos` twips wide, and "Empresa" after them when `otras`.
    void columnas_documentos(std::vector<ColumnaDocumentos> columnas, const QList<int>& anchos, bool otras);
    // A row of the documents tab: its values by column, then its company's name when `otras`;
    // `primera` (the first row's amount as it counts) is the selection's balance until the user selects.
    void anade_documento(QVariantList valores, const QString& fichero, bool otras, double primera,
                         QMap<QString, QString>& empresas);
    // The statistics list: one row per caption, under the captions it has, its figures to come.
    void filas_estadisticas(const QStringList& titulos);
    // The figure of the selected rows into etiNombre(51): each row's amount of column `columna`,
    // by the sign `signo` gives its kind ("[Todos]" shown or not).
    void suma_seleccion(int columna, const std::function<double(const QString& tipo, bool todos)>& signo);
    // The balance, "[Ninguno]" for an empty list, widths and focus.
    void cierra_documentos(double saldo);
    // Opens the current documents row in `ventana`.
    void abre_fila_documento(const QString& ventana);
    void muestra_imagen();
    void limpia_documentos();
    bool puede_analizar();
    FiltroFechas filtro(int chk, int desde, int hasta) const;
    void imprime_analisis(QTreeView* lista, const QString& titulo, const QString& subtitulo,
                          bool seleccion);
    // The statistics' date range as its print subtitle, empty when not filtered.
    QString rango_estadisticas() const;
    // "code - name" of the record shown, for the print titles.
    QString codigo_y_nombre() const;

    // Controls the forms name keep their object names; the rest of the state is snake_case_.
    const TablaFicha* tabla_ = nullptr;
    QMap<int, QLineEdit*> campos_;
    QMap<int, QLabel*> etiquetas_;
    QMap<int, QLabel*> nombres_;
    QPlainTextEdit* observaciones_ = nullptr;
    QTabWidget* tabFichero = nullptr;
    QTreeView* lvLista = nullptr;
    ModeloListaMaestro* modelo_lista_ = nullptr;
    QLineEdit* bdBusqueda = nullptr;
    QComboBox* comImpuestos = nullptr;
    QComboBox* comPortes = nullptr;
    QLabel* imagen_ = nullptr;
    QTreeView* lvEstadisticas = nullptr;
    QTreeView* lvAcumulados = nullptr;
    QTreeView* lvDocumentos = nullptr;
    ModeloFiguras* modelo_estadisticas_ = nullptr;
    ModeloAcumulados* modelo_acumulados_ = nullptr;
    ModeloDocumentos* modelo_documentos_ = nullptr;
    GraficoAcumulados* graAcumulados = nullptr;
    QComboBox* comAcumulados1 = nullptr;
    QComboBox* comAcumulados2 = nullptr;
    QLabel* etiAcumulados[2] = {nullptr, nullptr};
    QComboBox* comTipDocumentos = nullptr;
    QLabel* Label50 = nullptr;
    QLabel* Label51 = nullptr;
    QCheckBox* chkIncluir[3] = {nullptr, nullptr, nullptr};
    QCheckBox* chkFecha[2] = {nullptr, nullptr};
    QLabel* etiFecha[4] = {nullptr, nullptr, nullptr, nullptr};
    QLineEdit* texFecha[4] = {nullptr, nullptr, nullptr, nullptr};
    RejillaAnotaciones* rejilla_ = nullptr;
    QList<QWidget*> habilitables_;
    // The code boxes with master buttons, and the telephone boxes with an SMS button.
    QMap<int, MaestroCampo> maestros_;
    QList<int> telefonos_;
    // The boxes that take only digits.
    QList<int> cajas_enteras_;
    // The list column each entry of comAcumulados1 charts.
    QList<int> columnas_grafico_;

    bool anotaciones_cargadas_ = false;
    bool enfoca_pestana_ = true;
    bool mostrando_ = false;
    QString nombre_moneda_principal_;
    QString nombre_moneda_secundaria_;
};

}  // namespace tarnex
