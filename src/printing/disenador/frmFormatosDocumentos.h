#pragma once

// The designer of document print formats: one format at a time (code, description, kind, page
// measures, images, QR settings, options) with the items of its header, detail and footer bands
// in three grids edited in place; a list tab of every format; commands to add, save, duplicate,
// delete, browse, export and import formats. What it stores and how is decided in
// LogicaFormatos and stored through FormatosDocumentos.

#include "printing/formatos/FormatosDocumentos.h"
#include "printing/formatos/LogicaFormatos.h"
#include "ui/controls/ventana/VentanaRegistro.h"

#include <QPointer>
#include <QStringList>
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

namespace tarnex {

// The record commands, keys, save question, rights and requests are the record window's; the
// designer supplies the format record through its hooks and keeps its bands, editors and
// format commands.
class frmFormatosDocumentos : public VentanaRegistro {
    Q_OBJECT
    Q_PROPERTY(bool ImportacionHecha READ ImportacionHecha WRITE setImportacionHecha)

public:
    explicit frmFormatosDocumentos(QWidget* padre = nullptr);
    ~frmFormatosDocumentos() override;

    bool ImportacionHecha() const { return importacion_hecha_; }
    void setImportacionHecha(bool v) { importacion_hecha_ = v; }

    // The format's own commands.
    Q_INVOKABLE void vista_previa();
    Q_INVOKABLE void prueba_impresion();
    // "Exportar Formato" and "Importar Formato".
    Q_INVOKABLE void exportar_formato();
    Q_INVOKABLE void importar_formato();
    // The list tab.
    Q_INVOKABLE void carga_lista() override;

    // The rows of the band grids.
    void nueva_linea(formatos::Banda b);
    void elimina_linea(formatos::Banda b);

    // State, for the tests and the benchmarks.
    bool cambiado() const { return modificado(); }
    std::optional<qint32> codigo_mostrado() const { return mostrado_; }
    QTableWidget* rejilla(formatos::Banda b) const;
    // The screen as the save reads it.
    formatos::PantallaFormato pantalla() const;
    // Shows the stored format of that code (nothing when it is not stored).
    void muestra_codigo(qint32 codigo);
    // Stands on the format shown, or the first when it went, and shows it.
    void muestra_registro() override;

protected:
    // The format record on the record window.
    void carga_registro() override;
    void limpia_todo() override;
    void habilita_todo(bool si) override;
    QLineEdit* campo_codigo() const override;
    bool valida(bool nuevo, bool duplicando) override;
    bool escribe(bool nuevo) override;
    void propone_nuevo() override;
    bool borra() override;
    QString duplica() override;
    void mueve(Movimiento m) override;
    void relee() override;
    bool ve_a_codigo(const QString& codigo) override;
    QString elige_codigo() override;
    void imprime_registro() override;
    void otras_peticiones() override;
    QString pregunta_modificaciones() const override;
    QString texto_no_encontrado(const QString& codigo) const override;
    QString derecho_anadir() const override;
    QString derecho_guardar() const override;
    QString derecho_eliminar() const override;
    bool tecla_propia(QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;
    QWidget* foco_registro() const override;

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Set-up
    void construye();
    void construye_ficha();
    QWidget* construye_banda(formatos::Banda b);
    void construye_botones();
    void construye_editores();
    void inicio_rejilla();

    // Window state
    void muestra_pantalla(const formatos::PantallaFormato& p, const formatos::FormatoDocumento& f);
    bool escribe_registro(bool nuevo);
    void actualiza_lista(bool nuevo);
    void quita_de_lista(qint32 codigo);
    void selecciona_en_lista(qint32 codigo);
    void guarda_anchos();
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

    // Keys and events of the fields, editors and images, after the record window's keys.
    bool tecla_control(QObject* objeto, QKeyEvent* e);
    bool suceso_control(QObject* objeto, QEvent* evento);

    // Controls
    QTabWidget* tabFichero = nullptr;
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
    bool importacion_hecha_ = false;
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
