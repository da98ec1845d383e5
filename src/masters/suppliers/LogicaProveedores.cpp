#include "masters/suppliers/LogicaProveedores.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"

#include <QLocale>
#include <QUrl>
#include <array>
#include <map>
#include <memory>

namespace tarnex {

EntidadMaestro entidad_proveedores() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("Proveedores"), QStringLiteral("proveedor "), QStringLiteral("del "),
                QStringLiteral("un "),          QStringLiteral("el "),        QStringLiteral("mostrado "),
                QStringLiteral("primer "),      QStringLiteral("ultimo "),    QStringLiteral("nuevo "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado = QStringLiteral(
        "El proveedor actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.codigos_protegidos = {0};
    e.ancho_codigo = 6;
    e.ayuda_ultimo = QStringLiteral("Último (Ctrl+Mayus+flecha der.)");
    // Purchase documents, payments and articles name their supplier; new codes are the highest
    // + 1, so the next supplier would inherit them.
    for (const char* t : {"Cabecera Pedidos a Proveedores", "Cabecera Albaranes de Compra",
                          "Cabecera Facturas de Compra", "Cabecera Facturas Rectificativas de Compra",
                          "Cabecera Notas de Compra", "Pagos a Proveedores",
                          "Pagos de Notas de Compra", "Articulos"})
        e.referencias.push_back({QString::fromUtf8(t), QStringLiteral("Proveedor")});
    // The article's three usual suppliers.
    for (const char* c : {"Proveedor 1", "Proveedor 2", "Proveedor 3"})
        e.referencias.push_back({QStringLiteral("Articulos"), QString::fromUtf8(c)});
    e.mensaje_con_referencias =
        QStringLiteral("Imposible eliminar el proveedor con documentos, pagos o artículos.");
    e.dependientes.push_back({QStringLiteral("Precios Compra"), QStringLiteral("Proveedor")});
    return e;
}

namespace {

using T = TipoCampoProveedor;
using L = LugarProveedor;

const std::vector<CampoProveedor> kCampos = {
    {0, "Codigo", T::Largo, 6, "Código:", L::Cabecera},
    {1, "Razon Social", T::Texto, 250, "Razón Social:", L::Cabecera},
    {17, "Tipo Proveedor", T::Texto, 40, "Tipo Proveedor:", L::General},
    {2, "Titular", T::Texto, 250, "Titular:", L::Cabecera},
    {3, "Domicilio", T::Texto, 250, "Domicilio:", L::Cabecera},
    {4, "Codigo Postal", T::CodigoPostal, 5, "Cod. Postal:", L::Cabecera},
    {5, "Poblacion", T::Texto, 40, "Población:", L::Cabecera},
    {6, "Provincia", T::Texto, 25, "Provincia:", L::Cabecera},
    {7, "Pais", T::Texto, 25, "País:", L::Cabecera},
    {8, "Telefono 1", T::Texto, 17, "Telefono 1:", L::Cabecera},
    {9, "Telefono 2", T::Texto, 17, "Telefono 2:", L::Cabecera},
    {10, "Fax", T::Texto, 17, "Fax:", L::Cabecera},
    {11, "E-Mail", T::Texto, 50, "E-Mail:", L::General},
    {12, "Web", T::Texto, 50, "Web:", L::General},
    {13, "NIF", T::Texto, 15, "N.I.F:", L::Cabecera},
    {14, "Codigo Cliente", T::Texto, 12, "Cod. de Cliente:", L::General},
    {15, "Persona Contacto", T::Texto, 40, "P. Contacto:", L::General},
    {16, "Telefono Contacto", T::Texto, 17, "Tel. Contacto:", L::General},
    {18, "Archivo Imagen", T::Texto, 100, "Archivo Imagen:", L::General},
    {19, "Observaciones", T::Texto, 0, "Observaciones:", L::General},
    {21, "Tabla Descuento", T::Entero, 1, "Tabla Dto. (0-9):", L::General},
    {22, "Descuento PP", T::Simple, 6, "Descuento P.P.", L::General},
    {24, "Forma de Pago", T::Largo, 2, "Forma de Pago:", L::Bancos},
    {25, "Dia Pago 1", T::Entero, 2, "Dia Pago 1:", L::Bancos},
    {26, "Dia Pago 2", T::Entero, 2, "Dia Pago 2:", L::Bancos},
    {27, "Banco", T::Texto, 40, "Banco:", L::Bancos},
    {28, "Domicilio Banco", T::Texto, 40, "Domicilio:", L::Bancos},
    {29, "Codigo Postal Banco", T::CodigoPostal, 5, "Cod. Postal:", L::Bancos},
    {30, "Poblacion Banco", T::Texto, 40, "Población:", L::Bancos},
    {31, "Provincia Banco", T::Texto, 25, "Provincia:", L::Bancos},
    {32, "Pais Banco", T::Texto, 25, "País:", L::Bancos},
    {33, "Entidad", T::Texto, 4, "Entidad:", L::Bancos},
    {34, "Sucursal", T::Texto, 4, "Sucursal:", L::Bancos},
    {35, "DC", T::Texto, 2, "D.C:", L::Bancos},
    {36, "Cuenta", T::Texto, 10, "Cuenta:", L::Bancos},
    {37, "Domicilio Envio", T::Texto, 40, "Domicilio:", L::Envio},
    {38, "Codigo Postal Envio", T::CodigoPostal, 5, "Cod. Postal:", L::Envio},
    {39, "Poblacion Envio", T::Texto, 40, "Población:", L::Envio},
    {40, "Provincia Envio", T::Texto, 25, "Provincia:", L::Envio},
    {41, "Pais Envio", T::Texto, 25, "País:", L::Envio},
    {42, "Antiguedad", T::Fecha, 10, "Antigüedad:", L::Varios},
    {43, "Riesgo", T::Simple, 14, "Riesgo Máximo:", L::Varios},
    {44, "Aviso", T::Texto, 40, "Mensaje Aviso:", L::Varios},
    {45, "Campo Libre 1", T::Texto, 50, "Campo Libre 1:", L::Libres},
    {46, "Campo Libre 2", T::Texto, 50, "Campo Libre 2:", L::Libres},
    {47, "Campo Libre 3", T::Texto, 50, "Campo Libre 3:", L::Libres},
    {48, "IBAN", T::Texto, 4, "IBAN:", L::Bancos},
};

}  // namespace

const std::vector<CampoProveedor>& campos_proveedor() { return kCampos; }

const CampoProveedor* campo_proveedor(int caja) {
    for (const CampoProveedor& c : kCampos)
        if (c.caja == caja) return &c;
    return nullptr;
}

QString texto_campo_proveedor(const CampoProveedor& c, const QVariant& valor) {
    return texto_de_campo(c.tipo, valor);
}

QVariant valor_campo_proveedor(const CampoProveedor& c, const QString& texto) {
    switch (c.tipo) {
    case T::Largo:
    case T::CodigoPostal:
        return a_largo(texto);
    case T::Entero:
        return a_entero(texto);
    case T::Simple:
        return a_simple(texto);
    case T::Fecha:
        // A date the user could not finish is stored as no date rather than refused.
        if (texto.trimmed().isEmpty() || !es_fecha(texto)) return QVariant(QMetaType(QMetaType::QDate));
        return a_fecha(texto);
    case T::Texto:
        return texto;
    }
    return texto;
}

QStringList entradas_impuestos_proveedor() {
    return {QStringLiteral("Exento"), QStringLiteral("Solo I.V.A."), QStringLiteral("I.V.A. + R.E.")};
}

int posicion_impuestos_proveedor(const QVariant& letra) {
    static const QString letras = QStringLiteral("EIR");
    const QString l = letra.isNull() ? QString() : letra.toString();
    return l.size() == 1 ? static_cast<int>(letras.indexOf(l)) : -1;
}

QString letra_impuestos_proveedor(int posicion) {
    static const QString letras = QStringLiteral("EIR");
    return posicion >= 0 && posicion < 3 ? QString(letras[posicion]) : QString();
}

QString codigo_lista_proveedor(qint64 codigo) {
    // The formatter's zero padding, without its general path: the list writes one per supplier.
    if (codigo >= 0) return QString::number(codigo).rightJustified(6, QLatin1Char('0'));
    return formatea(QVariant(codigo), std::nullopt, 6, true);
}

std::optional<QString> aviso_nif_proveedor(const QString& nif, const QString& codigo) {
    if (nif.isEmpty()) return std::nullopt;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Proveedores] WHERE [NIF] = ? AND "
                       "[Codigo] <> ? LIMIT 1"),
        TipoRecordset::Dinamico, {nif, a_largo(codigo)});
    if (rs->RecordCount() == 0) return std::nullopt;
    rs->MoveFirst();
    return QStringLiteral("¡ADVERTENCIA! Ya existe el proveedor ") + QLatin1Char('\n') +
           formatea(rs->valor(0)) + QStringLiteral(" - ") + formatea(rs->valor(1)) +
           QLatin1Char('\n') + QStringLiteral("con el mismo NIF: ") + nif;
}

QString direccion_mapa_proveedor(const QString& base, const QString& provincia,
                                 const QString& poblacion, const QString& codigo_postal,
                                 const QString& domicilio) {
    QString b = base;
    while (b.endsWith(QLatin1Char('/'))) b.chop(1);
    const QString sep = QStringLiteral(",+");
    return b + QStringLiteral("/maps?f=q&hl=es&q=") + QUrl::toPercentEncoding(provincia) + sep +
           QUrl::toPercentEncoding(poblacion) + sep + QUrl::toPercentEncoding(codigo_postal) +
           sep + QUrl::toPercentEncoding(domicilio);
}

QString texto_riesgo_otra_moneda(double importe, int moneda_principal, double relacion,
                                 const QString& nombre_principal,
                                 const QString& nombre_secundaria) {
    const double rel = relacion == 0 ? 1 : relacion;
    // A peseta company shows the amount in euros, named after the euro text, and the other way.
    if (moneda_principal == 1)
        return nombre_principal + QLatin1Char(' ') + formatea(QVariant(importe / rel), formato::Euros);
    return nombre_secundaria + QLatin1Char(' ') + formatea(QVariant(importe * rel), formato::Pesetas);
}

// --- Analysis ----------------------------------------------------------------------------------

namespace {

// One company file of an analysis: the open company's own connection, or the file opened
// read-only.
class BaseAnalisis {
public:
    explicit BaseAnalisis(const QString& fichero) : fichero_(fichero) {
        if (fichero.isEmpty()) return;
        const QString ruta = ruta_fichero_empresa(fichero);
        propia_ = BaseDatos::abre(ruta.isEmpty() ? fichero : ruta, true);
    }
    BaseDatos& bd() { return propia_ ? *propia_ : base_datos_empresa(); }
    // What the totals engine is told: the file, empty for the open company.
    const QString& fichero() const { return fichero_; }

private:
    QString fichero_;
    std::shared_ptr<BaseDatos> propia_;
};

bool es_empresa_abierta(const QString& fichero) {
    return fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0;
}

QString condicion_fechas(const FiltroFechas& f, const QString& campo, QVariantList& p) {
    if (!f.activo) return {};
    p << f.desde << f.hasta.addDays(1);
    // Dates may carry a time: the last day counts whole.
    return QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(cita_identificador(campo));
}

QString clave_tabla(BaseDatos& bd, const QString& tabla) {
    const DefTabla t = bd.definicion_tabla(tabla);
    if (const DefIndice* i = t.primer_indice(); i && !i->Campos.isEmpty()) return i->Campos.first();
    return t.Campos.empty() ? QStringLiteral("Numero") : t.Campos.front().Nombre;
}

bool es_pago(const QString& tipo) { return tipo.startsWith(QLatin1String("Pagos")); }

// Rows (number, date) of a supplier's documents or payments in one file.
struct Movimiento {
    qint32 numero;
    QDate fecha;
};

std::vector<Movimiento> movimientos(BaseAnalisis& base, const QString& tipo, qint32 proveedor,
                                    const FiltroFechas& filtro, bool solo_pagados,
                                    bool descendente) {
    std::vector<Movimiento> r;
    BaseDatos& bd = base.bd();
    const bool pago = es_pago(tipo);
    const QString tabla = pago ? tipo : QStringLiteral("Cabecera ") + tipo;
    if (!bd.existe_tabla(tabla)) return r;
    const QString numero = pago ? clave_tabla(bd, tabla) : QStringLiteral("Numero");
    const QString fecha = pago ? QStringLiteral("Vencimiento") : QStringLiteral("Fecha");
    QVariantList p{proveedor};
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE [Proveedor] = ?")
                      .arg(cita_identificador(numero), cita_identificador(fecha),
                           cita_identificador(tabla));
    if (solo_pagados) sql += QStringLiteral(" AND [Estado] = 'Pagado'");
    sql += condicion_fechas(filtro, fecha, p);
    sql += QStringLiteral(" ORDER BY %1 %2").arg(cita_identificador(numero),
                                                 descendente ? QStringLiteral("DESC") : QString());
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), rs->valor(1).toDate()});
    return r;
}

double importe_movimiento(const QString& tipo, qint32 numero, const QString& fichero) {
    if (es_pago(tipo)) return a_doble(importe_en_moneda(numero, tipo, fichero));
    return a_doble(total_documento(numero, tipo, fichero, QStringLiteral("Total"), true));
}

const QString kFacturas = QStringLiteral("Facturas de Compra");
const QString kPagos = QStringLiteral("Pagos a Proveedores");
const QString kNotas = QStringLiteral("Notas de Compra");
const QString kPagosNotas = QStringLiteral("Pagos de Notas de Compra");

}  // namespace

AmbitoAnalisis ambito_analisis(bool otras_empresas) {
    AmbitoAnalisis a;
    if (!otras_empresas) {
        a.ficheros << QString();
        return a;
    }
    estado().IndiceFicheroEmpresa = 0;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa()) {
        if (es_empresa_abierta(f)) a.ficheros << QString();
        else if (empresa_legible(f)) a.ficheros << f;
        else a.omitidas << f;
    }
    return a;
}

QString mensaje_empresas_omitidas(const QStringList& omitidas) {
    if (omitidas.isEmpty()) return {};
    return QStringLiteral("No se han incluido las empresas protegidas con contraseña que no se "
                          "han abierto en esta sesión: ") +
           omitidas.join(QStringLiteral(", "));
}

std::vector<std::pair<QString, QString>> estadisticas_proveedor(qint32 proveedor,
                                                                const FiltroFechas& filtro,
                                                                const QStringList& ficheros,
                                                                bool modo_b) {
    struct Suma {
        qint64 n = 0;
        double importe = 0;
    };
    Suma facturas, pagos, notas, pagos_notas;
    std::optional<std::pair<QDate, double>> ultima, primera;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        auto suma = [&](const QString& tipo, bool pagados, Suma& s) {
            for (const Movimiento& m : movimientos(base, tipo, proveedor, filtro, pagados, false)) {
                ++s.n;
                s.importe += importe_movimiento(tipo, m.numero, base.fichero());
            }
        };
        suma(kFacturas, false, facturas);
        suma(kPagos, true, pagos);
        if (modo_b) {
            suma(kNotas, false, notas);
            suma(kPagosNotas, true, pagos_notas);
        }
        // Latest and earliest invoice: on equal dates the file read first wins.
        for (const Movimiento& m : movimientos(base, kFacturas, proveedor, filtro, false, false)) {
            if (m.fecha.isNull()) continue;
            if (!ultima || m.fecha > ultima->first)
                ultima = {m.fecha, importe_movimiento(kFacturas, m.numero, base.fichero())};
            if (!primera || m.fecha < primera->first)
                primera = {m.fecha, importe_movimiento(kFacturas, m.numero, base.fichero())};
        }
    }
    auto cuenta = [](qint64 n) { return formatea(QVariant(n)); };
    auto importe = [](double v) { return texto_importe_monedas(QVariant(v)); };
    std::vector<std::pair<QString, QString>> r;
    r.emplace_back(QStringLiteral("Saldo Actual"),
                   importe(facturas.importe + notas.importe - pagos.importe - pagos_notas.importe));
    r.emplace_back(QStringLiteral("Nº Total Facturas"), cuenta(facturas.n));
    r.emplace_back(QStringLiteral("Importe Total Facturas"), importe(facturas.importe));
    r.emplace_back(QStringLiteral("Nº Total Pagos"), cuenta(pagos.n));
    r.emplace_back(QStringLiteral("Importe Total Pagos"), importe(pagos.importe));
    if (modo_b) {
        r.emplace_back(QStringLiteral("Nº Total Notas"), cuenta(notas.n));
        r.emplace_back(QStringLiteral("Importe Total Notas"), importe(notas.importe));
        r.emplace_back(QStringLiteral("Nº Total Pagos de Notas"), cuenta(pagos_notas.n));
        r.emplace_back(QStringLiteral("Importe Total Pagos de Notas"), importe(pagos_notas.importe));
    }
    r.emplace_back(QStringLiteral("Fecha Ultima Factura"), ultima ? formatea(ultima->first) : QString());
    r.emplace_back(QStringLiteral("Importe Ultima Factura"), ultima ? importe(ultima->second) : QString());
    r.emplace_back(QStringLiteral("Fecha Primera Factura"), primera ? formatea(primera->first) : QString());
    r.emplace_back(QStringLiteral("Importe Primera Factura"), primera ? importe(primera->second) : QString());
    return r;
}

QStringList columnas_acumulados(bool modo_b) {
    QStringList c{QStringLiteral("Mes y Año"), QStringLiteral("Nº Facturas"),
                  QStringLiteral("Importe Facturas"), QStringLiteral("Nº Pagos"),
                  QStringLiteral("Importe Pagos")};
    if (modo_b)
        c << QStringLiteral("Nº Notas Compra") << QStringLiteral("Importe Notas de Compra")
          << QStringLiteral("Nº Pagos de Notas") << QStringLiteral("Importe Pagos de Notas");
    return c;
}

std::vector<QStringList> acumulados_proveedor(qint32 proveedor, const QStringList& ficheros,
                                              bool modo_b, const QDate& hoy) {
    const int figuras = modo_b ? 4 : 2;
    const QString tipos[4] = {kFacturas, kPagos, kNotas, kPagosNotas};
    // Month key (year * 12 + month - 1) -> count and amount of each figure.
    std::map<int, std::array<double, 8>> meses;
    const auto clave = [](const QDate& d) { return d.year() * 12 + d.month() - 1; };
    const int actual = clave(hoy);
    int inicio = actual;
    FiltroFechas hasta_hoy{true, QDate(1, 1, 1), QDate(hoy.year(), hoy.month(), hoy.daysInMonth())};
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (int i = 0; i < figuras; ++i) {
            const bool pago = es_pago(tipos[i]);
            for (const Movimiento& m : movimientos(base, tipos[i], proveedor, hasta_hoy, pago, false)) {
                if (m.fecha.isNull()) continue;
                const int k = clave(m.fecha);
                // The first month comes from the oldest invoice or note; payments do not move it.
                if (!pago) inicio = std::min(inicio, k);
                auto& mes = meses[k];
                mes[2 * i] += 1;
                mes[2 * i + 1] += importe_movimiento(tipos[i], m.numero, base.fichero());
            }
        }
    }
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    std::array<double, 8> total{};
    std::vector<QStringList> filas;
    auto fila = [&](const QString& texto, const std::array<double, 8>& v, double divisor) {
        QStringList f{texto};
        for (int i = 0; i < 2 * figuras; ++i) {
            const double x = v[i] / divisor;
            f << (i % 2 == 0 ? formatea(QVariant(x)) : texto_importe_monedas(QVariant(x)));
        }
        return f;
    };
    for (int k = inicio; k <= actual; ++k) {
        std::array<double, 8> v{};
        if (auto it = meses.find(k); it != meses.end()) v = it->second;
        for (int i = 0; i < 8; ++i) total[i] += v[i];
        const int mes = k % 12 + 1;
        filas.push_back(fila(es.monthName(mes, QLocale::LongFormat) + QLatin1Char(' ') +
                                 QString::number(k / 12),
                             v, 1));
    }
    const double n = static_cast<double>(filas.size());
    filas.push_back(fila(QStringLiteral("Suma"), total, 1));
    filas.push_back(fila(QStringLiteral("Media Mensual"), total, n));
    return filas;
}

QStringList tipos_documentos_proveedor(bool modo_b) {
    QStringList t{QStringLiteral("[Todos]"), QStringLiteral("Pedidos a Proveedores"),
                  QStringLiteral("Albaranes de Compra"), kFacturas,
                  QStringLiteral("Facturas Rectificativas de Compra"), kPagos};
    if (modo_b) t << kNotas << kPagosNotas;
    return t;
}

std::vector<FilaDocumento> documentos_proveedor(qint32 proveedor, const QString& tipo,
                                                const FiltroFechas& filtro,
                                                const QStringList& ficheros, bool modo_b) {
    const bool todos = tipo == QLatin1String("[Todos]");
    QStringList tipos = todos ? tipos_documentos_proveedor(modo_b).mid(1) : QStringList{tipo};
    std::vector<FilaDocumento> r;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (const QString& t : tipos) {
            // A kind that cannot be read in a file adds nothing there; the others still load.
            std::vector<FilaDocumento> filas;
            try {
                for (const Movimiento& m : movimientos(base, t, proveedor, filtro, false, true))
                    filas.push_back({t, m.numero, m.fecha,
                                     importe_movimiento(t, m.numero, base.fichero()), base.fichero()});
            } catch (const std::exception&) {
                continue;
            }
            r.insert(r.end(), filas.begin(), filas.end());
        }
    }
    return r;
}

double signo_documento(const QString& tipo, bool todos) {
    if (!todos) return 1;
    if (tipo == kFacturas || tipo == kNotas) return 1;
    if (tipo == kPagos || tipo == kPagosNotas) return -1;
    return 0;
}

QString ventana_documento_compra(const QString& tipo) {
    if (tipo == QLatin1String("Pedidos a Proveedores") || tipo == QLatin1String("Albaranes de Compra"))
        return QStringLiteral("frmDocCompras");
    if (tipo == kFacturas || tipo == kNotas) return QStringLiteral("frmFacCompras");
    if (tipo == QLatin1String("Facturas Rectificativas de Compra"))
        return QStringLiteral("frmFacRectificativasCompras");
    if (es_pago(tipo)) return QStringLiteral("frmRecibosPagos");
    return {};
}

}  // namespace tarnex
