// A new company made from the open one for the next year: the receipts it keeps are renumbered
// and still read as the program's own, what each bank file carried follows them, and a company
// that keeps nothing brings no history of bank files with it. While a bank file of the open
// company is on its way, no new company is made of it.

#include "PruebaRemesasCliente.h"
#include "SqliteDirecta.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/AperturaEmpresa.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/RemesaSepa.h"
#include "treasury/sepa/SepaHistoricoEmision.h"
#include "users/GuardaEmpresa.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

class EmpresaNuevaRemesas : public PruebaRemesasCliente {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        remesadora_del_dia();
    }

    // The file made and the builder closed, as a user closes it before going on.
    void procesa_y_cierra(qint32 numero, const QString& nombre, std::initializer_list<Respuesta> respuestas) {
        procesa_remesa(numero, nombre, respuestas);
        emision.reset();
    }
    bool preguntado(const QString& trozo) const {
        return std::any_of(msg.registro().begin(), msg.registro().end(),
                           [&](const auto& r) { return r.texto.contains(trozo); });
    }
    qint64 cuenta(const QString& tabla) {
        return base_datos_empresa().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)).toLongLong();
    }

};

TEST_F(EmpresaNuevaRemesas, LosRecibosQueConservaSonDelProgramaYLoQueLlevoCadaFicheroLosSigue) {
    recibo(1, 60.5);
    recibo(2, 40);
    recibo(3, 25);
    recibo(4, 10);
    // A file takes 1 and 3 to the bank; 1 is then collected, 2 never went, 4 is changed outside.
    const qint32 enero = remesa({1, 3});
    procesa_y_cierra(enero, "enero.xml", {Respuesta::Aceptar, Respuesta::No});
    ASSERT_EQ(lleva_sin_validar("enero.xml"), QStringList({"1", "3"})) << dicho().toStdString();
    cambia_estado_recibos({1}, QStringLiteral("Pagado"));
    SqliteDirecta(ruta("01.MDB"), true).ejecuta("UPDATE [Recibos de Clientes] SET Importe = 11 WHERE Numero = 4");

    // A bank file left on its way by a dead run of the old company settles there, never in the copy.
    base_datos_empresa().Execute(QStringLiteral(
        "INSERT INTO [Ficheros Banco Pendientes] ([Formato], [Fichero], [Temporal], [Cerrojo], [Huella], [Desde], "
        "[Hasta]) VALUES ('SEPA', 'x.xml', 'x.xml.1.tmp', 'banco-1.lock', '', 0, 1)"));
    empresa_nueva(true);
    EXPECT_EQ(cuenta(QStringLiteral("Ficheros Banco Pendientes")), 0);

    // Renumbered 2, 3, 4 -> 1, 2, 3: the program's own still, the one changed outside still not.
    const std::vector<ReciboAlterado> alterados = recibos_alterados(base_datos_empresa());
    ASSERT_EQ(alterados.size(), 1u);
    EXPECT_EQ(alterados.front().numero, 3);
    EXPECT_EQ(alterados.front().comprobacion, "Modificada");
    EXPECT_DOUBLE_EQ(fila(Recibos, "Numero", 2).value("Importe").toDouble(), 25);
    // The stored remittance holds what is left of it, under the new number.
    const std::optional<Remesa> guardada = lee_remesa(enero);
    ASSERT_TRUE(guardada);
    ASSERT_EQ(guardada->lineas.size(), 1);
    EXPECT_EQ(guardada->lineas.front().recibo, "2");

    // The first remittance of the new company: nothing refused as changed; the receipt that the
    // January file carried is named with it, the one that never went is not.
    procesa_y_cierra(remesa({1, 2}), "febrero.xml", {Respuesta::Si, Respuesta::Aceptar, Respuesta::No});
    EXPECT_FALSE(preguntado("modificado fuera del programa")) << dicho().toStdString();
    ASSERT_FALSE(msg.registro().empty());
    const QString pregunta = msg.registro().front().texto;
    EXPECT_TRUE(pregunta.contains("- Recibo 2 (25,00): fichero SEPA «enero.xml»")) << pregunta.toStdString();
    EXPECT_FALSE(pregunta.contains("Recibo 1")) << pregunta.toStdString();
    EXPECT_EQ(lleva_sin_validar("febrero.xml"), QStringList({"1"})) << dicho().toStdString();
}

TEST_F(EmpresaNuevaRemesas, UnaEmpresaQueNoConservaNadaNoTraeLoQueLlevaronLosFicheros) {
    recibo(1, 60.5);
    recibo(2, 40);
    procesa_y_cierra(remesa({1, 2}), "enero.xml", {Respuesta::Aceptar, Respuesta::No});
    ASSERT_EQ(lleva_sin_validar("enero.xml"), QStringList({"1", "2"})) << dicho().toStdString();

    empresa_nueva(false);
    for (const char* t : {"Recibos de Clientes", "Recibos Remesados", "Remesa_cabecera", "Remesa_linea"})
        EXPECT_EQ(cuenta(QString::fromLatin1(t)), 0) << t;

    // Its first receipt 1 never went to the bank.
    recibo(1, 70);
    procesa_y_cierra(remesa({1}), "febrero.xml", {Respuesta::Aceptar, Respuesta::No});
    EXPECT_FALSE(preguntado("ya los llevó al banco")) << dicho().toStdString();
    EXPECT_EQ(lleva_sin_validar("febrero.xml"), QStringList({"1"})) << dicho().toStdString();
}

// On the same workstation (the disk's window is not modal), the new company made while a bank file
// of the open company is on its way is refused at every point of that file's way, and says why;
// made once the file has landed, it keeps the receipts recorded as carried by it.
TEST_F(EmpresaNuevaRemesas, MientrasUnFicheroVaDeCaminoLaEmpresaNuevaNoSeHaceYLoDice) {
    recibo(1, 60.5);
    recibo(2, 40);
    QStringList rechazada;
    pon_gancho_entrega([&](const QString& punto) {
        if (punto == QLatin1String("comienzo")) return;
        if (!crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {28, "2025"}}, true) &&
            msg.ultimo().texto.contains("Se está generando un fichero del banco de esta empresa"))
            rechazada << punto;
    });
    procesa_y_cierra(remesa({1, 2}), "enero.xml",
                     {Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar,
                      Respuesta::No});
    pon_gancho_entrega({});
    EXPECT_EQ(rechazada, QStringList({"compuesto", "temporal", "anotado", "renombrado"}));
    EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
    ASSERT_EQ(lleva_sin_validar("enero.xml"), QStringList({"1", "2"})) << dicho().toStdString();

    empresa_nueva(true);
    EXPECT_EQ(cuenta(QStringLiteral("Recibos de Clientes")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("Recibos Remesados")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("Ficheros Banco Pendientes")), 0);
}

// A 19-14 file a dead run left standing, its receipts recorded and never marked: a new company that
// keeps none of them (nothing kept, or all of them collected since) keeps neither their record nor
// the file's mark, and its opening asks nothing about that file.
class EmpresaNuevaSinLosRecibosDeUnFichero : public EmpresaNuevaRemesas, public ::testing::WithParamInterface<bool> {};

TEST_P(EmpresaNuevaSinLosRecibosDeUnFichero, NoTraeLaMarcaDelFichero) {
    const bool conservar = GetParam();
    recibo(1, 60.5);
    recibo(2, 40);
    const QString fichero = ruta("Remesa1914");
    const QByteArray bytes("03 dos recibos\r\n");
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    anota_recibos_remesados(kFormato1914, QStringLiteral("Remesa1914"), QDate(2024, 6, 10), {{1, 60.5}, {2, 40}});
    base_datos_empresa().Execute(
        QStringLiteral("INSERT INTO [Ficheros Banco Pendientes] ([Formato], [Fichero], [Temporal], [Cerrojo], [Huella], "
                       "[Desde], [Hasta]) VALUES (?, ?, ?, ?, ?, 0, 2)"),
        {kFormato1914, fichero, fichero + ".muerta.tmp", ruta("tmp/banco-muerta.lock"),
         QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())});
    if (conservar) cambia_estado_recibos({1, 2}, QStringLiteral("Pagado"));

    empresa_nueva(conservar);
    EXPECT_EQ(cuenta(QStringLiteral("Recibos de Clientes")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Recibos Remesados")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("Ficheros Banco Pendientes")), 0);
    cierra_base_datos_auxiliar();
    estado().BaseDatosEmpresa.reset();
    abre_empresa();
    EXPECT_FALSE(preguntado("Remesa1914")) << dicho().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Respuestas, EmpresaNuevaSinLosRecibosDeUnFichero, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "ConservaLosPendientes" : "NoConservaNada");
                         });

}  // namespace
}  // namespace tarnex::pruebas
