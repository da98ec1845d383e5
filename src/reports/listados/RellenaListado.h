#pragma once

// The rows of a general listing: one record after another of the open query, formatted cell by
// cell, with its document totals and calculated columns, the fourth row's range and the reports'
// own rules, then the dashes and sums rows and the count. Computed values come through
// `FuenteValores`, so that the filling can be tried with any engine behind it.

#include "core/base/Importe.h"
#include "core/data/FilaConsulta.h"
#include "reports/comun/ModeloInforme.h"
#include "reports/listados/ConsultaListado.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnex {

class MedidaImpresa;
class BaseDatos;
class Recordset;
}

namespace tarnex::listados {

class FuenteValores {
public:
    virtual ~FuenteValores() = default;
    // Several named totals of one document, in the order of `nombres`, as figures of the main
    // currency rounded as they show; nothing for a total the engine does not give.
    virtual std::vector<std::optional<Importe>> totales_documento(qint32 numero, const QString& tipo,
                                                                  const QStringList& nombres) = 0;
    // The same as a book of issued invoices states a rectifying invoice: a substitution as what it
    // changes of what stood before it (sustituida_por), any other as itself.
    virtual std::vector<std::optional<Importe>> totales_en_libro(qint32 numero, const QString& tipo,
                                                                 const QStringList& nombres) {
        return totales_documento(numero, tipo, nombres);
    }
    virtual QString importe_trabajo(qint32 numero) = 0;
    virtual QString campo_calculado(const QString& tabla, const QVariant& clave, const QString& nombre) = 0;
    // The code's description as `descripcion_codigo` gives it.
    virtual QString descripcion(const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo,
                                bool marca) = 0;
};

// The engines of the open company, with the descriptions kept for the run.
class FuenteEmpresa : public FuenteValores {
public:
    std::vector<std::optional<Importe>> totales_documento(qint32 numero, const QString& tipo,
                                                          const QStringList& nombres) override;
    std::vector<std::optional<Importe>> totales_en_libro(qint32 numero, const QString& tipo,
                                                         const QStringList& nombres) override;
    QString importe_trabajo(qint32 numero) override;
    QString campo_calculado(const QString& tabla, const QVariant& clave, const QString& nombre) override;
    QString descripcion(const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo,
                        bool marca) override;

private:
    QHash<QString, QString> descripciones_;
};

enum class ClaseFila { Datos, Guiones, Sumas };

struct FilaListado {
    QStringList celdas;
    ClaseFila clase = ClaseFila::Datos;
    int registro = 0;  // the record the row belongs to (rows of a wrapped memo share it)
};

struct ResultadoListado {
    std::vector<FilaListado> filas;
    std::vector<double> sumas;   // per column
    std::vector<double> anchos;  // per column, in twips
    int listados = 0;
    QString contador;            // "Clientes listados: 2"
};

// The values of one record as the listing reads them: a value by its column (null past the
// last), and where it reads as a text, its UTF-8 as the statement holds it, so that a cell of text
// goes into the grid's row without being made a QString.
class ValoresRegistro {
public:
    virtual ~ValoresRegistro() = default;
    virtual int columnas() const = 0;
    virtual QVariant valor(int columna) const = 0;
    // The value as FilaConsulta::lee_fila reads it, with no QVariant made: Nulo where `formatea`
    // shows nothing, a whole number, a double, a date (its Julian day in `entero`) or a text (its
    // UTF-8, valid while the record is handled); Otro where only `valor` tells.
    virtual FilaConsulta::Clase celda(int columna, qint64& entero, double& doble, const char*& datos,
                                      int& largo) const = 0;
    // Every column as lee_fila read it, `columnas()` of them, where the record comes straight from
    // a statement (what `celda` gives, without a call a cell); nullptr otherwise.
    virtual const FilaConsulta::ValorLeido* leidos() const { return nullptr; }
};

// The width that a text asks of its column: its printed width plus half a centimetre, in twips.
double ancho_columna(const QString& texto, const QFont& fuente);
// The same with the font's metrics already made, for many texts.
double ancho_columna(const QString& texto, const MedidaImpresa& medida);

// The rows of a listing made one record at a time, so that a window can show them as they come
// and keep none of them twice.
class RellenoListado {
public:
    // With `titulos` false no column's title is measured yet: mide_titulo measures them one at a
    // time (a window, those it shows at once), mide_titulos the rest.
    RellenoListado(const DefinicionListado& d, const ConsultaListado& c, FuenteValores& fuente,
                   const QFont& fuente_texto = QFont(), bool titulos = true);
    ~RellenoListado();
    // Column k's title measured into its width, once; returns that width.
    double mide_titulo(int k);
    void mide_titulos();
    // One record, its values in the query's column order. Its rows go to the end of `salida`:
    // none when the fourth row's range or the report's rule leaves it out; a ranking keeps them
    // for `cierra`.
    void agrega(const std::vector<QVariant>& valores, std::vector<FilaListado>& salida);
    // The same with the rows made straight in the grid's form, waiting in `modelo` to be shown
    // (ModeloInforme::espera_utf8).
    void agrega(const ValoresRegistro& valores, informes::ModeloInforme& modelo);
    // The rows kept (rankings, best first), then the dashes and sums rows.
    void cierra(std::vector<FilaListado>& salida);
    // The same in the grid's form, waiting in `modelo`; returns how many of the rows are dashes
    // and sums.
    int cierra(informes::ModeloInforme& modelo);
    const std::vector<double>& anchos() const;
    const std::vector<double>& sumas() const;
    int listados() const;
    QString contador() const;  // "Clientes listados: 2"

private:
    struct Estado;
    struct Salida;
    struct SalidaLista;
    struct SalidaRejilla;
    void agrega_en(const ValoresRegistro& valores, Salida& salida);
    void cierra_en(Salida& salida);
    std::unique_ptr<Estado> e_;
};

// The records of a listing's query read a batch at a time: the first page straight from the
// query, then every row id in the listing's order (one number each), then the records of each
// batch by id. Nothing stays open between two batches, so a window can go back to its event loop
// between them, and the first rows show before the ids of the whole listing are read.
class LecturaListado {
public:
    // Throws ErrorTarnex when the listing has no query.
    LecturaListado(BaseDatos& bd, const ConsultaListado& c);
    // Waits for the ids' read when it runs on its worker (stopping it first).
    ~LecturaListado();
    LecturaListado(const LecturaListado&) = delete;
    LecturaListado& operator=(const LecturaListado&) = delete;
    // Reads the ids on a worker thread, on a connection of its own to the same file, while the
    // first page is read and shown: on a big table that read is a walk of every page of it, far
    // longer than a slice of the interface. Not when the file is inside a transaction of this
    // thread (the worker would not see its changes): the ids are then read in place.
    void claves_en_fondo();
    // While the worker reads the ids and the next `lee` would wait for it (a listing sorted by
    // the table's key goes on after its last record meanwhile).
    bool esperando_claves() const;
    // Known once the ids are read; until then the records read so far.
    long total() const { return claves_ ? static_cast<long>(ids_.size()) : leidos_; }
    bool total_conocido() const { return claves_; }
    long leidos() const { return leidos_; }
    bool fin() const { return claves_ && siguiente_ >= static_cast<long>(ids_.size()); }
    // The next `n` records, each handed to `registro` in order. The first call reads the first
    // page; the next one reads the ids (while their worker reads them, a listing sorted by the
    // table's key reads on after the last record handed), then goes on after the records already handed (a record
    // gone since the ids were read is skipped, one already handed is not handed again). Throws
    // ErrorTarnex when the query cannot run. Whatever `registro` throws goes on to the caller, and
    // that record counts as not handed: the next call starts from it.
    void lee(int n, const std::function<void(const std::vector<QVariant>&)>& registro);
    // The same with each record's values read from the statement as they are asked.
    void lee(int n, const std::function<void(const ValoresRegistro&)>& registro);

private:
    void lee_claves();
    void toma_claves(std::vector<qint64> ids);
    bool sigue_sin_claves() const;
    // The ids' worker has not handed them yet.
    bool claves_en_camino() const;
    void lee_pagina(const QString& sql, const QVariantList& valores, const std::function<void(const ValoresRegistro&)>& registro);

    BaseDatos& bd_;
    struct Fondo;
    std::unique_ptr<Fondo> fondo_;
    QString sql_filas_, sql_claves_, sql_primeras_, sql_tramo_, sql_siguientes_;
    QVariantList valores_;
    std::vector<qint64> ids_;
    std::vector<qint64> primeras_;  // the ids handed before the ids were known, in order
    std::vector<qint64> primeras_ordenadas_;  // the same sorted, where the ids do not start with them
    bool sin_siguientes_ = false;  // the records after the first page reached their end
    std::vector<FilaConsulta::ValorLeido> fila_leida_;  // the columns of the row being handed
    bool claves_ = false;
    bool pagina_ = false;
    long siguiente_ = 0;
    long leidos_ = 0;
};

// Fills the rows from the recordset (positioned anywhere; it is read from its first record).
// Errors of the engines or of the data reach the caller.
ResultadoListado rellena_listado(const DefinicionListado& d, const ConsultaListado& c, Recordset& rs,
                                 FuenteValores& fuente, const QFont& fuente_texto = QFont(),
                                 const std::function<void(int)>& progreso = {});

// The whole run on a company database: the query of `d`, its records read under one shared lock,
// and the rows. `consulta` receives the column plan.
ResultadoListado ejecuta_listado(const DefinicionListado& d, BaseDatos& bd, FuenteValores& fuente,
                                 ConsultaListado& consulta, const QFont& fuente_texto = QFont(),
                                 const std::function<void(int)>& progreso = {});

// The text of a memo split into pieces of at most 50 characters, each ending at its last blank
// when it has one.
QStringList trocea_memo(const QString& texto);

}  // namespace tarnex::listados
