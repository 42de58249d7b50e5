// The floor window of the start-up benchmark: the same Qt Quick Controls style as the planner.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BenchFloor/FloorWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
