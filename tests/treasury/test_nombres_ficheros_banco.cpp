// The names clients really have (other scripts, emoji, symbols, letters of other Latin alphabets)
// reach each bank file in that file's character set and widths, read back by readers of their
// own: xmllint against the schema, Python reading the fixed-width records byte by byte.

#include "ProgramaExterno.h"
#include "PruebaTesoreria.h"

#include "PlantillaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/EsquemaSepa.h"
#include "treasury/sepa/FicheroSepa.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>
#include <iterator>

namespace tarnex::pruebas {
namespace {

struct Nombre {
    const char* guardado;
    const char* sepa;   // in the XML and the 19-14 records
    const char* csb19;  // in the CSB 19 records, cut to their 40 positions
};

// Clients 1.., receipts 101.. of 100 + n + 0,25 euros.
const Nombre kNombres[] = {
    {"Tienda 😀 Alegría", "Tienda Alegria", "Tienda Alegría"},
    {"Straße & Söhne KG", "Strasse + Sohne KG", "Straße & Söhne KG"},
    {"Café «El Rincón»", "Cafe El Rincon", "Café «El Rincón»"},
    {"Panadería €uro 100€", "Panaderia uro 100", "Panadería €uro 100€"},
    {"Łódź Żółć", "Lodz Zolc", "Lódz Zólc"},
    {"😀😀😀 Distribuciones Alimentarias del Norte, S.L.", "Distribuciones Alimentarias del Norte, S.L.",
     "Distribuciones Alimentarias del Norte, S"},
    // Longer than every name field, with letters that SEPA's set spells out in two.
    {"Þórsdóttir Æðelgarður & Œuvres Großhandel für Bäckereibedarf und Straßenbau S.L.",
     "THorsdottir AEdelgardur + OEuvres Grosshandel fur Backereibedarf und Strassenbau S.L.",
     "Þórsdóttir Æðelgarður & Œuvres Großhande"},
};
constexpr int kCuantos = static_cast<int>(std::size(kNombres));

const QString kIban = QStringLiteral("ES0801821234810123456789");

// The records of a flat file as Python reads its bytes: each one's length in bytes and its text in
// the 1252 code page; empty when the file does not end in CR LF.
struct Registro {
    int bytes = 0;
    QString texto;
    // Positions as the layouts count them, from 1.
    QString pos(int desde, int hasta) const { return texto.mid(desde - 1, hasta - desde + 1); }
};
std::vector<Registro> registros(const QString& fichero) {
    const Salida s = ejecuta(QStringLiteral("python3"),
                             {"-c", "import sys, json\n"
                                    "b = open(sys.argv[1], 'rb').read()\n"
                                    "r = b.split(b'\\r\\n')\n"
                                    "ok = r[-1] == b''\n"
                                    "print(json.dumps([[len(x), x.decode('cp1252', 'replace')] for x in r[:-1]] if ok else []))\n",
                              fichero});
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    std::vector<Registro> r;
    for (const QJsonValue& v : QJsonDocument::fromJson(s.texto.toUtf8()).array())
        r.push_back({v.toArray().at(0).toInt(), v.toArray().at(1).toString()});
    return r;
}

class NombresFicherosBanco : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        empresa_remesadora(QStringLiteral("B12345678"), QStringLiteral("TARNEX PRUEBAS SL"),
                           QStringLiteral("Calle Mayor 1 · Bilbao"));
        fija_datos_empresa(base_datos_empresa(), {{"Nombre", "TARNEX PRUEBAS SL"}, {"NIF", "B12345678"},
                                                  {"Domicilio", "Kale Nagusia 1 – 2º"}, {"Codigo Postal", "48001"},
                                                  {"Poblacion", "BILBAO"}, {"Provincia", "BIZKAIA"}});
        reloj(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        for (int i = 0; i < kCuantos; ++i) cliente(i + 1, QString::fromUtf8(kNombres[i].guardado));
        QDir(carpeta()).mkpath("banco");
        destino = ruta("banco");
    }
    void cliente(qint32 n, const QString& nombre) {
        inserta_cliente(n, nombre, {{"Domicilio", nombre}, {"Poblacion", "Łódź"}});
        inserta("Recibos de Clientes", {{"Numero", 100 + n}, {"Cliente", n}, {"IBAN", "ES08"}, {"Entidad", "0182"},
                                        {"Sucursal", "1234"}, {"DC", "81"}, {"Cuenta", "0123456789"},
                                        {"Importe", 100 + n + 0.25}, {"Factura", 2400000 + n},
                                        {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 3, 10)}, {"Moneda", 2}});
        numeros.push_back(100 + n);
    }
    DatosFicheroSepa sepa() const {
        QList<LineaRemesa> lineas;
        for (qint32 n : numeros) {
            const QVariantMap c = fila("Clientes", "Codigo", n - 100);
            lineas.append({QString::number(n), c.value("Razon Social").toString(), kIban,
                           QStringLiteral("%1,25").arg(n), QStringLiteral("Pendiente"), true});
        }
        return {QDate(2024, 3, 10), QStringLiteral("Remesa marzo"), QStringLiteral("ES9121000418450200051332"),
                QStringLiteral("ES97000B12345678"), QStringLiteral("TARNEX PRUEBAS SL"), lineas};
    }
    EntradaCsb19 csb19() const {
        EntradaCsb19 e;
        e.desde = 100;
        e.hasta = 200;
        e.estado = QStringLiteral("Todos");
        e.cargo = QDate(2024, 3, 10);
        e.carpeta = destino;
        e.longitud = 162;
        e.remesados = otra_vez();
        return e;
    }
    EntradaNorma1914 norma1914() const {
        EntradaNorma1914 e;
        e.version = QStringLiteral("19143");
        e.cargo = QDate(2024, 3, 10);
        e.carpeta = destino;
        e.nombre = QStringLiteral("Remesa1914");
        e.acreedor = {QStringLiteral("TARNEX PRUEBAS SL"), QStringLiteral("ES97000B12345678"), QStringLiteral("000"),
                      QStringLiteral("ES91"), QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                      QStringLiteral("0200051332")};
        e.recibos = seleccion_emision(QStringLiteral("Todos"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        e.remesados = otra_vez();
        return e;
    }
    // The same receipts in every format, one file after another: each sent again, as its user chose.
    EleccionRemesados otra_vez() const {
        EleccionRemesados r;
        for (const ReciboRemesado& y : recibos_ya_remesados(numeros)) r.reenviados[y.recibo] = y.id;
        return r;
    }
    static CuentaOrdenante ordenante() {
        return {QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"), QStringLiteral("0200051332")};
    }
    // The amount of receipt 100 + n in cents, in `ancho` digits.
    static QString centimos(int n, int ancho) {
        return QString::number((100 + n) * 100 + 25).rightJustified(ancho, QLatin1Char('0'));
    }

    QString destino;
    std::vector<qint32> numeros;
};

TEST_F(NombresFicherosBanco, CadaFicheroLlevaLosNombresEnSuJuegoYSusCamposEnSuSitio) {
    // SEPA: valid against the published schema, each debtor named in SEPA's set.
    const QString xml = ruta("remesa.xml");
    escribe_fichero_sepa(sepa(), xml);
    const Salida v = ejecuta(QStringLiteral("xmllint"), {"--nonet", "--noout", "--schema",
                                                         QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), xml});
    EXPECT_EQ(v.codigo, 0) << v.texto.toStdString();
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList deudores;
    QXmlStreamReader r(&f);
    bool en_deudor = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("Dbtr")) en_deudor = true;
        else if (t == QXmlStreamReader::StartElement && en_deudor && r.name() == QLatin1String("Nm")) {
            deudores << r.readElementText();
            en_deudor = false;
        }
    }
    QStringList esperados;
    for (const Nombre& n : kNombres) esperados << QString::fromUtf8(n.sepa).left(70);
    EXPECT_EQ(deudores, esperados);

    // CSB 19: every record 162 bytes, each debit's name, account and amount in their columns.
    genera_disco_csb19(csb19(), ordenante(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    const std::vector<Registro> disco = registros(QDir(destino).filePath(kNombreCsb19));
    ASSERT_EQ(disco.size(), static_cast<std::size_t>(kCuantos + 4));
    for (const Registro& x : disco) EXPECT_EQ(x.bytes, 162) << x.texto.toStdString();
    for (int i = 0; i < kCuantos; ++i) {
        const Registro& x = disco[2 + i];
        SCOPED_TRACE(kNombres[i].guardado);
        EXPECT_EQ(x.pos(1, 4), "5680");
        EXPECT_EQ(x.pos(29, 68), QString::fromUtf8(kNombres[i].csb19).leftJustified(40));
        EXPECT_EQ(x.pos(69, 88), "01821234810123456789");
        EXPECT_EQ(x.pos(89, 98), centimos(i + 1, 10));
        EXPECT_EQ(x.pos(115, 125), "FACTURA N. ");
    }

    // 19-14: every record 600 bytes of SEPA's set, each debit's name, amount and IBAN in their
    // columns, the company's address cleaned too.
    genera_norma1914(norma1914(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    const std::vector<Registro> n1914 = registros(QDir(destino).filePath("Remesa1914"));
    ASSERT_EQ(n1914.size(), static_cast<std::size_t>(kCuantos + 5));
    static const QRegularExpression juego(QStringLiteral("^[A-Za-z0-9/?:().,'+ -]*$"));
    for (const Registro& x : n1914) {
        EXPECT_EQ(x.bytes, 600) << x.texto.toStdString();
        EXPECT_TRUE(juego.match(x.texto).hasMatch()) << x.texto.toStdString();
    }
    EXPECT_EQ(n1914[1].pos(124, 173).trimmed(), "Kale Nagusia 1 2o");
    for (int i = 0; i < kCuantos; ++i) {
        const Registro& x = n1914[2 + i];
        SCOPED_TRACE(kNombres[i].guardado);
        EXPECT_EQ(x.pos(1, 2), "03");
        EXPECT_EQ(x.pos(89, 99), centimos(i + 1, 11));
        EXPECT_EQ(x.pos(119, 188), QString::fromUtf8(kNombres[i].sepa).leftJustified(70, ' ', true));
        EXPECT_EQ(x.pos(189, 238), QString::fromUtf8(kNombres[i].sepa).leftJustified(50, ' ', true));
        EXPECT_EQ(x.pos(239, 288), QStringLiteral("00000Lodz").leftJustified(50));
        EXPECT_EQ(x.pos(403, 437), ("A" + kIban).leftJustified(35));
    }
}

// A field takes its text cleaned first, then cut and padded to its bytes: a letter that the set
// spells out in two never pushes the field past its width.
TEST_F(NombresFicherosBanco, UnCampoSeLimpiaAntesDeCortarse) {
    const QString largo = QString::fromUtf8(kNombres[kCuantos - 1].guardado);
    const QString limpio = QString::fromUtf8(kNombres[kCuantos - 1].sepa);
    for (int ancho : {10, 35, 70, 90}) {
        SCOPED_TRACE(ancho);
        EXPECT_EQ(alfanumerico(largo, ancho, JuegoCaracteres::Sepa), limpio.leftJustified(ancho, ' ', true));
        for (const Nombre& n : kNombres)
            for (JuegoCaracteres j : {JuegoCaracteres::Sepa, JuegoCaracteres::Csb19})
                EXPECT_EQ(alfanumerico(QString::fromUtf8(n.guardado), ancho, j).size(), ancho) << n.guardado;
    }
}

// A debtor whose name has nothing in the file's set refuses the file, naming its receipt, before
// anything is written or recorded.
TEST_F(NombresFicherosBanco, UnDeudorSinNadaEnElJuegoRechazaElFicheroSinDejarNada) {
    const QString japones = QStringLiteral("日本商事株式会社");
    cliente(kCuantos + 1, japones);
    const QString nombrado = QStringLiteral("Recibo %1: «%2»").arg(100 + kCuantos + 1).arg(japones);

    msg.limpia();
    EXPECT_TRUE(generarSepa(sepa()).isEmpty());
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.ultimo().texto.contains(nombrado)) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(QDir(carpeta()).entryList({"*.xml"}, QDir::Files).isEmpty());

    const auto rechazo = [](const std::function<void()>& escribe) {
        try {
            escribe();
        } catch (const RemesaRechazada& r) {
            return r.texto();
        }
        return QString();
    };
    const QDateTime momento(QDate(2024, 3, 5), QTime(10, 20, 30));
    EXPECT_TRUE(rechazo([&] { genera_disco_csb19(csb19(), ordenante(), momento); }).contains(nombrado));
    EXPECT_TRUE(rechazo([&] { genera_norma1914(norma1914(), momento); }).contains(nombrado));
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(recibos_ya_remesados(numeros).empty());
}

// A run whose writer made what the bank would misread, or that would debit a receipt the bank
// cannot take, stops before its file is handed over: no file, nothing recorded as carried, no
// receipt marked, and the user told why.
TEST_F(NombresFicherosBanco, UnFicheroQueElBancoLeeriaMalNoSeEntregaNiMarcaNada) {
    const auto cuenta = [&] {
        for (const char* r : {"2100", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
    };
    const struct {
        const char* que;
        std::function<bool()> ejecuta;
        const char* dicho;
    } casos[] = {
        {"CSB 19 records longer than the disk's",
         [&] {
             EntradaCsb19 e = csb19();
             e.longitud = 120;
             cuenta();
             return ejecuta_disco_csb19(e, QStringLiteral("Disco"));
         },
         "No se ha generado el fichero: al leerlo antes de entregarlo, el registro 3 mide 132 caracteres y debe medir "
         "120."},
        {"a 19-14 record with a letter outside SEPA's set",
         [&] {
             EntradaNorma1914 e = norma1914();
             e.version = QStringLiteral("1914Ñ");
             return ejecuta_norma1914(e, QStringLiteral("Remesa"));
         },
         "No se ha generado el fichero: al leerlo antes de entregarlo, el registro 1 lleva en la posición 7 un carácter "
         "que el banco no admite."},
        {"a 19-14 debit of a receipt with no account",
         [&] {
             inserta("Recibos de Clientes", {{"Numero", 199}, {"Cliente", 1}, {"Importe", 5.0}, {"Factura", 2400001},
                                             {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 3, 10)}, {"Moneda", 2}});
             numeros.push_back(199);
             return ejecuta_norma1914(norma1914(), QStringLiteral("Remesa"));
         },
         "No se ha generado el fichero. Revise estos recibos:\n- Recibo 199: no tiene una cuenta (IBAN) correcta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        msg.limpia();
        EXPECT_FALSE(c.ejecuta());
        EXPECT_EQ(msg.ultimo().texto, QString::fromUtf8(c.dicho)) << msg.textos_mostrados().join(" | ").toStdString();
        EXPECT_FALSE(msg.textos_mostrados().join(' ').contains("¿Desea marcar"));
        EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(recibos_ya_remesados(numeros).empty());
        for (qint32 n : numeros) EXPECT_EQ(fila("Recibos de Clientes", "Numero", n).value("Estado").toString(), "Pendiente");
    }
}

// The marking question after a 19-14 file speaks of one receipt as one, of several as several.
TEST_F(NombresFicherosBanco, LaPreguntaDeMarcarHablaDeUnReciboComoUno) {
    const struct {
        std::size_t recibos;
        const char* pregunta;
    } casos[] = {
        {1, "La generación del fichero fue completada correctamente.\r\n¿Desea marcar el registro como pagado?"},
        {2, "La generación del fichero fue completada correctamente.\r\n¿Desea marcar todos los registros como pagados?"},
    };
    int vez = 0;
    std::size_t desde = 0;   // each file takes receipts no earlier file took
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recibos);
        EntradaNorma1914 e = norma1914();
        ASSERT_GE(e.recibos.size(), desde + c.recibos);
        e.recibos = std::vector<ReciboEmision>(e.recibos.begin() + static_cast<std::ptrdiff_t>(desde),
                                               e.recibos.begin() + static_cast<std::ptrdiff_t>(desde + c.recibos));
        desde += c.recibos;
        e.nombre = QStringLiteral("Remesa%1").arg(++vez);
        msg.limpia();
        msg.responde(Respuesta::No);   // left as sent to the bank
        EXPECT_TRUE(ejecuta_norma1914(e, QStringLiteral("Remesa"))) << msg.textos_mostrados().join(" | ").toStdString();
        EXPECT_TRUE(msg.textos_mostrados().contains(QString::fromUtf8(c.pregunta)))
            << msg.textos_mostrados().join(" | ").toStdString();
    }
}

// The read-back before hand-over refuses what the bank would misread.
TEST_F(NombresFicherosBanco, LaLecturaAntesDeEntregarRechazaLoQueElBancoLeeriaMal) {
    const QByteArray bien = QByteArray(10, 'A') + "\r\n" + QByteArray(10, 'B') + "\r\n";
    EXPECT_EQ(errores_registros(bien, 10, JuegoCaracteres::Sepa), QString());
    const std::pair<QByteArray, const char*> malos[] = {
        {QByteArray(10, 'A') + "\r\n" + QByteArray(11, 'B') + "\r\n", "El registro 2 mide 11 caracteres y debe medir 10."},
        {QByteArray(10, 'A') + "\r\n" + QByteArray(10, 'B'), "El fichero no termina en un fin de registro."},
        {QByteArray(10, 'A') + "\n" + QByteArray(10, 'B') + "\r\n", "El registro 1 no termina en un fin de registro."},
        {QByteArray("AAAA\xF1" "AAAAA\r\n"), "El registro 1 lleva en la posición 5 un carácter que el banco no admite."},
    };
    for (const auto& [bytes, error] : malos)
        EXPECT_EQ(errores_registros(bytes, 10, JuegoCaracteres::Sepa), QString::fromUtf8(error)) << error;
    // «ñ» is in the CSB 19 set; a control character is in neither.
    EXPECT_EQ(errores_registros("AAAA\xF1" "AAAAA\r\n", 10, JuegoCaracteres::Csb19), QString());
    EXPECT_FALSE(errores_registros("AAAA\tAAAAA\r\n", 10, JuegoCaracteres::Csb19).isEmpty());

    // A SEPA document with an empty debtor name does not pass.
    QString error;
    QByteArray xml = documento_pain008(sepa(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)), error);
    ASSERT_FALSE(xml.isEmpty()) << error.toStdString();
    EXPECT_EQ(errores_esquema_sepa(xml), QString());
    xml.replace("<Nm>Tienda Alegria</Nm>", "<Nm></Nm>");
    EXPECT_FALSE(errores_esquema_sepa(xml).isEmpty());
    EXPECT_FALSE(errores_esquema_sepa("<Document").isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas
