/*
 * Keeps keyed items in a vector, in order of arrival, beside a hash that leads from a normalised
 * text of the key to its place in the vector. Lookups go through clave_interna and posicion, while
 * the listings read the vector alone. Each change must leave both in step: the hash holds one
 * entry per item, and its value is that item's current position.
 */
#include "core/codec/Dictionary.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/TiposValor.h"

namespace tarnex {

namespace {

[[noreturn]] void clave_ausente() {
    throw ErrorTarnex(Dictionary::ErrorArgumento,
                      QStringLiteral("La clave no existe en la colección"));
}

}  // namespace

void Dictionary::CompareMode(qint32 modo) {
    // The hash holds keys already normalised under the current mode, so a change with items
    // present would leave them unreachable or in conflict.
    if (!entradas_.empty()) {
        throw ErrorTarnex(
            ErrorArgumento,
            QStringLiteral("No se puede cambiar la comparación de una colección con elementos"));
    }
    modo_ = modo;
}

// The prefix keeps kinds apart: the number 1 gives "n:1" and the text "1" gives "s:1", two
// different keys. In text mode "Total" and "TOTAL" both give "s:total".
QString Dictionary::clave_interna(const QVariant& clave) const {
    // Numbers of any width are one key (1 and 1.0 alike); texts compare by the mode.
    if (es_tipo_numerico(clave.typeId()))
        return QStringLiteral("n:") + QString::number(clave.toDouble(), 'g', 17);
    if (clave.typeId() == QMetaType::QString || clave.typeId() == QMetaType::QChar) {
        const QString t = clave.toString();
        return QStringLiteral("s:") + (modo_ == 0 ? t : t.toCaseFolded());
    }
    return QString::number(clave.typeId()) + QLatin1Char(':') + clave.toString();
}

qsizetype Dictionary::posicion(const QVariant& clave) const {
    return indice_.value(clave_interna(clave), -1);
}

void Dictionary::reindexa() {
    indice_.clear();
    for (qsizetype i = 0; i < static_cast<qsizetype>(entradas_.size()); ++i)
        indice_.insert(clave_interna(entradas_[i].first), i);
}

QVariant Dictionary::Item(const QVariant& clave) const {
    const qsizetype i = posicion(clave);
    return i < 0 ? QVariant() : entradas_[i].second;
}

// Replacing keeps the key as first written: in text mode, setting "TOTAL" over "Total" changes the
// item and Keys still lists "Total".
void Dictionary::Item(const QVariant& clave, const QVariant& valor) {
    const qsizetype i = posicion(clave);
    if (i < 0)
        Add(clave, valor);
    else
        entradas_[i].second = valor;
}

void Dictionary::Item(const QVariant& clave, const DictionaryRef& d) {
    Item(clave, objeto(d));
}

void Dictionary::Key(const QVariant& anterior, const QVariant& nueva) {
    const qsizetype i = posicion(anterior);
    if (i < 0) clave_ausente();
    const qsizetype j = posicion(nueva);
    // Finding the new key at the same place is allowed: it is the same key in another form, such
    // as another letter case in text mode.
    if (j >= 0 && j != i) {
        throw ErrorTarnex(
            ErrorClaveRepetida,
            QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
    }
    // The removal must come before the insertion: when both keys normalise to the same text, the
    // reverse order would delete the entry just written.
    indice_.remove(clave_interna(anterior));
    entradas_[i].first = nueva;
    indice_.insert(clave_interna(nueva), i);
}

void Dictionary::Add(const QVariant& clave, const QVariant& valor) {
    const QString interna = clave_interna(clave);
    if (indice_.contains(interna)) {
        throw ErrorTarnex(
            ErrorClaveRepetida,
            QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
    }
    // The size before the append is the position the new entry is about to take.
    indice_.insert(interna, static_cast<qsizetype>(entradas_.size()));
    entradas_.emplace_back(clave, valor);
}

void Dictionary::Add(const QVariant& clave, const DictionaryRef& d) {
    Add(clave, objeto(d));
}

bool Dictionary::Exists(const QVariant& clave) const {
    return posicion(clave) >= 0;
}

QVariantList Dictionary::items() const {
    QVariantList lista;
    lista.reserve(Count());
    for (const auto& e : entradas_) lista.append(e.second);
    return lista;
}

QVariantList Dictionary::Keys() const {
    QVariantList lista;
    lista.reserve(Count());
    for (const auto& e : entradas_) lista.append(e.first);
    return lista;
}

void Dictionary::Remove(const QVariant& clave) {
    const qsizetype i = posicion(clave);
    if (i < 0) clave_ausente();
    entradas_.erase(entradas_.begin() + i);
    // Entries after the removed one move down a place: with a, b, c at 0, 1, 2, removing a leaves
    // b at 0 and c at 1, so the positions are rebuilt.
    reindexa();
}

void Dictionary::RemoveAll() {
    entradas_.clear();
    indice_.clear();
}

DictionaryRef como_dictionary(const QVariant& v) {
    if (!es_referencia_dictionary(v)) return nullptr;
    return v.value<DictionaryRef>();
}

bool es_referencia_dictionary(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<DictionaryRef>();
}

}  // namespace tarnex
