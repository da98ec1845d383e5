// Every kind of line report over a varied company, row by row, against the rows kept in
// lineas_esperadas.txt: texts, bold and larger cells, sums and counts. Written again with
// TARNEX_ESCRIBE_ESPERADAS set, after a change meant to alter the rows.

#include "DatosLineas.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/ModBasedatos.h"
#include "reports/comun/ListadoLineas.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using namespace informes;

// siembra fills the database that the three tests run on, and escribe turns one result into the
// text rows kept in the file. The formulas below decide which documents have a gap or an odd code,
// so changing one of them moves the expected rows.
class ListadoLineasCompleto : public PruebaLineas {
protected:
    // 90 articles and clients (more than the names looked up one by one), lines of every kind
    // with nulls, missing codes, other currencies, decimals, served orders, lots and works.
    void siembra() {
        Transaccion t(*bd);
        for (int a = 2; a <= 90; ++a) {
            // The size goes through five cases by the remainder of a: A5 null, A6 "0", A7 "2,25"
            // with a decimal comma, A8 a text that is no number, A9 an empty text, which is not
            // the same as the null.
            const QVariant talla = a % 5 == 0 ? QVariant() : a % 5 == 1 ? QVariant("0") : a % 5 == 2 ? QVariant("2,25")
                                 : a % 5 == 3 ? QVariant("x") : QVariant("");
            // Weights are eighths, exact in binary, so adding them up brings in no rounding of its
            // own; one article in three has none.
            const QVariant peso = a % 3 == 0 ? QVariant() : QVariant(a * 0.125);
            bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Talla],[Peso],[Familia]) VALUES (?,?,?,?,?)",
                        {QString("A%1").arg(a), QString("Articulo %1").arg(a), talla, peso, a % 4});
        }
        // Supplier codes run from 9 to 97 while their names keep c, so supplier 9 is "Proveedor
        // 2": a name looked up by the wrong code shows in the rows.
        for (int c = 2; c <= 90; ++c) {
            bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (?,?)", {c, QString("Cliente %1").arg(c)});
            bd->Execute("INSERT INTO [Proveedores] ([Codigo],[Razon Social]) VALUES (?,?)",
                        {c + 7, QString("Proveedor %1").arg(c)});
        }
        const QStringList ventas{"Albaranes de Venta", "Facturas de Venta", "Facturas Rectificativas de Venta",
                                 "Notas de Venta", "Pedidos de Clientes"};
        // k goes on counting from one kind to the next, so document n has other articles in each
        // kind. The number of lines does not change, as 40 is a multiple of 4: an odd n has three
        // lines and an even n has one.
        int k = 0;
        for (const QString& clase : ventas)
            for (int n = 1; n <= 40; ++n) {
                ++k;
                // Documents 13, 26 and 39 name client 95, which is not inserted here; the rest
                // fall on codes from 3 to 89, which are.
                const int cliente = n % 13 == 0 ? 95 : n % 7 + 1 + (n * 3) % 90;
                // Days stop at 28 so that the date is valid in every month, February included.
                cabecera(clase, 2400000 + n, QDate(2024, 1 + n % 12, 1 + n % 28), cliente);
                if (n % 11 == 0) bd->Execute(QString("UPDATE [Cabecera %1] SET [Moneda]=1 WHERE [Numero]=?").arg(clase), {2400000 + n});
                if (n % 17 == 0) bd->Execute(QString("UPDATE [Cabecera %1] SET [Moneda]=NULL WHERE [Numero]=?").arg(clase), {2400000 + n});
                // "Facturas de" leaves the rectifying invoices out. Documents 3, 6, 9 and so on
                // point to the order numbered one less: invoice 2400003 serves 2400002, which the
                // last kind in the list inserts.
                if (clase.startsWith("Albaranes") || clase.startsWith("Facturas de"))
                    if (n % 3 == 0)
                        bd->Execute(QString("UPDATE [Cabecera %1] SET [Pedido Servido]=? WHERE [Numero]=?").arg(clase),
                                    {2400000 + n - 1, 2400000 + n});
                for (int l = 1; l <= 1 + (n + k) % 4; ++l) {
                    // Codes go from 1 to 95: 93 to 95 become ZZ codes, 91 a null text, and A92
                    // looks like the others but is not inserted here.
                    const int a = (n * 7 + l * 3 + k) % 95 + 1;
                    const QString art = a > 92 ? QString("ZZ%1").arg(a) : a == 91 ? QString() : QString("A%1").arg(a);
                    linea(clase, 2400000 + n, l, art, QString("Linea %1").arg(l), (l % 3 == 0 ? -1 : 1) * (l * 1.5 + n % 4),
                          0.335 * (n % 9 + 1) + l, (n + l) % 5 == 0 ? 12.5 : 0);
                }
            }
        // These three updates change documents written by the loop above, so they must come after
        // it: a null quantity, a null price, and the code of A2 in lower case on the three lines
        // of 2400007.
        bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Cantidad]=NULL WHERE [Numero]=2400005 AND [Linea]=1");
        bd->Execute("UPDATE [Lineas Albaranes de Venta] SET [Precio]=NULL WHERE [Numero]=2400006");
        bd->Execute("UPDATE [Lineas Albaranes de Venta] SET [Articulo]='a2' WHERE [Numero]=2400007");
        const QStringList compras{"Albaranes de Compra", "Facturas de Compra", "Notas de Compra", "Pedidos a Proveedores"};
        for (const QString& clase : compras)
            for (int n = 1; n <= 30; ++n) {
                cabecera(clase, 2500000 + n, QDate(2024, 1 + n % 12, 1 + n % 28), n % 9 == 0 ? 3 : 7 + n % 5);
                for (int l = 1; l <= 1 + n % 3; ++l) {
                    const int a = (n * 5 + l) % 92 + 1;
                    // The multiple of 8 has to be tested before the multiple of 4: document 8 has
                    // no work, 4 has work 12, 5 has 11 and 6 has 10.
                    const QVariant obra = n % 8 == 0 ? QVariant() : QVariant(n % 4 == 0 ? 12 : 10 + n % 2);
                    const QVariant lote = n % 6 == 0 ? QVariant() : QVariant(QString("L-%1").arg(n % 4));
                    const QVariant cad = n % 5 == 0 ? QVariant() : QVariant(QDate(2025, 1 + n % 12, 10));
                    linea(clase, 2500000 + n, l, a == 91 ? QString() : QString("A%1").arg(a), QString("Compra %1").arg(l),
                          l * 2.5 - n % 3, 1.2 * l + n % 7 * 0.01, n % 4 == 0 ? 4 : 0, "[Obra],[Lote],[Caducidad]",
                          {obra, lote, cad});
                }
            }
        for (int n = 1; n <= 10; ++n) {
            cabecera("Presupuestos de Venta", 2600000 + n, QDate(2024, 6, n), n);
            linea("Presupuestos de Venta", 2600000 + n, 1, QString("A%1").arg(n), "Presupuesto", n, 2, 0,
                  "[Lote],[Caducidad]", {QString("P-%1").arg(n % 2), QDate(2026, 1, n)});
        }
        t.confirma();
    }
    // A row gives its class as a number, the columns in bold, the larger cells and the texts; the
    // closing "=" line has the sums and counts. A change to this layout changes the whole kept
    // file.
    static void escribe(QTextStream& o, const QString& nombre, const ResultadoLineas& r) {
        o << "## " << nombre << "\n";
        for (const FilaLineas& f : r.filas) {
            o << static_cast<int>(f.clase) << " [";
            for (int c : f.negrita) o << c << ",";
            o << "] [";
            for (int c : f.grandes) o << c << ",";
            o << "] " << f.textos.join(QLatin1Char('|')) << "\n";
        }
        o << "= " << r.suma_cantidad << " | " << r.suma_importe << " | " << r.suma_servido << " | " << r.suma_pendiente
          << " | " << r.filas_subtotal << " | " << r.documentos_listados << "\n";
    }
};

TEST_F(ListadoLineasCompleto, CadaInformeDaLasFilasDeSiempre) {
    siembra();
    QString salida;
    QTextStream o(&salida);
    // An error raised while a report runs becomes rows of the output, so it is compared like a
    // result and the remaining reports still run. The profile is an argument, built before corre
    // is entered, so an error in building it is not caught here.
    const auto corre = [&](const QString& nombre, const PerfilLineas& p) {
        try {
            escribe(o, nombre, ejecuta_listado_lineas(*bd, p));
        } catch (const ErrorTarnex& e) {
            o << "## " << nombre << "\n! " << e.numero() << " " << e.descripcion() << "\n";
        }
    };
    for (const bool sigaus : {false, true})
        for (const bool solo : {false, true}) {
            CriteriosLineas c;
            c.tipo = "Ventas";
            c.albaranes = c.facturas = c.rectificativas = c.notas = c.modo_b = true;
            c.columnas_sigaus = sigaus ? 4 : 0;
            c.solo_subtotales = solo;
            const QString s = QString(" sigaus=%1 solo=%2").arg(sigaus).arg(solo);
            corre("articulos" + s, perfil_articulos(c));
            corre("clientes" + s, perfil_terceros(c));
            c.clase = "Obra";
            corre("articulos obra" + s, perfil_articulos(c));
        }
    {
        CriteriosLineas c;
        c.tipo = "Ventas";
        c.facturas = c.albaranes = true;
        c.articulo = true;
        // As texts, "A20" comes before "A5", so the range is not upside down.
        c.articulo_desde = "A20";
        c.articulo_hasta = "A5";
        c.fecha = true;
        c.fecha_desde = QDate(2024, 3, 1);
        c.fecha_hasta = QDate(2024, 9, 30);
        corre("articulos rango", perfil_articulos(c));
        corre("clientes rango", perfil_terceros(c));
        // The article limits now hold families, which siembra numbers from 0 to 3. The date range
        // set above still applies, also when the range of third parties is added further on.
        c.modelo = "Familia";
        c.articulo_desde = "1";
        c.articulo_hasta = "2";
        corre("articulos familia", perfil_articulos(c));
        corre("clientes familia", perfil_terceros(c));
        c.tercero = true;
        c.tercero_desde = "5";
        c.tercero_hasta = "40";
        corre("clientes tercero", perfil_terceros(c));
    }
    for (const QString& tipo : {QString("Ventas"), QString("Compras")}) {
        CriteriosLineas c;
        c.tipo = tipo;
        c.clase = "Pedidos";
        c.pedidos = true;
        corre("pedidos clientes " + tipo, perfil_terceros(c));
        corre("pedidos articulos " + tipo, perfil_articulos(c));
        // pedidos stays on from above, so these reports take orders as well as the kinds switched
        // on here.
        c.clase.clear();
        c.albaranes = c.facturas = c.notas = c.modo_b = true;
        corre("proveedores " + tipo, perfil_terceros(c));
        corre("obras " + tipo, perfil_obras(c));
        c.solo_subtotales = true;
        corre("obras solo " + tipo, perfil_obras(c));
    }
    for (const QString& tipo : {QString("Ventas"), QString("Compras")})
        for (int v = 0; v < 3; ++v) {
            CriteriosLineas c;
            c.tipo = tipo;
            c.documentos = {true, true, true, true, true};
            c.modo_b = true;
            c.solo_subtotales = v == 1;
            c.sin_subtotales = v == 2;
            if (v == 2) {
                c.lote = true;
                c.lote_desde = "L-1";
                c.lote_hasta = "L-2";
            }
            corre(QString("lotes %1 %2").arg(tipo).arg(v), perfil_lotes(c));
        }
    o.flush();

    const QString ruta = QStringLiteral(TARNEX_PRUEBAS_INFORMES "/lineas_esperadas.txt");
    // The inner file closes at the end of this block, so the rows are written out before the path
    // is opened again for reading. A run with the variable set therefore compares the rows with
    // themselves.
    if (qEnvironmentVariableIsSet("TARNEX_ESCRIBE_ESPERADAS")) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(salida.toUtf8());
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const QStringList esperadas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList vistas = salida.split(QLatin1Char('\n'));
    // Goes up to the longer of the two lists; value(i) gives an empty text past the end, so a row
    // with text that one side lacks shows as a difference. The test stops at the first one.
    for (qsizetype i = 0; i < std::max(esperadas.size(), vistas.size()); ++i)
        ASSERT_EQ(vistas.value(i).toStdString(), esperadas.value(i).toStdString()) << "line " << i + 1;
}

// The lines read apart from their headers and joined by number here give the rows of the one
// query that joins them: lines with no header (with and without a condition on the headers) and a
// line whose number is a text, which sends its kind back to the joined query.
TEST_F(ListadoLineasCompleto, LasLineasJuntadasAquiDanLasFilasDeLaConsultaUnida) {
    siembra();
    linea("Facturas de Venta", 2499001, 1, "A3", "Sin cabecera", 2, 1.5);
    linea("Albaranes de Compra", 2599001, 1, "A4", "Sin cabecera", 1, 3, 0, "[Obra],[Lote]", {10, "L-1"});
    const auto compara = [&](const QString& nombre, const PerfilLineas& p) {
        SCOPED_TRACE(nombre.toStdString());
        PerfilLineas unida = p;
        // Only this switch differs between the two profiles, so a difference in the rows comes
        // from the way of reading.
        unida.condiciones_juntas = true;
        const ResultadoLineas a = ejecuta_listado_lineas(*bd, p), b = ejecuta_listado_lineas(*bd, unida);
        ASSERT_EQ(a.filas.size(), b.filas.size());
        for (std::size_t i = 0; i < a.filas.size(); ++i) {
            EXPECT_EQ(a.filas[i].textos, b.filas[i].textos) << i;
            EXPECT_EQ(a.filas[i].negrita, b.filas[i].negrita) << i;
            EXPECT_EQ(a.filas[i].grandes, b.filas[i].grandes) << i;
        }
        EXPECT_EQ(a.suma_cantidad, b.suma_cantidad);
        EXPECT_EQ(a.suma_importe, b.suma_importe);
        EXPECT_EQ(a.documentos_listados, b.documentos_listados);
    };
    const auto todos = [&] {
        for (const bool fecha : {false, true}) {
            CriteriosLineas c;
            c.tipo = "Ventas";
            c.albaranes = c.facturas = c.rectificativas = c.notas = c.modo_b = true;
            // One switch drives the two passes: with it on, the sales have a date range, the works
            // a range of third parties and the lots a range of lots. The limits are filled in
            // either way.
            c.fecha = fecha;
            c.fecha_desde = QDate(2024, 3, 1);
            c.fecha_hasta = QDate(2024, 9, 30);
            compara(QString("articulos fecha=%1").arg(fecha), perfil_articulos(c));
            CriteriosLineas k;
            k.tipo = "Compras";
            k.albaranes = k.facturas = k.notas = k.modo_b = true;
            k.tercero = fecha;
            k.tercero_desde = "8";
            k.tercero_hasta = "10";
            compara(QString("obras tercero=%1").arg(fecha), perfil_obras(k));
            k.documentos = {true, true, true, true};
            k.lote = fecha;
            k.lote_desde = "L-1";
            k.lote_hasta = "L-2";
            compara(QString("lotes lote=%1").arg(fecha), perfil_lotes(k));
        }
    };
    // The text number goes in between the two rounds. Put in earlier, it would send the invoices
    // to the joined query on both sides, and their separate reading would not be compared.
    todos();
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[Articulo],[Cantidad],[Precio]) "
                "VALUES ('F-1', 1, 'A5', 1, 2)");
    todos();
}

// Past the codes looked up one by one, the articles' names come with the articles read for the
// groups rather than from the names' own read of the table: they must be the names looked up,
// also where the codes read as numbers (the look-up writes such a code as its number).
TEST_F(ListadoLineasCompleto, LosNombresLeidosConLosArticulosSonLosBuscados) {
    const auto compara = [&](const QString& nombre) {
        SCOPED_TRACE(nombre.toStdString());
        for (const bool lotes : {false, true}) {
            CriteriosLineas c;
            c.tipo = "Ventas";
            c.albaranes = c.facturas = c.rectificativas = c.notas = c.modo_b = true;
            c.documentos = {true, true, true, true, true, true};
            const PerfilLineas p = lotes ? perfil_lotes(c) : perfil_articulos(c);
            // Without a query that brings the names, both profiles would look them up the same way
            // and the comparison would prove nothing.
            ASSERT_FALSE(p.consulta_grupos_nombrados.isEmpty());
            PerfilLineas buscados = p;
            buscados.consulta_grupos_nombrados.clear();
            const ResultadoLineas a = ejecuta_listado_lineas(*bd, p), b = ejecuta_listado_lineas(*bd, buscados);
            ASSERT_EQ(a.filas.size(), b.filas.size());
            for (std::size_t i = 0; i < a.filas.size(); ++i)
                EXPECT_EQ(a.filas[i].textos.join('|').toStdString(), b.filas[i].textos.join('|').toStdString()) << lotes;
        }
    };
    siembra();
    compara("siembra");
    bd->Execute("DELETE FROM [Articulos]");
    for (int a = 1; a <= 70; ++a) {
        // Padded to four digits: 7 becomes "0007", which reads as the number 7.
        const QString codigo = QString("%1").arg(a, 4, 10, QLatin1Char('0'));
        bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES (?,?)", {codigo, "Pieza " + codigo});
        linea("Albaranes de Venta", 2400001, 100 + a, codigo, "Pieza", 1, 2);
    }
    compara("numeros");
}

}  // namespace
}  // namespace tarnex::pruebas
