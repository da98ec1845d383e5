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
#include "core/platform/TraspasosEmpresaNueva.h"
#include "core/text/MensajesEstandar.h"
#include "documents/servicio/ServicioDocumentos.h"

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

QString linea_registro(const RegistroSalido& r) {
    QString l = QStringLiteral("- Factura %1 del %2").arg(r.num_serie, QString(r.fecha_expedicion).replace('-', '/'));
    if (r.operacion == QLatin1String("Anulacion")) l += QStringLiteral(", anulación");
    else if (!r.importe.isEmpty()) l += QStringLiteral(", %1 €").arg(importe_visto(r.importe));
    const bool tomado = r.estado.startsWith(QLatin1String("Correct")) || r.estado.startsWith(QLatin1String("Aceptad"));
    l += tomado ? QStringLiteral(" (ya en la AEAT: %1)").arg(r.estado)
                : QStringLiteral(" (%1: se seguirá enviando)").arg(r.estado.isEmpty() ? QStringLiteral("Pendiente") : r.estado);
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

// The invoice of a record written back. Missing from the file, it comes from `fuente` (the
// company file the restore replaces) as it was issued, with its lines and dues: it is the AEAT's
// already, and its record goes only with it. Held unissued (the copy was made before its issue),
// it takes the number its record declared, with the marks as `fuente` holds them.
void factura_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const ClaseDocumento& clase, qint32 numero,
                       const RegistroSalido& r, const QString& serie, qint64 numero_e, ConciliacionSalidas& c) {
    const QString tabla = cita_identificador(clase.tabla_cabecera());
    const DefTabla d = bd.definicion_tabla(clase.tabla_cabecera());
    if (d.posicion_campo(QStringLiteral("SerieE")) < 0 || d.posicion_campo(QStringLiteral("NumeroE")) < 0) return;
    const QVariant tiene =
        bd.valor_consulta(QStringLiteral("SELECT COALESCE([SerieE], '') FROM %1 WHERE [Numero] = ?").arg(tabla), {numero});
    if (tiene.isNull()) {
        // Its receipts' numbers may be others' in the copy (another restore came between).
        OpcionesCopia o;
        o.vencimientos_renumerados = &c.recibos;
        if (fuente && fuente->existe_tabla(clase.tabla_cabecera()) &&
            ServicioDocumentos::copia_documento(*fuente, bd, clase, numero, o))
            c.recuperadas << QStringLiteral("- %1 (%2 nº %3)").arg(r.num_serie, clase.palabras.singular).arg(numero);
        return;
    }
    // Another document under its number (the copy is newer than the file it replaces, which went
    // on numbering from an older one): never given this record's marks; the user is told.
    const QVariant emitido = bd.valor_consulta(QStringLiteral("SELECT NumeroE FROM %1 WHERE [Numero] = ?").arg(tabla), {numero});
    if (!tiene.toString().trimmed().isEmpty() || (fuente && fuente->existe_tabla(clase.tabla_cabecera()) &&
                                                  !mismo_documento(bd, *fuente, clase.tabla_cabecera(), clase.tabla_lineas(), numero))) {
        if (tiene.toString().trimmed() != serie || emitido.toLongLong() != numero_e)
            c.no_traidas << QStringLiteral("- %1 (%2 nº %3)").arg(r.num_serie, clase.palabras.singular).arg(numero);
        return;
    }
    MarcasDocumento m{{QStringLiteral("SerieE"), serie}, {QStringLiteral("NumeroE"), numero_e}};
    QStringList otras;
    if (d.posicion_campo(QStringLiteral("Emitida")) >= 0) m.emplace_back(QStringLiteral("Emitida"), true);
    if (d.posicion_campo(QStringLiteral("EstadoVerifactu")) >= 0) m.emplace_back(QStringLiteral("EstadoVerifactu"), r.estado);
    if (fuente && d.posicion_campo(QStringLiteral("QrVerifactu")) >= 0 && fuente->existe_tabla(clase.tabla_cabecera())) {
        const QVariant qr = fuente->valor_consulta(
            QStringLiteral("SELECT [QrVerifactu] FROM %1 WHERE [Numero] = ? AND [SerieE] = ? AND [NumeroE] = ?").arg(tabla),
            {numero, serie, numero_e});
        if (!qr.isNull()) m.emplace_back(QStringLiteral("QrVerifactu"), qr);
    }
    ServicioDocumentos::marca(bd, clase, numero, m);
    c.emitidas << QStringLiteral("- %1 nº %2: %3").arg(clase.nombre).arg(numero).arg(r.num_serie);
}

void registros_de_vuelta(BaseDatos& bd, BaseDatos* fuente, const QSet<QString>& del_diario, const QString& nombre,
                         bool completo, ConciliacionSalidas& c) {
    if (!bd.existe_tabla(Registros) || !del_diario.contains(QStringLiteral("huella"))) return;
    const QStringList propias = nombres_campos(bd.definicion_tabla(Registros));
    QStringList columnas;
    for (const QString& x : propias)
        if (del_diario.contains(x.toLower())) columnas << x;
    // Only the issuer's: a file of another firm put under this name holds none of them.
    QString nif;
    if (bd.existe_tabla(QStringLiteral("Datos Empresa"))) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [NIF] FROM [Datos Empresa]"));
        if (!rs->Eof()) nif = emisor_cadena_tbai(rs->valor(0).toString());
    }
    QString donde = QStringLiteral("j.Empresa = ?1 AND (?2 = '' OR REPLACE(REPLACE(UPPER(j.IDEmisorFactura), '-', ''), ' ', '') = ?2) "
                                   "AND NOT EXISTS (SELECT 1 FROM %1 r WHERE r.Cadena = j.Cadena AND r.Orden = j.Orden)")
                        .arg(cita_identificador(Registros));
    struct Vuelta {
        RegistroSalido r;
        QString tipo;
        qint32 numero = 0;
        qint64 id = 0;
    };
    std::vector<Vuelta> vueltas;
    const auto lee = [&](const QString& mas, const QVariantList& p) {
        bd.recorre_consulta(QStringLiteral("SELECT j.NumSerieFactura, j.FechaExpedicionFactura, j.Operacion, j.ImporteTotal, "
                                           "j.Estado, j.FechaHoraHusoGenRegistro, j.TipoDocumento, j.Numero, j.ID FROM %1.Registros j "
                                           "WHERE %2%3 ORDER BY j.Cadena, j.Orden")
                                .arg(Alias, donde, mas),
                            p, [&](std::vector<QVariant>& f) {
                                vueltas.push_back({{f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                                    f[4].toString(), f[5].toString()},
                                                   f[6].toString(),
                                                   f[7].toInt(),
                                                   f[8].toLongLong()});
                            });
    };
    if (completo) {
        lee({}, {nombre, nif});
    } else {
        // At an opening, only what comes after the file's own last record of each chain: through
        // the store's index and the file's, so that an opening costs the same at any size.
        for (const QString& cadena : cadenas_de_registros(bd, Alias + QStringLiteral(".Registros"), nombre)) {
            const qint64 ultimo = bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM %1 WHERE Cadena = ?")
                                                        .arg(cita_identificador(Registros)),
                                                    {cadena})
                                      .toLongLong();
            lee(QStringLiteral(" AND j.Cadena = ?3 AND j.Orden > ?4"), {nombre, nif, cadena, ultimo});
        }
    }
    for (const Vuelta& v : vueltas) {
        // Under its own ID, which keeps its seal; one taken meanwhile by a record of this file
        // (written by an older program) gives it a new one.
        const bool id_libre =
            bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(cita_identificador(Registros)), {v.id}).isNull();
        QStringList cols = columnas;
        if (!id_libre) cols.removeIf([](const QString& x) { return x.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; });
        bd.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4.Registros j WHERE j.Empresa = ? AND j.ID = ? AND "
                                  "NOT EXISTS (SELECT 1 FROM %1 r WHERE r.Cadena = j.Cadena AND r.Orden = j.Orden)")
                       .arg(cita_identificador(Registros), lista(cols), lista(cols, QStringLiteral("j.")), Alias),
                   {nombre, v.id});
        c.registros.push_back(v.r);
        if (v.r.operacion == QLatin1String("Anulacion")) continue;
        QString serie;
        qint64 numero_e = 0;
        if (!parte_numero(v.r.num_serie, &serie, &numero_e)) continue;
        const ClaseDocumento* clase = clase_documento(v.tipo);
        if (clase && bd.existe_tabla(clase->tabla_cabecera()))
            factura_de_vuelta(bd, fuente, *clase, v.numero, v.r, serie, numero_e, c);
        if (bd.existe_tabla(Numeros) &&
            bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Numeros Declarados] WHERE [SerieE] = ? AND [NumeroE] = ?"),
                              {serie, numero_e})
                .isNull()) {
            bd.Execute(QStringLiteral("INSERT INTO [Numeros Declarados] ([SerieE], [NumeroE], [NumSerieFactura], [TipoDocumento], "
                                      "[Numero], [Estado], [Fecha]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {serie, numero_e, v.r.num_serie, v.tipo, v.numero, v.r.estado, ahora()});
            c.numeros << v.r.num_serie;
        }
    }
    if (!completo) return;
    // A record the file holds in an older state (sent since the copy) takes the later one, as the
    // store keeps it whole: so the sender never sends again what the AEAT took.
    QStringList sets;
    for (const QString& x : columnas) sets << cita_identificador(x);
    bd.Execute(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 FROM %4.Registros j WHERE j.Empresa = ?1 AND j.Cadena = "
                              "%1.Cadena AND j.Orden = %1.Orden) WHERE EXISTS (SELECT 1 FROM %4.Registros j WHERE j.Empresa "
                              "= ?1 AND j.Cadena = %1.Cadena AND j.Orden = %1.Orden AND j.Huella IS %1.Huella AND j.ID IS "
                              "%1.ID AND COALESCE(j.FechaEnvio, '') > COALESCE(%1.FechaEnvio, ''))")
                   .arg(cita_identificador(Registros), sets.join(QStringLiteral(", ")), lista(columnas, QStringLiteral("j.")),
                        Alias),
               {nombre});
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
        if (!parte_numero(num_serie, &serie, &numero)) continue;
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

void traspasos_de_vuelta(BaseDatos& bd, const QString& nombre, ConciliacionSalidas& c) {
    if (!bd.existe_tabla(Marcas)) return;
    const bool parcial = bd.definicion_tabla(Marcas).posicion_campo(QStringLiteral("Parcial")) >= 0;
    std::vector<std::pair<TraspasoSalido, bool>> faltan;
    bd.recorre_consulta(QStringLiteral("SELECT j.Tabla, j.Numero, COALESCE(j.Nuevo, j.Numero), j.Destino, j.Nombre, j.Fecha, "
                                       "j.Parcial FROM %1.Traspasos j WHERE j.Empresa = ? AND NOT EXISTS (SELECT 1 FROM %2 m "
                                       "WHERE m.[Tabla] = j.Tabla AND m.[Numero] = j.Numero AND m.[Empresa] = j.Destino) "
                                       "ORDER BY j.Destino, j.Tabla, j.Numero")
                            .arg(Alias, cita_identificador(Marcas)),
                        {nombre}, [&](std::vector<QVariant>& f) {
                            faltan.push_back({{f[0].toString(), f[1].toInt(), f[2].toInt(), f[3].toString(),
                                               f[4].toString(), f[5].toDateTime()},
                                              f[6].toBool()});
                        });
    for (const auto& [t, es_parcial] : faltan) {
        // A company deleted since carried nothing that stands; an item the copy does not hold is
        // nobody's to mark (its number may be given to another).
        if (!QFileInfo::exists(ruta_programa(t.destino)) || !item_presente(bd, t.tabla, t.numero)) continue;
        bd.Execute(QStringLiteral("INSERT INTO [Traspasos Empresa Nueva] ([Tabla], [Numero], [Nuevo], [Empresa], [Nombre], "
                                  "[Cerrojo], [Fecha]%1) VALUES (?, ?, ?, ?, ?, NULL, ?%2)")
                       .arg(parcial ? QStringLiteral(", [Parcial]") : QString(), parcial ? QStringLiteral(", ?") : QString()),
                   parcial ? QVariantList{t.tabla, t.numero, t.nuevo, t.destino, t.nombre, t.fecha, es_parcial}
                           : QVariantList{t.tabla, t.numero, t.nuevo, t.destino, t.nombre, t.fecha});
        c.traspasos.push_back(t);
    }
}

}  // namespace

ConciliacionSalidas concilia_salidas(BaseDatos& destino, const QString& nombre, bool completo, const QString& fuente) {
    ConciliacionSalidas c;
    std::shared_ptr<BaseDatos> origen = fuente.isEmpty() || !QFileInfo::exists(fuente) ? nullptr : BaseDatos::abre(fuente, true);
    const QString diario_ruta = ruta_diario_salidas(ruta_programa(nombre));
    const bool con_diario = QFileInfo::exists(diario_ruta);
    QSet<QString> columnas;
    if (con_diario) {
        auto diario = abre_diario_salidas(ruta_programa(nombre));  // its tables, made when missing
        for (const QString& x : nombres_campos(diario->definicion_tabla(QStringLiteral("Registros")))) columnas.insert(x.toLower());
        diario.reset();
        destino.adjunta(diario_ruta, Alias);
    }
    const QString empresa = QFileInfo(nombre).fileName().toUpper();
    try {
        Transaccion t(destino);
        if (con_diario) registros_de_vuelta(destino, origen.get(), columnas, empresa, completo, c);
        cabezas_de_vuelta(destino, nombre, c);
        if (con_diario) traspasos_de_vuelta(destino, empresa, c);
        t.confirma();
    } catch (...) {
        try {
            if (con_diario) destino.desadjunta(Alias);
        } catch (const std::exception&) {
        }
        throw;
    }
    if (con_diario) destino.desadjunta(Alias);
    return c;
}

QString texto_conciliacion(const ConciliacionSalidas& c) {
    QStringList partes;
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
        partes << QStringLiteral("Estas facturas, que la copia no tenía, se han traído de la empresa tal como se emitieron, "
                                 "con sus líneas y vencimientos:\n") +
                      c.recuperadas.join(QLatin1Char('\n'));
    if (!c.emitidas.empty())
        partes << QStringLiteral("Estas facturas de la empresa estaban sin emitir y se emitieron con estos números, que "
                                 "declaran sus registros:\n") +
                      c.emitidas.join(QLatin1Char('\n'));
    if (!c.no_traidas.empty())
        partes << QStringLiteral("Estas facturas declaradas no se han podido traer, porque en esta empresa su número interno es "
                                 "el de otro documento; siguen en el archivo COPIA_ de la empresa que deja la restauración. "
                                 "Consulte con su distribuidor antes de emitir más facturas:\n") +
                      c.no_traidas.join(QLatin1Char('\n'));
    if (!c.traspasos.empty())
        partes << QStringLiteral("Lo que sigue había pasado a otra empresa y vuelve a estar anotado como suyo: esta empresa "
                                 "no lo factura, cobra, paga ni lleva al banco.\n") +
                      lineas_traspasos(c.traspasos);
    return partes.join(QStringLiteral("\n\n"));
}

void concilia_empresa_abierta() {
    const QString fichero = estado().FicheroEmpresa;
    if (fichero.isEmpty()) return;
    try {
        BaseDatos& bd = base_datos_empresa();
        if (bd.SoloLectura()) return;
        anota_salidas(bd);
        const ConciliacionSalidas c = concilia_salidas(bd, fichero, false);
        if (!c.vacia()) MsgBox(texto_conciliacion(c), Botones::Aceptar, Icono::Informacion);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

QString texto_salidas_desde(const QString& nombre, const QDateTime& desde) {
    const std::vector<RegistroSalido> registros = registros_salidos_desde(nombre, desde);
    const std::vector<TraspasoSalido> traspasos = traspasos_salidos_desde(nombre, desde);
    QStringList partes;
    if (!registros.empty()) {
        QStringList l;
        for (const RegistroSalido& r : registros) l << linea_registro(r);
        partes << QStringLiteral("Después de la copia se hicieron estos registros de VERI*FACTU:\n") + l.join(QLatin1Char('\n')) +
                      QStringLiteral("\nAl restaurarla se conservan: los registros y las facturas que faltan en la copia se "
                                     "recuperan, los que la AEAT no tiene se siguen enviando y sus números no se darán a otra "
                                     "factura.");
    }
    if (!traspasos.empty())
        partes << QStringLiteral("Después de la copia pasó a otra empresa lo que sigue:\n") + lineas_traspasos(traspasos) +
                      QStringLiteral("\nAl restaurarla sigue anotado como llevado a esa empresa: esta empresa no lo volverá a "
                                     "facturar, cobrar, pagar ni llevar al banco.");
    return partes.join(QLatin1Char('\n'));
}

}  // namespace tarnex
