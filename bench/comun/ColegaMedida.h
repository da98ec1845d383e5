#pragma once

// A colleague at another workstation beside a long run: this benchmark program run again as a
// process of its own, saving a delivery note every 20 ms into the company file, each in its own
// write transaction that waits the data layer's usual 5 s for the file; and the messages of the
// run answered as its user would.

#include "core/base/Mensajes.h"

#include <QString>
#include <functional>
#include <optional>

namespace tarnex::medida {

// The environment variable that makes the benchmark program the colleague of the file it names.
inline constexpr const char* VariableColega = "TARNEX_COLEGA_MEDIDA";

// The colleague's work (the program's main when `VariableColega` names `fichero`): saves until a
// file "basta-colega" appears beside `fichero`, then prints its figures on one line.
int colega_guarda(const QString& fichero);

// The colleague's figures beside one run of `trabajo` (false: the run failed).
struct JuntoAColega {
    bool hecho = false;
    double espera = 0;     // its longest save, from its write's start to its commit, in ms
    double guardados = 0;  // its saves during the run
    double rechazos = 0;   // its refused saves
    double segundos = 0;   // the run
};
JuntoAColega junto_a_colega(const QString& fichero, const std::function<bool()>& trabajo);

// The main of a benchmark program that runs beside a colleague: the colleague's work when started
// as one; otherwise the program's registration, the template company written as "01.MDB" (closed,
// for the benchmarks to open) and every benchmark run.
int ejecuta_junto_a_colega(int argc, char** argv);

// Messages answered as the user would: yes to a question, the rest accepted; nothing typed.
class RespuestasMedida : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono, const QString&) override {
        ultimo = texto;
        return botones == Botones::SiNo || botones == Botones::SiNoCancelar ? Respuesta::Si : Respuesta::Aceptar;
    }
    std::optional<QString> pide_texto(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> pide_fichero_guardar(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
    QString ultimo;
};

}  // namespace tarnex::medida
