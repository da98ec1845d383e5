#pragma once

// What the plain logic of every sales kind shares, whatever its window: the header and line tables
// of the kind, reading stored lines, replacing them, moving their stock, the header writer's
// fields (the kind's field table), the work reports marked by a save, the list tab, the next counter and the log line.
// DocumentosVentas (budgets, pro-formas, orders, delivery notes) and FacturasVentas (invoices,
// notes) stand on it.

#include "documents/lineas/FilaMostrada.h"
#include "documents/modelo/Documento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tarnex {

class BaseDatos;
class Recordset;
struct OrigenListaPaginada;

// One line of the grid: the model's line.
using LineaDocVentas = LineaDocumento;

// A stored document: its header row and its lines in `Linea` order.
struct DocVentasLeido {
    QVariantMap cabecera;
    std::vector<LineaDocVentas> lineas;
};
// The rows a stored delivery-note reference line opens out into carry the same mark (its place
// among the stored lines); the save writes the stored line back in their place.
using LineasReferencia = std::map<QString, LineaDocVentas>;


// The document number of the two number fields: the series text then the counter text, as one
// whole number (0 when it is not one).
qint32 numero_documento(const QString& serie, const QString& contador);
// The series ("24") and counter ("00015") texts of a stored number.
QString serie_de(qint32 numero);
QString contador_de(qint32 numero);

// Sets a column the table has; a kind whose table lacks it keeps going.
void fija_si_hay(Recordset& rs, const QString& columna, const QVariant& v);
// A stored line as the grid's typed line.
LineaDocVentas linea_de_registro(Recordset& rs);

class LogicaVentas {
public:
    const QString& tabla_cabecera() const { return tabla_cabecera_; }
    // The kind's singular noun ("Albaran de Venta").
    const QString& singular() const { return singular_; }
    const ClaseDocumento* clase() const { return clase_; }
    bool existe(BaseDatos& bd, qint32 numero) const;
    // Reads a document from `bd` (the company, or another company's file read-only).
    std::optional<DocVentasLeido> lee(BaseDatos& bd, qint32 numero) const;
    // The log line of a save or delete, after it landed.
    void escribe_log(const QString& accion, qint32 numero) const;
    // Next free counter of a series, five digits.
    QString siguiente_contador(qint32 serie) const;
    // The rows of the list tab, read a page at a time: number (seven digits), date, work and
    // client ("7. Name", or the code and the missing marker), address.
    OrigenListaPaginada origen_lista() const;
    // The list tab shows the issued number and the header's own client name (the issued invoices).
    bool lista_emitidas() const;

    // Writes `lineas` into `tabla` with one prepared insert of the columns that table has
    // (line numbers from 1).
    static void inserta_lineas(BaseDatos& bd, const QString& tabla, qint32 numero,
                               const std::vector<LineaDocVentas>& lineas);
    // The columns of `tabla` a line is written in (those of a sales line the table has), and a
    // line's values in that order, as inserta_lineas writes them.
    static QStringList columnas_lineas(BaseDatos& bd, const QString& tabla);
    static QVariantList valores_linea(const QStringList& columnas, qint32 numero, int linea, const LineaDocVentas& l);
    // The same into `v`, its room kept (a document's lines one after another).
    static void valores_linea(QVariantList& v, const QStringList& columnas, qint32 numero, int linea,
                              const LineaDocVentas& l);

    // The work reports a document bills, as its lines name them ("Parte: 31 - ..."), and the mark a
    // report takes while this document bills it.
    std::vector<qint32> partes_guardados(BaseDatos& bd, qint32 numero) const;
    QString marca_parte(qint32 numero) const;
    // Why `d` cannot take its work reports: one another document bills already (a report is
    // billed once); read with the file held for the save.
    std::optional<QString> parte_tomado(BaseDatos& bd, const Documento& d) const;
    // A cancelled document's reports free to be billed again (those its mark still names), and
    // taken again when the cancellation is refused: a report another document took meanwhile
    // stays with it, named one a line.
    void libera_partes(BaseDatos& bd, qint32 numero) const;
    QStringList retoma_partes(BaseDatos& bd, qint32 numero) const;

protected:
    LogicaVentas(QString tabla_cabecera, QString tabla_lineas, QString singular);

    // How opening the header row for a save went. A new number is not checked here: the
    // document service refuses a taken one before any writer runs.
    enum class Apertura { Abierta, NoEncontrada };
    // Which fields of the kind's table a header write sets: every one, or those every sales kind
    // shares (a bulk run's and a template's header: no rectifying marks, no destination), with or
    // without the advances.
    enum class CamposEscritos { Todos, Comunes, ComunesConEntregas };
    // The header row of `d.numero`: a new one added (number and the company's currency set), or
    // the stored one put in edit. Then the fields of the kind's table (those `escritos` names), the
    // commission base, the author and the carriage kind are written; the caller adds its own
    // columns and updates.
    Apertura abre_cabecera(BaseDatos& bd, const Documento& d, bool nuevo, std::unique_ptr<Recordset>& rs,
                           CamposEscritos escritos = CamposEscritos::Todos) const;
    // A new header row of `d.numero` with what abre_cabecera and `propias` (set after it) write,
    // in one prepared insert of the columns the table has, with no recordset.
    void inserta_cabecera(BaseDatos& bd, const Documento& d, CamposEscritos escritos,
                          const std::vector<std::pair<QString, QVariant>>& propias) const;
    // The columns and values inserta_cabecera writes.
    void valores_cabecera(BaseDatos& bd, const Documento& d, CamposEscritos escritos,
                          const std::vector<std::pair<QString, QVariant>>& propias, QStringList& columnas,
                          QVariantList& valores) const;
    std::vector<LineaDocVentas> lineas_guardadas(BaseDatos& bd, qint32 numero) const;
    // The stored lines replaced by the screen's.
    void reemplaza_lineas(BaseDatos& bd, qint32 numero, const std::vector<LineaDocVentas>& l) const;
    // Stock of article lines (a delivery note's reference lines move nothing here).
    static void mueve_stock(BaseDatos& bd, const std::vector<LineaDocVentas>& lineas, const QString& sentido);
    // The work reports included, marked as taken by this document.
    void marca_partes(BaseDatos& bd, const Documento& d) const;
    // Lines then header of `numero`.
    void borra(BaseDatos& bd, qint32 numero) const;

    QString tabla_cabecera_, tabla_lineas_, singular_;
    // The kind of the catalogue the tables belong to.
    const ClaseDocumento* clase_ = nullptr;
};

}  // namespace tarnex
