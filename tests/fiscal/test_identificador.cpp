#include "fiscal/tbai/IdentificadorTbai.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tarnex;

TEST(CrcTbai, PublishedExamples) {
    struct Caso {
        const char* texto;
        const char* codigo;
    } casos[] = {
        {"TBAI-00000006Y-251019-btFpwP8dcLGAF-", "237"},
        {"https://batuz.eus/QRTBAI/?id=TBAI-00000006Y-251019-btFpwP8dcLGAF-237&s=T&nf=27174&i=4.70", "007"},
        {"123456789", "244"},
    };
    for (const Caso& c : casos) EXPECT_EQ(codigo_control_tbai(QString::fromLatin1(c.texto)), c.codigo) << c.texto;
}

TEST(CrcTbai, AgreesWithATableBuiltFromThePolynomial) {
    quint8 tabla[256];
    for (int i = 0; i < 256; ++i) {
        quint8 c = static_cast<quint8>(i);
        for (int b = 0; b < 8; ++b) c = (c & 0x80) ? static_cast<quint8>((c << 1) ^ 0x07) : static_cast<quint8>(c << 1);
        tabla[i] = c;
    }
    QRandomGenerator g(27);
    for (int n = 0; n < 1000; ++n) {
        QByteArray t(g.bounded(1, 120), '\0');
        for (char& ch : t) ch = static_cast<char>(g.bounded(32, 127));
        quint8 crc = 0;
        for (char ch : t) crc = tabla[crc ^ static_cast<quint8>(ch)];
        ASSERT_EQ(crc8_tbai(t), crc) << t.constData();
    }
}

TEST(CrcTbai, IdentifierAndQrAddress) {
    const QString id = identificador_tbai("00000006y", QDate(2019, 10, 25), "btFpwP8dcLGAFxxxxxx");
    EXPECT_EQ(id, "TBAI-00000006Y-251019-btFpwP8dcLGAF-237");
    EXPECT_EQ(url_qr_tbai("https://batuz.eus/QRTBAI/", id, "T", "27174", "4.70"),
              "https://batuz.eus/QRTBAI/?id=TBAI-00000006Y-251019-btFpwP8dcLGAF-237&s=T&nf=27174&i=4.70&cr=007");
    // Values are percent-encoded in UTF-8 before the check code is taken.
    const QString q = url_qr_tbai("https://x/", id, "Ñ 1", "5", "1.00");
    EXPECT_TRUE(q.contains("&s=%C3%91%201&")) << q.toStdString();
    EXPECT_EQ(q.right(3), codigo_control_tbai(q.left(q.indexOf("&cr="))));
}
