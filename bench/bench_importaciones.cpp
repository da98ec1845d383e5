// The imports: a master table with its dependent rows from another company (the user's run
// against the plain copy engine, and beside it the yardstick: one bare INSERT ... SELECT ... ON
// CONFLICT DO UPDATE per table on the sqlite3 C API, the import's overwrite rule, and the search
// index brought up to date from the rows its triggers noted, same transaction count, journal mode
// and synchronous; `razon` = program / yardstick), sales documents by range, a
// sheet run and a workbook read. By default 10,000 articles (1,000 documents, 5,000 sheet rows, a
// 1 MB workbook), so that three repetitions take a few minutes; TARNEX_BENCH_GRANDE runs 100,000
// articles and the rest ten times larger.

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "exchange/importaciones/ImportacionDatos.h"
#include "exchange/importaciones/ImportacionExterna.h"
#include "exchange/importaciones/LibroHojas.h"
#include "schema/ImportaTabla.h"
#include "schema/PlantillaEmpresa.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace tarnex;

namespace {

int escala() { return medida::tamano_grande() ? 10 : 1; }
int articulos() { return 10000 * escala(); }
// The source's orders, in ranges of this many: a range once imported is carried, and a second
// import of it is refused, so each run imports a range of its own.
int documentos_rango() { return 1000 * escala(); }
constexpr int RangosDocumentos = 6;
// The tables an article import writes, with the source's dependents.
const char* const TablasArticulo[] = {"Articulos", "Precios Venta", "Articulos por Codigos de Barras"};

// Every question answered Yes, nothing shown.
class Respuestas : public InterfazMensajes {
public:
    Respuesta mensaje(const QString&, Botones b, Icono, const QString&) override {
        return b == Botones::SiNo || b == Botones::SiNoCancelar ? Respuesta::Si : Respuesta::Aceptar;
    }
    std::optional<QString> pide_texto(const QString&, const QString&, const QString&, bool) override { return {}; }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
};

QString ruta(const QString& nombre) {
    return QDir(medida::carpeta().path()).filePath(nombre);
}

bool prepara() {
    static bool hecho = false, bien = false;
    if (hecho) return bien;
    hecho = true;
    static Respuestas r;
    fija_interfaz_mensajes(&r);
    auto destino = medida::abre_empresa_plantilla();
    if (!destino || !escribe_modelo(QStringLiteral("02.MDB"))) return false;
    auto o = BaseDatos::abre(QStringLiteral("02.MDB"));
    Transaccion t(*o);
    for (int i = 0; i < articulos(); ++i) {
        const QString ref = QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
        o->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1]) VALUES (?, ?, ?)"),
                   {ref, QStringLiteral("Artículo %1").arg(i), i % 100 + 0.5});
        o->Execute(QStringLiteral("INSERT INTO [Precios Venta] (Articulo, Cliente, Precio) VALUES (?, 1, 2)"), {ref});
        for (int l = 1; l <= 2; ++l)
            o->Execute(QStringLiteral("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) "
                                      "VALUES (?, ?, ?)"),
                       {ref, l, ref + QString::number(l)});
    }
    for (int d = 1; d <= RangosDocumentos * documentos_rango(); ++d) {
        o->Execute(QStringLiteral("INSERT INTO [Cabecera Pedidos de Clientes] (Numero, Cliente, Notas) VALUES (?, 1, 'x')"), {d});
        for (int l = 1; l <= 10; ++l)
            o->Execute(QStringLiteral("INSERT INTO [Lineas Pedidos de Clientes] (Numero, Linea, Articulo, Cantidad, Precio) "
                                      "VALUES (?, ?, 'R000001', 1, 2.5)"),
                       {d, l});
    }
    t.confirma();
    bien = true;
    return bien;
}

// Rows of the article tables in the destination.
qint64 filas_destino(medida::Desnuda& d) {
    qint64 n = 0;
    for (const char* t : TablasArticulo) n += d.entero(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(t)));
    return n;
}

// Whether the articles' search index holds exactly the table's rows, none left noted.
bool indice_al_dia(medida::Desnuda& d) {
    if (d.entero(QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE name = 'Articulos.busqueda'")) == 0)
        return true;
    if (d.entero(QStringLiteral("SELECT COUNT(*) FROM main.[Articulos.busqueda_pendientes]")) != 0) return false;
    try {
        d.ejecuta("INSERT INTO main.[Articulos.busqueda] ([Articulos.busqueda]) VALUES ('integrity-check')");
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void vacia_destino(medida::Desnuda& d) {
    d.ejecuta("BEGIN");
    for (const char* t : TablasArticulo) d.ejecuta(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    d.ejecuta("COMMIT");
}

// The columns the two files share, as the import pairs them.
QStringList columnas(medida::Desnuda& d, const QString& tabla) {
    QStringList r;
    sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name IN "
                                                "(SELECT name FROM pragma_table_info(?, 'o'))"));
    const QByteArray t = tabla.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, t.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        r << QStringLiteral("[%1]").arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_reset(st);
    return r;
}

// The search indexes brought up to date as the import leaves them: for each indexed table, the
// rows its triggers noted taken out of the index with the values it held and put in with the
// table's, and the notes cleared; three statements a table.
void pon_al_dia_indices_desnudo(medida::Desnuda& d) {
    QStringList notas;
    sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                                                "name LIKE '%.busqueda_pendientes'"));
    while (sqlite3_step(st) == SQLITE_ROW)
        notas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_reset(st);
    for (const QString& p : notas) {
        const QString indice = p.chopped(int(sizeof("_pendientes")) - 1);
        const QString tabla = indice.chopped(int(sizeof(".busqueda")) - 1);
        QStringList c, pc, tc;
        sqlite3_stmt* cols = d.prepara(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name NOT IN "
                                                      "('fila', 'en_indice') ORDER BY cid"));
        const QByteArray n = p.toUtf8();
        sqlite3_bind_text(cols, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(cols) == SQLITE_ROW) {
            const QString x = QStringLiteral("[%1]").arg(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cols, 0))));
            c << x;
            pc << QStringLiteral("p.") + x;
            tc << QStringLiteral("t.") + x;
        }
        sqlite3_reset(cols);
        d.ejecuta(QStringLiteral("INSERT INTO main.[%1] ([%1], rowid, %2) SELECT 'delete', p.fila, %3 FROM main.[%4] "
                                 "AS p WHERE p.en_indice = 1 ORDER BY p.fila;"
                                 "INSERT INTO main.[%1] (rowid, %2) SELECT t.rowid, %5 FROM main.[%4] AS p JOIN "
                                 "main.[%6] AS t ON t.rowid = p.fila ORDER BY p.fila;"
                                 "DELETE FROM main.[%4]")
                      .arg(indice, c.join(','), pc.join(','), p, tc.join(','), tabla));
    }
}

// The yardstick: every source row of each table in one statement, a row whose key the destination
// has overwritten field by field, and the search indexes brought up to date, all in one
// transaction.
void importa_desnudo(medida::Desnuda& d) {
    d.ejecuta("BEGIN");
    for (const char* t : TablasArticulo) {
        const QString tabla = QString::fromLatin1(t);
        const QStringList c = columnas(d, tabla);
        QStringList sets;
        for (const QString& x : c) sets << x + QStringLiteral(" = excluded.") + x;
        d.ejecuta(QStringLiteral("INSERT INTO main.[%1] (%2) SELECT %2 FROM o.[%1] WHERE true "
                                 "ON CONFLICT DO UPDATE SET %3")
                      .arg(tabla, c.join(','), sets.join(',')));
    }
    pon_al_dia_indices_desnudo(d);
    d.ejecuta("COMMIT");
}

void importa_articulos(benchmark::State& s, bool del_usuario) {
    if (!prepara()) return s.SkipWithError("no company");
    OpcionesImportacion op;
    op.conserva_dependientes = del_usuario;
    medida::Desnuda d(ruta("01.MDB"));
    d.ejecuta(QStringLiteral("ATTACH '%1' AS o").arg(ruta("02.MDB")));
    // Each article with its price and two bar codes.
    const qint64 esperadas = 4LL * articulos();
    for (auto _ : s) {
        s.PauseTiming();
        vacia_destino(d);
        s.ResumeTiming();
        QElapsedTimer reloj;
        double cpu = medida::cpu_proceso_ms();
        reloj.start();
        const long n = del_usuario ? importa_tabla(ruta("02.MDB"), ruta("01.MDB"), QStringLiteral("Articulos"), op)
                                   : (importa_tabla(ruta("02.MDB"), ruta("01.MDB"), QStringLiteral("Articulos")) ? 1 : -1);
        const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double ms_cpu = medida::cpu_proceso_ms() - cpu;
        s.PauseTiming();
        if (n < 0 || filas_destino(d) != esperadas) return s.SkipWithError("import failed");
        if (!indice_al_dia(d)) return s.SkipWithError("the import left the search index behind");
        vacia_destino(d);
        cpu = medida::cpu_proceso_ms();
        reloj.restart();
        importa_desnudo(d);
        const double desnudo_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double desnudo_cpu = medida::cpu_proceso_ms() - cpu;
        if (filas_destino(d) != esperadas) return s.SkipWithError("the yardstick wrote other rows");
        if (!indice_al_dia(d)) return s.SkipWithError("the yardstick left the search index behind");
        s.counters["articulos"] = articulos();
        s.counters["desnudo_ms"] = desnudo_ms;
        s.counters["razon"] = ms / desnudo_ms;
        s.counters["razon_cpu"] = ms_cpu / desnudo_cpu;
        s.counters["objetivo_razon"] = 3;
        s.counters["objetivo_razon_cpu"] = 3;
        s.ResumeTiming();
    }
}

void BM_ImportaTablaCopia(benchmark::State& s) {
    importa_articulos(s, false);
}
BENCHMARK(BM_ImportaTablaCopia)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

void BM_ImportaArticulosUsuario(benchmark::State& s) {
    importa_articulos(s, true);
}
BENCHMARK(BM_ImportaArticulosUsuario)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

// The user's article import as the window runs it, off the interface thread: "hueco_ms" is the
// longest the window went without answering.
void BM_ImportaArticulosEnFondo(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    double hueco = 0;
    for (auto _ : s) {
        long n = -1;
        hueco = medida::hueco_interfaz_ms([&](Avance& a) {
            OpcionesImportacion op;
            op.conserva_dependientes = true;
            op.progreso = progreso_porcentaje(a);
            n = importa_tabla(ruta("02.MDB"), ruta("01.MDB"), QStringLiteral("Articulos"), op);
        });
        if (n < 0) s.SkipWithError("import failed");
    }
    s.counters["hueco_ms"] = hueco;
    s.counters["objetivo_hueco_ms"] = 100;
}
BENCHMARK(BM_ImportaArticulosEnFondo)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DocumentosPorRango(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    // Across the repetitions of the process: each takes the next range not yet imported.
    static int rango = 0;
    for (auto _ : s) {
        if (rango >= RangosDocumentos) return s.SkipWithError("no range left to import: more runs than the source's ranges");
        const int n = documentos_rango();
        PeticionDocumentos p;
        p.origen = ruta("02.MDB");
        p.tipo = QStringLiteral("Pedidos de Clientes");
        p.desde = QString::number(rango * n + 1);
        p.hasta = QString::number((rango + 1) * n);
        ++rango;
        if (importa_documentos(p) != n) return s.SkipWithError("range import failed");
    }
}
BENCHMARK(BM_DocumentosPorRango)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HojaClientes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    PeticionExterna p;
    p.fichero = QStringLiteral("hoja.xlsx");
    p.hoja = QStringLiteral("Clientes");
    p.tabla = QStringLiteral("Clientes");
    const char* campos[] = {"Codigo", "Razon Social", "Domicilio", "Codigo Postal", "Poblacion", "Provincia",
                            "Pais", "Telefono 1", "Telefono 2", "Fax", "E-Mail", "Persona Contacto", "NIF",
                            "Riesgo", "Descuento", "Campo Libre 1", "Campo Libre 2", "Campo Libre 3", "Web", "Aviso"};
    QStringList titulos;
    for (const char* c : campos) {
        titulos << QString::fromUtf8(c);
        p.asignacion.emplace_back(QString::fromUtf8(c), QString::fromUtf8(c));
    }
    p.filas.push_back(titulos);
    for (int i = 1; i <= 5000 * escala(); ++i) {
        QStringList f;
        for (const char* c : campos) {
            const QString n = QString::fromUtf8(c);
            f << (n == QLatin1String("Codigo") || n == QLatin1String("Codigo Postal") ? QString::number(i)
                  : n == QLatin1String("Riesgo") || n == QLatin1String("Descuento") ? QStringLiteral("1,5")
                                                                                   : n + QString::number(i));
        }
        p.filas.push_back(f);
    }
    for (auto _ : s) {
        s.PauseTiming();
        BaseDatos::abre(QStringLiteral("01.MDB"))->Execute(QStringLiteral("DELETE FROM Clientes"));
        s.ResumeTiming();
        if (importa_externos(p).importados != 5000 * escala()) s.SkipWithError("sheet run failed");
    }
}
BENCHMARK(BM_HojaClientes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LeeLibro(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const QByteArray f = QFile::encodeName(ruta("grande.xlsx"));
    lxw_workbook* libro = workbook_new(f.constData());
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Datos");
    for (int r = 0; r < 16000 * escala(); ++r)
        for (int c = 0; c < 10; ++c) {
            if (c % 2)
                worksheet_write_number(hoja, r, c, r * 1.25 + c, nullptr);
            else
                worksheet_write_string(hoja, r, c, QStringLiteral("texto %1-%2").arg(r).arg(c).toUtf8().constData(), nullptr);
        }
    workbook_close(libro);
    s.counters["MB"] = QFileInfo(ruta("grande.xlsx")).size() / 1048576.0;
    for (auto _ : s) benchmark::DoNotOptimize(lee_hoja(ruta("grande.xlsx"), QStringLiteral("Datos")).size());
}
BENCHMARK(BM_LeeLibro)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return medida::ejecuta_con_ventanas(argc, argv);
}
