#pragma once

// Company files crafted by another SQLite tool to harm whoever reads them, and a watchdog for
// the tests that read them: a read that never returns stops the test program with its name
// instead of leaving it hanging.
//
//   pruebas::copia_plantilla(ruta("02.MDB"));
//   pruebas::manipula_datos_empresa(ruta("02.MDB"), Manipulacion::VistaSinFin);
//   { pruebas::Vigia v("the company list"); cabecera_empresa_fichero("02.MDB"); }

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnex::pruebas {

enum class Manipulacion {
    VistaSinFin,    // [Datos Empresa] a view over an endless recursion that yields no row
    VistaConFilas,  // [Datos Empresa] a view that yields the company's record
    Disparador,     // the table kept, with a trigger on it that empties [Clientes] on a change
};

struct CasoManipulado {
    const char* nombre;
    Manipulacion manipulacion;
};
// Every case above, named for the test's messages.
const std::vector<CasoManipulado>& casos_manipulados();

// Changes an existing company file (a copy of the template) as `m` says, on [Datos Empresa] or
// on another of its tables.
void manipula_datos_empresa(const QString& fichero, Manipulacion m);
void manipula_tabla_empresa(const QString& fichero, const QString& tabla, Manipulacion m);

// Ends the test program, naming `que`, when it still lives after `segundos`.
class Vigia {
public:
    explicit Vigia(QString que, int segundos = 30);
    ~Vigia();
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
};

}  // namespace tarnex::pruebas
