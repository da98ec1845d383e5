#include "reports/registers/LibroFacturasIva.h"

#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"

namespace tarnex::informes {

namespace {

QString plano(double v) {
    return formatea(v, std::nullopt, 0, false);
}

void lee(BaseDatos& bd, const QString& clase, const QDate& desde, const QDate& hasta, const CodigosConta& k,
         std::vector<FilaFacturaIva>& r) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT C.[Numero], C.[Fecha], T.[Codigo], T.[Razon Social], T.[NIF], T.[Intracomunitario], "
                       "T.[Codigo Postal], T.[Pais] FROM [Cabecera %1] AS C LEFT JOIN [Clientes] AS T ON C.[Cliente] = T.[Codigo] "
                       "WHERE C.[Fecha] >= ? AND C.[Fecha] < ? ORDER BY C.[Numero]")
            .arg(clase),
        TipoRecordset::Dinamico, {desde, hasta.addDays(1)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 numero = rs->valor(0).toInt();
        const bool existe = !rs->valor(2).isNull();
        auto campo = [&](int i) { return existe ? formatea(rs->valor(i)) : marca_no_existe(); };
        const bool intra = existe && rs->valor(5).toBool();
        const TotalesDocumento t = calcula_totales_documento(numero, clase);
        const QString total = formatea(t.Total, formato::TotalDocumento);
        for (int i = 1; i <= 5; ++i) {
            if (t.TiposIVA[i] == MarcaTipoVacio || t.BasesIVA[i] == 0) continue;
            FilaFacturaIva f;
            f.tipo = clase;
            f.numero = numero;
            f.textos = {QString::number(numero), rs->valor(1).toDate().toString(QStringLiteral("dd/MM/yyyy")), campo(3),
                        campo(4), plano(t.TiposIVA[i]), plano(t.BasesIVA[i]), plano(t.CuotasIVA[i]), plano(t.CuotasRE[i]),
                        k.total_suma ? plano(Redondear(t.BasesIVA[i] + t.CuotasIVA[i], 2)) : total,
                        intra ? k.intra_cod : k.comuni_cod, intra ? k.intra_cc : k.comuni_cc, campo(6), campo(7)};
            r.push_back(std::move(f));
        }
    }
}

}  // namespace

std::vector<FilaFacturaIva> libro_facturas_iva(BaseDatos& bd, const QDate& desde, const QDate& hasta,
                                               const CodigosConta& codigos) {
    std::vector<FilaFacturaIva> r;
    lee(bd, QStringLiteral("Facturas de Venta"), desde, hasta, codigos, r);
    lee(bd, QStringLiteral("Facturas Rectificativas de Venta"), desde, hasta, codigos, r);
    return r;
}

}  // namespace tarnex::informes
