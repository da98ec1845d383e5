// A bank file that a killed run left half-way is settled when the company is opened, through the
// program's own opening and whatever window opens it; one whose run still lives is left to it.

#include "ProgramaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/CerrojosEjecucion.h"
#include "users/SeleccionEmpresa.h"

#include <QDir>

#include <memory>

namespace tarnex::pruebas {
namespace {

class RestosApertura : public ProgramaPrueba {
protected:
    // A mark over `recibos` receipts recorded for `fichero`, held by the lock `cerrojo`.
    void marca(const QString& fichero, const QString& cerrojo, int recibos) {
        BaseDatos& bd = base_datos_empresa();
        const qint64 desde = bd.valor_consulta("SELECT COALESCE(MAX([ID]), 0) FROM [Recibos Remesados]").toLongLong();
        for (int i = 1; i <= recibos; ++i)
            bd.Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero]) VALUES (?, 10, "
                       "'SEPA', ?)",
                       {i, fichero});
        bd.Execute("INSERT INTO [Ficheros Banco Pendientes] ([Formato], [Fichero], [Temporal], [Cerrojo], [Huella], "
                   "[Desde], [Hasta]) VALUES ('SEPA', ?, ?, ?, 'x', ?, ?)",
                   {fichero, fichero + ".1.tmp", cerrojo, desde, desde + recibos});
    }
    qint64 cuenta(const char* sql) { return base_datos_empresa().valor_consulta(QString::fromLatin1(sql)).toLongLong(); }
};

TEST_F(RestosApertura, ChoosingTheCompanySettlesADeadRunsBankFileAndLeavesALiveOnesAlone) {
    QDir().mkpath(ruta("tmp"));
    // A delivery's run of this program, still going.
    auto vivo = std::make_unique<EjecucionRegistrada>(ruta("tmp/banco-"));
    marca(ruta("muerto.xml"), ruta("tmp/banco-muerto.lock"), 2);
    marca(ruta("vivo.xml"), vivo->cerrojo(), 3);
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa.clear();

    // As «Selección de empresa» opens it, and the main window's start through it.
    ASSERT_TRUE(abre_empresa_elegida({"01", "Empresa", "2024", "01.MDB"}, "Selección de empresa"));
    const QString dicho = msg.textos_mostrados().join("\n");
    EXPECT_TRUE(dicho.contains("El programa se cerró mientras generaba ficheros del banco")) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("no llegó a escribirse: sus 2 recibos ya no constan")) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains("vivo.xml")) << dicho.toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos Remesados]"), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]"), 1);

    // Once its run has ended, the next opening settles the other one.
    vivo.reset();
    msg.limpia();
    ASSERT_TRUE(abre_empresa_elegida({"01", "Empresa", "2024", "01.MDB"}, "Selección de empresa"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos Remesados]"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]"), 0);
}

}  // namespace
}  // namespace tarnex::pruebas
