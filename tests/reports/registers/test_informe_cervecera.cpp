#include "../DatosLineas.h"
#include "core/text/Formato.h"
#include "reports/registers/InformeCervecera.h"

#include <QFile>

namespace tarnex::pruebas {
namespace {

class Cervecera : public PruebaLineas {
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
    QByteArray lee(const QString& r) {
        QFile f(r);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Cervecera, BothFilesOfTheExample) {
    QStringList lineas{"antes"};
    const auto r = informes::genera_ficheros_cervecera(
        *bd, {QDate(2024, 3, 1), QDate(2024, 3, 31), "5, 9, x", "24", "1234567"}, lineas);
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(r.ruta_ventas.endsWith("/uve/0334567A.CSV"));
    EXPECT_EQ(lee(r.ruta_ventas), "202403;20240305;2400012;1234567;42;MH-0101; 24 ; 0 ; 0 ; 3,6 ; 3,6 \r\n");
    EXPECT_EQ(lee(r.ruta_puntos),
              "1234567; 42 ;Bar, Pepe;C/ Mayor 1;Bilbao;48001;Bar, Pepe;B95000000;C/ Mayor 1;48001;\r\n");
    EXPECT_EQ(lineas.first(), "Creando Informes.");
    EXPECT_EQ(informes::numero_cervecera(redondeo_par(2.5)), " 2 ");
    EXPECT_EQ(informes::numero_cervecera(redondeo_par(3.5)), " 4 ");
    EXPECT_EQ(informes::numero_cervecera(-2), "-2 ");
}

TEST_F(Cervecera, NothingMatchingWritesNothing) {
    QStringList lineas{"antes"};
    const auto r = informes::genera_ficheros_cervecera(*bd, {QDate(2024, 3, 1), QDate(2024, 3, 31), "", "", "123"}, lineas);
    EXPECT_TRUE(r.ruta_ventas.isEmpty());
    EXPECT_EQ(lineas, QStringList({"antes"}));
}

}  // namespace
}  // namespace tarnex::pruebas
