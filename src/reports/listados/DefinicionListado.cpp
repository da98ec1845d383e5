/*
 * Prepares the choices of a listing window before the user touches them: titles, offered columns,
 * range rows and sort fields. prepara_listado first fills everything from the table definition and
 * the calculated names, then lets the listing's model adjust it.
 */
#include "reports/listados/DefinicionListado.h"

#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "reports/listados/CalculadosListado.h"

namespace tarnex::listados {

// Goes through all the entries instead of stopping at the first match, because names can repeat,
// as with two equal tax rates. False means that the name is not offered.
bool DefinicionListado::marca(const QString& nombre) {
    bool hay = false;
    for (EntradaCampo& e : campos)
        if (e.nombre == nombre) {
            e.marcado = true;
            hay = true;
        }
    return hay;
}

int DefinicionListado::entradas_marcadas() const {
    int n = 0;
    for (const EntradaCampo& e : campos) n += e.marcado ? 1 : 0;
    return n;
}

// Document kinds offer "Gastos" and "Portes" as calculated totals, so leaving out the fields keeps
// those names from appearing twice.
QStringList campos_ofrecidos(const QString& tabla, const DefTabla& def) {
    const bool todos = tabla == QLatin1String("Clientes") || tabla == QLatin1String("Proveedores");
    QStringList r;
    for (const DefCampo& c : def.Campos) {
        if (!todos && (c.Nombre == QLatin1String("Gastos") || c.Nombre == QLatin1String("Portes") ||
                       c.Nombre == QLatin1String("Linea")))
            continue;
        r << c.Nombre;
    }
    return r;
}

// Needs the table and document kind already set, and discards earlier entries, ranges and sort
// fields.
void prepara_comun(DefinicionListado& d, BaseDatos& bd) {
    const QString nombre = d.nombre_mostrado();
    d.titulo = QStringLiteral("Listado de ") + nombre;
    d.etiqueta_filtro = QStringLiteral("Filtro de ") + nombre + QLatin1Char(':');
    d.campos.clear();
    d.calculados.clear();
    // The definition's own spelling of the table is the one every query names.
    const DefTabla def = bd.definicion_tabla(d.Tabla);
    d.campos_tabla = campos_ofrecidos(d.Tabla, def);
    for (const QString& c : d.campos_tabla) d.campos.push_back({c, OrigenEntrada::Campo, false});
    for (const QString& c : calculados_maestro(d.Tabla) + calculados_documento(d.Tabla, d.tabla2)) {
        d.campos.push_back({c, OrigenEntrada::Calculado, false});
        d.calculados << c;
    }
    d.calculados_visible = !d.calculados.isEmpty();
    d.filas = {};
    d.filas[3].habilitada = !d.calculados.isEmpty();
    // With no calculated columns this gives an empty name, and the row stays disabled.
    d.filas[3].campo = d.calculados.value(0);
    d.etiqueta_contador = nombre + QStringLiteral(" listados: ");
    const QString primero = d.campos_tabla.value(0);
    for (int i = 0; i < 3; ++i) d.filas[static_cast<std::size_t>(i)].campo = primero;
    // A name that is not a table field gets its length from its calculated kind.
    for (FilaSeleccion& f : d.filas) {
        const int p = def.posicion_campo(f.campo, true);
        f.longitud = p >= 0 ? longitud_rango(def.Campos[static_cast<std::size_t>(p)])
                            : longitud_rango_calculado(tipo_calculado(f.campo));
    }
    d.orden1 = primero;
    d.orden2 = primero;
    d.cabecera = GetSetting(QStringLiteral("Opciones"), QStringLiteral("CabeceraEmpresa")) == QLatin1String("Si");
}

void prepara_listado(DefinicionListado& d, BaseDatos& bd, const QDate& hoy) {
    // Must come first, since it resets what the model would set.
    prepara_comun(d, bd);
    aplica_modelo(d, hoy);
}

int longitud_rango(const DefCampo& campo) {
    switch (campo.Tipo) {
    case TipoCampo::SiNo: return 2;
    case TipoCampo::FechaHora: return 10;
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Simple:
    case TipoCampo::Doble: return 9;
    // A text field without a declared size gets 255.
    case TipoCampo::Texto: return campo.Tamano > 0 ? campo.Tamano : 255;
    default: return 0;
    }
}

int longitud_rango_calculado(const QString& tipo) {
    return tipo == QLatin1String("fecha") ? 10 : 9;
}

}  // namespace tarnex::listados
