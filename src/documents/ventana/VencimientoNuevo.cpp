/*
 * Opens the receipts and payments window either on a new due filled from a document or on a stored
 * one to be collected. Both paths create the window, set the properties that tell it what to show,
 * show it, let pending events run, and only then touch its contents. The properties must be set
 * before showing, because the window acts on them once shown.
 */
#include "documents/ventana/VencimientoNuevo.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QLineEdit>
#include <QWidget>

namespace tarnex {

bool abre_vencimiento_nuevo(const VencimientoNuevo& v) {
    // Read before the wait pointer is set and the window exists, so a failure here leaves neither
    // behind.
    const QString lugar =
        formatea(base_datos_empresa().valor_consulta(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa] LIMIT 1")));
    mensajes().puntero(Puntero::Espera);
    QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmRecibosPagos"));
    mensajes().puntero(Puntero::Normal);
    if (!w) return false;
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    fija_propiedad(w, QStringLiteral("NombreDocumento"), v.tabla);
    fija_propiedad(w, QStringLiteral("AltaRapida"), v.alta_rapida);
    if (v.rectificativa) fija_propiedad(w, QStringLiteral("Rectificativa"), true);
    // Only a due in the company's other currency says which: the window's own is the main one.
    if (moneda_o_principal(v.moneda) != estado().MonedaPrincipal)
        fija_propiedad(w, QStringLiteral("Moneda"), static_cast<int>(v.moneda));
    // The window deletes itself on closing, which can happen while the events below run; this
    // pointer then turns null, whereas `w` would dangle.
    QPointer<QWidget> ventana = w;
    muestra_ventana(w, false);
    // The window acts on its new-record request once it is shown, clearing its fields: the
    // values go in after that, or the user would meet a blank receipt.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!ventana) return false;
    // The look-ups need the code as a number, while field 3 gets it as typed.
    const qint32 tercero = a_largo(v.tercero);
    const auto del_tercero = [&](const char* c) {
        return descripcion_codigo(v.tabla_tercero, tercero, QString::fromUtf8(c), false, false);
    };
    // Taken once, so fields 5 and 6 carry the same day.
    const QString hoy_texto = formatea(hoy());
    std::vector<std::pair<int, QString>> valores = {
        {1, v.importe},
        {3, v.tercero},
        {4, v.caja},
        {5, hoy_texto},
        {6, hoy_texto},
        {7, lugar},
        {24, v.serie},
        {8, v.contador},
        {9, v.orden},
        {10, v.descripcion},
        {12, del_tercero("Banco")},
        {13, del_tercero("Domicilio Banco")},
        {14, formatea(a_largo(del_tercero("Codigo Postal Banco")), formato::Codigo)},
        {15, del_tercero("Poblacion Banco")},
        {16, del_tercero("Provincia Banco")},
        {17, del_tercero("Pais Banco")},
        {18, del_tercero("Entidad")},
        {19, del_tercero("Sucursal")},
        {20, del_tercero("DC")},
        {21, del_tercero("Cuenta")},
        {48, del_tercero("IBAN")},
    };
    // Appended last and written in order, so an entry here wins over an earlier one: a 10 in
    // `otros` replaces the description in `bdCampo(10)`. An index without a control is skipped.
    valores.insert(valores.end(), v.otros.begin(), v.otros.end());
    for (const auto& [i, texto] : valores)
        if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i))) e->setText(texto);
    // If the combo box is not editable, a state missing from its list leaves the selection as it
    // was.
    if (auto* c = w->findChild<QComboBox*>(QStringLiteral("comEstado"))) c->setCurrentText(estado().EstadoInicialRecibos);
    return true;
}

bool abre_vencimiento_a_cobrar(const QString& tabla, qint32 numero) {
    mensajes().puntero(Puntero::Espera);
    QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmRecibosPagos"));
    mensajes().puntero(Puntero::Normal);
    if (!w) return false;
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    fija_propiedad(w, QStringLiteral("NombreDocumento"), tabla);
    fija_propiedad(w, QStringLiteral("CodigoBusqueda"), QString::number(numero));
    QPointer<QWidget> ventana = w;
    muestra_ventana(w, false);
    // The due is shown once the window acts on its request: the collection goes on it after that.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!ventana) return false;
    // Called by name, so it must match an invokable method of the window; being on the same
    // thread, it runs before this function returns.
    QMetaObject::invokeMethod(w, "propone_cobro");
    return true;
}

}  // namespace tarnex
