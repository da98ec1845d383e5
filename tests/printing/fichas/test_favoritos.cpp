/*
 * Checks the settings key under which a company's favourite format for a kind of document is kept:
 * the company's description followed by a fixed word for the kind. Kinds outside the table give
 * the description alone.
 */
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "ui/dialogs/options/FavoritosFormatos.h"

namespace tarnex::pruebas {

class FavoritosFormato : public PruebaTarnex {};

TEST_F(FavoritosFormato, KeyIsTheCompanyFollowedByTheKindsWord) {
    estado().DescripcionEmpresa = QStringLiteral("1");
    const struct {
        const char* tipo;
        const char* clave;
    } casos[] = {
        {"Clientes", "1FavoritoFormatoClientes"},
        {"Facturas de Venta", "1FavoritoFormatoFacturaVenta"},
        {"Partes de Trabajo", "1FavoritoFormatoPTrabajo"},
        {"Pagos a Proveedores", "1FavoritoFormatoPagos"},
        // Compared whole and exactly; a kind outside the table shares the company's one key.
        {"clientes", "1"},
        {"Clientes ", "1"},
        {"Tickets de Venta", "1"},
        {"", "1"},
    };
    // A different case or a trailing space is enough to miss the table.
    for (const auto& c : casos)
        EXPECT_EQ(opciones::clave_formato_favorito(c.tipo), c.clave) << c.tipo;
    // With no company description the key is the word alone.
    estado().DescripcionEmpresa.clear();
    EXPECT_EQ(opciones::clave_formato_favorito("Clientes"), "FavoritoFormatoClientes");
}

}  // namespace tarnex::pruebas
