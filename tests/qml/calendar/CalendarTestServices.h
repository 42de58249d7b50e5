#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QStringList>

#include "tests/common/KeyInput.h"

// Sends keys to a given window, where the window-wide shortcuts live.
class KeyDriver : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void click(QQuickWindow *window, int key, int modifiers = 0)
    {
        TandryTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    Q_INVOKABLE void type(QQuickWindow *window, const QString &text)
    {
        for (const QChar c : text)
            TandryTest::keyClick(window, c.toLatin1());
    }
};
