/*
 * Reads the chosen schedule PDFs into weeks and compares them with the stored events of the same
 * source, without writing to the store. A preview parses the files, keeps their weeks in
 * m_lastWeeks and matches each shift to a stored event through an external id built from its date.
 * The import later writes those kept weeks, so a preview has to come first. The formatting helpers
 * also build the notes text by which both steps detect a change, and lastOptions reads back the
 * settings an import stored.
 */
#include "integrations/ScheduleImporter.h"

#include "appearance/DateWords.h"
#include "data/Database.h"
#include "integrations/ImportFile.h"
#include "integrations/SchedulePdfParser.h"
#include "models/Clock.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace {

// Followed by the ISO date, this is a shift's external id. It must stay equal to the prefix that
// shiftEvent writes, or the preview would show every stored shift as new.
const QString shiftPrefix = QStringLiteral("shift-");

// These must match the keys of ScheduleImportOptions::toMap, because applyImport stores each
// option under "starbucks." plus that key.
const char *const optionNames[] = {"title",           "icon",           "color",
                                   "reminderMinutes", "includeTimeOff", "removeMissing"};

QString dateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Carries the same keys as a successful preview, with empty lists, so a caller can read either
// result the same way.
QVariantMap failedPreview(const QString &message)
{
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("error"), message},
            {QStringLiteral("weeks"), QVariantList()},
            {QStringLiteral("shifts"), QVariantList()},
            {QStringLiteral("timeOff"), QVariantList()},
            {QStringLiteral("removed"), QVariantList()}};
}

QDateTime shiftStart(const ScheduleShift &shift)
{
    return QDateTime(shift.date, shift.start);
}

QDateTime shiftEnd(const ScheduleShift &shift)
{
    return QDateTime(shift.date.addDays(shift.endsNextDay ? 1 : 0), shift.end);
}

// A null `stored` means that no event has this shift's external id: the status is then "new" and
// the event id -1. Otherwise only times and notes decide between "unchanged" and "changed"; title,
// icon and color come from options that the preview does not know.
QVariantMap shiftMap(const ScheduleShift &shift, const ImportedEvent *stored)
{
    QVariantList segments;
    for (const ShiftSegment &segment : shift.segments)
        segments.append(QVariantMap{
            {QStringLiteral("start"), ScheduleImporter::formatHourMinute(segment.start)},
            {QStringLiteral("end"), ScheduleImporter::formatHourMinute(segment.end)},
            {QStringLiteral("role"), segment.role}});
    QString status = QStringLiteral("new");
    if (stored) {
        // Comparing the timestamps as text limits the comparison to whole seconds.
        const bool same =
            isoLocalTimestamp(shiftStart(shift)) == isoLocalTimestamp(stored->start) &&
            isoLocalTimestamp(shiftEnd(shift)) == isoLocalTimestamp(stored->end) &&
            ScheduleImporter::shiftNotes(shift) == stored->notes;
        status = same ? QStringLiteral("unchanged") : QStringLiteral("changed");
    }
    return {{QStringLiteral("date"), dateText(shift.date)},
            {QStringLiteral("start"), ScheduleImporter::formatHourMinute(shift.start)},
            {QStringLiteral("end"), ScheduleImporter::formatHourMinute(shift.end)},
            {QStringLiteral("endsNextDay"), shift.endsNextDay},
            {QStringLiteral("hours"), shift.hours},
            {QStringLiteral("segments"), segments},
            {QStringLiteral("status"), status},
            {QStringLiteral("eventId"), stored ? stored->id : -1}};
}

} // namespace

ScheduleImporter::ScheduleImporter(QObject *parent)
    : QObject(parent)
    , m_store(Database::instance().connection())
{}

ScheduleImporter::~ScheduleImporter() = default;

QDate ScheduleImporter::today()
{
    return Clock::today();
}

QVariantMap ScheduleImporter::preview(const QVariantList &fileUrls)
{
    // Cleared before anything can fail, so that after a failed preview applyImport finds no weeks
    // and refuses, instead of writing those of an earlier choice.
    m_lastWeeks.clear();
    if (fileUrls.isEmpty())
        return failedPreview(tr("Choose one or more schedule PDFs."));

    // Keyed by week start: when two files hold the same week, the later file's version replaces
    // the earlier one, and values() returns the weeks in date order.
    QMap<QDate, ScheduleWeek> weeks;
    for (const QVariant &entry : fileUrls) {
        const QString path = ImportFile::pathFromEntry(entry);
        SchedulePdfParser parser(today());
        if (!parser.parseFile(path)) {
            QString message = parser.errorString();
            // With a single file the name would add nothing; with several it tells which one
            // stopped the preview, since the first failure ends it.
            if (fileUrls.size() > 1)
                message = QStringLiteral("“%1”: %2").arg(QFileInfo(path).fileName(), message);
            return failedPreview(message);
        }
        for (const ScheduleWeek &week : parser.weeks())
            weeks.insert(week.weekStart, week);
    }
    m_lastWeeks = weeks.values();
    return buildPreview();
}

QVariantMap ScheduleImporter::buildPreview()
{
    QHash<QString, ImportedEvent> stored;
    for (const ImportedEvent &event : m_store.eventsFromSource(QStringLiteral("starbucks")))
        stored.insert(event.externalId, event);

    QVariantList weekMaps;
    QVariantList shiftMaps;
    QVariantList timeOffMaps;
    QSet<QDate> covered;
    QSet<QDate> shiftDates;
    for (const ScheduleWeek &week : std::as_const(m_lastWeeks)) {
        weekMaps.append(QVariantMap{{QStringLiteral("start"), dateText(week.weekStart)},
                                    {QStringLiteral("end"), dateText(week.weekEnd)}});
        // Both ends count, so a week from Monday to Sunday covers seven dates. Stored shifts
        // outside the covered dates are not proposed for removal.
        for (QDate date = week.weekStart; date <= week.weekEnd; date = date.addDays(1))
            covered.insert(date);
        for (const ScheduleShift &shift : week.shifts) {
            shiftDates.insert(shift.date);
            const auto found = stored.constFind(shiftPrefix + dateText(shift.date));
            shiftMaps.append(shiftMap(shift, found == stored.cend() ? nullptr : &*found));
        }
        for (const TimeOffEntry &entry : week.timeOff) {
            timeOffMaps.append(QVariantMap{{QStringLiteral("date"), dateText(entry.date)},
                                           {QStringLiteral("start"), formatHourMinute(entry.start)},
                                           {QStringLiteral("end"), formatHourMinute(entry.end)}});
        }
    }

    // Stored shift events that an import with removeMissing would delete; stored days off
    // are never listed.
    QMap<QDate, QVariantMap> removals;
    // A stored shift is listed when its date is covered by the files, has no shift in them and is
    // not past. On a Wednesday, a shift missing from the files is listed for Friday or for
    // Wednesday itself, but not for Tuesday.
    const QDate cutoff = today();
    for (const ImportedEvent &event : std::as_const(stored)) {
        const QDate date = parseDatedExternalId(event.externalId, shiftPrefix);
        if (!date.isValid() || !covered.contains(date) || date < cutoff ||
            shiftDates.contains(date))
            continue;
        // The map sorts the removals by date, because iterating the hash of stored events gives no
        // dependable order.
        removals.insert(date, {{QStringLiteral("date"), dateText(date)},
                               {QStringLiteral("start"), formatHourMinute(event.start.time())},
                               {QStringLiteral("end"), formatHourMinute(event.end.time())},
                               {QStringLiteral("eventId"), event.id}});
    }
    QVariantList removedMaps;
    for (const QVariantMap &removal : std::as_const(removals))
        removedMaps.append(removal);

    return {{QStringLiteral("ok"), true},
            {QStringLiteral("error"), QString()},
            {QStringLiteral("weeks"), weekMaps},
            {QStringLiteral("shifts"), shiftMaps},
            {QStringLiteral("timeOff"), timeOffMaps},
            {QStringLiteral("removed"), removedMaps}};
}

QVariantMap ScheduleImporter::lastOptions() const
{
    // A default that no option value is expected to hold tells a key that was never stored from
    // one stored as empty text, such as an icon the user cleared.
    const QString absent(QChar(0x0001));
    QVariantMap found;
    for (const char *name : optionNames) {
        const QString key = QLatin1String(name);
        const QString value = m_store.setting(QStringLiteral("starbucks.") + key, absent);
        if (value == absent)
            continue;
        if (key == QLatin1String("reminderMinutes")) {
            bool ok = false;
            const int minutes = value.toInt(&ok, 10);
            // Stored text that is no number counts as 0, which means no reminder, and not as the
            // default of 60.
            found.insert(key, ok ? minutes : 0);
        } else if (key == QLatin1String("includeTimeOff") ||
                   key == QLatin1String("removeMissing")) {
            found.insert(key, value == QLatin1String("true"));
        } else {
            found.insert(key, value);
        }
    }
    // The round trip through the struct fills in the defaults for absent keys and normalizes what
    // was stored.
    return ScheduleImportOptions::fromMap(found).toMap();
}

QString ScheduleImporter::formatHourMinute(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

QString ScheduleImporter::formatClockTime(const QTime &time, bool withSuffix)
{
    // Chopping three characters relies on the clock text ending in a suffix of exactly that
    // length, its space included.
    const QString text = DateWords::clock(time.hour(), time.minute(), false);
    // The range's end says the half of the day for both ends when they share it.
    return withSuffix ? text : text.chopped(3);
}

QString ScheduleImporter::formatTimeRange(const QTime &start, const QTime &end)
{
    // From 09:00 to 11:30 both hours are below 12, so only the end gets a suffix; from 09:00 to
    // 17:00 the halves differ and both ends get one. Noon belongs to the second half.
    const bool differentHalves = (start.hour() < 12) != (end.hour() < 12);
    return formatClockTime(start, differentHalves) + QChar(0x2013) + formatClockTime(end, true);
}

QString ScheduleImporter::shiftNotes(const ScheduleShift &shift)
{
    // One line per segment, then the paid hours with two decimals, so 7.5 reads "7.50". The text
    // is compared with the stored notes, so a change of wording makes every stored shift look
    // changed and get rewritten at the next import.
    QStringList lines;
    for (const ShiftSegment &segment : shift.segments) {
        QString line = formatTimeRange(segment.start, segment.end);
        if (!segment.role.isEmpty())
            line += QStringLiteral(" · ") + segment.role;
        lines.append(line);
    }
    lines.append(QStringLiteral("Paid hours: %1").arg(shift.hours, 0, 'f', 2));
    return lines.join(QLatin1Char('\n'));
}

// Returns an invalid date when the prefix is missing or the rest is no yyyy-MM-dd date. Callers
// use that to skip events of another kind.
QDate ScheduleImporter::parseDatedExternalId(const QString &externalId, const QString &prefix)
{
    if (!externalId.startsWith(prefix))
        return {};
    return QDate::fromString(externalId.mid(prefix.size()), QStringLiteral("yyyy-MM-dd"));
}
