#pragma once

#include "core/base/ErrorTarnex.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <utility>
#include <vector>

namespace tarnex {

// A collection of items reached by key, kept in the order the keys were added. The JSON converter
// writes it as an object whose members follow `Keys`. An item may be a plain value or a reference
// to another Dictionary (nesting); references are shared, never copied.
class Dictionary {
public:
    // Errors of the key store.
    static constexpr long ErrorClaveRepetida = 457;
    static constexpr long ErrorArgumento = errores::ArgumentoNoValido;

    // Comparison of text keys: 0 binary (letter case counts), 1 or more as text (it does not).
    qint32 CompareMode() const { return modo_; }
    // Only while the collection is empty.
    void CompareMode(qint32 modo);

    // Get the number of items in the dictionary.
    qint32 Count() const { return static_cast<qint32>(entradas_.size()); }

    // Set or get the item for a given key. Reading an absent key gives the empty value and adds
    // nothing; setting an absent key adds it at the end.
    QVariant Item(const QVariant& clave) const;
    void Item(const QVariant& clave, const QVariant& valor);
    void Item(const QVariant& clave, const std::shared_ptr<Dictionary>& objeto);
    QVariant operator[](const QVariant& clave) const { return Item(clave); }

    // Change a key to a different key, keeping its item and its place.
    void Key(const QVariant& anterior, const QVariant& nueva);

    // Add a new key and item to the dictionary. A key already present is refused.
    void Add(const QVariant& clave, const QVariant& valor);
    void Add(const QVariant& clave, const std::shared_ptr<Dictionary>& objeto);

    // Determine if a given key is in the dictionary.
    bool Exists(const QVariant& clave) const;

    // Get an array containing all items in the dictionary, in key order.
    QVariantList items() const;
    // Get an array containing all keys in the dictionary, in the order they were added.
    QVariantList Keys() const;

    // Remove a given key from the dictionary. An absent key is refused.
    void Remove(const QVariant& clave);
    // Remove all information from the dictionary.
    void RemoveAll();

private:
    QString clave_interna(const QVariant& clave) const;
    qsizetype posicion(const QVariant& clave) const;  // -1 when absent
    void reindexa();

    std::vector<std::pair<QVariant, QVariant>> entradas_;
    QHash<QString, qsizetype> indice_;
    qint32 modo_ = 0;
};

using DictionaryRef = std::shared_ptr<Dictionary>;

// Variant helpers for the values that go into a Dictionary or the JSON converter.
inline QVariant objeto(const DictionaryRef& d) {
    return QVariant::fromValue(d);
}
inline QVariant valor_nulo() {
    return QVariant::fromValue(nullptr);
}
// The Dictionary a variant refers to; null when it holds none (or a null reference).
DictionaryRef como_dictionary(const QVariant& v);
// Whether the variant holds a Dictionary reference, null or not.
bool es_referencia_dictionary(const QVariant& v);

}  // namespace tarnex
