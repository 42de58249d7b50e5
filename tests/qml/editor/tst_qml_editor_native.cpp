#include <QQmlContext>
#include <QtQuickTest>

#include "EditorServices.h"
#include "tests/common/QmlTestSetup.h"

// The event editor over the real planner model on a private database.
class NativeEditorSetup : public TandryTest::QmlTestSetup
{
public:
    NativeEditorSetup()
        : QmlTestSetup(Fakes::None)
    {}

protected:
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        publishEditorServices(engine);
        root->setContextProperty(QStringLiteral("categoryVM"), new CategoryViewModel(engine));
        root->setContextProperty(QStringLiteral("eventVM"), new EventViewModel(engine));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_editor_native, NativeEditorSetup)
