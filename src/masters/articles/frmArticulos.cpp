/*
 * Runs the article window: construye builds the frame, the field boxes and up to eight detail
 * pages, after which one record at a time moves between its column map and the boxes. Boxes are
 * addressed by number, and number ranges decide key filters, exits and price arithmetic.
 * muestra_campos fills the boxes with mostrando_ raised, so that filling does not count as
 * editing, and lee_campos turns them back into columns for a save. Leaving a box ends in
 * sale_campo, which tidies it and refreshes what depends on it. The list and the line pages are
 * read when first opened.
 */
#include "masters/articles/frmArticulos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/ControlesDatos.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/common/CampoImagen.h"
#include "masters/articles/LogicaArticulos.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "ui/controls/ventana/ListaPaginada.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_PaginaArticuloGeneral.h"
#include "ui_PaginaArticuloVarios.h"
#include "ui_frmArticulos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Artículos");
const QString kOpciones = QStringLiteral("Opciones");

// Only the exact text "Si" switches a setting on; the comparison is case-sensitive, and any other
// text counts as off.
bool ajuste_si(const char* clave) {
    return GetSetting(kOpciones, QString::fromLatin1(clave)) == QLatin1String("Si");
}

// The caption of a field's label (etiCampo): the field's own index, except the two captions
// that the settings relabel.
int indice_etiqueta(int caja) {
    // Box 54 moves on to label 59 because label 54 belongs to box 31. construye uses this number
    // to find the label by its object name.
    if (caja == 54) return 59;
    if (caja == 31) return 54;
    return caja;
}

// One row ties a code box to the table it refers to, with the key column and the column whose text
// is shown beside the box. The box number is the key that busqueda_de looks for.
struct Busqueda {
    int caja;
    const char* tabla;
    const char* codigo;
    const char* nombre;
    bool actualiza;
    const char* ayuda;
};

// A row here makes construye look for a btnBuscar button of that number and makes F4 search from
// the box. sale_campo uses the rows of boxes 2 to 6 and 49 without a null test, so those have to
// stay.
const Busqueda kBusquedas[] = {
    {2, "Familias", "Codigo", "Nombre", true, "Busca una familia"},
    {3, "Tipos de Impuestos", "Codigo", "Nombre", true, "Busca un tipo de impuesto"},
    {4, "Proveedores", "Codigo", "Razon Social", true, "Busca un proveedor"},
    {5, "Proveedores", "Codigo", "Razon Social", true, "Busca un proveedor"},
    {6, "Proveedores", "Codigo", "Razon Social", true, "Busca un proveedor"},
    {26, "Ofertas", "Codigo", "Nombre", true, "Busca una oferta"},
    {49, "Articulos", "Referencia", "Descripcion", false, "Busca un artículo"},
};

// Null means that the box has no look-up, which construye and the F4 key use as their test.
const Busqueda* busqueda_de(int caja) {
    for (const Busqueda& b : kBusquedas)
        if (b.caja == caja) return &b;
    return nullptr;
}

// Fields whose keys pass the number filters.
bool filtro_decimal(int i) {
    return (i >= 8 && i <= 13) || (i >= 15 && i <= 23) || i == 27 || i == 29 || i == 37 ||
           i == 47 || (i >= 38 && i <= 46) || (i >= 52 && i <= 55) || (i >= 60 && i <= 70);
}
bool filtro_entero(int i) {
    return (i >= 2 && i <= 6) || i == 26 || i == 32 || i == 35 || i == 36;
}

// The figures of the list stand right-aligned without a role stored in every row.
}  // namespace

frmArticulos::frmArticulos(QWidget* parent) : VentanaMaestro(entidad_articulos(), parent) {
    setObjectName(QStringLiteral("frmArticulos"));
    setWindowTitle(kTitulo);
    // Read before construye, which words a purchase price label by it; muestra_campos later passes
    // it on when it formats the fields.
    residuos_ = ajuste_si("Residuos");
    construye();
    mensajes().puntero(Puntero::Normal);
    // The widgets exist by now, as the record is shown in them. When the first load fails, neither
    // the combos nor the article are filled.
    if (!carga_inicial()) return;
    try {
        // Tax types in code order, and the epigraphs (no empty entry).
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Codigo], [Nombre] FROM [Tipos de Impuestos] ORDER BY [Codigo]"));
        // The combos are filled before muestra_registro, which selects their entries by code: with
        // an empty combo the article's tax type would be added as an entry without a name.
        if (rs->RecordCount() > 0)
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                comTipoImpuesto->addItem(formatea(rs->valor(0)) + QStringLiteral(" - ") +
                                         formatea(rs->valor(1)));
        if (base_datos_empresa().existe_tabla(QStringLiteral("Epigrafes")))
            CargarCombo(CmbEpigrafe, QStringLiteral("Epigrafes"), QStringLiteral("num"),
                        QStringLiteral("descripcion"), false, QString());
    } catch (...) {
        // The failed load is recorded for whoever opens the window, and no article is shown over
        // half-filled combos.
        CargaCorrecta = false;
        muestra_error();
        return;
    }
    muestra_registro();
    // Set after construye, so with both settings on this caption replaces the one given for
    // "Residuos".
    if (ajuste_si("Sigaus")) etiquetas_.value(caja_articulo::PrecioCompraProveedor3)->setText(QStringLiteral("Litros:"));
}

// Clearing the callback keeps a page that reports a change while it is torn down from calling
// marca_modificado on a window that is itself being destroyed.
frmArticulos::~frmArticulos() {
    // The pages' widgets belong to their tabs; the pages go before the widgets do.
    for (auto& p : paginas_)
        if (p) p->cambiado = nullptr;
}

// Gives null for tabs 0 and 1, which are plain record pages, for a number out of range such as the
// -1 of a tab strip without a current tab, and for a page that was not created. Callers therefore
// test the result.
PaginaArticulo* frmArticulos::pagina(int tab) const {
    return tab >= 0 && tab < 10 ? paginas_[static_cast<std::size_t>(tab)].get() : nullptr;
}

// Box 24 is the multi-line box and is not in campos_, so it is read apart. A number without a box
// gives an empty text.
QString frmArticulos::texto(int indice) const {
    if (indice == 24) return observaciones_->toPlainText();
    QLineEdit* c = campo(indice);
    return c ? c->text() : QString();
}

void frmArticulos::pon_texto(int indice, const QString& t) {
    if (indice == 24) {
        // An equal text is not written again: setPlainText would send textChanged, which counts as
        // an edit outside mostrando_, and would also drop the cursor position and the undo
        // history.
        if (observaciones_->toPlainText() != t) observaciones_->setPlainText(t);
        return;
    }
    if (QLineEdit* c = campo(indice); c && c->text() != t) c->setText(t);
}

// textChanged also fires for texts set by the program, so mostrando_ is what tells filling from
// editing. The number kept in cambiados_ later lets lee_campos write a field that documents move
// as well.
void frmArticulos::marca_si_usuario(int indice) {
    if (mostrando_) return;
    cambiados_.insert(indice);
    marca_modificado();
}

// --- Building ----------------------------------------------------------------------------------

void frmArticulos::construye() {
    // The forms: the frame (header, both tab strips, the list) and the two record pages.
    Ui::frmArticulos marco;
    // The Ui objects are local and go at the end of this method. The widgets belong to their
    // parents and stay, so those needed later are copied into members.
    marco.setupUi(this);
    auto* general = new QWidget(this);
    Ui::PaginaArticuloGeneral pagina_general;
    pagina_general.setupUi(general);
    auto* varios = new QWidget(this);
    Ui::PaginaArticuloVarios pagina_varios;
    pagina_varios.setupUi(varios);
    // Has to come before the field loop below, which finds the boxes by names with an index in
    // brackets, such as bdCampo(24), while the forms' members are spelt like btnAbrir_25_.
    restaura_nombres_indexados(this);
    restaura_nombres_indexados(general);
    restaura_nombres_indexados(varios);
    construye_ribbon({
        boton_duplicar(),
        {QStringLiteral("&Precios"), 33, QStringLiteral("Precios a Medida"), [this] { precios_articulo(); }},
    });
    marco.capaVentana->insertWidget(0, widget_ribbon());
    tabFichero = marco.tabFichero;
    // Inserting the two record pages in front moves the form's own tabs to 2 to 9, the numbers
    // that pagina and the capaPagina layouts go by.
    tabFichero->insertTab(0, pagina_desplazable(general), QStringLiteral("&1. General"));
    tabFichero->insertTab(1, pagina_desplazable(varios), QStringLiteral("&2. Varios"));
    tabFichero->setCurrentIndex(0);
    tabLista = marco.tabLista;
    usa_lista(marco.lvLista);
    bdBusqueda = marco.bdBusqueda;
    comTipoImpuesto = marco.comTipoImpuesto;
    comTipoArticulo = marco.comTipoArticulo;
    CmbEpigrafe = pagina_general.CmbEpigrafe;
    cmbOpcionesArtDetalle = pagina_general.cmbOpcionesArtDetalle;
    comPVP = pagina_varios.comPVP;
    chkNoActualizar = pagina_general.chkNoActualizar;
    chkNoAvisar = pagina_general.chkNoAvisar;
    chkObservaciones = pagina_general.chkObservaciones;
    Chk_PrecioPorArticulo = pagina_general.Chk_PrecioPorArticulo;
    chkCompuesto = marco.chkCompuesto;
    chkDetalle = marco.chkDetalle;
    chkRecalcularPrecios = marco.chkRecalcularPrecios;
    btnAbrir = pagina_varios.btnAbrir_25_;
    btnEditar = pagina_varios.btnEditar_25_;
    btnBorrar = pagina_varios.btnBorrar_25_;
    btnWeb = pagina_varios.btnWeb_56_;
    btnAjustar = pagina_varios.btnAjustar;
    ImagenArticulo = pagina_varios.ImagenArticulo;
    ii = new QLabel(varios);
    ii->setObjectName(QStringLiteral("ii"));
    ii->hide();

    // Every field box of the table, its caption and, for a code, its name label and look-up button.
    for (const CampoArticulo& c : campos_articulo()) {
        const int i = c.caja;
        // A field with an empty caption gets no entry from this loop, so etiquetas_.value() gives
        // null for it unless a label is added below.
        if (*c.texto)
            etiquetas_.insert(i, findChild<QLabel*>(QStringLiteral("etiCampo(%1)").arg(indice_etiqueta(i))));
        // The multi-line box has no setMaxLength, look-up or name label, so it is wired here and
        // the rest of the loop is skipped.
        if (i == 24) {
            observaciones_ = findChild<QPlainTextEdit*>(QStringLiteral("bdCampo(24)"));
            observaciones_->installEventFilter(this);
            connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] { marca_si_usuario(24); });
            habilitables_ << observaciones_;
            continue;
        }
        auto* e = findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i));
        int ancho = c.ancho;
        // A text field takes no more than its column holds.
        if (c.campo && c.tipo == TipoCampoArticulo::Texto) {
            try {
                const DefTabla def = base_datos_empresa().definicion_tabla(QStringLiteral("Articulos"));
                const int p = def.posicion_campo(QString::fromUtf8(c.campo));
                if (p >= 0) {
                    const int columna = def.Campos[static_cast<std::size_t>(p)].Tamano;
                    // The smaller limit wins, and 0 means none: a drawn width of 0 with a column
                    // of 50 gives 50, a drawn 20 stays 20, and a drawn 60 drops to 50.
                    if (columna > 0 && (ancho == 0 || columna < ancho)) ancho = columna;
                }
            } catch (const std::exception&) {
                // Without the table's definition the field keeps the width it was drawn with.
            }
        }
        if (ancho > 0) e->setMaxLength(ancho);
        e->installEventFilter(this);
        // The signal comes for typed and for programmed texts alike, so marca_si_usuario has to
        // sort them out.
        connect(e, &QLineEdit::textChanged, this, [this, i] { marca_si_usuario(i); });
        campos_.insert(i, e);
        habilitables_ << e;
        if (busqueda_de(i)) {
            auto* btn = findChild<QToolButton*>(QStringLiteral("btnBuscar(%1)").arg(i));
            connect(btn, &QToolButton::clicked, this, [this, i] { busca_en_campo(i); });
            botones_buscar_.insert(i, btn);
            habilitables_ << btn;
        }
        if (QLabel* n = findChild<QLabel*>(QStringLiteral("etiNombre(%1)").arg(i))) {
            nombres_.insert(i, n);
            habilitables_ << n;
        }
    }
    // The price headings name the tax of the settings.
    QString impuesto = GetSetting(kOpciones, QStringLiteral("TextoImpuesto1"));
    if (impuesto.isEmpty() || impuesto == QLatin1String("IVA")) impuesto = QStringLiteral("IVA");
    // These two captions are put in after the loop and so replace a label it may have stored under
    // 64 or 65.
    etiquetas_.insert(64, pagina_general.etiCampo_64_);
    etiquetas_.insert(65, pagina_general.etiCampo_65_);
    etiquetas_.value(64)->setText(QStringLiteral("sin ") + impuesto);
    etiquetas_.value(65)->setText(QStringLiteral("con ") + impuesto);
    if (residuos_) {
        etiquetas_.value(caja_articulo::PrecioCompraProveedor3)->setText(QStringLiteral("Precio Residuo:"));
        etiquetas_.value(caja_articulo::PrecioCompraProveedor3)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Combos and options.
    for (QComboBox* c : {comTipoImpuesto, comPVP, cmbOpcionesArtDetalle}) c->installEventFilter(this);
    for (QCheckBox* c : {chkNoActualizar, chkNoAvisar, chkObservaciones, chkCompuesto, chkDetalle,
                         Chk_PrecioPorArticulo, chkRecalcularPrecios}) {
        // toggled also fires when muestra_campos sets a box from the record, hence the test of
        // mostrando_.
        connect(c, &QCheckBox::toggled, this, [this] { if (!mostrando_) marca_modificado(); });
        habilitables_ << c;
    }
    // Uses clicked, which setChecked does not send, so the composition page is reloaded when the
    // user changes the option and not while a record is being shown.
    connect(chkRecalcularPrecios, &QCheckBox::clicked, this, [this] {
        if (PaginaArticulo* p = pagina(2)) p->carga(texto(caja_articulo::Referencia));
    });
    // This combo reacts to each change of index, by program or by user, and its slot tests
    // mostrando_. The combos below use activated, which is sent only for a user's choice.
    connect(comTipoArticulo, &QComboBox::currentIndexChanged, this, [this] { tipo_articulo_elegido(); });
    connect(comTipoImpuesto, &QComboBox::activated, this, [this] { tipo_impuesto_elegido(); });
    connect(CmbEpigrafe, &QComboBox::activated, this, [this] { if (!mostrando_) marca_modificado(); });
    connect(cmbOpcionesArtDetalle, &QComboBox::activated, this, [this](int i) { opcion_detalle(i); });
    habilitables_ << comTipoImpuesto << comTipoArticulo << CmbEpigrafe << comPVP << cmbOpcionesArtDetalle;
    bdBusqueda->installEventFilter(this);
    // Enter leaves the box as Tab does, which searches.
    bdBusqueda->setProperty("introTabula", true);

    // The picture, web and price adjustment buttons.
    habilitables_ << btnAbrir << btnEditar << btnBorrar << btnWeb << ImagenArticulo << btnAjustar;
    connect(btnAbrir, &QToolButton::clicked, this, [this] { elige_imagen(); });
    connect(btnEditar, &QToolButton::clicked, this, [this] {
        abre_imagen(texto(caja_articulo::ArchivoImagen));
    });
    connect(btnBorrar, &QToolButton::clicked, this, [this] {
        // Clearing from a button causes no focus exit of the field, so sale_campo is called by
        // hand to empty the picture as well.
        campo(caja_articulo::ArchivoImagen)->clear();
        sale_campo(caja_articulo::ArchivoImagen);
    });
    connect(btnWeb, &QToolButton::clicked, this, [this] { abre_web(); });
    ImagenArticulo->installEventFilter(this);
    connect(btnAjustar, &QPushButton::clicked, this, &frmArticulos::ajusta_precio);

    construye_paginas();
    // Connected once the tabs are in place, so that inserting them does not run pestana_elegida on
    // pages still being built.
    connect(tabFichero, &QTabWidget::currentChanged, this, &frmArticulos::pestana_elegida);

    modelo_lista()->alinea_derecha({3, 4, 5});
    // Only the headings are set up here. The rows wait for carga_lista, which runs when the list
    // tab is first chosen.
    llena_lista(cabeceras_lista(), anchos_lista(), {}, QString());
    connect(tabLista, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) {
            if (!ListaCargada) carga_lista();
            lvLista->setFocus();
        } else if (campo(caja_articulo::Proveedor1)->isEnabled()) {
            campo(caja_articulo::Proveedor1)->setFocus();
        }
    });

    // Colours of the window and of the data fields.
    const qint32 ventana = estado().ColorVentana;
    const qint32 datos = estado().ColorDatos;
    // The window's ground and its texts go by the palette, which reaches every control inside (a
    // sheet's text colour would reach the buttons too, whose face stays the desktop's).
    if (ventana != 0) pon_fondo(this, QPalette::Window, color_rgb(ventana), true);
    if (datos != 0) setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit, QPlainTextEdit, QTreeView"), color_rgb(datos)));
}

// Pages 3 to 10 hold the detail pages, each of its own class; a page that does not apply is empty.
void frmArticulos::construye_paginas() {
    // An entry's position decides its tab: entry 0 goes to tab 2, entry 7 to tab 9. Other methods
    // name pages by number (2 for the composition, 9 among the line pages), so a new entry in the
    // middle would shift them.
    PaginaArticulo* hechas[] = {crea_pagina_composicion(), crea_pagina_lotes(),
                                crea_pagina_codigos_barras(), crea_pagina_numeros_serie(),
                                crea_pagina_estadisticas(), crea_pagina_acumulados(),
                                crea_pagina_documentos(), crea_pagina_anotaciones()};
    for (int t = 2; t < 10; ++t) {
        auto* v = findChild<QVBoxLayout*>(QStringLiteral("capaPagina%1").arg(t));
        auto& p = paginas_[static_cast<std::size_t>(t)];
        p.reset(hechas[t - 2]);
        if (p) {
            v->addWidget(p->widget(), 1);
            // Loading a page may report changes too. With mostrando_ raised by the loading code
            // they do not mark the article as modified.
            p->cambiado = [this] { if (!mostrando_) marca_modificado(); };
        } else {
            v->addStretch();
        }
    }
}

// --- Record ----------------------------------------------------------------------------------

void frmArticulos::selecciona_tipo_impuesto(const QString& codigo, bool anade) {
    const qint32 buscado = a_largo(codigo);
    // An entry matches when the number at its start equals the code and it contains a dash, so an
    // entry that is not of the form "code - name" cannot be taken for code 0.
    for (int i = 0; i < comTipoImpuesto->count(); ++i)
        if (codigo_de_texto(comTipoImpuesto->itemText(i)) == buscado &&
            comTipoImpuesto->itemText(i).contains(QLatin1Char('-'))) {
            comTipoImpuesto->setCurrentIndex(i);
            return;
        }
    if (!anade) return;
    // A type no longer in the table is still what the article holds: shown and kept.
    comTipoImpuesto->addItem(formatea(QVariant(buscado)) + QStringLiteral(" -   "));
    comTipoImpuesto->setCurrentIndex(comTipoImpuesto->count() - 1);
}

void frmArticulos::muestra_campos(const QVariantMap& fila) {
    // Stays raised until the end, because nearly every line below sets a widget whose signal would
    // otherwise mark the article as modified.
    mostrando_ = true;
    const QVariant tipo = fila.value(QStringLiteral("Tipo Impuesto"));
    selecciona_tipo_impuesto(formatea(QVariant(tipo.toLongLong())), true);
    SeleccionarEnCombo(CmbEpigrafe, formatea(QVariant(fila.value(QStringLiteral("Epigrafe")).toLongLong())));
    const int tipo_art = comTipoArticulo->findText(fila.value(QStringLiteral("Tipo Articulo")).toString());
    // A stored type that is not in the combo shows as the first entry.
    comTipoArticulo->setCurrentIndex(tipo_art < 0 ? 0 : tipo_art);
    // Called by hand because currentIndexChanged is silent when two articles in a row have the
    // same type. With mostrando_ raised it only sets which boxes are enabled and leaves the stored
    // values alone.
    tipo_articulo_elegido();
    for (const CampoArticulo& c : campos_articulo()) {
        // Boxes without a column hold worked-out values, such as the prices with tax, and are
        // filled further down.
        if (!c.campo) continue;
        pon_texto(c.caja, texto_campo_articulo(c, fila.value(QString::fromUtf8(c.campo)), residuos_));
    }
    // Written from the number, so a null tax type shows as 0. The box has to be right before the
    // prices with tax are worked out, since their rate is read from it.
    pon_texto(caja_articulo::TipoImpuesto, formatea(QVariant(tipo.toLongLong())));
    // A name that cannot be looked up comes back empty: the article still shows.
    auto nombre = [&](int i, const char* tabla, const char* columna, bool marca) {
        // Box 49 holds an article reference, which is text and is looked up as such; the other
        // codes are converted to whole numbers first.
        nombres_.value(i)->setText(descripcion_codigo(QString::fromUtf8(tabla),
                                                      i == 49 ? QVariant(texto(i)) : QVariant(a_largo(texto(i))),
                                                      QString::fromUtf8(columna), false, marca));
    };
    nombre(caja_articulo::Familia, "Familias", "Nombre", true);
    nombre(caja_articulo::TipoImpuesto, "Tipos de Impuestos", "Nombre", true);
    for (int i = 4; i <= 6; ++i) nombre(i, "Proveedores", "Razon Social", true);
    // An article without an offer gets an empty name; looking it up would search for code 0, which
    // an empty text converts to.
    if (texto(caja_articulo::Oferta).isEmpty()) nombres_.value(caja_articulo::Oferta)->clear();
    else nombre(caja_articulo::Oferta, "Ofertas", "Nombre", true);
    nombre(caja_articulo::ArticuloDescuento, "Articulos", "Descripcion", false);
    // Comes after the field loop because it reads the prices, the discounts and the tax type from
    // their boxes.
    muestra_precios_con_impuesto(true);
    auto marca = [&](QCheckBox* c, const char* campo) {
        c->setChecked(fila.value(QString::fromLatin1(campo)).toBool());
    };
    marca(chkNoActualizar, "No Actualizar Stock");
    marca(chkNoAvisar, "No Avisar Stock");
    marca(chkObservaciones, "Incluir Observaciones");
    marca(chkCompuesto, "Compuesto");
    marca(chkDetalle, "Detalle");
    marca(Chk_PrecioPorArticulo, "PrecioPorArticulo");
    marca(chkRecalcularPrecios, "RecalcularPrecios");
    ImagenArticulo->clear();
    ii->clear();
    // A picture file that is missing or unreadable leaves both pictures empty, without a word.
    CargarImagenArticulo(texto(caja_articulo::ArchivoImagen), ii, ImagenArticulo, false);
    // Drops the changes noted for the article shown before, so that the set speaks of this one
    // alone.
    cambiados_.clear();
    mostrando_ = false;
}

void frmArticulos::despues_de_mostrar() {
    selecciona_fila_lista();
    const QString referencia = texto(caja_articulo::Referencia);
    // muestra_campos has lowered the flag again, and the pages filled below report their changes
    // through a callback that tests it.
    mostrando_ = true;
    for (int t = 2; t < 10; ++t)
        if (PaginaArticulo* p = pagina(t)) {
            try {
                // A page that has not been loaded is merely cleared, which spares its query while
                // the user moves from article to article; pestana_elegida loads a line page when
                // its tab is opened.
                if (p->cargada) p->carga(referencia);
                else p->limpia();
            } catch (const std::exception&) {
                // A page whose lines cannot be read stays as it was; the article and the other
                // pages still show.
            }
        }
    mostrando_ = false;
}

void frmArticulos::selecciona_fila_lista() {
    if (ListaCargada) marca_codigo_en_lista(texto(caja_articulo::Referencia));
}

QVariantMap frmArticulos::lee_campos() const {
    QVariantMap r;
    for (const CampoArticulo& c : campos_articulo()) {
        // Box 25, the picture, is left to the end of the method, where its file is written. Boxes
        // without a column have nothing to store.
        if (!c.campo || c.caja == 25) continue;
        // What documents move (stock, purchase prices, suppliers) is written only when the user
        // changed it: writing back what was shown undid their movements meanwhile.
        if (!creando() && campo_movido_por_documentos(c.caja) && !cambiados_.contains(c.caja)) continue;
        // A text for which no value comes back leaves its column out of the map instead of putting
        // in an empty one.
        if (const auto v = valor_campo_articulo(c, texto(c.caja)))
            r.insert(QString::fromUtf8(c.campo), *v);
    }
    // Three cases: an empty combo stores 0, an entry with a dash stores its code, and any other
    // text leaves the column out of the map.
    if (comTipoImpuesto->count() == 0) r.insert(QStringLiteral("Tipo Impuesto"), 0);
    else if (comTipoImpuesto->currentText().contains(QLatin1Char('-')))
        r.insert(QStringLiteral("Tipo Impuesto"), codigo_de_texto(comTipoImpuesto->currentText()));
    if (CmbEpigrafe->currentText().contains(QLatin1Char('-')))
        r.insert(QStringLiteral("Epigrafe"), codigo_de_texto(CmbEpigrafe->currentText()));
    r.insert(QStringLiteral("Tipo Articulo"), comTipoArticulo->currentText());
    r.insert(QStringLiteral("No Actualizar Stock"), chkNoActualizar->isChecked());
    r.insert(QStringLiteral("No Avisar Stock"), chkNoAvisar->isChecked());
    r.insert(QStringLiteral("Incluir Observaciones"), chkObservaciones->isChecked());
    r.insert(QStringLiteral("Compuesto"), chkCompuesto->isChecked());
    r.insert(QStringLiteral("Detalle"), chkDetalle->isChecked());
    r.insert(QStringLiteral("PrecioPorArticulo"), Chk_PrecioPorArticulo->isChecked());
    r.insert(QStringLiteral("RecalcularPrecios"), chkRecalcularPrecios->isChecked());
    // The picture is written as a JPEG named after the reference; when it cannot be written the
    // record keeps the name it had.
    if (texto(caja_articulo::ArchivoImagen).isEmpty()) {
        r.insert(QStringLiteral("Archivo Imagen"), QString());
    } else {
        try {
            qint32 ancho = 9999, alto = 9999;
            r.insert(QStringLiteral("Archivo Imagen"),
                     GuardarImagenJpg(texto(caja_articulo::ArchivoImagen), nombre_imagen_articulo(texto(caja_articulo::Referencia)), ii,
                                      QStringLiteral("ARTICULOS"), ancho, alto, false));
        } catch (...) {
            // Told, and the save goes on with the picture name the record had.
            muestra_error();
        }
    }
    return r;
}

void frmArticulos::limpia_todo() {
    // The former state is put back at the end instead of false, so a caller that is itself filling
    // the window keeps its protection.
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : campos_) e->clear();
    observaciones_->clear();
    for (QLabel* l : nombres_) l->clear();
    if (comTipoImpuesto->count() > 0) comTipoImpuesto->setCurrentIndex(0);
    comTipoArticulo->setCurrentIndex(0);
    for (QCheckBox* c : {chkNoActualizar, chkNoAvisar, chkObservaciones, chkCompuesto, chkDetalle,
                         Chk_PrecioPorArticulo, chkRecalcularPrecios})
        c->setChecked(false);
    comPVP->setCurrentIndex(0);
    ImagenArticulo->clear();
    ii->clear();
    // Every page, so that a new article never inherits the lines of the one shown before.
    for (int t = 2; t < 10; ++t)
        if (PaginaArticulo* p = pagina(t)) p->limpia();
    cambiados_.clear();
    mostrando_ = antes;
}

void frmArticulos::habilita_todo(bool activo) {
    for (QWidget* w : habilitables_) w->setEnabled(activo);
    for (int t = 2; t < 10; ++t)
        if (PaginaArticulo* p = pagina(t)) p->habilita(activo);
    // The loop has just enabled the stock boxes for every article, so the type's rule is applied
    // after it to close them again for labour.
    if (activo) tipo_articulo_elegido();
}

void frmArticulos::valores_nuevos() {
    mostrando_ = true;
    const QString tipo = comTipoImpuesto->currentText();
    // Takes the code of the combo's current entry, so the box and the combo start out in
    // agreement. Without a coded entry the box stays empty.
    pon_texto(caja_articulo::TipoImpuesto, tipo.contains(QLatin1Char('-')) ? QString::number(codigo_de_texto(tipo)) : QString());
    nombres_.value(caja_articulo::TipoImpuesto)->setText(descripcion_codigo(QStringLiteral("Tipos de Impuestos"), a_largo(texto(caja_articulo::TipoImpuesto)),
                                                  QStringLiteral("Nombre"), false, true));
    comTipoArticulo->setCurrentIndex(0);
    // Runs before the ticks below are set. With mostrando_ raised it changes no values, only which
    // boxes are enabled.
    tipo_articulo_elegido();
    chkNoAvisar->setChecked(true);
    for (QCheckBox* c : {chkNoActualizar, chkObservaciones, chkCompuesto, chkDetalle, chkRecalcularPrecios})
        c->setChecked(false);
    pon_texto(caja_articulo::TablaDescuento, QStringLiteral("0"));
    pon_texto(caja_articulo::FechaAlta, formatea(hoy()));
    mostrando_ = false;
    // A false flag makes pestana_elegida skip one change of tab, so the focus stays where it is.
    // It is raised again by hand because no signal comes when tab 0 is already current, and the
    // next real change would be swallowed.
    FocoPestana = false;
    tabFichero->setCurrentIndex(0);
    FocoPestana = true;
    tabLista->setCurrentIndex(0);
}

QString frmArticulos::codigo_propuesto() {
    const QString r = VentanaMaestro::codigo_propuesto();
    // Only a proposal made wholly of digits is kept, and it is padded to five places: "42" becomes
    // "00042", "123456" stays as it is, and "A12" or an empty proposal gives an empty text.
    bool cifras = !r.isEmpty();
    for (QChar c : r) cifras = cifras && c.isDigit();
    if (!cifras) return {};
    return r.size() < 5 ? r.rightJustified(5, QLatin1Char('0')) : r;
}

QString frmArticulos::nombre_en_pantalla() const { return texto(caja_articulo::Descripcion); }

bool frmArticulos::comprueba_obligatorios(bool) {
    // The reference is asked for only while creating. campo_obligatorio answers true when the
    // field is missing, hence the reversed result in the last line.
    if (creando() && campo_obligatorio(campo(caja_articulo::Referencia), etiquetas_.value(caja_articulo::Referencia), windowTitle())) return false;
    return !campo_obligatorio(campo(caja_articulo::Descripcion), etiquetas_.value(caja_articulo::Descripcion), windowTitle());
}

void frmArticulos::antes_de_crear() {
    try {
        // This only warns. Neither the message nor a failed look-up stops the article from being
        // created.
        if (const auto aviso = aviso_codigo_barras(texto(caja_articulo::Referencia))) MsgBox(*aviso);
    } catch (...) {
        muestra_error();
    }
}

bool frmArticulos::confirma_eliminacion_adicional(const QString& codigo) {
    // Both questions are worked out before the first is shown, and one without a text is passed
    // over. Any answer but yes ends the deletion, so a first refusal spares the second question.
    for (const auto& pregunta : {pregunta_componente(codigo), pregunta_compuesto(codigo)})
        if (pregunta && MsgBox(*pregunta, Botones::SiNo, Icono::Pregunta, windowTitle()) != Respuesta::Si)
            return false;
    return true;
}

void frmArticulos::guarda_adicional(BaseDatos& bd, const QString& codigo, const QString& origen) {
    // An unopened page has no lines of the article to offer, so only loaded pages are saved and
    // the stored lines of the others are left alone.
    for (int t = 2; t < 10; ++t)
        if (PaginaArticulo* p = pagina(t); p && p->cargada) p->guarda(bd, codigo);
    // A duplicate copies the stored composition, unless the composition page's own lines were
    // just written as the copy's.
    PaginaArticulo* composicion = pagina(2);
    // origen is empty for an ordinary save. For a duplicate with the composition page loaded, the
    // loop above has already written the lines under the new code, and copying as well would store
    // them a second time.
    if (!origen.isEmpty() && chkCompuesto->isChecked() && !(composicion && composicion->cargada))
        copia_composicion(bd, origen, codigo);
}

void frmArticulos::lista_guardado(const QVariantMap&) {
    if (!ListaCargada) return;
    try {
        // The list reads the saved row itself and puts it in its place.
        const QString referencia = registro().lee().value(QStringLiteral("Referencia")).toString();
        // A reference without a row in the list counts as new, which the second argument passes
        // on; an existing row is refreshed.
        pon_en_lista({referencia}, fila_en_lista(referencia) < 0);
    } catch (...) {
        muestra_error();
    }
}

void frmArticulos::lista_eliminado(const QString& codigo) { quita_de_lista(codigo); }

// Headings, widths and the fields of origen_lista follow one order. Columns 3, 4 and 5 (stock and
// the two prices) are right-aligned by number in construye and carga_lista, so moving a column
// means changing all of these.
QStringList frmArticulos::cabeceras_lista() {
    return {QStringLiteral("Referencia"), QStringLiteral("Descripcion"), QStringLiteral("Familia"),
            QStringLiteral("Stock"), QStringLiteral("Ult. Pr. Compra"), QStringLiteral("Precio Venta 1")};
}

std::vector<int> frmArticulos::anchos_lista() { return {1500, 2600, 1900, 900, 1250, 1250}; }

QString frmArticulos::no_encontrado_en_lista() const {
    return QStringLiteral("No se encontró ") + entidad().el() + entidad().nombre();
}

OrigenListaPaginada frmArticulos::origen_lista(BaseDatos& bd) {
    OrigenListaPaginada o;
    o.tabla = QStringLiteral("Articulos");
    o.campo_clave = QStringLiteral("Referencia");
    o.codigo_numerico = false;
    o.campo_nombre = QStringLiteral("Descripcion");
    o.campos = {QStringLiteral("Referencia"), QStringLiteral("Descripcion"), QStringLiteral("Familia"),
                QStringLiteral("Stock"), QStringLiteral("Ultimo Precio Compra"), QStringLiteral("PVP 1")};
    // Holds the fields behind the columns after the reference, in the order in which the row
    // function below returns its texts.
    o.orden_columnas = {QStringLiteral("Descripcion"), QStringLiteral("Familia"), QStringLiteral("Stock"),
                        QStringLiteral("Ultimo Precio Compra"), QStringLiteral("PVP 1")};
    // A company without families lists every family code as missing.
    if (bd.existe_tabla(QStringLiteral("Familias")))
        o.union_nombre = {QStringLiteral("Familias"), QStringLiteral("Familia"), QStringLiteral("Nombre"),
                          QStringLiteral("NombreFamilia"), QStringLiteral("CodigoFamilia")};
    // Captured by value, so rows formatted later, as the user scrolls, do not depend on this
    // method's locals.
    const int moneda = estado().MonedaPrincipal;
    o.columnas = [moneda](const QVariantMap& f) {
        // A null CodigoFamilia means that the join found no family for the code, so the missing
        // mark stands in place of the name; a family that exists with an empty name keeps it
        // empty.
        const QString familia = formatea(QVariant(f.value(QStringLiteral("Familia")).toLongLong())) + QStringLiteral(" - ") +
                                (f.value(QStringLiteral("CodigoFamilia")).isNull()
                                     ? marca_no_existe()
                                     : formatea(f.value(QStringLiteral("NombreFamilia"))));
        return QStringList{formatea(f.value(QStringLiteral("Descripcion"))), familia,
                           formatea(QVariant(f.value(QStringLiteral("Stock")).toDouble()), formato::Cantidades),
                           formatea(QVariant(f.value(QStringLiteral("Ultimo Precio Compra")).toDouble()), moneda),
                           formatea(QVariant(f.value(QStringLiteral("PVP 1")).toDouble()), moneda)};
    };
    return o;
}

void frmArticulos::carga_lista() {
    // Raised before reading, so a read that fails is reported once and not started again each time
    // the list tab is shown.
    ListaCargada = true;
    // Read apart from the window's cursor, a page at a time: the shown article and its pending
    // changes stay. In reference order, the first heading marked ascending.
    try {
        pagina_lista(*this, cabeceras_lista(), anchos_lista(), base_datos_empresa(), origen_lista(base_datos_empresa()),
                     texto(caja_articulo::Referencia), {3, 4, 5});
    } catch (...) {
        muestra_error();
    }
}

// --- Prices ----------------------------------------------------------------------------------

QString frmArticulos::texto_con_impuesto(int caja_con) const {
    double base;
    if (caja_con >= 60 && caja_con <= 68) {
        // The boxes of a tariff lie at fixed distances: tariff n has its price at 14 + n, its
        // margin at 37 + n, its price with tax at 59 + n and its discount at 79 + n. Box 62 is
        // thus tariff 3, with price 17, margin 40 and discount 82.
        const int tarifa = caja_con - 59;
        base = a_simple(texto(caja_articulo::Pvp1 - 1 + tarifa));
        if (descuento_al_salir_precio(texto(79 + tarifa)))
            base = precio_simple(precio_neto(base, a_simple(texto(79 + tarifa))));
    } else {
        // The two purchase prices have no discount: box 69 comes from 37 and box 70 from 47.
        base = a_simple(texto(caja_con == 69 ? 37 : 47));
    }
    // Has to format exactly as muestra_con_impuesto and compra_con_impuesto do, because
    // sin_impuesto compares this text with the one in the box.
    return formatea(QVariant(precio_con_impuesto(base, tasa_impuesto(texto(caja_articulo::TipoImpuesto)))), estado().MonedaPrincipal);
}

// The caller decides about the discount: leaving the discount box applies it outright, while the
// other paths first ask descuento_al_salir_precio.
void frmArticulos::muestra_con_impuesto(int tarifa, bool aplica_descuento) {
    double base = a_simple(texto(caja_articulo::Pvp1 - 1 + tarifa));
    if (aplica_descuento) base = precio_simple(precio_neto(base, a_simple(texto(79 + tarifa))));
    pon_texto(59 + tarifa, formatea(QVariant(precio_con_impuesto(base, tasa_impuesto(texto(caja_articulo::TipoImpuesto)))),
                                    estado().MonedaPrincipal));
}

void frmArticulos::compra_con_impuesto(int caja, int caja_con) {
    pon_texto(caja_con, formatea(QVariant(precio_con_impuesto(a_simple(texto(caja)), tasa_impuesto(texto(caja_articulo::TipoImpuesto)))),
                                 estado().MonedaPrincipal));
}

void frmArticulos::sin_impuesto(int caja_con, int caja) {
    if (!texto(caja_con).isEmpty())
        pon_texto(caja_con, formatea(QVariant(a_simple(texto(caja_con))), estado().MonedaPrincipal));
    // A price with tax that still says what its price gives changes nothing: the price (its
    // discount and decimals included) stays as it is.
    if (texto(caja_con) == texto_con_impuesto(caja_con)) return;
    auto r = precio_sin_impuesto(a_simple(texto(caja_con)), tasa_impuesto(texto(caja_articulo::TipoImpuesto)));
    // When no price can be worked out, the one in its box stays.
    if (!r) return;
    if (caja >= 15 && caja <= 23 && descuento_al_salir_precio(texto(caja + 65))) {
        // The tariff's discount comes off the price too.
        const double resto = 1 - a_simple(texto(caja + 65)) / 100;
        // Undoes the discount by division: a net 90 with 10 % off gives 90 / 0.9 = 100. A discount
        // of 100 % leaves nothing to divide by, so the price is left as it is.
        if (resto == 0) return;
        r = precio_simple(*r / resto);
    }
    // Written without the currency format, so that the price worked back is not cut to the
    // currency's decimals here.
    pon_texto(caja, formatea(QVariant(*r)));
}

void frmArticulos::muestra_precios_con_impuesto(bool descuento_guardado) {
    // Covers the nine tariffs and then the two purchase prices. The prices, discounts and tax type
    // have to be in their boxes before this runs.
    for (int n = 1; n <= 9; ++n)
        muestra_con_impuesto(n, descuento_guardado && descuento_al_salir_precio(texto(79 + n)));
    compra_con_impuesto(37, 69);
    compra_con_impuesto(47, 70);
}

void frmArticulos::ajusta_precio() {
    const bool comercial = ajuste_si("UsarMargenComercial");
    const double coste = a_simple(texto(caja_articulo::UltimoPrecioCompra));
    int tarifa = 0;
    // The tariff is recognised by the combo's wording, "PVP 1" to "PVP 9". With any other entry
    // tarifa stays 0 and nothing is changed.
    for (int n = 1; n <= 9; ++n)
        if (comPVP->currentText() == QStringLiteral("PVP %1").arg(n)) tarifa = n;
    if (tarifa == 0) return;
    // The setting picks between two margin rules. The margin comes from box 37 + tarifa, so tariff
    // 1 reads box 38, and a margin that yields no price is answered with a message.
    const auto precio = precio_por_margen(coste, a_simple(texto(37 + tarifa)), comercial);
    if (!precio) {
        MsgBox(QString::fromUtf8(MensajeMargenComercial), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    pon_texto(caja_articulo::Pvp1 - 1 + tarifa,
              formatea(QVariant(*precio), estado().MonedaPrincipal));
    // Setting the text is no focus exit, so the exit step is run by hand to bring the price with
    // tax up to date.
    sale_campo(caja_articulo::Pvp1 - 1 + tarifa);
}

void frmArticulos::actualiza_pvp(int tarifa, const QString& valor) {
    // Without this limit the sum below would reach other boxes: tariff 10 would land on box 24,
    // the observations.
    if (tarifa < 1 || tarifa > 9) return;
    pon_texto(caja_articulo::Pvp1 - 1 + tarifa, valor);
    sale_campo(caja_articulo::Pvp1 - 1 + tarifa);
}

// --- Options ---------------------------------------------------------------------------------

void frmArticulos::tipo_articulo_elegido() {
    if (!mostrando_) marca_modificado();
    const bool mano_obra = comTipoArticulo->currentText() == QLatin1String("Mano de Obra");
    const bool material = comTipoArticulo->currentText() == QLatin1String("Material");
    // Types other than these two leave the boxes and their enabled state as they are.
    if (!mano_obra && !material) return;
    // The defaults belong to the user's choice of a type. While a record is being shown they would
    // overwrite its stored unit, ticks and stock figures.
    if (!mostrando_) {
        pon_texto(caja_articulo::UnidadMedida, mano_obra ? QStringLiteral("Horas") : QString());
        chkNoActualizar->setChecked(mano_obra);
        chkNoAvisar->setChecked(mano_obra);
        if (mano_obra)
            for (int i = 7; i <= 11; ++i) campo(i)->clear();
    }
    // The boxes open only for material, and only if the window is in an editable state, which is
    // read from the reference or the description box. habilita_todo therefore enables those before
    // it calls this method.
    const bool activo = material && (campo(caja_articulo::Referencia)->isEnabled() || campo(caja_articulo::Descripcion)->isEnabled());
    chkNoActualizar->setEnabled(activo);
    chkNoAvisar->setEnabled(activo);
    for (int i = 7; i <= 11; ++i) campo(i)->setEnabled(activo);
}

void frmArticulos::tipo_impuesto_elegido() {
    if (!mostrando_) marca_modificado();
    const QString t = comTipoImpuesto->currentText();
    if (!t.contains(QLatin1Char('-'))) return;
    // The box takes the new code before the prices are worked out, since their tax rate is read
    // from the box and not from the combo.
    pon_texto(caja_articulo::TipoImpuesto, QString::number(codigo_de_texto(t)));
    nombres_.value(caja_articulo::TipoImpuesto)->setText(descripcion_codigo(QStringLiteral("Tipos de Impuestos"), a_largo(texto(caja_articulo::TipoImpuesto)),
                                                  QStringLiteral("Nombre"), false, true));
    muestra_precios_con_impuesto(true);
}

void frmArticulos::opcion_detalle(int indice) {
    // Entry 0 and the -1 of an empty combo open nothing. Entries 1 and 2 lead to the sales and
    // purchases selection and ask for the password; entry 3 leads to the labels without it.
    if (indice <= 0) return;
    try {
        if ((indice == 1 || indice == 2) && !comprueba_contrasena_opcion(2, windowTitle())) return;
        const QString nombre = indice == 3 ? QStringLiteral("frmImprimirEtiArticulos")
                                           : QStringLiteral("frmSeleccionVentas");
        QWidget* w = crea_ventana_o_avisa(nombre);
        if (!w) return;
        if (indice == 3) {
            // The properties are set by name before the window is shown, so it opens already
            // pointing at this article.
            fija_propiedad(w, QStringLiteral("Tabla"), entidad().tabla());
            fija_propiedad(w, QStringLiteral("CodigoRegistro"), texto(caja_articulo::Referencia));
        } else {
            fija_propiedad(w, QStringLiteral("tipo"), indice == 1 ? QStringLiteral("Ventas") : QStringLiteral("Compras"));
            fija_propiedad(w, QStringLiteral("EntradaArticulo"), texto(caja_articulo::Referencia));
        }
        muestra_ventana(w, false);
    } catch (...) {
        muestra_error();
    }
}

void frmArticulos::precios_articulo() {
    try {
        QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmPreciosEspecialesArticulos"));
        if (!w) return;
        fija_propiedad(w, QStringLiteral("Codigo"), texto(caja_articulo::Referencia));
        muestra_ventana(w, false);
    } catch (...) {
        muestra_error();
    }
}

// --- Field exits -----------------------------------------------------------------------------

void frmArticulos::sale_campo(int i) {
    try {
        if (i >= 15 && i <= 23) {
            if (!texto(i).isEmpty()) pon_texto(i, formatea(QVariant(a_simple(texto(i)))));
            // Price box 17 belongs to tariff 3 and its discount to box 82, so the price with tax
            // is refreshed from both.
            muestra_con_impuesto(i - 14, descuento_al_salir_precio(texto(i + 65)));
            return;
        }
        if (i >= 80 && i <= 88) {
            muestra_con_impuesto(i - 79, true);
            return;
        }
        if (i >= 60 && i <= 68) {
            // The way back: box 62 writes price box 17.
            sin_impuesto(i, i - 45);
            return;
        }
        if (i == 37 || i == 47) {
            if (!texto(i).isEmpty()) pon_texto(i, formatea(QVariant(a_simple(texto(i)))));
            compra_con_impuesto(i, i == 37 ? 69 : 70);
            return;
        }
        if (i == 69 || i == 70) {
            sin_impuesto(i, i == 69 ? 37 : 47);
            return;
        }
        switch (i) {
        case caja_articulo::Referencia: {
            const QString ref = texto(caja_articulo::Referencia);
            // Only matters while creating: a reference that is already taken leads to the existing
            // article. When an article is being edited, its own reference would be found each
            // time.
            if (ref.isEmpty() || !creando() || !existe_registro(entidad().tabla(), ref)) break;
            va_a_codigo_existente(ref);
            break;
        }
        case caja_articulo::Familia:
        case caja_articulo::TipoImpuesto:
        case caja_articulo::Proveedor1:
        case caja_articulo::Proveedor2:
        case caja_articulo::Proveedor3:
        case caja_articulo::ArticuloDescuento: {
            // Used without a null test, so each box named in these cases needs its row in
            // kBusquedas.
            const Busqueda* b = busqueda_de(i);
            comprueba_codigo(campo(i), i, nombres_.value(i), QString::fromUtf8(b->tabla),
                             QString::fromUtf8(b->nombre), true);
            if (i == 3) {
                // The stored type is the combo's: a typed code selects its entry.
                if (!texto(caja_articulo::TipoImpuesto).isEmpty()) {
                    // Typing the code has already marked the article, so selecting the matching
                    // entry is treated as filling and adds no change of its own.
                    mostrando_ = true;
                    selecciona_tipo_impuesto(texto(caja_articulo::TipoImpuesto), true);
                    mostrando_ = false;
                }
                // The tax rate takes part in every price with tax, so all of them are worked out
                // again.
                muestra_precios_con_impuesto(true);
            }
            break;
        }
        case caja_articulo::Oferta:
            if (texto(caja_articulo::Oferta).isEmpty()) nombres_.value(caja_articulo::Oferta)->clear();
            else
                nombres_.value(caja_articulo::Oferta)->setText(descripcion_codigo(QStringLiteral("Ofertas"), a_largo(texto(caja_articulo::Oferta)),
                                                               QStringLiteral("Nombre"), false, true));
            break;
        case caja_articulo::Stock: case caja_articulo::StockMinimo: case caja_articulo::StockMaximo: case caja_articulo::StockOptimo: case caja_articulo::MinimoVender: case caja_articulo::MinimoComprar: case caja_articulo::StockInicial:
            if (!texto(i).isEmpty()) pon_texto(i, formatea(QVariant(a_simple(texto(i))), formato::Cantidades));
            break;
        case caja_articulo::Medida: case caja_articulo::Peso: case caja_articulo::Beneficio1:
        case caja_articulo::Beneficio1 + 1: case caja_articulo::Beneficio1 + 2: case caja_articulo::Beneficio1 + 3:
        case caja_articulo::Beneficio1 + 4: case caja_articulo::Beneficio1 + 5: case caja_articulo::Beneficio1 + 6:
        case caja_articulo::Beneficio1 + 7: case caja_articulo::Beneficio1 + 8:
            if (!texto(i).isEmpty()) pon_texto(i, formatea(QVariant(a_simple(texto(i)))));
            break;
        case caja_articulo::FechaAlta:
        case caja_articulo::FechaCaducidad:
            comprueba_fecha(campo(i));
            break;
        case caja_articulo::ArchivoImagen:
            carga_imagen_campo();
            break;
        default:
            break;
        }
    } catch (...) {
        muestra_error();
    }
}

void frmArticulos::carga_imagen_campo() {
    const QString nombre = texto(caja_articulo::ArchivoImagen);
    if (nombre.isEmpty()) {
        ImagenArticulo->clear();
        ii->clear();
        return;
    }
    QPixmap p;
    // Unlike muestra_campos, this reports a picture that cannot be loaded, because the user has
    // just named it. The picture shown before stays.
    if (!carga_imagen(nombre, p)) {
        muestra_error(ErrorTarnex(errores::ErrorEntradaSalida,
                                  QStringLiteral("No se puede cargar la imagen \"%1\"").arg(nombre)));
        return;
    }
    ImagenArticulo->setPixmap(p);
    ii->setPixmap(p);
}

void frmArticulos::elige_imagen() {
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function.
    const auto elegido = tarnex::elige_imagen(this, texto(caja_articulo::ArchivoImagen));
    if (!elegido) return;
    // setText marks the field as changed through its signal, and the exit step then loads the
    // picture.
    campo(caja_articulo::ArchivoImagen)->setText(*elegido);
    sale_campo(caja_articulo::ArchivoImagen);
}

void frmArticulos::abre_web() {
    QString destino = texto(caja_articulo::Web);
    // An empty field leads to the support address of the settings. An address that names its
    // scheme, or a mailto, is opened as written; anything else gets the http scheme in front, so
    // that the desktop takes it for a web address and not for a file name.
    if (destino.isEmpty())
        destino = GetSetting(QStringLiteral("Instalación"), QStringLiteral("DireccionSoporte"),
                             QStringLiteral("https://www.tarnexgestion.es"));
    else if (!destino.contains(QStringLiteral("://")) && !destino.startsWith(QStringLiteral("mailto:")))
        destino = QStringLiteral("http://") + destino;
    abre_asociado(destino);
}

void frmArticulos::busca_en_campo(int indice) {
    // Tested here because the button and the F4 key both come through this method.
    if (!permiso(entidad().derecho_maestros)) return;
    const Busqueda* b = busqueda_de(indice);
    if (!b) return;
    buscar_codigo(campo(indice), nombres_.value(indice), QString::fromUtf8(b->tabla),
                  QString::fromUtf8(b->codigo), QString::fromUtf8(b->nombre), b->actualiza, QString());
}

void frmArticulos::busqueda_directa() {
    const QString t = bdBusqueda->text();
    // Emptied before searching, so leaving the box again does not repeat the search.
    bdBusqueda->clear();
    // Passing through the empty box is no search: it neither moves nor asks to save what is
    // being typed (a Return on the question's «Sí» stored a half-typed article).
    if (t.trimmed().isEmpty()) return;
    try {
        QString referencia;
        // An exact reference wins; otherwise valor_siguiente proposes one for the typed text. An
        // empty proposal leaves the window on its article.
        if (existe_registro(entidad().tabla(), t)) referencia = t;
        else referencia = valor_siguiente(entidad().tabla(), t);
        if (referencia.isEmpty()) return;
        // Leaving the record asks first: dropping what was typed without a word lost edits.
        if (pregunta_guardar()) return;
        if (registro().busca(referencia)) muestra_registro();
    } catch (...) {
        muestra_error();
    }
}

// --- Tabs and requests -----------------------------------------------------------------------

void frmArticulos::pestana_elegida(int indice) {
    // The flag works once: whoever changes the tab from code and places the focus itself lowers
    // it, and this call raises it again.
    if (!FocoPestana) {
        FocoPestana = true;
        return;
    }
    if (indice == 0) {
        if (campo(caja_articulo::Proveedor1)->isEnabled()) campo(caja_articulo::Proveedor1)->setFocus();
        return;
    }
    if (indice == 1) {
        if (campo(caja_articulo::ArchivoImagen)->isEnabled()) campo(caja_articulo::ArchivoImagen)->setFocus();
        return;
    }
    PaginaArticulo* p = pagina(indice);
    if (!p) return;
    // The line pages are 2 to 5 and 9, and they load on their first visit. Pages 6 to 8 are not
    // loaded by opening them; F5 runs their calcula through tecla_propia.
    const bool lineas = indice <= 5 || indice == 9;
    try {
        if (lineas && !p->cargada) {
            mostrando_ = true;
            p->carga(texto(caja_articulo::Referencia));
            mostrando_ = false;
        }
    } catch (...) {
        // The flag has to come down after a failure too; left raised, it would keep the user's
        // later edits from being marked.
        mostrando_ = false;
    }
    if (lineas || hay_registros()) p->widget()->setFocus();
}

bool frmArticulos::antes_de_buscar_codigo() {
    // Without a file to show, the normal opening goes on. With one, tabs 2 to 8 are closed and the
    // window turns to read-only display.
    if (fichero_mdb_.isEmpty()) return true;
    for (int t = 2; t <= 8; ++t) tabFichero->setTabEnabled(t, false);
    return muestra_solo_lectura(fichero_mdb_);
}

void frmArticulos::prepara_alta_rapida() {
    // Closes the eight detail tabs, so a quick entry keeps to the two record pages.
    for (int t = 2; t < 10; ++t) tabFichero->setTabEnabled(t, false);
}

QWidget* frmArticulos::foco_registro() const {
    return hay_registros() || creando() ? static_cast<QWidget*>(campo(caja_articulo::Descripcion)) : tabFichero;
}

bool frmArticulos::pagina_para_control(QWidget* foco) const {
    return foco && foco->objectName() == QLatin1String("lvDocumentos");
}

bool frmArticulos::escape_por_etiqueta(QWidget* c) {
    // The current tab is known to be another one, so the change below does send its signal and
    // pestana_elegida uses up the lowered flag. The focus then goes to the notes and not to the
    // first supplier.
    if (c->property("Tag").toString() == QLatin1String("PRIMERO1") && tabFichero->currentIndex() != 0) {
        FocoPestana = false;
        tabFichero->setCurrentIndex(0);
        campo(caja_articulo::Notas)->setFocus();
        return true;
    }
    return false;
}

void frmArticulos::vuelve_a_primera_pestana() {
    tabFichero->setCurrentIndex(0);
    // Called by hand because setCurrentIndex sends nothing when the first tab is already current,
    // and the focus should move in that case too. After a real change the second call just sets
    // the same focus again.
    pestana_elegida(0);
}

// --- Keys --------------------------------------------------------------------------------------

bool frmArticulos::tecla_propia(QKeyEvent* e) {
    // The keypad flag is masked out so that Ctrl with a keypad key still compares equal to Ctrl
    // alone.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier;
    const bool nada = m == Qt::NoModifier;
    QWidget* foco = QApplication::focusWidget();
    PaginaArticulo* p = pagina(tabFichero->currentIndex());
    switch (e->key()) {
    case Qt::Key_E:
        return ctrl && p && p->linea_eliminar();
    case Qt::Key_N:
        return ctrl && p && p->linea_nueva();
    case Qt::Key_Plus:
        // The unmasked modifiers are needed here: only the keypad's plus adds a line, while the
        // other one remains a character to type.
        return (e->modifiers() & Qt::KeypadModifier) && p && p->linea_nueva();
    case Qt::Key_F5:
        if (nada && p) {
            // A page that takes new lines gets one; a page that answers false calculates instead.
            if (!p->linea_nueva()) p->calcula();
        }
        return false;
    case Qt::Key_F4:
        // The property marks the numbered field boxes. F4 on a box without a look-up, or on any
        // other control, does nothing here.
        if (foco && foco->property("indiceCampo").isValid()) {
            const int i = foco->property("indiceCampo").toInt();
            if (busqueda_de(i)) busca_en_campo(i);
        }
        return false;
    case Qt::Key_F6:
        bdBusqueda->setFocus();
        return false;
    case Qt::Key_F11:
        if (tabLista->currentIndex() != 0) {
            tabLista->setCurrentIndex(0);
            if (hay_registros()) campo(caja_articulo::Proveedor1)->setFocus();
            else tabLista->setFocus();
        }
        return false;
    case Qt::Key_F12:
        if (tabLista->currentIndex() != 1) {
            // Loaded before the tab changes, so the handler of currentChanged finds ListaCargada
            // raised and does not load a second time.
            if (!ListaCargada) carga_lista();
            tabLista->setCurrentIndex(1);
            lvLista->setFocus();
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The last field of the first page leads to the second.
        if (foco == campo(caja_articulo::Notas) && AltaRapida().isEmpty()) {
            tabFichero->setCurrentIndex(1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool frmArticulos::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // Controls that live in another window, such as a dialog, are not handled here.
    if (!w || w->window() != this) return false;
    if (evento->type() == QEvent::KeyPress) {
        // A key no control took goes on up through the control's parents: the window's keys act
        // on its first delivery only (F5 would add a line at every level).
        QWidget* foco = QApplication::focusWidget();
        // If the focus is on a control inside w, then w is a parent getting the same key again,
        // and it is let through without acting.
        if (foco && foco != w && w->isAncestorOf(foco)) return false;
        if (VentanaMaestro::eventFilter(objeto, evento)) return true;
    }
    if (objeto == bdBusqueda) {
        // Leaving the box is what starts the search, by Tab, Enter or a click elsewhere alike.
        if (evento->type() == QEvent::FocusOut) busqueda_directa();
        else if (evento->type() == QEvent::FocusIn) QTimer::singleShot(0, bdBusqueda, &QLineEdit::selectAll);
        return false;
    }
    if (objeto == ImagenArticulo && evento->type() == QEvent::MouseButtonDblClick) {
        if (ImagenArticulo->isEnabled()) elige_imagen();
        return false;
    }
    // The combos that only change by choosing from their list.
    if ((objeto == comTipoImpuesto || objeto == comPVP || objeto == cmbOpcionesArtDetalle) &&
        evento->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(evento)->text();
        // A printable character would make the combo jump to an entry by its first letter, so it
        // is swallowed. Arrow keys carry no text and still move through the list.
        return !t.isEmpty() && t.at(0).isPrint();
    }
    const QVariant indice = objeto->property("indiceCampo");
    if (!indice.isValid()) return false;
    const int i = indice.toInt();
    if (evento->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // A message box or a menu taking the focus is not the user leaving the field.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) sale_campo(i);
        return false;
    }
    if (evento->type() == QEvent::FocusIn) {
        // The selection waits for the event loop, because the mouse click that gave the focus
        // would otherwise set the cursor and undo it.
        if (auto* e = qobject_cast<QLineEdit*>(objeto)) QTimer::singleShot(0, e, &QLineEdit::selectAll);
        return false;
    }
    if (evento->type() == QEvent::MouseButtonDblClick && i == 56) {
        abre_web();
        return false;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const int codigo = codigo_tecla(k);
        // Codes below 32 are control characters, such as Backspace (8) or Tab (9), and have to
        // reach the box even where letters are refused.
        if (codigo < 32) return false;
        if (filtro_entero(i) && tecla_entera(codigo) == 0) return true;
        if (filtro_decimal(i)) {
            auto* e = qobject_cast<QLineEdit*>(objeto);
            // The current text goes along because whether a key fits can depend on what is already
            // there. 0 refuses the key, and a different code is the character to put in its place.
            const int t = tecla_numerica(codigo, true, e->text());
            if (t == 0) return true;
            if (t != codigo) {
                // The replacement goes in at the cursor, over any selection, and the typed key is
                // swallowed so that it does not appear as well.
                e->insert(QString(QChar(t)));
                return true;
            }
        }
    }
    return false;
}

void registra_ventanas_articulos() {
    // Other code opens the window by this name. The factory makes a new window without a parent on
    // each call, so whoever asks for it takes charge of its lifetime.
    registra_ventana(QStringLiteral("frmArticulos"), [] { return new frmArticulos; });
}

}  // namespace tarnex
