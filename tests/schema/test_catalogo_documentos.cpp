#include "EsquemaPrueba.h"

#include "core/base/CatalogoDocumentos.h"
#include "schema/PlantillaEmpresa.h"

namespace tarnex::pruebas {
namespace {

class CatalogoDocumentos : public PruebaEsquema {};

// The catalogue names tables, keys and indexes that the program's own template must hold:
// a kind whose stem, index or dues table drifts from the template fails here, not in a window.
TEST_F(CatalogoDocumentos, EveryKindsTablesKeysAndDuesAreInTheTemplate) {
    escribe_plantillas_si_faltan();
    auto bd = abre(QStringLiteral("MODELO.MDB"));
    const auto primario = [&](const QString& tabla) {
        for (const DefIndice& i : bd->definicion_tabla(tabla).Indices)
            if (i.Primario) return i;
        return DefIndice();
    };
    for (const ClaseDocumento& c : catalogo_documentos()) {
        SCOPED_TRACE(c.nombre.toStdString());
        ASSERT_TRUE(bd->existe_tabla(c.tabla_cabecera()));
        const DefIndice cab = primario(c.tabla_cabecera());
        EXPECT_EQ(cab.Nombre, c.indice_cabecera);
        EXPECT_EQ(cab.Campos, QStringList{c.palabras.clave});
        if (c.indice_lineas.isEmpty()) {
            EXPECT_FALSE(bd->existe_tabla(c.tabla_lineas()));
        } else {
            ASSERT_TRUE(bd->existe_tabla(c.tabla_lineas()));
            const DefIndice lin = primario(c.tabla_lineas());
            EXPECT_EQ(lin.Nombre, c.indice_lineas);
            EXPECT_EQ(lin.Campos.value(0), c.palabras.clave);
            EXPECT_EQ(lin.Campos.last(), QStringLiteral("Linea"));
        }
        EXPECT_EQ(c.vencimientos == Vencimientos::Ninguno, c.tabla_vencimientos.isEmpty());
        if (!c.tabla_vencimientos.isEmpty()) {
            EXPECT_TRUE(bd->existe_tabla(c.tabla_vencimientos));
        }
        // The issued number and the seal have their columns.
        const QStringList campos = this->campos(c.tabla_cabecera(), QStringLiteral("MODELO.MDB"));
        if (c.serie_emitida) {
            EXPECT_TRUE(campos.contains("SerieE") && campos.contains("NumeroE"));
        }
        EXPECT_TRUE(campos.contains("hash"));
    }
}

// What other rows name must be rows that can take it: conversions reach written kinds, issued
// series come from a kind that issues, sales dues are receipts and purchase dues payments, stock
// moves only for written kinds.
TEST_F(CatalogoDocumentos, RowsNameOnlyKindsThatCanServeThem) {
    QStringList vistos;
    for (const ClaseDocumento& c : catalogo_documentos()) {
        SCOPED_TRACE(c.nombre.toStdString());
        EXPECT_FALSE(vistos.contains(c.nombre));
        vistos << c.nombre;
        EXPECT_EQ(clase_documento(c.nombre), &c);
        for (const QString& d : c.destinos) {
            const ClaseDocumento* k = clase_documento(d);
            ASSERT_NE(k, nullptr) << d.toStdString();
            EXPECT_TRUE(k->escrito && !k->ventana.isEmpty()) << d.toStdString();
        }
        if (c.serie_emitida) {
            const ClaseDocumento* s = clase_documento(c.serie_de);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->serie_emitida);
        }
        if (c.vencimientos != Vencimientos::Ninguno) {
            EXPECT_EQ(c.vencimientos == Vencimientos::Cobros, c.es_venta());
        }
        if (!c.escrito) {
            EXPECT_TRUE(c.ventana.isEmpty() && c.signo_stock == 0 && c.destinos.isEmpty());
        }
        EXPECT_TRUE(c.derecho_anadir.isEmpty() == !c.escrito);
    }
    EXPECT_EQ(clase_documento(QStringLiteral("Facturas de venta")), nullptr);
    EXPECT_EQ(clase_documento(QStringLiteral("Partes de Trabajo")), nullptr);
}

// The words compose the two questions that every document window asks.
TEST_F(CatalogoDocumentos, QuestionsAreComposedFromTheKindsWords) {
    const ClaseDocumento& alb = *clase_documento(documentos::AlbaranesVenta);
    EXPECT_EQ(alb.mensaje_modificado(),
              "El Albaran de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(alb.mensaje_guardar(), "¿Guardar los datos del Albaran de Venta actual?");
    const ClaseDocumento& nota = *clase_documento(documentos::NotasVenta);
    EXPECT_EQ(nota.mensaje_modificado(),
              "La Nota de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(clase_documento(documentos::RectificativasCompra)->mensaje_guardar(),
              "¿Guardar los datos de Factura Rectificativa de Compra actual?");
    EXPECT_EQ(alb.destinos_conversion(false), QStringList({"Facturas de Venta", "Presupuestos de Venta"}));
    EXPECT_EQ(clase_documento(documentos::AlbaranesCompra)->destinos_conversion(true).last(),
              "Notas de Compra");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// A document named in a message as its user knows it: by the number it was issued with, else by
// the series and counter of its window; never by the record number behind them.
TEST(DocumentoVisto, NamesADocumentAsItsWindowShowsIt) {
    const struct {
        qint32 numero;
        const char* serie;
        qint64 emitido;
        const char* visto;
    } casos[] = {
        {2700003, "", 0, "27/00003"},
        {2700003, "F27", 3, "F27 - 3"},
        {2700003, " F27 ", 3, "F27 - 3"},
        {2700003, "F27", 0, "27/00003"},
        {2700003, "", 3, "27/00003"},
        {12, "", 0, "00/00012"},
        {9912345, "", 0, "99/12345"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(documento_visto(c.numero, QString::fromLatin1(c.serie), c.emitido), QString::fromLatin1(c.visto))
            << c.numero << " " << c.serie << " " << c.emitido;
}

}  // namespace
}  // namespace tarnex::pruebas
