#include "documents/ventana/PiezasDocumento.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventana/CursorDocumentos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace tarnex {

RejillaLineas* crea_rejilla_documento(const PerfilLineas& perfil, HostLineas& host, QWidget* pagina, QLayout* capa,
                                      QPushButton* buscar) {
    auto* r = new RejillaLineas(perfil, host, pagina);
    r->setObjectName(QStringLiteral("gridArticulos"));
    r->setAccessibleName(QStringLiteral("Líneas"));
    r->lineas().fija_avisos_cantidad(GetSetting(QStringLiteral("Opciones"), QStringLiteral("chkAvisosCantidad")) ==
                                     QLatin1String("Si"));
    r->configura_rejilla();
    // The lines get what the window has to spare: on a small screen they give way, down to
    // three, before the totals under them would scroll out of view.
    muestra_filas(r, 3);
    capa->addWidget(r);
    QObject::connect(r, &RejillaLineas::busqueda_habilitada, buscar, &QWidget::setEnabled);
    return r;
}

void configura_bases_documento(QTableWidget* bases, const RejillaLineas& rejilla) {
    bases->setRowCount(2);
    bases->setColumnCount(5);
    bases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Read-only figures: Tab goes past them to the footer's fields rather than cell by cell.
    bases->setTabKeyNavigation(false);
    rejilla.configura_bases(bases);
    bases->verticalHeader()->hide();
    // Every caption whole, whatever the widths the grid set up.
    bases->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    bases->setMinimumWidth(300);
    // As high as the totals beside it, which set the band's height.
    bases->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

void pestanas_compactas(QTabWidget* pestanas) {
    std::vector<std::pair<QWidget*, QString>> paginas;
    while (pestanas->count() > 0) {
        paginas.emplace_back(pestanas->widget(0), pestanas->tabText(0));
        pestanas->removeTab(0);
    }
    for (auto& [pagina, titulo] : paginas) anade_pagina_compacta(pestanas, pagina, titulo);
    // Two rows of fields at the least: on a small screen the header's pages scroll before the
    // totals under the lines would.
    if (auto* e = pestanas->findChild<QLineEdit*>())
        for (int i = 0; i < pestanas->count(); ++i) pestanas->widget(i)->setMinimumHeight(2 * e->sizeHint().height() + 2);
}

QColor color_alterno(const QWidget* ventana) {
    const qint32 bgr = estado().ColorVentana;
    // A company without its own window colour alternates with the desktop's.
    if (bgr == 0) return ventana->palette().color(QPalette::AlternateBase);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void pinta_filas_documento(RejillaLineas& rejilla, const std::vector<FilaMostrada>& filas, const QColor& alterno) {
    ModeloLineas& m = rejilla.modelo();
    m.fija_repintado(false);
    const int n = static_cast<int>(filas.size());
    m.fija_filas(std::max(2, n + 1));
    const QColor blanco(Qt::white);
    int colores = 0;
    for (int i = 0; i < n; ++i) {
        const FilaMostrada& f = filas[static_cast<std::size_t>(i)];
        m.fija_fila(i + 1, f.celdas);
        m.fija_marca(i + 1, f.marca);
        if (f.vacia) continue;
        m.fija_color_fila(i + 1, colores++ % 2 == 0 ? blanco : alterno);
        if (f.negrita) m.fija_negrita(i + 1, col::Descripcion, true);
        // A delivery note's title row is underlined.
        if (f.cabecera_albaran) m.fija_subrayado(i + 1, col::Descripcion, true);
    }
    m.fija_repintado(true);
    rejilla.lineas().fija_cursor(1, 0);
    if (n > 0) rejilla.lineas().calcula_totales();
}

QString nombre_en_documento(CursorDocumentos& cursor, const QString& tabla, const QString& clave, qint32 codigo,
                            const QString& columna) {
    if (!cursor.en_otra_base()) return descripcion_codigo(tabla, codigo, columna, false, true);
    BaseDatos& bd = cursor.bd();
    // Table and column names are the program's own.
    const QVariant v =
        bd.valor_consulta(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(columna, tabla, clave), {codigo});
    return v.isNull() &&
                   bd.valor_consulta(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = ?").arg(tabla, clave), {codigo})
                       .isNull()
               ? marca_no_existe()
               : formatea(v);
}

std::optional<bool> tecla_lineas(QKeyEvent* e, RejillaLineas& rejilla, const QPushButton* nuevo,
                                 const QPushButton* eliminar, bool solo_lectura) {
    const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const auto linea = [&](const QPushButton* boton, void (LineasDocumento::*accion)()) {
        if (solo_lectura) return true;
        if (!boton->isEnabled()) return false;
        (rejilla.lineas().*accion)();
        return true;
    };
    switch (e->key()) {
        case Qt::Key_N:
            if (ctrl) return linea(nuevo, &LineasDocumento::btnArtNuevo_Click);
            break;
        case Qt::Key_Plus:
            if (e->modifiers() & Qt::KeypadModifier) return linea(nuevo, &LineasDocumento::btnArtNuevo_Click);
            break;
        case Qt::Key_F5: return linea(nuevo, &LineasDocumento::btnArtNuevo_Click);
        case Qt::Key_E:
            if (ctrl) return linea(eliminar, &LineasDocumento::btnArtEliminar_Click);
            break;
        case Qt::Key_P:
            if (ctrl) return linea(nuevo, &LineasDocumento::btnArtPartida_Click);
            break;
        default: break;
    }
    return std::nullopt;
}

}  // namespace tarnex
