#pragma once

// The current document of a document window: a position on the numbers of a header table, in
// number order. It keeps only the number, so a document saved, deleted or added elsewhere
// meanwhile never leaves it on a stale row, and nothing is reopened after a save.

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace tarnex {

class BaseDatos;

class CursorDocumentos {
public:
    // `tabla` is a header table of the program's own (never a user's text).
    CursorDocumentos() = default;
    // On the company's database (null `otra`), or on another company's file opened read-only.
    CursorDocumentos(QString tabla, std::shared_ptr<BaseDatos> otra = nullptr);

    BaseDatos& bd() const;
    bool en_otra_base() const { return static_cast<bool>(otra_); }
    const QString& tabla() const { return tabla_; }

    bool hay_registros() const;
    std::optional<qint32> actual() const { return actual_; }

    bool primero();
    bool ultimo();
    // Previous / next; at either end it stays on the first / last.
    bool anterior();
    bool siguiente();
    // Goes to that number when it is stored.
    bool busca(qint32 numero);
    // The first number at or after it, else the first.
    bool busca_desde(qint32 numero);
    // Back to a remembered number (nothing when it went).
    void vuelve_a(std::optional<qint32> n) { actual_ = n; }

private:
    std::optional<qint32> valor(const QString& sql, const QVariantList& p = {}) const;

    std::shared_ptr<BaseDatos> otra_;
    QString tabla_;
    std::optional<qint32> actual_;
};

}  // namespace tarnex
