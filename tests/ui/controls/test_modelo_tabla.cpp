#include "PruebaTarnex.h"
#include "core/widgets/ModeloTabla.h"
#include "ui/controls/ModeloTextos.h"

#include <QAccessible>
#include <QApplication>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>
#include <memory>

#include <gtest/gtest.h>

using namespace tarnex;

namespace {

// The program's list of texts, with the count of persistent indexes it holds in view.
class TextosContados : public ModeloTextos {
public:
    using ModeloTextos::ModeloTextos;
    int persistentes() const { return static_cast<int>(persistentIndexList().size()); }
};

// A grid whose columns come and go without a reset, as a report's do while it is filled.
class Rejilla : public ModeloTabla {
public:
    Rejilla(int filas, int columnas) : filas_(filas), columnas_(columnas) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : filas_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : columnas_; }
    QVariant data(const QModelIndex& i, int rol) const override {
        return rol == Qt::DisplayRole ? QVariant(QString("%1-%2").arg(i.row()).arg(i.column())) : QVariant();
    }
    void inserta_columnas(int desde, int n) {
        beginInsertColumns({}, desde, desde + n - 1);
        columnas_ += n;
        endInsertColumns();
    }
    void quita_columnas(int desde, int n) {
        beginRemoveColumns({}, desde, desde + n - 1);
        columnas_ -= n;
        endRemoveColumns();
    }

private:
    int filas_, columnas_;
};

class ModeloTablaPrueba : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        activa_ = QAccessible::isActive();
    }
    void TearDown() override {
        QAccessible::setActive(activa_);
        pruebas::PruebaTarnex::TearDown();
    }
    bool activa_ = false;
};

struct Recorrido {
    int filas, columnas;
};

}  // namespace

// A screen reader asks a grid for its cells one by one, and the accessibility cache keeps a
// persistent index for every cell it was given. With cells sharing hashes those indexes piled into a
// few slots of the model's table and closing a walked grid of 40 columns took minutes: every visited
// cell must hash apart, and the view close with the model left holding none.
TEST_F(ModeloTablaPrueba, AScreenReadersWalkOverAWideGridLeavesEveryCellItsOwnHashAndTheGridCloses) {
    const Recorrido casos[] = {{400, 40}, {80, 200}, {1000, 17}};
    QAccessible::setActive(true);
    for (const Recorrido& r : casos) {
        SCOPED_TRACE(QString("%1x%2").arg(r.filas).arg(r.columnas).toStdString());
        QStringList cabeceras;
        for (int c = 0; c < r.columnas; ++c) cabeceras << QString("Col%1").arg(c);
        std::vector<QStringList> datos;
        for (int f = 0; f < r.filas; ++f) {
            QStringList fila;
            for (int c = 0; c < r.columnas; ++c) fila << QString("%1-%2").arg(f).arg(c);
            datos.push_back(fila);
        }
        TextosContados modelo;
        modelo.fija(cabeceras, std::move(datos));
        auto vista = std::make_unique<QTableView>();
        vista->setModel(&modelo);
        vista->resize(400, 300);
        vista->show();
        QApplication::processEvents();

        QAccessibleInterface* rejilla = QAccessible::queryAccessibleInterface(vista.get());
        ASSERT_NE(rejilla, nullptr);
        QAccessibleTableInterface* tabla = rejilla->tableInterface();
        ASSERT_NE(tabla, nullptr);
        ASSERT_EQ(tabla->rowCount(), r.filas);
        ASSERT_EQ(tabla->columnCount(), r.columnas);
        QSet<size_t> hashes;
        for (int f = 0; f < r.filas; ++f)
            for (int c = 0; c < r.columnas; ++c) {
                QAccessibleInterface* celda = tabla->cellAt(f, c);
                ASSERT_NE(celda, nullptr) << f << "," << c;
                ASSERT_NE(celda->tableCellInterface(), nullptr);
                ASSERT_EQ(celda->tableCellInterface()->rowIndex(), f);
                ASSERT_EQ(celda->tableCellInterface()->columnIndex(), c);
                ASSERT_EQ(celda->text(QAccessible::Name), QString("%1-%2").arg(f).arg(c));
                hashes.insert(qHash(modelo.index(f, c)));
            }
        // One persistent index per visited cell, each in a hash slot of its own.
        EXPECT_EQ(modelo.persistentes(), r.filas * r.columnas);
        EXPECT_EQ(hashes.size(), r.filas * r.columnas);

        vista.reset();
        EXPECT_EQ(modelo.persistentes(), 0);
    }
}

// The ids follow the column count: a cell kept from before columns came or went (the current cell,
// a screen reader's) still equals the cell's index, and the view still marks it.
TEST_F(ModeloTablaPrueba, ColumnsComingAndGoingKeepTheKeptCellsEqualToTheirIndexes) {
    struct Cambio {
        const char* que;
        int desde, n;  // n > 0 inserts, n < 0 removes
        int fila, columna;  // where the kept cell is after it
    } cambios[] = {
        {"to 20 columns, past the hash's 16", 16, 4, 5, 3},
        {"to 30 at the end", 20, 10, 5, 3},
        {"one at the front", 0, 1, 5, 4},
        {"the first one out", 0, -1, 5, 3},
        {"down to 10", 10, -20, 5, 3},
    };
    Rejilla modelo(50, 16);
    QTableView vista;
    vista.setModel(&modelo);
    vista.show();
    vista.setCurrentIndex(modelo.index(5, 3));
    QPersistentModelIndex guardada(modelo.index(5, 3));
    QPersistentModelIndex abajo(modelo.index(40, 2));
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.que);
        if (c.n > 0)
            modelo.inserta_columnas(c.desde, c.n);
        else
            modelo.quita_columnas(c.desde, -c.n);
        QApplication::processEvents();
        const QModelIndex celda = modelo.index(c.fila, c.columna);
        ASSERT_TRUE(celda.isValid());
        EXPECT_EQ(guardada.row(), c.fila);
        EXPECT_EQ(guardada.column(), c.columna);
        EXPECT_TRUE(guardada == celda);
        EXPECT_EQ(vista.currentIndex(), celda);
        EXPECT_TRUE(vista.selectionModel()->isSelected(celda));
        EXPECT_TRUE(abajo == modelo.index(abajo.row(), abajo.column()));
    }
}
