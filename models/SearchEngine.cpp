/*
 * Turns a query text into a list of hits, event maps first and task maps after them. A changed
 * query restarts a timer; its timeout and a direct search() both end in runSearch(), which works
 * through the two kinds in one blocking call. SearchSql builds and runs the SQL, while this code
 * supplies the bands to read, the number of rows still wanted and the functions that turn a row
 * into a map. A kind whose query fails is logged and adds no hits, but the other kind is still
 * shown.
 */
#include "models/SearchEngine.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QSqlQuery>

#include "appearance/DateWords.h"
#include "models/Clock.h"
#include "models/EventMaps.h"
#include "models/SearchSql.h"

namespace {

const QString kDefaultColor = QStringLiteral("#F2A1B3");
constexpr int kDescriptionLimit = 100;

// English month abbreviations whatever the system locale is; the search's times are always on
// the 12-hour clock.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString clockText(const QDateTime &time)
{
    return DateWords::clock(time.time().hour(), time.time().minute(), false);
}

QString fullStamp(const QDateTime &time)
{
    return english().toString(time.date(), QStringLiteral("MMM d, yyyy ")) + clockText(time);
}

} // namespace

SearchEngine::SearchEngine(QObject *parent)
    : QObject(parent)
    , m_debounce(new QTimer(this))
{
    // Each start() sets the wait back to the full interval: changes at 0, 200 and 400 ms lead to
    // one search, at about 700 ms.
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kDebounceMs);
    connect(m_debounce, &QTimer::timeout, this, &SearchEngine::runSearch);
}

SearchEngine::~SearchEngine() = default;

void SearchEngine::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    m_debounce->start();
}

void SearchEngine::search(const QString &text)
{
    if (text != m_query) {
        m_query = text;
        emit queryChanged();
    }
    // A run still waiting from setQuery() would only repeat this search.
    m_debounce->stop();
    runSearch();
}

void SearchEngine::clearSearch()
{
    m_debounce->stop();
    m_query = QString();
    m_results.clear();
    emit queryChanged();
    emit resultsChanged();
}

void SearchEngine::runSearch()
{
    const QString text = m_query.trimmed();
    // A blank query would otherwise become the LIKE pattern %%, which matches any text. Only the
    // local copy is trimmed; m_query keeps its spaces.
    if (text.isEmpty()) {
        m_results.clear();
        emit resultsChanged();
        return;
    }
    m_searching = true;
    emit searchingChanged();
    QVariantList hits = searchEvents(text);
    hits.append(searchTasks(text));
    m_results = hits;
    m_searching = false;
    emit resultsChanged();
    emit searchingChanged();
}

QString SearchEngine::shortened(const QString &description)
{
    // The dots come on top of the limit: 100 characters stay as they are, 101 become 100 and three
    // dots.
    if (description.size() <= kDescriptionLimit)
        return description;
    return description.left(kDescriptionLimit) + QStringLiteral("...");
}

QString SearchEngine::eventSubtitle(const QString &startText, const QString &endText)
{
    const QDateTime start = EventMaps::parseLocal(startText);
    if (!start.isValid())
        return QStringLiteral("No date");
    const QDateTime end = EventMaps::parseLocal(endText);
    QString subtitle = fullStamp(start);
    if (end.isValid()) {
        subtitle += QStringLiteral(" - ");
        // An end on the day of the start shows its clock time alone; an end on another day gets
        // its date too.
        subtitle += end.date() == start.date() ? clockText(end) : fullStamp(end);
    }
    return subtitle;
}

QString SearchEngine::taskSubtitle(const QString &dueDateText)
{
    // The whole text has to fit the format, so a date with a time behind it also gives "No due
    // date".
    const QDate due = QDate::fromString(dueDateText, QStringLiteral("yyyy-MM-dd"));
    if (dueDateText.isEmpty() || !due.isValid())
        return QStringLiteral("No due date");
    return QStringLiteral("Due ") + english().toString(due, QStringLiteral("MMM d, yyyy"));
}

// Events in two bands, as the search panel shows them: those still to come, earliest first,
// then those already begun, latest first. The 50 hits are taken from the bands in that order,
// so the next occurrences are always among them, however many lie further ahead.
QVariantList SearchEngine::searchEvents(const QString &text)
{
    // Read once for both bands, so that no event slips between them; one starting exactly now
    // counts as upcoming.
    const QString now = EventMaps::localText(Clock::now());
    const QString start = QStringLiteral("e.start_time");
    const SearchSql::Band upcoming{start + " >= ?", now, start, false};
    const SearchSql::Band past{start + " < ?", now, start, true};
    // Shared by both bands, since it keeps its count of index matches from one find() to the next.
    SearchSql search(SearchSql::events(), text);
    QVariantList hits;
    for (const SearchSql::Band &band : {upcoming, past}) {
        // After 20 upcoming hits the past band may add 30; after 50 it isn't read at all.
        const int room = kHitsPerKind - static_cast<int>(hits.size());
        if (room > 0 && !search.find(band, room, eventHit, &hits)) {
            qWarning() << "SearchEngine::searchEvents failed:" << search.error();
            return {};
        }
    }
    return hits;
}

QVariantList SearchEngine::searchTasks(const QString &text)
{
    SearchSql search(SearchSql::tasks(), text);
    QVariantList hits;
    // The empty condition takes in the whole table, latest due date first and tasks without one
    // last.
    const SearchSql::Band all{QString(), QVariant(), QStringLiteral("t.due_date"), true};
    if (!search.find(all, kHitsPerKind, taskHit, &hits)) {
        qWarning() << "SearchEngine::searchTasks failed:" << search.error();
        return {};
    }
    return hits;
}

QVariantMap SearchEngine::eventHit(const QSqlQuery &query)
{
    // The positions follow the column list in SearchSql::events() and have to change with it.
    // Notes are matched but not selected, so a hit may come from text that none of its fields
    // shows.
    const QString color = query.value(6).toString();
    return {
        {QStringLiteral("type"), QStringLiteral("event")},
        {QStringLiteral("id"), query.value(0).toInt()},
        {QStringLiteral("title"), query.value(1).toString()},
        {QStringLiteral("description"), shortened(query.value(2).toString())},
        {QStringLiteral("subtitle"),
         eventSubtitle(query.value(4).toString(), query.value(5).toString())},
        {QStringLiteral("color"), color.isEmpty() ? kDefaultColor : color},
        {QStringLiteral("categoryId"), query.value(7).toInt()},
        {QStringLiteral("priority"), query.value(8).toInt()},
        {QStringLiteral("icon"), query.value(9).toString()},
        {QStringLiteral("startTime"), query.value(4).toString()},
        {QStringLiteral("location"), query.value(3).toString()},
        {QStringLiteral("isCompleted"), false},
    };
}

QVariantMap SearchEngine::taskHit(const QSqlQuery &query)
{
    // The positions follow SearchSql::tasks(); number 7, the tags, is passed over.
    const QString dueDate = query.value(3).toString();
    return {
        {QStringLiteral("type"), QStringLiteral("task")},
        {QStringLiteral("id"), query.value(0).toInt()},
        {QStringLiteral("title"), query.value(1).toString()},
        {QStringLiteral("description"), shortened(query.value(2).toString())},
        {QStringLiteral("subtitle"), taskSubtitle(dueDate)},
        {QStringLiteral("categoryId"), query.value(4).toInt()},
        {QStringLiteral("priority"), query.value(5).toInt()},
        {QStringLiteral("isCompleted"), query.value(6).toInt() != 0},
        {QStringLiteral("course"), query.value(8).toString()},
        {QStringLiteral("dueDate"), dueDate},
        {QStringLiteral("color"), kDefaultColor},
    };
}
