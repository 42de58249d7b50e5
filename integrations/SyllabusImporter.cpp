/*
 * Reads syllabus PDFs into a list of items, shows how each compares with the tasks already stored,
 * and on request writes them as tasks. The work has two phases that share m_lastItems: preview
 * parses the files and fills the list, and applyImport writes from it, so a successful preview has
 * to come first. Both build the candidate task through taskFromItem and compare it with
 * sameTaskDetails, which keeps the previewed status and the written result on the same rules. The
 * stored tasks are read again when applying, so the outcome follows the database at that moment
 * and not the statuses shown earlier.
 */
#include "integrations/SyllabusImporter.h"

#include "data/Database.h"
#include "data/WriteGate.h"
#include "integrations/ImportFile.h"
#include "integrations/SyllabusParser.h"
#include "models/SqlTransaction.h"

#include <QFileInfo>
#include <QHash>

namespace {

const QString source = QStringLiteral("canvas");

QVariantMap failedPreview(const QString &message)
{
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("error"), message},
            {QStringLiteral("courses"), QVariantList()},
            {QStringLiteral("items"), QVariantList()}};
}

QVariantMap applyResult(bool ok, const QString &error, int added = 0, int updated = 0,
                        int unchanged = 0, int skipped = 0)
{
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("error"), error},
            {QStringLiteral("added"), added},
            {QStringLiteral("updated"), updated},
            {QStringLiteral("unchanged"), unchanged},
            {QStringLiteral("skipped"), skipped}};
}

// Compares just the fields that an import can change. The external id is left out because the two
// tasks were matched by it, and completion because it is handled before this is asked.
bool sameTaskDetails(const ImportedTask &a, const ImportedTask &b)
{
    return a.title == b.title && a.dueDate == b.dueDate && a.dueTime == b.dueTime &&
           a.url == b.url && a.course == b.course;
}

QHash<QString, ImportedTask> storedTasks(const IntegrationStore &store)
{
    QHash<QString, ImportedTask> byId;
    for (const ImportedTask &task : store.tasksFromSource(source))
        byId.insert(task.externalId, task);
    return byId;
}

// `stored` is null for an item without a matching task, which gives the status "new" and the
// taskId -1.
QVariantMap itemMap(const SyllabusImportItem &item, const ImportedTask *stored)
{
    const SyllabusAssignment &row = item.assignment;
    QString status = QStringLiteral("new");
    if (stored) {
        // Completion is tested before the details, so a finished task shows "done" even when its
        // due date differs. This matches applyImport, which skips such tasks unless includeDone is
        // set.
        if (stored->isCompleted)
            status = QStringLiteral("done");
        else if (sameTaskDetails(SyllabusImporter::taskFromItem(item, stored), *stored))
            status = QStringLiteral("unchanged");
        else
            status = QStringLiteral("changed");
    }
    return {{QStringLiteral("course"), item.courseCode},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("dueDate"),
             row.dueDate.isValid() ? row.dueDate.toString(Qt::ISODate) : QString()},
            {QStringLiteral("dueTime"),
             row.dueTime.isValid() ? row.dueTime.toString(QStringLiteral("HH:mm")) : QString()},
            {QStringLiteral("url"), row.url},
            {QStringLiteral("assignmentId"),
             row.linkKind == QLatin1String("assignments") ? row.linkId : QString()},
            {QStringLiteral("status"), status},
            {QStringLiteral("taskId"), stored ? stored->id : -1}};
}

} // namespace

// The store gets the same connection that applyImport opens its transaction on, so that its reads
// and writes belong to that transaction.
SyllabusImporter::SyllabusImporter(QObject *parent)
    : QObject(parent)
    , m_store(Database::instance().connection())
{}

QVariantMap SyllabusImporter::preview(const QVariantList &fileUrls)
{
    // Cleared before anything can fail, so after a failed preview applyImport refuses instead of
    // writing the items of an earlier one.
    m_lastItems.clear();
    if (fileUrls.isEmpty())
        return failedPreview(tr("Choose one or more syllabus PDFs."));

    QList<SyllabusImportItem> merged;
    // External id to index in `merged`.
    QHash<QString, qsizetype> positions;
    QVariantList courses;
    for (const QVariant &entry : fileUrls) {
        const QString path = ImportFile::pathFromEntry(entry);
        SyllabusParser parser;
        // One unreadable file fails the whole preview; nothing from the files before it is kept.
        if (!parser.parseFile(path)) {
            const QString message =
                fileUrls.size() > 1
                    ? QStringLiteral("“%1”: %2").arg(QFileInfo(path).fileName(), parser.error())
                    : parser.error();
            return failedPreview(message);
        }
        // Counts the file's rows before merging, so the counts can add up to more than the items:
        // two files of 10 rows that share 3 ids give 10 and 10, but 17 items.
        courses.append(QVariantMap{{QStringLiteral("code"), parser.courseCode()},
                                   {QStringLiteral("name"), parser.courseName()},
                                   {QStringLiteral("count"), int(parser.items().size())}});
        for (const SyllabusAssignment &row : parser.items()) {
            SyllabusImportItem item{parser.courseCode(), row};
            const auto found = positions.constFind(row.externalId);
            if (found != positions.cend()) {
                // The later row wins but keeps the earlier one's place in the list.
                merged[*found] = item;
            } else {
                positions.insert(row.externalId, merged.size());
                merged.append(item);
            }
        }
    }
    m_lastItems = merged;

    const QHash<QString, ImportedTask> stored = storedTasks(m_store);
    QVariantList items;
    for (const SyllabusImportItem &item : std::as_const(m_lastItems)) {
        const auto found = stored.constFind(item.assignment.externalId);
        items.append(itemMap(item, found == stored.cend() ? nullptr : &*found));
    }
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("error"), QString()},
            {QStringLiteral("courses"), courses},
            {QStringLiteral("items"), items}};
}

QVariantMap SyllabusImporter::applyImport(const QVariantMap &options)
{
    if (m_lastItems.isEmpty())
        return applyResult(false, tr("Choose your syllabus PDFs first."));
    if (WriteGate::instance().isClosed())
        return applyResult(false, WriteGate::instance().refusal());
    const bool includeDone = options.value(QStringLiteral("includeDone"), false).toBool();
    const QString saveFailed = tr("Couldn't save the assignments. Please try again.");

    // The stored tasks are read inside the transaction, which holds the write lock from its
    // start: a feed sync, which shares their source, can't add or change one in between.
    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive())
        return applyResult(false, saveFailed);
    const QHash<QString, ImportedTask> stored = storedTasks(m_store);

    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int skipped = 0;
    bool failed = false;
    for (const SyllabusImportItem &item : std::as_const(m_lastItems)) {
        const auto found = stored.constFind(item.assignment.externalId);
        if (found == stored.cend()) {
            if (m_store.insertTask(source, taskFromItem(item, nullptr), 2) > 0)
                ++added;
            else
                failed = true;
            continue;
        }
        // Counted as skipped even when its details match the stored ones.
        if (found->isCompleted && !includeDone) {
            ++skipped;
            continue;
        }
        const ImportedTask task = taskFromItem(item, &*found);
        if (sameTaskDetails(task, *found))
            ++unchanged;
        else if (m_store.updateTaskDetails(task))
            ++updated;
        else
            failed = true;
    }

    // A single failed write keeps commit from being called, so the counts gathered so far are not
    // reported.
    if (failed || !transaction.commit())
        return applyResult(false, saveFailed);
    // Emitted after the commit, and not when every item was unchanged or skipped.
    if (added + updated > 0)
        emit importedItemsChanged();
    return applyResult(true, QString(), added, updated, unchanged, skipped);
}

ImportedTask SyllabusImporter::taskFromItem(const SyllabusImportItem &item,
                                            const ImportedTask *stored)
{
    const SyllabusAssignment &row = item.assignment;
    // Starting from the stored task carries over its id and the fields not set below.
    ImportedTask task = stored ? *stored : ImportedTask();
    task.externalId = row.externalId;
    task.title = row.title;
    task.dueDate = row.dueDate;
    task.dueTime =
        row.dueTime.isValid() ? row.dueTime.toString(QStringLiteral("HH:mm")) : QString();
    // A stored course that begins with the code is kept, as it may say more: "BIO 101 Biology"
    // stays for the code "BIO 101", while "CHEM 200" is replaced.
    if (!stored || !stored->course.startsWith(item.courseCode))
        task.course = item.courseCode;
    // The row's link only fills a gap; a link already stored stays.
    if (task.url.isEmpty())
        task.url = row.url;
    return task;
}
