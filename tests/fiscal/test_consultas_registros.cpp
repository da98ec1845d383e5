// Invoice series, access log, stored versions and the operations log.

#include "EmpresaRegistros.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/registros/ConsultasRegistros.h"

namespace tarnex::pruebas {
namespace {

class ConsultasRegistros : public EmpresaRegistros {};

TEST_F(ConsultasRegistros, ANewDefaultSeriesClearsTheKindsOtherDefault) {
    bd().Execute("DELETE FROM SeriesFacturacion");
    guarda_serie(bd(), {"F26", "Facturas 2026", "Facturas de Venta", true});
    guarda_serie(bd(), {"FS26", "Tickets 2026", "Tickets de Venta", true});
    guarda_serie(bd(), {"A", "Otra", "Facturas de Venta", false});
    guarda_serie(bd(), {"F27", "Facturas 2027", "Facturas de Venta", true});
    const QList<SerieFacturacion> f = series_de(bd(), "Facturas de Venta");
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].serie, "F27");
    EXPECT_TRUE(f[0].predeterminada);
    EXPECT_FALSE(f[1].predeterminada || f[2].predeterminada);
    EXPECT_TRUE(series_de(bd(), "Tickets de Venta").value(0).predeterminada);
    EXPECT_THROW(guarda_serie(bd(), {"F202627", "", "Facturas de Venta", false}), ErrorTarnex);
    EXPECT_THROW(guarda_serie(bd(), {" ", "", "Facturas de Venta", false}), ErrorTarnex);
    EXPECT_EQ(series_de(bd(), "Facturas de Venta").size(), 3);
}

TEST_F(ConsultasRegistros, VersionsNewestFirstEachWithItsOwnLines) {
    estado().UsuarioActual = "ana";
    documento("Facturas de Venta", 4, 3);
    GuardarHistoricoDocumento(4, "Facturas de Venta", "Creada");
    bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE Numero = 4 AND Linea = 3");
    GuardarHistoricoDocumento(4, "Facturas de Venta", "Modificacion");
    GuardarHistoricoDocumento(4, "Facturas de Venta", "Eliminada");
    bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE Numero = 4");
    bd().Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = 4");

    const QList<VersionDocumento> v = versiones_documentos(bd(), "Facturas de Venta", 4, {}, {});
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].accion, "Eliminada");
    EXPECT_EQ(v[1].accion, "Modificacion");
    EXPECT_EQ(v[2].accion, "Creada");
    EXPECT_EQ(v[2].usuario, "ana");
    EXPECT_EQ(v[2].fecha, QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
    // Each version keeps the total the document had then.
    EXPECT_GT(v[2].total, v[1].total);
    EXPECT_GT(v[1].total, 0);
    EXPECT_EQ(v[0].total, v[1].total);
    EXPECT_EQ(lee_version(bd(), v[2].id).lineas.size(), 3);
    EXPECT_EQ(lee_version(bd(), v[1].id).lineas.size(), 2);
    EXPECT_EQ(lee_version(bd(), v[1].id).cabecera.value("Numero").toInt(), 4);
    EXPECT_FALSE(lee_version(bd(), 999).encontrada);
    EXPECT_TRUE(versiones_documentos(bd(), "Facturas de Venta", 5, {}, {}).isEmpty());
    EXPECT_TRUE(versiones_documentos(bd(), {}, 0, QDate(2026, 6, 16), {}).isEmpty());
    EXPECT_EQ(versiones_documentos(bd(), {}, 0, QDate(2026, 6, 15), QDate(2026, 6, 15)).size(), 3);
}

TEST_F(ConsultasRegistros, OnlyChangedShowsTheOneChangedDocument) {
    {
        Transaccion tr(bd());
        for (int n = 1; n <= 50; ++n) {
            documento(n % 2 ? "Facturas de Venta" : "Albaranes de Venta", n, 3);
            SelloHashDocumento(n % 2 ? "Facturas de Venta" : "Albaranes de Venta", n, true);
            GuardarHistoricoDocumento(n, n % 2 ? "Facturas de Venta" : "Albaranes de Venta", "Creada");
        }
        tr.confirma();
    }
    GuardarHistoricoDocumento(9, "Facturas de Venta", "Eliminada");
    bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE Numero = 9");
    bd().Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = 9");
    bd().Execute("UPDATE [Lineas Albaranes de Venta] SET Cantidad = 7 WHERE Numero = 20 AND Linea = 2");

    const QList<OperacionComprobada> todas = operaciones_comprobadas(bd(), false);
    EXPECT_EQ(todas.size(), 51);
    EXPECT_EQ(todas[0].version.accion, "Eliminada");
    EXPECT_EQ(todas[0].comprobacion, "");
    for (const OperacionComprobada& o : todas)
        if (o.version.numero != 20 && o.version.numero != 9) {
            EXPECT_EQ(o.comprobacion, "Emitida") << o.version.numero;
        }
    const QList<OperacionComprobada> solo = operaciones_comprobadas(bd(), true);
    ASSERT_EQ(solo.size(), 1);
    EXPECT_EQ(solo[0].version.numero, 20);
    EXPECT_EQ(solo[0].comprobacion, "Modificada");
}

TEST_F(ConsultasRegistros, AccessLogNewestFirstFilteredByUserAndDates) {
    auto fila = [&](const char* u, QDateTime f, const char* a) {
        bd().Execute("INSERT INTO LogControlModificaciones (Usuario, Fecha, Evento, accion, Observaciones) "
                     "VALUES (?, ?, 'Login', ?, '')",
                     {u, f, a});
    };
    if (!bd().existe_tabla("LogControlModificaciones"))
        bd().crea_tabla(DefTabla("LogControlModificaciones",
                                 {DefCampo("Usuario", TipoCampo::Texto, 40), DefCampo("Fecha", TipoCampo::FechaHora),
                                  DefCampo("Evento", TipoCampo::Texto, 50), DefCampo("accion", TipoCampo::Texto, 50),
                                  DefCampo("Observaciones", TipoCampo::Memo)},
                                 {}));
    fila("ana", QDateTime(QDate(2026, 6, 1), QTime(9, 0)), "Entrada");
    fila("luis", QDateTime(QDate(2026, 6, 2), QTime(9, 0)), "Entrada");
    fila("ana", QDateTime(QDate(2026, 6, 3), QTime(18, 0)), "Salida");
    const QList<AccesoUsuario> a = accesos_usuarios(bd(), {}, {}, {});
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].accion, "Salida");
    EXPECT_EQ(accesos_usuarios(bd(), "ana", {}, {}).size(), 2);
    EXPECT_EQ(accesos_usuarios(bd(), "ana", QDate(2026, 6, 3), QDate(2026, 6, 3)).size(), 1);
    EXPECT_EQ(accesos_usuarios(bd(), {}, QDate(2026, 6, 1), QDate(2026, 6, 2)).size(), 2);
}

}  // namespace
}  // namespace tarnex::pruebas
