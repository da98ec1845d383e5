/*
 * Lists sales or purchase lines by article or by party, in a grid whose column widths outlive the
 * window. prepara() turns tipo_, clase_ and modelo_ into captions, options and columns, so these
 * properties must be set before it runs. It reads saved widths through ancho_columna() and notes
 * each one in anchos_ beside the pixels the grid gave it. perfil() chooses the kind of listing
 * from the count box, and closeEvent() compares the grid with anchos_ to write the widths back.
 */
#include "reports/lineas/frmSeleccionVentas.h"

#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "reports/comun/RejillaInforme.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarnex::informes {

namespace {

const QString Opciones = QStringLiteral("Opciones");

// Reading and saving both build the key here, which keeps them in step: column 3 gives
// "AnchoCol3SelVentas".
QString clave_ancho(int columna) {
    return QStringLiteral("AnchoCol%1SelVentas").arg(columna);
}

}  // namespace

frmSeleccionVentas::frmSeleccionVentas(QWidget* parent) : VentanaLineas(parent) {
    setObjectName(QStringLiteral("frmSeleccionVentas"));
    // Rows 0 to 3 remain, the four that prepara() defines.
    quita_fila(4);
    quita({"chkNoMostrar", "chkDocumentos(0)", "chkDocumentos(1)", "chkDocumentos(2)", "chkDocumentos(3)",
           "chkDocumentos(4)"});
}

double frmSeleccionVentas::ancho_columna(int columna, double defecto) {
    const QString v = GetSetting(Opciones, clave_ancho(columna)).trimmed();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // There is an upper limit too: "850" gives 850, while "50", "200000", "12.5" and an empty
    // setting all give the default.
    return ok && n >= 100 && n <= 100000 ? static_cast<double>(n) : defecto;
}

bool frmSeleccionVentas::prepara() {
    const bool pedidos = clase_ == QLatin1String("Pedidos");
    setWindowTitle(pedidos ? QStringLiteral("Selección de Pedidos de Clientes") : QStringLiteral("Selección de ") + tipo_);
    // In work mode clase_ is itself the caption. That mode covers any class that is neither empty
    // nor "Pedidos".
    define_fila(0, modo_obra() ? clase_ : (ventas() ? QStringLiteral("Cliente") : QStringLiteral("Prov.")),
                ClaseFila::Codigos, 6);
    define_fila(1, modelo_.isEmpty() ? QStringLiteral("Artículo") : modelo_, ClaseFila::Codigos, 25);
    define_fila(2, QStringLiteral("Fecha"), ClaseFila::Fechas);
    define_fila(3, QStringLiteral("Forma De Pago"), ClaseFila::Codigo, 6);
    // The payment method's box is the third of the code boxes.
    filas_[3].txt_desde->setObjectName(QStringLiteral("txtDesde(2)"));
    filas_[3].nom_desde->setObjectName(QStringLiteral("etiNomDesde(2)"));
    filas_[3].bus_desde->setObjectName(QStringLiteral("btnBusDesde(2)"));
    const QString busca_tercero = ventas() ? QStringLiteral("Busca un cliente") : QStringLiteral("Busca un proveedor");
    filas_[0].bus_desde->setToolTip(busca_tercero);
    filas_[0].bus_hasta->setToolTip(busca_tercero);
    filas_[1].bus_desde->setToolTip(QStringLiteral("Busca un artículo"));
    filas_[1].bus_hasta->setToolTip(QStringLiteral("Busca un artículo"));
    auto* recuento = findChild<QCheckBox*>(QStringLiteral("chkCliente"));
    recuento->setText(ventas() ? QStringLiteral("Recuento por Clientes") : QStringLiteral("Recuento por Proveedores"));
    // A deleted widget leaves its parent's children, so perfil() later finds no count box in work
    // mode and falls through to the listing by article. The pointer must not be used after this
    // line.
    if (modo_obra()) delete recuento;
    findChild<QCheckBox*>(QStringLiteral("chk_Facturas"))->setChecked(true);
    const QString tabla_tercero = ventas() ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    // Codes handed over by the opener are put in once the rows are defined; an empty one leaves
    // its row without a preselection.
    if (!entrada_cliente_.isEmpty())
        preselecciona(0, entrada_cliente_, descripcion_codigo(tabla_tercero, entrada_cliente_, QStringLiteral("Razon Social")));
    if (!entrada_articulo_.isEmpty())
        preselecciona(1, entrada_articulo_,
                      descripcion_codigo(QStringLiteral("Articulos"), entrada_articulo_, QStringLiteral("Descripcion")));
    // The number of extra columns, four or none. perfil() passes the same number on, so the
    // profile and the grid agree about where the later columns fall.
    columnas_sigaus_ = GetSetting(Opciones, QStringLiteral("Sigaus")) == QLatin1String("Si") ? 4 : 0;
    const QString tercero = pedidos ? QStringLiteral("Cliente")
                            : modo_obra() ? clase_
                            : ventas()    ? QStringLiteral("Cliente")
                                          : QStringLiteral("Proveedor");
    struct Defecto {
        const char* titulo;
        double ancho;
        int alineacion;
    };
    const Defecto base[] = {{"Documento", 1700, 1}, {"Número", 700, 7}, {"Fecha", 900, 1},
                            {"", 1400, 1},           {"Articulo", 1800, 1}, {"Cant.", 700, 7},
                            {"Precio", 800, 7},      {"Dto.", 600, 7},   {"Importe", 900, 7}};
    std::vector<Columna> cs;
    for (int i = 0; i < 9; ++i) {
        const Defecto& d = base[i];
        // Entry 3 has no title in the table because its heading depends on the kind and the class.
        cs.push_back({i == 3 ? tercero : QString::fromUtf8(d.titulo), ancho_columna(i, d.ancho), d.alineacion});
    }
    if (columnas_sigaus_ == 4)
        for (const char* t : {"Litros", "Peso", "Litros Totales", "Peso Total"}) cs.push_back({QString::fromUtf8(t), 1200, 7});
    if (pedidos) {
        // 9 and 10 are setting numbers, not grid positions: with the four extra columns in
        // between, these two stand at positions 13 and 14. Position and setting number agree only
        // for the first nine columns.
        cs.push_back({QStringLiteral("Servido"), ancho_columna(9, 1000), 7});
        cs.push_back({QStringLiteral("Pendiente"), ancho_columna(10, 1150), 7});
    }
    columnas(cs);
    // Has to follow columnas(), since the pixel widths are those the grid actually took. Clearing
    // first keeps entry i tied to column i if prepara() runs again.
    anchos_.clear();
    for (int i = 0; i < 9; ++i) anchos_.emplace_back(cs[static_cast<std::size_t>(i)].ancho, rejilla()->columnWidth(i));
    for (int i = 0; i < 4; ++i) muestra_fila(i, false);
    return true;
}

PerfilLineas frmSeleccionVentas::perfil(const CriteriosLineas& c) const {
    CriteriosLineas k = c;
    k.tipo = tipo_;
    k.clase = clase_;
    k.modelo = modelo_;
    k.columnas_sigaus = columnas_sigaus_;
    auto* recuento = findChild<QCheckBox*>(QStringLiteral("chkCliente"));
    // recuento is null in work mode, where prepara() deleted the box.
    if (recuento && recuento->isChecked()) return perfil_terceros(k);
    return perfil_articulos(k);
}

std::optional<VentanaLineas::Busqueda> frmSeleccionVentas::busqueda(int fila) const {
    switch (fila) {
    case 0:
        if (modo_obra())
            return Busqueda{QStringLiteral("Obras"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Nombre"),
                            true, false};
        return Busqueda{ventas() ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"), QStringLiteral("Codigo"),
                        QStringLiteral("Razon Social"), QStringLiteral("Razon Social"), false, false};
    case 1:
        if (modelo_ == QLatin1String("Familia"))
            return Busqueda{QStringLiteral("Familias"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Nombre"),
                            true, false};
        return Busqueda{QStringLiteral("Articulos"), QStringLiteral("Referencia"), QStringLiteral("Descripcion"),
                        QStringLiteral("Descripcion"), false, false};
    case 3:
        return Busqueda{QStringLiteral("Formas de Pago"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QString(), false,
                        false};
    // Row 2, the date range, ends here: it has no table to search.
    default:
        return std::nullopt;
    }
}

void frmSeleccionVentas::closeEvent(QCloseEvent* e) {
    // anchos_ is filled near the end of prepara(), so after a failed load there may be nothing to
    // compare with and the saved widths are left alone.
    if (carga_correcta()) {
        RejillaInforme* g = rejilla();
        for (int i = 0; i < 9 && i < g->columnCount(); ++i) {
            const auto& [twips, pixeles] = anchos_[static_cast<std::size_t>(i)];
            // Pixels are whole numbers, so converting back from them can drift: at 15 twips to the
            // pixel, 1700 would show as 113 pixels and return as 1695. Unmoved columns therefore
            // save the width first read, and only resized ones ask the grid.
            const double ancho = g->columnWidth(i) == pixeles ? twips : g->ancho(i);
            // Rounded because ancho_columna() accepts whole numbers only. A column dragged
            // narrower than 100 is saved as it is but opens at its default width next time.
            SaveSetting(Opciones, clave_ancho(i), QString::number(qRound64(ancho)));
        }
    }
    VentanaLineas::closeEvent(e);
}

}  // namespace tarnex::informes
