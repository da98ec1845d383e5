#include "core/base/NumerosFicheros.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Test programs run with a QApplication (offscreen under CTest), so widget tests and the Qt
// parts of the core work as they do in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preview's web view runs in the test machine's container (root, no GPU).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // The preview's web view shares the OpenGL contexts of the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A window's palette (the ground of ours and the text that goes with it) reaches every control
    // inside it, also under a style sheet of the window's, as it does without one.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    // No test reaches the machine's own print service: one that prints to a queue starts a
    // scheduler of its own (ServidorCups) and points the program at it.
    qputenv("CUPS_SERVER", "/nonexistent/tarnex-pruebas-sin-cups.sock");
    QApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
