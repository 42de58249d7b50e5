#include <QQmlContext>
#include <QtQuickTest>

#include "tests/common/ImporterStandIns.h"
#include "tests/common/QmlTestSetup.h"

// The import dialogs inside the real window, over importers that answer as a test sets.
class ImportsSetup : public TandryTest::QmlTestSetup
{
public:
    ImportsSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("eventVM"), QStringLiteral("calendarVM"),
                                     QStringLiteral("taskVM")})
    {}

protected:
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        root->setContextProperty(QStringLiteral("scheduleImporter"), new StandInImporter(engine));
        root->setContextProperty(QStringLiteral("syllabusImporter"), new StandInImporter(engine));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_imports, ImportsSetup)
