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

void manipula_tabla_empresa(const QString& fichero, const QString& tabla, Manipulacion m) {
    SqliteDirecta s(fichero, true);
    const QString t = QLatin1Char('[') + tabla + QLatin1Char(']');
    const QString reales = QLatin1Char('[') + tabla + QStringLiteral(" Reales]");
    switch (m) {
        case Manipulacion::VistaSinFin:
            s.ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t, reales));
            s.ejecuta(QStringLiteral("CREATE VIEW %1 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                     "SELECT i + 1 FROM n) SELECT d.* FROM n, %2 AS d WHERE n.i = 0")
                          .arg(t, reales));
            break;
        case Manipulacion::VistaConFilas:
            s.ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t, reales));
            s.ejecuta(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(t, reales));
            break;
        case Manipulacion::Disparador:
            s.ejecuta(QStringLiteral("CREATE TRIGGER vacia AFTER UPDATE ON %1 BEGIN DELETE FROM [Clientes]; END").arg(t));
            break;
    }
}

void manipula_datos_empresa(const QString& fichero, Manipulacion m) {
    manipula_tabla_empresa(fichero, QStringLiteral("Datos Empresa"), m);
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
