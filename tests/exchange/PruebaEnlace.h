#pragma once

// The accounting links on a company made from the program's own template ("01.MDB", euros, rate
// 166,386, no peseta decimals), the program's windows registered, and the link's dBASE templates
// written with shapelib in the program folder. Results are read back with python3-dbfread.

#include "PruebaTarnex.h"
#include "exchange/dbase_link/ProcesoEnlace.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tarnex::pruebas {

// A dBASE table as dbfread reads it.
struct TablaLeida {
    QString codificacion;
    QJsonArray filas;
    QJsonObject fila(int i) const { return filas.at(i).toObject(); }
};

class PruebaEnlace : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    void fila(const QString& tabla, std::initializer_list<std::pair<QString, QVariant>> valores);
    struct Linea {
        double cantidad = 0, precio = 0, descuento = 0, iva = 0, re = 0;
    };
    // A sales or purchase invoice of 15-03-2024 (its seal written for sales invoices).
    void factura(const QString& tipo, qint32 numero, const QVariantMap& cabecera, const std::vector<Linea>& lineas);
    // The tax types replaced by these (Codigo, IVA, Recargo).
    void tipos_impuestos(const std::vector<std::tuple<int, double, double>>& tipos);
    // The two templates of a link ("CONTAPLUS" or "CONTABILIDAD"), with that language driver.
    void plantillas(const QString& enlace = QStringLiteral("CONTAPLUS"), int controlador = 0x57);
    static TablaLeida lee_dbf(const QString& fichero);
    TablaLeida diario() const { return lee_dbf(carpeta_enlace() + QStringLiteral("/XDIARIO.DBF")); }
    TablaLeida subcuentas() const { return lee_dbf(carpeta_enlace() + QStringLiteral("/XSUBCTA.DBF")); }
    QString carpeta_enlace() const { return ruta(QStringLiteral("Enlace")); }

    // A request with the default accounts into the link folder.
    PeticionEnlace peticion(const QString& tipo, qint32 desde, qint32 hasta) const;
    int exporta(const PeticionEnlace& p, const VarianteEnlace& v = variante_contaplus());
    QVariantMap registro(const QString& tabla, qint32 numero) const;

    int pitidos = 0;
};

}  // namespace tarnex::pruebas
