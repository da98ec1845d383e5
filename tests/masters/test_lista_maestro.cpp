// The record list of the master windows: read a page at a time, counted only when needed, in
// code or name order, with the row of a code found in the order shown.

#include "PruebaClientes.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/ModeloListaMaestro.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class ListaMaestro : public PruebaClientes {
protected:
    // Clients 1 to 450 named backwards ("Nombre 450" first by name), client 7 inactive.
    void SetUp() override {
        PruebaClientes::SetUp();
        BaseDatos& bd = base_datos_empresa();
        bd.BeginTrans();
        for (int i = 1; i <= 450; ++i)
            bd.Execute("INSERT INTO [Clientes] ([Codigo], [Razon Social], [NIF], [Inactivo]) VALUES (?, ?, ?, ?)",
                       {i, QStringLiteral("nombre %1").arg(1000 - i), QStringLiteral("B%1").arg(i), i == 7});
        bd.CommitTrans();
    }
    void carga() {
        modelo.carga(base_datos_empresa(), {"Clientes", "Razon Social", "[Inactivo] = 0 OR [Inactivo] IS NULL", 6});
    }
    ModeloListaMaestro modelo{{"Cod.", "Razon Social"}};
};

TEST_F(ListaMaestro, OpensWithOnePageAndCountsWhenARowFurtherDownIsAskedFor) {
    carga();
    EXPECT_EQ(modelo.rowCount(), ModeloListaMaestro::Pagina);
    EXPECT_TRUE(modelo.canFetchMore({}));
    EXPECT_EQ(modelo.texto(0, 0), "000001");
    EXPECT_EQ(modelo.texto(6, 0), "000008");  // the inactive client is left out
    // Marking the last client counts the list and reads only the page it stands in.
    EXPECT_EQ(modelo.fila_de(450), 448);
    EXPECT_EQ(modelo.rowCount(), 449);
    EXPECT_FALSE(modelo.canFetchMore({}));
    EXPECT_EQ(modelo.texto(448, 0), "000450");
    EXPECT_EQ(modelo.texto(448, 1), "nombre 550");
    EXPECT_EQ(modelo.fila_de(7), -1);
    EXPECT_EQ(modelo.fila_de(9999), -1);
}

TEST_F(ListaMaestro, EachOrderPlacesTheRowsAndFindsTheirPlace) {
    carga();
    struct Caso {
        int columna;
        Qt::SortOrder orden;
        const char* primero;
        qint64 buscado;
        int fila;
    } casos[] = {{0, Qt::DescendingOrder, "000450", 1, 448},
                 {1, Qt::AscendingOrder, "000450", 450, 0},
                 {1, Qt::AscendingOrder, "000450", 1, 448},
                 {1, Qt::DescendingOrder, "000001", 8, 6}};
    for (const Caso& c : casos) {
        modelo.sort(c.columna, c.orden);
        EXPECT_EQ(modelo.texto(0, 0), c.primero) << c.columna;
        EXPECT_EQ(modelo.fila_de(c.buscado), c.fila) << c.columna << " " << c.buscado;
        EXPECT_EQ(modelo.codigo(c.fila), c.buscado);
    }
}

// Far rows are placed and read from the nearer end of the list: every row, in every order and
// with names shared by several clients, is where reading the list from its start puts it.
TEST_F(ListaMaestro, EveryRowIsFoundAndReadInItsPlaceFromEitherEnd) {
    base_datos_empresa().Execute("UPDATE [Clientes] SET [Razon Social] = 'igual' WHERE [Codigo] % 3 = 0");
    carga();
    for (const auto& [columna, orden] : {std::pair{0, Qt::AscendingOrder}, std::pair{0, Qt::DescendingOrder},
                                         std::pair{1, Qt::AscendingOrder}, std::pair{1, Qt::DescendingOrder}}) {
        modelo.sort(columna, orden);
        QList<qint64> esperado;
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Codigo] FROM [Clientes] WHERE [Inactivo] = 0 OR [Inactivo] IS NULL ORDER BY ") +
                (columna == 0 ? QStringLiteral("[Codigo]%1") : QStringLiteral("[Razon Social] COLLATE NOCASE%1, [Codigo]%1"))
                    .arg(orden == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString()),
            TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext()) esperado << rs->valor(0).toLongLong();
        ASSERT_EQ(esperado.size(), 449);
        // The last row first, so the list is counted and its far pages read from the end.
        EXPECT_EQ(modelo.fila_de(esperado.last()), 448) << columna << " " << orden;
        for (int f = 0; f < esperado.size(); ++f) {
            ASSERT_EQ(modelo.codigo(f), esperado[f]) << columna << " " << orden << " row " << f;
            ASSERT_EQ(modelo.fila_de(esperado[f]), f) << columna << " " << orden << " row " << f;
        }
    }
}

TEST_F(ListaMaestro, TheWindowMarksTheClientShownAndFollowsASave) {
    frmClientes& v = abre_ventana();
    QTreeView* l = v.lista();
    // The last client is shown and marked, far past the first page.
    ASSERT_EQ(v.campo(0)->text(), "450");
    EXPECT_EQ(l->currentIndex().row(), 448);
    EXPECT_EQ(l->currentIndex().siblingAtColumn(1).data().toString(), "nombre 550");
    // Renamed, the client moves to its place in the name order.
    emit l->header()->sectionClicked(1);
    EXPECT_EQ(l->model()->index(0, 0).data().toString(), "000450");
    v.campo(1)->setText("zzz");
    v.guardar();
    EXPECT_EQ(l->currentIndex().row(), 448);
    EXPECT_EQ(l->currentIndex().siblingAtColumn(1).data().toString(), "zzz");
    EXPECT_EQ(l->model()->index(0, 0).data().toString(), "000449");
}

}  // namespace
}  // namespace tarnex::pruebas
