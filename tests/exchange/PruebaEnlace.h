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
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tarnex::pruebas {

// A dBASE table as dbfread reads it.
struct TablaLeida {
    QString codificacion;
    QString fecha;   // the header's "last update", ISO
    QJsonArray filas;
    QJsonObject fila(int i) const { return filas.at(i).toObject(); }
};

// The four kinds of document of the links.
inline const QString Ventas = QStringLiteral("Facturas de Venta");
inline const QString Compras = QStringLiteral("Facturas de Compra");
inline const QString Recibos = QStringLiteral("Recibos de Clientes");
inline const QString Pagos = QStringLiteral("Pagos a Proveedores");

// A column of a row read back.
inline double num(const QJsonObject& f, const char* c) {
    return f.value(QLatin1String(c)).toDouble();
}
inline QString txt(const QJsonObject& f, const char* c) {
    return f.value(QLatin1String(c)).toString();
}
// The MD5 of a file's bytes (empty when it cannot be read).
QByteArray huella(const QString& fichero);

// A run that must fail: what prepares it, the error number it gives (-1: any) and a text its
// description holds.
struct CasoFallo {
    const char* nombre;
    std::function<PeticionEnlace()> prepara;
    long numero;
    const char* en_descripcion;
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
    // Runs each case: it fails as said, the link folder keeps its two files as they were and
    // `sin_marcas` finds nothing marked. A read-only folder is passed over for a user who writes
    // into any folder.
    void comprueba_fallos(const std::vector<CasoFallo>& casos, const VarianteEnlace& v,
                          const std::function<void()>& sin_marcas);

    int pitidos = 0;
};

}  // namespace tarnex::pruebas
