#include "reports/registers/LibroFacturasIva.h"

#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "reports/comun/AvanceFilas.h"

namespace tarnex::informes {

namespace {

QString plano(double v) {
    return formatea(v, std::nullopt, 0, false);
}

std::unique_ptr<Recordset> abre(BaseDatos& bd, const QString& clase, const QDate& desde, const QDate& hasta) {
    return bd.OpenRecordset(
        QStringLiteral("SELECT C.[Numero], C.[Fecha], T.[Codigo], T.[Razon Social], T.[NIF], T.[Intracomunitario], "
                       "T.[Codigo Postal], T.[Pais] FROM [Cabecera %1] AS C LEFT JOIN [Clientes] AS T ON C.[Cliente] = T.[Codigo] "
                       "WHERE C.[Fecha] >= ? AND C.[Fecha] < ? ORDER BY C.[Numero]")
            .arg(clase),
        TipoRecordset::Dinamico, {desde, hasta.addDays(1)});
}

void lee(Recordset* rs, const QString& clase, const CodigosConta& k, AvanceFilas& pasos, std::vector<FilaFacturaIva>& r) {
    for (; !rs->Eof(); rs->MoveNext(), pasos.paso()) {
        // The columns in the order `abre` selects them.
        enum { Numero, Fecha, Cliente, RazonSocial, Nif, Intracomunitario, CodigoPostal, Pais };
        const qint32 numero = rs->valor(Numero).toInt();
        const bool existe = !rs->valor(Cliente).isNull();
        auto campo = [&](int i) { return existe ? formatea(rs->valor(i)) : marca_no_existe(); };
        const bool intra = existe && rs->valor(Intracomunitario).toBool();
        const TotalesDocumento t = calcula_totales_documento(numero, clase);
        const QString total = formatea(t.Total, formato::TotalDocumento);
        for (int i = 1; i <= 5; ++i) {
            if (t.TiposIVA[i] == MarcaTipoVacio || t.BasesIVA[i] == 0) continue;
            FilaFacturaIva f;
            f.tipo = clase;
            f.numero = numero;
            f.textos = {QString::number(numero),
                        rs->valor(Fecha).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                        campo(RazonSocial),
                        campo(Nif),
                        plano(t.TiposIVA[i]),
                        plano(t.BasesIVA[i]),
                        plano(t.CuotasIVA[i]),
                        plano(t.CuotasRE[i]),
                        k.total_suma ? plano(Redondear(t.BasesIVA[i] + t.CuotasIVA[i], 2)) : total,
                        intra ? k.intra_cod : k.comuni_cod,
                        intra ? k.intra_cc : k.comuni_cc,
                        campo(CodigoPostal),
                        campo(Pais)};
            r.push_back(std::move(f));
        }
    }
}

}  // namespace

std::vector<FilaFacturaIva> libro_facturas_iva(BaseDatos& bd, const QDate& desde, const QDate& hasta,
                                               const CodigosConta& codigos, Avance* avance) {
    const QString facturas = QStringLiteral("Facturas de Venta"), rectificativas = QStringLiteral("Facturas Rectificativas de Venta");
    // Both lists are read first, so the steps are every invoice of the book.
    auto rs_facturas = abre(bd, facturas, desde, hasta);
    auto rs_rectificativas = abre(bd, rectificativas, desde, hasta);
    AvanceFilas pasos(avance);
    pasos.suma_total(rs_facturas->RecordCount() + rs_rectificativas->RecordCount());
    std::vector<FilaFacturaIva> r;
    lee(rs_facturas.get(), facturas, codigos, pasos, r);
    lee(rs_rectificativas.get(), rectificativas, codigos, pasos, r);
    return r;
}

}  // namespace tarnex::informes
