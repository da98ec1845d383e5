#include "treasury/sepa/FicheroSepa.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/base/Avance.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/FormatoDecimal.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/CuadernoSepa.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/EsquemaSepa.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include <libxml/tree.h>

#include <memory>
#include <optional>

namespace tarnex {
namespace {

// MOD 97-10 remainder of the text from `desde` on followed by its first `cabeza` characters
// (A=10 ... Z=35); -1 for any other character.
int resto97(const QString& texto, int desde, int cabeza) {
    int r = 0;
    const int n = texto.size();
    for (int k = 0; k < n - desde + cabeza; ++k) {
        const QChar c = k < n - desde ? texto[desde + k] : texto[k - (n - desde)];
        int v;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            v = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            v = c.unicode() - 'A' + 10;
        else
            return -1;
        r = v >= 10 ? (r * 100 + v) % 97 : (r * 10 + v) % 97;
    }
    return r;
}

struct Xml {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    ~Xml() { xmlFreeDoc(doc); }
};

xmlNodePtr hijo(xmlNodePtr padre, const char* nombre, const QString& texto = {}) {
    const QByteArray t = texto.toUtf8();
    return xmlNewTextChild(padre, nullptr, BAD_CAST nombre, texto.isNull() ? nullptr : BAD_CAST t.constData());
}

// Nested elements along a path, the last one holding the text.
xmlNodePtr ruta(xmlNodePtr padre, const QStringList& nombres, const QString& texto = {}) {
    xmlNodePtr n = padre;
    for (int i = 0; i < nombres.size(); ++i)
        n = hijo(n, nombres[i].toUtf8().constData(), i + 1 == nombres.size() ? texto : QString());
    return n;
}

struct DatosRecibo {
    bool existe = false;
    QString cliente;
    QDate firma;
    std::optional<Importe> euros;  // kept in the other currency: what the bank is asked for
};

// The client and mandate date of each receipt number, read in one query.
QHash<qint32, DatosRecibo> lee_recibos(BaseDatos& bd, const QList<LineaRemesa>& lineas) {
    QStringList numeros;
    for (const LineaRemesa& l : lineas) {
        bool ok = false;
        const qint32 n = l.recibo.trimmed().toInt(&ok);
        if (ok) numeros << QString::number(n);
    }
    QHash<qint32, DatosRecibo> r;
    std::vector<ReciboLeido> pesetas;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT r.[Numero], r.[Cliente], c.[FechaFirma], r.[Importe], r.[Moneda] "
                                              "FROM [Recibos de Clientes] r "
                                              "LEFT JOIN [Clientes] c ON c.[Codigo] = r.[Cliente] "
                                              "WHERE r.[Numero] IN (SELECT value FROM json_each(?))"),
                               TipoRecordset::Dinamico, {QLatin1Char('[') + numeros.join(QLatin1Char(',')) + QLatin1Char(']')});
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 n = rs->valor(0).toInt();
        r.insert(n, {true, rs->valor(1).toString(), rs->valor(2).toDate(), std::nullopt});
        if (recibo_en_pesetas(rs->valor(4))) pesetas.push_back({n, rs->valor(3), rs->valor(4)});
    }
    rs.reset();
    const std::vector<ImporteBanco> euros = importes_banco(pesetas);
    for (std::size_t i = 0; i < euros.size(); ++i) r[pesetas[i].numero].euros = euros[i].euros;
    return r;
}

QString codigo_banco(const QString& cuenta) {
    return cuenta.mid(4, 4);
}

}  // namespace

namespace {

bool mayuscula(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool cifra(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Country letters, two check digits and then `minimo`.. `maximo` capitals or digits.
bool forma_iso(const QString& t, int minimo, int maximo) {
    if (t.size() < 4 + minimo || t.size() > 4 + maximo) return false;
    if (!mayuscula(t[0]) || !mayuscula(t[1]) || !cifra(t[2]) || !cifra(t[3])) return false;
    for (int i = 4; i < t.size(); ++i)
        if (!mayuscula(t[i]) && !cifra(t[i])) return false;
    return true;
}

}  // namespace

bool iban_valido(const QString& iban) {
    return forma_iso(iban, 1, 30) && resto97(iban, 4, 4) == 1;
}

bool identificador_acreedor_valido(const QString& id) {
    return forma_iso(id, 4, 31) && resto97(id, 7, 4) == 1;
}

QString nombre_fichero_remesa(const QString& titulo) {
    QString r;
    for (QChar c : titulo) {
        if (c == QLatin1Char(' '))
            r += QLatin1Char('_');
        else if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        else
            r += c;
    }
    while (r.startsWith(QLatin1Char('.'))) r.remove(0, 1);
    return r;
}

namespace {

// What the file takes from the company, read and checked before anything is written.
struct LecturaSepa {
    QList<DatosRecibo> recibos;      // one per line
    LecturaRecibos sellos;           // what each receipt held when it was read
    QHash<QString, QString> bics;    // by bank code
    bool rellenar = true;
    QString nif, domicilio;
};

void paso(Avance* avance) {
    if (!avance) return;
    if (avance->para()) throw ProcesoCancelado{};
    avance->avanza();
}

// The creditor's and every debtor's name must leave something in SEPA's set: the schema wants a
// name, and the bank a debtor it can name.
QString errores_nombres(const DatosFicheroSepa& d) {
    if (LimpiarNombreSepa(d.nm).isEmpty())
        return QStringLiteral("No se ha generado el fichero. El nombre del acreedor «%1» no tiene ningún carácter que "
                              "el banco admita (letras latinas o cifras): corríjalo en «Razon Social:» (pestaña "
                              "«Varios»).")
            .arg(d.nm);
    QStringList sin_nombre;
    for (const LineaRemesa& l : d.lineas)
        if (LimpiarNombreSepa(l.cliente).isEmpty())
            sin_nombre << QStringLiteral("- Recibo %1: «%2»").arg(l.recibo.trimmed(), l.cliente);
    return sin_nombre.isEmpty() ? QString() : rechazo_sin_nombre(sin_nombre);
}

// Reads what the lines need and checks every one (the bank refuses the whole file for one);
// `error` tells what keeps the file from being made.
LecturaSepa lee_sepa(const DatosFicheroSepa& d, QString& error, Avance* avance) {
    LecturaSepa r;
    error.clear();
    if (d.lineas.isEmpty()) {
        error = QStringLiteral("No hay ningún recibo que remesar");
        return r;
    }
    if (const QString e = errores_acreedor(d.cc, d.id); !e.isEmpty()) {
        error = e;
        return r;
    }
    BaseDatos& bd = base_datos_empresa();
    if (avance) avance->fija_total(2 * d.lineas.size());
    // What each receipt holds, read before the receipts themselves: a change after it is seen
    // where the file is recorded.
    std::vector<qint32> numeros;
    for (const LineaRemesa& l : d.lineas) {
        bool ok = false;
        const qint32 n = l.recibo.trimmed().toInt(&ok);
        if (ok) numeros.push_back(n);
    }
    r.sellos = lee_recibos_fichero(numeros);
    const QHash<qint32, DatosRecibo> leidos = lee_recibos(bd, d.lineas);
    QStringList malos, otra_moneda;
    for (const LineaRemesa& l : d.lineas) {
        paso(avance);
        bool ok = false;
        const qint32 numero = l.recibo.trimmed().toInt(&ok);
        const DatosRecibo x = ok ? leidos.value(numero) : DatosRecibo{};
        const QString nombre = QStringLiteral("- Recibo %1: ").arg(l.recibo.trimmed());
        const qint64 linea = centimos(l.importe);
        // Each named with why: the bank refuses the whole file for one.
        if (!x.existe)
            malos << nombre + QStringLiteral("no existe");
        else if (linea == 0)
            malos << nombre + QStringLiteral("su importe es 0,00: no hay nada que cobrar");
        else if (linea < 0)
            malos << nombre + QStringLiteral("su importe es negativo (%1)").arg(formatea(a_doble(l.importe), formato::Euros));
        else if (!iban_valido(l.cc))
            malos << nombre + (l.cc.trimmed().isEmpty() ? QStringLiteral("no tiene cuenta (IBAN)")
                                                        : QStringLiteral("la cuenta «%1» no es un IBAN correcto").arg(l.cc));
        // A line of a receipt kept in the other currency asks the bank for its euros: one added
        // with another figure would debit that figure as euros.
        else if (x.euros && linea != x.euros->unidades(2))
            otra_moneda << QStringLiteral("- Recibo %1: la línea lleva %2 y el recibo son %3 euros")
                               .arg(l.recibo.trimmed(), formatea(a_doble(l.importe), formato::Euros),
                                    formatea(*x.euros, formato::Euros));
        r.recibos << x;
    }
    if (!malos.isEmpty()) {
        error = QStringLiteral("No se ha generado el fichero. Revise estos recibos:\n") + malos.join(QLatin1Char('\n'));
        return r;
    }
    if (!otra_moneda.isEmpty()) {
        error = QStringLiteral("No se ha generado el fichero. Estos recibos están en la otra moneda y su línea no lleva "
                               "su importe en euros; quítelos de la remesa y vuelva a añadirlos:\n") +
                otra_moneda.join(QLatin1Char('\n'));
        return r;
    }
    error = errores_nombres(d);
    if (!error.isEmpty()) return r;
    r.rellenar = LeerConfiguracion(QStringLiteral("remesa"), QStringLiteral("RellenarBic"), QStringLiteral("1")) != QLatin1String("0");
    auto bic = [&](const QString& cuenta) {
        const QString codigo = codigo_banco(cuenta);
        if (!r.bics.contains(codigo)) r.bics.insert(codigo, BuscarBIC(codigo, false));
    };
    bic(d.cc);
    for (const LineaRemesa& l : d.lineas) {
        paso(avance);
        bic(l.cc);
    }
    return r;
}

QByteArray compone_pain008(const DatosFicheroSepa& d, const LecturaSepa& leido, const QDateTime& momento,
                           Avance* avance) {
    if (avance) {
        avance->fija_total(d.lineas.size());
        avance->fija_hecho(0);
    }
    auto agente = [&](xmlNodePtr padre, const char* nombre, const QString& cuenta) {
        xmlNodePtr fin = ruta(padre, {QString::fromLatin1(nombre), QStringLiteral("FinInstnId")});
        const QString bic = leido.bics.value(codigo_banco(cuenta));
        if (!bic.isEmpty())
            hijo(fin, "BIC", bic);
        else if (leido.rellenar)
            hijo(fin, "BIC", QStringLiteral("XXXXXXXXXXX"));
        else
            ruta(fin, {QStringLiteral("Othr"), QStringLiteral("Id")}, QStringLiteral("NOTPROVIDED"));
    };

    qint64 suma = 0;
    for (const LineaRemesa& l : d.lineas) suma += centimos(l.importe);
    const QString creacion = momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QString nombre = LimpiarNombreSepa(d.nm).left(70);
    const QString total = FormatoDecimal2Centimos(suma);
    const QString cuenta = QString::number(d.lineas.size());
    const QString dia = d.fecha.toString(QStringLiteral("yyyy-MM-dd"));

    Xml xml;
    xmlNodePtr raiz = xmlNewNode(nullptr, BAD_CAST "Document");
    xmlDocSetRootElement(xml.doc, raiz);
    xmlNewProp(raiz, BAD_CAST "xmlns", BAD_CAST "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
    xmlNodePtr inic = hijo(raiz, "CstmrDrctDbtInitn");
    xmlNodePtr cab = hijo(inic, "GrpHdr");
    // The time stamp that makes the identifiers unique is never cut off: the fixed part gives way.
    hijo(cab, "MsgId", leido.nif.left(35 - 21) + QStringLiteral("Tarnex") +
                           momento.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('\''));
    hijo(cab, "CreDtTm", creacion);
    hijo(cab, "NbOfTxs", cuenta);
    hijo(cab, "CtrlSum", total);
    xmlNodePtr inicia = hijo(cab, "InitgPty");
    hijo(inicia, "Nm", nombre);
    ruta(inicia, {"Id", "OrgId", "Othr", "Id"}, d.id);

    xmlNodePtr pago = hijo(inic, "PmtInf");
    hijo(pago, "PmtInfId", d.id.left(35 - creacion.size()) + creacion);
    hijo(pago, "PmtMtd", QStringLiteral("DD"));
    hijo(pago, "NbOfTxs", cuenta);
    hijo(pago, "CtrlSum", total);
    xmlNodePtr tipo = hijo(pago, "PmtTpInf");
    ruta(tipo, {"SvcLvl", "Cd"}, QStringLiteral("SEPA"));
    ruta(tipo, {"LclInstrm", "Cd"}, QStringLiteral("CORE"));
    hijo(tipo, "SeqTp", QStringLiteral("RCUR"));
    ruta(tipo, {"CtgyPurp", "Cd"}, QStringLiteral("TRAD"));
    hijo(pago, "ReqdColltnDt", dia);
    xmlNodePtr acreedor = hijo(pago, "Cdtr");
    hijo(acreedor, "Nm", nombre);
    xmlNodePtr dir = hijo(acreedor, "PstlAdr");
    hijo(dir, "Ctry", QStringLiteral("ES"));
    const QString domicilio = LimpiarNombreSepa(leido.domicilio).left(70);
    if (!domicilio.isEmpty()) hijo(dir, "AdrLine", domicilio);
    xmlNodePtr cta = hijo(pago, "CdtrAcct");
    ruta(cta, {"Id", "IBAN"}, d.cc);
    hijo(cta, "Ccy", QStringLiteral("EUR"));
    agente(pago, "CdtrAgt", d.cc);
    hijo(pago, "ChrgBr", QStringLiteral("SLEV"));
    xmlNodePtr otro = ruta(pago, {"CdtrSchmeId", "Id", "PrvtId", "Othr"});
    hijo(otro, "Id", d.id);
    ruta(otro, {"SchmeNm", "Prtry"}, QStringLiteral("SEPA"));

    const QString concepto = QLocale(QLocale::Spanish, QLocale::Spain).toString(d.fecha, QStringLiteral("dd MMMM yyyy"));
    for (int p = 0; p < d.lineas.size(); ++p) {
        paso(avance);
        const LineaRemesa& l = d.lineas[p];
        const DatosRecibo& r = leido.recibos[p];
        const QString ident = (l.recibo.trimmed() + QLatin1Char('.') + r.cliente + QLatin1Char('.') + QString::number(p)).left(35);
        xmlNodePtr tx = hijo(pago, "DrctDbtTxInf");
        xmlNodePtr pid = hijo(tx, "PmtId");
        hijo(pid, "InstrId", ident);
        hijo(pid, "EndToEndId", ident);
        xmlNodePtr imp = hijo(tx, "InstdAmt", FormatoDecimal2(l.importe));
        xmlNewProp(imp, BAD_CAST "Ccy", BAD_CAST "EUR");
        xmlNodePtr mandato = ruta(tx, {"DrctDbtTx", "MndtRltdInf"});
        hijo(mandato, "MndtId", l.recibo.trimmed().left(35));
        hijo(mandato, "DtOfSgntr", (r.firma.isValid() ? r.firma : d.fecha).toString(QStringLiteral("yyyy-MM-dd")));
        hijo(mandato, "AmdmntInd", QStringLiteral("false"));
        agente(tx, "DbtrAgt", l.cc);
        hijo(hijo(tx, "Dbtr"), "Nm", LimpiarNombreSepa(l.cliente).left(70));
        ruta(tx, {"DbtrAcct", "Id", "IBAN"}, l.cc);
        ruta(tx, {"Purp", "Cd"}, QStringLiteral("TRAD"));
        ruta(tx, {"RmtInf", "Ustrd"}, concepto);
    }
    xmlChar* buf = nullptr;
    int largo = 0;
    xmlDocDumpFormatMemoryEnc(xml.doc, &buf, &largo, "UTF-8", 0);
    QByteArray r(reinterpret_cast<const char*>(buf), largo);
    xmlFree(buf);
    // What the bank receives is read back against the schema first: a file it would refuse
    // whole is never handed over.
    if (const QString e = errores_esquema_sepa(r); !e.isEmpty())
        throw RemesaRechazada(QStringLiteral("No se ha generado el fichero: al leerlo antes de entregarlo no cumple "
                                             "el esquema SEPA (pain.008.001.02):\n") +
                              e);
    return r;
}

}  // namespace

QByteArray documento_pain008(const DatosFicheroSepa& d, const QDateTime& momento, QString& error) {
    LecturaSepa leido = lee_sepa(d, error, nullptr);
    if (!error.isEmpty()) return {};
    leido.nif = estado().EmpNIF;
    leido.domicilio = estado().EmpDomicilio;
    try {
        return compone_pain008(d, leido, momento, nullptr);
    } catch (const RemesaRechazada& r) {
        error = r.texto();
        return {};
    }
}

QString errores_acreedor(const QString& cc, const QString& id) {
    QStringList e;
    if (cc.trimmed().isEmpty())
        e << QStringLiteral("Falta la cuenta del acreedor: escríbala en «CC:» (pestaña «Varios»).");
    else if (!iban_valido(cc))
        e << QStringLiteral("La cuenta del acreedor «%1» no es un IBAN correcto (sin espacios, con sus dígitos de "
                            "control): corríjala en «CC:» (pestaña «Varios»).").arg(cc);
    if (id.trimmed().isEmpty())
        e << QStringLiteral("Falta el identificador del acreedor: escríbalo en «Identificacion:» (pestaña «Varios»).");
    else if (!identificador_acreedor_valido(id))
        e << QStringLiteral("El identificador del acreedor «%1» no es correcto (país, dígitos de control, código "
                            "comercial y NIF, sin guiones): corríjalo en «Identificacion:» (pestaña «Varios»).").arg(id);
    if (e.isEmpty()) return {};
    return QStringLiteral("No se ha generado el fichero.\n") + e.join(QLatin1Char('\n'));
}

namespace {

const QString LlaveMomento = QStringLiteral("UltimoFicheroSepa");

// The stamps are the clock's readings and go up: compared as readings (the hour that the clock
// goes back reads twice).
QDateTime como_lectura(const QDateTime& m) { return QDateTime(m.date(), m.time(), Qt::UTC); }

QDateTime ultimo_momento_sepa() {
    const QString guardado = LeerConfiguracion(QStringLiteral("remesa"), LlaveMomento, {});
    return QDateTime(QDate::fromString(guardado.left(8), QStringLiteral("yyyyMMdd")),
                     QTime::fromString(guardado.mid(8), QStringLiteral("HHmmss")), Qt::UTC);
}

// The moment the next file would take: the clock, or one second after the last file's when that
// one was not earlier. Only read.
QDateTime propone_momento_sepa() {
    QDateTime m = ahora();
    m.setTime(QTime(m.time().hour(), m.time().minute(), m.time().second()));
    const QDateTime ultimo = ultimo_momento_sepa();
    // Moved on past the last one, until it reads past it: a move across a change of the clock's
    // hour reads an hour off.
    while (ultimo.isValid() && como_lectura(m) <= ultimo) m = m.addSecs(como_lectura(m).secsTo(ultimo) + 1);
    return m;
}

// Records `m` as the last file's moment, under the file's write lock; false when another file
// took that moment or a later one meanwhile.
bool toma_momento_sepa(const QDateTime& m) {
    const QDateTime ultimo = ultimo_momento_sepa();
    if (ultimo.isValid() && como_lectura(m) <= ultimo) return false;
    GuardarConfiguracion(QStringLiteral("remesa"), LlaveMomento, m.toString(QStringLiteral("yyyyMMddHHmmss")));
    return true;
}

}  // namespace

QDateTime momento_fichero_sepa() {
    Transaccion t(base_datos_empresa());
    const QDateTime m = propone_momento_sepa();
    toma_momento_sepa(m);
    t.confirma();
    return m;
}

namespace {

const QString CarpetaSepa = QStringLiteral("CarpetaFicherosSepa");

// The last folder a file was saved in, while it exists; else the user's documents folder, or the
// user's own folder where there is none.
QString carpeta_propuesta() {
    const QString ultima = GetSetting(QStringLiteral("Opciones"), CarpetaSepa);
    if (!ultima.isEmpty() && QFileInfo(ultima).isDir()) return ultima;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documentos.isEmpty() && QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

}  // namespace

namespace {

// The file at `destino` with the record of the receipts it carries, landing together. The
// document is made outside the hold; the receipts are checked again where the file is recorded:
// whatever the window held, one changed outside the program is not debited (RemesaRechazada), one
// collected or sent meanwhile is left out, and so is one another file carried, as the user chose
// for those earlier files carried; `datos` and `leido` are left with the lines the file took, and
// those left out are given back.
RecibosDejados entrega_sepa(DatosFicheroSepa& datos, LecturaSepa& leido, const QString& destino, Avance* avance) {
    RecibosDejados dejados;
    DatosFicheroSepa llevados_datos;
    LecturaSepa llevados_leido;
    std::vector<qint32> numeros;
    QDateTime momento;
    PartesFicheroBanco partes;
    partes.compone = [&] {
        llevados_datos = datos;
        llevados_leido = leido;
        llevados_datos.lineas.clear();
        llevados_leido.recibos.clear();
        numeros.clear();
        const std::set<qint32> fuera = dejados.numeros();
        for (qsizetype i = 0; i < datos.lineas.size(); ++i) {
            const qint32 n = datos.lineas[i].recibo.trimmed().toInt();
            if (fuera.count(n)) continue;
            llevados_datos.lineas << datos.lineas[i];
            llevados_leido.recibos << leido.recibos[i];
            numeros.push_back(n);
        }
        momento = propone_momento_sepa();
        QByteArray doc = compone_pain008(llevados_datos, llevados_leido, momento, avance);
        if (avance && avance->para()) throw ProcesoCancelado{};
        return doc;
    };
    partes.comprueba = [&] {
        // The moment names the file: another file that took it meanwhile makes this one again.
        // A receipt changed or deleted since it was read is left out: the lines keep what it held.
        return recibos_siguen(numeros, datos.remesados, &leido.sellos, dejados, true) && toma_momento_sepa(momento);
    };
    partes.anota = [&] {
        std::vector<std::pair<qint32, double>> llevados;
        for (const LineaRemesa& l : llevados_datos.lineas) llevados.emplace_back(l.recibo.trimmed().toInt(), a_doble(l.importe));
        anota_recibos_remesados(kFormatoSepa, destino, datos.fecha, llevados, datos.remesa);
    };
    entrega_fichero_banco(kFormatoSepa, destino, partes, true);
    datos = std::move(llevados_datos);
    leido = std::move(llevados_leido);
    return dejados;
}

}  // namespace

void escribe_fichero_sepa(const DatosFicheroSepa& datos, const QString& destino, Avance* avance) {
    QString error;
    LecturaSepa leido = lee_sepa(datos, error, avance);
    if (!error.isEmpty()) throw RemesaRechazada(error);
    leido.nif = estado().EmpNIF;
    leido.domicilio = estado().EmpDomicilio;
    DatosFicheroSepa llevados = datos;
    entrega_sepa(llevados, leido, QDir::cleanPath(QFileInfo(destino).absoluteFilePath()), avance);
}

QString generarSepa(const DatosFicheroSepa& dados, QWidget* ventana, QList<LineaRemesa>* escritas) {
    if (escritas) escritas->clear();
    const QString nombre = nombre_fichero_remesa(dados.titulo);
    if (nombre.isEmpty() && !dados.lineas.isEmpty()) {
        MsgBox(QStringLiteral("Debe indicar el título de la remesa."), Botones::Aceptar, Icono::Exclamacion);
        return {};
    }
    const QString titulo = ventana ? ventana->windowTitle() : QString();
    DatosFicheroSepa datos = dados;
    std::vector<qint32> numeros;
    for (const LineaRemesa& l : datos.lineas) numeros.push_back(l.recibo.trimmed().toInt());
    const auto cancelado = [&] {
        MsgBox(mensaje_cancelado(QStringLiteral("No se ha generado el fichero de la remesa.")), Botones::Aceptar,
               Icono::Informacion, titulo);
        return QString();
    };
    try {
        // Everything the file needs is read and checked, off the interface, before the user is
        // asked where to put it; the same run sees to the receipts changed outside the program
        // and to those an earlier file took to the bank.
        QString error;
        LecturaSepa leido;
        RevisionRecibos revision;
        OpcionesEjecucion o;
        o.texto = QStringLiteral("Comprobando los recibos de la remesa ...");
        const auto revisa_y_lee = [&](Avance& a) {
            revision = revision_recibos(numeros);
            if (revision.alterados.empty()) leido = lee_sepa(datos, error, &a);
        };
        if (!ejecuta_en_fondo(ventana, revisa_y_lee, o)) return cancelado();
        if (revision.alterados.empty() && !error.isEmpty()) {
            MsgBox(error, Botones::Aceptar, Icono::Exclamacion);
            return {};
        }
        const auto fuera = decide_recibos_fichero(revision, numeros, titulo, &datos.remesados);
        if (!fuera) return {};
        if (!fuera->empty()) {
            // The lines left out go with what was read for them.
            QList<LineaRemesa> lineas;
            QList<DatosRecibo> recibos;
            for (qsizetype i = 0; i < datos.lineas.size(); ++i) {
                if (fuera->count(datos.lineas[i].recibo.trimmed().toInt())) continue;
                lineas << datos.lineas[i];
                recibos << leido.recibos[i];
            }
            datos.lineas = std::move(lineas);
            leido.recibos = std::move(recibos);
        }
        leido.nif = estado().EmpNIF;
        leido.domicilio = estado().EmpDomicilio;
        const auto elegido = mensajes().pide_fichero_guardar(
            QStringLiteral("Guardar fichero de la remesa"),
            QDir(carpeta_propuesta()).filePath(nombre + QStringLiteral(".xml")),
            QStringLiteral("Ficheros SEPA (*.xml)"));
        if (!elegido || elegido->trimmed().isEmpty()) return {};
        QString destino = QDir::cleanPath(QFileInfo(elegido->trimmed()).absoluteFilePath());
        if (QFileInfo(destino).suffix().isEmpty()) destino += QStringLiteral(".xml");
        if (QFileInfo(destino).isDir())
            throw ErrorTarnex(75, QStringLiteral("Error de acceso a la ruta o el archivo"));

        // The moment that names the file is taken in the delivery's transaction, which records the
        // receipts the file carries: a stopped run leaves it as it was, and no file (the one of
        // that name, if any, stays); a finished one leaves the file and its record together.
        o.texto = QStringLiteral("Generando el fichero de la remesa ...");
        o.escribe = true;
        RecibosDejados dejados;
        const bool completo =
            ejecuta_en_fondo(ventana, [&](Avance& a) { dejados = entrega_sepa(datos, leido, destino, &a); }, o);
        if (!completo) return cancelado();
        if (!dejados.empty()) MsgBox(texto_recibos_dejados(dejados), Botones::Aceptar, Icono::Informacion, titulo);
        SaveSetting(QStringLiteral("Opciones"), CarpetaSepa, QFileInfo(destino).absolutePath());
        MsgBox(QStringLiteral("Se ha generado el fichero de la remesa:\n") + QDir::toNativeSeparators(destino),
               Botones::Aceptar, Icono::Informacion);
        abre_asociado(destino);
        if (escritas) *escritas = datos.lineas;
        return destino;
    } catch (const RemesaRechazada& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, titulo);
        return {};
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return {};
    }
}

}  // namespace tarnex
