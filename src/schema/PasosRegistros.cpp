/*
 * Brings two tables of a company file up to date, each where it exists. The stored lines get their
 * header key and an index on it; the client receipts get a seal column, which a second step then
 * fills row by row.
 */
#include "schema/PasosRegistros.h"

#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void registros_emitidos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString lineas = QStringLiteral("Historico_Lineas");
    if (bd.existe_tabla(lineas)) {
        agrega_si_falta(bd, lineas, largo("IdCabecera"));
        bool con_indice = false;
        // An index counts when IdCabecera is its first field, whatever the index is called: one on
        // (IdCabecera, Linea) prevents HLI_CAB, one on (Linea, IdCabecera) does not.
        for (const DefIndice& i : bd.definicion_tabla(lineas).Indices)
            if (i.Campos.value(0).compare(QLatin1String("IdCabecera"), Qt::CaseInsensitive) == 0) con_indice = true;
        if (!con_indice) bd.crea_indice(lineas, DefIndice(QStringLiteral("HLI_CAB"), {QStringLiteral("IdCabecera")}));
    }
    const QString recibos = QStringLiteral("Recibos de Clientes");
    if (bd.existe_tabla(recibos)) {
        agrega_si_falta(bd, recibos, texto("hash", 250));
        agrega_si_falta(bd, recibos, contador("idLin"));
    }
}

// Receipts stored before the program sealed them get their seal once; a seal already there,
// whether it holds or not, is left as found.
void sella_recibos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString recibos = QStringLiteral("Recibos de Clientes");
    // The column comes from registros_emitidos; without it there is nowhere to keep a seal, so the
    // step ends with nothing done.
    if (!bd.existe_tabla(recibos) || bd.definicion_tabla(recibos).posicion_campo(QStringLiteral("hash")) < 0) return;
    // Null and empty text both count as unsealed, so a repeated run takes up just the rows that
    // still lack a seal.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Recibos de Clientes] WHERE COALESCE([hash], '') = ''"),
                               TipoRecordset::Dinamico);
    for (; !rs->Eof(); rs->MoveNext())
        bd.Execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [hash] = ? WHERE rowid = ?"),
                   {sello_fila(*rs), rs->Bookmark()});
}

}  // namespace

void registra_pasos_registros() {
    registra_paso({.numero = 54, .nombre = QStringLiteral("comprueba_RegistrosEmitidos"),
                   .clave = QStringLiteral("RegistrosEmitidos"), .trabajo = registros_emitidos});
    registra_paso({.numero = 129, .nombre = QStringLiteral("sella_Recibos"),
                   .clave = QStringLiteral("SellosRecibos"), .trabajo = sella_recibos});
}

}  // namespace tarnex
