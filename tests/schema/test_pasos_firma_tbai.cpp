// The step that keeps a TicketBAI signature whole, on a file whose signature column holds 250.

#include "PasosPrueba.h"

#include "schema/Actualizaciones.h"

namespace tarnex::pruebas {
namespace {

class PasosFirmaTbai : public PruebaEsquema {};

TEST_F(PasosFirmaTbai, AnOldFileKeepsItsSignaturesAndTakesWholeOnes) {
    // Fills the old column to its limit of 250, so a loss of even one character in the change to
    // Memo shows in the comparison.
    const QString corta = QString(250, QChar('a'));
    crea_empresa_antigua([&](BaseDatos& bd) {
        // The identifier, QR and signature columns as the earlier steps made them.
        for (const char* c : {"QrLabel", "QrContenido", "SignatureValue"})
            bd.agrega_campo("Cabecera Facturas de Venta", DefCampo(c, TipoCampo::Texto, 250));
        // One invoice already signed before the chain runs; its signature has to survive the
        // change of type.
        bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, SignatureValue) VALUES (1, ?)", {corta});
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(claves().contains("FirmaTbaiCompleta"));
    // Longer than the old 250 and made of another letter, so neither a cut text nor the former
    // signature can pass for it.
    const QString entera = QString(344, QChar('b'));
    {
        auto bd = abre();
        for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Tickets de Venta",
                              "Cabecera Facturas Rectificativas de Venta"}) {
            // Only the invoice header was given these columns beforehand. The headers of tickets
            // and rectifying invoices must get them from the chain, and as Memo too.
            const DefTabla d = bd->definicion_tabla(t);
            for (const char* c : {"QrContenido", "SignatureValue"}) {
                const int p = d.posicion_campo(c);
                // Stops before a negative position is cast to an unsigned index.
                ASSERT_GE(p, 0) << t << " " << c;
                EXPECT_EQ(d.Campos[static_cast<std::size_t>(p)].Tipo, TipoCampo::Memo) << t << " " << c;
            }
        }
        EXPECT_EQ(bd->valor_consulta("SELECT SignatureValue FROM [Cabecera Facturas de Venta] WHERE Numero = 1")
                      .toString(), corta);
        // Writing the long text and reading it back proves that the column takes it whole, beyond
        // what its declared type says.
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET SignatureValue = ? WHERE Numero = 1", {entera});
        EXPECT_EQ(bd->valor_consulta("SELECT SignatureValue FROM [Cabecera Facturas de Venta] WHERE Numero = 1")
                      .toString(), entera);
        bd->Close();
    }
    // A second run finds its key and changes nothing.
    const QStringList antes = campos("Cabecera Facturas de Venta");
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(campos("Cabecera Facturas de Venta"), antes);
}

}  // namespace
}  // namespace tarnex::pruebas
