/*
 * Sets up the supplier tests and supplies the totals engine they calculate with. The fixture adds
 * the supplier windows and the euro settings to the client fixture, and its helpers insert
 * suppliers, open the window, send it keys and count rows. instala_motor_prueba fills the
 * program's calculation services with lambdas that read the company file they are given, or the
 * open company when the name is empty. A test that needs figures must install this engine after
 * SetUp.
 */
#include "core/text/FormatoImporte.h"
#include "PruebaProveedores.h"

#include "core/data/DocumentosVigentes.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "masters/RegistroMaestros.h"
#include "masters/clients/frmClientes.h"
#include "masters/suppliers/frmProveedores.h"

#include <QApplication>
#include <QTest>

namespace tarnex::pruebas {

void PruebaProveedores::SetUp() {
    PruebaClientes::SetUp();
    registra_ventanas_proveedores();
    // A euro company with the usual decimals.
    EstadoPrograma& e = estado();
    // Currency 2 makes the euro the main one, and the rate is the fixed 166.386 pesetas to a euro.
    e.MonedaPrincipal = 2;
    e.RelacionMonedas = 166.386;
    e.DecEuros = 2;
    e.DecDescuento = 2;
    e.DecPesetas = 0;
    e.DecTotalDocumento = 2;
}

void PruebaProveedores::TearDown() {
    // The window goes first, while the database and the services it may still use are there.
    prov.reset();
    // An engine left over from one test would hide the missing-service error that another test
    // expects.
    servicio_total_documento.instala({});
    servicio_importe_documento.instala({});
    servicio_importe_registro.instala({});
    servicio_importe_en_moneda.instala({});
    PruebaClientes::TearDown();
}

void PruebaProveedores::inserta_proveedor(qint32 codigo, const QString& nombre, const QString& nif) {
    base_datos_empresa().Execute(
        QStringLiteral("INSERT INTO Proveedores (Codigo, [Razon Social], NIF) VALUES (?, ?, ?)"),
        {codigo, nombre, nif});
}

frmProveedores& PruebaProveedores::abre_proveedores() {
    prov = std::make_unique<frmProveedores>();
    prov->show();
    prov->activateWindow();
    QApplication::processEvents();
    // The second round gives work queued during the first a chance to run before the messages are
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    msg.limpia();
    return *prov;
}

void PruebaProveedores::pulsa(int tecla, Qt::KeyboardModifiers m) {
    QWidget* destino = QApplication::focusWidget();
    // Keys go to the focused widget, as a user's would. With no focus, or with the focus in
    // another window, the supplier window itself receives them, so it must have been opened
    // before.
    if (!destino || destino->window() != prov.get()) destino = prov.get();
    QTest::keyClick(destino, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
}

qint64 PruebaProveedores::cuenta(const QString& sql) {
    return base_datos_empresa().valor_consulta(sql).toLongLong();
}

namespace {

// Returns null for an empty name, which the callers take to mean the open company. They keep the
// pointer in a local variable because the reference they work with is valid only while it lives.
std::shared_ptr<BaseDatos> base_de(const QString& fichero) {
    if (fichero.isEmpty()) return nullptr;
    return BaseDatos::abre(ruta_fichero_empresa(fichero), true);
}

}  // namespace

void instala_motor_prueba() {
    servicio_total_documento.instala([](qint32 numero, const QString& tipo, const QString& fichero,
                            const QString&, bool) {
        auto propia = base_de(fichero);
        BaseDatos& bd = propia ? *propia : base_datos_empresa();
        // The type completes the table name, so "Facturas de Compra" reads from "Lineas Facturas
        // de Compra". A table name cannot be a bound parameter, hence the quoting. A document
        // without lines gives 0 rather than null.
        const QVariant v = bd.valor_consulta(
            QStringLiteral("SELECT COALESCE(SUM(Cantidad * Precio), 0) FROM %1 WHERE Numero = ?")
                .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
            {numero});
        return formatea(QVariant(v.toDouble()), formato::TotalDocumento);
    });
    // The same sum as a figure, at the document-total decimals as the text shows it.
    servicio_importe_documento.instala([](qint32 numero, const QString& tipo, const QString& fichero,
                                          const QString&) -> std::optional<Importe> {
        auto propia = base_de(fichero);
        BaseDatos& bd = propia ? *propia : base_datos_empresa();
        const QVariant v = bd.valor_consulta(
            QStringLiteral("SELECT COALESCE(SUM(Cantidad * Precio), 0) FROM %1 WHERE Numero = ?")
                .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
            {numero});
        return a_importe(v.toDouble(), estado().DecTotalDocumento);
    });
    servicio_importe_en_moneda.instala([](qint32 numero, const QString& tabla, const QString& fichero) {
        auto propia = base_de(fichero);
        BaseDatos& bd = propia ? *propia : base_datos_empresa();
        // The key column is the first field of the table's first index, so the table must have an
        // index that starts with the document number.
        const QString clave = bd.definicion_tabla(tabla).primer_indice()->Campos.first();
        const QVariant v = bd.valor_consulta(QStringLiteral("SELECT Importe FROM %1 WHERE %2 = ?")
                                                 .arg(cita_identificador(tabla), cita_identificador(clave)),
                                             {numero});
        return formatea(QVariant(v.toDouble()), formato::Euros);
    });
    // The same amount as a figure, as the text shows it.
    servicio_importe_registro.instala([](qint32 numero, const QString& tabla,
                                         const QString& fichero) -> std::optional<Importe> {
        // Parsing the formatted text back keeps the figure equal to what is shown, rounding
        // included.
        return a_importe(a_doble(importe_en_moneda(numero, tabla, fichero)), estado().DecEuros);
    });
    // What counts, as this engine has it: every stored document, for its whole total.
    const auto todos = [](BaseDatos&, const QString&, const QString&, const QString&) { return QString(); };
    servicio_condicion_vigente.instala(todos);
    servicio_condicion_vencimiento_vigente.instala(todos);
    // Hands on the whole document amount, whatever the flag says.
    servicio_importe_vigente.instala([](qint32 numero, const QString& tipo, const QString& fichero, const QString& nombre,
                                        bool) { return importe_documento(numero, tipo, fichero, nombre); });
    servicio_comision_vigente.instala([](qint32 numero, const QString& tipo, const QString& fichero) {
        return importe_comision_documento(numero, tipo, fichero);
    });
}

}  // namespace tarnex::pruebas
