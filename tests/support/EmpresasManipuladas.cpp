#include "EmpresasManipuladas.h"

#include "SqliteDirecta.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tarnex::pruebas {

const std::vector<CasoManipulado>& casos_manipulados() {
    static const std::vector<CasoManipulado> c = {{"view over an endless recursion", Manipulacion::VistaSinFin},
                                                  {"view yielding rows", Manipulacion::VistaConFilas},
                                                  {"trigger on the company record", Manipulacion::Disparador}};
    return c;
}

void manipula_datos_empresa(const QString& fichero, Manipulacion m) {
    SqliteDirecta s(fichero, true);
    switch (m) {
        case Manipulacion::VistaSinFin:
            s.ejecuta("ALTER TABLE [Datos Empresa] RENAME TO [Datos Reales]");
            s.ejecuta("CREATE VIEW [Datos Empresa] AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                      "SELECT i + 1 FROM n) SELECT d.* FROM n, [Datos Reales] AS d WHERE n.i = 0");
            break;
        case Manipulacion::VistaConFilas:
            s.ejecuta("ALTER TABLE [Datos Empresa] RENAME TO [Datos Reales]");
            s.ejecuta("CREATE VIEW [Datos Empresa] AS SELECT * FROM [Datos Reales]");
            break;
        case Manipulacion::Disparador:
            s.ejecuta("CREATE TRIGGER vacia AFTER UPDATE ON [Datos Empresa] BEGIN DELETE FROM [Clientes]; END");
            break;
    }
}

Vigia::Vigia(QString que, int segundos) {
    hilo_ = std::thread([this, que = std::move(que), segundos] {
        std::unique_lock<std::mutex> b(m_);
        if (cv_.wait_for(b, std::chrono::seconds(segundos), [this] { return fin_; })) return;
        std::fprintf(stderr, "Never returned: %s\n", qPrintable(que));
        std::fflush(stderr);
        std::_Exit(1);
    });
}

Vigia::~Vigia() {
    {
        std::lock_guard<std::mutex> b(m_);
        fin_ = true;
    }
    cv_.notify_all();
    hilo_.join();
}

}  // namespace tarnex::pruebas
