#include "DatosLineas.h"
#include "ListaPrueba.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/lineas/VariacionStock.h"
#include "reports/lineas/frmVariacionStock.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <QCheckBox>
#include <QComboBox>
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

// An invoice cancelled at its agency gave its goods back: its lines moved nothing, over any dates.
TEST_F(VariacionStock, LaFacturaAnuladaNoMueveStock) {
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = '3' WHERE [Numero] = 2");
    ventana->genera_listado();
    ASSERT_EQ(ventana->lista()->model()->rowCount(), 1);
    EXPECT_EQ(fila(0)[4], "4,50");
    ventana->findChild<QCheckBox*>("chkSeleccion(2)")->click();
    ventana->findChild<QLineEdit*>("txtDesde(2)")->setText("01-03-2024");
    ventana->findChild<QLineEdit*>("txtHasta(2)")->setText("30-04-2024");
    ventana->genera_listado();
    EXPECT_EQ(fila(0)[4], "4,50");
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

// The list as it was first written: each kind's lines grouped letter case aside, with their
// headers joined whether or not a date range is asked. What the list shows must stay the same.
std::vector<QStringList> variacion_de_referencia(BaseDatos& bd, const informes::CriteriosVariacion& c) {
    auto sumas = [&](const QString& clase) {
        QString sql = QStringLiteral("SELECT M.[Articulo], SUM(M.[Cantidad]) FROM [Lineas %1] AS M "
                                     "LEFT JOIN [Cabecera %1] AS C ON M.[Numero] = C.[Numero] WHERE 1=1")
                          .arg(clase);
        QVariantList ps;
        if (c.fechas) {
            sql += QStringLiteral(" AND C.[Fecha] >= ? AND C.[Fecha] < ?");
            ps << c.fechas->first.toString(Qt::ISODate) << c.fechas->second.addDays(1).toString(Qt::ISODate);
        }
        sql += QStringLiteral(" GROUP BY M.[Articulo]");
        QHash<QString, double> r;
        auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
        for (; !rs->Eof(); rs->MoveNext()) r[rs->valor(0).toString().toCaseFolded()] += a_doble(formatea(rs->valor(1), 3));
        return r;
    };
    const auto fv = sumas("Facturas de Venta"), av = sumas("Albaranes de Venta"), fc = sumas("Facturas de Compra"),
               ac = sumas("Albaranes de Compra");
    QString sql = QStringLiteral("SELECT [Referencia], [Descripcion], [Stock], [Stock Inicial] FROM [Articulos]");
    QVariantList ps;
    if (c.articulos) {
        sql += QStringLiteral(" WHERE [Referencia] BETWEEN ? AND ?");
        ps << c.articulos->first << c.articulos->second;
    }
    std::vector<QStringList> filas;
    for (auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps); !rs->Eof(); rs->MoveNext()) {
        const QString k = rs->valor(0).toString().toCaseFolded();
        filas.push_back({formatea(rs->valor(0)), formatea(rs->valor(1)), formatea(rs->valor(2), 3),
                         formatea(rs->valor(3), 3), formatea(fv.value(k) + av.value(k), 3),
                         formatea(fc.value(k) + ac.value(k), 3)});
    }
    return filas;
}

// Codes in mixed case and written in other cases in the lines (and a Ñ), lines of no article or
// an empty one, of no header, of headers on the range's ends (one with a time on the last day)
// and just outside, three decimals, and sums that come out otherwise in another order: the rows
// are those of the list as first written, for every range.
TEST_F(VariacionStock, LasFilasSonLasDeSiempre) {
    estado().DecCantidades = 3;
    bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
    bd->Execute("DELETE FROM [Lineas Albaranes de Venta]");
    for (const char* a : {"b2", "Ñu-3", "cc", "x"})
        bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Stock]) VALUES (?,?,1)",
                    {QString::fromUtf8(a), QString::fromUtf8("Artículo ") + QString::fromUtf8(a)});
    const char* const clases[] = {"Facturas de Venta", "Albaranes de Venta", "Facturas de Compra",
                                  "Albaranes de Compra"};
    // Each line's code, quantity and its header's date (none: no header). Codes differing only
    // in case from another; big quantities where the order of adding them shows (1e16 - 1e16 + 1
    // is 1, 1 - 1e16 + 1e16 is 0), dated backwards in the range; pieces that round to nothing
    // alone; dates on the range's ends (a time on the last day) and just outside.
    const QDate primero(2024, 3, 1), ultimo(2024, 3, 31);
    const QVariant ultimo_tarde = QDateTime(ultimo, QTime(18, 30));
    struct Linea {
        QVariant codigo;
        double cantidad;
        QVariant fecha;
    };
    const std::vector<Linea> lineas = {
        {"A1", 1e16, ultimo_tarde},        {"a1", -1e16, QDate(2024, 3, 15)}, {"a1", 1, primero},
        {"b2", 0.125, primero.addDays(-1)}, {"B2", 2.0625, primero},          {"ñU-3", 1.5, ultimo.addDays(1)},
        {"Ñu-3", -0.25, ultimo},           {"cc", 1e16, QDate(2024, 3, 20)},  {"cc", -1e16, QDate(2024, 3, 10)},
        {"cc", 1, QDate(2024, 3, 2)},      {"B2", 3, {}},                     {QVariant(), 4, primero},
        {"", 5, {}},                       {"zz", 7, ultimo},                 {"x", 0.0002, primero},
        {"X", 0.0004, ultimo},             {"x", 0.0002, QDate(2024, 3, 9)},
    };
    // Numbered backwards: a document's number is not the order its lines were written in.
    int numero = 1000;
    for (const char* k : clases) {
        const QString clase = QString::fromLatin1(k);
        for (const Linea& l : lineas) {
            const int n = --numero;
            if (l.fecha.isValid()) {
                cabecera(clase, n, QDate(), 1);
                bd->Execute(QStringLiteral("UPDATE [Cabecera %1] SET [Fecha] = ? WHERE [Numero] = ?").arg(clase),
                            {l.fecha, n});
            }
            bd->Execute(QStringLiteral("INSERT INTO [Lineas %1] ([Numero],[Linea],[Articulo],[Cantidad]) VALUES (?,1,?,?)")
                            .arg(clase),
                        {n, l.codigo, l.cantidad});
        }
    }
    informes::CriteriosVariacion c;
    const std::vector<QStringList> todas = informes::variacion_stock(*bd, c);
    EXPECT_EQ(todas, variacion_de_referencia(*bd, c));
    ASSERT_EQ(todas.size(), 5u);
    EXPECT_EQ(todas[0], (QStringList{"A1", "Tornillo", "1.234,500", "10,000", "2,000", "2,000"}));
    EXPECT_EQ(todas[3], (QStringList{"cc", "Artículo cc", "1,000", "0,000", "2,000", "2,000"}));
    EXPECT_EQ(todas[4], (QStringList{"x", "Artículo x", "1,000", "0,000", "0,002", "0,002"}));
    c.fechas = std::make_pair(primero, ultimo);
    const std::vector<QStringList> marzo = informes::variacion_stock(*bd, c);
    EXPECT_EQ(marzo, variacion_de_referencia(*bd, c));
    EXPECT_EQ(marzo[0][4], "2,000");
    EXPECT_EQ(marzo[3][4], "2,000");
    c.fechas = std::make_pair(QDate(2024, 2, 29), QDate(2024, 2, 29));
    EXPECT_EQ(informes::variacion_stock(*bd, c), variacion_de_referencia(*bd, c));
    c.articulos = std::make_pair(QStringLiteral("B"), QStringLiteral("z"));
    c.fechas.reset();
    EXPECT_EQ(informes::variacion_stock(*bd, c), variacion_de_referencia(*bd, c));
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


// The «Impresora» box makes its printer the program's, but not while another print draws on it:
// then it is told and the box shows the printer that prints.
TEST_F(VariacionStock, LaImpresoraElegidaEsLaQueImprime) {
    fija_lista_impresoras([] { return QStringList{"Oficina", "Almacen"}; });
    Printer().reinicia();
    ventana.reset(static_cast<frmVariacionStock*>(crea_ventana("frmVariacionStock")));
    ASSERT_TRUE(ventana->carga());
    auto* caja = ventana->findChild<QComboBox*>("comImpresora");
    ASSERT_EQ(caja->count(), 2);
    emit caja->activated(0);
    ASSERT_EQ(Printer().DeviceName(), "Oficina");
    {
        const TurnoImpresora otra_impresion;
        caja->setCurrentIndex(1);
        emit caja->activated(1);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{texto_impresora_ocupada()});
        EXPECT_EQ(caja->currentIndex(), 0);
        EXPECT_EQ(Printer().DeviceName(), "Oficina");
    }
    msg.limpia();
    emit caja->activated(1);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(Printer().DeviceName(), "Almacen");
    Printer().reinicia();
}

}  // namespace
}  // namespace tarnex::pruebas
