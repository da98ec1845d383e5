/*
 * Checks what opening a company loads into the shared program state, and what is left there when
 * the opening fails. Each test writes a company file into its own folder, calls abre_empresa or
 * recarga_opciones_empresa, and then looks at estado() and at the log of messages. Values come
 * from two places, the company's tables and the saved settings, so the tests change both. Errors
 * do not reach the caller as exceptions: they appear as one standard message, and the tests
 * recognise them by the number in its text. The last test also runs the password check and the
 * file conversion against a locked file.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/services/ComprobacionContrasenas.h"
#include "core/services/ConversionBaseDatos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

#include <QFile>
#include <QWidget>
#include <sqlite3.h>

using namespace tarnex;
using pruebas::EmpresaPrueba;

namespace {

class AperturaEmpresa : public pruebas::PruebaTarnex {
protected:
    // MonedaDual starts as true, so the false expected by the first test has to come from the
    // company file. The file name set here is also the default name in crea(), which is how
    // abre_empresa finds the file.
    void SetUp() override {
        PruebaTarnex::SetUp();
        auto& e = estado();
        e.ExtensionBaseDatos = "MDB";
        e.FicheroEmpresa = "02.MDB";
        // What the main window's start-up leaves before a company opens.
        e.MonedaDual = true;
        e.RelacionMonedas = 166.386;
        e.DecPesetas = 0;
        e.DecEuros = e.DecCantidades = e.DecDescuento = e.DecTotalDocumento = e.DecSumasDocumento = 2;
    }
    void crea(const EmpresaPrueba& emp, const QString& nombre = "02.MDB") { emp.crea(ruta(nombre)); }
    // Gives an empty text when no message was shown, so it can be streamed into a failed assertion
    // without asking for the last entry of an empty log.
    QString error_mostrado() const {
        return msg.registro().empty() ? QString() : msg.ultimo().texto;
    }
};

}  // namespace

TEST_F(AperturaEmpresa, LoadsOptionsIdentityRatesAndCaption) {
    auto emp = EmpresaPrueba::normal(2, "ACME");
    emp.datos["IRPF"] = 15.0;
    // The expected arrays place the listed types from slot 3 downwards: 21 goes to slot 3, 10 to
    // slot 2, 4 to slot 1 and 0 to slot 0. Slot 4 stays at zero, and the 7 must not appear
    // anywhere.
    emp.tipos = {{21, 5.2}, {10, 1.4}, {4, 0.5}, {0, 0}, {7, 1}};   // the fifth is not read
    crea(emp);
    SaveSetting("Opciones", "DecimalesTotalDocumento", "3");
    QWidget principal;
    estado().FormularioPrincipal = &principal;
    // The state holds an open handle before the call, so the check at the end of this test proves
    // that the opening drops it.
    estado().BaseDatosEmpresa = BaseDatos::abre(ruta("02.MDB"));

    abre_empresa();

    const auto& e = estado();
    EXPECT_TRUE(msg.registro().empty()) << error_mostrado().toStdString();
    EXPECT_FALSE(e.MonedaDual);
    EXPECT_TRUE(e.AvisoRiesgo);
    EXPECT_TRUE(e.PvpAutomatico);
    EXPECT_TRUE(e.PedirNumeroSerie);
    EXPECT_TRUE(e.ConIRPF);
    EXPECT_EQ(e.CajaRecibos, 3);
    EXPECT_EQ(e.CajaPagos, 4);
    EXPECT_EQ(e.EstadoInicialRecibos, "Pendiente");
    EXPECT_EQ(e.DecCantidades, 3);
    EXPECT_EQ(e.EmpNombre, "ACME");
    EXPECT_EQ(e.EmpRazonSocial, "ACME S.L.");
    EXPECT_EQ(e.EmpRegistroMercantil, "Tomo 1");
    EXPECT_EQ(e.EmpEmail, "info@acme.es");
    EXPECT_EQ(e.DescripcionEmpresa, "2");
    EXPECT_EQ(e.MonedaPrincipal, 1);
    EXPECT_EQ(e.NumeroCopias, 5);
    EXPECT_EQ(e.DecTotalDocumento, 3);
    EXPECT_EQ(e.DecSumasDocumento, 2);
    EXPECT_DOUBLE_EQ(e.RelacionMonedas, 166.386);
    EXPECT_EQ(principal.windowTitle(), "Tarnex Gestión. Empresa: ACME");
    const std::array<double, 5> iva{0, 4, 10, 21, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(e.TiposIVA[i], iva[i], 1e-6) << i;
    EXPECT_NEAR(e.TiposRE[3], 5.2, 1e-6);
    EXPECT_NEAR(e.TiposRE[1], 0.5, 1e-6);
    // No database of the company stays open: it is opened again on demand.
    EXPECT_FALSE(e.BaseDatosEmpresa);
}

// Runs the opening once per row of the table. A positive IRPF switches ConIRPF on, while 0 and
// Null leave it off. A Null name replaces the earlier one with an empty text. The rate changes
// only for a positive number, and a decimal comma is accepted: "200,5" gives 200.5, while "",
// "abc" and "-2" leave 166.386 in place.
TEST_F(AperturaEmpresa, ValueRules) {
    struct Caso {
        QVariant irpf;
        bool con_irpf;
        QVariant identidad;   // Nombre
        QString relacion;     // setting
        double tasa;
    };
    const Caso casos[] = {
        {15.0, true, "ACME", "", 166.386},
        {0.0, false, QVariant(), "abc", 166.386},   // not a number: the rate in use stays
        {QVariant(), false, "", "-2", 166.386},
        {0.5, true, "B", "200,5", 200.5},
    };
    for (const auto& c : casos) {
        // The file, the rate and the name are set again in each round, so that no case can pass on
        // what the one before it left behind.
        QFile::remove(ruta("02.MDB"));
        estado().RelacionMonedas = 166.386;
        auto emp = EmpresaPrueba::normal();
        emp.datos["IRPF"] = c.irpf;
        emp.datos["Nombre"] = c.identidad;
        crea(emp);
        SaveSetting("Opciones", "RelacionPrincipalSecundaria", c.relacion);
        estado().EmpNombre = "anterior";
        abre_empresa();
        EXPECT_TRUE(msg.registro().empty()) << error_mostrado().toStdString();
        EXPECT_EQ(estado().ConIRPF, c.con_irpf);
        EXPECT_EQ(estado().EmpNombre, c.identidad.toString());
        EXPECT_NEAR(estado().RelacionMonedas, c.tasa, 1e-4) << c.relacion.toStdString();
    }
}

TEST_F(AperturaEmpresa, FewerThanFourTaxTypesLeaveTheOtherSlotsAtZero) {
    auto emp = EmpresaPrueba::normal();
    emp.tipos = {{21, 5.2}, {10, 1.4}};
    crea(emp);
    // The nines are leftovers that cannot come from the file. A slot that reads 0 afterwards was
    // therefore cleared by the opening, not merely skipped.
    estado().TiposIVA = {9, 9, 9, 9, 9};
    estado().TiposRE = {9, 9, 9, 9, 9};
    abre_empresa();
    EXPECT_TRUE(msg.registro().empty()) << error_mostrado().toStdString();
    const std::array<double, 5> iva{0, 0, 10, 21, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(estado().TiposIVA[i], iva[i], 1e-6) << i;
    EXPECT_EQ(estado().TiposRE[4], 0);
    EXPECT_EQ(estado().TiposRE[0], 0);
}

TEST_F(AperturaEmpresa, FailureShowsTheStandardMessageAndKeepsLaterValues) {
    auto emp = EmpresaPrueba::normal();
    emp.datos["Caja Recibos"] = QVariant();   // a Null where a number is expected
    crea(emp);
    crea(EmpresaPrueba::normal(1, "OTRA"), "01.MDB");
    estado().BaseDatosEmpresa = BaseDatos::abre(ruta("01.MDB"));   // the company open before
    estado().AvisoRiesgo = false;
    // These two values mark how far the loading got. AvisoRiesgo is taken before the Null is met
    // and changes, while the decimals and the name come later and must keep 7 and "anterior". A
    // failed opening is thus partly applied, not undone.
    estado().DecCantidades = 7;
    estado().EmpNombre = "anterior";
    abre_empresa();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_TRUE(estado().AvisoRiesgo);           // read before the failure
    EXPECT_EQ(estado().DecCantidades, 7);        // after it: as it was
    EXPECT_EQ(estado().EmpNombre, "anterior");
    EXPECT_FALSE(estado().BaseDatosEmpresa);   // the other company is not worked on any more
}

TEST_F(AperturaEmpresa, SettingThatIsNotAWholeNumberIsAnError) {
    crea(EmpresaPrueba::normal());
    SaveSetting("Opciones", "num_copias_automaticas", "muchas");
    abre_empresa();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 13."));
}

TEST_F(AperturaEmpresa, MissingOrDamagedFileGivesTheStandardMessageAndChangesNothing) {
    estado().EmpNombre = "anterior";
    abre_empresa();   // no file at all
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3024."));
    EXPECT_FALSE(QFile::exists(ruta("02.MDB")));   // nothing is created

    QFile f(ruta("02.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file of plain letters has no SQLite header, so it is refused with another number than a
    // missing file. Reading the bytes back at the end shows that the refusal did not write to it.
    f.write(QByteArray(4096, 'x'));
    f.close();
    msg.limpia();
    abre_empresa();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3343."));
    EXPECT_EQ(estado().EmpNombre, "anterior");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

TEST_F(AperturaEmpresa, ReloadRefreshesOptionsOnly) {
    auto emp = EmpresaPrueba::normal(2, "ACME");
    crea(emp);
    abre_empresa();
    ASSERT_TRUE(msg.registro().empty());

    {
        // The inner block ends the life of this handle before the reload reads the file.
        auto bd = BaseDatos::abre(ruta("02.MDB"));
        bd->Execute("UPDATE [Datos Empresa] SET Nombre = ?, [Decimales Euros] = ?, Dual = ?",
                    {"OTRA", 4, true});
        // The 99, like the new name and the rate of 2 below, is there to be ignored: a reload
        // takes the options and the decimals again but keeps the tax types, the company's identity
        // and the rate. Only the window title follows the new name, so it says OTRA while
        // EmpNombre is still ACME.
        bd->Execute("UPDATE [Tipos de Impuestos] SET IVA = 99");
    }
    SaveSetting("Opciones", "RelacionPrincipalSecundaria", "2");
    SaveSetting("Opciones", "DecimalesSumasDocumento", "4");
    QWidget principal;
    estado().FormularioPrincipal = &principal;

    recarga_opciones_empresa();
    const auto& e = estado();
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(e.DecEuros, 4);
    EXPECT_TRUE(e.MonedaDual);
    EXPECT_EQ(e.DecSumasDocumento, 4);
    EXPECT_EQ(e.EmpNombre, "ACME");
    EXPECT_NEAR(e.TiposIVA[3], 21, 1e-6);
    EXPECT_DOUBLE_EQ(e.RelacionMonedas, 166.386);
    EXPECT_EQ(principal.windowTitle(), "Tarnex Gestión. Empresa: OTRA");
}

TEST_F(AperturaEmpresa, CompanyNotYetUpgradedOpensButCannotReload) {
    auto emp = EmpresaPrueba::normal();
    // The company is written without the serial number field. Opening tolerates the gap and goes
    // on to load the rest, whereas a reload treats the same gap as an error, so the two paths must
    // not be merged without keeping that difference.
    emp.con_numero_serie = false;
    crea(emp);
    estado().PedirNumeroSerie = true;
    abre_empresa();
    EXPECT_TRUE(msg.registro().empty()) << error_mostrado().toStdString();
    EXPECT_TRUE(estado().PedirNumeroSerie);   // no field: left as it was
    EXPECT_EQ(estado().EmpNombre, "ACME");

    recarga_opciones_empresa();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
}

TEST_F(AperturaEmpresa, FileLockedByAnotherProgramGivesTheStandardMessage) {
    crea(EmpresaPrueba::normal());
    // The bytes are copied before the lock is taken, because they are the measure for the
    // comparison at the end.
    const QByteArray antes = [&] {
        QFile f(ruta("02.MDB"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(ruta("02.MDB").toUtf8().constData(), &otro), SQLITE_OK);
    // In rollback journal mode an exclusive transaction keeps out readers as well as writers, so
    // even the first read of the opening meets the lock.
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto espera = pruebas::espera_bloqueo(50);
    estado().EmpNombre = "anterior";

    abre_empresa();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3045."));
    EXPECT_EQ(estado().EmpNombre, "anterior");
    // Clearing the log makes the next count belong to the password check alone. It is still 1
    // after the conversion, which shows that the conversion stayed silent.
    msg.limpia();
    EXPECT_FALSE(comprueba_contrasena_empresa());
    EXPECT_EQ(msg.registro().size(), 1u);
    convierte_base_datos("02.MDB");   // no message, nothing changed, nothing left over

    // The lock has to go before the file is compared and opened again; the final opening then
    // shows that the earlier failures left the company usable.
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    espera.restaura();
    QFile f(ruta("02.MDB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_FALSE(QFile::exists(ruta("REPARADO_02.MDB")));
    EXPECT_FALSE(QFile::exists(ruta("ORIGINAL_02.MDB")));
    EXPECT_EQ(msg.registro().size(), 1u);
    abre_empresa();
    EXPECT_EQ(estado().EmpNombre, "ACME");
}
