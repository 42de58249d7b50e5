#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The day journal ("planner"): one text and up to six stickers per day, stored as one row of
// day_entries. It caches nothing; every successful write and every reload bumps `revision`, so
// bindings that read it ask again.
class PlannerViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit PlannerViewModel(QObject *parent = nullptr);

    int revision() const { return m_revision; }

    Q_INVOKABLE QVariantMap entry(int year, int month, int day) const;
    Q_INVOKABLE void reload();
    // True when the day holds what was asked (also when nothing needed writing); a write the
    // store refused says why through operationFailed. Input that is ignored (an empty id, a
    // seventh sticker, an index outside the list) gives false without a message.
    Q_INVOKABLE bool setJournal(int year, int month, int day, const QString &text);
    Q_INVOKABLE bool addSticker(int year, int month, int day, const QString &stickerId);
    Q_INVOKABLE bool removeSticker(int year, int month, int day, int index);
    Q_INVOKABLE QVariantMap monthDecor(int year, int month) const;
    Q_INVOKABLE QVariantList journalEntries(int limit = 60, int offset = 0) const;
    Q_INVOKABLE int journalCount() const;
    Q_INVOKABLE int journalStreak() const;
    Q_INVOKABLE QVariantList search(const QString &text) const;

    static constexpr int maxStickersPerDay = 6;

signals:
    void changed();
    // A write the store refused, in words for the user.
    void operationFailed(const QString &message);

private:
    struct StoredDay
    {
        QString journal;
        QStringList stickers;
    };

    // The day's stored text and stickers (empty for a day without a row); nothing when the
    // read failed, so that a write never replaces stored content with empty defaults.
    std::optional<StoredDay> readForWrite(const QDate &date) const;
    bool write(const QDate &date, const QString &journal, const QStringList &stickers);
    bool failed(const QString &message);
    static QString dayWords(const QDate &date);
    void bump();

    int m_revision = 0;
};
