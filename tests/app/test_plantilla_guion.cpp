// The files the program writes for itself on an empty folder (the update databases and the
// template company) come from the scripts the build made with the program's own chain and default
// formats, and are what that chain and those formats write now.

#include "PruebaTarnex.h"
#include "SqliteDirecta.h"

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "schema/ComprobacionCampos.h"
#include "schema/GuionPlantilla.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"

#include <QDir>

namespace tarnex::pruebas {
namespace {

const char* const Ficheros[] = {FicheroAct3213, FicheroAct340, FicheroModelo};

// A row as text that tells every value's storage class and its exact value.
std::string texto(const QVariantList& fila) {
    QStringList r;
    for (const QVariant& v : fila) {
        if (v.isNull()) r << QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::Double) r << QStringLiteral("r:") + QString::number(v.toDouble(), 'g', 17);
        else if (v.typeId() == QMetaType::QByteArray) r << QStringLiteral("x:") + QString::fromLatin1(v.toByteArray().toHex());
        else r << QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
    }
    return r.join(QStringLiteral(" | ")).toStdString();
}

// What a file holds: its settings, every schema object, then every row of every table (the
// search indexes' own tables among them) in its stored order, each value as SQLite stores it.
std::vector<QVariantList> filas_de(SqliteDirecta& d) {
    std::vector<QVariantList> r;
    for (const char* p : {"page_size", "encoding", "auto_vacuum", "application_id", "user_version"})
        r.push_back({QString::fromLatin1(p), d.valor(QStringLiteral("PRAGMA %1").arg(QLatin1String(p)))});
    const auto objetos = d.filas("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    r.insert(r.end(), objetos.begin(), objetos.end());
    // The catalogue itself is compared by its objects above: where each one is stored differs.
    for (const QString& t : d.columna("SELECT name FROM pragma_table_list WHERE schema = 'main' "
                                      "AND type IN ('table', 'shadow') AND name <> 'sqlite_schema' "
                                      "ORDER BY name")) {
        r.push_back({t});
        const bool sin_rowid =
            d.valor(QStringLiteral("SELECT wr FROM pragma_table_list WHERE name = '%1'")
                        .arg(QString(t).replace('\'', "''")))
                .toInt() != 0;
        const auto filas = d.filas(QStringLiteral("SELECT %1* FROM \"%2\"%3")
                                       .arg(sin_rowid ? "" : "rowid, ", QString(t).replace('"', "\"\""),
                                            sin_rowid ? "" : " ORDER BY rowid"));
        r.insert(r.end(), filas.begin(), filas.end());
    }
    return r;
}

// The same, a line of text each.
std::vector<std::string> contenido(const QString& ruta) {
    SqliteDirecta d(ruta);
    std::vector<std::string> r;
    for (const QVariantList& f : filas_de(d)) r.push_back(texto(f));
    return r;
}

class PlantillaGuion : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        vacia_cadena();
        registra_programa();
        // Neither of the days the build's tool wrote its files on.
        reloj(QDateTime(QDate(2031, 7, 9), QTime(9, 30)));
    }
    void TearDown() override {
        usa_guiones_embebidos(true);
        vacia_cadena();
        PruebaTarnex::TearDown();
    }
    // The program's files written on an empty folder of their own.
    QString escribe_en(const QString& nombre) {
        const QString c = carpeta() + QLatin1Char('/') + nombre;
        QDir().mkpath(c);
        estado().CarpetaPrograma = c;
        escribe_plantillas_si_faltan();
        estado().CarpetaPrograma = carpeta();
        return c;
    }
};

TEST_F(PlantillaGuion, TheScriptsWriteWhatTheChainAndTheDefaultFormatsWrite) {
    for (const char* f : Ficheros)
        ASSERT_FALSE(guion_embebido(QString::fromLatin1(f)).isEmpty())
            << f << ": the program carries no script made with its chain and formats";
    usa_guiones_embebidos(false);
    const QString cadena = escribe_en(QStringLiteral("cadena"));
    usa_guiones_embebidos(true);
    const QString guion = escribe_en(QStringLiteral("guion"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();

    for (const char* f : Ficheros) {
        SCOPED_TRACE(f);
        const auto a = contenido(cadena + QLatin1Char('/') + QLatin1String(f));
        const auto b = contenido(guion + QLatin1Char('/') + QLatin1String(f));
        ASSERT_GT(a.size(), 20u);
        EXPECT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) ASSERT_EQ(a[i], b[i]) << "entry " << i;
    }
    // The day's values are today's, and the search indexes read back whole.
    SqliteDirecta d(guion + QStringLiteral("/MODELO.MDB"), true);
    EXPECT_EQ(d.columna("SELECT DISTINCT Fecha FROM Actualizaciones"), QStringList({"2031-07-09"}));
    EXPECT_EQ(d.columna("SELECT SerieE FROM SeriesFacturacion ORDER BY rowid"), QStringList({"FS31", "F31", "R31"}));
    EXPECT_EQ(d.valor("PRAGMA integrity_check").toString(), "ok");
    for (const QString& t : d.columna("SELECT name FROM pragma_table_list WHERE type = 'virtual'"))
        d.ejecuta(QStringLiteral("INSERT INTO \"%1\"(\"%1\") VALUES ('integrity-check')").arg(t));
}

// A chain other than the one the scripts were made with (a step added) writes the template
// itself, with what the new step adds.
TEST_F(PlantillaGuion, AnotherChainWritesTheTemplateItself) {
    PasoEsquema nuevo;
    nuevo.numero = 9999;
    nuevo.nombre = QStringLiteral("comprueba_prueba");
    nuevo.clave = QStringLiteral("prueba");
    nuevo.trabajo = [](ContextoPaso& c) { c.bd().agrega_campo("Clientes", DefCampo("Nuevo", TipoCampo::Largo)); };
    registra_paso(nuevo);
    EXPECT_TRUE(guion_embebido(QString::fromLatin1(FicheroModelo)).isEmpty());
    const QString c = escribe_en(QStringLiteral("otra"));
    SqliteDirecta d(c + QStringLiteral("/MODELO.MDB"));
    EXPECT_TRUE(d.columnas("Clientes").contains("Nuevo INTEGER"));
    EXPECT_EQ(d.valor("SELECT count(*) FROM Actualizaciones WHERE [Numero Actualizacion] = 'prueba'").toInt(), 1);
}

}  // namespace
}  // namespace tarnex::pruebas
