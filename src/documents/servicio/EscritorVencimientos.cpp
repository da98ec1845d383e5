#include "documents/servicio/EscritorVencimientos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"
#include "core/text/FormatoImporte.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/totales/FacturasVigentes.h"
#include "schema/ImportaTabla.h"

#include <QStringList>

#include <optional>

namespace tarnex {

namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

thread_local int saldo_de_abonos = 0;

bool es_recibo(const QString& tabla) { return tabla.compare(Recibos, Qt::CaseInsensitive) == 0; }

// One row written between the check of a client receipt's seal and its sealing: again only when
// it held, or when the write made the receipt.
void sellada(BaseDatos& bd, const QString& tabla, qint32 numero, const std::function<void()>& escribe) {
    if (!es_recibo(tabla)) {
        escribe();
        return;
    }
    const QString antes = SelloHashDocumento(bd, tabla, numero, false);
    escribe();
    if (antes == QLatin1String("Emitida") || antes.isEmpty()) SelloHashDocumento(bd, tabla, numero, true);
}

// A column of the table by the name given, as the table spells it; refused when it lacks it, and
// for its key and its seal, which no change sets.
QString columna_de(const DefTabla& def, const QString& columna) {
    const int i = def.posicion_campo(columna);
    if (i < 0 || columna.compare(def.campo_clave(), Qt::CaseInsensitive) == 0 ||
        columna.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Campo no válido: ") + columna);
    return def.Campos[static_cast<std::size_t>(i)].Nombre;
}

// The documents whose dues a write of this row changes (receipts, collections, payments of every
// kind whose rows name a document with a total), as they stand before it: the one the row names
// and, for a stored row, the one it named until now. The employees' payments, or a row of no
// stored document, have none.
std::vector<CobrosDocumento> cobros_tocados(BaseDatos& bd, const DefTabla& def, const QString& clave,
                                           const QVariantMap& valores, bool nuevo) {
    std::vector<CobrosDocumento> r;
    // The totals engine reads the open company.
    if (&bd != &base_datos_empresa() || !clase_de_cobros(def.Nombre, false)) return r;
    const bool con_marca = def.posicion_campo(QStringLiteral("Rectificativa")) >= 0;
    const auto documento_de = [&](const QVariant& factura, const QVariant& marca) {
        const qint32 n = factura.toInt();
        const ClaseDocumento* c = clase_de_cobros(def.Nombre, con_marca && marca.toBool());
        if (n == 0 || !c) return;
        for (const CobrosDocumento& x : r)
            if (x.clase == c && x.numero == n) return;
        if (auto d = cobros_documento(bd, *c, n, def.Nombre)) r.push_back(std::move(*d));
    };
    QVariant factura, marca;
    if (!nuevo) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Factura]%1 FROM %2 WHERE %3 = ?")
                                       .arg(con_marca ? QStringLiteral(", [Rectificativa]") : QString(),
                                            cita_identificador(def.Nombre), cita_identificador(clave)),
                                   TipoRecordset::Dinamico, {valores.value(clave)});
        if (!rs->Eof()) {
            factura = rs->valor(0);
            if (con_marca) marca = rs->valor(1);
            documento_de(factura, marca);
        }
    }
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) {
        if (i.key().compare(QLatin1String("Factura"), Qt::CaseInsensitive) == 0) factura = i.value();
        else if (i.key().compare(QLatin1String("Rectificativa"), Qt::CaseInsensitive) == 0) marca = i.value();
    }
    documento_de(factura, marca);
    return r;
}

QVariant valor_de(const QVariantMap& valores, const QString& columna) {
    for (auto i = valores.cbegin(); i != valores.cend(); ++i)
        if (i.key().compare(columna, Qt::CaseInsensitive) == 0) return i.value();
    return {};
}

// A stored due marked «Pagado» by this write must stand as it was shown: another workstation may
// have paid it, or changed what it is for, meanwhile. Read with the file held for this write.
void exige_como_mostrado(BaseDatos& bd, const DefTabla& def, const QString& clave, const QVariantMap& valores,
                         const VencimientoMostrado& mostrado) {
    const QString pagado = QStringLiteral("Pagado");
    if (valor_de(valores, QStringLiteral("Estado")).toString() != pagado || mostrado.estado == pagado) return;
    // A client receipt another bank file took meanwhile: the bank will charge it too.
    if (es_recibo(def.Nombre)) {
        const std::vector<ReciboEnBanco> y = recibos_en_banco(bd, {valor_de(valores, clave).toInt()});
        if (!y.empty() && y.front().id != mostrado.remesa)
            throw VencimientoCambiado(QStringLiteral("Otro puesto ha llevado este recibo al banco mientras estaba en "
                                                     "pantalla:\n") +
                                      lista_recibos_en_banco(y) +
                                      QStringLiteral("\nEl banco se lo cargará al cliente: no se ha marcado «Pagado»."));
    }
    const bool con_moneda = def.posicion_campo(QStringLiteral("Moneda")) >= 0;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Estado], [Importe]%1 FROM %2 WHERE %3 = ?")
                                   .arg(con_moneda ? QStringLiteral(", [Moneda]") : QString(),
                                        cita_identificador(def.Nombre), cita_identificador(clave)),
                               TipoRecordset::Dinamico, {valor_de(valores, clave)});
    // Not stored: the write itself says so.
    if (rs->Eof()) return;
    const QString ahora = rs->valor(0).toString();
    QString como;
    if (ahora != mostrado.estado) {
        como = ahora.trimmed().isEmpty() ? QStringLiteral("no tiene estado") : QStringLiteral("está «%1»").arg(ahora);
    } else if (mostrado.importe.isValid()) {
        const Importe antes = a_importe(mostrado.importe.isNull() ? 0.0 : mostrado.importe.toDouble(), 4);
        const Importe ya = a_importe(rs->valor(1).isNull() ? 0.0 : rs->valor(1).toDouble(), 4);
        const int moneda = con_moneda ? rs->valor(2).toInt() : 0;
        if (antes != ya)
            como = QStringLiteral("es de %1 (se mostraba de %2)").arg(texto_cobro(ya, moneda), texto_cobro(antes, moneda));
    }
    if (como.isEmpty()) return;
    throw VencimientoCambiado(QStringLiteral("Otro puesto ha cambiado este %1 mientras estaba en pantalla: ahora %2. No "
                                             "se ha guardado; pulse «Actualizar» para verlo como está.")
                                  .arg(palabra_vencimiento(def.Nombre), como));
}

// A due still owed of a document that does not count (cancelled, or a draft where drafts count
// nowhere) is owed by nobody: marking it «Pagado» would pay what no one owes.
void exige_vigente_al_pagar(BaseDatos& bd, const DefTabla& def, const QString& clave, const QVariantMap& valores) {
    if (valor_de(valores, QStringLiteral("Estado")).toString() != QLatin1String("Pagado")) return;
    if (vencimientos_no_vigentes(bd, def.Nombre, {valor_de(valores, clave).toInt()}).empty()) return;
    const QString palabra = palabra_vencimiento(def.Nombre);
    throw CobrosSobreTotal(QStringLiteral("No se ha marcado «Pagado»: el documento de este %1 no cuenta (está anulado, "
                                          "o sin emitir en una empresa que emite en series) y nadie debe este %1.")
                               .arg(palabra));
}

// A new row judged against its document's total before its number: a second payment of what
// another workstation paid meanwhile is told as such, not as a number taken.
void exige_nuevo_en_total(const std::vector<CobrosDocumento>& antes, const QVariantMap& valores) {
    const QVariant v = valor_de(valores, QStringLiteral("Importe"));
    const Importe importe = a_importe(v.isNull() ? 0.0 : v.toDouble(), 4);
    for (const CobrosDocumento& a : antes) {
        CobrosDocumento despues = a;
        const Importe i = a.negados ? -importe : importe;
        despues.cobros.push_back({0, i, valor_de(valores, QStringLiteral("Estado")).toString()});
        despues.suma += i;
        exige_cobros_en_total(a, despues);
    }
}

const QString CambioEnBanco = QStringLiteral("Si se cambia su importe, el banco cobrará igualmente lo que se le pidió.");

// What a bank file carries of a client receipt, by column, and the word the user is told: once a
// file carried it, the bank collects the amount, on the day, from the client and account it was
// given (the mandate is the receipt's own number and its client's).
struct ColumnaBanco {
    const char* columna;
    const char* palabra;
};
const ColumnaBanco ColumnasBanco[] = {{"Importe", "importe"}, {"Vencimiento", "vencimiento"}, {"Cliente", "cliente"},
                                      {"IBAN", "cuenta"},     {"Entidad", "cuenta"},          {"Sucursal", "cuenta"},
                                      {"DC", "cuenta"},       {"Cuenta", "cuenta"},           {"BIC", "cuenta"}};

const ColumnaBanco* columna_banco(const QString& columna) {
    for (const ColumnaBanco& c : ColumnasBanco)
        if (columna.compare(QLatin1String(c.columna), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool mismo_valor(const QString& columna, const QVariant& guardado, const QVariant& nuevo) {
    if (columna.compare(QLatin1String("Importe"), Qt::CaseInsensitive) == 0) {
        if (guardado.isNull() != nuevo.isNull()) return false;
        return a_importe(guardado.toDouble(), 4) == a_importe(nuevo.toDouble(), 4);
    }
    if (columna.compare(QLatin1String("Vencimiento"), Qt::CaseInsensitive) == 0) return guardado.toDate() == nuevo.toDate();
    if (columna.compare(QLatin1String("Cliente"), Qt::CaseInsensitive) == 0) return guardado.toInt() == nuevo.toInt();
    return guardado.toString().trimmed() == nuevo.toString().trimmed();
}

// What the bank goes on with when a receipt it holds changes in those words.
QString consecuencia_banco(const QStringList& palabras) {
    if (palabras == QStringList{QStringLiteral("importe")}) return CambioEnBanco;
    QString lista = palabras.first();
    for (int i = 1; i < palabras.size(); ++i)
        lista += (i + 1 == palabras.size() ? QStringLiteral(" y ") : QStringLiteral(", ")) + palabras[i];
    return QStringLiteral("Si se cambia su %1, el banco cobrará igualmente lo que se le pidió, el día, al cliente y en "
                          "la cuenta que se le dieron.")
        .arg(lista);
}

// The words of what a write of the stored row `numero` changes among what the bank reads, in
// the order above: `valores` the columns written and their values (appended to the text held
// when `anade`).
QStringList cambios_banco(BaseDatos& bd, const DefTabla& def, const QVariant& numero,
                          const std::vector<std::pair<QString, std::pair<QVariant, bool>>>& valores) {
    QStringList palabras;
    std::unique_ptr<Recordset> rs;
    for (const ColumnaBanco& c : ColumnasBanco) {
        const QString palabra = QString::fromLatin1(c.palabra);
        if (palabras.contains(palabra)) continue;
        for (const auto& [columna, v] : valores) {
            if (columna.compare(QLatin1String(c.columna), Qt::CaseInsensitive) != 0) continue;
            if (!rs) {
                rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                          .arg(cita_identificador(def.Nombre), cita_identificador(def.campo_clave())),
                                      TipoRecordset::Dinamico, {numero});
                if (rs->Eof()) return {};
            }
            const QVariant guardado = rs->valor(columna);
            const QVariant nuevo = v.second ? QVariant(guardado.toString() + v.first.toString()) : v.first;
            if (!mismo_valor(columna, guardado, nuevo)) palabras << palabra;
            break;
        }
    }
    return palabras;
}

// What the new year's company took from this one is not collected, paid, sent, changed or
// deleted here again: the rows of those keys and, for a row that names its document, that
// document's other dues of the table (a new collection beside a carried receipt pays it twice).
void exige_sin_traspasar(BaseDatos& bd, const DefTabla& def, std::vector<qint32> numeros, const QVariantMap* fila = nullptr) {
    if (fila && def.posicion_campo(QStringLiteral("Factura")) >= 0) {
        QVariant factura, marca;
        for (auto i = fila->cbegin(); i != fila->cend(); ++i) {
            if (i.key().compare(QLatin1String("Factura"), Qt::CaseInsensitive) == 0) factura = i.value();
            if (i.key().compare(QLatin1String("Rectificativa"), Qt::CaseInsensitive) == 0) marca = i.value();
        }
        if (factura.toInt() != 0) {
            // A rectifying invoice's dues share the table under numbers of their own kind.
            const bool con_marca = def.posicion_campo(QStringLiteral("Rectificativa")) >= 0;
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE [Factura] = ?%3")
                                           .arg(cita_identificador(def.campo_clave()), cita_identificador(def.Nombre),
                                                con_marca ? QStringLiteral(" AND (COALESCE([Rectificativa], 0) <> 0) = ?")
                                                          : QString()),
                                       TipoRecordset::Dinamico,
                                       con_marca ? QVariantList{factura.toInt(), marca.toBool()} : QVariantList{factura.toInt()});
            for (; !rs->Eof(); rs->MoveNext()) numeros.push_back(rs->valor(0).toInt());
        }
    }
    exige_no_traspasados(bd, def.Nombre, numeros);
}

// A write by hand that changed what a credited invoice's own dues add up to: a cut of them is its
// credits' settlement, or refused (SaldoFacturas). True when it was judged so.
bool salda_corte(BaseDatos& bd, const CobrosDocumento& antes, const CobrosDocumento& despues) {
    const ClaseDocumento& c = *antes.clase;
    if (DuesDelDocumento::activo() || !antes.abonada || c.rectificativa || !c.factura || antes.suma == despues.suma ||
        antes.tabla.compare(c.tabla_vencimientos, Qt::CaseInsensitive) != 0)
        return false;
    salda_corte_factura(bd, c, antes.numero, !antes.cobros.empty());
    return true;
}

// A row the carry-over renumbers, with its seal's text when it is a receipt whose seal held.
struct FilaTraspasada {
    qint64 rowid = 0;
    qint32 numero = 0;
    std::optional<TextoSelloFila> sello;
};

}  // namespace

QString consecuencia_cambio_en_banco(const QStringList& palabras) {
    return palabras.isEmpty() ? QString() : consecuencia_banco(palabras);
}

void guarda_vencimiento(BaseDatos& bd, const QString& tabla, const QVariantMap& valores, bool nuevo,
                        const std::optional<VencimientoMostrado>& mostrado) {
    const DefTabla def = bd.definicion_tabla(tabla);
    const QString clave = def.campo_clave();
    const QVariant numero = valores.value(clave);
    Transaccion tr(bd);
    exige_sin_traspasar(bd, def, nuevo ? std::vector<qint32>{} : std::vector<qint32>{numero.toInt()}, &valores);
    if (!nuevo && es_recibo(tabla)) {
        exige_recibos_sin_alterar(bd, {numero.toInt()});
        // What the bank was asked for stands at the bank: a new amount, day, client or account is
        // the user's choice, told what the bank goes on with.
        std::vector<std::pair<QString, std::pair<QVariant, bool>>> escritos;
        for (auto i = valores.cbegin(); i != valores.cend(); ++i)
            if (columna_banco(i.key()) && def.posicion_campo(i.key()) >= 0) escritos.push_back({i.key(), {i.value(), false}});
        if (const QStringList p = cambios_banco(bd, def, numero, escritos); !p.isEmpty())
            exige_recibos_fuera_del_banco(bd, {numero.toInt()}, consecuencia_banco(p));
    }
    if (!nuevo && mostrado) exige_como_mostrado(bd, def, clave, valores, *mostrado);
    if (!nuevo && saldo_de_abonos == 0) exige_vigente_al_pagar(bd, def, clave, valores);
    // Read with the file held for this write: what another workstation collected meanwhile counts.
    const std::vector<CobrosDocumento> antes = cobros_tocados(bd, def, clave, valores, nuevo);
    if (nuevo) {
        if (saldo_de_abonos == 0) exige_nuevo_en_total(antes, valores);
        // A new due's number is given once: not one another workstation took meanwhile, nor a
        // deleted one's.
        if (numero.toInt() > 0) toma_numero_vencimiento(bd, def.Nombre, numero.toInt());
    }
    sellada(bd, tabla, numero.toInt(), [&] {
        // Through a table's recordset: every value converted to its field's type, as the windows'
        // cursors store them.
        auto rs = bd.OpenRecordset(def.Nombre, TipoRecordset::Tabla);
        if (nuevo) {
            rs->AddNew();
        } else {
            rs->Seek(QStringLiteral("="), numero);
            if (rs->NoMatch())
                throw ErrorTarnex(errores::SinRegistroActual, QStringLiteral("No hay ningún registro activo"));
            rs->Edit();
        }
        for (auto i = valores.cbegin(); i != valores.cend(); ++i)
            if (rs->posicion_campo(i.key()) >= 0 && i.key().compare(QLatin1String("hash"), Qt::CaseInsensitive) != 0)
                rs->fija(i.key(), i.value());
        rs->Update();
    });
    for (const CobrosDocumento& a : antes) {
        std::optional<CobrosDocumento> despues = cobros_documento(bd, *a.clase, a.numero, a.tabla);
        if (!despues) continue;
        // A cut settled first: the limit judges the dues as the settlement leaves them.
        if (salda_corte(bd, a, *despues)) despues = cobros_documento(bd, *a.clase, a.numero, a.tabla);
        if (despues && saldo_de_abonos == 0) exige_cobros_en_total(a, *despues);
    }
    tr.confirma();
}

SaldoDeAbonos::SaldoDeAbonos() { ++saldo_de_abonos; }
SaldoDeAbonos::~SaldoDeAbonos() { --saldo_de_abonos; }

bool repone_vencimiento(BaseDatos& bd, const QString& tabla, const QVariantMap& valores) {
    const DefTabla def = bd.definicion_tabla(tabla);
    const QString clave = def.campo_clave();
    const QVariant numero = valor_de(valores, clave);
    Transaccion tr(bd);
    auto rs = bd.OpenRecordset(def.Nombre, TipoRecordset::Tabla);
    rs->Seek(QStringLiteral("="), numero);
    if (!rs->NoMatch()) return false;
    sellada(bd, tabla, numero.toInt(), [&] {
        rs->AddNew();
        for (auto i = valores.cbegin(); i != valores.cend(); ++i)
            if (rs->posicion_campo(i.key()) >= 0 && i.key().compare(QLatin1String("hash"), Qt::CaseInsensitive) != 0 &&
                !i.value().isNull())
                rs->fija(i.key(), i.value());
        rs->Update();
    });
    tr.confirma();
    return true;
}

void elimina_vencimiento(BaseDatos& bd, const QString& tabla, const QVariant& numero) {
    const DefTabla def = bd.definicion_tabla(tabla);
    Transaccion tr(bd);
    if (!numero.isNull()) exige_sin_traspasar(bd, def, {numero.toInt()});
    // A receipt changed outside the program is not deleted either: what it holds is to be seen.
    if (es_recibo(tabla) && !numero.isNull()) {
        exige_recibos_sin_alterar(bd, {numero.toInt()});
        exige_recibos_fuera_del_banco(bd, {numero.toInt()}, kBorraReciboEnBanco);
    }
    // A due of a credited invoice deleted by hand cuts its dues as a receipt cut does.
    const std::vector<CobrosDocumento> antes =
        DuesDelDocumento::activo() ? std::vector<CobrosDocumento>{}
                                   : cobros_tocados(bd, def, def.campo_clave(), {{def.campo_clave(), numero}}, false);
    recuerda_numeros_vencimiento(bd, def.Nombre);
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(cita_identificador(def.Nombre), cita_identificador(def.campo_clave())),
               {numero});
    for (const CobrosDocumento& a : antes)
        if (const auto despues = cobros_documento(bd, *a.clase, a.numero, a.tabla)) (void)salda_corte(bd, a, *despues);
    tr.confirma();
}

void cambia_vencimientos(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros,
                         const std::vector<CambioVencimiento>& cambios, const std::function<void()>& paso) {
    const DefTabla def = bd.definicion_tabla(tabla);
    QStringList asignaciones;
    QVariantList valores;
    for (const CambioVencimiento& c : cambios) {
        const QString columna = cita_identificador(columna_de(def, c.columna));
        asignaciones << (c.anade ? QStringLiteral("%1 = COALESCE(%1, '') || ?").arg(columna)
                                 : QStringLiteral("%1 = ?").arg(columna));
        valores << c.valor;
    }
    if (asignaciones.isEmpty() || numeros.empty()) return;
    const QString orden = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(cita_identificador(def.Nombre), asignaciones.join(QStringLiteral(", ")),
                                   cita_identificador(def.campo_clave()));
    Transaccion tr(bd);
    exige_sin_traspasar(bd, def, numeros);
    // A receipt changed outside the program is neither collected, sent nor changed.
    if (es_recibo(tabla)) {
        exige_recibos_sin_alterar(bd, numeros);
        // Each receipt whose write changes what the bank reads, with the words of what changes.
        std::vector<std::pair<QString, std::pair<QVariant, bool>>> escritos;
        for (const CambioVencimiento& c : cambios)
            if (columna_banco(c.columna) && def.posicion_campo(c.columna) >= 0) escritos.push_back({c.columna, {c.valor, c.anade}});
        if (!escritos.empty()) {
            std::vector<qint32> cambiados;
            QStringList palabras;
            for (qint32 n : numeros) {
                const QStringList p = cambios_banco(bd, def, n, escritos);
                if (p.isEmpty()) continue;
                cambiados.push_back(n);
                for (const QString& x : p)
                    if (!palabras.contains(x)) palabras << x;
            }
            if (!cambiados.empty()) exige_recibos_fuera_del_banco(bd, cambiados, consecuencia_banco(palabras));
        }
    }
    for (qint32 n : numeros) {
        if (paso) paso();
        sellada(bd, tabla, n, [&] { bd.Execute(orden, QVariantList(valores) << n); });
    }
    tr.confirma();
}

void marca_vencimientos(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros,
                        const QString& columna, const QVariant& valor, const std::function<void()>& paso) {
    if (numeros.empty()) return;
    const DefTabla def = bd.definicion_tabla(tabla);
    const QString orden = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                              .arg(cita_identificador(def.Nombre), cita_identificador(columna_de(def, columna)),
                                   cita_identificador(def.campo_clave()));
    Transaccion tr(bd);
    const auto marca = [&](qint32 n) {
        if (paso) paso();
        bd.Execute(orden, {valor, n});
    };
    // On the open company the receipts' rows are read for their seals a block at a time.
    if (es_recibo(tabla) && &bd == &base_datos_empresa())
        EscriturasSelladasCabecera(def.Nombre, numeros, marca);
    else
        for (qint32 n : numeros) sellada(bd, tabla, n, [&] { marca(n); });
    tr.confirma();
}

void copia_vencimientos(BaseDatos& origen, BaseDatos& destino, const QString& tabla, const QString& condicion,
                        const QVariantList& parametros, long* no_validos) {
    const DefTabla def_o = origen.definicion_tabla(tabla);
    const DefTabla def_d = destino.definicion_tabla(tabla);
    auto filas = origen.OpenRecordset(QStringLiteral("SELECT *%1 FROM %2 WHERE %3")
                                          .arg(ControlTextos::marcas(def_o, def_d), cita_identificador(def_o.Nombre),
                                               condicion),
                                      TipoRecordset::Dinamico, parametros);
    if (filas->Eof()) return;
    Transaccion tr(destino);
    auto escrita = destino.OpenRecordset(def_d.Nombre, TipoRecordset::Tabla);
    const auto columnas = columnas_comunes(*filas, *escrita);
    ControlTextos control;
    control.prepara(*filas, def_o, def_d, no_validos);
    // A client receipt whose seal holds in the source is sealed as this company stores it (the
    // source's seal was made over the source's columns); one changed or unsealed there keeps the
    // seal it came with, so the change stays visible here too.
    const bool sellar = es_recibo(def_d.Nombre) && escrita->posicion_campo(QStringLiteral("hash")) >= 0;
    const int pos_numero = sellar ? filas->posicion_campo(QStringLiteral("Numero")) : -1;
    const QString leer = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(cita_identificador(def_d.Nombre));
    const QString sellar_sql = QStringLiteral("UPDATE %1 SET [hash] = ? WHERE rowid = ?").arg(cita_identificador(def_d.Nombre));
    for (; !filas->Eof(); filas->MoveNext()) {
        control.comprueba(*filas);
        escrita->AddNew();
        copia_fila(*filas, *escrita, columnas);
        if (!sellar) continue;
        const qint64 fila = escrita->LastModified();
        const bool sellado_origen = pos_numero >= 0 && SelloHashDocumento(origen, def_d.Nombre, filas->valor(pos_numero).toInt(),
                                                                          false) == QLatin1String("Emitida");
        // The seal copied with the row stays as it came: it does not hold here either.
        if (!sellado_origen) continue;
        auto leida = destino.OpenRecordset(leer, TipoRecordset::Dinamico, {fila});
        destino.Execute(sellar_sql, {sello_fila(*leida), fila});
    }
    // The numbers copied are given here too.
    recuerda_numeros_vencimiento(destino, def_d.Nombre);
    tr.confirma();
}

NumerosTraspasados traspasa_vencimientos(BaseDatos& bd, const QString& tabla, const QString& condicion,
                                         const QVariantList& parametros) {
    NumerosTraspasados r;
    if (!bd.existe_tabla(tabla)) return r;
    const DefTabla def = bd.definicion_tabla(tabla);
    const QString columna = def.campo_clave();
    const int pos = def.posicion_campo(columna);
    const QString t = cita_identificador(def.Nombre);
    const QString n = cita_identificador(columna);
    const bool recibos = es_recibo(def.Nombre);

    Transaccion tr(bd);
    bd.Execute(condicion.isEmpty() ? QStringLiteral("DELETE FROM %1").arg(t)
                                   : QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, condicion),
               condicion.isEmpty() ? QVariantList{} : parametros);
    std::vector<FilaTraspasada> filas;
    {
        LecturaSellos l(bd, def.Nombre, QStringLiteral("ORDER BY %1").arg(n), {});
        const bool sellada = recibos && l.con_hash();
        while (l.siguiente()) {
            FilaTraspasada f;
            f.rowid = l.rowid();
            f.numero = l.valores()[static_cast<std::size_t>(pos)].toInt();
            if (sellada && !l.guardado().isEmpty() && l.guardado() == l.sello()) f.sello = l.texto_sello();
            filas.push_back(std::move(f));
        }
    }
    // Going up, a row never takes a number that a later row still holds: the i-th number is at
    // least i.
    r.reserve(filas.size());
    const QString numera = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(t, n);
    const QString numera_y_sella = QStringLiteral("UPDATE %1 SET %2 = ?, [hash] = ? WHERE rowid = ?").arg(t, n);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const FilaTraspasada& f = filas[i];
        const qint32 nuevo = static_cast<qint32>(i + 1);
        r.emplace_back(f.numero, nuevo);
        if (nuevo == f.numero) continue;
        if (f.sello)
            bd.Execute(numera_y_sella, {nuevo, sello_con_cambios(*f.sello, {{pos, QVariant(nuevo)}}), f.rowid});
        else
            bd.Execute(numera, {nuevo, f.rowid});
    }
    // The copy's numbers go on after the dues it keeps.
    reinicia_numeros_vencimiento(bd, def.Nombre, static_cast<qint32>(filas.size()));
    tr.confirma();
    return r;
}

}  // namespace tarnex
