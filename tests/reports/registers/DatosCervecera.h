#pragma once

// The brewer's report's company: article "CE" of supplier 5 with the brewer's code "MH-0101",
// article "OT" of supplier 9 without one, client 42 "Bar; Pepe", and delivery note 2400012 of
// 05-03-2024 with 24 "CE" at 1,50 less 10 % and 1 "OT".

#include "../DatosLineas.h"

#include <QFile>

namespace tarnex::pruebas {

class PruebaCervecera : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Proveedor 1],[Referencia Proveedor 1]) "
                    "VALUES ('CE','Cerveza',5,'MH-0101'),('OT','Otra',9,'')");
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[Domicilio],[Poblacion],[Codigo Postal],[NIF]) "
                    "VALUES (42,'Bar; Pepe','C/ Mayor 1','Bilbao','48001','B95000000')");
        cabecera("Albaranes de Venta", 2400012, QDate(2024, 3, 5), 42);
        linea("Albaranes de Venta", 2400012, 1, "CE", "Cerveza", 24, 1.5, 10);
        linea("Albaranes de Venta", 2400012, 2, "OT", "Otra", 1, 1, 0);
    }
    static QByteArray lee(const QString& r) {
        QFile f(r);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace tarnex::pruebas
