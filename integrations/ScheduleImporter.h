#pragma once

#include "integrations/IntegrationStore.h"
#include "integrations/ScheduleImportOptions.h"
#include "integrations/ScheduleWeek.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// Turns printed weekly work schedules into calendar events: a preview of what the chosen PDFs
// hold against the stored shift events, then one import of exactly that preview.
class ScheduleImporter : public QObject
{
    Q_OBJECT

public:
    explicit ScheduleImporter(QObject *parent = nullptr);
    ~ScheduleImporter() override;

    // Reads the PDFs and keeps their weeks: "ok", "error", "weeks", "shifts", "timeOff" and
    // "removed" (every stored event that an import would delete).
    Q_INVOKABLE QVariantMap preview(const QVariantList &fileUrls);
    // Writes the kept weeks in one transaction: "ok", "error", "added", "updated", "removed",
    // "timeOff".
    Q_INVOKABLE QVariantMap applyImport(const QVariantMap &options);
    // The options of the last import, completed with the defaults.
    Q_INVOKABLE QVariantMap lastOptions() const;

    static QString shiftNotes(const ScheduleShift &shift);
    static QString formatHourMinute(const QTime &time);
    static QString formatClockTime(const QTime &time, bool withSuffix);
    static QString formatTimeRange(const QTime &start, const QTime &end);
    static QDate parseDatedExternalId(const QString &externalId, const QString &prefix);

signals:
    void importedItemsChanged();

private:
    struct ApplyRun;

    QVariantMap buildPreview();
    bool upsertEvent(ApplyRun &run, ImportedEvent event, const QList<int> &offsets, bool &inserted);
    static QDate today();

    IntegrationStore m_store;
    QList<ScheduleWeek> m_lastWeeks;
};
