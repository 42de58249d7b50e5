#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

#include "data/Database.h"
#include "tests/common/KeyInput.h"

// Lets the QML side seed, count and break writes in the private database.
class SqlProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool exec(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql);
    }
    Q_INVOKABLE QVariant value(const QString &sql)
    {
        QSqlQuery query(Database::instance().connection());
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }
};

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
