/*
 * Builds the company, the user and the window registry that the client tests need, and takes them
 * down in reverse. SetUp empties the shared registry before filling it, copies the template, names
 * it as the company file and then creates PEPE as the current user. Tests insert rows, open the
 * window held in ventana, send it keys with teclea and read the outcome from msg or log().
 */
#include "PruebaClientes.h"

#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"
#include "masters/RegistroMaestros.h"
#include "masters/articles/frmArticulos.h"
#include "masters/articles/frmArticulosLotes.h"
#include "masters/clients/frmClientes.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/dialogs/VentanasDialogos.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tarnex::pruebas {

void PruebaClientes::SetUp() {
    PruebaTarnex::SetUp();
    vacia_cadena();
    registra_esquema();
    borra_registro_ventanas();
    registra_ventanas_nucleo();
    registra_ventanas_dialogos();
    registra_ventana_articulos_lotes();
    registra_ventana_clientes();
    registra_ventanas_articulos();
    // The copy has to exist before FicheroEmpresa names it. If it fails, the assertion leaves
    // SetUp at once, so neither the company nor the user is set.
    ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    auto u = crea_usuarios();
    inserta_usuario(*u, QStringLiteral("PEPE"), derechos_usuario());
    estado().UsuarioActual = QStringLiteral("PEPE");
}

void PruebaClientes::TearDown() {
    ventana.reset();
    cierra_base_datos_auxiliar();
    borra_registro_ventanas();
    vacia_cadena();
    PruebaTarnex::TearDown();
}

void PruebaClientes::derechos(const QStringList& lista) {
    // Every user is deleted and PEPE inserted again, so the new list replaces the old rights
    // instead of adding to them.
    auto u = base_datos_usuarios();
    u->Execute(QStringLiteral("DELETE FROM Usuarios"));
    inserta_usuario(*u, QStringLiteral("PEPE"), lista);
}

void PruebaClientes::inserta_cliente(qint32 codigo, const QString& nombre, const QString& nif,
                                     bool inactivo) {
    base_datos_empresa().Execute(
        QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], NIF, Inactivo) VALUES (?, ?, ?, ?)"),
        {codigo, nombre, nif, inactivo});
}

frmClientes& PruebaClientes::abre_ventana() {
    ventana = std::make_unique<frmClientes>();
    ventana->show();
    ventana->activateWindow();
    QApplication::processEvents();
    QApplication::processEvents();
    // Opening must show no message. The record is then cleared, so a test sees just what its own
    // steps cause.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    msg.limpia();
    return *ventana;
}

QStringList PruebaClientes::log() const {
    QFile f(ruta("LOG"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty()) r << QString::fromLatin1(l.trimmed());
    return r;
}

void PruebaClientes::teclea(int tecla, Qt::KeyboardModifiers m) {
    QWidget* destino = QApplication::focusWidget();
    if (!destino || destino->window() != ventana.get()) destino = ventana.get();
    QTest::keyClick(destino, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
}

}  // namespace tarnex::pruebas
