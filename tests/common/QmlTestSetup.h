#pragma once

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>

namespace TandryTest {

// The set-up every Qt Quick Test program of the planner shares, for each test file's engine: a
// private profile and database, the compiled-in module, the script error guard, the stand-ins
// asked for, then the planner's real services named, each under the name start-up publishes it
// by, and in every engine:
//   "sql"           DatabaseProbe: rows of the private database, the planner model's clock
//   "qmlWarnings"   take(): the script faults since the last call
//   "imageRequests" every URL asked of the image provider "probe" (rich text must ask none)
//
// A program names what it needs and adds its own objects in publish():
//
//   class HomeSetup : public TandryTest::QmlTestSetup
//   {
//   public:
//       HomeSetup() : QmlTestSetup(Fakes::Page, {"Prefs", "taskVM", "calendarVM"}) {}
//   };
//   TANDRY_QML_TEST_MAIN(tst_qml_home, HomeSetup)
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    enum class Fakes {
        None,       // nothing but what the program publishes
        Appearance, // the theme, stickers, holidays and settings stand-ins
        Page,       // those, and the stand-ins of every service the window and its pages use
    };
    // Real services known by name: "Theme" (seasonal themes off), "Stickers", "Holidays",
    // "SettingsManager", "Prefs", "planner", "categoryVM", "eventVM", "calendarVM", "taskVM",
    // "rightNowVM", "searchEngine".
    explicit QmlTestSetup(Fakes fakes = Fakes::Page, QStringList realServices = {});

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

protected:
    // What the program needs of the application once it exists (fonts, a zone).
    virtual void prepareApplication();
    // What the program adds of its own, after everything above.
    virtual void publish(QQmlEngine *engine, QQmlContext *root);

private:
    Fakes m_fakes;
    QStringList m_realServices;
};

// Quick Test's main with the shared set-up; the exit code also fails on script faults that came
// outside every test function.
int runQmlTests(int argc, char **argv, const char *name, const char *sourceDir,
                QmlTestSetup *setup);

} // namespace TandryTest

#define TANDRY_QML_TEST_MAIN(name, SetupClass)                                                     \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        SetupClass setup;                                                                          \
        return TandryTest::runQmlTests(argc, argv, #name, QUICK_TEST_SOURCE_DIR, &setup);          \
    }
