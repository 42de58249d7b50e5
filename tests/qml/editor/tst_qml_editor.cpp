#include <QtQuickTest>

#include "EditorServices.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

// The editors over a recording stand-in of the event model.
class EditorSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        TandryTest::makePrivateProfile();
        tandryInitResources();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        publishEditorServices(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("categoryVM"),
                                                  new EditorCategories(engine));
        publishQmlObject(engine, QStringLiteral("eventVM"),
                         QStringLiteral(EDITOR_TEST_DIR "/RecordingEventModel.qml"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_editor, EditorSetup)

#include "tst_qml_editor.moc"
