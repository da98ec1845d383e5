// The number a series proposes across the issuer's company files, in January: the old company
// issued the year's first invoices, then the new year's company is made with the program's own
// routine (after a restore too) and issues at once from the invoice window with the counter's own
// numbers, each number once over both files, and both agencies receive the chain in order. A
// sending pass sees the new company's first record made while it runs, and a series at its
// largest number refuses the issue instead of wrapping.

#include "BaseDatosPrueba.h"
#include "PruebaVerifactu.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/EmpresaEscrita.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/LibroSalidas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/frmFacVentas.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "schema/PlantillaEmpresa.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>

#include <limits>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

QDateTime dia_de_enero(int dia) { return QDateTime(QDate(2027, 1, dia), QTime(10, 0)); }

// What the issue needs of a company at the start of 2027: the series F27, and a user who may issue.
void prepara_enero(BaseDatos& bd) {
    bd.Execute("DELETE FROM SeriesFacturacion");
    bd.Execute("INSERT INTO SeriesFacturacion (SerieE, Descripcion, Documento, Predeterminada) VALUES ('F27', "
               "'Facturas 2027', 'Facturas de Venta', 1)");
    auto u = crea_usuarios();
    inserta_usuario(*u, "ana", {"C51", "C72", "C73"});
    estado().UsuarioActual = "ana";
}

// A saved invoice of one line, not issued, dated as the clock says.
void guardada(BaseDatos& bd, qint32 numero, double precio) {
    bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
               "[Codigo Postal], Moneda) VALUES (?, ?, 1, 'CLIENTE ESPAÑOL SA', 'Gran Vía 1', 48001, 2)",
               {numero, hoy()});
    bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
               "Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo de acero', 1, ?, 0, 21, 0)",
               {numero, precio});
}

// The open company's invoice `numero` saved, then issued from its window in series F27 as the
// user does (its issue button, the series picker): «F27 - n» as the window shows it.
QString emite_en_ventana(qint32 numero, double precio) {
    guardada(base_datos_empresa(), numero, precio);
    frmFacVentas w;
    w.NombreDocumento = Factura;
    w.setCodigoBusqueda(QString::number(numero));
    w.show();
    EXPECT_TRUE(atiende_lo_pendiente());
    w.mandar_tbai();
    EXPECT_FALSE(w.marco_serie()->isHidden());
    const int i = w.series()->findText("F27", Qt::MatchStartsWith);
    EXPECT_GE(i, 0);
    w.series()->setCurrentIndex(i);
    w.seleccionar_serie();
    return NumeroFacturaEmitida(numero, Factura);
}

class NumeracionEnero : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        emite_como_el_programa();
        // Sent by the test when it says, not at each issue.
        servicio_envio_verifactu.instala([] {});
        prepara_enero(*bd);
        al_dia(2);
    }
    void al_dia(int dia) {
        reloj(dia_de_enero(dia));
        aeat.reloj(dia_de_enero(dia));
    }
    // What company file `fichero` has waiting, sent by its own sender (earlier records of the
    // chain in the issuer's other files go first).
    void envia(const QString& fichero) {
        abre(fichero);
        (void)envia_cola_verifactu(true);
    }
    void nueva_tras_enero(bool restaurada);
};

}  // namespace

// The old company invoiced on 2 January; the new year's company is made from it (as it stands, or
// after a backup of it was put back over its file once its last invoice was declared) and issues
// on the 3rd from the window with the counter's own numbers: the next free ones of F27, never one
// the old company gave; the old company goes on after them. The test AEAT receives every number
// once, in chain order, and finds nothing wrong.
void NumeracionEnero::nueva_tras_enero(bool restaurada) {
    QStringList esperados;
    EXPECT_EQ(emite_en_ventana(1, 10), "F27 - 1");
    EXPECT_EQ(emite_en_ventana(2, 20), "F27 - 2");
    esperados << "F27 - 1" << "F27 - 2";
    if (restaurada) {
        envia("01.MDB");
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("copia.tmp")));
        abre("01.MDB");
        EXPECT_EQ(emite_en_ventana(3, 30), "F27 - 3");
        esperados << "F27 - 3";
        envia("01.MDB");
        // The backup put back over the company file: it holds F27 - 1 and F27 - 2 only.
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
        ASSERT_TRUE(QFile::copy(ruta("copia.tmp"), ruta("01.MDB")));
        abre("01.MDB");
    }
    al_dia(3);
    std::shared_ptr<BaseDatos> vieja;
    ASSERT_NO_FATAL_FAILURE(vieja = abre_empresa_del_ano());
    vieja.reset();
    ASSERT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);
    const int primero = static_cast<int>(esperados.size()) + 1;
    for (int n = 1; n <= 2; ++n) {
        const QString dado = emite_en_ventana(n, 100 + n);
        EXPECT_EQ(dado, QStringLiteral("F27 - %1").arg(primero + n - 1)) << msg.textos_mostrados().join("\n").toStdString();
        esperados << dado;
    }
    EXPECT_FALSE(msg.textos_mostrados().join("\n").contains("ya se dio a otra factura"))
        << msg.textos_mostrados().join("\n").toStdString();
    abre("01.MDB");
    const QString despues = emite_en_ventana(10, 50);
    EXPECT_EQ(despues, QStringLiteral("F27 - %1").arg(primero + 2));
    esperados << despues;

    envia("07.MDB");
    envia("01.MDB");
    EXPECT_EQ(aeat.numeros_recibidos(), esperados);
    EXPECT_EQ(aeat.problemas().toStdString(), "");
    for (const QString& n : esperados) EXPECT_EQ(aeat.veces(n), 1) << n.toStdString();
}

TEST_F(NumeracionEnero, TheNewYearsCompanyIssuesAtOnceAfterTheOldCompanysJanuaryInvoices) {
    nueva_tras_enero(false);
}

TEST_F(NumeracionEnero, TheNewYearsCompanyOfARestoredCompanyIssuesAfterTheNumbersTheChainHolds) {
    nueva_tras_enero(true);
}

// A pass of the old company's sender starts while the new year's company has no record yet; the new
// company's first issue, and then one of the old company, land while the pass is at its first
// request (the pass's named point before the request goes). The pass sees the new company's record
// before it sends the old company's next one: the AEAT receives the chain in order.
TEST_F(NumeracionEnero, APassSeesTheNewCompanysFirstRecordMadeWhileItRuns) {
    EXPECT_EQ(emite_en_ventana(1, 10), "F27 - 1");
    al_dia(3);
    std::shared_ptr<BaseDatos> vieja = abre_empresa_del_ano();
    auto nueva = bd;
    guardada(*nueva, 1, 100);
    guardada(*vieja, 2, 20);
    abre("01.MDB");
    vieja = bd;
    QObject interfaz;
    QStringList dados;
    bool hecho = false;
    pon_gancho_envio_verifactu([&](const QString& punto) {
        if (punto != "antes_peticion" || hecho) return;
        hecho = true;
        // The user issues while the sender waits here: first in the new company, then in the old.
        QSemaphore listo;
        QMetaObject::invokeMethod(
            &interfaz,
            [&] {
                for (const auto& [empresa, numero] : {std::pair{nueva, 1}, std::pair{vieja, 2}}) {
                    const ResultadoDocumento r =
                        ServicioDocumentos::emite(*empresa, ServicioDocumentos::clase(Factura), numero, "F27");
                    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
                    const EmpresaEscrita escrita(*empresa);
                    dados << NumeroFacturaEmitida(numero, Factura);
                }
                listo.release();
            },
            Qt::QueuedConnection);
        listo.acquire();
    });
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    pon_gancho_envio_verifactu({});
    EXPECT_TRUE(hecho);
    EXPECT_EQ(dados, (QStringList{"F27 - 2", "F27 - 3"}));
    EXPECT_EQ(aeat.numeros_recibidos(), (QStringList{"F27 - 1", "F27 - 2", "F27 - 3"})) << r.motivo.toStdString();
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// A series whose highest number, in the file or in another of the issuer's files this year, is
// the largest the series holds refuses the issue, naming the series and where the number is, and
// issues nothing: never a number that wraps into a negative one or overflows its field.
TEST_F(NumeracionEnero, ASeriesAtItsLargestNumberRefusesTheIssueInsteadOfWrapping) {
    struct Caso {
        const char* nombre;
        qint64 guardado;
        bool en_otra;    // held by the issuer's other company file
        qint64 dado;     // 0: refused
    };
    const qint64 tope = std::numeric_limits<qint32>::max();
    const Caso casos[] = {
        {"el mayor entero guardado", std::numeric_limits<qint64>::max(), false, 0},
        {"el mayor que cabe en la serie", tope, false, 0},
        {"el mayor en otra empresa del emisor", tope, true, 0},
        {"el anterior al mayor", tope - 1, false, tope},
    };
    qint32 numero = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
        bd->Execute("DELETE FROM [Cabecera Facturas de Venta]");
        QFile::remove(ruta("02.MDB"));
        // Each case a folder of its own: the ledger keeps every number its issuer took, those of
        // a deleted file too.
        bd->Execute("DELETE FROM libro.Numeros");
        {
            BaseDatos* donde = bd.get();
            std::shared_ptr<BaseDatos> otra;
            if (c.en_otra) {
                ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
                otra = BaseDatos::abre(ruta("02.MDB"));
                donde = otra.get();
            }
            guardada(*donde, 1, 10);
            donde->Execute("UPDATE [Cabecera Facturas de Venta] SET SerieE = 'F27', NumeroE = ?, Emitida = 1 WHERE Numero = 1",
                           {c.guardado});
            // The other file opened by the program: the folder's ledger learns what it holds.
            if (otra) {
                Transaccion t(*otra);
                Libro libro(*otra, false);
                reconoce_fichero(libro);
                t.confirma();
            }
        }
        guardada(*bd, ++numero, 20);
        const ResultadoDocumento r = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), numero, "F27");
        if (c.dado) {
            ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
            EXPECT_EQ(valor("SELECT NumeroE FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toLongLong(), c.dado);
            EXPECT_EQ(valor("SELECT NumSerieFactura FROM [Registros VeriFactu] WHERE Numero = ?", {numero}).toString(),
                      QStringLiteral("F27 - %1").arg(c.dado));
            continue;
        }
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
        EXPECT_TRUE(r.texto.startsWith(QStringLiteral("La serie F27 no admite más números: ya se dio el %1").arg(c.guardado)))
            << r.texto.toStdString();
        EXPECT_EQ(r.texto.contains("(en la empresa 02.MDB)"), c.en_otra) << r.texto.toStdString();
        EXPECT_TRUE(valor("SELECT SerieE FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).isNull());
        EXPECT_EQ(valor("SELECT count(*) FROM [Registros VeriFactu] WHERE Numero = ?", {numero}).toInt(), 0);
    }
}

// The numbers a series gives after are those its issuer took, through their one writer (which
// bounds them): a record row of the ledger with a number beyond any given, or a number row past
// what the series holds (the largest a whole number holds), moves the series' numbering not at all.
TEST_F(NumeracionEnero, ANumberTheLedgerHoldsWithoutItsWriterMovesNothing) {
    EXPECT_EQ(emite_en_ventana(1, 10), "F27 - 1");
    EXPECT_EQ(emite_en_ventana(2, 20), "F27 - 2");
    auto libro = BaseDatos::abre(ruta_libro_salidas("01.MDB"));
    ASSERT_EQ(libro->valor_consulta("SELECT count(*) FROM Registros WHERE NumSerie = 'F27 - 2'").toInt(), 1);
    for (const char* falso : {"F27 - 50", "F27 - 9223372036854775807", "F27 - 99999999999999999999"}) {
        SCOPED_TRACE(falso);
        libro->Execute("INSERT INTO Registros (Agencia, Instalacion, Identidad, Encarnacion, Emisor, Cadena, Orden, Huella, NumSerie, "
                       "Serie, Numero, Anio, Fecha, Operacion) SELECT Agencia, Instalacion, Identidad, Encarnacion, Emisor, Cadena, "
                       "Orden + 100, ?, ?, Serie, CAST(substr(?, 7) AS INTEGER), Anio, Fecha, Operacion FROM Registros WHERE NumSerie = "
                       "'F27 - 2'",
                       {QStringLiteral("HUELLA-") + QString::fromLatin1(falso), QString::fromLatin1(falso), QString::fromLatin1(falso)});
        QString rechazo;
        EXPECT_EQ(SiguienteNumeroSerie(*bd, "F27", hoy(), &rechazo), 3) << rechazo.toStdString();
        libro->Execute("DELETE FROM Registros WHERE NumSerie = ?", {QString::fromLatin1(falso)});
    }
    for (const char* falso : {"9223372036854775807", "99999999999999999999"}) {
        SCOPED_TRACE(falso);
        libro->Execute("INSERT INTO Numeros (Emisor, Serie, Anio, Numero, Origen) SELECT Emisor, Serie, Anio, CAST(? AS INTEGER), 'Emitida' "
                       "FROM Numeros WHERE NumSerie = 'F27 - 2'",
                       {QString::fromLatin1(falso)});
        QString rechazo;
        EXPECT_EQ(SiguienteNumeroSerie(*bd, "F27", hoy(), &rechazo), 3) << rechazo.toStdString();
        libro->Execute("DELETE FROM Numeros WHERE Numero > 1000");
    }
    libro.reset();
    EXPECT_EQ(emite_en_ventana(3, 30), "F27 - 3");
}

// What a series' next number comes after besides the file's own issued invoices: a number the
// file holds for the agency without its invoice (as a restore or the AEAT's answer leaves it, of
// any year: within one file a series never goes back), and what the issuer's other company files
// of the folder issued or hold in the same year; never another year's, never another issuer's.
TEST_F(NumeracionEnero, TheNextNumberCountsWhatTheIssuerHoldsThisYearAndNothingElse) {
    const struct Caso {
        const char* que;
        bool otra;          // in another company file of the folder, else in this one
        const char* nif;    // of the other file
        QDate fecha;        // of the number F27 - 40
        bool retenido;      // held in [Numeros Declarados], else an issued invoice
        qint64 siguiente;
    } casos[] = {
        {"held by this file, last year", false, "", QDate(2026, 12, 30), true, 41},
        {"issued by the issuer's other file this year", true, "B00000034", QDate(2027, 1, 2), false, 41},
        {"held by the issuer's other file this year", true, "B-00000034", QDate(2027, 1, 2), true, 41},
        {"issued by the issuer's other file last year", true, "B00000034", QDate(2026, 12, 30), false, 1},
        {"held by the issuer's other file last year", true, "B00000034", QDate(2026, 12, 30), true, 1},
        {"issued by another issuer's file this year", true, "A00000042", QDate(2027, 1, 2), false, 1},
        {"held by another issuer's file this year", true, "A00000042", QDate(2027, 1, 2), true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::shared_ptr<BaseDatos> otra;
        if (c.otra) {
            ASSERT_TRUE(escribe_modelo(ruta("02.MDB")));
            otra = BaseDatos::abre(ruta("02.MDB"));
            otra->Execute("DELETE FROM [Datos Empresa]");
            otra->Execute("INSERT INTO [Datos Empresa] (Codigo, Nombre, NIF) VALUES (2, 'Otra', ?)", {QString::fromLatin1(c.nif)});
        }
        BaseDatos& donde = c.otra ? *otra : *bd;
        if (c.retenido)
            donde.Execute("INSERT INTO [Numeros Declarados] ([SerieE], [NumeroE], [NumSerieFactura], [Estado], [Fecha]) VALUES "
                          "('F27', 40, 'F27 - 40', 'Correcto', ?)",
                          {c.fecha});
        else
            donde.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, SerieE, NumeroE, Emitida) VALUES "
                          "(2700040, ?, 1, 'F27', 40, 1)",
                          {c.fecha});
        // The folder's ledger meets the other file as the program does, at its first fiscal write
        // (or opening): what it holds is known from then on without opening it again.
        if (otra) {
            Transaccion t(*otra);
            Libro libro(*otra);
            t.confirma();
        }
        QString rechazo;
        EXPECT_EQ(SiguienteNumeroSerie(*bd, "F27", QDate(2027, 1, 3), &rechazo), c.siguiente) << rechazo.toStdString();
        otra.reset();
        QFile::remove(ruta("02.MDB"));
        // The other file gone whole, with what the ledger learnt of it.
        if (c.otra) {
            auto libro = BaseDatos::abre(ruta("LibroSalidas.db"));
            for (const char* t : {"Numeros", "Encarnaciones"})
                libro->Execute(QStringLiteral("DELETE FROM %1 WHERE Fichero = '02.MDB'").arg(QString::fromLatin1(t)));
        }
        for (const char* t : {"Cabecera Facturas de Venta", "Numeros Declarados"})
            bd->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    }
    // The invoice window issues what the counter gives.
    bd->Execute("INSERT INTO [Numeros Declarados] ([SerieE], [NumeroE], [NumSerieFactura], [Estado], [Fecha]) VALUES "
                "('F27', 40, 'F27 - 40', 'Correcto', ?)",
                {QDate(2026, 12, 30)});
    EXPECT_EQ(emite_en_ventana(1, 10), "F27 - 41");
}

namespace {

// The same January in a company that declares to TicketBAI, against the suite's local agency.
class NumeracionEneroTbai : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        registra_documentos();
        registra_servicios_tbai();
        apunta_a(agencia);
        agencia.modo("acepta");
        prepara_enero(*bd);
        reloj(dia_de_enero(2));
    }
    void TearDown() override {
        servicio_comprobacion_tbai.instala({});
        servicio_tbai_documento.instala({});
        servicio_rectificativa_tbai.instala({});
        PruebaEmpresaTbai::TearDown();
    }
    void nueva_tras_enero(bool restaurada);
    AgenciaPrueba agencia;
};

QString elemento(const QByteArray& xml, const QString& nombre) {
    const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(nombre));
    return e.match(QString::fromUtf8(xml)).captured(1);
}

}  // namespace

// Two invoices of 2 January in the old company (a third one too, undone by a backup put back over
// the file), then the new year's company issues on the 3rd from the window: the next free numbers
// of F27, each message chained to the one before it over both files.
void NumeracionEneroTbai::nueva_tras_enero(bool restaurada) {
    EXPECT_EQ(emite_en_ventana(1, 10), "F27 - 1");
    EXPECT_EQ(emite_en_ventana(2, 20), "F27 - 2");
    if (restaurada) {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("copia.tmp")));
        abre("01.MDB");
        EXPECT_EQ(emite_en_ventana(3, 30), "F27 - 3");
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
        ASSERT_TRUE(QFile::copy(ruta("copia.tmp"), ruta("01.MDB")));
        abre("01.MDB");
    }
    const int dadas = restaurada ? 3 : 2;
    reloj(dia_de_enero(3));
    std::shared_ptr<BaseDatos> vieja;
    ASSERT_NO_FATAL_FAILURE(vieja = abre_empresa_del_ano());
    vieja.reset();
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(emite_en_ventana(n, 100 + n), QStringLiteral("F27 - %1").arg(dadas + n))
            << msg.textos_mostrados().join("\n").toStdString();
    const QList<QByteArray> recibidos = agencia.peticiones();
    ASSERT_EQ(recibidos.size(), dadas + 2);
    for (int i = 0; i < recibidos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elemento(recibidos[i], "SerieFactura"), "F27");
        EXPECT_EQ(elemento(recibidos[i], "NumFactura"), QString::number(i + 1));
        if (i > 0) {
            EXPECT_EQ(elemento(recibidos[i], "NumFacturaAnterior"), QString::number(i));
        }
    }
}

TEST_F(NumeracionEneroTbai, TheNewYearsCompanyIssuesAtOnceAfterTheOldCompanysJanuaryInvoices) {
    nueva_tras_enero(false);
}

TEST_F(NumeracionEneroTbai, TheNewYearsCompanyOfARestoredCompanyIssuesAfterTheNumbersTheChainHolds) {
    nueva_tras_enero(true);
}
