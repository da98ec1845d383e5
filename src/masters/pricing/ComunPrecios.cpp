#include "masters/pricing/ComunPrecios.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

namespace tarnex {

QLabel* etiqueta_precios(QWidget* padre, const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QLabel* valor_precios(QWidget* padre, const char* nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QToolButton* boton_precios(QWidget* padre, QBoxLayout* lado, const char* nombre,
                           const QString& texto, const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setToolTip(ayuda);
    b->setAccessibleName(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(90);
    lado->addWidget(b);
    return b;
}

void construye_ribbon_simple(ACPRibbon* r, const QString& titulo, const QStringList& categorias,
                             const std::vector<BotonSimple>& botones) {
    r->setTheme(3);
    r->setImageList(&listaimagenesribbon());
    r->setButtonCenter(false);
    r->AddTab(QStringLiteral("1"), titulo);
    for (int i = 0; i < categorias.size(); ++i)
        r->AddCat(QString::number(i + 1), QStringLiteral("1"), categorias[i], false);
    int id = 0;
    for (const BotonSimple& b : botones)
        r->AddButton(QString::number(id++), QString::fromLatin1(b.categoria), b.texto,
                     static_cast<qint16>(b.imagen), false, b.ayuda);
    r->Refresh();
}

void construye_ribbon_tabla(ACPRibbon* r, const QString& titulo) {
    construye_ribbon_simple(r, titulo, {QStringLiteral("Mostrar"), QStringLiteral("Último")},
                            {{"1", QStringLiteral("&Guardar"), 1, QStringLiteral("Guardar (F9, Ctrl+G)")},
                             {"1", QStringLiteral("&Cancelar"), 3, QStringLiteral("Cancelar (F10, Ctrl+C)")},
                             {"2", QStringLiteral("&Ayuda"), 27, QStringLiteral("Ayuda (F1)")},
                             {"2", QStringLiteral("Sa&lir"), 29, QStringLiteral("Salir (F8, Ctrl+S)")}});
}

void construye_ribbon_precios(ACPRibbon* r, const QString& titulo, bool imprimir_excel) {
    std::vector<BotonSimple> b{
        {"1", QStringLiteral("&Guardar"), 1, QStringLiteral("Guardar (F9, Ctrl+G)")},
        {"1", QStringLiteral("&Cancelar"), 3, QStringLiteral("Cancelar (F10, Ctrl+C)")}};
    if (imprimir_excel) {
        b.push_back({"1", QStringLiteral("&Imprimir"), 21, QStringLiteral("Imprimir")});
        b.push_back({"1", QStringLiteral("Excel"), 47, QStringLiteral("Excel")});
    }
    b.push_back({"2", QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)")});
    b.push_back({"2", QStringLiteral("Sa&lir"), 29, QStringLiteral("Salir (F8, Ctrl+S)")});
    construye_ribbon_simple(r, titulo, {QStringLiteral("Modificar"), QStringLiteral("Último")}, b);
}

void cabecera_precios(QWidget* padre, QGridLayout* capa, QLabel*& Label2, QLabel*& Label3,
                      QLabel*& etiNombre0, QLabel*& etiNombre1, bool en_una_linea) {
    Label2 = etiqueta_precios(padre, "Label2", QStringLiteral("Referencia:"));
    Label3 = etiqueta_precios(padre, "Label3", QString());
    etiNombre0 = valor_precios(padre, "etiNombre0");
    etiNombre1 = valor_precios(padre, "etiNombre1");
    Label2->setBuddy(etiNombre0);
    Label3->setBuddy(etiNombre1);
    capa->addWidget(Label2, 0, 0);
    capa->addWidget(etiNombre0, 0, 1);
    capa->addWidget(Label3, en_una_linea ? 0 : 1, en_una_linea ? 2 : 0);
    capa->addWidget(etiNombre1, en_una_linea ? 0 : 1, en_una_linea ? 3 : 1);
    capa->setColumnStretch(en_una_linea ? 3 : 1, 1);
}

void pon_celda(QTableWidget* grid, int f, int c, const QString& t, int derecha) {
    const QSignalBlocker bloqueo(grid);
    if (QTableWidgetItem* i = grid->item(f, c)) {
        i->setText(t);
        return;
    }
    auto* i = new QTableWidgetItem(t);
    i->setTextAlignment((c >= derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    grid->setItem(f, c, i);
}

bool boton_ribbon_activo(const ACPRibbon* ribbon, const QString& titulo) {
    for (const BotonRibbon& b : ribbon->modelo().botones())
        if (b.ButtonCaption == titulo) return b.ButtonEnabled;
    return false;
}

void muestra_sin_acceso() {
    muestra_sin_permiso();
}

void ensancha_columnas(QTableWidget* grid, std::initializer_list<std::pair<int, int>> columnas) {
    for (const auto& [c, margen] : columnas) {
        qint32 ancho = grid->columnWidth(c) * 15;
        for (int f = 0; f < grid->rowCount(); ++f) {
            const QTableWidgetItem* i = grid->item(f, c);
            if (i) ancho = AnchoTexto(i->text(), ancho, margen / 567.0, grid->font());
        }
        grid->setColumnWidth(c, (ancho + 7) / 15);
    }
}

QString fichero_excel_precios(const QString& titulo) {
    return ruta_programa(titulo + QStringLiteral(".xlsx"));
}

void exporta_precios(QTableWidget* grid, const QString& fichero) {
    if (exporta_rejilla_excel(fichero, grid)) abre_asociado(fichero, QStringLiteral("open"));
}

}  // namespace tarnex

#include "ui/controls/RutinasMantenimiento.h"

#include <QKeyEvent>
#include <QPointer>
#include <memory>
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include <QLineEdit>

namespace tarnex {

std::optional<QStringList> elige_en_busqueda(const QString& tabla, const QString& campo1,
                                             const QString& campo2, const QString& campo_busqueda,
                                             bool multiple) {
    std::unique_ptr<QWidget> buscar;
    try {
        buscar.reset(crea_ventana(QStringLiteral("frmBuscar")));
        fija_propiedad(buscar.get(), QStringLiteral("Tabla"), tabla);
        fija_propiedad(buscar.get(), QStringLiteral("Campo1"), campo1);
        fija_propiedad(buscar.get(), QStringLiteral("Campo2"), campo2);
        fija_propiedad(buscar.get(), QStringLiteral("CampoBusqueda"), campo_busqueda);
        fija_propiedad(buscar.get(), QStringLiteral("Actualiza"), false);
        if (multiple) fija_propiedad(buscar.get(), QStringLiteral("SeleccionMultiple"), true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    estado().ClavesSeleccionadas.clear();
    QPointer<QWidget> vigilada = buscar.get();
    muestra_ventana(buscar.get(), true);
    if (!vigilada) {
        (void)buscar.release();
        return std::nullopt;
    }
    try {
        if (!lee_propiedad(buscar.get(), QStringLiteral("Eleccion")).toBool()) return std::nullopt;
        QStringList r = estado().ClavesSeleccionadas;
        estado().ClavesSeleccionadas.clear();
        if (r.size() > 1) return r;
        return QStringList{lee_propiedad(buscar.get(), QStringLiteral("Resultado1")).toString()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool filtra_tecla_decimal(QLineEdit* caja, QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString t = k->text();
    if (t.isEmpty() || t.at(0).unicode() < 32) return false;
    const int codigo = t.at(0).unicode();
    const int r = tecla_numerica(codigo, true, caja->text());
    if (r == 0) return true;
    if (r != codigo) {
        caja->insert(QString(QChar(r)));
        return true;
    }
    return false;
}

}  // namespace tarnex
