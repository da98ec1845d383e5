/*
 * Two tab widgets of the company window, one listing statistics for an optional period, the other
 * month-by-month totals as a table or a chart. Both run the same way: calcula asks for the option
 * password, has the figures functions do the work, and puts what arrives into a model that the
 * list, the chart and the printing read. Changing an input the figures depend on empties that
 * model through limpia, so old figures never stand beside new choices. A failed run keeps the part
 * already computed on view. The constructors wire the buttons, and registra_pestanas_empresa makes
 * both tabs available by name.
 */
#include "documents/empresa/PestanasEmpresa.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/empresa/FigurasEmpresa.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui_frmEmpresasAcumulados.h"
#include "ui_frmEmpresasEstadisticas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>

namespace tarnex {

namespace {

// Fifteen twips make a pixel at 96 dpi; adding 7 first rounds to the nearest pixel for widths of 0
// or more: 3000 gives 200, 2300 gives 153.
int px(int twips) {
    return (twips + 7) / 15;
}

// A tab is a child widget with no visible title of its own, so the title is taken from the
// top-level window that holds it.
QString titulo_ventana(const QWidget* w) {
    return w->window()->windowTitle();
}

}  // namespace

// ---- Statistics ----------------------------------------------------------------------------------

frmEmpresasEstadisticas::frmEmpresasEstadisticas(QWidget* parent) : QWidget(parent) {
    // The form object is local and goes at the end of the constructor; its widgets live on as
    // children of this tab, so the ones needed later are kept in members.
    Ui::frmEmpresasEstadisticas ui;
    ui.setupUi(this);
    restaura_nombres_indexados(this);
    QToolButton* actualizar = ui.toolEstadisticasActualizar;
    QToolButton* imprimir = ui.toolEstadisticasImprimir;
    QToolButton* seleccion = ui.toolEstadisticasImprimirSeleccion;
    chkFecha = ui.chkFecha_1_;
    chkIncluir = ui.chkIncluir_0_;
    etiFecha[0] = ui.etiFecha_2_;
    etiFecha[1] = ui.etiFecha_3_;
    texFecha[0] = ui.texFecha_2_;
    texFecha[1] = ui.texFecha_3_;
    // Each keystroke in a date box drops the figures, while the date is checked only when editing
    // ends. limpia uses modelo_, created further down, so nothing in between may change these
    // texts.
    for (QLineEdit* caja : texFecha) {
        connect(caja, &QLineEdit::textChanged, this, &frmEmpresasEstadisticas::limpia);
        connect(caja, &QLineEdit::editingFinished, this, [caja] { comprueba_fecha(caja); });
    }
    lvEstadisticas = ui.lvEstadisticas;
    modelo_ = new ModeloFiguras(this);
    // The amounts' cells and caption to the right.
    modelo_->fija_derecha({QStringLiteral("Concepto"), QStringLiteral("Importe")}, {});
    // The header has sections to size only once a model with columns is attached, so the widths
    // come after this.
    lvEstadisticas->setModel(modelo_);
    lvEstadisticas->setColumnWidth(0, px(3000));
    lvEstadisticas->setColumnWidth(1, px(2300));
    connect(actualizar, &QToolButton::clicked, this, &frmEmpresasEstadisticas::calcula);
    connect(imprimir, &QToolButton::clicked, this, [this] { imprime(false); });
    connect(seleccion, &QToolButton::clicked, this, [this] { imprime(true); });
    connect(chkFecha, &QCheckBox::toggled, this, [this](bool on) {
        // limpia goes first because it enables the date boxes, and a disabled box cannot take the
        // focus.
        limpia();
        if (on) texFecha[0]->setFocus();
    });
    connect(chkIncluir, &QCheckBox::toggled, this, &frmEmpresasEstadisticas::limpia);
    // Brings the date boxes into line with the check box's initial state.
    limpia();
}

// Besides emptying the list, this keeps the date boxes and their labels enabled just while the
// period is switched on.
void frmEmpresasEstadisticas::limpia() {
    modelo_->quita_filas();
    const bool on = chkFecha->isChecked();
    for (int i = 0; i < 2; ++i) {
        texFecha[i]->setEnabled(on);
        etiFecha[i]->setEnabled(on);
    }
}

// The mode is read once and used for both captions and figures, so a row's caption and its value
// stay matched by position.
void frmEmpresasEstadisticas::calcula() {
    if (!comprueba_contrasena_opcion(0, titulo_ventana(this))) return;
    const bool modo_b = estado().ModoBActivo;
    modelo_->quita_filas();
    const QStringList filas = filas_estadisticas_empresa(modo_b);
    // The captions, then the figures computed so far beside them.
    const auto muestra = [&](const QStringList& valores) {
        std::vector<QStringList> r;
        // value(i) gives an empty text past the end of the list, so if 5 of 22 figures were set,
        // all 22 captions appear and the last 17 have nothing beside them.
        for (int i = 0; i < filas.size(); ++i) r.push_back({filas[i], valores.value(i)});
        modelo_->fija_derecha(modelo_->cabeceras(), std::move(r));
    };
    // With the period switched off both dates stay null, which is how the figures function is told
    // to take all dates.
    PeriodoEmpresa p;
    if (chkFecha->isChecked()) {
        // A text that doesn't fit the pattern, or a day that doesn't exist such as 31-02-2025,
        // gives an invalid date here and no error until the check below.
        p.desde = QDate::fromString(texFecha[0]->text(), QStringLiteral("dd-MM-yyyy"));
        p.hasta = QDate::fromString(texFecha[1]->text(), QStringLiteral("dd-MM-yyyy"));
    }
    mensajes().puntero(Puntero::Espera);
    QStringList valores;
    try {
        // Thrown inside the try so that a bad date ends like a failed calculation: captions
        // without figures, then the message.
        if (chkFecha->isChecked() && (!p.desde.isValid() || !p.hasta.isValid()))
            throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
        calcula_estadisticas_empresa(p, chkIncluir->isChecked(), modo_b, valores);
    } catch (...) {
        // The partial figures go into the list before the error is reported.
        muestra(valores);
        muestra_error();
        return;
    }
    muestra(valores);
    // The longest captions ("Importe Total Pagos a Representantes") are wider than the column.
    lvEstadisticas->resizeColumnToContents(0);
    mensajes().puntero(Puntero::Normal);
    lvEstadisticas->setFocus();
}

// The subtitle is read from the boxes at printing time. It still fits the rows, since editing a
// date or toggling the period empties the list.
void frmEmpresasEstadisticas::imprime(bool seleccion) {
    const QString subtitulo = chkFecha->isChecked()
                                  ? etiFecha[0]->text() + ' ' + texFecha[0]->text() + ' ' + etiFecha[1]->text() +
                                        ' ' + texFecha[1]->text()
                                  : QString();
    imprime_lista(lvEstadisticas, QStringLiteral("Estadísticas de la empresa : ") + nombre_empresa_, seleccion,
                  subtitulo, {}, {}, {}, true, true, false);
}

// ---- Accumulated totals ---------------------------------------------------------------------------

frmEmpresasAcumulados::frmEmpresasAcumulados(QWidget* parent) : QWidget(parent) {
    Ui::frmEmpresasAcumulados ui;
    ui.setupUi(this);
    restaura_nombres_indexados(this);
    QToolButton* actualizar = ui.toolAcumuladosActualizar;
    QToolButton* tabla = ui.toolAcumuladosTabla;
    QToolButton* grafico = ui.toolAcumuladosGrafico;
    QToolButton* imprimir = ui.toolAcumuladosImprimir;
    QToolButton* seleccion = ui.toolAcumuladosImprimirSeleccion;
    chkIncluir = ui.chkIncluir_1_;
    comAcumulados1 = ui.comAcumulados1;
    comAcumulados2 = ui.comAcumulados2;
    etiAcumulados[0] = ui.etiAcumulados_0_;
    etiAcumulados[1] = ui.etiAcumulados_1_;
    vista_ = ui.vista;
    lvAcumulados = ui.lvAcumulados;
    graAcumulados = ui.graAcumulados;
    modelo_ = new ModeloAcumulados(this);

    // The columns and the chart's kinds are those of series-B mode as the window loads.
    const QStringList columnas = columnas_acumulados_empresa(estado().ModoBActivo);
    modelo_->fija_columnas(QStringList{QStringLiteral("Mes y Año")} + columnas, FormatoFigura::Importe);
    lvAcumulados->setModel(modelo_);
    lvAcumulados->setColumnWidth(0, px(1800));
    for (int c = 1; c <= columnas.size(); ++c) lvAcumulados->setColumnWidth(c, px(2300));
    comAcumulados1->addItems(columnas);
    comAcumulados2->addItems(GraficoAcumulados::tipos());
    vista(false);

    connect(actualizar, &QToolButton::clicked, this, &frmEmpresasAcumulados::calcula);
    connect(tabla, &QToolButton::clicked, this, &frmEmpresasAcumulados::muestra_tabla);
    connect(grafico, &QToolButton::clicked, this, &frmEmpresasAcumulados::muestra_grafico);
    connect(imprimir, &QToolButton::clicked, this, [this] { imprime(false); });
    connect(seleccion, &QToolButton::clicked, this, [this] { imprime(true); });
    connect(chkIncluir, &QCheckBox::toggled, this, &frmEmpresasAcumulados::limpia);
    // activated fires on the user's choice alone, not when code changes the combo.
    connect(comAcumulados1, &QComboBox::activated, this, &frmEmpresasAcumulados::dibuja);
    // A new chart type needs no redraw through dibuja, as the points stay the same.
    connect(comAcumulados2, &QComboBox::activated, this,
            [this] { graAcumulados->fija_tipo(comAcumulados2->currentText()); });
}

// Page 0 of the stack is the table and page 1 the chart; calcula reads the same index to place the
// focus. The combos and their labels matter to the chart only and hide with it.
void frmEmpresasAcumulados::vista(bool grafico) {
    vista_->setCurrentIndex(grafico ? 1 : 0);
    for (QWidget* w : {static_cast<QWidget*>(comAcumulados1), static_cast<QWidget*>(comAcumulados2),
                       static_cast<QWidget*>(etiAcumulados[0]), static_cast<QWidget*>(etiAcumulados[1])})
        w->setVisible(grafico);
}

void frmEmpresasAcumulados::muestra_grafico() { vista(true); }
void frmEmpresasAcumulados::muestra_tabla() { vista(false); }

// The chart holds its own copy of the points, so it has to be emptied along with the model.
void frmEmpresasAcumulados::limpia() {
    modelo_->vacia();
    graAcumulados->pon_puntos({}, {});
}

void frmEmpresasAcumulados::calcula() {
    if (!comprueba_contrasena_opcion(0, titulo_ventana(this))) return;
    mensajes().puntero(Puntero::Espera);
    modelo_->vacia();
    // Column 0 is the month, which leaves 8 or 12 kinds. The mode is deduced from this count and
    // not from the current program state, because each row must have as many amounts as the
    // columns fixed at loading. vacia must therefore keep the columns.
    const int columnas = modelo_->columnCount() - 1;
    try {
        calcula_acumulados_empresa(chkIncluir->isChecked(), columnas > 8,
                                   [&](const FilaAcumuladosEmpresa& f) { modelo_->anade(f.titulo, f.importes); });
    } catch (...) {
        // The rows so far stay; the chart is left as it was.
        muestra_error();
        return;
    }
    dibuja();
    mensajes().puntero(Puntero::Normal);
    if (vista_->currentIndex() == 0) lvAcumulados->setFocus();
    else graAcumulados->setFocus();
}

void frmEmpresasAcumulados::dibuja() {
    QStringList etiquetas;
    QVector<double> valores;
    // A finished run ends with the Suma and Media Mensual rows, so with fewer than two rows there
    // is nothing to plot and the chart is cleared. The + 1 skips the month column: the third kind
    // has index 2 and sits in column 3.
    if (modelo_->rowCount() >= 2) puntos_acumulados(*modelo_, comAcumulados1->currentIndex() + 1, etiquetas, valores);
    graAcumulados->pon_puntos(etiquetas, valores);
}

// Prints the table even while the chart is on view.
void frmEmpresasAcumulados::imprime(bool seleccion) {
    imprime_lista(lvAcumulados, QStringLiteral("Acumulados de la empresa : ") + nombre_empresa_, seleccion, {}, {},
                  {}, {}, true, true, false);
}

// Has to run before the company window asks for the tabs. Each factory returns a widget without a
// parent, so ownership passes to whoever receives it.
void registra_pestanas_empresa() {
    registra_ventana(QStringLiteral("frmEmpresasEstadisticas"), [] { return new frmEmpresasEstadisticas; });
    registra_ventana(QStringLiteral("frmEmpresasAcumulados"), [] { return new frmEmpresasAcumulados; });
}

}  // namespace tarnex
