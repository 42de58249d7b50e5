/*
 * Holds the search state that a view can bind to: the query, the latest hits as maps and a busy
 * flag. Writing the query property goes through the timer, while search() and clearSearch() act at
 * once and cancel a waiting run. The hits are replaced as a whole, so one signal serves both the
 * list and its count.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

class QSqlQuery;

// Text search over events and tasks ("searchEngine"), run at once or 300 ms after the last
// change of the query.
class SearchEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchingChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)

public:
    explicit SearchEngine(QObject *parent = nullptr);
    ~SearchEngine() override;

    static constexpr int kDebounceMs = 300;
    // Applies to events and to tasks separately, so a search gives at most 100 hits; the two event
    // bands share one allowance.
    static constexpr int kHitsPerKind = 50;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList results() const { return m_results; }
    bool isSearching() const { return m_searching; }
    int resultCount() const { return static_cast<int>(m_results.size()); }

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void clearSearch();

    // Texts of a hit, also used by the tests.
    static QString shortened(const QString &description);
    static QString eventSubtitle(const QString &startText, const QString &endText);
    static QString taskSubtitle(const QString &dueDateText);

signals:
    void queryChanged();
    void resultsChanged();
    void searchingChanged();

private:
    void runSearch();
    QVariantList searchEvents(const QString &text);
    QVariantList searchTasks(const QString &text);
    // Static, so that SearchSql::find() can call it without an engine object.
    static QVariantMap eventHit(const QSqlQuery &row);
    static QVariantMap taskHit(const QSqlQuery &row);

    QString m_query;
    QVariantList m_results;
    bool m_searching = false;
    // A child of this object, which deletes it.
    QTimer *m_debounce = nullptr;
};
