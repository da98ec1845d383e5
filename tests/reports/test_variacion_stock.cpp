#include "DatosLineas.h"
#include "ListaPrueba.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/lineas/frmVariacionStock.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringDecoder>
#include <QHeaderView>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

using informes::frmVariacionStock;

class VariacionStock : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        bd->Execute("UPDATE [Articulos] SET [Stock] = 1234.5, [Stock Inicial] = 10 WHERE [Referencia] = 'A1'");
        cabecera("Facturas de Venta", 1, QDate(2024, 3, 10), 1);
        linea("Facturas de Venta", 1, 1, "A1", "Tornillo", 3, 1);
        cabecera("Facturas de Venta", 2, QDate(2024, 4, 1), 1);
        linea("Facturas de Venta", 2, 1, "A1", "Tornillo", 2.125, 1);
        cabecera("Albaranes de Venta", 3, QDate(2024, 3, 20), 1);
        linea("Albaranes de Venta", 3, 1, "A1", "Tornillo", 1.5, 1);
        ventana.reset(static_cast<frmVariacionStock*>(crea_ventana("frmVariacionStock")));
        EXPECT_TRUE(ventana->carga());
    }
    void TearDown() override {
        ventana.reset();
        fija_lista_impresoras({});
        frmVariacionStock::dialogo_guardar() = nullptr;
        PruebaLineas::TearDown();
    }
    QStringList fila(int f) const {
        QStringList r;
        for (int c = 0; c < 6; ++c) r << ventana->lista()->model()->index(f, c).data().toString();
        return r;
    }
    std::unique_ptr<frmVariacionStock> ventana;
};

TEST_F(VariacionStock, CadaSumaSeRedondeaComoSeMuestraYLasFechasLaAcotan) {
    ventana->genera_listado();
    ASSERT_EQ(ventana->lista()->model()->rowCount(), 1);
    EXPECT_EQ(fila(0), (QStringList{"A1", "Tornillo", "1.234,50", "10,00", "6,63", "0,00"}));
    EXPECT_EQ(ventana->findChild<QLabel*>("etiCampo(5)")->text(), "Artículos listados: 1");

    ventana->findChild<QCheckBox*>("chkSeleccion(2)")->click();
    ventana->findChild<QLineEdit*>("txtDesde(2)")->setText("01-03-2024");
    ventana->findChild<QLineEdit*>("txtHasta(2)")->setText("31-03-2024");
    EXPECT_EQ(ventana->subtitulo(), "Fecha Desde:01-03-2024 Hasta:31-03-2024");
    ventana->genera_listado();
    EXPECT_EQ(fila(0)[4], "4,50");

    bd->Execute("UPDATE [Articulos] SET [Stock] = NULL");
    ventana->genera_listado();
    EXPECT_EQ(fila(0)[2], "");
}

// A heading click sorts by its column, ascending then descending, with the mark; a new run lists
// the rows as read, with no mark, the captions and widths kept.
TEST_F(VariacionStock, LaCabeceraOrdenaYUnNuevoListadoQuitaLaMarca) {
    bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Stock]) VALUES ('B2','Arandela',3)");
    ventana->show();
    ventana->genera_listado();
    QTreeView* l = ventana->lista();
    ASSERT_EQ(columna_de(l, 0), QStringList({"A1", "B2"}));
    EXPECT_EQ(cabecera_de(l, 5), "Stock Comprado");
    EXPECT_EQ(l->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
    const int ancho = l->columnWidth(1);
    pulsa_cabecera(l, 1);
    EXPECT_EQ(columna_de(l, 1), QStringList({"Arandela", "Tornillo"}));
    pulsa_cabecera(l, 0);
    pulsa_cabecera(l, 0);
    EXPECT_EQ(columna_de(l, 0), QStringList({"B2", "A1"}));
    EXPECT_TRUE(l->header()->isSortIndicatorShown());
    EXPECT_EQ(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    ventana->genera_listado();
    EXPECT_EQ(columna_de(l, 0), QStringList({"A1", "B2"}));
    EXPECT_FALSE(l->header()->isSortIndicatorShown());
    EXPECT_EQ(l->columnWidth(1), ancho);
}

TEST_F(VariacionStock, FicheroDeTextoEnColumnas) {
    ventana->genera_listado();
    const QString fichero = ruta("variacion.txt");
    QString propuesto;
    frmVariacionStock::dialogo_guardar() = [&](QWidget*, const QString& p) {
        propuesto = p;
        return fichero;
    };
    ventana->pulsa("&Archivo");
    EXPECT_EQ(propuesto, "Variación de Stock");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString texto = QStringDecoder("windows-1252").decode(bytes);
    const QString titulos = "Referencia  Descripcion                            Stock Stock Inicial Stock Vendido "
                            "Stock Comprado";
    ASSERT_EQ(titulos.size(), 99);
    const QStringList lineas{"",
                             "    Variación de Stock",
                             "",
                             "    ",
                             "    ",
                             "",
                             "    Fecha: 15-06-2026",
                             "",
                             titulos,
                             "",
                             "A1" + QString(10, ' ') + "Tornillo" + QString(28, ' ') + "1.234,50" + QString(9, ' ') +
                                 "10,00" + QString(10, ' ') + "6,63" + QString(11, ' ') + "0,00",
                             "",
                             "Artículos listados: 1"};
    EXPECT_EQ(texto, lineas.join("\r\n") + "\r\n");
    EXPECT_TRUE(bytes.contains("Variaci\xf3n"));
    f.close();
    QFile::remove(fichero);
}

TEST_F(VariacionStock, CopiasUnTrabajoCadaUna) {
    fija_lista_impresoras([] { return QStringList{}; });
    ventana->genera_listado();
    auto* copias = ventana->findChild<QLineEdit*>("bdCampo(0)");
    copias->setText("0");
    ventana->imprime_listado();
    EXPECT_TRUE(msg.registro().empty());
    copias->setText("3");
    ventana->imprime_listado();
    ASSERT_EQ(msg.registro().size(), 3u);
    EXPECT_EQ(msg.ultimo().texto, "No existe ninguna impresora instalada en este equipo.");
}

}  // namespace
}  // namespace tarnex::pruebas
