// The first opening of a company with this version in a folder the version before the folder's
// ledger left: beside the company file, that version's stores of what left it (tests/support/
// AlmacenesAnteriores), of 10,000 and 100,000 records (`registros`: issued invoices of two lines,
// each record with its invoice whole in the store, one chain, a bank file of 100 receipts). The
// program's opening as the user meets it (`abre_empresa` under the program's registration, the
// file upgraded first): the ledger made from the stores and the file as a long run on its worker
// with its panel, the stores kept aside, the file told apart. `programa_ms` is that opening;
// `hueco_max_ms` the interface thread's longest gap meanwhile (a 10 ms timer on it). The
// yardstick writes the same rows bare on the sqlite3 C API, into a file of the ledger's own
// schema, each table by one statement (the stores' records with their rows and invoices, the
// company's records the stores lack by fingerprint, the numbers taken by series and year, the
// chain's head, the bank file and its receipts), in one transaction, and puts it in place;
// `razon` over alternating rounds.

#include "app/RegistroPrograma.h"
#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/platform/LibroSalidas.h"
#include "core/services/AperturaEmpresa.h"
#include "schema/PasoEsquema.h"

#include "AlmacenesAnteriores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace tarnex;

const QStringList Guardados = {"01.MDB", "cnfg/Salidas.db", "VeriFactu/Cadenas.db", "cnfg/ficheros_banco.txt"};

QString en(const QString& f) { return medida::carpeta().filePath(f); }

// The folder as the version before the ledger left it, with `registros` records; kept whole under
// «previo/» for each round.
bool prepara_carpeta(int registros) {
    estado().BaseDatosEmpresa.reset();
    QDir(en("previo")).removeRecursively();
    for (const QString& f : Guardados) {
        QFile::remove(en(f));
        QFile::remove(en(f + ".migrado"));
    }
    for (const QString& f : QDir(medida::carpeta().path()).entryList({"LibroSalidas.db*"}, QDir::Files)) QFile::remove(en(f));
    olvida_libros_conocidos();
    auto bd = medida::abre_empresa_plantilla();
    if (!bd) return false;
    bd->Execute("UPDATE [Datos Empresa] SET NIF = 'B00000034', IdentidadEmpresa = 'MEDIDA'");
    bd->BeginTrans();
    bd->Execute(medida::serie(registros) +
                QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, SerieE, NumeroE, Emitida, Moneda, "
                               "EstadoVerifactu) SELECT 2600000 + n, '2026-06-15', 1, 'F26', n, 1, 2, 'Correcto' FROM s"));
    bd->Execute(medida::serie(registros * 2) +
                QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                               "IVA) SELECT 2600000 + (n + 1) / 2, (n + 1) % 2 + 1, 'A', 'Articulo', 1, 5, 21 FROM s"));
    bd->Execute(medida::serie(registros) +
                QStringLiteral("INSERT INTO [Registros VeriFactu] (Orden, Cadena, TipoDocumento, Numero, Operacion, IDEmisorFactura, "
                               "NumSerieFactura, FechaExpedicionFactura, TipoFactura, CuotaTotal, ImporteTotal, Huella, "
                               "HuellaAnterior, FechaHoraHusoGenRegistro, Xml, Estado) SELECT n, 'B00000034|MEDIDA', 'Facturas "
                               "de Venta', 2600000 + n, 'Alta', 'B00000034', 'F26 - ' || n, '15-06-2026', 'F1', '2.10', '12.10', "
                               "printf('%064d', n), printf('%064d', n - 1), '2026-06-15T10:00:00+02:00', '<RegistroAlta/>', "
                               "'Correcto' FROM s"));
    bd->Execute(medida::serie(100) +
                QStringLiteral("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Factura, Estado, Importe) SELECT n, 1, 2600000 + n, "
                               "'Remesado', 12.10 FROM s"));
    bd->Execute(medida::serie(100) +
                QStringLiteral("INSERT INTO [Recibos Remesados] (Recibo, Importe, Formato, Fichero, Fecha, Devuelto) SELECT n, 12.10, "
                               "'SEPA', '/banco/junio.xml', '2026-06-16 10:00:00', 0 FROM s"));
    bd->CommitTrans();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    pruebas::deja_como_version_anterior(medida::carpeta().path());
    QDir().mkpath(en("previo/cnfg"));
    QDir().mkpath(en("previo/VeriFactu"));
    for (const QString& f : Guardados)
        if (!QFile::copy(en(f), en("previo/" + f))) return false;
    return true;
}

// Each round starts from that folder, nothing of the last round left.
void devuelve_carpeta() {
    estado().BaseDatosEmpresa.reset();
    for (const QString& f : QDir(medida::carpeta().path()).entryList({"LibroSalidas.db*"}, QDir::Files)) QFile::remove(en(f));
    for (const QString& f : Guardados) {
        QFile::remove(en(f));
        QFile::remove(en(f + ".migrado"));
        QFile::copy(en("previo/" + f), en(f));
    }
    olvida_libros_conocidos();
}

// The ledger's schema as the program made it: the yardstick writes into the same tables and indexes.
QStringList esquema_libro() {
    QStringList r;
    medida::Desnuda d(en("LibroSalidas.db"));
    sqlite3_stmt* st = d.prepara("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type = 'table' DESC, rowid");
    while (sqlite3_step(st) == SQLITE_ROW) r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_reset(st);
    return r;
}

QStringList columnas(medida::Desnuda& d, const QString& alias, const QString& tabla) {
    QStringList r;
    sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT name FROM pragma_table_info('%1', '%2')").arg(tabla, alias));
    while (sqlite3_step(st) == SQLITE_ROW) r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_reset(st);
    return r;
}

QString objeto(const QStringList& c, const QString& prefijo) {
    QStringList pares;
    for (const QString& n : c) pares << QStringLiteral("'%1', %2[%1]").arg(n, prefijo);
    return QStringLiteral("json_object(%1)").arg(pares.join(", "));
}

bool desnuda(const QStringList& esquema) {
    const QString nuevo = en("LibroSalidas.db.desnudo");
    QFile::remove(nuevo);
    // An empty file is an empty database.
    if (!QFile(nuevo).open(QIODevice::WriteOnly)) return false;
    {
        medida::Desnuda d(nuevo);
        for (const QString& s : esquema) d.ejecuta(s);
        d.ejecuta(QStringLiteral("ATTACH '%1' AS ant; ATTACH '%2' AS cad; ATTACH '%3' AS emp")
                      .arg(en("cnfg/Salidas.db"), en("VeriFactu/Cadenas.db"), en("01.MDB")));
        const QString fila = objeto(columnas(d, "ant", "Registros"), "a.");
        d.ejecuta("BEGIN");
        d.ejecuta("INSERT INTO Libro (Clave, Valor) VALUES ('version', 1), ('instalacion', 'MEDIDA')");
        d.ejecuta("INSERT INTO Encarnaciones (Encarnacion, Identidad, Emisor, Fichero, Estado) VALUES ('X', 'MEDIDA', 'B00000034', "
                  "'01.MDB', 'Pendiente')");
        d.ejecuta(QStringLiteral("INSERT INTO Registros (Agencia, Instalacion, Identidad, Emisor, Cadena, Orden, Huella, NumSerie, "
                                 "Serie, Numero, Anio, Fecha, Operacion, Estado, Generado, Fila, Factura, Fichero, Origen) SELECT "
                                 "'VERI*FACTU', 'MEDIDA', a.Identidad, a.Emisor, a.Cadena, a.Orden, upper(a.Huella), "
                                 "a.NumSerieFactura, 'F26', CAST(substr(a.NumSerieFactura, 7) AS INTEGER), 2026, "
                                 "a.FechaExpedicionFactura, a.Operacion, a.Estado, a.FechaHoraHusoGenRegistro, %1, a.Factura, "
                                 "a.Empresa, 'Migrado' FROM ant.Registros a")
                      .arg(fila));
        d.ejecuta("INSERT OR IGNORE INTO Registros (Agencia, Instalacion, Identidad, Emisor, Cadena, Orden, Huella, NumSerie, Origen) "
                  "SELECT 'VERI*FACTU', 'MEDIDA', 'MEDIDA', IDEmisorFactura, Cadena, Orden, upper(Huella), NumSerieFactura, "
                  "'Fichero' FROM emp.[Registros VeriFactu]");
        d.ejecuta("INSERT OR IGNORE INTO Registros (Agencia, Instalacion, Identidad, Emisor, Cadena, Orden, Huella, NumSerie, Origen) "
                  "SELECT 'VERI*FACTU', 'MEDIDA', '', Emisor, Emisor || '|MEDIDA', Orden, upper(Huella), NumSerie, 'Cadena' FROM "
                  "cad.Emitidos");
        d.ejecuta("INSERT INTO Numeros (Emisor, Serie, Anio, Numero, Origen) SELECT 'B00000034', SerieE, CAST(substr(Fecha, 1, 4) "
                  "AS INTEGER), MAX(NumeroE), 'Fichero' FROM emp.[Cabecera Facturas de Venta] WHERE SerieE IS NOT NULL GROUP BY "
                  "SerieE, substr(Fecha, 1, 4)");
        d.ejecuta("INSERT INTO Cabezas (Agencia, Emisor, Cadena, Orden, NumSerie, Fecha, Huella) SELECT 'VERI*FACTU', Emisor, Emisor "
                  "|| '|MEDIDA', Orden, NumSerie, Fecha, Huella FROM cad.Cadenas WHERE Estado = 'Cabeza'");
        d.ejecuta("INSERT INTO FicherosBanco (ID, Identidad, Formato, Fichero, Fecha) VALUES (1, 'MEDIDA', 'SEPA', '/banco/junio.xml', "
                  "'2026-06-16T10:00:00')");
        d.ejecuta("INSERT INTO RecibosBanco (Fichero, Recibo, Importe, ImporteRecibo, Cliente, Factura) SELECT 1, r.Numero, "
                  "r.Importe, r.Importe, CAST(r.Cliente AS TEXT), 'F26 - ' || (r.Factura - 2600000) FROM emp.[Recibos de "
                  "Clientes] r");
        d.ejecuta("COMMIT");
    }
    QFile::remove(en("LibroSalidas.db"));
    return QFile::rename(nuevo, en("LibroSalidas.db"));
}

void BM_PrimeraAperturaConAlmacenesAnteriores(benchmark::State& state) {
    const int registros = medida::a_escala(static_cast<int>(state.range(0)), 500);
    registra_programa();
    if (!prepara_carpeta(registros)) return state.SkipWithError("the folder could not be made");
    bool ok = true;
    QStringList esquema;
    qint64 hueco = 0;
    medida::SondaHueco sonda;
    const auto programa = [&](int) {
        sonda.empieza();
        estado().FicheroEmpresa = "01.MDB";
        if (!ComprobarEstructuraBaseDatos(en("01.MDB"))) return false;
        abre_empresa();
        hueco = std::max(hueco, sonda.maximo_ms());
        estado().BaseDatosEmpresa.reset();
        if (estado_libro(medida::carpeta().path()) != EstadoLibro::Listo || QFile::exists(en("cnfg/Salidas.db"))) return false;
        if (esquema.isEmpty()) esquema = esquema_libro();
        medida::Desnuda d(en("LibroSalidas.db"));
        return d.entero("SELECT COUNT(*) FROM Registros WHERE Origen = 'Migrado'") == registros &&
               d.entero("SELECT COUNT(*) FROM RecibosBanco") == 100 &&
               d.entero("SELECT Orden FROM Cabezas WHERE Agencia = 'VERI*FACTU'") == registros;
    };
    for (auto _ : state) {
        // The program first: its ledger gives the yardstick its schema.
        devuelve_carpeta();
        ok = programa(0);
        const medida::Alternadas a = medida::alterna(
            3, 1, programa, [&](int) { return !esquema.isEmpty() && desnuda(esquema); }, [](int) { devuelve_carpeta(); });
        ok = ok && a.ok;
        medida::anota(state, a, 2);
        state.counters["programa_ms"] = a.programa_us / 1e3;
        state.counters["registros"] = registros;
        state.counters["hueco_max_ms"] = static_cast<double>(hueco);
        state.counters["objetivo_hueco_max_ms"] = 100;
    }
    if (!ok) state.SkipWithError("the ledger made did not hold every record, receipt and head");
    devuelve_carpeta();
}
BENCHMARK(BM_PrimeraAperturaConAlmacenesAnteriores)
    ->ArgName("registros")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
