#include "exchange/dbase_link/ProcesoEnlace.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>

namespace tarnex {

namespace {

std::function<void()>& aviso_instalado() {
    static std::function<void()> a;
    return a;
}

const QString kVentas = QStringLiteral("Facturas de Venta");
const QString kCompras = QStringLiteral("Facturas de Compra");
const QString kRecibos = QStringLiteral("Recibos de Clientes");
const QString kPagos = QStringLiteral("Pagos a Proveedores");

[[noreturn]] void error_ruta(const QString& ruta) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("Error de acceso a la ruta o el archivo %1").arg(QDir::toNativeSeparators(ruta)));
}

// A number typed into a range or method field; anything else is a type mismatch.
qint32 entero_campo(const QString& texto) {
    bool ok = false;
    const qint32 n = texto.trimmed().toInt(&ok);
    if (!ok) throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
    return n;
}

// A file of the program folder found whatever its letter case.
QString fichero_programa(const QString& nombre) {
    const QDir d(estado().CarpetaPrograma);
    const QStringList l = d.entryList({nombre}, QDir::Files);
    return d.filePath(l.isEmpty() ? nombre : l.front());
}

// The link folder, there and writable; the default one is made when missing.
QString prepara_carpeta(const QString& texto) {
    // A relative folder stands in the program folder, never in the current directory.
    const QString carpeta = QDir::cleanPath(ruta_programa(QDir::fromNativeSeparators(texto.trimmed())));
    if (carpeta == QDir::cleanPath(carpeta_enlace_predeterminada())) QDir().mkpath(carpeta);
    if (!QFileInfo(carpeta).isDir()) error_ruta(carpeta);
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral(".enlace-XXXXXX")));
    if (!prueba.open()) error_ruta(carpeta);
    return carpeta;
}

std::vector<TipoImpuesto> lee_tipos(BaseDatos& bd) {
    std::vector<TipoImpuesto> r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Codigo, IVA, Recargo FROM [Tipos de Impuestos] ORDER BY Codigo"),
                               TipoRecordset::Dinamico);
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0), rs->valor(1).toDouble(), rs->valor(2).toDouble()});
    return r;
}

// Clients and suppliers looked up once per run.
class Terceros {
public:
    explicit Terceros(BaseDatos& bd) : bd_(bd) {}
    std::optional<DatosTercero> busca(const QString& tabla, const QVariant& codigo) {
        const QString clave = tabla + QLatin1Char('|') + codigo.toString();
        auto it = cache_.find(clave);
        if (it != cache_.end()) return *it;
        std::optional<DatosTercero> d;
        if (!codigo.isNull()) {
            auto rs = busca_clave(bd_, tabla, codigo);
            if (!rs->NoMatch())
                d = DatosTercero{rs->valor(QStringLiteral("Razon Social")), rs->valor(QStringLiteral("NIF")),
                                 rs->valor(QStringLiteral("Domicilio")), rs->valor(QStringLiteral("Poblacion")),
                                 rs->valor(QStringLiteral("Provincia")), rs->valor(QStringLiteral("Codigo Postal"))};
        }
        cache_.insert(clave, d);
        return d;
    }

private:
    BaseDatos& bd_;
    QHash<QString, std::optional<DatosTercero>> cache_;
};

struct Marca {
    qint32 numero;
    QDate fecha;
};

// A file copied into the link folder under a temporary name, given its final name later.
class Entrega {
public:
    Entrega(const QString& origen, const QString& destino) : destino_(destino) {
        QFile o(origen);
        QTemporaryFile t(destino + QStringLiteral(".XXXXXX"));
        t.setAutoRemove(false);
        if (!o.open(QIODevice::ReadOnly) || !t.open()) error_ruta(destino);
        temporal_ = t.fileName();
        const QByteArray datos = o.readAll();
        if (t.write(datos) != datos.size() || !t.flush()) {
            t.close();
            QFile::remove(temporal_);
            error_ruta(destino);
        }
        t.close();
        QFile::setPermissions(temporal_, QFile::permissions(origen) | QFileDevice::ReadOwner |
                                             QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther);
    }
    ~Entrega() {
        if (!temporal_.isEmpty()) QFile::remove(temporal_);
        if (!anterior_.isEmpty()) {
            if (!hecha_) {
                // The old file goes back in place.
                std::error_code e;
                std::filesystem::rename(std::filesystem::path(anterior_.toStdU16String()),
                                        std::filesystem::path(destino_.toStdU16String()), e);
            }
            QFile::remove(anterior_);
        } else if (colocada_ && !hecha_) {
            QFile::remove(destino_);
        }
    }
    // The copy takes the final name in one step (the old file, kept aside, comes back if the run
    // fails later).
    void coloca() {
        if (QFileInfo::exists(destino_)) {
            QTemporaryFile a(destino_ + QStringLiteral(".ant.XXXXXX"));
            a.setAutoRemove(false);
            if (!a.open()) error_ruta(destino_);
            a.close();
            QFile::remove(a.fileName());
            if (!QFile::copy(destino_, a.fileName())) error_ruta(destino_);
            anterior_ = a.fileName();
        }
        std::error_code e;
        std::filesystem::rename(std::filesystem::path(temporal_.toStdU16String()),
                                std::filesystem::path(destino_.toStdU16String()), e);
        if (e) error_ruta(destino_);
        temporal_.clear();
        colocada_ = true;
    }
    void confirma() { hecha_ = true; }
    bool colocada() const { return colocada_; }

private:
    QString destino_, temporal_, anterior_;
    bool colocada_ = false, hecha_ = false;
};

}  // namespace

void fija_aviso_sonoro(std::function<void()> aviso) {
    aviso_instalado() = std::move(aviso);
}

void aviso_sonoro() {
    if (aviso_instalado())
        aviso_instalado()();
    else
        QApplication::beep();
}

QString carpeta_enlace_predeterminada() {
    return ruta_programa(QStringLiteral("Enlace"));
}

int exporta_enlace(const PeticionEnlace& p, const VarianteEnlace& v, const std::function<void()>& pitido,
                   Avance* avance) {
    // A stop is taken between two documents, read or marked: everything rolls back then.
    const auto paso = [avance] {
        if (!avance) return;
        if (avance->para()) throw ProcesoCancelado{};
        avance->avanza();
    };
    const QString carpeta = prepara_carpeta(p.carpeta);
    BaseDatos& bd = base_datos_empresa();
    const bool factura = p.tipo == kVentas || p.tipo == kCompras;
    const bool recibo = p.tipo == kRecibos;
    if (!factura && !recibo && p.tipo != kPagos)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de datos a exportar no válido"));

    // The selection, in ascending number order.
    const QString tabla = factura ? QStringLiteral("Cabecera ") + p.tipo : p.tipo;
    const QString campo_numero = factura ? QStringLiteral("Numero") : campo_clave_tabla(p.tipo);
    // Only the columns the entries read: a header row is wide.
    QStringList columnas{campo_numero};
    if (p.tipo == kVentas) columnas << QStringLiteral("Fecha") << QStringLiteral("Cliente");
    if (p.tipo == kCompras) columnas << QStringLiteral("Fecha") << QStringLiteral("Proveedor") << QStringLiteral("Su Factura");
    if (recibo) columnas << QStringLiteral("Vencimiento") << QStringLiteral("Cliente") << QStringLiteral("Importe")
                         << QStringLiteral("Clausulas");
    if (p.tipo == kPagos) columnas << QStringLiteral("Vencimiento") << QStringLiteral("Proveedor") << QStringLiteral("Importe");
    // A due's currency and the document it names: the journal is kept in euros.
    const bool con_rectificativa =
        !factura && bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Rectificativa")) >= 0;
    if (!factura) columnas << QStringLiteral("Moneda") << QStringLiteral("Factura");
    if (con_rectificativa) columnas << QStringLiteral("Rectificativa");
    for (QString& c : columnas) c = cita_identificador(c);
    QString sql = QStringLiteral("SELECT %3 FROM %1 WHERE %2 >= ? AND %2 <= ?")
                      .arg(cita_identificador(tabla), cita_identificador(campo_numero), columnas.join(QLatin1Char(',')));
    QVariantList valores{entero_campo(p.desde), entero_campo(p.hasta)};
    // A cancelled invoice is no sale to post.
    if (factura) sql += condicion_vigente(bd, tabla);
    if (!factura && v.recibos_pendientes) {
        sql += QStringLiteral(" AND contabilidado = 0");
        if (!p.forma_pago.isEmpty()) {
            sql += QStringLiteral(" AND [Forma de Pago] = ?");
            valores << entero_campo(p.forma_pago);
        }
    }
    sql += QStringLiteral(" ORDER BY %1").arg(cita_identificador(campo_numero));

    // The work files, in a folder of this run.
    QDir().mkpath(ruta_programa(QStringLiteral("tmp")));
    QTemporaryDir trabajo(QDir(ruta_programa(QStringLiteral("tmp"))).filePath(QStringLiteral("enlace-XXXXXX")));
    if (!trabajo.isValid()) error_ruta(ruta_programa(QStringLiteral("tmp")));
    const QString ruta_diario = trabajo.filePath(v.trabajo_diario);
    const QString ruta_subcuentas = trabajo.filePath(v.trabajo_subcuentas);
    EnlaceDbf::clona_vacia(fichero_programa(v.plantilla_diario), ruta_diario);
    EnlaceDbf::clona_vacia(fichero_programa(v.plantilla_subcuentas), ruta_subcuentas);

    // The selection is read with the file held for writing until the marks are written: another
    // run (another workstation's link) cannot post the same documents meanwhile, and what is read
    // is what is marked.
    Transaccion t(bd);
    std::vector<Marca> marcas;
    std::vector<qint32> exportados;
    int traspasados = 0;
    {
        EnlaceDbf diario(ruta_diario);
        EnlaceDbf subcuentas(ruta_subcuentas);
        const std::vector<TipoImpuesto> tipos = factura ? lee_tipos(bd) : std::vector<TipoImpuesto>{};
        Terceros terceros(bd);
        if (avance)
            avance->fija_total(2 * bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql), valores).toLongLong());
        auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, valores);
        int asien = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            paso();
            ++asien;
            DocumentoEnlace d;
            d.Numero = rs->valor(campo_numero).toInt();
            Asiento a;
            if (factura) {
                const bool venta = p.tipo == kVentas;
                d.Fecha = rs->valor(QStringLiteral("Fecha")).toDate();
                d.Tercero = rs->valor(venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"));
                if (!venta) d.SuFactura = rs->valor(QStringLiteral("Su Factura"));
                // The journal is kept in euros: an invoice in the other currency by its breakdown's
                // one conversion.
                const TotalesEnlace t = totales_enlace(totales_en_euros(calcula_totales_documento(d.Numero, p.tipo)), tipos);
                const auto tercero = terceros.busca(venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"),
                                                    d.Tercero);
                a = venta ? asiento_venta(d, t, tipos, p.cuentas, asien, tercero, v)
                          : asiento_compra(d, t, tipos, p.cuentas, asien, tercero, v);
            } else {
                d.Fecha = rs->valor(QStringLiteral("Vencimiento")).toDate();
                d.Tercero = rs->valor(recibo ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"));
                d.Importe = rs->valor(QStringLiteral("Importe"));
                // The journal is kept in euros: a due of a document in the other currency as its
                // share of the document's euros, as the bank is asked for it.
                if (!d.Importe.isNull())
                    if (const std::optional<Importe> e = euros_de_vencimiento(
                            AmbitoEmpresa(), p.tipo, d.Numero, d.Importe, rs->valor(QStringLiteral("Moneda")),
                            rs->valor(QStringLiteral("Factura")).toInt(),
                            con_rectificativa && rs->valor(QStringLiteral("Rectificativa")).toBool()))
                        d.Importe = e->a_doble();
                if (recibo) d.Clausulas = rs->valor(QStringLiteral("Clausulas"));
                a = asiento_cobro_pago(recibo, d, p.cuentas, asien,
                                       terceros.busca(recibo ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"),
                                                      d.Tercero));
            }
            for (const FilaDbf& f : a.diario) diario.anade(f);
            for (const FilaDbf& f : a.subcuentas) subcuentas.anade(f);
            if (a.pitido && pitido) pitido();
            if (factura || v.recibos_pendientes) marcas.push_back({d.Numero, d.Fecha});
            if (recibo) exportados.push_back(d.Numero);
            ++traspasados;
        }
        rs.reset();
        diario.cierra();
        subcuentas.cierra();
    }

    // A receipt changed outside the program is neither posted nor marked: the run is refused,
    // naming it, before anything is delivered.
    if (recibo) exige_recibos_sin_alterar(bd, exportados);

    // Delivery: the copies wait under temporary names while the marks are written.
    Entrega entrega_diario(ruta_diario, QDir(carpeta).filePath(QStringLiteral("XDIARIO.DBF")));
    Entrega entrega_subcuentas(ruta_subcuentas, QDir(carpeta).filePath(QStringLiteral("XSUBCTA.DBF")));
    QHash<qint32, QDate> fechas;
    std::vector<qint32> numeros;
    for (const Marca& m : marcas) {
        fechas.insert(m.numero, m.fecha);
        numeros.push_back(m.numero);
    }
    if (factura) {
        // The invoices' link mark is the document service's to write (and reseal).
        ServicioDocumentos::marca_documentos(bd, ServicioDocumentos::clase(p.tipo), numeros, [&](qint32 n) {
            paso();
            return MarcasDocumento{{QStringLiteral("Facturado"), true},
                                   {QStringLiteral("Documento"), v.marca_documento + formatea(fechas.value(n))}};
        });
    } else {
        // The dues' link mark is the dues writer's (client receipts keep the seal of those whose
        // seal held).
        marca_vencimientos(bd, recibo ? kRecibos : kPagos, numeros, QStringLiteral("contabilidado"), true,
                           [&] { paso(); });
    }
    entrega_diario.coloca();
    entrega_subcuentas.coloca();
    t.confirma();
    entrega_diario.confirma();
    entrega_subcuentas.confirma();
    return traspasados;
}

}  // namespace tarnex
