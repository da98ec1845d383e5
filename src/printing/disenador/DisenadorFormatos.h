#pragma once

// What every print-format designer shares (documents, record cards, labels): the format record
// of one family on the record window, its item grids edited in place (the orange-framed text
// editor and five lists laid over a cell), the new- and delete-line keys, the header boxes' keys
// and leaving rules, the picture buttons, the list tab kept in step, and the grid widths kept in
// the user's settings. A designer adds its header, how its screen becomes a format and back,
// and its preview and test print.

#include "printing/formatos/FormatosDocumentos.h"
#include "printing/formatos/LogicaFormatos.h"
#include "ui/controls/ventana/VentanaRegistro.h"

#include <QColor>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarnex {

class CajaCelda;

class DisenadorFormatos : public VentanaRegistro {
    Q_OBJECT

public:
    // The format's boxes every designer has: its code and its description.
    static constexpr int CajaCodigo = 0;
    static constexpr int CajaDescripcion = 1;

    // How the grids of a family take their texts.
    struct ReglasRejilla {
        // "Texto" is kept to this length; with `trocea` a longer one goes on over new rows.
        int largo_texto = 255;
        bool trocea = false;
        // What the text editor takes on the other columns.
        int largo_editor = 255;
        // The items whose "Texto" can be edited.
        QStringList con_texto;
    };

    DisenadorFormatos(const formatos::FamiliaFormatos& familia, QString clave_anchos,
                      ReglasRejilla reglas, QWidget* padre = nullptr);
    ~DisenadorFormatos() override;

    // State, for the tests and the benchmarks.
    bool cambiado() const { return modificado(); }
    std::optional<qint32> codigo_mostrado() const { return mostrado_; }
    // Shows the stored format of that code (the first when it is not stored).
    void muestra_codigo(qint32 codigo);
    // Stands on the format shown, or the first when it went, and shows it.
    void muestra_registro() override;
    Q_INVOKABLE void carga_lista() override;
    QString no_encontrado_en_lista() const override;

protected:
    // --- What a designer supplies -----------------------------------------------------------
    // The screen as a format ready to store; throws ErrorCeldaFormato for a cell that cannot be.
    virtual formatos::FormatoDocumento formato_de_ventana() const = 0;
    // Shows a stored format.
    virtual void muestra_formato(const formatos::FormatoDocumento& f) = 0;
    // Makes the grid and row of a refused cell current.
    virtual QTableWidget* rejilla_de_error(const formatos::ErrorCeldaFormato& e) = 0;
    // The grid on show, and every grid.
    virtual QTableWidget* rejilla_visible() const = 0;
    const std::vector<QTableWidget*>& rejillas() const { return rejillas_; }
    // The new-line button of the grid on show, whose enabled state the keys follow.
    virtual QPushButton* boton_nueva_linea() const = 0;
    virtual QPushButton* boton_elimina_linea() const = 0;
    // A row about to be filled (the document designer gives it a font size).
    virtual void prepara_fila(QTableWidget* /*g*/, int /*fila*/) {}
    // After an item name was written into a row (labels give bar codes their font).
    virtual void tras_escribir_campo(QTableWidget* /*g*/, int /*fila*/) {}
    // The file list was chosen again (catalogue and the designer's own rules).
    virtual void comFichero_Click() = 0;
    // The file on screen can be stored (the document designer asks for a real kind).
    virtual bool fichero_valido() { return true; }
    // A header box of `indice` holds centimetres.
    virtual bool campo_medida(int indice) const = 0;
    // The setting key of a column's width in `g`.
    virtual QString clave_ancho(const QTableWidget* g, int columna) const;

    // --- The format record on the record window ---------------------------------------------
    void carga_registro() override;
    void limpia_todo() override;
    void habilita_todo(bool si) override;
    QLineEdit* campo_codigo() const override;
    QWidget* foco_registro() const override;
    bool valida(bool nuevo, bool duplicando) override;
    bool escribe(bool nuevo) override;
    void propone_nuevo() override;
    bool borra() override;
    QString duplica() override;
    void mueve(Movimiento m) override;
    void relee() override;
    bool ve_a_codigo(const QString& codigo) override;
    QString elige_codigo() override;
    QString pregunta_modificaciones() const override;
    QString texto_no_encontrado(const QString& codigo) const override;
    QString derecho_anadir() const override;
    QString derecho_guardar() const override;
    QString derecho_eliminar() const override;
    bool tecla_propia(QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // --- What the designers share -----------------------------------------------------------
    // The load: the record and list tabs, the window's own header, grids and ribbon
    // (`construye`, on the record page), the overlay editors, the grid widths and the first
    // format. A failure marks the load failed, after its message.
    void carga(const std::function<void(QWidget* ficha)>& construye);
    BaseDatos& bd() const;
    const formatos::FamiliaFormatos& familia() const { return familia_; }
    QString titulo() const { return windowTitle(); }
    // The highest code plus one, "1" for none.
    QString codigo_propuesto();
    // Writes the screen as a new format or over the stored one; false (after its message) when
    // it could not be stored.
    bool escribe_registro(bool nuevo);

    // After a form's setupUi on the record page: the header boxes bdCampoN and their captions
    // etiCampoN, the picture buttons and the file list (filled with `ficheros`) found by name and
    // wired.
    void registra_ficha(QWidget* ficha, const QStringList& ficheros);
    // An item grid of a form with its two line buttons, wired: the line buttons, the
    // editor on a double click, the leave checks of a cell.
    void registra_rejilla(QTableWidget* g, QPushButton* nuevo, QPushButton* elimina);
    // The column widths, read from the settings.
    void inicio_rejilla();
    void guarda_anchos();
    // The overlay editors.
    void construye_editores();

    // The grid rows.
    void nueva_linea(QTableWidget* g);
    void elimina_linea(QTableWidget* g);
    void llena_rejilla(QTableWidget* g, const std::vector<formatos::FilaBanda>& filas);
    std::vector<formatos::FilaBanda> filas_rejilla(const QTableWidget* g) const;
    void fija_celda(QTableWidget* g, int fila, int columna, const QString& texto);
    QString celda(const QTableWidget* g, int fila, int columna) const;
    void oculta_editores();
    bool editor_visible() const;
    void rejilla_recibe_foco(QTableWidget* g);
    // Opens the editor of the current cell as the key `tecla` would.
    void abre_editor(QTableWidget* g, int tecla);

    // The list tab.
    void actualiza_lista(bool nuevo);

    // Keys of the window's own controls; true when consumed.
    bool tecla_control(QObject* objeto, QKeyEvent* e);

    std::vector<QLineEdit*> bdCampo;
    std::vector<QLabel*> etiCampo;
    QComboBox* comFichero = nullptr;
    CajaCelda* editor_texto_ = nullptr;
    QFrame* Pic1 = nullptr;
    QLineEdit* txtEdit = nullptr;
    QComboBox* comCampo = nullptr;
    QComboBox* comAlineacion = nullptr;
    QComboBox* comFuente = nullptr;
    QComboBox* comSiNo = nullptr;
    QComboBox* comColor = nullptr;

    bool mostrando_ = false;             // the window itself is filling its controls
    std::optional<qint32> mostrado_;     // the format on show (the bookmark of "&Cancelar")
    QString fichero_mostrado_;           // its stored file or kind
    QColor color_ventana_, color_datos_;

private:
    QComboBox* lista_de_columna(int columna) const;
    int indice_lista(const QComboBox* lista) const;
    void abre_lista(QTableWidget* g, QComboBox* lista, int tecla);
    void abre_texto(QTableWidget* g, int tecla);
    void rejilla_deja_celda(QTableWidget* g, int fila, int columna);
    void escribe_texto(QTableWidget* g, int fila, const QString& texto);
    void tecla_lista(QComboBox* lista, QKeyEvent* e, bool& consumida);
    void tecla_texto(QKeyEvent* e, bool& consumida);
    void mueve_fila(QTableWidget* g, int delta);
    void colorea_fila(QTableWidget* g, int fila, const QColor& color);
    void campo_tecla(int indice, QKeyEvent* e, bool& consumida);
    void campo_sale(int indice);
    bool suceso_control(QObject* objeto, QEvent* evento);
    void imagen_abrir(int indice);
    void imagen_editar(int indice);
    void imagen_borrar(int indice);
    bool es_rejilla(const QObject* o) const;

    const formatos::FamiliaFormatos& familia_;
    QString clave_anchos_;
    ReglasRejilla reglas_;
    std::vector<QTableWidget*> rejillas_;

    // Editors: the advance flag and, per list, its settled flag, grid, row and column at opening.
    bool avance_ = false;
    struct EstadoLista {
        bool asentada = true;
        QPointer<QTableWidget> rejilla;
        int fila = 0;
        int columna = 0;
    };
    std::array<EstadoLista, 5> listas_{};
};

}  // namespace tarnex
