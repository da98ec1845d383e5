// The field table of the document kinds, built on its first use: that use may come from a
// background run (an invoice duplication) and a document window at the same moment.

#include "core/base/CatalogoDocumentos.h"
#include "documents/modelo/CamposDocumento.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tarnex::pruebas {
namespace {

// A kind's table as text: control and column of each field, in order.
QStringList texto_tabla(const ClaseDocumento& c) {
    QStringList r;
    for (const CampoTabla& f : campos_documento(c)) r << f.control + '=' + f.columna;
    return r;
}

// Each test runs in a process of its own: this first use is the program's first.
TEST(CamposDocumento, ThreadsMeetingOnTheFirstUseAllReadEveryKindsWholeTable) {
    const std::vector<ClaseDocumento>& clases = catalogo_documentos();
    constexpr int Hilos = 16;
    std::atomic<int> listos{0};
    std::vector<std::vector<QStringList>> vistos(Hilos);
    std::vector<std::thread> hilos;
    for (int h = 0; h < Hilos; ++h)
        hilos.emplace_back([&, h] {
            ++listos;
            while (listos.load() < Hilos) std::this_thread::yield();
            // Each from a kind of its own, so that the first uses of different kinds overlap.
            for (std::size_t k = 0; k < clases.size(); ++k)
                vistos[h].push_back(texto_tabla(clases[(k + std::size_t(h)) % clases.size()]));
        });
    for (std::thread& t : hilos) t.join();
    for (int h = 0; h < Hilos; ++h)
        for (std::size_t k = 0; k < clases.size(); ++k) {
            const ClaseDocumento& c = clases[(k + std::size_t(h)) % clases.size()];
            EXPECT_EQ(vistos[h][k], texto_tabla(c)) << h << " " << c.nombre.toStdString();
            EXPECT_FALSE(vistos[h][k].isEmpty()) << c.nombre.toStdString();
        }
}

}  // namespace
}  // namespace tarnex::pruebas
