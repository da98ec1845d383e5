#include "core/data/ConexionSqlite.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace tarnex;

namespace {

// Dates are stored as the ISO text Qt writes and read back as Qt reads it: the layer's own
// writing and reading of the plain form must give exactly what Qt gives, in and out of the
// four-digit years.
TEST(FechasIso, StoredTextIsQtsIsoDate) {
    const QDate fechas[] = {QDate(2024, 2, 29), QDate(1, 1, 1),       QDate(5, 1, 2),
                            QDate(999, 12, 31), QDate(9999, 12, 31),  QDate(10000, 1, 1),
                            QDate(-44, 3, 15),  QDate(-1, 12, 31)};
    for (const QDate& d : fechas) {
        SCOPED_TRACE(d.toString().toStdString());
        const QString iso = d.toString(Qt::ISODate);
        EXPECT_EQ(detalle::a_almacen_libre(d).toString(), iso);
        EXPECT_EQ(detalle::a_almacen_libre(QDateTime(d, QTime(0, 0))).toString(), iso);
        EXPECT_EQ(detalle::a_almacen(d, TipoCampo::FechaHora, 0, QStringLiteral("Fecha")).toString(), iso);
    }
}

TEST(FechasIso, StoredTextReadsAsQtReadsIt) {
    const char* textos[] = {"2024-02-29", "2024-02-30", "2024-13-01", "0000-01-01", "0001-01-01",
                            "9999-12-31", "2024/02/29", "2024.02.29", " 2024-02-29", "2024-02-29 ",
                            "2024-2-029", "+024-02-29", "-024-02-29", "2024-0a-29",
                            "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-02-29"};
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        const QString texto = QString::fromUtf8(t);
        const QDate qt = QDate::fromString(texto.trimmed(), Qt::ISODate);
        const QVariant leido = detalle::de_almacen(texto, TipoCampo::FechaHora);
        if (qt.isValid()) {
            EXPECT_EQ(leido.typeId(), QMetaType::QDate);
            EXPECT_EQ(leido.toDate(), qt);
        } else {
            EXPECT_NE(leido.typeId(), QMetaType::QDate);
        }
    }
}

}  // namespace
