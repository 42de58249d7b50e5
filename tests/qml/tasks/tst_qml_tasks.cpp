#include <QDesktopServices>
#include <QQmlContext>
#include <QtQuickTest>
#include <utility>

#include "tests/common/DatabaseProbe.h"
#include "tests/common/QmlTestSetup.h"

// The shared probe, and the desktop's link handler: every scheme the page might hand over.
class TaskProbe : public DatabaseProbe
{
    Q_OBJECT
public:
    explicit TaskProbe(QObject *parent)
        : DatabaseProbe(parent)
    {
        for (const QString &scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~TaskProbe() override
    {
        for (const QString &scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    Q_INVOKABLE QStringList takeOpened() { return std::exchange(m_opened, {}); }

public slots:
    void open(const QUrl &url) { m_opened.append(url.toString()); }

private:
    static QStringList schemes() { return {"http", "https", "file", "javascript", "mailto"}; }
    QStringList m_opened;
};

// The tasks page and its editor inside the real window, over the real task model.
class TasksSetup : public TandryTest::QmlTestSetup
{
public:
    TasksSetup()
        : QmlTestSetup(Fakes::Page, {QStringLiteral("categoryVM"), QStringLiteral("taskVM")})
    {}

protected:
    void publish(QQmlEngine *engine, QQmlContext *root) override
    {
        root->setContextProperty(QStringLiteral("sql"), new TaskProbe(engine));
    }
};

TANDRY_QML_TEST_MAIN(tst_qml_tasks, TasksSetup)

#include "tst_qml_tasks.moc"
