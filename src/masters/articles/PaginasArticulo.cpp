// The hooks that build the detail pages of the articles window: the line pages (composition,
// lots, bar codes, serial numbers), the figure pages (statistics, monthly figures, documents) and
// the annotations. What they compute lives in LineasArticulo and FigurasArticulo.

#include "masters/articles/frmArticulos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ControlesDatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/articles/FigurasArticulo.h"
#include "masters/articles/LineasArticulo.h"
#include "masters/articles/LogicaArticulos.h"
#include "masters/articles/RejillaLineasArticulo.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/RejillaAnotaciones.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui/dialogs/Anotaciones.h"
#include "ui/dialogs/search/BusquedaArticulos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace tarnex {

namespace {

// Converts the twip widths used for the columns below to pixels at 15 twips each, rounding to the
// nearest one: 2000 gives 2007 / 15 = 133, and 1300 gives 1307 / 15 = 87, where a plain division
// would give 86. The added 7 rounds correctly for widths of zero or more.
int px(int twips) {
    return (twips + 7) / 15;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

// A sunken read-only box for a computed figure. The text can be selected with the mouse so that a
// total can be copied, though it cannot be typed over.
QLabel* valor(QWidget* padre, const QString& nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QToolButton* herramienta(QWidget* padre, const QString& nombre, const QString& texto) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setToolTip(texto);
    b->setAccessibleName(texto);
    return b;
}

// The view does not take ownership of `modelo`; callers create the model with the page widget as
// its parent, so both go together. The accessible name is the object name less its first two
// characters: "lvDocumentos" is announced as "Documentos".
QTreeView* lista(QWidget* padre, const QString& nombre, QAbstractItemModel* modelo) {
    auto* l = new QTreeView(padre);
    l->setObjectName(nombre);
    l->setModel(modelo);
    l->setRootIsDecorated(false);
    l->setAlternatingRowColors(true);
    l->setAccessibleName(nombre.mid(2));
    return l;
}

// The titles of the window's prints: "<what> del articulo : A1 - Tornillo".
QString titulo_articulo(frmArticulos* v, const QString& que) {
    return que + QStringLiteral(" del articulo : ") + v->texto(caja_articulo::Referencia) + QStringLiteral(" - ") + v->texto(caja_articulo::Descripcion);
}

// ---- Line pages --------------------------------------------------------------------------------

class PaginaLineas : public PaginaArticulo {
public:
    // `op` arrives with the names, help texts and widths of one page, and the columns, file prefix
    // and print title are filled in here from `d`, so that the grid and the table rows are
    // described by the same definition. `d` is kept as a reference and must outlive the page.
    PaginaLineas(frmArticulos* v, const DefinicionLineas& d, OpcionesRejillaLineas op, bool con_suma)
        : v_(v), d_(d) {
        op.columnas = d.columnas;
        op.prefijo_fichero = QString::fromUtf8(d.prefijo_fichero);
        op.titulo_impresion = QString::fromUtf8(d.titulo_impresion);
        // Created without a parent: the window adopts it when it puts it in a tab. The page object
        // itself is no QObject and does not go with the widget, while the connections below
        // capture `this`, so the page must stay alive for as long as its controls can emit
        // signals.
        pagina_ = new QWidget;
        auto* todo = new QVBoxLayout(pagina_);
        rejilla_ = new RejillaLineasArticulo(std::move(op), pagina_);
        rejilla_->referencia = [v] { return v->texto(caja_articulo::Referencia); };
        rejilla_->titulo_articulo = [v] { return v->texto(caja_articulo::Referencia) + QStringLiteral(" - ") + v->texto(caja_articulo::Descripcion); };
        todo->addWidget(rejilla_, 1);
        if (con_suma) {
            auto* pie = new QHBoxLayout;
            suma_ = valor(pagina_, QStringLiteral("etiNombre(0)"));
            QLabel* l = etiqueta(pagina_, QStringLiteral("Label2"), QStringLiteral("Suma:"));
            l->setBuddy(suma_);
            pie->addStretch();
            pie->addWidget(l);
            pie->addWidget(suma_);
            todo->addLayout(pie);
            // Both signals refresh the sum. The one for `cambiado` is connected before the relay
            // to the window further down, and Qt runs slots in connection order, so the sum is
            // already up to date when the window hears of the change.
            QObject::connect(rejilla_, &RejillaLineasArticulo::celda_escrita, pagina_, [this] { suma(); });
            QObject::connect(rejilla_, &RejillaLineasArticulo::cambiado, pagina_, [this] { suma(); });
        }
        // The member is tested at the moment of the signal and not when connecting, because the
        // window can set it only after the page has been built.
        QObject::connect(rejilla_, &RejillaLineasArticulo::cambiado, pagina_, [this] { if (cambiado) cambiado(); });
    }
    QWidget* widget() override { return pagina_; }
    void carga(const QString& referencia) override {
        BaseDatos& bd = base_datos_empresa();
        // The fingerprint is taken before the lines are read. If another program writes between
        // the two reads, the fingerprint is older than the lines shown and the next save sees a
        // difference; in the opposite order that change would pass unnoticed and be overwritten.
        if (d_.vigila_cambios) huella_ = huella_lineas(bd, d_, referencia);
        rejilla_->pon_filas(lee_lineas(bd, d_, referencia));
        suma();
        referencia_cargada_ = referencia;
        // Set last, so that a first read that throws leaves the page marked as not loaded, and a
        // page in that state is not asked to write its lines.
        cargada = true;
    }
    // Forgets the fingerprint and the reference along with the rows, so that lines typed
    // afterwards for a new article are written without being compared with those of the article
    // shown before. `cargada` is left as it is.
    void limpia() override {
        rejilla_->limpia();
        huella_.reset();
        referencia_cargada_.clear();
        suma();
    }
    void guarda(BaseDatos& bd, const QString& referencia) override {
        // The cell still being edited has to be taken into the grid before `filas()` is read. When
        // it cannot be, the exception undoes the article's whole transaction instead of saving the
        // line without its date.
        if (!rejilla_->termina_edicion())
            throw ErrorTarnex(errores::ValorNoValido, QStringLiteral("Fecha incorrecta."));
        // A new article, or one whose code changed, has no rows of its own to protect.
        const bool mismo = referencia_cargada_ == referencia;
        // An empty optional means that nothing is compared. With "A1" loaded and saved as "A1" the
        // stored fingerprint goes along; with the same article saved as "A2" it does not, since it
        // describes the rows of "A1".
        escribe_lineas(bd, d_, referencia, rejilla_->filas(),
                       d_.vigila_cambios && mismo ? huella_ : std::nullopt);
        // The rows just written have a new fingerprint. Without reading it again, a second save of
        // the same article would take this program's own lines for somebody else's change.
        if (d_.vigila_cambios) huella_ = huella_lineas(bd, d_, referencia);
        // From here on a new or renamed article counts as loaded, so its next save is compared
        // like that of any other.
        referencia_cargada_ = referencia;
    }
    bool linea_nueva() override {
        rejilla_->linea_nueva();
        return true;
    }
    bool linea_eliminar() override {
        rejilla_->linea_eliminar();
        return true;
    }
    void habilita(bool activo) override { rejilla_->habilita(activo); }


private:
    void suma() {
        // `suma_` exists only on a page built with `con_suma`; on the others this does nothing,
        // which lets `carga` and `limpia` call it without asking.
        if (suma_) suma_->setText(suma_lotes(rejilla_->filas()));
    }

    frmArticulos* v_;
    const DefinicionLineas& d_;
    QWidget* pagina_;
    RejillaLineasArticulo* rejilla_;
    QLabel* suma_ = nullptr;
    // Empty when the definition does not watch for changes, or when no article is loaded.
    std::optional<QString> huella_;
    QString referencia_cargada_;
};

// ---- Composition -------------------------------------------------------------------------------

class PaginaComposicion : public PaginaArticulo {
public:
    explicit PaginaComposicion(frmArticulos* v) : v_(v) {
        OpcionesRejillaLineas op;
        op.nombre = QStringLiteral("Composicion");
        op.boton_nuevo = QStringLiteral("btnCompoNuevo");
        op.boton_eliminar = QStringLiteral("btnCompoEliminar");
        op.ayuda_nuevo = QStringLiteral("Nuevo Componente (Ctrl+N, F5, +)");
        op.ayuda_eliminar = QStringLiteral("Eliminar Componente (Ctrl+E)");
        using T = TipoColumnaLinea;
        // The order is fixed: `lineas`, `totales`, `celda_escrita` and the quantity prompt address
        // these columns by position, 0 for the code up to 6 for the amount. Moving or inserting
        // one means changing all of them, and `carga` as well.
        op.columnas = {{"Referencia", "Referencia", T::Texto, 25},
                       {"Descripción", "Descripcion", T::Texto, 60},
                       {"Coste", nullptr, T::Precio, 14},
                       {"Cantidad", "Cantidad", T::Cantidad, 14},
                       {"Precio", "Precio", T::Precio, 14},
                       {"Dto.", "Descuento", T::Descuento, 14},
                       {"Importe", nullptr, T::Precio, 14}};
        op.anchos = {1500, 2800, 900, 950, 950, 600, 1000};
        // The amount alone cannot be edited, because `totales` rewrites it from the other columns.
        op.editables = {true, true, true, true, true, true, false};
        op.prefijo_fichero = QStringLiteral("composicion_");
        op.titulo_impresion = QStringLiteral("Composición");
        pagina_ = new QWidget;
        auto* todo = new QVBoxLayout(pagina_);
        todo->setContentsMargins(0, 0, 0, 0);
        rejilla_ = new RejillaLineasArticulo(std::move(op), pagina_);
        rejilla_->referencia = [v] { return v->texto(caja_articulo::Referencia); };
        rejilla_->titulo_articulo = [v] { return v->texto(caja_articulo::Referencia) + QStringLiteral(" - ") + v->texto(caja_articulo::Descripcion); };

        auto* incrementos = new QHBoxLayout;
        auto caja = [&](const QString& nombre, const QString& texto) {
            auto* e = new QLineEdit(pagina_);
            e->setObjectName(nombre);
            e->setMaxLength(14);
            e->setFixedWidth(90);
            e->setAlignment(Qt::AlignRight);
            QLabel* l = etiqueta(pagina_, QString(), texto);
            l->setBuddy(e);
            incrementos->addWidget(l);
            incrementos->addWidget(e);
            return e;
        };
        txtFijo = caja(QStringLiteral("txtFijo"), QStringLiteral("&Incremento fijo"));
        txtVariable = caja(QStringLiteral("txtVariable"), QStringLiteral("I&ncremento variable (%)"));
        cmbPrecioAplicado = new QComboBox(pagina_);
        cmbPrecioAplicado->setObjectName(QStringLiteral("cmbPrecioAplicado"));
        QLabel* lp = etiqueta(pagina_, QString(), QStringLiteral("&Precio aplicado"));
        lp->setBuddy(cmbPrecioAplicado);
        incrementos->addWidget(lp);
        incrementos->addWidget(cmbPrecioAplicado);
        incrementos->addStretch();
        todo->addLayout(incrementos);
        todo->addWidget(rejilla_, 1);

        auto* pie = new QHBoxLayout;
        btnComposicion = new QPushButton(QStringLiteral("&Ajustar Precio"), pagina_);
        btnComposicion->setObjectName(QStringLiteral("btnComposicion"));
        comComposicion = new QComboBox(pagina_);
        comComposicion->setObjectName(QStringLiteral("comComposicion"));
        comComposicion->setAccessibleName(QStringLiteral("Tarifa a ajustar"));
        // Both lists hold the nine prices in order, so position 0 is PVP 1 and the price number is
        // the position plus one. `carga`, `guarda` and `ajusta_precio` depend on that, so no other
        // entry can go in front.
        for (int n = 1; n <= 9; ++n) {
            comComposicion->addItem(QStringLiteral("PVP %1").arg(n));
            cmbPrecioAplicado->addItem(QStringLiteral("PVP %1").arg(n));
        }
        pie->addWidget(btnComposicion);
        pie->addWidget(comComposicion);
        pie->addWidget(new QLabel(QStringLiteral("según Total."), pagina_));
        pie->addStretch();
        auto total = [&](const QString& nombre, const QString& texto) {
            QLabel* n = valor(pagina_, nombre);
            QLabel* l = etiqueta(pagina_, QString(), texto);
            l->setBuddy(n);
            pie->addWidget(l);
            pie->addWidget(n);
            return n;
        };
        etiSumaCoste = total(QStringLiteral("etiNombre(8)"), QStringLiteral("Suma Coste:"));
        etiCantidades = total(QStringLiteral("etiNombre(9)"), QStringLiteral("Cantidades:"));
        etiTotal = total(QStringLiteral("etiNombre(7)"), QStringLiteral("TOTAL:"));
        todo->addLayout(pie);
        controles_ = {txtFijo, txtVariable, cmbPrecioAplicado, btnComposicion, comComposicion};

        // Totals first, then the notice, so that whoever is told of the change finds the new
        // figures in place.
        QObject::connect(rejilla_, &RejillaLineasArticulo::cambiado, pagina_, [this] {
            totales();
            if (cambiado) cambiado();
        });
        QObject::connect(rejilla_, &RejillaLineasArticulo::celda_escrita, pagina_,
                         [this](int f, int c) { celda_escrita(f, c); });
        for (QLineEdit* e : {txtFijo, txtVariable})
            QObject::connect(e, &QLineEdit::textChanged, pagina_, [this] {
                // `textChanged` also fires when the program sets the text. Without this test,
                // loading or emptying the page would mark the article as changed, and would
                // compute totals while the boxes are half filled.
                if (llenando_) return;
                totales();
                if (cambiado) cambiado();
            });
        // No totals here: `totales` does not use the applied price, which is only stored with the
        // article and passed to `lee_composicion` at the next load. `currentIndexChanged` fires
        // for changes made by the program too, hence the same test as above.
        QObject::connect(cmbPrecioAplicado, &QComboBox::currentIndexChanged, pagina_, [this] {
            if (llenando_) return;
            if (cambiado) cambiado();
        });
        QObject::connect(btnComposicion, &QPushButton::clicked, pagina_, [this] { ajusta_precio(); });
        // The grid offers its keys here first; the answer says whether the key has been dealt
        // with.
        rejilla_->tecla = [this](const QKeyEvent& k, bool en_caja) { return tecla(k, en_caja); };
    }

    QWidget* widget() override { return pagina_; }

    void carga(const QString& referencia) override {
        BaseDatos& bd = base_datos_empresa();
        // Holds back the signals of the two boxes and the price list while they are filled. It
        // goes back to false before the lines are read, because nothing after that point touches
        // those three controls.
        llenando_ = true;
        // All fields are asked for, not the three by name, so that a table without them can still
        // be read: naming a missing column would make the query fail.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"),
                                   TipoRecordset::Dinamico, {referencia});
        // Gives an empty value when the article does not exist or the table lacks the field, and
        // that becomes 0 in the conversions below: no increments and PVP 1.
        auto campo = [&](const char* n) {
            const int p = rs->Eof() ? -1 : rs->posicion_campo(QString::fromLatin1(n));
            return p < 0 ? QVariant() : rs->valor(p);
        };
        txtFijo->setText(texto_plano(campo("IncrementoFijo").toDouble()));
        txtVariable->setText(texto_plano(campo("IncrementoVariable").toDouble()));
        // Keeps a stored number within the nine entries: 12 selects position 8 (PVP 9) and -1
        // selects position 0 (PVP 1). Left outside the range it would leave the list with nothing
        // selected.
        cmbPrecioAplicado->setCurrentIndex(std::clamp(campo("PrecioAplicado").toInt(), 0, 8));
        llenando_ = false;
        // The check box belongs to the window and is found by its object name. If there is none by
        // that name the lines are read without recalculating, and no error is given, so the two
        // names have to change together.
        const auto* recalcular = v_->findChild<QCheckBox*>(QStringLiteral("chkRecalcularPrecios"));
        const auto lineas = lee_composicion(bd, referencia, recalcular && recalcular->isChecked(),
                                            cmbPrecioAplicado->currentIndex() + 1);
        // The amount column goes in empty. `totales` works it out from the texts in the grid,
        // which is why it has to run after `pon_filas`.
        std::vector<FilaLinea> filas;
        const int moneda = estado().MonedaPrincipal;
        for (const LineaComposicion& l : lineas)
            filas.push_back({l.referencia, l.descripcion, formatea(QVariant(l.coste), moneda),
                             formatea(QVariant(l.cantidad), formato::Cantidades),
                             formatea(QVariant(l.precio), moneda),
                             formatea(QVariant(l.descuento), formato::Descuento), QString()});
        rejilla_->pon_filas(filas);
        totales();
        cargada = true;
    }

    // Emptying the boxes is not a change made by the user, so their signals are held back, and the
    // totals are worked out once at the end, when everything is already blank.
    void limpia() override {
        llenando_ = true;
        rejilla_->limpia();
        txtFijo->clear();
        txtVariable->clear();
        cmbPrecioAplicado->setCurrentIndex(0);
        llenando_ = false;
        totales();
    }

    void guarda(BaseDatos& bd, const QString& referencia) override {
        // Comes before `lineas()`, which reads the grid: the text of a cell still open has to be
        // in its row by then.
        rejilla_->termina_edicion();
        escribe_composicion(bd, referencia, lineas());
        // Company files whose table lacks the increments save the lines and stop here. One field
        // is tested for the three, so they have to be present or absent together.
        if (bd.definicion_tabla(QStringLiteral("Articulos")).posicion_campo(QStringLiteral("IncrementoFijo")) < 0) return;
        // The applied price is stored as a position, 0 to 8, the same form that `carga` reads
        // back. It runs on the `bd` received, within the article's transaction, so it is undone
        // with the rest if a later step fails.
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET [IncrementoFijo] = ?, [IncrementoVariable] = ?, "
                                  "[PrecioAplicado] = ? WHERE [Referencia] = ?"),
                   {a_simple(txtFijo->text()), a_simple(txtVariable->text()),
                    cmbPrecioAplicado->currentIndex(), referencia});
    }
    bool linea_nueva() override {
        rejilla_->linea_nueva();
        return true;
    }
    bool linea_eliminar() override {
        rejilla_->linea_eliminar();
        return true;
    }
    void habilita(bool activo) override {
        rejilla_->habilita(activo);
        for (QWidget* w : controles_) w->setEnabled(activo);
    }

private:
    // The grid's texts are the only store of the composition, so the numbers used and saved are
    // those on screen, with the decimals they were formatted to. The amount in column 6 is left
    // out because it is derived.
    std::vector<LineaComposicion> lineas() const {
        std::vector<LineaComposicion> r;
        for (const FilaLinea& f : rejilla_->filas())
            r.push_back({f.value(0), f.value(1), a_doble(f.value(2)), a_doble(f.value(3)),
                         a_doble(f.value(4)), a_doble(f.value(5))});
        return r;
    }

    // Reads the lines once and takes from `calcula_composicion` an amount for each, in the same
    // order, so line `f` of the grid matches `importes[f]`. It must run after anything that
    // changes a cell or an increment, since the sums at the foot are not refreshed elsewhere.
    void totales() {
        const auto ls = lineas();
        const TotalesComposicion t = calcula_composicion(ls, a_doble(txtFijo->text()), a_doble(txtVariable->text()));
        const int moneda = estado().MonedaPrincipal;
        for (int f = 0; f < static_cast<int>(ls.size()); ++f) {
            // A line with neither code nor description is one still to be filled in, and shows a
            // blank amount instead of a zero.
            const bool vacia = ls[static_cast<std::size_t>(f)].referencia.isEmpty() &&
                               ls[static_cast<std::size_t>(f)].descripcion.isEmpty();
            rejilla_->texto(f, 6, vacia ? QString() : formatea(QVariant(t.importes[static_cast<std::size_t>(f)]), moneda));
        }
        etiSumaCoste->setText(formatea(QVariant(t.suma_coste), moneda));
        etiCantidades->setText(formatea(QVariant(t.cantidades), formato::Cantidades));
        etiTotal->setText(formatea(QVariant(t.total), moneda));
    }

    // A code typed in the first column brings the component's description, cost and price.
    void celda_escrita(int fila, int columna) {
        const int moneda = estado().MonedaPrincipal;
        if (columna == 0) {
            const QString ref = rejilla_->filas()[static_cast<std::size_t>(fila)].value(0);
            if (!ref.isEmpty()) {
                // This runs from a signal of the grid, and an exception must not travel through
                // Qt's event loop, so a failed query is shown here. The line keeps what was typed
                // and the totals are still worked out.
                try {
                    auto rs = base_datos_empresa().OpenRecordset(
                        QStringLiteral("SELECT [Descripcion], [Precio Medio Compra], [PVP 1] FROM [Articulos] "
                                       "WHERE [Referencia] = ?"),
                        TipoRecordset::Dinamico, {ref});
                    // A code that is not found changes nothing else in the line, so the
                    // description and prices can be typed by hand. Null prices come out as 0.
                    if (!rs->Eof()) {
                        rejilla_->texto(fila, 1, rs->valor(0).toString());
                        rejilla_->texto(fila, 2, formatea(QVariant(rs->valor(1).toDouble()), moneda));
                        // The quantity is set to 1 only when it is blank. Replacing the code of a
                        // line that already says 5 keeps the 5.
                        if (rejilla_->filas()[static_cast<std::size_t>(fila)].value(3).isEmpty())
                            rejilla_->texto(fila, 3, formatea(QVariant(1.0), formato::Cantidades));
                        rejilla_->texto(fila, 4, formatea(QVariant(rs->valor(2).toDouble()), moneda));
                    }
                } catch (...) {
                    muestra_error();
                }
            }
        } else if (columna >= 2 && columna <= 5) {
            // The number is read back and written in the format of its column, so that what is
            // shown, what `totales` adds and what is saved are the same figure. The description,
            // column 1, is free text and is left as typed.
            const double n = a_doble(rejilla_->filas()[static_cast<std::size_t>(fila)].value(columna));
            rejilla_->texto(fila, columna,
                            formatea(QVariant(n), columna == 3 ? formato::Cantidades
                                                               : columna == 5 ? formato::Descuento : moneda));
        }
        totales();
        if (cambiado) cambiado();
    }

    // F4 looks components up, F9 with Shift, Ctrl or Alt asks for the quantity: in the edit box,
    // or on the code column of the grid, which first opens the box on the cell's text.
    bool tecla(const QKeyEvent& k, bool en_caja) {
        const bool f4 = k.key() == Qt::Key_F4;
        const bool f9 = k.key() == Qt::Key_F9 &&
                        (k.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        // False hands the key back to the grid, and F9 without a modifier is one of those handed
        // back. Every later `return true` consumes the key.
        if (!f4 && !f9) return false;
        EditorCelda* celda = rejilla_->celda();
        if (!en_caja) {
            // With no box open the keys work on the code column only. There the box is opened
            // first, because both helpers work through it; if it does not open, the key is
            // consumed with nothing done.
            if (rejilla_->rejilla()->currentColumn() != 0) return false;
            celda->edita();
            if (!celda->abierto()) return true;
        }
        if (f4) {
            // F4 in the box of another column does nothing, but it is still consumed by the return
            // below.
            if (celda->columna() == 0) busca_componentes();
        } else {
            pide_cantidad();
        }
        return true;
    }

    // The search over the articles that are not composite, several at once: every code chosen
    // fills a line, the first one the current line and the others new lines below it.
    void busca_componentes() {
        const ArticulosElegidos e = busca_articulos_varios(true);
        const QStringList& claves = e.claves;
        EditorCelda* celda = rejilla_->celda();
        // The search was given up: the line stays as it was and the keyboard goes back to the box,
        // if it is still open.
        if (!e.eleccion) {
            if (celda->abierto()) celda->caja()->setFocus();
            return;
        }
        if (claves.isEmpty()) {
            // One code and no list: it waits in the box for Enter.
            celda->caja()->setText(e.resultado1);
            emit celda->editado();
            celda->caja()->setFocus();
            return;
        }
        // The box is closed before the rows are filled, since it sits over one of the cells about
        // to be written.
        celda->oculta(false);
        QTableWidget* g = rejilla_->rejilla();
        // `currentRow()` is -1 when the grid has no current cell; the first row is used then.
        int fila = std::max(0, g->currentRow());
        // With codes A, B and C chosen on row 4, A replaces the code of row 4, and B and C get a
        // new line each. The row is read again after `linea_nueva` because the grid decides where
        // the new line goes.
        for (int i = 0; i < claves.size(); ++i) {
            if (i > 0) {
                rejilla_->linea_nueva();
                fila = g->currentRow();
            }
            rejilla_->texto(fila, 0, claves.at(i));
            // Writing with `texto` does not look the code up, so the handler for typed cells is
            // called by hand. It brings the description, cost, quantity and price, and refreshes
            // the totals for each code.
            celda_escrita(fila, 0);
        }
        // Ends on the quantity of the last line filled, the value most likely to need typing next.
        g->setCurrentCell(fila, 3);
        g->setFocus();
    }

    // "Introduzca Cantidad: " for the current line; the box closes after it.
    void pide_cantidad() {
        EditorCelda* celda = rejilla_->celda();
        // The cell is noted before the prompt opens, so that the answer goes to the line it was
        // asked for.
        const int fila = celda->fila(), columna = celda->columna();
        const QString titulo = v_->windowTitle();
        std::optional<QString> cantidad;
        // Asks until it gets a number. Cancelling, or accepting an empty text, leaves without a
        // quantity. The answer is cut to nine characters before it is tested: "1234567890" is
        // taken as 123456789.
        for (;;) {
            const auto r = mensajes().pide_texto(QStringLiteral("Introduzca Cantidad: "), titulo, QString(), false);
            const QString t = r ? r->left(9) : QString();
            if (t.isEmpty()) break;
            if (es_numero(t)) {
                cantidad = formatea(QVariant(a_doble(t)), formato::Cantidades);
                break;
            }
            MsgBox(QStringLiteral("Solo se permiten números"), Botones::Aceptar, Icono::Informacion, titulo);
        }
        if (cantidad) {
            rejilla_->texto(fila, 3, *cantidad);
            // The box open on the quantity would write its own text over the answer.
            if (columna == 3) celda->caja()->setText(*cantidad);
        }
        // An untouched box closes without writing: the code is not looked up again.
        const QTableWidgetItem* item = rejilla_->rejilla()->item(fila, columna);
        // A cell without an item counts as empty text. When the quantity's own box was open, the
        // line above has just made both texts equal, so this case closes it.
        if (celda->caja()->text() == (item ? item->text() : QString())) celda->oculta();
        else celda->mueve_a(fila, columna);
        if (cantidad) {
            // The quantity was written directly into the grid and not through `celda_escrita`, so
            // the totals and the notice to the window have to be given here.
            totales();
            if (cambiado) cambiado();
        }
    }

    // "TOTAL:" becomes the chosen sale price, and its price with tax follows.
    void ajusta_precio() {
        const int tarifa = comComposicion->currentIndex() + 1;
        // The nine price boxes must have consecutive numbers from `Pvp1`: PVP 3 is `Pvp1 - 1 + 3`,
        // two places after the first. Without a box for that number nothing is done.
        QLineEdit* caja = v_->campo(caja_articulo::Pvp1 - 1 + tarifa);
        if (!caja) return;
        caja->setText(etiTotal->text());
        // Setting the text by program does not make the user leave the field, so the window's
        // handling of a field left is called by hand; the price with tax is worked out there.
        v_->sale_campo(caja_articulo::Pvp1 - 1 + tarifa);
        if (cambiado) cambiado();
    }

    frmArticulos* v_;
    QWidget* pagina_;
    RejillaLineasArticulo* rejilla_;
    QLineEdit* txtFijo;
    QLineEdit* txtVariable;
    QComboBox* cmbPrecioAplicado;
    QPushButton* btnComposicion;
    QComboBox* comComposicion;
    QLabel* etiSumaCoste;
    QLabel* etiCantidades;
    QLabel* etiTotal;
    // The controls switched together by `habilita`. The grid is not among them because it has its
    // own `habilita`.
    QList<QWidget*> controles_;
    // True while the program itself fills the increments and the applied price, so that their
    // signals are not taken for edits.
    bool llenando_ = false;
};

// ---- Figure pages ------------------------------------------------------------------------------

// The filters of a figure page: the date range, the work, other companies.
struct Filtros {
    // A pointer stays null on a page that does not have that filter: the statistics have no work
    // and the accumulated figures no dates. Code shared by the pages must test them before use.
    QCheckBox* fecha = nullptr;
    QLineEdit* desde = nullptr;
    QLineEdit* hasta = nullptr;
    QComboBox* obra = nullptr;
    QCheckBox* incluir = nullptr;
};

// The common part of the pages that show computed figures. Derived constructors call `boton`,
// `fechas`, `obra` and `incluir` in the order in which the controls are to appear. Changing a
// filter empties the figures through the virtual `limpia`, so old figures do not stay beside new
// filters, and `calcula` fills them again on request. Nothing is saved: `guarda` keeps its empty
// default.
class PaginaFiguras : public PaginaArticulo {
public:
    explicit PaginaFiguras(frmArticulos* v) : v_(v) {
        pagina_ = new QWidget;
        todo_ = new QVBoxLayout(pagina_);
        barra_ = new QHBoxLayout;
        todo_->addLayout(barra_);
    }
    QWidget* widget() override { return pagina_; }
    // Showing another article empties the figures; only a computation fills them.
    void carga(const QString&) override {
        limpia();
        cargada = true;
    }
    // The two date boxes are not in `controles_`, because their state also depends on the check
    // box. They are set afterwards, once the check box has its new state.
    void habilita(bool activo) override {
        for (QWidget* w : controles_) w->setEnabled(activo);
        activa_fechas();
    }

protected:
    QToolButton* boton(const QString& nombre, const QString& texto) {
        QToolButton* b = herramienta(pagina_, nombre, texto);
        barra_->addWidget(b);
        controles_ << b;
        return b;
    }
    // The numbers are the indexes in the object names: `fechas(barra_, 1, 2, 3)` creates
    // chkFecha(1), texFecha(2) and texFecha(3). `desde` and `hasta` must differ, since the loop
    // tells the two boxes apart by them.
    void fechas(QHBoxLayout* h, int chk, int desde, int hasta) {
        f_.fecha = new QCheckBox(QStringLiteral("Fechas"), pagina_);
        f_.fecha->setObjectName(QStringLiteral("chkFecha(%1)").arg(chk));
        f_.fecha->setAccessibleName(QStringLiteral("Fechas"));
        h->addWidget(f_.fecha);
        controles_ << f_.fecha;
        for (int i : {desde, hasta}) {
            QLabel* l = etiqueta(pagina_, QStringLiteral("etiFecha(%1)").arg(i),
                                 i == desde ? QStringLiteral("Desde") : QStringLiteral("Hasta"));
            auto* e = new QLineEdit(pagina_);
            e->setObjectName(QStringLiteral("texFecha(%1)").arg(i));
            e->setMaxLength(10);
            e->setFixedWidth(90);
            l->setBuddy(e);
            h->addWidget(l);
            h->addWidget(e);
            (i == desde ? f_.desde : f_.hasta) = e;
            etiquetas_fecha_ << l;
            // The figures go at the first character typed, while the date itself is checked only
            // when the box is left, as a half-typed date is not yet an error.
            QObject::connect(e, &QLineEdit::textChanged, pagina_, [this] { limpia(); });
            QObject::connect(e, &QLineEdit::editingFinished, pagina_, [e] { comprueba_fecha(e); });
        }
        QObject::connect(f_.fecha, &QCheckBox::toggled, pagina_, [this](bool on) {
            // In the pages with dates `limpia` ends in `activa_fechas`, which enables the boxes.
            // It has to come before `setFocus`, because a disabled box does not take the focus. A
            // new page with dates must keep that call in its own `limpia`.
            limpia();
            if (on) f_.desde->setFocus();
        });
        // Not `limpia`: this runs inside the derived constructor, before that page has created the
        // model that its `limpia` empties.
        activa_fechas();
    }
    void obra(QHBoxLayout* h, int indice, int etiqueta_n) {
        f_.obra = new QComboBox(pagina_);
        f_.obra->setObjectName(QStringLiteral("comObra(%1)").arg(indice));
        f_.obra->setMinimumWidth(150);
        etiqueta_obra_ = etiqueta(pagina_, QStringLiteral("etiCampo(%1)").arg(etiqueta_n), QStringLiteral("Obra:"));
        etiqueta_obra_->setBuddy(f_.obra);
        h->addWidget(etiqueta_obra_);
        h->addWidget(f_.obra);
        controles_ << f_.obra;
        try {
            carga_combo_tabla(f_.obra, QStringLiteral("Obras"), QStringLiteral("Codigo"),
                              QStringLiteral("Nombre"), QStringLiteral("[Todos]"));
        } catch (...) {
            if (f_.obra->count() == 0) f_.obra->addItem(QStringLiteral("[Todos]"));
        }
        // `activated` fires for a choice of the user and not when the list is filled by program.
        QObject::connect(f_.obra, &QComboBox::activated, pagina_, [this] { limpia(); });
    }
    void incluir(QHBoxLayout* h, int indice) {
        f_.incluir = new QCheckBox(QStringLiteral("Incluir &otras empresas."), pagina_);
        f_.incluir->setObjectName(QStringLiteral("chkIncluir(%1)").arg(indice));
        h->addWidget(f_.incluir);
        controles_ << f_.incluir;
        QObject::connect(f_.incluir, &QCheckBox::toggled, pagina_, [this] { limpia(); });
    }
    // The dates can be typed only while their check box is both ticked and enabled. On a page
    // without dates there is nothing to do.
    void activa_fechas() {
        if (!f_.fecha) return;
        const bool on = f_.fecha->isChecked() && f_.fecha->isEnabled();
        f_.desde->setEnabled(on);
        f_.hasta->setEnabled(on);
        for (QLabel* l : etiquetas_fecha_) l->setEnabled(on);
    }
    // The filter of a computation; nothing when the level-0 password is refused.
    std::optional<FiltroFiguras> filtro() {
        // Every computation passes through here, so the password is asked for before any figure is
        // read. Callers take the empty result as a command already dealt with, and leave the list
        // as it was.
        if (!comprueba_contrasena_opcion(0, v_->windowTitle())) return std::nullopt;
        FiltroFiguras f;
        // The reference is the one now in the window's box, not the one given to `carga`.
        f.articulo = v_->texto(caja_articulo::Referencia);
        f.modo_b = estado().ModoBActivo;
        f.otras_empresas = f_.incluir && f_.incluir->isChecked();
        if (f_.fecha && f_.fecha->isChecked()) {
            // The text must match day, month and four-digit year exactly, as in "05-03-2024";
            // anything else, a blank box included, gives an invalid date, which the check below
            // deals with.
            f.desde = QDate::fromString(f_.desde->text(), QStringLiteral("dd-MM-yyyy"));
            f.hasta = QDate::fromString(f_.hasta->text(), QStringLiteral("dd-MM-yyyy"));
            // A range with a missing end matches nothing rather than everything.
            if (!f.desde.isValid() || !f.hasta.isValid()) f.desde = f.hasta = QDate(1, 1, 2);
        }
        if (f_.obra && f_.obra->currentText() != QLatin1String("[Todos]"))
            f.obra = codigo_de_texto(f_.obra->currentText());
        return f;
    }
    QString texto_obra() const {
        return etiqueta_obra_ ? etiqueta_obra_->text() + QStringLiteral(" ") + f_.obra->currentText() : QString();
    }

    frmArticulos* v_;
    QWidget* pagina_;
    QVBoxLayout* todo_;
    QHBoxLayout* barra_;
    Filtros f_;
    QLabel* etiqueta_obra_ = nullptr;
    QList<QLabel*> etiquetas_fecha_;
    QList<QWidget*> controles_;
};

// A table with one column for all works together and one for each work, and one row for each kind
// of figure. The headings are set once, in the constructor, and `calcula` reads the works back
// from them, so `limpia` may remove the rows but never the headings.
class PaginaEstadisticas : public PaginaFiguras {
public:
    explicit PaginaEstadisticas(frmArticulos* v) : PaginaFiguras(v) {
        QToolButton* actualizar = boton(QStringLiteral("toolEstadisticasActualizar"), QStringLiteral("Actualizar"));
        QToolButton* imprimir = boton(QStringLiteral("toolEstadisticasImprimir"), QStringLiteral("Imprimir"));
        QToolButton* seleccion = boton(QStringLiteral("toolEstadisticasImprimirSeleccion"),
                                       QStringLiteral("Imprimir Selección"));
        barra_->addSpacing(12);
        fechas(barra_, 1, 2, 3);
        barra_->addSpacing(12);
        incluir(barra_, 0);
        barra_->addStretch();
        modelo_ = new ModeloFiguras(pagina_);
        lvEstadisticas = lista(pagina_, QStringLiteral("lvEstadisticas"), modelo_);
        lvEstadisticas->setSelectionMode(QAbstractItemView::ExtendedSelection);
        todo_->addWidget(lvEstadisticas, 1);
        controles_ << lvEstadisticas;
        // The works are read once, when the page is built, so a work created later has no column
        // until the page is built again.
        carga_obras();
        QObject::connect(actualizar, &QToolButton::clicked, pagina_, [this] { calcula(); });
        QObject::connect(imprimir, &QToolButton::clicked, pagina_, [this] { imprime(false); });
        QObject::connect(seleccion, &QToolButton::clicked, pagina_, [this] { imprime(true); });
    }
    void limpia() override {
        modelo_->quita_filas();
        activa_fechas();
    }
    bool calcula() override {
        const auto f = filtro();
        // True even when the password is refused: the key belongs to this page and must not be
        // offered elsewhere.
        if (!f) return true;
        modelo_->quita_filas();
        const QStringList cabeceras = modelo_->cabeceras();
        lvEstadisticas->setColumnWidth(0, px(f->modo_b ? 2300 : 2000));
        std::vector<ColumnaEstadistica> columnas;
        for (int c = 1; c < cabeceras.size(); ++c) {
            const QString& t = cabeceras[c];
            columnas.push_back({t == QLatin1String("[Todos]") ? std::nullopt
                                                              : std::optional<qint32>(codigo_de_texto(t))});
        }
        std::vector<QStringList> filas;
        // Each row begins with its caption alone, so that a failed computation still has rows to
        // show.
        for (const QString& t : filas_estadisticas(f->modo_b)) filas.push_back({t});
        mensajes().puntero(Puntero::Espera);
        try {
            // Initial stock, price and average cost come from the boxes on screen, so edits not
            // yet saved already count in the figures.
            const ArticuloEstadistica a{a_doble(v_->texto(caja_articulo::StockInicial)), a_doble(v_->texto(caja_articulo::Pvp1)), a_doble(v_->texto(caja_articulo::PrecioMedioCompra))};
            const auto r = calcula_estadisticas(base_datos_empresa(), *f, a, columnas);
            for (auto& fila : filas)
                while (fila.size() < cabeceras.size()) fila << QString();
            // The results come by columns and the list wants rows: `r[0][2]` goes to the third
            // row, second column. Rows are first padded to the full width so that the index
            // exists, and the limits on both loops drop results with no heading or caption to go
            // under.
            for (std::size_t c = 0; c < r.size() && int(c) + 1 < cabeceras.size(); ++c)
                for (std::size_t i = 0; i < filas.size() && int(i) < r[c].size(); ++i)
                    filas[i][int(c) + 1] = r[c][int(i)];
        } catch (...) {
            // The captions stay, without figures.
            muestra_error();
        }
        modelo_->fija(cabeceras, std::move(filas));
        // The captions are wider than the column's first width.
        lvEstadisticas->resizeColumnToContents(0);
        // After the `catch`, so that the wait pointer is removed whether or not the computation
        // failed.
        mensajes().puntero(Puntero::Normal);
        lvEstadisticas->setFocus();
        return true;
    }
    QTreeView* lvEstadisticas;

private:
    void carga_obras() {
        // The heading of a work is its code, " - " and its name. `calcula` depends on this form to
        // recover the code.
        QStringList cab{QStringLiteral("Obra"), QStringLiteral("[Todos]")};
        try {
            auto rs = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT [Codigo], [Nombre] FROM [Obras] ORDER BY [Codigo]"));
            for (; !rs->Eof(); rs->MoveNext())
                cab << formatea(rs->valor(0)) + QStringLiteral(" - ") + formatea(rs->valor(1));
        } catch (const std::exception&) {
            // No works to be read: "[Todos]" alone.
        }
        // The figures to the right under their captions, which stay to the left.
        QSet<int> derecha;
        for (int c = 1; c < cab.size(); ++c) derecha << c;
        modelo_->alinea_derecha(derecha);
        // The headings go in before the widths, because a column must exist for its width to be
        // set.
        modelo_->fija(cab, {});
        for (int c = 0; c < cab.size(); ++c) lvEstadisticas->setColumnWidth(c, px(2000));
    }
    void imprime(bool seleccion) {
        imprime_lista(lvEstadisticas, titulo_articulo(v_, QStringLiteral("Estadísticas")), seleccion,
                      {}, {}, {}, {}, true, true, false);
    }
    ModeloFiguras* modelo_;
};

// One row per month with a quantity and an amount for each family of documents, seen as a table or
// as a chart. The table's model is the source of both: `calcula` fills it, and `llena_grafico`
// takes one of its columns for the chart, so changing the chart's data does not read the database
// again.
class PaginaAcumulados : public PaginaFiguras {
public:
    explicit PaginaAcumulados(frmArticulos* v) : PaginaFiguras(v) {
        QToolButton* actualizar = boton(QStringLiteral("toolAcumuladosActualizar"), QStringLiteral("Actualizar"));
        QToolButton* tabla = boton(QStringLiteral("toolAcumuladosTabla"), QStringLiteral("Tabla"));
        QToolButton* grafico = boton(QStringLiteral("toolAcumuladosGrafico"), QStringLiteral("Gráfico"));
        QToolButton* imprimir = boton(QStringLiteral("toolAcumuladosImprimir"), QStringLiteral("Imprimir"));
        QToolButton* seleccion = boton(QStringLiteral("toolAcumuladosImprimirSeleccion"),
                                       QStringLiteral("Imprimir Selección"));
        barra_->addSpacing(12);
        obra(barra_, 0, 17);
        barra_->addSpacing(12);
        incluir(barra_, 1);
        barra_->addStretch();
        auto* opciones = new QHBoxLayout;
        comAcumulados1 = new QComboBox(pagina_);
        comAcumulados1->setObjectName(QStringLiteral("comAcumulados1"));
        comAcumulados2 = new QComboBox(pagina_);
        comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
        // These texts must be the same, letter by letter, as the amount headings in `columnas`,
        // since `llena_grafico` finds the column by its heading.
        comAcumulados1->addItems({QStringLiteral("Importe Ventas"), QStringLiteral("Importe Compras")});
        // The same condition adds the matching columns in `columnas`, so the list offers no amount
        // that the table lacks.
        if (estado().ModoBActivo)
            comAcumulados1->addItems({QStringLiteral("Importe Notas Venta"), QStringLiteral("Importe Notas Compra")});
        comAcumulados2->addItems(GraficoAcumulados::tipos());
        eti0 = etiqueta(pagina_, QStringLiteral("etiAcumulados(0)"), QStringLiteral("Datos a mostrar:"));
        eti1 = etiqueta(pagina_, QStringLiteral("etiAcumulados(1)"), QStringLiteral("Tipo de Gráfico:"));
        eti0->setBuddy(comAcumulados1);
        eti1->setBuddy(comAcumulados2);
        opciones->addWidget(eti0);
        opciones->addWidget(comAcumulados1);
        opciones->addSpacing(12);
        opciones->addWidget(eti1);
        opciones->addWidget(comAcumulados2);
        opciones->addStretch();
        todo_->addLayout(opciones);
        vista_ = new QStackedWidget(pagina_);
        modelo_ = new ModeloAcumulados(pagina_);
        modelo_->cabeceras_a_la_izquierda();
        lvAcumulados = lista(pagina_, QStringLiteral("lvAcumulados"), modelo_);
        lvAcumulados->setSelectionMode(QAbstractItemView::ExtendedSelection);
        graAcumulados = new GraficoAcumulados(pagina_);
        graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
        graAcumulados->setAccessibleName(QStringLiteral("Gráfico de acumulados"));
        vista_->addWidget(lvAcumulados);
        vista_->addWidget(graAcumulados);
        todo_->addWidget(vista_, 1);
        controles_ << lvAcumulados << comAcumulados1 << comAcumulados2;
        // The model needs its headings from the start, before any computation, so that the empty
        // table already shows its columns.
        columnas();
        muestra_grafico(false);
        QObject::connect(actualizar, &QToolButton::clicked, pagina_, [this] { calcula(); });
        QObject::connect(tabla, &QToolButton::clicked, pagina_, [this] { muestra_grafico(false); });
        QObject::connect(grafico, &QToolButton::clicked, pagina_, [this] { muestra_grafico(true); });
        QObject::connect(imprimir, &QToolButton::clicked, pagina_, [this] { imprime(false); });
        QObject::connect(seleccion, &QToolButton::clicked, pagina_, [this] { imprime(true); });
        QObject::connect(comAcumulados1, &QComboBox::activated, pagina_, [this] { llena_grafico(); });
        QObject::connect(comAcumulados2, &QComboBox::activated, pagina_,
                         [this] { graAcumulados->fija_tipo(comAcumulados2->currentText()); });
    }
    // The chart holds its own copy of the points and has to be emptied as well. There is no
    // `activa_fechas` here because this page has no dates.
    void limpia() override {
        modelo_->vacia();
        graAcumulados->pon_puntos({}, {});
    }
    bool calcula() override {
        const auto f = filtro();
        if (!f) return true;
        columnas();
        mensajes().puntero(Puntero::Espera);
        try {
            // All rows are computed before the first one is added, so a failure inside the
            // computation does not leave half a table. The values of a row must follow the order
            // of the headings in `columnas`.
            for (const FilaAcumulados& fila : calcula_acumulados(base_datos_empresa(), *f))
                modelo_->anade(fila.titulo, {std::begin(fila.figuras.valores), std::end(fila.figuras.valores)});
            lvAcumulados->resizeColumnToContents(0);
            // After the rows, since the points are read from the model. It is done even while the
            // table is in front, so the chart is ready when it is chosen.
            llena_grafico();
        } catch (...) {
            muestra_error();
        }
        mensajes().puntero(Puntero::Normal);
        lvAcumulados->setFocus();
        return true;
    }
    QTreeView* lvAcumulados;
    GraficoAcumulados* graAcumulados;
    QComboBox* comAcumulados1;
    QComboBox* comAcumulados2;

private:
    void columnas() {
        QStringList cab{QStringLiteral("Mes y Año"), QStringLiteral("Stock Ventas"), QStringLiteral("Importe Ventas"),
                        QStringLiteral("Stock Compras"), QStringLiteral("Importe Compras")};
        QList<int> anchos{1800, 1200, 2300, 1300, 2300};
        if (estado().ModoBActivo) {
            cab << QStringLiteral("Stock N. Venta") << QStringLiteral("Importe Notas Venta")
                << QStringLiteral("Stock N. Compra") << QStringLiteral("Importe Notas Compra");
            anchos << 1300 << 2300 << 1400 << 2300;
        }
        // Quantity and amount of each family, side by side.
        std::vector<FormatoFigura> formatos;
        // From column 1 on, odd columns are quantities and even ones amounts: 1 is "Stock Ventas",
        // 2 is "Importe Ventas". A new family must therefore be added as such a pair, and
        // `formatos[0]` belongs to column 1 because column 0 is the month.
        for (int c = 1; c < cab.size(); ++c) formatos.push_back(c % 2 ? FormatoFigura::Cantidad : FormatoFigura::Importe);
        modelo_->fija_columnas(cab, std::move(formatos));
        for (int c = 0; c < anchos.size(); ++c) lvAcumulados->setColumnWidth(c, px(anchos[c]));
    }
    void muestra_grafico(bool grafico) {
        vista_->setCurrentIndex(grafico ? 1 : 0);
        // The two lists and their labels concern the chart alone, so they are hidden while the
        // table shows.
        for (QWidget* w : {static_cast<QWidget*>(eti0), static_cast<QWidget*>(eti1),
                           static_cast<QWidget*>(comAcumulados1), static_cast<QWidget*>(comAcumulados2)})
            w->setVisible(grafico);
    }
    void llena_grafico() {
        // The position is -1 for a text that is no heading and 0 for the month; neither can be
        // drawn, and column 2, the sales amount, is used instead. "Importe Compras" gives 4.
        const int elegida = modelo_->cabeceras().indexOf(comAcumulados1->currentText());
        const int columna = elegida > 0 ? elegida : 2;
        QStringList etiquetas;
        QVector<double> valores;
        puntos_acumulados(*modelo_, columna, etiquetas, valores);
        graAcumulados->pon_puntos(etiquetas, valores);
    }
    void imprime(bool seleccion) {
        imprime_lista(lvAcumulados, titulo_articulo(v_, QStringLiteral("Acumulados")), seleccion,
                      texto_obra(), {}, {}, {}, true, true, false);
    }
    QStackedWidget* vista_;
    QLabel* eti0;
    QLabel* eti1;
    ModeloAcumulados* modelo_;
};

// The documents in which the article appears, filtered by kind, dates, work and company. The list
// can be sorted and a row opened in its own window; to that end each row also carries the file of
// its company, which is not a column. The foot shows the total and the figure of the selected
// rows.
class PaginaDocumentos : public PaginaFiguras {
public:
    explicit PaginaDocumentos(frmArticulos* v) : PaginaFiguras(v) {
        QToolButton* actualizar = boton(QStringLiteral("toolDocumentosActualizar"), QStringLiteral("Actualizar"));
        QToolButton* ver = boton(QStringLiteral("toolDocumentosVer"), QStringLiteral("Ver Documento"));
        QToolButton* imprimir = boton(QStringLiteral("toolDocumentosImprimir"), QStringLiteral("Imprimir"));
        QToolButton* seleccion = boton(QStringLiteral("toolDocumentosImprimirSeleccion"),
                                       QStringLiteral("Imprimir Selección"));
        barra_->addSpacing(12);
        comTipDocumentos = new QComboBox(pagina_);
        comTipDocumentos->setObjectName(QStringLiteral("comTipDocumentos"));
        comTipDocumentos->addItems(tipos_documentos_articulo(estado().ModoBActivo));
        QLabel* l = etiqueta(pagina_, QStringLiteral("Label6"), QStringLiteral("Mostrar Documentos:"));
        l->setBuddy(comTipDocumentos);
        barra_->addWidget(l);
        barra_->addWidget(comTipDocumentos);
        controles_ << comTipDocumentos;
        barra_->addStretch();
        auto* h2 = new QHBoxLayout;
        fechas(h2, 0, 0, 1);
        h2->addSpacing(12);
        obra(h2, 1, 18);
        h2->addSpacing(12);
        incluir(h2, 2);
        h2->addStretch();
        todo_->addLayout(h2);
        modelo_ = new ModeloDocumentos(pagina_);
        modelo_->cabeceras_a_la_izquierda();
        lvDocumentos = lista(pagina_, QStringLiteral("lvDocumentos"), modelo_);
        lvDocumentos->setSelectionMode(QAbstractItemView::ExtendedSelection);
        todo_->addWidget(lvDocumentos, 1);
        controles_ << lvDocumentos;
        auto* pie = new QHBoxLayout;
        Label50 = etiqueta(pagina_, QStringLiteral("Label50"), QStringLiteral("Cantidad:"));
        Label51 = etiqueta(pagina_, QStringLiteral("Label51"), QStringLiteral("Cantidad Seleccionada:"));
        etiNombre50 = valor(pagina_, QStringLiteral("etiNombre(50)"));
        etiNombre51 = valor(pagina_, QStringLiteral("etiNombre(51)"));
        Label50->setBuddy(etiNombre50);
        Label51->setBuddy(etiNombre51);
        pie->addStretch();
        pie->addWidget(Label50);
        pie->addWidget(etiNombre50);
        pie->addSpacing(12);
        pie->addWidget(Label51);
        pie->addWidget(etiNombre51);
        todo_->addLayout(pie);
        // Once everything it touches exists: the "other companies" check box, the model, the view
        // and the two figures at the foot.
        inicializa();
        QObject::connect(actualizar, &QToolButton::clicked, pagina_, [this] { calcula(); });
        QObject::connect(ver, &QToolButton::clicked, pagina_, [this] { abre_documento(); });
        QObject::connect(lvDocumentos, &QTreeView::doubleClicked, pagina_, [this] { abre_documento(); });
        QObject::connect(imprimir, &QToolButton::clicked, pagina_, [this] { imprime(false); });
        QObject::connect(seleccion, &QToolButton::clicked, pagina_, [this] { imprime(true); });
        // The view gets its selection model when `lista` gives it the model, so the connection has
        // to come after that. Giving the view another model would replace the selection model and
        // leave this connection behind.
        QObject::connect(lvDocumentos->selectionModel(), &QItemSelectionModel::selectionChanged, pagina_,
                         [this] { seleccionada(); });
        ordena_al_pulsar(lvDocumentos, modelo_);
        QObject::connect(comTipDocumentos, &QComboBox::activated, pagina_, [this] {
            limpia();
            const bool todos = comTipDocumentos->currentText() == QLatin1String("[Todos]");
            Label50->setText(todos ? QStringLiteral("Cantidad:") : QStringLiteral("Suma:"));
            Label51->setText(todos ? QStringLiteral("Cantidad Seleccionada:") : QStringLiteral("Suma Seleccionados:"));
        });
    }
    void limpia() override {
        modelo_->vacia();
        etiNombre50->clear();
        etiNombre51->clear();
        activa_fechas();
    }
    bool calcula() override {
        const auto f = filtro();
        if (!f) return true;
        // The company column depends on a filter that may have changed since the last computation,
        // so the columns are set again before any row is added.
        inicializa();
        mensajes().puntero(Puntero::Espera);
        try {
            const DocumentosArticulo d = calcula_documentos(base_datos_empresa(), *f, comTipDocumentos->currentText());
            for (const FilaDocumentoArticulo& r : d.filas) {
                // Same order as the headings in `inicializa`. The company goes seventh only when
                // its check box is ticked, the same condition under which `inicializa` adds that
                // column. The file travels beside the values for `abre_documento`.
                QVariantList valores{r.tipo, r.numero, r.fecha, r.parte, r.cantidad, r.precio};
                if (f->otras_empresas) valores << r.empresa;
                modelo_->anade({std::move(valores), r.fichero});
            }
            etiNombre50->setText(formatea(QVariant(d.total), formato::Cantidades));
            // Until the selection changes, the second figure shows the quantity of the first row.
            if (!d.filas.empty()) etiNombre51->setText(formatea(QVariant(d.filas.front().cantidad), formato::Cantidades));
        } catch (...) {
            muestra_error();
        }
        mensajes().puntero(Puntero::Normal);
        // No documents, or a failed computation: a row saying so is put in and the total is 0.
        // That row is no document, so `seleccionada` and `abre_documento` test for it with
        // `es_ninguno`.
        if (modelo_->rowCount() == 0) {
            modelo_->anade_ninguno();
            etiNombre50->setText(formatea(QVariant(0.0), formato::Cantidades));
        }
        // The widths of the list are a minimum: kinds, dates and names are not cut.
        for (int c = 0; c + 1 < modelo_->columnCount(); ++c) {
            // Each column gets the larger of its present width and that of its contents: one of 53
            // pixels whose longest text needs 70 grows to 70, while one needing 40 stays at 53.
            // The last column is left out of the loop.
            const int ancho = lvDocumentos->columnWidth(c);
            lvDocumentos->resizeColumnToContents(c);
            if (lvDocumentos->columnWidth(c) < ancho) lvDocumentos->setColumnWidth(c, ancho);
        }
        lvDocumentos->setFocus();
        return true;
    }
    QTreeView* lvDocumentos;
    QComboBox* comTipDocumentos;
    QLabel* Label50;
    QLabel* Label51;
    QLabel* etiNombre50;
    QLabel* etiNombre51;

private:
    void inicializa() {
        std::vector<ColumnaDocumentos> cab{{QStringLiteral("Documento")},
                                           {QStringLiteral("Numero"), FormatoColumna::Valor},
                                           {QStringLiteral("Fecha")},
                                           {QStringLiteral("Cliente/Proveedor")},
                                           {QStringLiteral("Cantidad"), FormatoColumna::Cantidad},
                                           {QStringLiteral("Precio"), FormatoColumna::Importe}};
        // One width per heading, in the same order; with two currencies the price column is wider.
        // The optional company column below must extend both lists.
        QList<int> anchos{1800, 800, 1050, 2100, 850, estado().MonedaDual ? 1750 : 1000};
        if (f_.incluir && f_.incluir->isChecked()) {
            cab.push_back({QStringLiteral("Empresa")});
            anchos << 3000;
        }
        // The figures to the right, under captions to the left.
        for (int c : {1, 4, 5}) cab[size_t(c)].derecha = true;
        modelo_->fija_columnas(std::move(cab));
        for (int c = 0; c < anchos.size(); ++c) lvDocumentos->setColumnWidth(c, px(anchos[c]));
        etiNombre50->clear();
        etiNombre51->clear();
    }
    void seleccionada() {
        // The rows as the list holds them now (it may have been sorted).
        std::vector<FilaDocumentoArticulo> filas;
        for (int i = 0; i < modelo_->rowCount(); ++i) {
            FilaDocumentoArticulo r;
            if (!modelo_->es_ninguno(i)) {
                r.tipo = modelo_->tipo(i);
                r.cantidad = modelo_->valor(i, 4).toDouble();
            }
            // The "none" row is added too, with default values, so that position `i` in `filas`
            // remains row `i` of the list. The selection is given by row number and would point at
            // other documents if a row were skipped.
            filas.push_back(r);
        }
        const std::vector<int> sel = filas_seleccionadas(lvDocumentos);
        const bool todos = comTipDocumentos->currentText() == QLatin1String("[Todos]");
        etiNombre51->setText(formatea(QVariant(cantidad_seleccion(filas, sel, todos)), formato::Cantidades));
    }
    void abre_documento() {
        const int fila = fila_actual(lvDocumentos);
        if (modelo_->es_ninguno(fila)) return;
        const QString ventana = formulario_de_documento(modelo_->tipo(fila));
        // A kind of document without a window, or whose window is not registered in this program,
        // gives a message instead of an attempt to open it.
        if (ventana.isEmpty() || !ventana_registrada(ventana)) {
            muestra_ventana_no_disponible();
            return;
        }
        QString fichero = modelo_->fila(fila).fichero;
        // The file is passed on only for a document of another company. The comparison ignores
        // case, as file names do on Windows, so "Empresa.mdb" and "EMPRESA.MDB" are one and the
        // same.
        if (fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0) fichero.clear();
        abrir_formulario(ventana, modelo_->texto(fila, 1), modelo_->tipo(fila), fichero, true);
    }
    void imprime(bool seleccion) {
        imprime_lista(lvDocumentos, QStringLiteral("Documentos del Artículo: ") + v_->texto(caja_articulo::Referencia) +
                                        QStringLiteral(" - ") + v_->texto(caja_articulo::Descripcion),
                      seleccion, texto_obra(), {}, {}, {}, true, true, false);
    }
    ModeloDocumentos* modelo_;
};

// ---- Annotations -------------------------------------------------------------------------------

class PaginaAnotaciones : public PaginaArticulo {
public:
    explicit PaginaAnotaciones(frmArticulos* v) : v_(v) {
        rejilla_ = new RejillaAnotaciones;
        // A colour of 0 counts as not set and is replaced by the light grey or the white given
        // here.
        rejilla_->fija_colores(estado().ColorVentana ? estado().ColorVentana : 0xF0F0F0,
                               estado().ColorDatos ? estado().ColorDatos : 0xFFFFFF);
        QObject::connect(rejilla_, &RejillaAnotaciones::cambiado, rejilla_, [this] { if (cambiado) cambiado(); });
        QObject::connect(rejilla_, &RejillaAnotaciones::imprimir, rejilla_, [this] {
            rejilla_->imprime(QStringLiteral("Artículo ") + v_->texto(caja_articulo::Referencia) + QStringLiteral(" - ") + v_->texto(caja_articulo::Descripcion));
        });
        QObject::connect(rejilla_, &RejillaAnotaciones::exportar_hoja, rejilla_, [this] {
            // `chopped(5)` takes the last five characters off the suggested name; it requires a
            // name at least that long.
            rejilla_->exporta_hoja(nombre_fichero_exportacion(QString(), v_->texto(caja_articulo::Referencia)).chopped(5));
        });
        QObject::connect(rejilla_, &RejillaAnotaciones::exportar_documento, rejilla_, [this] {
            rejilla_->exporta_documento(nombre_fichero_exportacion(QString(), v_->texto(caja_articulo::Referencia)).chopped(5));
        });
    }
    QWidget* widget() override { return rejilla_; }
    void carga(const QString& referencia) override {
        // Another company's article shows that company's lines, read-only.
        if (!v_->FicheroMDB().isEmpty()) {
            const QString ruta = ruta_fichero_empresa(v_->FicheroMDB());
            if (ruta.isEmpty()) rejilla_->limpia();
            else rejilla_->carga(lee_anotaciones(*BaseDatos::abre(ruta, true), QStringLiteral("Articulos"), referencia));
        } else {
            rejilla_->carga(lee_anotaciones(base_datos_empresa(), QStringLiteral("Articulos"), referencia));
        }
        cargada = true;
    }
    void limpia() override { rejilla_->limpia(); }
    void guarda(BaseDatos& bd, const QString& referencia) override {
        // The table's name is part of the key, together with the reference, and must be the one
        // `carga` reads with.
        escribe_anotaciones(bd, QStringLiteral("Articulos"), referencia, rejilla_->lineas());
    }
    bool linea_nueva() override {
        rejilla_->anotacion_nueva();
        return true;
    }
    bool linea_eliminar() override {
        rejilla_->anotacion_eliminar();
        return true;
    }
    void habilita(bool activo) override { rejilla_->setEnabled(activo); }

private:
    frmArticulos* v_;
    RejillaAnotaciones* rejilla_;
};

// Fills what differs between the line pages. Columns, file prefix and print title are left blank
// because the `PaginaLineas` constructor takes them from the definition. `que` goes into the help
// texts, as in "Nuevo Lote (Ctrl+N, F5, +)", and is read as UTF-8 for its accents, while the
// control names are plain Latin letters.
OpcionesRejillaLineas opciones(const char* nombre, const char* nuevo, const char* eliminar,
                               const char* que, std::vector<int> anchos) {
    OpcionesRejillaLineas o;
    o.nombre = QString::fromLatin1(nombre);
    o.boton_nuevo = QString::fromLatin1(nuevo);
    o.boton_eliminar = QString::fromLatin1(eliminar);
    o.ayuda_nuevo = QStringLiteral("Nuevo ") + QString::fromUtf8(que) + QStringLiteral(" (Ctrl+N, F5, +)");
    o.ayuda_eliminar = QStringLiteral("Eliminar ") + QString::fromUtf8(que) + QStringLiteral(" (Ctrl+E)");
    o.anchos = std::move(anchos);
    return o;
}

}  // namespace

// Like the other hooks below, this returns a page created with `new` and without an owner: the
// caller has to keep it, and delete it separately from its widget.
PaginaArticulo* frmArticulos::crea_pagina_composicion() {
    return new PaginaComposicion(this);
}

// The one line page built with the sum at its foot, since lots carry quantities that can be added
// up. The widths follow the column order of `lineas_lotes()`.
PaginaArticulo* frmArticulos::crea_pagina_lotes() {
    return new PaginaLineas(this, lineas_lotes(),
                                    opciones("Lotes", "btnLoteNuevo", "btnLoteEliminar", "Lote",
                                             {1800, 1200, 1000, 2500}),
                                    true);
}

// Without a sum, so `suma_` stays null in this page and its `suma` does nothing.
PaginaArticulo* frmArticulos::crea_pagina_codigos_barras() {
    return new PaginaLineas(this, lineas_codigos_barras(),
                                    opciones("Barras", "btnBarrasNuevo", "btnBarrasEliminar",
                                             "Código de Barras", {2500, 3500, 2000}),
                                    false);
}

PaginaArticulo* frmArticulos::crea_pagina_numeros_serie() {
    return new PaginaLineas(this, lineas_numeros_serie(),
                                    opciones("Serie", "btnSerieNuevo", "btnSerieEliminar",
                                             "Número de Serie", {2000, 3500, 2500}),
                                    false);
}

PaginaArticulo* frmArticulos::crea_pagina_estadisticas() {
    return new PaginaEstadisticas(this);
}

PaginaArticulo* frmArticulos::crea_pagina_acumulados() {
    return new PaginaAcumulados(this);
}

PaginaArticulo* frmArticulos::crea_pagina_documentos() {
    return new PaginaDocumentos(this);
}

PaginaArticulo* frmArticulos::crea_pagina_anotaciones() {
    return new PaginaAnotaciones(this);
}

}  // namespace tarnex
