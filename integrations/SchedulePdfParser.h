#pragma once

#include "integrations/ScheduleWeek.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

struct TextRun;

// Reads the weekly work schedules printed to PDF from the "My Schedule" page of the Partner
// Hours site: one week per page that shows a grid of seven day columns.
class SchedulePdfParser
{
public:
    // An invalid date stands for the current date.
    explicit SchedulePdfParser(const QDate &today = QDate());

    // On true `weeks` holds at least one week; on false `errorString` says why.
    bool parseFile(const QString &path);
    bool parse(const QByteArray &bytes);

    const QList<ScheduleWeek> &weeks() const { return m_weeks; }
    QString errorString() const { return m_errorString; }
    QDate referenceDate() const { return m_referenceDate; }

    // One page's lines (top to bottom) read into `week`; false when the page holds no grid.
    static bool parsePage(const QList<TextRun> &lines, const QDate &referenceDate,
                          ScheduleWeek &week);

    // The local date of a PDF date string ("D:20250304190200-07'00'"), or an invalid date.
    static QDate parsePdfDate(const QString &text);
    // The date of a time stamp a browser prints on the page ("3/4/25, 7:02 PM").
    static QDate parsePrintedTimestamp(const QString &text);

private:
    QDate chooseReferenceDate(const QList<QList<TextRun>> &pageLines,
                              const QString &creationDate) const;

    QDate m_today;
    QDate m_referenceDate;
    QString m_errorString;
    QList<ScheduleWeek> m_weeks;
};
