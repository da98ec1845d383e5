#include "documents/compras/MuestraCompras.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/TotalesNombrados.h"

#include <memory>

namespace tarnex {

namespace {

int kind_moneda(const QVariant& moneda) {
    return moneda.toInt() == 1 ? formato::Pesetas : formato::Euros;
}

QString texto(const Recordset& rs, const QString& columna, std::optional<int> kind = std::nullopt) {
    return rs.posicion_campo(columna) >= 0 ? formatea(rs.valor(columna), kind) : QString();
}

QStringList celdas_vacias() {
    QStringList c;
    for (int i = 0; i < celda_compras::Columnas; ++i) c << QString();
    return c;
}

// A stored line in the grid's cells; the amount is the totals pass's.
FilaMostrada fila_de_linea(const Recordset& rs, int moneda) {
    FilaMostrada f;
    f.celdas = celdas_vacias();
    f.celdas[col::Articulo] = texto(rs, QStringLiteral("Articulo"));
    f.celdas[col::Descripcion] = texto(rs, QStringLiteral("Descripcion"));
    f.celdas[col::Coste] = texto(rs, QStringLiteral("Coste"), moneda);
    f.celdas[col::Lote] = texto(rs, QStringLiteral("Lote"));
    f.celdas[col::Caducidad] = texto(rs, QStringLiteral("Caducidad"));
    f.celdas[col::Serie] = texto(rs, QStringLiteral("Numero Serie"));
    f.celdas[col::Cantidad] = texto(rs, QStringLiteral("Cantidad"), formato::Cantidades);
    f.celdas[col::Precio] = texto(rs, QStringLiteral("Precio"), moneda);
    f.celdas[col::Descuento] = texto(rs, QStringLiteral("Descuento"), formato::Descuento);
    f.celdas[col::IVA] = texto(rs, QStringLiteral("IVA"));
    f.celdas[col::RE] = texto(rs, QStringLiteral("RE"));
    const QString obra = texto(rs, QStringLiteral("Obra"));
    f.celdas[celda_compras::Obra] = obra;
    if (!obra.isEmpty() && obra != QLatin1String("0"))
        f.celdas[celda_compras::NombreObra] = descripcion_codigo(QStringLiteral("Obras"), obra.toInt(), QStringLiteral("Nombre"));
    f.negrita = f.celdas[col::Descripcion] == texto_total_partida();
    return f;
}

// The note a reference line names, opened out.
void expande_albaran(BaseDatos& bd, qint32 albaran, const QString& fichero_otra, std::vector<FilaMostrada>& filas) {
    auto cab = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Albaranes de Compra] WHERE [Numero] = ?"),
                                TipoRecordset::Dinamico, {albaran});
    if (cab->Eof()) {
        FilaMostrada f;
        f.celdas = celdas_vacias();
        f.vacia = true;
        filas.push_back(std::move(f));
        return;
    }
    const int moneda = kind_moneda(cab->valor(QStringLiteral("Moneda")));
    const double dto_pp = cab->valor(QStringLiteral("Descuento PP")).toDouble();
    const QString fecha = formatea(cab->valor(QStringLiteral("Fecha")));
    cab.reset();
    FilaMostrada titulo;
    titulo.celdas = celdas_vacias();
    const std::size_t inicio = filas.size();
    filas.push_back(titulo);
    QString iva, re;
    auto la = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Lineas Albaranes de Compra] WHERE [Numero] = ? ORDER BY [Linea]"),
                               TipoRecordset::Dinamico, {albaran});
    while (!la->Eof()) {
        FilaMostrada f = fila_de_linea(*la, moneda);
        f.negrita = false;
        iva = f.celdas[col::IVA];
        re = f.celdas[col::RE];
        filas.push_back(std::move(f));
        la->MoveNext();
    }
    if (filas.size() > inicio + 1) {
        const QString numero = QStringLiteral("%1").arg(albaran, 7, 10, QLatin1Char('0'));
        filas[inicio].cabecera_albaran = true;
        filas[inicio].celdas[col::Descripcion] =
            QStringLiteral("Albarán nº ") + numero.left(2) + QStringLiteral("/") + numero.right(5) + QStringLiteral(" del ") + fecha;
    } else {
        filas[inicio].vacia = true;
    }
    if (dto_pp == 0) return;
    FilaMostrada f;
    f.celdas = celdas_vacias();
    QString bruto, importe;
    try {
        // The note's own totals, from the file it is in.
        const std::unique_ptr<AmbitoEmpresa> ambito = fichero_otra.isEmpty() ? std::make_unique<AmbitoEmpresa>()
                                                                             : std::make_unique<AmbitoEmpresa>(fichero_otra);
        bruto = total_documento(albaran, documentos::AlbaranesCompra, *ambito, QStringLiteral("Suma Bruto"), true);
        importe = total_documento(albaran, documentos::AlbaranesCompra, *ambito, QStringLiteral("Importe Dto. PP"), true);
    } catch (const ErrorTarnex&) {
        // The note's company file cannot be reached: the row keeps its rate alone.
    }
    f.celdas[col::Descripcion] =
        QStringLiteral("Dto. PP: ") + formatea(dto_pp, formato::Descuento) + QStringLiteral("% s/ ") + bruto;
    f.celdas[col::Cantidad] = QStringLiteral("-1");
    f.celdas[col::Precio] = importe;
    f.celdas[col::IVA] = iva;
    f.celdas[col::RE] = re;
    filas.push_back(std::move(f));
}

}  // namespace

PalabrasCompra palabras_compra(const QString& tipo) {
    if (tipo == documentos::FacturasCompra)
        return {QStringLiteral("Su Nº Factura:"), QStringLiteral("Su Factura"), QStringLiteral("Pagos a Proveedores"),
                QStringLiteral("Factura")};
    if (tipo == documentos::NotasCompra)
        return {QStringLiteral("Su Nº Nota:"), QStringLiteral("Su Nota"), QStringLiteral("Pagos de Notas de Compra"),
                QStringLiteral("Nota")};
    if (tipo == documentos::RectificativasCompra)
        return {QStringLiteral("Su Nº Factura:"), QStringLiteral("Su Factura"), QStringLiteral("Pagos a Proveedores"),
                QStringLiteral("Factura")};
    if (tipo == documentos::PedidosProveedores)
        return {QStringLiteral("Su Nº Pedido:"), QStringLiteral("Su Pedido"), QString(), QString()};
    if (tipo == documentos::AlbaranesCompra)
        return {QStringLiteral("Su Nº Albarán:"), QStringLiteral("Su Albaran"), QString(), QString()};
    return {};
}

std::optional<DocumentoCompraMostrado> lee_documento_compra(BaseDatos& bd, const QString& tipo, qint32 numero,
                                                            bool expande_albaranes, const QString& fichero_otra) {
    const ClaseDocumento* clase = clase_documento(tipo);
    if (!clase || !clase->es_compra())
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
    // Table names come from the catalogue.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(clase->tabla_cabecera()),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return std::nullopt;
    DocumentoCompraMostrado d;
    for (int i = 0; i < rs->Campos(); ++i) d.cabecera.insert(rs->Campo(i).Nombre, rs->valor(i));
    rs.reset();
    const int moneda = kind_moneda(d.cabecera.value(QStringLiteral("Moneda")));
    auto lineas = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ? ORDER BY [Linea]").arg(clase->tabla_lineas()),
        TipoRecordset::Dinamico, {numero});
    while (!lineas->Eof()) {
        const QVariant articulo = lineas->valor(QStringLiteral("Articulo"));
        if (expande_albaranes && es_linea_albaran(articulo)) {
            expande_albaran(bd, numero_de_linea_albaran(articulo.toString()), fichero_otra, d.filas);
        } else {
            d.filas.push_back(fila_de_linea(*lineas, moneda));
        }
        lineas->MoveNext();
    }
    return d;
}

std::vector<FilaListaCompras> lista_compras(BaseDatos& bd, const QString& tipo) {
    const ClaseDocumento* clase = clase_documento(tipo);
    const PalabrasCompra p = palabras_compra(tipo);
    if (!clase || p.columna_su_numero.isEmpty())
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
    // One pass over the headers with the suppliers' names joined in.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT c.[Numero], c.[Fecha], c.[Proveedor], c.[%1], p.[Razon Social], "
                                              "p.[Codigo] FROM [%2] c LEFT JOIN [Proveedores] p ON p.[Codigo] = c.[Proveedor] "
                                              "ORDER BY c.[Numero]")
                                   .arg(p.columna_su_numero, clase->tabla_cabecera()),
                               TipoRecordset::Dinamico);
    std::vector<FilaListaCompras> filas;
    while (!rs->Eof()) {
        FilaListaCompras f;
        f.numero = QStringLiteral("%1").arg(rs->valor(0).toInt(), 7, 10, QLatin1Char('0'));
        f.fecha = formatea(rs->valor(1));
        f.proveedor = formatea(rs->valor(2)) + QStringLiteral(". ") +
                      (rs->valor(5).isNull() ? marca_no_existe() : formatea(rs->valor(4)));
        f.su_numero = formatea(rs->valor(3));
        filas.push_back(std::move(f));
        rs->MoveNext();
    }
    return filas;
}

}  // namespace tarnex
