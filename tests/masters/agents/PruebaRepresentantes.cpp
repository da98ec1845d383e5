/*
 * Adds the agents window and a small commission engine to the suppliers' fixture. SetUp installs
 * two services after the base is ready: the first works out a document's commission as formatted
 * text, the second turns that text into an amount. Tests insert agents, open the window held in
 * rep and send it keys, and TearDown removes the window before the services.
 */
#include "PruebaRepresentantes.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/FormatoImporte.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "masters/RegistroMaestros.h"
#include "masters/agents/frmRepresentantes.h"

#include <QApplication>
#include <QTest>

namespace tarnex::pruebas {

void PruebaRepresentantes::SetUp() {
    PruebaProveedores::SetUp();
    registra_ventana_representantes();
    instala_motor_prueba();
    servicio_comision_documento.instala([](qint32 numero, const QString& tipo, const QString& fichero) {
        std::shared_ptr<BaseDatos> propia;
        // A named file is opened as a database of its own, which propia keeps open until the
        // calculation returns. An empty name means the current company.
        if (!fichero.isEmpty()) propia = BaseDatos::abre(ruta_fichero_empresa(fichero), true);
        BaseDatos& bd = propia ? *propia : base_datos_empresa();
        // The type is part of the table name, as in "Cabecera Facturas de Venta", so it is quoted
        // as an identifier, while the number is bound as a parameter.
        const double comision =
            bd.valor_consulta(QStringLiteral("SELECT Comision FROM %1 WHERE Numero = ?")
                                  .arg(cita_identificador(QStringLiteral("Cabecera ") + tipo)),
                              {numero})
                .toDouble();
        const double total = a_doble(total_documento(numero, tipo, fichero, QStringLiteral("Total"), true));
        // A total of 1000 with a Comision of 10 gives 100, formatted as a document total.
        return formatea(QVariant(total * comision / 100), formato::TotalDocumento);
    });
    servicio_importe_comision.instala([](qint32 numero, const QString& tipo,
                                         const QString& fichero) -> std::optional<Importe> {
        return a_importe(a_doble(comision_documento(numero, tipo, fichero)), estado().DecTotalDocumento);
    });
}

void PruebaRepresentantes::TearDown() {
    rep.reset();
    // The services outlive the fixture, so they are emptied here and later tests do not inherit
    // this engine.
    servicio_comision_documento.instala({});
    servicio_importe_comision.instala({});
    PruebaProveedores::TearDown();
}

void PruebaRepresentantes::inserta_representante(qint32 codigo, const QString& nombre) {
    base_datos_empresa().Execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nombre) VALUES (?, ?)"),
                                 {codigo, nombre});
}

frmRepresentantes& PruebaRepresentantes::abre_representantes() {
    rep = std::make_unique<frmRepresentantes>();
    rep->show();
    rep->activateWindow();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    msg.limpia();
    return *rep;
}

void PruebaRepresentantes::pulsa_en(int tecla, Qt::KeyboardModifiers m) {
    QWidget* destino = QApplication::focusWidget();
    if (!destino || destino->window() != rep.get()) destino = rep.get();
    QTest::keyClick(destino, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
}

}  // namespace tarnex::pruebas
