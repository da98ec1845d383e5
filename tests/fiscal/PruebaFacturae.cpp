/*
 * Adds to the TicketBAI test company what a Facturae invoice needs, and reads values back out of
 * the XML file made for it. SetUp supplies client 12, whom factura_publica then names in the
 * header. The reading helpers only build a path under Face and pass it to xpath, so a test must
 * have had the file written before it calls them.
 */
#include "PruebaFacturae.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/FormatoDecimal.h"
#include "schema/ConfiguracionEmpresa.h"

namespace tarnex::pruebas {

void PruebaFacturae::SetUp() {
    PruebaEmpresaTbai::SetUp();
    bd->Execute("UPDATE [Datos Empresa] SET [Codigo Postal] = 8001, Domicilio = 'Calle Mayor 1', "
                "Poblacion = 'Barcelona', Provincia = 'Barcelona'");
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF) VALUES (12, 'AYUNTAMIENTO DE PRUEBA', 'P0800000B')");
    // Replaces the certificate settings that the base SetUp wrote, so it has to come after it.
    // con_certificado writes the same two keys for a test that signs.
    GuardarConfiguracion("firma", "FicheroFirma", "");
    GuardarConfiguracion("firma", "FicheroPass", "");
}

void PruebaFacturae::factura_publica(qint32 numero) {
    // NumeroE keeps the last five digits of numero: 2400015 % 100000 gives 15.
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                "[Codigo Postal], Poblacion, Provincia, SerieE, NumeroE, Emitida, Moneda, EntidadPublica, "
                "OficinaContable, OrganoGestor, UnidadTramitadora) VALUES (?, ?, 12, 'AYUNTAMIENTO DE PRUEBA', "
                "'Plaza 1', 28001, 'Madrid', 'Madrid', 'F24', ?, 1, 2, '1', 'L01', 'L02', 'L03')",
                {numero, QDate(2024, 3, 15), numero % 100000});
    // The line comes to 3 x 10 = 30, less 10 % = 27, plus 21 % VAT of 5.67 = 32.67.
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                "Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo de acero', 3, 10, 10, 21, 0)",
                {numero});
    // The centres do not depend on the invoice, so a second call with another number must not
    // insert them again.
    if (valor("SELECT count(*) FROM ORGANISMOS").toInt() == 0)
        for (const char* c : {"L01", "L02", "L03"})
            bd->Execute("INSERT INTO ORGANISMOS (CentreCode, Name, Address, PostCode, Town, Province, CountryCode) "
                        "VALUES (?, 'Ayuntamiento de Ejemplo', 'Plaza Mayor 1', '28001', 'Madrid', 'Madrid', 'ESP')",
                        {QString::fromLatin1(c)});
}

QString PruebaFacturae::fichero(qint32 numero) const {
    return ruta("Face/" + QString::number(numero) + ".xml");
}

QString PruebaFacturae::x(const QString& ruta, qint32 numero) const {
    return xpath(fichero(numero), "string(" + ruta + ")");
}

QString PruebaFacturae::todos(const QString& ruta, qint32 numero) const {
    return xpath(fichero(numero), ruta);
}

void PruebaFacturae::con_certificado(const QString& p12, const QString& clave) {
    GuardarConfiguracion("firma", "FicheroFirma", p12);
    GuardarConfiguracion("firma", "FicheroPass", clave);
}

}  // namespace tarnex::pruebas
