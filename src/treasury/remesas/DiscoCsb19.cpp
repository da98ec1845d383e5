#include "treasury/remesas/DiscoCsb19.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/TotalesNombrados.h"
#include "treasury/remesas/AjustesRemesa.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/remesas/frmEmisionRecibos.h"

#include <QFileInfo>
#include <algorithm>
#include <QRegularExpression>
#include <cmath>
#include <vector>

namespace tarnex {

namespace {

constexpr qint64 kMaximoDiezCifras = 9'999'999'999LL;

struct ReciboCsb19 {
    qint32 numero = 0;
    qint32 cliente = 0;
    QString nombre;
    QString entidad, sucursal, dc, cuenta;
    qint64 importe = 0;
    QString factura;
    double euros = 0;  // what the bank is asked for, in euros
};

// The amount the bank is asked for, in euros at the company's euro decimals whatever its main
// currency: banks take direct debits in euros only.
Importe importe_disco(const ImporteBanco& b) {
    return b.euros.redondeado(estado().DecEuros);
}
// Cents, the unit of the amount field.
qint64 importe_fichero(const ImporteBanco& b) {
    return importe_disco(b).unidades(2);
}

// A debtor name the disk carries: in the file's set, or nothing.
QString nombre_disco(const QString& nombre) {
    return texto_en_juego(nombre, JuegoCaracteres::Csb19);
}

// The receipts of `elegidos` (those the user reviewed) the range still reads pending, but those
// left out; a receipt of 0,00 joins `sin_importe` instead: there is nothing to collect.
std::vector<ReciboCsb19> lee_recibos(const EntradaCsb19& e, const std::set<qint32>& elegidos,
                                     std::vector<ReciboNoCobrable>& sin_importe) {
    BaseDatos& bd = base_datos_empresa();
    const QString tabla = QStringLiteral("Recibos de Clientes");
    const QString clave = campo_clave_tabla(tabla);
    const bool todos = e.estado == QLatin1String("Todos");
    QString sql = QStringLiteral("SELECT r.[%1], r.[Cliente], c.[Razon Social], r.[Entidad], r.[Sucursal], "
                                 "r.[DC], r.[Cuenta], r.[Importe], r.[Factura], r.[Estado], r.[Moneda] FROM [%2] r "
                                 "LEFT JOIN [Clientes] c ON c.[Codigo] = r.[Cliente] "
                                 "WHERE r.[%1] BETWEEN ? AND ?")
                      .arg(clave, tabla);
    QVariantList p{e.desde, e.hasta};
    if (!todos) {
        sql += QStringLiteral(" AND r.[Estado] = ? COLLATE BINARY");
        p << e.estado;
    }
    sql += QStringLiteral(" ORDER BY r.[%1]").arg(clave);
    std::vector<ReciboCsb19> r;
    std::vector<ReciboLeido> leidos;
    QStringList sin_nombre;
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext()) {
        ReciboCsb19 x;
        x.numero = rs->valor(0).toInt();
        if (e.fuera.count(x.numero) || !elegidos.count(x.numero)) continue;
        // Collected or sent already: the disk would charge the client again.
        if (!estado_cobrable(rs->valor(9).toString())) continue;
        x.cliente = rs->valor(1).toInt();
        x.nombre = nombre_disco(rs->valor(2).toString());
        // A client whose name has nothing the file can carry: the bank would not know whom it charges.
        if (x.nombre.isEmpty() && !rs->valor(2).toString().trimmed().isEmpty())
            sin_nombre << QStringLiteral("- Recibo %1: «%2»").arg(x.numero).arg(rs->valor(2).toString());
        x.entidad = rs->valor(3).toString();
        x.sucursal = rs->valor(4).toString();
        x.dc = rs->valor(5).toString();
        x.cuenta = rs->valor(6).toString();
        const double importe = rs->valor(7).toDouble();
        if (!std::isfinite(importe) || importe < 0)
            throw RemesaRechazada(QStringLiteral("El recibo %1 tiene un importe negativo: no se puede "
                                                 "incluir en el fichero.").arg(x.numero));
        if (a_importe(importe, 4).redondeado(2).es_cero()) {
            sin_importe.push_back({x.numero, importe, rs->valor(9).toString()});
            continue;
        }
        x.factura = rs->valor(8).isNull() ? QString() : QString::number(rs->valor(8).toLongLong());
        leidos.push_back({x.numero, importe, rs->valor(10)});
        r.push_back(std::move(x));
    }
    rs.reset();
    if (!sin_nombre.isEmpty()) throw RemesaRechazada(rechazo_sin_nombre(sin_nombre));
    // Every amount in euros, by the one reading of what the bank is asked for.
    const std::vector<ImporteBanco> importes = importes_banco(leidos);
    for (std::size_t i = 0; i < r.size(); ++i) {
        ReciboCsb19& x = r[i];
        x.importe = importe_fichero(importes[i]);
        if (x.importe > kMaximoDiezCifras)
            throw RemesaRechazada(QStringLiteral("El importe del recibo %1 no cabe en el fichero.").arg(x.numero));
        x.euros = importes[i].euros.a_doble();
    }
    return r;
}

}  // namespace

QString genera_disco_csb19(const EntradaCsb19& e, const CuentaOrdenante& c, const QDateTime& momento,
                           Avance* avance, RecibosDejados* dejados, std::size_t* escritos) {
    if (!e.cargo.isValid())
        throw RemesaRechazada(QStringLiteral("Debe especificar la fecha de vencimiento."));
    // The receipts the disk may carry, fixed once: those the user reviewed (none, when the review
    // found none), else the range as it reads now. A receipt added to the range meanwhile was
    // never reviewed.
    std::vector<qint32> elegidos = e.revisados;
    if (!e.revisado && elegidos.empty())
        for (qint32 n : recibos_disco_csb19(e))
            if (!e.fuera.count(n)) elegidos.push_back(n);
    const std::set<qint32> elegidos_set(elegidos.cbegin(), elegidos.cend());
    const QString ruta = ruta_en_carpeta(e.carpeta, kNombreCsb19);
    std::vector<std::pair<qint32, double>> llevados;
    // Read and made outside the hold; checked again and recorded in the delivery's transaction:
    // the disk and its record land together, and what changed meanwhile makes it again.
    RecibosDejados fuera;
    std::vector<qint32> numeros;
    LecturaRecibos leidos;
    PartesFicheroBanco partes;
    partes.compone = [&] {
        EntradaCsb19 entrada = e;
        entrada.fuera.merge(fuera.numeros());
        // What each receipt holds, read before the receipts themselves: any change after it is
        // seen in the hold.
        std::vector<qint32> por_leer;
        for (qint32 n : elegidos)
            if (!entrada.fuera.count(n)) por_leer.push_back(n);
        leidos = lee_recibos_fichero(por_leer);
        BaseDatos& bd = base_datos_empresa();
        QString nombre, nif;
        {
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Nombre], [NIF] FROM [Datos Empresa]"),
                                       TipoRecordset::Dinamico);
            if (!rs->Eof()) {
                nombre = rs->valor(0).toString();
                nif = rs->valor(1).toString();
            }
        }
        std::vector<ReciboNoCobrable> sin_importe;
        std::vector<ReciboCsb19> recibos = lee_recibos(entrada, elegidos_set, sin_importe);
        fuera.sin_importe.insert(fuera.sin_importe.end(), sin_importe.cbegin(), sin_importe.cend());
        // Every receipt chosen is checked in the hold, those the range no longer reads pending too.
        numeros.clear();
        for (qint32 n : por_leer)
            if (std::none_of(sin_importe.cbegin(), sin_importe.cend(), [n](const ReciboNoCobrable& x) { return x.numero == n; }))
                numeros.push_back(n);
        // Nothing left of what was chosen (an empty range still makes its empty disk).
        if (recibos.empty() && numeros.empty() && !fuera.empty())
            throw RemesaRechazada(texto_recibos_dejados(fuera) + QLatin1Char('\n') +
                                  QStringLiteral("No queda ningún recibo para el fichero: no se ha generado."));
        if (avance) avance->fija_total(static_cast<qint64>(recibos.size()));
        qint64 suma = 0;
        for (const ReciboCsb19& r : recibos) suma += r.importe;
        if (suma > kMaximoDiezCifras)
            throw RemesaRechazada(QStringLiteral("La suma de los importes no cabe en el fichero."));

        // The euro codes: the peseta ones ("0180"...) no bank takes any longer.
        const QString prefijo = QStringLiteral("5");
        const JuegoCaracteres juego = JuegoCaracteres::Csb19;
        const QString presentador = alfanumerico(nif.left(9) + QStringLiteral("000"), 12, juego);
        const QString creacion = momento.date().toString(QStringLiteral("ddMMyy"));
        const QString cargo = e.cargo.toString(QStringLiteral("ddMMyy"));
        const QString empresa = alfanumerico(nombre_disco(nombre), 40, juego);
        const QString entidad = alfanumerico(c.entidad, 4, juego), sucursal = alfanumerico(c.sucursal, 4, juego);
        const QString dc = alfanumerico(c.dc, 2, juego), cuenta = alfanumerico(c.cuenta, 10, juego);
        const QString blancos = QStringLiteral(" ");
        auto b = [&](int n) { return blancos.repeated(n); };

        llevados.clear();
        llevados.reserve(recibos.size());
        for (const ReciboCsb19& r : recibos) llevados.emplace_back(r.numero, r.euros);
        FicheroRegistros f(e.longitud, juego);
        f.escribe(prefijo + QStringLiteral("180") + presentador + creacion + b(6) + empresa + b(20) +
                  entidad + sucursal);
        f.escribe(prefijo + QStringLiteral("380") + presentador + creacion + cargo + empresa + entidad +
                  sucursal + dc + cuenta + b(8) + QStringLiteral("02"));
        for (const ReciboCsb19& r : recibos) {
            // A stop between two records: the file, not finished, is never there.
            if (avance) {
                if (avance->para()) throw ProcesoCancelado{};
                avance->avanza();
            }
            f.escribe(prefijo + QStringLiteral("680") + presentador + QStringLiteral("000000") +
                      numerico(r.cliente, 6) + alfanumerico(r.nombre, 40, juego) +
                      alfanumerico(r.entidad, 4, juego) + alfanumerico(r.sucursal, 4, juego) +
                      alfanumerico(r.dc, 2, juego) + alfanumerico(r.cuenta, 10, juego) + numerico(r.importe, 10) +
                      b(16) + QStringLiteral("FACTURA N. ") + r.factura);
        }
        const qint64 n = static_cast<qint64>(recibos.size());
        f.escribe(prefijo + QStringLiteral("880") + presentador + b(72) + numerico(suma, 10) + b(6) +
                  numerico(n, 10) + numerico(n + 2, 10));
        f.escribe(prefijo + QStringLiteral("980") + presentador + b(52) + QStringLiteral("0001") + b(16) +
                  numerico(suma, 10) + b(6) + numerico(n, 10) + numerico(n + 4, 10));
        return f.comprobado();
    };
    partes.comprueba = [&] { return recibos_siguen(numeros, e.remesados, &leidos, fuera); };
    partes.anota = [&] { anota_recibos_remesados(kFormatoCsb19, ruta, e.cargo, llevados); };
    entrega_fichero_banco(kFormatoCsb19, ruta, partes);
    if (dejados) *dejados = fuera;
    if (escritos) *escritos = llevados.size();
    return ruta;
}

std::optional<Importe> importe_disco_csb19(qint32 numero) {
    const std::map<qint32, ImporteBanco> i = importes_banco(std::vector<qint32>{numero});
    const auto it = i.find(numero);
    if (it == i.end()) return std::nullopt;
    return importe_disco(it->second);
}

std::vector<qint32> recibos_disco_csb19(const EntradaCsb19& e) {
    const QString clave = campo_clave_tabla(QStringLiteral("Recibos de Clientes"));
    QString sql = QStringLiteral("SELECT [%1] FROM [Recibos de Clientes] WHERE [%1] BETWEEN ? AND ?").arg(clave);
    QVariantList p{e.desde, e.hasta};
    if (e.estado != QLatin1String("Todos")) {
        sql += QStringLiteral(" AND [Estado] = ? COLLATE BINARY");
        p << e.estado;
    }
    std::vector<qint32> r;
    auto rs = base_datos_empresa().OpenRecordset(sql + QStringLiteral(" ORDER BY [%1]").arg(clave),
                                                 TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext()) r.push_back(rs->valor(0).toInt());
    return r;
}

namespace {

// The part of the company's collection account that the program keeps already: the account of
// the receipts' emission window, else the one of the remittance history; empty when neither.
QString parte_cuenta_empresa(const QString& ajuste) {
    QString v = GetSetting(QStringLiteral("Opciones"), clave_ajuste_empresa(ajuste)).trimmed();
    if (!v.isEmpty()) return v;
    try {
        v = lee_ajuste_remesa(ajuste).trimmed();
    } catch (const std::exception&) {
        // A company without the settings table offers nothing.
    }
    return v;
}

}  // namespace

std::optional<CuentaOrdenante> pide_cuenta_ordenante(const QString& titulo) {
    struct Pregunta {
        const char* texto;
        const char* ajuste;
        int ancho;
    };
    static const Pregunta preguntas[] = {
        {"Introduzca los 4 dígitos de la entidad: ", "EntidadRemesaRecibos", 4},
        {"Introduzca los 4 dígitos de la sucursal: ", "SucursalRemesaRecibos", 4},
        {"Introduzca los 2 dígitos del dígito de control: ", "DCRemesaRecibos", 2},
        {"Introduzca los 10 dígitos del número de cuenta: ", "CuentaRemesaRecibos", 10}};
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    const QString seccion = QStringLiteral("Opciones");
    QStringList partes;
    for (const Pregunta& p : preguntas) {
        const QString ajuste = QString::fromUtf8(p.ajuste);
        // The account answered last time, else the company's own: the questions come filled in.
        QString defecto = GetSetting(seccion, ajuste);
        if (defecto.trimmed().isEmpty()) defecto = parte_cuenta_empresa(ajuste);
        for (;;) {
            const auto r = mensajes().pide_texto(QString::fromUtf8(p.texto), titulo, defecto, false);
            // Cancel ends the run, and the account stays as stored.
            if (!r) return std::nullopt;
            if (digitos.match(r->trimmed()).hasMatch()) {
                partes << alfanumerico(r->trimmed(), p.ancho, JuegoCaracteres::Csb19);
                break;
            }
            MsgBox(QStringLiteral("Introduzca solo valores numéricos."), Botones::Aceptar);
        }
    }
    for (int i = 0; i < partes.size(); ++i) SaveSetting(seccion, QString::fromUtf8(preguntas[i].ajuste), partes[i]);
    return CuentaOrdenante{partes[0], partes[1], partes[2], partes[3]};
}

}  // namespace tarnex

namespace tarnex {

bool ejecuta_disco_csb19(const EntradaCsb19& e, const QString& titulo, QWidget* ventana) {
    if (e.carpeta.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Debe especificar una carpeta de destino."), Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    // A missing folder stops the run before anything is asked.
    if (!QFileInfo(e.carpeta).isDir()) {
        MsgBox(QStringLiteral("La carpeta de destino no existe: ") + e.carpeta, Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    if (!carpeta_escribible(e.carpeta)) {
        MsgBox(QStringLiteral("No se puede escribir en la carpeta de destino: ") + e.carpeta, Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    if (!e.cargo.isValid()) {
        MsgBox(QStringLiteral("Debe especificar la fecha de vencimiento."), Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    EntradaCsb19 entrada = e;
    entrada.revisados.clear();
    entrada.revisado = true;
    try {
        const std::vector<qint32> numeros = recibos_disco_csb19(e);
        const auto fuera = revisa_recibos_fichero(numeros, titulo, &entrada.remesados);
        if (!fuera) return false;
        entrada.fuera = *fuera;
        const std::vector<ReciboNoCobrable> no = recibos_no_cobrables(numeros);
        for (qint32 n : numeros)
            if (std::none_of(no.cbegin(), no.cend(), [n](const ReciboNoCobrable& x) { return x.numero == n; }))
                entrada.revisados.push_back(n);
    } catch (...) {
        muestra_error();
        return false;
    }
    const auto cuenta = pide_cuenta_ordenante(titulo);
    if (!cuenta) return false;
    // The file is written off the interface, under the panel's «Cancelar».
    bool completo = true;
    RecibosDejados dejados;
    std::size_t llevados = 0;
    try {
        const QDateTime momento = ahora();
        OpcionesEjecucion o;
        o.titulo = titulo;
        o.texto = QStringLiteral("Generando el fichero ...");
        o.escribe = true;
        completo = ejecuta_en_fondo(
            ventana, [&](Avance& a) { genera_disco_csb19(entrada, *cuenta, momento, &a, &dejados, &llevados); }, o);
    } catch (const RemesaRechazada& r) {
        mensajes().puntero(Puntero::Normal);
        MsgBox(r.texto(), Botones::Aceptar, Icono::Informacion, titulo);
        return false;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
        return false;
    }
    mensajes().puntero(Puntero::Normal);
    if (!completo) {
        MsgBox(mensaje_cancelado(QStringLiteral("No se ha generado el fichero.")), Botones::Aceptar, Icono::Informacion,
               titulo);
        return false;
    }
    if (!dejados.empty()) {
        MsgBox(texto_recibos_dejados(dejados), Botones::Aceptar, Icono::Informacion, titulo);
    }
    // The disk changes no receipt: said plainly, with where they are marked.
    if (llevados == 0) {
        MsgBox(QStringLiteral("La generación del fichero fue completada correctamente.\nEl disco no lleva ningún recibo: "
                              "cuando se revisó no había ninguno que cobrar en el intervalo. Si se han añadido recibos "
                              "desde entonces, vuelva a generarlo."),
               Botones::Aceptar);
        return true;
    }
    MsgBox(QStringLiteral("La generación del fichero fue completada correctamente.\n") +
               (llevados == 1
                    ? QStringLiteral("El recibo del disco sigue en su estado: el disco no lo marca. Márquelo como "
                                     "«Remesa» o «Pagado» en la ventana de recibos. Las remesas siguientes lo dejarán "
                                     "fuera salvo que decida enviarlo otra vez.")
                    : QStringLiteral("Los %1 recibos del disco siguen en su estado: el disco no los marca. Márquelos "
                                     "como «Remesa» o «Pagado» en la ventana de recibos. Las remesas siguientes los "
                                     "dejarán fuera salvo que decida enviarlos otra vez.")
                          .arg(llevados)),
           Botones::Aceptar);
    return true;
}

}  // namespace tarnex
