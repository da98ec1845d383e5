#pragma once

// What the purchase invoice window decides, without widgets, for its two kinds (purchase invoices
// and purchase notes): the words of each purchase kind from the catalogue, reading a stored
// document (delivery notes opened out), saving it (header, stock and prices of the stored lines
// taken back, lines replaced, stock in and prices, the payments of a new document) and deleting
// it, for the purchase writer of the document service (copies and rectifying copies are the
// service's conversions). Each command is one transaction and writes its log line only after it
// landed. The other purchase windows take the kind words and
// reading from here and build their writers from LineasCompras, PreciosCompra and PagosCompras.

#include "core/base/CatalogoDocumentos.h"
#include "documents/compras/LineasCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;

// One purchase kind as its window uses it: the catalogue row and the words of its word table.
struct TipoCompras {
    explicit TipoCompras(QString nombre);

    QString nombre;                         // "Facturas de Compra"
    const ClaseDocumento* clase = nullptr;  // never null: other names are refused
    PalabrasDocumento palabras;             // noun, "del ", "un ", "el ", ... "Numero"

    const QString& singular() const { return palabras.singular; }
    QString tabla_cabecera() const { return QStringLiteral("Cabecera ") + nombre; }
    QString tabla_lineas() const { return QStringLiteral("Lineas ") + nombre; }
    // The payments table and its key column (entries 10 and 11); empty for kinds without them.
    QString tabla_pagos() const { return clase->tabla_vencimientos; }
    QString clave_pagos() const { return clase->clave_vencimientos; }
    bool es_factura() const { return nombre == documentos::FacturasCompra; }
    bool es_rectificativa() const { return clase->rectificativa; }
    // The supplier's own number: the column (entry 14, "Su Factura" / "Su Nota" / "Su Pedido" /
    // "Su Albaran"), its caption (entry 13, "Su Nº Factura:" / "Su Nº Nota:" / "Su Nº Pedido:" /
    // "Su Nº Albarán:"), the number caption (entry 12) and the word of the payment text
    // ("Factura" / "Nota"; a rectifying invoice names its kind).
    QString columna_su_numero() const;
    QString rotulo_su_numero() const;
    QString rotulo_numero() const;
    QString palabra_pago() const;
    // "La Factura de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?"
    QString mensaje_modificado() const;
    // "¿Guardar los datos del Factura de Compra actual?"
    QString mensaje_guardar() const;
    // "Ya existe un Factura de Compra con ese código."
    QString mensaje_existe() const;
    // "No existe ninguna Factura de Compra activa." LF "Debe de guardar la Factura de Compra que
    // se está creando."
    QString mensaje_no_activa() const;
};

// The log line of a purchase command ("N. " + the seven digits), written once it landed; a log
// that cannot be written does not undo the command.
void anota_compras(const QString& accion, const QString& singular, qint32 numero);

// The purchase kinds of the catalogue, in its order.
QStringList tipos_compras();

// A row of a shown document: its own line, or a delivery note opened out (its title row, its
// lines, its prompt-payment discount row).
struct FilaCompraMostrada {
    enum class Clase {
        Linea,            // `linea` (a note's line too: `albaran` says which note)
        TituloAlbaran,    // "Albarán nº 13/00045 del 03-02-2013" in `texto`
        DescuentoPP,      // "Dto. PP: 5,00% s/ " + the note's gross in `texto`, `precio`, quantity -1
        AlbaranVacio,     // a reference to a note that is gone or has no lines: an empty row
    };
    // A note's title and empty rows carry its stored reference line in `linea`.
    Clase clase = Clase::Linea;
    LineaCompra linea;
    QString texto;
    QString precio;
    qint32 albaran = 0;   // the note this row comes from (0: the document's own line)
    qint16 moneda = 2;    // the currency of the row's document (1 pesetas, 2 euros)
    double descuento_pp = 0;  // a discount row: the note's own percentage
};

// The lines a shown document stores: its own lines, and for each delivery note opened out its one
// reference line where its title row stands; the note's own rows are never stored.
std::vector<LineaCompra> lineas_a_guardar(const std::vector<FilaCompraMostrada>& filas);

struct DocCompraLeido {
    Documento documento;                      // as stored, reference lines included
    std::vector<FilaCompraMostrada> filas;    // as shown, notes opened out
};

// Writes the header row of `d` into its kind's header table: a new row (number, its currency or
// the main one) or the stored one updated (it keeps its `Moneda`), with the columns of the kind's
// field table, the carriage, the order it was received from and the kind's own `propios`; columns
// the table lacks are left out.
void escribe_cabecera_compras(BaseDatos& bd, const Documento& d, bool nuevo,
                              std::span<const std::pair<QString, QVariant>> propios);

class DocumentosCompras {
public:
    // Any purchase kind of the catalogue; another name throws.
    explicit DocumentosCompras(const QString& tipo);

    const TipoCompras& tipo() const { return tipo_; }

    // From `bd`: the company, or another company's file `fichero_otra` opened read-only (its
    // notes are not opened out then).
    std::optional<DocCompraLeido> lee(BaseDatos& bd, qint32 numero,
                                      const QString& fichero_otra = {}) const;
    bool existe(BaseDatos& bd, qint32 numero) const;
    // The stored document holds delivery-note reference lines.
    bool con_albaranes(qint32 numero) const;
    // Next free counter of a series, five digits.
    QString siguiente_contador(const QString& serie) const;

    enum class Resultado {
        Hecho,
        NoEncontrado,    // the stored document went meanwhile
        SextoTipoIva,    // the lines hold more than five tax rates; nothing written
        SinDerecho,      // the user lacks the command's right; nothing written
        SinOrigen,       // a copy's source is missing or has no lines
    };

    // Invoices and notes, one transaction: the header (a stored one keeps its `Moneda`); unless
    // `solo_cabecera`, the stored lines' stock given back and their average taken back, the lines
    // replaced, each line's stock in and prices, the last purchase prices of the articles that
    // left, and for a new document its payments: the plan it brings, or, when it brings none and
    // asks for one, the plan of its payment method on the total just written. Then, when the save
    // is a transaction of its own, the log line ("CREACION" or "MODIFICACION"); inside a caller's
    // (the document service, a run) the caller logs what landed. Errors throw with nothing written.
    Resultado guarda(const Documento& d, bool nuevo, bool solo_cabecera) const;

    // "Confirma la eliminación  del Factura de Compra" LF " nº 24/00012 de fecha 03-02-2024"
    QString pregunta_eliminar(const QString& serie, const QString& contador,
                              const QString& fecha) const;
    // "¿Desea eliminar también los pagos de la factura?" (or "... de la nota?")
    QString pregunta_pagos() const;
    // One transaction: the delivery notes taken in released, the lines' stock given back, the
    // payments of this kind deleted or kept without their document, lines and header deleted,
    // the last and average purchase prices taken back. Then the log line ("ELIMINACION"), as a
    // save logs it.
    Resultado elimina(qint32 numero, bool borrar_pagos) const;

    // The series proposed for rectifying invoices: "SerieRectificativa", "13" when empty.
    static QString serie_rectificativa();
    // What the next saves write beside the document's rows: the stock and prices of the lines,
    // the plan brought to the written total, the payments' text (the document service's options).
    void fija_opciones(const OpcionesGuardado& o) {
        opciones_ = o;
        fallo_prueba_ = o.fallo_prueba;
    }
    // Runs inside each transaction after the lines (tests force a failure there).
    void fija_fallo_prueba(std::function<void()> f) { fallo_prueba_ = std::move(f); }
    const std::function<void()>& fallo_prueba() const { return fallo_prueba_; }

private:
    TipoCompras tipo_;
    OpcionesGuardado opciones_;
    std::function<void()> fallo_prueba_;
};

}  // namespace tarnex
