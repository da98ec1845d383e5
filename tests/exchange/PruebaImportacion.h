#pragma once

// Two companies from the program's own template: "01.MDB" open (the target) and "02.MDB" (the
// source), rows added by each test.

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

namespace tarnex::pruebas {

class PruebaImportacion : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    using Valores = std::initializer_list<std::pair<QString, QVariant>>;
    void en_origen(const QString& tabla, Valores v) { inserta_en(*origen, tabla, v); }
    void en_destino(const QString& tabla, Valores v) { inserta_en(*destino, tabla, v); }
    static void inserta_en(BaseDatos& bd, const QString& tabla, Valores v);
    // A value of the target.
    QVariant valor(const QString& sql, const QVariantList& p = {}) const {
        return destino->valor_consulta(sql, p);
    }
    qlonglong cuenta(const QString& tabla) const;
    QString ruta_origen() const { return ruta(QStringLiteral("02.MDB")); }

    std::shared_ptr<BaseDatos> destino;
    std::shared_ptr<BaseDatos> origen;
};

}  // namespace tarnex::pruebas
