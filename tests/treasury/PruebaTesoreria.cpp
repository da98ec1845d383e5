/*
 * Builds a company database for each treasury test, fills it, opens the receipts window on it and
 * reads back the results. SetUp copies the template and sets the shared state behind estado();
 * TearDown drops the window and then the database. Rows go in through inserta and come back
 * through fila, while recibos_del_fichero works from a bank file alone. That function undoes the
 * numbering recibos_sellados gives to clients and invoices, so the two must change together.
 */
#include "PruebaTesoreria.h"

#include "BaseDatosPrueba.h"
#include "ImpresionPdf.h"
#include "PlantillaPrueba.h"
#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "schema/PasoEsquema.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/sepa/RemesaSepa.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace tarnex::pruebas {

void PruebaTesoreria::SetUp() {
    PruebaTarnex::SetUp();
    vacia_cadena();
    // The registry is emptied before registra_programa fills it, so no registration from an
    // earlier test is left under the new ones.
    borra_registro_ventanas();
    registra_programa();
    // A failed copy ends this SetUp here, before estado() names a company file that is not there.
    ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    estado().MonedaPrincipal = 2;
    estado().DecEuros = 2;
    estado().DecPesetas = 0;
    estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
    auto u = crea_usuarios();
    inserta_usuario(*u, QStringLiteral("PEPE"), derechos_usuario());
    estado().UsuarioActual = QStringLiteral("PEPE");
}

void PruebaTesoreria::TearDown() {
    // The window goes first, so that it does not outlive the database it was opened on; the base
    // class is torn down last, mirroring SetUp.
    ventana.reset();
    cierra_base_datos_auxiliar();
    borra_registro_ventanas();
    vacia_cadena();
    PruebaTarnex::TearDown();
}

void PruebaTesoreria::procesa() {
    // Handling one event can post another, which a later pass picks up.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void PruebaTesoreria::inserta(const QString& tabla, const QVariantMap& valores) {
    QStringList cols, marcas;
    QVariantList v;
    // Names, marks and values grow in the same loop, so they stay aligned whatever order the map
    // gives. {Numero: 7, Importe: 10} becomes ([Importe],[Numero]) VALUES (?,?) with 10 and 7. The
    // brackets allow names with spaces, such as "Razon Social".
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) {
        cols << QLatin1Char('[') + i.key() + QLatin1Char(']');
        marcas << QStringLiteral("?");
        v << i.value();
    }
    base_datos_empresa().Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                     .arg(tabla, cols.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                                 v);
}

void PruebaTesoreria::recibos_sellados(int cuantos) {
    empresa_remesadora(QStringLiteral("B46123451"), QStringLiteral("Talleres Uno SL"), QStringLiteral("C/ Mayor 1"));
    const QString recibos = QStringLiteral("Recibos de Clientes");
    // Receipt 2, for example, is for 20.00, belongs to client 42 and comes from invoice 2400002.
    for (int n = 1; n <= cuantos; ++n) {
        inserta_cliente(40 + n, QStringLiteral("CLIENTE %1").arg(n));
        const QVariantMap v{{"Numero", n},          {"Cliente", 40 + n},   {"Importe", 10.0 * n},
                            {"Factura", 2400000 + n}, {"Vencimiento", QDate(2024, 6, 5)},
                            {"Estado", "Pendiente"}, {"Moneda", 2},        {"IBAN", "ES70"},
                            {"Entidad", "0049"},     {"Sucursal", "1500"}, {"DC", "01"},
                            {"Cuenta", "0512345678"}};
        EscrituraSellada(recibos, n, [&] { inserta(recibos, v); });
    }
    reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 30, 0)));
    QFile::copy(QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), ruta("pain.008.001.02.xsd"));
}

void PruebaTesoreria::decimales_e_impuestos() {
    EstadoPrograma& e = estado();
    e.DecCantidades = e.DecDescuento = e.DecSumasDocumento = e.DecTotalDocumento = 2;
    e.TiposIVA = {21, 10, 4, 0, 0};
    e.TiposRE = {5.2, 1.4, 0.5, 0, 0};
}

void PruebaTesoreria::empresa_remesadora(const QString& nif, const QString& razon, const QString& domicilio) {
    estado().EmpNIF = nif;
    estado().EmpRazonSocial = razon;
    estado().EmpDomicilio = domicilio;
    estado().DecTotalDocumento = 2;
    // The account is stored in five separate parts, as strings, which keeps leading zeros such as
    // those of 0418.
    guarda_ajuste_remesa(QStringLiteral("ibanRemesaRecibos"), QStringLiteral("ES91"));
    guarda_ajuste_remesa(QStringLiteral("EntidadRemesaRecibos"), QStringLiteral("2100"));
    guarda_ajuste_remesa(QStringLiteral("SucursalRemesaRecibos"), QStringLiteral("0418"));
    guarda_ajuste_remesa(QStringLiteral("DCRemesaRecibos"), QStringLiteral("45"));
    guarda_ajuste_remesa(QStringLiteral("CuentaRemesaRecibos"), QStringLiteral("0200051332"));
}

void PruebaTesoreria::inserta_cliente(qint32 codigo, const QString& nombre, const QVariantMap& otros) {
    // The code and name are written over the copy of `otros`, so they win if it carries the same
    // columns.
    QVariantMap v = otros;
    v[QStringLiteral("Codigo")] = codigo;
    v[QStringLiteral("Razon Social")] = nombre;
    inserta(QStringLiteral("Clientes"), v);
}

// Gives the first matching row, or an empty map if there is none. Reading a column of an empty map
// as text gives "", the same as an empty column.
QVariantMap PruebaTesoreria::fila(const QString& tabla, const QString& clave, qint32 numero) const {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(tabla, clave), TipoRecordset::Dinamico, {numero});
    QVariantMap r;
    if (rs->Eof()) return r;
    for (int i = 0; i < rs->Campos(); ++i) r.insert(rs->Campo(i).Nombre, rs->valor(i));
    return r;
}

frmRecibosPagos& PruebaTesoreria::abre(const QString& tabla, const QVariantMap& propiedades) {
    // Any earlier window is replaced, so a reference from a previous call is no longer valid. The
    // properties are set before show() so that the window already has them when it appears.
    ventana = std::make_unique<frmRecibosPagos>();
    ventana->setProperty("NombreDocumento", tabla);
    for (auto i = propiedades.cbegin(); i != propiedades.cend(); ++i)
        ventana->setProperty(i.key().toUtf8().constData(), i.value());
    ventana->show();
    ventana->activateWindow();
    procesa();
    return *ventana;
}

QStringList PruebaTesoreria::log() const {
    QFile f(ruta("LOG"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r;
    // Trimming also removes the carriage return of a CRLF line end. A log that cannot be opened
    // gives an empty list, as an empty log does.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty()) r << QString::fromLatin1(l.trimmed());
    return r;
}

void PruebaTesoreria::derechos(const QStringList& lista) {
    auto u = base_datos_usuarios();
    // Every user is removed, then PEPE returns with just these rights; estado().UsuarioActual
    // still names him.
    u->Execute(QStringLiteral("DELETE FROM Usuarios"));
    inserta_usuario(*u, QStringLiteral("PEPE"), lista);
}

QString PruebaTesoreria::imprime_pdf(const std::function<void()>& imprime, QString* tamano) {
    const QString pdf = ruta("lista.pdf");
    const QString texto = imprime_en_pdf(pdf, imprime);
    // A line such as "Page size:   595 x 842 pts (A4)" is cut to "595 x 842 pts (A4)". If pdfinfo
    // prints nothing, the result is empty.
    if (tamano) {
        QProcess p;
        p.start("pdfinfo", {pdf});
        p.waitForFinished(20000);
        *tamano = QString::fromUtf8(p.readAllStandardOutput()).section("Page size:", 1).section('\n', 0, 0).simplified();
    }
    return texto;
}

std::set<qint32> recibos_del_fichero(const QString& fichero, const QString& esquema) {
    std::set<qint32> r;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("<?xml")) {
        QProcess v;
        v.start("xmllint", {"--nonet", "--noout", "--schema", esquema, fichero});
        v.waitForFinished(60000);
        // This has to be EXPECT: ASSERT returns without a value, which does not compile in a
        // function that returns a set.
        EXPECT_EQ(v.exitCode(), 0) << fichero.toStdString() << ": " << v.readAllStandardError().toStdString();
        QProcess p;
        // local-name() matches the element whatever its namespace; a plain //MndtId would miss
        // elements in the SEPA namespace.
        p.start("xmllint", {"--nonet", "--xpath", "//*[local-name()='MndtId']/text()", fichero});
        p.waitForFinished(30000);
        for (const QString& n : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            r.insert(n.toInt());
        return r;
    }
    for (const QString& l : QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts)) {
        // The code takes six characters from position 22: client 42 gives receipt 2.
        if (l.startsWith("5680")) r.insert(l.mid(22, 6).toInt() - 40);  // the debtor's client code
        if (l.startsWith("03")) {
            // Records without this text are passed over. The 11 is the length of "FACTURA N. ",
            // and invoice 2400003 gives receipt 3.
            const qsizetype i = l.indexOf("FACTURA N. ");
            if (i >= 0) r.insert(l.mid(i + 11).trimmed().toInt() - 2400000);
        }
    }
    return r;
}

}  // namespace tarnex::pruebas
