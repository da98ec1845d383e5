#include "BaseDatosPrueba.h"
#include "DatosLineas.h"
#include "ImpresionPdf.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/platform/modRutinasAPI.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/lineas/VentanaLineas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

using informes::VentanaLineas;

class VentanasLineas : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C111"});
        inserta_usuario(*u, "pepe", {"C111"});
        estado().UsuarioActual = "ana";
        fija_apertura_escritorio([this](const QUrl& url) {
            abiertos << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        ventana.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith("frmFac") || w->objectName().startsWith("frmAlb")) delete w;
        fija_apertura_escritorio({});
        PruebaLineas::TearDown();
    }
    VentanaLineas& abre(const char* nombre, const QVariantMap& propiedades) {
        ventana.reset(crea_ventana(nombre));
        for (auto i = propiedades.cbegin(); i != propiedades.cend(); ++i)
            fija_propiedad(ventana.get(), i.key(), i.value());
        auto* v = static_cast<VentanaLineas*>(ventana.get());
        EXPECT_TRUE(v->carga());
        return *v;
    }
    static QStringList fila(VentanaLineas& v, int f) {
        QStringList r;
        for (int c = 0; c < v.rejilla()->columnCount(); ++c) {
            const QTableWidgetItem* it = v.rejilla()->item(f, c);
            r << (it ? it->text() : QString());
        }
        return r;
    }
    static QStringList cabeceras(VentanaLineas& v) {
        QStringList r;
        for (int c = 0; c < v.rejilla()->columnCount(); ++c) r << v.rejilla()->horizontalHeaderItem(c)->text();
        return r;
    }
    void obras() {
        cabecera("Albaranes de Compra", 2400010, QDate(2024, 4, 2), 7);
        linea("Albaranes de Compra", 2400010, 1, "A1", "Tornillo", 100, 1.2, 0, "[Obra]", {10});
        cabecera("Facturas de Compra", 2400020, QDate(2024, 4, 15), 7);
        linea("Facturas de Compra", 2400020, 1, "", "Portes", 1, 30, 0, "[Obra]", {10});
    }
    QWidget* abierta(const QString& nombre) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == nombre) return w;
        return nullptr;
    }

    std::unique_ptr<QWidget> ventana;
    QStringList abiertos;
};

TEST_F(VentanasLineas, ObrasListaAbreDocumentosYExporta) {
    obras();
    VentanaLineas& v = abre("frmSeleccionObras", {{"tipo", "Compras"}});
    EXPECT_EQ(v.windowTitle(), "Selección de Compras por Obra");
    EXPECT_EQ(cabeceras(v), (QStringList{"Documento", "Número", "Fecha", "Proveedor", "Obra", "Articulo", "Cant.",
                                         "Precio", "Dto.", "Importe"}));
    EXPECT_FALSE(v.findChild<QLineEdit*>("txtDesde(0)")->isVisibleTo(&v));
    v.show();
    QApplication::setActiveWindow(&v);
    QTest::keyClick(&v, Qt::Key_F5);
    ASSERT_EQ(v.rejilla()->rowCount(), 5);
    EXPECT_EQ(fila(v, 0), (QStringList{"Albaranes de Compra", "2400010", "02-04-2024", "7 - Suministros Norte SL",
                                       "10 - Reforma cocina", "A1 - Tornillo", "100,00", "1,20", "0,00", "120,00"}));
    EXPECT_TRUE(v.rejilla()->item(2, 0)->font().bold());
    EXPECT_FALSE(v.rejilla()->item(2, 4)->font().bold());
    EXPECT_EQ(v.rejilla()->item(3, 9)->font().pointSizeF(), v.rejilla()->item(0, 9)->font().pointSizeF() + 2);
    EXPECT_EQ(v.rejilla()->item(0, 0)->background().color(), QColor(Qt::white));
    EXPECT_NE(v.rejilla()->item(1, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre(51)")->text(), "150,00");

    // Sorting keeps the sums and the count last.
    v.rejilla()->ordena(9);
    v.rejilla()->ordena(9);
    EXPECT_EQ(fila(v, 3)[0], "SUMAS:");
    EXPECT_EQ(fila(v, 4)[3], "Documentos listados: 2");
    auto busca = [&](int c, const QString& t) {
        for (int f = 0; f < v.rejilla()->rowCount(); ++f)
            if (fila(v, f)[c] == t) return f;
        return -1;
    };

    v.rejilla()->setCurrentCell(busca(0, "Subtotal Obra:"), 0);
    v.abre_documento();
    EXPECT_EQ(abierta("frmFacCompras"), nullptr);
    v.rejilla()->setCurrentCell(busca(1, "2400020"), 0);
    v.abre_documento();
    QWidget* f = abierta("frmFacCompras");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lee_propiedad(f, "CodigoBusqueda").toString(), "2400020");
    delete f;

    estado().UsuarioActual = "pepe";
    v.abre_documento();
    EXPECT_EQ(abierta("frmFacCompras"), nullptr);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");

    v.pulsa("&Excel");
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith("/seleccion_obras.xlsx"));
    EXPECT_TRUE(QFile::exists(abiertos[0]));
}

TEST_F(VentanasLineas, ObrasSoloSubtotalesYCodigosQueNoSonNumeros) {
    obras();
    VentanaLineas& v = abre("frmSeleccionObras", {{"tipo", "Compras"}});
    v.findChild<QCheckBox*>("chkSubtotales")->setChecked(true);
    v.muestra_listado();
    ASSERT_EQ(v.rejilla()->rowCount(), 3);
    EXPECT_EQ(fila(v, 2)[3], "Documentos listados: 0");

    auto* chk = v.findChild<QCheckBox*>("chkSeleccion(0)");
    chk->click();
    EXPECT_TRUE(v.findChild<QLineEdit*>("txtDesde(0)")->isVisibleTo(&v));
    v.findChild<QLineEdit*>("txtDesde(0)")->setText("1 OR 1=1");
    v.findChild<QLineEdit*>("txtHasta(0)")->setText("7");
    msg.limpia();
    v.muestra_listado();
    EXPECT_EQ(v.rejilla()->rowCount(), 0);
    EXPECT_EQ(msg.ultimo().texto, "Se ha producido el error nº 13.\nNo coinciden los tipos.");
}

}  // namespace
}  // namespace tarnex::pruebas
