#include "documents/emision/RegistrosEmitidos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "core/platform/NumerosEmisor.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace tarnex {

namespace {

QString cabecera(const QString& tipo) {
    return QStringLiteral("Cabecera ") + tipo;
}

// Only the program's own document kinds reach SQL.
void comprueba_tipo(const QString& tipo) {
    if (!es_tipo_documento(tipo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
}

}  // namespace

bool TieneSerieEmitida(qint32 numero, const QString& tipo) {
    try {
        comprueba_tipo(tipo);
        const QVariant s = base_datos_empresa().valor_consulta(
            QStringLiteral("SELECT [SerieE] FROM %1 WHERE [Numero] = ?").arg(cita_identificador(cabecera(tipo))),
            {numero});
        return !s.isNull() && !s.toString().isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

QStringList tipos_numeracion_emitida() {
    return nombres_documentos([](const ClaseDocumento& c) { return c.serie_emitida; });
}

namespace {

// Rectifying invoices are issued in the series of sales invoices.
QString tipo_series(const QString& tipo) {
    const ClaseDocumento* c = clase_documento(tipo);
    return c && !c->serie_de.isEmpty() ? c->serie_de : tipo;
}

// Two saves never get the same number of one kind: the index refuses the second.
void asegura_indice_emitido(BaseDatos& bd, const QString& tipo, const DefTabla& def) {
    for (const DefIndice& i : def.Indices)
        if (i.Unico && i.Campos == QStringList{QStringLiteral("SerieE"), QStringLiteral("NumeroE")}) return;
    try {
        // Headers not issued hold no series and stay out of it.
        DefIndice i(QStringLiteral("SerieNumeroEmitido"), {QStringLiteral("SerieE"), QStringLiteral("NumeroE")},
                    false, true);
        i.IgnorarNulos = true;
        bd.crea_indice(cabecera(tipo), i);
    } catch (const ErrorTarnex&) {
        // Numbers repeated already by an older program: numbering still goes on from the highest.
    }
}

QDate fecha_de(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

QString texto_fecha_anterior_serie(const QDate& fecha, const QString& serie, const QDate& ultima) {
    return QStringLiteral("No se puede emitir el documento con fecha %1: la serie %2 tiene emitido un documento "
                          "con fecha %3.\nLa fecha del documento debe ser el %3 o posterior.")
        .arg(dia(fecha), serie, dia(ultima));
}

QString texto_sin_lineas(const QString& singular) {
    return QStringLiteral("La %1 no tiene ninguna línea: no se puede emitir.").arg(singular);
}

QString texto_fecha_posterior_hoy(const QDate& fecha) {
    return QStringLiteral("La fecha del documento (%1) es posterior a hoy (%2). Una vez emitido, ningún documento "
                          "de la serie podrá emitirse con fecha anterior al %1.\n¿Desea emitirlo con esa fecha?")
        .arg(dia(fecha), dia(hoy()));
}

QString SerieRectificativas(BaseDatos& bd) {
    if (bd.definicion_tabla(QStringLiteral("SeriesFacturacion")).posicion_campo(QStringLiteral("Rectificativas")) < 0)
        return {};
    return bd
        .valor_consulta(QStringLiteral("SELECT [SerieE] FROM [SeriesFacturacion] WHERE [Documento] = ? AND "
                                       "COALESCE([Rectificativas], 0) <> 0 ORDER BY [SerieE] LIMIT 1"),
                        {tipo_series(documentos::RectificativasVenta)})
        .toString();
}

namespace {

// A stored number as a whole number: a value past the largest reads as the largest, never wraps.
qint64 numero_guardado(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        return d >= 9.2e18 ? std::numeric_limits<qint64>::max() : d <= 0 ? 0 : static_cast<qint64>(d);
    }
    return std::max<qint64>(0, v.toLongLong());
}

// The highest issued number of series `s` that `tabla` of `bd` holds, whatever its date.
qint64 mayor_de(BaseDatos& bd, const QString& tabla, const QString& s) {
    if (!bd.existe_tabla(tabla)) return 0;
    const DefTabla d = bd.definicion_tabla(tabla);
    if (d.posicion_campo(QStringLiteral("SerieE")) < 0 || d.posicion_campo(QStringLiteral("NumeroE")) < 0) return 0;
    return numero_guardado(bd.valor_consulta(
        QStringLiteral("SELECT MAX([NumeroE]) FROM %1 WHERE [SerieE] = ?").arg(cita_identificador(tabla)), {s}));
}

}  // namespace

qint64 UltimoNumeroSerie(const QString& serie) { return mayor_numero_serie(serie); }

qint64 SiguienteNumeroSerie(BaseDatos& bd, const QString& serie, const QDate& fecha, QString* rechazo) {
    const QString propia = QFileInfo(bd.Name()).fileName();
    std::optional<NumeroHallado> mayor;
    const auto toma = [&](qint64 n, const QString& empresa) {
        if (n > 0) toma_mayor(mayor, NumeroHallado{n, QString(), empresa});
    };
    // What this file issued, in any year: within one file a series never goes back.
    for (const QString& otro : tipos_numeracion_emitida()) toma(mayor_de(bd, cabecera(otro), serie), propia);
    // Numbers an agency holds for invoices this file no longer has (it came back from an older
    // copy): the file's cache of them, in any year too.
    toma(mayor_de(bd, QStringLiteral("Numeros Declarados"), serie), propia);
    // What the issuer took of the year, whichever of its files took it (the new year's company and
    // the one it was made from), and what an agency holds: the folder's ledger, by issuer, series
    // and year. A series that starts again every year gives its numbers again only in another year.
    const int anio = fecha.year();
    const QString nif = nif_emisor(bd);
    if (!nif.isEmpty()) {
        if (const QString retenida = numeracion_retenida(bd, nif, serie, anio); !retenida.isEmpty()) {
            if (rechazo) *rechazo = retenida;
            return 0;
        }
        toma_mayor(mayor, mayor_numero_tomado(bd, nif, serie, anio));
    }
    const qint64 ultimo = UltimoNumeroSerie(serie);
    if (mayor && mayor->numero >= ultimo) {
        const QString donde = QFileInfo(mayor->empresa).fileName();
        if (rechazo)
            *rechazo = QStringLiteral("La serie %1 no admite más números: ya se dio el %2%3, y el mayor que cabe en la serie "
                                      "es el %4.\nEmita el documento en otra serie.")
                           .arg(serie, QString::number(mayor->numero),
                                donde.isEmpty() ? QString() : QStringLiteral(" (en la empresa %1)").arg(donde),
                                QString::number(ultimo));
        return 0;
    }
    return mayor ? mayor->numero + 1 : 1;
}

bool AsignarNumeroEmitido(qint32 numero, const QString& tipo, const QString& serie, QString* rechazo_fecha) {
    try {
        if (!tipos_numeracion_emitida().contains(tipo))
            throw ErrorTarnex(errores::ArgumentoNoValido,
                              QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
        BaseDatos& bd = base_datos_empresa();
        const QString tabla = cita_identificador(cabecera(tipo));
        const DefTabla def = bd.definicion_tabla(cabecera(tipo));
        const bool con_emitida = def.posicion_campo(QStringLiteral("Emitida")) >= 0;
        asegura_indice_emitido(bd, tipo, def);
        QString rechazo;
        {
            // The highest number is read inside the write transaction, which one writer holds at a
            // time: two programs issuing at once never read the same highest number.
            Transaccion tr(bd);
            {
                auto rs = bd.OpenRecordset(QStringLiteral("SELECT [SerieE] FROM %1 WHERE [Numero] = ?").arg(tabla),
                                           TipoRecordset::Dinamico, {numero});
                if (rs->Eof() || !rs->valor(0).toString().isEmpty()) return false;
            }
            // A number of the series stands only on a document with something on it: an empty
            // one could be voided only by a rectifying invoice.
            const ClaseDocumento* clase = clase_documento(tipo);
            if (clase && !clase->indice_lineas.isEmpty() && bd.existe_tabla(clase->tabla_lineas()) &&
                bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ? LIMIT 1")
                                      .arg(cita_identificador(clase->tabla_lineas())),
                                  {numero})
                    .isNull()) {
                rechazo = texto_sin_lineas(clase->palabras.singular);
            }
            if (rechazo.isEmpty()) {
                const QDate fecha = fecha_de(bd.valor_consulta(
                    QStringLiteral("SELECT [Fecha] FROM %1 WHERE [Numero] = ?").arg(tabla), {numero}));
                QString s = serie;
                // A rectifying invoice stands in a series of its own, not among the ordinary invoices.
                if (s.isEmpty() && clase && clase->rectificativa && clase->es_venta()) s = SerieRectificativas(bd);
                if (s.isEmpty())
                    s = bd.valor_consulta(QStringLiteral("SELECT [SerieE] FROM [SeriesFacturacion] WHERE [Documento] = ? "
                                                         "AND [Predeterminada] <> 0 ORDER BY [SerieE] LIMIT 1"),
                                          {tipo_series(tipo)})
                            .toString();
                if (s.isEmpty()) return false;
                // A series is numbered across every kind that draws on it, and in date order: a number
                // never goes to a date before one issued already (correlative numbering).
                QDate ultima;
                for (const QString& otro : tipos_numeracion_emitida()) {
                    const QString t = cabecera(otro);
                    if (!bd.existe_tabla(t)) continue;
                    const DefTabla d = otro == tipo ? def : bd.definicion_tabla(t);
                    if (d.posicion_campo(QStringLiteral("SerieE")) < 0 || d.posicion_campo(QStringLiteral("Fecha")) < 0)
                        continue;
                    const QDate f = fecha_de(bd.valor_consulta(
                        QStringLiteral("SELECT MAX(substr([Fecha], 1, 10)) FROM %1 WHERE [SerieE] = ?").arg(cita_identificador(t)),
                        {s}));
                    if (f.isValid() && (!ultima.isValid() || f > ultima)) ultima = f;
                }
                qint64 siguiente = 0;
                if (ultima.isValid() && fecha.isValid() && fecha < ultima) {
                    rechazo = texto_fecha_anterior_serie(fecha, s, ultima);
                } else if (siguiente = SiguienteNumeroSerie(bd, s, fecha.isValid() ? fecha : hoy(), &rechazo);
                           siguiente <= 0) {
                    // The series has no number left: told, nothing written.
                } else if (const QString nif = nif_emisor(bd);
                           !nif.isEmpty() &&
                           !toma_numero(bd, nif, s, siguiente, fecha.isValid() ? fecha : hoy(), origen_numero::Emitida, {}, {},
                                        &rechazo)) {
                    // Refused by the writer of the numbers taken: told, nothing written.
                } else {
                    EscrituraSellada(tipo, numero, [&] {
                        if (con_emitida)
                            bd.Execute(QStringLiteral("UPDATE %1 SET [SerieE] = ?, [NumeroE] = ?, [Emitida] = ? WHERE [Numero] = ?")
                                           .arg(tabla),
                                       {s, siguiente, true, numero});
                        else
                            bd.Execute(QStringLiteral("UPDATE %1 SET [SerieE] = ?, [NumeroE] = ? WHERE [Numero] = ?").arg(tabla),
                                       {s, siguiente, numero});
                    });
                    tr.confirma();
                }
            }
        }
        // Told once the file is free again.
        if (!rechazo.isEmpty()) {
            if (rechazo_fecha) *rechazo_fecha = rechazo;
            else MsgBox(rechazo, Botones::Aceptar, Icono::Exclamacion);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Nothing was written: the caller must not take the document as issued.
        muestra_error(e);
        return false;
    }
}

QString NumeroFacturaEmitida(qint32 numero, const QString& tipo, bool respaldo) {
    const QString propio = respaldo ? QString::number(numero) : QString();
    try {
        comprueba_tipo(tipo);
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [SerieE], [NumeroE] FROM %1 WHERE [Numero] = ?")
                .arg(cita_identificador(cabecera(tipo))),
            TipoRecordset::Dinamico, {numero});
        if (rs->Eof() || rs->valor(0).toString().isEmpty() || rs->valor(1).isNull()) return propio;
        return rs->valor(0).toString() + QStringLiteral(" - ") + rs->valor(1).toString();
    } catch (const std::exception&) {
        return propio;
    }
}

namespace {

// Which of a document's columns its history copy keeps, and where they go: the history's own
// columns `fijas` first, then each column of the document the history table has, but those of
// `fuera` (the table's fields looked up as `posiciones_campos` keeps them).
struct ColumnasHistorico {
    QStringList columnas;
    std::vector<std::size_t> copiadas;  // the document's column of each copied one
};

ColumnasHistorico columnas_historico(BaseDatos& bd, const QString& destino,
                                     const QStringList& origen, const QStringList& fijas,
                                     const QStringList& fuera) {
    const std::vector<int>& donde =
        posiciones_campos(bd, destino, origen.join(QChar(0x1F)), [&] { return origen; });
    ColumnasHistorico h;
    h.columnas = fijas;
    for (qsizetype i = 0; i < origen.size(); ++i) {
        const QString& n = origen[i];
        if (fuera.contains(n, Qt::CaseInsensitive) || donde[static_cast<std::size_t>(i)] < 0)
            continue;
        h.columnas << n;
        h.copiadas.push_back(static_cast<std::size_t>(i));
    }
    return h;
}

}  // namespace

void GuardarHistoricoDocumento(qint32 numero, const QString& tipo, const QString& accion) {
    comprueba_tipo(tipo);
    BaseDatos& bd = base_datos_empresa();
    const FilasLeidas cab = lee_filas(
        bd, QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ?").arg(cita_identificador(cabecera(tipo))), {numero});
    if (cab.filas.empty()) return;
    const AmbitoEmpresa ambito;
    const double total =
        importe_nombrado(calcula_totales_documento(numero, tipo, false, ambito), QStringLiteral("Total"), false)
            .value_or(Importe())
            .a_doble();
    const QString hc = QStringLiteral("Historico_Cabecera"), hl = QStringLiteral("Historico_Lineas");
    Transaccion tr(bd);
    // The header's own columns that the history keeps, after the history's own ones.
    static const QStringList propios = {QStringLiteral("ID"), QStringLiteral("TipoDocumento"),
                                        QStringLiteral("Usuario"), QStringLiteral("Accion"),
                                        QStringLiteral("fechaMod"), QStringLiteral("Total")};
    static const QStringList fijas_cabecera = propios.mid(1);
    const ColumnasHistorico c = columnas_historico(bd, hc, cab.columnas, fijas_cabecera, propios);
    QVariantList valores{tipo, estado().UsuarioActual, accion, ahora(), total};
    valores.reserve(c.columnas.size());
    for (std::size_t i : c.copiadas) valores << cab.filas.front()[i];
    InsercionFilas(bd, hc, c.columnas).inserta(valores);
    const qint64 id = bd.valor_consulta(QStringLiteral("SELECT MAX([ID]) FROM [Historico_Cabecera]")).toLongLong();
    const FilasLeidas lin = lee_filas(bd,
                                      QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ? ORDER BY [Linea]")
                                          .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
                                      {numero});
    static const QStringList fijas_lineas{QStringLiteral("IdCabecera")};
    static const QStringList fuera_lineas{QStringLiteral("ID"), QStringLiteral("IdCabecera")};
    const ColumnasHistorico cl =
        columnas_historico(bd, hl, lin.columnas, fijas_lineas, fuera_lineas);
    InsercionFilas lineas(bd, hl, cl.columnas);
    QVariantList v;
    for (const std::vector<QVariant>& f : lin.filas) {
        v.clear();
        v.reserve(cl.columnas.size());
        v << id;
        for (std::size_t i : cl.copiadas) v << f[i];
        lineas.inserta(v);
    }
    tr.confirma();
}

namespace {

bool es_tipo_sellado(const QString& tipo) {
    const ClaseDocumento* c = clase_documento(tipo);
    return (c && c->sellado) || tipo == QLatin1String("Recibos de Clientes");
}

}  // namespace

namespace {

// SelloHashDocumento, with the lines' seals handed out (`lineas_leidas`) or, when a header write
// left the lines as they were, taken from an earlier reading instead of reading the lines again
// (`lineas_dadas`).
QString sello_documento(BaseDatos& bd, const QString& tipo, qint32 numero, bool escribir,
                        QString* lineas_leidas, const QString* lineas_dadas) {
    const bool recibo = tipo == QLatin1String("Recibos de Clientes");
    const QString tabla = recibo ? tipo : cabecera(tipo);
    const QString clave = recibo ? campo_clave_tabla(tipo) : QStringLiteral("Numero");
    const QString tabla_lineas = QStringLiteral("Lineas ") + tipo;
    // Lines first: the header's seal ends with theirs.
    QString sellos_lineas;
    QString resultado = QStringLiteral("Emitida");
    // Seals to write, by row identity, once the reading is over: a row whose seal holds already
    // is left alone (a header write keeps its lines).
    std::vector<std::pair<qint64, QString>> lineas_por_sellar;
    std::optional<std::pair<qint64, QString>> cabecera_por_sellar;
    auto revisa = [&](const LecturaSellos& l, const QString& sello) -> std::optional<std::pair<qint64, QString>> {
        if (escribir) {
            if (!l.con_hash()) throw ErrorTarnex(3265, QStringLiteral("No se encontró el elemento hash en esta colección"));
            if (l.guardado() == sello) return std::nullopt;
            return std::make_pair(l.rowid(), sello);
        }
        if (resultado != QLatin1String("Emitida")) return std::nullopt;
        const QString guardado = l.guardado();
        if (guardado.isEmpty())
            resultado = QStringLiteral("NO Controlado");
        else if (guardado != sello)
            resultado = QStringLiteral("Modificada");
        return std::nullopt;
    };
    // A check writes nothing and takes no write lock.
    std::optional<Transaccion> tr;
    if (escribir) tr.emplace(bd);
    if (lineas_dadas) {
        sellos_lineas = *lineas_dadas;
    } else if (!recibo) {
        LecturaSellos lin(bd, tabla_lineas, QStringLiteral("WHERE [Numero] = ? ORDER BY [Linea]"), {numero});
        while (lin.siguiente()) {
            const QString s = lin.sello();
            sellos_lineas += s;
            if (auto p = revisa(lin, s)) lineas_por_sellar.push_back(std::move(*p));
        }
    }
    bool hay_cabecera = false;
    {
        LecturaSellos cab(bd, tabla, QStringLiteral("WHERE %1 = ?").arg(cita_identificador(clave)), {numero});
        if (cab.siguiente()) {
            hay_cabecera = true;
            cabecera_por_sellar = revisa(cab, cab.sello(sellos_lineas));
        }
    }
    if (!hay_cabecera && !escribir)
        // Lines left without their header were tampered with; nothing stored is no document.
        resultado = sellos_lineas.isEmpty() ? QString() : QStringLiteral("Modificada");
    if (escribir) {
        // The seal is written by the row's identity, without reading the row back.
        const QString sql_lineas =
            QStringLiteral("UPDATE %1 SET [hash] = ? WHERE rowid = ?").arg(cita_identificador(tabla_lineas));
        for (const auto& [rowid, sello] : lineas_por_sellar) bd.Execute(sql_lineas, {sello, rowid});
        if (cabecera_por_sellar)
            bd.Execute(QStringLiteral("UPDATE %1 SET [hash] = ? WHERE rowid = ?").arg(cita_identificador(tabla)),
                       {cabecera_por_sellar->second, cabecera_por_sellar->first});
    }
    if (tr) tr->confirma();
    if (lineas_leidas) *lineas_leidas = sellos_lineas;
    return resultado;
}

}  // namespace

QString SelloHashDocumento(const QString& tipo, qint32 numero, bool escribir) {
    return SelloHashDocumento(base_datos_empresa(), tipo, numero, escribir);
}

QString SelloHashDocumento(BaseDatos& bd, const QString& tipo, qint32 numero, bool escribir) {
    if (!es_tipo_sellado(tipo)) return {};
    return sello_documento(bd, tipo, numero, escribir, nullptr, nullptr);
}

QString EscrituraSelladaCabecera(const QString& tipo, qint32 numero, const std::function<void()>& escritura) {
    if (!es_tipo_sellado(tipo) || tipo == QLatin1String("Recibos de Clientes"))
        return EscrituraSellada(tipo, numero, escritura);
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    QString lineas;
    const QString antes =
        sello_documento(base_datos_empresa(), tipo, numero, false, &lineas, nullptr);
    escritura();
    // Every line's seal held and none was written: the header alone is sealed again.
    if (antes == QLatin1String("Emitida"))
        sello_documento(base_datos_empresa(), tipo, numero, true, nullptr, &lineas);
    tr.confirma();
    return antes;
}

QString EscrituraSellada(const QString& tipo, qint32 numero, const std::function<void()>& escritura) {
    if (!es_tipo_sellado(tipo)) {
        escritura();
        return {};
    }
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    const QString antes = SelloHashDocumento(tipo, numero, false);
    escritura();
    // A receipt that did not exist is the program's own from its first write; one found unsealed
    // or changed keeps showing it.
    const bool nuevo_recibo = antes.isEmpty() && tipo == QLatin1String("Recibos de Clientes");
    if (antes == QLatin1String("Emitida") || nuevo_recibo) SelloHashDocumento(tipo, numero, true);
    tr.confirma();
    return antes;
}

void EscrituraSelladaRecibos(const QString& tabla, const QString& condicion, const QVariantList& valores,
                             const std::function<void()>& escritura) {
    if (tabla != QLatin1String("Recibos de Clientes")) {
        escritura();
        return;
    }
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    std::vector<qint32> sellados;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                       .arg(cita_identificador(campo_clave_tabla(tabla)), cita_identificador(tabla),
                                            condicion),
                                   TipoRecordset::Dinamico, valores);
        std::vector<qint32> numeros;
        for (; !rs->Eof(); rs->MoveNext()) numeros.push_back(rs->valor(0).toInt());
        rs.reset();
        for (qint32 n : numeros)
            if (SelloHashDocumento(tabla, n, false) == QLatin1String("Emitida")) sellados.push_back(n);
    }
    escritura();
    for (qint32 n : sellados) SelloHashDocumento(tabla, n, true);
    tr.confirma();
}

void SellaReciboNuevo(const QString& tabla, qint32 numero) {
    if (tabla == QLatin1String("Recibos de Clientes")) SelloHashDocumento(tabla, numero, true);
}

void EscriturasSelladasCabecera(const QString& tipo, const std::vector<qint32>& numeros,
                                const std::function<void(qint32)>& escritura) {
    if (!es_tipo_sellado(tipo)) {
        for (qint32 n : numeros) escritura(n);
        return;
    }
    const bool recibo = tipo == QLatin1String("Recibos de Clientes");
    BaseDatos& bd = base_datos_empresa();
    const QString tabla = recibo ? tipo : cabecera(tipo);
    const QString clave = cita_identificador(recibo ? campo_clave_tabla(tipo) : QStringLiteral("Numero"));
    const QString sql_cabeceras = QStringLiteral("SELECT * FROM %1 WHERE %2 >= ? AND %2 <= ?").arg(cita_identificador(tabla), clave);
    const QString sql_lineas = QStringLiteral("SELECT * FROM %1 WHERE [Numero] >= ? AND [Numero] <= ? ORDER BY [Numero], [Linea]")
                                   .arg(cita_identificador(QStringLiteral("Lineas ") + tipo));
    Transaccion tr(bd);
    // A block of documents at a time, its rows read over its range of numbers: each read serves
    // many of them, and no block is large.
    constexpr std::size_t Bloque = 500;
    for (std::size_t i = 0; i < numeros.size(); i += Bloque) {
        const std::vector<qint32> en_orden(numeros.begin() + static_cast<std::ptrdiff_t>(i),
                                           numeros.begin() + static_cast<std::ptrdiff_t>(std::min(numeros.size(), i + Bloque)));
        std::vector<qint32> bloque = en_orden;
        std::sort(bloque.begin(), bloque.end());
        const QVariantList rango{bloque.front(), bloque.back()};
        auto en_bloque = [&](const QVariant& v) { return std::binary_search(bloque.begin(), bloque.end(), v.toInt()); };
        // The check of each document, as SelloHashDocumento makes it: every stored seal holds.
        std::map<qint32, QString> lineas;
        std::map<qint32, bool> sellado;
        for (qint32 n : bloque) sellado[n] = true;
        if (!recibo) {
            auto lin = bd.OpenRecordset(sql_lineas, TipoRecordset::Dinamico, rango);
            const int pn = lin->posicion_campo(QStringLiteral("Numero"));
            const int ph = lin->posicion_campo(QStringLiteral("hash"));
            for (; !lin->Eof(); lin->MoveNext()) {
                const QVariant n = lin->valor(pn);
                if (!en_bloque(n)) continue;
                const QString sello = sello_fila(*lin);
                lineas[n.toInt()] += sello;
                if (ph < 0 || lin->valor(ph).toString() != sello) sellado[n.toInt()] = false;
            }
        }
        {
            std::set<qint32> vistas;
            auto cab = bd.OpenRecordset(sql_cabeceras, TipoRecordset::Dinamico, rango);
            const int pn = cab->posicion_campo(recibo ? campo_clave_tabla(tipo) : QStringLiteral("Numero"));
            const int ph = cab->posicion_campo(QStringLiteral("hash"));
            for (; !cab->Eof(); cab->MoveNext()) {
                const QVariant n = cab->valor(pn);
                if (!en_bloque(n)) continue;
                vistas.insert(n.toInt());
                if (ph < 0 || cab->valor(ph).toString() != sello_fila(*cab, lineas[n.toInt()])) sellado[n.toInt()] = false;
            }
            for (auto& [n, ok] : sellado)
                if (!vistas.count(n)) ok = false;
        }
        for (qint32 n : en_orden) escritura(n);
        // Those whose seal held are sealed again; their lines, untouched, keep theirs.
        auto cab = bd.OpenRecordset(sql_cabeceras, TipoRecordset::Dinamico, rango);
        const int pn = cab->posicion_campo(recibo ? campo_clave_tabla(tipo) : QStringLiteral("Numero"));
        const int ph = cab->posicion_campo(QStringLiteral("hash"));
        for (; !cab->Eof(); cab->MoveNext()) {
            const QVariant n = cab->valor(pn);
            if (!en_bloque(n) || !sellado[n.toInt()]) continue;
            const QString sello = sello_fila(*cab, lineas[n.toInt()]);
            if (cab->valor(ph).toString() != sello)
                bd.Execute(QStringLiteral("UPDATE %1 SET [hash] = ? WHERE rowid = ?").arg(cita_identificador(tabla)),
                           {sello, cab->Bookmark()});
        }
    }
    tr.confirma();
}

}  // namespace tarnex
