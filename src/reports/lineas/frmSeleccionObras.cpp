/*
 * Turns the shared line-listing window into a listing of lines by work, limited by party, work and
 * date. The constructor drops or hides the controls this listing does without, and prepara()
 * captions the three remaining rows, fills in codes handed over by the opener and sets the
 * columns. All of that depends on the properties, so they must be set before prepara() runs.
 * perfil() passes the criteria on to perfil_obras() with the kind filled in.
 */
#include "reports/lineas/frmSeleccionObras.h"

#include "core/data/BusquedasClave.h"
#include "ui_SeleccionLineas.h"

#include <QCheckBox>
#include <QLabel>

namespace tarnex::informes {

frmSeleccionObras::frmSeleccionObras(QWidget* parent) : VentanaLineas(parent) {
    setObjectName(QStringLiteral("frmSeleccionObras"));
    setWindowTitle(QStringLiteral("Selección de Compras por Obra"));
    // Rows 0 to 2 remain, the same three that prepara() defines and passes to muestra_fila().
    quita_fila(3);
    quita_fila(4);
    quita({"frmDocumentos", "chkCliente", "chkNoMostrar"});
    // The sums stay in the window, out of sight.
    for (const char* n : {"etiCampo(50)", "etiNombre(50)", "etiCampo(51)", "etiNombre(51)", "etiCampo(60)",
                          "etiNombre(60)", "etiCampo(61)", "etiNombre(61)"})
        findChild<QLabel*>(QString::fromLatin1(n))->hide();
}

bool frmSeleccionObras::prepara() {
    const bool familia = modelo_ == QLatin1String("Familia");
    define_fila(0, QStringLiteral("Proveedor"), ClaseFila::Codigos, 6);
    define_fila(1, modelo_.isEmpty() ? QStringLiteral("Obra") : modelo_, ClaseFila::Codigos, 6);
    define_fila(2, QStringLiteral("Fecha"), ClaseFila::Fechas);
    filas_[0].bus_desde->setToolTip(QStringLiteral("Busca un proveedor"));
    filas_[0].bus_hasta->setToolTip(QStringLiteral("Busca un proveedor"));
    filas_[1].bus_desde->setToolTip(QStringLiteral("Busca una obra"));
    filas_[1].bus_hasta->setToolTip(QStringLiteral("Busca una obra"));
    // busqueda() makes the same choice for row 0, so a preselected code takes its name from the
    // table the search button opens.
    const QString tabla_tercero = ventas() ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    // Comes after define_fila() so that the row is already set up; an empty entry leaves it
    // without a preselection.
    if (!entrada_cliente_.isEmpty())
        preselecciona(0, entrada_cliente_, descripcion_codigo(tabla_tercero, entrada_cliente_, QStringLiteral("Razon Social")));
    // Despite its name, entrada_articulo_ holds a family code when modelo_ is "Familia" and a work
    // code otherwise.
    if (!entrada_articulo_.isEmpty())
        preselecciona(1, entrada_articulo_,
                      descripcion_codigo(familia ? QStringLiteral("Familias") : QStringLiteral("Obras"), entrada_articulo_,
                                         QStringLiteral("Nombre")));
    columnas({{QStringLiteral("Documento"), 1800, 1},
              {QStringLiteral("Número"), 850, 7},
              {QStringLiteral("Fecha"), 1200, 1},
              {ventas() ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), 2200, 1},
              {QStringLiteral("Obra"), 2000, 1},
              {QStringLiteral("Articulo"), 2200, 1},
              {QStringLiteral("Cant."), 900, 7},
              {QStringLiteral("Precio"), 1100, 7},
              {QStringLiteral("Dto."), 800, 7},
              {QStringLiteral("Importe"), 1200, 7}});
    // The bound has to match the rows the constructor kept.
    for (int i = 0; i < 3; ++i) muestra_fila(i, false);
    return true;
}

PerfilLineas frmSeleccionObras::perfil(const CriteriosLineas& c) const {
    // c is const, so the kind is set on a copy; the other criteria go on as they were received.
    CriteriosLineas k = c;
    k.tipo = tipo_;
    return perfil_obras(k);
}

std::optional<VentanaLineas::Busqueda> frmSeleccionObras::busqueda(int fila) const {
    if (fila == 0) {
        const QString t = ventas() ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
        return Busqueda{t, QStringLiteral("Codigo"), QStringLiteral("Razon Social"), QStringLiteral("Razon Social"), false,
                        true};
    }
    if (fila == 1) {
        const QString t = modelo_ == QLatin1String("Familia") ? QStringLiteral("Familias") : QStringLiteral("Obras");
        return Busqueda{t, QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Nombre"), true, true};
    }
    // Row 2 is the date range, which has no table to search.
    return std::nullopt;
}

}  // namespace tarnex::informes
