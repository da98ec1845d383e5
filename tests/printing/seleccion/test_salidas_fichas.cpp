/*
 * Drives the record-card window through its print and preview buttons and checks what each click
 * produces. The fixture puts recorders in the place of the printer dialog, the print job and the
 * preview window, so a run ends as entries in trabajos, dialogos and the NavegadorGrabado lists
 * instead of on paper or screen. Records and formats are stored before the window is built,
 * because it works from the lists it has loaded. The preview tests also read the HTML file written
 * to the test folder.
 */
#include "../fichas/FichaHtmlPrueba.h"
#include "RespuestaInterfaz.h"
#include "../html/LecturaHtml.h"

#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/seleccion/frmImprimirFicheros.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using seleccion::frmImprimirFicheros;

// The hooks set here outlive a test and their lambdas capture this, so TearDown has to clear them
// before the fixture goes away.
class SalidasFichas : public PruebaFichaHtml {
protected:
    void SetUp() override {
        PruebaFichaHtml::SetUp();
        registra_ventana("frmNavegador", [] { return new NavegadorGrabado; });
        // These lists are static, so entries from an earlier test would otherwise still be in
        // them.
        NavegadorGrabado::titulos.clear();
        NavegadorGrabado::direcciones.clear();
        fija_dialogo_impresora([this](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
            // Counted before the cancel check, so a cancelled dialog counts as well.
            ++dialogos;
            if (cancelar) return std::nullopt;
            EleccionImpresora e;
            e.impresora = p.instaladas.value(0);
            return e;
        });
        frmImprimirFicheros::fija_impresion([this](qint32 formato, const QVariant& clave) {
            // The key's type goes into the entry, so a number handed over as text would fail the
            // comparison.
            trabajos << QStringLiteral("%1:%2:%3").arg(formato).arg(clave.typeName(), clave.toString());
            return true;
        });
    }
    void TearDown() override {
        frmImprimirFicheros::fija_impresion({});
        fija_dialogo_impresora({});
        borra_registro_ventanas();
        PruebaFichaHtml::TearDown();
    }
    // The window on every record of the table, with those rows checked.
    std::unique_ptr<frmImprimirFicheros> ventana(const QString& tabla, const QString& codigo,
                                                 const QList<int>& marcadas) {
        return ventana_fichas(tabla, codigo, marcadas);
    }
    // With the fixture's client 7 in front, the rows are 0 = 7, 1 = 42, 2 = 43 and 3 = 50.
    void tres_clientes() {
        for (qint32 c : {42, 43, 50}) inserta("Clientes", {{"Codigo", c}, {"Razon Social", QStringLiteral("C%1").arg(c)}});
        formato_ficha(1, "Clientes");
        item_ficha(1, 1, "Texto Fijo", 2, 3, {{"Texto", "Ficha"}});
    }

    int dialogos = 0;
    bool cancelar = false;
    QStringList trabajos;
};

// Client 44 sorts in between, giving 7, 42, 43, 44, 50; rows 1, 3 and 4 are therefore 42, 44 and
// 50.
TEST_F(SalidasFichas, PrinterAsksOnceThenOneJobPerCheckedRecordByItsNumber) {
    tres_clientes();
    inserta("Clientes", {{"Codigo", 44}});
    // Client 7 of the fixture comes first.
    auto w = ventana("Clientes", "42", {1, 3, 4});
    ASSERT_EQ(w->lvRegistros->model()->rowCount(), 5);
    // One job after another on a worker.
    const auto r = mide_respuesta([&] { w->btnImprimir->click(); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(trabajos, QStringList({"1:int:42", "1:int:44", "1:int:50"}));

    // Escape as the run begins: no card, and the end says so.
    trabajos.clear();
    {
        EscapeEnEjecucion escape(w.get(), 1);
        w->btnImprimir->click();
    }
    EXPECT_TRUE(trabajos.isEmpty());
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. Impresas 0 de 3 fichas."});
    msg.limpia();

    trabajos.clear();
    cancelar = true;
    w->btnImprimir->click();
    // The run stopped with Escape had already asked for a printer: 1 + 1 + 1.
    EXPECT_EQ(dialogos, 3);
    EXPECT_TRUE(trabajos.isEmpty());

    // A refused job has been explained by the engine; the rest are not tried.
    cancelar = false;
    frmImprimirFicheros::fija_impresion([this](qint32, const QVariant& c) {
        trabajos << c.toString();
        return false;
    });
    w->btnImprimir->click();
    EXPECT_EQ(trabajos, QStringList{"42"});
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(SalidasFichas, WithoutAFormatNothingIsAsked) {
    inserta("Clientes", {{"Codigo", 42}});
    auto w = ventana("Clientes", "42", {0});
    ASSERT_EQ(w->comFormato->count(), 0);
    w->btnImprimir->click();
    w->btnVer->click();
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(trabajos.isEmpty());
    EXPECT_TRUE(NavegadorGrabado::titulos.isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(SalidasFichas, PreviewIsOneFileOfTheCheckedCardsNamedAfterTheFirst) {
    tres_clientes();
    auto w = ventana("Clientes", "42", {1, 2, 3});
    w->btnVer->click();
    EXPECT_EQ(NavegadorGrabado::titulos, QStringList{"Imprimir Clientes"});
    EXPECT_EQ(NavegadorGrabado::direcciones, QStringList{ruta("cliente42.htm")});
    // Each card is a complete HTML document, and the three stand one after another in the same
    // file.
    EXPECT_EQ(bytes("cliente42.htm").count("</body>\r\n</html>\r\n"), 3);
    EXPECT_EQ(textos_python(ruta("cliente42.htm")), QStringList({"Ficha", "Ficha", "Ficha"}));

    // Nothing checked: no file, no window, no message.
    QFile::remove(ruta("cliente42.htm"));
    auto* m = w->lvRegistros->model();
    for (int r = 1; r <= 3; ++r) m->setData(m->index(r, 0), Qt::Unchecked, Qt::CheckStateRole);
    w->btnVer->click();
    EXPECT_EQ(NavegadorGrabado::titulos.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(ruta("cliente42.htm")));

    // A format gone since the list was loaded: nothing is shown, not even an older file.
    m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    // The window still offers the format it loaded, so the click gets as far as the rendering,
    // which then finds no format.
    bd->Execute("DELETE FROM [Formatos Impresion Ficheros]");
    w->btnVer->click();
    EXPECT_EQ(NavegadorGrabado::titulos.size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

// The print job gets the reference unchanged, as text, while the file name drops the slash, which
// would otherwise read as a folder: AB/12 gives articuloAB12.htm.
TEST_F(SalidasFichas, ArticlesGoByTheirReference) {
    inserta("Articulos", {{"Referencia", "AB/12"}, {"Descripcion", "Tornillo"}});
    formato_ficha(3, "Articulos");
    item_ficha(3, 1, "Texto Fijo", 1, 1, {{"Texto", "Art"}});
    auto w = ventana("Articulos", "AB/12", {0});
    w->btnImprimir->click();
    EXPECT_EQ(trabajos, QStringList{"3:QString:AB/12"});
    w->btnVer->click();
    EXPECT_EQ(NavegadorGrabado::direcciones, QStringList{ruta("articuloAB12.htm")});
    EXPECT_TRUE(QFileInfo::exists(ruta("articuloAB12.htm")));
}

}  // namespace
}  // namespace tarnex::pruebas
