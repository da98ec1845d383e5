/*
 * Drives the dBASE accounting export from a company made for the test and reads the result back.
 * SetUp copies the company template and writes the link's dBASE templates; a test then inserts
 * dues or invoices, builds a request, exports it and compares what a separate reader finds in the
 * link folder. The failure check takes the same path to show that a failed run leaves that folder
 * as it was. The insert helpers and the row reader all work through base_datos_empresa().
 */
#include "PruebaEnlace.h"

#include "PlantillaPrueba.h"
#include "app/RegistroPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "schema/PasoEsquema.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <iostream>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <shapefil.h>

namespace tarnex::pruebas {

void PruebaEnlace::SetUp() {
    PruebaTarnex::SetUp();
    vacia_cadena();
    borra_registro_ventanas();
    registra_programa();
    ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
    EstadoPrograma& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    fija_euros();
    msg.limpia();
    // The handler captures this fixture, so it must be taken off before the fixture dies; TearDown
    // does that first.
    fija_aviso_sonoro([this] { ++pitidos; });
    plantillas();
}

void PruebaEnlace::TearDown() {
    fija_aviso_sonoro({});
    for (QWidget* w : QApplication::topLevelWidgets()) delete w;
    cierra_base_datos_auxiliar();
    borra_registro_ventanas();
    vacia_cadena();
    PruebaTarnex::TearDown();
}

// Fields, placeholders and values grow side by side, so each ? binds the value at its own
// position. Given only Numero = 5 for "Recibos de Clientes", the row is written with Numero and
// Moneda, bound to 5 and 2.
void PruebaEnlace::fila(const QString& tabla, std::initializer_list<std::pair<QString, QVariant>> valores) {
    QStringList campos, marcas;
    QVariantList v;
    bool con_moneda = false;
    for (const auto& [c, x] : valores) {
        campos << cita_identificador(c);
        marcas << QStringLiteral("?");
        v << x;
        con_moneda = con_moneda || c == QLatin1String("Moneda");
    }
    // A due names its currency, as the program writes it (the template's default is the other one).
    if (!con_moneda && (tabla == QLatin1String("Recibos de Clientes") || tabla == QLatin1String("Pagos a Proveedores"))) {
        campos << cita_identificador(QStringLiteral("Moneda"));
        marcas << QStringLiteral("?");
        v << 2;
    }
    base_datos_empresa().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(cita_identificador(tabla), campos.join(','), marcas.join(',')),
                                 v);
}

// Works on a copy of cabecera: Numero and Moneda replace what the caller gave, while Fecha is
// filled in only when missing.
void PruebaEnlace::factura(const QString& tipo, qint32 numero, const QVariantMap& cabecera,
                           const std::vector<Linea>& lineas) {
    BaseDatos& bd = base_datos_empresa();
    QVariantMap c = cabecera;
    c[QStringLiteral("Numero")] = numero;
    if (!c.contains(QStringLiteral("Fecha"))) c[QStringLiteral("Fecha")] = QDate(2024, 3, 15);
    c[QStringLiteral("Moneda")] = 2;
    QStringList campos, marcas;
    QVariantList v;
    for (auto it = c.begin(); it != c.end(); ++it) {
        campos << cita_identificador(it.key());
        marcas << QStringLiteral("?");
        v << it.value();
    }
    // Header, lines and seal share one transaction, so an exception on the way skips confirma().
    // The seal comes last, when the header and its lines are already in the tables.
    Transaccion t(bd);
    bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(cita_identificador(QStringLiteral("Cabecera ") + tipo), campos.join(','), marcas.join(',')),
               v);
    int n = 0;
    for (const Linea& l : lineas)
        bd.Execute(QStringLiteral("INSERT INTO %1 (Numero, Linea, Articulo, Cantidad, Precio, Descuento, IVA, RE) "
                                  "VALUES (?, ?, 'A1', ?, ?, ?, ?, ?)")
                       .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
                   {numero, ++n, l.cantidad, l.precio, l.descuento, l.iva, l.re});
    if (tipo == QLatin1String("Facturas de Venta")) SelloHashDocumento(tipo, numero, true);
    t.confirma();
}

// The old rows go first, so the table ends up with just the given codes; an empty list leaves it
// empty.
void PruebaEnlace::tipos_impuestos(const std::vector<std::tuple<int, double, double>>& tipos) {
    BaseDatos& bd = base_datos_empresa();
    bd.Execute(QStringLiteral("DELETE FROM [Tipos de Impuestos]"));
    for (const auto& [codigo, iva, recargo] : tipos)
        bd.Execute(QStringLiteral("INSERT INTO [Tipos de Impuestos] (Codigo, Nombre, IVA, Recargo) VALUES (?, 'T', ?, ?)"),
                   {codigo, iva, recargo});
}

namespace {

// shapelib picks the extension itself: for XDIARIO_CONTAPLUS.DBF it gets the path without
// extension and creates XDIARIO_CONTAPLUS.dbf, renamed at the end. controlador is passed as text,
// 0x57 becoming LDID/87, and ends up as the language driver byte of the header. No records are
// added.
void escribe_plantilla(const QString& fichero, int controlador,
                       const std::vector<std::tuple<const char*, char, int, int>>& columnas) {
    const QString base = QFileInfo(fichero).dir().filePath(QFileInfo(fichero).completeBaseName());
    DBFHandle h = DBFCreateEx(QFile::encodeName(base).constData(),
                              QStringLiteral("LDID/%1").arg(controlador).toLatin1().constData());
    ASSERT_NE(h, nullptr);
    for (const auto& [nombre, tipo, ancho, decimales] : columnas)
        ASSERT_GE(DBFAddNativeFieldType(h, nombre, tipo, ancho, decimales), 0) << nombre;
    // Closing writes the header to disk, so it comes before the rename. An earlier template is
    // removed because QFile::rename does not overwrite.
    DBFClose(h);
    QFile::remove(fichero);
    ASSERT_TRUE(QFile::rename(base + QStringLiteral(".dbf"), fichero));
}

}  // namespace

// Columns are created in the order listed. A width counts the decimal point too, so IVA with 5 and
// 2 holds at most 99.99.
void PruebaEnlace::plantillas(const QString& enlace, int controlador) {
    escribe_plantilla(ruta(QStringLiteral("XDIARIO_%1.DBF").arg(enlace)), controlador,
                      {{"ASIEN", 'N', 6, 0},     {"FECHA", 'D', 8, 0},     {"SUBCTA", 'C', 12, 0},
                       {"CONTRA", 'C', 12, 0},   {"PTADEBE", 'N', 16, 0},  {"CONCEPTO", 'C', 25, 0},
                       {"PTAHABER", 'N', 16, 0}, {"FACTURA", 'N', 8, 0},   {"BASEIMPO", 'N', 16, 0},
                       {"IVA", 'N', 5, 2},       {"RECEQUIV", 'N', 5, 2},  {"DOCUMENTO", 'C', 10, 0},
                       {"MONEDAUSO", 'C', 1, 0}, {"EURODEBE", 'N', 16, 2}, {"EUROHABER", 'N', 16, 2},
                       {"BASEEURO", 'N', 16, 2}});
    escribe_plantilla(ruta(QStringLiteral("XSUBCTA_%1.DBF").arg(enlace)), controlador,
                      {{"COD", 'C', 12, 0},
                       {"TITULO", 'C', 30, 0},
                       {"NIF", 'C', 15, 0},
                       {"DOMICILIO", 'C', 35, 0},
                       {"POBLACION", 'C', 25, 0},
                       {"PROVINCIA", 'C', 20, 0},
                       {"CODPOSTAL", 'C', 5, 0}});
}

TablaLeida PruebaEnlace::lee_dbf(const QString& fichero) {
    // Strict decoding makes a byte that the table's code page lacks end the script with an error
    // instead of being replaced. Dates turn into ISO text because JSON has no date type, and
    // json.dumps escapes non-ASCII characters, so the encoding of stdout does not matter.
    static const char* guion =
        "import sys, json, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
        "filas = [{k: (v.isoformat() if hasattr(v, 'isoformat') else v) for k, v in r.items()} for r in t]\n"
        "fecha = t.date.isoformat() if t.date else ''\n"
        "print(json.dumps({'codificacion': t.encoding, 'fecha': fecha, 'filas': filas}))\n";
    QProcess p;
    const QString python =
        QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(guion), fichero});
    TablaLeida r;
    // waitForFinished also returns false when the interpreter cannot be started. The failure is
    // recorded and the caller goes on with an empty table.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "dbfread could not read " << fichero.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return r;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    r.codificacion = o.value(QStringLiteral("codificacion")).toString();
    r.fecha = o.value(QStringLiteral("fecha")).toString();
    r.filas = o.value(QStringLiteral("filas")).toArray();
    return r;
}

PeticionEnlace PruebaEnlace::peticion(const QString& tipo, qint32 desde, qint32 hasta) const {
    PeticionEnlace p;
    p.tipo = tipo;
    p.carpeta = carpeta_enlace();
    p.cuentas = {QStringLiteral("430"), QStringLiteral("400"),     QStringLiteral("477"),
                 QStringLiteral("472"), QStringLiteral("475"),     QStringLiteral("7"),
                 QStringLiteral("7000001"), QStringLiteral("6000001"), QStringLiteral("5700001")};
    p.desde = QString::number(desde);
    p.hasta = QString::number(hasta);
    return p;
}

int PruebaEnlace::exporta(const PeticionEnlace& p, const VarianteEnlace& v) {
    return exporta_enlace(p, v, aviso_sonoro);
}

// A file of zero bytes still gives a 16-byte digest, so it differs from one that cannot be opened.
QByteArray huella(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

// Call it with both files already in the link folder: their hashes are taken once, before the
// first case, and later cases are compared with those same values. The loop does not undo what a
// prepara changes.
void PruebaEnlace::comprueba_fallos(const std::vector<CasoFallo>& casos, const VarianteEnlace& v,
                                    const std::function<void()>& sin_marcas) {
    const QByteArray diario = huella(carpeta_enlace() + "/XDIARIO.DBF");
    const QByteArray subcuentas = huella(carpeta_enlace() + "/XSUBCTA.DBF");
    for (const CasoFallo& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PeticionEnlace p = c.prepara();
        // prepara has already run, so a folder still writable here means that its permissions do
        // not bind this user and the expected error could not arise.
        if (c.numero == 75 && QFileInfo(carpeta_enlace()).isWritable()) {
            std::cout << "A read-only folder cannot be made for this user: that case is passed over.\n";
            continue;
        }
        try {
            exporta(p, v);
            ADD_FAILURE() << "the run did not fail";
        } catch (const ErrorTarnex& e) {
            if (c.numero >= 0) {
                EXPECT_EQ(e.numero(), c.numero);
            }
            EXPECT_TRUE(e.descripcion().contains(QLatin1String(c.en_descripcion))) << e.descripcion().toStdString();
        }
        EXPECT_EQ(huella(carpeta_enlace() + "/XDIARIO.DBF"), diario);
        EXPECT_EQ(huella(carpeta_enlace() + "/XSUBCTA.DBF"), subcuentas);
        // Counting hidden files too shows that no working file stayed behind. It also catches both
        // files being absent, when their empty hashes would match.
        EXPECT_EQ(QDir(carpeta_enlace()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        sin_marcas();
    }
    QFile::setPermissions(carpeta_enlace(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// ASSERT macros need a void function, so a missing row is recorded with ADD_FAILURE and gives an
// empty map. If several rows share the number, only the first is read.
QVariantMap PruebaEnlace::registro(const QString& tabla, qint32 numero) const {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE Numero = ?").arg(cita_identificador(tabla)), TipoRecordset::Dinamico,
        {numero});
    QVariantMap r;
    if (rs->Eof()) {
        ADD_FAILURE() << "no row " << numero << " in " << tabla.toStdString();
        return r;
    }
    for (int i = 0; i < rs->Campos(); ++i) r.insert(rs->Campo(i).Nombre, rs->valor(i));
    return r;
}

}  // namespace tarnex::pruebas
