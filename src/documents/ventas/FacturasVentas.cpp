#include "documents/ventas/FacturasVentas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/RutinasTexto.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/VencimientosDiasPago.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "documents/ventas/EscritorVentas.h"
#include "masters/articles/MovimientosStock.h"

#include <QRegularExpression>

#include <cmath>
#include <exception>
#include <map>
#include <set>

namespace tarnex {

namespace {

const QString kNumero = QStringLiteral("Numero");

QVariant fecha_o_nulo(const QDate& f) {
    return f.isValid() ? QVariant(f) : QVariant();
}

qint16 kind_moneda(qint16 moneda) {
    return moneda == 1 ? formato::Pesetas : formato::Euros;
}
qint16 kind_moneda(const QVariant& moneda) {
    return kind_moneda(static_cast<qint16>(moneda.toInt()));
}

// The key column of a dues table as the company file has it.
QString clave_de_recibos(const QString& tabla) {
    const QString c = campo_clave_tabla(tabla);
    return c.isEmpty() ? QStringLiteral("Numero") : c;
}


QString filtro_recibos(BaseDatos& bd, const TipoFacVentas& tipo) {
    return filtro_recibos_rectificativa(bd, tipo.tabla_recibos(), tipo.es_rectificativa());
}

// The text a delivery note keeps of the document that took it in, as the notes' window writes
// it, and its older form without leading zeros.
QStringList documento_de(const QString& tipo, qint32 numero) {
    const QString inicio = QStringLiteral("En ") + tipo + QStringLiteral(" nº ");
    return {inicio + QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')), inicio + QString::number(numero)};
}

// Whether a delivery note's mark names this invoice or note. The windows, bulk runs and conversions
// word it differently, but each ends with the number; an empty mark claims nothing.
bool marca_de_documento(const QString& marca, bool nota, qint32 numero) {
    const QString m = marca.trimmed();
    if (m.isEmpty()) return true;
    static const QRegularExpression cifras(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch c = cifras.match(m);
    if (!c.hasMatch() || c.captured(1).toLongLong() != numero) return false;
    if (m.contains(QStringLiteral("Rectificativ"), Qt::CaseInsensitive)) return false;
    return m.contains(nota ? QStringLiteral("Nota") : QStringLiteral("Factura"), Qt::CaseInsensitive);
}

}  // namespace

// --- Receipt plan ---------------------------------------------------------------------------------

QStringList textos_recibo(const FilaRecibo& f, int moneda) {
    // A due of a currency with fewer decimals than the TOTAL shows the TOTAL's: the last one
    // completes it, and the list's texts are what a save reads back.
    const int tipo = formato_vencimiento(moneda);
    return {f.numero ? QString::number(f.numero) : QString(),
            formatea(fecha_o_nulo(f.fecha)),
            formatea(f.importe, tipo),
            f.estado, f.banco, f.domicilio_banco, f.entidad, f.sucursal, f.dc, f.cuenta, f.iban};
}

FilaRecibo recibo_de_textos(const QStringList& t) {
    const auto en = [&t](int i) { return i < t.size() ? t[i] : QString(); };
    FilaRecibo f;
    f.numero = a_largo(en(0));
    f.fecha = a_fecha(en(1));
    f.importe = a_importe(a_doble(en(2)));
    f.estado = en(3);
    f.banco = en(4);
    f.domicilio_banco = en(5);
    f.entidad = en(6);
    f.sucursal = en(7);
    f.dc = en(8);
    f.cuenta = en(9);
    f.iban = en(10);
    return f;
}

std::vector<FilaRecibo> plan_recibos(const QString& forma_pago, const QString& fecha, const QString& cliente,
                                     const Importe& total, const QString& tabla_recibos, qint16 moneda) {
    return plan_recibos(forma_pago, fecha, TerceroRecibos::Cliente, cliente, total, tabla_recibos, moneda);
}

namespace {

// What the plan takes of a payment method: the number of payments, then the days and the
// percentage of each of twelve.
const QStringList& campos_forma_pago() {
    static const QStringList c = [] {
        QStringList r{QStringLiteral("Numero Pagos")};
        for (int i = 1; i <= 12; ++i) r << QStringLiteral("Dias Pago %1").arg(i);
        for (int i = 1; i <= 12; ++i) r << QStringLiteral("Porcentaje Pago %1").arg(i);
        return r;
    }();
    return c;
}
// And of the client or supplier: the two pay days, then the bank, then the bank's address (which
// the receipts' writer takes of the same row: one read serves both).
const QStringList& campos_tercero() {
    static const QStringList c{QStringLiteral("Dia Pago 1"), QStringLiteral("Dia Pago 2"), QStringLiteral("Banco"),
                               QStringLiteral("Domicilio Banco"), QStringLiteral("Entidad"), QStringLiteral("Sucursal"),
                               QStringLiteral("DC"), QStringLiteral("Cuenta"), QStringLiteral("IBAN"),
                               QStringLiteral("Codigo Postal Banco"), QStringLiteral("Poblacion Banco"),
                               QStringLiteral("Provincia Banco")};
    return c;
}
constexpr int kDomicilioBanco = 9;  // where the bank's address starts in that list

// One row of a table by its `Codigo`, the fields asked for that the table has, each typed as a
// recordset gives it (a field the table lacks reads Null and `tiene` says so).
struct FilaCampos {
    const QStringList* campos = nullptr;
    std::vector<int> posiciones;
    std::vector<QVariant> valores;
    bool hay = false;
    bool tiene(int i) const { return posiciones[static_cast<std::size_t>(i)] >= 0; }
    const QString& campo(int i) const { return (*campos)[i]; }
};
// What a scope of LecturasEntreDocumentos keeps on its thread, from one scope to the next.
struct LecturasGuardadas {
    bool activa = false;
    const void* conexion = nullptr;  // the scope's, while it is open
    bool mirada = false;             // the data version was looked at in this scope
    qint64 version = -1;             // the data version the rows below were read at
    MarcaEscrituras al_acabar;       // the connection's own writes when the last scope ended
    std::uint64_t ambito = 0;        // the open (or last) scope's number on the thread
    bool sin_escrituras = false;     // this connection wrote and undid nothing between the scopes
    bool misma_version = false;      // nor did another one commit (known once `mirada`)
    // The file held for writing from the scope's start (so that no one else commits within it),
    // and the same for the whole of the last scope, to its end.
    bool en_exclusiva = false, anterior_en_exclusiva = false;
    // The last row read of each list of fields of a table, and its code: a run's invoices share
    // their payment method, each has a client of its own.
    std::map<std::pair<const QStringList*, QString>, std::pair<qint32, FilaCampos>> filas;
    std::optional<QVariant> lugar;
    void olvida() {
        filas.clear();
        lugar.reset();
        version = -1;
    }
};

LecturasGuardadas& lecturas_guardadas() {
    thread_local LecturasGuardadas g;
    return g;
}

// The open scope's reads for `bd`; none outside a scope or for another connection.
LecturasGuardadas* lecturas_de(BaseDatos& bd) {
    LecturasGuardadas& g = lecturas_guardadas();
    if (!g.activa || g.conexion != bd.conexion().get()) return nullptr;
    if (!g.mirada) {
        // Another connection's commit since the rows were read: read them again.
        const qint64 v = version_datos_ajena(bd);
        g.misma_version = v >= 0 && v == g.version;
        if (v != g.version) {
            g.olvida();
            g.version = v;
        }
        g.mirada = true;
    }
    return &g;
}

FilaCampos lee_campos_de(BaseDatos& bd, const QString& tabla, const QStringList& campos, qint32 codigo);

// The row kept by the open scope (no copy of it), else the one read into `propia`.
const FilaCampos& lee_campos(BaseDatos& bd, const QString& tabla, const QStringList& campos, qint32 codigo,
                             FilaCampos& propia) {
    LecturasGuardadas* g = lecturas_de(bd);
    if (!g) return propia = lee_campos_de(bd, tabla, campos, codigo);
    auto& [leido, fila] = g->filas[{&campos, tabla}];
    if (!fila.campos || leido != codigo) {
        fila = lee_campos_de(bd, tabla, campos, codigo);
        leido = codigo;
    }
    return fila;
}

FilaCampos lee_campos_de(BaseDatos& bd, const QString& tabla, const QStringList& campos, qint32 codigo) {
    FilaCampos f;
    f.campos = &campos;
    // Each list is a constant of its own: its address names it. The statement of these fields,
    // made again only when the table's fields change.
    struct Lectura {
        QString clave;
        std::vector<int> posiciones;
        QString sql;
    };
    thread_local std::map<std::pair<const QStringList*, QString>, Lectura> lecturas;
    Lectura& l = lecturas[{&campos, tabla}];
    if (l.clave.isEmpty()) l.clave = QStringLiteral("lectura/") + QString::number(reinterpret_cast<quintptr>(&campos));
    f.posiciones = posiciones_campos(bd, tabla, l.clave, [&] { return campos; });
    auto& posiciones = l.posiciones;
    auto& sql = l.sql;
    if (sql.isEmpty() || posiciones != f.posiciones) {
        QStringList s;
        for (qsizetype i = 0; i < campos.size(); ++i)
            s << (f.posiciones[static_cast<std::size_t>(i)] >= 0 ? cita_identificador(campos[i]) : QStringLiteral("NULL"));
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE [Codigo] = ?").arg(s.join(QStringLiteral(", ")), cita_identificador(tabla));
        posiciones = f.posiciones;
    }
    bd.recorre_consulta(sql, {codigo}, [&](std::vector<QVariant>& fila) {
        if (f.hay) return;
        f.valores = std::move(fila);
        f.hay = true;
    });
    return f;
}

// `tabla_recibos` empty: the rows are left unnumbered.
std::vector<FilaRecibo> plan_de_recibos(const QString& forma_pago, const QString& fecha, TerceroRecibos tercero,
                                        const QString& codigo, const Importe& total, const QString& tabla_recibos,
                                        qint16 moneda) {
    std::vector<FilaRecibo> filas;
    const EstadoPrograma& e = estado();
    if (!forma_pago.trimmed().isEmpty()) {
        BaseDatos& bd = base_datos_empresa();
        // Keyed reads of the fields the plan takes, each row typed as a recordset gives it: a plan
        // is made for every invoice a bulk run writes.
        FilaCampos fp_propia, cl_propia;
        const FilaCampos& fp =
            lee_campos(bd, QStringLiteral("Formas de Pago"), campos_forma_pago(), a_largo(forma_pago), fp_propia);
        if (fp.hay) {
            const auto de = [&fp](int i) -> QVariant {
                if (!fp.tiene(i))
                    throw ErrorTarnex(errores::ElementoNoEncontrado,
                                      QStringLiteral("No se encuentra el campo '%1' en esta colección").arg(fp.campo(i)));
                return fp.valores[static_cast<std::size_t>(i)];
            };
            const int n = de(0).toInt();
            // Counted in 64 bits: past the largest number the due is refused, never wrapped round.
            const qint64 primero =
                n > 0 && !tabla_recibos.isEmpty() ? numero_vencimiento_siguiente(bd, tabla_recibos) : 1;
            const QString tabla_tercero =
                tercero == TerceroRecibos::Cliente ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
            // The pay days (a table without them cannot plan) and the bank fields the table has.
            const FilaCampos& cl = lee_campos(bd, tabla_tercero, campos_tercero(), a_largo(codigo), cl_propia);
            const bool hay_cliente = cl.hay;
            const auto de_tercero = [&cl](int i) -> QVariant {
                if (i < 2 && !cl.tiene(i))
                    throw ErrorTarnex(errores::ElementoNoEncontrado,
                                      QStringLiteral("No se encuentra el campo '%1' en esta colección").arg(cl.campo(i)));
                return cl.valores[static_cast<std::size_t>(i)];
            };
            std::vector<Tasa> porcentajes;
            const QDate base = a_fecha(fecha);
            for (int i = 1; i <= std::min(n, 12); ++i) {
                FilaRecibo f;
                const int dias = de(i).toInt();
                QDate v = base.addDays(dias);
                if (hay_cliente) {
                    const qint16 d1 = static_cast<qint16>(de_tercero(0).toInt());
                    const qint16 d2 = static_cast<qint16>(de_tercero(1).toInt());
                    if (d1 != 0 || d2 != 0) v = ajusta_vencimiento_dias_pago(v, d1, d2);
                    f.estado = e.EstadoInicialRecibos;
                    QString* banco[] = {&f.banco, &f.domicilio_banco, &f.entidad, &f.sucursal, &f.dc, &f.cuenta, &f.iban};
                    for (int b = 0; b < 7; ++b) *banco[b] = de_tercero(2 + b).toString();
                }
                f.fecha = v;
                porcentajes.push_back(a_tasa(de(12 + i).toDouble()));
                filas.push_back(std::move(f));
            }
            const std::vector<Importe> importes = reparte_total(total, porcentajes, moneda);
            for (std::size_t i = 0; i < filas.size(); ++i) filas[i].importe = importes[i];
            // What owes nothing has no due: a document of TOTAL 0,00 none, an instalment of 0,00 none.
            std::erase_if(filas, [](const FilaRecibo& f) { return f.importe.es_cero(); });
            if (!tabla_recibos.isEmpty())
                for (std::size_t i = 0; i < filas.size(); ++i)
                    filas[i].numero = numero_vencimiento_valido(tabla_recibos, primero + static_cast<qint64>(i));
        }
    }
    return filas;
}

}  // namespace

std::vector<FilaRecibo> plan_recibos(const QString& forma_pago, const QString& fecha, TerceroRecibos tercero,
                                     const QString& codigo, const Importe& total, const QString& tabla_recibos,
                                     qint16 moneda) {
    return plan_de_recibos(forma_pago, fecha, tercero, codigo, total, tabla_recibos, moneda);
}

std::vector<FilaRecibo> plan_recibos_sin_numeros(const QString& forma_pago, const QString& fecha,
                                                 const QString& cliente, const Importe& total, qint16 moneda) {
    return plan_de_recibos(forma_pago, fecha, TerceroRecibos::Cliente, cliente, total, QString(), moneda);
}

LecturasEntreDocumentos::LecturasEntreDocumentos(BaseDatos& bd) : bd_(bd) {
    LecturasGuardadas& g = lecturas_guardadas();
    if (g.activa) return;
    propia_ = true;
    excepciones_ = std::uncaught_exceptions();
    // This connection wrote something since the last scope ended (or it is another one): nothing
    // read before serves.
    g.sin_escrituras = g.al_acabar.misma(MarcaEscrituras(bd));
    if (!g.sin_escrituras) g.olvida();
    g.activa = true;
    g.conexion = bd.conexion().get();
    g.mirada = false;
    g.misma_version = false;
    g.en_exclusiva = escribe_en_exclusiva(bd);
    ++g.ambito;
}

LecturasEntreDocumentos::Continuidad LecturasEntreDocumentos::continuidad(BaseDatos& bd) {
    const LecturasGuardadas& g = lecturas_guardadas();
    if (!g.activa || g.conexion != bd.conexion().get()) return {};
    // The data version tells only while no other connection can commit: looked at once the
    // file is held.
    if (!g.sin_escrituras || !g.anterior_en_exclusiva || !g.en_exclusiva) return {g.ambito, false};
    return {g.ambito, lecturas_de(bd)->misma_version};
}

LecturasEntreDocumentos::~LecturasEntreDocumentos() {
    if (!propia_) return;
    LecturasGuardadas& g = lecturas_guardadas();
    g.activa = false;
    g.conexion = nullptr;
    // Left by an error: nothing is kept.
    if (std::uncaught_exceptions() > excepciones_ || !bd_.abierta()) {
        g.olvida();
        g.al_acabar = MarcaEscrituras();
        g.anterior_en_exclusiva = false;
        return;
    }
    g.al_acabar = MarcaEscrituras(bd_);
    g.anterior_en_exclusiva = g.en_exclusiva && escribe_en_exclusiva(bd_);
}

qint32 siguiente_numero_recibo(const QString& tabla_recibos) {
    // After every number the table ever gave: a deleted receipt's number is not given again.
    return numero_vencimiento_siguiente(base_datos_empresa(), tabla_recibos);
}

void ajusta_recibos(std::vector<FilaRecibo>& filas, const Importe& total) {
    if (filas.empty()) return;
    Importe s;
    for (const FilaRecibo& f : filas) s += f.importe;
    filas.back().importe += total - s;
}

std::pair<QString, QString> suma_recibos(const std::vector<FilaRecibo>& filas, const Importe& total, qint16 moneda) {
    Importe s;
    for (const FilaRecibo& f : filas) s += f.importe;
    // As the dues themselves show, in the document's currency.
    const int k = formato_vencimiento(moneda_o_principal(moneda));
    return {formatea(s, k), formatea(total - s, k)};
}

// --- Reading --------------------------------------------------------------------------------------

std::vector<FilaRecibo> filas_recibos_mostradas(const std::vector<Vencimiento>& plan) {
    std::vector<FilaRecibo> r;
    r.reserve(plan.size());
    for (const Vencimiento& v : plan) r.push_back(fila_recibo(v));
    return r;
}

int moneda_recibos(qint16 moneda) {
    return kind_moneda(moneda);
}

FacturasVentas::FacturasVentas(const QString& tipo)
    : LogicaVentas(QStringLiteral("Cabecera ") + tipo, QStringLiteral("Lineas ") + tipo, TipoFacVentas(tipo).singular()),
      tipo_(tipo) {
    // Table names are built from the kind: only the window's two kinds reach SQL.
    if (tipo != QLatin1String(KindFacturas) && tipo != QLatin1String(KindNotas) &&
        tipo != QLatin1String(KindRectificativas))
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
}

FilasFactura FacturasVentas::filas_mostradas(BaseDatos& bd, const Documento& doc, const QString& fichero_otra) const {
    FilasFactura d;
    d.filas.reserve(doc.lineas.size());
    const qint16 moneda = kind_moneda(doc.moneda);
    int posicion = 0;
    for (const LineaDocVentas& l : doc.lineas) {
        ++posicion;
        if (!es_linea_albaran(l.articulo)) {
            FilaMostrada f;
            f.celdas = textos_linea(l, moneda);
            f.negrita = l.descripcion == QLatin1String("Total Partida");
            d.filas.push_back(std::move(f));
            continue;
        }
        const qint32 albaran = numero_de_linea_albaran(l.articulo);
        auto cab = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?"),
                                    TipoRecordset::Dinamico, {albaran});
        if (cab->Eof()) {
            FilaMostrada f;
            f.vacia = true;
            for (int c = 0; c < 14; ++c) f.celdas << QString();
            f.marca = QString::number(posicion);
            d.referencias[f.marca] = l;
            d.filas.push_back(std::move(f));
            continue;
        }
        const qint16 moneda_alb = kind_moneda(cab->valor(QStringLiteral("Moneda")));
        const double dto_pp = cab->valor(QStringLiteral("Descuento PP")).toDouble();
        const QString fecha = formatea(cab->valor(QStringLiteral("Fecha")));
        cab.reset();
        std::vector<LineaDocVentas> del_albaran;
        auto la = bd.OpenRecordset(
            QStringLiteral("SELECT * FROM [Lineas Albaranes de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
            TipoRecordset::Dinamico, {albaran});
        while (!la->Eof()) {
            del_albaran.push_back(linea_de_registro(*la));
            la->MoveNext();
        }
        FilaMostrada titulo;
        for (int c = 0; c < 14; ++c) titulo.celdas << QString();
        if (del_albaran.empty()) {
            titulo.vacia = true;
        } else {
            titulo.cabecera_albaran = true;
            titulo.celdas[1] = QStringLiteral("Albarán nº ") + serie_de(albaran) + QStringLiteral("/") +
                               contador_de(albaran) + QStringLiteral(" del ") + fecha;
        }
        titulo.marca = QString::number(posicion);
        d.referencias[titulo.marca] = l;
        d.filas.push_back(std::move(titulo));
        for (const LineaDocVentas& x : del_albaran) {
            FilaMostrada f;
            f.celdas = textos_linea(x, moneda_alb);
            f.marca = QString::number(posicion);
            d.filas.push_back(std::move(f));
        }
        if (dto_pp != 0) {
            FilaMostrada f;
            for (int c = 0; c < 14; ++c) f.celdas << QString();
            // The note's own totals; another company's file is read through its scope.
            std::unique_ptr<AmbitoEmpresa> ambito;
            try {
                ambito = fichero_otra.isEmpty() ? std::make_unique<AmbitoEmpresa>()
                                                : std::make_unique<AmbitoEmpresa>(fichero_otra);
            } catch (const ErrorTarnex&) {
                // The note's company file cannot be reached: its discount row stays empty.
            }
            if (ambito) {
                const QString bruto = total_documento(albaran, QStringLiteral("Albaranes de Venta"), *ambito,
                                                      QStringLiteral("Suma Bruto"), true);
                const QString importe = total_documento(albaran, QStringLiteral("Albaranes de Venta"), *ambito,
                                                        QStringLiteral("Importe Dto. PP"), true);
                f.celdas[1] = QStringLiteral("Dto. PP: ") + formatea(dto_pp, formato::Descuento) +
                              QStringLiteral("% s/ ") + bruto;
                f.celdas[7] = importe;
            } else {
                f.celdas[1] = QStringLiteral("Dto. PP: ") + formatea(dto_pp, formato::Descuento) + QStringLiteral("% s/ ");
            }
            f.celdas[6] = QStringLiteral("-1");
            f.marca = QString::number(posicion);
            d.pronto_pago[f.marca] = dto_pp;
            d.filas.push_back(std::move(f));
        }
    }
    return d;
}

// --- Saving ---------------------------------------------------------------------------------------

void FacturasVentas::escribe_recibos(BaseDatos& bd, qint32 numero, const Documento& d, int primer_orden) const {
    // The dues are in the currency of the document they belong to, as it is stored: a writer that
    // had not given its document the currency yet stored a peseta invoice's receipts as euros.
    qint32 moneda = bd.valor_consulta(QStringLiteral("SELECT [Moneda] FROM [%1] WHERE [Numero] = ?").arg(tabla_cabecera_),
                                      {numero})
                        .toInt();
    if (moneda != 1 && moneda != 2) moneda = d.moneda != 0 ? d.moneda : estado().MonedaPrincipal;
    DatosRecibos r{d.obra, d.tercero, d.forma_pago, moneda,
                   fecha_o_nulo(d.fecha), texto_serie(d) + texto_contador(d), formatea(d.fecha), primer_orden};
    escribe_plan(bd, numero, r, d.vencimientos);
}

void FacturasVentas::escribe_plan(BaseDatos& bd, qint32 numero, const DatosRecibos& r,
                                  const std::vector<Vencimiento>& plan) const {
    if (plan.empty()) return;
    const EstadoPrograma& e = estado();
    const auto poblacion = [&bd] {
        return bd.valor_consulta(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa] LIMIT 1"));
    };
    LecturasGuardadas* guardadas = lecturas_de(bd);
    if (guardadas && !guardadas->lugar) guardadas->lugar = poblacion();
    const QString lugar = formatea(guardadas ? *guardadas->lugar : poblacion());
    const qint32 cliente = r.cliente;
    // The client's bank address, from the keyed read of the fields the receipts' plan takes of the
    // client (the plan's own row, within an invoice of a run); a field the table lacks gives the
    // empty text.
    QString cp, pob, prov;
    try {
        FilaCampos propia;
        const FilaCampos& f = lee_campos(bd, QStringLiteral("Clientes"), campos_tercero(), cliente, propia);
        if (f.hay) {
            cp = formatea(f.valores[kDomicilioBanco]);
            pob = formatea(f.valores[kDomicilioBanco + 1]);
            prov = formatea(f.valores[kDomicilioBanco + 2]);
        }
    } catch (const std::exception&) {
        // No client record to read: no bank address.
    }
    const QString descripcion = QStringLiteral("Cobro ") +
                                (tipo_.es_factura() ? QStringLiteral("Factura") : QStringLiteral("Nota")) +
                                QStringLiteral(" nº ") + r.texto_numero + QStringLiteral(" del ") + r.texto_fecha;
    const QString tabla = tipo_.tabla_recibos();
    const QString clave = clave_de_recibos(tabla);
    // After every number given: where the last document's receipts left it, when they were written
    // in the scope just before this one and the file is as that one left it.
    const LecturasEntreDocumentos::Continuidad continuidad = LecturasEntreDocumentos::continuidad(bd);
    thread_local struct {
        std::uint64_t ambito = 0;
        QString tabla, clave;
        qint64 siguiente = 0;
    } dejados;
    const bool siguen = sigue_tras(dejados.ambito, continuidad.ambito, continuidad.sigue) && dejados.tabla == tabla &&
                        dejados.clave == clave;
    dejados.ambito = 0;  // again once every receipt is written
    qint64 siguiente = siguen ? dejados.siguiente : numero_vencimiento_siguiente(bd, tabla);
    // One plan of the receipts' rows for the thread, kept while the table's definition holds; each
    // receipt is written with its seal, made from the values bound.
    thread_local std::map<QString, FilasSelladas> planes;
    // The fields the table has of those below (the key's name, then these in their order; the
    // last one by kind), and their names, worked out once for the document.
    static const QString kCampos[] = {QStringLiteral("Factura"), QStringLiteral("Orden"), QStringLiteral("Obra"),
                                      QStringLiteral("Cliente"), QStringLiteral("Caja"), QStringLiteral("Lugar Libramiento"),
                                      QStringLiteral("Fecha Libramiento"), QStringLiteral("Descripcion"),
                                      QStringLiteral("Clausulas"), QStringLiteral("Vencimiento"), QStringLiteral("Importe"),
                                      QStringLiteral("Estado"), QStringLiteral("Banco"), QStringLiteral("Domicilio Banco"),
                                      QStringLiteral("Codigo Postal Banco"), QStringLiteral("Poblacion Banco"),
                                      QStringLiteral("Provincia Banco"), QStringLiteral("Entidad"), QStringLiteral("Sucursal"),
                                      QStringLiteral("DC"), QStringLiteral("Cuenta"), QStringLiteral("IBAN"),
                                      QStringLiteral("Moneda")};
    constexpr std::size_t N = 1 + std::size(kCampos) + 1;
    const bool rectificativa = tipo_.es_rectificativa();
    const auto nombre = [&](std::size_t i) -> QString {
        if (i == 0) return clave;
        if (i <= std::size(kCampos)) return kCampos[i - 1];
        return rectificativa ? QStringLiteral("Rectificativa") : QStringLiteral("Forma de Pago");
    };
    const std::vector<int>& posiciones =
        posiciones_campos(bd, tabla, clave + (rectificativa ? QStringLiteral("/r") : QStringLiteral("/f")), [&] {
            QStringList c;
            for (std::size_t i = 0; i < N; ++i) c << nombre(i);
            return c;
        });
    // Their names, kept for the next document while they stay the same (the plan below then
    // compares them at once).
    thread_local struct {
        std::vector<int> posiciones;
        QString clave;
        bool rectificativa = false;
        QStringList nombres;
    } hechos;
    if (hechos.nombres.isEmpty() || hechos.posiciones != posiciones || hechos.clave != clave ||
        hechos.rectificativa != rectificativa) {
        hechos.nombres.clear();
        for (std::size_t i = 0; i < N; ++i)
            if (i < posiciones.size() && posiciones[i] >= 0) hechos.nombres << nombre(i);
        hechos.posiciones = posiciones;
        hechos.clave = clave;
        hechos.rectificativa = rectificativa;
    }
    const QStringList nombres = hechos.nombres;
    // What every receipt of the document shares.
    const QVariant v_numero(numero), v_obra(r.obra), v_cliente(cliente), v_caja(e.CajaRecibos), v_lugar(lugar),
        v_descripcion(descripcion), v_clausulas(QStringLiteral(" ")),
        v_moneda(r.moneda != 0 ? r.moneda : e.MonedaPrincipal),
        v_ultimo = rectificativa ? QVariant(true) : QVariant(r.forma_pago);
    int orden = r.primer_orden - 1;
    for (const Vencimiento& f : plan) {
        // A due of 0,00 owes nothing: no receipt (the bank would be asked for nothing).
        if (sin_importe(f)) continue;
        ++orden;
        // In the order of the names above.
        QVariant v[N] = {
            numero_vencimiento_valido(tabla, siguiente++), v_numero, orden, v_obra, v_cliente, v_caja, v_lugar, r.fecha, v_descripcion, v_clausulas,
            fecha_o_nulo(f.fecha),
            // A rectifying invoice gives back: its dues carry the plan's sign reversed.
            rectificativa ? -f.importe : f.importe,
            f.estado, f.banco, f.domicilio_banco, cp, pob, prov, f.entidad, f.sucursal, f.dc, f.cuenta, f.iban,
            v_moneda, v_ultimo,
        };
        // One list for every receipt, its room kept.
        thread_local QVariantList valores;
        valores.clear();
        valores.reserve(static_cast<qsizetype>(N));
        for (std::size_t i = 0; i < N; ++i)
            if (i < posiciones.size() && posiciones[i] >= 0) valores.append(std::move(v[i]));
        if (tabla != QLatin1String("Recibos de Clientes")) {
            // Only client receipts carry seals of their own.
            QStringList columnas, marcas;
            for (const QString& n : nombres) {
                columnas << QLatin1Char('[') + n + QLatin1Char(']');
                marcas << QStringLiteral("?");
            }
            bd.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                           .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                       valores);
            continue;
        }
        auto it = planes.find(tabla);
        if (it == planes.end() || it->second.columnas() != nombres)
            it = planes.insert_or_assign(tabla, FilasSelladas(tabla, nombres, true)).first;
        FilasSelladas& filas = it->second;
        // The counters are read at the first receipt of the document (or go on from the last one's).
        if (orden == r.primer_orden) filas.empieza(continuidad.ambito, continuidad.sigue);
        filas.prepara(bd, valores);
        filas.escribe(bd, filas.sello());
        if (!filas.con_hash() || !filas.fiable()) SellaReciboNuevo(tabla, static_cast<qint32>(siguiente - 1));
    }
    anota_numeros_vencimiento(bd, tabla, static_cast<qint32>(siguiente - 1));
    if (continuidad.ambito != 0) {
        dejados.ambito = continuidad.ambito;
        dejados.tabla = tabla;
        dejados.clave = clave;
        dejados.siguiente = siguiente;
    }
}


namespace {

// The dues of an invoice corrected to another client follow it: the receipts still to collect take
// the new client's bank, so no bank file debits the first client's account for the second's
// invoice. One a bank file carried is charged to the client and account the bank was given: the
// user is told and decides (judged here, in the save's transaction).
void mueve_recibos_de_cliente(BaseDatos& bd, const QString& tabla, const QString& condicion, const QVariantList& valores,
                              qint32 cliente) {
    const DefTabla def = bd.definicion_tabla(tabla);
    if (tabla == QLatin1String("Recibos de Clientes")) {
        std::vector<qint32> movidos;
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM [%2] WHERE %3")
                                       .arg(cita_identificador(def.campo_clave()), tabla, condicion),
                                   TipoRecordset::Dinamico, valores);
        for (; !rs->Eof(); rs->MoveNext()) movidos.push_back(rs->valor(0).toInt());
        rs.reset();
        if (!movidos.empty())
            exige_recibos_fuera_del_banco(bd, movidos,
                                          consecuencia_cambio_en_banco({QStringLiteral("cliente"), QStringLiteral("cuenta")}));
    }
    const DefTabla clientes = bd.definicion_tabla(QStringLiteral("Clientes"));
    QStringList banco;
    for (const char* c : {"Banco", "Domicilio Banco", "Codigo Postal Banco", "Poblacion Banco", "Provincia Banco",
                          "Entidad", "Sucursal", "DC", "IBAN", "Cuenta", "BIC"}) {
        const QString n = QString::fromLatin1(c);
        if (def.posicion_campo(n) >= 0 && clientes.posicion_campo(n) >= 0)
            banco << QStringLiteral("%1 = (SELECT c.%1 FROM [Clientes] c WHERE c.[Codigo] = ?)").arg(cita_identificador(n));
    }
    EscrituraSelladaRecibos(tabla, condicion, valores, [&] {
        if (!banco.isEmpty() && def.posicion_campo(QStringLiteral("Estado")) >= 0) {
            QVariantList v;
            for (int i = 0; i < banco.size(); ++i) v << cliente;
            bd.Execute(QStringLiteral("UPDATE [%1] SET %2 WHERE %3 AND COALESCE([Estado], '') <> 'Pagado'")
                           .arg(tabla, banco.join(QStringLiteral(", ")), condicion),
                       v + valores);
        }
        bd.Execute(QStringLiteral("UPDATE [%1] SET [Cliente] = ? WHERE %2").arg(tabla, condicion),
                   QVariantList{cliente} + valores);
    });
}

}  // namespace

FacturasVentas::Guardado FacturasVentas::guarda(const Documento& p, bool nuevo, bool solo_cabecera) const {
    Guardado g;
    BaseDatos& bd = base_datos_empresa();
    const qint32 numero = p.numero;
    Transaccion tr(bd);
    if (!nuevo && emitida(numero)) {
        g.resultado = Resultado::Emitida;
        return g;
    }
    // A credit of an invoice moves what it changes of what the invoice's credits take back (a
    // substitution restates the invoice, so it moves only what it changes of the last one), read
    // before it is written; one that names no invoice moves its own lines.
    std::map<qint32, std::vector<LineaDocVentas>> abonado_antes;
    bool suelta_antes = true;
    if (tipo_.es_rectificativa() && tipo_.clase) {
        std::set<qint32> facturas;
        if (!nuevo)
            if (const std::optional<qint32> f = factura_de_abono(bd, *tipo_.clase, numero)) {
                facturas.insert(*f);
                suelta_antes = false;
            }
        if (p.rectificada != 0) facturas.insert(p.rectificada);
        for (const qint32 f : facturas) abonado_antes[f] = abonado_de(bd, f);
    }
    std::unique_ptr<Recordset> rs;
    switch (abre_cabecera(bd, p, nuevo, rs)) {
        case Apertura::NoEncontrada: g.resultado = Resultado::NoEncontrado; return g;
        case Apertura::Abierta: break;
    }
    fija_si_hay(*rs, QStringLiteral("InversionSujetoPasivo"), p.inversion_sujeto_pasivo);
    // Only the rectifying kind's header has them.
    fija_si_hay(*rs, QStringLiteral("CausaRectificacion"), p.causa_rectificacion);
    fija_si_hay(*rs, QStringLiteral("TipoRectificacion"), p.tipo_rectificacion);
    rs->Update();
    rs.reset();

    if (!solo_cabecera) {
        // The stored lines give their stock (and serial numbers) back before the screen's take
        // theirs; a rectifying invoice's lines bring goods back in.
        const QString entra = QString::fromLatin1(SentidoMas), sale = QString::fromLatin1(SentidoMenos);
        const bool devuelve = tipo_.es_rectificativa();
        // The notes the stored document held whose mark names it: those it gives up now take
        // what they were paid with them.
        std::vector<qint32> salen;
        if (!nuevo && tipo_.clase && !devuelve) {
            std::set<qint32> quedan;
            for (const LineaDocumento& l : p.lineas)
                if (l.es_albaran()) quedan.insert(l.albaran());
            std::vector<qint32> tenia;
            {
                auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Articulo] FROM [Lineas %1] WHERE [Numero] = ? AND "
                                                          "substr(upper([Articulo]), 1, 6) = 'ALBARA'")
                                               .arg(tipo_.nombre),
                                           TipoRecordset::Dinamico, {numero});
                for (; !rs->Eof(); rs->MoveNext())
                    if (es_linea_albaran(rs->valor(0))) tenia.push_back(numero_de_linea_albaran(rs->valor(0).toString()));
            }
            for (const qint32 n : tenia) {
                if (quedan.count(n)) continue;
                const QVariant marca = bd.valor_consulta(
                    QStringLiteral("SELECT COALESCE([Documento], '') FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ? "
                                   "AND COALESCE([Facturado], 0) <> 0"),
                    {n});
                if (!marca.isNull() && ServicioDocumentos::marca_nombra(marca.toString(), *tipo_.clase, numero))
                    salen.push_back(n);
            }
        }
        const bool suelta = !devuelve || !tipo_.clase || !factura_de_abono(bd, *tipo_.clase, numero);
        if (!devuelve || suelta_antes) mueve_stock(bd, lineas_guardadas(bd, numero), devuelve ? sale : entra);
        reemplaza_lineas(bd, numero, p.lineas);
        if (suelta) mueve_stock(bd, p.lineas, devuelve ? entra : sale);
        if (fallo_prueba_) fallo_prueba_();
        if (nuevo) {
            escribe_recibos(bd, numero, p);
        } else if (!tipo_.es_rectificativa()) {
            // A rectifying invoice's dues stay as they were made.
            if (tipo_.clase) quita_pagado_de_notas(bd, *tipo_.clase, numero, salen);
            const ResultadoRecibos r = reparte_diferencia_recibos(numero, tipo_.nombre);
            g.recibos_no_actualizados = r == ResultadoRecibos::NoActualizados;
            g.sin_recibos = r == ResultadoRecibos::SinRecibos;
        }
    }
    for (const auto& [f, antes] : abonado_antes) mueve_abonado(bd, f, antes);
    marca_partes(bd, p);
    // The dues follow the document's client: those of another client are rewritten, and one
    // changed outside the program refuses the save rather than lose what it shows.
    const QString otro_cliente = QStringLiteral("[Factura] = ?") + filtro_recibos(bd, tipo_) +
                                 QStringLiteral(" AND [Cliente] IS NOT ?");
    const QVariantList valores{numero, p.tercero};
    exige_recibos_sin_alterar(bd, tipo_.tabla_recibos(), otro_cliente, valores);
    mueve_recibos_de_cliente(bd, tipo_.tabla_recibos(), otro_cliente, valores, p.tercero);
    GuardarHistoricoDocumento(numero, tipo_.nombre, nuevo ? QStringLiteral("Creada") : QStringLiteral("Modificacion"));
    if (tipo_.clase && tipo_.clase->sellado) SelloHashDocumento(tipo_.nombre, numero, true);
    tr.confirma();
    return g;
}

FacturasVentas::Resultado FacturasVentas::elimina(qint32 numero, bool borrar_recibos) const {
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    if (!existe(bd, numero)) return Resultado::NoEncontrado;
    if (emitida(numero)) return Resultado::Emitida;
    const QString filtro = filtro_recibos(bd, tipo_);
    // Its dues go or lose their document: one changed outside the program refuses the deletion,
    // which would take away what it shows.
    exige_recibos_sin_alterar(bd, tipo_.tabla_recibos(), QStringLiteral("[Factura] = ?") + filtro, {numero});
    GuardarHistoricoDocumento(numero, tipo_.nombre, QStringLiteral("Eliminada"));
    const std::vector<LineaDocVentas> lineas = lineas_guardadas(bd, numero);
    // A rectifying invoice's reference lines name the notes of the invoice it rectifies, which stay
    // invoiced: it releases only a note that names it.
    const QStringList documento = documento_de(tipo_.nombre, numero);
    for (const LineaDocVentas& l : lineas) {
        if (!es_linea_albaran(l.articulo)) continue;
        if (tipo_.es_rectificativa())
            bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, [Documento] = ? "
                                      "WHERE [Numero] = ? AND [Documento] IN (?, ?)"),
                       {false, QString(), numero_de_linea_albaran(l.articulo), documento[0], documento[1]});
        else {
            // A note that another document took over meanwhile keeps its mark.
            const qint32 albaran = numero_de_linea_albaran(l.articulo);
            const QVariant marca = bd.valor_consulta(
                QStringLiteral("SELECT COALESCE([Documento], '') FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?"),
                {albaran});
            if (marca.isNull() || !marca_de_documento(marca.toString(), !tipo_.es_factura(), numero)) continue;
            bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, [Documento] = ? "
                                      "WHERE [Numero] = ?"),
                       {false, QString(), albaran});
        }
    }
    // A credit of an invoice gives back what it changed of what the invoice's credits take back.
    const std::optional<qint32> abonada =
        tipo_.es_rectificativa() && tipo_.clase ? factura_de_abono(bd, *tipo_.clase, numero) : std::nullopt;
    const std::vector<LineaDocVentas> abonado_antes = abonada ? abonado_de(bd, *abonada) : std::vector<LineaDocVentas>{};
    if (!abonada) mueve_stock(bd, lineas, QString::fromLatin1(tipo_.es_rectificativa() ? SentidoMenos : SentidoMas));
    if (borrar_recibos) {
        // Their numbers stay given.
        recuerda_numeros_vencimiento(bd, tipo_.tabla_recibos());
        // The bank collects what a file asked it for, whether or not the receipt stays.
        if (tipo_.es_factura() || tipo_.es_rectificativa()) {
            std::vector<qint32> suyos;
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero] FROM [%1] WHERE [Factura] = ?%2").arg(tipo_.tabla_recibos(), filtro),
                                       TipoRecordset::Dinamico, {numero});
            for (; !rs->Eof(); rs->MoveNext()) suyos.push_back(rs->valor(0).toInt());
            rs.reset();
            exige_recibos_fuera_del_banco(bd, suyos,
                                          QStringLiteral("Si se borran con la factura, el banco los cobrará igualmente."));
        }
        bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Factura] = ?%2").arg(tipo_.tabla_recibos(), filtro), {numero});
    } else
        // Kept dues point at no document: a later one of this number must not inherit them.
        EscrituraSelladaRecibos(tipo_.tabla_recibos(), QStringLiteral("[Factura] = ?") + filtro, {numero}, [&] {
            bd.Execute(QStringLiteral("UPDATE [%1] SET [Factura] = 0 WHERE [Factura] = ?%2").arg(tipo_.tabla_recibos(), filtro),
                       {numero});
        });
    borra(bd, numero);
    if (abonada) mueve_abonado(bd, *abonada, abonado_antes);
    tr.confirma();
    return Resultado::Hecho;
}

std::vector<LineaDocVentas> FacturasVentas::abonado_de(BaseDatos& bd, qint32 factura, std::optional<qint32> con,
                                                       std::optional<qint32> sin) const {
    std::vector<LineaDocVentas> r;
    if (!tipo_.clase) return r;
    const ClaseDocumento* facturas = clase_abonada(*tipo_.clase);
    if (!facturas) return r;
    for (const AbonoDeFactura& a : correcciones_de_stock(bd, *facturas, factura, con)) {
        if (sin && a.numero == *sin) continue;
        std::vector<LineaDocVentas> l = lineas_guardadas(bd, a.numero);
        if (a.sustitucion) r = std::move(l);
        else r.insert(r.end(), l.begin(), l.end());
    }
    return r;
}

void FacturasVentas::mueve_abonado(BaseDatos& bd, qint32 factura, const std::vector<LineaDocVentas>& antes) const {
    const std::vector<LineaDocVentas> ahora = abonado_de(bd, factura);
    if (ahora == antes) return;
    mueve_stock(bd, antes, QString::fromLatin1(SentidoMenos));
    mueve_stock(bd, ahora, QString::fromLatin1(SentidoMas));
}

void FacturasVentas::mueve_stock_guardado(BaseDatos& bd, qint32 numero, bool devuelve) const {
    // A credit of an invoice moves what it changes of what the invoice's credits take back.
    if (tipo_.es_rectificativa() && tipo_.clase)
        if (const std::optional<qint32> f = factura_de_abono(bd, *tipo_.clase, numero)) {
            mueve_abonado(bd, *f, devuelve ? abonado_de(bd, *f, numero) : abonado_de(bd, *f, std::nullopt, numero));
            return;
        }
    const bool entra = devuelve != tipo_.es_rectificativa();
    mueve_stock(bd, lineas_guardadas(bd, numero), QString::fromLatin1(entra ? SentidoMas : SentidoMenos));
}

bool FacturasVentas::mismas_lineas(qint32 numero, const std::vector<LineaDocVentas>& lineas) const {
    return lineas_guardadas(base_datos_empresa(), numero) == lineas;
}

bool FacturasVentas::con_albaranes(qint32 numero) const {
    return factura_con_albaranes(tipo_.tabla_lineas(), numero);
}

bool FacturasVentas::emitida(qint32 numero) const {
    return TieneSerieEmitida(numero, tipo_.nombre);
}

QString FacturasVentas::motivo_no_emitible(qint32 /*numero*/, const QString& rectificada) const {
    if (!tipo_.es_rectificativa()) return {};
    const qint32 original = a_largo(QString(rectificada).remove(QLatin1Char('/')));
    const bool existe = original != 0 &&
                        !base_datos_empresa()
                             .valor_consulta(QStringLiteral("SELECT 1 FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                                             {original})
                             .isNull();
    if (existe) return {};
    return QStringLiteral("La factura rectificada ") + rectificada.trimmed() +
           QStringLiteral(" no existe en las facturas de venta.");
}

QString FacturasVentas::serie_rectificativas() {
    return SerieRectificativas(base_datos_empresa());
}

bool FacturasVentas::serie_con_facturas(const QString& serie) {
    return !base_datos_empresa()
                .valor_consulta(QStringLiteral("SELECT 1 FROM [Cabecera Facturas de Venta] WHERE [SerieE] = ? LIMIT 1"),
                                {serie})
                .isNull();
}

QString FacturasVentas::texto_serie_con_facturas(const QString& serie) {
    const QString propia = serie_rectificativas();
    return QStringLiteral("La serie %1 tiene facturas ordinarias emitidas. Las facturas rectificativas deben ir en una "
                          "serie propia%2.\n¿Desea emitir la factura rectificativa en la serie %1?")
        .arg(serie, propia.isEmpty() || propia == serie ? QString() : QStringLiteral(" (%1)").arg(propia));
}

QStringList FacturasVentas::series_emision() {
    QStringList r;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [SerieE], [Descripcion] FROM [SeriesFacturacion] WHERE [Documento] = ? "
                       "ORDER BY COALESCE([Predeterminada], 0) DESC, [SerieE]"),
        TipoRecordset::Dinamico, {QString::fromUtf8(KindFacturas)});
    while (!rs->Eof()) {
        r << formatea(rs->valor(0)) + QStringLiteral(" - ") + formatea(rs->valor(1));
        rs->MoveNext();
    }
    return r;
}

}  // namespace tarnex
