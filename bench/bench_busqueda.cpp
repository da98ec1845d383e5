// The search dialog over a million articles: the first page of a "Contiene" search on the
// description, and of an "Empieza por" search on the indexed reference.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "ui/dialogs/search/ModeloRegistros.h"

#include "PrincipalQt.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

using namespace tarnex;

namespace {

constexpr int Articulos = 1000000;

BaseDatos& empresa() {
    static QTemporaryDir carpeta;
    static std::shared_ptr<BaseDatos> bd = [] {
        estado().CarpetaPrograma = carpeta.path();
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        auto b = BaseDatos::crea(estado().FicheroEmpresa);
        DefTabla art;
        art.Nombre = QStringLiteral("Articulos");
        art.Campos = {{"Referencia", TipoCampo::Texto, 25},
                      {"Descripcion", TipoCampo::Texto, 60},
                      {"PVP 1", TipoCampo::Doble, 0, 0},
                      {"Stock", TipoCampo::Doble, 0, 0},
                      {"Ubicacion", TipoCampo::Texto, 20}};
        art.Indices = {{"PrimaryKey", {"Referencia"}, true}, {"Descripcion", {"Descripcion"}}};
        b->crea_tabla(art);
        Transaccion t(*b);
        // The searched word in about 1 % of the descriptions.
        b->Execute(QStringLiteral(
                       "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < ") +
                   QString::number(Articulos) +
                   QStringLiteral(") INSERT INTO Articulos (Referencia, Descripcion, \"PVP 1\", "
                                  "Stock, Ubicacion) SELECT printf('ART%07d', x), "
                                  "CASE WHEN x % 100 = 7 THEN printf('Tornillo inoxidable %d', x) "
                                  "ELSE printf('Artículo número %d', x) END, x / 7.0, x % 50, "
                                  "'A' || (x % 30) FROM n"));
        t.confirma();
        estado().BaseDatosEmpresa = b;
        return b;
    }();
    return *bd;
}

busqueda::Estado estado_busqueda(const QString& campo, const QString& opcion,
                                 const QString& texto) {
    busqueda::Estado e;
    e.Tabla = QStringLiteral("Articulos");
    e.Campo1 = QStringLiteral("Referencia");
    e.Campo2 = QStringLiteral("Descripcion");
    e.campos = {e.Campo1, e.Campo2, QStringLiteral("PVP 1"), QStringLiteral("Stock"),
                QStringLiteral("Ubicacion")};
    e.campo_busqueda = campo;
    e.opcion_busqueda = opcion;
    e.texto_busqueda = texto;
    return e;
}

void primera_pagina(benchmark::State& state, const busqueda::Estado& e) {
    BaseDatos& bd = empresa();
    busqueda::ModeloRegistros modelo;
    for (auto _ : state) {
        modelo.carga(bd, busqueda::construye_consulta(bd, e), QApplication::font());
        benchmark::DoNotOptimize(modelo.rowCount());
    }
}

void BM_ContieneDescripcion(benchmark::State& state) {
    primera_pagina(state, estado_busqueda(QStringLiteral("Descripcion"),
                                          QStringLiteral("Contiene"), QStringLiteral("inox")));
}
BENCHMARK(BM_ContieneDescripcion)->Unit(benchmark::kMillisecond);

void BM_EmpiezaPorReferencia(benchmark::State& state) {
    primera_pagina(state, estado_busqueda(QStringLiteral("Referencia"),
                                          QStringLiteral("Empieza por"), QStringLiteral("art05")));
}
BENCHMARK(BM_EmpiezaPorReferencia)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
