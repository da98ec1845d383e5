/*
 * Builds a small company database file for tests to open. A test starts from normal(), changes the
 * fields or flags it needs, then calls crea(), which writes the tables and closes the file. crea()
 * is const, so one object can write several files. The con_numero_serie flag governs both the
 * table layout and the inserted record, and the two must agree.
 */
#include "EmpresaPrueba.h"

#include "core/data/BaseDatos.h"

#include <QStringList>

namespace tarnex::pruebas {

// No Contraseña is set here, so the insert leaves that column out; a test that wants a password
// adds the key to datos before calling crea().
EmpresaPrueba EmpresaPrueba::normal(int codigo, const QString& nombre) {
    EmpresaPrueba e;
    e.datos = {{"Codigo", codigo},
               {"Nombre", nombre},
               {"Razon Social", nombre + " S.L."},
               {"Domicilio", "Calle Mayor 1"},
               {"Provincia", "Madrid"},
               {"Telefono 1", "910000000"},
               {"NIF", "B12345678"},
               {"E-Mail", "info@acme.es"},
               {"Codigo Postal", "28001"},
               {"Poblacion", "Madrid"},
               {"Registro Mercantil", "Tomo 1"},
               {"Año", 2026},
               {"Dual", false},
               {"Avisar Riesgo", true},
               {"Actualizar PVP", true},
               {"Preguntar Numero Serie", true},
               {"IRPF", 0.0},
               {"Caja Recibos", 3},
               {"Caja Pagos", 4},
               {"Estado", "Pendiente"},
               {"Decimales Pesetas", 0},
               {"Decimales Euros", 2},
               {"Decimales Cantidades", 3},
               {"Decimales Descuento", 2},
               {"Moneda Principal", 1}};
    // Position gives the key: crea() stores the first pair as Codigo 1 (IVA 21, Recargo 5.2) and
    // the fourth as Codigo 4 (0 and 0).
    e.tipos = {{21, 5.2}, {10, 1.4}, {4, 0.5}, {0, 0}};
    return e;
}

void EmpresaPrueba::crea(const QString& ruta) const {
    auto bd = BaseDatos::crea(ruta);
    DefTabla t;
    t.Nombre = "Datos Empresa";
    // A key added to datos needs a column here, since the insert takes its column names from those
    // keys.
    t.Campos = {{"Codigo", TipoCampo::Largo},       {"Nombre", TipoCampo::Texto, 50},
                {"Razon Social", TipoCampo::Texto, 50}, {"Domicilio", TipoCampo::Texto, 50},
                {"Provincia", TipoCampo::Texto, 30},  {"Telefono 1", TipoCampo::Texto, 20},
                {"NIF", TipoCampo::Texto, 15},        {"E-Mail", TipoCampo::Texto, 50},
                {"Codigo Postal", TipoCampo::Texto, 10}, {"Poblacion", TipoCampo::Texto, 50},
                {"Registro Mercantil", TipoCampo::Texto, 100}, {"Año", TipoCampo::Entero},
                {"Dual", TipoCampo::SiNo},            {"Avisar Riesgo", TipoCampo::SiNo},
                {"Actualizar PVP", TipoCampo::SiNo},  {"IRPF", TipoCampo::Simple},
                {"Caja Recibos", TipoCampo::Largo},   {"Caja Pagos", TipoCampo::Largo},
                {"Estado", TipoCampo::Texto, 20},     {"Decimales Pesetas", TipoCampo::Byte},
                {"Decimales Euros", TipoCampo::Byte}, {"Decimales Cantidades", TipoCampo::Byte},
                {"Decimales Descuento", TipoCampo::Byte}, {"Moneda Principal", TipoCampo::Entero},
                {"Contraseña", TipoCampo::Texto, 120}};
    if (con_numero_serie) t.Campos.push_back({"Preguntar Numero Serie", TipoCampo::SiNo});
    t.Indices = {DefIndice("PrimaryKey", {"Codigo"}, true)};
    bd->crea_tabla(t);

    if (con_registro) {
        QStringList campos, marcas;
        QVariantList valores;
        for (auto it = datos.begin(); it != datos.end(); ++it) {
            // The column was not created in this case, so naming it would break the insert.
            if (!con_numero_serie && it.key() == "Preguntar Numero Serie") continue;
            // Brackets are needed because many field names hold spaces. The three lists grow
            // together, so each ? lines up with its field and value.
            campos << "[" + it.key() + "]";
            marcas << "?";
            valores << it.value();
        }
        bd->Execute("INSERT INTO [Datos Empresa] (" + campos.join(", ") + ") VALUES (" +
                        marcas.join(", ") + ")",
                    valores);
    }

    DefTabla ti;
    ti.Nombre = "Tipos de Impuestos";
    ti.Campos = {{"Codigo", TipoCampo::Largo}, {"IVA", TipoCampo::Simple},
                 {"Recargo", TipoCampo::Simple}};
    ti.Indices = {DefIndice("PrimaryKey", {"Codigo"}, true)};
    // With an empty tipos the table is still created but gets no rows: the signed index starts at
    // -1 and the loop is skipped.
    bd->crea_tabla(ti);
    // Stored in reverse so that key order, not insertion order, is what counts.
    for (int i = static_cast<int>(tipos.size()) - 1; i >= 0; --i)
        bd->Execute("INSERT INTO [Tipos de Impuestos] (Codigo, IVA, Recargo) VALUES (?, ?, ?)",
                    {i + 1, tipos[static_cast<std::size_t>(i)].first,
                     tipos[static_cast<std::size_t>(i)].second});
    bd->Close();
}

}  // namespace tarnex::pruebas
