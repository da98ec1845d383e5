#pragma once

// The logic of a document's line grid, without any widget: the cursor, the in-cell editor's state
// machine, the line commands, the article entry with its price and stock decisions, the quantity
// check and the totals pass. The grid widget (RejillaLineas) shows it and feeds it the user's keys
// and clicks; tests drive it directly.
//
// The editor ends explicitly: Esc drops the edit whole; Enter, Up, Down, a move to another cell and
// the focus leaving write the text back formatted by column, then the column's follow-up runs once
// (article look-up, date check, quantity check, totals), and after Enter the cursor moves on; the
// flag `cierre_con_intro` is cleared once that move is done.

#include "documents/lineas/HostLineas.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/lineas/TotalesPantalla.h"

#include <QObject>
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace tarnex {

class LineasDocumento : public QObject {
    Q_OBJECT

public:
    LineasDocumento(PerfilLineas perfil, HostLineas& host, QObject* padre = nullptr);
    ~LineasDocumento() override;

    ModeloLineas& modelo() { return modelo_; }
    const ModeloLineas& modelo() const { return modelo_; }
    const PerfilLineas& perfil() const { return perfil_; }
    HostLineas& host() { return host_; }

    // --- Layout -------------------------------------------------------------------------------
    // Captions, alignments and widths from the settings (once, at the window's load). The levy
    // column is in use when the setting "Residuos" was "Si" as the grid was created.
    void configura();
    bool residuos() const { return residuos_; }
    // Width in twips of each column as set up (0 for one without a width setting: the view's own).
    int ancho(int columna) const { return anchos_.at(static_cast<std::size_t>(columna)); }
    // The column keeps its width in the settings.
    bool ancho_guardado(int columna) const;
    // The width of the column is one the user gave it: a stored width other than its default
    // (an unchanged column is stored back with its default).
    bool ancho_elegido(int columna) const;
    // Writes the widths (twips, one a column) of the columns that keep theirs and ends the first
    // run.
    void guarda_anchos(const std::vector<int>& anchos);
    // Captions of the bases grid (5 columns).
    QStringList titulos_bases() const;

    // --- Cursor -------------------------------------------------------------------------------
    int fila() const { return fila_; }
    int columna() const { return columna_; }
    // The user moves to another cell: an open edit is written back and followed up first.
    void mueve_a(int fila, int columna);
    // The logic's own moves (no edit is ended).
    void fija_cursor(int fila, int columna);
    // The search button follows the column: 0, 3, 4, 5, 7 and 9.
    bool busqueda_habilitada() const;

    // --- Editor -------------------------------------------------------------------------------
    struct Editor {
        bool visible = false;
        QString texto;
        int limite = 0;      // 0: no limit
        int posicion = 0;    // caret
        int fila = 0, columna = 0;
    };
    const Editor& editor() const { return editor_; }
    bool cierre_con_intro() const { return cierre_con_intro_; }
    void fija_cierre_con_intro(bool si) { cierre_con_intro_ = si; }

    // A character typed on the grid (13 Enter, 32 Space, the character's code otherwise).
    void tecla_rejilla(int codigo);
    // A key pressed on the grid (Qt key): F4 and F12.
    void tecla_abajo_rejilla(int tecla);
    // A double click on a cell (row 0 does nothing).
    void doble_clic(int fila, int columna);
    // Opens the editor over the current cell: a code of 0 to 32 takes the cell's text, any
    // other the typed character alone.
    void editar_celda(int codigo);
    // The editor's key filter: the code to type, 0 to drop it.
    int filtra_tecla_editor(int codigo) const;
    // A key pressed in the editor (Qt key): Esc, Enter, Up, Down, F4, F12.
    void tecla_editor(int tecla);
    // The editor's text as typed (marks the document changed).
    void texto_editor(const QString& texto);
    // The editor lost the focus to another control.
    void foco_fuera();
    // Reopens the editor on the code cell (after an article was created from the line).
    void reabre_codigo();

    // --- Line commands ------------------------------------------------------------------------
    void nuevo_articulo();
    void eliminar_articulo(int fila = 0);
    void calcula_total_partida();
    // The buttons: new line, delete line, subtotal, search.
    void btnArtNuevo_Click();
    void btnArtEliminar_Click();
    void btnArtPartida_Click();
    void btnArtBuscar_Click();
    // Serial numbers of deleted lines, (article, serial number), for the save to release.
    const std::vector<std::pair<QString, QString>>& series_liberadas() const { return liberadas_; }
    void olvida_series_liberadas() { liberadas_.clear(); }

    // --- Article entry, quantity check, discount line --------------------------------------------
    bool carga_articulo(const QString& codigo);
    void busca_stock(const QString& cantidad);
    // A purchase quantity under the article's `Minimo Comprar` is raised to it (as the profile says).
    void minimo_compra(int fila, const QString& cantidad);
    void articulo_descuento();

    // The facts of the article last loaded or checked.
    struct Articulo {
        double minimo_vender = 0;
        bool avisar_stock = false;
        double stock = 0;
        double stock_minimo = 0;
    };
    const Articulo& articulo() const { return articulo_; }

    // --- Totals -------------------------------------------------------------------------------
    void calcula_totales();
    void calcula_comision();
    void calcula_retencion();
    const TotalesPantalla& totales() const { return totales_; }
    // The format kind of the document's amounts: its own currency (1 or 2), else the main one.
    // A price goes into the grid at its decimals, as the stored document shows it again.
    int moneda() const;
    // "chkAvisosCantidad", read at the window's load.
    bool avisos_cantidad() const { return avisos_cantidad_; }
    void fija_avisos_cantidad(bool si) { avisos_cantidad_ = si; }

    // --- Whole grid ---------------------------------------------------------------------------
    // One empty line and the cursor on it (a new document); clears `cierre_con_intro`.
    void limpia();
    // Text of any cell, and writes by position.
    const QString& texto(int fila, int columna) const { return modelo_.texto(fila, columna); }
    void fija_texto(int fila, int columna, const QString& t) { modelo_.fija_texto(fila, columna, t); }

signals:
    void cursor_movido(int fila, int columna);
    void editor_abierto();
    void editor_cerrado();
    // The grid is to take the focus (after a message, a command).
    void foco_rejilla();
    void totales_calculados();

private:
    enum class Cierre { Escape, Intro, Arriba, Abajo, Movimiento, Foco };
    void termina_edicion(Cierre como, int fila_destino = 0, int columna_destino = 0);
    void escribe_editor(int fila, int columna, bool desde_foco);
    void seguimiento(int fila, int columna, const QString& texto);
    void avanza(int fila, int columna);
    void divide_descripcion(const QString& texto);
    void abre_con_limite(int codigo);
    bool bloqueada(int columna) const;
    void busqueda_columna();
    void pide_cajas();
    void pide_importe();
    void oculta_editor();
    void escribe_celda_cursor(int columna, const QString& t) { modelo_.fija_texto(fila_, columna, t); }
    void reparte_texto(const QString& texto);
    int columna_tras_articulo() const;
    // Cells by role (`col::`) and back, as the profile lays them out; -1: none.
    int celda(int rol) const { return perfil_.celdas.de(rol); }
    int rol(int celda) const { return perfil_.celdas.rol(celda); }
    const ColumnaLineas& def_columna(int c) const;
    bool en_uso(int c) const;
    // The column Enter goes on to from `c` when the profile moves column by column.
    int siguiente_columna(int c) const;
    // The rate `iva` on line `fila` would be the document's sixth distinct VAT rate: says so.
    bool sexto_tipo(int fila, const QString& iva);

    PerfilLineas perfil_;
    HostLineas& host_;
    ModeloLineas modelo_;
    std::vector<int> anchos_;
    std::vector<bool> elegidos_;
    bool residuos_ = false;
    bool avisos_cantidad_ = false;
    QString texto_impuesto1_, texto_impuesto2_;

    int fila_ = 1, columna_ = 0;
    Editor editor_;
    bool cierre_con_intro_ = false;
    bool cursor_colocado_ = false;  // a follow-up placed the cursor itself
    bool terminando_ = false;       // guards re-entry while an edit ends

    Articulo articulo_;
    TotalesPantalla totales_;
    std::vector<std::pair<QString, QString>> liberadas_;
};

}  // namespace tarnex
