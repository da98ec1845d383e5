#include "core/platform/TraspasosEmpresaNueva.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/Recordset.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/platform/LibroSalidas.h"
#include "core/services/FicherosEmpresa.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace tarnex {

namespace {

const QString Tabla = QStringLiteral("Traspasos Empresa Nueva");

// Whether the copy whose lock a row names is still running. The row names a lock of the new
// year's copy in the program's folder or nothing: any other file it names is never opened.
bool copia_viva(const QString& registrado, QString* puesto) {
    QString cerrojo = cerrojo_registrado(ruta_programa(QStringLiteral("tmp/nueva-")), registrado);
    // The import of the pending items marks under its own run's lock.
    if (cerrojo.isEmpty()) cerrojo = cerrojo_registrado(prefijo_traspaso_pendientes(), registrado);
    return !cerrojo.isEmpty() && cerrojo_vivo(cerrojo, puesto);
}

}  // namespace

QString nombre_item_traspasado(const QString& tabla, qint32 numero) {
    if (tabla == traspaso_albaranes_venta()) return QStringLiteral("Albarán nº %1").arg(numero, 7, 10, QLatin1Char('0'));
    if (tabla == traspaso_albaranes_compra())
        return QStringLiteral("Albarán de compra nº %1").arg(numero, 7, 10, QLatin1Char('0'));
    if (tabla.compare(QLatin1String("Recibos de Clientes"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Recibo nº %1").arg(numero);
    if (tabla.startsWith(QLatin1String("Cobros"), Qt::CaseInsensitive)) return QStringLiteral("Cobro nº %1").arg(numero);
    if (tabla.startsWith(QLatin1String("Pagos"), Qt::CaseInsensitive)) return QStringLiteral("Pago nº %1").arg(numero);
    // A document a carry of chosen documents took.
    const QString visto = QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0'));
    if (tabla == QLatin1String("Pedidos de Clientes")) return QStringLiteral("Pedido de cliente nº ") + visto;
    if (tabla == QLatin1String("Facturas ProForma")) return QStringLiteral("Factura proforma nº ") + visto;
    if (tabla == QLatin1String("Presupuestos de Venta")) return QStringLiteral("Presupuesto nº ") + visto;
    return tabla + QStringLiteral(" nº ") + visto;
}

namespace {

bool con_parcial(BaseDatos& bd) { return bd.definicion_tabla(Tabla).posicion_campo(QStringLiteral("Parcial")) >= 0; }

struct Marca {
    qint32 numero = 0, nuevo = 0;
    QString fichero, nombre, cerrojo;
};

}  // namespace

QString tabla_traspasos() { return Tabla; }
QString prefijo_traspaso_pendientes() { return ruta_programa(QStringLiteral("tmp/traspaso-")); }
QString traspaso_albaranes_venta() { return QStringLiteral("Albaranes de Venta"); }
QString traspaso_albaranes_compra() { return QStringLiteral("Albaranes de Compra"); }

QString texto_traspasados(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros) {
    if (numeros.empty() || !bd.existe_tabla(Tabla)) return {};
    std::vector<Marca> marcas;
    // A block of numbers at a time: a bank file may carry thousands.
    for (std::size_t desde = 0; desde < numeros.size(); desde += 500) {
        const std::size_t hasta = std::min(numeros.size(), desde + 500);
        QVariantList p{tabla};
        QStringList marcadores;
        for (std::size_t i = desde; i < hasta; ++i) {
            p << numeros[i];
            marcadores << QStringLiteral("?");
        }
        // Read a row at a time: on most runs no row is there.
        bd.recorre_consulta(QStringLiteral("SELECT [Numero], [Nuevo], [Empresa], [Nombre], COALESCE([Cerrojo], '') "
                                           "FROM [Traspasos Empresa Nueva] WHERE [Tabla] = ? AND [Numero] IN (%1) "
                                           "ORDER BY [ID]")
                                .arg(marcadores.join(QLatin1Char(','))),
                            p, [&](std::vector<QVariant>& f) {
                                marcas.push_back({f[0].toInt(), f[1].toInt(), f[2].toString(), f[3].toString(),
                                                  f[4].toString()});
                            });
    }
    if (marcas.empty()) return {};
    // Each copy's run looked at once: live (its items on their way, at that computer), or dead and
    // settled here by whether its company came to stand.
    std::map<QString, std::optional<QString>> vivas;  // lock -> computer, while it lives
    std::map<QString, bool> llegados;                 // lock of a dead run -> its items arrived
    for (const Marca& m : marcas) {
        if (m.cerrojo.isEmpty() || vivas.count(m.cerrojo)) continue;
        QString puesto;
        if (copia_viva(m.cerrojo, &puesto)) {
            vivas[m.cerrojo] = puesto;
            continue;
        }
        vivas[m.cerrojo] = std::nullopt;
        const bool llegado = llegados[m.cerrojo] = traspaso_llegado(m.fichero, m.cerrojo);
        if (bd.SoloLectura()) continue;
        if (llegado) confirma_traspasos(bd, m.cerrojo);
        else deshace_traspasos(bd, m.cerrojo);
    }
    // By company, in the order met, each item once.
    struct Grupo {
        QString nombre, fichero;
        std::optional<QString> puesto;  // set while the copy is being made
        QStringList items;
        std::set<qint32> vistos;
    };
    std::vector<Grupo> grupos;
    for (const Marca& m : marcas) {
        std::optional<QString> puesto;
        if (!m.cerrojo.isEmpty()) {
            puesto = vivas[m.cerrojo];
            // A dead carry whose items never arrived carried nothing.
            if (!puesto && !llegados[m.cerrojo]) continue;
        }
        auto g = std::find_if(grupos.begin(), grupos.end(), [&](const Grupo& x) {
            return x.fichero.compare(m.fichero, Qt::CaseInsensitive) == 0 && x.puesto.has_value() == puesto.has_value();
        });
        if (g == grupos.end()) {
            grupos.push_back({m.nombre, m.fichero, puesto, {}, {}});
            g = grupos.end() - 1;
        }
        if (!g->vistos.insert(m.numero).second) continue;
        QString item = QStringLiteral("- ") + nombre_item_traspasado(tabla, m.numero);
        if (m.nuevo != m.numero) item += QStringLiteral(" (nº %1 en la empresa nueva)").arg(m.nuevo);
        g->items << item;
    }
    QStringList partes;
    for (const Grupo& g : grupos) {
        if (g.puesto)
            partes << QStringLiteral("Se está creando la empresa del nuevo año «%1» (%2) a partir de esta empresa, %3, y "
                                     "se lleva lo que sigue: ya no se trata en esta empresa, sino en la nueva.\n%4")
                          .arg(g.nombre, g.fichero,
                               g.puesto->isEmpty() ? QStringLiteral("en otro puesto")
                                                   : QStringLiteral("en el puesto «%1»").arg(*g.puesto),
                               g.items.join(QLatin1Char('\n')));
        else
            partes << QStringLiteral("Lo que sigue pasó a la empresa del nuevo año «%1» (%2) cuando se creó a partir de "
                                     "esta empresa: se factura, se cobra o paga, se lleva al banco, se cambia o se borra "
                                     "allí, no en esta empresa.\n%3")
                          .arg(g.nombre, g.fichero, g.items.join(QLatin1Char('\n')));
    }
    return partes.join(QStringLiteral("\n\n"));
}

QString texto_traspaso_anterior(BaseDatos& bd) {
    if (!bd.existe_tabla(Tabla)) return {};
    std::vector<Marca> copias;
    {
        // A carry of chosen documents took those alone.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT DISTINCT [Empresa], [Nombre], COALESCE([Cerrojo], '') FROM "
                                                  "[Traspasos Empresa Nueva]%1")
                                       .arg(con_parcial(bd) ? QStringLiteral(" WHERE COALESCE([Parcial], 0) = 0") : QString()),
                                   TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            copias.push_back({0, 0, rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toString()});
    }
    for (const Marca& c : copias) {
        if (!c.cerrojo.isEmpty()) {
            QString puesto;
            if (copia_viva(c.cerrojo, &puesto))
                return QStringLiteral("Se está creando la empresa del nuevo año «%1» (%2) a partir de esta empresa, %3, y "
                                      "se lleva sus albaranes, recibos y pagos pendientes: no pueden pasar también a otra. "
                                      "Espere a que termine.")
                    .arg(c.nombre, c.fichero,
                         puesto.isEmpty() ? QStringLiteral("en otro puesto") : QStringLiteral("en el puesto «%1»").arg(puesto));
            const bool en_pie = traspaso_llegado(c.fichero, c.cerrojo);
            if (!bd.SoloLectura()) {
                if (en_pie) confirma_traspasos(bd, c.cerrojo);
                else deshace_traspasos(bd, c.cerrojo);
            }
            if (!en_pie) continue;
        }
        return QStringLiteral("Los albaranes, recibos y pagos pendientes de esta empresa ya pasaron a la empresa del nuevo "
                              "año «%1» (%2): no pueden pasar también a otra. Cree la empresa nueva sin copiar los "
                              "pendientes, o siga con ellos en «%1».")
            .arg(c.nombre, c.fichero);
    }
    return {};
}

void exige_no_traspasados(BaseDatos& bd, const QString& tabla, const std::vector<qint32>& numeros) {
    const QString texto = texto_traspasados(bd, tabla, numeros);
    if (!texto.isEmpty()) throw TraspasadoEmpresaNueva(texto);
}

namespace {

long marca_documentos(BaseDatos& bd, const Traspaso& t) {
    const Traspaso::Documentos& d = *t.documentos;
    const QString cabecera = QStringLiteral("Cabecera ") + d.tipo;
    if (!bd.existe_tabla(cabecera)) return 0;
    std::vector<qint32> numeros;
    {
        const std::set<qint32> fuera(d.fuera.begin(), d.fuera.end());
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero] FROM %1 WHERE [Numero] BETWEEN ? AND ? ORDER BY [Numero]")
                                       .arg(cita_identificador(cabecera)),
                                   TipoRecordset::Dinamico, {d.desde, d.hasta});
        for (; !rs->Eof(); rs->MoveNext())
            if (!fuera.count(rs->valor(0).toInt())) numeros.push_back(rs->valor(0).toInt());
    }
    // A document another carry took (or is taking) goes to one company only.
    exige_no_traspasados(bd, d.tipo, numeros);
    const bool parcial = con_parcial(bd);
    for (const qint32 n : numeros)
        bd.Execute(QStringLiteral("INSERT INTO [Traspasos Empresa Nueva] ([Tabla], [Numero], [Nuevo], [Empresa], [Nombre], "
                                  "[Cerrojo], [Fecha]%1) VALUES (?, ?, ?, ?, ?, ?, ?%2)")
                       .arg(parcial ? QStringLiteral(", [Parcial]") : QString(), parcial ? QStringLiteral(", 1") : QString()),
                   {d.tipo, n, n, t.fichero, t.nombre, t.cerrojo, ahora()});
    return static_cast<long>(numeros.size());
}

}  // namespace

long marca_traspasos(BaseDatos& bd, const Traspaso& t) {
    Transaccion tr(bd);
    if (t.documentos) {
        const long n = marca_documentos(bd, t);
        tr.confirma();
        return n;
    }
    // What another carry took (or is taking) is not carried twice.
    if (const QString otra = texto_traspaso_anterior(bd); !otra.isEmpty()) throw TraspasadoEmpresaNueva(otra);
    const QString inserta = QStringLiteral("INSERT INTO [Traspasos Empresa Nueva] ([Tabla], [Numero], [Nuevo], [Empresa], "
                                           "[Nombre], [Cerrojo], [Fecha]) ");
    const QVariantList p{t.fichero, t.nombre, t.cerrojo, ahora()};
    // The notes it keeps (those not invoiced, nor taken by a carry of chosen documents), under
    // their own numbers.
    for (const QString& tipo : {traspaso_albaranes_venta(), traspaso_albaranes_compra()}) {
        const QString cabecera = QStringLiteral("Cabecera ") + tipo;
        if (!bd.existe_tabla(cabecera)) continue;
        bd.Execute(inserta + QStringLiteral("SELECT ?, [Numero], [Numero], ?, ?, ?, ? FROM %1 WHERE "
                                            "COALESCE([Facturado] = 1, 0) = 0 AND [Numero] NOT IN (SELECT [Numero] FROM "
                                            "[Traspasos Empresa Nueva] WHERE [Tabla] = ?)")
                                 .arg(cita_identificador(cabecera)),
                   QVariantList{tipo} + p + QVariantList{tipo});
    }
    // The dues it keeps (those not paid, or only those «Pendiente»), with the numbers it gives
    // them: 1, 2... in the order of their former numbers, or their own. A due of a document that
    // does not count (a cancelled invoice's, one the bank returned too) is owed by nobody: never
    // carried, whatever its state.
    for (const QString& x : t.tablas_vencimientos) {
        if (!bd.existe_tabla(x)) continue;
        const DefTabla def = bd.definicion_tabla(x);
        const QString clave = cita_identificador(def.campo_clave());
        bd.Execute(inserta + QStringLiteral("SELECT ?, %1, %3, ?, ?, ?, ? FROM %2 WHERE %4%5")
                                 .arg(clave, cita_identificador(def.Nombre),
                                      t.renumera ? QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1)").arg(clave) : clave,
                                      t.solo_pendientes ? QStringLiteral("[Estado] = 'Pendiente'")
                                                        : QStringLiteral("COALESCE([Estado] = 'Pagado', 0) = 0"),
                                      condicion_vencimiento_documento_vigente(bd, def.Nombre)),
                   QVariantList{def.Nombre} + p);
    }
    const long n = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Traspasos Empresa Nueva] WHERE [Cerrojo] = ?"),
                                     {t.cerrojo})
                       .toLongLong();
    tr.confirma();
    return n;
}

QString filtro_traspasados(const QString& clave) {
    return QStringLiteral("%1 IN (SELECT [Numero] FROM [Traspasos Empresa Nueva] WHERE [Tabla] = ? AND [Cerrojo] = ?)")
        .arg(cita_identificador(clave));
}

bool traspaso_llegado(const QString& fichero, const QString& cerrojo) {
    const QString ruta = ruta_programa(fichero);
    if (!QFileInfo::exists(ruta)) return false;
    try {
        auto nueva = BaseDatos::abre(ruta, true);
        // A company made before carries were recorded there: its file standing is the record.
        if (!nueva->existe_tabla(QStringLiteral("Traspasos Recibidos"))) return true;
        return !nueva->valor_consulta(QStringLiteral("SELECT 1 FROM [Traspasos Recibidos] WHERE [Cerrojo] = ?"), {cerrojo})
                    .isNull();
    } catch (const std::exception&) {
        // Not readable now: the marks stay, so nothing is taken twice.
        return true;
    }
}

void anota_traspaso_recibido(BaseDatos& nueva, const QString& cerrojo, const QString& origen) {
    if (!nueva.existe_tabla(QStringLiteral("Traspasos Recibidos"))) return;
    nueva.Execute(QStringLiteral("INSERT INTO [Traspasos Recibidos] ([Cerrojo], [Origen], [Fecha]) VALUES (?, ?, ?)"),
                  {cerrojo, origen, ahora()});
}

void confirma_traspasos(BaseDatos& bd, const QString& cerrojo) {
    if (!bd.existe_tabla(Tabla)) return;
    Transaccion tr(bd);
    // Known where a restore of this company does not reach, once they stand: in the same commit.
    {
        Libro libro(bd, false);
        anota_traspasos_salidos(libro, cerrojo);
    }
    bd.Execute(QStringLiteral("UPDATE [Traspasos Empresa Nueva] SET [Cerrojo] = NULL WHERE [Cerrojo] = ?"), {cerrojo});
    tr.confirma();
}

void deshace_traspasos(BaseDatos& bd, const QString& cerrojo) {
    if (!bd.existe_tabla(Tabla)) return;
    Transaccion tr(bd);
    bd.Execute(QStringLiteral("DELETE FROM [Traspasos Empresa Nueva] WHERE [Cerrojo] = ?"), {cerrojo});
    tr.confirma();
}

QStringList olvida_traspasos_a(const QString& fichero) {
    QStringList fallidos;
    olvida_empresa_en_libro(fichero);
    const QDir carpeta(ruta_programa(QString()));
    for (const QString& nombre : carpeta.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (!es_fichero_empresa(nombre) || nombre.compare(fichero, Qt::CaseInsensitive) == 0) continue;
        try {
            auto bd = BaseDatos::abre(carpeta.absoluteFilePath(nombre));
            if (!bd->existe_tabla(Tabla)) continue;
            const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM [Traspasos Empresa Nueva] WHERE [Empresa] = ? "
                                                  "COLLATE NOCASE");
            if (bd->valor_consulta(cuenta, {fichero}).toLongLong() == 0) continue;
            // A company whose password was not given in this run is not written: it is named.
            if (!empresa_legible(nombre)) {
                fallidos << nombre.toUpper();
                continue;
            }
            Transaccion tr(*bd);
            bd->Execute(QStringLiteral("DELETE FROM [Traspasos Empresa Nueva] WHERE [Empresa] = ? COLLATE NOCASE"),
                        {fichero});
            tr.confirma();
        } catch (const std::exception&) {
            fallidos << nombre.toUpper();
        }
    }
    return fallidos;
}

}  // namespace tarnex
