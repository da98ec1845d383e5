#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "ZonaPrueba.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <QDateTime>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// A date and time in a file is a clock's reading, kept as written: read back, shown and written
// again as that reading in every zone, the hours that the clocks skip and repeat included.
class DatosFechasZonas : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = crea_base("01.MDB");
        crea_tabla(*bd, "Horas",
                   {DefCampo("Id", TipoCampo::Largo), DefCampo("Momento", TipoCampo::FechaHora),
                    DefCampo("Copia", TipoCampo::FechaHora)},
                   {DefIndice("PrimaryKey", {"Id"}, true, true)});
    }
    void TearDown() override {
        bd->Close();
        bd.reset();
        PruebaTarnex::TearDown();
    }
    QString guardado(const char* campo, qint32 id) {
        return bd->valor_consulta(QStringLiteral("SELECT CAST([%1] AS TEXT) FROM Horas WHERE Id = ?").arg(campo), {id})
            .toString();
    }
    QVariant leido(const char* campo, qint32 id) {
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT [%1] FROM Horas WHERE Id = ?").arg(campo),
                                    TipoRecordset::Dinamico, {id});
        return rs->Eof() ? QVariant() : rs->valor(0);
    }
    // Each zone of the users and of the tests, its rows gone.
    template <typename F>
    void en_cada_zona(F&& prueba) {
        for (const char* zona : ZonasFechas) {
            ASSERT_TRUE(ZonaPrueba::existe(zona)) << zona << ": tzdata is missing";
            const ZonaPrueba en(zona);
            bd->Execute("DELETE FROM Horas");
            SCOPED_TRACE(zona);
            prueba();
        }
    }

    std::shared_ptr<BaseDatos> bd;
};

struct Lectura {
    const char* texto;
    QDate fecha;
    QTime hora;
};
// The spring and autumn changes of the peninsula, of the islands and of New York, and the last
// second of a day.
const Lectura Lecturas[] = {
    {"2027-03-28 02:30:00", QDate(2027, 3, 28), QTime(2, 30)},  {"2027-03-28 01:30:00", QDate(2027, 3, 28), QTime(1, 30)},
    {"2027-10-31 02:30:00", QDate(2027, 10, 31), QTime(2, 30)}, {"2027-10-31 01:30:00", QDate(2027, 10, 31), QTime(1, 30)},
    {"2027-03-14 02:30:00", QDate(2027, 3, 14), QTime(2, 30)},  {"2027-11-07 01:30:00", QDate(2027, 11, 7), QTime(1, 30)},
    {"2027-03-16 23:59:59", QDate(2027, 3, 16), QTime(23, 59, 59)},
};

TEST_F(DatosFechasZonas, StoredReadingsComeBackAsTheSameDateAndTime) {
    en_cada_zona([&] {
        for (qint32 i = 0; i < qint32(std::size(Lecturas)); ++i)
            bd->Execute("INSERT INTO Horas (Id, Momento) VALUES (?, ?)", {i, QString::fromLatin1(Lecturas[i].texto)});
        for (qint32 i = 0; i < qint32(std::size(Lecturas)); ++i) {
            const Lectura& l = Lecturas[i];
            SCOPED_TRACE(l.texto);
            const QVariant v = leido("Momento", i);
            ASSERT_EQ(v.typeId(), QMetaType::QDateTime);
            EXPECT_TRUE(v.toDateTime().isValid());
            EXPECT_EQ(v.toDateTime().date(), l.fecha);
            EXPECT_EQ(v.toDateTime().time(), l.hora);
            EXPECT_EQ(v.toDate(), l.fecha);
            EXPECT_EQ(formatea(v), l.fecha.toString("dd-MM-yyyy"));
            // Written again, through a field and as a bound value, it is the same text.
            auto rs = bd->OpenRecordset("Horas", TipoRecordset::Tabla);
            rs->Seek("=", QVariant(i));
            ASSERT_FALSE(rs->NoMatch());
            rs->Edit();
            rs->fija("Copia", v);
            rs->Update();
            EXPECT_EQ(guardado("Copia", i), l.texto);
            bd->Execute("UPDATE Horas SET Copia = NULL WHERE Id = ?", {i});
            bd->Execute("UPDATE Horas SET Copia = ? WHERE Id = ?", {v, i});
            EXPECT_EQ(guardado("Copia", i), l.texto);
            EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM Horas WHERE Momento = ?", {v}).toInt(), 1);
        }
    });
}

// A date and a time typed apart and joined make a local date-time, which Qt holds invalid in the
// hour that the clock skips: it is stored as typed, never as Null or as an empty text.
TEST_F(DatosFechasZonas, ADateAndTimeTypedInTheSkippedHourIsStoredAsTyped) {
    en_cada_zona([&] {
        for (qint32 i = 0; i < qint32(std::size(Lecturas)); ++i) {
            const Lectura& l = Lecturas[i];
            SCOPED_TRACE(l.texto);
            const QDateTime tecleado(l.fecha, l.hora);
            auto rs = bd->OpenRecordset("Horas", TipoRecordset::Tabla);
            rs->AddNew();
            rs->fija("Id", i);
            rs->fija("Momento", tecleado);
            rs->Update();
            EXPECT_EQ(guardado("Momento", i), l.texto);
            bd->Execute("UPDATE Horas SET Copia = ? WHERE Id = ?", {tecleado, i});
            EXPECT_EQ(guardado("Copia", i), l.texto);
            // A filter up to that reading takes the row.
            EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM Horas WHERE Id = ? AND Momento <= ?", {i, tecleado}).toInt(), 1);
        }
    });
}

// A number of days since 30-12-1899 with a fraction of day (as the old engine kept dates) is
// that day at the clock's time of day, also on the days of 23 and 25 hours.
TEST_F(DatosFechasZonas, SerialDaysAreTheDayAtTheClocksTimeOfDay) {
    const QDate base(1899, 12, 30);
    const struct {
        QDate dia;
        double fraccion;
        QTime hora;
    } casos[] = {
        {QDate(2027, 3, 28), 0.125, QTime(3, 0)},    {QDate(2027, 3, 28), 0.5, QTime(12, 0)},
        {QDate(2027, 10, 31), 0.75, QTime(18, 0)},   {QDate(2027, 3, 14), 0.5, QTime(12, 0)},
        {QDate(2027, 11, 7), 0.9375, QTime(22, 30)}, {QDate(2027, 3, 16), 0.5, QTime(12, 0)},
    };
    en_cada_zona([&] {
        qint32 id = 0;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.dia.toString().toStdString());
            bd->Execute("INSERT INTO Horas (Id, Momento) VALUES (?, ?)",
                        {++id, double(base.daysTo(c.dia)) + c.fraccion});
            const QDateTime v = leido("Momento", id).toDateTime();
            EXPECT_EQ(v.date(), c.dia);
            EXPECT_EQ(v.time(), c.hora);
        }
        // A hair short of a whole day is the next day.
        bd->Execute("INSERT INTO Horas (Id, Momento) VALUES (?, ?)",
                    {++id, double(base.daysTo(QDate(2027, 3, 27))) + 0.9999999999});
        const QVariant v = leido("Momento", id);
        EXPECT_EQ(v.typeId(), QMetaType::QDate);
        EXPECT_EQ(v.toDate(), QDate(2027, 3, 28));
    });
}

}  // namespace
