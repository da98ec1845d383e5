// An invoice issued under VERI*FACTU made PDF with its tax QR, by the print selection's engine on
// the default invoice format of a new company, against the same invoice without the address
// (no block drawn); the block's share is set beside a bare yardstick: the code encoded by libzint,
// drawn and captioned on a one-page QPdfWriter file, in alternating rounds.

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/widgets/ClsQrCode.h"
#include "documents/totales/TotalesNombrados.h"
#include "fiscal/verifactu/QrVerifactu.h"
#include "printing/FormatosPredeterminados.h"
#include "printing/pdf/DocumentoPdf.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"

#include "PrincipalQt.h"
#include "comun/EmpresaMedida.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <benchmark/benchmark.h>

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Two invoices with the same lines: only the first is stored with the address of a code. The
// series numbers come from subtracting 2600000, which gives 1 and 2.
constexpr qint32 ConQr = 2600001, SinQr = 2600002;
// Filled by `prepara` and read by `qr_desnudo`, so the bare drawing encodes the very address
// stored in the invoice.
QString url;

// Runs its work once, however often the benchmark function is called. `hecho` is 0 before the
// first try, -1 from its start until it succeeds, and 1 when the company is ready, so a failed try
// is not repeated and later calls return false at once.
bool prepara() {
    static int hecho = 0;
    if (hecho) return hecho > 0;
    hecho = -1;
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = carpeta().path();
    fija_carpeta_configuracion(QDir(carpeta().path()).filePath(QStringLiteral("cnf")));
    registra_esquema();
    formatos::registra_formatos_documentos_predeterminados();
    escribe_plantillas_si_faltan();
    const QString modelo = QDir(carpeta().path()).filePath(QStringLiteral("MODELO.MDB"));
    // The copy needs the template written just above, and QFile::copy never overwrites: a missing
    // model or an existing 01.MDB both end in false.
    if (!QFile::copy(modelo, QDir(carpeta().path()).filePath(QStringLiteral("01.MDB")))) return false;
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    auto bd = BaseDatos::abre(e.FicheroEmpresa);
    e.BaseDatosEmpresa = bd;
    servicio_total_documento.instala(&total_documento_por_clausula);
    servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
    url = url_qr_verifactu(QStringLiteral("B12345674"), QStringLiteral("F26/1"), QStringLiteral("15-06-2026"),
                           QStringLiteral("151.25"), false);
    Transaccion tr(*bd);
    for (qint32 n : {ConQr, SinQr}) {
        // A null QVariant stores NULL as the address of the second invoice.
        bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], [Moneda], "
                                   "[SerieE], [NumeroE], [Emitida], [QrVerifactu]) VALUES (?, '2026-06-15', 2, "
                                   "'F26', ?, 1, ?)"),
                    {n, n - 2600000, n == ConQr ? QVariant(url) : QVariant()});
        // The quantity is the line's number, so each invoice has 55 units at 9.95, 547.25 before
        // tax.
        for (int l = 1; l <= 10; ++l)
            bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [Articulo], "
                                       "[Descripcion], [Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, ?, ?, 9.95, 21)"),
                        {n, l, QStringLiteral("A%1").arg(l), QStringLiteral("Artículo %1").arg(l), l});
    }
    tr.confirma();
    hecho = 1;
    return true;
}

// The bare yardstick: what drawing the block costs at least.
void qr_desnudo(const QString& ruta) {
    QPdfWriter w(ruta);
    // The resolution is set before the painter opens the page, as the coordinates below are
    // computed for it.
    w.setResolution(1200);
    // Declared after the writer, so it is destroyed first and finishes the page while the writer
    // still exists.
    QPainter p(&w);
    // Kept lossless, as the program keeps a code a reader must decode.
    p.setRenderHint(QPainter::LosslessImageRendering);
    // Encoded on every call, so the yardstick's time includes making the code as well as drawing
    // it.
    const QImage img = imagen_qr(url, QStringLiteral("M"), 4, 4);
    // Dots per millimetre, about 47.24: the 38 mm side of the code takes some 1,795 dots. It spans
    // from 9 to 47 mm down the page, leaving the lower caption's baseline at 51 mm clear of it.
    const double mm = 1200 / 25.4;
    p.setFont(QFont(QStringLiteral("Arial"), 9));
    p.drawText(QPointF(10 * mm, 8 * mm), QStringLiteral("QR tributario:"));
    p.drawImage(QRectF(10 * mm, 9 * mm, 38 * mm, 38 * mm), img);
    p.drawText(QPointF(10 * mm, 51 * mm), QStringLiteral("VERI*FACTU"));
}

double ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Each iteration writes the three PDFs in turn, so a slow spell of the machine falls on all of
// them. The framework's own time is the sum of the three; the counters separate them.
void FacturaConQrPdf(benchmark::State& st) {
    if (!prepara()) {
        st.SkipWithError("no template company");
        return;
    }
    const QString dir = carpeta().path();
    double con = 0, sin = 0, desnudo = 0;
    int rondas = 0;
    for (auto _ : st) {
        con += ms([&] { impresion::escribe_documentos_pdf(5, {{QString::number(ConQr), true}}, dir + "/con.pdf"); });
        sin += ms([&] { impresion::escribe_documentos_pdf(5, {{QString::number(SinQr), true}}, dir + "/sin.pdf"); });
        desnudo += ms([&] { qr_desnudo(dir + "/desnudo.pdf"); });
        ++rondas;
    }
    st.counters["con_qr_ms"] = con / rondas;
    st.counters["sin_qr_ms"] = sin / rondas;
    st.counters["desnudo_ms"] = desnudo / rondas;
    // The time the block adds, over the bare drawing. With sums of 30, 24 and 4 ms it gives (30 -
    // 24) / 4 = 1.5, while `razon_factura` gives 30 / 24 = 1.25. Sums serve as well as means here,
    // since all three have the same rounds.
    st.counters["razon"] = desnudo > 0 ? (con - sin) / desnudo : 0;
    st.counters["razon_factura"] = sin > 0 ? con / sin : 0;
}
// The framework may call the function several times to find how many iterations fill two seconds;
// the sums start from zero each time, while the company is reused.
BENCHMARK(FacturaConQrPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
