#include "treasury/remesas/RecibosRemesados.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"
#include "treasury/remesas/FicheroRegistros.h"

#include <QStringList>
#include <algorithm>

namespace tarnex {

namespace {

constexpr std::size_t Bloque = 500;

QString importe(double v) { return formatea(v, formato::Euros); }

// Receipts whose seal no longer matches what they hold; one stored unsealed by another program
// ("NO Controlado") is shown in the operations log but not refused.
std::vector<ReciboAlterado> modificados(const std::vector<qint32>& numeros) {
    return recibos_modificados(base_datos_empresa(), numeros);
}

std::vector<qint32> sin_repetir(const std::vector<qint32>& numeros) {
    std::vector<qint32> r(numeros);
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// A stored amount as the currency field keeps it (four decimals); Null reads 0.
Importe importe_guardado(const QVariant& v) {
    return a_importe(v.isNull() ? 0.0 : v.toDouble(), 4);
}

}  // namespace

bool recibo_en_pesetas(const QVariant& moneda) {
    if (moneda.isNull() || (moneda.typeId() == QMetaType::QString && moneda.toString().trimmed().isEmpty()))
        return estado().MonedaPrincipal == formato::Pesetas;
    bool ok = false;
    const int m = moneda.toInt(&ok);
    return ok && m == formato::Pesetas;
}

std::vector<ImporteBanco> importes_banco(const std::vector<ReciboLeido>& recibos) {
    std::vector<ImporteBanco> r(recibos.size());
    std::vector<qint32> pesetas;
    for (std::size_t i = 0; i < recibos.size(); ++i) {
        ImporteBanco& b = r[i];
        b.guardado = importe_guardado(recibos[i].importe);
        b.pesetas = recibo_en_pesetas(recibos[i].moneda);
        if (b.pesetas) pesetas.push_back(recibos[i].numero);
        else b.euros = b.guardado;
    }
    if (pesetas.empty()) return r;

    // The invoices of the receipts in the other currency: each shares its euro total among its own
    // receipts of that currency, in the order of its plan.
    BaseDatos& bd = base_datos_empresa();
    const QString tabla = QStringLiteral("Recibos de Clientes");
    const bool con_rectificativa = bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Rectificativa")) >= 0;
    std::set<std::pair<qint32, bool>> por_factura;
    por_bloques(sin_repetir(pesetas), Bloque, [&](const QString& marcas, const QVariantList& valores) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT DISTINCT [Factura], %1 FROM [Recibos de Clientes] "
                                                  "WHERE [Numero] IN (%2)")
                                       .arg(con_rectificativa ? QStringLiteral("COALESCE([Rectificativa], 0)")
                                                              : QStringLiteral("0"),
                                            marcas),
                                   TipoRecordset::Dinamico, valores);
        for (; !rs->Eof(); rs->MoveNext())
            por_factura.insert({rs->valor(0).toInt(), rs->valor(1).toBool()});
    });
    std::map<qint32, Importe> euros;
    const AmbitoEmpresa empresa;
    for (const auto& [factura, rectificativa] : por_factura)
        if (factura > 0) euros.merge(euros_de_vencimientos(empresa, tabla, factura, rectificativa));
    for (std::size_t i = 0; i < recibos.size(); ++i) {
        ImporteBanco& b = r[i];
        if (!b.pesetas) continue;
        const auto e = euros.find(recibos[i].numero);
        b.euros = e != euros.end() ? e->second
                                   : importe_en_euros(b.guardado, formato::Pesetas).redondeado(estado().DecEuros);
    }
    return r;
}

std::map<qint32, ImporteBanco> importes_banco(const std::vector<qint32>& numeros) {
    std::vector<ReciboLeido> leidos;
    BaseDatos& bd = base_datos_empresa();
    por_bloques(sin_repetir(numeros), Bloque, [&](const QString& marcas, const QVariantList& valores) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero], [Importe], [Moneda] FROM [Recibos de Clientes] "
                                                  "WHERE [Numero] IN (%1)")
                                       .arg(marcas),
                                   TipoRecordset::Dinamico, valores);
        for (; !rs->Eof(); rs->MoveNext()) leidos.push_back({rs->valor(0).toInt(), rs->valor(1), rs->valor(2)});
    });
    const std::vector<ImporteBanco> importes = importes_banco(leidos);
    std::map<qint32, ImporteBanco> r;
    for (std::size_t i = 0; i < leidos.size(); ++i) r.emplace(leidos[i].numero, importes[i]);
    return r;
}

void anota_recibos_remesados(const QString& formato, const QString& fichero, const QDate& cargo,
                             const std::vector<std::pair<qint32, double>>& recibos, qint32 remesa) {
    BaseDatos& bd = base_datos_empresa();
    const QDateTime momento = ahora();
    const QString nombre = fichero.left(255);
    Transaccion t(bd);
    for (const auto& [numero, cantidad] : recibos)
        bd.Execute(QStringLiteral("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], "
                                  "[Cargo], [Remesa], [Devuelto]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {numero, cantidad, formato, nombre, momento, cargo.isValid() ? QVariant(cargo) : QVariant(), remesa,
                    false});
    t.confirma();
}

std::vector<ReciboRemesado> recibos_ya_remesados(const std::vector<qint32>& numeros) {
    std::vector<ReciboRemesado> r;
    for (const ReciboEnBanco& b : recibos_en_banco(base_datos_empresa(), numeros))
        r.push_back({b.numero, b.banco.a_doble(), b.formato, b.fichero, b.fecha, b.id});
    return r;
}

QString lista_recibos_remesados(const std::vector<ReciboRemesado>& recibos) {
    std::vector<ReciboEnBanco> b;
    for (const ReciboRemesado& y : recibos)
        b.push_back({y.recibo, a_importe(y.importe, 2), y.formato, y.fichero, y.fecha, y.id});
    return lista_recibos_en_banco(b);
}

void anota_devoluciones(const std::vector<qint32>& numeros, const QString& nuevo_estado) {
    if (nuevo_estado != QLatin1String("Pendiente") || numeros.empty()) return;
    BaseDatos& bd = base_datos_empresa();
    por_bloques(numeros, Bloque, [&](const QString& marcas, const QVariantList& valores) {
        bd.Execute(QStringLiteral("UPDATE [Recibos Remesados] SET [Devuelto] = ? WHERE NOT COALESCE([Devuelto], 0) AND "
                                  "[Recibo] IN (SELECT [Numero] FROM [Recibos de Clientes] WHERE [Numero] IN (%1) AND "
                                  "[Estado] IN ('Remesa', 'Pagado'))")
                       .arg(marcas),
                   QVariantList{true} + valores);
    });
}

bool estado_cobrable(const QString& estado) {
    return estado.compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) == 0;
}

std::vector<ReciboNoCobrable> recibos_no_cobrables(const std::vector<qint32>& numeros) {
    std::vector<ReciboNoCobrable> r;
    BaseDatos& bd = base_datos_empresa();
    por_bloques(sin_repetir(numeros), Bloque, [&](const QString& marcas, const QVariantList& valores) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero], [Importe], [Estado] FROM [Recibos de Clientes] "
                                                  "WHERE [Numero] IN (%1) ORDER BY [Numero]")
                                       .arg(marcas),
                                   TipoRecordset::Dinamico, valores);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString estado = rs->valor(2).toString();
            if (!estado_cobrable(estado)) r.push_back({rs->valor(0).toInt(), rs->valor(1).toDouble(), estado});
        }
    });
    return r;
}

QString lista_recibos_no_cobrables(const std::vector<ReciboNoCobrable>& recibos) {
    QStringList l;
    for (const ReciboNoCobrable& x : recibos)
        l << QStringLiteral("- Recibo %1 (%2): %3")
                 .arg(x.numero)
                 .arg(importe(x.importe),
                      x.estado.trimmed().isEmpty() ? QStringLiteral("sin estado") : QStringLiteral("«%1»").arg(x.estado));
    return l.join(QLatin1Char('\n'));
}

std::set<qint32> RecibosDejados::numeros() const {
    std::set<qint32> r;
    for (const ReciboNoCobrable& x : no_cobrables) r.insert(x.numero);
    for (const ReciboRemesado& y : otros_ficheros) r.insert(y.recibo);
    for (const ReciboCambiado& c : cambiados) r.insert(c.numero);
    for (const ReciboNoCobrable& x : sin_importe) r.insert(x.numero);
    for (const ReciboNoCobrable& x : de_anuladas) r.insert(x.numero);
    return r;
}

void RecibosDejados::junta(const RecibosDejados& otros) {
    no_cobrables.insert(no_cobrables.end(), otros.no_cobrables.cbegin(), otros.no_cobrables.cend());
    otros_ficheros.insert(otros_ficheros.end(), otros.otros_ficheros.cbegin(), otros.otros_ficheros.cend());
    cambiados.insert(cambiados.end(), otros.cambiados.cbegin(), otros.cambiados.cend());
    sin_importe.insert(sin_importe.end(), otros.sin_importe.cbegin(), otros.sin_importe.cend());
    de_anuladas.insert(de_anuladas.end(), otros.de_anuladas.cbegin(), otros.de_anuladas.cend());
}

namespace {

const QString DejadosNoCobrables = QStringLiteral(
    "Estos recibos ya no están pendientes de cobro (se han cobrado o remesado mientras se preparaba este fichero) y "
    "se han dejado fuera:\n");
const QString DejadosOtroFichero =
    QStringLiteral("Estos recibos los ha llevado al banco otro fichero mientras se preparaba este y se han dejado fuera:\n");

const QString DejadosCambiados = QStringLiteral(
    "Estos recibos se han borrado o cambiado mientras se preparaba este fichero y se han dejado fuera (si siguen "
    "pendientes, llévelos en otro fichero):\n");
const QString DejadosAnuladas = QStringLiteral(
    "Estos recibos son de facturas anuladas o sin emitir: no hay nada que cobrar y se han dejado fuera del fichero:\n");
const QString DejadosSinImporte =
    QStringLiteral("Estos recibos son de 0,00: no hay nada que cobrar y se han dejado fuera del fichero:\n");

QString lista_cambiados(const std::vector<ReciboCambiado>& cambiados) {
    QStringList l;
    for (const ReciboCambiado& c : cambiados)
        l << (c.borrado ? QStringLiteral("- Recibo %1: se ha borrado").arg(c.numero)
                        : QStringLiteral("- Recibo %1: ahora es de %2").arg(c.numero).arg(importe(c.importe)));
    return l.join(QLatin1Char('\n'));
}

}  // namespace

QString texto_recibos_dejados(const RecibosDejados& d) {
    QStringList partes;
    if (!d.sin_importe.empty()) partes << DejadosSinImporte + lista_recibos_no_cobrables(d.sin_importe);
    if (!d.de_anuladas.empty()) partes << DejadosAnuladas + lista_recibos_no_cobrables(d.de_anuladas);
    if (!d.no_cobrables.empty()) partes << DejadosNoCobrables + lista_recibos_no_cobrables(d.no_cobrables);
    if (!d.otros_ficheros.empty()) partes << DejadosOtroFichero + lista_recibos_remesados(d.otros_ficheros);
    if (!d.cambiados.empty()) partes << DejadosCambiados + lista_cambiados(d.cambiados);
    return partes.join(QStringLiteral("\n\n"));
}

LecturaRecibos lee_recibos_fichero(const std::vector<qint32>& numeros) {
    LecturaRecibos r;
    for (const SelloRecibo& s : sellos_recibos(base_datos_empresa(), numeros)) r.emplace(s.numero, s.sello);
    return r;
}

namespace {

// What the writer of a bank file checks of the receipts it takes, in its own transaction (the file
// held for writing, so that what it finds stands until the file is recorded): one changed outside
// the program refuses the file (RemesaRechazada naming each), whoever calls it. One no longer
// pending is left out, and so is one that another file carried and that was not returned when the
// user chose to leave such receipts out (unless chosen to send it again as it stood then, it
// refuses the file, named with that file); those left out are given back, and all of them left out
// refuses the file. With `leidos`, `cambiados` is set when a receipt kept holds other than it held
// when the file was made of it (the file must be made again).
RecibosDejados exige_recibos_cobrables(const std::vector<qint32>& numeros, const EleccionRemesados& eleccion,
                                       const LecturaRecibos* leidos, bool* cambiados, bool cambiados_fuera) {
    // One read of every receipt as it stands: its seal, its state and what it holds.
    const std::vector<SelloRecibo> actuales = sellos_recibos(base_datos_empresa(), numeros);
    std::vector<ReciboAlterado> alterados;
    RecibosDejados d;
    std::vector<qint32> pendientes;
    for (const SelloRecibo& s : actuales) {
        if (s.comprobacion == QLatin1String("Modificada")) alterados.push_back({s.numero, s.comprobacion, {}, s.importe});
        else if (!estado_cobrable(s.estado)) d.no_cobrables.push_back({s.numero, s.importe, s.estado});
        else pendientes.push_back(s.numero);
    }
    const QString alterado = texto_recibos_alterados(alterados);
    if (!alterado.isEmpty()) throw RemesaRechazada(alterado + QStringLiteral("\nNo se ha generado el fichero."));
    // A receipt of an invoice cancelled at its agency (since the file was prepared, or returned by
    // the bank since) is owed by no one.
    const std::set<qint32> anuladas = vencimientos_no_vigentes(base_datos_empresa(), QStringLiteral("Recibos de Clientes"), pendientes);
    std::erase_if(pendientes, [&](qint32 n) {
        if (!anuladas.count(n)) return false;
        const auto s = std::find_if(actuales.cbegin(), actuales.cend(), [&](const SelloRecibo& x) { return x.numero == n; });
        d.de_anuladas.push_back({n, s == actuales.cend() ? 0.0 : s->importe, s == actuales.cend() ? QString() : s->estado});
        return true;
    });
    // Read with the file held: what another workstation sent meanwhile is seen here, and nothing
    // else can send them before this file is recorded.
    std::vector<ReciboRemesado> otros;
    for (const ReciboRemesado& y : recibos_ya_remesados(pendientes)) {
        const auto r = eleccion.reenviados.find(y.recibo);
        if (r == eleccion.reenviados.end() || r->second != y.id) otros.push_back(y);
    }
    if (!otros.empty() && !eleccion.deja_fuera)
        throw RemesaRechazada(QStringLiteral("Estos recibos los ha llevado al banco otro fichero mientras se "
                                             "preparaba este:\n") +
                              lista_recibos_remesados(otros) + QStringLiteral("\nNo se ha generado el fichero."));
    d.otros_ficheros = std::move(otros);
    // A receipt kept that holds other than it held, or that is gone, when the file was made of it:
    // one gone is left out (made again, the file would wait for it for ever).
    if (leidos && cambiados) {
        const std::set<qint32> fuera = d.numeros();
        // `actuales` comes in number order.
        for (qint32 n : sin_repetir(numeros)) {
            if (fuera.count(n)) continue;
            const auto a = std::lower_bound(actuales.cbegin(), actuales.cend(), n,
                                            [](const SelloRecibo& s, qint32 v) { return s.numero < v; });
            const auto l = leidos->find(n);
            if (a == actuales.cend() || a->numero != n) d.cambiados.push_back({n, true, 0});
            else if (l == leidos->end() || l->second != a->sello) {
                if (cambiados_fuera) d.cambiados.push_back({n, false, a->importe});
                else *cambiados = true;
            }
        }
    }
    if (!d.empty() && sin_repetir(numeros).size() == d.numeros().size())
        throw RemesaRechazada(texto_recibos_dejados(d) +
                              QStringLiteral("\nNo queda ningún recibo para el fichero: no se ha generado."));
    return d;
}

}  // namespace

bool recibos_siguen(const std::vector<qint32>& numeros, const EleccionRemesados& eleccion, const LecturaRecibos* leidos,
                    RecibosDejados& fuera, bool cambiados_fuera) {
    bool cambiados = false;
    const RecibosDejados ahora_fuera = exige_recibos_cobrables(numeros, eleccion, leidos, &cambiados, cambiados_fuera);
    fuera.junta(ahora_fuera);
    return ahora_fuera.empty() && !cambiados;
}

bool recibos_sin_alterar(const std::vector<qint32>& numeros, const QString& titulo) {
    const QString alterados = texto_recibos_alterados(modificados(numeros));
    if (alterados.isEmpty()) return true;
    MsgBox(alterados, Botones::Aceptar, Icono::Exclamacion, titulo);
    return false;
}

RevisionRecibos revision_recibos(const std::vector<qint32>& numeros) {
    RevisionRecibos r;
    r.alterados = modificados(numeros);
    if (!r.alterados.empty()) return r;
    r.no_cobrables = recibos_no_cobrables(numeros);
    std::vector<qint32> pendientes;
    for (qint32 n : numeros)
        if (std::none_of(r.no_cobrables.cbegin(), r.no_cobrables.cend(),
                         [n](const ReciboNoCobrable& x) { return x.numero == n; }))
            pendientes.push_back(n);
    r.ya_remesados = recibos_ya_remesados(pendientes);
    return r;
}

std::optional<std::set<qint32>> revisa_recibos_fichero(const std::vector<qint32>& numeros, const QString& titulo,
                                                       EleccionRemesados* eleccion) {
    return decide_recibos_fichero(revision_recibos(numeros), numeros, titulo, eleccion);
}

std::optional<std::set<qint32>> decide_recibos_fichero(const RevisionRecibos& revision,
                                                       const std::vector<qint32>& numeros, const QString& titulo,
                                                       EleccionRemesados* eleccion) {
    const QString alterados = texto_recibos_alterados(revision.alterados);
    if (!alterados.isEmpty()) {
        MsgBox(alterados + QStringLiteral("\nNo se ha generado el fichero."), Botones::Aceptar, Icono::Exclamacion,
               titulo);
        return std::nullopt;
    }
    std::set<qint32> fuera;
    const auto nada_queda = [&] {
        return std::all_of(numeros.cbegin(), numeros.cend(), [&](qint32 n) { return fuera.count(n) != 0; });
    };
    const QString sin_recibos =
        QStringLiteral("No queda ningún recibo para el fichero: todos los llevó ya un fichero anterior.");
    if (!revision.no_cobrables.empty()) {
        // Collected or sent already: no file takes them, whatever the user chose in the search.
        for (const ReciboNoCobrable& x : revision.no_cobrables) fuera.insert(x.numero);
        const QString lista = QStringLiteral("Estos recibos no están pendientes de cobro y se dejan fuera del fichero "
                                             "(un recibo devuelto por el banco se vuelve a poner «Pendiente»):\n") +
                              lista_recibos_no_cobrables(revision.no_cobrables);
        if (nada_queda()) {
            MsgBox(lista + QStringLiteral("\nNo queda ningún recibo para el fichero."), Botones::Aceptar,
                   Icono::Informacion, titulo);
            return std::nullopt;
        }
        MsgBox(lista, Botones::Aceptar, Icono::Informacion, titulo);
    }
    const std::vector<ReciboRemesado>& ya = revision.ya_remesados;
    if (ya.empty()) return fuera;
    const Respuesta r =
        MsgBox(ya.size() == 1
                   ? QStringLiteral("Este recibo ya lo llevó al banco un fichero anterior y no consta como devuelto "
                                    "(un recibo devuelto se vuelve a poner «Pendiente»):\n") +
                         lista_recibos_remesados(ya) +
                         QStringLiteral("\nSi se envía otra vez, el banco lo cargará de nuevo al cliente.\n"
                                        "¿Desea dejarlo fuera de este fichero?\n"
                                        "(Sí: se deja fuera. No: se envía otra vez. Cancelar: no se genera el fichero.)")
                   : QStringLiteral("Estos recibos ya los llevó al banco un fichero anterior y no constan como devueltos "
                                    "(un recibo devuelto se vuelve a poner «Pendiente»):\n") +
                         lista_recibos_remesados(ya) +
                         QStringLiteral("\nSi se envían otra vez, el banco los cargará de nuevo a los clientes.\n"
                                        "¿Desea dejarlos fuera de este fichero?\n"
                                        "(Sí: se dejan fuera. No: se envían otra vez. Cancelar: no se genera el fichero.)"),
               Botones::SiNoCancelar, Icono::Pregunta, titulo);
    if (r == Respuesta::Cancelar) return std::nullopt;
    if (r == Respuesta::No) {
        if (eleccion)
            for (const ReciboRemesado& y : ya) eleccion->reenviados[y.recibo] = y.id;
        return fuera;
    }
    if (eleccion) eleccion->deja_fuera = true;
    for (const ReciboRemesado& y : ya) fuera.insert(y.recibo);
    if (nada_queda()) {
        MsgBox(sin_recibos, Botones::Aceptar, Icono::Informacion, titulo);
        return std::nullopt;
    }
    return fuera;
}

}  // namespace tarnex
