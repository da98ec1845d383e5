/*
 * Brings signed documents, their queued messages and the chain heads from a replaced company file
 * into the restored one, and words the outcome for the user. concilia_tbai reads the differences
 * with the replaced file attached, detaches it, and then writes in one transaction. Documents go
 * first, because the queue step needs their new numbers and the chain step their identifiers.
 * Receipts that had to be renumbered are followed up in a separate transaction by
 * recibos_renumerados_de_vuelta, and lineas_tbai_desde only reads, listing the messages queued
 * since a given moment.
 */
#include "admin/RestauracionTbai.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

namespace tarnex {

namespace {

const QString Cola = QStringLiteral("ColaTbai");
const QString Pendiente = QStringLiteral("Pendiente");
// Each kind serves as the key for clase_documento and, after "Cabecera ", as the name of its
// header table, so the spelling has to suit both.
const char* const Firmados[] = {"Facturas de Venta", "Facturas Rectificativas de Venta", "Tickets de Venta"};
// What an issue writes on the header, as the signed message declares it.
const char* const MarcasEmision[] = {"SerieE", "NumeroE", "Emitida", "tbai", "QrLabel", "QrContenido", "SignatureValue",
                                     "EstadoTbai", "CodigosTbai"};

// The table is looked for first, so the definition is asked only of one that exists. The answer
// decides whether a header can take part in the comparison at all.
bool con_tbai(BaseDatos& bd, const QString& cabecera) {
    return bd.existe_tabla(cabecera) && bd.definicion_tabla(cabecera).posicion_campo(QStringLiteral("tbai")) >= 0;
}

QString numero_emitido(const QString& serie, const QVariant& numero) {
    return QStringLiteral("%1 - %2").arg(serie).arg(numero.toLongLong());
}

// A null date gives an empty text, as an invalid QDate prints as nothing.
QString fecha_vista(const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

// As the user names the document: "Factura F26 - 2 del 15/06/2026".
QString palabra(const QString& tipo) {
    // Any kind that matches neither test is called "Factura", ordinary sales invoices among them.
    if (tipo.startsWith(QLatin1String("Tickets"))) return QStringLiteral("Ticket");
    if (tipo.contains(QLatin1String("Rectificativas"))) return QStringLiteral("Factura rectificativa");
    return QStringLiteral("Factura");
}

QString nombre_documento(const QString& tipo, const QString& serie, const QVariant& numero_e, const QVariant& fecha) {
    return QStringLiteral("%1 %2 del %3").arg(palabra(tipo), numero_emitido(serie, numero_e), fecha_vista(fecha));
}

// Finds the document by its number in the header table of its kind. The result stays empty when no
// row has that number, which lineas_tbai_desde takes as the sign to leave the message out.
QString nombre_en(BaseDatos& bd, const QString& tipo, const QVariant& numero) {
    QString r;
    bd.recorre_consulta(QStringLiteral("SELECT COALESCE(SerieE, ''), NumeroE, Fecha FROM %1 WHERE Numero = ?")
                            .arg(cita_identificador(QStringLiteral("Cabecera ") + tipo)),
                        {numero}, [&](std::vector<QVariant>& v) { r = nombre_documento(tipo, v[0].toString(), v[1], v[2]); });
    return r;
}

// A signed header as the replaced file holds it: numero is its number there, which may belong to
// another document in the restored file.
struct Firmado {
    qint32 numero = 0;
    QString tbai, serie;
    QVariant numero_e, fecha;
};

// The name under which the replaced file is attached; attaching, detaching and the queries must
// all use this one.
const QString Adjunta = QStringLiteral("restauracion_tbai");

QString de_adjunta(const QString& tabla) { return Adjunta + QLatin1Char('.') + cita_identificador(tabla); }

// The signed documents of the replaced file (attached to `destino`) that `destino` lacks under the
// same number and identifier: one pass through the header's key, at any size.
std::vector<Firmado> firmados(BaseDatos& destino, const QString& cabecera) {
    std::vector<Firmado> r;
    // Number and identifier must both match for a document to be left out. One that is already
    // here under another number is therefore still listed, and concilia_tbai drops it later by
    // looking for the identifier alone.
    destino.recorre_consulta(QStringLiteral("SELECT f.Numero, f.tbai, COALESCE(f.SerieE, ''), f.NumeroE, f.Fecha FROM %1 f WHERE "
                                            "COALESCE(f.tbai, '') <> '' AND NOT EXISTS (SELECT 1 FROM main.%2 d WHERE d.Numero = "
                                            "f.Numero AND d.tbai = f.tbai) ORDER BY f.Numero")
                                 .arg(de_adjunta(cabecera), cita_identificador(cabecera)),
                             {}, [&](std::vector<QVariant>& f) {
                                 r.push_back({f[0].toInt(), f[1].toString(), f[2].toString(), f[3], f[4]});
                             });
    return r;
}

// The batch of the replaced file `lote` names, as `destino` numbers it (brought when it lacks it).
QVariant lote_de_vuelta(BaseDatos& destino, BaseDatos& fuente, const QVariant& lote, std::map<qint64, QVariant>& lotes) {
    const QString t = QStringLiteral("LotesLroe");
    // A message without a batch stays without one, and so does any message when either file has no
    // batch table.
    if (lote.isNull() || !destino.existe_tabla(t) || !fuente.existe_tabla(t)) return QVariant();
    // Several messages can name one batch. The map, keyed by the batch's ID in the replaced file,
    // lets the first of them settle it and the others reuse the answer, a null one included.
    if (const auto it = lotes.find(lote.toLongLong()); it != lotes.end()) return it->second;
    QVariant aqui;
    std::vector<QVariant> f;
    fuente.recorre_consulta(QStringLiteral("SELECT Fecha, Modelo, Tickets, Carpeta, Estado, Identificativo, Respuesta FROM LotesLroe "
                                           "WHERE ID = ?"),
                            {lote}, [&](std::vector<QVariant>& v) { f = v; });
    // A batch number with no row behind it in the replaced file leaves the answer null, so the
    // message comes back without a batch.
    if (!f.empty()) {
        // IDs of the two files cannot be compared, so a batch is recognised by folder, date, model
        // and its ticket mark. IS also matches null with null, which "=" would not.
        aqui = destino.valor_consulta(QStringLiteral("SELECT ID FROM LotesLroe WHERE Carpeta IS ? AND Fecha IS ? AND Modelo IS ? AND "
                                                     "Tickets IS ?"),
                                      {f[3], f[0], f[1], f[2]});
        if (aqui.isNull()) {
            destino.Execute(QStringLiteral("INSERT INTO LotesLroe (Fecha, Modelo, Tickets, Carpeta, Estado, Identificativo, Respuesta) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
            // The new row's number is read back as the highest one, which relies on IDs growing
            // with each insert; it must follow the insert directly.
            aqui = destino.valor_consulta(QStringLiteral("SELECT MAX(ID) FROM LotesLroe"));
        }
    }
    lotes[lote.toLongLong()] = aqui;
    return aqui;
}

// The sends the replaced file recorded of a document (what tells a message that may be at the
// agency already from one that never left), those `destino` lacks, under its number here.
void historico_de_vuelta(BaseDatos& destino, BaseDatos& fuente, const QVariant& tipo, const QVariant& numero_alli,
                         const QVariant& numero) {
    // Copies in two steps: the document's sends are gathered from the replaced file under its
    // number there, then each one missing here is inserted under its number here.
    const QString h = QStringLiteral("Historico_tbai");
    if (!destino.existe_tabla(h) || !fuente.existe_tabla(h)) return;
    std::vector<std::vector<QVariant>> filas;
    fuente.recorre_consulta(QStringLiteral("SELECT urlEnvio, Respuesta, Operacion, Fecha, Estado FROM Historico_tbai WHERE "
                                           "TipoDocumento = ? AND Numero = ? ORDER BY ID"),
                            {tipo, numero_alli}, [&](std::vector<QVariant>& f) { filas.push_back(f); });
    for (const std::vector<QVariant>& f : filas) {
        // A send counts as present when document, operation, time and state agree; its address and
        // answer are not compared. A later call for the same document finds the rows inserted by
        // an earlier one and passes over them.
        if (!destino.valor_consulta(QStringLiteral("SELECT 1 FROM Historico_tbai WHERE TipoDocumento = ? AND Numero = ? AND "
                                                   "Operacion IS ? AND Fecha IS ? AND Estado IS ?"),
                                    {tipo, numero, f[2], f[3], f[4]})
                 .isNull())
            continue;
        destino.Execute(QStringLiteral("INSERT INTO Historico_tbai (urlEnvio, Numero, Respuesta, TipoDocumento, Operacion, Fecha, "
                                       "Estado) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {f[0], numero, f[1], tipo, f[2], f[3], f[4]});
    }
}

// Takes the header and line tables from the document class and leaves the comparing to the
// overload that works on table names.
bool mismo_documento(BaseDatos& destino, BaseDatos& fuente, const ClaseDocumento& clase, qint32 numero) {
    return tarnex::mismo_documento(destino, fuente, clase.tabla_cabecera(), clase.tabla_lineas(), numero);
}

using NumerosTraidos = std::map<std::pair<QString, qint32>, qint32>;   // (kind, number in the file replaced) -> number here

// A queue row as read from the replaced file. The values stay QVariant so that nulls are carried
// over as nulls, and numero and lote are still that file's own numbers.
struct FilaCola {
    QVariant tipo, numero, operacion, fichero, mensaje, fecha, estado, intentos, lote, respuesta;
};

// The queue rows of the replaced file (attached to `destino`) that `destino` does not hold as they
// are, through its index on the document: one pass at any size.
std::vector<FilaCola> cola_distinta(BaseDatos& destino) {
    std::vector<FilaCola> filas;
    // The state is part of the match, so a message present in both files but answered in only one
    // is listed too. A null in any compared column also makes a row count as different, since "="
    // does not hold for nulls; cola_de_vuelta decides what becomes of each row. The order by ID
    // brings messages back in the order they were queued.
    destino.recorre_consulta(QStringLiteral("SELECT f.TipoDocumento, f.Numero, f.Operacion, f.Fichero, f.Mensaje, f.Fecha, f.Estado, "
                                            "f.Intentos, f.Lote, f.Respuesta FROM %1 f WHERE NOT EXISTS (SELECT 1 FROM main.ColaTbai d "
                                            "WHERE d.TipoDocumento = f.TipoDocumento AND d.Numero = f.Numero AND d.Operacion = "
                                            "f.Operacion AND d.Fecha = f.Fecha AND d.Estado = f.Estado) ORDER BY f.ID")
                                 .arg(de_adjunta(Cola)),
                             {}, [&](std::vector<QVariant>& f) {
                                 filas.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]});
                             });
    return filas;
}

// Must run after the documents are in place, as it looks up their identifiers in the restored
// file. A listed row is inserted when its message is missing here, updates one that still waits
// here but is settled there, or is passed over. A second pass then completes the send history of
// what is waiting.
void cola_de_vuelta(BaseDatos& destino, BaseDatos& fuente, const std::vector<FilaCola>& filas, const NumerosTraidos& traidos,
                    ConciliacionTbai& c) {
    if (!destino.existe_tabla(Cola) || !fuente.existe_tabla(Cola)) return;
    std::map<qint64, QVariant> lotes;
    for (const FilaCola& f : filas) {
        const QString cabecera = QStringLiteral("Cabecera ") + f.tipo.toString();
        if (!con_tbai(destino, cabecera) || !con_tbai(fuente, cabecera)) continue;
        // Only for the same signed document in both files (brought back under another number,
        // under that one).
        const auto t = traidos.find({f.tipo.toString(), f.numero.toInt()});
        // The document may have two numbers: if 2600015 came back as 2600021, the restored file is
        // asked for 2600021 and the replaced one for 2600015.
        const QVariant numero = t == traidos.end() ? f.numero : QVariant(t->second);
        const QVariant aqui = destino.valor_consulta(
            QStringLiteral("SELECT COALESCE(tbai, '') FROM %1 WHERE Numero = ?").arg(cita_identificador(cabecera)), {numero});
        const QVariant alli = fuente.valor_consulta(
            QStringLiteral("SELECT COALESCE(tbai, '') FROM %1 WHERE Numero = ?").arg(cita_identificador(cabecera)), {f.numero});
        // Null means no such document here and an empty text an unsigned one; both are left out,
        // as is a number that stands for different signed documents in the two files.
        if (aqui.isNull() || aqui.toString().isEmpty() || aqui.toString() != alli.toString()) continue;
        // The state is left out of this search on purpose of the branches below: they need the
        // message itself, whatever state it has here, to tell a missing one from one that has only
        // moved on.
        const QVariant fila = destino.valor_consulta(QStringLiteral("SELECT Estado FROM ColaTbai WHERE TipoDocumento = ? AND "
                                                                    "Numero = ? AND Operacion = ? AND Fecha = ?"),
                                                     {f.tipo, numero, f.operacion, f.fecha});
        const QString que = QStringLiteral("- %1%2 (%3)")
                                .arg(nombre_en(destino, f.tipo.toString(), numero),
                                     f.operacion.toString() == QLatin1String("Anulacion") ? QStringLiteral(", anulación") : QString(),
                                     f.estado.toString());
        if (fila.isNull()) {
            // The batch is settled while the parameters are being built, so it is already in the
            // restored file when the queue row that names it goes in.
            destino.Execute(QStringLiteral("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Fichero, Mensaje, Fecha, "
                                           "Estado, Intentos, Lote, Respuesta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {f.tipo, numero, f.operacion, f.fichero, f.mensaje, f.fecha, f.estado, f.intentos,
                             lote_de_vuelta(destino, fuente, f.lote, lotes), f.respuesta});
            historico_de_vuelta(destino, fuente, f.tipo, f.numero, numero);
            c.mensajes << que;
        } else if (fila.toString() == Pendiente && f.estado.toString() != Pendiente) {
            // Never back to waiting: what the agency answered stands, whichever file is older.
            destino.Execute(QStringLiteral("UPDATE ColaTbai SET Estado = ?, Intentos = ?, Lote = ?, Respuesta = ? WHERE "
                                           "TipoDocumento = ? AND Numero = ? AND Operacion = ? AND Fecha = ?"),
                            {f.estado, f.intentos, lote_de_vuelta(destino, fuente, f.lote, lotes), f.respuesta, f.tipo, numero,
                             f.operacion, f.fecha});
            historico_de_vuelta(destino, fuente, f.tipo, f.numero, numero);
            const ClaseDocumento* clase = clase_documento(f.tipo.toString());
            // Only the state of an "Alta" message is carried to the document's header; for an
            // "Anulacion" the queue row and the send history change and the header keeps its mark.
            if (clase && f.operacion.toString() == QLatin1String("Alta") &&
                destino.definicion_tabla(cabecera).posicion_campo(QStringLiteral("EstadoTbai")) >= 0) {
                MarcasDocumento m{{QStringLiteral("EstadoTbai"), f.estado}};
                // The codes are read under the document's number in the replaced file, while the
                // marks are written under its number here.
                if (destino.definicion_tabla(cabecera).posicion_campo(QStringLiteral("CodigosTbai")) >= 0)
                    m.emplace_back(QStringLiteral("CodigosTbai"),
                                   fuente.valor_consulta(QStringLiteral("SELECT CodigosTbai FROM %1 WHERE Numero = ?")
                                                             .arg(cita_identificador(cabecera)),
                                                         {f.numero}));
                ServicioDocumentos::marca(destino, *clase, numero.toInt(), m);
            }
            c.mensajes << que;
        }
    }
    // Waiting in both files: what was tried since the copy (a send left without an answer) comes
    // too, so the sender never takes for unsent a message that may be at the agency.
    std::vector<std::pair<QVariant, QVariant>> pendientes;
    // The waiting documents are gathered before any history is written. DISTINCT matters because
    // one document can have several waiting messages, and its history needs looking at once. Rows
    // inserted by the loop above are among them.
    destino.recorre_consulta(QStringLiteral("SELECT DISTINCT TipoDocumento, Numero FROM ColaTbai WHERE Estado = ?"), {Pendiente},
                             [&](std::vector<QVariant>& f) { pendientes.emplace_back(f[0], f[1]); });
    for (const auto& [tipo, numero] : pendientes) {
        const QString cabecera = QStringLiteral("Cabecera ") + tipo.toString();
        if (!con_tbai(destino, cabecera) || !con_tbai(fuente, cabecera)) continue;
        const QString sql = QStringLiteral("SELECT tbai FROM %1 WHERE Numero = ?").arg(cita_identificador(cabecera));
        const QVariant aqui = destino.valor_consulta(sql, {numero});
        // Here one number is used for both files. A document brought back under a new number is
        // passed over, unless that number holds the same identifier there; the sends of its
        // inserted rows came with them above.
        if (!aqui.toString().isEmpty() && aqui.toString() == fuente.valor_consulta(sql, {numero}).toString())
            historico_de_vuelta(destino, fuente, tipo, numero, numero);
    }
}

// The company's own chain heads: the replaced file's where its head is an invoice this restore
// brought back (the copy's head is older than it).
void cadena_de_vuelta(BaseDatos& destino, BaseDatos& fuente, const QStringList& traidos) {
    // With no document brought back or signed again there is no reason to move a chain head, and
    // the restored file keeps its own.
    const QString t = QStringLiteral("cadena");
    if (!destino.existe_tabla(t) || !fuente.existe_tabla(t) || traidos.isEmpty()) return;
    struct Cabeza {
        QVariant documento, tbai, serie, numero, fecha, firma;
    };
    std::vector<Cabeza> cabezas;
    fuente.recorre_consulta(QStringLiteral("SELECT Documento, tbai, SerieFacturaAnterior, NumFacturaAnterior, "
                                           "FechaExpedicionFacturaAnterior, SignatureValueFirmaFacturaAnterior FROM cadena"),
                            {}, [&](std::vector<QVariant>& f) { cabezas.push_back({f[0], f[1], f[2], f[3], f[4], f[5]}); });
    for (const Cabeza& k : cabezas) {
        // Judged head by head: one whose identifier is not among those just brought back leaves
        // the restored file's row for that Documento untouched.
        if (!traidos.contains(k.tbai.toString())) continue;
        // Deleting first makes the insert serve both cases, a head that is already here and one
        // that the restored file has never had.
        destino.Execute(QStringLiteral("DELETE FROM cadena WHERE Documento = ?"), {k.documento});
        destino.Execute(QStringLiteral("INSERT INTO cadena (Documento, tbai, SerieFacturaAnterior, NumFacturaAnterior, "
                                       "FechaExpedicionFacturaAnterior, SignatureValueFirmaFacturaAnterior) VALUES "
                                       "(?, ?, ?, ?, ?, ?)"),
                        {k.documento, k.tbai, k.serie, k.numero, k.fecha, k.firma});
    }
}

}  // namespace

bool mismo_documento(BaseDatos& destino, BaseDatos& fuente, const QString& cabecera, const QString& lineas, qint32 numero) {
    // What both files keep of the document: its client and its lines' articles, quantities, prices.
    const auto comunes = [&](const QString& tabla, const QStringList& campos) {
        // Keeps the order of the list it is given, so both files are asked for the same columns in
        // the same order and their rows can be compared as they come. A table missing from either
        // file gives no columns.
        QStringList r;
        if (!destino.existe_tabla(tabla) || !fuente.existe_tabla(tabla)) return r;
        const DefTabla d = destino.definicion_tabla(tabla), o = fuente.definicion_tabla(tabla);
        for (const QString& c : campos)
            if (d.posicion_campo(c) >= 0 && o.posicion_campo(c) >= 0) r << cita_identificador(c);
        return r;
    };
    const QStringList de_cabecera = comunes(cabecera, {QStringLiteral("Cliente")});
    const QStringList de_lineas =
        comunes(lineas, {QStringLiteral("Articulo"), QStringLiteral("Descripcion"), QStringLiteral("Cantidad"),
                         QStringLiteral("Precio"), QStringLiteral("Descuento"), QStringLiteral("IVA")});
    // The helper serves as a plain test here: one name comes back when both files have the Linea
    // column, none otherwise. Sorting by it keeps the same lines stored in another order from
    // looking like a different document.
    const bool por_linea = comunes(lineas, {QStringLiteral("Linea")}).size() == 1;
    // Reduces a document to a list of texts, one for its header row and one for each line. Values
    // are joined with a control character so that "1", "23" and "12", "3" do not become the same
    // text. A null and an empty text come out alike.
    const auto contenido = [&](BaseDatos& bd) {
        QStringList r;
        const auto anota = [&](std::vector<QVariant>& f) {
            QStringList l;
            for (const QVariant& v : f) l << v.toString();
            r << l.join(QChar(0x1f));
        };
        if (!de_cabecera.isEmpty())
            bd.recorre_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE Numero = ?")
                                    .arg(de_cabecera.join(QStringLiteral(", ")), cita_identificador(cabecera)),
                                {numero}, anota);
        if (!de_lineas.isEmpty())
            bd.recorre_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE Numero = ?%3")
                                    .arg(de_lineas.join(QStringLiteral(", ")), cita_identificador(lineas),
                                         por_linea ? QStringLiteral(" ORDER BY Linea") : QString()),
                                {numero}, anota);
        return r;
    };
    // The lists must agree in length as well as content, so an added or missing line makes the
    // documents differ. When neither file gives any row to compare, both lists are empty and the
    // answer is true.
    return contenido(destino) == contenido(fuente);
}

ConciliacionTbai concilia_tbai(BaseDatos& destino, const QString& ruta_fuente) {
    ConciliacionTbai c;
    // Without a replaced file there is nothing to bring back, and the empty result makes no text
    // later on.
    if (ruta_fuente.isEmpty() || !QFileInfo::exists(ruta_fuente)) return c;
    auto fuente = BaseDatos::abre(ruta_fuente, true);
    QStringList traidos;
    NumerosTraidos numeros;
    // What `destino` lacks, read with the replaced file attached beside it (one pass at any size)
    // and let go before the writing, whose hold would take the attached file too.
    std::map<QString, std::vector<Firmado>> por_tipo;
    std::vector<FilaCola> cola;
    // The replaced file is now reached in two ways: attached, for the queries that compare whole
    // tables, and through its own connection, for the lookups document by document that go on
    // after it is detached.
    destino.adjunta(ruta_fuente, Adjunta);
    try {
        for (const char* tipo : Firmados) {
            const QString cabecera = QStringLiteral("Cabecera ") + QString::fromLatin1(tipo);
            if (con_tbai(destino, cabecera) && con_tbai(*fuente, cabecera)) por_tipo[QString::fromLatin1(tipo)] = firmados(destino, cabecera);
        }
        if (destino.existe_tabla(Cola) && fuente->existe_tabla(Cola)) cola = cola_distinta(destino);
    } catch (...) {
        // The file is detached on the way out of a failure too, so the name is not left taken on a
        // connection that outlives this call.
        destino.desadjunta(Adjunta);
        throw;
    }
    destino.desadjunta(Adjunta);
    // Documents, queue and chain heads are written under this one transaction and confirmed
    // together at the end, so an exception midway does not reach the confirmation.
    Transaccion t(destino);
    for (const char* tipo : Firmados) {
        const ClaseDocumento* clase = clase_documento(QString::fromLatin1(tipo));
        const QString cabecera = QStringLiteral("Cabecera ") + QString::fromLatin1(tipo);
        if (!clase || !con_tbai(destino, cabecera) || !con_tbai(*fuente, cabecera)) continue;
        const DefTabla d = destino.definicion_tabla(cabecera);
        const DefTabla d_fuente = fuente->definicion_tabla(cabecera);
        // A kind that was not compared above has no entry, and the lookup then makes an empty list
        // with nothing to go through.
        for (const Firmado& f : por_tipo[QString::fromLatin1(tipo)]) {
            // COALESCE keeps two cases apart that would otherwise both be null: null now means the
            // number is free here, and an empty text that it belongs to an unsigned document.
            const QVariant aqui = destino.valor_consulta(
                QStringLiteral("SELECT COALESCE(tbai, '') FROM %1 WHERE Numero = ?").arg(cita_identificador(cabecera)), {f.numero});
            const QString nombre = QStringLiteral("- %1 (%2 nº %3)")
                                       .arg(nombre_documento(QString::fromLatin1(tipo), f.serie, f.numero_e, f.fecha), clase->nombre)
                                       .arg(f.numero);
            if (!aqui.isNull() && aqui.toString() == f.tbai) continue;
            // Here already under another number (brought by an earlier restore).
            if (!destino.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE tbai = ?").arg(cita_identificador(cabecera)), {f.tbai})
                     .isNull())
                continue;
            // Three cases lead to a full copy: a free number, a number signed under another
            // identifier, and an unsigned document whose client or lines differ. The contents are
            // compared only in the last one. What passes on is an unsigned document with equal
            // contents, which needs just its marks.
            if (aqui.isNull() || !aqui.toString().isEmpty() || !mismo_documento(destino, *fuente, *clase, f.numero)) {
                // Missing, or its number is another document's here (the copy is newer than the
                // file it replaces, which went on numbering from an older one): it comes whole,
                // under the next free number then.
                OpcionesCopia o;
                // All copies are given the same c.recibos, so the receipts renumbered for any
                // document end up in one record, which texto_conciliacion_tbai later turns into
                // words.
                o.vencimientos_renumerados = &c.recibos;
                // A free number is kept, and numero_destino is then left unset. Otherwise a new
                // one is asked for with what stands before the last five digits: 2600015 / 100000
                // gives 26.
                if (!aqui.isNull()) o.numero_destino = ServicioDocumentos::numero_nuevo(destino, *clase, f.numero / 100000);
                // A copy that gives false does not stop the rest: the document is listed as not
                // brought, and its identifier and number stay out of the lists that guide the
                // queue and the chain.
                if (ServicioDocumentos::copia_documento(*fuente, destino, *clase, f.numero, o)) {
                    const qint32 ahora = o.numero_destino ? o.numero_destino : f.numero;
                    c.facturas << (o.numero_destino ? QStringLiteral("- %1 (%2 nº %3, antes nº %4)")
                                                          .arg(nombre_documento(QString::fromLatin1(tipo), f.serie, f.numero_e, f.fecha),
                                                               clase->nombre)
                                                          .arg(ahora)
                                                          .arg(f.numero)
                                                    : nombre);
                    traidos << f.tbai;
                    // Entered even when the number did not change, so the queue step finds each
                    // copied document here; one missing from the map is taken to have the same
                    // number in both files.
                    numeros[{QString::fromLatin1(tipo), f.numero}] = ahora;
                } else {
                    c.no_traidas << nombre;
                }
                continue;
            }
            // The copy holds it as it was before its issue: it takes the marks.
            MarcasDocumento m;
            // Only columns that both headers have are carried. "tbai" is among them, since
            // con_tbai found it in both files, so the query below has at least one column.
            QStringList columnas;
            for (const char* x : MarcasEmision)
                if (d.posicion_campo(QString::fromLatin1(x)) >= 0 && d_fuente.posicion_campo(QString::fromLatin1(x)) >= 0)
                    columnas << QString::fromLatin1(x);
            // The quoted names are for the query only; the plain ones are kept in the same order,
            // because the marks are named by them.
            QStringList citadas;
            for (const QString& x : columnas) citadas << cita_identificador(x);
            fuente->recorre_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE Numero = ?")
                                         .arg(citadas.join(QStringLiteral(", ")), cita_identificador(cabecera)),
                                     {f.numero}, [&](std::vector<QVariant>& v) {
                                         // The query lists its columns in the order of columnas,
                                         // so value i belongs to name i.
                                         for (qsizetype i = 0; i < columnas.size(); ++i)
                                             m.emplace_back(columnas[i], v[std::size_t(i)]);
                                     });
            ServicioDocumentos::marca(destino, *clase, f.numero, m);
            c.firmadas << nombre;
            // The identifier is noted for the chain, but no number is: the document keeps the one
            // it has in both files.
            traidos << f.tbai;
        }
    }
    // The chain heads follow last but need only the identifiers; the queue needs the number map
    // that the loop above has just completed.
    cola_de_vuelta(destino, *fuente, cola, numeros, c);
    cadena_de_vuelta(destino, *fuente, traidos);
    t.confirma();
    return c;
}

// Gives the renumbered receipts their bank remittance rows again, and a line of text for each row.
// It must run only once for a set of receipts, as the rows are inserted without looking for ones
// brought earlier.
QStringList recibos_renumerados_de_vuelta(BaseDatos& destino, const QString& ruta_fuente, const RecibosRenumerados& r) {
    QStringList lineas;
    const QString remesados = QStringLiteral("Recibos Remesados");
    if (r.empty() || ruta_fuente.isEmpty() || !QFileInfo::exists(ruta_fuente) || !destino.existe_tabla(remesados)) return lineas;
    auto fuente = BaseDatos::abre(ruta_fuente, true);
    if (!fuente->existe_tabla(remesados)) return lineas;
    Transaccion t(destino);
    for (const auto& [antes, ahora] : r) {
        struct Llevado {
            QVariant importe, formato, fichero, fecha, cargo, remesa, devuelto;
        };
        std::vector<Llevado> llevados;
        // Asked for under the old number, the only one the replaced file knows. A receipt that was
        // in several remittances gives several rows, and one that was in none gives no line.
        fuente->recorre_consulta(QStringLiteral("SELECT Importe, Formato, Fichero, Fecha, Cargo, Remesa, Devuelto FROM "
                                                "[Recibos Remesados] WHERE Recibo = ? ORDER BY ID"),
                                 {antes}, [&](std::vector<QVariant>& f) {
                                     llevados.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
                                 });
        for (const Llevado& l : llevados) {
            // Only the receipt number changes; amount, file, dates, charge, remittance and return
            // are carried over as they were.
            destino.Execute(QStringLiteral("INSERT INTO [Recibos Remesados] (Recibo, Importe, Formato, Fichero, Fecha, Cargo, "
                                           "Remesa, Devuelto) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {ahora, l.importe, l.formato, l.fichero, l.fecha, l.cargo, l.remesa, l.devuelto});
            // The first number fills both places marked %1. For receipt 120 renumbered to 145 the
            // line says that 120 is now 145 and that the bank's file carried it as 120.
            lineas << QStringLiteral("- El recibo nº %1 es ahora el nº %2; el fichero del banco «%3» del %4 lo llevó con el "
                                     "nº %1, y con ese número lo tiene el banco.")
                          .arg(antes)
                          .arg(ahora)
                          .arg(QFileInfo(l.fichero.toString()).fileName(),
                               l.fecha.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        }
    }
    t.confirma();
    return lineas;
}

// Without renumbered receipts the text is empty, and the bank lines are left out as well, since
// they only explain the renumbering.
QString texto_recibos_renumerados(const RecibosRenumerados& r, const QStringList& banco) {
    if (r.empty()) return {};
    QStringList l;
    // Each pair reads old number first, as in "120 → 145".
    for (const auto& [antes, ahora] : r) l << QStringLiteral("%1 → %2").arg(antes).arg(ahora);
    QString t = QStringLiteral("Estos recibos de las facturas traídas tenían números que la copia ya da a otros recibos, y "
                               "se han numerado de nuevo: %1.")
                    .arg(l.join(QStringLiteral(", ")));
    if (!banco.empty()) t += QLatin1Char('\n') + banco.join(QLatin1Char('\n'));
    return t;
}

// Each list adds its paragraph only when it holds something, and a blank line parts the
// paragraphs. With nothing to tell the text is empty, so the caller can test it for that.
QString texto_conciliacion_tbai(const ConciliacionTbai& c, const QStringList& banco) {
    QStringList partes;
    if (!c.facturas.empty())
        partes << QStringLiteral("Estas facturas, firmadas para TicketBAI después de la copia, se han traído de la empresa tal "
                                 "como se emitieron, con sus líneas y recibos:\n") +
                      c.facturas.join(QLatin1Char('\n'));
    if (!c.firmadas.empty())
        partes << QStringLiteral("Estas facturas estaban sin firmar en la copia y vuelven con la firma, el identificador y el "
                                 "QR de TicketBAI con que se emitieron:\n") +
                      c.firmadas.join(QLatin1Char('\n'));
    if (!c.mensajes.empty())
        partes << QStringLiteral("Estos mensajes de TicketBAI vuelven a la cola de envío tal como estaban (los pendientes se "
                                 "seguirán enviando):\n") +
                      c.mensajes.join(QLatin1Char('\n'));
    if (!c.no_traidas.empty())
        partes << QStringLiteral("Estas facturas firmadas para TicketBAI no se han podido traer; siguen en el archivo COPIA_ "
                                 "de la empresa que deja la restauración. Consulte con su distribuidor antes de emitir más "
                                 "facturas:\n") +
                      c.no_traidas.join(QLatin1Char('\n'));
    if (const QString r = texto_recibos_renumerados(c.recibos, banco); !r.isEmpty()) partes << r;
    return partes.join(QStringLiteral("\n\n"));
}

// Lists the messages queued from the copy's moment on, oldest first. It reads the queue backwards
// in blocks, so its cost follows the number of recent messages and not the length of the queue. A
// missing file or an invalid moment gives an empty list.
QStringList lineas_tbai_desde(const QString& vivo, const QDateTime& desde) {
    QStringList r;
    if (vivo.isEmpty() || !QFileInfo::exists(vivo) || !desde.isValid()) return r;
    try {
        auto bd = BaseDatos::abre(vivo, true);
        if (!bd->existe_tabla(Cola)) return r;
        struct Fila {
            QString tipo, operacion, estado;
            qint32 numero;
        };
        std::vector<Fila> filas;
        // Queued in time order: from the last back to the first of the copy's moment or before,
        // through the queue's key. Times are kept in whole seconds: a message of the copy's own
        // second is named, since the copy may lack it.
        const QDateTime limite = QDateTime::fromSecsSinceEpoch(desde.toSecsSinceEpoch());
        // Starting from the highest possible value, the first block takes in the newest messages.
        // Later this variable holds the last ID read, and 0 means that the limit has been passed.
        qint64 id = std::numeric_limits<qint64>::max();
        for (bool sigue = true; sigue;) {
            // Set again by any row that is kept, so a block without rows ends the loop when the
            // whole queue is newer than the limit.
            sigue = false;
            bd->recorre_consulta(QStringLiteral("SELECT ID, TipoDocumento, Numero, Operacion, Estado, Fecha FROM ColaTbai WHERE "
                                                "ID < ? ORDER BY ID DESC LIMIT 500"),
                                 {id}, [&](std::vector<QVariant>& f) {
                                     // The remaining rows of the block still arrive after the
                                     // limit has been found, and are ignored here.
                                     if (id == 0) return;
                                     if (f[5].toDateTime() < limite) {
                                         id = 0;
                                         return;
                                     }
                                     // IDs come in falling order, so the last row kept sets the
                                     // bound from which the next block goes on.
                                     id = f[0].toLongLong();
                                     sigue = true;
                                     filas.push_back({f[1].toString(), f[3].toString(), f[4].toString(), f[2].toInt()});
                                 });
            if (id == 0) break;
        }
        // The rows were gathered newest first; turned round, the user reads them in the order they
        // were queued.
        std::reverse(filas.begin(), filas.end());
        for (const Fila& f : filas) {
            const ClaseDocumento* clase = clase_documento(f.tipo);
            const QString cabecera = QStringLiteral("Cabecera ") + f.tipo;
            if (!clase || !con_tbai(*bd, cabecera)) continue;
            QString linea = nombre_en(*bd, f.tipo, f.numero);
            // A message whose document is no longer in the file cannot be named, and is left out
            // of the list.
            if (linea.isEmpty()) continue;
            linea.prepend(QStringLiteral("- "));
            if (f.operacion == QLatin1String("Anulacion")) linea += QStringLiteral(", anulación");
            // A waiting message is told as one that will still be sent; for the others the
            // recorded state itself is shown.
            linea += f.estado == Pendiente ? QStringLiteral(" (pendiente de enviar: se seguirá enviando)")
                                           : QStringLiteral(" (TicketBAI: %1)").arg(f.estado);
            r << linea;
        }
    } catch (const std::exception&) {
        // A file that cannot be read now is told by the restore itself.
    }
    return r;
}

QString texto_tbai_desde(const QStringList& lineas) {
    if (lineas.isEmpty()) return {};
    // One line gives "este mensaje", three give "estos 3 mensajes".
    return QStringLiteral("Después de la copia se firmaron para TicketBAI %1:\n").arg(lineas.size() == 1 ? QStringLiteral("este mensaje") : QStringLiteral("estos %1 mensajes").arg(lineas.size())) +
           lineas.join(QLatin1Char('\n')) +
           QStringLiteral("\nAl restaurarla se conservan: sus facturas vuelven con sus líneas y recibos, y sus mensajes "
                          "vuelven a la cola de envío.");
}

}  // namespace tarnex
