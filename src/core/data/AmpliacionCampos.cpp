/*
 * Widens two fields of a line table by changing a copy of its definition and having the database
 * rebuild the table from it. The form that takes only a type opens the company file and passes it
 * to the other, which does the work. Standard exceptions end in both as false.
 */
#include "core/data/AmpliacionCampos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

#include <QCoreApplication>

namespace tarnex {

namespace {

// Makes `nombre` a text of at least `ancho`; a missing field is placed at `posicion`.
bool amplia(DefTabla& t, const QString& nombre, int ancho, int posicion) {
    const int p = t.posicion_campo(nombre, true);
    if (p < 0) {
        DefCampo nuevo(nombre, TipoCampo::Texto, ancho, QString());
        // Held to the end of the list: with two fields, a place of 3 becomes 2.
        const int destino = std::min(posicion, static_cast<int>(t.Campos.size()));
        t.Campos.insert(t.Campos.begin() + destino, nuevo);
        return true;
    }
    DefCampo& c = t.Campos[static_cast<std::size_t>(p)];
    // A memo or a wide enough text stays; any other type becomes text.
    if (c.Tipo == TipoCampo::Memo || (c.Tipo == TipoCampo::Texto && c.Tamano >= ancho))
        return false;
    c.Tipo = TipoCampo::Texto;
    c.Tamano = ancho;
    c.ValorPredeterminado = QString();
    c.PermitirLongitudCero = true;
    return true;
}

}  // namespace

bool ampliar_campos_lineas(const QString& tipo) {
    if (estado().FicheroEmpresa.isEmpty()) return false;
    try {
        auto bd = BaseDatos::abre(estado().FicheroEmpresa);
        return ampliar_campos_lineas(*bd, tipo);
    } catch (const std::exception&) {
        return false;
    }
}

bool ampliar_campos_lineas(BaseDatos& bd, const QString& tipo) {
    try {
        const QString nombre = QStringLiteral("Lineas ") + tipo;
        if (!bd.TableDefs().contains(nombre))
            return false;  // the name exactly, as the table walk did
        DefTabla t = bd.definicion_tabla(nombre);
        const int p = t.posicion_campo(QStringLiteral("Articulo"), true);
        if (p >= 0 && t.Campos[static_cast<std::size_t>(p)].Tipo == TipoCampo::Texto &&
            t.Campos[static_cast<std::size_t>(p)].Tamano >= 25)
            return true;  // widened already
        bool cambia = amplia(t, QStringLiteral("Articulo"), 25, 3);
        // The call stands before `|| cambia`; the other way round, a changed Articulo would skip
        // Descripcion.
        cambia = amplia(t, QStringLiteral("Descripcion"), 60, 4) || cambia;
        if (cambia) bd.reconstruye_tabla(nombre, t);
        // Pending events run, but clicks and keys wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tarnex
