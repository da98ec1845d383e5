// «Eliminar Empresa» of a company whose records its agency does not hold yet: the question names
// each of them (VERI*FACTU records not held by the AEAT, TicketBAI messages not accepted) and what
// to do first, and the company goes only when the user says so knowing it.

#include "PruebaVerifactu.h"
#include "core/base/EstadoPrograma.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "users/SeleccionEmpresa.h"

#include <QFile>

using namespace tarnex;
using namespace tarnex::pruebas;
using namespace tarnex::verifactu;

namespace {

class EliminaEmpresaVerifactu : public PruebaEmpresaVerifactu {};

}  // namespace

TEST_F(EliminaEmpresaVerifactu, DeletingACompanyWithRecordsTheAgencyDoesNotHoldNamesThemAndAsks) {
    registro("F26 - 1");
    ASSERT_EQ(envia_cola_verifactu(true).enviados, 1);
    ASSERT_EQ(aeat.veces("F26 - 1"), 1);
    registro("F26 - 2");
    const qint64 rechazado = registro("F26 - 3");
    bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Incorrecto' WHERE ID = ?", {rechazado});
    // Gone without an answer: the AEAT may hold it.
    const qint64 en_duda = registro("F26 - 4");
    bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Enviando' WHERE ID = ?", {en_duda});
    bd->Execute("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Estado, Intentos) VALUES ('Facturas de Venta', 7, "
                "'Alta', 'Pendiente', 0)");
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    // Another company is the open one.
    estado().FicheroEmpresa = "09.MDB";
    const FilaEmpresa fila{"01", "EMPRESA DE PRUEBAS SL", "2026", "01.MDB"};

    msg.responde(Respuesta::Si);   // «¿Está seguro…?»
    msg.responde(Respuesta::No);   // the records it holds
    EXPECT_FALSE(retira_empresa(fila, "Eliminar Empresa"));
    const QString pregunta = msg.ultimo().texto;
    EXPECT_TRUE(pregunta.contains("tiene 4 registros que Hacienda todavía no tiene")) << pregunta.toStdString();
    // Each state as it is: only the pending one would be sent, the refused one waits for its
    // correction, the one in doubt is asked of the AEAT first.
    for (const char* linea :
         {"VERI*FACTU: alta de F26 - 2 (pendiente: se enviará)",
          "VERI*FACTU: alta de F26 - 3 (rechazado por la AEAT: no se vuelve a enviar solo, espera a que lo corrija con "
          "«Corregir» en «Registros VERI*FACTU»)",
          "VERI*FACTU: alta de F26 - 4 (puede haberse enviado: se preguntará a la AEAT antes de volver a enviarlo)",
          "TicketBAI: alta de Facturas de Venta nº 00/00007 (pendiente)"})
        EXPECT_TRUE(pregunta.contains(QString::fromUtf8(linea))) << linea << "\n" << pregunta.toStdString();
    EXPECT_FALSE(pregunta.contains("F26 - 1")) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains("envíelos antes")) << pregunta.toStdString();
    EXPECT_TRUE(QFile::exists(ruta("01.MDB")));

    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    EXPECT_TRUE(retira_empresa(fila, "Eliminar Empresa"));
    EXPECT_TRUE(msg.ultimo().texto.contains("eliminada correctamente.\nSus 4 registros sin declarar quedan en el fichero "
                                            "retirado, sin enviar."))
        << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(QFile::exists(ruta("01.MDB")));
}
