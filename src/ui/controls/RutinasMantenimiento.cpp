/*
 * Carries out the shared gestures of record windows: switching ribbon buttons, sorting lists,
 * picking a record in a search dialog and filtering keys for decimal fields. No state is kept
 * here; the sort state lives in the list's header item, where `marca_columna` reads what
 * `ordenar_columna_lista` wrote. `buscar_codigo` creates the dialog, hands it its values, reads
 * the result back and only then writes to the caller's controls.
 */
#include "ui/controls/RutinasMantenimiento.h"

#include "core/config/Configuracion.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

namespace tarnex {

namespace {
// Item data role that holds a heading's sort mark, apart from the roles Qt uses itself.
constexpr int RolMarca = Qt::UserRole + 1;
}

void botones_ribbon_modo(ACPRibbon* ribbon, int modo, bool activo) {
    QStringList rotulos;
    switch (modo) {
        case 1: rotulos = {QStringLiteral("&Añadir"), QStringLiteral("A&yuda"), QStringLiteral("Sa&lir")}; break;
        case 2: rotulos = {QStringLiteral("&Guardar"), QStringLiteral("&Cancelar")}; break;
        case 3: rotulos = {QStringLiteral("A&yuda"), QStringLiteral("Sa&lir")}; break;
        default: return;
    }
    for (const QString& r : rotulos) ribbon->ButtonEnable(r, activo);
    ribbon->Refresh();
}

int marca_columna(const QTreeWidget* lista, int columna) {
    // A heading never clicked has no data in this role; the invalid QVariant gives 0, which means
    // no mark.
    return lista->headerItem()->data(columna, RolMarca).toInt();
}

void ordenar_columna_lista(QTreeWidget* lista, int columna) {
    QTreeWidgetItem* cabecera = lista->headerItem();
    for (int c = 0; c < lista->columnCount(); ++c)
        if (c != columna) cabecera->setData(c, RolMarca, 0);
    // The old mark is read before it is overwritten, which is why the loop above spares this
    // column: 1 becomes 2 and descending, 0 or 2 becomes 1 and ascending.
    const bool descendente = marca_columna(lista, columna) == 1;
    cabecera->setData(columna, RolMarca, descendente ? 2 : 1);
    const Qt::SortOrder orden = descendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    lista->header()->setSortIndicatorShown(true);
    lista->header()->setSortIndicator(columna, orden);
    lista->sortItems(columna, orden);
}

void buscar_codigo(QObject* campo, QObject* etiqueta, const QString& tabla,
                   const QString& campo_codigo, const QString& campo_descripcion, bool actualiza,
                   const QString& campo_busqueda, bool seleccion_multiple, bool solo_compuestos) {
    std::unique_ptr<QWidget> buscar;
    try {
        buscar.reset(crea_ventana(QStringLiteral("frmBuscar")));
    } catch (...) {
        return;
    }
    const QList<QPair<QString, QVariant>> valores{
        {QStringLiteral("Tabla"), tabla},
        {QStringLiteral("Campo1"), campo_codigo},
        {QStringLiteral("Campo2"), campo_descripcion},
        {QStringLiteral("Actualiza"), actualiza},
        {QStringLiteral("CampoBusqueda"), campo_busqueda},
        {QStringLiteral("SeleccionMultiple"), seleccion_multiple},
        {QStringLiteral("SoloCompuestos"), solo_compuestos}};
    for (const auto& [nombre, valor] : valores) {
        try {
            fija_propiedad(buscar.get(), nombre, valor);
        } catch (const std::exception&) {
            // A property the dialog does not take keeps its default; the others are still set.
        }
    }
    // Closing may delete the dialog. The QPointer then turns null, and the unique_ptr must let go
    // of its pointer or it would delete the widget twice.
    QPointer<QWidget> vigilada = buscar.get();
    muestra_ventana(buscar.get(), true);
    if (!vigilada) {
        (void)buscar.release();   // it went with its own close
        return;
    }
    bool eleccion = false;
    QString r1, r2;
    // The results are read while the dialog still exists; a failure here counts as no choice, so
    // neither control is written.
    try {
        eleccion = lee_propiedad(buscar.get(), QStringLiteral("Eleccion")).toBool();
        r1 = lee_propiedad(buscar.get(), QStringLiteral("Resultado1")).toString();
        r2 = lee_propiedad(buscar.get(), QStringLiteral("Resultado2")).toString();
    } catch (...) {
        eleccion = false;
    }
    buscar.reset();
    if (!eleccion) return;
    // A combo takes the value through its edit text, another control through its `text` property;
    // a null control is skipped.
    auto escribe = [](QObject* control, const QString& valor) {
        if (!control) return;
        if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setEditText(valor);
        else
            control->setProperty("text", valor);
    };
    escribe(campo, r1);
    escribe(etiqueta, r2);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (auto* w = qobject_cast<QWidget*>(campo)) {
        // The field's window takes the focus back from the closed dialog first.
        w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            EnviarTeclas(QStringLiteral("{TAB}"), false);
        } catch (const std::exception&) {
            // The field holds the choice either way; only its leave handling waits for the user.
        }
    }
}

int boton_en_posicion(const QToolBar* barra, double x) {
    int indice = 0;
    for (QAction* a : barra->actions()) {
        QWidget* w = barra->widgetForAction(a);
        // Separators and actions without a widget take no number. With two adjoining buttons 24
        // wide from 0, x = 24 gives 1 and x = 25 gives 2.
        if (!w || a->isSeparator()) continue;
        ++indice;
        const QRect g = w->geometry();
        // The right edge is the left plus the width, and it still counts.
        if (g.left() < x && g.left() + g.width() >= x) return indice;
    }
    return 0;
}

int tecla_numerica(int tecla, bool negativos) {
    QString texto;
    if (QWidget* foco = QApplication::focusWidget()) {
        if (auto* combo = qobject_cast<QComboBox*>(foco))
            texto = combo->currentText();
        else
            texto = foco->property("text").toString();
    }
    return tecla_numerica(tecla, negativos, texto);
}

int tecla_numerica(int tecla, bool negativos, const QString& texto) {
    // Codes 32 to 43 run from the space to "+", and those above 57 lie past "9". What is left is
    // control codes, ",", "-", "." and the digits.
    if ((tecla == '-' && !negativos) || (tecla >= 32 && tecla <= 43) || tecla > 57 || tecla == '/')
        return 0;
    // The point is turned into a comma before the test for a second one, so "." typed into "3,5"
    // gives 0.
    if (tecla == '.' &&
        GetSetting(QStringLiteral("Opciones"), QStringLiteral("NoConfiguracionRegional")) !=
            QLatin1String("Si"))
        tecla = ',';
    if (tecla == ',' && texto.contains(QLatin1Char(','))) return 0;
    return tecla;
}

}  // namespace tarnex
