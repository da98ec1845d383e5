// The imports: a master table with its dependent rows from another company (the user's run
// against the plain copy engine), sales documents by range, a sheet run and a workbook read.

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
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace tarnex;

namespace {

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
    for (int i = 0; i < 100000; ++i) {
        const QString ref = QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
        o->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1]) VALUES (?, ?, ?)"),
                   {ref, QStringLiteral("Artículo %1").arg(i), i % 100 + 0.5});
        o->Execute(QStringLiteral("INSERT INTO [Precios Venta] (Articulo, Cliente, Precio) VALUES (?, 1, 2)"), {ref});
        for (int l = 1; l <= 2; ++l)
            o->Execute(QStringLiteral("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) "
                                      "VALUES (?, ?, ?)"),
                       {ref, l, ref + QString::number(l)});
    }
    for (int d = 1; d <= 10000; ++d) {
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

void importa_articulos(benchmark::State& s, bool del_usuario) {
    if (!prepara()) s.SkipWithError("no company");
    OpcionesImportacion op;
    op.conserva_dependientes = del_usuario;
    for (auto _ : s) {
        const long n = del_usuario ? importa_tabla(ruta("02.MDB"), ruta("01.MDB"), QStringLiteral("Articulos"), op)
                                   : (importa_tabla(ruta("02.MDB"), ruta("01.MDB"), QStringLiteral("Articulos")) ? 1 : -1);
        if (n < 0) s.SkipWithError("import failed");
    }
}

void BM_ImportaTablaCopia(benchmark::State& s) {
    importa_articulos(s, false);
}
BENCHMARK(BM_ImportaTablaCopia)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportaArticulosUsuario(benchmark::State& s) {
    importa_articulos(s, true);
}
BENCHMARK(BM_ImportaArticulosUsuario)->Unit(benchmark::kMillisecond)->Iterations(1);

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
}
BENCHMARK(BM_ImportaArticulosEnFondo)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DocumentosPorRango(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        s.PauseTiming();
        auto d = BaseDatos::abre(QStringLiteral("01.MDB"));
        d->Execute(QStringLiteral("DELETE FROM [Cabecera Pedidos de Clientes]"));
        d->Execute(QStringLiteral("DELETE FROM [Lineas Pedidos de Clientes]"));
        s.ResumeTiming();
        PeticionDocumentos p;
        p.origen = ruta("02.MDB");
        p.tipo = QStringLiteral("Pedidos de Clientes");
        p.desde = QStringLiteral("1");
        p.hasta = QStringLiteral("10000");
        if (importa_documentos(p) != 10000) s.SkipWithError("range import failed");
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
    for (int i = 1; i <= 50000; ++i) {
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
        if (importa_externos(p).importados != 50000) s.SkipWithError("sheet run failed");
    }
}
BENCHMARK(BM_HojaClientes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LeeLibro10MB(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const QByteArray f = QFile::encodeName(ruta("grande.xlsx"));
    lxw_workbook* libro = workbook_new(f.constData());
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Datos");
    for (int r = 0; r < 160000; ++r)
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
BENCHMARK(BM_LeeLibro10MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return medida::ejecuta_con_ventanas(argc, argv);
}
