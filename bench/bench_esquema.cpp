// The template company written from nothing, the chain check on a current company, and a large
// old company brought up to date. Errors are not ignored: a message, a step left pending or a
// file that is not what it should be fails the benchmark instead of timing a shortcut. The old
// company's upgrade has a yardstick: on a copy of the old file, a bare rebuild, in one
// transaction, of every table the upgrade changed (the new table as the upgraded file declares
// it, INSERT ... SELECT of the columns both have, the old one dropped and the new one renamed),
// the new tables created, every new index and trigger made and a new search index filled
// (`razon`, program / yardstick).

#include "app/RegistroPrograma.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "schema/Actualizaciones.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/SellosConservados.h"
#include "schema/TablasBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

using namespace tarnex;

namespace {

// The old company upgraded: its articles, and two sales invoice lines an article.
const int ArticulosViejos = medida::a_escala(100000, 2000);

QTemporaryDir* carpeta = nullptr;

// An error the run shows, or a question it asks, is a failure of the benchmark; notices and
// values asked for (the country code of old rows, taken as proposed) are counted apart.
class MensajesAnotados : public InterfazMensajes {
public:
    QStringList textos;
    int avisos = 0;
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString&) override {
        if (icono == Icono::Critico || botones != Botones::Aceptar ||
            texto.contains(QStringLiteral("error"), Qt::CaseInsensitive))
            textos << texto;
        else
            ++avisos;
        return Respuesta::Cancelar;
    }
    // A value asked for (the country code of old rows) is accepted as proposed.
    std::optional<QString> pide_texto(const QString&, const QString&, const QString& defecto, bool) override {
        ++avisos;
        return defecto;
    }
    std::optional<QString> pide_serie_numero(const QString& p, const QString&, const QString&,
                                             const QString&) override {
        textos << p;
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
};
MensajesAnotados* anotados = nullptr;

// The file is a company brought wholly up to date, with `articulos` articles, and no error was
// shown.
bool comprueba(benchmark::State& state, const QString& fichero, int articulos = -1) {
    QString fallo;
    if (!anotados->textos.isEmpty()) fallo = anotados->textos.join(QStringLiteral(" / "));
    try {
        auto bd = BaseDatos::abre(fichero, true);
        if (fallo.isEmpty() && !claves_pendientes(*bd).isEmpty())
            fallo = QStringLiteral("steps left: ") + claves_pendientes(*bd).join(',');
        if (fallo.isEmpty() && articulos >= 0 &&
            bd->valor_consulta(QStringLiteral("SELECT count(*) FROM Articulos")).toInt() != articulos)
            fallo = QStringLiteral("articles lost");
        if (fallo.isEmpty() &&
            bd->valor_consulta(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
            fallo = QStringLiteral("integrity check failed");
        bd->Close();
    } catch (const std::exception& e) {
        fallo = QString::fromUtf8(e.what());
    }
    if (fallo.isEmpty()) return true;
    state.SkipWithError(fallo.toStdString().c_str());
    return false;
}

void limpia_carpeta() {
    QDir d(carpeta->path());
    for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
}

void BM_ModeloDesdeCero(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        limpia_carpeta();
        state.ResumeTiming();
        escribe_plantillas_si_faltan();
        state.PauseTiming();
        if (version_fichero(QString::fromLatin1(FicheroModelo)) != version_plantillas()) {
            state.SkipWithError("the template was not written");
            break;
        }
        if (!comprueba(state, QString::fromLatin1(FicheroModelo), 0)) break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModeloDesdeCero)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CadenaEmpresaAlDia(benchmark::State& state) {
    limpia_carpeta();
    escribe_plantillas_si_faltan();
    QFile::copy(carpeta->filePath("MODELO.MDB"), carpeta->filePath("01.MDB"));
    for (auto _ : state)
        if (!ComprobarEstructuraBaseDatos("01.MDB")) {
            state.SkipWithError("the chain failed");
            break;
        }
    comprueba(state, "01.MDB");
}
BENCHMARK(BM_CadenaEmpresaAlDia)->Unit(benchmark::kMillisecond);

// What a file's schema holds: each table's CREATE text and columns, and the other objects' texts.
struct Esquema {
    std::map<QString, QString> tablas;  // lower-case name -> CREATE TABLE text
    std::map<QString, QString> nombres;  // lower-case name -> name
    std::map<QString, QStringList> columnas;
    std::vector<std::pair<QString, QString>> otros;  // table (lower case), CREATE INDEX/TRIGGER text
};

Esquema lee_esquema(medida::Desnuda& d) {
    Esquema e;
    sqlite3_stmt* st = d.prepara(QStringLiteral(
        "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
        "ORDER BY type = 'table' DESC, rowid"));
    const auto texto = [st](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (texto(0) == QLatin1String("table")) {
            e.tablas[texto(1).toLower()] = texto(3);
            e.nombres[texto(1).toLower()] = texto(1);
        } else {
            e.otros.emplace_back(texto(2).toLower(), texto(3));
        }
    }
    sqlite3_reset(st);
    sqlite3_stmt* cols = d.prepara(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    for (const auto& [clave, nombre] : e.nombres) {
        const QByteArray n = nombre.toUtf8();
        sqlite3_bind_text(cols, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(cols) == SQLITE_ROW)
            e.columnas[clave] << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cols, 0)));
        sqlite3_reset(cols);
    }
    return e;
}

QString cita(const QString& n) {
    return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The bare rebuild of `viejo` into the schema of `nuevo`, in one transaction. The tables it
// rebuilt.
int reconstruye_desnuda(medida::Desnuda& d, const Esquema& viejo, const Esquema& nuevo) {
    static const QRegularExpression cabeza(QStringLiteral(
        R"(^\s*CREATE\s+TABLE\s+("(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`|[^\s(]+))"),
        QRegularExpression::CaseInsensitiveOption);
    d.ejecuta("PRAGMA legacy_alter_table=ON");  // the rename leaves the other tables' triggers alone
    d.ejecuta("BEGIN");
    std::set<QString> hechas;  // tables rebuilt or new: all their indexes and triggers are made
    // A virtual table (the search index) makes its own shadow tables.
    QStringList virtuales;
    for (const auto& [clave, sql] : nuevo.tablas)
        if (sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) virtuales << clave + u'_';
    for (const auto& [clave, sql] : nuevo.tablas) {
        if (std::any_of(virtuales.begin(), virtuales.end(), [&](const QString& v) { return clave.startsWith(v); }))
            continue;
        const auto v = viejo.tablas.find(clave);
        if (v != viejo.tablas.end() && v->second == sql) continue;
        hechas.insert(clave);
        const QString nombre = nuevo.nombres.at(clave);
        if (v == viejo.tablas.end()) {
            d.ejecuta(sql);
            continue;
        }
        const QRegularExpressionMatch m = cabeza.match(sql);
        if (!m.hasMatch()) throw std::runtime_error("CREATE TABLE not understood: " + sql.toStdString());
        QString temporal = sql;
        temporal.replace(m.capturedStart(1), m.capturedLength(1), QStringLiteral("\"__nueva\""));
        d.ejecuta(temporal);
        QStringList comunes;
        for (const QString& c : nuevo.columnas.at(clave))
            if (viejo.columnas.at(clave).contains(c, Qt::CaseInsensitive)) comunes << cita(c);
        const QString lista = comunes.join(QLatin1Char(','));
        d.ejecuta(QStringLiteral("INSERT INTO \"__nueva\" (%1) SELECT %1 FROM %2").arg(lista, cita(nombre)));
        d.ejecuta(QStringLiteral("DROP TABLE %1").arg(cita(nombre)));
        d.ejecuta(QStringLiteral("ALTER TABLE \"__nueva\" RENAME TO %1").arg(cita(nombre)));
    }
    std::set<QString> textos_viejos;
    for (const auto& o : viejo.otros) textos_viejos.insert(o.second);
    for (const auto& [tabla, sql] : nuevo.otros)
        if (hechas.count(tabla) || !textos_viejos.count(sql)) d.ejecuta(sql);
    // A new search index is filled from its table, as the upgrade fills it.
    for (const auto& [clave, sql] : nuevo.tablas)
        if (sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive) && !viejo.tablas.count(clave))
            d.ejecuta(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(cita(nuevo.nombres.at(clave))));
    d.ejecuta("COMMIT");
    return static_cast<int>(hechas.size());
}

void BM_EmpresaAntiguaGrande(benchmark::State& state) {
    double programa_ms = 0, desnuda_ms = 0, programa_cpu = 0, desnuda_cpu = 0;
    int reconstruidas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        limpia_carpeta();
        // The program always has its users database when it opens a company; one step adds a
        // field to it.
        medida::usuario_con_derechos(QStringLiteral("Supervisor"), {});
        {
            auto bd = BaseDatos::crea("01.MDB");
            crea_tablas_base(*bd);
            crea_registro_si_falta(*bd);
            Transaccion tr(*bd);
            for (int i = 0; i < ArticulosViejos; ++i)
                bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, PVP1, [Referencia Proveedor]) "
                            "VALUES (?, ?, ?, ?)",
                            {QStringLiteral("A%1").arg(i), QStringLiteral("Articulo %1").arg(i), i * 0.5,
                             QStringLiteral("P%1").arg(i)});
            for (int i = 0; i < 2 * ArticulosViejos; ++i)
                bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio) "
                            "VALUES (?, ?, ?, 1, 2)",
                            {i / 4, i % 4, QStringLiteral("A%1").arg(i % ArticulosViejos)});
            tr.confirma();
            bd->Close();
        }
        QFile::copy(carpeta->filePath("01.MDB"), carpeta->filePath("viejo.db"));
        state.ResumeTiming();
        QElapsedTimer reloj;
        double cpu = medida::cpu_proceso_ms();
        reloj.start();
        const bool al_dia = ComprobarEstructuraBaseDatos("01.MDB");
        programa_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        programa_cpu += medida::cpu_proceso_ms() - cpu;
        state.PauseTiming();
        if (!al_dia) {
            state.SkipWithError(("the chain failed: " + anotados->textos.join(" / ")).toStdString().c_str());
            break;
        }
        if (!comprueba(state, "01.MDB", ArticulosViejos)) break;
        try {
            Esquema nuevo, viejo;
            {
                medida::Desnuda n(carpeta->filePath("01.MDB"));
                nuevo = lee_esquema(n);
            }
            medida::Desnuda d(carpeta->filePath("viejo.db"));
            viejo = lee_esquema(d);
            cpu = medida::cpu_proceso_ms();
            reloj.restart();
            reconstruidas = reconstruye_desnuda(d, viejo, nuevo);
            desnuda_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
            desnuda_cpu += medida::cpu_proceso_ms() - cpu;
            if (d.entero(QStringLiteral("SELECT count(*) FROM Articulos")) != ArticulosViejos ||
                d.entero(QStringLiteral("SELECT count(*) FROM [Lineas Facturas de Venta]")) != 2 * ArticulosViejos) {
                state.SkipWithError("the bare rebuild lost rows");
                break;
            }
        } catch (const std::exception& e) {
            static std::string texto;  // SkipWithError keeps the pointer
            texto = std::string("the bare rebuild failed: ") + e.what();
            state.SkipWithError(texto.c_str());
            break;
        }
        state.ResumeTiming();
    }
    if (desnuda_ms > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["desnuda_ms"] = desnuda_ms / n;
        state.counters["tablas"] = reconstruidas;
        state.counters["razon"] = programa_ms / desnuda_ms;
        state.counters["razon_cpu"] = programa_cpu / desnuda_cpu;
        state.counters["objetivo_razon"] = 2;
    }
}
BENCHMARK(BM_EmpresaAntiguaGrande)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

// A firm's years of sealed invoices (100,000 of three lines, every one sealed) brought up to date
// by the program's two steps that add fields to their header, while another workstation saves a
// client every 20 ms on a connection of its own with the program's lock wait: the whole upgrade
// (`programa_ms`), that workstation's longest save (`espera_max_ms`) and refused saves
// (`rechazos`), and every seal checked afterwards (`sellos_rotos` must be 0).
const int FacturasSelladas = medida::a_escala(100000, 2000);

void BM_FacturasSelladasAlDia(benchmark::State& state) {
    double programa_ms = 0, espera_max_ms = 0;
    int rechazos = 0, guardados = 0;
    qint64 rotos = 0;
    std::map<int, PasoEsquema> pasos;
    for (const PasoEsquema& p : cadena_actualizacion())
        if (p.numero == 150 || p.numero == 157) pasos[p.numero] = p;
    if (pasos.size() != 2) {
        state.SkipWithError("the chain has not the steps that add the invoices' fields");
        return;
    }
    const QString tipo = QStringLiteral("Facturas de Venta");
    const QString cab = QStringLiteral("Cabecera ") + tipo, lin = QStringLiteral("Lineas ") + tipo;
    for (auto _ : state) {
        state.PauseTiming();
        limpia_carpeta();
        medida::usuario_con_derechos(QStringLiteral("Supervisor"), {});
        escribe_plantillas_si_faltan();
        QFile::copy(carpeta->filePath("MODELO.MDB"), carpeta->filePath("01.MDB"));
        {
            auto bd = BaseDatos::abre("01.MDB");
            // The header as it stood before the two steps.
            for (const char* f : {"QrVerifactu", "EstadoVerifactu", "Entrega Pedido"}) bd->borra_campo(cab, QString::fromLatin1(f));
            {
                Transaccion tr(*bd);
                for (int n = 1; n <= FacturasSelladas; ++n) {
                    bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente, Fecha, Moneda) "
                                               "VALUES (?, 1, ?, 2)"),
                                {n, QDate(2025, 1, 1).addDays(n % 365)});
                    for (int l = 1; l <= 3; ++l)
                        bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, "
                                                   "Cantidad, Precio) VALUES (?, ?, ?, ?, ?)"),
                                    {n, l, QStringLiteral("A%1").arg(l), l, 10.25 * l});
                }
                tr.confirma();
            }
            {
                // Sealed as the seal check reads them.
                Transaccion tr(*bd);
                recorre_sellos(*bd, tipo, [&](const FilaSellada& f) {
                    if (f.cabecera)
                        bd->Execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [hash] = ? WHERE Numero = ?"),
                                    {f.sello, f.numero});
                    else
                        bd->Execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET [hash] = ? WHERE Numero = ? AND "
                                                   "Linea = ?"),
                                    {f.sello, f.numero, f.linea});
                });
                tr.confirma();
            }
            for (const auto& [n, p] : pasos)
                bd->Execute(QStringLiteral("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = ?"), {p.clave});
            bd->Close();
        }
        std::atomic<bool> basta{false};
        std::thread colega([&] {
            auto b = BaseDatos::abre("01.MDB");
            for (int i = 0; !basta; ++i) {
                QElapsedTimer r;
                r.start();
                try {
                    Transaccion t(*b);
                    b->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, 'Colega')"),
                               {800000 + guardados + rechazos});
                    t.confirma();
                    ++guardados;
                } catch (const std::exception&) {
                    ++rechazos;
                }
                espera_max_ms = std::max(espera_max_ms, static_cast<double>(r.nsecsElapsed()) / 1e6);
                QThread::msleep(20);
            }
            b->Close();
        });
        QThread::msleep(100);
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        const bool al_dia = ComprobarEstructuraBaseDatos("01.MDB");
        programa_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        basta = true;
        colega.join();
        if (!al_dia) {
            state.SkipWithError(("the chain failed: " + anotados->textos.join(" / ")).toStdString().c_str());
            break;
        }
        auto bd = BaseDatos::abre("01.MDB");
        recorre_sellos(*bd, tipo, [&](const FilaSellada& f) { rotos += f.guardado != f.sello; });
        bd->Close();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["programa_ms"] = programa_ms / n;
    state.counters["espera_max_ms"] = espera_max_ms;
    state.counters["rechazos"] = rechazos;
    state.counters["guardados"] = guardados;
    state.counters["sellos_rotos"] = static_cast<double>(rotos);
    state.counters["facturas"] = FacturasSelladas;
    // No save refused, none kept waiting past a second, every seal that held kept.
    state.counters["objetivo_rechazos"] = 0;
    state.counters["objetivo_espera_max_ms"] = 1000;
    state.counters["objetivo_sellos_rotos"] = 0;
}
BENCHMARK(BM_FacturasSelladasAlDia)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    QTemporaryDir dir;
    carpeta = &dir;
    qputenv("TARNEX_HOME", dir.path().toUtf8());
    fija_carpeta_configuracion(dir.path() + "/configuracion");
    estado().CarpetaPrograma = dir.path();
    MensajesAnotados m;
    anotados = &m;
    fija_interfaz_mensajes(&m);
    // The program's own registration: the chain and the default formats it writes the template
    // and the update databases with.
    registra_programa();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fija_interfaz_mensajes(nullptr);
    return 0;
}
