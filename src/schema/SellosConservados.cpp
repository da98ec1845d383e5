#include "schema/SellosConservados.h"

#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"
#include "schema/PasosFiscales.h"

#include <QHash>

#include <limits>
#include <vector>

namespace tarnex {

namespace {

// Documents per read.
constexpr int Bloque = 2000;

// The connection's temporary table of the documents the chain wrote after the seals' read.
const QString TablaTocados = QStringLiteral("sellos_tocados");

QString literal_texto(const QString& t) {
    QString r = t;
    return QLatin1Char('\'') + r.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString cabecera_de(const QString& tipo) { return QStringLiteral("Cabecera ") + tipo; }
QString lineas_de(const QString& tipo) { return QStringLiteral("Lineas ") + tipo; }

thread_local SellosConservados* en_curso_ = nullptr;

std::function<void(const QString&)>& gancho_sellos() {
    static std::function<void(const QString&)> g;
    return g;
}

// Whether a row of the kind keeps a seal at all.
bool hay_sellos(BaseDatos& bd, const QString& tipo) {
    for (const QString& t : {cabecera_de(tipo), lineas_de(tipo)}) {
        if (!tabla_tiene_campo(bd, t, QStringLiteral("hash"))) continue;
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT 1 FROM %1 WHERE [hash] IS NOT NULL AND [hash] <> '' LIMIT 1").arg(cita_identificador(t)),
            TipoRecordset::Dinamico);
        if (!rs->Eof()) return true;
    }
    return false;
}

// A row's share of its document's mark of stored seals; summed, so the order rows are read in
// does not count, and a line more or less moves it.
quint64 huella_fila(bool cabecera, qint32 linea, const QString& guardado) {
    quint64 x = qHash(guardado, 0x5e11051ull) ^ (quint64(quint32(linea)) << 1) ^ (cabecera ? 1u : 0u);
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Each field of a table with its type, in their order: what a row's seal text follows.
QStringList campos_de(BaseDatos& bd, const QString& tabla) {
    QStringList r;
    for (const DefCampo& c : bd.definicion_tabla(tabla).Campos)
        r << c.Nombre.toUpper() + QLatin1Char('\x1f') + QString::number(static_cast<int>(c.Tipo)) + QLatin1Char('\x1f') +
                 QString::number(c.Tamano);
    return r;
}

// The rows of the documents numbered from `primero` to `ultimo`, as recorre_sellos gives them;
// with `con_texto`, each header's seal text and lines' seals too.
void lee_bloque(BaseDatos& bd, const QString& tipo, qint64 primero, qint64 ultimo,
                const std::function<void(const FilaSellada&)>& fila, const std::function<bool(qint32 numero)>& solo,
                bool con_texto = false) {
    const QString cab = cita_identificador(cabecera_de(tipo));
    const QString lin = cita_identificador(lineas_de(tipo));
    QHash<qint32, QString> cola;
    FilaSellada f;
    auto l = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] BETWEEN ? AND ? ORDER BY [Numero], [Linea]")
                                  .arg(lin),
                              TipoRecordset::Dinamico, {primero, ultimo});
    const int pn = l->posicion_campo(QStringLiteral("Numero"));
    const int pl = l->posicion_campo(QStringLiteral("Linea"));
    const int ph = l->posicion_campo(QStringLiteral("hash"));
    for (; !l->Eof(); l->MoveNext()) {
        f.numero = l->valor(pn).toInt();
        if (solo && !solo(f.numero)) continue;
        f.linea = pl < 0 ? 0 : l->valor(pl).toInt();
        f.sello = sello_fila(*l);
        f.guardado = ph < 0 ? QString() : l->valor(ph).toString();
        cola[f.numero] += f.sello;
        fila(f);
    }
    l->Close();
    f.cabecera = true;
    f.linea = 0;
    auto c = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] BETWEEN ? AND ? ORDER BY [Numero]").arg(cab),
                              TipoRecordset::Dinamico, {primero, ultimo});
    const int cn = c->posicion_campo(QStringLiteral("Numero"));
    const int chs = c->posicion_campo(QStringLiteral("hash"));
    for (; !c->Eof(); c->MoveNext()) {
        f.numero = c->valor(cn).toInt();
        if (solo && !solo(f.numero)) continue;
        if (con_texto) {
            f.texto = texto_sello_fila(*c);
            f.cola = cola.value(f.numero);
            f.sello = sello_de_texto(f.texto, f.cola);
        } else {
            f.sello = sello_fila(*c, cola.value(f.numero));
        }
        f.guardado = chs < 0 ? QString() : c->valor(chs).toString();
        fila(f);
    }
    c->Close();
}

}  // namespace

namespace {

void recorre(BaseDatos& bd, const QString& tipo, const std::function<void(const FilaSellada&)>& fila,
             const std::function<bool(qint32 numero)>& solo, bool con_texto) {
    if (!bd.existe_tabla(cabecera_de(tipo)) || !bd.existe_tabla(lineas_de(tipo))) return;
    const QString cab = cita_identificador(cabecera_de(tipo));
    const QString lin = cita_identificador(lineas_de(tipo));
    // The blocks follow the numbers of both tables, so lines left without a header are read too.
    const QString numeros = QStringLiteral("SELECT Numero FROM (SELECT [Numero] FROM %1 UNION SELECT [Numero] FROM %2) "
                                           "WHERE Numero > ? ORDER BY Numero LIMIT %3")
                                .arg(cab, lin)
                                .arg(Bloque);
    qint64 desde = std::numeric_limits<qint32>::min() - qint64(1);
    for (;;) {
        auto n = bd.OpenRecordset(numeros, TipoRecordset::Dinamico, {desde});
        if (n->Eof()) break;
        const qint64 primero = n->valor(0).toLongLong();
        qint64 ultimo = primero;
        for (; !n->Eof(); n->MoveNext()) ultimo = n->valor(0).toLongLong();
        n->Close();
        lee_bloque(bd, tipo, primero, ultimo, fila, solo, con_texto);
        desde = ultimo;
    }
}

}  // namespace

void recorre_sellos(BaseDatos& bd, const QString& tipo, const std::function<void(const FilaSellada&)>& fila,
                    const std::function<bool(qint32 numero)>& solo) {
    recorre(bd, tipo, fila, solo, false);
}

void pon_gancho_sellos(std::function<void(const QString& punto)> gancho) { gancho_sellos() = std::move(gancho); }

SellosConservados::SellosConservados(BaseDatos& bd)
    : bd_(bd), anterior_(en_curso_), aviso_(std::make_unique<AvisoCambioCampos>([this](BaseDatos& cambiada, const QString& tabla) {
          // Each opening of the file is an object of its own over the thread's one connection.
          if (cambiada.conexion() == bd_.conexion()) antes_del_cambio(tabla);
      })) {
    en_curso_ = this;
}

SellosConservados::~SellosConservados() {
    en_curso_ = anterior_;
    try {
        // A chain that ended before its reseal: what it rolled back took them already.
        deja_de_vigilar();
    } catch (const std::exception&) {
    }
}

SellosConservados* SellosConservados::en_curso(BaseDatos& bd) {
    for (SellosConservados* s = en_curso_; s; s = s->anterior_)
        if (s->bd_.conexion() == bd.conexion()) return s;
    return nullptr;
}

void SellosConservados::lee_antes() {
    leidos_.clear();
    deja_de_vigilar();
    // Taken before the first read: unchanged in the hold, nobody else wrote in between.
    version_leida_ = version_datos_ajena(bd_);
    for (const QString& tipo : tipos_documento_sellados()) {
        if (!bd_.existe_tabla(cabecera_de(tipo)) || !bd_.existe_tabla(lineas_de(tipo))) continue;
        LeidoTipo& l = leidos_[tipo];
        if (!hay_sellos(bd_, tipo)) {
            l.sin_sellos = true;
            continue;
        }
        l.campos_cabecera = campos_de(bd_, cabecera_de(tipo));
        l.campos_lineas = campos_de(bd_, lineas_de(tipo));
        recorre(
            bd_, tipo,
            [&l](const FilaSellada& f) {
                Leido& d = l.documentos[f.numero];
                d.huella += huella_fila(f.cabecera, f.linea, f.guardado);
                if (f.guardado.isEmpty() || f.guardado != f.sello) return;
                if (f.cabecera) {
                    d.cabecera = true;
                    d.texto = {f.texto, f.cola};
                } else {
                    d.lineas.push_back(f.linea);
                }
            },
            {}, true);
        // From here on, what this connection writes into the kind's rows is noted: the texts
        // read stand only for the rows nobody wrote since.
        vigila(tipo);
    }
    if (gancho_sellos()) gancho_sellos()(QStringLiteral("leidos"));
}

void SellosConservados::retiene_de_lo_leido(const QString& tipo, LeidoTipo& leido, Retenidos& r) {
    // The texts stand for the rows only while the fields are those they were read with.
    const bool con_textos = leido.campos_cabecera == campos_de(bd_, cabecera_de(tipo)) &&
                            leido.campos_lineas == campos_de(bd_, lineas_de(tipo));
    if (con_textos) {
        r.campos_cabecera = leido.campos_cabecera;
        r.campos_lineas = leido.campos_lineas;
    }
    const auto toma = [&r, con_textos](qint32 numero, Leido& d) {
        if (d.cabecera) {
            r.cabeceras.insert(numero);
            if (con_textos) r.textos.emplace(numero, std::move(d.texto));
        }
        for (qint32 linea : d.lineas) r.lineas.insert({numero, linea});
    };
    if (version_datos_ajena(bd_) == version_leida_) {
        for (auto& [numero, d] : leido.documentos) toma(numero, d);
        return;
    }
    // Another program wrote since: each document whose stored seals are not those read (a line
    // more or less, a seal written) is digested again here; the others held as they did. The
    // program's writes to a sealed row write its seal with it; only a change made outside the
    // program that leaves the seal alone goes unseen here.
    std::unordered_map<qint32, quint64> ahora;
    for (bool cabecera : {false, true}) {
        const QString t = cabecera ? cabecera_de(tipo) : lineas_de(tipo);
        const QString sello = tabla_tiene_campo(bd_, t, QStringLiteral("hash")) ? QStringLiteral("[hash]") : QStringLiteral("NULL");
        const QString linea =
            !cabecera && tabla_tiene_campo(bd_, t, QStringLiteral("Linea")) ? QStringLiteral("[Linea]") : QStringLiteral("0");
        auto rs = bd_.OpenRecordset(
            QStringLiteral("SELECT [Numero], %1, %2 FROM %3").arg(linea, sello, cita_identificador(t)), TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            ahora[rs->valor(0).toInt()] += huella_fila(cabecera, rs->valor(1).toInt(), rs->valor(2).toString());
        rs->Close();
    }
    std::set<qint32> cambiados;
    for (const auto& [numero, huella] : ahora) {
        auto d = leido.documentos.find(numero);
        if (d != leido.documentos.end() && d->second.huella == huella)
            toma(numero, d->second);
        else
            cambiados.insert(numero);
    }
    for (qint32 numero : cambiados)
        lee_bloque(
            bd_, tipo, numero, numero,
            [&r](const FilaSellada& f) {
                if (f.guardado.isEmpty() || f.guardado != f.sello) return;
                if (f.cabecera)
                    r.cabeceras.insert(f.numero);
                else
                    r.lineas.insert({f.numero, f.linea});
            },
            {});
}

void SellosConservados::antes_del_cambio(const QString& tabla) {
    for (const QString& tipo : tipos_documento_sellados()) {
        if (tabla.compare(cabecera_de(tipo), Qt::CaseInsensitive) != 0 &&
            tabla.compare(lineas_de(tipo), Qt::CaseInsensitive) != 0)
            continue;
        if (tipos_.count(tipo)) return;   // read at the kind's first change
        Retenidos& r = tipos_[tipo];
        const auto leido = leidos_.find(tipo);
        if (leido != leidos_.end()) {
            LeidoTipo l = std::move(leido->second);
            leidos_.erase(leido);
            if (!l.sin_sellos) {
                retiene_de_lo_leido(tipo, l, r);
                return;
            }
            if (version_datos_ajena(bd_) == version_leida_) return;
        }
        // A kind with no seal stored keeps nothing, and costs no digest.
        if (!hay_sellos(bd_, tipo)) return;
        recorre_sellos(bd_, tipo, [&r](const FilaSellada& f) {
            if (f.guardado.isEmpty() || f.guardado != f.sello) return;
            if (f.cabecera)
                r.cabeceras.insert(f.numero);
            else
                r.lineas.insert({f.numero, f.linea});
        });
        return;
    }
}

// The change only added fields at the header's end, the lines' fields as they were: each header
// held as read gets its seal from its text of then, the new fields' values (read here) and its
// lines' seals, which did not change. Those headers leave the rows to seal again the usual way.
void SellosConservados::resella_por_textos(const QString& tipo, Retenidos& r) {
    if (r.textos.empty()) return;
    {
        // What the chain wrote into their rows since they were read: those documents are
        // sealed again from their rows.
        auto t = bd_.OpenRecordset(QStringLiteral("SELECT DISTINCT Numero FROM temp.[%1] WHERE Tipo = ?").arg(TablaTocados),
                                   TipoRecordset::Dinamico, {tipo});
        for (; !t->Eof(); t->MoveNext()) r.textos.erase(t->valor(0).toInt());
    }
    if (r.campos_lineas != campos_de(bd_, lineas_de(tipo))) {
        r.textos.clear();
        return;
    }
    const QStringList ahora = campos_de(bd_, cabecera_de(tipo));
    if (ahora.size() <= r.campos_cabecera.size() || ahora.mid(0, r.campos_cabecera.size()) != r.campos_cabecera) return;
    const std::vector<DefCampo> campos = bd_.definicion_tabla(cabecera_de(tipo)).Campos;
    QStringList nuevos;
    for (std::size_t i = static_cast<std::size_t>(r.campos_cabecera.size()); i < campos.size(); ++i)
        nuevos << cita_identificador(campos[i].Nombre);
    const QString cab = cita_identificador(cabecera_de(tipo));
    const QString orden = QStringLiteral("UPDATE %1 SET [hash] = ? WHERE [Numero] = ?").arg(cab);
    auto rs = bd_.OpenRecordset(QStringLiteral("SELECT [Numero], %1 FROM %2").arg(nuevos.join(QStringLiteral(", ")), cab),
                                TipoRecordset::Dinamico);
    std::vector<std::pair<qint32, QString>> sellos;
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 numero = rs->valor(0).toInt();
        auto t = r.textos.find(numero);
        if (t == r.textos.end()) continue;
        t->second.texto += texto_sello_fila(*rs, 1);
        sellos.emplace_back(numero, sello_de_texto(t->second.texto, t->second.cola));
        r.textos.erase(t);
        r.cabeceras.erase(numero);
    }
    rs->Close();
    for (const auto& [numero, sello] : sellos) bd_.Execute(orden, {sello, numero});
    r.textos.clear();
    // The lines' fields are those they had: no line's seal changed.
    r.lineas.clear();
}

// Notes, in a temporary table of the connection, each document of the kind whose header fields
// of now or whose lines this connection writes from here on (the chain's steps, in the hold): the
// texts read before the hold no longer stand for them. A field added later with a value for the
// stored rows writes none of these fields.
void SellosConservados::vigila(const QString& tipo) {
    bd_.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [%1] (Tipo TEXT, Numero INTEGER)").arg(TablaTocados));
    const auto columnas = [this](const QString& tabla) {
        QStringList c;
        for (const DefCampo& f : bd_.definicion_tabla(tabla).Campos)
            if (f.Nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) != 0) c << cita_identificador(f.Nombre);
        return c.join(QStringLiteral(", "));
    };
    const QString cab = cabecera_de(tipo), lin = lineas_de(tipo);
    const struct {
        QString tabla, suceso, fila;
    } vigias[] = {
        {cab, QStringLiteral("UPDATE OF ") + columnas(cab), QStringLiteral("NEW")},
        {cab, QStringLiteral("DELETE"), QStringLiteral("OLD")},
        {lin, QStringLiteral("UPDATE OF ") + columnas(lin), QStringLiteral("NEW")},
        {lin, QStringLiteral("INSERT"), QStringLiteral("NEW")},
        {lin, QStringLiteral("DELETE"), QStringLiteral("OLD")},
    };
    for (const auto& v : vigias) {
        const QString nombre = QStringLiteral("sellos_vigia_%1").arg(++vigias_);
        bd_.Execute(QStringLiteral("CREATE TEMP TRIGGER [%1] AFTER %2 ON main.%3 BEGIN INSERT INTO [%4] (Tipo, Numero) "
                                   "VALUES (%5, %6.[Numero]); END")
                        .arg(nombre, v.suceso, cita_identificador(v.tabla), TablaTocados, literal_texto(tipo), v.fila));
        vigilantes_ << nombre;
    }
}

void SellosConservados::deja_de_vigilar() {
    for (const QString& n : std::as_const(vigilantes_)) bd_.Execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.[%1]").arg(n));
    if (!vigilantes_.isEmpty()) bd_.Execute(QStringLiteral("DROP TABLE IF EXISTS temp.[%1]").arg(TablaTocados));
    vigilantes_.clear();
}

void SellosConservados::resella() {
    // A table rebuilt since took its watches with it: nothing read before the hold stands then.
    bool vigilados = true;
    for (const QString& n : std::as_const(vigilantes_))
        vigilados = vigilados && !bd_.valor_consulta(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'trigger' "
                                                                    "AND name = ?"),
                                                     {n})
                                      .isNull();
    for (auto& [tipo, r] : tipos_) {
        if (!vigilados) r.textos.clear();
        resella_por_textos(tipo, r);
    }
    deja_de_vigilar();
    for (auto& [tipo, r] : tipos_) {
        if (r.cabeceras.empty() && r.lineas.empty()) continue;
        struct Cambio {
            bool cabecera;
            qint32 numero, linea;
            QString sello;
        };
        std::set<qint32> documentos(r.cabeceras);
        for (const auto& l : r.lineas) documentos.insert(l.first);
        std::vector<Cambio> cambios;
        recorre_sellos(
            bd_, tipo,
            [&](const FilaSellada& f) {
                if (f.guardado == f.sello) return;
                const bool retenida = f.cabecera ? r.cabeceras.count(f.numero) > 0 : r.lineas.count({f.numero, f.linea}) > 0;
                if (retenida) cambios.push_back({f.cabecera, f.numero, f.linea, f.sello});
            },
            [&documentos](qint32 n) { return documentos.count(n) > 0; });
        const QString cab = cita_identificador(cabecera_de(tipo));
        const QString lin = cita_identificador(lineas_de(tipo));
        for (const Cambio& c : cambios)
            if (c.cabecera)
                bd_.Execute(QStringLiteral("UPDATE %1 SET [hash] = ? WHERE [Numero] = ?").arg(cab), {c.sello, c.numero});
            else
                bd_.Execute(QStringLiteral("UPDATE %1 SET [hash] = ? WHERE [Numero] = ? AND [Linea] = ?").arg(lin),
                            {c.sello, c.numero, c.linea});
    }
    tipos_.clear();
}

}  // namespace tarnex
