// The aids of the articles window's composition page, through the real window offscreen: the
// component search (F4, several articles at once), the quantity prompt (F9 with Shift, Ctrl or
// Alt) and the window's keys that reach the page once.

#include "PruebaArticulos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/articles/frmArticulos.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarnex::pruebas {
namespace {

struct RespuestaBusqueda {
    bool eleccion = false;
    QString resultado1;
    QStringList claves;
};

// A search dialog that tells what it was asked and answers what the test put in `respuesta`.
class BuscarGuionizado : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER Tabla)
    Q_PROPERTY(QString Campo1 MEMBER Campo1)
    Q_PROPERTY(QString Campo2 MEMBER Campo2)
    Q_PROPERTY(QString CampoBusqueda MEMBER CampoBusqueda)
    Q_PROPERTY(bool Actualiza MEMBER Actualiza)
    Q_PROPERTY(bool SeleccionMultiple MEMBER SeleccionMultiple)
    Q_PROPERTY(bool NoCompuestos MEMBER NoCompuestos)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
public:
    static inline RespuestaBusqueda respuesta;
    static inline QStringList pedidos;
    QString Tabla, Campo1, Campo2, CampoBusqueda, Resultado1;
    bool Actualiza = true, SeleccionMultiple = false, NoCompuestos = false, Eleccion = false;

protected:
    void showEvent(QShowEvent*) override {
        pedidos << QStringList{Tabla, Campo1, Campo2, CampoBusqueda, Actualiza ? "1" : "0",
                               SeleccionMultiple ? "1" : "0", NoCompuestos ? "1" : "0"}
                       .join('|');
        Eleccion = respuesta.eleccion;
        Resultado1 = respuesta.resultado1;
        if (!respuesta.claves.isEmpty()) estado().ClavesSeleccionadas = respuesta.claves;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
};

class AyudasComposicion : public PruebaArticulos {
protected:
    void SetUp() override {
        PruebaArticulos::SetUp();
        inserta_articulo("A1", "Juego", 3);
        inserta_articulo("C1", "Tuerca", 10);
        inserta_articulo("C2", "Arandela", 5);
        base_datos_empresa().Execute(
            "INSERT INTO [Articulos Compuestos] (Articulo, Linea, Referencia, Descripcion, Cantidad, Precio, "
            "Descuento) VALUES ('A1', 1, 'C1', 'Tuerca', 2, 8, 0), ('A1', 2, 'C2', 'Arandela', 1, 5, 0)");
        registra_ventana("frmBuscar", [] { return new BuscarGuionizado; });
        BuscarGuionizado::respuesta = {};
        BuscarGuionizado::pedidos.clear();
        abre();
    }
    // The window on A1's composition page.
    void abre() {
        abre_articulos("CodigoBusqueda", "A1");
        art->pestanas()->setCurrentIndex(2);
        QApplication::processEvents();
        g = art->findChild<QTableWidget*>("gridComposicion");
        caja = art->findChild<QLineEdit*>("txtComposicion");
        ASSERT_TRUE(g && caja);
        ASSERT_EQ(g->rowCount(), 2);
        msg.limpia();
    }
    // The grid focused on a cell; with `tecleado`, the box opened on it by typing.
    void en_celda(int fila, int columna, const QString& tecleado = {}) {
        // A dialog that came and went may have left the window inactive.
        art->activateWindow();
        QApplication::processEvents();
        g->setCurrentCell(fila, columna);
        g->setFocus();
        if (!tecleado.isEmpty()) {
            QTest::keyClick(g, tecleado.at(0).toLatin1());
            QTest::keyClicks(caja, tecleado.mid(1));
        }
        QApplication::processEvents();
    }
    QStringList columna(int c) const {
        QStringList r;
        for (int f = 0; f < g->rowCount(); ++f) r << (g->item(f, c) ? g->item(f, c)->text() : QString());
        return r;
    }
    int preguntas() const {
        int n = 0;
        for (const auto& r : msg.registro()) n += r.tipo == MensajesGuionizados::Tipo::Texto;
        return n;
    }
    QString total() const { return art->findChild<QLabel*>("etiNombre(7)")->text(); }

    QTableWidget* g = nullptr;
    QLineEdit* caja = nullptr;
};

TEST_F(AyudasComposicion, SearchFillsTheLineAndInsertsTheOtherChoicesBelowIt) {
    // Several chosen on the first line: it takes the first, the others go right under it.
    en_celda(0, 0);
    BuscarGuionizado::respuesta = {true, "C2", {"C2", "C1"}};
    pulsa(Qt::Key_F4);
    ASSERT_EQ(BuscarGuionizado::pedidos,
              QStringList{"Articulos|Referencia|Descripcion|Descripcion|0|1|1"});
    EXPECT_EQ(columna(0), QStringList({"C2", "C1", "C2"}));
    EXPECT_EQ(columna(1), QStringList({"Arandela", "Tuerca", "Arandela"}));
    // The first line keeps its quantity, the new one gets 1; prices are the components' PVP 1.
    EXPECT_EQ(columna(3), QStringList({"2,00", "1,00", "1,00"}));
    EXPECT_EQ(columna(4), QStringList({"5,00", "10,00", "5,00"}));
    EXPECT_EQ(total(), "25,00");
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(estado().ClavesSeleccionadas, QStringList{QString()});
    EXPECT_TRUE(art->modificado());

    // Cancelled from the box: the box stays as it was.
    en_celda(2, 0, "C");
    BuscarGuionizado::respuesta = {};
    pulsa(Qt::Key_F4);
    EXPECT_TRUE(caja->isVisible());
    EXPECT_EQ(caja->text(), "C");
    QTest::keyClick(caja, Qt::Key_Escape);

    // One code and no list: it waits in the box and Enter looks it up.
    en_celda(2, 0);
    BuscarGuionizado::respuesta = {true, "C1", {}};
    pulsa(Qt::Key_F4);
    EXPECT_TRUE(caja->isVisible());
    EXPECT_EQ(caja->text(), "C1");
    EXPECT_EQ(g->item(2, 0)->text(), "C2");
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(g->item(2, 1)->text(), "Tuerca");

    // Off the code column F4 searches nothing, on the grid or in the box.
    BuscarGuionizado::pedidos.clear();
    en_celda(0, 3);
    pulsa(Qt::Key_F4);
    en_celda(0, 3, "4");
    pulsa(Qt::Key_F4);
    EXPECT_TRUE(BuscarGuionizado::pedidos.isEmpty());
}

TEST_F(AyudasComposicion, QuantityPromptWithAModifiedF9) {
    struct Caso {
        const char* nombre;
        int columna;
        QString tecleado;  // empty: from the grid
        Qt::KeyboardModifiers mod;
        std::vector<std::optional<QString>> respuestas;
        int preguntas;
        QStringList cantidades, avisos;
        QString total;
    };
    const Caso casos[] = {
        {"grid, a letter first", 0, {}, Qt::ShiftModifier, {QString("x"), QString("4")}, 2,
         {"4,00", "1,00"}, {"Solo se permiten números"}, "37,00"},
        {"answer cut to nine characters", 0, {}, Qt::AltModifier, {QString("0000000031")}, 1,
         {"3,00", "1,00"}, {}, "29,00"},
        {"box on the quantity", 3, "7", Qt::ControlModifier, {QString("5")}, 1, {"5,00", "1,00"}, {}, "45,00"},
        {"box on the description, cancelled", 1, "Perno", Qt::AltModifier, {std::nullopt}, 1,
         {"2,00", "1,00"}, {}, "21,00"},
        {"plain F9 saves instead", 0, {}, Qt::NoModifier, {}, 0, {"2,00", "1,00"}, {}, "21,00"},
        {"grid off the code column", 4, {}, Qt::ShiftModifier, {}, 0, {"2,00", "1,00"}, {}, "21,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abre();
        for (const auto& r : c.respuestas) msg.responde_texto(r);
        en_celda(0, c.columna, c.tecleado);
        pulsa(Qt::Key_F9, c.mod);
        EXPECT_EQ(preguntas(), c.preguntas);
        EXPECT_EQ(msg.textos_mostrados(), c.avisos);
        EXPECT_EQ(columna(3), c.cantidades);
        EXPECT_EQ(total(), c.total);
        EXPECT_FALSE(caja->isVisible());
        // The code was not looked up again: the line's own price stays.
        EXPECT_EQ(g->item(0, 4)->text(), "8,00");
        if (c.columna == 1) EXPECT_EQ(g->item(0, 1)->text(), "Perno");
    }
}

TEST_F(AyudasComposicion, WindowKeysAddOneLineFromAnyControlOfThePage) {
    struct Caso {
        const char* nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        std::function<void()> foco;
    };
    const Caso casos[] = {
        {"F5 on the grid", Qt::Key_F5, Qt::NoModifier, [&] { en_celda(0, 1); }},
        {"F5 in the box", Qt::Key_F5, Qt::NoModifier, [&] { en_celda(0, 1, "x"); }},
        {"F5 in the fixed increment", Qt::Key_F5, Qt::NoModifier,
         [&] { art->findChild<QLineEdit*>("txtFijo")->setFocus(); }},
        {"Ctrl+N on the grid", Qt::Key_N, Qt::ControlModifier, [&] { en_celda(0, 1); }},
        {"keypad + on the grid", Qt::Key_Plus, Qt::KeypadModifier, [&] { en_celda(0, 1); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int filas = g->rowCount();
        c.foco();
        pulsa(c.tecla, c.mod);
        EXPECT_EQ(g->rowCount(), filas + 1);
    }
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_ayudas_composicion.moc"
