#include "schema/ImportaTabla.h"

#include "core/base/Avance.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/text/MensajesEstandar.h"

#include <QFileInfo>
#include <QList>
#include <map>
#include <memory>
#include <vector>

namespace tarnex {

namespace {

struct Dependiente {
    const char* tabla;
    const char* campo_padre;
    const char* orden;  // empty: as stored
};

struct Principal {
    const char* tabla;
    std::vector<Dependiente> dependientes;
};

const std::vector<Principal>& principales() {
    static const std::vector<Principal> p = {
        {"Formatos Impresion Documentos",
         {{"Campos Impresion Documentos", "Codigo", "[Ubicacion], [Linea]"}}},
        {"Formatos Impresion Etiquetas", {{"Campos Impresion Etiquetas", "Codigo", "[Linea]"}}},
        {"Formatos Impresion Ficheros", {{"Campos Impresion Ficheros", "Codigo", "[Linea]"}}},
        {"Articulos",
         {{"Articulos Compuestos", "Articulo", "[Linea]"},
          {"Precios Venta", "Articulo", ""},
          {"Precios Compra", "Articulo", ""},
          {"Articulos por Codigos de Barras", "Articulo", "[Linea]"},
          {"Articulos por Numeros de Serie", "Articulo", "[Linea]"}}},
    };
    return p;
}

QString nombre_tabla(BaseDatos& bd, const QString& tabla) {
    return bd.definicion_tabla(tabla).Nombre;
}

const QString kFormatos = QStringLiteral("Formatos Impresion Documentos");

// The column of a dependent table's rows that gives the place of their master row in the master
// table's order (1 for the first master row read).
const QString kPadre = QStringLiteral("#padre");

// A dependent table as one import uses it: its definitions, every source row of the table read
// once, in the order of their master rows, and what writes them.
struct TablaDependiente {
    bool preparada = false;
    DefTabla def_d;
    // Read once: a source table without rows has none for any parent, and a destination table
    // without rows when the import began has none for a parent the import has not yet reached
    // (each master row is reached once).
    bool origen_vacio = false;
    bool destino_vacio = false;
    std::unique_ptr<Recordset> filas;  // the source rows, with their master row's place
    int pos_orden = -1;                // of kPadre in `filas`
    std::unique_ptr<Recordset> destino;  // the destination table, to find and change a row
    std::vector<std::pair<int, int>> columnas;
    QList<int> clave;  // source positions of the destination's key fields
    // A source row may meet a destination row only when the destination had rows, or when the
    // source's unique key is not the destination's (two source rows may then share a key there).
    bool busca_siempre = false;
    int pos_padre = -1;
    // New rows: the paired columns; where the parent is among them (-1: not paired, and then a
    // renumbered row is written with the parent after them).
    std::unique_ptr<InsercionFilas> inserta, inserta_con_padre;
    int valor_padre = -1;
    ControlTextos control;
};

struct Importacion {
    BaseDatos& src;
    BaseDatos& dst;
    const OpcionesImportacion& op;
    long importados = 0;
    std::map<const Dependiente*, TablaDependiente> dependientes;
    // The master table's name, its key field and its rows' order, for the dependents' read.
    QString maestra, campo_clave, orden_maestra;
};

bool vacia(BaseDatos& bd, const QString& tabla) {
    return !bd.valor_consulta(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(cita_identificador(tabla)))
                .toBool();
}

void prepara_dependiente(Importacion& im, const Dependiente& dep, TablaDependiente& t) {
    BaseDatos& src = im.src;
    BaseDatos& dst = im.dst;
    t.preparada = true;
    const QString campo = QString::fromUtf8(dep.campo_padre);
    const DefTabla def_o = src.definicion_tabla(QString::fromUtf8(dep.tabla));
    t.def_d = dst.definicion_tabla(QString::fromUtf8(dep.tabla));
    t.origen_vacio = vacia(src, def_o.Nombre);
    t.destino_vacio = vacia(dst, t.def_d.Nombre);
    if (t.origen_vacio) return;
    // Every row of the table that has a master row, each with its master's place, so that the
    // rows of one master are read in step with the masters (the parent compared as
    // `[parent] = ?` compared it, under the dependent field's own collation).
    QString sql = QStringLiteral(
                      "SELECT *%1 FROM %2 AS d JOIN (SELECT %3 AS [#clave], row_number() OVER (ORDER BY %4) AS %5 "
                      "FROM %6) AS m ON d.%7 = m.[#clave] ORDER BY m.%5")
                      .arg(ControlTextos::marcas(def_o, t.def_d), cita_identificador(def_o.Nombre),
                           cita_identificador(im.campo_clave), im.orden_maestra, cita_identificador(kPadre),
                           cita_identificador(im.maestra), cita_identificador(campo));
    sql += *dep.orden ? QStringLiteral(", ") + QString::fromUtf8(dep.orden) : QStringLiteral(", d.rowid");
    t.filas = src.OpenRecordset(sql, TipoRecordset::Dinamico);
    if (t.filas->Eof()) {
        t.origen_vacio = true;
        t.filas.reset();
        return;
    }
    t.pos_orden = t.filas->posicion_campo(kPadre);
    t.destino = dst.OpenRecordset(t.def_d.Nombre, TipoRecordset::Tabla);
    t.columnas = columnas_comunes(*t.filas, *t.destino);
    t.pos_padre = t.destino->posicion_campo(campo);
    t.control.prepara(*t.filas, def_o, t.def_d, im.op.textos_no_validos);
    if (t.def_d.primer_indice())
        for (const QString& c : t.def_d.primer_indice()->Campos) t.clave << t.filas->posicion_campo(c);
    // Only a unique key of the source that is the destination's unique key keeps two source rows
    // from meeting at one destination row.
    const DefIndice* io = def_o.primer_indice();
    const DefIndice* id = t.def_d.primer_indice();
    const auto unica = [](const DefIndice* i) { return i && i->Unico && !i->IgnorarNulos; };
    t.busca_siempre = !unica(io) || !unica(id) ||
                      io->Campos.join(QChar(1)).compare(id->Campos.join(QChar(1)), Qt::CaseInsensitive) != 0;
    QStringList nombres;
    for (const auto& [d, o] : t.columnas) {
        if (d == t.pos_padre) t.valor_padre = static_cast<int>(nombres.size());
        nombres << t.destino->Campo(d).Nombre;
    }
    t.inserta = std::make_unique<InsercionFilas>(dst, t.def_d.Nombre, nombres);
    if (t.valor_padre < 0 && t.pos_padre >= 0)
        t.inserta_con_padre = std::make_unique<InsercionFilas>(
            dst, t.def_d.Nombre, nombres << t.destino->Campo(t.pos_padre).Nombre);
}

// The dependent rows of the master row at place `orden` of the master table. `nuevo_padre` is the
// master's new code when the master was added under one ("Añadir" of formats): its rows are then
// all added under it. The rows of the masters skipped before it are passed over.
void copia_dependientes(Importacion& im, const Dependiente& dep, long orden, const QVariant& padre,
                        const QVariant& nuevo_padre) {
    BaseDatos& dst = im.dst;
    TablaDependiente& t = im.dependientes[&dep];
    if (!t.preparada) prepara_dependiente(im, dep, t);
    const QString campo = QString::fromUtf8(dep.campo_padre);
    const bool renumera = nuevo_padre.isValid();
    if (!im.op.conserva_dependientes && !renumera && !t.destino_vacio) {
        // The destination's rows of this parent give way to the source's: a format is never left
        // with a mix of two layouts.
        dst.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                        .arg(cita_identificador(t.def_d.Nombre), cita_identificador(campo)),
                    {padre});
    }
    if (t.origen_vacio) return;
    Recordset& filas = *t.filas;
    while (!filas.Eof() && filas.valor(t.pos_orden).toLongLong() < orden) filas.MoveNext();
    Recordset& destino = *t.destino;
    const bool busca = im.op.conserva_dependientes && !renumera && !t.clave.isEmpty() &&
                       !t.clave.contains(-1) && (!t.destino_vacio || t.busca_siempre);
    QVariantList valores;
    for (; !filas.Eof() && filas.valor(t.pos_orden).toLongLong() == orden; filas.MoveNext()) {
        bool existe = false;
        if (busca) {
            valores.clear();
            for (int c : t.clave) valores << filas.valor(c);
            destino.Seek(QStringLiteral("="), valores);
            existe = !destino.NoMatch();
        }
        t.control.comprueba(filas);
        if (existe) {
            destino.Edit();
            for (const auto& [d, o] : t.columnas) destino.fija(d, filas.valor(o));
            destino.Update();
            continue;
        }
        valores.clear();
        for (const auto& par : t.columnas) valores << filas.valor(par.second);
        if (renumera && t.valor_padre < 0 && t.inserta_con_padre) {
            t.inserta_con_padre->inserta(valores << nuevo_padre);
            continue;
        }
        if (renumera && t.valor_padre >= 0) valores[t.valor_padre] = nuevo_padre;
        t.inserta->inserta(valores);
    }
}

const QString kMarcas = QStringLiteral("#textos");

QStringList campos_texto(const DefTabla& def_o, const DefTabla& def_d) {
    QStringList r;
    for (const DefCampo& d : def_d.Campos) {
        if (d.Tipo != TipoCampo::Texto && d.Tipo != TipoCampo::Memo) continue;
        for (const DefCampo& o : def_o.Campos)
            if (o.Nombre == d.Nombre) {
                r << o.Nombre;
                break;
            }
    }
    return r;
}

void importa_descuentos(Importacion& im) {
    const DefTabla def_o = im.src.definicion_tabla(QStringLiteral("Tabla Descuentos"));
    const DefTabla def_d = im.dst.definicion_tabla(QStringLiteral("Tabla Descuentos"));
    auto o = im.src.OpenRecordset(QStringLiteral("SELECT *%1 FROM %2")
                                      .arg(ControlTextos::marcas(def_o, def_d), cita_identificador(def_o.Nombre)));
    if (o->Eof()) return;
    auto d = im.dst.OpenRecordset(QStringLiteral("Tabla Descuentos"), TipoRecordset::Tabla);
    const auto columnas = columnas_comunes(*o, *d);
    ControlTextos control;
    control.prepara(*o, def_o, def_d, im.op.textos_no_validos);
    const long n = o->RecordCount();
    long i = 0;
    for (; !o->Eof(); o->MoveNext()) {
        if (im.op.progreso) im.op.progreso(static_cast<int>(100 * i++ / n));
        control.comprueba(*o);
        // An empty table gets the row; with several source rows the last one wins.
        if (d->Eof() && d->Bof()) {
            d->AddNew();
        } else {
            d->MoveFirst();
            d->Edit();
        }
        copia_fila(*o, *d, columnas);
        d->MoveFirst();
        ++im.importados;
    }
}

// A row of a table without index is there already when one has equal values in every column.
bool fila_igual(BaseDatos& dst, const QString& tabla, const Recordset& fila, const Recordset& destino,
                const std::vector<std::pair<int, int>>& columnas) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1").arg(cita_identificador(tabla));
    QVariantList valores;
    for (const auto& [d, o] : columnas) {
        sql += QStringLiteral(" AND %1 IS ?").arg(cita_identificador(destino.Campo(d).Nombre));
        valores << fila.valor(o);
    }
    return dst.valor_consulta(sql, valores).toLongLong() > 0;
}

void importa(Importacion& im, const QString& tabla) {
    if (tabla == QLatin1String("Tabla Descuentos")) {
        importa_descuentos(im);
        return;
    }
    BaseDatos& src = im.src;
    BaseDatos& dst = im.dst;
    const OpcionesImportacion& op = im.op;
    const DefTabla def_o = src.definicion_tabla(tabla);
    const DefTabla def_d = dst.definicion_tabla(tabla);
    QString sql = QStringLiteral("SELECT *%1 FROM %2")
                      .arg(ControlTextos::marcas(def_o, def_d), cita_identificador(def_o.Nombre));
    const Principal* principal = nullptr;
    for (const Principal& p : principales())
        if (tabla == QLatin1String(p.tabla)) principal = &p;
    // A master table's rows are read in an order its dependents' read can repeat.
    QString orden;
    if (def_o.primer_indice())
        orden = QStringLiteral("%1 ASC").arg(cita_identificador(def_o.primer_indice()->Campos.front()));
    if (principal) orden += orden.isEmpty() ? QStringLiteral("rowid") : QStringLiteral(", rowid");
    if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden;
    auto filas = src.OpenRecordset(sql);
    if (filas->Eof()) return;
    im.maestra = def_o.Nombre;
    im.orden_maestra = orden;

    auto destino = dst.OpenRecordset(def_d.Nombre, TipoRecordset::Tabla);
    const auto columnas = columnas_comunes(*filas, *destino);
    ControlTextos control;
    control.prepara(*filas, def_o, def_d, op.textos_no_validos);
    QList<int> clave;  // source positions of the destination's key fields
    if (def_d.primer_indice()) {
        for (const QString& c : def_d.primer_indice()->Campos) {
            const int pos = filas->posicion_campo(c);
            if (pos < 0)
                throw ErrorTarnex(errores::ElementoNoEncontrado,
                                  QStringLiteral("No se encuentra el campo '%1'").arg(c));
            clave << pos;
        }
    }
    const bool formatos = tabla == kFormatos;
    const bool anade_formatos = formatos && op.modo == Sobreescribir::Anadir;
    const bool solo_precios = op.solo_precios && tabla == QLatin1String("Articulos");
    std::vector<std::pair<int, int>> precios;
    for (const auto& par : columnas)
        if (destino->Campo(par.first).Nombre.startsWith(QLatin1String("PVP"))) precios.push_back(par);
    // New format codes follow the highest one (0 when there is none).
    const qlonglong ultimo =
        anade_formatos ? dst.valor_consulta(QStringLiteral("SELECT MAX([Codigo]) FROM %1")
                                                .arg(cita_identificador(def_d.Nombre)))
                             .toLongLong()
                       : 0;
    // The dependent rows hang from the master's key.
    const int pos_padre = clave.isEmpty() ? -1 : clave.front();
    if (!clave.isEmpty()) im.campo_clave = def_d.primer_indice()->Campos.front();
    // New rows are written through one statement; a row overwritten goes through the table.
    QStringList nombres;
    int pos_codigo = -1;
    for (const auto& [d, o] : columnas) {
        if (destino->Campo(d).Nombre.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0) pos_codigo = static_cast<int>(nombres.size());
        nombres << destino->Campo(d).Nombre;
    }
    if (anade_formatos && pos_codigo < 0) {
        pos_codigo = static_cast<int>(nombres.size());
        nombres << QStringLiteral("Codigo");
    }
    std::unique_ptr<InsercionFilas> altas;
    QVariantList valores_alta;
    const long n = filas->RecordCount();
    long i = 0;
    for (; !filas->Eof(); filas->MoveNext()) {
        ++i;
        if (op.progreso) op.progreso(static_cast<int>(100 * (i - 1) / n));
        bool existe;
        if (clave.isEmpty()) {
            existe = fila_igual(dst, def_d.Nombre, *filas, *destino, columnas);
        } else {
            QVariantList valores;
            for (int c : clave) valores << filas->valor(c);
            destino->Seek(QStringLiteral("="), valores);
            existe = !destino->NoMatch();
        }
        bool alta = !existe;
        if (existe) {
            switch (op.modo) {
            case Sobreescribir::Si: break;
            case Sobreescribir::No: continue;
            case Sobreescribir::Anadir:
                if (!formatos) continue;
                alta = true;
                break;
            case Sobreescribir::Preguntar:
                if (!op.pregunta || !op.pregunta(filas->valor(0)))
                    continue;
                break;
            }
        }
        if (anade_formatos) alta = true;
        if (solo_precios && alta) continue;  // only prices of articles the company has
        QVariant nuevo_codigo;
        if (existe && !alta && clave.isEmpty()) {
            // Equal in every column: overwriting changes nothing.
        } else {
            if (!solo_precios) control.comprueba(*filas);
            if (anade_formatos) nuevo_codigo = ultimo + i;
            if (alta) {
                // (solo_precios never adds a row.)
                if (!altas) altas = std::make_unique<InsercionFilas>(dst, def_d.Nombre, nombres);
                valores_alta.clear();
                for (const auto& par : columnas) valores_alta << filas->valor(par.second);
                if (anade_formatos) {
                    if (pos_codigo < valores_alta.size()) valores_alta[pos_codigo] = nuevo_codigo;
                    else valores_alta << nuevo_codigo;
                }
                altas->inserta(valores_alta);
            } else {
                destino->Edit();
                for (const auto& [d, o] : solo_precios ? precios : columnas)
                    destino->fija(d, filas->valor(o));
                destino->Update();
            }
        }
        ++im.importados;
        if (principal)
            for (const Dependiente& d : principal->dependientes)
                copia_dependientes(im, d, i, filas->valor(pos_padre), nuevo_codigo);
    }
}

}  // namespace

QString ControlTextos::marcas(const DefTabla& def_o, const DefTabla& def_d) {
    const QStringList campos = campos_texto(def_o, def_d);
    if (campos.isEmpty()) return {};
    // Empty for a sound row; otherwise one letter a field: "b" a BLOB, "r" a text that holds
    // U+FFFD as stored, "-" neither.
    QStringList raros, partes;
    for (const QString& c : campos) {
        const QString q = cita_identificador(c);
        raros << QStringLiteral("typeof(%1) = 'blob' OR instr(CAST(%1 AS BLOB), x'efbfbd')").arg(q);
        partes << QStringLiteral("CASE WHEN typeof(%1) = 'blob' THEN 'b' WHEN instr(CAST(%1 AS BLOB), x'efbfbd') "
                                 "THEN 'r' ELSE '-' END")
                      .arg(q);
    }
    return QStringLiteral(", CASE WHEN %1 THEN %2 ELSE '' END AS %3")
        .arg(raros.join(QStringLiteral(" OR ")), partes.join(QStringLiteral(" || ")), cita_identificador(kMarcas));
}

void ControlTextos::prepara(const Recordset& origen, const DefTabla& def_o, const DefTabla& def_d,
                            long* no_validos) {
    tabla_ = def_d.Nombre;
    campos_ = campos_texto(def_o, def_d);
    posiciones_.clear();
    for (const QString& c : campos_) posiciones_ << origen.posicion_campo(c);
    pos_marcas_ = campos_.isEmpty() ? -1 : origen.posicion_campo(kMarcas);
    clave_.clear();
    nombres_clave_.clear();
    if (def_d.primer_indice())
        for (const QString& c : def_d.primer_indice()->Campos) {
            nombres_clave_ << c;
            clave_ << origen.posicion_campo(c);
        }
    filas_ = 0;
    no_validos_ = no_validos;
}

void ControlTextos::comprueba(const Recordset& origen) {
    ++filas_;
    if (pos_marcas_ < 0) return;
    const QString marcas = origen.valor(pos_marcas_).toString();
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        const QVariant v = origen.valor(posiciones_[i]);
        if (v.isNull()) continue;
        const QChar marca = i < marcas.size() ? marcas.at(i) : QChar();
        const bool binario = marca == QLatin1Char('b') || v.typeId() == QMetaType::QByteArray;
        const QString texto = binario ? QString() : v.toString();
        QString motivo;
        if (binario)
            motivo = QStringLiteral("trae datos binarios en lugar de un texto");
        else if (texto.contains(QChar(0)))
            motivo = QStringLiteral("trae un texto con caracteres nulos");
        if (!motivo.isEmpty()) {
            QStringList clave;
            for (qsizetype k = 0; k < clave_.size(); ++k)
                clave << nombres_clave_[k] + QStringLiteral(" = ") +
                             (clave_[k] < 0 ? QString() : origen.valor(clave_[k]).toString());
            const QString registro = clave.isEmpty() ? QStringLiteral("nº %1").arg(filas_) : clave.join(QStringLiteral(", "));
            throw ErrorTarnex(errores::ConversionDatos,
                              QStringLiteral("Tabla '%1', registro %2: el campo '%3' %4")
                                  .arg(tabla_, registro, campos_[i], motivo));
        }
        if (no_validos_ && marca != QLatin1Char('r') && texto.contains(QChar(0xFFFD))) ++*no_validos_;
    }
}

std::vector<std::pair<int, int>> columnas_comunes(const Recordset& origen,
                                                  const Recordset& destino) {
    std::vector<std::pair<int, int>> r;
    for (int d = 0; d < destino.Campos(); ++d)
        for (int o = 0; o < origen.Campos(); ++o)
            if (origen.Campo(o).Nombre == destino.Campo(d).Nombre) {
                r.emplace_back(d, o);
                break;
            }
    return r;
}

void copia_fila(const Recordset& origen, Recordset& destino,
                const std::vector<std::pair<int, int>>& columnas) {
    for (const auto& [d, o] : columnas) destino.fija(d, origen.valor(o));
    destino.Update();
}

bool importa_tabla(const QString& origen, const QString& destino, const QString& tabla) {
    return importa_tabla(origen, destino, tabla, OpcionesImportacion{}) >= 0;
}

bool copia_en_transaccion(const QString& origen, const QString& destino,
                          const std::function<void(BaseDatos&, BaseDatos&)>& cuerpo) {
    mensajes().puntero(Puntero::Espera);
    std::shared_ptr<BaseDatos> dst;
    bool transaccion = false;
    try {
        auto src = BaseDatos::abre(origen, true);
        dst = BaseDatos::abre(destino);
        dst->BeginTrans();
        transaccion = true;
        // One read snapshot of the source: no lock taken and dropped at every statement.
        TransaccionLectura lectura(*src);
        cuerpo(*src, *dst);
        dst->CommitTrans();
        mensajes().puntero(Puntero::Normal);
        return true;
    } catch (const ProcesoCancelado&) {
        // Stopped by the user: nothing of the copy stays, and it is no error.
        if (transaccion) dst->Rollback();
        mensajes().puntero(Puntero::Normal);
        throw;
    } catch (const std::exception& e) {
        if (transaccion) {
            try {
                dst->Rollback();
            } catch (const std::exception&) {
                // The copy's own error is the one told; nothing of it stays.
            }
        }
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return false;
    }
}

long importa_tabla(const QString& origen, const QString& destino, const QString& tabla,
                   const OpcionesImportacion& opciones) {
    long importados = 0;
    const bool hecho = copia_en_transaccion(origen, destino, [&](BaseDatos& src, BaseDatos& dst) {
        Importacion im{src, dst, opciones};
        importa(im, tabla);
        importados = im.importados;
    });
    return hecho ? importados : -1;
}

}  // namespace tarnex
