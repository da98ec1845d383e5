#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Test programs run with a QApplication (offscreen under CTest), so widget tests and the Qt
// parts of the core work as they do in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
