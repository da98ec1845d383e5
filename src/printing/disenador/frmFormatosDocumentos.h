#pragma once

// The designer of document print formats: one format at a time (code, description, kind, page
// measures, images, QR settings, options) with the items of its header, detail and footer bands
// in three grids edited in place; a list tab of every format; commands to add, save, duplicate,
// delete, browse, export and import formats. What it stores and how is decided in
// LogicaFormatos and stored through FormatosDocumentos.

#include "printing/formatos/FormatosDocumentos.h"
#include "printing/formatos/LogicaFormatos.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnex {

class ACPRibbon;

class frmFormatosDocumentos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(bool ImportacionHecha READ ImportacionHecha WRITE setImportacionHecha)

public:
    explicit frmFormatosDocumentos(QWidget* padre = nullptr);
    ~frmFormatosDocumentos() override;

    QString CodigoBusqueda() const { return codigo_busqueda_; }
    void setCodigoBusqueda(const QString& c) { codigo_busqueda_ = c; }
    bool ImportacionHecha() const { return importacion_hecha_; }
    void setImportacionHecha(bool v) { importacion_hecha_ = v; }

    // The commands of the ribbon.
    Q_INVOKABLE bool guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void anadir();
    Q_INVOKABLE void eliminar();
    Q_INVOKABLE void primero();
    Q_INVOKABLE void anterior();
    Q_INVOKABLE void siguiente();
    Q_INVOKABLE void ultimo();
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void buscar();
    Q_INVOKABLE void duplicar();
    Q_INVOKABLE void vista_previa();
    Q_INVOKABLE void prueba_impresion();
    Q_INVOKABLE void salir();
    // "Exportar Formato" and "Importar Formato".
    Q_INVOKABLE void exportar_formato();
    Q_INVOKABLE void importar_formato();
    // The list tab.
    Q_INVOKABLE void carga_lista();

    // The rows of the band grids.
    void nueva_linea(formatos::Banda b);
    void elimina_linea(formatos::Banda b);

    // State, for the tests and the benchmarks.
    bool cambiado() const { return cambio_; }
    bool creando() const { return nuevo_; }
    bool lista_cargada() const { return lista_cargada_; }
    std::optional<qint32> codigo_mostrado() const { return mostrado_; }
    QTableWidget* rejilla(formatos::Banda b) const;
    // The screen as the save reads it.
    formatos::PantallaFormato pantalla() const;
    // Shows the stored format of that code (nothing when it is not stored).
    void muestra_codigo(qint32 codigo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // What each activation does: a format asked for by code, the list after an import.
    void activa();

private:
    // Set-up
    void construye();
    QWidget* construye_ficha();
    QWidget* construye_banda(formatos::Banda b);
    void construye_ribbon();
    void construye_editores();
    void inicio_rejilla();
    void instala_filtros();

    // Window state
    void marca_cambio();
    bool pregunta_guardar();   // true: the user cancelled
    void muestra_registro();
    void muestra_pantalla(const formatos::PantallaFormato& p, const formatos::FormatoDocumento& f);
    void limpia_todo();
    void habilita_todo(bool si);
    void modo_ribbon(int modo, bool activo);
    bool hay_formatos();
    bool escribe_registro(bool nuevo);
    void actualiza_lista(bool nuevo);
    void quita_de_lista(qint32 codigo);
    void selecciona_en_lista(qint32 codigo);
    void guarda_anchos();
    bool comprueba_permiso(const char* derecho);
    QString titulo() const { return windowTitle(); }
    QString codigo_propuesto();
    void no_disponible();

    // Header fields and options
    void campo_tecla(int indice, QKeyEvent* e, bool& consumida);
    void campo_sale(int indice);
    void comFichero_Click();
    void tabFichero_Click();
    void imagen_abrir(int indice);
    void imagen_editar(int indice);
    void imagen_borrar(int indice);

    // Band grids and their editors
    formatos::Banda banda_visible() const;
    QTableWidget* rejilla_visible() const;
    QComboBox* lista_de_columna(int columna) const;
    int indice_lista(const QComboBox* lista) const;
    void abre_editor(QTableWidget* g, int tecla);
    void abre_lista(QTableWidget* g, QComboBox* lista, int tecla);
    void abre_texto(QTableWidget* g, int tecla);
    void rejilla_recibe_foco(QTableWidget* g);
    void rejilla_deja_celda(QTableWidget* g, int fila, int columna);
    void oculta_editores();
    bool editor_visible() const;
    void tecla_lista(QComboBox* lista, QKeyEvent* e, bool& consumida);
    void tecla_texto(QKeyEvent* e, bool& consumida);
    void mueve_fila(QTableWidget* g, int delta);
    void colorea_fila(QTableWidget* g, int fila, const QColor& color);
    // A row the user is about to fill: a font size, so its lines do not print on one another.
    void prepara_fila(QTableWidget* g, int fila);
    void fija_celda(QTableWidget* g, int fila, int columna, const QString& texto);
    QString celda(const QTableWidget* g, int fila, int columna) const;
    void llena_rejilla(QTableWidget* g, const std::vector<formatos::FilaBanda>& filas);

    bool teclas_ventana(QKeyEvent* e);

    // Controls
    ACPRibbon* ACPRibbon1 = nullptr;
    QTabWidget* tabLista = nullptr;
    QTabWidget* tabFichero = nullptr;
    QTreeWidget* lvLista = nullptr;
    std::array<QLineEdit*, formatos::CamposCabecera> bdCampo{};
    std::array<QLabel*, formatos::CamposCabecera> etiCampo{};
    QComboBox* comFichero = nullptr;
    std::array<QCheckBox*, formatos::Opciones> chk{};
    QGroupBox* fraQr = nullptr;
    std::array<QTableWidget*, 3> grids{};
    std::array<QPushButton*, 3> btnNuevo{};
    std::array<QPushButton*, 3> btnEliminar{};
    QPushButton* btnImportar = nullptr;
    QPushButton* btnExportar = nullptr;
    QFrame* Pic1 = nullptr;
    QLineEdit* txtEdit = nullptr;
    QComboBox* comCampo = nullptr;
    QComboBox* comAlineacion = nullptr;
    QComboBox* comFuente = nullptr;
    QComboBox* comSiNo = nullptr;
    QComboBox* comColor = nullptr;

    // Window state
    QString codigo_busqueda_;
    bool importacion_hecha_ = false;
    bool cambio_ = false;
    bool nuevo_ = false;
    bool lista_cargada_ = false;
    bool cargada_ = false;        // the load went well
    bool mostrando_ = false;      // the window itself is filling its controls
    std::optional<qint32> mostrado_;   // the format on show (the bookmark of "&Cancelar")
    QString fichero_mostrado_;         // its stored kind
    QColor color_ventana_, color_datos_;

    // Editors: the advance flag and, per list, its settled flag, grid, row and column at opening.
    bool avance_ = false;
    struct EstadoLista {
        bool asentada = true;
        QPointer<QTableWidget> rejilla;
        int fila = 0;
        int columna = 0;
    };
    std::array<EstadoLista, 5> listas_{};
    QPointer<QTableWidget> rejilla_texto_;   // the grid the text editor was opened on
};

}  // namespace tarnex
