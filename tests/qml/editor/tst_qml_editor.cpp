#include <QQmlContext>
#include <QtQuickTest>

#include "EditorServices.h"
#include "tests/common/QmlTestSetup.h"

// The editors over a recording stand-in of the event model.
class EditorSetup : public TandryTest::QmlTestSetup
{
public:
    EditorSetup()
        : QmlTestSetup(Fakes::None)
    {}

protected:
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        publishEditorServices(engine);
        root->setContextProperty(QStringLiteral("categoryVM"), new EditorCategories(engine));
        publishQmlObject(engine, QStringLiteral("eventVM"),
                         QStringLiteral(EDITOR_TEST_DIR "/RecordingEventModel.qml"));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_editor, EditorSetup)
