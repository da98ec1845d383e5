// Invoicing every client's pending delivery notes: 10,000 notes of 3 lines for 1,000 clients,
// the all-clients walk driven to "Proceso terminado." without printing, one transaction per
// invoice. The run consumes the notes, so it is measured once.

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/ventas/frmFacturarAlbaranes.h"

#include <QComboBox>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Clientes = 1000;
constexpr int Albaranes = 10000;

// Answers No to every question and counts the end of the walk.
class MensajesMedida : public InterfazMensajes {
public:
    bool terminado = false;
    Respuesta mensaje(const QString& texto, Botones, Icono, const QString&) override {
        if (texto == QLatin1String("Proceso terminado.")) terminado = true;
        return Respuesta::No;
    }
    std::optional<QString> pide_texto(const QString&, const QString&, const QString&, bool) override { return {}; }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
};

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C72"});
        estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
                                   "[Dias Pago 2], [Porcentaje Pago 1], [Porcentaje Pago 2]) "
                                   "VALUES (2, '70-30', 2, 30, 60, 70, 30)"));
        for (int c = 1; c <= Clientes; ++c)
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Forma de Pago]) "
                                       "VALUES (?, ?, 2)"),
                        {c, QStringLiteral("Cliente %1").arg(c)});
        const double tasas[] = {21, 10, 4};
        for (int n = 1; n <= Albaranes; ++n) {
            const qint32 numero = 2600000 + n;
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Fecha], [Cliente], "
                                       "[Moneda], [Facturado]) VALUES (?, '2026-03-10', ?, 2, 0)"),
                        {numero, 1 + n % Clientes});
            for (int l = 1; l <= 3; ++l)
                bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], [Articulo], "
                                           "[Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, ?, ?, ?)"),
                            {numero, l, QStringLiteral("A%1").arg(l), l, 2.5 * l, tasas[l - 1]});
            SelloHashDocumento(QStringLiteral("Albaranes de Venta"), numero, true);
        }
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_FacturacionGeneral10000Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    MensajesMedida m;
    fija_interfaz_mensajes(&m);
    for (auto _ : s) {
        frmFacturarTodo w;
        w.carga();
        w.findChild<QComboBox*>(QStringLiteral("comOpcionesImpresion"))->setCurrentText(QStringLiteral("No"));
        w.iniciar();
        while (!m.terminado) w.facturar();
    }
    fija_interfaz_mensajes(nullptr);
    const qint64 facturas = base_datos_empresa().valor_consulta(
        QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")).toLongLong();
    if (facturas != Clientes) s.SkipWithError("not every client was invoiced");
}
BENCHMARK(BM_FacturacionGeneral10000Albaranes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
