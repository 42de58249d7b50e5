#include "models/SearchEngine.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include "data/Database.h"
#include "models/EventMaps.h"

namespace {

const QString kDefaultColor = QStringLiteral("#F2A1B3");
constexpr int kDescriptionLimit = 100;

// English month abbreviations and AM/PM whatever the system locale is.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString fullStamp(const QDateTime &time)
{
    return english().toString(time, QStringLiteral("MMM d, yyyy h:mm AP"));
}

bool runPattern(QSqlQuery &query, const QString &sql, const QString &text)
{
    if (!query.prepare(sql))
        return false;
    const QString pattern = QStringLiteral("%%1%").arg(text);
    for (int i = 0; i < 4; ++i)
        query.addBindValue(pattern);
    return query.exec();
}

} // namespace

SearchEngine::SearchEngine(QObject *parent)
    : QObject(parent)
    , m_debounce(new QTimer(this))
{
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
        subtitle += end.date() == start.date() ? english().toString(end, QStringLiteral("h:mm AP"))
                                               : fullStamp(end);
    }
    return subtitle;
}

QString SearchEngine::taskSubtitle(const QString &dueDateText)
{
    const QDate due = QDate::fromString(dueDateText, QStringLiteral("yyyy-MM-dd"));
    if (dueDateText.isEmpty() || !due.isValid())
        return QStringLiteral("No due date");
    return QStringLiteral("Due ") + english().toString(due, QStringLiteral("MMM d, yyyy"));
}

QVariantList SearchEngine::searchEvents(const QString &text)
{
    QVariantList hits;
    QSqlQuery query(Database::instance().connection());
    const QString sql = QStringLiteral(
        "SELECT e.id, e.title, e.description, e.location, e.start_time, e.end_time, e.color, "
        "e.category_id, e.priority, e.icon FROM events e WHERE e.title LIKE ? OR "
        "e.description LIKE ? OR e.location LIKE ? OR e.notes LIKE ? "
        "ORDER BY e.start_time DESC LIMIT 50");
    if (!runPattern(query, sql, text)) {
        qWarning() << "SearchEngine::searchEvents failed:" << query.lastError().text();
        return hits;
    }
    while (query.next()) {
        const QString color = query.value(6).toString();
        hits.append(QVariantMap{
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
        });
    }
    return hits;
}

QVariantList SearchEngine::searchTasks(const QString &text)
{
    QVariantList hits;
    QSqlQuery query(Database::instance().connection());
    const QString sql = QStringLiteral(
        "SELECT t.id, t.title, t.description, t.due_date, t.category_id, t.priority, "
        "t.is_completed, t.tags, t.course FROM tasks t WHERE t.title LIKE ? OR "
        "t.description LIKE ? OR t.tags LIKE ? OR t.notes LIKE ? "
        "ORDER BY t.due_date DESC LIMIT 50");
    if (!runPattern(query, sql, text)) {
        qWarning() << "SearchEngine::searchTasks failed:" << query.lastError().text();
        return hits;
    }
    while (query.next()) {
        const QString dueDate = query.value(3).toString();
        hits.append(QVariantMap{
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
        });
    }
    return hits;
}
