#include "admin/ConciliacionSalidas.h"

#include "admin/RestauracionTbai.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/base/TurnoSistema.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/platform/CadenasTbai.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/EstadosRegistros.h"
#include "core/text/MensajesEstandar.h"
#include "documents/servicio/DocumentoGuardado.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/HuellaVerifactu.h"
#include "treasury/remesas/DiarioFicherosBanco.h"

#include <QFileInfo>
#include <QSet>

#include <map>

namespace tarnex {

namespace {

const QString Registros = QStringLiteral("Registros VeriFactu");
const QString Marcas = QStringLiteral("Traspasos Empresa Nueva");
const QString Numeros = QStringLiteral("Numeros Declarados");
const QString Alias = QStringLiteral("diario_salidas");

QStringList nombres_campos(const DefTabla& d) {
    QStringList r;
    for (const DefCampo& c : d.Campos) r << c.Nombre;
    return r;
}

QString lista(const QStringList& columnas, const QString& prefijo = {}) {
    QStringList l;
    for (const QString& c : columnas) l << prefijo + cita_identificador(c);
    return l.join(QStringLiteral(", "));
}

QString marcas(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

// "F27 - 3" as the series and number it was issued with.
bool parte_numero(const QString& num_serie, QString* serie, qint64* numero) {
    const qsizetype i = num_serie.lastIndexOf(QStringLiteral(" - "));
    if (i <= 0) return false;
    bool ok = false;
    *numero = num_serie.mid(i + 3).trimmed().toLongLong(&ok);
    *serie = num_serie.left(i).trimmed();
    return ok && !serie->isEmpty();
}

QString importe_visto(const QString& importe) {
    QString r = importe;
    return r.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString linea_factura(const RegistroSalido& r) {
    QString l = QStringLiteral("Factura %1 del %2").arg(r.num_serie, QString(r.fecha_expedicion).replace('-', '/'));
    if (r.operacion == QLatin1String("Anulacion")) l += QStringLiteral(", anulación");
    else if (!r.importe.isEmpty()) l += QStringLiteral(", %1 €").arg(importe_visto(r.importe));
    return l;
}

QString linea_registro(const RegistroSalido& r) {
    QString l = QStringLiteral("- ") + linea_factura(r);
    // Each state as it is: only a pending record goes again by itself.
    l += registro_verifactu_en_aeat(r.estado) ? QStringLiteral(" (ya en la AEAT: %1)").arg(r.estado)
                                              : QStringLiteral(" (%1)").arg(destino_registro_verifactu(r.estado));
    return l;
}

QString lineas_traspasos(const std::vector<TraspasoSalido>& traspasos) {
    std::map<QString, QStringList> por_destino;
    std::map<QString, QString> nombres;
    for (const TraspasoSalido& t : traspasos) {
        por_destino[t.destino] << QStringLiteral("- ") + nombre_item_traspasado(t.tabla, t.numero);
        nombres[t.destino] = t.nombre;
    }
    QStringList partes;
    for (const auto& [destino, items] : por_destino)
        partes << QStringLiteral("A la empresa «%1» (%2):\n%3").arg(nombres[destino], destino, items.join(QLatin1Char('\n')));
    return partes.join(QLatin1Char('\n'));
}

// Where the item the mark names is in `bd`: the header of a kind of document, or a dues table.
bool item_presente(BaseDatos& bd, const QString& tabla, qint32 numero) {
    const QString cabecera = QStringLiteral("Cabecera ") + tabla;
    QString t = tabla, clave = QStringLiteral("Numero");
    if (bd.existe_tabla(cabecera)) {
        t = cabecera;
    } else {
        if (!bd.existe_tabla(tabla)) return false;
        clave = bd.definicion_tabla(tabla).campo_clave();
        if (clave.isEmpty()) return false;
    }
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(cita_identificador(t), cita_identificador(clave)),
                              {numero})
                .isNull();
}

// The bound of a series' number: the numbers are kept in Long fields ([NumeroE]).
constexpr qint64 NumeroMaximo = 2147483647;

bool numero_en_limites(qint64 n) { return n >= 1 && n <= NumeroMaximo; }

// What is told of a row that did not hold, at most this many lines of them.
constexpr int LineasApartadas = 20;

// A record row of the store, by its columns' names (lower case).
struct FilaRegistro {
    std::map<QString, QVariant> v;
    QString s(const char* c) const {
        const auto i = v.find(QString::fromLatin1(c).toLower());
        return i == v.end() ? QString() : i->second.toString();
    }
    qint64 n(const char* c) const {
        const auto i = v.find(QString::fromLatin1(c).toLower());
        return i == v.end() ? 0 : i->second.toLongLong();
    }
    RegistroSalido salido() const {
        return {s("NumSerieFactura"), s("FechaExpedicionFactura"), s("Operacion"), s("ImporteTotal"), s("Estado"),
                s("FechaHoraHusoGenRegistro")};
    }
};

// The issuer's chain store, read-only: what vouches for a record.
class CadenaEmisor {
public:
    explicit CadenaEmisor(const QString& carpeta) {
        const QString f = carpeta + QStringLiteral("/VeriFactu/Cadenas.db");
        if (!QFileInfo::exists(f)) return;
        try {
            bd_ = BaseDatos::abre(f, true);
            if (!bd_->existe_tabla(QStringLiteral("Emitidos"))) bd_.reset();
        } catch (const std::exception&) {
            bd_.reset();
        }
    }
    // Why the chain does not vouch for `r`, or empty: the fingerprint recomputed from its values,
    // the record on the chain under it with its number and place, its previous the chain's record
    // before it.
    QString motivo(const FilaRegistro& r, const QString& nif) const {
        const QString emisor = emisor_cadena_tbai(r.s("IDEmisorFactura"));
        if (nif.isEmpty() || emisor != nif || r.s("Cadena").section(QLatin1Char('|'), 0, 0) != nif)
            return QStringLiteral("no es de esta empresa (NIF %1)").arg(emisor.isEmpty() ? QStringLiteral("vacío") : emisor);
        const bool anulacion = r.s("Operacion") == QLatin1String("Anulacion");
        const QString huella =
            anulacion ? huella_anulacion_verifactu(r.s("IDEmisorFactura"), r.s("NumSerieFactura"), r.s("FechaExpedicionFactura"),
                                                   r.s("HuellaAnterior"), r.s("FechaHoraHusoGenRegistro"))
                      : huella_alta_verifactu(r.s("IDEmisorFactura"), r.s("NumSerieFactura"), r.s("FechaExpedicionFactura"),
                                              r.s("TipoFactura"), r.s("CuotaTotal"), r.s("ImporteTotal"), r.s("HuellaAnterior"),
                                              r.s("FechaHoraHusoGenRegistro"));
        if (huella.isEmpty() || huella != r.s("Huella")) return QStringLiteral("su huella no corresponde a sus datos");
        if (!bd_) return QStringLiteral("no hay encadenamiento de la instalación que lo respalde");
        try {
            auto rs = bd_->OpenRecordset(QStringLiteral("SELECT NumSerie, Orden FROM Emitidos WHERE Emisor = ? AND Huella = ?"),
                                         TipoRecordset::Dinamico, {nif, huella});
            if (rs->Eof() || rs->valor(0).toString() != r.s("NumSerieFactura") || rs->valor(1).toLongLong() != r.n("Orden"))
                return QStringLiteral("no consta en el encadenamiento de la instalación");
            const QString anterior = r.s("HuellaAnterior");
            if (anterior.isEmpty()) return r.n("Orden") == 1 ? QString() : QStringLiteral("no sigue a ningún registro");
            const QVariant orden = bd_->valor_consulta(QStringLiteral("SELECT Orden FROM Emitidos WHERE Emisor = ? AND Huella = ?"),
                                                       {nif, anterior});
            if (orden.isNull() || orden.toLongLong() != r.n("Orden") - 1)
                return QStringLiteral("no sigue al registro anterior del encadenamiento");
        } catch (const std::exception&) {
            return QStringLiteral("el encadenamiento de la instalación no se puede leer");
        }
        return {};
    }

    // Whether `r` is the issue another workstation (or this one) is making now: the chain's
    // proposal, its turn still held. Neither taken nor kept aside: its commit vouches for it, or
    // its death leaves the proposal to nobody, and the row is read again at the next opening.
    bool en_curso(const FilaRegistro& r, const QString& nif) const {
        if (!bd_) return false;
        try {
            if (bd_->valor_consulta(QStringLiteral("SELECT 1 FROM Cadenas WHERE Emisor = ? AND Estado = 'Propuesta' AND Huella = ?"),
                                    {nif, r.s("Huella")})
                    .isNull())
                return false;
        } catch (const std::exception&) {
            return false;
        }
        return turno_ocupado(QFileInfo(bd_->Name()).absolutePath() + QStringLiteral("/Cadenas.lock"));
    }

private:
    std::shared_ptr<BaseDatos> bd_;
};

enum class Factura { Tenida, Traida, Perdida, Otra, NoTraida };

// The invoice of a vouched record: held by the file as issued under its number, it stands; a
// draft of it or missing, it is put in place whole as it was issued (from `fuente`, the file a
// restore replaces, else from the store); nowhere whole, it is lost, and the user is told.
Factura factura_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const ClaseDocumento& clase, qint32 numero, const FilaRegistro& r,
                          const QString& serie, qint64 numero_e, ConciliacionSalidas& c) {
    const QString tabla = cita_identificador(clase.tabla_cabecera());
    const DefTabla d = bd.definicion_tabla(clase.tabla_cabecera());
    if (d.posicion_campo(QStringLiteral("SerieE")) < 0 || d.posicion_campo(QStringLiteral("NumeroE")) < 0) return Factura::Perdida;
    // The store's invoice is taken only as the record names it: its number, series and issued number.
    const QString guardada = r.s("Factura");
    const bool guardada_es_suya =
        !guardada.isEmpty() &&
        bd.valor_consulta(QStringLiteral("SELECT json_extract(?1, '$.cabecera[0].Numero') = ?2 AND "
                                         "json_extract(?1, '$.cabecera[0].SerieE') = ?3 AND "
                                         "json_extract(?1, '$.cabecera[0].NumeroE') = ?4"),
                          {guardada, numero, serie, numero_e})
                .toInt() == 1;
    bool borrador = false;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT COALESCE([SerieE], ''), [NumeroE] FROM %1 WHERE [Numero] = ?").arg(tabla),
                               TipoRecordset::Dinamico, {numero});
    if (!rs->Eof()) {
        borrador = true;
        const QString suya = rs->valor(0).toString().trimmed();
        const qint64 suyo = rs->valor(1).toLongLong();
        rs.reset();
        if (!suya.isEmpty()) return suya == serie && suyo == numero_e ? Factura::Tenida : Factura::Otra;
        // A draft of another document under its number (the file went on numbering from an older
        // copy than the one it replaces): never overwritten; the invoice stays in the replaced file.
        if (fuente && fuente->existe_tabla(clase.tabla_cabecera()) &&
            !mismo_documento(bd, *fuente, clase.tabla_cabecera(), clase.tabla_lineas(), numero))
            return Factura::NoTraida;
    } else {
        rs.reset();
    }
    if (fuente && fuente->existe_tabla(clase.tabla_cabecera()) &&
        !fuente->valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ? AND [SerieE] = ? AND [NumeroE] = ?").arg(tabla),
                                {numero, serie, numero_e})
             .isNull()) {
        const QString json = factura_entera(*fuente, clase.nombre, numero);
        if (pon_documento_guardado(bd, clase, numero, json, &c.recibos)) return Factura::Traida;
    }
    if (!guardada_es_suya) return Factura::Perdida;
    // With nothing to compare it with but the store, a draft for another client is another
    // document: never overwritten.
    if (borrador && d.posicion_campo(QStringLiteral("Cliente")) >= 0 &&
        bd.valor_consulta(QStringLiteral("SELECT COALESCE(CAST([Cliente] AS TEXT), '') = COALESCE(CAST(json_extract(?, "
                                         "'$.cabecera[0].Cliente') AS TEXT), '') FROM %1 WHERE [Numero] = ?")
                              .arg(tabla),
                          {guardada, numero})
                .toInt() != 1)
        return Factura::NoTraida;
    return pon_documento_guardado(bd, clase, numero, guardada, &c.recibos) ? Factura::Traida : Factura::Perdida;
}

// A row of the store kept aside: never taken, told once (the first few by their line).
struct Apartado {
    bool registro = true;
    QVariantList clave;   // Registros: Cadena, Orden; Traspasos: Tabla, Numero, Destino
    QString motivo, texto;
};

// One row of the store past the file's last record of its chain: written back with its invoice
// when the chain vouches for it, else kept aside.
void registro_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const CadenaEmisor& cadena, const FilaRegistro& r,
                        const QStringList& columnas, const QStringList& cols, bool con_id, const QString& nif,
                        ConciliacionSalidas& c, std::vector<Apartado>& apartados) {
    const RegistroSalido salido = r.salido();
    const auto aparta = [&](const QString& motivo) {
        apartados.push_back({true, {r.s("Cadena"), r.n("Orden")}, motivo,
                             apartados.size() < size_t(LineasApartadas) ? linea_factura(salido) : QString()});
    };
    QString motivo = cadena.motivo(r, nif);
    QString serie;
    qint64 numero_e = 0;
    if (motivo.isEmpty() && !parte_numero(salido.num_serie, &serie, &numero_e)) motivo = QStringLiteral("su número no se entiende");
    if (motivo.isEmpty() && !numero_en_limites(numero_e)) motivo = QStringLiteral("su número pasa del mayor que admite la serie");
    const ClaseDocumento* clase = clase_documento(r.s("TipoDocumento"));
    if (motivo.isEmpty() && (!clase || !bd.existe_tabla(clase->tabla_cabecera()))) motivo = QStringLiteral("no nombra una factura");
    if (!motivo.isEmpty()) {
        if (!cadena.en_curso(r, nif)) aparta(motivo);
        return;
    }
    const qint32 numero = qint32(r.n("Numero"));
    const bool anulacion = salido.operacion == QLatin1String("Anulacion");
    const auto retiene_numero = [&] {
        if (!bd.existe_tabla(Numeros) ||
            !bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Numeros Declarados] WHERE [SerieE] = ? AND [NumeroE] = ?"),
                               {serie, numero_e})
                 .isNull())
            return;
        bd.Execute(QStringLiteral("INSERT INTO [Numeros Declarados] ([SerieE], [NumeroE], [NumSerieFactura], [TipoDocumento], "
                                  "[Numero], [Estado], [Fecha]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {serie, numero_e, salido.num_serie, r.s("TipoDocumento"), numero, salido.estado, ahora()});
        c.numeros << salido.num_serie;
    };
    Factura f = Factura::Tenida;
    if (!anulacion) {
        f = factura_de_vuelta(bd, fuente, *clase, numero, r, serie, numero_e, c);
    } else if (bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ? AND [SerieE] = ? AND [NumeroE] = ?")
                                     .arg(cita_identificador(clase->tabla_cabecera())),
                                 {numero, serie, numero_e})
                   .isNull()) {
        f = Factura::Perdida;
    } else if (pon_documento_guardado(bd, *clase, numero, r.s("Factura"))) {
        // A cancellation keeps the invoice as it left it: cancelled, its dues as it left them.
        f = Factura::Traida;
    }
    if (f == Factura::Otra) {
        aparta(QStringLiteral("la %1 nº %2 de esta empresa tiene otro número emitido").arg(clase->palabras.singular).arg(numero));
        // The chain vouches for the record: its number is the AEAT's and is never given again.
        retiene_numero();
        return;
    }
    if (f == Factura::NoTraida) {
        c.no_traidas << QStringLiteral("- %1 (%2 nº %3)").arg(salido.num_serie, clase->palabras.singular).arg(numero);
    } else if (f == Factura::Perdida) {
        c.perdidas << QStringLiteral("- %1 (%2 nº %3)%4")
                          .arg(linea_factura(salido), clase->palabras.singular)
                          .arg(numero)
                          .arg(salido.estado.startsWith(QLatin1String("Correct")) || salido.estado.startsWith(QLatin1String("Aceptad"))
                                   ? QStringLiteral(": ya en la AEAT")
                                   : QString());
    } else {
        // Under its own ID, which keeps its seal; one taken meanwhile by a record of this file
        // (written by an older program) gives it a new one.
        const bool id_libre = con_id && bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(cita_identificador(Registros)),
                                                          {r.n("ID")})
                                            .isNull();
        const QStringList escritas = id_libre ? columnas : cols;
        QVariantList p;
        for (const QString& x : escritas) p << r.v.at(x.toLower());
        bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(cita_identificador(Registros), lista(escritas), marcas(int(escritas.size()))),
                   p);
        c.registros.push_back(salido);
        // The invoice brought as it was issued shows its record's later state, as the sender shows it.
        if (f == Factura::Traida && bd.definicion_tabla(clase->tabla_cabecera()).posicion_campo(QStringLiteral("EstadoVerifactu")) >= 0)
            ServicioDocumentos::marca(bd, *clase, numero, {{QStringLiteral("EstadoVerifactu"), salido.estado}});
        if (f == Factura::Traida)
            c.recuperadas << QStringLiteral("- %1 (%2 nº %3)").arg(salido.num_serie, clase->palabras.singular).arg(numero);
    }
    if (!anulacion) retiene_numero();
}


void registros_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const QString& carpeta, const QSet<QString>& del_diario,
                         const QString& identidad,
                         const QString& nif, bool completo, ConciliacionSalidas& c, std::vector<Apartado>& apartados) {
    if (!bd.existe_tabla(Registros) || !del_diario.contains(QStringLiteral("huella"))) return;
    const QStringList propias = nombres_campos(bd.definicion_tabla(Registros));
    QStringList columnas;
    for (const QString& x : propias)
        if (del_diario.contains(x.toLower())) columnas << x;
    QStringList leidas = columnas;
    leidas << QStringLiteral("Factura");
    const CadenaEmisor cadena(carpeta);
    QStringList cols = columnas;
    cols.removeIf([](const QString& x) { return x.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; });
    const bool con_id = cols.size() != columnas.size();
    // One pass, chain by chain from the file's own last record (a copy holds a chain up to a
    // record, never one after a record it lacks), through the store's index on (Identidad,
    // Cadena, Orden) a page at a time: a restore and an opening cost the same at any size.
    const QString sql = QStringLiteral("SELECT %1 FROM %2.Registros j WHERE j.Identidad = ? AND j.Cadena = ? AND j.Orden > ? "
                                       "ORDER BY j.Identidad, j.Cadena, j.Orden LIMIT 500")
                            .arg(lista(leidas, QStringLiteral("j.")), Alias);
    for (const QString& k : cadenas_de_registros(bd, Alias + QStringLiteral(".Registros"), identidad)) {
        qint64 ultimo = bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM %1 WHERE Cadena = ?")
                                              .arg(cita_identificador(Registros)),
                                          {k})
                            .toLongLong();
        for (;;) {
            std::vector<FilaRegistro> filas;
            bd.recorre_consulta(sql, {identidad, k, ultimo}, [&](std::vector<QVariant>& f) {
                FilaRegistro r;
                for (qsizetype i = 0; i < leidas.size(); ++i) r.v[leidas[i].toLower()] = f[size_t(i)];
                filas.push_back(std::move(r));
            });
            if (filas.empty()) break;
            ultimo = filas.back().n("Orden");
            for (const FilaRegistro& r : filas) registro_de_vuelta(bd, fuente, cadena, r, columnas, cols, con_id, nif, c, apartados);
        }
    }
    if (!completo) return;
    // A record the file holds in an older state (sent since the copy) takes the later one, as the
    // store keeps it whole: so the sender never sends again what the AEAT took. Only the states:
    // the record itself (its fingerprint, its ID) is the file's.
    QStringList sets;
    for (const char* x : {"Estado", "Codigo", "Descripcion", "CSV", "FechaEnvio", "Intentos", "ProximoIntento", "Incidencia",
                          "EstadoRegistroDuplicado", "hash"})
        if (del_diario.contains(QString::fromLatin1(x).toLower()) && propias.contains(QString::fromLatin1(x), Qt::CaseInsensitive))
            sets << QStringLiteral("%1 = (SELECT j.%1 FROM %2.Registros j WHERE j.Identidad = ?1 AND j.Cadena = %3.Cadena AND "
                                   "j.Orden = %3.Orden)")
                        .arg(cita_identificador(QString::fromLatin1(x)), Alias, cita_identificador(Registros));
    if (sets.isEmpty() || !del_diario.contains(QStringLiteral("fechaenvio"))) return;
    // Only the file's records still unsettled, through its index on their state.
    bd.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %1.Estado IN ('Pendiente', 'Enviando') AND EXISTS (SELECT 1 FROM "
                              "%3.Registros j WHERE j.Identidad = ?1 AND j.Cadena = %1.Cadena AND j.Orden = %1.Orden AND "
                              "j.Huella IS %1.Huella AND j.ID IS %1.ID AND (COALESCE(j.FechaEnvio, '') > "
                              "COALESCE(%1.FechaEnvio, '') OR (j.Estado IS NOT %1.Estado AND j.Estado NOT IN "
                              "('Pendiente', 'Enviando'))))")
                   .arg(cita_identificador(Registros), sets.join(QStringLiteral(", ")), Alias),
               {identidad});
}

// The last invoice each chain store of the folder holds for the issuer (VERI*FACTU's and
// TicketBAI's), as "series - number": what the file must not give again even when the program
// folder's own record of what left it is missing or older than the chain.
QStringList cabezas_de_cadenas(const QString& carpeta, const QString& nif, const QString& empresa) {
    QStringList r;
    const auto lee = [&](const QString& fichero, const QString& sql, const QVariantList& p) {
        if (!QFileInfo::exists(fichero)) return;
        try {
            auto bd = BaseDatos::abre(fichero, true);
            if (!bd->existe_tabla(QStringLiteral("Cadenas"))) return;
            // Only the heads this company file issued: another file's (the new year's company
            // goes on with the chain) are that file's numbers.
            bd->recorre_consulta(sql, p, [&](std::vector<QVariant>& f) {
                if (QFileInfo(f[1].toString()).fileName().compare(empresa, Qt::CaseInsensitive) == 0) r << f[0].toString();
            });
        } catch (const std::exception&) {
            // A store that cannot be read now holds nothing here; the store's own record stands.
        }
    };
    lee(carpeta + QStringLiteral("/VeriFactu/Cadenas.db"),
        QStringLiteral("SELECT NumSerie, Empresa FROM Cadenas WHERE Emisor = ? AND Estado = 'Cabeza'"), {nif});
    lee(carpeta + QStringLiteral("/Tbai/Cadenas.db"),
        QStringLiteral("SELECT Serie || ' - ' || Numero, Empresa FROM Cadenas WHERE Emisor = ? AND Estado = 'Cabeza' AND "
                       "COALESCE(Serie, '') <> ''"),
        {nif});
    return r;
}

// Those heads' numbers the file's invoices do not carry become numbers held.
void cabezas_de_vuelta(BaseDatos& bd, const QString& nombre, ConciliacionSalidas& c) {
    if (!bd.existe_tabla(Numeros) || !bd.existe_tabla(QStringLiteral("Datos Empresa"))) return;
    QString nif;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [NIF] FROM [Datos Empresa]"));
        if (!rs->Eof()) nif = emisor_cadena_tbai(rs->valor(0).toString());
    }
    if (nif.isEmpty()) return;
    for (const QString& num_serie :
         cabezas_de_cadenas(QFileInfo(ruta_programa(nombre)).absolutePath(), nif, QFileInfo(nombre).fileName())) {
        QString serie;
        qint64 numero = 0;
        if (!parte_numero(num_serie, &serie, &numero) || !numero_en_limites(numero)) continue;
        bool llevado = !bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Numeros Declarados] WHERE [SerieE] = ? AND "
                                                         "[NumeroE] >= ?"),
                                          {serie, numero})
                            .isNull();
        for (const QString& tipo : {QStringLiteral("Facturas de Venta"), QStringLiteral("Facturas Rectificativas de Venta"),
                                    QStringLiteral("Tickets de Venta")}) {
            const QString t = QStringLiteral("Cabecera ") + tipo;
            if (llevado || !bd.existe_tabla(t) || bd.definicion_tabla(t).posicion_campo(QStringLiteral("NumeroE")) < 0) continue;
            llevado = !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [SerieE] = ? AND [NumeroE] >= ?")
                                             .arg(cita_identificador(t)),
                                         {serie, numero})
                           .isNull();
        }
        if (llevado) continue;
        bd.Execute(QStringLiteral("INSERT INTO [Numeros Declarados] ([SerieE], [NumeroE], [NumSerieFactura], [Estado], [Fecha]) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {serie, numero, num_serie, QStringLiteral("Encadenada"), ahora()});
        c.numeros << num_serie;
    }
}

void traspasos_de_vuelta(BaseDatos& bd, const QString& identidad, ConciliacionSalidas& c, std::vector<Apartado>& apartados) {
    if (!bd.existe_tabla(Marcas)) return;
    const bool parcial = bd.definicion_tabla(Marcas).posicion_campo(QStringLiteral("Parcial")) >= 0;
    std::vector<std::pair<TraspasoSalido, bool>> faltan;
    bd.recorre_consulta(QStringLiteral("SELECT j.Tabla, j.Numero, COALESCE(j.Nuevo, j.Numero), j.Destino, j.Nombre, j.Fecha, "
                                       "j.Parcial FROM %1.Traspasos j WHERE j.Identidad = ? AND NOT EXISTS (SELECT 1 FROM %2 m "
                                       "WHERE m.[Tabla] = j.Tabla AND m.[Numero] = j.Numero AND m.[Empresa] = j.Destino) "
                                       "ORDER BY j.Identidad, j.Tabla, j.Numero, j.Destino")
                            .arg(Alias, cita_identificador(Marcas)),
                        {identidad}, [&](std::vector<QVariant>& f) {
                            faltan.push_back({{f[0].toString(), f[1].toInt(), f[2].toInt(), f[3].toString(),
                                               f[4].toString(), f[5].toDateTime()},
                                              f[6].toBool()});
                        });
    for (const auto& [t, es_parcial] : faltan) {
        // An item the copy does not hold is nobody's to mark (its number may be given to another).
        if (!item_presente(bd, t.tabla, t.numero)) continue;
        // Vouched only by the company it names: one of the folder that holds the item carried.
        QString motivo;
        const QString destino = ruta_programa(t.destino);
        if (!es_fichero_empresa(QFileInfo(t.destino).fileName()) || !QFileInfo::exists(destino)) {
            motivo = QStringLiteral("la empresa que nombra no existe");
        } else {
            try {
                auto otra = BaseDatos::abre(destino, true);
                if (!item_presente(*otra, t.tabla, t.nuevo)) motivo = QStringLiteral("la empresa que nombra no lo tiene");
            } catch (const std::exception&) {
                motivo = QStringLiteral("la empresa que nombra no se puede leer");
            }
        }
        if (!motivo.isEmpty()) {
            apartados.push_back({false,
                                 {t.tabla, t.numero, t.destino},
                                 motivo,
                                 apartados.size() < size_t(LineasApartadas)
                                     ? QStringLiteral("%1, llevado a %2").arg(nombre_item_traspasado(t.tabla, t.numero), t.destino)
                                     : QString()});
            continue;
        }
        bd.Execute(QStringLiteral("INSERT INTO [Traspasos Empresa Nueva] ([Tabla], [Numero], [Nuevo], [Empresa], [Nombre], "
                                  "[Cerrojo], [Fecha]%1) VALUES (?, ?, ?, ?, ?, NULL, ?%2)")
                       .arg(parcial ? QStringLiteral(", [Parcial]") : QString(), parcial ? QStringLiteral(", ?") : QString()),
                   parcial ? QVariantList{t.tabla, t.numero, t.nuevo, t.destino, t.nombre, t.fecha, es_parcial}
                           : QVariantList{t.tabla, t.numero, t.nuevo, t.destino, t.nombre, t.fecha});
        c.traspasos.push_back(t);
    }
}

// The rows that did not hold, moved aside in the store (in a transaction of its own, after the
// company's): never read again, so told once. A store that cannot be written keeps them, and
// tells them again.
void aparta_filas(const QString& empresa, const QString& identidad, const std::vector<Apartado>& apartados) {
    if (apartados.empty()) return;
    try {
        auto diario = abre_diario_salidas(empresa);
        Transaccion t(*diario);
        for (const Apartado& a : apartados) {
            QVariantList p{identidad};
            p.append(a.clave);
            if (a.registro) {
                diario->Execute(QStringLiteral("INSERT OR REPLACE INTO Apartados (Identidad, Clave, Texto, Motivo, Fecha) SELECT "
                                               "Identidad, 'R|' || Cadena || '|' || Orden, NumSerieFactura, ?, ? FROM Registros "
                                               "WHERE Identidad = ? AND Cadena = ? AND Orden = ?"),
                                QVariantList{a.motivo, ahora()} + p);
                diario->Execute(QStringLiteral("DELETE FROM Registros WHERE Identidad = ? AND Cadena = ? AND Orden = ?"), p);
            } else {
                diario->Execute(QStringLiteral("INSERT OR REPLACE INTO Apartados (Identidad, Clave, Texto, Motivo, Fecha) SELECT "
                                               "Identidad, 'T|' || Tabla || '|' || Numero || '|' || Destino, Tabla || ' ' || "
                                               "Numero, ?, ? FROM Traspasos WHERE Identidad = ? AND Tabla = ? AND Numero = ? "
                                               "AND Destino = ?"),
                                QVariantList{a.motivo, ahora()} + p);
                diario->Execute(QStringLiteral("DELETE FROM Traspasos WHERE Identidad = ? AND Tabla = ? AND Numero = ? AND "
                                               "Destino = ?"),
                                p);
            }
        }
        t.confirma();
    } catch (const std::exception&) {
    }
}

}  // namespace

// Before the company's hold: the store's rows past the file's last record of each chain that the
// chain does not vouch for, moved aside at once, so that however many a store from outside holds,
// the hold is not kept while they are read.
std::vector<Apartado> sin_respaldo(BaseDatos& destino, const QString& vivo, const QString& carpeta, const IdentidadSalidas& id) {
    std::vector<Apartado> r;
    if (!destino.existe_tabla(Registros)) return r;
    try {
        auto diario = abre_diario_salidas(vivo);
        QStringList leidas;
        QSet<QString> tiene;
        for (const QString& x : nombres_campos(diario->definicion_tabla(QStringLiteral("Registros")))) tiene.insert(x.toLower());
        for (const char* x : {"Cadena", "Orden", "Operacion", "IDEmisorFactura", "NumSerieFactura", "FechaExpedicionFactura",
                              "TipoFactura", "CuotaTotal", "ImporteTotal", "Huella", "HuellaAnterior", "FechaHoraHusoGenRegistro",
                              "ImporteTotal"})
            if (tiene.contains(QString::fromLatin1(x).toLower())) leidas << QString::fromLatin1(x);
        if (!tiene.contains(QStringLiteral("huella"))) return r;
        const CadenaEmisor cadena(carpeta);
        const QString sql = QStringLiteral("SELECT %1 FROM Registros WHERE Identidad = ? AND Cadena = ? AND Orden > ? ORDER BY "
                                           "Identidad, Cadena, Orden LIMIT 500")
                                .arg(lista(leidas));
        for (const QString& k : cadenas_de_registros(*diario, QStringLiteral("Registros"), id.identidad)) {
            qint64 ultimo = destino.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM %1 WHERE Cadena = ?")
                                                       .arg(cita_identificador(Registros)),
                                                   {k})
                                .toLongLong();
            for (bool mas = true; mas;) {
                mas = false;
                diario->recorre_consulta(sql, {id.identidad, k, ultimo}, [&](std::vector<QVariant>& f) {
                    mas = true;
                    FilaRegistro fila;
                    for (qsizetype i = 0; i < leidas.size(); ++i) fila.v[leidas[i].toLower()] = f[size_t(i)];
                    ultimo = fila.n("Orden");
                    const QString motivo = cadena.motivo(fila, id.emisor);
                    if (!motivo.isEmpty() && !cadena.en_curso(fila, id.emisor))
                        r.push_back({true, {k, ultimo}, motivo,
                                     r.size() < size_t(LineasApartadas) ? linea_factura(fila.salido()) : QString()});
                });
            }
        }
    } catch (const std::exception&) {
        // Read again in the hold, where what cannot be read is told.
        r.clear();
    }
    aparta_filas(vivo, id.identidad, r);
    return r;
}

ConciliacionSalidas concilia_salidas(BaseDatos& destino, const QString& nombre, bool completo, const QString& fuente) {
    ConciliacionSalidas c;
    std::shared_ptr<BaseDatos> origen = fuente.isEmpty() || !QFileInfo::exists(fuente) ? nullptr : BaseDatos::abre(fuente, true);
    const QString vivo = ruta_programa(nombre);
    const QString carpeta = QFileInfo(vivo).absolutePath();
    c.sin_escritura = carpeta_salidas_sin_escritura(vivo);
    // A file without an identity has nothing in the store: it is given one when something leaves it.
    IdentidadSalidas id = identidad_salidas(destino, false);
    // A copy given its identity at its upgrade (made before the files kept one), or made before
    // anything left the company (it had none yet), is the company it is restored over, when that
    // one is of its NIF.
    if (origen && (id.identidad.isEmpty() || id.identidad.startsWith(QLatin1String("D-")))) {
        const IdentidadSalidas suya = identidad_salidas(*origen, false);
        if (!suya.identidad.isEmpty() && suya.identidad != id.identidad && suya.emisor == id.emisor &&
            destino.definicion_tabla(QStringLiteral("Datos Empresa")).posicion_campo(QStringLiteral("IdentidadEmpresa")) >= 0) {
            destino.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [IdentidadEmpresa] = ?"), {suya.identidad});
            id.identidad = suya.identidad;
        }
    }
    const QString diario_ruta = ruta_diario_salidas(vivo);
    const std::vector<Apartado> previos = id.identidad.isEmpty() ? std::vector<Apartado>() : sin_respaldo(destino, vivo, carpeta, id);
    std::vector<Apartado> apartados;
    for (int intento = 0; intento < 2; ++intento) {
        bool con_diario = !id.identidad.isEmpty();
        QSet<QString> columnas;
        if (con_diario) {
            try {
                // Its tables, made when missing; damaged or of another shape, made again.
                auto diario = abre_diario_salidas(vivo, intento > 0);
                for (const QString& x : nombres_campos(diario->definicion_tabla(QStringLiteral("Registros"))))
                    columnas.insert(x.toLower());
            } catch (const std::exception&) {
                // A folder where it cannot be made: nothing of it is known here, and the user is told.
                con_diario = false;
            }
        }
        if (con_diario) destino.adjunta(diario_ruta, Alias);
        c = ConciliacionSalidas{};
        c.sin_escritura = carpeta_salidas_sin_escritura(vivo);
        apartados.clear();
        try {
            Transaccion t(destino);
            if (con_diario) registros_de_vuelta(destino, origen.get(), carpeta, columnas, id.identidad, id.emisor, completo, c, apartados);
            cabezas_de_vuelta(destino, nombre, c);
            if (con_diario) traspasos_de_vuelta(destino, id.identidad, c, apartados);
            t.confirma();
        } catch (const std::exception& e) {
            try {
                if (con_diario) destino.desadjunta(Alias);
            } catch (const std::exception&) {
            }
            // Found damaged while read: kept aside, made again from the company files, read once more.
            if (intento == 0 && con_diario && diario_salidas_danado(e)) continue;
            throw;
        }
        if (con_diario) destino.desadjunta(Alias);
        break;
    }
    aparta_filas(vivo, id.identidad, apartados);
    apartados.insert(apartados.begin(), previos.begin(), previos.end());
    for (const Apartado& a : apartados)
        if (!a.texto.isEmpty() && c.apartados.size() < LineasApartadas) c.apartados << QStringLiteral("- %1: %2").arg(a.texto, a.motivo);
    c.apartados_total = int(apartados.size());
    return c;
}

QString texto_conciliacion(const ConciliacionSalidas& c) {
    QStringList partes;
    if (!c.sin_escritura.isEmpty()) partes << texto_salidas_sin_escritura(c.sin_escritura);
    if (!c.registros.empty()) {
        QStringList l;
        for (const RegistroSalido& r : c.registros) l << linea_registro(r);
        partes << QStringLiteral("Esta empresa no tenía estos registros de VERI*FACTU, que se hicieron en ella y se han "
                                 "recuperado:\n") +
                      l.join(QLatin1Char('\n'));
    }
    if (!c.numeros.empty())
        partes << QStringLiteral("Sus números no se volverán a dar a otra factura: %1.").arg(c.numeros.join(QStringLiteral(", ")));
    if (!c.recuperadas.empty())
        partes << QStringLiteral("Estas facturas, que la copia no tenía o tenía sin emitir, se han traído tal como se emitieron, "
                                 "con sus líneas y vencimientos:\n") +
                      c.recuperadas.join(QLatin1Char('\n'));
    if (!c.perdidas.empty())
        partes << QStringLiteral("Estas facturas se emitieron en esta empresa, pero ni este fichero ni lo que el programa guarda "
                                 "de ella las tienen enteras, y su registro no se puede enviar sin ellas:\n") +
                      c.perdidas.join(QLatin1Char('\n')) +
                      QStringLiteral("\nBusque la factura en una copia de seguridad más reciente o en la que se entregó al cliente "
                                     "y vuelva a grabarla; si la AEAT no la tiene, emítala de nuevo. Sus números no se darán "
                                     "a otra factura.");
    if (!c.no_traidas.empty())
        partes << QStringLiteral("Estas facturas declaradas no se han podido traer, porque en esta empresa su número interno es "
                                 "el de otro documento; siguen en el archivo COPIA_ de la empresa que deja la restauración. "
                                 "Consulte con su distribuidor antes de emitir más facturas:\n") +
                      c.no_traidas.join(QLatin1Char('\n'));
    if (!c.traspasos.empty())
        partes << QStringLiteral("Lo que sigue había pasado a otra empresa y vuelve a estar anotado como suyo: esta empresa "
                                 "no lo factura, cobra, paga ni lleva al banco.\n") +
                      lineas_traspasos(c.traspasos);
    if (c.banco > 0)
        partes << QStringLiteral("Se han vuelto a anotar %1 recibos que ya llevaron al banco ficheros hechos después de esta "
                                 "copia: no se volverán a enviar sin que lo elija quien haga la remesa.")
                      .arg(c.banco);
    if (c.apartados_total > 0) {
        QStringList l = c.apartados;
        if (c.apartados_total > l.size()) l << QStringLiteral("- y %1 más.").arg(c.apartados_total - l.size());
        partes << QStringLiteral("Lo que el programa guarda de lo que salió de esta empresa tenía lo que sigue, que nada respalda "
                                 "y no se ha tomado (queda apartado en «cnfg/Salidas.db»):\n") +
                      l.join(QLatin1Char('\n')) +
                      QStringLiteral("\nSi alguna de estas facturas se emitió de verdad (una emisión interrumpida), compruébela "
                                     "en la empresa y, si le falta, vuelva a emitirla.");
    }
    return partes.join(QStringLiteral("\n\n"));
}

void concilia_empresa_abierta() {
    const QString fichero = estado().FicheroEmpresa;
    if (fichero.isEmpty()) return;
    try {
        BaseDatos& bd = base_datos_empresa();
        if (bd.SoloLectura()) return;
        anota_salidas(bd);
        ConciliacionSalidas c = concilia_salidas(bd, fichero, false);
        // The bank files' record, as a restore writes it: a file put back by hand holds no record
        // of the bank files made since it was copied, and the bank holds their receipts.
        std::vector<FicheroBancoAnotado> banco = ficheros_banco_desde(fichero, QDateTime());
        if (!banco.empty()) {
            const QDateTime ultimo =
                bd.existe_tabla(QStringLiteral("Recibos Remesados"))
                    ? bd.valor_consulta(QStringLiteral("SELECT MAX([Fecha]) FROM [Recibos Remesados]")).toDateTime()
                    : QDateTime();
            std::erase_if(banco, [&](const FicheroBancoAnotado& f) { return ultimo.isValid() && f.fecha < ultimo; });
            c.banco = reanota_ficheros_banco(bd, banco);
        }
        if (!c.vacia()) MsgBox(texto_conciliacion(c), Botones::Aceptar, Icono::Informacion);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

QString texto_salidas_desde(const QString& nombre, const QDateTime& desde) {
    QStringList partes;
    // The live file holds every record it made: a row of the store past its last one is none of
    // its issues (or one interrupted), and is named in no question; kept aside here, and told.
    const QString vivo = ruta_programa(nombre);
    if (QFileInfo::exists(vivo)) {
        try {
            auto bd = BaseDatos::abre(vivo, true);
            const IdentidadSalidas id = identidad_salidas(*bd, false);
            if (!id.identidad.isEmpty())
                if (const std::vector<Apartado> a = sin_respaldo(*bd, vivo, QFileInfo(vivo).absolutePath(), id); !a.empty())
                    partes << QStringLiteral("Lo que el programa guarda de lo que salió de esta empresa tenía %1 registros que "
                                             "nada respalda: se han apartado y la restauración no los tomará.")
                                  .arg(a.size());
        } catch (const std::exception&) {
            // Read again, and told, when the file is reconciled.
        }
    }
    const std::vector<RegistroSalido> registros = registros_salidos_desde(nombre, desde);
    const std::vector<TraspasoSalido> traspasos = traspasos_salidos_desde(nombre, desde);
    // What the program cannot know, said before anything is replaced.
    if (const QString carpeta = carpeta_salidas_sin_escritura(ruta_programa(nombre)); !carpeta.isEmpty())
        partes << texto_salidas_sin_escritura(carpeta) +
                      QStringLiteral("\nNo se sabe qué salió de la empresa después de la copia: las facturas emitidas desde "
                                     "entonces no volverán con ella.");
    if (!registros.empty()) {
        QStringList l;
        for (const RegistroSalido& r : registros) l << linea_registro(r);
        partes << QStringLiteral("Después de la copia se hicieron estos registros de VERI*FACTU:\n") + l.join(QLatin1Char('\n')) +
                      QStringLiteral("\nAl restaurarla se conservan: los registros y las facturas que faltan en la copia se "
                                     "recuperan, cada registro queda como dice la lista y sus números no se darán a otra "
                                     "factura.");
    }
    if (!traspasos.empty())
        partes << QStringLiteral("Después de la copia pasó a otra empresa lo que sigue:\n") + lineas_traspasos(traspasos) +
                      QStringLiteral("\nAl restaurarla sigue anotado como llevado a esa empresa: esta empresa no lo volverá a "
                                     "facturar, cobrar, pagar ni llevar al banco.");
    return partes.join(QLatin1Char('\n'));
}

}  // namespace tarnex
