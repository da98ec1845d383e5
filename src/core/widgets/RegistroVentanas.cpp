/*
 * Keeps one table for the whole program, from window name to the function that makes the window,
 * and reaches the windows' properties and commands through Qt's meta-object, so callers need only
 * names. A name has to be registered before it is asked for: crea_ventana throws for an unknown
 * one, while crea_ventana_o_avisa looks first and tells the user. Members are looked up before
 * use, and a missing one becomes an ErrorTarnex.
 */
#include "core/widgets/RegistroVentanas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>

namespace tarnex {

namespace {


// Built on first use, so a registration made while other static objects are still being
// constructed finds the table ready.
QHash<QString, FabricaVentana>& registro() {
    static QHash<QString, FabricaVentana> r;
    return r;
}

ErrorTarnex no_admite(const QObject* ventana, const QString& miembro) {
    const QString clase =
        ventana ? QString::fromLatin1(ventana->metaObject()->className()) : QStringLiteral("?");
    return ErrorTarnex(errores::ObjetoNoAdmite,
                       QStringLiteral("La ventana %1 no admite la propiedad o el método %2")
                           .arg(clase, miembro));
}

}  // namespace

// A second registration under the same name replaces the first.
void registra_ventana(const QString& nombre, FabricaVentana fabrica) {
    registro().insert(nombre, std::move(fabrica));
}

bool ventana_registrada(const QString& nombre) { return registro().contains(nombre); }

QStringList ventanas_registradas() {
    QStringList r = registro().keys();
    r.sort();
    return r;
}

void borra_registro_ventanas() { registro().clear(); }

QWidget* crea_ventana(const QString& nombre) {
    const auto it = registro().constFind(nombre);
    // An empty factory counts as no window here, although ventana_registrada answers true for its
    // name.
    if (it == registro().constEnd() || !*it)
        throw ErrorTarnex(errores::ClaseNoValida,
                          QStringLiteral("La ventana %1 no existe en esta instalación").arg(nombre));
    QWidget* w = (*it)();
    if (!w)
        throw ErrorTarnex(errores::ClaseNoValida,
                          QStringLiteral("No se ha podido crear la ventana %1").arg(nombre));
    return w;
}

bool tiene_propiedad(const QObject* ventana, const QString& propiedad) {
    // Finds declared properties, inherited ones included, but not dynamic ones; a null window has
    // none.
    return ventana && ventana->metaObject()->indexOfProperty(propiedad.toLatin1().constData()) >= 0;
}

void fija_propiedad(QObject* ventana, const QString& propiedad, const QVariant& valor) {
    // Checked first because setProperty on an undeclared name would add a dynamic property to the
    // window and return false, which would then be reported as a bad value.
    if (!tiene_propiedad(ventana, propiedad)) throw no_admite(ventana, propiedad);
    if (!ventana->setProperty(propiedad.toLatin1().constData(), valor))
        throw ErrorTarnex(errores::ValorNoValido,
                          QStringLiteral("Valor no válido para la propiedad %1").arg(propiedad));
}

QVariant lee_propiedad(QObject* ventana, const QString& propiedad) {
    if (!tiene_propiedad(ventana, propiedad)) throw no_admite(ventana, propiedad);
    return ventana->property(propiedad.toLatin1().constData());
}

QString texto_ventana_no_disponible() {
    return QStringLiteral("Esta opción todavía no está disponible en esta versión del programa.");
}

void muestra_ventana_no_disponible() {
    mensajes().puntero(Puntero::Normal);
    MsgBox(texto_ventana_no_disponible(), Botones::Aceptar, Icono::Informacion);
}

QWidget* crea_ventana_o_avisa(const QString& nombre) {
    if (!ventana_registrada(nombre)) {
        muestra_ventana_no_disponible();
        return nullptr;
    }
    return crea_ventana(nombre);
}

void ejecuta_comando(QObject* ventana, const QString& comando) {
    if (!ventana) throw no_admite(ventana, comando);
    const QMetaObject* mo = ventana->metaObject();
    // The lookup goes by full signature: "Guardar" is sought as "Guardar()", so a method that
    // takes arguments is not found.
    const int i = mo->indexOfMethod(QMetaObject::normalizedSignature(
                                        (comando + QStringLiteral("()")).toLatin1().constData())
                                        .constData());
    if (i < 0) throw no_admite(ventana, comando);
    // A direct call runs the command in this thread before returning, which lets its exceptions
    // through to the caller.
    if (!mo->method(i).invoke(ventana, Qt::DirectConnection)) throw no_admite(ventana, comando);
}

}  // namespace tarnex
