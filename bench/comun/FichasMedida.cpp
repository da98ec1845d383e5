/*
 * Fills the benchmark company with what the card and receipt engines print: one company row, the
 * clients, one receipt, a card format and a receipt format. It runs once per process and builds on
 * the company that prepara_factura_larga sets up, so that call comes first. One loop feeds both
 * formats, inserting each item as a card row and adding the same item to the receipt's header in
 * memory. The rows are committed together and the receipt format is written afterwards.
 */
#include "FichasMedida.h"

#include "FacturaLarga.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "printing/formatos/FormatosDocumentos.h"

#include <iterator>

namespace tarnex::medida {

namespace {

// The 30 items: texts, company fields, the record's own columns, lines and boxes.
const char* const NombresItems[] = {"Texto Fijo",    "Nombre Empresa", "Domicilio Empresa",
                                    "Codigo Postal Empresa", "Línea", "Cuadro",
                                    "Codigo Postal", "Poblacion",      "NIF Empresa",
                                    "Razon Social Cliente"};

}  // namespace

void prepara_fichas() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    prepara_factura_larga();
    BaseDatos& bd = base_datos_empresa();
    // One transaction covers the 500 clients and the other rows, instead of a commit for each
    // insert.
    Transaccion tr(bd);
    // Leaves a single company row, whatever the earlier set-up put there.
    bd.Execute(QStringLiteral("DELETE FROM [Datos Empresa]"));
    bd.Execute(QStringLiteral("INSERT INTO [Datos Empresa] ([Codigo], [Nombre], [Domicilio], "
                              "[Codigo Postal], [NIF]) VALUES (1, 'Empresa', 'Calle 1', 6011, "
                              "'B00000000')"));
    for (int c = 1; c <= Clientes; ++c)
        bd.Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], "
                                  "[Codigo Postal], [Poblacion]) VALUES (?, ?, 8001, 'Badajoz')"),
                   {c, QStringLiteral("Cliente %1").arg(c)});
    bd.Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero], [Cliente], [Importe], "
                              "[Moneda]) VALUES (1, 1, 10, 2)"));
    bd.Execute(QStringLiteral("INSERT INTO [Formatos Impresion Ficheros] ([Codigo], [Descripcion], "
                              "[Fichero], [Ancho], [Alto], [Pagina Predeterminada]) "
                              "VALUES (1, 'Ficha', 'Clientes', 21, 29.7, 1)"));
    formatos::FormatoDocumento recibo;
    recibo.fila = {{"Codigo", FormatoRecibo}, {"Descripcion", "Recibo"},
                   {"Fichero", "Recibos de Clientes"}, {"Ancho", 21.0}, {"Alto", 29.7},
                   {"Alto Cabecera", 20.0}, {"Pagina Predeterminada", true}};
    for (int i = 0; i < ItemsFicha; ++i) {
        // The ten names repeat, so each appears three times in the 30 items. The accent in Línea
        // needs the UTF-8 decoding.
        const QString campo = QString::fromUtf8(NombresItems[i % std::size(NombresItems)]);
        // Three columns 6 apart and ten rows 0.8 apart; i / 3 is an integer division, so three
        // items share a row. The last, i = 29, starts at 13, 8.2 and ends at 18, 8.7, inside the
        // width of 21 and the header's height of 20.
        const double x = 1 + (i % 3) * 6, y = 1 + (i / 3) * 0.8;
        bd.Execute(QStringLiteral("INSERT INTO [Campos Impresion Ficheros] ([Codigo], [Linea], "
                                  "[Campo], [Texto], [Horizontal], [Vertical], [Fuente], "
                                  "[Tamaño], [FinHorizontal], [FinVertical], [Color]) "
                                  "VALUES (1, ?, ?, 'Texto', ?, ?, 'Arial', 9, ?, ?, 'Azul')"),
                   {i + 1, campo, x, y, x + 5, y + 0.5});
        formatos::ElementoFormato e;
        e.Linea = static_cast<qint16>(i + 1);
        e.fija(formatos::Col::Campo, campo);
        e.fija(formatos::Col::Texto, QStringLiteral("Texto"));
        e.fija(formatos::Col::Horizontal, x);
        e.fija(formatos::Col::Vertical, y);
        e.fija(formatos::Col::Fuente, QStringLiteral("Arial"));
        e.fija(formatos::Col::Tamano, 9);
        e.fija(formatos::Col::FinHorizontal, x + 5);
        e.fija(formatos::Col::FinVertical, y + 0.5);
        e.fija(formatos::Col::Color, QStringLiteral("Azul"));
        recibo.banda(formatos::Banda::Cabecera).push_back(e);
    }
    tr.confirma();
    formatos::escribe_formato(bd, recibo, true);
}

}  // namespace tarnex::medida
