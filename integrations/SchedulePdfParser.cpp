/*
 * Turns the text lines of a printed schedule into weeks of shifts and days off. parse loads the
 * bytes, collects the lines of the pages, settles one reference date for the document and hands
 * each page to parsePage. There a row of seven weekday headers gives both the column positions
 * and, with the reference date, the calendar week. Text outside the grid bounds is dropped, the
 * rest goes to the nearest column, and the rows of a column are read as a shift or time off.
 * Coordinates grow upwards, so a smaller y is lower on the page. Pages without a grid are skipped,
 * and parse fails when none is left.
 */
#include "integrations/SchedulePdfParser.h"

#include "data/TextBounds.h"
#include "integrations/ImportFile.h"
#include "integrations/ScheduleTextRecognisers.h"
#include "integrations/pdf/PdfTextReader.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ScheduleText;

namespace {

QString notASchedule()
{
    return QStringLiteral("This PDF doesn't look like a Partner Hours schedule.");
}

double centreOf(const TextRun &line)
{
    return (line.x + line.xEnd) / 2;
}

// A weekday name found on the page. It points into the caller's list of lines, so that list must
// stay alive and unchanged while tokens are in use.
struct WeekdayToken
{
    int weekday = 0;
    // -1 means that the name was printed without a day number, which headersFrom then looks for
    // nearby.
    int day = -1;
    const TextRun *line = nullptr;
};

// One column header. Its extent covers the weekday name and a separately printed number together,
// so centre() is the middle of both.
struct DayHeader
{
    int weekday = 0;
    int day = 0;
    double left = 0;
    double right = 0;
    double y = 0;

    double centre() const { return (left + right) / 2; }
};

// Gives -1 for text that is no number, which fails the 1 to 31 check in headersFrom.
int numberOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

// Sorts out the lines that could belong to a header: "Mon" becomes {1, -1}, "Mon 3" becomes {1,
// 3}, and a bare "3" is kept as a possible day number. Something like "Page 2" has the shape of a
// name with a day, but its word is no weekday, so it is dropped.
void classifyHeaderLines(const QList<TextRun> &lines, QList<WeekdayToken> &tokens,
                         QList<const TextRun *> &numberLines)
{
    static const QRegularExpression nameAndDay(
        QStringLiteral(R"(^([A-Za-z]{3,9})[.,]?\s+(\d{1,2})$)"));
    static const QRegularExpression bareNumber(QStringLiteral(R"(^\d{1,2}$)"));
    for (const TextRun &line : lines) {
        const QString text = line.text.trimmed();
        if (const int weekday = parseWeekdayName(text)) {
            tokens.append({weekday, -1, &line});
            continue;
        }
        const QRegularExpressionMatch match = nameAndDay.match(text);
        if (match.hasMatch()) {
            if (const int weekday = parseWeekdayName(match.captured(1)))
                tokens.append({weekday, numberOf(match.captured(2)), &line});
            continue;
        }
        if (bareNumber.match(text).hasMatch())
            numberLines.append(&line);
    }
}

// The number line that belongs to a weekday name written without its day, or none: first on
// the same baseline to its right, else just below it.
const TextRun *findDayNumber(const TextRun &name, const TextRun *nextName,
                             const QList<const TextRun *> &numberLines,
                             const QList<const TextRun *> &taken)
{
    // Distances scale with the font size of the name, so that the same limits work at different
    // print scales. Numbers in `taken` are passed over, which keeps one number from serving two
    // days.
    const double fs = name.fontSize;
    const TextRun *best = nullptr;
    for (const TextRun *number : numberLines) {
        // At font size 10 the baselines may differ by 3, and the number may start up to 5 before
        // the name ends. It must also start left of the next weekday name, or it would belong to
        // that day.
        if (taken.contains(number) || std::abs(number->y - name.y) > std::max(1.5, 0.3 * fs) ||
            number->x < name.xEnd - 0.5 * fs || (nextName && number->x >= nextName->x))
            continue;
        if (!best || number->x < best->x)
            best = number;
    }
    if (best)
        return best;
    // Nothing stood beside the name, so the nearest number below it is taken. At font size 10 its
    // centre may be 20 to either side and the distance must be under 30: a number 12 lower and 5
    // to the side is about 13 away and qualifies.
    double bestDistance = 0;
    for (const TextRun *number : numberLines) {
        const double dx = centreOf(*number) - centreOf(name);
        if (taken.contains(number) || number->y >= name.y || std::abs(dx) > 2 * fs)
            continue;
        const double distance = std::hypot(dx, name.y - number->y);
        if (distance >= 3 * fs)
            continue;
        if (!best || distance < bestDistance) {
            best = number;
            bestDistance = distance;
        }
    }
    return best;
}

// The caller makes sure that seven tokens follow from `start`. Weekdays wrap from 7 to 1, so a
// week may begin on any day: after a Sunday, k = 1 gives (1 + 7 - 1) % 7 + 1 = 1, Monday.
bool consecutiveWeekdays(const QList<WeekdayToken> &tokens, qsizetype start)
{
    for (int k = 1; k < 7; ++k) {
        if (tokens[start + k].weekday != (k + tokens[start].weekday - 1) % 7 + 1)
            return false;
    }
    return true;
}

// Builds seven headers or gives an empty list: a single day without a usable number rejects the
// whole window, since findWeekStart compares all seven.
QList<DayHeader> headersFrom(const QList<WeekdayToken> &tokens, qsizetype start,
                             const QList<const TextRun *> &numberLines)
{
    QList<DayHeader> headers;
    QList<const TextRun *> taken;
    for (int k = 0; k < 7; ++k) {
        const WeekdayToken &token = tokens[start + k];
        const TextRun &line = *token.line;
        DayHeader header{token.weekday, token.day, line.x, line.xEnd, line.y};
        if (token.day == -1) {
            const TextRun *next = k < 6 ? tokens[start + k + 1].line : nullptr;
            // The next weekday name limits the search to the right; the last column has no such
            // limit. A number found here widens the header and may lower its y, which later moves
            // the top of the grid below the number.
            if (const TextRun *number = findDayNumber(line, next, numberLines, taken)) {
                taken.append(number);
                header.day = numberOf(number->text);
                header.left = std::min(header.left, number->x);
                header.right = std::max(header.right, number->xEnd);
                header.y = std::min(header.y, number->y);
            }
        }
        if (header.day < 1 || header.day > 31)
            return {};
        headers.append(header);
    }
    return headers;
}

// The seven headers of the page, left to right, or none.
QList<DayHeader> parseDayHeaders(const QList<TextRun> &lines, double &headerFontSize)
{
    QList<WeekdayToken> tokens;
    QList<const TextRun *> numberLines;
    classifyHeaderLines(lines, tokens, numberLines);
    // From the top of the page down, so that names on one baseline become neighbours and the
    // highest usable header row wins.
    std::stable_sort(
        tokens.begin(), tokens.end(),
        [](const WeekdayToken &a, const WeekdayToken &b) { return a.line->y > b.line->y; });

    for (qsizetype first = 0; first < tokens.size();) {
        const TextRun &head = *tokens[first].line;
        qsizetype end = first + 1;
        // Lines are compared with the first of the group and not with their neighbour, so small
        // differences can't add up and pull in the next row.
        while (end < tokens.size() &&
               std::abs(head.y - tokens[end].line->y) <= std::max(1.5, 0.3 * head.fontSize))
            ++end;
        QList<WeekdayToken> group = tokens.mid(first, end - first);
        first = end;
        if (group.size() < 7)
            continue;
        std::stable_sort(
            group.begin(), group.end(),
            [](const WeekdayToken &a, const WeekdayToken &b) { return a.line->x < b.line->x; });
        // A row may hold more than seven weekday names, for instance one printed beside the grid,
        // so each run of seven is tried until one has consecutive weekdays and complete day
        // numbers.
        for (qsizetype start = 0; start + 7 <= group.size(); ++start) {
            if (!consecutiveWeekdays(group, start))
                continue;
            const QList<DayHeader> headers = headersFrom(group, start, numberLines);
            if (headers.size() == 7) {
                headerFontSize = group[start].line->fontSize;
                return headers;
            }
        }
    }
    return {};
}

// The date nearest the reference whose week reads like the headers' day numbers.
QDate findWeekStart(const QList<DayHeader> &headers, const QDate &reference)
{
    // The headers carry no month or year, so days from two weeks before the reference to six weeks
    // after it are tried. With reference 4 March 2025 and headers from Monday 24 to Sunday 2, 24
    // February fits. 24 March is a Monday too, but its sixth day is 29 where the header says 1.
    QDate best;
    if (!reference.isValid())
        return best;
    for (QDate candidate = reference.addDays(-14); candidate <= reference.addDays(42);
         candidate = candidate.addDays(1)) {
        if (candidate.day() != headers[0].day || candidate.dayOfWeek() != headers[0].weekday)
            continue;
        bool fits = true;
        for (int k = 1; k < 7 && fits; ++k)
            fits = candidate.addDays(k).day() == headers[k].day;
        // The strict comparison keeps the earlier week on a tie: for Monday 3 to Sunday 9 and
        // reference 17 February 2025, 3 February and 3 March are both 14 days away, and February
        // stays.
        if (fits && (!best.isValid() ||
                     std::abs(candidate.daysTo(reference)) < std::abs(best.daysTo(reference))))
            best = candidate;
    }
    return best;
}

// The limits of the cell text: a line belongs to the grid when its y lies strictly between bottom
// and top and its centre is right of labelRight. The infinite bottom means no lower limit.
struct GridBounds
{
    double top = 0;
    double bottom = -std::numeric_limits<double>::infinity();
    double labelRight = 0;
};

GridBounds gridBounds(const QList<TextRun> &lines, const QList<DayHeader> &headers,
                      double headerFontSize)
{
    static const QRegularExpression hoursLabel(QStringLiteral(R"(\bhours$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression punchedLabel(QStringLiteral(R"(^punched\s+hours$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    GridBounds bounds;
    // The lowest header decides, so that day numbers printed under the names stay out of the
    // cells. With that header at y 700 and font size 10, the grid begins below 697.
    double topOfHeaders = headers[0].y;
    for (const DayHeader &header : headers)
        topOfHeaders = std::min(topOfHeaders, header.y);
    bounds.top = topOfHeaders - 0.3 * std::max(1.0, headerFontSize);

    bool anyHoursLabel = false;
    bounds.labelRight = -std::numeric_limits<double>::infinity();
    for (const TextRun &line : lines) {
        // Row labels are looked for below the headers and left of the middle of the first column.
        if (line.y >= bounds.top || centreOf(line) >= headers[0].centre())
            continue;
        const QString text = line.text.trimmed();
        if (hoursLabel.match(text).hasMatch()) {
            anyHoursLabel = true;
            bounds.labelRight = std::max(bounds.labelRight, line.xEnd);
        }
        // Cuts off the row of punched hours and what lies beneath it. The label's font size is
        // added because text in that row may sit a little higher than the label; with several such
        // labels the highest one counts.
        if (punchedLabel.match(text).hasMatch())
            bounds.bottom = std::max(bounds.bottom, line.y + line.fontSize);
    }
    // Without a label to measure, the edge is guessed from the column spacing: centres at 100 and
    // 200 put it at 25, which leaves the first column its half width of 50 and some room to spare.
    if (!anyHoursLabel) {
        const double c0 = headers[0].centre();
        bounds.labelRight = c0 - 0.75 * (headers[1].centre() - c0);
    }
    return bounds;
}

// The text rows of one day column, top to bottom.
QStringList cellRows(QList<const TextRun *> column)
{
    // The column is a copy of the pointers, so sorting it leaves the caller's order alone.
    std::stable_sort(column.begin(), column.end(),
                     [](const TextRun *a, const TextRun *b) { return a->y > b->y; });
    QStringList rows;
    for (qsizetype first = 0; first < column.size();) {
        const TextRun *head = column[first];
        qsizetype end = first + 1;
        while (end < column.size() &&
               std::abs(head->y - column[end]->y) <= std::max(0.3 * head->fontSize, 1.5))
            ++end;
        QList<const TextRun *> row = column.mid(first, end - first);
        first = end;
        // Pieces on one baseline are joined from left to right, so that a time range printed in
        // several runs, such as "9:00 AM" and "- 5:00 PM", reaches parseTimeRange as one text.
        std::stable_sort(row.begin(), row.end(),
                         [](const TextRun *a, const TextRun *b) { return a->x < b->x; });
        QStringList texts;
        for (const TextRun *line : row)
            texts.append(line->text.trimmed());
        rows.append(texts.join(QLatin1Char(' ')));
    }
    return rows;
}

// Lays the segments on one scale of minutes from midnight of `date` and takes the outermost ends.
// Needs at least one segment; with none, the shift would run from midnight to midnight with no
// hours.
ScheduleShift shiftFromSegments(const QDate &date, const QList<ShiftSegment> &segments, double paid)
{
    int offset = 0;
    int earliest = 0;
    int latest = 0;
    int previousEnd = 0;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const ShiftSegment &segment = segments[i];
        int start = offset + segment.start.msecsSinceStartOfDay() / 60000;
        // A start more than 12 hours before the previous end means that midnight has passed. After
        // 20:00-23:30, which ends at 1410, a range 0:15-4:00 starts at 15, below 690, so it moves
        // to 1455-1680. The shift then runs from 20:00 to 4:00, 8 hours. A smaller step back
        // counts as a segment printed out of order on the same day.
        if (i > 0 && start < previousEnd - 720) {
            offset += 1440;
            start += 1440;
        }
        int end = offset + segment.end.msecsSinceStartOfDay() / 60000;
        // A range such as 22:00-2:00 crosses midnight by itself; equal times stay a span of zero
        // length.
        if (start > end)
            end += 1440;
        earliest = i == 0 ? start : std::min(earliest, start);
        latest = i == 0 ? end : std::max(latest, end);
        previousEnd = end;
    }
    ScheduleShift shift;
    shift.date = date;
    shift.start = timeFromMinutes(earliest);
    shift.end = timeFromMinutes(latest);
    // An end at exactly midnight is minute 1440 and counts as the next day.
    shift.endsNextDay = latest > 1439;
    // A negative `paid` means that no hours were printed. The whole span is used then, gaps
    // between segments included, rounded to hundredths.
    const double hours = paid >= 0 ? paid : (latest - earliest) / 60.0;
    shift.hours = std::round(hours * 100) / 100;
    shift.segments = segments;
    return shift;
}

// One day cell: at most one shift (its time ranges, roles and paid hours) and its days off.
void parseShiftLine(const QDate &date, const QStringList &rows, ScheduleWeek &week)
{
    static const QRegularExpression timeOff(QStringLiteral(R"(^time\s*off\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression paidHours(
        QStringLiteral(R"(^(\d+(?:\.\d+)?)\s*(?:hrs?|hours?)\.?$)"),
        QRegularExpression::CaseInsensitiveOption);

    // The two flags say what the next row may complete: a time off still without times, or a range
    // still without a role. Rows "9:00 AM - 5:00 PM", "Cashier", "7.5 hrs" give one segment with
    // that role and 7.5 paid hours.
    bool pendingTimeOff = false;
    bool afterRange = false;
    double paid = -1;
    QList<ShiftSegment> segments;
    for (const QString &row : rows) {
        const QString text = row.trimmed();
        if (text.isEmpty())
            continue;
        // The paid hours close the shift, so rows after them are not read.
        if (paid >= 0 && !segments.isEmpty())
            break;
        int start = 0;
        int end = 0;
        if (const QRegularExpressionMatch match = timeOff.match(text); match.hasMatch()) {
            TimeOffEntry entry{date, {}, {}};
            pendingTimeOff = true;
            // The times may follow on the same row. Without them the entry stays a whole day off,
            // unless the next row with text is a range.
            if (parseTimeRange(text.mid(match.capturedEnd()).trimmed(), start, end)) {
                entry.start = timeFromMinutes(start);
                entry.end = timeFromMinutes(end);
                pendingTimeOff = false;
            }
            week.timeOff.append(entry);
            afterRange = false;
        } else if (parseTimeRange(text, start, end)) {
            if (pendingTimeOff) {
                week.timeOff.last().start = timeFromMinutes(start);
                week.timeOff.last().end = timeFromMinutes(end);
                pendingTimeOff = false;
            } else {
                segments.append({timeFromMinutes(start), timeFromMinutes(end), QString()});
                afterRange = true;
            }
        } else if (const QRegularExpressionMatch hours = paidHours.match(text); hours.hasMatch()) {
            // Hours printed before a range, such as those of a time off, don't belong to the shift
            // and are passed over.
            if (!segments.isEmpty())
                paid = hours.captured(1).toDouble();
            pendingTimeOff = false;
            afterRange = false;
        } else {
            // A PDF is outside input: one row can be huge, and would be stored whole.
            if (afterRange)
                segments.last().role = TextBounds::cut(text, TextBounds::title);
            // Other text ends the wait for a range or a role, so a second row of text under a
            // range doesn't replace the role.
            pendingTimeOff = false;
            afterRange = false;
        }
    }
    if (!segments.isEmpty())
        week.shifts.append(shiftFromSegments(date, segments, paid));
}

} // namespace

SchedulePdfParser::SchedulePdfParser(const QDate &today)
    : m_today(today.isValid() ? today : QDate::currentDate())
{}

bool SchedulePdfParser::parseFile(const QString &path)
{
    QByteArray bytes;
    const ImportFile::ReadResult read = ImportFile::readBounded(path, bytes);
    if (read == ImportFile::ReadResult::Ok)
        return parse(bytes);
    // parse does its own clearing but isn't reached here, so weeks from an earlier call are
    // dropped by hand.
    m_weeks.clear();
    m_errorString = ImportFile::readFailure(read);
    return false;
}

bool SchedulePdfParser::parse(const QByteArray &bytes)
{
    m_weeks.clear();
    m_errorString.clear();
    m_referenceDate = QDate();

    PdfTextReader reader;
    if (!reader.load(bytes)) {
        m_errorString = notASchedule();
        return false;
    }
    // The lines of the pages are gathered before one is read as a grid, because the reference date
    // comes from the first page and applies to the others too.
    QList<QList<TextRun>> pageLines;
    for (const PdfPageText &page : reader.pages())
        pageLines.append(PdfTextReader::pageLines(page.runs));

    m_referenceDate =
        chooseReferenceDate(pageLines, reader.info().value(QByteArrayLiteral("CreationDate")));
    for (const QList<TextRun> &lines : std::as_const(pageLines)) {
        ScheduleWeek week;
        if (parsePage(lines, m_referenceDate, week))
            m_weeks.append(week);
    }
    if (m_weeks.isEmpty()) {
        m_errorString = notASchedule();
        return false;
    }
    return true;
}

// The highest printed stamp of the first page, else the file's creation date, else today.
QDate SchedulePdfParser::chooseReferenceDate(const QList<QList<TextRun>> &pageLines,
                                             const QString &creationText) const
{
    // Lines not above the best stamp so far are skipped before their text is parsed, so a stamp in
    // the page header wins over one in the footer whatever their order in the list.
    const TextRun *stampLine = nullptr;
    QDate stamp;
    if (!pageLines.isEmpty()) {
        for (const TextRun &line : pageLines.first()) {
            if (stampLine && line.y <= stampLine->y)
                continue;
            const QDate date = parsePrintedTimestamp(line.text.trimmed());
            if (date.isValid()) {
                stampLine = &line;
                stamp = date;
            }
        }
    }
    if (stamp.isValid())
        return stamp;
    const QDate creation = parsePdfDate(creationText);
    return creation.isValid() ? creation : m_today;
}

bool SchedulePdfParser::parsePage(const QList<TextRun> &lines, const QDate &referenceDate,
                                  ScheduleWeek &week)
{
    double headerFontSize = 0;
    const QList<DayHeader> headers = parseDayHeaders(lines, headerFontSize);
    if (headers.size() != 7)
        return false;
    const QDate weekStart = findWeekStart(headers, referenceDate);
    if (!weekStart.isValid())
        return false;

    // `week` is first touched here, after the last check that can fail, so a caller's week is
    // unchanged when the result is false.
    week.shifts.clear();
    week.timeOff.clear();
    week.weekStart = weekStart;
    week.weekEnd = weekStart.addDays(6);

    const GridBounds bounds = gridBounds(lines, headers, headerFontSize);
    QList<QList<const TextRun *>> columns(7);
    for (const TextRun &line : lines) {
        const double centre = centreOf(line);
        if (line.text.trimmed().isEmpty() || line.y <= bounds.bottom || line.y >= bounds.top ||
            centre <= bounds.labelRight)
            continue;
        // Text goes to the column whose centre is nearest to its own, with a tie going left:
        // between centres 100 and 200, text centred at 140 lands in the first.
        int nearest = 0;
        for (int i = 1; i < 7; ++i) {
            if (std::abs(headers[i].centre() - centre) <
                std::abs(headers[nearest].centre() - centre))
                nearest = i;
        }
        columns[nearest].append(&line);
    }
    // Days are read from left to right, which puts shifts and time off in date order. A column
    // without text adds nothing.
    for (int i = 0; i < 7; ++i)
        parseShiftLine(weekStart.addDays(i), cellRows(columns[i]), week);
    return true;
}
