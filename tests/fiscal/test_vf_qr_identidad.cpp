#include "PruebaTarnex.h"

#include "core/config/Configuracion.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/IdentidadSistema.h"
#include "fiscal/verifactu/QrVerifactu.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace tarnex::pruebas {
namespace {

// The AEAT's own example, on its pre-production service; then values that would break a query
// unencoded, and one beyond ASCII, each read back as the value it was.
TEST(UrlQrVerifactu, TheAeatsExampleAndEveryValueEncoded) {
    EXPECT_EQ(url_qr_verifactu("89890001K", "12345678&G33", "01-01-2024", "241.4", true),
              "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=89890001K&numserie=12345678%26G33"
              "&fecha=01-01-2024&importe=241.4");
    EXPECT_EQ(url_qr_verifactu("89890001K", "12345678/G33", "01-01-2024", "123.45", false),
              "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?nif=89890001K"
              "&numserie=12345678%2FG33&fecha=01-01-2024&importe=123.45");
    const struct {
        const char* serie;
        const char* codificada;
    } casos[] = {{"A 1", "A%201"}, {"F=1+2", "F%3D1%2B2"}, {"Ñ-7#?", "%C3%91-7%23%3F"}, {"2026.0001", "2026.0001"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        const QString url = url_qr_verifactu("B12345674", QString::fromUtf8(c.serie), "15-06-2026", "-12.10", false);
        EXPECT_TRUE(url.contains(QStringLiteral("&numserie=%1&").arg(c.codificada))) << url.toStdString();
        const QUrlQuery q(QUrl(url).query());
        EXPECT_EQ(q.queryItemValue("numserie", QUrl::FullyDecoded), QString::fromUtf8(c.serie));
        EXPECT_EQ(q.queryItemValue("importe"), "-12.10");   // as the record writes it
    }
}

class IdentidadVerifactu : public PruebaTarnex {};

// The billing system's identity as the records send it: its fixed lengths, the program's version,
// the producer's NIF from the installation when it is a valid one.
TEST_F(IdentidadVerifactu, TheIdentityKeepsTheRecordsLimitsAndTheInstallationsValidNif) {
    IdentidadSistema i = lee_identidad_sistema();
    EXPECT_EQ(i.nombre_sistema, "Tarnex Gestión");
    EXPECT_LE(i.nombre_sistema.size(), 30);
    EXPECT_EQ(i.id_sistema.size(), 2);
    EXPECT_EQ(i.version, TARNEX_VERSION_PROGRAMA);
    EXPECT_LE(i.version.size(), 50);
    EXPECT_TRUE(nif_correcto(i.nif_productor));
    const QString propio = i.nif_productor;
    SaveSetting("Instalación", "NIFProductor", "a58818501");
    EXPECT_EQ(lee_identidad_sistema().nif_productor, "A58818501");
    SaveSetting("Instalación", "NIFProductor", "A58818502");
    EXPECT_EQ(lee_identidad_sistema().nif_productor, propio);
    EXPECT_EQ(s_n(i.solo_verifactu), "S");
    EXPECT_EQ(s_n(i.multi_ot), "S");
}

// The declaración responsable says what the records say, and what the Orden asks of it.
TEST_F(IdentidadVerifactu, TheDeclarationAgreesWithTheIdentity) {
    IdentidadSistema i = lee_identidad_sistema();
    i.nif_productor = "A58818501";
    i.version = "9.8.7.0";
    i.solo_verifactu = false;
    const QString d = declaracion_responsable(i).join('\n');
    for (const QString& t : {i.nombre_sistema, i.id_sistema, i.version, i.nombre_razon_productor, i.nif_productor,
                             i.lugar_declaracion, i.fecha_declaracion, QString("28001 Madrid")})
        EXPECT_TRUE(d.contains(t)) << t.toStdString();
    // Each item names the value the records send, where the item says it.
    const QStringList l = declaracion_responsable(i);
    EXPECT_TRUE(l.contains("a) Nombre del sistema informático: " + i.nombre_sistema));
    EXPECT_TRUE(l.contains("b) Código identificador del sistema (IdSistemaInformatico): " + i.id_sistema));
    EXPECT_TRUE(l.contains("c) Versión: " + i.version));
    EXPECT_TRUE(l.contains("h) Productor: " + i.nombre_razon_productor + ", NIF " + i.nif_productor));
    EXPECT_TRUE(d.contains("(TipoUsoPosibleSoloVerifactu): No"));
    EXPECT_TRUE(d.contains("(TipoUsoPosibleMultiOT): Sí"));
    for (const char* norma : {"29.2.j) de la Ley 58/2003", "Real Decreto 1007/2023", "Orden HAC/1177/2024",
                              "Tipos de firma", "Componentes y funcionalidades"})
        EXPECT_TRUE(d.contains(QString::fromUtf8(norma))) << norma;
}

}  // namespace
}  // namespace tarnex::pruebas
