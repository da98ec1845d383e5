// Two workstations invoicing one delivery note. A real second program is held inside its write's
// own transaction (a conversion, a run of pending notes, the pull of the note into an open invoice,
// a supplier's invoice registered) while this one invoices the same note through its window or
// run: the early looks find the note pending, and once the second program has committed this one's
// write is refused, the note named, with nothing written. Without any pause two programs racing for
// a note make one document of it too, and each tells its user what became of the work.

#include "../EmpresaDocumentos.h"
#include "core/base/CatalogoDocumentos.h"
#include "../PuestoAlbaranes.h"

#include "BaseDatosPrueba.h"
#include "core/data/BaseDatos.h"

#include <QProcess>
#include <ostream>
#include <string>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Nota = 2600001;
constexpr qint32 Suyo = 2600101;     // the number the other workstation types
constexpr qint32 Nuestro = 2600102;  // the number this one types
constexpr qint32 Abierta = 2600050;  // the open invoice the pull window adds notes to

struct Par {
    const char* nombre;
    const char* suyo;     // what the other program does
    const char* parada;   // where it is held
    const char* nuestro;  // what this program does meanwhile
};
void PrintTo(const Par& p, std::ostream* os) { *os << p.nombre; }

bool de_compra(const QString& accion) {
    return accion == QLatin1String("compra") || accion == QLatin1String("registra");
}
qint32 numero_de(const QString& accion, qint32 tecleado) {
    return accion == QLatin1String("gestiona") ? Abierta : tecleado;
}

class DosPuestosAlbaran : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        prepara_puesto_albaranes();
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", derechos_usuario());
        maestros_servicio(bd());
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Proveedor Siete"}, {"Forma de Pago", 2}});
        documento("Facturas de Venta", Abierta, {{"Fecha", QDate(2026, 6, 1)}, {"Cliente", 7}}, {});
        // A guard against a hang only: this workstation waits for the other's commit.
        fija_espera_bloqueo(120000);
        mientras_dure(Restaurador([] { fija_espera_bloqueo(5000); }));
    }

    void albaran(qint32 numero, bool compra) {
        documento(compra ? "Albaranes de Compra" : "Albaranes de Venta", numero,
                  {{"Fecha", QDate(2026, 6, 1)}, {compra ? "Proveedor" : "Cliente", 7}, {"Forma de Pago", 2}},
                  {{"A", 1, 100, 0, 21}});
    }

    // The other workstation, started; with a stop, back once it is held there.
    void arranca(QProcess& hijo, const QString& accion, qint32 albaran, qint32 numero, const QString& parada) {
        hijo.start(TARNEX_ALBARAN_EN_PAUSA, {carpeta(), "01.MDB", accion, QString::number(albaran),
                                             QString::number(numero_de(accion, numero)), parada});
        if (parada == QLatin1String("-")) return;
        for (;;) {
            ASSERT_TRUE(hijo.canReadLine() || hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
            const QByteArray l = hijo.readLine().trimmed();
            if (l == "parado") return;
            ASSERT_FALSE(l.startsWith("fin")) << "ended before its stop: " << l.toStdString();
        }
    }
    QString termina(QProcess& hijo) {
        EXPECT_TRUE(hijo.waitForFinished(120000));
        return QString::fromUtf8(hijo.readAllStandardOutput());
    }

    // The documents made of the note: those that hold it as a reference line, of every kind that
    // invoices it, and the notes of the numbers typed (a sales note copies its lines).
    int documentos_de(qint32 albaran, bool compra, std::initializer_list<qint32> tecleados) {
        const QString venta = compra ? QStringLiteral("Compra") : QStringLiteral("Venta");
        int n = 0;
        for (const QString& tipo : {QStringLiteral("Facturas de ") + venta, QStringLiteral("Notas de ") + venta})
            n += bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Lineas %1] WHERE [Articulo] IN (?, ?)").arg(tipo),
                                     {QStringLiteral("ALBARA%1").arg(albaran), QStringLiteral("ALBARAN%1").arg(albaran)})
                     .toInt();
        for (const qint32 t : tecleados)
            n += bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Notas de %1] WHERE [Numero] = ? AND "
                                                    "[Numero] IN (SELECT [Numero] FROM [Lineas Notas de %1])")
                                         .arg(venta),
                                     {t})
                     .toInt();
        return n;
    }
    // Whether anything of a document of that number was stored, in any kind that invoices a note.
    bool algo_de(qint32 numero) {
        for (const char* tipo : {"Facturas de Venta", "Notas de Venta", "Facturas de Compra", "Notas de Compra"}) {
            const ClaseDocumento& c = ServicioDocumentos::clase(QString::fromLatin1(tipo));
            for (const QString& t : {c.tabla_cabecera(), c.tabla_lineas(), c.tabla_vencimientos}) {
                const QString campo = t == c.tabla_vencimientos ? QStringLiteral("Factura") : QStringLiteral("Numero");
                if (bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(t, campo), {numero})
                        .toInt() > 0)
                    return true;
            }
        }
        return false;
    }
};

class AlbaranEnDosPuestos : public DosPuestosAlbaran, public ::testing::WithParamInterface<Par> {};

TEST_P(AlbaranEnDosPuestos, ElQueLlegaDespuesEsRechazadoConElAlbaranYNoEscribeNada) {
    const Par par = GetParam();
    const bool compra = de_compra(par.suyo);
    albaran(Nota, compra);
    QProcess hijo;
    arranca(hijo, par.suyo, Nota, Suyo, par.parada);
    if (HasFatalFailure()) return;
    msg.limpia();
    // This workstation's user answers its last question once the note showed pending: the other
    // workstation then commits while this one waits for the file.
    bool confirmado = false;
    const bool escrito = factura_albaran({par.nuestro, Nota, numero_de(par.nuestro, Nuestro)}, [&] {
        confirmado = true;
        hijo.write("sigue\n");
        hijo.waitForBytesWritten(60000);
    });
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString() + "\n" + msg.textos_mostrados().join(" / ").toStdString());

    EXPECT_TRUE(confirmado) << "this workstation did not find the note pending";
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_FALSE(escrito);
    EXPECT_EQ(documentos_de(Nota, compra, {Suyo, Nuestro}), 1);
    const QString tomado = compra ? QStringLiteral("El albarán de compra nº %1 ya lo ha registrado otro puesto")
                                  : QStringLiteral("El albarán nº %1 ya lo ha facturado otro puesto");
    const QStringList mostrados = msg.textos_mostrados();
    ASSERT_EQ(mostrados.filter(tomado.arg(documento_visto(Nota))).size(), 1);
    EXPECT_TRUE(mostrados.filter(tomado.arg(documento_visto(Nota))).front().contains(QString::number(numero_de(par.suyo, Suyo))));
    for (const QString& m : mostrados) EXPECT_FALSE(m.contains("éxito") || m.contains("correctamente")) << m.toStdString();
    // Nothing of this workstation's document, and the note still names the other's.
    EXPECT_FALSE(algo_de(Nuestro));
    EXPECT_TRUE(bd().valor_consulta(QStringLiteral("SELECT [Documento] FROM [Cabecera Albaranes de %1] WHERE [Numero] = ?")
                                        .arg(compra ? "Compra" : "Venta"),
                                    {Nota})
                    .toString()
                    .contains(QString::number(numero_de(par.suyo, Suyo))));
}

INSTANTIATE_TEST_SUITE_P(
    Parejas, AlbaranEnDosPuestos,
    ::testing::Values(Par{"DosConversiones", "convierte", "convierte", "convierte"},
                      Par{"UnaConversionYLaNota", "convierte", "convierte", "nota"},
                      Par{"FacturarUnClienteYUnaConversion", "cliente", "guarda", "convierte"},
                      Par{"FacturacionGeneralYUnaConversion", "general", "guarda", "convierte"},
                      Par{"UnaConversionYFacturarUnCliente", "convierte", "convierte", "cliente"},
                      Par{"UnaConversionYFacturacionGeneral", "convierte", "convierte", "general"},
                      Par{"UnaConversionYLaFacturaAbierta", "convierte", "convierte", "gestiona"},
                      Par{"LaFacturaAbiertaYUnaConversion", "gestiona", "guarda", "convierte"},
                      Par{"UnRegistroYUnaConversionDeCompra", "registra", "guarda", "compra"},
                      Par{"UnaConversionDeCompraYUnRegistro", "compra", "convierte", "registra"}),
    [](const ::testing::TestParamInfo<Par>& i) { return std::string(i.param.nombre); });

// Two programs started together on the same note, neither held: whoever commits first invoices it,
// the other is told and writes nothing.
TEST_F(DosPuestosAlbaran, SinPausasDosProgramasHacenUnSoloDocumentoDelAlbaran) {
    const std::pair<const char*, const char*> pares[] = {
        {"convierte", "convierte"}, {"convierte", "cliente"}, {"general", "convierte"},
        {"gestiona", "convierte"},  {"nota", "convierte"},    {"compra", "registra"},
    };
    qint32 nota = Nota;
    for (const auto& [uno, otro] : pares) {
        SCOPED_TRACE(std::string(uno) + " / " + otro);
        const bool compra = de_compra(uno);
        albaran(++nota, compra);
        QProcess a, b;
        const qint32 na = 2600200 + 2 * (nota - Nota), nb = na + 1;
        arranca(a, uno, nota, na, "-");
        arranca(b, otro, nota, nb, "-");
        const QString sa = termina(a), sb = termina(b);
        SCOPED_TRACE((sa + "\n" + sb).toStdString());
        EXPECT_EQ(documentos_de(nota, compra, {na, nb}), 1);
        EXPECT_EQ(int(sa.contains("fin 1")) + int(sb.contains("fin 1")), 1);
        // The one that wrote nothing never tells its user it did.
        const QString perdedor = sa.contains("fin 1") ? sb : sa;
        EXPECT_FALSE(perdedor.contains("éxito") || perdedor.contains("correctamente")) << perdedor.toStdString();
    }
}

}  // namespace
}  // namespace tarnex::pruebas
