// The names a SEPA file carries hold only the SEPA character set, as the banks expect, and the
// file still validates against the official schema.

#include "PruebaTesoreria.h"

#include "core/data/ModBasedatos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/sepa/FicheroSepa.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tarnex::pruebas {
namespace {

// Builds a direct debit file from three receipts whose names are full of accents, ligatures and
// symbols, then checks it in two ways. The XML is read back to compare each Nm element with its
// expected plain spelling, and the same bytes are written to disk for xmllint to validate against
// the schema. The database rows and the lines passed to the generator describe the same receipts,
// so they must be changed together.
class NombresSepa : public PruebaTesoreria {};

TEST_F(NombresSepa, EveryNameOfTheFileHoldsOnlyTheSepaCharacterSet) {
    empresa_remesadora(QStringLiteral("B00000000"), QStringLiteral("Peña & Cía. Gómez-Núñez, S.L."),
                       QStringLiteral("C/ Mayor 1, Bilbao"));
    const QString nombres[] = {QStringLiteral("Pena Ibánez Cc nº 2ª ¿€? ¡Sí! Müller àÁÉ"),
                               QStringLiteral("Çerrajería Ñúñez Æbø Straße"), QStringLiteral("José_Luis «el» [Martínez]")};
    QList<LineaRemesa> lineas;
    for (int i = 0; i < 3; ++i) {
        const qint32 cliente = 45 + i, recibo = 123 + i;
        inserta_cliente(cliente, nombres[i]);
        inserta(QStringLiteral("Recibos de Clientes"),
                {{"Numero", recibo}, {"Cliente", cliente}, {"Importe", 10.0 + i}, {"Vencimiento", QDate(2024, 6, 5)},
                 {"Estado", "Pendiente"}, {"Moneda", 2}, {"IBAN", "ES70"}, {"Entidad", "0049"}, {"Sucursal", "1500"},
                 {"DC", "01"}, {"Cuenta", "0512345678"}});
        // The account joins the pieces stored above: ES70, 0049, 1500, 01 and 0512345678 give
        // ES7000491500010512345678. With i = 1 the line is receipt 124 of client 46 for 11.
        lineas.append({QString::number(recibo), nombres[i], QStringLiteral("ES7000491500010512345678"),
                       QString::number(10 + i), QStringLiteral("Pendiente"), true});
    }
    const DatosFicheroSepa d{QDate(2024, 6, 5), QStringLiteral("Remesa junio 2024"),
                             QStringLiteral("ES9121000418450200051332"), QStringLiteral("ES81000B00000000"),
                             QStringLiteral("PEÑA & CÍA. GÓMEZ-NÚÑEZ, S.L."), lineas};
    QString error;
    const QByteArray xml = documento_pain008(d, QDateTime(QDate(2024, 6, 5), QTime(10, 30)), error);
    ASSERT_FALSE(xml.isEmpty()) << error.toStdString();

    QStringList nm;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Nm")) nm << r.readElementText();
    // atEnd() is also true after a parse error, so without this check malformed XML would just
    // look like a shorter list of names.
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // The creditor twice (initiating party and creditor), then each debtor.
    EXPECT_EQ(nm.join(QLatin1Char('|')).toStdString(),
              "PENA + CIA. GOMEZ-NUNEZ, S.L.|PENA + CIA. GOMEZ-NUNEZ, S.L.|Pena Ibanez Cc no 2a ? Si Muller aAE|"
              "Cerrajeria Nunez AEbo Strasse|Jose Luis el Martinez");
    // The pattern also accepts an empty name; the exact comparison above is what rules that out.
    // The hyphen comes last so that it is literal.
    static const QRegularExpression juego(QStringLiteral("^[A-Za-z0-9/?:().,'+ -]*$"));
    for (const QString& n : nm) EXPECT_TRUE(juego.match(n).hasMatch()) << n.toStdString();

    QFile f(ruta("remesa.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    // Closing flushes the buffered bytes before xmllint opens the file.
    f.close();
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"), {"--nonet", "--noout", "--schema",
                                              QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), f.fileName()});
    // False if xmllint could not start or ran past 60 seconds; the exit code means something only
    // after it has finished.
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAll().toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
