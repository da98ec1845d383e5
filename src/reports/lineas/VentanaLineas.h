#pragma once

// The base of the line report windows (works selection, line selection, lot detail): criteria
// rows, document boxes, options, the result grid with its sums, the ribbon and keys, the run
// through the line engine, sorting, the document of a row, printing and exports. A window says
// which rows and boxes it has, their captions and look-ups, its grid columns and its profile.

#include "reports/comun/ListadoLineas.h"
#include "reports/comun/VentanaInforme.h"

#include <memory>
#include <QElapsedTimer>
#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSemaphore;
class QToolButton;

namespace Ui {
class SeleccionLineas;
}

namespace tarnex {
class Avance;
}

namespace tarnex::informes {

class RejillaInforme;

class VentanaLineas : public VentanaInforme {
    Q_OBJECT
public:
    explicit VentanaLineas(QWidget* parent = nullptr);
    ~VentanaLineas() override;

    Q_INVOKABLE void muestra_listado();
    Q_INVOKABLE void imprime_listado();
    Q_INVOKABLE void exporta_excel();
    Q_INVOKABLE void exporta_word();
    Q_INVOKABLE void exporta_texto();
    Q_INVOKABLE void exporta_web();
    Q_INVOKABLE void cambia_fuente();
    Q_INVOKABLE void abre_documento();

    RejillaInforme* rejilla() const;
    // The criteria as the controls hold them.
    virtual CriteriosLineas criterios() const;

protected:
    // The controls of one criteria row; a control the row lacks is null.
    struct Fila {
        QCheckBox* chk = nullptr;
        QLabel *rotulo = nullptr, *desde = nullptr, *hasta = nullptr, *nom_desde = nullptr, *nom_hasta = nullptr;
        QLineEdit *txt_desde = nullptr, *txt_hasta = nullptr;
        QToolButton *bus_desde = nullptr, *bus_hasta = nullptr;
        QDateEdit *date_desde = nullptr, *date_hasta = nullptr;
    };
    // How a code box of a row is checked and searched.
    struct Busqueda {
        QString tabla, campo_codigo, campo_descripcion, campo_busqueda;
        bool actualiza = false;
        bool ofrece_alta = false;
    };
    enum class ClaseFila { Codigos, Textos, Fechas, Codigo };

    // Sets a row up: its caption and kind; the controls it does not use go.
    void define_fila(int i, const QString& rotulo, ClaseFila clase, int largo = 0);
    // A row that the window lacks goes whole.
    void quita_fila(int i);
    // Keeps only the named document boxes and options.
    void quita(const QStringList& nombres);
    void muestra_fila(int i, bool enfocar);
    // Ticks a row with a code in both bounds and the name beside both (a caller's preselection).
    void preselecciona(int i, const QString& codigo, const QString& nombre);
    // The grid's columns: header, width in twips, alignment code.
    struct Columna {
        QString titulo;
        double ancho;
        int alineacion;
    };
    void columnas(const std::vector<Columna>& cs);

    virtual PerfilLineas perfil(const CriteriosLineas& c) const = 0;
    // The fixed name of the exports ("seleccion_obras").
    virtual QString nombre_salida() const = 0;
    virtual QString titulo_impresion() const { return windowTitle(); }
    virtual std::optional<Busqueda> busqueda(int fila) const = 0;
    // The right that searching and opening a row's document ask.
    bool con_permiso_busqueda() const;

    bool eventFilter(QObject* o, QEvent* e) override;

    std::unique_ptr<Ui::SeleccionLineas> ui;
    std::array<Fila, 5> filas_{};

private:
    void busca(QLineEdit* caja, QLabel* nombre, int fila);
    void sale_de_caja(QLineEdit* caja, QLabel* nombre, int fila);
    // Rows on their way to the grid: the engine's batches are gathered into pieces, so that the
    // grid takes (and the view lays out and repaints) a piece at a time. The first piece goes at
    // `Filas` rows, so the first screen shows at once; later ones when `Intervalo` ms have passed
    // since the last or at `FilasMaximas` rows: every piece costs a layout and a repaint of the
    // whole visible grid, and once the screen is full only the scroll bar shows the new rows.
    struct PiezaLineas {
        static constexpr std::size_t Filas = 8192;
        static constexpr std::size_t FilasMaximas = 65536;
        static constexpr qint64 Intervalo = 250;
        int columnas = 0;
        quint32 primer_texto = 1;
        std::vector<QString> textos;
        std::vector<quint32> celdas;
        std::vector<LoteLineas::Marcas> marcas;  // rows counted from the piece's first
        std::size_t filas = 0;
        std::size_t filas_previstas = 0;  // LoteLineas::filas_previstas, with the first piece
        bool primera = true;  // no piece sent yet
        QElapsedTimer desde_envio;  // since the last piece was sent
    };
    // Called on the run's worker with each batch the engine makes: its rows join `pieza`, and each
    // whole piece goes to the grid on the interface thread (envia), taking one of `libres` until
    // it is in.
    void llena(LoteLineas& lote, Avance& avance, QSemaphore& libres, PiezaLineas& pieza);
    void envia(PiezaLineas& pieza, Avance& avance, QSemaphore& libres);
    void termina();
    void pon_suma(int i, const QString& texto);
    void exporta(int formato);
    std::array<ClaseFila, 5> clases_{};
};

}  // namespace tarnex::informes
