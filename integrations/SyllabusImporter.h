#pragma once

#include "integrations/ImportedTask.h"
#include "integrations/IntegrationStore.h"
#include "integrations/SyllabusAssignment.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// One row of a merged syllabus preview: the row and the course of the PDF it came from.
struct SyllabusImportItem
{
    QString courseCode;
    SyllabusAssignment assignment;
};

// Turns printed Canvas syllabi into tasks of the source "canvas", under the external ids that
// the calendar feed uses, so that either import updates the task the other made.
class SyllabusImporter : public QObject
{
    Q_OBJECT

public:
    explicit SyllabusImporter(QObject *parent = nullptr);

    // "ok", "error", "courses" (one per file) and "items" with their status against the
    // stored tasks. Writes nothing.
    Q_INVOKABLE QVariantMap preview(const QVariantList &fileUrls);
    // Writes the kept items in one transaction: "ok", "error", "added", "updated",
    // "unchanged", "skipped".
    Q_INVOKABLE QVariantMap applyImport(const QVariantMap &options);

    // The task an import writes for the item, over the stored task with its id when there is
    // one.
    static ImportedTask taskFromItem(const SyllabusImportItem &item, const ImportedTask *stored);

signals:
    void importedItemsChanged();

private:
    IntegrationStore m_store;
    QList<SyllabusImportItem> m_lastItems;
};
