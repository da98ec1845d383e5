/*
 * Builds the list of print formats offered for each document kind or master and keeps the chosen
 * one as a setting of the open company. A fixed table drives everything: each row gives the kind
 * to query and the way to its setting key. Loading reads the formats from the company database
 * first and then matches the stored code against them, so a favourite that has been deleted falls
 * back to the first format. The keys use the company description held in the program state, so a
 * company must be open before any of them is built.
 */
#include "ui/dialogs/options/FavoritosFormatos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "ui/dialogs/options/ClavesOpciones.h"

namespace tarnex::opciones {

namespace {

// The stored value as a number (a leading zero allowed), or nothing.
std::optional<qint64> lee_codigo(const QString& guardado) {
    bool ok = false;
    // Parsed as 64 bits so that a number too large for a format code still arrives whole and can
    // be told apart later; " 007 " gives 7.
    const qint64 n = guardado.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

const std::array<FilaFavorito, 20>& filas_favoritos() {
    // Row order is part of the contract: carga_favoritos returns its lists in this order and
    // guarda_favoritos pairs the choices with the rows by index. A null last field sends
    // clave_favorito to the document catalogue for the base key.
    static const std::array<FilaFavorito, 20> tabla = {{
        {"comFormatoPAsistencia", "P. Asistencia:", true, "Partes de Asistencia", nullptr},
        {"comFormatoPTrabajo", "P. Trabajo:", true, "Partes de Trabajo", "FavoritoFormatoPTrabajo"},
        {"comFormatoPresupuesto", "Presupuestos:", true, "Presupuestos de Venta", nullptr},
        {"comFormatoFProForma", "F. ProForma:", true, "Facturas ProForma", nullptr},
        {"comFormatoPCliente", "Ped. Clientes:", true, "Pedidos de Clientes", nullptr},
        {"comFormatoAlbaranVenta", "Albaranes:", true, "Albaranes de Venta", nullptr},
        {"comFormatoFacturaVenta", "Facturas:", true, "Facturas de Venta", nullptr},
        {"comFormatoNotaVenta", "Notas Venta:", true, "Notas de Venta", nullptr},
        {"comFormatoPProveedor", "Ped. Provee.:", true, "Pedidos a Proveedores", nullptr},
        {"comFormatoAlbaranCompra", "Alb. Compra:", true, "Albaranes de Compra", nullptr},
        {"comFormatoFacturaCompra", "Fac. Compra:", true, "Facturas de Compra", nullptr},
        {"comFormatoNotaCompra", "Notas Compra:", true, "Notas de Compra", nullptr},
        {"comFormatoRecibos", "Recibos:", true, "Recibos de Clientes", "FavoritoFormatoRecibos"},
        {"comFormatoPagos", "Pagos Prov.:", true, "Pagos a Proveedores", "FavoritoFormatoPagos"},
        {"comFormatoArticulos", "Artículos:", false, "Articulos", "FavoritoFormatoArticulos"},
        {"comFormatoClientes", "Clientes:", false, "Clientes", "FavoritoFormatoClientes"},
        {"comFormatoProveedores", "Proveedores:", false, "Proveedores",
         "FavoritoFormatoProveedores"},
        {"comFormatoRepresentantes", "Representan:", false, "Representantes",
         "FavoritoFormatoRepresentantes"},
        {"comFormatoObras", "Obras:", false, "Obras", "FavoritoFormatoObras"},
        {"comFormatoEmpleados", "Empleados:", false, "Empleados", "FavoritoFormatoEmpleados"},
    }};
    return tabla;
}

// A row without its own key must name a kind that the catalogue knows, because the result of the
// lookup is dereferenced directly.
QString clave_favorito(const FilaFavorito& fila) {
    const QString base = fila.clave
        ? QString::fromUtf8(fila.clave)
        : clase_documento(QString::fromUtf8(fila.fichero))->favorito_formato;
    return estado().DescripcionEmpresa + base;
}

QString clave_formato_favorito(const QString& fichero) {
    for (const FilaFavorito& f : filas_favoritos())
        if (QString::fromUtf8(f.fichero) == fichero) return clave_favorito(f);
    return estado().DescripcionEmpresa;
}

ListaFormatos carga_lista_favorita(const FilaFavorito& fila) {
    // The table name comes from the fixed table above, the kind is bound.
    const QString sql = fila.documentos
        ? QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] "
                         "WHERE [Fichero] = ? ORDER BY [Codigo]")
        : QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Ficheros] "
                         "WHERE [Fichero] = ? ORDER BY [Codigo]");
    ListaFormatos l;
    auto rs = base_datos_empresa().OpenRecordset(sql, TipoRecordset::Dinamico,
                                                 {QString::fromUtf8(fila.fichero)});
    while (!rs->Eof()) {
        const qint32 codigo = rs->valor(0).toInt();
        l.codigos.append(codigo);
        l.textos.append(QString::number(codigo) + QStringLiteral(" - ") + formatea(rs->valor(1)));
        rs->MoveNext();
    }
    rs->Close();
    // With no formats the selection stays at -1, which formato_favorito turns into no value; the
    // setting is not even read.
    if (l.codigos.isEmpty()) return l;
    l.seleccion = 0;
    // A stored value that is not a number leaves the first format selected.
    if (const auto guardado = lee_codigo(GetSetting(SeccionOpciones, clave_favorito(fila)))) {
        // The cast can wrap, so the found code is compared again with the full number. A stored
        // 4294967297 becomes 1 here and may find format 1, but 1 differs from the 64-bit value and
        // the first format stays selected.
        const int i = l.codigos.indexOf(static_cast<qint32>(*guardado));
        if (i >= 0 && l.codigos[i] == *guardado) l.seleccion = i;
    }
    return l;
}

std::vector<ListaFormatos> carga_favoritos() {
    std::vector<ListaFormatos> r;
    r.reserve(filas_favoritos().size());
    for (const FilaFavorito& f : filas_favoritos()) r.push_back(carga_lista_favorita(f));
    return r;
}

void guarda_favoritos(const std::vector<std::optional<qint32>>& elegidos) {
    const auto& filas = filas_favoritos();
    // Stops at the shorter of the two, so a vector with fewer choices than rows leaves the
    // settings of the remaining rows untouched.
    for (std::size_t i = 0; i < filas.size() && i < elegidos.size(); ++i)
        if (elegidos[i]) SaveSetting(SeccionOpciones, clave_favorito(filas[i]), QString::number(*elegidos[i]));
}

std::optional<qint32> formato_favorito(const QString& fichero) {
    for (const FilaFavorito& f : filas_favoritos()) {
        // The comparison is exact, case included; a kind that differs in one letter ends in the
        // same empty result as an unknown one.
        if (QString::fromUtf8(f.fichero) != fichero) continue;
        const ListaFormatos l = carga_lista_favorita(f);
        if (l.seleccion < 0) return std::nullopt;
        return l.codigos[l.seleccion];
    }
    return std::nullopt;
}

}  // namespace tarnex::opciones
