/*
 * Runs the employee window against a test database and checks both what it shows and what it
 * stores. A fixture built on the supplier one registers the window, fixes the clock and replaces
 * the service that prices a work report. Tests usually insert rows first, open the window through
 * the fixture, drive it by keys or direct calls, then read boxes, lists, recorded messages, the
 * log and the tables. Statistics, monthly figures and documents share one small data set, so a
 * change to its amounts alters expected values in three tests.
 */
#include "../suppliers/PruebaProveedores.h"
#include "VistasPrueba.h"

#include "BaseDatosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/RegistroMaestros.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/RejillaAnotaciones.h"
#include "masters/employees/frmEmpleados.h"
#include "masters/suppliers/frmProveedores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace tarnex::pruebas {
namespace {

// Owns the window under test together with the environment it needs. The base fixture's set-up
// comes first and its tear-down last, so the database and the message recorder outlive the window.
class Empleados : public PruebaProveedores {
protected:
    void SetUp() override {
        PruebaProveedores::SetUp();
        // Registration has to precede abre(), which obtains the window by its name from
        // crea_ventana rather than constructing it.
        registra_ventana_empleados();
        instala_motor_prueba();
        // A report is worth its price times its hours.
        servicio_importe_trabajo_en_moneda.instala([](qint32 numero, const QString&, const QString&) {
            // Multiplies in SQL and returns formatted text, not a number: report 1 of the shared
            // data, 40 x 2.5, comes back as 100 in the euro format. The other two arguments are
            // ignored, so currency plays no part in these tests.
            const QVariant v = base_datos_empresa().valor_consulta(
                QStringLiteral("SELECT Precio * Horas FROM [Partes de Trabajo] WHERE [Numero Parte] = ?"), {numero});
            return formatea(QVariant(v.toDouble()), formato::Euros);
        });
        // Fixed because results depend on today: a new employee gets 15-03-2024 as its date, and
        // the monthly table runs up to March 2024.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }
    void TearDown() override {
        // The window goes before the base fixture dismantles what it uses. The empty function then
        // removes this fixture's pricing, so it does not carry over into another test.
        emp.reset();
        servicio_importe_trabajo_en_moneda.instala({});
        PruebaProveedores::TearDown();
    }

    void inserta(qint32 codigo, const QString& nombre) {
        // Fills the code and the name alone; a test that needs another column updates it
        // afterwards or writes it through the window.
        base_datos_empresa().Execute(QStringLiteral("INSERT INTO Empleados (Codigo, Nombre) VALUES (?, ?)"),
                                     {codigo, nombre});
    }
    frmEmpleados& abre() {
        // The fixture keeps ownership and callers get a reference, valid until emp is reset or
        // replaced. A window of another class would make the cast yield null, which the next check
        // reports.
        emp.reset(qobject_cast<frmEmpleados*>(crea_ventana(QStringLiteral("frmEmpleados"))));
        EXPECT_TRUE(emp);
        emp->show();
        emp->activateWindow();
        // Lets the work queued by showing and activating run, including events posted by the first
        // pass, before anything is checked.
        QApplication::processEvents();
        QApplication::processEvents();
        // Opening must be silent. Tests that expect a message on opening, such as a failed search,
        // therefore build the window themselves.
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
        msg.limpia();
        return *emp;
    }
    void pulsa(int tecla) {
        // Keys go to the focused widget, as real ones would, but only if it belongs to this
        // window; with no focus, or focus in another window, the window itself receives them.
        QWidget* destino = QApplication::focusWidget();
        if (!destino || destino->window() != emp.get()) destino = emp.get();
        QTest::keyClick(destino, static_cast<Qt::Key>(tecla));
        QApplication::processEvents();
    }
    // Leaves a box as the user does: its text, then the focus elsewhere.
    void escribe(int indice, const QString& texto) {
        QLineEdit* c = emp->campo(indice);
        c->setFocus();
        QApplication::processEvents();
        c->clear();
        // Typed key by key, so the box can reject characters; setText would bypass a validator.
        // The leave handler is then called directly, and the focus itself is not moved from here.
        QTest::keyClicks(c, texto);
        emp->sale_campo(indice);
    }
    QString clave_guardada(qint32 codigo) {
        // Reads the raw column where the time clock key is kept, so a test can tell a clear key
        // from a digest. A null value gives an empty string.
        return base_datos_empresa()
            .valor_consulta(QStringLiteral("SELECT Categoria FROM Empleados WHERE Codigo = ?"), {codigo})
            .toString();
    }
    // Works 1 and 2; employee 7 with a report, a payment and service-report lines on each, and a
    // line without its header; employee 8 on report 10 too.
    void datos_de_ana() {
        // Employee 7 earns 100 on work 1 (40 x 2.5) and 60 on work 2 (30 x 2). Payment 1 of 50 is
        // paid while payment 2 of 20 is pending, which separates the totals that count paid money
        // from those that count both. Service report 12 is the one with no header.
        BaseDatos& bd = base_datos_empresa();
        bd.Execute("INSERT INTO Obras (Codigo, Nombre) VALUES (1, 'Reforma'), (2, 'Nave')");
        inserta(7, "Ana");
        inserta(8, "Luis");
        bd.Execute("INSERT INTO [Partes de Trabajo] ([Numero Parte], Fecha, Empleado, Obra, Precio, Horas) VALUES "
                   "(1, '2024-01-10', 7, 1, 40, 2.5), (2, '2024-02-15', 7, 2, 30, 2)");
        bd.Execute("INSERT INTO [Pagos a Empleados] ([Numero Pago], Empleado, Obra, Vencimiento, Importe, Estado) VALUES "
                   "(1, 7, 1, '2024-01-20', 50, 'Pagado'), (2, 7, 2, '2024-02-20', 20, 'Pendiente')");
        bd.Execute("INSERT INTO [Cabecera Partes de Asistencia] (Numero, Obra, [Fecha Aviso]) VALUES "
                   "(10, 1, '2024-01-05'), (11, 2, '2024-02-05')");
        bd.Execute("INSERT INTO [Lineas Partes de Asistencia] (Numero, Tipo, Linea, Empleado, Cantidad) VALUES "
                   "(10, 'A', 1, 7, 3), (10, 'A', 2, 7, 1.5), (10, 'A', 3, 8, 4), (11, 'A', 1, 7, 2), (12, 'A', 1, 7, 1)");
    }

    // Null until a test opens a window; resetting it destroys the window.
    std::unique_ptr<frmEmpleados> emp;
};

TEST_F(Empleados, ANewUserCreatesAnEmployeeFromAnEmptyTable) {
    frmEmpleados& v = abre();
    EXPECT_EQ(v.windowTitle(), "Empleados");
    EXPECT_FALSE(v.campo(1)->isEnabled());

    // On an empty table the name box starts disabled; F2 begins a new record and proposes code 1.
    // F9 then saves, and refuses while the name is empty.
    pulsa(Qt::Key_F2);
    EXPECT_TRUE(v.creando());
    EXPECT_EQ(v.campo(0)->text(), "1");
    EXPECT_EQ(v.campo(13)->text(), "15-03-2024");

    pulsa(Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Nombre:. Campo a rellenar obligatorio."}));

    // Any of the four dates that cannot be read refuses the save.
    msg.limpia();
    v.campo(1)->setText("Ana");
    v.campo(39)->setText("31-02-2024");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    // A refused save must leave no trace, neither a row nor a log entry.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Empleados"), 0);
    EXPECT_TRUE(log().isEmpty());

    v.campo(39)->clear();
    pulsa(Qt::Key_F9);
    EXPECT_FALSE(v.creando());
    ASSERT_EQ(v.lista()->model()->rowCount(), 1);
    // The list pads the code to six digits, while the box and the log show it plain.
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000001");
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log().last().endsWith("CREACION empleado  cod. 1")) << log().last().toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Empleados WHERE Nombre = 'Ana' AND Antiguedad = '2024-03-15'"), 1);
}

TEST_F(Empleados, RequestsHandedOverActOnce) {
    emp = std::make_unique<frmEmpleados>();
    // The request travels as a dynamic property and must be set before the window is shown, since
    // it is acted on while the window opens.
    emp->setProperty("CodigoBusqueda", "9");
    emp->show();
    QApplication::processEvents();
    QApplication::processEvents();
    // A second activation must not repeat the search: the exact list comparison below fails if the
    // message appears twice.
    QEvent activacion(QEvent::ActivationChange);
    QApplication::sendEvent(emp.get(), &activacion);
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encontró el empleado  con código 9"}));
    emp.reset();

    msg.limpia();
    emp = std::make_unique<frmEmpleados>();
    emp->setProperty("AltaRapida", "15");
    emp->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(emp->creando());
    EXPECT_EQ(emp->campo(0)->text(), "15");
    // A quick creation leaves only the first tab usable, takes the requested code instead of
    // proposing one, and hides the window once the save succeeds.
    for (int t = 1; t <= 4; ++t) EXPECT_FALSE(emp->pestanas()->isTabEnabled(t)) << t;
    emp->campo(1)->setText("Nuevo");
    emp->guardar();
    EXPECT_FALSE(emp->isVisible());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Empleados WHERE Codigo = 15"), 1);
}

TEST_F(Empleados, TheTimeClockKeyIsStoredAsADigestAndNeverShown) {
    inserta(7, "Ana");
    // Writes the key in clear straight into the table, bypassing the window, to stand for a record
    // saved before digests.
    base_datos_empresa().Execute("UPDATE Empleados SET Categoria = '1234' WHERE Codigo = 7");
    frmEmpleados& v = abre();
    EXPECT_TRUE(v.campo(41)->text().isEmpty());
    EXPECT_EQ(v.campo(41)->echoMode(), QLineEdit::Password);

    // An empty box keeps the clear key stored earlier, which still opens the clock.
    v.campo(8)->setText("600");
    v.guardar();
    EXPECT_EQ(clave_guardada(7), "1234");

    // Digits only: the letter never reaches the box.
    escribe(41, "43a21");
    EXPECT_EQ(v.campo(41)->text(), "4321");
    v.guardar();
    // The digest is checked through clave_coincide, not against a literal. The old key 1234 must
    // stop matching, the box must be emptied after saving, and no log line may contain the digits.
    const QString guardada = clave_guardada(7);
    EXPECT_NE(guardada, "4321");
    EXPECT_TRUE(clave_coincide(guardada, "4321"));
    EXPECT_FALSE(clave_coincide(guardada, "1234"));
    EXPECT_TRUE(v.campo(41)->text().isEmpty());
    for (const QString& linea : log()) EXPECT_FALSE(linea.contains("4321"));

    // A duplicate copies what is on screen, and the key is not on screen.
    msg.responde_texto("1234567");
    // The answer to the code prompt is queued beforehand because duplicar asks while it runs. Of
    // the seven digits 1234567 only six are kept, giving code 123456.
    v.duplicar();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Empleados WHERE Codigo = 123456 AND Nombre = 'Ana' "
                     "AND COALESCE(Categoria, '') = ''"),
              1);
}

TEST_F(Empleados, FieldsAreFormattedCheckedAndStored) {
    // Both checks are switched on before the window opens; the province filled from the postal
    // code and the NIF letter message below rely on them.
    SaveSetting("Opciones", "ComprobarProvincia", "Si");
    SaveSetting("Opciones", "ComprobarNIF", "Si");
    inserta(7, "Ana");
    frmEmpleados& v = abre();
    // Each case is a box, the keys typed and the text expected on leaving. For example, 8001 is
    // padded to 08001, 1500 gains its thousands separator, a lone minus becomes 0, and 010124
    // expands to 01-01-2024.
    struct Caso {
        int caja;
        QString escrito, mostrado;
    } casos[] = {
        {4, "8001", "08001"},        {16, "1500", "1.500"},   {30, "12.50", "12,5"},
        {31, "-", "0"},              {13, "010124", "01-01-2024"}, {12, "12345678z", "12345678Z"},
        {22, "48001", "48001"},
    };
    for (const Caso& c : casos) {
        escribe(c.caja, c.escrito);
        EXPECT_EQ(v.campo(c.caja)->text(), c.mostrado) << c.caja << " " << c.escrito.toStdString();
    }
    // Nobody typed this: leaving box 22 with 48001 filled in the bank's province.
    EXPECT_EQ(v.campo(24)->text(), "Vizcaya");

    msg.limpia();
    escribe(38, "31022024");
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    EXPECT_EQ(QApplication::focusWidget(), v.campo(38));
    v.campo(38)->clear();

    msg.limpia();
    // The letter follows from the number modulo 23: 12345678 leaves 14, which corresponds to Z, so
    // A is refused.
    escribe(12, "12345678A");
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Error, la letra del NIF/CIF no corresponde con el dato. Revise el número de NIF/CIF."}));
    v.campo(12)->setText("12345678Z");
    v.campo(4)->clear();
    v.guardar();
    // Storage undoes the formatting: 1.500 on screen is 1500 in the table, and the cleared postal
    // code is stored as 0, which is shown again as 00000.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Empleados WHERE Codigo = 7 AND [Codigo Postal] = 0 AND "
                     "[Precio Hora] = 1500 AND [Precio Hora Extra] = 12.5 AND [Precio Venta 1] = 0 AND "
                     "[Codigo Postal Banco] = 48001 AND [Provincia Banco] = 'Vizcaya' AND "
                     "Antiguedad = '2024-01-01'"),
              1);
    v.muestra_registro();
    EXPECT_EQ(v.campo(4)->text(), "00000");
    EXPECT_EQ(v.campo(16)->text(), "1.500");
}

TEST_F(Empleados, DeleteRefusesProtectedAndReferencedEmployees) {
    // Codes 2, 3 and 4 are each referenced from a different table, so every reference check is
    // proved on its own. Code 0 is refused for the code itself, and 7 has only an annotation,
    // which does not block deletion.
    for (int c : {0, 2, 3, 4, 7}) inserta(c, c == 7 ? "Ana García" : "E");
    BaseDatos& bd = base_datos_empresa();
    bd.Execute("INSERT INTO [Partes de Trabajo] ([Numero Parte], Empleado) VALUES (1, 2)");
    bd.Execute("INSERT INTO [Pagos a Empleados] ([Numero Pago], Empleado) VALUES (1, 3)");
    bd.Execute("INSERT INTO [Lineas Partes de Asistencia] (Numero, Linea, Empleado) VALUES (1, 1, 4)");
    escribe_anotaciones(bd, "Empleados", "7", {{"01-01-2024", "Llamar"}});
    frmEmpleados& v = abre();
    const QString con_partes = "Imposible eliminar el empleado con partes o pagos.";
    struct Caso {
        qint32 codigo;
        QString mensaje;
    } casos[] = {{0, "Imposible eliminar el empleado con este código."},
                 {2, con_partes}, {3, con_partes}, {4, con_partes}};
    for (const Caso& c : casos) {
        msg.limpia();
        // Moving the record alone is not enough; muestra_registro brings it to the screen before
        // eliminar is called.
        ASSERT_TRUE(v.registro().busca(c.codigo));
        v.muestra_registro();
        v.eliminar();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje}) << c.codigo;
    }
    EXPECT_EQ(cuenta("SELECT count(*) FROM Empleados"), 5);

    msg.limpia();
    ASSERT_TRUE(v.registro().busca(7));
    v.muestra_registro();
    // The confirmation is answered in advance. Accepting it removes the employee's annotations
    // along with the row.
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Confirma la eliminación del empleado \n7 - Ana García"}));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Empleados WHERE Codigo = 7"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones"), 0);
}

TEST_F(Empleados, StatisticsGroupTheEmployeesWorkByWork) {
    datos_de_ana();
    estado().DecCantidades = 2;
    frmEmpleados& v = abre();
    ASSERT_TRUE(v.registro().busca(7));
    v.muestra_registro();
    QTreeView* l = v.findChild<QTreeView*>("lvEstadisticas");
    ASSERT_TRUE(l);
    // The company's work 0 ("none") has its column before the others.
    ASSERT_EQ(prueba::columnas(l), 5);
    EXPECT_EQ(prueba::cabeceras(l).value(1), "[Todos]");
    EXPECT_EQ(prueba::cabeceras(l).value(2), "0 - [Sin Seleccionar]");
    EXPECT_EQ(prueba::cabeceras(l).value(3), "1 - Reforma");
    EXPECT_EQ(prueba::cabeceras(l).value(4), "2 - Nave");
    v.calcula_estadisticas();
    // Finds a row by its label rather than its position and returns the total, work 1 and work 2,
    // skipping the column of work 0. A missing label records a failure and yields an empty list.
    auto fila = [&](const QString& etiqueta) {
        for (int i = 0; i < prueba::filas(l); ++i)
            if (prueba::texto(l, i, 0) == etiqueta)
                return QStringList{prueba::texto(l, i, 1), prueba::texto(l, i, 3), prueba::texto(l, i, 4)};
        ADD_FAILURE() << etiqueta.toStdString();
        return QStringList{};
    };
    // Earned minus paid: 160 - 50 = 110, split as 100 - 50 and 60 - 0. The pending 20 is not
    // subtracted.
    EXPECT_EQ(fila("Saldo Actual"), QStringList({"110,00", "50,00", "60,00"}));
    // The line without a header is left out of the count, 2 + 1 = 3, yet its hour is in the total
    // below: 3 + 1.5 + 2 + 1 = 7,5, against 4,5 and 2 by work.
    EXPECT_EQ(fila("Nº Total P. Asistencia"), QStringList({"3", "2", "1"}));
    EXPECT_EQ(fila("Suma Horas P. Asistencia"), QStringList({"7,5", "4,5", "2"}));
    EXPECT_EQ(fila("Fecha Ultimo P. Trabajo"), QStringList({"15-02-2024", "10-01-2024", "15-02-2024"}));
    EXPECT_EQ(fila("Fecha Primer P. Trabajo"), QStringList({"10-01-2024", "10-01-2024", "15-02-2024"}));

    QCheckBox* rango = v.findChild<QCheckBox*>("chkFecha(1)");
    ASSERT_TRUE(rango);
    rango->setChecked(true);
    v.findChild<QLineEdit*>("texFecha(2)")->setText("01-02-2024");
    v.findChild<QLineEdit*>("texFecha(3)")->setText("29-02-2024");
    v.calcula_estadisticas();
    // Only February remains: report 2 brings 60, and the payment due that month is still pending.
    EXPECT_EQ(fila("Saldo Actual").value(0), "60,00");
}

TEST_F(Empleados, MonthlyFiguresRunFromTheFirstReportAndFollowTheWork) {
    datos_de_ana();
    frmEmpleados& v = abre();
    ASSERT_TRUE(v.registro().busca(7));
    v.muestra_registro();
    v.calcula_acumulados();
    QTreeView* l = v.findChild<QTreeView*>("lvAcumulados");
    ASSERT_TRUE(l);
    auto filas = [&] {
        QStringList r;
        for (int i = 0; i < prueba::filas(l); ++i) {
            QStringList f;
            for (int c = 0; c < 5; ++c) f << prueba::texto(l, i, c);
            r << f.join('|');
        }
        return r;
    };
    // March has no movements but still gets a row and counts in the average, so the divisor is 3:
    // 160 / 3 = 53,33 and 50 / 3 = 16,67. Averages of counts are not rounded to two decimals.
    EXPECT_EQ(filas(), QStringList({"enero 2024|1|100,00|1|50,00", "febrero 2024|1|60,00|0|0,00",
                                    "marzo 2024|0|0,00|0|0,00", "Suma|2|160,00|1|50,00",
                                    "Media Mensual|0,666666666666667|53,33|0,333333333333333|16,67"}));

    QComboBox* obra = v.findChild<QComboBox*>("comObra(0)");
    ASSERT_TRUE(obra);
    ASSERT_EQ(obra->itemText(3), "2 - Nave");
    obra->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the test
    // emits it. Choosing a work empties the list until the figures are calculated again.
    emit obra->activated(3);
    EXPECT_EQ(prueba::filas(l), 0);
    v.calcula_acumulados();
    // With work 2 alone the table starts in February, the month of its first report.
    EXPECT_EQ(filas().mid(0, 2), QStringList({"febrero 2024|1|60,00|0|0,00", "marzo 2024|0|0,00|0|0,00"}));
}

TEST_F(Empleados, DocumentsListEveryKindOnceWithTheirBalance) {
    datos_de_ana();
    frmEmpleados& v = abre();
    ASSERT_TRUE(v.registro().busca(7));
    v.muestra_registro();
    v.calcula_documentos();
    QTreeView* l = v.findChild<QTreeView*>("lvDocumentos");
    ASSERT_TRUE(l);
    QStringList filas;
    for (int i = 0; i < prueba::filas(l); ++i)
        filas << prueba::texto(l, i, 0) + " " + prueba::texto(l, i, 1);
    // Kinds come in a fixed order, higher numbers first within each. Service report 10 has two
    // lines of this employee but appears once, and 12, having no header, is absent.
    EXPECT_EQ(filas, QStringList({"Partes de Trabajo 2", "Partes de Trabajo 1", "Pagos a Empleados 2",
                                  "Pagos a Empleados 1", "Partes de Asistencia 11", "Partes de Asistencia 10"}));
    EXPECT_EQ(prueba::texto(l, 0, 3), "2 - Nave");
    auto saldo = [&](const char* nombre) {
        const QLabel* e = v.findChild<QLabel*>(nombre);
        return e ? e->text() : QString("?");
    };
    // Here the pending payment counts too: 160 - 50 - 20 = 90, unlike the 110 of the statistics.
    EXPECT_EQ(saldo("etiNombre(50)"), "90,00");
    EXPECT_EQ(saldo("etiNombre(51)"), "60,00");
}

TEST_F(Empleados, F5OnTheAnnotationsAddsALineSavedUnderEmployees) {
    inserta(7, "Ana");
    frmEmpleados& v = abre();
    v.pestanas()->setCurrentIndex(4);
    QApplication::processEvents();
    // Merely visiting the annotations tab must not mark the record as changed; adding a line with
    // F5 does.
    EXPECT_FALSE(v.modificado());
    pulsa(Qt::Key_F5);
    EXPECT_TRUE(v.modificado());
    v.anotaciones()->escribe_descripcion(0, "Revisar contrato");
    v.guardar();
    EXPECT_FALSE(v.modificado());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE Fichero = 'Empleados' AND Codigo = '7' AND "
                     "Descripcion = 'Revisar contrato'"),
              1);
}

TEST_F(Empleados, TheTemplateHoldsWhatTheWindowWrites) {
    BaseDatos& bd = base_datos_empresa();
    const DefTabla t = bd.definicion_tabla("Empleados");
    // Looks up columns by name in the table definition; a negative position means the column is
    // absent.
    for (const char* c : {"Fax", "Pais", "Provincia Banco", "Pais Banco", "Antiguedad", "Archivo Imagen", "Registro",
                          "Afiliacion", "Banco", "Domicilio Banco", "Poblacion Banco", "Codigo Postal Banco"})
        EXPECT_GE(t.posicion_campo(QString::fromUtf8(c)), 0) << c;
    const int p = t.posicion_campo("Categoria");
    ASSERT_GE(p, 0);
    // The column holds the digest of the key, far longer than the digits typed, so it needs room
    // for 128 characters or more. The assertion above keeps a negative position from being used as
    // an index.
    EXPECT_GE(t.Campos[static_cast<std::size_t>(p)].Tamano, 128);
    EXPECT_GE(bd.definicion_tabla("Pagos a Empleados").posicion_campo("Obra"), 0);
}

}  // namespace
}  // namespace tarnex::pruebas
