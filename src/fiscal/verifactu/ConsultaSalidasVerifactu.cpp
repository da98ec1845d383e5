#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/LibroSalidas.h"
#include "core/platform/NumerosEmisor.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/CadenaVerifactu.h"
#include "fiscal/verifactu/ComprobacionRegistroVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/IdentidadSistema.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace tarnex {

using namespace verifactu;

namespace {

const QString Registros = QStringLiteral("Registros VeriFactu");
const QString TituloPase = QStringLiteral("VERI*FACTU");
const QString TextoPase = QStringLiteral("Preguntando a la AEAT (VERI*FACTU) qué facturas tiene declaradas de la empresa ...");
const QString Anulada = QStringLiteral("Anulada");
// The earliest date the AEAT takes an invoice of, and so the issue of a series with nothing issued.
const QDate PrimeraFechaAeat(2024, 10, 28);
// The widest series the file's numbering keeps ([SerieE]).
constexpr qsizetype AnchoSerie = 6;

// The last record of one of the file's chains.
struct Ultimo {
    QString cadena, nif, num_serie, fecha, huella, generado;
    qint64 orden = 0;
    QString instalacion() const { return cadena.section(QLatin1Char('|'), 1); }
};

// The chain's last record, or the one of fingerprint `huella` when the file holds it.
std::optional<Ultimo> ultimo_de(BaseDatos& bd, const QString& cadena, const QString& huella = {}) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, Huella, "
                                              "FechaHoraHusoGenRegistro, Orden FROM [Registros VeriFactu] WHERE Cadena = ? %1"
                                              "ORDER BY Orden DESC LIMIT 1")
                                   .arg(huella.isEmpty() ? QString() : QStringLiteral("AND Huella = ? ")),
                               TipoRecordset::Dinamico, huella.isEmpty() ? QVariantList{cadena} : QVariantList{cadena, huella});
    if (rs->Eof()) return huella.isEmpty() ? std::nullopt : ultimo_de(bd, cadena);
    Ultimo u;
    u.cadena = cadena;
    u.nif = cadena.section(QLatin1Char('|'), 0, 0);
    u.num_serie = rs->valor(1).toString().trimmed();
    u.fecha = rs->valor(2).toString().trimmed();
    u.huella = rs->valor(3).toString().trimmed().toUpper();
    u.generado = rs->valor(4).toString().trimmed();
    u.orden = rs->valor(5).toLongLong();
    if (u.nif.isEmpty() || u.huella.isEmpty()) return std::nullopt;
    return u;
}

std::vector<Ultimo> ultimos(BaseDatos& bd) {
    std::vector<Ultimo> r;
    if (!bd.existe_tabla(Registros)) return r;
    for (const QString& cadena : cadenas_de_registros(bd, QStringLiteral("[Registros VeriFactu]")))
        if (const auto u = ultimo_de(bd, cadena)) r.push_back(*u);
    return r;
}

// Whether the folder's ledger knows the record: this folder made it, or saw its file.
bool conocido(BaseDatos& bd, const Ultimo& u) {
    bool r = false;
    try {
        lee_libro(bd, [&](BaseDatos& b, const QString& p) {
            r = !b.valor_consulta(QStringLiteral("SELECT 1 FROM %1Registros WHERE Agencia = ? AND Emisor = ? AND Huella = ?").arg(p),
                                  {QString::fromLatin1(AgenciaVerifactu), u.nif, u.huella})
                     .isNull();
        });
    } catch (const std::exception&) {
        return false;   // a ledger that cannot be read vouches for nothing
    }
    return r;
}

QString encarnacion_de(BaseDatos& bd) { return identidad_fichero(bd).encarnacion; }

// The questions owed, by the file's incarnation and chain, in the folder's ledger: a restore of a
// file does not undo them; and the series whose last number the user gave while one is owed.
bool debida(BaseDatos& bd, const QString& cadena) {
    bool r = false;
    try {
        lee_libro(bd, [&](BaseDatos& b, const QString& p) {
            r = !b.valor_consulta(QStringLiteral("SELECT 1 FROM %1Debidas WHERE Encarnacion = ? AND Cadena = ?").arg(p),
                                  {encarnacion_de(bd), cadena})
                     .isNull();
        });
    } catch (const std::exception&) {
        return false;
    }
    return r;
}

void debe(BaseDatos& bd, const Ultimo& u) {
    try {
        Transaccion t(bd);
        Libro libro(bd, false);
        if (!libro.activo()) return;
        bd.Execute(QStringLiteral("INSERT OR IGNORE INTO libro.Debidas (Encarnacion, Cadena, Emisor, Huella, Instalacion, Identidad, "
                                  "Secuencia, Fichero, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {libro.fichero().encarnacion, u.cadena, u.nif, u.huella, u.instalacion(), libro.fichero().identidad,
                    libro.fichero().secuencia, libro.nombre(), ahora()});
        t.confirma();
    } catch (const std::exception&) {
        // Unwritable: the question is asked now all the same, and at the next opening again.
    }
}

void salda(BaseDatos& bd, const QString& cadena) {
    try {
        Transaccion t(bd);
        Libro libro(bd, false);
        if (libro.activo()) {
            const QString x = libro.fichero().encarnacion;
            bd.Execute(QStringLiteral("DELETE FROM libro.Debidas WHERE Encarnacion = ? AND Cadena = ?"), {x, cadena});
            // Answered: what the user typed meanwhile is the AEAT's to say now.
            bd.Execute(QStringLiteral("DELETE FROM libro.Indicadas WHERE Encarnacion = ? AND Cadena = ?"), {x, cadena});
        }
        t.confirma();
    } catch (const std::exception&) {
        // Asked again later: what it writes is written once.
    }
}

// The file's chains the folder does not vouch for, or whose question is owed.
std::vector<Ultimo> sin_cubrir(BaseDatos& bd) {
    std::vector<Ultimo> r;
    for (const Ultimo& u : ultimos(bd))
        if (debida(bd, u.cadena) || !conocido(bd, u)) r.push_back(u);
    return r;
}

// The owed questions of the file's chains, each from the record the file had last when it was
// owed: the records made since may be numbers given again, and are judged against the AEAT's.
std::vector<Ultimo> debidas_de(BaseDatos& bd) {
    std::vector<Ultimo> r;
    if (!bd.existe_tabla(Registros)) return r;
    try {
        const QString x = encarnacion_de(bd);
        std::vector<std::pair<QString, QString>> owed;
        lee_libro(bd, [&](BaseDatos& b, const QString& p) {
            b.recorre_consulta(QStringLiteral("SELECT Cadena, COALESCE(Huella, '') FROM %1Debidas WHERE Encarnacion = ?").arg(p), {x},
                               [&](std::vector<QVariant>& f) { owed.emplace_back(f[0].toString(), f[1].toString()); });
        });
        for (const auto& [cadena, huella] : owed)
            if (const auto u = ultimo_de(bd, cadena, huella)) r.push_back(*u);
    } catch (const std::exception&) {
        // A ledger that cannot be read owes nothing now; the next opening asks again.
    }
    return r;
}

// Whether the user gave the last number of `serie` for the chain while its question is owed.
bool indicada(BaseDatos& bd, const QString& cadena, const QString& serie) {
    bool r = false;
    try {
        lee_libro(bd, [&](BaseDatos& b, const QString& p) {
            r = !b.valor_consulta(QStringLiteral("SELECT 1 FROM %1Indicadas WHERE Encarnacion = ? AND Cadena = ? AND Serie = ?").arg(p),
                                  {encarnacion_de(bd), cadena, serie})
                     .isNull();
        });
    } catch (const std::exception&) {
        return false;
    }
    return r;
}

QDateTime momento(const QString& generado) { return QDateTime::fromString(generado, Qt::ISODate); }
QDate fecha_aeat(const QString& f) { return QDate::fromString(f, QStringLiteral("dd-MM-yyyy")); }

QString nombre_razon(BaseDatos& bd) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Razon Social] FROM [Datos Empresa]"));
    return rs->Eof() ? QString() : rs->valor(0).toString().trimmed();
}

// The file's series: those it defines and those its issued documents carry.
QStringList series_de(BaseDatos& bd) {
    QStringList r;
    const auto toma = [&](const QString& s) {
        const QString t = s.trimmed();
        if (!t.isEmpty() && !r.contains(t, Qt::CaseInsensitive)) r << t;
    };
    if (bd.existe_tabla(QStringLiteral("SeriesFacturacion")))
        bd.recorre_consulta(QStringLiteral("SELECT DISTINCT [SerieE] FROM [SeriesFacturacion]"), {},
                            [&](std::vector<QVariant>& f) { toma(f[0].toString()); });
    for (const QString& tipo : tipos_numeracion_emitida()) {
        const QString t = QStringLiteral("Cabecera ") + tipo;
        if (!bd.existe_tabla(t) || bd.definicion_tabla(t).posicion_campo(QStringLiteral("SerieE")) < 0) continue;
        bd.recorre_consulta(QStringLiteral("SELECT DISTINCT [SerieE] FROM %1 WHERE [SerieE] IS NOT NULL").arg(cita_identificador(t)), {},
                            [&](std::vector<QVariant>& f) { toma(f[0].toString()); });
    }
    r.sort(Qt::CaseInsensitive);
    return r;
}

// The earliest date the file's issue would still give an invoice of its series: a series goes on
// from the date of its last issued document, and one with nothing issued from the first the AEAT
// takes. The AEAT may hold an invoice of any of them dated so early, issued after the copy.
QDate primera_fecha_posible(BaseDatos& bd, const Ultimo& u) {
    QDate r = hoy();
    if (const QDate f = fecha_aeat(u.fecha); f.isValid()) r = std::min(r, f);
    if (const QDateTime g = momento(u.generado); g.isValid()) r = std::min(r, g.date());
    for (const QString& serie : series_de(bd)) {
        QDate ultima;
        for (const QString& tipo : tipos_numeracion_emitida()) {
            const QString t = QStringLiteral("Cabecera ") + tipo;
            if (!bd.existe_tabla(t)) continue;
            const DefTabla d = bd.definicion_tabla(t);
            if (d.posicion_campo(QStringLiteral("SerieE")) < 0 || d.posicion_campo(QStringLiteral("Fecha")) < 0) continue;
            const QDate f = QDate::fromString(
                bd.valor_consulta(QStringLiteral("SELECT MAX(substr([Fecha], 1, 10)) FROM %1 WHERE [SerieE] = ?").arg(cita_identificador(t)),
                                  {serie})
                    .toString(),
                Qt::ISODate);
            if (f.isValid() && (!ultima.isValid() || f > ultima)) ultima = f;
        }
        r = std::min(r, ultima.isValid() ? ultima : PrimeraFechaAeat);
    }
    return std::max(r, PrimeraFechaAeat);
}

// A record of the file, by its fingerprint.
struct Propia {
    qint64 id = 0;
    QString estado, operacion, tipo;
    qint32 numero = 0;
};

// Why a record of the answer is not taken: another issuer's, another installation's (another
// program, or another program folder of the same NIF), one whose maker the answer does not say,
// a number that fits no series, or a date outside the month asked.
enum class Ajeno { Ninguno, OtroEmisor, OtraInstalacion, SinSistema, FueraDeLimites };

// One question of one chain: every month from the earliest the file may lack to today's, page
// after page; only what matters of each page is kept.
struct Pregunta {
    Ultimo u;
    QDate desde;   // the earliest date asked
    QDate mes;     // the month asked now (its first day)
    QDate hasta;
    PaginacionConsulta paginas;
    QSet<QString> vistas;          // invoices of the month already read
    QHash<QString, Propia> propias;   // the file's records of the month, by fingerprint
    QDate propias_de;
    std::vector<RegistroConsultado> nuevos;                      // this installation's the file lacks
    std::vector<std::pair<Propia, RegistroConsultado>> tenidos;  // the file's waiting ones the AEAT holds
    std::vector<std::pair<Propia, RegistroConsultado>> anuladas; // the file's altas the AEAT holds cancelled
    std::map<Ajeno, int> ajenos;
    QStringList ejemplos_ajenos;
};

QString clave_de(const IdFactura& id) { return id.nif + QLatin1Char('|') + id.num_serie + QLatin1Char('|') + id.fecha; }

// The file's records of the month asked, by fingerprint: the same invoice's records carry its date.
void carga_propias(BaseDatos& bd, Pregunta& q) {
    q.propias.clear();
    q.propias_de = q.mes;
    bd.recorre_consulta(QStringLiteral("SELECT Huella, ID, Estado, Operacion, TipoDocumento, Numero FROM [Registros VeriFactu] "
                                       "WHERE IDEmisorFactura = ? AND substr(FechaExpedicionFactura, 4, 7) = ?"),
                        {q.u.nif, q.mes.toString(QStringLiteral("MM-yyyy"))}, [&](std::vector<QVariant>& f) {
                            q.propias.insert(f[0].toString().trimmed().toUpper(),
                                             {f[1].toLongLong(), f[2].toString(), f[3].toString(), f[4].toString(), f[5].toInt()});
                        });
}

// Whose the record is: this issuer's and this installation's, its number within its series'
// bounds, dated in the month asked.
Ajeno juzga(const Pregunta& q, const RegistroConsultado& r) {
    if (r.id.nif.compare(q.u.nif, Qt::CaseInsensitive) != 0) return Ajeno::OtroEmisor;
    if (!r.con_sistema || r.instalacion.isEmpty()) return Ajeno::SinSistema;
    if (r.instalacion.compare(q.u.instalacion(), Qt::CaseInsensitive) != 0 ||
        r.id_sistema.compare(identidad_sistema().id_sistema, Qt::CaseInsensitive) != 0)
        return Ajeno::OtraInstalacion;
    QString serie;
    qint64 numero = 0;
    const QDate f = fecha_aeat(r.id.fecha);
    if (!separa_num_serie(r.id.num_serie, &serie, &numero) || serie.trimmed().isEmpty() || serie.trimmed().size() > AnchoSerie ||
        numero < 1 || numero > UltimoNumeroSerie(serie.trimmed()) || !f.isValid() || f.year() != q.mes.year() ||
        f.month() != q.mes.month() || f < PrimeraFechaAeat || f > hoy())
        return Ajeno::FueraDeLimites;
    return Ajeno::Ninguno;
}

// What a page brings that matters: the records the file holds and waits to send, or holds as
// live while the AEAT holds them cancelled; and this installation's records it lacks. Gives how
// many invoices the page named that were not read before.
int recoge(BaseDatos& bd, Pregunta& q, const RespuestaConsulta& c) {
    if (q.propias_de != q.mes) carga_propias(bd, q);
    int nuevas = 0;
    for (const RegistroConsultado& r : c.registros) {
        const QString k = clave_de(r.id);
        if (q.vistas.contains(k)) continue;
        q.vistas.insert(k);
        ++nuevas;
        // The fingerprint names the record whoever asks: one of the file's own.
        if (const auto it = q.propias.constFind(r.huella.trimmed().toUpper()); it != q.propias.cend()) {
            if (r.estado == Anulada && it->operacion == QLatin1String("Alta")) q.anuladas.emplace_back(*it, r);
            else if (it->estado == Pendiente || it->estado == Enviando) q.tenidos.emplace_back(*it, r);
            continue;
        }
        if (const Ajeno a = juzga(q, r); a != Ajeno::Ninguno) {
            ++q.ajenos[a];
            if (q.ejemplos_ajenos.size() < 5) q.ejemplos_ajenos << QStringLiteral("%1 (%2)").arg(r.id.num_serie, r.id.fecha);
            continue;
        }
        RegistroConsultado guardado = r;
        guardado.descripcion.clear();
        q.nuevos.push_back(std::move(guardado));
    }
    return nuevas;
}

// What a finished question found, for the user.
struct Hallazgo {
    QStringList numeros;     // held now, which the file lacked
    QStringList dos_veces;   // numbers the file gave to another invoice than the AEAT's
    QStringList anuladas;    // invoices the file held live that the AEAT holds cancelled
    QStringList no_anuladas; // of those, the ones the file cannot cancel (why)
    QString recibos;         // what the cancellations did to their dues
    int tenidos = 0;         // records waiting to go that the AEAT holds
    QString ultimo;          // the record the chain goes on from
    int ajenos = 0;
    QStringList ejemplos_ajenos;
};

// A record of the file settled by what the AEAT holds, only while it still waits; the document's
// header shows its last record's state.
bool asienta(BaseDatos& bd, const Propia& p, const QString& estado, const QString& descripcion, const QString& solo_desde) {
    if (!escribe_registro_verifactu(bd, p.id,
                                    {{QStringLiteral("Estado"), estado},
                                     {QStringLiteral("Descripcion"), descripcion},
                                     {QStringLiteral("ProximoIntento"), QVariant()}},
                                    solo_desde))
        return false;
    const qint64 ultimo = bd.valor_consulta(QStringLiteral("SELECT ID FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND "
                                                           "Numero = ? ORDER BY Orden DESC LIMIT 1"),
                                            {p.tipo, p.numero})
                              .toLongLong();
    if (ultimo != p.id) return true;
    const bool anulacion = p.operacion == QLatin1String("Anulacion") && estado != Incorrecto;
    try {
        ServicioDocumentos::marca(bd, ServicioDocumentos::clase(p.tipo), p.numero,
                                  {{QStringLiteral("EstadoVerifactu"), anulacion ? Anulada : estado}});
    } catch (const std::exception&) {
        // A kind whose header keeps no state: the row says it.
    }
    return true;
}

// The file's invoice that the AEAT holds cancelled is cancelled here too, as «Anular» leaves it
// (its dues, what it did), and its records still waiting go no more.
void anula_aqui(BaseDatos& bd, const QString& tipo, qint32 numero, const QString& num_serie, const QString& fecha,
                Hallazgo& h) {
    const ClaseDocumento& clase = ServicioDocumentos::clase(tipo);
    const QString cual = QStringLiteral("%1 (%2)").arg(num_serie, fecha);
    if (!ServicioDocumentos::anulada(bd, clase, numero)) {
        try {
            const QString recibos = ServicioDocumentos::anula(bd, clase, numero, AnuladaVerifactu);
            ServicioDocumentos::marca(bd, clase, numero, {{QStringLiteral("EstadoVerifactu"), Anulada}});
            // The AEAT holds it cancelled already: nothing of its dues is kept to give back.
            ServicioDocumentos::anulacion_aceptada(bd, clase, numero);
            if (!recibos.isEmpty())
                h.recibos += (h.recibos.isEmpty() ? QString() : QStringLiteral("\n")) + cual + QStringLiteral(": ") + recibos;
            h.anuladas << cual;
        } catch (const std::exception& e) {
            const auto* t = dynamic_cast<const ErrorTarnex*>(&e);
            h.no_anuladas << cual + QStringLiteral(": ") + (t ? t->descripcion() : QString::fromLocal8Bit(e.what()));
            return;
        }
    }
    std::vector<Propia> esperan;
    bd.recorre_consulta(QStringLiteral("SELECT ID, Estado, Operacion FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND "
                                       "Numero = ? AND Estado IN (?, ?)"),
                        {tipo, numero, Pendiente, Enviando}, [&](std::vector<QVariant>& f) {
                            esperan.push_back({f[0].toLongLong(), f[1].toString(), f[2].toString(), tipo, numero});
                        });
    for (const Propia& p : esperan)
        asienta(bd, p, Correcto,
                QStringLiteral("La AEAT tiene esta factura anulada (un registro posterior, hecho en otro equipo o después "
                               "de la copia de este fichero): este registro no se envía"),
                p.estado);
}

// Writes what the AEAT holds and the file lacks: the numbers, the chain's head, records of
// numbers given twice kept from going, cancellations, records already held. In the company file's
// one transaction, then the chain store's.
Hallazgo concluye(BaseDatos& bd, const Pregunta& q) {
    Hallazgo h;
    for (const auto& [a, n] : q.ajenos) h.ajenos += n;
    h.ejemplos_ajenos = q.ejemplos_ajenos;
    // The file's records of the issuer, by number and year.
    struct Suya {
        qint64 id;
        QString fecha, estado, operacion, tipo;
        qint32 numero;
    };
    QHash<QString, std::vector<Suya>> por_numero;
    QSet<QString> encadenadas;   // the records the file's own ones chain after
    const auto numero_y_ano = [](const QString& num_serie, const QString& fecha) { return num_serie + QLatin1Char('|') + fecha.right(4); };
    bd.recorre_consulta(QStringLiteral("SELECT ID, NumSerieFactura, FechaExpedicionFactura, Estado, Operacion, TipoDocumento, "
                                       "Numero, HuellaAnterior FROM [Registros VeriFactu] WHERE IDEmisorFactura = ?"),
                        {q.u.nif}, [&](std::vector<QVariant>& f) {
                            encadenadas.insert(f[7].toString().trimmed().toUpper());
                            const QString fecha = f[2].toString().trimmed();
                            por_numero[numero_y_ano(f[1].toString().trimmed(), fecha)].push_back(
                                {f[0].toLongLong(), fecha, f[3].toString(), f[4].toString(), f[5].toString(), f[6].toInt()});
                        });
    // The chain goes on from the file's last record, each record naming the one before it; where
    // the answer names none, the latest one generated after the file's last record.
    const RegistroConsultado* ultimo = nullptr;
    QSet<qint64> apartados;   // the file's records kept from going: another invoice holds their number
    {
        QHash<QString, const RegistroConsultado*> por_anterior;
        for (const RegistroConsultado& r : q.nuevos)
            if (!r.anterior.isEmpty()) por_anterior.insert(r.anterior.toUpper(), &r);
        QString huella = q.u.huella;
        QSet<QString> pasadas;
        for (;;) {
            const auto it = por_anterior.constFind(huella.toUpper());
            if (it == por_anterior.cend() || pasadas.contains((*it)->huella.toUpper())) break;
            ultimo = *it;
            huella = ultimo->huella;
            pasadas.insert(huella.toUpper());
        }
    }
    if (!ultimo) {
        // Behind the file's records: those they chain after, and those these chain after.
        QHash<QString, QString> anterior_de;
        for (const RegistroConsultado& r : q.nuevos) anterior_de.insert(r.huella.trimmed().toUpper(), r.anterior.trimmed().toUpper());
        for (QStringList pendientes(encadenadas.begin(), encadenadas.end()); !pendientes.isEmpty();) {
            const QString a = anterior_de.value(pendientes.takeLast());
            if (!a.isEmpty() && !encadenadas.contains(a)) {
                encadenadas.insert(a);
                pendientes << a;
            }
        }
        const QDateTime desde = momento(q.u.generado);
        for (const RegistroConsultado& r : q.nuevos) {
            const QDateTime m = momento(r.generado);
            // One the file's own records chain after is behind them, whenever it was generated.
            if (encadenadas.contains(r.huella.trimmed().toUpper())) continue;
            if (!m.isValid() || (desde.isValid() && m < desde)) continue;
            if (!ultimo || m > momento(ultimo->generado)) ultimo = &r;
        }
    }
    {
        Transaccion t(bd);
        for (const RegistroConsultado& r : q.nuevos) {
            QString serie;
            qint64 numero = 0;
            separa_num_serie(r.id.num_serie, &serie, &numero);
            // Through the one writer of the numbers taken: the NIF checked, the number bounded,
            // dated by its invoice.
            toma_numero(bd, q.u.nif, serie.trimmed(), numero, fecha_aeat(r.id.fecha), origen_numero::Agencia, r.estado.left(30),
                        r.id.num_serie.left(60));
            const auto it = por_numero.constFind(numero_y_ano(r.id.num_serie, r.id.fecha));
            // An invoice the file holds under that number and date is not one it lacks.
            if (it == por_numero.cend() ||
                std::none_of(it->begin(), it->end(), [&](const Suya& x) { return x.fecha == r.id.fecha; }))
                h.numeros << QStringLiteral("%1 (%2)").arg(r.id.num_serie, r.id.fecha);
            if (it == por_numero.cend()) continue;
            // Held cancelled: the file's invoice of that number and date is that invoice.
            if (r.estado == Anulada) {
                for (const Suya& x : *it)
                    if (x.fecha == r.id.fecha && x.operacion == QLatin1String("Alta")) {
                        anula_aqui(bd, x.tipo, x.numero, r.id.num_serie, r.id.fecha, h);
                        break;
                    }
                continue;
            }
            // The file gave the same number of the same year to another invoice: its record would
            // declare a second invoice under it. Of another date, another invoice; of the same
            // date, another invoice while the file's record never reached the AEAT (a record of
            // the same invoice the AEAT settled, and a later one of it made elsewhere, are one
            // invoice).
            std::vector<Suya> suyas;
            for (const Suya& x : *it)
                if (x.fecha != r.id.fecha || x.estado == Pendiente || x.estado == Enviando) suyas.push_back(x);
            if (!suyas.empty())
                h.dos_veces << QStringLiteral("%1: la AEAT tiene la del %2; este fichero dio el mismo número a la del %3")
                                   .arg(r.id.num_serie, r.id.fecha, suyas.front().fecha);
            for (const Suya& suya : suyas) {
                if (suya.estado != Pendiente) continue;
                apartados.insert(suya.id);
                asienta(bd, {suya.id, suya.estado, suya.operacion, suya.tipo, suya.numero}, Incorrecto,
                        QStringLiteral("La AEAT ya tiene otra factura con el número %1 (la del %2), declarada desde otro "
                                       "equipo o después de la copia de este fichero: este registro no se envía. Anule la "
                                       "factura en este fichero con «Anular» (no se envía nada a la AEAT) y emítala de "
                                       "nuevo: tomará el número siguiente libre de la serie")
                            .arg(r.id.num_serie, r.id.fecha),
                        Pendiente);
                escribe_registro_verifactu(bd, suya.id, {{QStringLiteral("Codigo"), QStringLiteral("3000")}});
            }
        }
        // Records waiting to go that the AEAT holds already: held, with the state it keeps.
        for (const auto& [p, r] : q.tenidos) {
            const QString estado = r.estado == Anulada ? Correcto : estado_de_guardado(r.estado);
            if (asienta(bd, p, estado,
                        QStringLiteral("La AEAT ya lo tenía, enviado desde otro equipo o después de la copia de este "
                                       "fichero (comprobado con una consulta)"),
                        p.estado))
                ++h.tenidos;
        }
        for (const auto& [p, r] : q.anuladas) anula_aqui(bd, p.tipo, p.numero, r.id.num_serie, r.id.fecha, h);
        // The ledger learns the file's chain, so that the folder vouches for it from now on (only
        // this installation's records), and the chain's head moves: in the same commit. Records the
        // file made while the question was owed (the user gave a series' last number) were made after
        // every record the AEAT holds: the chain goes on from the file's last one.
        TurnoCadenaVerifactu turno(q.u.nif, bd);
        {
            Libro libro(bd, false);
            anota_registro_salido(libro, q.u.cadena, q.u.orden);
        }
        std::optional<Ultimo> ahora_ultimo;
        bd.recorre_consulta(QStringLiteral("SELECT ID, Huella, Orden, NumSerieFactura, FechaExpedicionFactura FROM [Registros VeriFactu] "
                                           "WHERE Cadena = ? AND Estado <> ? ORDER BY Orden DESC"),
                            {q.u.cadena, Invalido}, [&](std::vector<QVariant>& f) {
                                // Kept from going, it never reaches the AEAT's chain.
                                if (ahora_ultimo || apartados.contains(f[0].toLongLong())) return;
                                Ultimo x = q.u;
                                x.huella = f[1].toString().trimmed().toUpper();
                                x.orden = f[2].toLongLong();
                                x.num_serie = f[3].toString().trimmed();
                                x.fecha = f[4].toString().trimmed();
                                ahora_ultimo = x;
                            });
        if (ultimo && ahora_ultimo && ahora_ultimo->huella != q.u.huella) {
            std::vector<CabezaVerifactu> hechos;
            for (const RegistroConsultado& r : q.nuevos)
                hechos.push_back({0, q.u.nif, r.id.num_serie, r.id.fecha, r.huella.trimmed().toUpper()});
            const CabezaVerifactu propia{ahora_ultimo->orden, q.u.nif, ahora_ultimo->num_serie, ahora_ultimo->fecha, ahora_ultimo->huella};
            turno.adopta(hechos, turno.cabeza() ? *turno.cabeza() : propia);
        } else if (ultimo) {
            const qint64 orden = std::max(turno.cabeza() ? turno.cabeza()->orden : 0,
                                          bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM [Registros VeriFactu] "
                                                                           "WHERE Cadena = ?"),
                                                            {q.u.cadena})
                                              .toLongLong()) +
                                 1;
            std::vector<CabezaVerifactu> hechos;
            for (const RegistroConsultado& r : q.nuevos)
                hechos.push_back({0, q.u.nif, r.id.num_serie, r.id.fecha, r.huella.trimmed().toUpper()});
            const CabezaVerifactu cabeza{orden, q.u.nif, ultimo->id.num_serie, ultimo->id.fecha, ultimo->huella.trimmed().toUpper()};
            if (!turno.cabeza() || turno.cabeza()->huella.compare(cabeza.huella, Qt::CaseInsensitive) != 0) turno.adopta(hechos, cabeza);
            h.ultimo = QStringLiteral("%1 (%2)").arg(ultimo->id.num_serie, ultimo->id.fecha);
        }
        t.confirma();
    }
    return h;
}

// A short list on the screen: the first ones and how many more.
QString lista_corta(const QStringList& l) {
    constexpr int Mostrados = 15;
    QStringList r = l.mid(0, Mostrados);
    if (l.size() > Mostrados) r << QStringLiteral("... y %1 más").arg(l.size() - Mostrados);
    return r.join(QLatin1Char('\n'));
}

QString texto_hallazgo(const QString& empresa, const Hallazgo& h) {
    QStringList partes;
    if (!h.numeros.isEmpty()) {
        const QString cuantas = h.numeros.size() == 1 ? QStringLiteral("una factura declarada")
                                                      : QStringLiteral("%1 facturas declaradas").arg(h.numeros.size());
        QString t = QStringLiteral("La AEAT tiene %1 de la empresa «%2» que este fichero no tiene (emitidas en otro equipo o "
                                   "después de su copia):\n%3\n%4 de nuevo.")
                        .arg(cuantas, empresa, lista_corta(h.numeros),
                             h.numeros.size() == 1 ? QStringLiteral("Ese número no se dará") : QStringLiteral("Esos números no se darán"));
        if (!h.ultimo.isEmpty())
            t += QStringLiteral(" El próximo registro se encadena tras el último que tiene la AEAT, el de %1.").arg(h.ultimo);
        partes << t;
    }
    if (!h.anuladas.isEmpty())
        partes << QStringLiteral("La AEAT tiene anuladas estas facturas, que este fichero tenía vigentes (se anularon en otro "
                                 "equipo o después de su copia); quedan anuladas también aquí:\n%1")
                      .arg(lista_corta(h.anuladas)) +
                      (h.recibos.isEmpty() ? QString() : QStringLiteral("\n") + h.recibos);
    if (!h.no_anuladas.isEmpty())
        partes << QStringLiteral("La AEAT tiene anuladas estas facturas, pero este fichero no puede anularlas; revíselas:\n%1")
                      .arg(lista_corta(h.no_anuladas));
    if (h.tenidos)
        partes << (h.tenidos == 1 ? QStringLiteral("Un registro que este fichero tenía por enviar ya lo tiene la AEAT: queda "
                                                   "como declarado y no se envía de nuevo.")
                                  : QStringLiteral("%1 registros que este fichero tenía por enviar ya los tiene la AEAT: quedan "
                                                   "como declarados y no se envían de nuevo.")
                                        .arg(h.tenidos));
    if (!h.dos_veces.isEmpty())
        partes << QStringLiteral("Estos números se dieron dos veces:\n%1\nEl registro de la factura de este fichero no se envía: "
                                 "esa factura necesita otro número. Anúlela en este fichero con «Anular» en «Registros "
                                 "VERI*FACTU» (no se envía nada a la AEAT, que no tiene ningún registro suyo) y emítala de "
                                 "nuevo: tomará el número siguiente libre de la serie.")
                      .arg(lista_corta(h.dos_veces));
    if (h.ajenos == 1)
        partes << QStringLiteral("La respuesta de la AEAT traía un registro que no es de esta instalación del programa (de otro "
                                 "NIF, de otro programa o de otra carpeta) o cuyo número no cabe en su serie, el de %1: no se "
                                 "ha tomado.")
                      .arg(h.ejemplos_ajenos.join(QStringLiteral(", ")));
    else if (h.ajenos > 1)
        partes << QStringLiteral("La respuesta de la AEAT traía %1 registros que no son de esta instalación del programa "
                                 "(de otro NIF, de otro programa o de otra carpeta) o cuyo número no cabe en su serie, como "
                                 "%2: no se han tomado.")
                      .arg(h.ajenos)
                      .arg(h.ejemplos_ajenos.join(QStringLiteral(", ")));
    return partes.join(QStringLiteral("\n\n"));
}

QString texto_sin_pregunta(const QString& empresa, const Ultimo& u, QString por) {
    // The cause is one sentence of this one: its own full stop would make two.
    while (por.endsWith(QLatin1Char('.'))) por.chop(1);
    return QStringLiteral("No se ha podido preguntar a la AEAT qué facturas tiene declaradas de la empresa «%1» después del "
                          "último registro de este fichero (%2, del %3): %4.\nEste fichero viene de otro equipo, de otra "
                          "carpeta o de una copia, y la AEAT puede tener facturas emitidas después que no están en él. "
                          "Mientras no se sepa, no se emite ni se anula ninguna factura con VERI*FACTU, para no dar un número "
                          "que la AEAT ya tiene: se le preguntará de nuevo antes del próximo envío (o pulse «Enviar» en "
                          "«Registros VERI*FACTU»). Si sabe el último número que la AEAT tiene de una serie (su sede "
                          "electrónica lo muestra), puede indicarlo y emitir en ella.")
        .arg(empresa, u.num_serie, u.fecha, por);
}

// The requests of the questions of `preguntas`, one after another.
struct Ronda {
    QString ruta, empresa;
    std::shared_ptr<BaseDatos> bd;
    Obligado obligado;
    QString url;
    OpcionesEnvioAgencia opciones;
    std::vector<Pregunta> preguntas;
    std::size_t actual = 0;
    QStringList hallado;     // texts of what was found
    QString fallo;           // why a question could not be asked
    bool rehusada = false;   // the AEAT answered, but not as it answers: refusing the question, or pages it cannot end
    std::optional<Ultimo> sin;
};

Pregunta pregunta_de(BaseDatos& bd, const Ultimo& u) {
    Pregunta q;
    q.u = u;
    q.desde = primera_fecha_posible(bd, u);
    q.hasta = hoy();
    q.mes = QDate(q.desde.year(), q.desde.month(), 1);
    return q;
}

std::optional<PeticionAgencia> siguiente(const std::shared_ptr<Ronda>& r) {
    if (!r->fallo.isEmpty() || r->actual >= r->preguntas.size()) return std::nullopt;
    if (!r->bd) r->bd = BaseDatos::abre(r->ruta);
    Pregunta& q = r->preguntas[r->actual];
    // The first month from the earliest date: what was dated before it is the file's own.
    const bool primero = q.mes.year() == q.desde.year() && q.mes.month() == q.desde.month() && q.desde.day() > 1;
    const QByteArray cuerpo = peticion_consulta(r->obligado, q.mes.year(), q.mes.month(), QString(), q.paginas.clave,
                                                primero ? q.desde : QDate());
    auto lector = std::make_shared<LectorConsulta>();
    const OpcionesEnvioAgencia o = opciones_consulta(r->opciones, lector);
    auto aplica = [r, lector](const RespuestaHttpAgencia& h) {
        Pregunta& q = r->preguntas[r->actual];
        const RespuestaConsulta c = h.estado_http ? lector->respuesta() : RespuestaConsulta{};
        if (!c.leida) {
            r->fallo = motivo_sin_respuesta(c, h);
            r->sin = q.u;
            r->rehusada = c.fallo.clase == RespuestaRegistro::Clase::Fallo;
            return false;
        }
        const int nuevas = recoge(*r->bd, q, c);
        QString por;
        if (q.paginas.sigue(c, nuevas, &por)) return true;   // the next page of the month
        if (!por.isEmpty()) {
            // The AEAT answers, but its pages never end: asked again after a while.
            r->fallo = por;
            r->sin = q.u;
            r->rehusada = true;
            return false;
        }
        q.paginas.reinicia();
        q.vistas.clear();
        q.mes = q.mes.addMonths(1);
        if (q.mes <= q.hasta) return true;
        const Hallazgo h2 = concluye(*r->bd, q);
        salda(*r->bd, q.u.cadena);
        if (const QString t = texto_hallazgo(r->empresa, h2); !t.isEmpty()) r->hallado << t;
        ++r->actual;
        return true;
    };
    return PeticionAgencia{r->url, cuerpo, o, aplica};
}

QString nombre_de(BaseDatos& bd) {
    try {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Nombre] FROM [Datos Empresa] LIMIT 1"));
        if (!rs->Eof() && !rs->valor(0).toString().trimmed().isEmpty()) return rs->valor(0).toString().trimmed();
    } catch (const std::exception&) {
    }
    return QFileInfo(bd.Name()).fileName();
}

Obligado obligado_de(BaseDatos& bd, const QString& nif) {
    Obligado o{nif, nombre_razon(bd)};
    if (o.nombre.isEmpty()) o.nombre = nif;
    return o;
}

std::shared_ptr<Ronda> ronda_de(BaseDatos& bd, const std::vector<Ultimo>& us, const QString& url,
                                const OpcionesEnvioAgencia& o) {
    auto r = std::make_shared<Ronda>();
    r->ruta = QFileInfo(bd.Name()).absoluteFilePath();
    r->empresa = nombre_de(bd);
    r->obligado = obligado_de(bd, us.front().nif);
    r->url = url;
    r->opciones = o;
    for (const Ultimo& u : us) r->preguntas.push_back(pregunta_de(bd, u));
    return r;
}

// The sender's question in course, per company file (one pass at a time in the process).
std::map<QString, std::shared_ptr<Ronda>>& en_envio() {
    static std::map<QString, std::shared_ptr<Ronda>> m;
    return m;
}
QMutex& cerrojo_envio() {
    static QMutex m;
    return m;
}
// Files whose question the AEAT refused, or answered with pages that never end (its fault, not
// the network's): their records go meanwhile, so that a question the AEAT will not answer never
// holds the declaring back for good (no new record is made while it is owed); it is asked again
// after a while.
std::map<QString, QDateTime>& aplazadas() {
    static std::map<QString, QDateTime> m;
    return m;
}
constexpr int MinutosAplazada = 10;
// Files whose question the user cancelled: the sender's passes of its own do not ask it again
// behind the user's back; the user's send does.
QSet<QString>& canceladas() {
    static QSet<QString> s;
    return s;
}

// This computer keeps the certificate's password per user: on another computer (a restored
// backup) there is none. It is asked for, and kept, before the question needs it; empty when
// it opens the certificate, else why the question cannot be asked.
QString clave_para_preguntar(AjustesVerifactu& a) {
    const QString por = comprueba_certificado_verifactu(a.certificado, a.clave);
    // Only a password can be asked for: a file missing or no certificate is told as it is.
    if (!por.startsWith(QStringLiteral("La contraseña no abre")) && !por.startsWith(QStringLiteral("Este equipo no tiene la contraseña")))
        return por;
    QString pregunta = a.clave.isEmpty()
                           ? QStringLiteral("Este equipo no guarda la contraseña del certificado de VERI*FACTU «%1», y hace "
                                            "falta para preguntar a la AEAT qué facturas tiene declaradas de la empresa.\n"
                                            "Escriba la contraseña del certificado:")
                           : QStringLiteral("La contraseña que este equipo guarda no abre el certificado de VERI*FACTU «%1», y "
                                            "hace falta para preguntar a la AEAT qué facturas tiene declaradas de la empresa.\n"
                                            "Escriba la contraseña del certificado:");
    pregunta = pregunta.arg(QFileInfo(a.certificado).fileName());
    for (int intento = 0; intento < 3; ++intento) {
        const std::optional<QString> clave = mensajes().pide_texto(pregunta, QStringLiteral("VERI*FACTU"), QString(), true);
        if (!clave) return QStringLiteral("no se ha escrito la contraseña del certificado de cliente, que este equipo no guarda");
        if (comprueba_certificado_verifactu(a.certificado, *clave).isEmpty()) {
            a.clave = *clave;
            try {
                GuardarConfiguracion(QStringLiteral("VeriFactu"), QStringLiteral("ClaveCertificado"), *clave);
            } catch (const std::exception&) {
                // Asked for again at the next opening; the question uses it now.
            }
            return {};
        }
        pregunta = QStringLiteral("La contraseña escrita no abre el certificado «%1» (o no lleva su clave privada). Escríbala "
                                  "de nuevo:")
                       .arg(QFileInfo(a.certificado).fileName());
    }
    return QStringLiteral("la contraseña escrita no abre el certificado de cliente");
}

// The safe way offered when the AEAT cannot be asked.
QString texto_indicar() {
    return QStringLiteral("¿Desea indicar ahora el último número que la AEAT tiene de cada serie (lo muestra su sede "
                          "electrónica)? Podrá emitir en las series que indique, tras ese número.");
}

}  // namespace

bool consulta_salidas_debida(BaseDatos& bd) { return !debidas_de(bd).empty(); }

OpcionesEnvioAgencia opciones_consulta(const OpcionesEnvioAgencia& o, const std::shared_ptr<LectorConsulta>& lector) {
    OpcionesEnvioAgencia r = o;
    r.tope_respuesta = TopeRespuestaConsulta;
    r.recibe = [lector](const char* datos, qint64 n) { lector->lee(datos, n); };
    return r;
}

QString motivo_sin_respuesta(const RespuestaConsulta& c, const RespuestaHttpAgencia& h) {
    if (c.fallo.clase == RespuestaRegistro::Clase::Fallo) return c.fallo.texto_fallo;
    if (!h.error.isEmpty()) return h.error;
    if (!c.ilegible.isEmpty()) return c.ilegible;
    return QStringLiteral("respuesta no reconocida (no es una respuesta de la AEAT)");
}

QString espera_consulta_salidas(BaseDatos& bd, const QString& serie) {
    const std::vector<Ultimo> us = debidas_de(bd);
    if (us.empty()) return {};
    if (!serie.isEmpty() && std::all_of(us.begin(), us.end(), [&](const Ultimo& u) { return indicada(bd, u.cadena, serie); }))
        return {};
    const QString que = serie.isEmpty()
                            ? QStringLiteral("No se puede anular la factura con VERI*FACTU todavía")
                            : QStringLiteral("No se puede emitir en la serie %1 con VERI*FACTU todavía").arg(serie);
    return que + QStringLiteral(": este fichero de la empresa viene de otro equipo, de otra carpeta o de una copia, y aún no se "
                                "ha podido preguntar a la AEAT qué facturas tiene declaradas después de su último registro "
                                "(%1, del %2). Un número de la serie podría ser el de una factura que la AEAT ya tiene.\n"
                                "Pulse «Enviar» en «Registros VERI*FACTU» para preguntárselo ahora%3.\n%4")
                     .arg(us.front().num_serie, us.front().fecha,
                          serie.isEmpty() ? QString()
                                          : QStringLiteral(", o, si sabe el último número que la AEAT tiene de la serie %1 (lo "
                                                           "muestra su sede electrónica), indíquelo con «Último número» en esa "
                                                           "misma ventana")
                                                .arg(serie),
                          serie.isEmpty() ? QStringLiteral("No se ha anulado.") : QStringLiteral("No se ha emitido."));
}

QString indica_ultimos_numeros_verifactu() {
    if (estado().FicheroEmpresa.isEmpty()) return {};
    BaseDatos& bd = base_datos_empresa();
    const std::vector<Ultimo> us = debidas_de(bd);
    if (us.empty()) return QStringLiteral("La AEAT ya ha respondido qué facturas tiene declaradas de la empresa: no hace falta "
                                          "indicar ningún número.");
    QStringList dichas;
    for (const QString& serie : series_de(bd)) {
        const qint64 tope = UltimoNumeroSerie(serie);
        QString pregunta = QStringLiteral("Último número que la AEAT tiene de la serie %1 (0 si no tiene ninguno; en blanco, "
                                          "para no emitir en ella hasta que responda la AEAT):")
                               .arg(serie);
        std::optional<qint64> numero;
        for (;;) {
            const std::optional<QString> t = mensajes().pide_texto(pregunta, QStringLiteral("VERI*FACTU"), QString(), false);
            if (!t) return dichas.isEmpty() ? QString() : QStringLiteral("Series que ya puede emitir: %1.").arg(dichas.join(QStringLiteral(", ")));
            if (t->trimmed().isEmpty()) break;
            bool ok = false;
            const qint64 n = t->trimmed().toLongLong(&ok);
            if (ok && n >= 0 && n < tope) {
                numero = n;
                break;
            }
            pregunta = QStringLiteral("«%1» no es un número de la serie %2 (de 0 a %3). Último número que la AEAT tiene de la "
                                      "serie %2:")
                           .arg(t->trimmed(), serie)
                           .arg(tope - 1);
        }
        if (!numero) continue;
        try {
            // The number through the one writer of the numbers taken, which lets the series issue
            // while this file's questions are owed: in one commit.
            QString no;
            if (!da_ultimo_numero_declarado(bd, serie, hoy().year(), *numero, &no)) {
                MsgBox(QStringLiteral("No se ha tomado el número de la serie %1: %2.").arg(serie, no), Botones::Aceptar, Icono::Exclamacion);
                continue;
            }
        } catch (const std::exception&) {
            // Not kept: the series waits for the AEAT's answer as before.
            continue;
        }
        dichas << (*numero > 0 ? QStringLiteral("%1 (tras el %2)").arg(serie).arg(*numero) : serie);
    }
    return dichas.isEmpty() ? QString() : QStringLiteral("Series que ya puede emitir: %1.").arg(dichas.join(QStringLiteral(", ")));
}

void consulta_salidas_al_abrir() {
    try {
        if (estado().FicheroEmpresa.isEmpty()) return;
        if (const QString t = restablece_ajustes_verifactu(); !t.isEmpty()) MsgBox(t, Botones::Aceptar, Icono::Informacion);
        if (!verifactu_activo()) return;
        BaseDatos& bd = base_datos_empresa();
        // Without the folder's ledger nothing is known nor kept: the opening said why.
        if (!libro_adjunto(bd)) return;
        const std::vector<Ultimo> us = sin_cubrir(bd);
        if (us.empty()) return;
        const QString ruta = QFileInfo(bd.Name()).absoluteFilePath();
        // Once per opening: a replaced file (a restore) and its opening both reach here.
        {
            QString clave = ruta;
            for (const Ultimo& u : us) clave += QLatin1Char('|') + u.huella;
            // A ledger made again since owes its questions anew.
            lee_libro(bd, [&](BaseDatos& b, const QString& p) {
                clave += QLatin1Char('|') + b.valor_consulta(QStringLiteral("SELECT Valor FROM %1Libro WHERE Clave = 'hechura'").arg(p)).toString();
            });
            static std::map<QString, QDateTime> recientes;
            const auto it = recientes.find(clave);
            if (it != recientes.end() && it->second.secsTo(ahora()) < 120 && it->second <= ahora()) return;
            recientes[clave] = ahora();
        }
        for (const Ultimo& u : us) debe(bd, u);
        {
            QMutexLocker l(&cerrojo_envio());
            canceladas().remove(ruta);
        }
        const QString empresa = nombre_de(bd);
        AjustesVerifactu a = lee_ajustes_verifactu();
        QString por;
        if (a.certificado.isEmpty())
            por = QStringLiteral("la empresa no tiene certificado de cliente para VERI*FACTU (indíquelo en «Activar "
                                 "VERI*FACTU»)");
        else
            por = clave_para_preguntar(a);
        bool cancelada = false;
        if (por.isEmpty() && !pase_envio::espera(TituloPase, TextoPase)) {
            por = QStringLiteral("se ha cancelado");
            cancelada = true;
        }
        std::shared_ptr<Ronda> r;
        if (por.isEmpty()) {
            r = ronda_de(bd, us, direccion_verifactu(a), opciones_verifactu(a));
            auto fuente = [r]() { return siguiente(r); };
            auto cierre = std::shared_ptr<void>(nullptr, [r](void*) { r->bd.reset(); });
            if (!pase_envio::inicia_en_trabajador([fuente, cierre] { return fuente(); }, [r](const QString& e) {
                    if (!e.isEmpty() && r->fallo.isEmpty() && r->actual < r->preguntas.size()) {
                        r->fallo = e;
                        r->sin = r->preguntas[r->actual].u;
                    }
                }))
                por = QStringLiteral("otro envío a la AEAT está en curso");
            else if (!pase_envio::espera(TituloPase, TextoPase)) {
                cancelada = true;
                if (r->fallo.isEmpty()) r->fallo = QStringLiteral("se ha cancelado");
            }
        }
        // Cancelled by the user: the sender's own passes leave it for the user's next send.
        if (cancelada) {
            QMutexLocker l(&cerrojo_envio());
            canceladas().insert(ruta);
        }
        if (r && !r->hallado.isEmpty()) MsgBox(r->hallado.join(QStringLiteral("\n\n")), Botones::Aceptar, Icono::Exclamacion);
        if (r && !r->fallo.isEmpty()) {
            por = r->fallo;
            if (r->actual < r->preguntas.size()) r->sin = r->preguntas[r->actual].u;
        }
        if (!por.isEmpty()) {
            if (r && r->rehusada) {
                QMutexLocker l(&cerrojo_envio());
                aplazadas()[ruta] = ahora().addSecs(MinutosAplazada * 60);
            }
            const QString texto = texto_sin_pregunta(empresa, r && r->sin ? *r->sin : us.front(), por);
            if (MsgBox(texto + QStringLiteral("\n\n") + texto_indicar(), Botones::SiNo, Icono::Exclamacion) == Respuesta::Si)
                if (const QString t = indica_ultimos_numeros_verifactu(); !t.isEmpty()) MsgBox(t, Botones::Aceptar, Icono::Informacion);
        }
    } catch (const std::exception&) {
        // The question stays owed: the sender asks it before its first record goes.
    }
}

std::optional<PeticionAgencia> consulta_salidas_pendiente(BaseDatos& bd, const QString& url,
                                                          const OpcionesEnvioAgencia& opciones,
                                                          const std::function<void(const QString&)>& dice, bool del_usuario,
                                                          bool* esperan) {
    const QString ruta = QFileInfo(bd.Name()).absoluteFilePath();
    std::shared_ptr<Ronda> r;
    {
        QMutexLocker l(&cerrojo_envio());
        if (const auto a = aplazadas().find(ruta); a != aplazadas().end()) {
            if (a->second > ahora() && !del_usuario) return std::nullopt;
            aplazadas().erase(a);
        }
        if (del_usuario) canceladas().remove(ruta);
        auto it = en_envio().find(ruta);
        if (it != en_envio().end()) r = it->second;
    }
    if (!r) {
        const std::vector<Ultimo> us = debidas_de(bd);
        if (us.empty()) return std::nullopt;
        bool cancelada = false;
        {
            QMutexLocker l(&cerrojo_envio());
            cancelada = canceladas().contains(ruta);
        }
        if (cancelada) {
            if (esperan) *esperan = true;
            if (dice)
                dice(QStringLiteral("Se canceló la pregunta a la AEAT de qué facturas tiene declaradas de la empresa «%1» "
                                    "después del último registro de este fichero: los registros esperan. Pulse «Enviar» en "
                                    "«Registros VERI*FACTU» para preguntárselo.")
                         .arg(nombre_de(bd)));
            return std::nullopt;
        }
        r = ronda_de(bd, us, url, opciones);
        QMutexLocker l(&cerrojo_envio());
        en_envio()[ruta] = r;
    }
    // The pass's own connection, whichever pass goes on with the question.
    r->bd = std::shared_ptr<BaseDatos>(&bd, [](BaseDatos*) {});
    const auto acaba = [ruta] {
        QMutexLocker l(&cerrojo_envio());
        en_envio().erase(ruta);
    };
    std::optional<PeticionAgencia> q = siguiente(r);
    if (!q) {
        acaba();
        return q;
    }
    q->aplica = [r, acaba, dice, aplica = std::move(q->aplica)](const RespuestaHttpAgencia& h) {
        const std::size_t antes = r->hallado.size();
        const bool sigue = aplica(h);
        for (qsizetype i = static_cast<qsizetype>(antes); i < r->hallado.size(); ++i)
            if (dice) dice(r->hallado[i]);
        // The user's «Cancelar»: the sender's own passes do not ask again behind the user's back.
        if (!sigue && !h.estado_http && h.error.startsWith(QStringLiteral("Envío cancelado"))) {
            QMutexLocker l(&cerrojo_envio());
            canceladas().insert(r->ruta);
        }
        if (!sigue && r->rehusada) {
            if (dice)
                dice(QStringLiteral("La AEAT no ha respondido a la pregunta de qué facturas tiene declaradas de la empresa "
                                    "«%1» después del último registro de este fichero: %2. Los registros ya hechos se envían; "
                                    "no se emite ninguna factura nueva con VERI*FACTU hasta saberlo. Se le preguntará de "
                                    "nuevo dentro de %3 minutos.")
                         .arg(r->empresa, r->fallo)
                         .arg(MinutosAplazada));
            {
                QMutexLocker l(&cerrojo_envio());
                aplazadas()[r->ruta] = ahora().addSecs(MinutosAplazada * 60);
            }
            acaba();
            return true;
        }
        if (!sigue) {
            if (dice)
                dice(QStringLiteral("No se ha podido preguntar a la AEAT qué facturas tiene declaradas de la empresa «%1» "
                                    "después del último registro de este fichero: %2. Los registros esperan y no se envían "
                                    "hasta saberlo.")
                         .arg(r->empresa, r->fallo));
            acaba();
        } else if (r->actual >= r->preguntas.size()) {
            acaba();
        }
        return sigue;
    };
    return q;
}

TenidoAeat que_tiene_la_aeat(const IdFactura& id, const QStringList& huellas) {
    TenidoAeat t;
    const QDate fecha = fecha_aeat(id.fecha);
    if (!fecha.isValid()) {
        t.motivo = QStringLiteral("la factura no tiene una fecha válida");
        return t;
    }
    AjustesVerifactu a = lee_ajustes_verifactu();
    if (a.certificado.isEmpty()) {
        t.motivo = QStringLiteral("la empresa no tiene certificado de cliente para VERI*FACTU");
        return t;
    }
    if (const QString por = clave_para_preguntar(a); !por.isEmpty()) {
        t.motivo = por;
        return t;
    }
    if (!pase_envio::espera(TituloPase, TextoPase)) {
        t.motivo = QStringLiteral("se ha cancelado");
        return t;
    }
    struct Estado {
        PaginacionConsulta paginas;
        std::optional<RegistroConsultado> hallado;
        QSet<QString> vistas;
        QString fallo;
        bool hecho = false;
    };
    auto e = std::make_shared<Estado>();
    const Obligado o = obligado_de(base_datos_empresa(), id.nif);
    const QString url = direccion_verifactu(a);
    const OpcionesEnvioAgencia opciones = opciones_verifactu(a);
    FuenteEnviosAgencia fuente = [e, id, fecha, o, url, opciones]() -> std::optional<PeticionAgencia> {
        if (e->hecho || !e->fallo.isEmpty()) return std::nullopt;
        auto lector = std::make_shared<LectorConsulta>();
        const OpcionesEnvioAgencia op = opciones_consulta(opciones, lector);
        const QByteArray cuerpo = peticion_consulta(o, fecha.year(), fecha.month(), id.num_serie, e->paginas.clave);
        return PeticionAgencia{url, cuerpo, op, [e, id, lector](const RespuestaHttpAgencia& h) {
                                   const RespuestaConsulta c = h.estado_http ? lector->respuesta() : RespuestaConsulta{};
                                   if (!c.leida) {
                                       e->fallo = motivo_sin_respuesta(c, h);
                                       return false;
                                   }
                                   int nuevas = 0;
                                   for (const RegistroConsultado& x : c.registros) {
                                       if (!e->vistas.contains(clave_de(x.id))) ++nuevas;
                                       e->vistas.insert(clave_de(x.id));
                                       if (x.id.num_serie == id.num_serie && x.id.fecha == id.fecha &&
                                           x.id.nif.compare(id.nif, Qt::CaseInsensitive) == 0)
                                           e->hallado = x;
                                   }
                                   QString por;
                                   if (!e->hallado && e->paginas.sigue(c, nuevas, &por)) return true;
                                   if (!por.isEmpty() && !e->hallado) {
                                       e->fallo = por;
                                       return false;
                                   }
                                   e->hecho = true;
                                   return true;
                               }};
    };
    const bool iniciada = pase_envio::inicia_en_trabajador(fuente, [e](const QString& error) {
        if (!error.isEmpty() && e->fallo.isEmpty() && !e->hecho) e->fallo = error;
    });
    if (!iniciada) {
        t.motivo = QStringLiteral("otro envío a la AEAT está en curso");
        return t;
    }
    if (!pase_envio::espera(TituloPase, QStringLiteral("Preguntando a la AEAT (VERI*FACTU) si tiene la factura %1 ...").arg(id.num_serie)) &&
        !e->hecho) {
        t.motivo = QStringLiteral("se ha cancelado");
        return t;
    }
    if (!e->hecho) {
        t.motivo = e->fallo.isEmpty() ? QStringLiteral("no se ha obtenido respuesta") : e->fallo;
        return t;
    }
    if (!e->hallado) {
        t.que = TenidoAeat::Que::Nada;
        return t;
    }
    const bool esta = std::any_of(huellas.begin(), huellas.end(),
                                  [&](const QString& h) { return h.compare(e->hallado->huella, Qt::CaseInsensitive) == 0; });
    t.que = esta ? TenidoAeat::Que::Esta : TenidoAeat::Que::Otra;
    return t;
}

}  // namespace tarnex
