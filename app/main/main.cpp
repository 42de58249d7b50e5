#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

#include "app/resources/Resources.h"

int main(int argc, char *argv[])
{
    tandryInitResources();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TandryPlanner"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tandryplanner.app"));
    QCoreApplication::setApplicationName(QStringLiteral("Tandry Planner"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/TandryPlanner/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
