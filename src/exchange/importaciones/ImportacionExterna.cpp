/*
 * Turns the rows of a sheet into records of one master table: it checks the request, finds the key
 * column, asks about codes already held, then writes the rows inside one outer transaction. Each
 * row written also gets a nested transaction, so a refused one is undone and listed while the run
 * goes on. Cell texts pass through valor_para on their way to the recordset. The questions, the
 * cells without value and the write loop all refer to rows by their index in the sheet, so the
 * rows must keep their order throughout.
 */
#include "exchange/importaciones/ImportacionExterna.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"

#include <QDate>
#include <optional>
#include <set>
#include <vector>

namespace tarnex {

namespace {

// Serves both as the entry offered and as the real table name handed to the data layer, so the
// text must match the schema.
const QString kBarras = QStringLiteral("Articulos por Codigos de Barras");

struct Lista {
    QString texto;
    // Appends one failure to the running text. A row with two unreadable cells calls this twice
    // and adds six lines, yet counts as one rejected row.
    void anade(const QString& codigo, long numero, const QString& descripcion, const QString& campo,
               const QString& columna, const QString& valor) {
        const QString crlf = QStringLiteral("\r\n");
        texto += QStringLiteral("Código ") + codigo + crlf + QStringLiteral("      Error número ") +
                 QString::number(numero) + QStringLiteral(". ") + descripcion + crlf +
                 QStringLiteral("           En el campo '") + campo +
                 QStringLiteral("' no se pudo insertar el campo '") + columna + QStringLiteral("' con valor ") +
                 valor + crlf;
    }
};

// The value a cell text gives a field: texts cut to the field's width, dates read "dd/mm/yyyy",
// Yes/No from "Si"/"No"; numbers are left to the data layer, which reads "," as decimal sign.
QVariant valor_para(const DefCampo& campo, const QString& texto) {
    // An empty cell gives a null value rather than being skipped, and the write loop hands it to
    // the field too, also when it overwrites an existing record.
    if (texto.isEmpty()) return {};
    switch (campo.Tipo) {
    case TipoCampo::Texto: {
        // A text field that declares no size is cut at 255 characters.
        const int ancho = campo.Tamano > 0 ? campo.Tamano : 255;
        return texto.left(ancho);
    }
    case TipoCampo::FechaHora: {
        // The first pattern that gives a valid date wins, and day-first ones come before
        // year-first: "03/04/2024" is 3 April, while "2024-04-03" is taken by the last pattern.
        for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "yyyy-MM-dd"}) {
            const QDate d = QDate::fromString(texto.trimmed(), QString::fromLatin1(f));
            if (d.isValid()) return d;
        }
        return texto;  // refused by the data layer with its own message
    }
    case TipoCampo::SiNo: {
        const QString t = texto.trimmed().toLower();
        if (t == QLatin1String("si") || t == QStringLiteral("sí") || t == QLatin1String("verdadero") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("no") || t == QLatin1String("falso") || t == QLatin1String("0")) return false;
        // An unknown word goes on as text, so the field's own conversion decides on it instead of
        // it silently becoming No.
        return texto;
    }
    default:
        return texto;
    }
}

// Fields that hold a percentage: a value outside 0 to 100 is no discount, rate or commission.
bool es_porcentaje(const DefCampo& campo) {
    // Only numeric fields can be percentages; a text field with one of the names below is never
    // range-checked.
    switch (campo.Tipo) {
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Simple:
    case TipoCampo::Doble:
        break;
    default:
        return false;
    }
    static const QStringList nombres = {QStringLiteral("Descuento"), QStringLiteral("Descuento PP"),
                                        QStringLiteral("Comision"),  QStringLiteral("IVA"),
                                        QStringLiteral("RE"),        QStringLiteral("Recargo"),
                                        QStringLiteral("IRPF"),      QStringLiteral("Retencion")};
    const QString& n = campo.Nombre;
    // Besides the exact names, prefixes match regardless of case. "Descuento " carries its
    // trailing space, so a longer single word that merely begins with Descuento does not match.
    return nombres.contains(n, Qt::CaseInsensitive) || n.startsWith(QLatin1String("Dto"), Qt::CaseInsensitive) ||
           n.startsWith(QLatin1String("Descuento "), Qt::CaseInsensitive) ||
           n.startsWith(QLatin1String("Porcentaje"), Qt::CaseInsensitive) || n.startsWith(QLatin1Char('%'));
}

const QString& texto_sin_valor() {
    static const QString t = QStringLiteral(
        "La celda tiene una fórmula cuyo valor no está guardado en el libro: ábralo con un programa de hojas de "
        "cálculo, guárdelo y vuelva a importarlo");
    return t;
}

}  // namespace

const QStringList& tablas_importacion_externa() {
    static const QStringList t = {QStringLiteral("Articulos"), kBarras, QStringLiteral("Clientes"),
                                  QStringLiteral("Proveedores"), QStringLiteral("Familias")};
    return t;
}

ResultadoExterna importa_externos(const PeticionExterna& p) {
    ResultadoExterna r;
    if (p.fichero.isEmpty()) {
        MsgBox(QStringLiteral("Debe elegir alguna fichero externo de origen para importar."), Botones::Aceptar,
               Icono::Informacion, p.titulo);
        return r;
    }
    // A table outside the offered list ends the run without a message; the result keeps `hecho`
    // false.
    if (!tablas_importacion_externa().contains(p.tabla)) return r;
    std::shared_ptr<BaseDatos> bd;
    DefTabla def;
    try {
        bd = BaseDatos::abre(estado().FicheroEmpresa);
        def = bd->definicion_tabla(p.tabla);
    } catch (const std::exception& e) {
        muestra_error(e);
        return r;
    }
    // The key is the first field of the table's first index; a table with no index leaves it empty
    // and is stopped by the check below.
    const QString clave = def.primer_indice() ? def.primer_indice()->Campos.front() : QString();
    const QStringList titulos = p.filas.empty() ? QStringList() : p.filas.front();
    int col_clave = -1;
    for (const auto& [campo, columna] : p.asignacion) {
        if (campo == clave) {
            // Titles are matched by text and the first match counts, so of two columns with the
            // same title only the left one can be used. An unassigned or unknown title gives -1.
            col_clave = columna.isEmpty() ? -1 : static_cast<int>(titulos.indexOf(columna));
            break;
        }
    }
    if (clave.isEmpty() || col_clave < 0) {
        MsgBox(QStringLiteral("Debe de elegir alguna columna del fichero de origen como campo ") + clave,
               Botones::Aceptar, Icono::Informacion, p.titulo);
        return r;
    }
    if (MsgBox(QStringLiteral("¿Confirma el inicio del proceso?"), Botones::SiNo, Icono::Pregunta, p.titulo) !=
        Respuesta::Si)
        return r;

    // The fields written, with their sheet column; the price-only run keeps the "PVP" fields.
    struct Destino {
        int campo;
        // Points into `def.Campos`, so `def` must stay alive and unchanged while the destinations
        // are in use.
        const DefCampo* def;
        QString nombre, columna;
        int origen;
    };
    const bool barras = p.tabla == kBarras;
    const bool solo_precios = p.solo_precios && p.tabla == QLatin1String("Articulos");
    std::vector<Destino> destinos;
    bool linea_asignada = false;
    for (const auto& [campo, columna] : p.asignacion) {
        if (columna.isEmpty()) continue;
        const int origen = static_cast<int>(titulos.indexOf(columna));
        const int pos = def.posicion_campo(campo);
        // A mapping whose title is not in the sheet, or whose field is not in the table, is
        // dropped without an error entry.
        if (origen < 0 || pos < 0) continue;
        // The key field is dropped here as well when its name does not start with PVP; the record
        // is still found through `col_clave`, so a price run leaves its code untouched.
        if (solo_precios && !campo.startsWith(QLatin1String("PVP"))) continue;
        if (campo == QLatin1String("Linea")) linea_asignada = true;
        destinos.push_back({pos, &def.Campos[static_cast<std::size_t>(pos)], campo, columna, origen});
    }
    // A refused save belongs to no single cell, so its error entry is labelled with the last pair
    // of the mapping.
    QString ultimo_campo, ultima_columna;
    if (!p.asignacion.empty()) std::tie(ultimo_campo, ultima_columna) = p.asignacion.back();
    int ultima_origen = static_cast<int>(titulos.indexOf(ultima_columna));

    // The codes the company holds already are asked about before the company is held for
    // writing: no other workstation waits on the file while the user reads a question. A row the
    // user was not asked about (its code came meanwhile) is left as it is.
    std::set<long> sobreescribir;
    if (p.modo == Sobreescribir::Preguntar) {
        std::vector<std::pair<long, QString>> existentes;
        try {
            auto rs = bd->OpenRecordset(def.Nombre, TipoRecordset::Tabla);
            std::set<QString> anteriores;  // codes earlier rows of the sheet add
            for (long i = 1; i < static_cast<long>(p.filas.size()); ++i) {
                const QString texto_clave = p.filas[static_cast<std::size_t>(i)].value(col_clave);
                if (texto_clave.isEmpty()) continue;
                rs->Seek(QStringLiteral("="), QVariant(texto_clave));
                if (!rs->NoMatch())
                    existentes.emplace_back(i, formatea(rs->valor(0)));
                else if (!anteriores.insert(texto_clave.toLower()).second)
                    existentes.emplace_back(i, texto_clave);
            }
            rs->Close();
        } catch (const std::exception& e) {
            muestra_error(e);
            return r;
        }
        for (const auto& [i, codigo] : existentes)
            if (MsgBox(QStringLiteral("El registro con código ") + codigo +
                           QStringLiteral(" ya existe.\n¿Lo desea sobreescribir?"),
                       Botones::SiNo, Icono::Pregunta, p.titulo) == Respuesta::Si)
                sobreescribir.insert(i);
        // A stop asked for while a question was on screen is taken here, before anything is written.
        if (p.progreso) p.progreso(0);
    }

    std::set<std::pair<qsizetype, qsizetype>> sin_valor(p.sin_valor.begin(), p.sin_valor.end());
    const auto es_sin_valor = [&](long fila, int columna) {
        return !sin_valor.empty() && sin_valor.count({static_cast<qsizetype>(fila), static_cast<qsizetype>(columna)}) > 0;
    };

    mensajes().puntero(Puntero::Espera);
    Lista errores;
    long cuenta = 0, rechazadas = 0;
    try {
        // Leaving this block by an exception before `confirma` gives up the whole import,
        // including rows whose nested transaction was already committed.
        Transaccion tr(*bd);
        auto rs = bd->OpenRecordset(def.Nombre, TipoRecordset::Tabla);
        const long n = static_cast<long>(p.filas.size());
        for (long i = 1; i < n; ++i) {
            const QStringList& fila = p.filas[static_cast<std::size_t>(i)];
            // The division is by all rows including the titles, so the bar stays below 100 in this
            // loop: row 100 of 201 gives 49.
            if (p.progreso) p.progreso(static_cast<int>(i * 100 / n));
            // Error entries name the row by its first column, whichever column holds the key.
            // `value` gives an empty text for a row shorter than the titles.
            const QString codigo = fila.value(0);
            const QString texto_clave = fila.value(col_clave);
            // Must come before the empty-code test: a key formula without a value would otherwise
            // be reported as a missing code, or the row passed over in silence.
            if (es_sin_valor(i, col_clave)) {
                errores.anade(codigo, errores::ConversionDatos, texto_sin_valor(), clave, titulos.value(col_clave),
                              QString());
                ++rechazadas;
                continue;
            }
            if (texto_clave.isEmpty()) {
                // A row with no code is left out; one that holds data for the fields is told.
                bool con_datos = false;
                for (const Destino& d : destinos) con_datos = con_datos || !fila.value(d.origen).isEmpty();
                if (con_datos) {
                    errores.anade(codigo, errores::ValorNuloNoPermitido,
                                  QStringLiteral("La fila no tiene código: no se puede importar"), clave,
                                  titulos.value(col_clave), QString());
                    ++rechazadas;
                }
                continue;
            }
            rs->Seek(QStringLiteral("="), QVariant(texto_clave));
            const bool existe = !rs->NoMatch();
            bool alta = !existe;
            if (existe) {
                // Rows left alone because their code exists are neither rejected nor listed, so a
                // run that skips them can still end as correct.
                if (p.modo == Sobreescribir::No) continue;
                // Covers both a "No" answer and a code that was not there when the questions were
                // asked.
                if (p.modo == Sobreescribir::Preguntar && !sobreescribir.count(i)) continue;
            }
            if (barras) alta = true;  // a further bar code of the article
            if (solo_precios && alta) {
                // Only the prices of articles the company has.
                errores.anade(codigo, errores::ElementoNoEncontrado,
                              QStringLiteral("No existe el artículo ") + texto_clave, clave,
                              titulos.value(col_clave), texto_clave);
                ++rechazadas;
                continue;
            }
            // From here each path has to end in exactly one CommitTrans or Rollback before the
            // next row, or the nesting would no longer match the outer transaction.
            bd->BeginTrans();  // a savepoint: a refused save takes nothing of its row
            try {
                if (alta)
                    rs->AddNew();
                else
                    rs->Edit();
                // Every field that cannot take its cell is listed; the row is then not stored at
                // all, so that the corrected sheet finds nothing of it (a code that cannot be read
                // would otherwise store the row under the next free code).
                bool legible = true;
                for (const Destino& d : destinos) {
                    const QString texto = fila.value(d.origen);
                    // Caught cell by cell, so one pass over the row reports all its unreadable
                    // cells and not just the first.
                    try {
                        if (es_sin_valor(i, d.origen))
                            throw ErrorTarnex(errores::ConversionDatos, texto_sin_valor());
                        rs->fija(d.campo, valor_para(*d.def, texto));
                        if (es_porcentaje(*d.def) && !texto.isEmpty()) {
                            // The range is tested on the value read back from the field, after the
                            // data layer has converted it, so a decimal comma is already resolved.
                            // 0 and 100 are accepted; "150" in IVA is refused and rejects the row.
                            const QVariant v = rs->valor(d.campo);
                            if (!v.isNull() && (v.toDouble() < 0 || v.toDouble() > 100))
                                throw ErrorTarnex(errores::DesbordamientoCampo,
                                                  QStringLiteral("El valor %1 no es un porcentaje de 0 a 100 para el campo '%2'")
                                                      .arg(texto, d.nombre));
                        }
                    } catch (const ErrorTarnex& e) {
                        errores.anade(codigo, e.numero(), e.descripcion(), d.nombre, d.columna, texto);
                        legible = false;
                    }
                }
                if (!legible) {
                    // The pending edit is dropped before the transaction is rolled back, leaving
                    // the recordset free for the next row's Seek.
                    rs->CancelUpdate();
                    bd->Rollback();
                    ++rechazadas;
                    continue;
                }
                if (barras && !linea_asignada) {
                    const QVariant articulo = rs->valor(QStringLiteral("Articulo"));
                    rs->fija(QStringLiteral("Linea"),
                             bd->valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Linea]), 0) + 1 FROM %1 "
                                                               "WHERE [Articulo] = ?")
                                                    .arg(cita_identificador(def.Nombre)),
                                                {articulo}));
                }
                rs->Update();
                bd->CommitTrans();
                // Counted only after the row's commit, so a save that throws goes to `rechazadas`
                // alone.
                ++cuenta;
            } catch (const ErrorTarnex& e) {
                // The exception may come before the edit opened or after it closed, so the edit is
                // cancelled only if still open.
                if (rs->Editando()) rs->CancelUpdate();
                bd->Rollback();
                errores.anade(codigo, e.numero(), e.descripcion(), ultimo_campo, ultima_columna,
                              ultima_origen >= 0 ? fila.value(ultima_origen) : QString());
                ++rechazadas;
            }
        }
        rs->Close();
        // The search index takes the rows before the import ends (a stop there undoes it).
        pon_al_dia_indices_busqueda(*bd, {def.Nombre}, [&](qint64 hechas, qint64 total) {
            // The bar starts again for the index work; a total of zero shows 100 and avoids a
            // division by zero.
            if (p.progreso) p.progreso(total > 0 ? static_cast<int>(100 * hechas / total) : 100);
            return true;
        });
        tr.confirma();
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        // Row errors gathered so far are still handed back, but `hecho` stays false and the counts
        // stay 0, since nothing landed.
        r.errores = errores.texto;
        muestra_error(e);
        return r;
    }
    mensajes().puntero(Puntero::Normal);
    // Reached only after the commit, so a failed or refused run leaves the remembered sheet name
    // as it was.
    SaveSetting(QStringLiteral("Opciones"), QStringLiteral("HojaImportarDatosExternos"), p.hoja);
    // A run that left rows out says so: they are in the error list, not in the company.
    QString texto = rechazadas == 0 ? QStringLiteral("Importación finalizada correctamente.")
                    : rechazadas == 1
                        ? QStringLiteral("Importación finalizada con errores: 1 fila no se ha importado; la lista de "
                                         "errores dice por qué.")
                        : QStringLiteral("Importación finalizada con errores: %1 filas no se han importado; la lista "
                                         "de errores dice por qué.")
                              .arg(rechazadas);
    if (p.resumen)
        texto += QStringLiteral("\nTotal de ") + p.tabla + QStringLiteral(" importados: ") + QString::number(cuenta);
    MsgBox(texto, Botones::Aceptar, rechazadas == 0 ? Icono::Informacion : Icono::Exclamacion, p.titulo);
    // True even when rows were rejected: callers tell a partial import by `rechazadas` and the
    // error text.
    r.hecho = true;
    r.importados = cuenta;
    r.rechazadas = rechazadas;
    r.errores = errores.texto;
    return r;
}

}  // namespace tarnex
