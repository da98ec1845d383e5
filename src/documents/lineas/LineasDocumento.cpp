/*
 * Runs the line grid of a sales or purchase document on a model whose row 0 holds the titles. A
 * key or double click opens the in-place editor; termina_edicion hides it, writes the formatted
 * cell, runs the follow-up of that column and then places the cursor. The follow-up of an article
 * code fills the row through carga_articulo, and a change of quantity, price or tax ends in
 * calcula_totales, which passes the result to the host. The flags terminando_, cierre_con_intro_
 * and cursor_colocado_ tie these steps together, so their order matters. configura must run before
 * the titles and column widths mean anything.
 */
#include "documents/lineas/LineasDocumento.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ArticulosCompuestos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/lineas/PreciosLinea.h"
#include "documents/lineas/TotalesLineas.h"
#include "documents/lineas/ValoresLinea.h"
#include "documents/totales/CalculoTotales.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QApplication>
#include <Qt>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnex {

namespace {

const QString Opciones = QStringLiteral("Opciones");

// Compares the exact text "Si": a setting that is missing, empty or written as "SI" counts as off.
bool ajuste_si(const QString& clave) {
    return GetSetting(Opciones, clave) == QLatin1String("Si");
}

// Length limit of the editor by column (0: none).
int limite_columna(int c) {
    switch (c) {
    case col::Articulo:
    case col::Lote:
        return 25;
    case col::Caducidad:
        return 10;
    case col::Serie:
        return 30;
    case col::Descripcion:
    case col::Coste:
    case col::Importe:
        return 0;
    // A column without a standard role (a negative rol) also lands here, so it gets 14 characters
    // unless its own definition sets a limit.
    default:
        return 14;
    }
}

// A numeric column's key filter: "-" allowed.
int numerica(int codigo, const QString& texto) {
    return tecla_numerica(codigo, true, texto);
}

// Runs a step of a fill that must go on past its failure.
template <typename F>
void paso(F&& f) {
    // Only std::exception and its derivatives are swallowed; anything else thrown by the step
    // passes through to the caller.
    try {
        f();
    } catch (const std::exception&) {
        // The cells of a step that fails keep what they held; the line is still filled.
    }
}

}  // namespace

// The body reads perfil_, not the parameter, which has been moved from. In the levy test the size
// check comes before the indexing, so a profile with fewer columns than col::Residuo is never read
// past its end.
LineasDocumento::LineasDocumento(PerfilLineas perfil, HostLineas& host, QObject* padre)
    : QObject(padre), perfil_(std::move(perfil)), host_(host) {
    // A grid without the levy column never prices it.
    residuos_ = perfil_.residuos && ajuste_si(QStringLiteral("Residuos")) &&
                perfil_.columnas.size() > static_cast<std::size_t>(col::Residuo) &&
                perfil_.columnas[col::Residuo].uso != ColumnaLineas::Uso::Nunca;
    // Read once for the life of the grid. When on, a newly loaded article starts with a quantity
    // of 0 instead of its minimum or 1.
    avisos_cantidad_ = ajuste_si(QStringLiteral("chkAvisosCantidad"));
    modelo_.fija_columnas(static_cast<int>(perfil_.columnas.size()));
    anchos_.assign(perfil_.columnas.size(), 0);
    elegidos_.assign(perfil_.columnas.size(), false);
}

LineasDocumento::~LineasDocumento() = default;

// ---------------------------------------------------------------------------------------------
// Layout

void LineasDocumento::configura() {
    // True until guarda_anchos stores "No" under the profile's key. A profile without a key is
    // treated as opened for the first time on each call.
    const bool primera = perfil_.clave_primera_vez.isEmpty() ||
                         GetSetting(Opciones, perfil_.clave_primera_vez) != QLatin1String("No");
    texto_impuesto1_ = GetSetting(Opciones, QStringLiteral("TextoImpuesto1") + perfil_.sufijo_textos_impuesto);
    if (texto_impuesto1_.isEmpty()) texto_impuesto1_ = QStringLiteral("IVA");
    texto_impuesto2_ = GetSetting(Opciones, QStringLiteral("TextoImpuesto2") + perfil_.sufijo_textos_impuesto);
    if (texto_impuesto2_.isEmpty()) texto_impuesto2_ = QStringLiteral("RE");
    const EstadoPrograma& e = estado();

    using Uso = ColumnaLineas::Uso;
    // Lots and serial numbers follow the program-wide state, while the levy follows the flag
    // worked out in the constructor.
    auto en_uso = [&](Uso u) {
        switch (u) {
            case Uso::Lotes: return e.PedirLote;
            case Uso::Series: return e.PedirNumeroSerie;
            case Uso::Residuos: return residuos_;
            case Uso::Nunca: return false;
            case Uso::Siempre: break;
        }
        return true;
    };
    const Qt::Alignment izquierda = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    // Gets exactly one title per column, even for a column not in use, so that title n stays above
    // column n.
    QStringList titulos;
    for (std::size_t n = 0; n < perfil_.columnas.size(); ++n) {
        const ColumnaLineas& c = perfil_.columnas[n];
        const bool usada = en_uso(c.uso);
        // Cleared for each column first, because the two early continues below leave the loop
        // before the flag is worked out.
        elegidos_[n] = false;
        modelo_.fija_alineacion(static_cast<int>(n), c.derecha ? derecha : izquierda);
        switch (c.rotulo) {
            case ColumnaLineas::Rotulo::Impuesto1: titulos << texto_impuesto1_; break;
            case ColumnaLineas::Rotulo::Impuesto2: titulos << texto_impuesto2_; break;
            case ColumnaLineas::Rotulo::Propio:
                // A column not in use loses its own title: the levy and the "never" columns get an
                // empty one, lots and serial numbers a single blank.
                titulos << (usada                                              ? c.titulo
                            : c.uso == Uso::Residuos || c.uso == Uso::Nunca ? QString()
                                                                            : QStringLiteral(" "));
                break;
        }
        if (c.clave_primera_vez < 0) {
            // The view's own width.
            anchos_[n] = 0;
            continue;
        }
        // These columns skip the stored settings: one not in use is 2 wide, and the levy column
        // takes its defined width when shown.
        if (!usada || c.uso == Uso::Residuos) {
            anchos_[n] = usada ? c.ancho : 2;
            continue;
        }
        // The key number depends on the opening. For column 3 with a clave_ancho of 5, a first
        // opening uses clave_primera_vez and later ones read AnchoCol5; with a negative
        // clave_ancho they read AnchoCol3. The profile's suffix follows the number.
        const int clave = primera ? c.clave_primera_vez : c.clave_ancho >= 0 ? c.clave_ancho : static_cast<int>(n);
        int ancho = c.ancho;
        const QString leido = primera && c.primera_vez_por_defecto
                                  ? QString()
                                  : GetSetting(Opciones, QStringLiteral("AnchoCol%1%2").arg(clave).arg(perfil_.sufijo_anchos));
        if (!leido.isEmpty()) {
            // Repairs a stored width in two steps. With a replacement of 40 and a minimum of 20, a
            // stored 5 becomes 40; without a replacement the 5 fails the minimum and the defined
            // width is used. The order matters, since the replacement itself must pass the minimum
            // too.
            ancho = a_largo(leido);
            if (ancho < 10 && c.ancho_repuesto > 0) ancho = c.ancho_repuesto;
            if (ancho < perfil_.ancho_minimo) ancho = c.ancho;
        }
        anchos_[n] = ancho;
        // A stored width equal to the defined one does not count as chosen by the user.
        elegidos_[n] = ancho != c.ancho;
    }
    // Row 0 is the title row, which is why the cursor and the loops over lines start at 1.
    modelo_.fija_fila(0, titulos);
}

bool LineasDocumento::ancho_guardado(int columna) const {
    // The range test must come first, as it protects the index; guarda_anchos relies on it to
    // ignore widths beyond the profile's columns.
    return columna >= 0 && columna < static_cast<int>(perfil_.columnas.size()) &&
           perfil_.columnas[static_cast<std::size_t>(columna)].clave_primera_vez >= 0;
}

bool LineasDocumento::ancho_elegido(int columna) const {
    // elegidos_ has one entry per profile column, so the range test inside ancho_guardado covers
    // this index as well.
    return ancho_guardado(columna) && elegidos_[static_cast<std::size_t>(columna)];
}

void LineasDocumento::guarda_anchos(const std::vector<int>& anchos) {
    // Each width is saved in its own step, so one failed write does not stop the rest.
    for (int n = 0; n < static_cast<int>(anchos.size()); ++n)
        if (ancho_guardado(n))
            paso([&] {
                const int clave = perfil_.primera_vez_solo_leida
                                      ? -1
                                      : perfil_.columnas[static_cast<std::size_t>(n)].clave_ancho;
                SaveSetting(Opciones,
                            QStringLiteral("AnchoCol%1%2").arg(clave >= 0 ? clave : n).arg(perfil_.sufijo_anchos),
                            QString::number(anchos[static_cast<std::size_t>(n)]));
            });
    // Writing "No" ends the first opening: from then on configura takes the later keys. A profile
    // that only reads the mark leaves it as it is.
    if (!perfil_.clave_primera_vez.isEmpty() && !perfil_.primera_vez_solo_leida)
        paso([&] { SaveSetting(Opciones, perfil_.clave_primera_vez, QStringLiteral("No")); });
}

QStringList LineasDocumento::titulos_bases() const {
    // The defaults are repeated here so that the headings are complete even while configura has
    // not yet set the two tax texts.
    const QString t1 = texto_impuesto1_.isEmpty() ? QStringLiteral("IVA") : texto_impuesto1_;
    const QString t2 = texto_impuesto2_.isEmpty() ? QStringLiteral("RE") : texto_impuesto2_;
    return {QStringLiteral("B. Imponible"), QStringLiteral("%") + t1, QStringLiteral("Importe"),
            QStringLiteral("%") + t2, QStringLiteral("Importe")};
}

// ---------------------------------------------------------------------------------------------
// Cursor

void LineasDocumento::fija_cursor(int f, int c) {
    // Row 0 is out of the cursor's reach. std::clamp needs its lower bound to be no greater than
    // the upper one, so the model must hold at least one line below the titles and one column. The
    // signal goes out even when the position has not changed.
    f = std::clamp(f, 1, modelo_.filas() - 1);
    c = std::clamp(c, 0, modelo_.columnas() - 1);
    fila_ = f;
    columna_ = c;
    emit cursor_movido(f, c);
}

void LineasDocumento::mueve_a(int f, int c) {
    // With the editor open, the move is handed to termina_edicion, which writes the cell and runs
    // its follow-up before going to the target. While an edit is already closing, the cursor just
    // moves.
    if (editor_.visible && !terminando_) termina_edicion(Cierre::Movimiento, f, c);
    else fija_cursor(f, c);
}

bool LineasDocumento::busqueda_habilitada() const {
    // The work's column of a purchase is compared by its plain index before the roles are
    // consulted; next come columns with a search table of their own, and last the standard roles.
    if (host_.es_compra() && columna_ == col_compras::Obra) return true;
    if (!def_columna(columna_).tabla_busqueda.isEmpty()) return true;
    switch (rol(columna_)) {
    case col::Articulo:
    case col::Lote:
    case col::Caducidad:
    case col::Serie:
    case col::Precio:
    case col::Descuento:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Editor

bool LineasDocumento::bloqueada(int celda) const {
    // Takes a grid column and turns it into its role. Only description, price and discount can be
    // locked, by BloqueoDatos and unless the profile opts out; PermitirDescuentos then opens the
    // discount again but not the other two.
    const int c = rol(celda);
    if (c != col::Descripcion && c != col::Precio && c != col::Descuento) return false;
    if (perfil_.sin_bloqueo || !ajuste_si(QStringLiteral("BloqueoDatos"))) return false;
    if (c == col::Descuento) return !ajuste_si(QStringLiteral("PermitirDescuentos"));
    return true;
}

// Codes 0 to 32 open the cell on its present text with the caret at the end. Any other code
// replaces the text with that character, so 65 starts the cell as "A", and marks the document as
// edited at once because the old text is gone from the editor.
void LineasDocumento::editar_celda(int codigo) {
    // A delivery note's rows stand for its one reference line: shown, never typed over.
    if (!modelo_.marca(fila_).isEmpty()) return;
    editor_.fila = fila_;
    editor_.columna = columna_;
    if (codigo >= 0 && codigo <= 32) {
        editor_.texto = modelo_.texto(fila_, columna_);
        editor_.posicion = static_cast<int>(editor_.texto.size());
    } else {
        editor_.texto = QString(QChar(codigo));
        editor_.posicion = 1;
        host_.marca_edicion();
    }
    editor_.visible = true;
    emit editor_abierto();
}

// The first limit found wins: the column's own, where 0 counts and means no limit, then the
// profile's one for descriptions, then the general table. It is set before editar_celda because
// that call emits editor_abierto, and a listener may read the limit at that moment.
void LineasDocumento::abre_con_limite(int codigo) {
    const int r = rol(columna_);
    editor_.limite = def_columna(columna_).limite >= 0                                  ? def_columna(columna_).limite
                     : r == col::Descripcion && perfil_.limite_descripcion > 0 ? perfil_.limite_descripcion
                                                                               : limite_columna(r);
    editar_celda(codigo);
}

void LineasDocumento::tecla_rejilla(int codigo) {
    if (editor_.visible) return;
    const int c = columna_;
    switch (def_columna(c).edicion) {
    case ColumnaLineas::Edicion::Texto:
        abre_con_limite(codigo);
        return;
    case ColumnaLineas::Edicion::Paso:
        // Code 13 is Enter. A pass-through column never opens; it lets Enter step to the next one.
        if (codigo == 13) fija_cursor(fila_, c + 1);
        return;
    case ColumnaLineas::Edicion::Celda:
        break;
    }
    switch (rol(c)) {
    case col::Articulo:
    case col::Lote:
    case col::Caducidad:
    case col::Serie:
        abre_con_limite(codigo);
        break;
    case col::Descripcion:
        if (!bloqueada(c)) abre_con_limite(codigo);
        break;
    case col::Coste:
    case col::Importe:
        if (codigo == 13) fija_cursor(fila_, c + 1);
        break;
    case col::Cantidad:
    case col::IVA:
        // If the filter turns the key into 0, the editor still opens, with the cell's text kept.
        abre_con_limite(numerica(codigo, QString()));
        break;
    case col::Precio:
    case col::Descuento:
        if (!bloqueada(c)) abre_con_limite(numerica(codigo, QString()));
        break;
    case col::Residuo:
        // Opens with code 0 whatever key was pressed, so the cell keeps its text and the first key
        // is not typed into it.
        abre_con_limite(0);
        break;
    case col::RE:
        // Enter on this column hands the focus to the host's new-line control instead of opening
        // the cell.
        if (codigo == 13) host_.foco_nuevo_articulo();
        else if (!perfil_.re_solo_doble_clic) abre_con_limite(numerica(codigo, QString()));
        break;
    case col::PVP:
        abre_con_limite(numerica(codigo, QString()));
        break;
    default:
        break;
    }
}

void LineasDocumento::tecla_abajo_rejilla(int tecla) {
    if (editor_.visible) return;
    // From here on c is a role, not a grid column. Where F4 has no search to run, it asks for
    // boxes on the quantity if the profile allows it, and on the amount it asks for a figure to
    // work the price back from.
    const int c = rol(columna_);
    if (tecla == Qt::Key_F4) {
        // On a search column F4 is the search button.
        if (busqueda_habilitada()) btnArtBuscar_Click();
        else if (c == col::Cantidad && perfil_.pide_cajas) pide_cajas();
        else if (c == col::Importe) pide_importe();
    } else if (tecla == Qt::Key_F12) {
        if (c != col::Articulo && c != col::Coste && c != col::Residuo && c != col::PVP)
            host_.foco_descuento_pp();
    }
}

void LineasDocumento::doble_clic(int f, int c) {
    if (f < 1 || editor_.visible) return;
    fija_cursor(f, c);
    if (rol(c) == col::Coste || rol(c) == col::Importe || def_columna(c).edicion == ColumnaLineas::Edicion::Paso) return;
    if (bloqueada(c)) return;
    // Code 32 is the highest that keeps the cell's text, so the editor opens on what is there and
    // not on a typed blank.
    abre_con_limite(32);
}

// Returns the code to let through, or 0 to drop the key. Locked cells drop them all, which covers
// an editor already open, and numeric cells are filtered against the text typed so far.
int LineasDocumento::filtra_tecla_editor(int codigo) const {
    const int c = editor_.columna;
    switch (rol(c)) {
    case col::Descripcion:
        if (bloqueada(c)) return 0;
        break;
    case col::Precio:
    case col::Descuento:
        if (bloqueada(c)) return 0;
        codigo = numerica(codigo, editor_.texto);
        break;
    case col::Cantidad:
    case col::Residuo:
    case col::IVA:
    case col::RE:
    case col::PVP:
        codigo = numerica(codigo, editor_.texto);
        break;
    default:
        break;
    }
    // Enter is never typed as a character; tecla_editor handles it as the key that closes the
    // edit.
    return codigo == 13 ? 0 : codigo;
}

void LineasDocumento::texto_editor(const QString& t) {
    // Only an open editor takes typing.
    if (!editor_.visible || t == editor_.texto) return;
    // Text equal to what the editor already holds has returned above, so echoing the opening text
    // back does not mark the document as edited.
    editor_.texto = t;
    host_.marca_edicion();
}

void LineasDocumento::tecla_editor(int tecla) {
    if (!editor_.visible) return;
    switch (tecla) {
    case Qt::Key_Escape:
        termina_edicion(Cierre::Escape);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Must be set before the edit closes: carga_articulo loads nothing unless this flag is on.
        // Closing with an arrow or by losing the focus does not set it.
        cierre_con_intro_ = true;
        termina_edicion(Cierre::Intro);
        break;
    case Qt::Key_Up:
        termina_edicion(Cierre::Arriba);
        break;
    case Qt::Key_Down:
        termina_edicion(Cierre::Abajo);
        break;
    case Qt::Key_F4:
        cierre_con_intro_ = false;
        busqueda_columna();
        break;
    case Qt::Key_F12:
        if (editor_.columna >= 1 && editor_.columna <= 12) host_.foco_descuento_pp();
        break;
    default:
        break;
    }
}

void LineasDocumento::foco_fuera() {
    // Closing an edit can itself take the focus away, for instance when a message box appears.
    // That second call returns at once, because terminando_ is set or the editor is already
    // hidden.
    termina_edicion(Cierre::Foco);
}

void LineasDocumento::oculta_editor() {
    // Keeps editor_cerrado to one signal per opening. The text in editor_ survives the hiding, and
    // escribe_editor reads it afterwards.
    if (!editor_.visible) return;
    editor_.visible = false;
    emit editor_cerrado();
}

void LineasDocumento::reabre_codigo() {
    fija_cursor(fila_, celda(col::Articulo));
    emit foco_rejilla();
    abre_con_limite(32);
}

// Tells whether the given rate would be one too many for the document, and informs the user if so.
// A blank rate is never refused.
bool LineasDocumento::sexto_tipo(int fila, const QString& iva) {
    if (iva.trimmed().isEmpty()) return false;
    // Gathers the rates the host knows of and those of the other rows. Row fila is left out
    // because its present rate is about to be replaced: changing the one line at 10 to 7 counts
    // the 7 but no longer the 10.
    QList<double> tipos = host_.otros_tipos_iva();
    const int c = celda(col::IVA);
    for (int f = 1; f < modelo_.filas(); ++f)
        if (f != fila && !modelo_.texto(f, c).trimmed().isEmpty()) tipos << a_doble(modelo_.texto(f, c));
    if (!seria_sexto_tipo_iva(tipos, a_doble(iva))) return false;
    // A document keeps five VAT rates: the per-rate tables and names that readers take hold five.
    MsgBox(QStringLiteral("El documento ya tiene cinco tipos de IVA distintos. No se admite una línea "
                          "con el tipo ") + iva + QStringLiteral("."),
           Botones::Aceptar, Icono::Informacion, host_.titulo_ventana());
    return true;
}

// Formats the editor's text by the role of the column and stores it. The text comes from
// editor_.texto, so the caller must not alter that before this call.
void LineasDocumento::escribe_editor(int f, int c, bool) {
    const QString& t = editor_.texto;
    QString r;
    switch (rol(c)) {
    case col::Cantidad:
        r = formatea(a_simple(t), formato::Cantidades);
        break;
    case col::Precio:
        r = formatea(a_doble(t), moneda());
        break;
    case col::Descuento:
        r = formatea(a_simple(t), formato::Descuento);
        break;
    case col::IVA:
        r = formatea(a_simple(t));
        // Returns without writing, so the cell keeps the rate it had before the edit.
        if (sexto_tipo(f, r)) return;
        break;
    case col::RE:
        r = formatea(a_simple(t));
        break;
    case col::Residuo:
        r = perfil_.residuo_tres_decimales ? formatea(a_doble(t), formato::TresDecimales) : t;
        break;
    default:
        r = t;
        break;
    }
    modelo_.fija_texto(f, c, r);
}

// The single way out of an edit. terminando_ blocks a second entry, since the steps below move the
// cursor, insert rows and show messages, any of which could ask to close the edit again.
void LineasDocumento::termina_edicion(Cierre como, int fila_destino, int columna_destino) {
    if (!editor_.visible || terminando_) return;
    terminando_ = true;
    // Copied because the follow-up may change editor_; loading an article, for one, can replace
    // its text with the article's own code.
    const int f = editor_.fila, c = editor_.columna;
    const QString texto = editor_.texto;
    oculta_editor();
    if (fila_ != f || columna_ != c) fija_cursor(f, c);
    // Follow-ups set this when they choose the next cell themselves; Enter then does not advance
    // on top of their choice.
    cursor_colocado_ = false;
    // Enter on a description spreads a long text over several lines. The other ways of closing,
    // except Esc, put the whole text in the one cell.
    if (como == Cierre::Intro && rol(c) == col::Descripcion) reparte_texto(texto);
    else if (como != Cierre::Escape) escribe_editor(f, c, false);
    // Esc drops the edit whole: the cell keeps its text and nothing follows from it.
    if (como != Cierre::Escape) seguimiento(f, c, texto);
    switch (como) {
    case Cierre::Intro:
        // Advances from fila_, which the follow-up may have changed, and not from the row where
        // the edit began.
        if (!cursor_colocado_) avanza(fila_, c);
        cierre_con_intro_ = false;
        emit foco_rejilla();
        break;
    case Cierre::Arriba:
        if (fila_ > 1) fija_cursor(fila_ - 1, columna_);
        emit foco_rejilla();
        break;
    case Cierre::Abajo:
        if (fila_ < modelo_.filas() - 1) fija_cursor(fila_ + 1, columna_);
        emit foco_rejilla();
        break;
    case Cierre::Escape:
        emit foco_rejilla();
        break;
    case Cierre::Movimiento:
        // An explicit target wins over a cell chosen by the follow-up, so cursor_colocado_ is not
        // consulted here.
        fija_cursor(fila_destino, columna_destino);
        break;
    case Cierre::Foco:
        break;
    }
    terminando_ = false;
}

// Runs after the cell has been written. The work's column goes first, by its plain index; columns
// without a standard role are handed to the host, and the rest are treated by role.
void LineasDocumento::seguimiento(int f, int c, const QString& texto) {
    if (host_.es_compra() && c == col_compras::Obra) {
        // The work's name beside its code; a work that is not there has none.
        paso([&] {
            modelo_.fija_texto(f, col_compras::NombreObra,
                               texto.trimmed().isEmpty()
                                   ? QString()
                                   : descripcion_codigo(QStringLiteral("Obras"), a_largo(texto), QStringLiteral("Nombre")));
        });
        return;
    }
    if (rol(c) < 0) {
        // A true answer is taken to mean that the host has already placed the cursor.
        if (host_.sale_de_celda(f, c, texto)) cursor_colocado_ = true;
        return;
    }
    switch (rol(c)) {
    case col::Articulo: {
        // With UsarRefProveedor on, the typed text passes through referencia_articulo first.
        // Totals are worked out only when an article was really loaded.
        QString codigo = texto;
        if (ajuste_si(QStringLiteral("UsarRefProveedor"))) codigo = referencia_articulo(codigo);
        editor_.texto = codigo;
        if (carga_articulo(codigo)) calcula_totales();
        break;
    }
    // The cell already holds the text as typed. A readable date is rewritten in the standard
    // format; one that cannot be read is wiped and the cursor stays on the cell so it can be typed
    // again. An empty date is accepted.
    case col::Caducidad: {
        if (texto.isEmpty()) break;
        QDate d;
        bool valida = true;
        try {
            d = a_fecha(texto);
        } catch (...) {
            valida = false;
        }
        if (!valida) {
            MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion,
                   host_.titulo_ventana());
            fija_cursor(f, celda(col::Caducidad));
            modelo_.fija_texto(f, celda(col::Caducidad), QString());
            cursor_colocado_ = true;
            emit foco_rejilla();
        } else {
            modelo_.fija_texto(f, celda(col::Caducidad), formatea(d));
        }
        break;
    }
    case col::Cantidad:
        // The stock check or the purchase minimum must run before the totals, since either can
        // raise the quantity just typed. The stock check takes precedence if the profile asks for
        // both.
        if (perfil_.comprueba_stock) busca_stock(texto);
        else if (perfil_.minimo_compra != PerfilLineas::MinimoCompra::Ninguno) minimo_compra(f, texto);
        calcula_totales();
        break;
    case col::Precio:
    case col::Residuo:
    case col::Descuento:
    case col::IVA:
    case col::RE:
    case col::PVP:
        calcula_totales();
        break;
    default:
        break;
    }
}

int LineasDocumento::columna_tras_articulo() const {
    // The plain order is lot, serial number, quantity, stopping at the first one the program asks
    // for. A profile that advances by columns takes the next usable column after the description
    // instead.
    if (perfil_.avance_por_columnas) return siguiente_columna(celda(col::Descripcion));
    if (estado().PedirLote) return col::Lote;
    if (estado().PedirNumeroSerie) return col::Serie;
    return col::Cantidad;
}

bool LineasDocumento::en_uso(int c) const {
    switch (def_columna(c).uso) {
        case ColumnaLineas::Uso::Lotes: return estado().PedirLote;
        case ColumnaLineas::Uso::Series: return estado().PedirNumeroSerie;
        case ColumnaLineas::Uso::Residuos: return residuos_;
        case ColumnaLineas::Uso::Nunca: return false;
        case ColumnaLineas::Uso::Siempre: break;
    }
    return true;
}

int LineasDocumento::siguiente_columna(int c) const {
    // Passes over columns not in use, the cost and the pass-through ones. From column 4, with 5
    // not in use and 6 the cost, it gives 7.
    int s = c + 1;
    while (s < modelo_.columnas() &&
           (!en_uso(s) || rol(s) == col::Coste || def_columna(s).edicion == ColumnaLineas::Edicion::Paso))
        ++s;
    // After the last column the cursor stays.
    return s < modelo_.columnas() ? s : c;
}

const ColumnaLineas& LineasDocumento::def_columna(int c) const {
    // Callers may ask for any column: one outside the profile gets this default definition. It is
    // static because a reference to it is returned.
    static const ColumnaLineas ninguna;
    return c >= 0 && c < static_cast<int>(perfil_.columnas.size()) ? perfil_.columnas[static_cast<std::size_t>(c)]
                                                                    : ninguna;
}

void LineasDocumento::avanza(int f, int c) {
    // A profile that advances by columns takes its whole order from siguiente_columna, and the
    // fixed jumps below do not apply.
    if (perfil_.avance_por_columnas) {
        fija_cursor(f, siguiente_columna(c));
        return;
    }
    // The next column by default, with exceptions: the description goes to the lot, serial number
    // or quantity, the expiry skips the serial number when it is not asked for, the price goes to
    // the levy if used and otherwise to the discount, and the PVP stays where it is.
    int siguiente = c + 1;
    if (c == col::Descripcion) siguiente = columna_tras_articulo();
    else if (c == col::Caducidad) siguiente = estado().PedirNumeroSerie ? col::Serie : col::Cantidad;
    else if (c == col::Precio) siguiente = residuos_ ? col::Residuo : col::Descuento;
    else if (c == col::PVP) siguiente = col::PVP;
    // Cells the window lacks are passed over; after the last column the cursor stays.
    const auto nunca = [&](int x) {
        return x < static_cast<int>(perfil_.columnas.size()) &&
               perfil_.columnas[static_cast<std::size_t>(x)].uso == ColumnaLineas::Uso::Nunca;
    };
    while (nunca(siguiente)) ++siguiente;
    if (siguiente >= modelo_.columnas()) siguiente = c;
    fija_cursor(f, siguiente);
}

void LineasDocumento::reparte_texto(const QString& texto) {
    const int origen = fila_;
    const int c = celda(col::Descripcion);
    const QStringList trozos = lineas::trozos_descripcion(texto, perfil_.largo_descripcion);
    for (qsizetype i = 0; i < trozos.size(); ++i) {
        if (i > 0) {
            nuevo_articulo();
            // nuevo_articulo leaves the cursor on the first column, so it is moved back to the
            // description.
            fija_cursor(fila_, c);
        }
        modelo_.fija_texto(fila_, c, trozos.at(i));
    }
    fija_cursor(origen, columna_);
}

void LineasDocumento::divide_descripcion(const QString& texto) {
    reparte_texto(texto);
}

void LineasDocumento::busqueda_columna() {
    const int c = columna_;
    if (rol(c) == col::Articulo) {
        host_.omitir_serie();
        const EleccionLineas e = host_.busca_articulos(perfil_.solo_articulos);
        if (!e.eleccion) return;
        // Without a list of keys the single result goes into the editor, and so does a lone key
        // where the profile wants it confirmed. Otherwise the keys are loaded straight into the
        // grid, one line each.
        if (e.claves.isEmpty() || (perfil_.una_clave_al_editor && e.claves.size() == 1)) {
            editor_.texto = e.claves.isEmpty() ? e.resultado1 : e.claves.first();
            editor_.posicion = static_cast<int>(editor_.texto.size());
            editor_.visible = true;
            emit editor_abierto();
            return;
        }
        const bool antes = cierre_con_intro_;
        cierre_con_intro_ = true;
        // Hidden without writing. Were it left open, nuevo_articulo would close it as a real edit
        // and run the follow-up on the old text.
        oculta_editor();
        const bool repintaba = modelo_.repintado();
        modelo_.fija_repintado(false);
        for (int i = 0; i < e.claves.size(); ++i) {
            if (i > 0) nuevo_articulo();
            // Set again on each turn, because nuevo_articulo clears it and carga_articulo refuses
            // a code without it.
            cierre_con_intro_ = true;
            fija_cursor(fila_, c);
            modelo_.fija_texto(fila_, c, e.claves.at(i));
            editor_.texto = e.claves.at(i);
            carga_articulo(e.claves.at(i));
        }
        cierre_con_intro_ = antes;
        // One pass after the last article serves all the new lines, so the totals are not
        // recalculated for each of them.
        calcula_totales();
        modelo_.fija_repintado(repintaba);
        emit foco_rejilla();
        return;
    }
    const bool obra = host_.es_compra() && c == col_compras::Obra;
    if (obra || !def_columna(c).tabla_busqueda.isEmpty()) {
        // The works, or the own cell's table: the code chosen goes into the editor to be confirmed.
        const EleccionLineas e = host_.busca_en_tabla(obra ? QStringLiteral("Obras") : def_columna(c).tabla_busqueda,
                                                      QStringLiteral("Codigo"), QStringLiteral("Nombre"));
        if (!e.eleccion) return;
        editor_.fila = fila_;
        editor_.columna = c;
        editor_.texto = e.resultado1;
        editor_.posicion = static_cast<int>(e.resultado1.size());
        editor_.visible = true;
        emit editor_abierto();
        return;
    }
    QString modelo;
    const int r = rol(c);
    switch (r) {
    case col::Lote:
    case col::Caducidad:
        modelo = QStringLiteral("3");
        break;
    case col::Serie:
        modelo = QStringLiteral("4");
        break;
    case col::Precio:
        modelo = QStringLiteral("1");
        break;
    case col::Descuento:
        // A purchase line picks from the discount table in the supplier's group.
        modelo = host_.es_compra() ? QStringLiteral("2") : QStringLiteral("5");
        break;
    default:
        return;
    }
    const QString articulo = modelo_.texto(fila_, celda(col::Articulo));
    const qint32 cliente = a_largo(host_.campo_cabecera(cabecera::Cliente));
    const EleccionLineas e = host_.elige_tarifa_descuento(modelo, articulo, cliente);
    if (!e.eleccion) return;
    QString texto;
    // Lot and expiry are chosen as a pair. The one not searched from is written to its cell at
    // once, while the other goes into the editor and still has to be confirmed. Price and discount
    // use the second result.
    if (r == col::Lote) {
        modelo_.fija_texto(fila_, celda(col::Caducidad), e.resultado2);
        texto = e.resultado1;
    } else if (r == col::Caducidad) {
        modelo_.fija_texto(fila_, celda(col::Lote), e.resultado1);
        texto = e.resultado2;
    } else if (r == col::Serie) {
        texto = e.resultado1;
    } else {
        texto = e.resultado2;
    }
    editor_.fila = fila_;
    editor_.columna = c;
    editor_.texto = texto;
    editor_.posicion = static_cast<int>(texto.size());
    editor_.visible = true;
    emit editor_abierto();
}

void LineasDocumento::pide_cajas() {
    // Turns boxes into units through the article's units per box and asks again until the answer
    // is valid or the question is cancelled. With 12 units per box, 2.5 boxes give a quantity of
    // 30.
    const QString unidades =
        descripcion_codigo(QStringLiteral("Articulos"), modelo_.texto(fila_, celda(col::Articulo)),
                           QStringLiteral("Unidades Bulto"));
    fija_cursor(fila_, celda(col::Cantidad));
    const QString pregunta =
        QStringLiteral("Introduzca el número de cajas (1 caja = ") + unidades + QStringLiteral(" unidades): ");
    for (;;) {
        const auto r = mensajes().pide_texto(pregunta, host_.titulo_ventana(), QStringLiteral("1"), false);
        if (!r || r->isEmpty()) {
            emit foco_rejilla();
            return;
        }
        if (!es_numero(*r)) {
            MsgBox(QStringLiteral("Solo se permiten valores numéricos"), Botones::Aceptar,
                   Icono::Informacion, host_.titulo_ventana());
            continue;
        }
        // This variant accepts only more than 0 boxes; the one below also takes zero and negative
        // numbers.
        if (perfil_.cajas_con_decimales) {
            const double cajas = a_doble(*r);
            if (cajas <= 0) {
                MsgBox(QStringLiteral("El número de cajas debe ser mayor que 0."), Botones::Aceptar,
                       Icono::Informacion, host_.titulo_ventana());
                continue;
            }
            modelo_.fija_texto(fila_, celda(col::Cantidad),
                               formatea(a_doble(unidades) * cajas, formato::Cantidades));
            // The quantity is left open in the editor, not finished: closing that edit is what
            // runs the stock or minimum check and the totals.
            abre_con_limite(32);
            return;
        }
        // Boxes and units per box keep their decimals (half a box is half its units).
        const double cantidad = a_doble(unidades) * a_doble(*r);
        // Must come before the conversion to qint32 below, which holds up to 2147483647. With 12
        // units per box, 200000000 boxes would make 2400000000 units and the question is asked
        // again.
        if (std::abs(cantidad) > std::numeric_limits<qint32>::max()) {
            MsgBox(QStringLiteral("El número de unidades es demasiado grande."), Botones::Aceptar,
                   Icono::Informacion, host_.titulo_ventana());
            continue;
        }
        // Half a box of 12 gives 6 and is formatted as an integer; half a box of 5 gives 2.5 and
        // keeps its decimals.
        const bool entera = cantidad == std::trunc(cantidad);
        modelo_.fija_texto(fila_, celda(col::Cantidad),
                           entera ? formatea(static_cast<qint32>(cantidad), formato::Cantidades)
                                  : formatea(cantidad, formato::Cantidades));
        abre_con_limite(32);
        return;
    }
}

void LineasDocumento::pide_importe() {
    for (;;) {
        const auto r = mensajes().pide_texto(QStringLiteral("Introduzca el importe: "),
                                             host_.titulo_ventana(),
                                             modelo_.texto(fila_, celda(col::Importe)), false);
        if (!r || r->isEmpty()) break;
        if (!es_numero(*r)) {
            MsgBox(QStringLiteral("Solo se permiten valores numéricos"), Botones::Aceptar,
                   Icono::Informacion, host_.titulo_ventana());
            continue;
        }
        // The typed amount is not stored. It is divided by the quantity to give a new price, so
        // 100 on a quantity of 4 sets the price to 25, and the totals are then recalculated. A
        // quantity of 0 leaves the line unchanged, as there is nothing to divide by.
        const double q = a_simple(modelo_.texto(fila_, celda(col::Cantidad)));
        if (q != 0) {
            const double precio = a_simple(*r) / q;
            modelo_.fija_texto(fila_, celda(col::Precio), formatea(precio, moneda()));
            calcula_totales();
        }
        fija_cursor(fila_, celda(col::Importe));
        break;
    }
    emit foco_rejilla();
}

// ---------------------------------------------------------------------------------------------
// Line commands

void LineasDocumento::nuevo_articulo() {
    // The pending edit is written first, while its row number is still right; inserting a row
    // would shift the lines below. During a closing already under way this is skipped.
    if (editor_.visible && !terminando_) termina_edicion(Cierre::Foco);
    // The former state is put back at the end instead of simply turning painting on, so a caller
    // that had stopped it, as the article search does, keeps it stopped.
    const bool repintaba = modelo_.repintado();
    modelo_.fija_repintado(false);
    int nueva = fila_ + 1;
    if (perfil_.nueva_desde_primera_al_final && fila_ == 1) nueva = modelo_.filas();
    modelo_.inserta_fila(nueva);
    // A new line starts on its first cell.
    fija_cursor(nueva, 0);
    cierre_con_intro_ = false;
    modelo_.fija_repintado(repintaba);
    emit foco_rejilla();
}

void LineasDocumento::eliminar_articulo(int f) {
    // The text being edited is written before any row goes, so that it cannot land on the line
    // that moves up.
    if (editor_.visible && !terminando_) termina_edicion(Cierre::Foco);
    const bool repintaba = modelo_.repintado();
    modelo_.fija_repintado(false);
    // A row outside the lines is ignored and the current one is deleted instead.
    if (f > 0 && f < modelo_.filas()) fila_ = f;
    const int r = fila_;
    modelo_.elimina_fila(r);
    // The same index now holds the line that followed. If the last line was deleted, the cursor
    // goes to the new last one.
    fija_cursor(std::min(r, modelo_.filas() - 1), 0);
    modelo_.fija_repintado(repintaba);
    emit foco_rejilla();
}

void LineasDocumento::calcula_total_partida() {
    const bool repintaba = modelo_.repintado();
    modelo_.fija_repintado(false);
    // Empties the current row, so the caller must stand on a line that can be lost. The subtotal
    // text goes in before calcula_totales runs, which receives this row as the current one.
    modelo_.vacia_fila(fila_);
    modelo_.fija_texto(fila_, celda(col::Descripcion), texto_total_partida());
    calcula_totales();
    fija_cursor(fila_, celda(col::Articulo));
    modelo_.fija_repintado(repintaba);
    emit foco_rejilla();
}

// nuevo_articulo does not mark the document as modified itself; the command handlers do it once
// the change is made.
void LineasDocumento::btnArtNuevo_Click() {
    nuevo_articulo();
    host_.marca_modificado();
}

void LineasDocumento::btnArtEliminar_Click() {
    // Closing the edit first means that the serial number read below is the one the cell ends up
    // with.
    if (editor_.visible) termina_edicion(Cierre::Foco);
    // The serial number is released by the save, in its transaction: a cancelled change must
    // not offer a sold serial number again.
    const QString serie = modelo_.texto(fila_, celda(col::Serie));
    // Article and serial number are noted together before the row disappears. limpia empties this
    // list.
    if (!serie.isEmpty()) liberadas_.emplace_back(modelo_.texto(fila_, celda(col::Articulo)), serie);
    eliminar_articulo(fila_);
    host_.marca_modificado();
}

void LineasDocumento::btnArtPartida_Click() {
    // A fresh line is inserted first, because calcula_total_partida empties the row it stands on.
    nuevo_articulo();
    calcula_total_partida();
    host_.marca_modificado();
}

void LineasDocumento::btnArtBuscar_Click() {
    if (!busqueda_habilitada() || editor_.visible) return;
    // The search key is sent to an open editor, which already knows its row and column. On a row
    // with a mark the editor does not open, so tecla_editor returns at once and no search starts.
    abre_con_limite(32);
    tecla_editor(Qt::Key_F4);
}

// ---------------------------------------------------------------------------------------------
// Article entry

bool LineasDocumento::carga_articulo(const QString& codigo_tecleado) {
    const bool repintaba = modelo_.repintado();
    modelo_.fija_repintado(false);
    // Restores the painting state on whichever return is taken, and also if something throws.
    struct Repinta {
        ModeloLineas& m;
        bool si;
        ~Repinta() { m.fija_repintado(si); }
    } repinta{modelo_, repintaba};

    // The loop runs again only after a missing article has been created, to look it up like any
    // other. Every other failure returns false, which tells the caller that there is nothing to
    // total.
    QString codigo = codigo_tecleado;
    std::unique_ptr<Recordset> art;
    for (;;) {
        // An empty code, or an edit not closed with Enter, loads nothing and clears lot, expiry
        // and serial number. cursor_colocado_ stays unset, so Enter on an empty code still
        // advances to the next column.
        if (codigo.isEmpty() || !cierre_con_intro_) {
            for (int c : {col::Lote, col::Caducidad, col::Serie}) modelo_.fija_texto(fila_, celda(c), QString());
            fija_cursor(fila_, celda(col::Articulo));
            return false;
        }
        // A line is priced only with this party's terms.
        if (!host_.condiciones_leidas()) {
            fija_cursor(fila_, celda(col::Articulo));
            return false;
        }
        try {
            const QString tecleado = codigo;
            art = articulo_de_codigo(codigo);
            // A bar code: the line keeps the article's own code.
            if (art && codigo != tecleado) {
                editor_.texto = codigo;
                modelo_.fija_texto(fila_, celda(col::Articulo), codigo);
            }
        } catch (...) {
            // A lookup that throws is handled just like a code that does not exist.
            art.reset();
        }
        if (art) break;

        // Clears what the previous article left on the row, so that its prices and taxes do not
        // remain under another code.
        for (int c : {col::Descripcion, col::Coste, col::Lote, col::Caducidad, col::Serie, col::Precio,
                      col::Descuento, col::Importe, col::IVA, col::RE})
            modelo_.fija_texto(fila_, celda(c), QString());
        articulo_ = Articulo{};
        modelo_.fija_texto(fila_, celda(col::Articulo), QString());
        QApplication::beep();
        const QString tecleado = codigo;
        bool creado = false;
        if (!perfil_.alta_desde_linea) {
            // Only the quantity and the work keep their text; the code is given up.
            modelo_.fija_texto(fila_, celda(col::Importe), QString());
            MsgBox(QStringLiteral("Este Artículo no existe."), Botones::Aceptar, Icono::Informacion,
                   host_.titulo_ventana());
            editor_.texto.clear();
            fija_cursor(fila_, celda(col::Articulo));
            cursor_colocado_ = true;
            emit foco_rejilla();
            return false;
        }
        if (!tecleado.isEmpty() &&
            MsgBox(QStringLiteral("El artículo con referencia ") + tecleado +
                       QStringLiteral(" no existe.") + QLatin1Char('\n') +
                       QStringLiteral("¿Desea darlo de alta?"),
                   Botones::SiNo, Icono::Pregunta, QStringLiteral("Artículos")) == Respuesta::Si)
            creado = host_.alta_articulo(tecleado);
        if (creado) {
            host_.alta_desde_linea();
            editor_.texto = tecleado;
            modelo_.fija_texto(fila_, celda(col::Articulo), tecleado);
            continue;
        }
        // Without a new article the typed code stays on the line and the cursor goes to the
        // description, to be filled in by hand.
        modelo_.fija_texto(fila_, celda(col::Articulo), tecleado);
        fija_cursor(fila_, celda(col::Descripcion));
        cursor_colocado_ = true;
        emit foco_rejilla();
        return false;
    }

    const Recordset& a = *art;
    // The row is remembered because spreading the notes or adding component lines inserts rows and
    // moves the cursor.
    const int fila_articulo = fila_;
    articulo_.minimo_vender = lineas::numero(a, QStringLiteral("Minimo Vender"));
    // The stored field says "do not warn", hence the negation; busca_stock reads it the same way.
    articulo_.avisar_stock = !lineas::si_no(a, QStringLiteral("No Avisar Stock"));
    articulo_.stock = lineas::numero(a, QStringLiteral("Stock"));
    articulo_.stock_minimo = lineas::numero(a, QStringLiteral("Stock Minimo"));
    const QString descripcion = lineas::texto(a, QStringLiteral("Descripcion"));

    // The article's notes, if it asks for them, replace its description and may spread over
    // several lines. Each part of the fill is a step of its own, so one failure leaves the others
    // running.
    paso([&] {
        if (lineas::si_no(a, QStringLiteral("Incluir Observaciones")))
            reparte_texto(lineas::texto(a, QStringLiteral("Observaciones")));
        else
            modelo_.fija_texto(fila_, celda(col::Descripcion), descripcion);
    });
    paso([&] {
        // The cost is the average purchase price unless the profile asks for the last one, which
        // chkUsasPd1 turns into the price of supplier 1. It is formatted in the main currency, not
        // in the document's.
        QString campo = QStringLiteral("Precio Medio Compra");
        if (perfil_.origen_coste == PerfilLineas::OrigenCoste::UltimoPrecioCompra)
            campo = ajuste_si(QStringLiteral("chkUsasPd1")) ? QStringLiteral("Precio Compra Proveedor 1")
                                                            : QStringLiteral("Ultimo Precio Compra");
        modelo_.fija_texto(fila_, celda(col::Coste),
                           formatea(lineas::numero(a, campo), estado().MonedaPrincipal));
    });
    if (estado().PedirLote)
        paso([&] {
            // Sorting by expiry makes the first record the lot with the earliest date, and that
            // one is proposed. With no lots, both cells keep their contents.
            auto lotes = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT [Lote], [Caducidad] FROM [Articulos por Lotes] "
                               "WHERE [Articulo] = ? ORDER BY [Caducidad]"),
                TipoRecordset::Dinamico, {codigo});
            if (!lotes->Eof()) {
                modelo_.fija_texto(fila_, celda(col::Lote), formatea(lotes->valor(0)));
                modelo_.fija_texto(fila_, celda(col::Caducidad), formatea(lotes->valor(1)));
            }
        });
    // A purchase line takes the supplier's terms and prices instead of the client's.
    std::optional<ArticuloCompra> compra;
    // If this step fails, compra stays empty and the row is filled below from the article and the
    // client's terms.
    if (host_.es_compra())
        paso([&] { compra = carga_articulo_compra(codigo, host_.condiciones_proveedor(), moneda()); });
    // An article with a minimum sale of 6 starts at 6, one without a minimum at 1, and any article
    // at 0 while quantity warnings are on. On a purchase the supplier's figure is written instead.
    const double cantidad = avisos_cantidad_ ? 0
                            : articulo_.minimo_vender != 0 ? articulo_.minimo_vender
                                                           : 1.0;
    modelo_.fija_texto(fila_, celda(col::Cantidad), compra ? compra->cantidad : formatea(cantidad, formato::Cantidades));
    if (perfil_.comprueba_stock && articulo_.avisar_stock) {
        // Compares what would be left with the minimum stock: from 10 units with a minimum of 5,
        // taking 6 leaves 4 and warns, taking 5 does not. Comparing as float ignores tiny
        // differences between doubles. The message only informs; the line is still filled.
        const double resto = articulo_.stock - a_doble(modelo_.texto(fila_, celda(col::Cantidad)));
        if (static_cast<float>(resto) < static_cast<float>(articulo_.stock_minimo)) {
            MsgBox(QStringLiteral("Stock inferior al mínimo."), Botones::Aceptar, Icono::Informacion,
                   QStringLiteral("Artículo ") + codigo + QStringLiteral(" - ") + descripcion);
            emit foco_rejilla();
        }
        if (perfil_.aviso_compuesto && lineas::si_no(a, QStringLiteral("Compuesto")))
            paso([&] { AvisoStockCompuesto(codigo, static_cast<double>(static_cast<qint32>(cantidad))); });
    }
    CondicionesCliente condiciones;
    condiciones.tarifa = host_.tarifa_cliente();
    condiciones.tabla_descuento = host_.tabla_descuento_cliente();
    condiciones.impuestos = host_.impuestos_cliente();
    condiciones.cliente = host_.campo_cabecera(cabecera::Cliente);
    QDate fecha;
    // An unreadable date in the header becomes an invalid QDate, so the line still goes on to be
    // priced.
    try {
        fecha = a_fecha(host_.campo_cabecera(cabecera::Fecha));
    } catch (...) {
        fecha = QDate();
    }
    paso([&] {
        modelo_.fija_texto(fila_, celda(col::Precio),
                           compra ? compra->precio : precio_linea(a, cantidad, condiciones, fecha, moneda()));
    });
    paso([&] {
        modelo_.fija_texto(fila_, celda(col::Residuo),
                           residuos_ ? lineas::texto_plano(lineas::numero(
                                           a, QStringLiteral("Precio Compra Proveedor 3")))
                                     : QStringLiteral("0"));
    });
    paso([&] {
        QString d;
        if (perfil_.descuento_tarifa_cliente) {
            // With this profile option the discount comes from the cell where the client's table
            // and tariff meet. If either is 0 there is no such cell and the discount is zero.
            const qint32 t = tarifa_de_cliente(condiciones.cliente);
            d = t != 0 && condiciones.tabla_descuento != 0 ? celda_descuentos(condiciones.tabla_descuento, t)
                                                            : formatea(0.0, formato::Descuento);
        } else {
            d = compra ? compra->descuento : descuento_linea(a, condiciones);
        }
        modelo_.fija_texto(fila_, celda(col::Descuento), d);
    });
    TiposLinea tipos;
    paso([&] {
        // The field is looked for before it is read, so a recordset without it yields a null value
        // and not an error.
        const QVariant tipo = a.posicion_campo(QStringLiteral("Tipo Impuesto")) >= 0
                                  ? a.valor(QStringLiteral("Tipo Impuesto"))
                                  : QVariant();
        tipos = compra ? TiposLinea{compra->iva, compra->re} : tipos_linea(tipo, condiciones.impuestos, perfil_.iva_promotor);
        modelo_.fija_texto(fila_, celda(col::IVA), tipos.iva);
        modelo_.fija_texto(fila_, celda(col::RE), tipos.re);
    });
    // Checked against the other rows after the cells are filled. If the document cannot take the
    // rate, the article's whole row is emptied and the cursor returns to its code.
    if (sexto_tipo(fila_articulo, tipos.iva)) {
        modelo_.vacia_fila(fila_articulo);
        fija_cursor(fila_articulo, celda(col::Articulo));
        cursor_colocado_ = true;
        emit foco_rejilla();
        return false;
    }
    // Setting the flag with the position keeps termina_edicion from advancing once more from the
    // article column.
    fija_cursor(fila_articulo, columna_tras_articulo());
    cursor_colocado_ = true;

    if (perfil_.detalle_compuesto && lineas::si_no(a, QStringLiteral("Detalle")))
        paso([&] {
            // Components show their own prices only when the article is priced by component;
            // otherwise they show 0, so that the main line alone carries the price.
            const bool por_articulo = lineas::si_no(a, QStringLiteral("PrecioPorArticulo"));
            auto comp = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT * FROM [Articulos Compuestos] WHERE [Articulo] = ? "
                               "ORDER BY [Linea]"),
                TipoRecordset::Dinamico, {codigo});
            bool alguno = false;
            for (; !comp->Eof(); comp->MoveNext()) {
                alguno = true;
                // Each component goes on a new row below the previous one and takes the taxes of
                // the main line. Its cells are filled directly, without carga_articulo, so a
                // component is not itself unfolded.
                nuevo_articulo();
                const Recordset& r = *comp;
                modelo_.fija_texto(fila_, celda(col::Articulo), lineas::texto(r, QStringLiteral("Referencia")));
                modelo_.fija_texto(fila_, celda(col::Descripcion), lineas::texto(r, QStringLiteral("Descripcion")));
                modelo_.fija_texto(fila_, celda(col::Cantidad), formatea(lineas::numero(r, QStringLiteral("Cantidad"))));
                modelo_.fija_texto(fila_, celda(col::Descuento), formatea(lineas::numero(r, QStringLiteral("Descuento"))));
                modelo_.fija_texto(fila_, celda(col::Residuo), QStringLiteral("0"));
                modelo_.fija_texto(fila_, celda(col::Precio),
                                   por_articulo ? formatea(lineas::numero(r, QStringLiteral("Precio")))
                                                : QStringLiteral("0"));
                modelo_.fija_texto(fila_, celda(col::IVA), tipos.iva);
                modelo_.fija_texto(fila_, celda(col::RE), tipos.re);
            }
            if (alguno)
                fija_cursor(fila_, perfil_.detalle_vuelve_a_descripcion ? celda(col::Descripcion)
                                                                        : celda(col::Articulo));
        });
    return true;
}

// Raises a purchase quantity to the article's minimum. With a minimum of 10, a typed 4 becomes 10
// and a 12 stays; a -2 stays only under SoloPositivas and otherwise also becomes 10. A minimum of
// 0 means none.
void LineasDocumento::minimo_compra(int f, const QString& texto_cantidad) {
    const QString codigo = modelo_.texto(f, celda(col::Articulo));
    if (codigo.isEmpty()) return;
    double minimo = 0;
    try {
        auto a = busca_clave(base_datos_empresa(), QStringLiteral("Articulos"), codigo);
        if (a && !a->NoMatch()) minimo = lineas::numero(*a, QStringLiteral("Minimo Comprar"));
    } catch (const std::exception&) {
        // An article that cannot be read leaves the quantity as typed.
        return;
    }
    const double q = a_simple(texto_cantidad);
    if (minimo == 0 || q >= minimo) return;
    // A return (a quantity of 0 or less) stays as typed where the profile says so.
    if (perfil_.minimo_compra == PerfilLineas::MinimoCompra::SoloPositivas && q <= 0) return;
    modelo_.fija_texto(f, celda(col::Cantidad), formatea(minimo, formato::Cantidades));
}

void LineasDocumento::busca_stock(const QString& texto_cantidad) {
    // Reads the article again, so the stock figures are current and not those of the moment it was
    // loaded. Besides warning, it may change the quantity and the price of the line.
    double q = a_simple(texto_cantidad);
    fija_cursor(fila_, celda(col::Articulo));
    const QString codigo = modelo_.texto(fila_, celda(col::Articulo));
    if (!codigo.isEmpty()) {
        std::unique_ptr<Recordset> a;
        try {
            a = busca_clave(base_datos_empresa(), QStringLiteral("Articulos"), codigo);
        } catch (...) {
            a.reset();
        }
        if (!a || a->NoMatch()) {
            // A missing or unreadable article resets the cached figures, so those of another line
            // do not linger.
            articulo_ = Articulo{};
        } else {
            articulo_.minimo_vender = lineas::numero(*a, QStringLiteral("Minimo Vender"));
            articulo_.avisar_stock = !lineas::si_no(*a, QStringLiteral("No Avisar Stock"));
            articulo_.stock = lineas::numero(*a, QStringLiteral("Stock"));
            articulo_.stock_minimo = lineas::numero(*a, QStringLiteral("Stock Minimo"));
            // q itself is raised along with the cell, because the offer and the stock check below
            // must work with the final quantity.
            if (articulo_.minimo_vender != 0 && q < articulo_.minimo_vender) {
                q = articulo_.minimo_vender;
                modelo_.fija_texto(fila_, celda(col::Cantidad), formatea(q, formato::Cantidades));
            }
            paso([&] {
                QDate fecha;
                try {
                    fecha = a_fecha(host_.campo_cabecera(cabecera::Fecha));
                } catch (...) {
                    fecha = QDate();
                }
                const qint32 oferta = static_cast<qint32>(lineas::numero(*a, QStringLiteral("Oferta")));
                // This return leaves only the offer step; the stock check after it still runs.
                if (!oferta_valida(oferta, fecha)) return;
                auto o = busca_clave(base_datos_empresa(), QStringLiteral("Ofertas"), oferta);
                const double c1 = lineas::numero(*o, QStringLiteral("Cantidad 1"));
                const double c2 = lineas::numero(*o, QStringLiteral("Cantidad 2"));
                // An offer gives Cantidad 1 units for the price of Cantidad 2. With 3 for 2 and a
                // tariff price of 12, each unit costs 12 * 2 / 3 = 8 once at least 3 are ordered.
                // Testing c1 for zero also protects the division.
                if (c1 != 0 && c2 != 0 && q >= c1)
                    modelo_.fija_texto(fila_, celda(col::Precio),
                                       formatea(precio_tarifa(*a, host_.tarifa_cliente()) * c2 / c1, moneda()));
            });
            if (articulo_.avisar_stock) {
                // The quantity is formatted and read back so that the check uses the same rounding
                // as the cell shows.
                const double resto = articulo_.stock - a_doble(formatea(q, formato::Cantidades));
                if (static_cast<float>(resto) < static_cast<float>(articulo_.stock_minimo)) {
                    MsgBox(QStringLiteral("Stock inferior al mínimo."), Botones::Aceptar,
                           Icono::Informacion,
                           QStringLiteral("Artículo ") + codigo + QStringLiteral(" - ") +
                               lineas::texto(*a, QStringLiteral("Descripcion")));
                    emit foco_rejilla();
                }
                if (perfil_.aviso_compuesto && lineas::si_no(*a, QStringLiteral("Compuesto")))
                    paso([&] { AvisoStockCompuesto(codigo, static_cast<double>(static_cast<qint32>(q))); });
            }
        }
    }
    // The cursor ends on the price in every case, even with no article on the line, and the flag
    // keeps Enter from advancing further.
    fija_cursor(fila_, celda(col::Precio));
    cursor_colocado_ = true;
}

void LineasDocumento::articulo_descuento() {
    // Adds a line below for the article named in the current one's "Articulo Descuento" field. If
    // there is none, or it cannot be read, nothing is added and the cursor is put back.
    const int columna = columna_;
    const QString codigo = modelo_.texto(fila_, celda(col::Articulo));
    QString descuento;
    if (!codigo.isEmpty())
        paso([&] {
            descuento = descripcion_codigo(QStringLiteral("Articulos"), codigo,
                                           QStringLiteral("Articulo Descuento"));
        });
    if (descuento.isEmpty()) {
        fija_cursor(fila_, columna);
        return;
    }
    nuevo_articulo();
    // Kept because loading may insert further rows and move the cursor away from the new line.
    const int nueva = fila_;
    const bool antes = cierre_con_intro_;
    // Loading needs this flag as if the code had been closed with Enter; the earlier value is
    // restored afterwards.
    cierre_con_intro_ = true;
    oculta_editor();
    modelo_.fija_texto(nueva, celda(col::Articulo), descuento);
    editor_.texto = descuento;
    paso([&] { carga_articulo(descuento); });
    cierre_con_intro_ = antes;
    // Price and cost are zeroed after the load, which would otherwise fill them in again, and
    // before the totals are worked out.
    const QString cero = formatea(0.0, estado().MonedaPrincipal);
    modelo_.fija_texto(nueva, celda(col::Precio), cero);
    modelo_.fija_texto(nueva, celda(col::Coste), cero);
    fija_cursor(nueva, celda(col::Cantidad));
    calcula_totales();
}

// ---------------------------------------------------------------------------------------------
// Totals

void LineasDocumento::calcula_totales() {
    // Gathers the header fields and settings as they stand now, so a change in any of them shows
    // at the next call without being announced.
    EntradaTotales e;
    e.fila = fila_;
    e.columna = columna_;
    e.mostrando = host_.mostrando();
    e.avisos_cantidad = avisos_cantidad_;
    e.moneda = moneda();
    e.comision = host_.campo_cabecera(cabecera::Comision);
    e.descuento_pp = host_.campo_cabecera(cabecera::DescuentoPP);
    e.gastos = host_.campo_cabecera(cabecera::Gastos);
    e.portes = host_.campo_cabecera(cabecera::Portes);
    e.retencion = host_.campo_cabecera(cabecera::Retencion);
    e.aplicar_comision = host_.aplicar_comision();
    e.sigaus = ajuste_si(QStringLiteral("Sigaus"));
    e.sigaus_valor = GetSetting(Opciones, QStringLiteral("SigausValor"));
    e.pronto_pago_albaranes = host_.pronto_pago_albaranes();
    // When the host supplies groups of lines, they are totalled in place of this grid.
    const std::vector<GrupoLineas> grupos = host_.grupos_totales();
    ResultadoTotales r = grupos.empty() ? calcula_totales_lineas(modelo_, perfil_, e) : calcula_totales_lineas(grupos, e);
    // The early payment discount and the withholding go back to the header only when the
    // calculation returns a value; otherwise the user's text is not touched.
    if (r.descuento_pp) host_.fija_campo_cabecera(cabecera::DescuentoPP, *r.descuento_pp);
    if (r.retencion) host_.fija_campo_cabecera(cabecera::Retencion, *r.retencion);
    // Stored before the signal, so that whoever receives it finds the new totals. The host is
    // called last, after the listeners.
    totales_ = std::move(r.pantalla);
    emit totales_calculados();
    host_.tras_totales(totales_);
}

int LineasDocumento::moneda() const {
    return moneda_o_principal(host_.moneda_documento());
}

// A new commission or withholding is a new closing of the breakdown (the withholding moves the
// total too); the lines' figures kept from the pass before are reused.
void LineasDocumento::calcula_comision() {
    calcula_totales();
}

void LineasDocumento::calcula_retencion() {
    calcula_totales();
}

void LineasDocumento::limpia() {
    // Hiding the editor first drops its text instead of writing it to a cell. Serial numbers
    // waiting to be released are forgotten too, as they belong to the lines being cleared.
    oculta_editor();
    modelo_.vacia();
    cierre_con_intro_ = false;
    liberadas_.clear();
    fija_cursor(1, 0);
}

}  // namespace tarnex
