#pragma once

// The company of the documents tests: "01.MDB" made from the program's own template (the base
// tables and the upgrade chain), with the tables and fields the totals and computed fields read
// added where the template does not hold them yet, and euro options: main currency 2, two
// decimals everywhere, rates 21, 10, 4 with surcharges 5,2, 1,4, 0,5.

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

namespace tarnex::pruebas {

class PruebaDocumentos : public PruebaTarnex {
protected:
    void SetUp() override;

    // Another company file from the template (closed afterwards), with the same additions.
    void crea_otra_empresa(const QString& fichero, int codigo, const QString& nombre);

    // Rows of the open company (or of `bd`).
    void fila(const QString& tabla, std::initializer_list<std::pair<QString, QVariant>> valores);
    void fila(BaseDatos& bd, const QString& tabla,
              std::initializer_list<std::pair<QString, QVariant>> valores);
    // A header and its lines: each line (Articulo, Cantidad, Precio, Descuento, IVA, RE, extra).
    struct Linea {
        QString articulo;
        double cantidad = 0, precio = 0, descuento = 0, iva = 0, re = 0;
        QVariantMap extra = {};
    };
    void documento(BaseDatos& bd, const QString& tipo, qint32 numero, const QVariantMap& cabecera,
                   const std::vector<Linea>& lineas);
    void documento(const QString& tipo, qint32 numero, const QVariantMap& cabecera,
                   const std::vector<Linea>& lineas);

    BaseDatos& bd();

    // Where the document service's tests start: 20/03/2026 10:00, user "ana", new receipts
    // "Pendiente" in box 1; and the masters they sell from, in `bd`: article A with 10 in stock,
    // payment terms 2 (cash) and client 7 paying by them.
    void prepara_servicio();
    void maestros_servicio(BaseDatos& bd);
};

// This workstation and a second program on the company: both workstations' day and options
// (PuestoAlbaranes.h), the user "ana" with every right, the service's masters and supplier 7
// paying cash. Here a write waits for the other's commit two minutes, a guard against a hang only.
class PruebaDosPuestos : public PruebaDocumentos {
protected:
    void SetUp() override;
};

}  // namespace tarnex::pruebas
