/*
 * Lists the records of one table and makes a one-label job for each checked key. The table and
 * code have to be set before carga, which shows that single record when there is a code;
 * actualiza_lista later replaces the rows by those of the criteria.
 */
#include "printing/etiquetas/frmImprimirEtiquetas.h"

#include "core/text/Formato.h"

namespace tarnex::impresion {

frmImprimirEtiquetas::frmImprimirEtiquetas(QWidget* padre) : VentanaEtiquetas(padre) {
    setObjectName(QStringLiteral("frmImprimirEtiquetas"));
    resize(900, 480);
}

QString frmImprimirEtiquetas::formatea_codigo(const QString& codigo) {
    return formatea(QVariant(a_largo(codigo)), std::nullopt, 6);
}

void frmImprimirEtiquetas::carga() {
    modelo()->fija_columnas(seleccion::columnas_fichas(tabla_), {});
    ajusta_columnas({950, 2450});
    carga_comun();
    if (codigo_.isEmpty()) return;
    preselecciona(codigo_);
    seleccion::Criterios actual;
    actual.modo = seleccion::Modo::Actual;
    auto filas = seleccion::filas_fichas(tabla_, codigo_, actual);
    // The row takes the padded code in place of the one read, so "12" shows as 000012. If no
    // record was found the loop does nothing and the list is left empty.
    for (seleccion::Fila& f : filas) f.numero = formatea_codigo(codigo_);
    modelo()->fija_filas(std::move(filas));
    ajusta_columnas({950, 2450});
}

void frmImprimirEtiquetas::actualiza_lista() {
    const seleccion::Criterios c = criterios_lista();
    refresca(QStringLiteral("Actualizando lista de ") + tabla_,
             [&] { modelo()->fija_filas(seleccion::filas_fichas(tabla_, {}, c)); });
}

std::vector<VentanaEtiquetas::Trabajo> frmImprimirEtiquetas::trabajos() const {
    std::vector<Trabajo> t;
    for (const QString& clave : modelo()->marcadas()) t.push_back({clave, 1, {}, {}});
    return t;
}

}  // namespace tarnex::impresion
