#include "fiscal/verifactu/ListaRegistrosVerifactu.h"

#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "fiscal/verifactu/ComprobacionRegistroVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"

#include <QHash>

#include <limits>

namespace tarnex {

using namespace verifactu;

namespace {

const QString Tabla = QStringLiteral("[Registros VeriFactu]");

QStringList cabeceras() {
    return {QStringLiteral("Orden"),     QStringLiteral("Documento"), QStringLiteral("Factura"),
            QStringLiteral("Fecha"),     QStringLiteral("Tipo"),      QStringLiteral("Operación"),
            QStringLiteral("Estado"),    QStringLiteral("Código"),    QStringLiteral("Descripción"),
            QStringLiteral("CSV"),       QStringLiteral("Enviado"),   QStringLiteral("Intentos"),
            QStringLiteral("Próximo intento"), QStringLiteral("Último intento")};
}

// A row's columns, its state read once, its times as the list writes them; whether a later record of its document (in its chain)
// mends it is asked of refused records only, through the documents' index (the unary «+» keeps
// SQLite off the chain's index, which would walk every later record of the chain).
const QString SeleccionFila = QStringLiteral(
    "r.ID, r.Orden, r.Cadena, r.TipoDocumento, r.Numero, r.NumSerieFactura, r.FechaExpedicionFactura, r.TipoFactura, "
    "r.Operacion, r.Subsanacion, r.RechazoPrevio, r.Estado, r.Codigo, substr(r.Descripcion, 1, 200), r.CSV, "
    "strftime('%d-%m-%Y %H:%M:%S', r.FechaEnvio), r.Intentos, strftime('%d-%m-%Y %H:%M:%S', r.ProximoIntento), "
    "r.EstadoRegistroDuplicado, "
    "CASE WHEN r.Estado = 'Incorrecto' THEN EXISTS (SELECT 1 FROM [Registros VeriFactu] s WHERE "
    "s.TipoDocumento = r.TipoDocumento AND s.Numero = r.Numero AND +s.Cadena = r.Cadena AND +s.Orden > r.Orden) "
    "ELSE 0 END");

// The state as the user reads it.
QString estado_visible(const QString& e, const QString& duplicado) {
    if (e == Enviando) return QStringLiteral("Puede haberse enviado");
    if (e == AceptadoConErrores) return QStringLiteral("Aceptado con errores");
    if (e == Invalido) return QStringLiteral("No válido: no se envía");
    if (e == Duplicado)
        return duplicado.isEmpty() ? QStringLiteral("Ya en la AEAT") : QStringLiteral("Ya en la AEAT (%1)").arg(duplicado);
    return e;
}

// States the AEAT gave in answer to the record's last attempt: that attempt reached it.
bool contestado(const QString& e) {
    return e == Correcto || e == AceptadoConErrores || e == Incorrecto || e == Duplicado;
}

// What the Incidencia mark says of a record: it is set when a record delayed past the AEAT's
// margin is taken for a request, so it went so, unless that request never left.
QString incidencia(const QString& e, bool marcado) {
    if (!marcado) return {};
    if (e == Pendiente) return QStringLiteral(" · retrasado por una incidencia: irá a la AEAT marcado con incidencia");
    return QStringLiteral(" · enviado con incidencia (retrasado)");
}

QString de_documento(const QString& tipo, qint32 numero, QVariantList& v, const QString& alias = QStringLiteral("r.")) {
    if (tipo.isEmpty() || numero == 0) return {};
    v << tipo << numero;
    return QStringLiteral(" AND %1TipoDocumento = ? AND %1Numero = ?").arg(alias);
}

}  // namespace

ModeloRegistrosVerifactu::ModeloRegistrosVerifactu(QObject* padre) : ModeloTabla(padre) {}

void ModeloRegistrosVerifactu::carga(std::shared_ptr<BaseDatos> bd, const QString& tipo, qint32 numero) {
    beginResetModel();
    bd_ = std::move(bd);
    tipo_ = tipo;
    numero_ = numero;
    filas_.clear();
    completa_ = true;
    try {
        filas_ = lee(Pagina, nullptr, completa_);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void ModeloRegistrosVerifactu::vacia() {
    beginResetModel();
    bd_.reset();
    filas_.clear();
    completa_ = true;
    endResetModel();
}

void ModeloRegistrosVerifactu::recarga() {
    if (!bd_) return;
    bool fin = true;
    // Read far down the list, the rows are not all read again: only the first page (where new
    // records come) and the rows further down whose state may still change (waiting or sent
    // without an answer), by their keys.
    const bool larga = static_cast<int>(filas_.size()) > 2 * Pagina;
    std::vector<Fila> nuevas = lee(larga ? Pagina : std::max<int>(Pagina, static_cast<int>(filas_.size())), nullptr, fin);
    const std::size_t n = larga ? nuevas.size() : filas_.size();
    const bool mismas = nuevas.size() == n && n <= filas_.size() &&
                        std::equal(nuevas.begin(), nuevas.end(), filas_.begin(),
                                   [](const Fila& a, const Fila& b) { return a.id == b.id; });
    if (!mismas) {
        beginResetModel();
        filas_ = std::move(nuevas);
        completa_ = fin;
        endResetModel();
        return;
    }
    if (!larga) completa_ = fin;
    const int leidas_arriba = static_cast<int>(nuevas.size());
    for (std::size_t i = 0; i < nuevas.size(); ++i) filas_[i] = std::move(nuevas[i]);
    // Only the rows read again are told changed: a view works out where every told cell lies,
    // which over a list read to its end (100,000 rows) took longer than the reading.
    const auto cambiadas = [this](int desde, int hasta) {
        if (hasta >= desde) emit dataChanged(index(desde, 0), index(hasta, Columnas - 1));
    };
    cambiadas(0, leidas_arriba - 1);
    if (larga) {
        std::vector<qint64> vivas;
        for (std::size_t i = static_cast<std::size_t>(Pagina); i < filas_.size(); ++i)
            if (filas_[i].estado == Pendiente || filas_[i].estado == Enviando) vivas.push_back(filas_[i].id);
        QHash<qint64, Fila> leidas;
        for (std::size_t desde = 0; desde < vivas.size(); desde += 500) {
            QStringList marcas;
            QVariantList v;
            for (std::size_t k = desde; k < std::min(vivas.size(), desde + 500); ++k) {
                marcas << QStringLiteral("?");
                v << vivas[k];
            }
            bd_->recorre_consulta(QStringLiteral("SELECT %1 FROM %2 r WHERE r.ID IN (%3)")
                                      .arg(SeleccionFila, Tabla, marcas.join(QLatin1Char(','))),
                                  v, [&](std::vector<QVariant>& fila) {
                                      Fila f = fila_leida(fila);
                                      leidas.insert(f.id, std::move(f));
                                  });
        }
        int tramo = -1;
        for (std::size_t i = static_cast<std::size_t>(Pagina); i < filas_.size(); ++i) {
            const int fila = static_cast<int>(i);
            if (auto it = leidas.find(filas_[i].id); it != leidas.end()) {
                filas_[i] = std::move(*it);
                if (tramo < 0) tramo = fila;
            } else if (tramo >= 0) {
                cambiadas(tramo, fila - 1);
                tramo = -1;
            }
        }
        if (tramo >= 0) cambiadas(tramo, static_cast<int>(filas_.size()) - 1);
    }
}

qint64 ModeloRegistrosVerifactu::id(int fila) const {
    return fila >= 0 && fila < static_cast<int>(filas_.size()) ? filas_[static_cast<std::size_t>(fila)].id : 0;
}

int ModeloRegistrosVerifactu::fila_de(qint64 id) const {
    for (std::size_t i = 0; i < filas_.size(); ++i)
        if (filas_[i].id == id) return static_cast<int>(i);
    return -1;
}

int ModeloRegistrosVerifactu::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloRegistrosVerifactu::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Columnas; }

QVariant ModeloRegistrosVerifactu::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || i.row() >= static_cast<int>(filas_.size()) || i.column() >= Columnas) return {};
    if (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole && rol != Qt::ToolTipRole) return {};
    const QString& t = filas_[static_cast<std::size_t>(i.row())].textos[i.column()];
    if (rol == Qt::ToolTipRole && i.column() != Descripcion) return {};
    return t;
}

QVariant ModeloRegistrosVerifactu::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole) || seccion < 0 ||
        seccion >= Columnas)
        return {};
    return cabeceras()[seccion];
}

bool ModeloRegistrosVerifactu::canFetchMore(const QModelIndex& padre) const { return !padre.isValid() && !completa_; }

void ModeloRegistrosVerifactu::fetchMore(const QModelIndex& padre) {
    if (padre.isValid() || completa_ || filas_.empty()) return;
    bool fin = true;
    std::vector<Fila> mas = lee(Pagina, &filas_.back(), fin);
    completa_ = fin;
    if (mas.empty()) return;
    const int desde = static_cast<int>(filas_.size());
    beginInsertRows({}, desde, desde + static_cast<int>(mas.size()) - 1);
    for (Fila& f : mas) filas_.push_back(std::move(f));
    endInsertRows();
}

ModeloRegistrosVerifactu::Fila ModeloRegistrosVerifactu::fila_leida(std::vector<QVariant>& v) {
    const QString e = v[11].toString();
    const bool corregido = e == Incorrecto && v[19].toBool();
    QString operacion = v[8].toString();
    if (v[9].toString() == QLatin1String("S")) operacion += QStringLiteral(" (subsanación)");
    if (!v[10].toString().isEmpty()) operacion += QStringLiteral(" (rechazo previo %1)").arg(v[10].toString());
    Fila f;
    f.id = v[0].toLongLong();
    f.orden = v[1].toLongLong();
    f.cadena = v[2].toString();
    f.estado = e;
    f.textos = {v[1].toString(),
                v[3].toString() + QLatin1Char(' ') + v[4].toString(),
                v[5].toString(),
                v[6].toString(),
                v[7].toString(),
                operacion,
                estado_visible(e, v[18].toString()) + (corregido ? QStringLiteral(" (corregido)") : QString()),
                v[12].toString(),
                v[13].toString(),
                v[14].toString(),
                contestado(e) ? v[15].toString() : QString(),
                v[16].toString(),
                e == Pendiente ? v[17].toString() : QString(),
                contestado(e) ? QString() : v[15].toString()};
    return f;
}

std::vector<ModeloRegistrosVerifactu::Fila> ModeloRegistrosVerifactu::lee(int cuantas, const Fila* tras, bool& fin) const {
    std::vector<Fila> r;
    fin = true;
    if (!bd_ || cuantas <= 0) return r;
    const auto toma = [&](std::vector<QVariant>& v) { r.push_back(fila_leida(v)); };
    if (!tipo_.isEmpty() && numero_ != 0) {
        // One document's records: a few, read whole.
        if (tras) return r;
        bd_->recorre_consulta(QStringLiteral("SELECT %1 FROM %2 r WHERE r.TipoDocumento = ? AND r.Numero = ? ORDER BY "
                                             "r.Cadena, r.Orden DESC")
                                  .arg(SeleccionFila, Tabla),
                              {tipo_, numero_}, toma);
        return r;
    }
    // Chain by chain in the chain index's order, each newest first from the last row read.
    QVariant cadena;
    qint64 desde = std::numeric_limits<qint64>::max();
    if (tras) {
        cadena = tras->cadena;
        desde = tras->orden;
    } else {
        cadena = bd_->valor_consulta(QStringLiteral("SELECT min(Cadena) FROM %1").arg(Tabla));
    }
    while (!cadena.isNull()) {
        const int faltan = cuantas - static_cast<int>(r.size());
        // One row beyond the page tells whether the list goes on.
        bd_->recorre_consulta(QStringLiteral("SELECT %1 FROM %2 r WHERE r.Cadena = ? AND r.Orden < ? ORDER BY r.Orden "
                                             "DESC LIMIT %3")
                                  .arg(SeleccionFila, Tabla)
                                  .arg(faltan + 1),
                              {cadena, desde}, toma);
        if (static_cast<int>(r.size()) > cuantas) {
            r.pop_back();
            fin = false;
            return r;
        }
        cadena = bd_->valor_consulta(QStringLiteral("SELECT min(Cadena) FROM %1 WHERE Cadena > ?").arg(Tabla), {cadena});
        desde = std::numeric_limits<qint64>::max();
        if (static_cast<int>(r.size()) == cuantas) {
            fin = cadena.isNull();
            return r;
        }
    }
    return r;
}

ResumenRegistrosVerifactu resumen_registros_verifactu(BaseDatos& bd, const QString& tipo, qint32 numero) {
    ResumenRegistrosVerifactu r;
    const auto cuenta = [&](const QString& estado) {
        QVariantList v{estado};
        const QString doc = de_documento(tipo, numero, v, {});
        return bd.valor_consulta(QStringLiteral("SELECT count(*) FROM %1 WHERE Estado = ?%2").arg(Tabla, doc), v).toInt();
    };
    r.pendientes = cuenta(Pendiente);
    r.dudosos = cuenta(Enviando);
    r.invalidos = cuenta(Invalido);
    QVariantList v{Incorrecto};
    const QString doc = de_documento(tipo, numero, v);
    r.rechazados = bd.valor_consulta(QStringLiteral("SELECT count(*) FROM %1 r WHERE r.Estado = ?%2 AND NOT EXISTS (SELECT 1 "
                                                    "FROM %1 s WHERE s.TipoDocumento = r.TipoDocumento AND s.Numero = "
                                                    "r.Numero AND +s.Cadena = r.Cadena AND +s.Orden > r.Orden)")
                                         .arg(Tabla, doc),
                                     v)
                       .toInt();
    if (bd.existe_tabla(QStringLiteral("Envio VeriFactu"))) {
        const QDateTime proximo =
            bd.valor_consulta(QStringLiteral("SELECT ProximoEnvio FROM [Envio VeriFactu] ORDER BY ID LIMIT 1")).toDateTime();
        if (proximo.isValid() && proximo > ahora()) r.espera_hasta = proximo;
    }
    return r;
}

QString texto_resumen_verifactu(const ResumenRegistrosVerifactu& r) {
    QStringList partes;
    if (r.pendientes) partes << QStringLiteral("pendientes de envío: %1").arg(r.pendientes);
    if (r.dudosos) partes << QStringLiteral("pueden haberse enviado (se preguntará a la AEAT): %1").arg(r.dudosos);
    if (r.rechazados) partes << QStringLiteral("rechazados sin corregir: %1").arg(r.rechazados);
    if (r.invalidos) partes << QStringLiteral("no válidos, que no se envían: %1").arg(r.invalidos);
    if (r.espera_hasta.isValid())
        partes << QStringLiteral("la AEAT pide esperar hasta las %1").arg(r.espera_hasta.toString(QStringLiteral("HH:mm:ss")));
    if (partes.isEmpty()) return QStringLiteral("Ningún registro pendiente de envío ni rechazado sin corregir");
    partes.front()[0] = partes.front()[0].toUpper();
    return partes.join(QStringLiteral(" · "));
}

QString detalle_registro_verifactu(BaseDatos& bd, qint64 id) {
    QString t;
    bd.recorre_consulta(QStringLiteral("SELECT NumSerieFactura, FechaExpedicionFactura, Huella, FechaHoraHusoGenRegistro, "
                                       "Estado, Incidencia, Descripcion FROM %1 WHERE ID = ?")
                            .arg(Tabla),
                        {id}, [&](std::vector<QVariant>& v) {
                            t = QStringLiteral("%1 %2 · huella %3 · generado %4%5\n%6")
                                    .arg(v[0].toString(), v[1].toString(), v[2].toString(), v[3].toString(),
                                         incidencia(v[4].toString(), v[5].toBool()), v[6].toString());
                        });
    return t;
}

}  // namespace tarnex
