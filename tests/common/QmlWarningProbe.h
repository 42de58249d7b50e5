#pragma once

#include <QObject>
#include <QStringList>

// "qmlWarnings" in the QML tests: the script faults the guard saw since the last take(), so a
// test can pin down which step caused one (each also fails its test function by itself).
class QmlWarningProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QStringList take();
};
