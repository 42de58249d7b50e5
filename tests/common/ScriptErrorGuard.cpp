#include "tests/common/ScriptErrorGuard.h"

#include <QCoreApplication>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>

namespace TandryTest::ScriptErrorGuard {

namespace {

struct Allowed
{
    QRegularExpression pattern;
    const char *reason;
};

// The library warnings that pass, each with the reason it is no fault of the planner's QML.
const std::vector<Allowed> &allowList()
{
    static const std::vector<Allowed> list = {};
    return list;
}

// Where the QML engine and the script console report: the source file is a QML or script file,
// or the text starts with such a location ("qrc:/…/Main.qml:12:5: …"), or the engine's own
// component and expression classes speak.
bool fromScript(const QString &file, const QString &message)
{
    static const QRegularExpression scriptFile(QStringLiteral("\\.(qml|js|mjs)$"));
    static const QRegularExpression located(QStringLiteral("^\\S+\\.(qml|js|mjs)(:\\d+)*: "));
    static const QRegularExpression engineClass(QStringLiteral("^QQml\\w+: "));
    return scriptFile.match(file).hasMatch() || located.match(message).hasMatch() ||
           engineClass.match(message).hasMatch();
}

bool isAllowed(const QString &message)
{
    for (const Allowed &entry : allowList()) {
        if (entry.pattern.match(message).hasMatch())
            return true;
    }
    return false;
}

QtMessageHandler previous = nullptr;
bool installed = false;
QMutex mutex;
QStringList recorded;
QStringList stray;

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    if (isFault(type, file, message)) {
        const bool onMainThread =
            QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread();
        const QMutexLocker lock(&mutex);
        recorded << message;
        // Qt Test then fails the function, unless the test declared the message expected.
        if (onMainThread && QTest::currentTestFunction())
            QTest::failOnWarning(message.toUtf8().constData());
        else
            stray << message;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

bool isFault(int type, const QString &file, const QString &message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg)
        return false;
    return fromScript(file, message) && !isAllowed(message);
}

QStringList faultsInLog(const QString &logText)
{
    // "2026-03-10 09:00:00.000 [warning] qml: text (Main.qml:12)"; the location is optional.
    static const QRegularExpression line(
        QStringLiteral("^\\S+ \\S+ \\[(\\w+)\\] (.*?)(?: \\(([^()]+):\\d+\\))?$"));
    static const QRegularExpression consoleCategory(QStringLiteral("^(qml|js): "));
    QStringList faults;
    for (const QString &text : logText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        const QString level = match.captured(1);
        const int type = level == QLatin1String("warning")    ? QtWarningMsg
                         : level == QLatin1String("critical") ? QtCriticalMsg
                         : level == QLatin1String("fatal")    ? QtFatalMsg
                                                              : QtInfoMsg;
        QString message = match.captured(2);
        message.remove(consoleCategory);
        if (isFault(type, match.captured(3), message))
            faults << text;
    }
    return faults;
}

void install()
{
    if (installed)
        return;
    installed = true;
    previous = qInstallMessageHandler(handle);
}

void installForQuickTest(QQmlEngine *engine)
{
    if (installed)
        return;
    // Quick Test opens its log, and puts its message handler in place, only when the first test
    // case starts, after the file and everything it builds have been created. Opened now, the
    // guard can go on top of it and see those messages too.
    QQmlComponent component(engine);
    component.setData("import QtTest\nTestResult {}", QUrl());
    const std::unique_ptr<QObject> result(component.create());
    if (!result || !QMetaObject::invokeMethod(result.get(), "startLogging"))
        qFatal("The script error guard could not open the test log: %s",
               qPrintable(component.errorString()));
    install();
}

QStringList take()
{
    const QMutexLocker lock(&mutex);
    return std::exchange(recorded, {});
}

int finish(int exitCode)
{
    const QMutexLocker lock(&mutex);
    if (stray.isEmpty())
        return exitCode;
    std::fprintf(stderr, "FAIL!  : script errors outside every test function:\n");
    for (const QString &message : std::as_const(stray))
        std::fprintf(stderr, "   %s\n", qPrintable(message));
    return exitCode ? exitCode : 1;
}

} // namespace TandryTest::ScriptErrorGuard
