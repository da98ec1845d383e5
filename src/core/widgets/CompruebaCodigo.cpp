/*
 * Looks a typed code up in a table and either shows the record's description in a label or offers
 * to create the record in that table's own window. comprueba_codigo finishes with the recordset
 * before it asks anything, and uses ventana_de_alta both to decide whether to ask and to choose
 * the window. The two windows are linked only through properties set by name.
 */
#include "core/widgets/CompruebaCodigo.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace tarnex {

namespace {
}

QString ventana_de_alta(const QString& tabla) {
    // Keys match exactly, capitals and spaces included; a table not listed gives the empty text,
    // which turns the offer off.
    static const QHash<QString, QString> t = {
        {"Articulos", "frmArticulos"},
        {"Clientes", "frmClientes"},
        {"Proveedores", "frmProveedores"},
        {"Representantes", "frmRepresentantes"},
        {"Familias", "frmFamilias"},
        {"Ofertas", "frmOfertas"},
        {"Formas de Pago", "frmFormasPago"},
        {"Zonas", "frmZonas"},
        {"Obras", "frmObras"},
        {"Empleados", "frmEmpleados"},
        {"Tipos de Trabajos", "frmTiposTrabajos"},
        {"Cajas", "frmCajas"},
    };
    return t.value(tabla);
}

void comprueba_codigo(QLineEdit* campo, int indice, QLabel* etiqueta, const QString& tabla,
                      const QString& campo_descripcion, bool preguntar) {
    try {
        // Cleared first because an empty label at the end is what brings up the missing mark.
        etiqueta->clear();
        const QString codigo = campo->text();
        if (codigo.isEmpty()) return;

        {
            // The inner block ends the recordset's life before the question and the modal window,
            // which can stay open for long.
            auto rs = busca_clave(base_datos_empresa(), tabla, codigo);
            // Kept in a variable because a record with an empty description also leaves the label
            // blank, yet must not be marked as missing.
            const bool existe = !rs->NoMatch();
            if (existe) etiqueta->setText(formatea(rs->valor(campo_descripcion)));
            rs->Close();
            if (existe) return;
        }

        // Starts as No, so a question that is not asked ends like a refusal, with the missing
        // mark.
        Respuesta r = Respuesta::No;
        // A table whose window cannot add records (the tax types) offers no creation.
        if (preguntar && !ventana_de_alta(tabla).isEmpty())
            r = MsgBox(QStringLiteral("El código ") + formatea(codigo) +
                           QStringLiteral(" no existe.") + QLatin1Char('\n') +
                           QStringLiteral("¿Desea darlo de alta?"),
                       Botones::SiNo, Icono::Pregunta, tabla);
        if (r == Respuesta::Si) {
            const QString nombre = ventana_de_alta(tabla);
            if (nombre.isEmpty())
                throw ErrorTarnex(
                    errores::ClaseNoValida,
                    QStringLiteral("No hay ventana para dar de alta en %1").arg(tabla));
            // Everything that can fail comes before the calling window is told anything.
            std::unique_ptr<QWidget> maestro(crea_ventana(nombre));
            fija_propiedad(maestro.get(), QStringLiteral("AltaRapida"), codigo);
            fija_propiedad(campo->window(), QStringLiteral("CreandoAlta"),
                           QVariant::fromValue(static_cast<qint16>(indice)));
            // Pending repaints run now, but keys and clicks wait, so the user cannot act on the
            // calling window before the new one is up.
            mensajes().puntero(Puntero::Espera);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // `maestro` keeps ownership and destroys the window when this block ends, so the call
            // must not return before the window is closed.
            muestra_ventana(maestro.get(), true);
        }
        // The field is validated again when it is left after the creation.
        if (etiqueta->text().isEmpty()) etiqueta->setText(marca_no_existe());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

}  // namespace tarnex
