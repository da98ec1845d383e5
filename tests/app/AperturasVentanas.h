#pragma once

#include "core/widgets/RegistroVentanas.h"
#include "ui/main/ComandosPrincipal.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <exception>
#include <vector>

namespace tarnex::pruebas {

// A window as the program opens it: by its registered name, with the properties a command of the
// main window hands it (a document window per document kind).
struct Apertura {
    QString ventana;
    std::vector<PropiedadComando> propiedades;
    QString nombre() const {
        QString n = ventana;
        for (const PropiedadComando& p : propiedades)
            n += QStringLiteral(" %1=%2").arg(QString::fromLatin1(p.nombre), p.valor.toString());
        return n;
    }
};

// The window of `a`, made and given its properties (a window of its own over `padre`, if any);
// null, with the test failed and naming it, when it cannot be opened.
inline QPointer<QWidget> crea_apertura(const Apertura& a, QWidget* padre = nullptr) {
    QPointer<QWidget> w;
    try {
        w = crea_ventana(a.ventana);
        if (padre) w->setParent(padre, w->windowFlags() | Qt::Window);
        for (const PropiedadComando& p : a.propiedades) fija_propiedad(w, QString::fromLatin1(p.nombre), p.valor);
    } catch (const std::exception& e) {
        ADD_FAILURE() << a.nombre().toStdString() << " could not be opened: " << e.what();
        delete w.data();
        return nullptr;
    }
    return w;
}

}  // namespace tarnex::pruebas
