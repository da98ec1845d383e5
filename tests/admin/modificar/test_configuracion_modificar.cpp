/*
 * Checks what configura_modo returns for a table, a mode number and, in the last test, a
 * document's kind and number. Each test calls it directly on the database that the fixture's SetUp
 * opens, then reads the returned structure, so no window takes part. The structure carries the
 * texts to show, the lists of fields on offer and the starting state of the controls. Mode 0 is
 * the plain change, and the modes from 9001 up preset prices of articles.
 */
#include "EmpresaModificar.h"

#include "admin/modificar/ConfiguracionModificar.h"
#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"

using namespace tarnex;

namespace {

using ConfiguraModo = pruebas::EmpresaModificar;

TEST_F(ConfiguraModo, PlainChangeOfClients) {
    const ConfiguracionModificar c = configura_modo(*bd, "Clientes", 0);
    EXPECT_EQ(c.caption, "Modificación de Clientes");
    EXPECT_EQ(c.todos, "Todos los Clientes");
    EXPECT_EQ(c.moneda, "Euros");
    EXPECT_FALSE(c.campos_modificar.contains("Codigo"));   // the key is never offered for change
    EXPECT_TRUE(c.campos_seleccion.contains("Codigo"));
    EXPECT_TRUE(c.campos_modificar.contains("Descuento"));      // Single
    EXPECT_TRUE(c.campos_modificar.contains("Razon Social"));   // Text
    EXPECT_FALSE(c.campos_modificar.contains("Fecha Alta"));    // Date
    EXPECT_TRUE(c.campos_seleccion.contains("Fecha Alta"));
    // The two lists agree in content and order here. In mode 9001 they differ, because only the
    // list of fields to change carries the "con IVA" entries.
    EXPECT_EQ(c.campos_modificar, c.campos_funcion);
    // An empty table name raises ErrorTarnex instead of giving an empty configuration.
    EXPECT_THROW(configura_modo(*bd, "", 0), ErrorTarnex);
}

TEST_F(ConfiguraModo, PriceModesOfferPricesAndPresetTheirControls) {
    // Stored before the call, because the result is a snapshot; the test above gets "Euros"
    // without setting it.
    SaveSetting("Opciones", "TextoMonedaPrincipal", "Pesos");
    const ConfiguracionModificar t = configura_modo(*bd, "Articulos", 9001);
    EXPECT_EQ(t.moneda, "Pesos");
    EXPECT_EQ(t.caption, "Modificar Tarifas de Precios de Artículos");
    EXPECT_EQ(t.titulo, "Modificación de Articulos");
    for (const QString& f : t.campos_funcion) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_FALSE(f.endsWith("con IVA"));
    }
    EXPECT_TRUE(t.campos_modificar.contains("PVP 1"));
    EXPECT_FALSE(t.campos_modificar.contains("Stock"));
    // mid(size - 9) starts at the ninth entry from the end: with 30 fields, at index 21. Together
    // with last(), this pins the tax entries as the tail of the list, from PVP 1 to PVP 9.
    EXPECT_EQ(t.campos_modificar.mid(t.campos_modificar.size() - 9).first(), "PVP 1 con IVA");
    EXPECT_EQ(t.campos_modificar.last(), "PVP 9 con IVA");

    const ConfiguracionModificar c = configura_modo(*bd, "Articulos", 9006);
    EXPECT_EQ(c.campo_modificar, "PVP 1 con IVA");
    EXPECT_TRUE(c.redondear && c.comercial && c.opciones_activas);
    const ConfiguracionModificar k = configura_modo(*bd, "Articulos", 9002);
    EXPECT_TRUE(k.ajustar && k.ajustar_visible && k.redondear);
    // A box's tick and its being enabled are separate flags: in mode 9002 rounding is ticked but
    // cannot be altered.
    EXPECT_FALSE(k.redondear_activo || k.opciones_activas);
    const ConfiguracionModificar e = configura_modo(*bd, "Articulos", 9003);
    EXPECT_EQ(e.opcion, OpcionCambio::Funcion);
    EXPECT_EQ(e.operador, "/");
    EXPECT_EQ(e.valor_funcion, "166,386");
}

TEST_F(ConfiguraModo, DocumentModeNamesTheDocument) {
    ConfiguracionModificar c = configura_modo(*bd, "Articulos", 0, "Facturas de Compra", "2400012");
    EXPECT_TRUE(c.documento);
    EXPECT_EQ(c.caption, "Ajustar Precios de de la Factura de Compra número 2400012");
    EXPECT_EQ(c.etiqueta_documento, "Factura de Compra número 2400012");
    // A kind of document that has no name of its own still turns document mode on.
    c = configura_modo(*bd, "Articulos", 0, "Otra cosa", "1");
    EXPECT_TRUE(c.documento);
    EXPECT_EQ(c.caption, "Ajustar Precios de  número 1");
}

}  // namespace
