#pragma once

// The field values that the header band of a document and the record cards share: the company,
// the records that the printed record refers to by a code (client and its bank account, supplier,
// staff, cash box, payment method), carriage, postal code, page, amounts in figures, in words and
// in the other currency, a work report's amount, pictures and the record's own columns. One code
// for every engine; what differs between them is a row of the profile table.

#include "printing/valores/ContextoImpresion.h"
#include "printing/valores/PerfilCampos.h"

#include <optional>

namespace tarnex::impresion {

// What the fields read of the record being printed: a document's header or a card's record.
struct OrigenCampos {
    CacheImpresion& cache;
    bool prueba = false;
    QString fichero;                        // the document kind, or the card's table
    const Fila* registro = nullptr;         // nullptr when it was not found
    const DefTabla* definicion = nullptr;   // of the record's table, nullptr when there is none
    QVariant clave;                         // the record's key: a number, or a text reference
    qint16 pagina = 0;                      // the page number that "Numero Pagina" shows

    bool encontrado() const { return registro != nullptr; }
    QVariant valor(const QString& columna) const {
        return registro ? registro->valor(columna) : QVariant();
    }
};

// What a field gives: its text, whether it is a memo that the engine wraps itself, and for a
// picture field the stored name of the picture to draw at the item (empty: nothing to draw),
// with no text.
struct ValorCampo {
    ValorCampo() = default;
    ValorCampo(QString t, bool l = false) : texto(std::move(t)), largo(l) {}

    QString texto;
    bool largo = false;
    std::optional<QString> imagen;
};

// A named field of the shared catalogue as the profile has it, or nothing for a name that is
// none of them. In a test print each gives its placeholder; company fields and pictures give the
// real data.
std::optional<ValorCampo> valor_campo_nombrado(const OrigenCampos& o, const QString& campo,
                                               const ReglasPerfil& r);
// The record's own column of that name as display text (a memo marked long), empty for a record
// not found or a name the table lacks; in a test print its placeholder.
ValorCampo valor_columna(const OrigenCampos& o, const QString& campo, const ReglasPerfil& r);
// The named field, else the column.
ValorCampo valor_campo(const OrigenCampos& o, const QString& campo, const ReglasPerfil& r);

// The client's account as printed: IBAN prefix, bank, branch, check digits and account in
// groups of four.
QString cuenta_para_imprimir(CacheImpresion& cache, const QVariant& cliente);

// The six picture fields ("Imagen Articulo", "Imagen Cliente"...).
bool es_campo_imagen(const QString& campo);

}  // namespace tarnex::impresion
