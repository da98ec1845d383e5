/*
 * Turns the shared line-listing window into a listing of sales or purchase lines by lot and expiry
 * date. The constructor strips and rewords inherited controls while the kind is still unknown;
 * prepara() then reads tipo_ and modelo_, which arrive as properties, to caption the rows, the
 * document boxes and the columns. Both must therefore be set before prepara() runs. perfil() puts
 * the same two values into a copy of the criteria for perfil_lotes(), and busqueda() uses them to
 * choose the table that a code row searches.
 */
#include "reports/lineas/frmSeleccionLote.h"

#include <QCheckBox>
#include <QLabel>
#include <utility>

namespace tarnex::informes {

frmSeleccionLote::frmSeleccionLote(QWidget* parent) : VentanaLineas(parent) {
    setObjectName(QStringLiteral("frmSeleccionLote"));
    setWindowTitle(QStringLiteral("Detalle de Ventas por Lote y Caducidad"));
    // chkDocumentos(0) to (4) have to stay out of this list: prepara() fetches them by name and
    // uses them without a null check.
    quita({"chkCliente", "ChkIncluirPedidos", "chk_Albaranes", "chk_Facturas", "chk_Facturas_Rectificativas",
           "chk_Notas", "chkDocumentos(5)", "etiCampo(60)", "etiNombre(60)", "etiCampo(61)", "etiNombre(61)"});
    findChild<QWidget*>(QStringLiteral("frmDocumentos"))->setProperty("title", QStringLiteral("Documentos a Incluir:"));
    findChild<QCheckBox*>(QStringLiteral("chkSubtotales"))->setText(QStringLiteral("Solo Subtotales de Artículos"));
    auto* no_mostrar = findChild<QCheckBox*>(QStringLiteral("chkNoMostrar"));
    auto* solo = findChild<QCheckBox*>(QStringLiteral("chkSubtotales"));
    no_mostrar->show();
    // At most one of the two options: a click on either unticks the other, which stays disabled
    // while the clicked one is ticked.
    for (auto [esta, otra] : {std::pair{no_mostrar, solo}, std::pair{solo, no_mostrar}})
        connect(esta, &QCheckBox::clicked, this, [otra](bool on) {
            // clicked comes from the user's click and not from setChecked(), so this line does not
            // run the other box's handler in turn.
            otra->setChecked(false);
            // Unticking the clicked box enables the other one again but leaves it unticked; its
            // earlier state is not restored.
            otra->setEnabled(!on);
        });
}

bool frmSeleccionLote::prepara() {
    const bool compras = tipo_ == QLatin1String("Compras");
    define_fila(0, compras ? QStringLiteral("Prov.") : QStringLiteral("Cliente"), ClaseFila::Codigos, 6);
    // modelo_ doubles as the caption, and the value "Familia" also makes busqueda() search
    // families instead of articles.
    define_fila(1, modelo_.isEmpty() ? QStringLiteral("Artículo") : modelo_, ClaseFila::Codigos, 25);
    define_fila(2, QStringLiteral("Fecha"), ClaseFila::Fechas);
    define_fila(3, QStringLiteral("Lote"), ClaseFila::Textos, 25);
    define_fila(4, QStringLiteral("Caducidad"), ClaseFila::Fechas);
    const char* disenadas[] = {"Presupuestos", "Facturas ProForma", "Pedidos de Clientes", "Albaranes", "Facturas"};
    for (int i = 0; i < 5; ++i) {
        auto* b = findChild<QCheckBox*>(QStringLiteral("chkDocumentos(%1)").arg(i));
        b->setText(QString::fromUtf8(disenadas[i]));
        // Ticks boxes 3 and 4, Albaranes and Facturas. These captions and ticks go on for every
        // kind first, and the purchase branch below then overwrites them.
        b->setChecked(i >= 3);
    }
    if (ventas()) {
        setWindowTitle(QStringLiteral("Detalle de Ventas por Lote y Caducidad"));
    } else if (compras) {
        setWindowTitle(QStringLiteral("Detalle de Compras por Lote y Caducidad"));
        const char* compra[] = {"Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra"};
        for (int i = 0; i < 5; ++i) {
            auto* b = findChild<QCheckBox*>(QStringLiteral("chkDocumentos(%1)").arg(i));
            if (i < 3) {
                b->setText(QString::fromUtf8(compra[i]));
                // Box 0, the orders, starts unticked; boxes 1 and 2, delivery notes and invoices,
                // start ticked.
                b->setChecked(i > 0);
            } else {
                // The loop above ticked boxes 3 and 4, and hiding a box does not untick it, so the
                // tick has to be cleared as well.
                b->setChecked(false);
                b->hide();
            }
        }
    }
    columnas({{QStringLiteral("Documento"), 1800, 1},
              {QStringLiteral("Num."), 800, 7},
              {QStringLiteral("Fecha"), 1200, 1},
              {ventas() ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), 2000, 1},
              {QStringLiteral("Artículo"), 2400, 1},
              {QStringLiteral("Lote"), 900, 1},
              {QStringLiteral("Caducidad"), 900, 1},
              {QStringLiteral("Cant."), 800, 7},
              {QStringLiteral("Precio"), 1000, 7},
              {QStringLiteral("Importe"), 1000, 7}});
    for (int i = 0; i < 5; ++i) muestra_fila(i, false);
    return true;
}

QString frmSeleccionLote::titulo_impresion() const {
    return ventas() ? QStringLiteral("Detalle de Ventas") : QStringLiteral("Detalle de Compras");
}

PerfilLineas frmSeleccionLote::perfil(const CriteriosLineas& c) const {
    // Works on a copy because c is const; the window's own kind and model replace whatever c
    // carried.
    CriteriosLineas k = c;
    k.tipo = tipo_;
    k.modelo = modelo_;
    // Any side but sales or purchases reads no kind.
    if (!ventas() && tipo_ != QLatin1String("Compras")) k.documentos.assign(k.documentos.size(), false);
    return perfil_lotes(k);
}

std::optional<VentanaLineas::Busqueda> frmSeleccionLote::busqueda(int fila) const {
    if (fila == 0)
        return Busqueda{ventas() ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"), QStringLiteral("Codigo"),
                        QStringLiteral("Razon Social"), QStringLiteral("Razon Social"), false, false};
    if (fila == 1) {
        if (modelo_ == QLatin1String("Familia"))
            return Busqueda{QStringLiteral("Familias"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Nombre"),
                            true, false};
        return Busqueda{QStringLiteral("Articulos"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"),
                        QStringLiteral("Descripcion"), false, false};
    }
    // Rows 2 to 4, the two date ranges and the lot text, have no table to look a code up in.
    return std::nullopt;
}

}  // namespace tarnex::informes
