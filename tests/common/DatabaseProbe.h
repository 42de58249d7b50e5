#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QObject>
#include <QSqlQuery>
#include <QVariant>

#include "data/Database.h"
#include "models/CalendarViewModel.h"
#include "models/Clock.h"

// "sql" in the QML tests: reads rows of the private database, breaks its writes (a statement
// that drops a table or adds a failing trigger), moves the planner model's clock, and hands a
// key straight to an item.
class DatabaseProbe : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE bool exec(const QString &sql) { return query(sql).isActive(); }
    // The first column of the first row; -1 as a count, an empty value or text, when none.
    Q_INVOKABLE int count(const QString &sql)
    {
        QSqlQuery q = query(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }
    Q_INVOKABLE QVariant value(const QString &sql)
    {
        QSqlQuery q = query(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    Q_INVOKABLE QString text(const QString &sql) { return value(sql).toString(); }
    // The first column of every row.
    Q_INVOKABLE QVariantList column(const QString &sql)
    {
        QSqlQuery q = query(sql);
        QVariantList out;
        while (q.next())
            out << q.value(0);
        return out;
    }

    Q_INVOKABLE void pinClock(const QDateTime &now) { Clock::setNow(now); }
    Q_INVOKABLE void pinClock() { Clock::setNow(QDateTime::currentDateTime()); }
    Q_INVOKABLE void advanceClock(int seconds) { Clock::setNow(Clock::now().addSecs(seconds)); }
    Q_INVOKABLE void resetClock() { Clock::reset(); }
    // What the calendar model's midnight timer does when it fires.
    Q_INVOKABLE void checkDay(QObject *calendar)
    {
        if (auto *model = qobject_cast<CalendarViewModel *>(calendar))
            model->checkDayChange();
    }

    // Whatever window has the focus.
    Q_INVOKABLE void sendKey(QObject *item, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &press);
        QCoreApplication::sendEvent(item, &release);
    }

private:
    static QSqlQuery query(const QString &sql)
    {
        QSqlQuery q(Database::instance().connection());
        q.exec(sql);
        return q;
    }
};
