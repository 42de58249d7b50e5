/*
 * Reads and writes one database row per calendar day, holding a journal note and an ordered list
 * of stickers, and hands the results to QML as maps and lists. Nothing is cached here, so each
 * read runs a fresh query. The three editing methods share one path: readForWrite() fetches the
 * day, the method changes the note or the list, and write() stores both columns together. A
 * successful write goes through bump(), which announces the change, while a storage failure goes
 * through failed(), which reports a message and returns false.
 */
#include "models/PlannerViewModel.h"

#include "data/Database.h"
#include "data/SqlValues.h"
#include "models/Clock.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// dayEntryToMap() reads these columns by position, so their order must match its indexes. Callers
// append their own WHERE clause, starting with a space.
const QString entryColumns =
    QStringLiteral("SELECT date, journal, stickers, updated_at FROM day_entries");

// The text form, such as 2026-03-05, is the row key. With four-digit years it sorts in date order,
// which the range comparisons and ORDER BY date rely on.
QString dayKey(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// A null, empty or malformed column gives an empty list, since it doesn't parse to a JSON array.
QStringList parseStickerList(const QString &column)
{
    QStringList stickers;
    const QJsonDocument document = QJsonDocument::fromJson(column.toUtf8());
    if (!document.isArray())
        return stickers;
    // An element that isn't a string becomes an empty entry instead of being dropped, so later
    // stickers keep the positions that removeSticker() takes.
    for (const QJsonValue &value : document.array())
        stickers.append(value.isString() ? value.toString() : QString());
    return stickers;
}

QString stickerListText(const QStringList &stickers)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(stickers)).toJson(QJsonDocument::Compact));
}

QVariantMap dayEntryToMap(const QSqlQuery &query)
{
    return {
        {QStringLiteral("date"), query.value(0).toString()},
        {QStringLiteral("journal"), query.value(1).toString()},
        {QStringLiteral("stickers"), parseStickerList(query.value(2).toString())},
        {QStringLiteral("updatedAt"), query.value(3).toString()},
    };
}

// Has the same keys as dayEntryToMap(), so QML can read a day without a row the same way as a
// stored one.
QVariantMap defaultEntry(const QString &key)
{
    return {
        {QStringLiteral("date"), key},
        {QStringLiteral("journal"), QString()},
        {QStringLiteral("stickers"), QVariantList()},
        {QStringLiteral("updatedAt"), QString()},
    };
}

// Takes a query with its values already bound and runs it. A failed query gives an empty list,
// just as one without matches does.
QVariantList entryMaps(QSqlQuery &query)
{
    QVariantList entries;
    if (!query.exec())
        return entries;
    while (query.next())
        entries.append(dayEntryToMap(query));
    return entries;
}

QSqlQuery prepared(const QString &sql)
{
    QSqlQuery query(Database::instance().connection());
    query.setForwardOnly(true);
    query.prepare(sql);
    return query;
}

} // namespace

PlannerViewModel::PlannerViewModel(QObject *parent)
    : QObject(parent)
{}

// A valid day without a row, or whose query fails, gives a blank entry carrying its date; an
// impossible date such as February 30 gives one with an empty date.
QVariantMap PlannerViewModel::entry(int year, int month, int day) const
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return defaultEntry(QString());
    QSqlQuery query = prepared(entryColumns + QStringLiteral(" WHERE date = ?"));
    query.addBindValue(dayKey(date));
    if (query.exec() && query.next())
        return dayEntryToMap(query);
    return defaultEntry(dayKey(date));
}

void PlannerViewModel::reload()
{
    bump();
}

bool PlannerViewModel::setJournal(int year, int month, int day, const QString &text)
{
    const QDate date(year, month, day);
    const std::optional<StoredDay> stored = readForWrite(date);
    if (!stored)
        return failed(tr("Couldn't save the journal note for %1.").arg(dayWords(date)));
    // Unchanged text counts as success without a write, so updated_at stays as it was and no
    // change is announced.
    if (text == stored->journal)
        return true;
    if (!write(date, text, stored->stickers))
        return failed(tr("Couldn't save the journal note for %1.").arg(dayWords(date)));
    return true;
}

bool PlannerViewModel::addSticker(int year, int month, int day, const QString &stickerId)
{
    const QDate date(year, month, day);
    if (stickerId.isEmpty())
        return false;
    std::optional<StoredDay> stored = readForWrite(date);
    // A full day is refused without operationFailed; that signal is left for a day that can't be
    // read or written.
    if (stored && stored->stickers.size() >= maxStickersPerDay)
        return false;
    if (stored) {
        stored->stickers.append(stickerId);
        if (write(date, stored->journal, stored->stickers))
            return true;
    }
    return failed(tr("Couldn't add the sticker to %1.").arg(dayWords(date)));
}

bool PlannerViewModel::removeSticker(int year, int month, int day, int index)
{
    const QDate date(year, month, day);
    std::optional<StoredDay> stored = readForWrite(date);
    // The index is a position in the stored list, so one of two equal stickers can be removed. An
    // index out of range returns false without a message.
    if (stored && (index < 0 || index >= stored->stickers.size()))
        return false;
    if (stored) {
        stored->stickers.removeAt(index);
        if (write(date, stored->journal, stored->stickers))
            return true;
    }
    return failed(tr("Couldn't remove the sticker from %1.").arg(dayWords(date)));
}

QVariantMap PlannerViewModel::monthDecor(int year, int month) const
{
    QVariantMap decor;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return decor;
    QSqlQuery query = prepared(QStringLiteral("SELECT date, journal, stickers FROM day_entries "
                                              "WHERE date >= ? AND date < ?"));
    query.addBindValue(dayKey(first));
    // The upper bound is exclusive, so month length doesn't matter: February 2026 runs from
    // 2026-02-01 up to but not including 2026-03-01.
    query.addBindValue(dayKey(first.addMonths(1)));
    if (!query.exec())
        return decor;
    while (query.next()) {
        const QDate date = QDate::fromString(query.value(0).toString(), Qt::ISODate);
        if (!date.isValid())
            continue;
        // Keys are day numbers without padding, "5" rather than "05". Days without a row have no
        // key.
        decor.insert(
            QString::number(date.day()),
            QVariantMap{
                {QStringLiteral("stickers"), parseStickerList(query.value(2).toString())},
                {QStringLiteral("hasJournal"), !query.value(1).toString().trimmed().isEmpty()},
            });
    }
    return decor;
}

QVariantList PlannerViewModel::journalEntries(int limit, int offset) const
{
    QSqlQuery query = prepared(entryColumns + QStringLiteral(" WHERE journal IS NOT NULL AND "
                                                             "journal != '' ORDER BY date DESC "
                                                             "LIMIT ? OFFSET ?"));
    query.addBindValue(limit);
    query.addBindValue(offset);
    return entryMaps(query);
}

// Uses the same condition as journalEntries(), so the count matches the rows that can be paged
// through.
int PlannerViewModel::journalCount() const
{
    QSqlQuery query(Database::instance().connection());
    if (query.exec(QStringLiteral(
            "SELECT COUNT(*) FROM day_entries WHERE journal IS NOT NULL AND journal != ''")) &&
        query.next())
        return query.value(0).toInt();
    return 0;
}

int PlannerViewModel::journalStreak() const
{
    // The days with a note up to today, newest first, read in one go: the streak is the unbroken
    // run of them that ends today, or yesterday while today has no words yet.
    QSqlQuery query =
        prepared(QStringLiteral("SELECT date, journal FROM day_entries "
                                "WHERE date <= ? AND journal <> '' ORDER BY date DESC"));
    const QDate today = Clock::today();
    query.addBindValue(dayKey(today));
    if (!query.exec())
        return 0;
    QDate expected = today;
    int count = 0;
    while (query.next()) {
        // A note of nothing but whitespace doesn't count as a day, so it breaks the run like a
        // missing row.
        if (query.value(1).toString().trimmed().isEmpty())
            continue;
        const QDate day = QDate::fromString(query.value(0).toString(), Qt::ISODate);
        // Before anything is counted, the run may start yesterday. With today March 5 and notes on
        // March 4, 3 and 1, expected moves to March 4, two days are counted, and March 1 ends the
        // loop because March 2 was expected.
        if (count == 0 && day == today.addDays(-1))
            expected = day;
        if (day != expected)
            break;
        ++count;
        expected = expected.addDays(-1);
    }
    return count;
}

QVariantList PlannerViewModel::search(const QString &text) const
{
    const QString needle = text.trimmed();
    // Without this, a blank search would become the pattern %% and match every stored note.
    if (needle.isEmpty())
        return {};
    // "%" and "_" in the text are wildcards, as in the event and task search.
    QSqlQuery query = prepared(entryColumns +
                               QStringLiteral(" WHERE journal LIKE ? ORDER BY date DESC LIMIT 50"));
    query.addBindValue(QLatin1Char('%') + needle + QLatin1Char('%'));
    return entryMaps(query);
}

// No value means an invalid date or a failed read; an empty StoredDay means the day has no row
// yet. Callers must keep these apart, because write() replaces both columns and would otherwise
// erase what couldn't be read.
std::optional<PlannerViewModel::StoredDay> PlannerViewModel::readForWrite(const QDate &date) const
{
    if (!date.isValid())
        return std::nullopt;
    QSqlQuery query =
        prepared(QStringLiteral("SELECT journal, stickers FROM day_entries WHERE date = ?"));
    query.addBindValue(dayKey(date));
    if (!query.exec()) {
        SqlValues::logFailure("PlannerViewModel::readForWrite", query);
        return std::nullopt;
    }
    StoredDay stored;
    if (query.next()) {
        stored.journal = query.value(0).toString();
        stored.stickers = parseStickerList(query.value(1).toString());
    }
    return stored;
}

// Replaces the whole day, so callers pass the unchanged part along with the edited one. A day left
// with neither words nor stickers loses its row.
bool PlannerViewModel::write(const QDate &date, const QString &journal, const QStringList &stickers)
{
    const bool blank = journal.trimmed().isEmpty();
    const QVariant null(QMetaType(QMetaType::QString));
    QSqlQuery query = blank && stickers.isEmpty()
                          ? prepared(QStringLiteral("DELETE FROM day_entries WHERE date = ?"))
                          : prepared(QStringLiteral(
                                "INSERT INTO day_entries (date, journal, stickers, updated_at) "
                                "VALUES (?, ?, ?, datetime('now')) ON CONFLICT(date) DO UPDATE "
                                "SET journal = excluded.journal, stickers = excluded.stickers, "
                                "updated_at = excluded.updated_at"));
    query.addBindValue(dayKey(date));
    // The DELETE has one placeholder and the INSERT three, so this condition must stay the exact
    // opposite of the one that chose the statement.
    if (!blank || !stickers.isEmpty()) {
        // Blank parts are stored as NULL, which the journal queries skip; other text keeps its
        // surrounding spaces.
        query.addBindValue(blank ? null : QVariant(journal));
        query.addBindValue(stickers.isEmpty() ? null : QVariant(stickerListText(stickers)));
    }
    if (!query.exec()) {
        SqlValues::logFailure("PlannerViewModel::write", query);
        return false;
    }
    bump();
    return true;
}

bool PlannerViewModel::failed(const QString &message)
{
    emit operationFailed(message);
    return false;
}

// "March 5, 2026", the date wording of the planner's messages.
QString PlannerViewModel::dayWords(const QDate &date)
{
    // The C locale keeps the month name in English whatever the system language.
    return QLocale::c().toString(date, QStringLiteral("MMMM d, yyyy"));
}

void PlannerViewModel::bump()
{
    // Raised before the signal, so that handlers already see the new revision.
    ++m_revision;
    emit changed();
}
