/*
 * Checks the seals that guard stored documents by sealing a few, altering their rows and reading
 * the verdict. SelloHashDocumento runs through it all: with true it seals a document, with false
 * it only reports "Emitida" (the seal holds), "Modificada" (the data no longer match) or "NO
 * Controlado" (no seal). Writes made through bd() stand for the program, and writes made through
 * fuera() for someone outside it. The later tests run program writes inside EscrituraSellada and
 * EscriturasSelladasCabecera, which must renew a seal that held and leave a broken one broken.
 */
#include "EmpresaDocumentos.h"

#include "core/data/Recordset.h"
#include "documents/emision/RegistrosEmitidos.h"

#include <QDate>
#include <QProcess>
#include <QTime>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Gets the expected digest from Python's hashlib, so the test does not compare the program's MD5
// with itself. The text goes in as UTF-8 and comes back as upper-case hex. If python3 cannot be
// started the result is an empty string, which the caller has to check for.
QString md5_python(const QString& texto) {
    QProcess p;
    p.start("python3", {"-c", "import hashlib,sys; print(hashlib.md5(sys.stdin.buffer.read()).hexdigest().upper())"});
    p.write(texto.toUtf8());
    // Python's read() returns only at end of input. Without this close it would keep waiting, and
    // waitForFinished would run into its timeout.
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// Gives each test one invoice, one delivery note and one receipt, all sealed, and a second
// connection for changes the program does not make itself.
class Sellos : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        const QDateTime fecha(QDate(2026, 3, 5), QTime(14, 7, 9));
        documento("Facturas de Venta", 1, V{{"Cliente", 1}, {"Fecha", fecha}},
                  {{"A", 2, 1, 25, 21, 0}, {"B", 1, 10.004, 0, 21, 0}, {"C", 3, 7.5, 0, 10, 0}});
        // Has to come before the sealing below, so that the seal covers a Null discount. A later
        // test turns that Null into 0 and expects the change to show.
        bd().Execute("UPDATE [Lineas Facturas de Venta] SET [Descuento] = NULL WHERE [Linea] = 3");
        documento("Albaranes de Venta", 2, V{{"Cliente", 1}, {"Fecha", QDate(2026, 3, 6)}},
                  {{"A", 1, 4, 0, 21, 0}, {"B", 2, 3, 0, 21, 0}});
        fila("Recibos de Clientes", {{"Numero", 5}, {"Cliente", 1}, {"Fecha", QDate(2026, 3, 5)},
                                     {"Vencimiento", QDate(2026, 4, 5)}, {"Importe", 121.5},
                                     {"Estado", "Pendiente"}});
        // ASSERT, because a document that was not sealed here would make the later verdicts
        // meaningless.
        ASSERT_EQ(SelloHashDocumento("Facturas de Venta", 1, true), "Emitida");
        ASSERT_EQ(SelloHashDocumento("Albaranes de Venta", 2, true), "Emitida");
        ASSERT_EQ(SelloHashDocumento("Recibos de Clientes", 5, true), "Emitida");
        otra_ = BaseDatos::abre(ruta("01.MDB"));
    }
    void TearDown() override {
        otra_.reset();
        PruebaDocumentos::TearDown();
    }
    // Plain SQL from another connection, as someone outside the program would write it.
    void fuera(const QString& sql, const QVariantList& v = {}) { otra_->Execute(sql, v); }
    std::shared_ptr<BaseDatos> otra_;
};

// Fixes the exact text behind a row's seal. Seals already stored depend on it, so a change in
// separator, number format or date format would make untouched rows read as modified.
TEST_F(Sellos, RowSealIsTheMd5OfTheSeparatedValueTexts) {
    bd().crea_tabla(DefTabla("Prueba Sello",
                             {DefCampo("Numero", TipoCampo::Largo), DefCampo("Articulo", TipoCampo::Texto, 13),
                              DefCampo("Precio", TipoCampo::Simple), DefCampo("Descuento", TipoCampo::Simple),
                              DefCampo("Fecha", TipoCampo::FechaHora), DefCampo("Dia", TipoCampo::FechaHora),
                              DefCampo("Servido", TipoCampo::SiNo), DefCampo("hash", TipoCampo::Texto, 250)}));
    bd().Execute("INSERT INTO [Prueba Sello] (Numero, Articulo, Precio, Descuento, Fecha, Dia, Servido) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {7, QString("Café Ñ"), 10.004, QVariant(), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)),
                  QDate(2026, 12, 1), true});
    auto rs = bd().OpenRecordset("SELECT * FROM [Prueba Sello]");
    const QChar u(0x1F);
    // Each value is followed by the separator, the last one too. The Null discount gives an empty
    // text, hence two separators in a row; the date with no time prints no time; and the hash
    // column adds neither text nor separator.
    const QString texto = QString("7") + u + "Café Ñ" + u + "10,004" + u + u + "05/03/2026 14:07:09" + u +
                          "01/12/2026" + u + "Verdadero" + u;
    const QString esperado = md5_python(texto);
    // Stops here when Python gave no digest, so that the failure points at the helper and not at
    // the seal.
    ASSERT_EQ(esperado.size(), 32);
    EXPECT_EQ(sello_fila(*rs), esperado);
}

// Every column of every sealed row, changed alone from outside the program, is caught; put back,
// the document holds again.
TEST_F(Sellos, EverySingleChangeIsCaught) {
    // tabla is where the change is made; tipo and numero name the document whose verdict must
    // react to it. For line tables the two differ.
    struct Fila {
        QString tabla, tipo;
        qint32 numero;
        QString clave;
    };
    const Fila filas[] = {
        {"Cabecera Facturas de Venta", "Facturas de Venta", 1, "Numero"},
        {"Lineas Facturas de Venta", "Facturas de Venta", 1, "Numero"},
        {"Cabecera Albaranes de Venta", "Albaranes de Venta", 2, "Numero"},
        {"Lineas Albaranes de Venta", "Albaranes de Venta", 2, "Numero"},
        {"Recibos de Clientes", "Recibos de Clientes", 5, "Numero"},
    };
    // A value that the program reads back differently: dates another year, Yes/No flipped.
    const QString cambio =
        "CASE WHEN @ IS NULL THEN 1 "
        "WHEN typeof(@) = 'integer' THEN (CASE WHEN @ = 1 THEN 0 ELSE @ + 1000 END) "
        "WHEN typeof(@) = 'real' THEN @ + 1 "
        "WHEN @ GLOB '[0-9][0-9][0-9][0-9]-*' THEN '1999' || substr(@, 5) "
        "WHEN substr(@, 1, 1) = 'x' THEN 'y' || substr(@, 2) "
        "ELSE 'x' || substr(@, 2) END";
    int comprobados = 0;
    // All the documents must hold before anything is touched, or a "Modificada" further down would
    // prove nothing.
    for (const Fila& f : filas) ASSERT_EQ(SelloHashDocumento(f.tipo, f.numero, false).toStdString(), "Emitida") << f.tabla.toStdString();
    for (const Fila& f : filas) {
        const QString t = cita_identificador(f.tabla);
        // The rowids are gathered and the recordset closed before any update, so no read is open
        // on this connection while it writes. A rowid still finds its row when a column such as
        // Linea is the one being changed.
        auto ids = otra_->OpenRecordset(QString("SELECT rowid FROM %1 WHERE [%2] = ?").arg(t, f.clave),
                                        TipoRecordset::Dinamico, {f.numero});
        QList<qint64> rowids;
        for (; !ids->Eof(); ids->MoveNext()) rowids << ids->valor(0).toLongLong();
        ids->Close();
        ASSERT_FALSE(rowids.isEmpty()) << f.tabla.toStdString();
        for (const DefCampo& c : bd().definicion_tabla(f.tabla).Campos) {
            // The key moves the row to another document (and the relations its lines with it).
            if (c.Nombre.compare("hash", Qt::CaseInsensitive) == 0 || c.Nombre == f.clave) continue;
            const QString col = cita_identificador(c.Nombre);
            for (qint64 rid : rowids) {
                SCOPED_TRACE((f.tabla + "." + c.Nombre + " #" + QString::number(rid)).toStdString());
                // The original value is kept inside the database, so putting it back does not pass
                // through a QVariant that might alter its type. The temporary table is visible to
                // this connection alone.
                fuera(QString("CREATE TEMP TABLE copia AS SELECT %1 AS v FROM %2 WHERE rowid = ?").arg(col, t),
                      {rid});
                try {
                    // Every @ becomes the quoted column name. A real 21 turns into 22, an integer
                    // 5 into 1005, an integer 1 into 0, and a date in 2026 into the same day of
                    // 1999. The inner QString copy is needed because replace() edits in place.
                    fuera(QString("UPDATE %1 SET %2 = %3 WHERE rowid = ?")
                              .arg(t, col, QString(cambio).replace("@", col)),
                          {rid});
                } catch (const ErrorTarnex&) {
                    // A value the file's own rules refuse cannot be stored: nothing to catch.
                    fuera("DROP TABLE copia");
                    // The refused update left the row as it was, so there is nothing to restore.
                    // The copy is dropped first because the next round creates a table of the same
                    // name.
                    continue;
                }
                const QString v = SelloHashDocumento(f.tipo, f.numero, false);
                EXPECT_EQ(v.toStdString(), "Modificada");
                fuera(QString("UPDATE %1 SET %2 = (SELECT v FROM copia) WHERE rowid = ?").arg(t, col), {rid});
                fuera("DROP TABLE copia");
                // ASSERT, since a value not properly restored would make all later changes to this
                // document read "Modificada" for the wrong reason.
                ASSERT_EQ(SelloHashDocumento(f.tipo, f.numero, false).toStdString(), "Emitida");
                ++comprobados;
            }
        }
    }
    // Refused values are skipped without being counted, so this floor keeps the test from passing
    // when hardly any change was really tried.
    EXPECT_GT(comprobados, 50);
}

// Run together, price 1 with discount 25 and price 12 with discount 5 both give the digits 125;
// the separator keeps them apart. Likewise 10,004 and 10,0041 look the same at two decimals.
TEST_F(Sellos, ChangesThatLookAlikeInDisplayAreCaught) {
    struct Caso {
        const char* nombre;
        const char* cambio;
        const char* vuelta;
        const char* tipo;
        int numero;
        const char* resultado;
    };
    // A case with no vuelta leaves its document altered, so it must be the last one for that
    // document. The line updates filter by Linea alone and would also reach any other invoice
    // added to the fixture.
    const Caso casos[] = {
        {"1 al 25% becomes 12 al 5%",
         "UPDATE [Lineas Facturas de Venta] SET Precio = 12, Descuento = 5 WHERE Linea = 1",
         "UPDATE [Lineas Facturas de Venta] SET Precio = 1, Descuento = 25 WHERE Linea = 1",
         "Facturas de Venta", 1, "Modificada"},
        {"10,004 becomes 10,0041", "UPDATE [Lineas Facturas de Venta] SET Precio = 10.0041 WHERE Linea = 2",
         "UPDATE [Lineas Facturas de Venta] SET Precio = 10.004 WHERE Linea = 2", "Facturas de Venta", 1,
         "Modificada"},
        {"Null becomes 0", "UPDATE [Lineas Facturas de Venta] SET Descuento = 0 WHERE Linea = 3",
         "UPDATE [Lineas Facturas de Venta] SET Descuento = NULL WHERE Linea = 3", "Facturas de Venta", 1,
         "Modificada"},
        {"the time alone", "UPDATE [Cabecera Facturas de Venta] SET Fecha = '2026-03-05 14:07:10' WHERE Numero = 1",
         "UPDATE [Cabecera Facturas de Venta] SET Fecha = '2026-03-05 14:07:09' WHERE Numero = 1",
         "Facturas de Venta", 1, "Modificada"},
        {"an emptied header seal", "UPDATE [Cabecera Facturas de Venta] SET hash = '' WHERE Numero = 1", nullptr,
         "Facturas de Venta", 1, "NO Controlado"},
        {"a deleted line", "DELETE FROM [Lineas Albaranes de Venta] WHERE Numero = 2 AND Linea = 2", nullptr,
         "Albaranes de Venta", 2, "Modificada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fuera(c.cambio);
        EXPECT_EQ(SelloHashDocumento(c.tipo, c.numero, false), c.resultado);
        if (c.vuelta) {
            fuera(c.vuelta);
            EXPECT_EQ(SelloHashDocumento(c.tipo, c.numero, false), "Emitida");
        }
    }
}

// The program's own writes to sealed rows keep the seal when it held, and never hide a change
// made outside the program.
TEST_F(Sellos, ProgramWritesResealOnlyWhatHeld) {
    // Empties the table so that the default series added next is the only one when the number is
    // assigned.
    bd().Execute("DELETE FROM [SeriesFacturacion]");
    fila("SeriesFacturacion", {{"SerieE", "F26"}, {"Documento", "Facturas de Venta"}, {"Predeterminada", true}});
    ASSERT_TRUE(AsignarNumeroEmitido(1, "Facturas de Venta"));
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "Emitida");

    struct Escritura {
        const char* nombre;
        QString tipo;
        qint32 numero;
        QString sql;
    };
    const Escritura escrituras[] = {
        {"a TicketBAI column", "Facturas de Venta", 1,
         "UPDATE [Cabecera Facturas de Venta] SET [tbai] = 'TBAI-1' WHERE Numero = 1"},
        {"a conversion mark", "Albaranes de Venta", 2,
         "UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 1 WHERE Numero = 2"},
        {"a receipt state", "Recibos de Clientes", 5,
         "UPDATE [Recibos de Clientes] SET [Estado] = 'Cobrado' WHERE Numero = 5"},
    };
    for (const Escritura& e : escrituras) {
        SCOPED_TRACE(e.nombre);
        {
            // The write and the renewed seal are committed together by confirma(); the verdict is
            // then read again outside the transaction.
            Transaccion tr(bd());
            EXPECT_EQ(EscrituraSellada(e.tipo, e.numero, [&] { bd().Execute(e.sql); }), "Emitida");
            tr.confirma();
        }
        EXPECT_EQ(SelloHashDocumento(e.tipo, e.numero, false), "Emitida");
    }

    // Changed outside first: the program's write leaves it showing.
    fuera("UPDATE [Lineas Facturas de Venta] SET Cantidad = 9 WHERE Numero = 1 AND Linea = 1");
    fuera("UPDATE [Recibos de Clientes] SET Importe = 1 WHERE Numero = 5");
    {
        Transaccion tr(bd());
        EXPECT_EQ(EscrituraSellada("Facturas de Venta", 1,
                                   [&] { bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [tbai] = 'TBAI-2'"); }),
                  "Modificada");
        EXPECT_EQ(EscrituraSellada("Recibos de Clientes", 5,
                                   [&] { bd().Execute("UPDATE [Recibos de Clientes] SET [Estado] = 'Devuelto'"); }),
                  "Modificada");
        tr.confirma();
    }
    // Had the write above renewed the seal, this would read "Emitida" and the outside change would
    // be lost from sight.
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "Modificada");
    EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", 5, false), "Modificada");

    // A failing write rolls the whole of it back, seal included.
    const QString antes = bd().valor_consulta("SELECT hash FROM [Cabecera Albaranes de Venta] WHERE Numero = 2").toString();
    {
        // There is no confirma() here. The first update succeeds and the second fails on a table
        // that does not exist, so Cliente must be back at 1 once the block ends.
        Transaccion tr(bd());
        EXPECT_ANY_THROW(EscrituraSellada("Albaranes de Venta", 2, [&] {
            bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET Cliente = 3 WHERE Numero = 2");
            bd().Execute("UPDATE [No Existe] SET x = 1");
        }));
    }
    EXPECT_EQ(bd().valor_consulta("SELECT Cliente FROM [Cabecera Albaranes de Venta] WHERE Numero = 2").toInt(), 1);
    EXPECT_EQ(bd().valor_consulta("SELECT hash FROM [Cabecera Albaranes de Venta] WHERE Numero = 2").toString(), antes);
}

// Mixes the possible states in one call: 1 holds, 3 has no seal, 4 is broken and 77 does not
// exist.
TEST_F(Sellos, ManyHeaderWritesResealWhatHeldAsOneWriteEachWould) {
    documento("Facturas de Venta", 3, V{{"Cliente", 1}, {"Fecha", QDate(2026, 3, 7)}}, {{"A", 1, 2, 0, 21, 0}});
    documento("Facturas de Venta", 4, V{{"Cliente", 1}, {"Fecha", QDate(2026, 3, 7)}}, {{"A", 1, 2, 0, 21, 0}});
    ASSERT_EQ(SelloHashDocumento("Facturas de Venta", 4, true), "Emitida");
    // Invoice 3 was never sealed; invoice 4 was changed outside afterwards.
    fuera("UPDATE [Lineas Facturas de Venta] SET Precio = 3 WHERE Numero = 4");
    std::vector<qint32> escritas;
    EscriturasSelladasCabecera("Facturas de Venta", {4, 1, 3, 77}, [&](qint32 n) {
        escritas.push_back(n);
        bd().Execute("UPDATE [Cabecera Facturas de Venta] SET Facturado = 1 WHERE Numero = ?", {n});
    });
    // The callback runs once per number, in the order given, even for 77, whose update matches no
    // row. That is why the count of marked headers below is 3 and not 4.
    EXPECT_EQ(escritas, (std::vector<qint32>{4, 1, 3, 77}));
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 3, false), "NO Controlado");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 4, false), "Modificada");
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Facturado <> 0").toInt(), 3);

    // Receipts have no lines; a failing write takes every mark and seal back.
    const QString antes = bd().valor_consulta("SELECT hash FROM [Recibos de Clientes] WHERE Numero = 5").toString();
    EscriturasSelladasCabecera("Recibos de Clientes", {5}, [&](qint32 n) {
        bd().Execute("UPDATE [Recibos de Clientes] SET contabilidado = 1 WHERE Numero = ?", {n});
    });
    EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", 5, false), "Emitida");
    // A different hash shows that the receipt was really resealed and that contabilidado counts
    // towards the seal.
    EXPECT_NE(bd().valor_consulta("SELECT hash FROM [Recibos de Clientes] WHERE Numero = 5").toString(), antes);
    // No Transaccion is opened in this test, so undoing the first update is up to
    // EscriturasSelladasCabecera itself.
    EXPECT_ANY_THROW(EscriturasSelladasCabecera("Facturas de Venta", {1}, [&](qint32) {
        bd().Execute("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0 WHERE Numero = 1");
        bd().Execute("UPDATE [No Existe] SET x = 1");
    }));
    // Still true from the earlier call: the 0 written just before the failure did not stay.
    EXPECT_TRUE(bd().valor_consulta("SELECT Facturado FROM [Cabecera Facturas de Venta] WHERE Numero = 1").toBool());
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 1, false), "Emitida");
}

}  // namespace
}  // namespace tarnex::pruebas
