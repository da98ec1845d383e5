/*
 * Sets up the articles side of the tests on top of the company that PruebaClientes opens. The base
 * SetUp runs first, then the currency and decimals are fixed so that formatted figures come out
 * the same in each test. Articles are inserted straight into the company database, and
 * abre_articulos keeps its window in art, which pulsa sends keys to.
 */
#include "PruebaArticulos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "masters/articles/frmArticulos.h"

#include <QApplication>
#include <QTest>

namespace tarnex::pruebas {

void PruebaArticulos::SetUp() {
    PruebaClientes::SetUp();
    estado().MonedaPrincipal = 2;
    estado().DecEuros = 2;
    estado().DecCantidades = 2;
}

void PruebaArticulos::TearDown() {
    // The window is destroyed first, while the database and the window registry that the base
    // teardown clears are still there.
    art.reset();
    PruebaClientes::TearDown();
}

void PruebaArticulos::inserta_articulo(const QString& referencia, const QString& descripcion,
                                       double pvp1, double stock) {
    base_datos_empresa().Execute(
        "INSERT INTO Articulos (Referencia, Descripcion, [Tipo Impuesto], [PVP 1], Stock, "
        "[Tipo Articulo]) VALUES (?, ?, 1, ?, ?, 'Material')",
        {referencia, descripcion, pvp1, stock});
}

frmArticulos& PruebaArticulos::abre_articulos(const QString& propiedad, const QString& valor,
                                              const QString& propiedad2, const QString& valor2) {
    art = std::make_unique<frmArticulos>();
    if (!propiedad.isEmpty()) art->setProperty(propiedad.toLatin1(), valor);
    if (!propiedad2.isEmpty()) art->setProperty(propiedad2.toLatin1(), valor2);
    art->show();
    art->activateWindow();
    QApplication::processEvents();
    QApplication::processEvents();
    return *art;
}

void PruebaArticulos::pulsa(int tecla, Qt::KeyboardModifiers m) {
    QWidget* destino = QApplication::focusWidget();
    // Without a focused widget, or with the focus in another window, the key goes to the articles
    // window itself.
    if (!destino || destino->window() != art.get()) destino = art.get();
    QTest::keyClick(destino, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
}

QVariant PruebaArticulos::valor(const QString& sql, const QVariantList& p) {
    return base_datos_empresa().valor_consulta(sql, p);
}

}  // namespace tarnex::pruebas
