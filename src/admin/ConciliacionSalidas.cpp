#include "admin/ConciliacionSalidas.h"

#include "admin/RestauracionTbai.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/platform/CadenasTbai.h"
#include "core/platform/LibroSalidas.h"
#include "core/platform/NumerosEmisor.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/EstadosRegistros.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "documents/servicio/DocumentoGuardado.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/HuellaVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "treasury/remesas/DiarioFicherosBanco.h"

#include <QDate>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QSet>
#include <QWidget>

#include <cmath>
#include <map>

namespace tarnex {

namespace {

const QString Registros = QStringLiteral("Registros VeriFactu");
const QString Marcas = QStringLiteral("Traspasos Empresa Nueva");
const QString Alias = QStringLiteral("libro");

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

// What is told of a row that did not hold, at most this many lines of them.
constexpr int LineasApartadas = 20;

// A record of the ledger to be taken back: its row as the file kept it (Fila), its invoice whole,
// and what names it in the ledger.
struct Candidato {
    qint64 id = 0;                 // its row in the ledger
    QString cadena, identidad, encarnacion, instalacion, fila, factura, huella_libro;
    qint64 orden = 0, secuencia = 0;   // secuencia 0: written before files kept a sequence
    std::map<QString, QVariant> v;     // the row's values, by lower-case name
    QString s(const char* c) const {
        const auto i = v.find(QString::fromLatin1(c).toLower());
        return i == v.end() || i->second.isNull() ? QString() : i->second.toString();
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

// A row of the ledger kept aside: never taken, told once (the first few by their line).
struct Apartado {
    bool registro = true;
    qint64 id = 0;                 // Registros: its row
    QVariantList clave;            // Traspasos: Tabla, Numero, Destino
    QString motivo, texto;
};

// The fields of a record whose values the rule reads (and the fingerprint covers).
const char* const Leidos[] = {"ID", "TipoDocumento", "Numero", "Operacion", "IDEmisorFactura", "NumSerieFactura",
                              "FechaExpedicionFactura", "TipoFactura", "CuotaTotal", "ImporteTotal", "Huella", "HuellaAnterior",
                              "FechaHoraHusoGenRegistro", "Estado", "Orden", "Cadena"};

// The file's, as the rule compares it.
struct Propio {
    IdentidadFichero id;
    QString instalacion;
};

// One rule for a record taken back: its fingerprint recomputes from its values and follows the
// chain's record before it; it names this file's installation, identity and incarnation; its
// sequence lies after the file's last and within what the ledger knows of this file, no other row
// of it holding that sequence. Why not, or empty. (Its invoice's amounts are compared once the
// invoice is in place: importes_distintos.)
QString motivo_regla(BaseDatos& bd, const Candidato& r, const Propio& p) {
    const QString emisor = emisor_cadena_tbai(r.s("IDEmisorFactura"));
    if (p.id.emisor.isEmpty() || emisor != p.id.emisor || r.cadena.section(QLatin1Char('|'), 0, 0) != p.id.emisor)
        return QStringLiteral("no es de esta empresa (NIF %1)").arg(emisor.isEmpty() ? QStringLiteral("vacío") : emisor);
    const bool anulacion = r.s("Operacion") == QLatin1String("Anulacion");
    const QString huella =
        anulacion ? huella_anulacion_verifactu(r.s("IDEmisorFactura"), r.s("NumSerieFactura"), r.s("FechaExpedicionFactura"),
                                               r.s("HuellaAnterior"), r.s("FechaHoraHusoGenRegistro"))
                  : huella_alta_verifactu(r.s("IDEmisorFactura"), r.s("NumSerieFactura"), r.s("FechaExpedicionFactura"),
                                          r.s("TipoFactura"), r.s("CuotaTotal"), r.s("ImporteTotal"), r.s("HuellaAnterior"),
                                          r.s("FechaHoraHusoGenRegistro"));
    if (huella.isEmpty() || huella.compare(r.s("Huella"), Qt::CaseInsensitive) != 0 ||
        huella.compare(r.huella_libro, Qt::CaseInsensitive) != 0)
        return QStringLiteral("su huella no corresponde a sus datos");
    if (r.instalacion != p.instalacion || r.cadena.section(QLatin1Char('|'), 1) != p.instalacion)
        return QStringLiteral("es de otra instalación del programa");
    if (r.identidad != p.id.identidad) return QStringLiteral("es de otra empresa");
    if (!r.encarnacion.isEmpty() && r.encarnacion != p.id.encarnacion) return QStringLiteral("lo hizo otro fichero de la empresa");
    if (r.secuencia == 0 &&
        bd.valor_consulta(QStringLiteral("SELECT Origen IN ('Migrado', 'Fichero') FROM libro.Registros WHERE ID = ?"), {r.id}).toInt() != 1)
        return QStringLiteral("no lo escribió ninguna emisión de este fichero");
    if (r.secuencia > 0) {
        const qint64 ultima = bd.valor_consulta(QStringLiteral("SELECT UltimaSecuencia FROM libro.Encarnaciones WHERE Encarnacion = ?"),
                                                {p.id.encarnacion})
                                  .toLongLong();
        if (r.secuencia <= p.id.conciliada || r.secuencia > ultima)
            return QStringLiteral("no es de lo que este fichero escribió después de su copia");
        if (bd.valor_consulta(QStringLiteral("SELECT (SELECT COUNT(*) FROM libro.Registros WHERE Encarnacion = ?1 AND (Secuencia = ?2 OR "
                                             "Actualizado = ?2) AND ID <> ?3) + (SELECT COUNT(*) FROM libro.Numeros WHERE Encarnacion "
                                             "= ?1 AND Secuencia = ?2)"),
                              {p.id.encarnacion, r.secuencia, r.id})
                .toLongLong() > 0)
            return QStringLiteral("otro asiento del libro lleva su número de orden");
    }
    // Its previous is the chain's record before it.
    const QString anterior = r.s("HuellaAnterior");
    if (anterior.isEmpty()) return r.orden == 1 ? QString() : QStringLiteral("no sigue a ningún registro");
    const QVariant orden = bd.valor_consulta(QStringLiteral("SELECT Orden FROM libro.Registros WHERE Agencia = ? AND Emisor = ? AND "
                                                            "Huella = ?"),
                                             {QString::fromLatin1(AgenciaVerifactu), p.id.emisor, anterior.toUpper()});
    if (!orden.isNull() && orden.toLongLong() != r.orden - 1) return QStringLiteral("no sigue al registro anterior del encadenamiento");
    // Or one the file holds, or one just kept aside (another's record relabelled as this file's
    // still stands in the chain the AEAT holds).
    if (orden.isNull() &&
        bd.valor_consulta(QStringLiteral("SELECT 1 FROM main.[Registros VeriFactu] WHERE upper(trim(Huella)) = ? AND Orden = ?"),
                          {anterior.toUpper(), r.orden - 1})
            .isNull() &&
        bd.valor_consulta(QStringLiteral("SELECT 1 FROM libro.Apartados WHERE Identidad = ? AND Clave = 'R|' || ? || '|' || ? || '|' "
                                         "|| ?"),
                          {p.id.identidad, r.cadena, r.orden - 1, anterior.toUpper()})
            .isNull())
        return QStringLiteral("no sigue al registro anterior del encadenamiento");
    return {};
}

// In cents, exactly.
qint64 centimos(const QVariant& v) { return std::llround(v.toDouble() * 100.0); }

// The invoice in place (header, lines, dues) against what the record's fingerprint covers: its
// amounts as its issue computes them from its lines, and its dues adding up to its total. Why
// not, or empty.
QString importes_distintos(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const Candidato& r) {
    QString cuota, importe, tipo, no;
    if (!importes_alta_verifactu(bd, clase.nombre, numero, &cuota, &importe, &tipo, &no))
        return QStringLiteral("su factura no se puede describir (%1)").arg(no);
    if (cuota != r.s("CuotaTotal") || importe != r.s("ImporteTotal") || tipo != r.s("TipoFactura"))
        return QStringLiteral("su factura no suma lo que declara su registro (%1 € en la factura, %2 € en el registro)")
            .arg(importe_visto(importe), importe_visto(r.s("ImporteTotal")));
    if (!clase.tabla_vencimientos.isEmpty() && bd.existe_tabla(clase.tabla_vencimientos)) {
        const DefTabla d = bd.definicion_tabla(clase.tabla_vencimientos);
        if (d.posicion_campo(QStringLiteral("Factura")) >= 0 && d.posicion_campo(QStringLiteral("Importe")) >= 0) {
            QString donde = QStringLiteral("[Factura] = ?");
            if (d.posicion_campo(QStringLiteral("Rectificativa")) >= 0)
                donde += clase.rectificativa ? QStringLiteral(" AND [Rectificativa] <> 0") : QStringLiteral(" AND COALESCE([Rectificativa], 0) = 0");
            qint64 suma = 0, cuantos = 0;
            bd.recorre_consulta(QStringLiteral("SELECT [Importe] FROM %1 WHERE %2").arg(cita_identificador(clase.tabla_vencimientos), donde),
                                {numero}, [&](std::vector<QVariant>& f) {
                                    suma += centimos(f[0]);
                                    ++cuantos;
                                });
            if (cuantos > 0 && suma != std::llround(importe.toDouble() * 100.0))
                return QStringLiteral("sus vencimientos no suman lo que declara su registro");
        }
    }
    return {};
}

enum class Factura { Tenida, Traida, Perdida, Otra, NoTraida };

// The invoice of a record that holds by the rule: held by the file as issued under its number,
// it stands; a draft of it or missing, it is put in place whole as it was issued (from `fuente`,
// the file a restore replaces, else from the ledger); nowhere whole, it is lost, and the user is
// told.
Factura factura_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const ClaseDocumento& clase, qint32 numero, const Candidato& r,
                          const QString& serie, qint64 numero_e, ConciliacionSalidas& c) {
    const QString tabla = cita_identificador(clase.tabla_cabecera());
    const DefTabla d = bd.definicion_tabla(clase.tabla_cabecera());
    if (d.posicion_campo(QStringLiteral("SerieE")) < 0 || d.posicion_campo(QStringLiteral("NumeroE")) < 0) return Factura::Perdida;
    // The ledger's invoice is taken only as the record names it: its number, series and issued number.
    const QString guardada = r.factura;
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
    // With nothing to compare it with but the ledger, a draft for another client is another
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

// The record row back into the file, from the row the ledger keeps whole (under its own ID, which
// keeps its seal, when free).
void escribe_fila(BaseDatos& bd, const Candidato& r, const QStringList& columnas) {
    const bool id_libre = r.n("ID") > 0 && bd.valor_consulta(QStringLiteral("SELECT 1 FROM main.[Registros VeriFactu] WHERE ID = ?"),
                                                              {r.n("ID")})
                                               .isNull();
    QStringList cols, valores;
    for (const QString& c : columnas) {
        if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 && !id_libre) continue;
        cols << c;
        QString k = c;
        k.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        k.replace(QLatin1Char('\''), QStringLiteral("''"));
        valores << QStringLiteral("json_extract(?1, '$.\"%1\"')").arg(k);
    }
    bd.Execute(QStringLiteral("INSERT INTO main.[Registros VeriFactu] (%1) SELECT %2").arg(lista(cols), valores.join(QStringLiteral(", "))),
               {r.fila});
}

// One record of the ledger the file lacks: written back with its invoice when the rule holds,
// else kept aside. Each in a savepoint of its own: an invoice put in place that does not hold
// goes with it.
void registro_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const Candidato& r, const Propio& p, const QStringList& columnas,
                        ConciliacionSalidas& c, std::vector<Apartado>& apartados) {
    const RegistroSalido salido = r.salido();
    const auto aparta = [&](const QString& motivo) {
        apartados.push_back({true, r.id, {}, motivo, apartados.size() < size_t(LineasApartadas) ? linea_factura(salido) : QString()});
    };
    QString motivo = motivo_regla(bd, r, p);
    QString serie;
    qint64 numero_e = 0;
    if (motivo.isEmpty() && !separa_num_serie(salido.num_serie, &serie, &numero_e)) motivo = QStringLiteral("su número no se entiende");
    if (motivo.isEmpty() && (numero_e < 1 || numero_e > mayor_numero_serie(serie)))
        motivo = QStringLiteral("su número pasa del mayor que admite la serie");
    const ClaseDocumento* clase = clase_documento(r.s("TipoDocumento"));
    if (motivo.isEmpty() && (!clase || !bd.existe_tabla(clase->tabla_cabecera()))) motivo = QStringLiteral("no nombra una factura");
    if (!motivo.isEmpty()) {
        aparta(motivo);
        return;
    }
    const qint32 numero = qint32(r.n("Numero"));
    const bool anulacion = salido.operacion == QLatin1String("Anulacion");
    // The record holds: its number is the AEAT's (or will be), and is never given again.
    const auto retiene_numero = [&] {
        QString no;
        if (toma_numero(bd, p.id.emisor, serie, numero_e, QDate::fromString(salido.fecha_expedicion, QStringLiteral("dd-MM-yyyy")),
                        origen_numero::Registro, salido.estado, salido.num_serie, &no))
            c.numeros << salido.num_serie;
    };
    Transaccion punto(bd);
    Factura f = Factura::Tenida;
    if (!anulacion) {
        QString distinto;
        {
            // Lines, dues or amounts that are not what the record declares: neither the invoice
            // nor its record come back (the invoice put in place goes with this savepoint).
            Transaccion intento(bd);
            f = factura_de_vuelta(bd, fuente, *clase, numero, r, serie, numero_e, c);
            if (f == Factura::Tenida || f == Factura::Traida) distinto = importes_distintos(bd, *clase, numero, r);
            if (distinto.isEmpty()) intento.confirma();
        }
        if (!distinto.isEmpty()) {
            aparta(distinto);
            retiene_numero();
            punto.confirma();
            return;
        }
    } else if (bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Numero] = ? AND [SerieE] = ? AND [NumeroE] = ?")
                                     .arg(cita_identificador(clase->tabla_cabecera())),
                                 {numero, serie, numero_e})
                   .isNull()) {
        f = Factura::Perdida;
    } else if (pon_documento_guardado(bd, *clase, numero, r.factura)) {
        // A cancellation keeps the invoice as it left it: cancelled, its dues as it left them.
        f = Factura::Traida;
    }
    if (f == Factura::Otra) {
        aparta(QStringLiteral("la %1 nº %2 de esta empresa tiene otro número emitido").arg(clase->palabras.singular).arg(numero));
        retiene_numero();
        punto.confirma();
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
        escribe_fila(bd, r, columnas);
        c.registros.push_back(salido);
        // The invoice brought as it was issued shows its record's later state, as the sender shows it.
        if (f == Factura::Traida && bd.definicion_tabla(clase->tabla_cabecera()).posicion_campo(QStringLiteral("EstadoVerifactu")) >= 0)
            ServicioDocumentos::marca(bd, *clase, numero, {{QStringLiteral("EstadoVerifactu"), salido.estado}});
        if (f == Factura::Traida)
            c.recuperadas << QStringLiteral("- %1 (%2 nº %3)").arg(salido.num_serie, clase->palabras.singular).arg(numero);
    }
    if (!anulacion) retiene_numero();
    punto.confirma();
}

// The rows of the file's identity that no write of this file could have made, kept aside at once,
// however many there are (a ledger from outside): one with no sequence that no making of the
// ledger wrote, one past the last sequence the ledger knows of the file, one of another
// incarnation. Told by the first ones and how many.
void aparta_sin_escritor(BaseDatos& bd, const Propio& p, bool anteriores, ConciliacionSalidas& c, std::vector<Apartado>& apartados) {
    const qint64 ultima = bd.valor_consulta(QStringLiteral("SELECT UltimaSecuencia FROM libro.Encarnaciones WHERE Encarnacion = ?"),
                                            {p.id.encarnacion})
                              .toLongLong();
    const struct {
        const char* donde;
        const char* motivo;
    } casos[] = {
        {"j.Secuencia IS NULL AND (j.Origen IS NULL OR j.Origen NOT IN ('Migrado', 'Fichero'))",
         "no lo escribió ninguna emisión de este fichero"},
        {"j.Secuencia > ?3", "no es de lo que este fichero escribió"},
        {"j.Encarnacion IS NOT NULL AND j.Encarnacion <> ?4", "lo hizo otro fichero de la empresa"},
    };
    const QString base = QStringLiteral("FROM libro.Registros j WHERE j.Identidad = ?1 AND j.Agencia = ?2 AND (%1) AND NOT EXISTS "
                                        "(SELECT 1 FROM main.[Registros VeriFactu] m WHERE m.Cadena = j.Cadena AND m.Orden = j.Orden)");
    for (const auto& caso : casos) {
        // Another file's rows matter to a file behind the ledger only (a file as it left the
        // ledger holds what it wrote).
        if (!anteriores && &caso == &casos[2]) continue;
        const QString donde = base.arg(QString::fromLatin1(caso.donde));
        const QVariantList q{p.id.identidad, QString::fromLatin1(AgenciaVerifactu), ultima, p.id.encarnacion};
        const qint64 n = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) ") + donde, q).toLongLong();
        if (n == 0) continue;
        const QString motivo = QString::fromUtf8(caso.motivo);
        bd.recorre_consulta(QStringLiteral("SELECT j.NumSerie, j.Fecha, j.Operacion, json_extract(j.Fila, '$.ImporteTotal') ") + donde +
                                QStringLiteral(" ORDER BY j.Identidad, j.Agencia, j.Cadena, j.Orden LIMIT %1").arg(LineasApartadas),
                            q, [&](std::vector<QVariant>& f) {
                                if (c.apartados.size() < LineasApartadas)
                                    c.apartados << QStringLiteral("- %1: %2")
                                                       .arg(linea_factura({f[0].toString(), f[1].toString(), f[2].toString(),
                                                                           f[3].toString(), {}, {}}),
                                                            motivo);
                            });
        c.apartados_total += int(n);
        bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Apartados (Identidad, Clave, Texto, Motivo, Fecha, Fila) SELECT "
                                  "?1, 'R|' || j.Cadena || '|' || j.Orden || '|' || j.Huella, j.NumSerie, ?5, ?6, j.Fila ") +
                       donde,
                   q + QVariantList{motivo, ahora()});
        bd.Execute(QStringLiteral("DELETE FROM libro.Registros WHERE ID IN (SELECT j.ID ") + donde + QLatin1Char(')'), q);
    }
}

// The ledger's records of the file's identity that the file lacks, in chain order: those written
// after the file's last sequence; with `anteriores` (a file put back or first opened here, and a
// restore) those written before files kept a sequence that come after the file's own last record
// of their chain; with `todos` (a restore) every other one the file lacks, which is no record of
// its own. A row no write of this version could have made (no sequence, not migrated) is judged
// at every opening. Read through the ledger's index on the identity.
void registros_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const Propio& p, bool anteriores, bool todos, ConciliacionSalidas& c,
                         std::vector<Apartado>& apartados) {
    if (!bd.existe_tabla(Registros)) return;
    const QStringList columnas = nombres_campos(bd.definicion_tabla(Registros));
    aparta_sin_escritor(bd, p, anteriores || todos, c, apartados);
    QStringList leidos;
    for (const char* x : Leidos) leidos << QStringLiteral("json_extract(j.Fila, '$.%1')").arg(QString::fromLatin1(x));
    // A record before files kept a sequence is the file's when it comes after the file's own last
    // record of its chain (a copy holds a chain up to a record, never one after a record it lacks).
    std::map<QString, qint64> ultimos;
    const auto ultimo = [&](const QString& cadena) {
        if (!ultimos.count(cadena))
            ultimos[cadena] = bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM main.[Registros VeriFactu] WHERE "
                                                               "Cadena = ?"),
                                                {cadena})
                                  .toLongLong();
        return ultimos[cadena];
    };
    // A page at a time, by the ledger's index on the identity and the chain's order.
    QString tras_cadena = QStringLiteral("-");
    qint64 tras_orden = -1;
    bool primera = true;
    for (bool mas = true; mas; primera = false) {
        std::vector<Candidato> candidatos;
        std::vector<bool> migrados;
        bd.recorre_consulta(QStringLiteral("SELECT j.ID, j.Cadena, j.Orden, COALESCE(j.Secuencia, 0), j.Identidad, COALESCE(j.Encarnacion, "
                                           "''), COALESCE(j.Instalacion, ''), j.Fila, j.Factura, j.Huella, j.Origen IN ('Migrado', "
                                           "'Fichero'), %1 FROM libro.Registros j WHERE j.Identidad = ?1 AND j.Agencia = ?2 AND j.Fila IS "
                                           "NOT NULL AND (?4 OR j.Secuencia > ?3 OR (j.Secuencia IS NULL AND (?5 OR j.Origen IS NULL OR "
                                           "j.Origen NOT IN ('Migrado', 'Fichero')))) AND NOT EXISTS (SELECT 1 FROM main.[Registros "
                                           "VeriFactu] m WHERE m.Cadena = j.Cadena AND m.Orden = j.Orden) AND (?8 OR j.Cadena > ?6 OR "
                                           "(j.Cadena = ?6 AND j.Orden > ?7)) ORDER BY j.Identidad, j.Agencia, j.Cadena, j.Orden LIMIT "
                                           "500")
                                .arg(leidos.join(QStringLiteral(", "))),
                            {p.id.identidad, QString::fromLatin1(AgenciaVerifactu), p.id.conciliada, todos, anteriores, tras_cadena,
                             tras_orden, primera},
                            [&](std::vector<QVariant>& f) {
                                Candidato r;
                                r.id = f[0].toLongLong();
                                r.cadena = f[1].toString();
                                r.orden = f[2].toLongLong();
                                r.secuencia = f[3].toLongLong();
                                r.identidad = f[4].toString();
                                r.encarnacion = f[5].toString();
                                r.instalacion = f[6].toString();
                                r.fila = f[7].toString();
                                r.factura = f[8].toString();
                                r.huella_libro = f[9].toString();
                                migrados.push_back(f[10].toBool());
                                for (size_t i = 0; i < std::size(Leidos); ++i)
                                    r.v[QString::fromLatin1(Leidos[i]).toLower()] = f[11 + i];
                                candidatos.push_back(std::move(r));
                            });
        mas = candidatos.size() == 500;
        if (!candidatos.empty()) {
            tras_cadena = candidatos.back().cadena;
            tras_orden = candidatos.back().orden;
        }
        for (size_t i = 0; i < candidatos.size(); ++i) {
            const Candidato& r = candidatos[i];
            if (r.secuencia == 0 && migrados[i]) {
                if (r.orden <= ultimo(r.cadena)) continue;
            } else if (r.secuencia > 0 && r.secuencia <= p.id.conciliada) {
                // Written before the file's last write, and not in it: no record of this file.
                apartados.push_back({true, r.id, {}, QStringLiteral("este fichero no lo tiene y es de antes de lo último que escribió"),
                                     apartados.size() < size_t(LineasApartadas) ? linea_factura(r.salido()) : QString()});
                continue;
            }
            registro_de_vuelta(bd, fuente, r, p, columnas, c, apartados);
        }
    }
    if (!todos && !anteriores) return;
    // A record the file holds in an older state (sent since the copy) takes the later one, as the
    // ledger keeps it: so the sender never sends again what the AEAT took. Only the states: the
    // record itself (its fingerprint, its ID) is the file's.
    const QStringList propias = columnas;
    QStringList sets;
    for (const char* x : {"Estado", "Codigo", "Descripcion", "CSV", "FechaEnvio", "Intentos", "ProximoIntento", "Incidencia",
                          "EstadoRegistroDuplicado", "hash"})
        if (propias.contains(QString::fromLatin1(x), Qt::CaseInsensitive))
            sets << QStringLiteral("%1 = json_extract(j.Fila, '$.%2')").arg(cita_identificador(QString::fromLatin1(x)), QString::fromLatin1(x));
    if (sets.isEmpty() || !propias.contains(QStringLiteral("FechaEnvio"), Qt::CaseInsensitive)) return;
    // Only the file's records still unsettled, through its index on their state.
    bd.Execute(QStringLiteral("UPDATE main.[Registros VeriFactu] AS m SET %1 FROM libro.Registros j WHERE m.Estado IN ('Pendiente', "
                              "'Enviando') AND j.Identidad = ? AND j.Agencia = ? AND j.Cadena = m.Cadena AND j.Orden = m.Orden AND "
                              "j.Huella = upper(trim(m.Huella)) AND json_extract(j.Fila, '$.ID') IS m.ID AND (COALESCE(json_extract("
                              "j.Fila, '$.FechaEnvio'), '') > COALESCE(m.FechaEnvio, '') OR (json_extract(j.Fila, '$.Estado') IS NOT "
                              "m.Estado AND json_extract(j.Fila, '$.Estado') NOT IN ('Pendiente', 'Enviando')))")
                   .arg(sets.join(QStringLiteral(", "))),
               {p.id.identidad, QString::fromLatin1(AgenciaVerifactu)});
}

void traspasos_de_vuelta(BaseDatos& bd, const QString& identidad, ConciliacionSalidas& c, std::vector<Apartado>& apartados) {
    if (!bd.existe_tabla(Marcas)) return;
    const bool parcial = bd.definicion_tabla(Marcas).posicion_campo(QStringLiteral("Parcial")) >= 0;
    std::vector<std::pair<TraspasoSalido, bool>> faltan;
    bd.recorre_consulta(QStringLiteral("SELECT j.Tabla, j.Numero, COALESCE(j.Nuevo, j.Numero), j.Destino, j.Nombre, j.Fecha, "
                                       "j.Parcial FROM libro.Traspasos j WHERE j.Identidad = ? AND NOT EXISTS (SELECT 1 FROM "
                                       "main.[Traspasos Empresa Nueva] m WHERE m.[Tabla] = j.Tabla AND m.[Numero] = j.Numero AND "
                                       "m.[Empresa] = j.Destino) ORDER BY j.Identidad, j.Tabla, j.Numero, j.Destino"),
                        {identidad}, [&](std::vector<QVariant>& f) {
                            faltan.push_back({{f[0].toString(), f[1].toInt(), f[2].toInt(), f[3].toString(), f[4].toString(),
                                               f[5].toDateTime()},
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
            apartados.push_back({false, 0,
                                 {t.tabla, t.numero, t.destino},
                                 motivo,
                                 apartados.size() < size_t(LineasApartadas)
                                     ? QStringLiteral("%1, llevado a %2").arg(nombre_item_traspasado(t.tabla, t.numero), t.destino)
                                     : QString()});
            continue;
        }
        bd.Execute(QStringLiteral("INSERT INTO main.[Traspasos Empresa Nueva] ([Tabla], [Numero], [Nuevo], [Empresa], [Nombre], "
                                  "[Cerrojo], [Fecha]%1) VALUES (?, ?, ?, ?, ?, NULL, ?%2)")
                       .arg(parcial ? QStringLiteral(", [Parcial]") : QString(), parcial ? QStringLiteral(", ?") : QString()),
                   parcial ? QVariantList{t.tabla, t.numero, t.nuevo, t.destino, t.nombre, t.fecha, es_parcial}
                           : QVariantList{t.tabla, t.numero, t.nuevo, t.destino, t.nombre, t.fecha});
        c.traspasos.push_back(t);
    }
}

// The rows that did not hold, moved aside in the ledger in the same commit: never read again, so
// told once.
void aparta_filas(BaseDatos& bd, const QString& identidad, const std::vector<Apartado>& apartados) {
    for (const Apartado& a : apartados) {
        if (a.registro) {
            bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Apartados (Identidad, Clave, Texto, Motivo, Fecha, Fila) SELECT "
                                      "?, 'R|' || Cadena || '|' || Orden || '|' || Huella, NumSerie, ?, ?, Fila FROM libro.Registros "
                                      "WHERE ID = ?"),
                       {identidad, a.motivo, ahora(), a.id});
            bd.Execute(QStringLiteral("DELETE FROM libro.Registros WHERE ID = ?"), {a.id});
        } else {
            QVariantList p{identidad};
            p.append(a.clave);
            bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Apartados (Identidad, Clave, Texto, Motivo, Fecha) SELECT Identidad, "
                                      "'T|' || Tabla || '|' || Numero || '|' || Destino, Tabla || ' ' || Numero, ?, ? FROM "
                                      "libro.Traspasos WHERE Identidad = ? AND Tabla = ? AND Numero = ? AND Destino = ?"),
                       QVariantList{a.motivo, ahora()} + p);
            bd.Execute(QStringLiteral("DELETE FROM libro.Traspasos WHERE Identidad = ? AND Tabla = ? AND Numero = ? AND Destino = ?"), p);
        }
    }
}

const QString ReservaEncarnacion = QStringLiteral("UPDATE main.[Encarnacion Empresa] SET [Secuencia] = [Secuencia] WHERE 0");

// A copy about to be put in place keeps an incarnation as any company file does.
void asegura_encarnacion(BaseDatos& bd) {
    if (bd.existe_tabla(QString::fromLatin1(TablaEncarnacion))) return;
    bd.Execute(QStringLiteral("CREATE TABLE [Encarnacion Empresa] ([Encarnacion] VARCHAR(40) COLLATE NOCASE, [Secuencia] INTEGER, "
                              "[Fecha] DATETIME)"));
}

}  // namespace

namespace {

// A copy made by hand: the receipts the original's bank files carried are marked so in it.
void banco_heredado(BaseDatos& bd, const Reconocimiento& r) {
    // The bank's record of what it inherited: the original's files carried those receipts.
    std::vector<std::pair<qint64, FicheroBancoAnotado>> banco;
    bd.recorre_consulta(QStringLiteral("SELECT f.ID, f.Formato, f.Fichero, f.Fecha, f.Cargo, f.Remesa FROM libro.FicherosBanco f WHERE "
                                       "f.Identidad = ? ORDER BY f.Identidad, f.Fecha"),
                        {r.identidad_anterior}, [&](std::vector<QVariant>& f) {
                            FicheroBancoAnotado a;
                            a.formato = f[1].toString();
                            a.fichero = f[2].toString();
                            a.fecha = f[3].toDateTime();
                            a.cargo = f[4].toDate();
                            a.remesa = f[5].toInt();
                            banco.emplace_back(f[0].toLongLong(), std::move(a));
                        });
    std::vector<FicheroBancoAnotado> ficheros;
    for (auto& [id, a] : banco) {
        bd.recorre_consulta(QStringLiteral("SELECT Recibo, Importe, ImporteRecibo, Cliente, Factura FROM libro.RecibosBanco WHERE "
                                           "Fichero = ?"),
                            {id}, [&](std::vector<QVariant>& f) {
                                a.recibos.push_back({f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f[3].toString(), f[4].toString()});
                            });
        ficheros.push_back(std::move(a));
    }
    reanota_ficheros_banco(bd, ficheros);
}

}  // namespace

ConciliacionSalidas concilia_salidas(BaseDatos& destino, const QString& nombre, bool completo, const QString& fuente) {
    ConciliacionSalidas c;
    std::shared_ptr<BaseDatos> origen = fuente.isEmpty() || !QFileInfo::exists(fuente) ? nullptr : BaseDatos::abre(fuente, true);
    const QString vivo = ruta_programa(nombre);
    const QString carpeta = carpeta_empresas_de(vivo);
    c.sin_escritura = carpeta_salidas_sin_escritura(vivo);
    if (!prepara_libro_salidas(carpeta, nullptr)) return c;
    // What is restored (a file of its own, not yet in place) is reconciled with the ledger of the
    // folder it is going into, in one commit with it.
    bool adjuntado = false;
    if (!libro_adjunto(destino)) {
        asegura_encarnacion(destino);
        destino.adjunta_diferido(ruta_libro_salidas(vivo), Alias, ReservaEncarnacion);
        adjuntado = true;
    }
    std::vector<Apartado> apartados;
    try {
        Transaccion t(destino);
        Libro libro(destino, false, nombre);
        if (libro.activo()) {
            IdentidadFichero id = libro.fichero();
            // A copy given its identity at its upgrade (made before the files kept one), or made
            // before anything left the company (it had none yet), is the company it is restored
            // over, when that one is of its NIF.
            if (origen && (id.identidad.isEmpty() || id.identidad.startsWith(QLatin1String("D-")))) {
                const IdentidadFichero suya = identidad_fichero(*origen);
                if (!suya.identidad.isEmpty() && suya.identidad != id.identidad && suya.emisor == id.emisor &&
                    destino.definicion_tabla(QStringLiteral("Datos Empresa")).posicion_campo(QStringLiteral("IdentidadEmpresa")) >= 0) {
                    destino.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [IdentidadEmpresa] = ?"), {suya.identidad});
                    if (id.encarnacion.isEmpty() && !suya.encarnacion.isEmpty()) {
                        destino.Execute(QStringLiteral("DELETE FROM [Encarnacion Empresa]"));
                        destino.Execute(QStringLiteral("INSERT INTO [Encarnacion Empresa] ([Encarnacion], [Secuencia], [Fecha]) VALUES (?, "
                                                       "0, ?)"),
                                        {suya.encarnacion, ahora()});
                    }
                    libro.relee_fichero();
                }
            }
            const Reconocimiento rec = reconoce_fichero(libro);
            c.caso = rec.caso;
            if (rec.avisar) {
                c.reconocido = texto_reconocimiento(rec, QFileInfo(vivo).fileName());
                if (rec.caso == CasoFichero::Copia) banco_heredado(destino, rec);
                marca_avisado(libro);
            }
            Propio p{libro.fichero(), {}};
            p.instalacion = destino.valor_consulta(QStringLiteral("SELECT NumeroInstalacion FROM libro.Instalaciones WHERE Emisor = ?"),
                                                   {p.id.emisor})
                                .toString();
            // Only a file put back, restored or first opened with this version lacks what the
            // ledger holds of it; a copy made by hand took a company of its own.
            if (rec.caso != CasoFichero::Copia && rec.caso != CasoFichero::Ajeno && !p.id.identidad.isEmpty()) {
                registros_de_vuelta(destino, origen.get(), p,
                                    completo || rec.caso == CasoFichero::Devuelto || rec.caso == CasoFichero::Nuevo ||
                                        rec.caso == CasoFichero::Movido,
                                    completo, c,
                                    apartados);
                traspasos_de_vuelta(destino, p.id.identidad, c, apartados);
                aparta_filas(destino, p.id.identidad, apartados);
            }
            // Level with the ledger again: what it lacked is back or told.
            libro.alinea_secuencia();
        }
        t.confirma();
    } catch (...) {
        if (adjuntado) {
            try {
                destino.desadjunta(Alias);
            } catch (const std::exception&) {
            }
        }
        throw;
    }
    if (adjuntado) destino.desadjunta(Alias);
    for (const Apartado& a : apartados)
        if (!a.texto.isEmpty() && c.apartados.size() < LineasApartadas) c.apartados << QStringLiteral("- %1: %2").arg(a.texto, a.motivo);
    c.apartados_total += int(apartados.size());
    return c;
}

QString texto_conciliacion(const ConciliacionSalidas& c) {
    QStringList partes;
    if (!c.reconocido.isEmpty()) partes << c.reconocido;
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
        partes << QStringLiteral("El libro de salidas de la carpeta tenía de esta empresa lo que sigue, que no se ha tomado "
                                 "(queda apartado en «LibroSalidas.db»):\n") +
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
        if (const QString sin = carpeta_salidas_sin_escritura(bd.Name()); !sin.isEmpty()) {
            MsgBox(texto_salidas_sin_escritura(sin), Botones::Aceptar, Icono::Exclamacion);
            return;
        }
        if (estado_libro(carpeta_empresas_de(bd.Name())) == EstadoLibro::Otro) {
            MsgBox(QStringLiteral("El libro de salidas de la carpeta de las empresas lo ha hecho una versión más nueva del "
                                  "programa: esta no lo escribe, y hasta que se actualice no emite, anula ni lleva nada al "
                                  "banco."),
                   Botones::Aceptar, Icono::Exclamacion);
            return;
        }
        if (!prepara_libro_al_abrir(bd.Name(), qobject_cast<QWidget*>(estado().FormularioPrincipal.data()))) {
            MsgBox(QStringLiteral("No se ha terminado de preparar el libro de salidas de la carpeta de las empresas: hasta que "
                                  "esté hecho, la empresa no emite, anula ni lleva nada al banco. Se preparará la próxima vez "
                                  "que abra una empresa."),
                   Botones::Aceptar, Icono::Exclamacion);
            return;
        }
        bd.pide_preparacion();
        // What the ledger holds of the file, read and written back off the interface thread: a
        // file first opened here or put back reads every row of its company in the ledger.
        ConciliacionSalidas c;
        const auto concilia = [&](BaseDatos& b) {
            c = concilia_salidas(b, fichero, false);
            // The bank files' record, as a restore writes it: a file put back by hand (found
            // behind the ledger, or first opened with it, the stores of before migrated) holds no
            // record of the bank files made since it was copied, and the bank holds their receipts.
            if (c.caso != CasoFichero::Devuelto && c.caso != CasoFichero::Nuevo) return;
            std::vector<FicheroBancoAnotado> banco = ficheros_banco_desde(fichero, QDateTime());
            if (banco.empty()) return;
            const QDateTime ultimo = b.existe_tabla(QStringLiteral("Recibos Remesados"))
                                         ? b.valor_consulta(QStringLiteral("SELECT MAX([Fecha]) FROM [Recibos Remesados]")).toDateTime()
                                         : QDateTime();
            std::erase_if(banco, [&](const FicheroBancoAnotado& f) { return ultimo.isValid() && f.fecha < ultimo; });
            c.banco = reanota_ficheros_banco(b, banco);
        };
        if (QThread::currentThread() != qApp->thread() || nada_que_conciliar(bd)) {
            concilia(bd);
        } else {
            OpcionesEjecucion o;
            o.titulo = QStringLiteral("Libro de salidas");
            o.texto = QStringLiteral("Comprobando lo que salió de la empresa");
            o.escribe = true;
            ejecuta_en_fondo(qobject_cast<QWidget*>(estado().FormularioPrincipal.data()),
                             [&](Avance&) {
                                 BaseDatos& b = base_datos_empresa();
                                 b.pide_preparacion();
                                 concilia(b);
                             },
                             o);
        }
        if (!c.vacia()) MsgBox(texto_conciliacion(c), Botones::Aceptar, Icono::Informacion);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

QString texto_salidas_desde(const QString& nombre, const QDateTime& desde) {
    QStringList partes;
    qint64 sin_respaldo = 0;
    std::vector<RegistroSalido> registros = registros_salidos_desde(nombre, desde, &sin_respaldo);
    const std::vector<TraspasoSalido> traspasos = traspasos_salidos_desde(nombre, desde);
    // What the program cannot know, said before anything is replaced; what the live file holds it
    // names all the same.
    if (const QString carpeta = carpeta_salidas_sin_escritura(ruta_programa(nombre)); !carpeta.isEmpty()) {
        partes << texto_salidas_sin_escritura(carpeta) +
                      QStringLiteral("\nLo que la empresa emitió después de la copia no volverá con ella si no se guarda antes.");
        if (registros.empty()) {
            const QString vivo = ruta_programa(nombre);
            try {
                auto bd = BaseDatos::abre(vivo, true);
                if (bd->existe_tabla(Registros))
                    bd->recorre_consulta(QStringLiteral("SELECT NumSerieFactura, FechaExpedicionFactura, Operacion, ImporteTotal, Estado, "
                                                        "FechaHoraHusoGenRegistro FROM [Registros VeriFactu] ORDER BY Cadena, Orden"),
                                         {}, [&](std::vector<QVariant>& f) {
                                             const QDateTime g = QDateTime::fromString(f[5].toString(), Qt::ISODate);
                                             if (desde.isValid() && g.isValid() && g <= desde) return;
                                             registros.push_back({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                                                  f[4].toString(), f[5].toString()});
                                         });
            } catch (const std::exception&) {
            }
        }
    }
    if (!registros.empty()) {
        QStringList l;
        for (const RegistroSalido& r : registros) l << linea_registro(r);
        partes << QStringLiteral("Después de la copia se hicieron estos registros de VERI*FACTU:\n") + l.join(QLatin1Char('\n')) +
                      QStringLiteral("\nAl restaurarla se conservan: los registros y las facturas que faltan en la copia se "
                                     "recuperan, cada registro queda como dice la lista y sus números no se darán a otra "
                                     "factura.");
    }
    if (sin_respaldo > 0)
        partes << QStringLiteral("El libro de salidas de la carpeta tenía de esta empresa %1 registros que nada respalda: la "
                                 "restauración no los tomará.")
                      .arg(sin_respaldo);
    if (!traspasos.empty())
        partes << QStringLiteral("Después de la copia pasó a otra empresa lo que sigue:\n") + lineas_traspasos(traspasos) +
                      QStringLiteral("\nAl restaurarla sigue anotado como llevado a esa empresa: esta empresa no lo volverá a "
                                     "facturar, cobrar, pagar ni llevar al banco.");
    return partes.join(QLatin1Char('\n'));
}

}  // namespace tarnex
