#include "schema/PasosColaTbai.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

DefCampo contador(const QString& nombre) {
    DefCampo c(nombre, TipoCampo::Largo);
    c.AutoIncremento = true;
    return c;
}

void cola_tbai(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    crea_si_falta(bd, tabla("ColaTbai",
                            {contador("ID"), texto("TipoDocumento", 50), largo("Numero"),
                             texto("Operacion", 20), texto("Fichero", 255), memo("Mensaje"),
                             fecha("Fecha"), texto("Estado", 20), largo("Intentos"), largo("Lote"),
                             memo("Respuesta")},
                            {DefIndice("CTB_ID", {"ID"}, true, true),
                             DefIndice("CTB_DOC", {"TipoDocumento", "Numero"})}));
    if (bd.existe_tabla(QStringLiteral("Historico_tbai")))
        agrega_cada_si_falta(bd, QStringLiteral("Historico_tbai"),
                             {texto("TipoDocumento", 50), texto("Operacion", 20), fecha("Fecha"),
                              texto("Estado", 20)});
    for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Facturas Rectificativas de Venta",
                          "Cabecera Tickets de Venta"})
        if (bd.existe_tabla(QString::fromLatin1(t)))
            agrega_cada_si_falta(bd, QString::fromLatin1(t),
                                 {texto("EstadoTbai", 20), texto("CodigosTbai", 250)});
    crea_si_falta(bd, tabla("LotesLroe",
                            {contador("ID"), fecha("Fecha"), texto("Modelo", 3), si_no("Tickets"),
                             texto("Carpeta", 255), texto("Estado", 30),
                             texto("Identificativo", 100), memo("Respuesta")},
                            {DefIndice("LLR_ID", {"ID"}, true, true)}));
}

}  // namespace

void registra_pasos_cola_tbai() {
    PasoEsquema p;
    p.numero = 50;
    p.nombre = QStringLiteral("comprueba_ColaTbai");
    p.clave = QStringLiteral("ColaTbai");
    p.politica = PoliticaError::Mensaje;
    p.trabajo = cola_tbai;
    registra_paso(std::move(p));
}

}  // namespace tarnex
