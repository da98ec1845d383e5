/*
 * Gives the line report tests a company whose parties, works and article are already stored, with
 * short helpers that insert document headers and lines by SQL. A header and its lines go to
 * "Cabecera" and "Lineas" tables of the same document kind and are tied by the number passed to
 * both. The two ready-made sets are built from those helpers and share the numbers 2400010 and
 * 2400020, so calling both would insert the same headers twice.
 */
#pragma once

// Documents of the line reports' tests: client 1, supplier 7, work 10 (and an empty 11), article
// "A1" "Tornillo" with a litres text of "1,5".

#include "PruebaListados.h"
#include "core/base/EstadoPrograma.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tarnex::pruebas {

class PruebaLineas : public PruebaListados {
protected:
    void SetUp() override {
        // The base set-up goes first because it opens the company that the inserts below need.
        PruebaListados::SetUp();
        estado().DecDescuento = 2;
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (1,'Cliente Uno')");
        bd->Execute("INSERT INTO [Proveedores] ([Codigo],[Razon Social]) VALUES (7,'Suministros Norte SL')");
        bd->Execute("INSERT INTO [Obras] ([Codigo],[Nombre]) VALUES (10,'Reforma cocina')");
        bd->Execute("INSERT INTO [Obras] ([Codigo],[Nombre]) VALUES (11,'Vacia')");
        bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Talla]) VALUES ('A1','Tornillo','1,5')");
    }
    // A header of that kind ("Albaranes de Compra") with its party.
    void cabecera(const QString& clase, int numero, const QDate& fecha, int tercero, const QString& extra = {},
                  const QVariant& valor_extra = {}) {
        // The ending of the kind chooses the party's column: "Albaranes de Compra" gives
        // [Proveedor], "Albaranes de Venta" falls through to [Cliente].
        const QString campo = clase.endsWith(QLatin1String("Compra")) || clase.endsWith(QLatin1String("Proveedores"))
                                  ? QStringLiteral("Proveedor")
                                  : QStringLiteral("Cliente");
        // Table and column names cannot be bound as parameters, so they are spliced into the text
        // while the values are bound. `extra` comes without brackets, unlike the extras of linea.
        QString sql = QStringLiteral("INSERT INTO [Cabecera %1] ([Numero],[Fecha],[%2],[Moneda]%3) VALUES (?,?,?,2%4)")
                          .arg(clase, campo, extra.isEmpty() ? QString() : QStringLiteral(",[%1]").arg(extra),
                               extra.isEmpty() ? QString() : QStringLiteral(",?"));
        QVariantList ps{numero, fecha, tercero};
        if (!extra.isEmpty()) ps << valor_extra;
        bd->Execute(sql, ps);
    }
    // A delivery note and an invoice of supplier 7 charged to work 10, the invoice without article.
    void obras() {
        cabecera("Albaranes de Compra", 2400010, QDate(2024, 4, 2), 7);
        linea("Albaranes de Compra", 2400010, 1, "A1", "Tornillo", 100, 1.2, 0, "[Obra]", {10});
        cabecera("Facturas de Compra", 2400020, QDate(2024, 4, 15), 7);
        linea("Facturas de Compra", 2400020, 1, "", "Portes", 1, 30, 0, "[Obra]", {10});
    }
    // Article A1 bought in lot "L-24" (delivery note) and "L-25" (invoice, discount 4).
    void lotes() {
        cabecera("Albaranes de Compra", 2400010, QDate(2024, 4, 2), 7);
        linea("Albaranes de Compra", 2400010, 1, "A1", "Tornillo", 100, 1.2, 0, "[Lote],[Caducidad]",
              {"L-24", QDate(2025, 12, 31)});
        cabecera("Facturas de Compra", 2400020, QDate(2024, 4, 15), 7);
        // 50 at 1.25 is 62.50, and the 4 % discount leaves 60.
        linea("Facturas de Compra", 2400020, 1, "A1", "Tornillo", 50, 1.25, 4, "[Lote],[Caducidad]",
              {"L-25", QDate(2026, 6, 30)});
    }
    // `extras` is a bracketed column list such as "[Lote],[Caducidad]", and `valores` must bring
    // one value for each column in the same order. The placeholders are counted from `valores`:
    // two values add ",?,?" after the seven fixed ones.
    void linea(const QString& clase, int numero, int linea, const QString& articulo, const QString& descripcion,
               double cantidad, double precio, double descuento = 0, const QString& extras = {},
               const QVariantList& valores = {}) {
        QString sql = QStringLiteral("INSERT INTO [Lineas %1] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],"
                                     "[Precio],[Descuento]%2) VALUES (?,?,?,?,?,?,?%3)")
                          .arg(clase, extras.isEmpty() ? QString() : QStringLiteral(",") + extras,
                               QString(",?").repeated(valores.size()));
        QVariantList ps{numero, linea, articulo, descripcion, cantidad, precio, descuento};
        ps << valores;
        bd->Execute(sql, ps);
    }
};

}  // namespace tarnex::pruebas
