#include "ui/dialogs/search/ConsultaBusqueda.h"

#include "AnchosBusqueda.h"
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "SqliteDirecta.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "ui/dialogs/search/ModeloRegistros.h"

#include <QDate>
#include <QFont>
#include <algorithm>
#include <limits>
#include <QDateTime>

namespace tarnex {
namespace {

using busqueda::Estado;
using busqueda::Modo;

// A search of the articles listed by key and description, showing `campos`.
Estado busqueda_articulos(const QStringList& campos, const QString& campo, const QString& opcion) {
    Estado e;
    e.Tabla = "Articulos";
    e.Campo1 = "Referencia";
    e.Campo2 = "Descripcion";
    e.campos = campos;
    e.campo_busqueda = campo;
    e.opcion_busqueda = opcion;
    return e;
}

class ConsultaBusqueda : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = pruebas::empresa_de_plantilla();
        ASSERT_TRUE(bd);
    }

    // The rows a search finds: each row's texts, column by column, as the list shows them.
    QList<QStringList> busca(const Estado& e) {
        const busqueda::Consulta c = busqueda::construye_consulta(*bd, e);
        auto rs = bd->OpenRecordset(c.sql, TipoRecordset::Dinamico, c.valores);
        QList<QStringList> filas;
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList fila;
            for (const auto& col : c.columnas) fila << busqueda::texto_celda(c, col, *rs);
            filas << fila;
        }
        return filas;
    }

    QStringList claves(const Estado& e) {
        QStringList l;
        for (const QStringList& f : busca(e)) l << f.value(0);
        return l;
    }

    static Estado clientes(const QString& opcion, const QString& texto) {
        Estado e;
        e.Tabla = QStringLiteral("Clientes");
        e.Campo1 = QStringLiteral("Codigo");
        e.Campo2 = QStringLiteral("Razon Social");
        e.campos = {e.Campo1, e.Campo2};
        e.campo_busqueda = QStringLiteral("Razon Social");
        e.opcion_busqueda = opcion;
        e.texto_busqueda = texto;
        return e;
    }

    std::shared_ptr<BaseDatos> bd;
};

TEST_F(ConsultaBusqueda, TypedTextIsMatchedLiterallyExceptTheUsersOwnWildcards) {
    const QStringList nombres = {"O'Brien SL",   "x' OR '1'='1 SA", "Corchete ] SL",
                                 "Cien % Fibra", "Guion_bajo SL",   "peña y cia",
                                 "Otro SA"};
    for (int i = 0; i < nombres.size(); ++i)
        pruebas::inserta(*bd, "Clientes", {{"Codigo", i + 1}, {"Razon Social", nombres[i]}});

    struct Caso {
        const char* opcion;
        const char* texto;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"Contiene", "O'Brien", {"0001"}},
        {"Contiene", "x' OR '1'='1", {"0002"}},
        {"Contiene", "]", {"0003"}},
        {"Contiene", "%", {"0004"}},
        {"Contiene", "_", {"0005"}},
        {"Contiene", "PEÑA", {"0006"}},
        {"Empieza por", "O*n", {"0001"}},
        {"Empieza por", "pEñ", {"0006"}},
        {"Termina por", "sa", {"0002", "0007"}},
        {"Empieza por", "Otr?", {"0007"}},
        {"Termina por", "s?", {"0001", "0002", "0003", "0005", "0007"}},
        {"Contiene", "", {"0001", "0002", "0003", "0004", "0005", "0006", "0007"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(claves(clientes(QString::fromUtf8(c.opcion), QString::fromUtf8(c.texto))),
                  c.esperadas)
            << c.opcion << " " << c.texto;
}

TEST_F(ConsultaBusqueda, ANullFieldIsLeftOutOfAnEmptyContainsSearch) {
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 2}, {"Razon Social", QVariant()}});
    EXPECT_EQ(claves(clientes("Contiene", "")), QStringList{"0001"});
}

TEST_F(ConsultaBusqueda, NamesTheFileLacksAndBadBoundsRunNothing) {
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    struct Caso {
        const char* nombre;
        std::function<void(Estado&)> cambia;
        long error;
    };
    const Caso casos[] = {
        {"table", [](Estado& e) { e.Tabla = "Clientes; DROP TABLE Clientes"; }, 3265},
        {"search field", [](Estado& e) { e.campo_busqueda = "Razon Social\" OR 1=1 --"; }, 3265},
        {"shown field", [](Estado& e) { e.campos << "Nada"; }, 3265},
        {"number bound",
         [](Estado& e) {
             e.modo = Modo::Seleccion;
             e.campo_seleccion = "Codigo";
             e.desde = "abc";
             e.hasta = "5";
         },
         13},
        {"date bound",
         [](Estado& e) {
             e.Tabla = "Cabecera Facturas de Venta";
             e.Campo1 = "Numero";
             e.Campo2 = "Fecha";
             e.campos = {"Numero", "Fecha"};
             e.modo = Modo::Seleccion;
             e.campo_seleccion = "Fecha";
             e.desde = "01-02-2023";
             e.hasta = "treinta";
         },
         13},
        {"no column",
         [](Estado& e) { e.campos = {"Total Cobrado"}; },
         3075},
    };
    for (const Caso& c : casos) {
        Estado e = clientes("Contiene", "");
        c.cambia(e);
        try {
            busqueda::construye_consulta(*bd, e);
            ADD_FAILURE() << c.nombre << ": no error";
        } catch (const ErrorTarnex& err) {
            EXPECT_EQ(err.numero(), c.error) << c.nombre;
        }
    }
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM Clientes").toInt(), 1);
}

TEST_F(ConsultaBusqueda, ADateRangeTakesBothDaysWhole) {
    const QVariant fechas[] = {QDate(2023, 1, 31), QDate(2023, 2, 1),
                               QDateTime(QDate(2023, 2, 28), QTime(15, 30)), QDate(2023, 3, 1)};
    int n = 0;
    for (const QVariant& f : fechas)
        pruebas::inserta(*bd, "Cabecera Facturas de Venta", {{"Numero", ++n}, {"Fecha", f}});
    Estado e;
    e.Tabla = "Cabecera Facturas de Venta";
    e.Campo1 = "Numero";
    e.Campo2 = "Fecha";
    e.campos = {"Numero", "Fecha"};
    e.modo = Modo::Seleccion;
    e.campo_seleccion = "Fecha";
    e.desde = "01-02-2023";
    e.hasta = "28-02-2023";
    EXPECT_EQ(claves(e), (QStringList{"0000002", "0000003"}));
}

TEST_F(ConsultaBusqueda, AHeaderIsListedOnceWhateverItsLinesAndShowsItsIssuedNumber) {
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 7}, {"Razon Social", "Ferreteria Sol"}});
    pruebas::inserta(*bd, "Cabecera Facturas de Venta",
                     {{"Numero", 1}, {"Cliente", 7}, {"numeroE", 15}, {"SerieE", "A"}});
    pruebas::inserta(*bd, "Cabecera Facturas de Venta", {{"Numero", 2}, {"Cliente", 99}});
    for (int l = 1; l <= 3; ++l)
        pruebas::inserta(*bd, "Lineas Facturas de Venta",
                         {{"Numero", 1}, {"Linea", l}, {"Articulo", "TORN-8"}});
    pruebas::inserta(*bd, "Lineas Facturas de Venta",
                     {{"Numero", 2}, {"Linea", 1}, {"Articulo", "TUERCA"}});
    servicio_total_documento.instala([](qint32 numero, const QString& tipo, const QString&,
                            const QString& nombre, bool) {
        return QStringLiteral("%1/%2/%3").arg(numero).arg(tipo, nombre);
    });

    Estado e;
    e.Tabla = "Cabecera Facturas de Venta";
    e.Campo1 = "Numero";
    e.Campo2 = "Cliente";
    e.campos = busqueda::campos_iniciales(e.Tabla, e.Campo1, e.Campo2);
    e.campos.removeDuplicates();
    ASSERT_EQ(e.campos, (QStringList{"Numero", "Cliente", "Numero Emision", "Total"}));
    e.campo_busqueda = "Referencia Articulo";
    e.opcion_busqueda = "Empieza por";
    e.texto_busqueda = "torn";
    EXPECT_EQ(busca(e), (QList<QStringList>{
                            {"0000001", "7 - Ferreteria Sol", "15 - A", "1/Facturas de Venta/Total"}}));

    e.texto_busqueda = "";
    e.opcion_busqueda = "Contiene";
    const auto filas = busca(e);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1].value(2), "");   // not issued
    servicio_total_documento.instala({});
}

// A search narrowed by the search index finds the same rows as the same search reading the whole
// table: accents, ñ/Ñ, letter case, the user's wildcards, one or two characters.
TEST_F(ConsultaBusqueda, TheSearchIndexFindsTheSameRowsAsReadingTheTable) {
    const QStringList descripciones = {
        "Tornillo inoxidable", "TORNILLO LATÓN", "Peña y Ñandú", "PEÑASCO", "pena leve",
        "Camión grúa", "CAMIÓN", "camion sin tilde", "Lámina 100% acero", "Codo_90",
        "Straße", "5 \u212Aelvin", "ÉPOCA", "época", "Ångström"};
    for (int i = 0; i < descripciones.size(); ++i) {
        pruebas::inserta(*bd, "Articulos",
                         {{"Referencia", QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'))},
                          {"Descripcion", descripciones[i]}});
        pruebas::inserta(*bd, "Clientes", {{"Codigo", i + 1}, {"Razon Social", descripciones[i]}});
        pruebas::inserta(*bd, "Cabecera Facturas de Venta", {{"Numero", i + 1}, {"Cliente", i + 1}});
    }
    Estado art;
    art.Tabla = "Articulos";
    art.Campo1 = art.Campo2 = "Referencia";
    art.campos = {"Referencia"};
    art.campo_busqueda = "Descripcion";
    Estado fac;
    fac.Tabla = "Cabecera Facturas de Venta";
    fac.Campo1 = "Numero";
    fac.Campo2 = "Cliente";
    fac.campos = {"Numero"};
    fac.campo_busqueda = "Razon Social Cliente";
    const QStringList patrones = {
        "tor", "TORNILLO", "inox", "peña", "PEÑA", "Peña", "pena", "ña", "Ñ", "ñan", "camión",
        "CAMIÓN", "camion", "mió", "ión", "o", "ll", "in*ble", "?orn", "100%", "o_9", "straße",
        "kel", "KEL", "época", "ÉPO", "epo", "ångs", "ÅNG", "sin tilde", "zzzz", "inox inox"};
    std::vector<std::pair<Estado, QString>> busquedas;
    for (const QString& p : patrones)
        for (const char* opcion : {"Contiene", "Empieza por", "Termina por"})
            for (Estado e : {art, fac}) {
                e.opcion_busqueda = opcion;
                e.texto_busqueda = p;
                busquedas.emplace_back(e, p);
            }
    std::vector<QStringList> con_indice;
    int indexadas = 0;
    for (const auto& [e, p] : busquedas) {
        con_indice.push_back(claves(e));
        if (busqueda::construye_consulta(*bd, e).sql.contains(".busqueda")) ++indexadas;
        else if (e.opcion_busqueda == "Contiene") {
            EXPECT_TRUE(p.size() < 3 || p.contains('*') || p.contains('?') || p.contains('_')) << p.toStdString();
        }
    }
    EXPECT_GE(indexadas, 100);
    // "Empieza por" a plain text (one or two characters too): the rows whose text starts with it,
    // letter case aside for every letter.
    for (std::size_t i = 0; i < busquedas.size(); ++i) {
        const auto& [e, p] = busquedas[i];
        if (e.Tabla != "Articulos" || e.opcion_busqueda != "Empieza por" || p.contains('*') || p.contains('?')) continue;
        QStringList esperadas;
        for (int k = 0; k < descripciones.size(); ++k)
            if (descripciones[k].startsWith(p, Qt::CaseInsensitive))
                esperadas << QStringLiteral("R%1").arg(k, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(con_indice[i], esperadas) << p.toStdString();
    }
    for (const char* t : {"Articulos", "Clientes"}) crea_indice_busqueda(*bd, t, {});
    for (std::size_t i = 0; i < busquedas.size(); ++i) {
        const auto& [e, p] = busquedas[i];
        EXPECT_FALSE(busqueda::construye_consulta(*bd, e).sql.contains(".busqueda"));
        EXPECT_EQ(con_indice[i], claves(e))
            << e.Tabla.toStdString() << " / " << e.opcion_busqueda.toStdString() << " / " << p.toStdString();
    }
    // Not a vacuous comparison.
    art.opcion_busqueda = "Contiene";
    art.texto_busqueda = "peña";
    EXPECT_EQ(claves(art), (QStringList{"R02", "R03"}));
    art.texto_busqueda = "kel";
    EXPECT_EQ(claves(art), QStringList{"R11"});
}

// The notes are in the search index too, and a search in them through it finds the same rows as
// reading the whole table: line breaks, long texts, accents, ñ/Ñ, one or two characters.
TEST_F(ConsultaBusqueda, TheNotesIndexFindsTheSameRowsAsReadingTheTable) {
    const QString largo = QString("relleno ").repeated(600);
    const QStringList notas = {
        "Línea uno\nLínea dos",
        "LINEA TRES\r\nsin tilde",
        "Peña\n\nÑandú al final",
        largo + "aguja en el pajar " + largo,
        largo + "termina en Ñu",
        "Camión\tgrúa 100%",
        "o",
        "",
        "época\nÉPOCA\n",
    };
    for (int i = 0; i < notas.size(); ++i)
        pruebas::inserta(*bd, "Articulos",
                         {{"Referencia", QStringLiteral("N%1").arg(i)}, {"Observaciones", notas[i]}});
    ASSERT_TRUE(columnas_indice_busqueda(*bd, "Articulos").contains("Observaciones"));
    Estado e;
    e.Tabla = "Articulos";
    e.Campo1 = e.Campo2 = "Referencia";
    e.campos = {"Referencia"};
    e.campo_busqueda = "Observaciones";
    const QStringList patrones = {"línea", "LÍNEA", "linea", "uno*dos", "peña", "PEÑA", "ñandú", "Ñ", "ñu",
                                  "aguja", "AGUJA EN", "relleno", "camión", "grúa", "100%", "o", "ña",
                                  "época", "ÉPO", "epo", "sin tilde", "zqxw"};
    std::vector<Estado> busquedas;
    for (const QString& p : patrones)
        for (const char* opcion : {"Contiene", "Empieza por", "Termina por"}) {
            e.opcion_busqueda = opcion;
            e.texto_busqueda = p;
            busquedas.push_back(e);
        }
    std::vector<QStringList> con_indice;
    for (const Estado& b : busquedas) {
        con_indice.push_back(claves(b));
        const bool literal = b.texto_busqueda.size() >= 3 && !b.texto_busqueda.contains('*');
        if (b.opcion_busqueda == "Contiene" && literal) {
            EXPECT_TRUE(busqueda::construye_consulta(*bd, b).sql.contains(".busqueda")) << b.texto_busqueda.toStdString();
        }
    }
    EXPECT_EQ(claves(busquedas[patrones.indexOf("aguja") * 3]), QStringList{"N3"});
    EXPECT_EQ(claves(busquedas[patrones.indexOf("ñu") * 3 + 2]), QStringList{"N4"});
    EXPECT_EQ(claves(busquedas[patrones.indexOf("linea") * 3]), QStringList{"N1"});
    crea_indice_busqueda(*bd, "Articulos", {});
    for (std::size_t i = 0; i < busquedas.size(); ++i) {
        EXPECT_FALSE(busqueda::construye_consulta(*bd, busquedas[i]).sql.contains(".busqueda"));
        EXPECT_EQ(con_indice[i], claves(busquedas[i]))
            << busquedas[i].opcion_busqueda.toStdString() << " / " << busquedas[i].texto_busqueda.toStdString();
    }
}

// A start or a range of an indexed text column takes its pages from the index of that column and
// the key: page by page, the list holds the same rows in the same key order as the whole
// statement, over letter case, accents, ñ/Ñ and one or two characters; the article flags, which
// read other columns, keep the whole statement.
TEST_F(ConsultaBusqueda, PagesOfAnIndexedColumnInKeyOrderAreTheWholeStatementsRows) {
    const QStringList variantes = {"Peña", "PEÑA", "peñasco", "pena", "Pena", "Ñandú", "ñu",
                                   "Pé", "pe_ña", "Otro"};
    const int n = static_cast<int>(busqueda::ModeloRegistros::Pagina) * 2 + 57;
    {
        Transaccion t(*bd);
        // The key's order is not the order of the descriptions, nor of the rows as written.
        for (int i = 0; i < n; ++i)
            pruebas::inserta(*bd, "Articulos",
                             {{"Referencia", QStringLiteral("R%1").arg((i * 7919) % n, 4, 10, QLatin1Char('0'))},
                              {"Descripcion", variantes[i % variantes.size()] + QStringLiteral(" %1").arg(i)},
                              {"Compuesto", i % 3 == 0}});
        t.confirma();
    }
    Estado e = busqueda_articulos({"Referencia", "Descripcion"}, "Descripcion", "Empieza por");
    auto paginas = [&](const Estado& x) {
        busqueda::ModeloRegistros m;
        m.carga(*bd, busqueda::construye_consulta(*bd, x), QFont());
        m.lee_todo();
        QStringList l;
        for (int f = 0; f < m.rowCount(); ++f) l << m.texto(f, 0);
        return l;
    };
    for (const char* texto : {"peña", "PEÑ", "p", "Ñ", "pé", "pe_", "pe*a", "zz"}) {
        e.texto_busqueda = QString::fromUtf8(texto);
        EXPECT_FALSE(busqueda::construye_consulta(*bd, e).sql_pagina.isEmpty()) << texto;
        const QStringList todas = claves(e);
        EXPECT_EQ(paginas(e), todas.isEmpty() ? QStringList{busqueda::ModeloRegistros::Ninguno} : todas) << texto;
        EXPECT_TRUE(std::is_sorted(todas.begin(), todas.end())) << texto;
        if (e.texto_busqueda.contains('*')) continue;
        qsizetype empiezan = 0;
        for (int i = 0; i < n; ++i)
            if (variantes[i % variantes.size()].startsWith(e.texto_busqueda, Qt::CaseInsensitive)) ++empiezan;
        EXPECT_EQ(todas.size(), empiezan) << texto;
    }
    e.texto_busqueda = "pe";
    e.SoloCompuestos = true;
    EXPECT_TRUE(busqueda::construye_consulta(*bd, e).sql_pagina.isEmpty());
    EXPECT_EQ(paginas(e), claves(e));
    e.SoloCompuestos = false;
    e.modo = Modo::Seleccion;
    e.campo_seleccion = "Descripcion";
    e.desde = "PEÑA";
    e.hasta = "ñz";
    EXPECT_FALSE(busqueda::construye_consulta(*bd, e).sql_pagina.isEmpty());
    const QStringList rango = claves(e);
    EXPECT_GT(rango.size(), static_cast<qsizetype>(busqueda::ModeloRegistros::Pagina));
    EXPECT_EQ(paginas(e), rango);
}

// A start of an indexed column as long as its start index's, or longer over a wide range, reads
// its pages from that index in key order: page by page the very rows of the dialog's own
// statement in key order (rows without a key first), whatever the letter case, accents, the
// length of the start (shorter, equal, longer), wildcards after it, and the rows of the same
// first characters that go on otherwise; one search after another of the same dialog.
TEST_F(ConsultaBusqueda, AStartReadFromTheStartIndexListsTheStatementsRowsInKeyOrder) {
    const int n = 6600, m = 15000;
    {
        Transaccion t(*bd);
        // Six kinds of row, the keys in no order and in both letter cases; then a wide group of
        // the same first characters whose longer start is the lesser part.
        bd->Execute(QStringLiteral(
                        "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i + 1 < %2) "
                        "INSERT INTO Articulos (Referencia, Descripcion) SELECT "
                        "printf(CASE WHEN i % 2 THEN 'r%05d' ELSE 'R%05d' END, (i * 7919) % %2), "
                        "CASE WHEN i >= %1 THEN CASE i % 4 WHEN 0 THEN 'tuerca ' ELSE 'tuerzz ' END "
                        "ELSE CASE i % 6 WHEN 0 THEN 'inoxab ' WHEN 1 THEN 'INOXAB ' WHEN 2 THEN 'inoxzz ' "
                        "WHEN 3 THEN 'Inox ' WHEN 4 THEN 'ino ' ELSE 'inóx ' END END || i FROM s")
                        .arg(n)
                        .arg(m));
        int otra = 0;
        for (const char* d : {"inoxab sin clave", "inox", "INOX", "inoxAB", "inox%ab", "inox_ab", "Ñandú", "ñandu 2",
                              "ino", "inoxab sin clave 2", "\xEF\xBB\xBFinoxab bom"}) {
            const QString t = QString::fromUtf8(d);
            pruebas::inserta(*bd, "Articulos",
                             {{"Referencia", t.contains("sin clave") ? QVariant() : QVariant(QStringLiteral("R%1").arg(++otra * 500))},
                              {"Descripcion", t}});
        }
        t.confirma();
    }
    Estado e = busqueda_articulos({"Referencia", "Descripcion"}, "Descripcion", "Empieza por");
    struct Caso {
        const char* texto;
        bool por_inicio;  // read from the start index
    };
    const Caso casos[] = {
        {"inox", true},     {"INOX", true},     {"ino", false},      {"inoxab", true},  {"InoxA", true},
        {"inoxab*", true},  {"inox*b", true},   {"inox?b", true},    {"ñand", true},    {"Ñandú", false},
        {"inox%", false},   {"inoxab 1", false}, {"inoxab", true},   {"zzzz", true},    {"tuer", true},
        {"tuerca", false},
    };
    for (const Caso& k : casos) {
        e.texto_busqueda = QString::fromUtf8(k.texto);
        SCOPED_TRACE(k.texto);
        const busqueda::Consulta c = busqueda::construye_consulta(*bd, e);
        EXPECT_EQ(c.sql_pagina.contains("substr("), k.por_inicio);
        if (k.por_inicio) {
            QStringList plan;
            bd->recorre_consulta("EXPLAIN QUERY PLAN " + c.sql_pagina, c.valores + QVariantList{200, 0},
                                 [&](std::vector<QVariant>& f) { plan << f[3].toString(); });
            EXPECT_TRUE(plan.join(' ').contains(".inicio")) << plan.join(" | ").toStdString();
            EXPECT_FALSE(plan.join(' ').contains("TEMP B-TREE")) << plan.join(" | ").toStdString();
        }
        // The dialog's statement as it stands, in key order.
        QStringList esperadas;
        bd->recorre_consulta(c.sql + ", rowid", c.valores,
                             [&](std::vector<QVariant>& f) { esperadas << f[0].toString() + u'|' + f[1].toString(); });
        if (QByteArray(k.texto) == "inoxab" || QByteArray(k.texto) == "tuerca") {
            ASSERT_GT(esperadas.size(), 2000);
        }
        busqueda::ModeloRegistros m;
        m.carga(*bd, c, QFont());
        auto filas = [&m] {
            QStringList l;
            for (int f = 0; f < m.rowCount(); ++f) l << m.texto(f, 0) + u'|' + m.texto(f, 1);
            return l;
        };
        if (esperadas.isEmpty()) {
            EXPECT_EQ(filas(), QStringList{busqueda::ModeloRegistros::Ninguno + u'|'});
            continue;
        }
        EXPECT_EQ(filas(), esperadas.mid(0, busqueda::ModeloRegistros::Pagina));
        m.lee_todo();
        EXPECT_EQ(filas(), esperadas);
    }
}

// Searches of one dialog one after another take the statement of the last one where only the
// text they bind changes: each still lists what its own statement does (mixed-case and equal
// starts, rows without a key, texts with and without wildcards, a change of the flags), and a
// change of the table since is seen at the next search.
TEST_F(ConsultaBusqueda, SuccessiveStartsOfAnIndexedColumnListTheirOwnRows) {
    {
        Transaccion t(*bd);
        const QStringList d = {"Peña", "PEÑA", "peñasco", "pena", "Pena", "PENA", "Pez", "pe%a"};
        for (int i = 0; i < 60; ++i)
            pruebas::inserta(*bd, "Articulos",
                             {{"Referencia", i % 20 == 9 ? QVariant() : QVariant(QStringLiteral("%1%2").arg(i % 2 ? "r" : "R").arg((i * 37) % 60, 3, 10, QLatin1Char('0')))},
                              {"Descripcion", i % 4 == 1 ? d[i % d.size()] : d[i % d.size()] + QStringLiteral(" %1").arg(i)},
                              {"Compuesto", i % 3 == 0}});
        t.confirma();
    }
    ASSERT_EQ(bd->valor_consulta("SELECT count(*) FROM Articulos WHERE Referencia IS NULL").toInt(), 3);
    Estado e = busqueda_articulos({"Referencia", "Descripcion"}, "Descripcion", "Empieza por");
    // The list's rows, keys and descriptions, beside the plain statement's in the key's order
    // (rows without a key in the order they were written), one text each.
    auto lista = [&]() {
        busqueda::ModeloRegistros m;
        m.carga(*bd, busqueda::construye_consulta(*bd, e), QFont());
        m.lee_todo();
        QStringList l;
        for (int f = 0; f < m.rowCount(); ++f) l << m.texto(f, 0) + u'|' + m.texto(f, 1);
        return l.join(u';');
    };
    auto llana = [&](const QString& patron) {
        QStringList l;
        bd->recorre_consulta(QStringLiteral("SELECT Referencia, Descripcion FROM Articulos WHERE Descripcion LIKE ?1 "
                                            "ESCAPE '\\' %1 ORDER BY Referencia, rowid")
                                 .arg(e.SoloCompuestos ? "AND Compuesto<>0" : ""),
                             {patron}, [&](std::vector<QVariant>& f) { l << f[0].toString() + u'|' + f[1].toString(); });
        return l.isEmpty() ? busqueda::ModeloRegistros::Ninguno + u'|' : l.join(u';');
    };
    struct Paso {
        const char* texto;
        const char* patron;
        bool compuestos;
    };
    const Paso pasos[] = {
        {"peña", "peña%", false}, {"PEÑA*", "PEÑA%", false}, {"pe*a", "pe%a%", false}, {"p?ña", "p_ña%", false},
        {"pena", "pena%", false}, {"pe%", "pe\\%%", false}, {"PE", "PE%", false}, {"PE", "PE%", true},
        {"pez*", "pez%", true},   {"pe*", "pe%", false},      {"zz", "zz%", false},
    };
    for (const Paso& p : pasos) {
        e.texto_busqueda = QString::fromUtf8(p.texto);
        e.SoloCompuestos = p.compuestos;
        EXPECT_EQ(lista(), llana(QString::fromUtf8(p.patron))) << p.texto << p.compuestos;
    }
    // The column renamed: the search names a field the table lacks.
    e.texto_busqueda = "pe";
    e.SoloCompuestos = false;
    ASSERT_EQ(lista(), llana("pe%"));
    bd->renombra_campo("Articulos", "Descripcion", "Descripcion Antigua");
    try {
        busqueda::construye_consulta(*bd, e);
        ADD_FAILURE() << "a field the table lacks";
    } catch (const ErrorTarnex& x) {
        EXPECT_EQ(x.numero(), errores::ElementoNoEncontrado);
    }
}

// A search that no index narrows walks the key's index only part of the way and reads the rest in
// the table's (or a covering index's) order: page by page, the list shows the very rows of the
// whole statement, every column as it shows them, in the key's order. The key's order is not the
// rows' order nor one letter case; rows without a key come first; the matches lie in the keys
// sampled, past them, both, or nowhere; the condition reads a column of an index, of none, or
// two columns.
TEST_F(ConsultaBusqueda, ASearchNoIndexNarrowsShowsTheWholeStatementsRowsPageByPage) {
    const int n = 1500;
    auto rango = [n](int i) { return (i * 7919) % n; };  // the key's place of row i
    {
        Transaccion t(*bd);
        for (int i = 0; i < n; ++i) {
            const int r = rango(i);
            // "ñ": four rows, one among the first keys and "Ñ" once; "€": every other row past
            // the first 900 keys; "x": 150 of the first 200 keys and the last 60.
            QString d = QStringLiteral("Caja %1").arg(r);
            if (r == 5 || r == 700 || r == 1499) d += QStringLiteral(" caña");
            if (r == 1000) d += QStringLiteral(" CAÑA");
            if (r >= 900 && r % 2 == 0) d += QStringLiteral(" 5€");
            if ((r < 200 && r % 4 != 0) || r >= n - 60) d += QStringLiteral(" x");
            pruebas::inserta(*bd, "Articulos",
                             {{"Referencia", QStringLiteral("%1%2").arg(r % 3 ? "r" : "R").arg(r, 4, 10, QLatin1Char('0'))},
                              {"Descripcion", r == 40 ? QVariant() : QVariant(d)},
                              {"Ubicacion", r % 250 == 3 ? QStringLiteral("Peña %1").arg(r) : QStringLiteral("P-%1").arg(r % 40)},
                              {"PVP1", i / 7.0},
                              {"Stock", i % 5},
                              {"Compuesto", i % 3 == 0},
                              {"Fecha Alta", QDate(2024, 1, 1).addDays(i % 366)}});
        }
        for (int i = 0; i < 2; ++i)
            pruebas::inserta(*bd, "Articulos", {{"Referencia", QVariant()}, {"Descripcion", QStringLiteral("Sin clave ñ €")}});
        for (int i = 1; i <= 700; ++i)
            pruebas::inserta(*bd, "Clientes",
                             {{"Codigo", (i * 389) % 701}, {"Razon Social", QStringLiteral("Cliente %1%2").arg(i).arg(i % 97 == 0 ? " Peña" : "")}});
        t.confirma();
    }
    ASSERT_EQ(bd->valor_consulta("SELECT count(*) FROM Articulos WHERE Referencia IS NULL").toInt(), 2);
    Estado art = busqueda_articulos({"Referencia", "Descripcion", "PVP1", "Stock", "Compuesto", "Fecha Alta", "Ubicacion"}, "Descripcion", "Contiene");
    struct Caso {
        const char* campo;
        const char* opcion;
        const char* texto;
        bool no_compuestos;
    };
    const Caso casos[] = {
        {"Descripcion", "Contiene", "a", false},    {"Descripcion", "Contiene", "ñ", false},
        {"Descripcion", "Contiene", "Ñ", false},    {"Descripcion", "Contiene", "€", false},
        {"Descripcion", "Contiene", "ñ€", false},   {"Descripcion", "Contiene", "x", false},
        {"Descripcion", "Termina por", "x", false}, {"Descripcion", "Contiene", "€", true},
        {"Descripcion", "Contiene", "", false},     {"Ubicacion", "Contiene", "ñ", false},
        {"Ubicacion", "Empieza por", "pe", false},  {"Stock", "Contiene", "4", false},
    };
    auto paginas = [&](const Estado& e) {
        busqueda::ModeloRegistros m;
        m.carga(*bd, busqueda::construye_consulta(*bd, e), QFont());
        m.lee_todo();
        QList<QStringList> filas;
        for (int f = 0; f < m.rowCount(); ++f) {
            QStringList fila;
            for (int c = 0; c < m.columnCount(); ++c) fila << m.texto(f, c);
            filas << fila;
        }
        return filas;
    };
    // No walk of an index reading each row by its identity, but for the first keys (a range up
    // to a bound, or the rows without a key).
    auto sin_recorrido = [&](const busqueda::Consulta& c) {
        QStringList plan;
        bd->recorre_consulta("EXPLAIN QUERY PLAN " + c.sql_pagina,
                             c.valores + QVariantList{busqueda::ModeloRegistros::Pagina, 0} + c.valores_pagina,
                             [&](std::vector<QVariant>& f) { plan << f[3].toString(); });
        for (const QString& l : plan)
            if (l.contains(" USING INDEX ") && (l.startsWith("SCAN") || l.contains(">?"))) return false;
        return !plan.isEmpty();
    };
    for (const Caso& k : casos) {
        Estado e = art;
        e.campo_busqueda = k.campo;
        e.opcion_busqueda = k.opcion;
        e.texto_busqueda = QString::fromUtf8(k.texto);
        e.NoCompuestos = k.no_compuestos;
        const std::string nombre = std::string(k.campo) + " / " + k.opcion + " / " + k.texto;
        const busqueda::Consulta c = busqueda::construye_consulta(*bd, e);
        EXPECT_TRUE(c.sql_pagina.contains("UNION ALL")) << nombre;
        EXPECT_TRUE(sin_recorrido(c)) << nombre;
        const QList<QStringList> todas = busca(e);
        if (todas.isEmpty()) EXPECT_EQ(paginas(e).value(0).value(0), busqueda::ModeloRegistros::Ninguno) << nombre;
        else EXPECT_EQ(paginas(e), todas) << nombre;
    }
    // The rows themselves, for a few: the keyless first, then in the key's order whatever the case.
    auto claves_de = [&](const char* texto) {
        Estado e = art;
        e.texto_busqueda = QString::fromUtf8(texto);
        QStringList l;
        for (const QStringList& f : paginas(e)) l << f.value(0);
        return l;
    };
    EXPECT_EQ(claves_de("ñ"), (QStringList{"", "", "r0005", "r0700", "r1000", "r1499"}));
    EXPECT_EQ(claves_de("ñ€"), QStringList{busqueda::ModeloRegistros::Ninguno});
    const QStringList euros = claves_de("€");
    EXPECT_EQ(euros.size(), 2 + 300);
    EXPECT_EQ(euros.value(2), "R0900");
    EXPECT_EQ(euros.value(3), "r0902");
    EXPECT_EQ(euros.last(), "r1498");
    const QStringList equis = claves_de("x");
    EXPECT_EQ(equis.size(), 150 + 60);
    EXPECT_EQ(equis.value(149), "r0199");
    EXPECT_EQ(equis.value(150), "R1440");

    Estado cli = clientes("Contiene", "peña");
    const busqueda::Consulta c = busqueda::construye_consulta(*bd, cli);
    if (c.sql_pagina.contains("UNION ALL")) {
        // Too few rows hold it for the search index to leave it to the table: as any.
        EXPECT_TRUE(sin_recorrido(c));
    }
    cli.texto_busqueda = "ñ";
    EXPECT_TRUE(busqueda::construye_consulta(*bd, cli).sql_pagina.contains("UNION ALL"));
    EXPECT_EQ(paginas(cli), busca(cli));
    EXPECT_EQ(paginas(cli).size(), 7);
}

// The list's texts are those of each cell's value as a recordset types it, whatever is stored:
// numbers of every size and sign, whole ones in a real column, a number column holding text, a
// blob where text goes, Nulls, accents, "€" and long notes; page after page, and sorted. Each
// column is as wide as its widest text measured whole.
TEST_F(ConsultaBusqueda, TheListShowsEachValueAsTheRecordsetReadsIt) {
    const QString largo = QStringLiteral("Nota larga con ñ y € ").repeated(300);
    const QVariantList precios = {0.0, -0.0, 1.0 / 3, -2.0 / 7, 1234.0, -1234567.0, 1e15, 1e300, 1e-20,
                                  0.1 + 0.2, 99999999999999.9, QVariant(), 14285.714285714286};
    const QVariantList stocks = {0, -1, 7, std::numeric_limits<qint32>::max(), QVariant(), -99999};
    const QStringList textos = {"Tornillo", "Peña Ñandú", "Caja 5€", "", "AVAVA WAWA", "日本語", "x"};
    const int n = busqueda::ModeloRegistros::Pagina + 37;
    {
        Transaccion t(*bd);
        for (int i = 0; i < n; ++i)
            pruebas::inserta(*bd, "Articulos",
                             {{"Referencia", QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'))},
                              {"Descripcion", i % 11 == 5 ? QVariant() : QVariant(textos[i % textos.size()] + QString::number(i))},
                              {"PVP1", precios[i % precios.size()]},
                              {"Stock", stocks[i % stocks.size()]},
                              {"Fecha Alta", i % 4 ? QVariant(QDate(2024, 2, 29).addDays(i)) : QVariant()},
                              {"Observaciones", i % 9 == 0 ? largo + QString::number(i) : QStringLiteral("Línea\nsegunda")}});
        // What a recordset reads from values stored past the field's type.
        bd->Execute("UPDATE Articulos SET PVP1 = 'no es número' WHERE Referencia = 'R0003'");
        bd->Execute("UPDATE Articulos SET Stock = '12abc' WHERE Referencia = 'R0004'");
        bd->Execute("UPDATE Articulos SET Stock = 2.5 WHERE Referencia = 'R0006'");
        bd->Execute("UPDATE Articulos SET Descripcion = x'C3B16162FF' WHERE Referencia = 'R0007'");
        bd->Execute("UPDATE Articulos SET Descripcion = 42 WHERE Referencia = 'R0008'");
        bd->Execute("UPDATE Articulos SET \"Fecha Alta\" = '2024-13-45' WHERE Referencia = 'R0009'");
        bd->Execute("UPDATE Articulos SET \"Fecha Alta\" = '1899-12-30' WHERE Referencia = 'R0010'");
        t.confirma();
    }
    Estado e = busqueda_articulos({"Referencia", "Descripcion", "PVP1", "Stock", "Fecha Alta", "Observaciones"},
                                  "Referencia", "Empieza por");
    e.texto_busqueda = "r";
    const QFont fuente(QStringLiteral("Sans Serif"), 10);
    busqueda::ModeloRegistros m;
    m.carga(*bd, busqueda::construye_consulta(*bd, e), fuente);
    EXPECT_EQ(m.rowCount(), busqueda::ModeloRegistros::Pagina);
    ASSERT_TRUE(m.canFetchMore({}));
    m.fetchMore({});
    const QList<QStringList> esperadas = busca(e);
    ASSERT_EQ(esperadas.size(), n);
    auto filas = [&] {
        QList<QStringList> l;
        for (int f = 0; f < m.rowCount(); ++f) {
            QStringList fila;
            for (int c = 0; c < m.columnCount(); ++c) fila << m.texto(f, c);
            l << fila;
        }
        return l;
    };
    EXPECT_EQ(filas(), esperadas);
    EXPECT_EQ(m.data(m.index(2, 2), Qt::DisplayRole).toString(), esperadas[2][2]);
    const QFontMetrics medida(fuente);
    for (int c = 0; c < m.columnCount(); ++c) {
        int esperado = prueba::ancho_titulo_busqueda(medida, m, c);
        for (const QStringList& f : esperadas) esperado = std::max(esperado, busqueda::ancho_twips(medida, f[c]));
        EXPECT_EQ(m.anchos()[static_cast<std::size_t>(c)], esperado) << c;
    }
    // Sorted by the text shown, blind to letter case, the ties in key order.
    m.sort(1, Qt::DescendingOrder);
    QList<QStringList> ordenadas = esperadas;
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const QStringList& a, const QStringList& b) {
        return QString::compare(a[1], b[1], Qt::CaseInsensitive) > 0;
    });
    EXPECT_EQ(filas(), ordenadas);
}

// A text the search index narrows, in a file whose rows were mostly added in the order of their
// keys: the first page, and every page after it, are the rows of the whole statement in key
// order, though they are looked for in the table's order. Each case breaks that order once
// more: a row added last with a key among the first page's, one with a key that lies among them
// only blind to letter case, one without a key, one that does not match, and keys in no order;
// a text contained in a column with an index of its own, and the start of one without.
TEST_F(ConsultaBusqueda, ASearchReadInTheTablesOrderShowsTheKeysFirstRows) {
    const int n = 700;
    struct Caso {
        const char* nombre;
        QVariant clave;  // the row added last, if any
        const char* descripcion;
        bool desordenadas;
    };
    const Caso casos[] = {
        {"in order", QVariant(), nullptr, false},
        {"a low key last", QStringLiteral("k0000a"), "Tornillo inox último", false},
        {"a key among the page's, letter case aside", QStringLiteral("K0200a"),
         "TORNILLO INOX último", false},
        {"no key last", QVariant(QMetaType(QMetaType::QString)), "Tornillo inox sin clave", false},
        {"a low key last that does not match", QStringLiteral("k0000b"), "Arandela", false},
        {"keys in no order", QVariant(), nullptr, true},
    };
    struct Busqueda {
        const char* campo;
        const char* opcion;
        const char* texto;
        const char* patron;
    };
    for (const Busqueda& b : {Busqueda{"Descripcion", "Contiene", "inox", "%inox%"},
                              Busqueda{"Observaciones", "Empieza por", "tornillo inox", "tornillo inox%"}})
    for (const Caso& k : casos) {
        SCOPED_TRACE(b.campo);
        Estado e = busqueda_articulos({"Referencia", "Descripcion", "PVP1"}, b.campo, b.opcion);
        e.texto_busqueda = b.texto;
        {
            Transaccion t(*bd);
            bd->Execute("DELETE FROM Articulos");
            // Two rows in three hold the text; the first keys in small letters, the rest in
            // capitals, so that the page's highest key is another in binary order.
            for (int i = 0; i < n; ++i) {
                const int r = k.desordenadas ? (i * 7919) % n : i;
                pruebas::inserta(
                    *bd, "Articulos",
                    {{"Referencia", QStringLiteral("%1%2")
                                        .arg(r < 150 ? "k" : "K")
                                        .arg(r, 4, 10, QLatin1Char('0'))},
                     {"Descripcion", i % 3 == 2 ? QStringLiteral("Arandela %1").arg(i)
                                                : QStringLiteral("Tornillo inox %1").arg(i)},
                     {"Observaciones", i % 3 == 2 ? QStringLiteral("Arandela %1").arg(i)
                                                  : QStringLiteral("Tornillo inox %1").arg(i)},
                     {"PVP1", i / 4.0}});
            }
            if (k.descripcion)
                pruebas::inserta(
                    *bd, "Articulos",
                    {{"Referencia", k.clave},
                     {"Descripcion", QString::fromUtf8(k.descripcion)},
                     {"Observaciones", QString::fromUtf8(k.descripcion)}});
            t.confirma();
        }
        const busqueda::Consulta c = busqueda::construye_consulta(*bd, e);
        EXPECT_TRUE(c.sql_pagina.contains(".busqueda")) << k.nombre;
        QList<QStringList> esperadas;
        bd->recorre_consulta(
            QStringLiteral("SELECT Referencia, Descripcion, PVP1 FROM Articulos WHERE %1 LIKE ? ORDER BY Referencia")
                .arg(b.campo),
            {QString::fromUtf8(b.patron)}, [&](std::vector<QVariant>& f) {
                std::vector<QVariant> fila(f.begin(), f.end());
                QStringList textos;
                for (const busqueda::Columna& col : c.columnas)
                    textos << busqueda::texto_celda(c, col, fila);
                esperadas << textos;
            });
        ASSERT_GT(esperadas.size(), 2 * busqueda::ModeloRegistros::Pagina) << k.nombre;
        busqueda::ModeloRegistros m;
        m.carga(*bd, c, QFont());
        auto filas = [&m] {
            QList<QStringList> l;
            for (int f = 0; f < m.rowCount(); ++f)
                l << QStringList{m.texto(f, 0), m.texto(f, 1), m.texto(f, 2)};
            return l;
        };
        EXPECT_EQ(filas(), esperadas.mid(0, busqueda::ModeloRegistros::Pagina)) << k.nombre;
        m.lee_todo();
        EXPECT_EQ(filas(), esperadas) << k.nombre;
    }
}

// The pages of a text most rows hold are read from the first keys when they hold them, and from
// the whole table otherwise: either way the statement's own rows in key order, page by page,
// whatever the order the rows were added in.
TEST_F(ConsultaBusqueda, APageOfTheFirstKeysIsTheWholeTablesInKeyOrder) {
    constexpr int n = 1000;
    // The row added `i`-th: its key's place in key order and whether it holds the text.
    struct Caso {
        const char* nombre;
        bool clientes;  // a key of number (the customers) or of text (the articles)
        int (*lugar)(int i);
        bool (*coincide)(int lugar);
        bool sin_clave;  // a matching row without a key added last
    };
    const Caso casos[] = {
        {"rows added against the key's order, most matching", false, [](int i) { return n - 1 - i; },
         [](int l) { return l % 3 != 2; }, false},
        {"rows in no order, most matching", false, [](int i) { return (i * 7919) % n; },
         [](int l) { return l % 4 != 3; }, false},
        {"the first keys hold less than a page", false, [](int i) { return (i * 7919) % n; },
         [](int l) { return l < 450 ? l % 10 == 0 : l % 5 != 4; }, false},
        {"the first keys hold one row short of a page", false, [](int i) { return n - 1 - i; },
         [](int l) { return l < 400 ? l < 199 : true; }, false},
        {"a matching row without a key", false, [](int i) { return (i * 7919) % n; },
         [](int l) { return l % 3 != 2; }, true},
        {"a key of number, rows against its order", true, [](int i) { return n - 1 - i; },
         [](int l) { return l % 3 != 1; }, false},
        {"a key of number, the first keys holding less than a page", true, [](int i) { return (i * 7919) % n; },
         [](int l) { return l < 450 ? l % 10 == 0 : l % 5 != 4; }, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString tabla = k.clientes ? QStringLiteral("Clientes") : QStringLiteral("Articulos");
        const QString columna = k.clientes ? QStringLiteral("Razon Social") : QStringLiteral("Descripcion");
        const QString clave = k.clientes ? QStringLiteral("Codigo") : QStringLiteral("Referencia");
        Estado e = k.clientes ? clientes("Contiene", "inox")
                              : busqueda_articulos({"Referencia", "Descripcion", "PVP1"}, "Descripcion", "Contiene");
        e.texto_busqueda = QStringLiteral("inox");
        {
            Transaccion t(*bd);
            bd->Execute(QStringLiteral("DELETE FROM ") + tabla);
            for (int i = 0; i < n; ++i) {
                const int l = k.lugar(i);
                // Keys of text in both letter cases, so that the binary order is another; texts
                // that hold the text in either case.
                const QVariant v = k.clientes ? QVariant(l * 3 + 1)
                                              : QVariant(QStringLiteral("%1%2").arg(l % 2 ? "k" : "K").arg(
                                                    l, 4, 10, QLatin1Char('0')));
                const QString texto =
                    k.coincide(l) ? QStringLiteral("Tornillo %1 %2").arg(l % 2 ? "inox" : "INOX").arg(i)
                                  : QStringLiteral("Arandela %1").arg(i);
                if (k.clientes)
                    pruebas::inserta(*bd, tabla, {{clave, v}, {columna, texto}});
                else
                    pruebas::inserta(*bd, tabla, {{clave, v}, {columna, texto}, {"PVP1", i / 4.0}});
            }
            if (k.sin_clave)
                pruebas::inserta(*bd, tabla,
                                 {{clave, QVariant(k.clientes ? QMetaType(QMetaType::Int)
                                                              : QMetaType(QMetaType::QString))},
                                  {columna, QStringLiteral("Tornillo inox sin clave")}});
            t.confirma();
        }
        const busqueda::Consulta c = busqueda::construye_consulta(*bd, e);
        EXPECT_FALSE(c.sql_primeras.isEmpty());
        QList<QStringList> esperadas;
        const QString columnas = k.clientes ? QStringLiteral("Codigo, \"Razon Social\"")
                                            : QStringLiteral("Referencia, Descripcion, PVP1");
        bd->recorre_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE \"%3\" LIKE '%inox%' ORDER BY %4")
                                 .arg(columnas, tabla, columna, clave),
                             {}, [&](std::vector<QVariant>& f) {
                                 QStringList textos;
                                 for (const busqueda::Columna& col : c.columnas)
                                     textos << busqueda::texto_celda(c, col, f);
                                 esperadas << textos;
                             });
        ASSERT_GT(esperadas.size(), 2 * busqueda::ModeloRegistros::Pagina);
        busqueda::ModeloRegistros m;
        m.carga(*bd, c, QFont());
        auto filas = [&] {
            QList<QStringList> l;
            for (int f = 0; f < m.rowCount(); ++f) {
                QStringList fila;
                for (int col = 0; col < static_cast<int>(c.columnas.size()); ++col) fila << m.texto(f, col);
                l << fila;
            }
            return l;
        };
        EXPECT_EQ(filas(), esperadas.mid(0, busqueda::ModeloRegistros::Pagina));
        // The columns as wide as the page's own rows need, whichever way it was read.
        busqueda::Consulta sin_primeras = c;
        sin_primeras.sql_primeras.clear();
        busqueda::ModeloRegistros otro;
        otro.carga(*bd, sin_primeras, QFont());
        EXPECT_EQ(m.anchos(), otro.anchos());
        m.lee_todo();
        EXPECT_EQ(filas(), esperadas);
    }
}

// A search typed on while another copy of the program writes: the rows it added since the last
// keystroke are on the next page read (the search index has only noted them), and a keystroke
// after that brings them into the index; a search index dropped and made again on this
// connection is asked for its columns anew.
TEST_F(ConsultaBusqueda, TypingOnListsWhatAnotherCopyWroteSinceTheLastKeystroke) {
    {
        Transaccion t(*bd);
        bd->Execute("DELETE FROM Articulos");
        for (int i = 0; i < 300; ++i)
            pruebas::inserta(*bd, "Articulos",
                             {{"Referencia", QStringLiteral("K%1").arg(i + 100, 4, 10, QLatin1Char('0'))},
                              {"Descripcion", QStringLiteral("Tornillo inox %1").arg(i)}});
        t.confirma();
    }
    pon_al_dia_indice_busqueda(*bd, "Articulos");
    Estado e = busqueda_articulos({"Referencia", "Descripcion"}, "Descripcion", "Contiene");
    const auto primeras = [&](const QString& texto) {
        e.texto_busqueda = texto;
        busqueda::ModeloRegistros m;
        m.carga(*bd, busqueda::construye_consulta(*bd, e), QFont());
        QStringList r;
        for (int f = 0; f < std::min(m.rowCount(), 3); ++f) r << m.texto(f, 0);
        return r;
    };
    pruebas::SqliteDirecta otra(bd->Name(), true);
    const auto notadas = [&] { return otra.valor("SELECT count(*) FROM \"Articulos.busqueda_pendientes\"").toInt(); };
    const auto lista = [&](const QString& texto) {
        e.texto_busqueda = texto;
        busqueda::ModeloRegistros m;
        m.busca(*bd, e, QFont());
        QStringList r;
        for (int f = 0; f < std::min(m.rowCount(), 3); ++f) r << m.texto(f, 0);
        return r;
    };
    EXPECT_EQ(primeras("inox"), (QStringList{"K0100", "K0101", "K0102"}));
    EXPECT_EQ(primeras("inox 1"), (QStringList{"K0101", "K0110", "K0111"}));
    otra.ejecuta("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('K0001', 'Tornillo inox nuevo 1')");
    EXPECT_EQ(notadas(), 1);
    EXPECT_EQ(primeras("inox"), (QStringList{"K0001", "K0100", "K0101"}));
    EXPECT_EQ(primeras("inox n"), (QStringList{"K0001"}));
    EXPECT_EQ(notadas(), 0);
    otra.ejecuta("UPDATE Articulos SET Descripcion = 'Arandela' WHERE Referencia = 'K0100'");
    EXPECT_EQ(primeras("inox"), (QStringList{"K0001", "K0101", "K0102"}));
    primeras("inox 1");
    EXPECT_EQ(notadas(), 0);
    // The index over the key alone: a search in the description reads the table.
    crea_indice_busqueda(*bd, "Articulos", {"Referencia"});
    EXPECT_FALSE(busqueda::construye_consulta(*bd, e).sql.contains(".busqueda"));
    EXPECT_EQ(primeras("inox"), (QStringList{"K0001", "K0101", "K0102"}));
    crea_indice_busqueda(*bd, "Articulos", {"Referencia", "Descripcion"});
    EXPECT_TRUE(busqueda::construye_consulta(*bd, e).sql.contains(".busqueda"));
    EXPECT_EQ(primeras("inox"), (QStringList{"K0001", "K0101", "K0102"}));
    // Another copy drops the search index between two keystrokes: the list the dialog reads
    // still shows the rows, read from the table.
    EXPECT_EQ(lista("inox"), (QStringList{"K0001", "K0101", "K0102"}));
    for (const char* t : {"alta", "baja", "cambio"})
        otra.ejecuta(QStringLiteral("DROP TRIGGER \"Articulos.busqueda.%1\"").arg(t));
    otra.ejecuta("DROP TABLE \"Articulos.busqueda_pendientes\"");
    otra.ejecuta("DROP TABLE \"Articulos.busqueda\"");
    // (Fewer than a page among the first keys: the page reads the index's candidates.)
    EXPECT_EQ(lista("inox 1"), (QStringList{"K0101", "K0110", "K0111"}));
    EXPECT_FALSE(busqueda::construye_consulta(*bd, e).sql.contains(".busqueda"));
}

TEST_F(ConsultaBusqueda, ArticleFlagsApplyInSearchModeOnly) {
    pruebas::inserta(*bd, "Articulos",
                     {{"Referencia", "A"}, {"Compuesto", true}, {"Tipo Articulo", "Material"}});
    pruebas::inserta(*bd, "Articulos",
                     {{"Referencia", "B"}, {"Compuesto", false}, {"Tipo Articulo", "Mano de Obra"}});
    Estado e;
    e.Tabla = "Articulos";
    e.Campo1 = e.Campo2 = "Referencia";
    e.campos = {"Referencia"};
    e.campo_busqueda = "Referencia";
    e.SoloCompuestos = true;
    EXPECT_EQ(claves(e), QStringList{"A"});
    e.SoloCompuestos = false;
    e.SoloManodeObra = true;
    EXPECT_EQ(claves(e), QStringList{"B"});
    e.NoCompuestos = e.SoloCompuestos = true;
    EXPECT_TRUE(claves(e).isEmpty());
    e.Actualiza = true;
    EXPECT_EQ(claves(e), (QStringList{"A", "B"}));
}

TEST_F(ConsultaBusqueda, CaptionsAndOfferedFieldsFollowTheTable) {
    EXPECT_EQ(busqueda::palabra_entidad("Cabecera Facturas de Venta"), "Facturas de Venta");
    EXPECT_EQ(busqueda::palabra_entidad("Cabecera Tickets de Venta"), "Cabecera Tickets de Venta");
    EXPECT_EQ(busqueda::campos_totales("Cabecera Pedidos a Proveedores").size(), 10);
    EXPECT_EQ(busqueda::campos_totales("Cabecera Facturas de Venta").size(), 25);
    EXPECT_TRUE(busqueda::campos_totales("Clientes").isEmpty());

    estado().TiposIVA = {0, 21, 10, 4, 5.2};
    EXPECT_TRUE(busqueda::columnas_totales("Base 21%"));
    EXPECT_TRUE(busqueda::columnas_totales("IVA 5,2%"));
    EXPECT_TRUE(busqueda::columnas_totales("Pendiente Pago"));
    EXPECT_FALSE(busqueda::columnas_totales("Base 5.2%"));
    EXPECT_FALSE(busqueda::columnas_totales("total"));

    QString inicial;
    const QStringList busqueda_cabecera = busqueda::contenido_campos_busqueda(
        bd->definicion_tabla("Cabecera Facturas de Venta"), &inicial);
    EXPECT_EQ(busqueda_cabecera.indexOf("Razon Social Cliente"), 4);
    EXPECT_EQ(busqueda_cabecera.indexOf("Descripcion Articulo"), 6);
    EXPECT_EQ(inicial, "Razon Social");
}

}  // namespace
}  // namespace tarnex
