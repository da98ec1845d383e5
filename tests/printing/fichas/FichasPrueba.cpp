/*
 * Gives the card tests a known company, zone, client and works record, and helpers that write
 * formats, resolve one field or open the selection window. SetUp needs the base fixture's database
 * first, and tests add their own rows on top. The helpers fill in default columns and let the
 * caller's map replace them.
 */
#include "FichasPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/TotalesDocumento.h"
#include "documents/totales/TotalesNombrados.h"
#include "printing/seleccion/frmImprimirFicheros.h"

#include <QAbstractItemModel>
#include <QRadioButton>
#include <QTreeView>

namespace tarnex::pruebas {

void PruebaFichas::SetUp() {
    PruebaImpresion::SetUp();
    // The page number is program-wide state, so a value left by an earlier test would carry over.
    estado().PaginaActual = 0;
    servicio_importe_trabajo_en_moneda.instala(&importe_trabajo_en_moneda_por_clausula);
    empresa_datos();
    inserta("Zonas", {{"Codigo", 3}, {"Nombre", "NORTE"}});
    inserta("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete SA"}, {"Zona", 3},
                         {"Codigo Postal", 8001}, {"Persona Contacto", "Ana"}, {"IBAN", "ES91"},
                         {"Entidad", "2100"}, {"Sucursal", "0418"}, {"DC", "45"},
                         {"Cuenta", "0200051332"}, {"Publicidad", true},
                         {"Fecha Alta", QDate(2024, 3, 5)}, {"Riesgo", 1234.0}});
    inserta("Obras", {{"Codigo", 1}, {"Nombre", "Nave"}, {"Cliente", 7},
                      {"Persona Contacto", "Luis"}, {"Observaciones", "abc def ghij"}});
}

void PruebaFichas::TearDown() {
    // The service is program-wide too; it is emptied before the base fixture takes its own state
    // down.
    servicio_importe_trabajo_en_moneda.instala({});
    PruebaImpresion::TearDown();
}

void PruebaFichas::empresa_datos(const QVariantMap& otros) {
    // The old row goes first, so a test may call this again with other values and still have one
    // company row.
    bd->Execute(QStringLiteral("DELETE FROM [Datos Empresa]"));
    QVariantMap v{{"Codigo", 1}, {"Nombre", "Tarnex Pruebas SL"}, {"Codigo Postal", 6011},
                  {"Registro Mercantil", "Tomo 1, folio 2"}};
    // insert replaces a key already present, so otros can change a default as well as add a
    // column.
    for (auto it = otros.cbegin(); it != otros.cend(); ++it) v.insert(it.key(), it.value());
    inserta(QStringLiteral("Datos Empresa"), v);
}

ValorCampo PruebaFichas::valor(const QString& tabla, const QVariant& clave, const QString& campo,
                               bool prueba, Perfil perfil) {
    // The format exists only in memory, with just its code and table, so no format row is needed
    // to resolve a field.
    impresion::FormatoFicha f;
    f.fila = {{"Codigo", 1}, {"Fichero", tabla}};
    // A new cache at each call, so rows a test has changed since the last call are read again.
    impresion::CacheImpresion cache(*bd);
    impresion::ContextoFicha ctx(cache, f, clave, prueba);
    return impresion::valor_campo_ficha(ctx, campo, perfil);
}

void PruebaFichas::formato_ficha(qint32 codigo, const QString& fichero, const QVariantMap& otros) {
    QVariantMap v{{"Codigo", codigo}, {"Descripcion", "Ficha"}, {"Fichero", fichero},
                  {"Ancho", 21.0}, {"Alto", 29.7}, {"Pagina Predeterminada", true}};
    for (auto it = otros.cbegin(); it != otros.cend(); ++it) v.insert(it.key(), it.value());
    inserta(impresion::TablaFormatosFicheros, v);
}

void PruebaFichas::item_ficha(qint32 codigo, int linea, const QString& campo, double x, double y,
                              const QVariantMap& otros) {
    QVariantMap v{{"Codigo", codigo}, {"Linea", linea}, {"Campo", campo}, {"Horizontal", x},
                  {"Vertical", y}, {"Fuente", "Arial"}, {"Tamaño", 10}};
    for (auto it = otros.cbegin(); it != otros.cend(); ++it) v.insert(it.key(), it.value());
    inserta(impresion::TablaCamposFicheros, v);
}

std::unique_ptr<seleccion::frmImprimirFicheros> PruebaFichas::ventana_fichas(
    const QString& tabla, const QString& codigo, const QList<int>& marcadas) {
    // The table and the record are set before show; the choice of all records takes effect with
    // actualizar, and ticks are set last because they go by row position.
    auto w = std::make_unique<seleccion::frmImprimirFicheros>();
    w->setTabla(tabla);
    w->setCodigoRegistro(codigo);
    w->show();
    w->optTodos->setChecked(true);
    w->actualizar();
    auto* m = w->lvRegistros->model();
    // Rows not in marcadas are unticked explicitly, which also clears ticks the refresh has set.
    for (int r = 0; r < m->rowCount(); ++r)
        m->setData(m->index(r, 0), marcadas.contains(r) ? Qt::Checked : Qt::Unchecked,
                   Qt::CheckStateRole);
    return w;
}

}  // namespace tarnex::pruebas
