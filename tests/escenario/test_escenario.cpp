// A business year of two firms, month by month, through every area in sequence, the whole company
// checked after every step. `--tamano grande` multiplies the documents by 20 (for profiling).

#include "Escenario.h"
#include "PruebaTbai.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarnex::escenario {
namespace {

Tamano tamano_pedido() {
    const QStringList a = QCoreApplication::arguments();
    const int i = a.indexOf(QStringLiteral("--tamano"));
    return i >= 0 && a.value(i + 1) == QLatin1String("grande") ? Tamano::grande() : Tamano{};
}

QString esquema_sepa() { return QStringLiteral(TARNEX_ESQUEMAS) + QStringLiteral("/pain.008.001.02.xsd"); }

void informa(const Informe& inf) {
    const TiempoPaso* lento = nullptr;
    for (const TiempoPaso& p : inf.pasos)
        if (!lento || p.segundos > lento->segundos) lento = &p;
    if (lento)
        std::printf("%d documentos; ficheros SEPA %d, CSB 19 %d, 19-14 %d; paso más lento: %s (%.2f s)\n", inf.documentos,
                    inf.ficheros_sepa, inf.ficheros_csb19, inf.ficheros_1914, qPrintable(lento->paso), lento->segundos);
}

TEST(Escenario, ValenciaFirmYearWithoutTicketBai) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Conductor c(dir.path() + QStringLiteral("/programa"));
    Escenario e(c, firma_valencia(), tamano_pedido(), 20260101u, {}, esquema_sepa());
    const Informe inf = e.ejecuta({});
    informa(inf);
    EXPECT_TRUE(inf.fallos.isEmpty()) << qPrintable(inf.fallos.join(QLatin1Char('\n')));
}

TEST(Escenario, GipuzkoaFirmYearWithTicketBai) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    pruebas::AgenciaPrueba agencia;
    agencia.modo(QStringLiteral("acepta"));
    Conductor c(dir.path() + QStringLiteral("/programa"));
    Escenario e(c, firma_gipuzkoa(), tamano_pedido(), 20260102u, [&] { return agencia.peticiones(); }, esquema_sepa());
    const Informe inf = e.ejecuta([&](Conductor& k) {
        k.activa_tbai(agencia.url(QStringLiteral("alta")), agencia.url(QStringLiteral("baja")),
                      pruebas::certificados().cliente_p12, pruebas::certificados().ca);
    });
    informa(inf);
    EXPECT_TRUE(inf.fallos.isEmpty()) << qPrintable(inf.fallos.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace tarnex::escenario
