#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "resources/Resources.h"
#include "tests/common/ScriptErrorGuard.h"

namespace TandryTest {

// Points HOME and the XDG folders at a fresh temporary folder, so a test never reads or
// writes the real profile or another test's files. Must run before the application object.
QTemporaryDir &makePrivateProfile();

} // namespace TandryTest

// Like QTEST_MAIN, but with a private profile and the compiled-in resources registered. A program
// that runs QML calls TandryTest::ScriptErrorGuard::install() in its initTestCase.
#define TANDRY_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TandryTest::makePrivateProfile();                                                          \
        tandryInitResources();                                                                     \
        QApplication app(argc, argv);                                                              \
        QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));                    \
        QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return TandryTest::ScriptErrorGuard::finish(QTest::qExec(&tc, argc, argv));                \
    }
