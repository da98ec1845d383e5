#include "../EmpresaDocumentos.h"
#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "documents/partes/LogicaPartes.h"
#include "documents/partes/frmPartesTrabajo.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QHeaderView>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

namespace C = caja_trabajo;

class PartesTrabajo : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        reloj(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        fila("Empleados", {{"Codigo", 1}, {"Nombre", "ANA"}, {"Precio Hora", 12.5}});
        auto u = crea_usuarios();
        inserta_usuario(*u, QStringLiteral("PEPE"), derechos_usuario());
        estado().UsuarioActual = QStringLiteral("PEPE");
    }
    void TearDown() override {
        ventana.reset();
        PruebaDocumentos::TearDown();
    }
    frmPartesTrabajo& abre(const QString& fichero = {}, const QString& codigo = {}) {
        ventana = std::make_unique<frmPartesTrabajo>();
        if (!fichero.isEmpty()) ventana->setFicheroMDB(fichero);
        if (!codigo.isEmpty()) ventana->setCodigoBusqueda(codigo);
        ventana->show();
        ventana->activateWindow();
        QApplication::processEvents();
        QApplication::processEvents();
        return *ventana;
    }
    void teclea(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* destino = QApplication::focusWidget();
        if (!destino || destino->window() != ventana.get()) destino = ventana.get();
        QTest::keyClick(destino, static_cast<Qt::Key>(tecla), m);
        QApplication::processEvents();
    }
    // Types into a box and leaves it for the description.
    void escribe(int indice, const QString& texto) {
        QLineEdit* e = ventana->linea(indice);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        ventana->campo(C::Documento)->setFocus();
        QApplication::processEvents();
    }
    int partes() { return bd().valor_consulta("SELECT COUNT(*) FROM [Partes de Trabajo]").toInt(); }
    std::unique_ptr<frmPartesTrabajo> ventana;
};

TEST_F(PartesTrabajo, HoursFollowTheStartAndEndTimesAndTheAmountTheEmployeePrice) {
    auto& v = abre();
    teclea(Qt::Key_F2);
    ASSERT_TRUE(v.creando());
    EXPECT_EQ(v.linea(C::Numero)->text(), "1");
    EXPECT_EQ(v.linea(C::Fecha)->text(), "15-03-2024");
    struct Caso {
        const char *inicio, *fin, *horas;
    };
    const Caso casos[] = {{"08:00", "16:30", "8,50"},
                          {"22:00", "06:00", "8,00"},
                          {"23:45", "00:15", "0,50"},
                          {"09:00", "09:00", "24,00"}};
    for (const Caso& c : casos) {
        escribe(C::HoraInicio, c.inicio);
        escribe(C::HoraFin, c.fin);
        EXPECT_EQ(v.linea(C::Horas)->text(), c.horas) << c.inicio << "-" << c.fin;
    }
    escribe(C::HoraInicio, "830");
    EXPECT_EQ(v.linea(C::HoraInicio)->text(), "08:30");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    escribe(C::HoraFin, "25:00");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Hora incorrecta."});

    msg.limpia();
    v.linea(C::HoraFin)->setText("16:30");
    escribe(C::Horas, "8");
    escribe(C::Empleado, "1");
    EXPECT_EQ(v.nombre(C::Empleado)->text(), "ANA");
    EXPECT_EQ(v.nombre(C::NombreImporte)->text(), "100,00");
    // A typed price stays while the employee stays.
    escribe(C::Precio, "10");
    escribe(C::Empleado, "1");
    EXPECT_EQ(v.linea(C::Precio)->text(), "10,00");

    teclea(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No existe ninguna parte de trabajo activa.\n"
                                                  "Debe de guardar la parte de trabajo que se está creando."});
    msg.limpia();
    teclea(Qt::Key_F9);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(partes(), 1);
    EXPECT_EQ(v.lista_lateral()->model()->index(0, 2).data().toString(), "1. ANA");
    QFile log(ruta("LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).trimmed().endsWith("CREACION parte de trabajo  N. 1"));
}

TEST_F(PartesTrabajo, TheListShowsEveryReportByNumberAndSortsByAHeading) {
    fila("Obras", {{"Codigo", 3}, {"Nombre", "NAVE"}});
    fila("Partes de Trabajo", {{"Numero Parte", 12}, {"Fecha", QDate(2024, 1, 9)}, {"Empleado", 1}, {"Obra", 3}});
    fila("Partes de Trabajo", {{"Numero Parte", 5}, {"Fecha", QDate(2024, 2, 1)}, {"Empleado", 9}, {"Obra", 99}});
    auto& v = abre();
    QTreeView* lista = v.lista_lateral();
    ASSERT_NE(lista, nullptr);
    const auto filas = [&] {
        QStringList r;
        for (int f = 0; f < lista->model()->rowCount(); ++f) {
            QStringList celdas;
            for (int c = 0; c < 4; ++c) celdas << lista->model()->index(f, c).data().toString();
            r << celdas.join("|");
        }
        return r;
    };
    EXPECT_EQ(filas().join("\n").toStdString(),
              (QStringList{"000005|01-02-2024|9. " + marca_no_existe() + "|99. " + marca_no_existe(),
                           "000012|09-01-2024|1. ANA|3. NAVE"})
                  .join("\n")
                  .toStdString());
    emit lista->header()->sectionClicked(1);
    EXPECT_TRUE(filas().first().startsWith("000012|")) << filas().join("\n").toStdString();
    emit lista->header()->sectionClicked(1);
    EXPECT_TRUE(filas().first().startsWith("000005|"));
}

TEST_F(PartesTrabajo, AStoredReportKeepsItsCurrency) {
    fila("Partes de Trabajo", {{"Numero Parte", 4}, {"Fecha", QDate(2024, 1, 2)}, {"Moneda", 1}, {"Precio", 2000},
                               {"Horas", 2}});
    auto& v = abre();
    EXPECT_EQ(v.nombre(C::NombreMoneda)->text(), "Pesetas");
    EXPECT_EQ(v.nombre(C::NombreImporte)->text(), "4.000");
    v.pon_texto(C::Descripcion, "Revisión");
    teclea(Qt::Key_F9);
    EXPECT_EQ(bd().valor_consulta("SELECT Moneda FROM [Partes de Trabajo] WHERE [Numero Parte] = 4").toInt(), 1);
    EXPECT_EQ(bd().valor_consulta("SELECT Descripcion FROM [Partes de Trabajo]").toString(), "Revisión");
}

TEST_F(PartesTrabajo, AReportOfAnotherCompanyIsShownReadOnly) {
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        otra->Execute("INSERT INTO [Partes de Trabajo] ([Numero Parte], Fecha, Empleado) VALUES (7, '2024-02-01', 1)");
    }
    fila("Partes de Trabajo", {{"Numero Parte", 1}, {"Fecha", QDate(2024, 1, 2)}});
    auto& v = abre("02.MDB", "7");
    EXPECT_TRUE(v.windowTitle().endsWith(". [SOLO LECTURA. FICHERO 02.MDB]")) << v.windowTitle().toStdString();
    EXPECT_EQ(v.linea(C::Numero)->text(), "7");
    EXPECT_EQ(v.nombre(C::Empleado)->text(), "ANA");
    EXPECT_FALSE(v.campo(C::Fecha)->isEnabled());
    for (int tecla : {Qt::Key_F2, Qt::Key_F7, Qt::Key_F9}) {
        msg.responde(Respuesta::Si);
        teclea(tecla);
    }
    EXPECT_EQ(partes(), 1);
    auto otra = BaseDatos::abre(ruta("02.MDB"));
    EXPECT_EQ(otra->valor_consulta("SELECT COUNT(*) FROM [Partes de Trabajo]").toInt(), 1);
}

}  // namespace
}  // namespace tarnex::pruebas
