// A delivery note is billed by one document, whatever copies are made of it: «Duplicar», the
// range copy, a periodic template's issue and a reference line typed by hand are refused by the
// document service, the note named, with nothing written. And every path that takes a note out
// of an invoice (the pull window, a deleted line, a deleted invoice) releases it whichever run
// marked it, so that it is billed again once, never zero times.

#include "../EmpresaDocumentos.h"

#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"
#include "core/config/Configuracion.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/DuplicacionFacturas.h"
#include "documents/ventas/FacturasPeriodicas.h"
#include "documents/ventas/GestionAlbaranes.h"

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;
constexpr qint32 Nota = 2400005;
constexpr qint32 Factura = 2400002;

class AlbaranEnCopias : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        prepara_servicio();
        maestros_servicio(bd());
        fila("Clientes", {{"Codigo", 8}, {"Razon Social", "Cliente Ocho"}, {"Forma de Pago", 2}});
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C71", "C72", "C73", "C74"});
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    void nota(qint32 numero, const QVariant& facturado = false, const QString& documento = {}) {
        documento_venta("Albaranes de Venta", numero, {{"Cliente", 7}, {"Fecha", QDate(2026, 3, 1)},
                                                       {"Facturado", facturado}, {"Documento", documento}},
                        {{"A", 1, 100, 0, 21}});
    }
    void documento_venta(const QString& tipo, qint32 n, const QVariantMap& c, const std::vector<Linea>& l) {
        documento(tipo, n, c, l);
    }
    // What bills the note: the reference lines that stand for it in invoices and notes.
    int facturas_de(qint32 nota) {
        return valor("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Articulo] IN (?, ?)",
                     {QStringLiteral("ALBARA%1").arg(nota), QStringLiteral("ALBARAN%1").arg(nota)})
            .toInt();
    }
    QString marca(qint32 nota) {
        return valor("SELECT COALESCE([Facturado], 0) || '/' || COALESCE([Documento], '') FROM "
                     "[Cabecera Albaranes de Venta] WHERE [Numero] = ?",
                     {nota})
            .toString();
    }
    QString foto() {
        QStringList r;
        for (const char* t : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Recibos de Clientes",
                              "Cabecera Albaranes de Venta", "Articulos"})
            r << valor(QStringLiteral("SELECT COUNT(*) || ':' || COALESCE(SUM(length(CAST(rowid AS TEXT))), 0) FROM [%1]")
                           .arg(QString::fromLatin1(t)))
                     .toString();
        r << valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A'").toString();
        return r.join(' ');
    }
};

TEST_F(AlbaranEnCopias, NingunaCopiaVuelveAFacturarElAlbaran) {
    const ClaseDocumento& facturas = ServicioDocumentos::clase("Facturas de Venta");
    const ClaseDocumento& albaranes = ServicioDocumentos::clase("Albaranes de Venta");
    nota(Nota);
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), albaranes, Nota, facturas, Factura).ok());
    ASSERT_EQ(marca(Nota), "1/En Facturas de Venta nº 2400002");
    // A template that stands for the note, as an older run or a hand edit left it.
    documento("Facturas de Venta Periodicas", 2400060,
              V{{"Fecha", QDate(2026, 2, 20)}, {"Cliente", 8}, {"Forma de Pago", 2}, {"Periocidad", 1},
                {"Frecuencia", 1}, {"FechaSiguiente", QDate(2026, 3, 20)}, {"activo", "1"}},
              {{"ALBARA2400005", 0, 0, 0, 0, 0}});
    const QString antes = foto();
    const QString tomado = "El albarán nº 2400005 ya está facturado (En Facturas de Venta nº 2400002)";

    struct Camino {
        const char* nombre;
        std::function<QString()> copia;  // what its user is told
    } caminos[] = {
        {"Duplicar",
         [&] {
             return ServicioDocumentos::convierte(bd(), facturas, Factura, facturas, 2400003).texto;
         }},
        {"Duplicar Facturas",
         [&] {
             msg.limpia();
             DuplicacionFacturas d;
             d.factura = QString::number(Factura);
             d.desde = d.hasta = 8;
             d.impresion = OpcionImpresion::No;
             EXPECT_EQ(ejecuta_duplicacion(d), 0);
             return msg.textos_mostrados().join(" / ");
         }},
        {"emisión periódica",
         [&] {
             EmisionPeriodica run;
             const auto informe = run.procesa(run.listado(QDate(2026, 3, 1), QDate(2026, 3, 31)));
             EXPECT_TRUE(informe.facturas.empty());
             return informe.fallos.join(" / ");
         }},
        {"línea tecleada",
         [&] {
             Documento d(facturas);
             d.numero = 2400004;
             d.fecha = QDate(2026, 3, 20);
             d.tercero = 8;
             d.forma_pago = 2;
             d.lineas = {LineaDocumento::de_albaran(Nota)};
             const ResultadoDocumento r = ServicioDocumentos::guarda(bd(), d, true);
             EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
             return r.texto;
         }},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        const QString dicho = c.copia();
        EXPECT_TRUE(dicho.contains(tomado)) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains("correctamente")) << dicho.toStdString();
        EXPECT_EQ(facturas_de(Nota), 1);
        EXPECT_EQ(foto(), antes);
        EXPECT_EQ(marca(Nota), "1/En Facturas de Venta nº 2400002");
    }
    // A note still pending is no copy's either: it is billed from itself or by the runs.
    nota(2400006);
    Documento d(facturas);
    d.numero = 2400004;
    d.fecha = QDate(2026, 3, 20);
    d.tercero = 7;
    d.forma_pago = 2;
    d.lineas = {LineaDocumento::de_albaran(2400006)};
    const ResultadoDocumento r = ServicioDocumentos::guarda(bd(), d, true);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_TRUE(r.texto.startsWith("El albarán nº 2400006 está pendiente")) << r.texto.toStdString();
    EXPECT_EQ(marca(2400006), "0/");
}

// The bulk runs mark «En Factura nº …» (for notes of sales too), «En Factura de Venta nº …»; the
// windows and conversions «En Facturas de Venta nº …», with or without the zeros: every path that
// takes a note out of the invoice reads them all as the invoice's own and releases it.
TEST_F(AlbaranEnCopias, CadaCaminoQueSacaElAlbaranDeLaFacturaLoLibera) {
    const ClaseDocumento& facturas = ServicioDocumentos::clase("Facturas de Venta");
    SaveSetting("Opciones", "ModificarFacturasAlbaranes", "Si");
    struct Caso {
        const char* nombre;
        const char* marca;
        std::function<void(qint32 factura, qint32 nota)> saca;
    } casos[] = {
        {"ventana de albaranes", "En Factura nº %1",
         [&](qint32 f, qint32 n) { acepta_albaranes(f, {n}, {}); }},
        {"línea borrada", "En Factura de Venta nº %1",
         [&](qint32 f, qint32) {
             std::optional<Documento> d = ServicioDocumentos::carga(bd(), facturas, f);
             ASSERT_TRUE(d);
             std::erase_if(d->lineas, [](const LineaDocumento& l) { return l.es_albaran(); });
             ASSERT_TRUE(ServicioDocumentos::guarda(bd(), *d, false).ok());
         }},
        {"factura borrada", "En Factura nº %1",
         [&](qint32 f, qint32) { ASSERT_TRUE(ServicioDocumentos::elimina(bd(), facturas, f).ok()); }},
        {"nota de venta borrada", "En Factura nº %1",
         [&](qint32 f, qint32) {
             ASSERT_TRUE(ServicioDocumentos::elimina(bd(), ServicioDocumentos::clase("Notas de Venta"), f).ok());
         }},
    };
    qint32 factura = 2400010, albaran = 2400020;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++factura;
        ++albaran;
        nota(albaran, true, QString::fromUtf8(c.marca).arg(factura));
        const bool de_nota = QString::fromLatin1(c.nombre).startsWith("nota");
        documento(de_nota ? "Notas de Venta" : "Facturas de Venta", factura,
                  V{{"Cliente", 7}, {"Fecha", QDate(2026, 3, 10)}},
                  {{"A", 1, 50, 0, 21}, {QStringLiteral("ALBARA%1").arg(albaran), 0, 0, 0, 0, 0}});
        c.saca(factura, albaran);
        EXPECT_EQ(marca(albaran), "0/");
        EXPECT_EQ(facturas_de(albaran), 0);
        bool disponible = false;
        for (const FilaAlbaran& f : albaranes_disponibles(7)) disponible = disponible || f.numero.toInt() == albaran;
        EXPECT_TRUE(disponible);
    }
}

}  // namespace
}  // namespace tarnex::pruebas
