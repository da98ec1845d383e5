#include "core/widgets/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace tarnex {

bool carga_traducciones_qt() {
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    // One translator for the application, kept by it; a second call finds it installed.
    static QPointer<QTranslator> instalado;
    if (instalado && instalado->parent() == app) return true;
    auto* t = new QTranslator(app);
    if (!t->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    instalado = t;
    return true;
}

}  // namespace tarnex
