/*
 * Opens a company from the template and gives stock tests short ways to write articles, components
 * and lots and to read back what a stock routine left. SetUp installs the document services,
 * copies the template and only then takes the company database into bd. Every helper goes through
 * bd, so none may be called before SetUp has finished or after TearDown. The readers order by
 * Linea, which lets a test compare whole lists.
 */
#include "PruebaStock.h"

#include "documents/totales/FacturasVigentes.h"

#include "PlantillaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"

namespace tarnex::pruebas {

void PruebaStock::SetUp() {
    PruebaTarnex::SetUp();
    // Stock reads what the documents moved through their own routine (a cancelled invoice moved nothing).
    instala_servicios_vigentes();
    ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    estado().DecCantidades = 2;
    // Only the address is kept: the database belongs to the program's data layer. It is taken
    // after FicheroEmpresa has been named, since that says which company is meant.
    bd = &base_datos_empresa();
}

void PruebaStock::TearDown() {
    // Cleared before the teardown goes on, so that no helper can reach a database that is being
    // closed.
    bd = nullptr;
    cierra_base_datos_auxiliar();
    PruebaTarnex::TearDown();
}

void PruebaStock::articulo(const QString& ref, const QVariant& stock, bool compuesto,
                           bool sin_actualizar) {
    // The supplier columns are written as 0 rather than left out. Stock is a QVariant, so a test
    // can also store a null there.
    bd->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock, Compuesto, "
                               "[No Actualizar Stock], [Proveedor 1], [Proveedor 2], "
                               "[Proveedor 3]) VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
                {ref, QStringLiteral("Artículo ") + ref, stock, compuesto, sin_actualizar});
}

void PruebaStock::componente(const QString& compuesto, qint32 linea, const QString& ref,
                             const QVariant& cantidad) {
    bd->Execute(QStringLiteral("INSERT INTO [Articulos Compuestos] (Articulo, Linea, Referencia, "
                               "Cantidad) VALUES (?, ?, ?, ?)"),
                {compuesto, linea, ref, cantidad});
}

void PruebaStock::lote(const QString& ref, qint32 linea, const QString& lote,
                       const QDate& caducidad, double cantidad) {
    // An invalid date is stored as a null value, which is how a test describes a lot without an
    // expiry date.
    bd->Execute(QStringLiteral("INSERT INTO [Articulos por Lotes] (Articulo, Linea, Lote, "
                               "Caducidad, Cantidad, Notas) VALUES (?, ?, ?, ?, ?, '')"),
                {ref, linea, lote, caducidad.isValid() ? QVariant(caducidad) : QVariant(),
                 cantidad});
}

std::vector<PruebaStock::Lote> PruebaStock::lotes(const QString& ref) {
    std::vector<Lote> r;
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT Linea, Lote, Caducidad, Cantidad FROM "
                                               "[Articulos por Lotes] WHERE Articulo = ? ORDER BY "
                                               "Linea"),
                                TipoRecordset::Dinamico, {ref});
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), rs->valor(1).toString(), rs->valor(2).toDate(),
                     rs->valor(3).toDouble()});
    return r;
}

QStringList PruebaStock::series(const QString& ref) {
    QStringList r;
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT Linea, [Numero Serie] FROM [Articulos por "
                                               "Numeros de Serie] WHERE Articulo = ? ORDER BY "
                                               "Linea"),
                                TipoRecordset::Dinamico, {ref});
    for (; !rs->Eof(); rs->MoveNext())
        r << QStringLiteral("%1:%2").arg(rs->valor(0).toInt()).arg(rs->valor(1).toString());
    return r;
}

QVariant PruebaStock::stock(const QString& ref) {
    return bd->valor_consulta(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia = ?"),
                              {ref});
}

}  // namespace tarnex::pruebas
