#include "core/widgets/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace tarnex {

namespace {

// One translator per catalogue, kept by the application; a second call finds it installed.
bool instala_traduccion(const QString& catalogo, QPointer<QTranslator>& instalado) {
    auto* app = QCoreApplication::instance();
    if (instalado && instalado->parent() == app) return true;
    auto* t = new QTranslator(app);
    if (!t->load(catalogo, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    instalado = t;
    return true;
}

}  // namespace

bool carga_traducciones_qt() {
    if (!QCoreApplication::instance()) return false;
    static QPointer<QTranslator> base;
    static QPointer<QTranslator> web;
    const bool b = instala_traduccion(QStringLiteral("qtbase_es"), base);
    // The preview's web view has texts of its own (its context menu).
    const bool w = instala_traduccion(QStringLiteral("qtwebengine_es"), web);
    return b && w;
}

}  // namespace tarnex
