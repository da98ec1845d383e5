// A document deleted at one workstation releases only the delivery notes it billed. Here this
// workstation bills a note (a supplier's invoice registered from it, a sales note made of it) and
// holds its write, while a second program deletes a purchase invoice or a periodic template whose
// stored lines still name that note (as older versions left them): the delete waits for the file,
// and once this write lands the note stays billed by this workstation's document, never released
// to be billed again.

#include "../EmpresaDocumentos.h"
#include "../PuestoAlbaranes.h"

#include "ProgramaExterno.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"

#include <QProcess>
#include <ostream>
#include <string>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Nota = 2600001;
constexpr qint32 Nuestro = 2600102;  // the document this workstation bills the note into
constexpr qint32 Viejo = 2600301;    // the document the other deletes, a line of it naming the note

struct Caso {
    const char* nombre;
    bool compra;
    const char* nuestro;  // how this workstation bills the note
    const char* suyo;     // what the other deletes
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class LiberacionEnDosPuestos : public PruebaDosPuestos, public ::testing::WithParamInterface<Caso> {};

TEST_P(LiberacionEnDosPuestos, ElBorradoNoSueltaElAlbaranQueFacturoOtroDocumento) {
    const Caso c = GetParam();
    const QString lado = c.compra ? QStringLiteral("Compra") : QStringLiteral("Venta");
    const QString borrado = c.compra ? documentos::FacturasCompra : documentos::Periodicas;
    documento(QStringLiteral("Albaranes de ") + lado, Nota,
              {{"Fecha", QDate(2026, 6, 1)}, {c.compra ? "Proveedor" : "Cliente", 7}, {"Forma de Pago", 2}},
              {{"A", 1, 100, 0, 21}});
    // The deleted document's line names the note, which it does not bill.
    documento(borrado, Viejo, {{"Fecha", QDate(2026, 6, 1)}, {c.compra ? "Proveedor" : "Cliente", 7}, {"Forma de Pago", 2}},
              {{QStringLiteral("ALBARAN%1").arg(Nota), 0, 0, 0, 0}});

    QProcess hijo;
    {
        Transaccion t(bd());
        ASSERT_TRUE(factura_albaran({c.nuestro, Nota, Nuestro}, {})) << msg.textos_mostrados().join(" / ").toStdString();
        hijo.start(TARNEX_ALBARAN_EN_PAUSA,
                   {carpeta(), "01.MDB", c.suyo, QString::number(Nota), QString::number(Viejo), "-"});
        // Its delete goes for the file this write holds.
        ASSERT_TRUE(lee_hasta(hijo, {"borrando"}));
        t.confirma();
    }
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera %1] WHERE [Numero] = ?").arg(borrado),
                                  {Viejo})
                  .toInt(),
              0);
    auto rs = bd().OpenRecordset(
        QStringLiteral("SELECT COALESCE([Facturado], 0), COALESCE([Documento], '') FROM [Cabecera Albaranes de %1] "
                       "WHERE [Numero] = ?")
            .arg(lado),
        TipoRecordset::Dinamico, {Nota});
    ASSERT_FALSE(rs->Eof());
    EXPECT_TRUE(rs->valor(0).toBool());
    EXPECT_TRUE(rs->valor(1).toString().endsWith(QString::number(Nuestro))) << rs->valor(1).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, LiberacionEnDosPuestos,
                         ::testing::Values(Caso{"FacturaDeCompra", true, "registra", "borra_compra"},
                                           Caso{"PlantillaPeriodica", false, "nota", "borra_periodica"}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas
