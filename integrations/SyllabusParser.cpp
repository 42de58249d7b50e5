/*
 * Turns the text runs of a printed syllabus into a course name and a list of dated, linked items.
 * Parsing settles the course name first, then feeds the joined cells of each page, in order,
 * through one shared reading state. Cells are sorted into columns by their position relative to
 * the header row: dates set the current date, details build titles and links, and due cells supply
 * times. The end of a link is what completes an item, so title parts with no link after them
 * produce nothing. Filtering waits until the last page has been read, because one rule depends on
 * whether the document shows due times at all.
 */
#include "integrations/SyllabusParser.h"

#include "data/TextBounds.h"
#include "integrations/ImportFile.h"
#include "integrations/pdf/PdfTextReader.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

QString notASyllabus()
{
    return QStringLiteral("This PDF doesn't look like a Canvas syllabus — print the syllabus page "
                          "that has the Course Summary table.");
}

// Tests whole code points, as the last private-use planes lie beyond a single UTF-16 unit. The
// controls 0x09 to 0x0D are exempt here because isCleanSpace turns them into spaces; dropping them
// would glue words together.
bool isDroppedCharacter(char32_t c)
{
    return (c >= 0x200B && c <= 0x200D) || c == 0xFEFF || c == 0xFFFD ||
           (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000 || (c < 0x20 && (c < 0x09 || c > 0x0D));
}

bool isCleanSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 ||
           QChar::category(c) == QChar::Separator_Space ||
           QChar::category(c) == QChar::Separator_Line ||
           QChar::category(c) == QChar::Separator_Paragraph;
}

// Expects the marker as "a", "p" or empty, in lower case. Without a marker the hour is read on a
// 24-hour clock. Values out of range give an invalid QTime, which callers treat as no time.
QTime makeTime(const QString &hourText, const QString &minuteText, const QString &marker)
{
    int hours = hourText.toInt();
    const int minutes = minuteText.isEmpty() ? 0 : minuteText.toInt();
    if (!marker.isEmpty()) {
        if (hours < 1 || hours > 12)
            return {};
        // Maps 12 to 0 before the afternoon shift, so 12 am becomes 0:00 and 12 pm becomes 12:00,
        // while 3 pm becomes 15:00.
        hours %= 12;
        if (marker == QLatin1String("p"))
            hours += 12;
    }
    if (hours > 23 || minutes > 59)
        return {};
    return QTime(hours, minutes);
}

bool startsLink(const QString &text)
{
    // A link has no spaces; a title that merely begins with "HTTP" does.
    static const QRegularExpression linkStart(QStringLiteral(R"(^(?:\(https?|https?:))"),
                                              QRegularExpression::CaseInsensitiveOption);
    return !text.contains(QLatin1Char(' ')) && linkStart.match(text).hasMatch();
}

} // namespace

QString cleanText(const QString &text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    // A space is only noted here and written when a kept character follows, which is why none can
    // end the result. A dropped character between two letters leaves no gap.
    bool pendingSpace = false;
    for (const char32_t c : text.toUcs4()) {
        if (isDroppedCharacter(c))
            continue;
        if (isCleanSpace(c)) {
            // White space before the first kept character is forgotten, so the result never starts
            // with a space.
            pendingSpace = !cleaned.isEmpty();
            continue;
        }
        if (pendingSpace)
            cleaned += QLatin1Char(' ');
        pendingSpace = false;
        cleaned += QString::fromUcs4(&c, 1);
    }
    return cleaned;
}

// Carries unfinished work from cell to cell and from page to page, so that a title, link or date
// begun on one page can go on below the header of the next.
struct SyllabusParser::ReadState
{
    QList<SyllabusAssignment> collected;
    // Runs parallel to collected, with one entry for each item. It must grow together with that
    // list, as both are read by the same index.
    QList<bool> timeAssigned;
    // Stays in force until another date cell replaces it, so several items below one date share
    // it. It is invalid before the first date and after an undated row.
    QDate currentDate;
    QStringList titleParts;
    QString urlBuffer;
    bool inUrl = false;
    // The collected item still waiting for its due cell, or -1 when no item can take a time.
    qsizetype lastItemIndex = -1;
    // Set when a due cell was read after title lines but before their link. The time is kept here
    // until flushItem creates the item.
    bool hasPendingTime = false;
    QTime pendingTime;
    bool pendingIsRange = false;
    // Becomes true with the first due time understood anywhere in the document; parse uses it to
    // decide what an item without a time means.
    bool anyDueTime = false;
    bool headerFound = false;
};

bool SyllabusParser::parseFile(const QString &path)
{
    QByteArray bytes;
    const ImportFile::ReadResult read = ImportFile::readBounded(path, bytes);
    if (read == ImportFile::ReadResult::Ok)
        return parse(bytes, QFileInfo(path).completeBaseName());
    // Results of an earlier parse are removed, so a failed read cannot leave the previous course
    // on show next to the new error.
    m_items.clear();
    m_courseCode.clear();
    m_courseName.clear();
    m_error = ImportFile::readFailure(read);
    return false;
}

void SyllabusParser::fail()
{
    m_items.clear();
    m_error = notASyllabus();
}

bool SyllabusParser::parse(const QByteArray &bytes, const QString &fallbackName)
{
    m_items.clear();
    m_courseCode.clear();
    m_courseName.clear();
    m_error.clear();

    PdfTextReader reader;
    if (!reader.load(bytes)) {
        fail();
        return false;
    }

    // The sources are tried in turn: the document's Title entry, the lines of the first page, then
    // the fallback name. The first that parseCourseTitle accepts wins.
    bool named = false;
    const auto title = reader.info().constFind(QByteArrayLiteral("Title"));
    if (title != reader.info().cend())
        named = parseCourseTitle(*title);
    if (!named && !reader.pages().isEmpty()) {
        for (const TextRun &line : PdfTextReader::pageLines(reader.pages().first().runs)) {
            if ((named = parseCourseTitle(line.text)))
                break;
        }
    }
    // Reads an underscore in the file name as the colon between code and name: "Syllabus for BIO
    // 101_ Cells" gives BIO 101 and Cells.
    if (!named)
        named = parseCourseTitle(QString(fallbackName).replace(QLatin1Char('_'), QLatin1Char(':')));
    if (!named) {
        m_courseCode.clear();
        m_courseName.clear();
    }

    ReadState state;
    for (const PdfPageText &page : reader.pages())
        readPage(PdfTextReader::joinRuns(page.runs), state);
    // A parenthesised link with no closing parenthesis may still be open after the last page;
    // without this its item would be lost.
    if (state.inUrl)
        flushItem(state);
    if (!state.headerFound) {
        fail();
        return false;
    }

    // As soon as one due time was found, an item that got none loses its date. In a document
    // without due times the dates stay. This needs the finished anyDueTime, so it cannot be done
    // while reading.
    for (qsizetype i = 0; i < state.collected.size(); ++i) {
        SyllabusAssignment &item = state.collected[i];
        if (state.anyDueTime && !state.timeAssigned[i])
            item.dueDate = QDate();
        // Keeps only items with a recognised course link and a title, and leaves out those whose
        // due cell held a span of time.
        if (!item.externalId.isEmpty() && !item.title.isEmpty() && !item.isTimeRange)
            m_items.append(item);
    }
    if (m_items.isEmpty()) {
        fail();
        return false;
    }
    return true;
}

bool SyllabusParser::parseCourseTitle(const QString &text)
{
    static const QRegularExpression prefix(QStringLiteral(R"(^syllabus\s+for\s+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString cleaned = cleanText(text);
    const QRegularExpressionMatch match = prefix.match(cleaned);
    if (!match.hasMatch())
        return false;
    const QString rest = cleaned.mid(match.capturedEnd()).trimmed();
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    // A colon in first place would leave an empty code, so such text goes to the other branch,
    // where the whole of it serves as both code and name.
    if (colon > 0) {
        m_courseCode = TextBounds::cut(rest.left(colon).trimmed(), TextBounds::course);
        m_courseName = TextBounds::cut(rest.mid(colon + 1).trimmed(), TextBounds::title);
    } else {
        m_courseCode = TextBounds::cut(rest, TextBounds::course);
        m_courseName = TextBounds::cut(rest, TextBounds::title);
    }
    return !m_courseCode.isEmpty();
}

// Accepts an optional weekday, then month, day and year. "Mon Sep 7, 2026" skips the weekday,
// finds "sep" at index 8 and gives month 9. Text of another shape, an unknown month or an
// impossible day such as Feb 30 gives an invalid date.
QDate SyllabusParser::parseDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:[A-Za-z]{3,9}\.?,?\s+)?([A-Za-z]{3,9})\.?\s+(\d{1,2}),?\s+(\d{4})$)"));
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    const QRegularExpressionMatch match = pattern.match(cleanText(text));
    if (!match.hasMatch())
        return {};
    // Three letters are enough to tell the months apart, so "Sep", "Sept" and "September" all
    // match.
    const qsizetype month = months.indexOf(match.captured(1).left(3).toLower());
    if (month < 0)
        return {};
    return QDate(match.captured(3).toInt(), int(month) + 1, match.captured(2).toInt());
}

// Tries the patterns from a single time to a span to the words noon and midnight. A number without
// am or pm counts only after "due", so "due 14:30" is a time and a lone "14:30" is not. The whole
// cleaned text must match.
QTime SyllabusParser::parseDueTime(const QString &text, bool *isRange)
{
    static const QRegularExpression due(
        QStringLiteral(R"(^due\s+(?:by\s+|at\s+)?(\d{1,2})(?::(\d{2}))?\s*(?:([ap])\.?\s*m\.?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(
        QStringLiteral(R"(^(\d{1,2})(?::(\d{2}))?\s*([ap])\.?\s*m\.?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression range(
        QStringLiteral(R"(^(\d{1,2})(?::(\d{2}))?\s*(?:([ap])\.?\s*m\.?)?\s*(?:to|-|–|—)\s*)"
                       R"((\d{1,2})(?::(\d{2}))?\s*([ap])\.?\s*m\.?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression named(
        QStringLiteral(R"(^(?:due\s+(?:by\s+|at\s+)?)?(noon|midnight)$)"),
        QRegularExpression::CaseInsensitiveOption);

    if (isRange)
        *isRange = false;
    const QString cleaned = cleanText(text);
    QRegularExpressionMatch match = due.match(cleaned);
    if (!match.hasMatch())
        match = bare.match(cleaned);
    if (match.hasMatch())
        return makeTime(match.captured(1), match.captured(2), match.captured(3).toLower());
    match = range.match(cleaned);
    if (match.hasMatch()) {
        if (isRange)
            *isRange = true;
        // A span yields its start time. When the start has no marker it borrows that of the end:
        // "1 to 2:30pm" takes "p" and gives 13:00.
        const QString marker = match.captured(3).isEmpty() ? match.captured(6) : match.captured(3);
        return makeTime(match.captured(1), match.captured(2), marker.toLower());
    }
    match = named.match(cleaned);
    // Midnight becomes 23:59, the last minute of the date it is printed with, since 0:00 would put
    // it at the start of that day.
    if (match.hasMatch())
        return match.captured(1).compare(QLatin1String("noon"), Qt::CaseInsensitive) == 0
                   ? QTime(12, 0)
                   : QTime(23, 59);
    return {};
}

// Reads one page of the table: nothing unless the page has its own header row.
void SyllabusParser::readPage(const QList<TextRun> &cells, ReadState &state) const
{
    static const QRegularExpression undated(QStringLiteral(R"(^(?:no\s+(?:due\s+)?date|undated))"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList texts;
    texts.reserve(cells.size());
    for (const TextRun &cell : cells)
        texts.append(cleanText(cell.text));

    const TextRun *dateCell = nullptr;
    const TextRun *detailsCell = nullptr;
    const TextRun *dueCell = nullptr;
    // A cell reading "Date" counts as the header only if "Details" and then "Due" stand to its
    // right on about the same line. The height may differ by 0.3 of the font size but at least
    // 1.5: 3.6 at size 12. Otherwise the search goes on with the next "Date".
    for (qsizetype i = 0; i < cells.size() && !dateCell; ++i) {
        if (texts[i].compare(QLatin1String("Date"), Qt::CaseInsensitive) != 0)
            continue;
        const TextRun &date = cells[i];
        const TextRun *details = nullptr;
        const TextRun *dueHeader = nullptr;
        for (qsizetype j = 0; j < cells.size(); ++j) {
            if (cells[j].x <= date.x ||
                std::abs(cells[j].y - date.y) > std::max(0.3 * date.fontSize, 1.5))
                continue;
            if (texts[j].compare(QLatin1String("Details"), Qt::CaseInsensitive) == 0)
                details = &cells[j];
            else if (texts[j].compare(QLatin1String("Due"), Qt::CaseInsensitive) == 0)
                dueHeader = &cells[j];
        }
        if (details && dueHeader && dueHeader->x > details->x) {
            dateCell = &date;
            detailsCell = details;
            dueCell = dueHeader;
        }
    }
    if (!dateCell)
        return;
    state.headerFound = true;

    // The floor of 1 keeps the tolerances below from shrinking to nothing when the header reports
    // a tiny or zero font size.
    const double size = std::max(1.0, dateCell->fontSize);
    const double x1 = detailsCell->x;
    const double x2 = dueCell->x;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const TextRun &cell = cells[i];
        // Page height grows upwards, so this skips the header row and whatever stands above it.
        // With the header at 700 and size 10, cells above 697 are ignored.
        if (cell.y > dateCell->y - 0.3 * size)
            continue;
        const QString &text = texts[i];
        // With Details at 150, Due at 450 and size 10, a cell left of 145 is a date, one from 300
        // on is a due time, and the rest are details.
        if (cell.x < x1 - 0.5 * size) {
            if (state.inUrl)
                flushItem(state);
            QDate date = parseDate(text);
            // Other text in the date column leaves the current date alone. An undated row does go
            // on, with an invalid date, so its items do not inherit the date of the row before.
            if (!date.isValid() && !undated.match(text).hasMatch())
                continue;
            state.currentDate = date;
            state.titleParts.clear();
            state.hasPendingTime = false;
        } else if (cell.x >= (x1 + x2) / 2) {
            if (state.inUrl)
                flushItem(state);
            bool range = false;
            const QTime time = parseDueTime(text, &range);
            if (!time.isValid())
                continue;
            state.anyDueTime = true;
            // If the link came first, the time goes to that finished item, and the index is
            // cleared so that a second due cell cannot overwrite it. If only title lines have been
            // read, the time waits for their link. With neither, it has no owner and is dropped.
            if (state.lastItemIndex >= 0) {
                SyllabusAssignment &item = state.collected[state.lastItemIndex];
                item.dueTime = time;
                item.isTimeRange = range;
                state.timeAssigned[state.lastItemIndex] = true;
                state.lastItemIndex = -1;
            } else if (!state.titleParts.isEmpty()) {
                state.hasPendingTime = true;
                state.pendingTime = time;
                state.pendingIsRange = range;
            }
        } else if (text.isEmpty()) {
            if (state.inUrl)
                flushItem(state);
            // The raw cell had content but cleanText dropped all of it, as with a lone private-use
            // glyph. That starts a new entry, so an unfinished title and its time are discarded. A
            // cell of mere white space only ends an open link.
            if (!cell.text.trimmed().isEmpty()) {
                state.titleParts.clear();
                state.hasPendingTime = false;
                state.lastItemIndex = -1;
            }
        } else {
            readDetailsCell(text, state);
        }
    }
}

// A title line or a piece of a link. A link printed on the line of the title's last word is
// split off that line, so that neither the title nor the link is lost.
void SyllabusParser::readDetailsCell(const QString &text, ReadState &state) const
{
    static const QRegularExpression inlineLink(QStringLiteral(R"(\s(?:\(https?|https?:))"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Pieces of a link hold no spaces, so text with a space means the link is over. It must be
    // flushed before this text is read, or the new title would join the old item.
    if (state.inUrl && text.contains(QLatin1Char(' ')))
        flushItem(state);
    if (!state.inUrl) {
        const QRegularExpressionMatch match = inlineLink.match(text);
        if (match.hasMatch()) {
            // Title, link and remainder are read in printed order. The recursion ends because the
            // first part stops before the first link, the second has no space and the third is
            // shorter than the text.
            readDetailsCell(text.left(match.capturedStart()), state);
            const QString rest = text.mid(match.capturedStart() + 1);
            const qsizetype space = rest.indexOf(QLatin1Char(' '));
            readDetailsCell(space < 0 ? rest : rest.left(space), state);
            if (space >= 0)
                readDetailsCell(rest.mid(space + 1), state);
            return;
        }
    }
    if (state.inUrl || startsLink(text)) {
        state.urlBuffer += text;
        state.inUrl = true;
        // A link without an opening parenthesis is complete at once. One with it collects cells
        // until one ends in a closing parenthesis, so "(…/courses/12/" and "assignments/34)" are
        // joined.
        if (!state.urlBuffer.startsWith(QLatin1Char('(')) ||
            state.urlBuffer.endsWith(QLatin1Char(')')))
            flushItem(state);
        return;
    }
    state.lastItemIndex = -1;
    state.titleParts.append(text);
}

// Completes one item from the buffered link, the title parts and the current date, then empties
// the buffers for the next. Items are collected even when the link is not recognised, with an
// empty externalId; parse removes those later.
void SyllabusParser::flushItem(ReadState &state)
{
    static const QRegularExpression coursePath(QStringLiteral(R"(/courses/\d+/([a-z_]+)/(\d+))"));
    QString link = state.urlBuffer.trimmed();
    state.urlBuffer.clear();
    state.inUrl = false;
    if (link.startsWith(QLatin1Char('(')))
        link.remove(0, 1);
    if (link.endsWith(QLatin1Char(')')))
        link.chop(1);

    QString title;
    for (const QString &part : std::as_const(state.titleParts)) {
        if (title.isEmpty()) {
            title = part;
            continue;
        }
        // A hyphen straight after a letter marks a word split over two lines, so "Self-" and
        // "study" give "Self-study". In "Week 3 -" a space precedes the hyphen, and the next part
        // is joined with a space.
        const bool brokenWord = title.size() >= 2 && title.endsWith(QLatin1Char('-')) &&
                                title.at(title.size() - 2).isLetter();
        title += brokenWord ? part : QLatin1Char(' ') + part;
    }
    state.titleParts.clear();

    SyllabusAssignment item;
    // A PDF is outside input: one value can be huge, and would be stored and drawn whole.
    item.title = TextBounds::cut(cleanText(title), TextBounds::title);
    item.dueDate = state.currentDate;
    item.url = TextBounds::cut(link, TextBounds::url);
    // Matches the full link, not the shortened item.url, so a cut cannot damage the id. A path
    // ending in /courses/12/assignments/34 gives event-assignment-34, and /courses/12/quizzes/5
    // gives syllabus-quizzes-5.
    const QRegularExpressionMatch match = coursePath.match(link);
    if (match.hasMatch()) {
        item.linkKind = match.captured(1);
        item.linkId = match.captured(2);
        item.externalId = item.linkKind == QLatin1String("assignments")
                              ? QStringLiteral("event-assignment-") + item.linkId
                              : QStringLiteral("syllabus-%1-%2").arg(item.linkKind, item.linkId);
    }
    state.collected.append(item);
    state.timeAssigned.append(false);
    state.lastItemIndex = state.collected.size() - 1;
    // Hands over a time read before the link ended. The item then stops waiting, so a later due
    // cell cannot replace the time.
    if (state.hasPendingTime) {
        state.collected.last().dueTime = state.pendingTime;
        state.collected.last().isTimeRange = state.pendingIsRange;
        state.timeAssigned.last() = true;
        state.hasPendingTime = false;
        state.lastItemIndex = -1;
    }
}
