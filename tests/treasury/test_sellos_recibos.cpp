// Client receipts carry the program's seal from their first write through every later write of
// the program, and a change made outside the program shows in the seal check.

#include "PruebaTesoreria.h"

#include "documents/emision/SellosRecibos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "core/base/Reloj.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/remesas/frmCambioCuenta.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QDate>
#include <QLineEdit>

#include <sqlite3.h>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

class SellosRecibos : public PruebaTesoreria {
protected:
    QString sello(qint32 n) { return SelloHashDocumento(Recibos, n, false); }
    QVariant columna(qint32 n, const QString& c) { return fila(Recibos, "Numero", n).value(c); }
    // Another program's write: straight into the file through SQLite, not through the program.
    void escribe_fuera(const QString& sql) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(ruta("01.MDB").toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(h, 5000);
        char* error = nullptr;
        const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &error);
        const QString texto = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        sqlite3_close(h);
        ASSERT_EQ(rc, SQLITE_OK) << texto.toStdString();
    }
};

TEST_F(SellosRecibos, CadaEscrituraDelProgramaSellaYUnCambioAjenoSeVe) {
    inserta_cliente(45, "CLIENTE UNO SA");
    // A new receipt from the receipts window is sealed by its first save.
    abre(Recibos);
    ventana->anadir();
    ASSERT_EQ(ventana->campo(0)->text(), "1");
    ventana->rellenaCampo(1, "100,5");
    ventana->rellenaCampo(3, "45");
    ASSERT_TRUE(ventana->guardar());
    EXPECT_EQ(sello(1), "Emitida");

    // Each write of the program changes the row and keeps its seal.
    struct Paso {
        const char* que;
        std::function<void()> escribe;
        const char* columna;
        QVariant esperado;
    };
    const Paso pasos[] = {
        {"estado en la ventana",
         [&] {
             ventana->estado_combo()->setCurrentText("Pagado");
             ventana->rellenaCampo(10, "Cobrado en caja");
             ASSERT_TRUE(ventana->guardar());
         },
         "Estado", "Pagado"},
        {"cambio de cuenta",
         [&] {
             std::unique_ptr<frmCambioCuenta> c(static_cast<frmCambioCuenta*>(crea_ventana("frmCambioCuenta")));
             fija_propiedad(c.get(), "recibo", 1);
             c->txtIBANFila->setText("ES00");
             c->txtEntidadFila->setText("0182");
             c->txtSucursalFila->setText("1234");
             c->txtDCFila->setText("");
             c->txtCuentaFila->setText("0123456789");
             c->btnAceptar_Click();
         },
         "Cuenta", "0123456789"},
        {"estado de la remesa SEPA", [&] { cambia_estado_recibos({1}, "Remesa"); }, "Estado", "Remesa"},
        {"remesa norma 19-14",
         [&] {
             ReciboEmision r;
             r.numero = 1;
             marca_remesa({r}, true, QDate(2024, 6, 5), "junio");
         },
         "Estado", "Pagado"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        p.escribe();
        EXPECT_EQ(columna(1, p.columna), p.esperado);
        EXPECT_EQ(sello(1), "Emitida");
    }

    // An amount changed outside the program is flagged, and the program's next write refuses it
    // rather than cover it.
    escribe_fuera("UPDATE [Recibos de Clientes] SET [Importe] = 1000 WHERE [Numero] = 1");
    EXPECT_EQ(sello(1), "Modificada");
    EXPECT_THROW(cambia_estado_recibos({1}, "Pendiente"), RecibosAlterados);
    EXPECT_EQ(columna(1, "Estado"), "Pagado");
    EXPECT_EQ(sello(1), "Modificada");

    // A receipt stored unsealed by someone else stays uncontrolled.
    inserta(Recibos, {{"Numero", 2}, {"Cliente", 45}, {"Importe", 5}, {"Estado", "Pendiente"}});
    cambia_estado_recibos({2}, "Remesa");
    EXPECT_EQ(sello(2), "NO Controlado");
}

// What the receipts window writes goes through the dues writer, which seals it: a receipt
// duplicated and changed there reaches the next remittance with its seal holding, and so do the
// receipts a norm 19-14 file marks.
TEST_F(SellosRecibos, LoQueEscribenLaVentanaYLaNorma1914SigueSellado) {
    empresa_remesadora("B46123451", "Talleres Uno SL", "C/ Mayor 1");
    reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 30, 0)));
    inserta_cliente(45, "CLIENTE UNO SA");
    const QVariantMap v{{"Numero", 1},          {"Cliente", 45},        {"Importe", 60.5},
                        {"Factura", 2400001},   {"Vencimiento", QDate(2024, 6, 5)},
                        {"Estado", "Pendiente"}, {"Moneda", 2},          {"IBAN", "ES70"},
                        {"Entidad", "0049"},    {"Sucursal", "1500"},   {"DC", "01"},
                        {"Cuenta", "0512345678"}};
    EscrituraSellada(Recibos, 1, [&] { inserta(Recibos, v); });

    abre(Recibos, {{"CodigoBusqueda", "1"}});
    msg.responde_texto(QString("7"));
    ventana->duplicar();
    ASSERT_EQ(ventana->campo(0)->text().toInt(), 7);
    ventana->rellenaCampo(1, "75,25");
    ASSERT_TRUE(ventana->guardar());
    ventana.reset();
    EXPECT_DOUBLE_EQ(columna(7, "Importe").toDouble(), 75.25);
    EXPECT_EQ(sello(1), "Emitida");
    EXPECT_EQ(sello(7), "Emitida");

    // The remittance takes it: nothing says it was changed outside the program.
    DatosFicheroSepa d{QDate(2024, 6, 10), "Remesa", "ES9121000418450200051332", cabecera_nueva().id,
                       "Talleres Uno SL",
                       {LineaRemesa{"7", "CLIENTE UNO SA", "ES7000491500010512345678", "75,25", "Pendiente", false}}};
    escribe_fichero_sepa(d, ruta("remesa.xml"));
    QFile::copy(QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), ruta("pain.008.001.02.xsd"));
    QProcess x;
    x.start("xmllint", {"--nonet", "--noout", "--schema", ruta("pain.008.001.02.xsd"), ruta("remesa.xml")});
    ASSERT_TRUE(x.waitForFinished(60000));
    EXPECT_EQ(x.exitCode(), 0) << x.readAllStandardError().toStdString();
    ASSERT_EQ(recibos_ya_remesados({7}).size(), 1u);

    // A norm 19-14 file of the other, marked paid: state and note written, seal holding.
    EntradaNorma1914 n;
    n.version = "19143";
    n.cargo = QDate(2024, 6, 10);
    n.carpeta = carpeta();
    n.nombre = "junio";
    n.acreedor = {"Talleres Uno SL", cabecera_nueva().id, "000", "ES91", "2100", "0418", "45", "0200051332", false};
    for (const ReciboEmision& r : seleccion_emision("Todos", QDate(2024, 6, 1), QDate(2024, 6, 30)))
        if (r.numero == 1) n.recibos.push_back(r);
    ASSERT_EQ(n.recibos.size(), 1u);
    genera_norma1914(n, ahora());
    marca_remesa(n.recibos, true, n.cargo, n.nombre);
    EXPECT_EQ(columna(1, "Estado"), "Pagado");
    EXPECT_TRUE(columna(1, "Observaciones").toString().endsWith("Con el nombre de fichero: 'junio'"));
    EXPECT_EQ(sello(1), "Emitida");

    // A delete in the window goes through the same writer; the window stands on what is left.
    abre(Recibos, {{"CodigoBusqueda", "7"}});
    msg.responde(Respuesta::Si);
    ventana->eliminar();
    EXPECT_TRUE(fila(Recibos, "Numero", 7).isEmpty());
    EXPECT_EQ(ventana->campo(0)->text().toInt(), 1);
}

// A sealed receipt of 100,50 made 999,50 outside the program: the receipts window does not
// delete it, and the disk's writer, whoever calls it, does not carry it; nor one that another
// file carried. Each is named and nothing is written.
TEST_F(SellosRecibos, UnReciboCambiadoFueraNiSeEliminaNiLoLlevaElDisco) {
    inserta_cliente(45, "CLIENTE UNO SA");
    for (qint32 n : {1, 2})
        EscrituraSellada(Recibos, n, [&] {
            inserta(Recibos, {{"Numero", n}, {"Cliente", 45}, {"Importe", 100.5}, {"Factura", 2400001},
                              {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 6, 5)}, {"Moneda", 2},
                              {"Entidad", "0049"}, {"Sucursal", "1500"}, {"DC", "01"}, {"Cuenta", "0512345678"}});
        });
    escribe_fuera("UPDATE [Recibos de Clientes] SET [Importe] = 999.5 WHERE [Numero] = 1");
    ASSERT_EQ(sello(1), "Modificada");

    abre(Recibos, {{"CodigoBusqueda", "1"}});
    ASSERT_EQ(ventana->campo(0)->text(), "1");
    msg.responde(Respuesta::Si);
    ventana->eliminar();
    EXPECT_TRUE(msg.ultimo().texto.contains("No se ha eliminado el recibo.")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains("999,5")) << msg.ultimo().texto.toStdString();
    EXPECT_DOUBLE_EQ(columna(1, "Importe").toDouble(), 999.5);
    ventana.reset();

    // Receipt 2 went to the bank in another file, and no one chose to send it again.
    anota_recibos_remesados(kFormatoSepa, ruta("otra.xml"), QDate(2024, 6, 10), {{2, 100.5}});
    QDir(carpeta()).mkpath("banco");
    const struct {
        qint32 recibo;
        const char* dice;
    } casos[] = {{1, "999,5"}, {2, "otra.xml"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recibo);
        EntradaCsb19 e;
        e.desde = e.hasta = c.recibo;
        e.estado = "Todos";
        e.cargo = QDate(2024, 6, 10);
        e.carpeta = ruta("banco");
        try {
            genera_disco_csb19(e, {"2100", "0418", "45", "0200051332"}, ahora());
            ADD_FAILURE() << "the disk was written";
        } catch (const RemesaRechazada& r) {
            EXPECT_TRUE(r.texto().contains(QStringLiteral("Recibo %1").arg(c.recibo))) << r.texto().toStdString();
            EXPECT_TRUE(r.texto().contains(c.dice)) << r.texto().toStdString();
        }
        EXPECT_FALSE(QFile::exists(ruta("banco/CSB19_80")));
        EXPECT_EQ(recibos_ya_remesados({1}).size(), 0u);
        EXPECT_EQ(recibos_ya_remesados({2}).size(), 1u);
    }
}

}  // namespace
}  // namespace tarnex::pruebas
