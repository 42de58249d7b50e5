/*
 * Writes the weeks kept by the last preview as calendar events, inside one transaction. The import
 * stores the options, loads the source's events by external id, plans one write per id, then
 * inserts or updates through upsertEvent and, if asked, deletes upcoming events that the schedules
 * no longer hold. An ApplyRun carries the store, the loaded events and a success flag through
 * these steps. Listeners are told only after the commit.
 */
#include "integrations/ScheduleImporter.h"

#include "data/Database.h"
#include "data/WriteGate.h"
#include "models/SqlTransaction.h"

#include <QSet>

namespace {

const QString source = QStringLiteral("starbucks");

// One row that the import writes, with the reminders it gets.
struct PlannedEvent
{
    // The id in here is not set yet; upsertEvent takes it from the stored row when there is one.
    ImportedEvent event;
    // Minutes before the start; an empty list means no reminder.
    QList<int> offsets;
    // Decides which counter of the result the written row goes to.
    bool timeOff = false;
};

QVariantMap applyResult(bool ok, const QString &error, int added = 0, int updated = 0,
                        int removed = 0, int timeOff = 0)
{
    return {{QStringLiteral("ok"), ok},           {QStringLiteral("error"), error},
            {QStringLiteral("added"), added},     {QStringLiteral("updated"), updated},
            {QStringLiteral("removed"), removed}, {QStringLiteral("timeOff"), timeOff}};
}

ImportedEvent shiftEvent(const ScheduleShift &shift, const ScheduleImportOptions &options,
                         int categoryId)
{
    ImportedEvent event;
    // The id holds the date alone, so a date has at most one shift event, and a shift whose hours
    // moved updates its row instead of adding a second one.
    event.externalId = QStringLiteral("shift-") + shift.date.toString(Qt::ISODate);
    event.title = options.title;
    event.location = QStringLiteral("Starbucks");
    event.notes = ScheduleImporter::shiftNotes(shift);
    event.color = options.color;
    event.icon = options.icon;
    event.start = QDateTime(shift.date, shift.start);
    event.end = QDateTime(shift.date.addDays(shift.endsNextDay ? 1 : 0), shift.end);
    event.categoryId = categoryId;
    return event;
}

ImportedEvent timeOffEvent(const TimeOffEntry &entry, int categoryId)
{
    ImportedEvent event;
    event.externalId = QStringLiteral("timeoff-") + entry.date.toString(Qt::ISODate);
    event.title = ScheduleImporter::tr("Time off");
    // The event itself spans the whole day, so the notes are where the hours of a partial day off
    // survive.
    if (entry.start.isValid() && entry.end.isValid())
        event.notes = ScheduleImporter::formatTimeRange(entry.start, entry.end);
    event.color = QStringLiteral("#B9C2CF");
    event.start = QDateTime(entry.date, QTime(0, 0));
    event.end = QDateTime(entry.date, QTime(23, 59));
    event.allDay = true;
    event.categoryId = categoryId;
    return event;
}

// Two items with one external id (two days off on one date, two weeks that share a date)
// become one write: the later item's values, at the earlier one's place.
void plan(QList<PlannedEvent> &planned, QHash<QString, qsizetype> &index, PlannedEvent item)
{
    // The index maps an external id to its position in `planned`. Positions stay valid because
    // items are only appended or replaced in place.
    const auto found = index.constFind(item.event.externalId);
    if (found != index.cend()) {
        planned[*found] = std::move(item);
        return;
    }
    // Must come before the append: size() is still the new item's position, and the move would
    // leave its external id unusable as a key.
    index.insert(item.event.externalId, planned.size());
    planned.append(std::move(item));
}

// Leaves out the id and the description, which upsertEvent copies from the stored row anyway.
// Times are compared as text, to the second.
bool sameEvent(const ImportedEvent &a, const ImportedEvent &b)
{
    return a.title == b.title && a.location == b.location && a.notes == b.notes &&
           a.color == b.color && a.icon == b.icon && a.allDay == b.allDay &&
           a.categoryId == b.categoryId &&
           isoLocalTimestamp(a.start) == isoLocalTimestamp(b.start) &&
           isoLocalTimestamp(a.end) == isoLocalTimestamp(b.end);
}

} // namespace

// State shared by the upserts of one import. `stored` is a snapshot from before the first event
// write and is not updated, and once `ok` is false nothing sets it back, so the import ends
// without a commit.
struct ScheduleImporter::ApplyRun
{
    IntegrationStore &store;
    QHash<QString, ImportedEvent> stored;
    bool ok = true;
};

QVariantMap ScheduleImporter::applyImport(const QVariantMap &options)
{
    if (m_lastWeeks.isEmpty())
        return applyResult(false, tr("Choose your schedule PDFs first."));
    if (WriteGate::instance().isClosed())
        return applyResult(false, WriteGate::instance().refusal());

    // One short transaction that holds the write lock from its start: the stored rows are read
    // and compared inside it, so nothing can change between the comparison and the writes, and
    // the chosen options are kept only with the shifts they were chosen for.
    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive())
        return applyResult(false, tr("Couldn't save your shifts. Please try again."));
    // A store of its own, so that the kept statements live only as long as this import. Being
    // declared after the transaction, it is destroyed before it, on the early return too.
    IntegrationStore store(Database::instance().connection());
    store.keepStatementsPrepared();

    const ScheduleImportOptions chosen = ScheduleImportOptions::fromMap(options);
    const QVariantMap stored = chosen.toMap();
    bool optionsStored = true;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // Booleans are spelled out because lastOptions recognizes exactly "true".
        const QString value =
            it.value().typeId() == QMetaType::Bool
                ? (it.value().toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                : it.value().toString();
        // The call stands left of && so that the remaining options are still written after one has
        // failed.
        optionsStored =
            store.setSetting(QStringLiteral("starbucks.") + it.key(), value) && optionsStored;
    }

    const int workId = store.categoryIdByName(QStringLiteral("Work"));
    const QList<int> offsets =
        chosen.reminderMinutes > 0 ? QList<int>{chosen.reminderMinutes} : QList<int>();

    // Starting from optionsStored makes an option that could not be saved fail the whole import.
    ApplyRun run{store, {}, optionsStored};
    for (const ImportedEvent &event : store.eventsFromSource(source))
        run.stored.insert(event.externalId, event);

    QSet<QDate> covered;
    QSet<QDate> shiftDates;
    QSet<QDate> timeOffDates;
    QList<PlannedEvent> planned;
    QHash<QString, qsizetype> plannedIndex;
    for (const ScheduleWeek &week : std::as_const(m_lastWeeks)) {
        for (QDate date = week.weekStart; date <= week.weekEnd; date = date.addDays(1))
            covered.insert(date);
        for (const ScheduleShift &shift : week.shifts) {
            shiftDates.insert(shift.date);
            plan(planned, plannedIndex, {shiftEvent(shift, chosen, workId), offsets, false});
        }
        // Without this option the files' days off are not written, and the removal below leaves
        // stored ones alone.
        if (!chosen.includeTimeOff)
            continue;
        for (const TimeOffEntry &entry : week.timeOff) {
            timeOffDates.insert(entry.date);
            // Days off get no reminders, whatever reminderMinutes says.
            plan(planned, plannedIndex, {timeOffEvent(entry, workId), {}, true});
        }
    }

    int added = 0;
    int updated = 0;
    int removed = 0;
    int timeOff = 0;
    for (const PlannedEvent &item : std::as_const(planned)) {
        bool inserted = false;
        // False means either a failure, recorded in run.ok, or a row that already matched; neither
        // is counted.
        if (!upsertEvent(run, item.event, item.offsets, inserted))
            continue;
        // A day off counts here whether it was inserted or updated.
        if (item.timeOff)
            ++timeOff;
        else if (inserted)
            ++added;
        else
            ++updated;
    }

    if (chosen.removeMissing) {
        const QDate cutoff = today();
        for (const ImportedEvent &event : std::as_const(run.stored)) {
            // A "timeoff-" id gives no date with the shift prefix. It gets a second try only when
            // days off are imported, and is then checked against the days off instead of the
            // shifts.
            QDate date = parseDatedExternalId(event.externalId, QStringLiteral("shift-"));
            const QSet<QDate> *kept = &shiftDates;
            if (!date.isValid() && chosen.includeTimeOff) {
                date = parseDatedExternalId(event.externalId, QStringLiteral("timeoff-"));
                kept = &timeOffDates;
            }
            // Past events stay as a record. In a Monday to Sunday week imported on Wednesday, a
            // missing Friday shift goes while a missing Tuesday one stays.
            if (!date.isValid() || !covered.contains(date) || kept->contains(date) || date < cutoff)
                continue;
            if (store.removeEvent(event.id))
                ++removed;
        }
    }

    // When run.ok is false, commit() is not even called.
    if (!run.ok || !transaction.commit())
        return applyResult(false, tr("Couldn't save your shifts. Please try again."));
    // Emitted after the commit, so that listeners read the final rows; an import that changed
    // nothing but options stays silent.
    if (added + updated + removed + timeOff > 0)
        emit importedItemsChanged();
    return applyResult(true, QString(), added, updated, removed, timeOff);
}

// Inserts the row or writes it over the stored one when anything that the import owns
// differs; the stored description is the user's and stays. A reminder that cannot be written
// fails the import like the row itself.
bool ScheduleImporter::upsertEvent(ApplyRun &run, ImportedEvent event, const QList<int> &offsets,
                                   bool &inserted)
{
    inserted = false;
    const auto found = run.stored.constFind(event.externalId);
    if (found == run.stored.cend()) {
        // The insert comes first because the reminders need the new row's id; an id of 0 or less
        // counts as failure.
        const int id = run.store.insertEvent(source, event);
        if (id <= 0 || !run.store.replaceReminders(id, event.start, offsets)) {
            run.ok = false;
            return false;
        }
        inserted = true;
        return true;
    }
    // With the stored id the update reaches the existing row. Title, color and the other compared
    // fields are overwritten, including edits made since the last import.
    event.id = found->id;
    event.description = found->description;
    // Reminders are compared too, so choosing 30 minutes instead of 60 rewrites an otherwise equal
    // event. Returning false with run.ok untouched means "nothing to do".
    if (sameEvent(event, *found) && run.store.reminderOffsets(found->id) == offsets)
        return false;
    if (!run.store.updateEvent(event) ||
        !run.store.replaceReminders(found->id, event.start, offsets)) {
        run.ok = false;
        return false;
    }
    return true;
}
