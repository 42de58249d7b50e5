#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

#include "data/Database.h"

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
        QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    Q_INVOKABLE void type(QQuickWindow *window, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
};

// Collects the QML warnings of the run, so each test can require that it caused none.
class WarningProbe : public QObject
{
    Q_OBJECT
public:
    explicit WarningProbe(QObject *parent = nullptr);
    ~WarningProbe() override;
    Q_INVOKABLE QStringList take()
    {
        const QStringList out = m_warnings;
        m_warnings.clear();
        return out;
    }
    void record(const QString &line) { m_warnings.append(line); }

private:
    QStringList m_warnings;
};

// A recording stand-in for the day-journal model: one note and up to six stickers per day in
// memory, with the same signals and counters, and a switch that makes every write fail.
class PlannerStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool failWrites MEMBER m_failWrites)
    Q_PROPERTY(QVariantList journalWrites READ journalWrites)
public:
    using QObject::QObject;
    int revision() const { return m_revision; }
    QVariantList journalWrites() const { return m_journalWrites; }

    Q_INVOKABLE QVariantMap entry(int year, int month, int day) const
    {
        const QString key = keyOf(year, month, day);
        const Day stored = m_days.value(key);
        return {{QStringLiteral("date"), key},
                {QStringLiteral("journal"), stored.journal},
                {QStringLiteral("stickers"), stored.stickers},
                {QStringLiteral("updatedAt"), QString()}};
    }
    Q_INVOKABLE void reload()
    {
        ++m_revision;
        emit changed();
    }
    Q_INVOKABLE void reset()
    {
        m_days.clear();
        m_journalWrites.clear();
        m_failWrites = false;
        reload();
    }
    Q_INVOKABLE void setJournal(int year, int month, int day, const QString &text)
    {
        const QString key = keyOf(year, month, day);
        if (m_days.value(key).journal == text)
            return;
        m_journalWrites.append(
            QVariantMap{{QStringLiteral("date"), key}, {QStringLiteral("text"), text}});
        Day next = m_days.value(key);
        next.journal = text.trimmed().isEmpty() ? QString() : text;
        write(key, next);
    }
    Q_INVOKABLE void addSticker(int year, int month, int day, const QString &id)
    {
        const QString key = keyOf(year, month, day);
        Day next = m_days.value(key);
        if (id.isEmpty() || next.stickers.size() >= 6)
            return;
        next.stickers.append(id);
        write(key, next);
    }
    Q_INVOKABLE void removeSticker(int year, int month, int day, int index)
    {
        const QString key = keyOf(year, month, day);
        Day next = m_days.value(key);
        if (index < 0 || index >= next.stickers.size())
            return;
        next.stickers.removeAt(index);
        write(key, next);
    }
    Q_INVOKABLE QVariantMap monthDecor(int year, int month) const
    {
        QVariantMap decor;
        for (auto it = m_days.cbegin(); it != m_days.cend(); ++it) {
            const QDate date = QDate::fromString(it.key(), Qt::ISODate);
            if (date.year() != year || date.month() != month)
                continue;
            decor.insert(
                QString::number(date.day()),
                QVariantMap{{QStringLiteral("stickers"), it->stickers},
                            {QStringLiteral("hasJournal"), !it->journal.trimmed().isEmpty()}});
        }
        return decor;
    }

signals:
    void changed();

private:
    struct Day
    {
        QString journal;
        QStringList stickers;
    };
    static QString keyOf(int year, int month, int day)
    {
        return QDate(year, month, day).toString(Qt::ISODate);
    }
    void write(const QString &key, const Day &next)
    {
        if (m_failWrites)
            return;
        if (next.journal.trimmed().isEmpty() && next.stickers.isEmpty())
            m_days.remove(key);
        else
            m_days.insert(key, next);
        ++m_revision;
        emit changed();
    }

    QMap<QString, Day> m_days;
    QVariantList m_journalWrites;
    int m_revision = 0;
    bool m_failWrites = false;
};
