#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/DiarioSalidas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/CadenaVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/SoapVerifactu.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QHash>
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

QString carpeta_de(const QString& empresa) { return QFileInfo(empresa).absolutePath() + QStringLiteral("/VeriFactu/"); }

// The questions owed, by chain, beside the company files: a restore of a file does not undo them.
std::shared_ptr<BaseDatos> debidas(const QString& empresa, bool crear) {
    const QString f = carpeta_de(empresa) + QStringLiteral("Consultas.db");
    std::shared_ptr<BaseDatos> bd;
    if (!QFileInfo::exists(f)) {
        if (!crear) return nullptr;
        QDir().mkpath(carpeta_de(empresa));
        bd = BaseDatos::crea(f);
    } else {
        bd = BaseDatos::abre(f);
    }
    if (!bd->existe_tabla(QStringLiteral("Debidas")))
        bd->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Debidas (Cadena VARCHAR(120) NOT NULL PRIMARY KEY, Huella "
                                   "VARCHAR(64), Empresa LONGTEXT, Fecha DATETIME)"));
    return bd;
}

// The last record of one of the file's chains.
struct Ultimo {
    QString cadena, nif, num_serie, fecha, huella, generado;
    qint64 orden = 0;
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

// Whether the installation's chain store knows the record: this folder made it, or saw its file.
bool conocido(const QString& empresa, const Ultimo& u) {
    const QString f = carpeta_de(empresa) + QStringLiteral("Cadenas.db");
    if (!QFileInfo::exists(f)) return false;
    try {
        auto bd = BaseDatos::abre(f, true);
        if (!bd->existe_tabla(QStringLiteral("Emitidos")) || !bd->existe_tabla(QStringLiteral("Cadenas"))) return false;
        return !bd->valor_consulta(QStringLiteral("SELECT 1 FROM Emitidos WHERE Emisor = ? AND Huella = ?"), {u.nif, u.huella})
                    .isNull() &&
               !bd->valor_consulta(QStringLiteral("SELECT 1 FROM Cadenas WHERE Emisor = ? LIMIT 1"), {u.nif}).isNull();
    } catch (const std::exception&) {
        return false;   // a store that cannot be read vouches for nothing
    }
}

bool debida(const QString& empresa, const QString& cadena) {
    try {
        auto bd = debidas(empresa, false);
        return bd && !bd->valor_consulta(QStringLiteral("SELECT 1 FROM Debidas WHERE Cadena = ?"), {cadena}).isNull();
    } catch (const std::exception&) {
        return false;
    }
}

void debe(const QString& empresa, const Ultimo& u) {
    try {
        debidas(empresa, true)->Execute(QStringLiteral("INSERT OR IGNORE INTO Debidas (Cadena, Huella, Empresa, Fecha) VALUES "
                                                       "(?, ?, ?, ?)"),
                                        {u.cadena, u.huella, QFileInfo(empresa).absoluteFilePath(), ahora()});
    } catch (const std::exception&) {
        // Unwritable: the question is asked now all the same, and at the next opening again.
    }
}

void salda(const QString& empresa, const QString& cadena) {
    try {
        if (auto bd = debidas(empresa, false)) bd->Execute(QStringLiteral("DELETE FROM Debidas WHERE Cadena = ?"), {cadena});
    } catch (const std::exception&) {
        // Asked again later: what it writes is written once.
    }
}

// The file's chains the folder does not vouch for, or whose question is owed.
std::vector<Ultimo> sin_cubrir(BaseDatos& bd) {
    std::vector<Ultimo> r;
    const QString empresa = QFileInfo(bd.Name()).absoluteFilePath();
    for (const Ultimo& u : ultimos(bd))
        if (debida(empresa, u.cadena) || !conocido(empresa, u)) r.push_back(u);
    return r;
}

// The owed questions of the file's chains, each from the record the file had last when it was
// owed: the records made since may be numbers given again, and are judged against the AEAT's.
std::vector<Ultimo> debidas_de(BaseDatos& bd) {
    std::vector<Ultimo> r;
    const QString empresa = QFileInfo(bd.Name()).absoluteFilePath();
    if (!QFileInfo::exists(carpeta_de(empresa) + QStringLiteral("Consultas.db")) || !bd.existe_tabla(Registros)) return r;
    try {
        auto d = debidas(empresa, false);
        if (!d) return r;
        for (const QString& cadena : cadenas_de_registros(bd, QStringLiteral("[Registros VeriFactu]"))) {
            const QVariant huella = d->valor_consulta(QStringLiteral("SELECT COALESCE(Huella, '') FROM Debidas WHERE Cadena = ?"),
                                                      {cadena});
            if (huella.isNull()) continue;
            if (const auto u = ultimo_de(bd, cadena, huella.toString())) r.push_back(*u);
        }
    } catch (const std::exception&) {
        // A store that cannot be read owes nothing now; the next opening asks again.
    }
    return r;
}

bool parte_numero(const QString& num_serie, QString* serie, qint64* numero) {
    const qsizetype i = num_serie.lastIndexOf(QStringLiteral(" - "));
    if (i < 0) return false;
    bool ok = false;
    *numero = num_serie.mid(i + 3).trimmed().toLongLong(&ok);
    *serie = num_serie.left(i).trimmed();
    return ok && !serie->isEmpty();
}

QDateTime momento(const QString& generado) { return QDateTime::fromString(generado, Qt::ISODate); }

QString nombre_razon(BaseDatos& bd) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Razon Social] FROM [Datos Empresa]"));
    return rs->Eof() ? QString() : rs->valor(0).toString().trimmed();
}

// The program's write of a record row keeps its seal when it held (as the sender's writes do).
// One question of one chain: the months from the file's last record to today's, page after page.
struct Pregunta {
    Ultimo u;
    QDate mes;                       // the month asked now (its first day)
    QDate hasta;
    std::optional<IdFactura> clave;  // the next page
    QList<RegistroConsultado> vistos;
};

// What a finished question found, for the user.
struct Hallazgo {
    QStringList numeros;     // held now, which the file lacked
    QStringList dos_veces;   // numbers the file gave to another invoice than the AEAT's
    QString ultimo;          // the record the chain goes on from
};

// Writes what the AEAT holds and the file lacks: the numbers, the chain's head, records of
// numbers given twice kept from going. In the company file's one transaction, then the chain
// store's.
Hallazgo concluye(BaseDatos& bd, const Pregunta& q) {
    Hallazgo h;
    // The file's records of the issuer, read once: by fingerprint, and by number and year.
    struct Suya {
        qint64 id;
        QString fecha, estado;
    };
    QSet<QString> propias;
    QHash<QString, std::vector<Suya>> por_numero;
    const auto numero_y_ano = [](const QString& num_serie, const QString& fecha) { return num_serie + QLatin1Char('|') + fecha.right(4); };
    bd.recorre_consulta(QStringLiteral("SELECT Huella, ID, NumSerieFactura, FechaExpedicionFactura, Estado FROM "
                                       "[Registros VeriFactu] WHERE IDEmisorFactura = ?"),
                        {q.u.nif}, [&](std::vector<QVariant>& f) {
                            propias.insert(f[0].toString().trimmed().toUpper());
                            const QString fecha = f[3].toString().trimmed();
                            por_numero[numero_y_ano(f[2].toString().trimmed(), fecha)].push_back(
                                {f[1].toLongLong(), fecha, f[4].toString()});
                        });
    std::vector<RegistroConsultado> nuevos;
    for (const RegistroConsultado& r : q.vistos)
        if (!propias.contains(r.huella.trimmed().toUpper())) nuevos.push_back(r);
    // The chain goes on from the file's last record, each record naming the one before it; where
    // the answer names none, the latest one generated after the file's last record.
    const RegistroConsultado* ultimo = nullptr;
    {
        QString huella = q.u.huella;
        QSet<QString> pasadas;
        for (;;) {
            const auto it = std::find_if(nuevos.begin(), nuevos.end(), [&](const RegistroConsultado& r) {
                return r.anterior.compare(huella, Qt::CaseInsensitive) == 0 && !pasadas.contains(r.huella.toUpper());
            });
            if (it == nuevos.end()) break;
            ultimo = &*it;
            huella = it->huella;
            pasadas.insert(huella.toUpper());
        }
    }
    if (!ultimo) {
        const QDateTime desde = momento(q.u.generado);
        for (const RegistroConsultado& r : nuevos) {
            const QDateTime m = momento(r.generado);
            if (!m.isValid() || (desde.isValid() && m < desde)) continue;
            if (!ultimo || m > momento(ultimo->generado)) ultimo = &r;
        }
    }
    const bool con_numeros = bd.existe_tabla(QStringLiteral("Numeros Declarados"));
    {
        Transaccion t(bd);
        for (const RegistroConsultado& r : nuevos) {
            QString serie;
            qint64 numero = 0;
            if (!parte_numero(r.id.num_serie, &serie, &numero)) continue;
            if (con_numeros && bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Numeros Declarados] WHERE [SerieE] = ? AND "
                                                                "[NumeroE] = ?"),
                                                 {serie, numero})
                                   .isNull()) {
                bd.Execute(QStringLiteral("INSERT INTO [Numeros Declarados] ([SerieE], [NumeroE], [NumSerieFactura], [Estado], "
                                          "[Fecha]) VALUES (?, ?, ?, ?, ?)"),
                           {serie, numero, r.id.num_serie.left(60), r.estado.left(30), ahora()});
            }
            h.numeros << QStringLiteral("%1 (%2)").arg(r.id.num_serie, r.id.fecha);
            // The file gave the same number of the same year to another invoice: its record would
            // declare a second invoice under it.
            // Of another date, another invoice; of the same date, another invoice while the file's
            // record never reached the AEAT (a record of the same invoice the AEAT settled, and a
            // later one of it made elsewhere, are one invoice).
            std::vector<Suya> suyas;
            if (const auto it = por_numero.constFind(numero_y_ano(r.id.num_serie, r.id.fecha)); it != por_numero.cend())
                for (const Suya& x : *it)
                    if (x.fecha != r.id.fecha || x.estado == Pendiente || x.estado == Enviando) suyas.push_back(x);
            if (!suyas.empty())
                h.dos_veces << QStringLiteral("%1: la AEAT tiene la del %2; este fichero dio el mismo número a la del %3")
                                   .arg(r.id.num_serie, r.id.fecha, suyas.front().fecha);
            for (const Suya& suya : suyas) {
                const qint64 id = suya.id;
                if (suya.estado != Pendiente) continue;
                if (!escribe_registro_verifactu(bd, id,
                                {{QStringLiteral("Estado"), Incorrecto},
                                 {QStringLiteral("Codigo"), QStringLiteral("3000")},
                                 {QStringLiteral("Descripcion"),
                                  QStringLiteral("La AEAT ya tiene otra factura con el número %1 (la del %2), declarada "
                                                 "desde otro equipo o después de la copia de este fichero: este registro no "
                                                 "se envía. La factura necesita otro número")
                                      .arg(r.id.num_serie, r.id.fecha)},
                                 {QStringLiteral("ProximoIntento"), QVariant()}},
                                                Pendiente))
                    continue;
                auto rs = bd.OpenRecordset(QStringLiteral("SELECT TipoDocumento, Numero FROM [Registros VeriFactu] WHERE ID = ?"),
                                           TipoRecordset::Dinamico, {id});
                const QString tipo = rs->valor(0).toString();
                const qint32 n = rs->valor(1).toInt();
                rs.reset();
                try {
                    ServicioDocumentos::marca(bd, ServicioDocumentos::clase(tipo), n, {{QStringLiteral("EstadoVerifactu"), Incorrecto}});
                } catch (const std::exception&) {
                    // A kind whose header keeps no state: the row says it.
                }
            }
        }
        t.confirma();
    }
    // The installation's store learns the file's chain (made again from the company files when
    // missing), so that the folder vouches for it from now on.
    TurnoCadenaVerifactu turno(q.u.nif, bd);
    if (ultimo) {
        const qint64 orden = std::max(turno.cabeza() ? turno.cabeza()->orden : 0,
                                      bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM [Registros VeriFactu] "
                                                                       "WHERE Cadena = ?"),
                                                        {q.u.cadena})
                                          .toLongLong()) +
                             1;
        std::vector<CabezaVerifactu> hechos;
        for (const RegistroConsultado& r : nuevos)
            hechos.push_back({0, q.u.nif, r.id.num_serie, r.id.fecha, r.huella.trimmed().toUpper()});
        const CabezaVerifactu cabeza{orden, q.u.nif, ultimo->id.num_serie, ultimo->id.fecha, ultimo->huella.trimmed().toUpper()};
        if (!turno.cabeza() || turno.cabeza()->huella.compare(cabeza.huella, Qt::CaseInsensitive) != 0) turno.adopta(hechos, cabeza);
        h.ultimo = QStringLiteral("%1 (%2)").arg(ultimo->id.num_serie, ultimo->id.fecha);
    }
    return h;
}

QString texto_hallazgo(const QString& empresa, const Hallazgo& h) {
    if (h.numeros.isEmpty()) return {};
    // A short list on the screen: the first ones and how many more.
    constexpr int Mostrados = 15;
    QStringList lista = h.numeros.mid(0, Mostrados);
    if (h.numeros.size() > Mostrados) lista << QStringLiteral("... y %1 más").arg(h.numeros.size() - Mostrados);
    const QString cuantas = h.numeros.size() == 1 ? QStringLiteral("una factura declarada")
                                                  : QStringLiteral("%1 facturas declaradas").arg(h.numeros.size());
    QString t = QStringLiteral("La AEAT tiene %1 de la empresa «%2» que este fichero no tiene (emitidas en otro equipo o "
                               "después de su copia):\n%3\n%4 no se darán de nuevo.")
                    .arg(cuantas, empresa, lista.join(QLatin1Char('\n')),
                         h.numeros.size() == 1 ? QStringLiteral("Ese número") : QStringLiteral("Esos números"));
    if (!h.ultimo.isEmpty())
        t += QStringLiteral(" El próximo registro se encadena tras el último que tiene la AEAT, el de %1.").arg(h.ultimo);
    if (!h.dos_veces.isEmpty())
        t += QStringLiteral("\nEstos números se dieron dos veces:\n%1\nEl registro de la factura de este fichero no se envía: "
                            "esa factura necesita otro número.")
                 .arg(h.dos_veces.mid(0, Mostrados).join(QLatin1Char('\n')) +
                      (h.dos_veces.size() > Mostrados ? QStringLiteral("\n... y %1 más").arg(h.dos_veces.size() - Mostrados)
                                                       : QString()));
    return t;
}

QString texto_sin_pregunta(const QString& empresa, const Ultimo& u, QString por) {
    // The cause is one sentence of this one: its own full stop would make two.
    while (por.endsWith(QLatin1Char('.'))) por.chop(1);
    return QStringLiteral("No se ha podido preguntar a la AEAT qué facturas tiene declaradas de la empresa «%1» después del "
                          "último registro de este fichero (%2, del %3): %4.\nEste fichero viene de otro equipo, de otra "
                          "carpeta o de una copia, y la AEAT puede tener facturas emitidas después que no están en él: "
                          "sus números podrían darse de nuevo. Antes de emitir, compruebe en la sede de la AEAT el último "
                          "número declarado de cada serie. Se le preguntará de nuevo antes del próximo envío.")
        .arg(empresa, u.num_serie, u.fecha, por);
}

// The requests of the questions of `preguntas`, one after another; `fin` gets each one's end:
// what it found, or why it stopped.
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
    bool rehusada = false;   // the AEAT answered, refusing the question itself
    std::optional<Ultimo> sin;
};

Pregunta pregunta_de(const Ultimo& u) {
    Pregunta q;
    q.u = u;
    QDate f = QDate::fromString(u.fecha, QStringLiteral("dd-MM-yyyy"));
    const QDateTime g = momento(u.generado);
    if (g.isValid() && (!f.isValid() || g.date() < f)) f = g.date();
    q.hasta = hoy();
    if (!f.isValid() || f > q.hasta) f = q.hasta;
    q.mes = QDate(f.year(), f.month(), 1);
    return q;
}

std::optional<PeticionAgencia> siguiente(const std::shared_ptr<Ronda>& r) {
    if (!r->fallo.isEmpty() || r->actual >= r->preguntas.size()) return std::nullopt;
    if (!r->bd) r->bd = BaseDatos::abre(r->ruta);
    Pregunta& q = r->preguntas[r->actual];
    const QByteArray cuerpo = peticion_consulta(r->obligado, q.mes.year(), q.mes.month(), QString(), q.clave);
    auto aplica = [r](const RespuestaHttpAgencia& h) {
        Pregunta& q = r->preguntas[r->actual];
        const RespuestaConsulta c = h.estado_http ? lee_respuesta_consulta(h.cuerpo) : RespuestaConsulta{};
        if (!c.leida) {
            r->fallo = c.fallo.clase == RespuestaRegistro::Clase::Fallo ? c.fallo.texto_fallo
                       : !h.error.isEmpty()                             ? h.error
                       : h.estado_http                                  ? QStringLiteral("la AEAT respondió con el error HTTP %1").arg(h.estado_http)
                                                                        : QStringLiteral("respuesta no reconocida");
            r->sin = q.u;
            r->rehusada = c.fallo.clase == RespuestaRegistro::Clase::Fallo;
            return false;
        }
        q.vistos += c.registros;
        if (c.mas && c.clave && c.clave != q.clave) {
            q.clave = c.clave;   // the next page of the month
            return true;
        }
        q.clave.reset();
        q.mes = q.mes.addMonths(1);
        if (q.mes <= q.hasta) return true;
        const Hallazgo h2 = concluye(*r->bd, q);
        salda(r->ruta, q.u.cadena);
        if (const QString t = texto_hallazgo(r->empresa, h2); !t.isEmpty()) r->hallado << t;
        ++r->actual;
        return true;
    };
    return PeticionAgencia{r->url, cuerpo, r->opciones, aplica};
}

QString nombre_de(BaseDatos& bd) {
    try {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Nombre] FROM [Datos Empresa] LIMIT 1"));
        if (!rs->Eof() && !rs->valor(0).toString().trimmed().isEmpty()) return rs->valor(0).toString().trimmed();
    } catch (const std::exception&) {
    }
    return QFileInfo(bd.Name()).fileName();
}

std::shared_ptr<Ronda> ronda_de(BaseDatos& bd, const std::vector<Ultimo>& us, const QString& url,
                                const OpcionesEnvioAgencia& o) {
    auto r = std::make_shared<Ronda>();
    r->ruta = QFileInfo(bd.Name()).absoluteFilePath();
    r->empresa = nombre_de(bd);
    r->obligado = {us.front().nif, nombre_razon(bd)};
    if (r->obligado.nombre.isEmpty()) r->obligado.nombre = us.front().nif;
    r->url = url;
    r->opciones = o;
    for (const Ultimo& u : us) r->preguntas.push_back(pregunta_de(u));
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
// Files whose question the AEAT refused (its fault, not the network's): their records go
// meanwhile, so that a question the AEAT will not answer never holds the declaring back for good;
// it is asked again after a while.
std::map<QString, QDateTime>& aplazadas() {
    static std::map<QString, QDateTime> m;
    return m;
}
constexpr int MinutosAplazada = 10;

}  // namespace

bool consulta_salidas_debida(BaseDatos& bd) { return !debidas_de(bd).empty(); }

void consulta_salidas_al_abrir() {
    try {
        if (estado().FicheroEmpresa.isEmpty()) return;
        if (const QString t = restablece_ajustes_verifactu(); !t.isEmpty()) MsgBox(t, Botones::Aceptar, Icono::Informacion);
        if (!verifactu_activo()) return;
        BaseDatos& bd = base_datos_empresa();
        const std::vector<Ultimo> us = sin_cubrir(bd);
        if (us.empty()) return;
        const QString ruta = QFileInfo(bd.Name()).absoluteFilePath();
        // Once per opening: a replaced file (a restore) and its opening both reach here.
        {
            QString clave = ruta;
            for (const Ultimo& u : us) clave += QLatin1Char('|') + u.huella;
            static std::map<QString, QDateTime> recientes;
            const auto it = recientes.find(clave);
            if (it != recientes.end() && it->second.secsTo(ahora()) < 120 && it->second <= ahora()) return;
            recientes[clave] = ahora();
        }
        for (const Ultimo& u : us) debe(ruta, u);
        const QString empresa = nombre_de(bd);
        const AjustesVerifactu a = lee_ajustes_verifactu();
        QString por;
        if (a.certificado.isEmpty())
            por = QStringLiteral("la empresa no tiene certificado de cliente para VERI*FACTU (indíquelo en «Activar "
                                 "VERI*FACTU»)");
        else if (const QString c = comprueba_certificado_verifactu(a.certificado, a.clave); !c.isEmpty())
            por = c;
        if (por.isEmpty() && !pase_envio::espera(TituloPase, TextoPase)) por = QStringLiteral("se ha cancelado");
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
            else if (!pase_envio::espera(TituloPase, TextoPase) && r->fallo.isEmpty())
                r->fallo = QStringLiteral("se ha cancelado");
        }
        if (r && !r->hallado.isEmpty()) MsgBox(r->hallado.join(QStringLiteral("\n\n")), Botones::Aceptar, Icono::Exclamacion);
        if (r && !r->fallo.isEmpty()) {
            por = r->fallo;
            if (r->actual < r->preguntas.size()) r->sin = r->preguntas[r->actual].u;
        }
        if (!por.isEmpty())
            MsgBox(texto_sin_pregunta(empresa, r && r->sin ? *r->sin : us.front(), por), Botones::Aceptar, Icono::Exclamacion);
    } catch (const std::exception&) {
        // The question stays owed: the sender asks it before its first record goes.
    }
}

std::optional<PeticionAgencia> consulta_salidas_pendiente(BaseDatos& bd, const QString& url,
                                                          const OpcionesEnvioAgencia& opciones,
                                                          const std::function<void(const QString&)>& dice) {
    const QString ruta = QFileInfo(bd.Name()).absoluteFilePath();
    std::shared_ptr<Ronda> r;
    {
        QMutexLocker l(&cerrojo_envio());
        if (const auto a = aplazadas().find(ruta); a != aplazadas().end()) {
            if (a->second > ahora()) return std::nullopt;
            aplazadas().erase(a);
        }
        auto it = en_envio().find(ruta);
        if (it != en_envio().end()) r = it->second;
    }
    if (!r) {
        const std::vector<Ultimo> us = debidas_de(bd);
        if (us.empty()) return std::nullopt;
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
        if (!sigue && r->rehusada) {
            if (dice)
                dice(QStringLiteral("La AEAT no ha respondido a la pregunta de qué facturas tiene declaradas de la empresa "
                                    "«%1» después del último registro de este fichero: %2. Los registros se envían; se le "
                                    "preguntará de nuevo dentro de %3 minutos.")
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

}  // namespace tarnex
