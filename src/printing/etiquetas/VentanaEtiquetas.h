#pragma once

// What the two label windows share on top of the print selection: no current-record mode, the
// search images of the bounds, the sheet's start position, and the print and preview walks that
// put each label at the next place of the sheet.

#include "printing/seleccion/VentanaSeleccion.h"

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tarnex::impresion {

class Lienzo;

class VentanaEtiquetas : public seleccion::VentanaSeleccion {
    Q_OBJECT
public:
    explicit VentanaEtiquetas(QWidget* padre = nullptr);

    // One checked row: its key, printed `veces` times, with its size and colour texts.
    struct Trabajo {
        QString clave;
        qint64 veces = 1;
        QString talla, color;
    };

    Q_INVOKABLE void imprimir();
    Q_INVOKABLE void vista_previa();
    Q_INVOKABLE void editar_formato();
    // The search dialog for a bound: 0 and 1 row 0's lower and upper bound, 2 and 3 row 1's.
    Q_INVOKABLE void buscar(int boton);

    QLineEdit* bdFila = nullptr;      // bdCampo3, "FILA:"
    QLineEdit* bdColumna = nullptr;   // bdCampo4, "COLUMNA:"
    QToolButton* btnBuscar[4] = {};
    QPushButton *btnImprimir = nullptr, *btnVer = nullptr;

    // Up and down arrows beside a small number field (0 to MaximoCopias), kept in step with its
    // text.
    static QSpinBox* flechas_de(QLineEdit* campo, const QString& nombre);
    static constexpr int MaximoCopias = 99;
    // The copies typed in `campo`. More than MaximoCopias are refused with a message that gives
    // the limit, the field keeping what was typed: nothing then.
    static std::optional<int> copias_de(QLineEdit* campo, const QString& titulo);
    // The same arrows, already made (by a form), tied to `campo`.
    static void enlaza_flechas(QSpinBox* flechas, QLineEdit* campo);

    // The label engine and the canvas of a print run, and the preview window; tests record them.
    // Empty functions put the program's own back.
    using ImpresionEtiqueta = std::function<bool(Lienzo&, qint32 formato, const QString& clave,
                                                 int fila, int columna, const QString& talla,
                                                 const QString& color)>;
    using LienzoImpresion = std::function<std::unique_ptr<Lienzo>()>;
    using Vista = std::function<void(const QString& titulo, const QString& ruta)>;
    static void fija_impresion(ImpresionEtiqueta f);
    static void fija_lienzo(LienzoImpresion f);
    static void fija_vista(Vista f);

public slots:
    void reject() override;

protected:
    // The table the labels are of, and the code of the record the window opened on.
    virtual QString tabla() const = 0;
    // The checked rows in list order, each with how many labels it takes.
    virtual std::vector<Trabajo> trabajos() const = 0;
    // A key the window handles itself (F9 of the article window); true when used.
    virtual bool tecla_propia(QKeyEvent*) { return false; }
    // Whether the window's own fields let a print or a preview start (they said why not).
    virtual bool puede_imprimir() { return true; }

    // The list's criteria. A range row whose two bounds are empty restricts nothing: a user who
    // opens the window and refreshes sees every record.
    seleccion::Criterios criterios_lista() const;

    // The load both windows share: captions, formats, field lists, start position.
    void carga_comun();
    // Shows the first range row with both bounds on that code, without running the row's box.
    void preselecciona(const QString& codigo);
    // Runs when a range row's box changes (after the selection's own handling).
    virtual void rango_conmutado(int fila);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    void muestra_fila_rango(int fila, bool visible);
    // Tells the bar codes of the checked records that cannot print whole and readable; before a
    // print (`pregunta`) asks whether to print the labels without them. True to go on.
    bool codigos_imprimibles(qint32 formato, bool pregunta);

    QString codigo_;   // CodigoRegistro
    bool ocupada_ = false;
};

}  // namespace tarnex::impresion
