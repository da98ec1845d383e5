// The warehouse import of a large file, and a real bulk modification of every article against a
// bare table-recordset edit of the same field in one transaction. Then a bulk change of every
// article's description, every text of the articles filled, search index included, against the
// same updates written bare, and the first search after it.

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"

#include "admin/modificar/ModificacionMasiva.h"
#include "core/base/Avance.h"
#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/Recordset.h"
#include "exchange/almacen/ImportacionAlmacen.h"
#include "ui/dialogs/search/ConsultaBusqueda.h"
#include "ui/dialogs/search/ModeloRegistros.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tarnex;

namespace {

const int Articulos = medida::a_escala(100000, 2000);

BaseDatos& empresa() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = medida::abre_empresa_plantilla();
        if (!b) return b;
        Transaccion tr(*b);
        for (int i = 1; i <= Articulos; ++i)
            b->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock, [PVP 1]) VALUES (?, ?, 0, 10)"),
                       {QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Artículo %1").arg(i)});
        tr.confirma();
        return b;
    }();
    return *bd;
}

// 100,000 lines: a header, then goods-entry rows and inventory rows over the articles.
QByteArray fichero_almacen() {
    QByteArray f = "13;Fac;1;A-1\r\n";
    for (int i = 1; i < Articulos; ++i) {
        const QByteArray ref = QStringLiteral("A%1").arg((i % Articulos) + 1, 6, 10, QLatin1Char('0')).toLatin1();
        f += (i % 2 ? "23" + ref + ";2;1.50\r\n" : "21" + ref + ";1\r\n");
    }
    return f;
}

void BM_ImportacionAlmacen(benchmark::State& state) {
    BaseDatos& bd = empresa();
    const QByteArray f = fichero_almacen();
    for (auto _ : state) importa_almacen(bd, f, {});
    state.counters["lineas/s"] = benchmark::Counter(double(Articulos) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportacionAlmacen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ModificacionReal(benchmark::State& state) {
    BaseDatos& bd = empresa();
    ReglasModificar r;
    r.opcion = OpcionCambio::AumentaFijo;
    r.valor = QStringLiteral("1");
    for (auto _ : state) {
        const ResultadoModificacion res = ejecuta_modificacion(bd, QStringLiteral("Articulos"), QStringLiteral("PVP 1"), {}, r, false);
        if (res.modificados != Articulos) state.SkipWithError("not every article was changed");
    }
}
BENCHMARK(BM_ModificacionReal)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same run as the window makes it, on its worker with a connection of its own: "hueco_ms" is
// the longest the window went without answering.
void BM_ModificacionEnFondo(benchmark::State& state) {
    const QString fichero = empresa().Name();
    ReglasModificar r;
    r.opcion = OpcionCambio::AumentaFijo;
    r.valor = QStringLiteral("1");
    double hueco = 0;
    for (auto _ : state) {
        int modificados = 0;
        hueco = medida::hueco_interfaz_ms([&](Avance& a) {
            auto bd = BaseDatos::abre(fichero);
            modificados = ejecuta_modificacion(*bd, QStringLiteral("Articulos"), QStringLiteral("PVP 1"), {}, r, false, &a)
                              .modificados;
        });
        if (modificados != Articulos) state.SkipWithError("not every article was changed");
    }
    state.counters["hueco_ms"] = hueco;
    state.counters["objetivo_hueco_ms"] = 100;
}
BENCHMARK(BM_ModificacionEnFondo)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same field edited through a bare table recordset, in one transaction.
void BM_EdicionTablaPvp(benchmark::State& state) {
    BaseDatos& bd = empresa();
    for (auto _ : state) {
        Transaccion tr(bd);
        auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla);
        for (; !rs->Eof(); rs->MoveNext()) {
            rs->Edit();
            rs->fija(QStringLiteral("PVP 1"), rs->valor(QStringLiteral("PVP 1")).toDouble() + 1);
            rs->Update();
        }
        rs.reset();
        tr.confirma();
    }
}
BENCHMARK(BM_EdicionTablaPvp)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every text of the search index filled in every article (the notes with a sentence), and the
// index brought up to date: the company of a firm that describes its articles.
void llena_textos(BaseDatos& bd) {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    const QStringList columnas = columnas_indice_busqueda(bd, QStringLiteral("Articulos"));
    QStringList asigna;
    for (const DefCampo& c : bd.definicion_tabla(QStringLiteral("Articulos")).Campos) {
        if (!columnas.contains(c.Nombre) || c.Nombre == QLatin1String("Referencia") ||
            c.Nombre == QLatin1String("Descripcion"))
            continue;
        if (c.Tipo == TipoCampo::Memo)
            asigna << QStringLiteral("%1 = 'Nota del artículo ' || rowid || ': se sirve en cajas de doce unidades'")
                          .arg(cita_identificador(c.Nombre));
        else
            asigna << QStringLiteral("%1 = substr('%2 ' || rowid, 1, %3)")
                          .arg(cita_identificador(c.Nombre), QString(c.Nombre).replace('\'', QString()))
                          .arg(c.Tamano);
    }
    Transaccion tr(bd);
    bd.Execute(QStringLiteral("UPDATE Articulos SET ") + asigna.join(','));
    tr.confirma();
    pon_al_dia_indice_busqueda(bd, QStringLiteral("Articulos"));
}

// Each round: the program's bulk change of every article's description (its key and a word of
// the round, "Función" with "+"), as the window runs it, with its bar, until it ends (its own
// catch-up of the search index included); then the yardstick on its own connection to the same
// file, with the file's triggers, in one transaction: each article's key read in key order and
// its new description written by one prepared UPDATE a row; the order of the two turns each
// round. The yardstick's noted rows are brought into the index before the next half, timed
// apart (`indice_s`), so that each half starts with none noted. `razon` is the change over the
// yardstick's writes and that catch-up (`desnuda_s` + `indice_s`), `razon_escritura` over the
// writes alone, `primera_busqueda_ms` the first "Contiene" search after the change (the search
// dialog's first page, one article's new text), `pendientes` the rows the change left for the
// index.
void BM_ModificacionTextos(benchmark::State& state) {
    BaseDatos& bd = empresa();
    llena_textos(bd);
    medida::Desnuda desnuda(bd.Name());
    sqlite3_stmt* lee = desnuda.prepara(QStringLiteral("SELECT rowid, Referencia FROM Articulos ORDER BY Referencia"));
    sqlite3_stmt* escribe = desnuda.prepara(QStringLiteral("UPDATE Articulos SET Descripcion = ?1 WHERE rowid = ?2"));
    std::vector<double> programa, yardstick, indice, razones, busqueda;
    double pendientes = 0;
    int ronda = 0;
    const auto cambia = [&](const QString& palabra) {
        ReglasModificar r;
        r.opcion = OpcionCambio::Funcion;
        r.campo_funcion = QStringLiteral("Referencia");
        r.operador = QStringLiteral("+");
        r.valor = u' ' + palabra;
        Avance avance;
        QElapsedTimer reloj;
        reloj.start();
        const ResultadoModificacion res =
            ejecuta_modificacion(bd, QStringLiteral("Articulos"), QStringLiteral("Descripcion"), {}, r, false, &avance);
        programa.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
        if (res.modificados != Articulos) state.SkipWithError("not every article was changed");
        pendientes = bd.valor_consulta(QStringLiteral("SELECT count(*) FROM \"Articulos.busqueda_pendientes\"")).toDouble();
    };
    const auto a_mano = [&](const QString& palabra) {
        const QByteArray cola = (u' ' + palabra).toUtf8();
        QElapsedTimer reloj;
        reloj.start();
        desnuda.ejecuta("BEGIN IMMEDIATE");
        QByteArray texto;
        while (sqlite3_step(lee) == SQLITE_ROW) {
            texto = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(lee, 1)), sqlite3_column_bytes(lee, 1)) + cola;
            sqlite3_bind_text(escribe, 1, texto.constData(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(escribe, 2, sqlite3_column_int64(lee, 0));
            desnuda.paso(escribe);
        }
        sqlite3_reset(lee);
        desnuda.ejecuta("COMMIT");
        yardstick.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
        // The rows it noted, into the index as the program's run puts its own.
        reloj.restart();
        pon_al_dia_indice_busqueda(bd, QStringLiteral("Articulos"));
        indice.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
    };
    // The first search after the change, through the search dialog's own query and list.
    // The article in the middle of the key's order, whose new description the search must find.
    const QString medio = QStringLiteral("A%1").arg(Articulos / 2, 6, 10, QLatin1Char('0'));
    const auto busca = [&](const QString& texto) {
        busqueda::Estado e;
        e.Tabla = QStringLiteral("Articulos");
        e.Campo1 = QStringLiteral("Referencia");
        e.Campo2 = QStringLiteral("Descripcion");
        e.campos = {QStringLiteral("Referencia"), QStringLiteral("Descripcion")};
        e.campo_busqueda = QStringLiteral("Descripcion");
        e.opcion_busqueda = QStringLiteral("Contiene");
        e.texto_busqueda = texto;
        busqueda::ModeloRegistros modelo;
        modelo.carga(bd, busqueda::construye_consulta(bd, e), QApplication::font());
        QStringList claves;
        if (!(modelo.rowCount() == 1 && modelo.texto(0, 0) == busqueda::ModeloRegistros::Ninguno))
            for (int f = 0; f < modelo.rowCount(); ++f) claves << modelo.texto(f, 0);
        return claves;
    };
    for (auto _ : state) {
        ++ronda;
        const QString palabra = QStringLiteral("barniz%1").arg(ronda);
        if (ronda % 2) {
            cambia(palabra);
        } else {
            a_mano(QStringLiteral("lija%1").arg(ronda));
        }
        if (ronda % 2) {
            QElapsedTimer reloj;
            reloj.start();
            const QStringList hallados = busca(medio + QLatin1Char(' ') + palabra);
            busqueda.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
            if (hallados != QStringList{medio}) state.SkipWithError("the new text was not found");
            if (!busca(medio + QStringLiteral(" barniz%1").arg(ronda - 1)).isEmpty())
                state.SkipWithError("an old text was found");
            a_mano(QStringLiteral("lija%1").arg(ronda));
        } else {
            cambia(palabra);
            QElapsedTimer reloj;
            reloj.start();
            const QStringList hallados = busca(medio + QLatin1Char(' ') + palabra);
            busqueda.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
            if (hallados != QStringList{medio}) state.SkipWithError("the new text was not found");
            if (!busca(QStringLiteral("lija%1").arg(ronda)).isEmpty()) state.SkipWithError("an old text was found");
        }
        razones.push_back(programa.back() / (yardstick.back() + indice.back()));
    }
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["programa_s"] = mediana(programa);
    state.counters["desnuda_s"] = mediana(yardstick);
    state.counters["indice_s"] = mediana(indice);
    state.counters["razon"] = mediana(razones);
    state.counters["objetivo_razon"] = 2;
    state.counters["razon_escritura"] = mediana(programa) / mediana(yardstick);
    state.counters["primera_busqueda_ms"] = mediana(busqueda) * 1e3;
    state.counters["pendientes"] = pendientes;
    state.counters["objetivo_pendientes"] = 0;
}
BENCHMARK(BM_ModificacionTextos)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
    return medida::ejecuta_con_ventanas(argc, argv);
}
