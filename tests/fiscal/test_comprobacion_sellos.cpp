// The seal check of every stored document at once, against the one-by-one check.

#include "EmpresaRegistros.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/registros/ComprobacionSellos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/SellosConservados.h"

#include "RespuestaInterfaz.h"

#include <QFileInfo>
#include <QProcess>

#include <thread>

namespace tarnex::pruebas {
namespace {

class ComprobacionSellos : public EmpresaRegistros {};

TEST_F(ComprobacionSellos, AllAtOnceGivesWhatEachDocumentGivesAlone) {
    const QString tipo = "Facturas de Venta";
    {
        Transaccion tr(bd());
        for (int n = 1; n <= 50; ++n) {
            documento(tipo, n, n % 4);
            if (n != 7) SelloHashDocumento(tipo, n, true);
        }
        tr.confirma();
    }
    bd().Execute("UPDATE [Lineas Facturas de Venta] SET Precio = 3 WHERE Numero = 10 AND Linea = 2");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET Cliente = 2 WHERE Numero = 11");
    bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE Numero = 14 AND Linea = 1");
    bd().Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = 15");
    const QHash<qint32, QString> todos = comprueba_sellos_tipo(bd(), tipo);
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        const QString uno = SelloHashDocumento(tipo, n, false);
        if (uno.isEmpty())
            EXPECT_FALSE(todos.contains(n));
        else
            EXPECT_EQ(todos.value(n), uno);
    }
    EXPECT_EQ(todos.value(1), "Emitida");
    EXPECT_EQ(todos.value(7), "NO Controlado");
    for (int n : {10, 11, 14}) EXPECT_EQ(todos.value(n), "Modificada") << n;
    EXPECT_EQ(todos.value(15, "nada"), (50 % 4 == 0 || 15 % 4 == 0) ? "nada" : "Modificada");
    EXPECT_TRUE(comprueba_sellos_tipo(bd(), "Pedidos de Clientes").isEmpty());
}


// An upgrade step that adds, fills or moves a field of a sealed document's tables seals again
// what held just before it, and leaves as found a seal that did not hold or a document never
// sealed: an upgrade never makes the log read an untouched invoice as changed, nor mends one
// that was. The program's own steps that add fields to these tables, and steps of every kind of
// change, each run on a file whose tables lack the field.
TEST_F(ComprobacionSellos, AnUpgradeThatChangesASealedTablesFieldsKeepsTheVerdictOfEveryDocument) {
    using namespace esquema;
    const QString tipo = "Facturas de Venta";
    const QString cab = "Cabecera " + tipo, lin = "Lineas " + tipo;
    std::map<int, PasoEsquema> reales;
    for (const PasoEsquema& p : cadena_actualizacion())
        if (p.numero == 150 || p.numero == 157) reales[p.numero] = p;
    ASSERT_EQ(reales.size(), 2u);
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;   // the file as it stood before the step
        std::function<void(ContextoPaso&)> trabajo;
    };
    const Caso casos[] = {
        {"un campo de la cabecera", [] {}, [&](ContextoPaso& c) { agrega_si_falta(c.bd(), cab, texto("PruebaA", 20)); }},
        {"un campo de las líneas, con valor", [] {},
         [&](ContextoPaso& c) { agrega_si_falta(c.bd(), lin, doble("PruebaB"), 1.5); }},
        {"un campo movido y otro cambiado", [] {},
         [&](ContextoPaso& c) {
             c.bd().mueve_campo(lin, "Precio", 0);
             // The first text field of the header, made wider.
             for (const DefCampo& f : c.bd().definicion_tabla(cab).Campos)
                 if (f.Tipo == TipoCampo::Texto && f.Nombre != "hash") {
                     DefCampo ancho = f;
                     ancho.Tamano += 10;
                     c.bd().modifica_campo(cab, f.Nombre, ancho);
                     break;
                 }
         }},
        {"paso 150", [&] { for (const char* f : {"QrVerifactu", "EstadoVerifactu"}) bd().borra_campo(cab, f); },
         reales[150].trabajo},
        {"paso 157", [&] { bd().borra_campo(cab, "Entrega Pedido"); }, reales[157].trabajo},
    };
    int clave = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        bd().Execute("DELETE FROM [" + lin + "]");
        bd().Execute("DELETE FROM [" + cab + "]");
        k.prepara();
        for (int n = 1; n <= 6; ++n) {
            documento(tipo, n, 3);
            if (n != 5) SelloHashDocumento(tipo, n, true);
        }
        bd().Execute("UPDATE [" + lin + "] SET Cantidad = 9 WHERE Numero = 3 AND Linea = 2");
        bd().Execute("UPDATE [" + cab + "] SET Cliente = 2 WHERE Numero = 4");
        const QHash<qint32, QString> antes = comprueba_sellos_tipo(bd(), tipo);
        ASSERT_EQ(antes.value(1), "Emitida");
        ASSERT_EQ(antes.value(3), "Modificada");
        ASSERT_EQ(antes.value(5), "NO Controlado");
        PasoEsquema paso;
        paso.numero = 9000;
        paso.nombre = paso.clave = QString("PruebaSellos%1").arg(++clave);
        paso.politica = PoliticaError::Ninguna;
        paso.trabajo = k.trabajo;
        estado().BaseDatosEmpresa.reset();
        ASSERT_EQ(ejecuta_paso(paso, ruta("01.MDB")), ResultadoPaso::Aplicado);
        EXPECT_EQ(comprueba_sellos_tipo(bd(), tipo), antes);
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(SelloHashDocumento(tipo, n, false), antes.value(n)) << n;
    }
}

// The seals are read before the upgrade's hold, and another workstation may write between that
// read and the hold: what it wrote is judged as it stands once the file is held. A document whose
// seal it broke (a line taken away) is not sealed again, those it saved and sealed (one that did
// not hold, one never sealed, one new) are, and the others keep what was read.
TEST_F(ComprobacionSellos, WhatAnotherWorkstationWritesBeforeTheUpgradesHoldIsJudgedAsItStandsInTheHold) {
    using namespace esquema;
    const QString tipo = "Facturas de Venta";
    const QString cab = "Cabecera " + tipo, lin = "Lineas " + tipo;
    for (int n = 1; n <= 6; ++n) {
        documento(tipo, n, 3);
        if (n != 5) SelloHashDocumento(tipo, n, true);
    }
    bd().Execute("UPDATE [" + lin + "] SET Cantidad = 9 WHERE Numero = 3 AND Linea = 2");
    QHash<qint32, QString> en_la_retencion;
    int veces = 0;
    pon_gancho_sellos([&](const QString& punto) {
        if (punto != "leidos") return;
        ++veces;
        // Another workstation's program: a connection of its own.
        std::thread([&] {
            auto otro = BaseDatos::abre(ruta("01.MDB"));
            otro->Execute("DELETE FROM [" + lin + "] WHERE Numero = 1 AND Linea = 3");
            otro->Execute("UPDATE [" + lin + "] SET Cantidad = 7 WHERE Numero = 3 AND Linea = 2");
            otro->Execute("INSERT INTO [" + cab + "] (Numero, Cliente, Fecha, Moneda) VALUES (7, 1, ?, 2)", {QDate(2026, 2, 1)});
            otro->Execute("INSERT INTO [" + lin + "] (Numero, Linea, Cantidad, Precio) VALUES (7, 1, 4, 2.5)");
            for (int n : {3, 5, 7}) SelloHashDocumento(*otro, tipo, n, true);
            otro->Close();
        }).join();
        en_la_retencion = comprueba_sellos_tipo(bd(), tipo);
    });
    PasoEsquema paso;
    paso.numero = 9000;
    paso.nombre = paso.clave = "PruebaSellosColega";
    paso.politica = PoliticaError::Ninguna;
    paso.trabajo = [&](ContextoPaso& c) {
        agrega_si_falta(c.bd(), lin, doble("PruebaB"), 1.5);
        agrega_si_falta(c.bd(), cab, texto("PruebaA", 20));
    };
    estado().BaseDatosEmpresa.reset();
    const ResultadoPaso r = ejecuta_paso(paso, ruta("01.MDB"));
    pon_gancho_sellos({});
    ASSERT_EQ(r, ResultadoPaso::Aplicado);
    ASSERT_EQ(veces, 1);
    EXPECT_EQ(en_la_retencion.value(1), "Modificada");
    for (int n : {2, 3, 4, 5, 6, 7}) EXPECT_EQ(en_la_retencion.value(n), "Emitida") << n;
    const auto legible = [](const QHash<qint32, QString>& h) {
        std::map<qint32, std::string> m;
        for (auto i = h.begin(); i != h.end(); ++i) m[i.key()] = i.value().toStdString();
        return m;
    };
    EXPECT_EQ(legible(comprueba_sellos_tipo(bd(), tipo)), legible(en_la_retencion));
}

// The program's own steps that add the invoices' fields, run as the chain runs them beside
// another workstation's program that saves a client: once while the seals are read before the
// hold (its save lands at once), once while the upgrade holds the file (it waits, its turn held
// beside the file, and lands after the upgrade's commit). Neither save is refused, and every
// seal keeps its verdict: the headers' seals made from what was read before the hold.
TEST_F(ComprobacionSellos, AColleaguesSavesDuringAnUpgradeOfSealedInvoicesLandAndTheSealsAreKept) {
    const QString tipo = "Facturas de Venta";
    const QString cab = "Cabecera " + tipo;
    std::map<int, PasoEsquema> pasos;
    for (const PasoEsquema& p : cadena_actualizacion())
        if (p.numero == 150 || p.numero == 157) pasos[p.numero] = p;
    ASSERT_EQ(pasos.size(), 2u);
    for (const char* f : {"QrVerifactu", "EstadoVerifactu", "Entrega Pedido"}) bd().borra_campo(cab, f);
    for (int n = 1; n <= 6; ++n) {
        documento(tipo, n, 3);
        if (n != 5) SelloHashDocumento(tipo, n, true);
    }
    bd().Execute("UPDATE [Lineas Facturas de Venta] SET Cantidad = 9 WHERE Numero = 3 AND Linea = 2");
    const QHash<qint32, QString> antes = comprueba_sellos_tipo(bd(), tipo);
    ASSERT_EQ(antes.value(3), "Modificada");
    ASSERT_EQ(antes.value(5), "NO Controlado");
    const QString carpeta = QFileInfo(ruta("01.MDB")).absolutePath();
    const auto colega = [&](QProcess& p, int cliente) {
        p.start(TARNEX_PEDIDO_EN_PAUSA, {carpeta, "01.MDB", "guarda", QString::number(cliente), "0", "-"});
        EXPECT_TRUE(p.waitForReadyRead(60000)) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.readLine().trimmed(), "listo");
    };
    QProcess leyendo, reteniendo;
    colega(leyendo, 901);
    colega(reteniendo, 902);
    QString antes_de_retener;
    pon_gancho_sellos([&](const QString& punto) {
        if (punto != "leidos") return;
        leyendo.write("sigue\n");
        leyendo.waitForBytesWritten(60000);
        // Its save lands before the hold is taken; the bound only keeps a broken test from hanging.
        while (!antes_de_retener.contains("guardado") && leyendo.waitForReadyRead(120000))
            antes_de_retener += QString::fromUtf8(leyendo.readAll());
    });
    bool esperaba = false;
    const auto sigue_reteniendo = [&](ContextoPaso& c) {
        reteniendo.write("sigue\n");
        reteniendo.waitForBytesWritten(60000);
        // Inside the hold: the colleague waits for the file, its turn held beside it.
        esperaba = espera_a_que([&] { return hay_esperas_turno(ruta("01.MDB")); }, 120000);
        (void)c;
    };
    for (auto& [n, p] : pasos) bd().Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = ?", {p.clave});
    // A step of the test's after the program's two, in the chain's one hold; the chain is the
    // program's own again when the test ends.
    PasoEsquema espera;
    espera.numero = 9001;
    espera.nombre = espera.clave = "PruebaColegaRetenido";
    espera.politica = PoliticaError::Ninguna;
    espera.trabajo = sigue_reteniendo;
    struct CadenaPropia {
        ~CadenaPropia() {
            pon_gancho_sellos({});
            vacia_cadena();
            registra_esquema();
        }
    } propia;
    registra_paso(espera);
    estado().BaseDatosEmpresa.reset();
    const bool al_dia = ComprobarEstructuraBaseDatos(ruta("01.MDB"));
    pon_gancho_sellos({});
    EXPECT_TRUE(al_dia);
    EXPECT_TRUE(antes_de_retener.contains("guardado")) << antes_de_retener.toStdString();
    EXPECT_TRUE(esperaba);
    for (QProcess* p : {&leyendo, &reteniendo})
        if (p->state() != QProcess::NotRunning) ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_TRUE((antes_de_retener + QString::fromUtf8(leyendo.readAll())).contains("fin 1"));
    const QString retenido = QString::fromUtf8(reteniendo.readAll());
    EXPECT_TRUE(retenido.contains("guardado") && retenido.contains("fin 1")) << retenido.toStdString();
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM Clientes WHERE Codigo IN (901, 902)").toInt(), 2);
    EXPECT_EQ(comprueba_sellos_tipo(bd(), tipo), antes);
}

}  // namespace
}  // namespace tarnex::pruebas
