// Rectifying sales invoices get an issued series of their own, in the template and in an older
// company, as a series of "Facturas de Venta"; a series marked already, or a code taken, is
// respected.

#include "PasosPrueba.h"
#include "SqliteDirecta.h"

#include "schema/PasoSerieRectificativas.h"
#include "schema/PlantillaEmpresa.h"

namespace tarnex::pruebas {
namespace {

class SerieRectificativas : public PasosPosteriores {
protected:
    // The clock is fixed in 2026 because new series codes end in the last two digits of the year.
    // The expected F26, FS26, R26 and RE26 would change with the calendar otherwise.
    void SetUp() override {
        PasosPosteriores::SetUp();
        reloj(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    }
    QStringList series(const QString& fichero = QStringLiteral("01.MDB")) {
        SqliteDirecta d(ruta(fichero));
        // Each row becomes one text, code|document|default|rectifying, such as "R26|Facturas de
        // Venta|0|1". COALESCE is needed because joining a Null with || makes the whole text Null
        // in SQLite. The query names Rectificativas, so it can run only once that column exists.
        return d.columna("SELECT SerieE || '|' || Documento || '|' || COALESCE(Predeterminada, 0) || '|' || "
                         "COALESCE(Rectificativas, 0) FROM SeriesFacturacion ORDER BY SerieE");
    }
};

TEST_F(SerieRectificativas, ElModeloOfreceSuSerieJuntoALaDeFacturas) {
    escribe_plantillas_si_faltan();
    EXPECT_EQ(series("MODELO.MDB"), QStringList({"F26|Facturas de Venta|1|0", "FS26|Tickets de Venta|1|0",
                                                 "R26|Facturas de Venta|0|1"}));
}

TEST_F(SerieRectificativas, UnaEmpresaAntiguaLaGanaUnaVezYSinPisarNada) {
    const struct {
        const char* que;
        std::function<void(BaseDatos&)> antes;
        QStringList quedan;
    } casos[] = {
        {"sin serie propia", {}, {"F25|Facturas de Venta|1|0", "R26|Facturas de Venta|0|1"}},
        // R26 taken by an ordinary series: the next code.
        {"codigo ocupado",
         [](BaseDatos& bd) { bd.Execute("INSERT INTO SeriesFacturacion (SerieE, Documento) VALUES ('R26', 'Facturas de Venta')"); },
         {"F25|Facturas de Venta|1|0", "R26|Facturas de Venta|0|0", "RE26|Facturas de Venta|0|1"}},
        // One chosen already stays the only one.
        {"ya marcada",
         [](BaseDatos& bd) {
             bd.Execute("ALTER TABLE SeriesFacturacion ADD COLUMN Rectificativas BOOLEAN");
             bd.Execute("INSERT INTO SeriesFacturacion (SerieE, Documento, Rectificativas) VALUES ('AB', 'Facturas de Venta', 1)");
         },
         {"AB|Facturas de Venta|0|1", "F25|Facturas de Venta|1|0"}},
    };
    int i = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case has a company file of its own, 01.MDB to 03.MDB, the number padded to two
        // digits, so no case sees the series of another.
        const QString fichero = QStringLiteral("%1.MDB").arg(++i, 2, 10, QLatin1Char('0'));
        crea_empresa_antigua(
            [&](BaseDatos& bd) {
                bd.Execute("CREATE TABLE SeriesFacturacion (SerieE VARCHAR(6) COLLATE NOCASE PRIMARY KEY, "
                           "Descripcion VARCHAR(50) COLLATE NOCASE, Documento VARCHAR(20) COLLATE NOCASE, "
                           "Predeterminada BOOLEAN)");
                // This insert names no columns, so it must run while the table has just four. The
                // "ya marcada" case adds a fifth column afterwards, through antes.
                bd.Execute("INSERT INTO SeriesFacturacion VALUES ('F25', 'Facturas', 'Facturas de Venta', 1)");
                if (c.antes) c.antes(bd);
            },
            fichero);
        ASSERT_TRUE(ComprobarEstructuraBaseDatos());
        EXPECT_EQ(series(fichero), c.quedan);
        EXPECT_TRUE(claves(fichero).contains("serie_Rectificativas"));
        // A second opening adds nothing.
        ASSERT_TRUE(ComprobarEstructuraBaseDatos());
        EXPECT_EQ(series(fichero), c.quedan);
    }
    // The second argument says whether a code is free. Refusing all but FR31 shows that the search
    // goes on past the codes used in the cases above, and when no candidate is free the result is
    // an empty text rather than a repeated code.
    EXPECT_EQ(codigo_serie_rectificativas(2031, [](const QString& c) { return c == "FR31"; }), "FR31");
    EXPECT_EQ(codigo_serie_rectificativas(2031, [](const QString&) { return false; }), "");
}

}  // namespace
}  // namespace tarnex::pruebas
