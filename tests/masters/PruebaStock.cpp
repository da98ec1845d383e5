#include "PruebaStock.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>

namespace tarnex::pruebas {

namespace {

QByteArray bytes_plantilla() {
    static QByteArray bytes;
    if (bytes.isEmpty()) {
        vacia_cadena();
        registra_esquema();
        const QString ruta = ruta_programa(QStringLiteral("MODELO_STOCK.MDB"));
        escribe_modelo(ruta);
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
    return bytes;
}

}  // namespace

void copia_plantilla(const QString& destino) {
    const QByteArray b = bytes_plantilla();
    ASSERT_FALSE(b.isEmpty());
    QFile f(ruta_programa(destino));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

void completa_articulos(BaseDatos& bd) {
    const QString art = QStringLiteral("Articulos");
    const DefTabla t = bd.definicion_tabla(art);
    const DefCampo campos[] = {
        DefCampo(QStringLiteral("Compuesto"), TipoCampo::SiNo),
        DefCampo(QStringLiteral("No Actualizar Stock"), TipoCampo::SiNo),
        DefCampo(QStringLiteral("Proveedor 1"), TipoCampo::Largo),
        DefCampo(QStringLiteral("Proveedor 2"), TipoCampo::Largo),
        DefCampo(QStringLiteral("Proveedor 3"), TipoCampo::Largo),
        DefCampo(QStringLiteral("Stock Inicial"), TipoCampo::Doble),
    };
    for (const DefCampo& c : campos)
        if (t.posicion_campo(c.Nombre) < 0) bd.agrega_campo(art, c);
}

void PruebaStock::SetUp() {
    PruebaTarnex::SetUp();
    copia_plantilla(QStringLiteral("01.MDB"));
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    estado().DecCantidades = 2;
    bd = &base_datos_empresa();
    completa_articulos(*bd);
}

void PruebaStock::TearDown() {
    bd = nullptr;
    cierra_base_datos_auxiliar();
    PruebaTarnex::TearDown();
}

void PruebaStock::articulo(const QString& ref, const QVariant& stock, bool compuesto,
                           bool sin_actualizar) {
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
