/*
 * Checks the category list and the planner search on a real database. Category tests watch the
 * model's signals and its stored values through a create, edit and delete. Search tests write
 * events and tasks, run a SearchEngine and compare its hits, reduced to short "type:value" texts,
 * with fixed lists or with the result of a plain LIKE query. The large planner for that comparison
 * is written once and kept between its data rows, with a flag shared by init() and the test. The
 * remaining cases check subtitles and the delay before a typed query runs.
 */
#include <QSignalSpy>

#include <QTest>
#include <algorithm>

#include "data/EventRepository.h"
#include "models/CategoryViewModel.h"
#include "models/Clock.h"
#include "models/SearchEngine.h"
#include "models/SqlTransaction.h"
#include "models/TaskViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

using namespace ModelTest;

namespace {

// The result of create() is dropped, so an event that could not be stored shows up as a missing
// hit.
void addEvent(const QString &title, const QDateTime &start, const QDateTime &end,
              const QString &description = {})
{
    Event event(-1, title, start, end);
    event.description = description;
    EventRepository(Database::instance().connection()).create(event);
}

// Each hit as its type and the value of `key`: "event:Lab".
QStringList hitsBy(const SearchEngine &engine, const char *key)
{
    QStringList result;
    for (const QVariant &hit : engine.results())
        result.append(hit.toMap().value("type").toString() + ":" +
                      hit.toMap().value(key).toString());
    return result;
}

QStringList hitTitles(const SearchEngine &engine)
{
    return hitsBy(engine, "title");
}

// What a search must find, read with the LIKE alone: every matching row, events in the two
// bands (upcoming earliest first, then past latest first), tasks by due date, latest first and
// those without one last; at most 50 of each.
QStringList expectedHits(const QString &text, const QString &now)
{
    // Binds the same pattern to the four columns of either statement. In "%%1%" just the %1 is
    // replaced, so "yoga" becomes "%yoga%". A % or _ in the text stays a wildcard, as the search
    // itself treats it.
    const auto matching = [&text](const QString &sql) {
        QSqlQuery query(Database::instance().connection());
        query.prepare(sql);
        for (int i = 0; i < 4; ++i)
            query.addBindValue(QStringLiteral("%%1%").arg(text));
        query.exec();
        // The time comes first in the pair, so sorting goes by time and then by id, and equal
        // times still have one definite order.
        QList<std::pair<QString, int>> rows;
        while (query.next())
            rows.append({query.value(1).toString(), query.value(0).toInt()});
        return rows;
    };
    auto events = matching("SELECT id, start_time FROM events WHERE title LIKE ? OR description "
                           "LIKE ? OR location LIKE ? OR notes LIKE ?");
    // Times are compared as ISO text. An event that starts exactly now counts as upcoming.
    auto upcoming = events;
    upcoming.removeIf([&now](const auto &row) { return row.first < now; });
    std::sort(upcoming.begin(), upcoming.end());
    auto past = events;
    past.removeIf([&now](const auto &row) { return row.first >= now; });
    std::sort(past.begin(), past.end(), std::greater<>());
    auto tasks = matching("SELECT id, due_date FROM tasks WHERE title LIKE ? OR description LIKE ? "
                          "OR tags LIKE ? OR notes LIKE ?");
    // The null text sorts first, so latest first puts the tasks without a date last.
    std::sort(tasks.begin(), tasks.end(), std::greater<>());
    // The two bands share one limit of 50, and past events just fill what the upcoming ones leave.
    // Tasks have their own 50.
    QStringList hits;
    for (const auto &row : (upcoming + past).mid(0, 50))
        hits << QStringLiteral("event:%1").arg(row.second);
    for (const auto &row : tasks.mid(0, 50))
        hits << QStringLiteral("task:%1").arg(row.second);
    return hits;
}

// A planner of 4,000 events three hours apart, half of them past, and 1,500 tasks (700 without
// a due date), with words at every density: in every third row, in a handful, in hundreds of
// rows far from now but only one near it, and two-letter ones that the text index can't serve.
void seedBands(const QDateTime &now)
{
    // One transaction spans the 5,500 inserts, so they aren't committed one by one; the commit at
    // the end has to succeed for the rows to stay.
    SqlTransaction transaction(Database::instance().connection());
    QSqlQuery event(Database::instance().connection());
    event.prepare("INSERT INTO events (title, description, location, start_time, end_time) "
                  "VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < 4000; ++i) {
        QStringList words;
        if (i % 3 == 0)
            words << "Chem lecture";
        // Gives 703 matches, of which only rows 2005, 3500 and 3990 lie ahead. A search for the
        // word has to take these three and then the 47 latest past ones, rows 699 down to 653.
        if (i < 700 || i == 2005 || i == 3500 || i == 3990)
            words << "Yoga";
        // Rows 7, 807, 1607, 2407 and 3207: the five hits that the data table expects.
        if (i % 800 == 7)
            words << "Zumba";
        if (i == 10 || i == 2500 || i == 3999)
            words << "quiz prep";
        if (i % 500 == 1)
            words << QString::fromUtf8("Café 🎉 party");
        // Row 2000 starts exactly now. Row 0 lies 6,000 hours, or 250 days, before it.
        const QDateTime start = now.addSecs(3 * 3600 * qint64(i - 2000));
        event.addBindValue(words.isEmpty() ? QStringLiteral("Errand") : words.join(' '));
        event.addBindValue(i % 7 == 0 ? QStringLiteral("bring the notes") : QString());
        event.addBindValue(i % 11 == 0 ? QStringLiteral("Room %1").arg(i % 40) : QString());
        event.addBindValue(text(start));
        event.addBindValue(text(start.addSecs(3600)));
        QVERIFY(event.exec());
    }
    QSqlQuery task(Database::instance().connection());
    task.prepare("INSERT INTO tasks (title, tags, due_date) VALUES (?, ?, ?)");
    for (int i = 0; i < 1500; ++i) {
        // The first 800 tasks are due on successive days from 1 January 2024. The tag "quiz" goes
        // to task 3 with a date and task 1400 without one, so both sorts appear among the hits.
        const bool dated = i < 800;
        task.addBindValue(i % 4 == 0 ? QStringLiteral("Read chapter %1").arg(i)
                                     : QStringLiteral("Essay %1").arg(i));
        task.addBindValue(i == 3 || i == 1400 ? QStringLiteral("quiz") : QString());
        // A typed null variant stores NULL rather than an empty text.
        task.addBindValue(dated ? QVariant(QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate))
                                : QVariant(QMetaType::fromType<QString>()));
        QVERIFY(task.exec());
    }
    QVERIFY(transaction.commit());
}

} // namespace

class TestCategoryAndSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void categoriesListCreateEdit();
    void searchMatchesWithWildcardsInOrder();
    void searchLimitsAndTexts();
    void searchTakesTheNearestHitsOfEachBand_data();
    void searchTakesTheNearestHitsOfEachBand();
    void searchFollowsEveryWrite();
    void searchReadsEveryTextField_data();
    void searchReadsEveryTextField();
    void subtitles_data();
    void subtitles();
    void debounce();
    void blankQuery();

private:
    // True while the rows of seedBands() are in the database.
    bool m_bandsSeeded = false;
};

void TestCategoryAndSearch::initTestCase()
{
    QVERIFY(openDatabase());
}

void TestCategoryAndSearch::init()
{
    // The rows of the band cases are written once for all of them.
    if (m_bandsSeeded &&
        QLatin1String(QTest::currentTestFunction()) == "searchTakesTheNearestHitsOfEachBand")
        return;
    // The flag must fall together with the rows. Were it to stay set, a later band case would skip
    // the seeding and search an empty planner.
    clearPlannerRows();
    m_bandsSeeded = false;
}

void TestCategoryAndSearch::categoriesListCreateEdit()
{
    CategoryViewModel model;
    // Counts on the five categories that a new database holds; init() clears planner rows but not
    // categories. Their sort order starts at 0, and the category created below is given 5.
    QCOMPARE(model.count(), 5);
    QCOMPARE(model.categories().first().toMap().value("sortOrder").toInt(), 0);

    QSignalSpy changed(&model, &CategoryViewModel::categoriesChanged);
    QSignalSpy created(&model, &CategoryViewModel::categoryCreated);
    // A listener of categoryCreated (the editors pick the new entry) finds it in the list.
    bool listedWhenAnnounced = false;
    // The lambda runs while the signal is being emitted, so it sees the list as a listener would.
    // Looking after createCategory() had returned could not tell whether the list was updated too
    // late.
    connect(&model, &CategoryViewModel::categoryCreated, this, [&](int id) {
        const QVariantList listed = model.categories();
        listedWhenAnnounced = std::any_of(listed.cbegin(), listed.cend(), [id](const QVariant &c) {
            return c.toMap().value("id").toInt() == id;
        });
    });
    model.createCategory("Gym", "#AABBCC");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(created.count(), 1);
    QVERIFY(listedWhenAnnounced);
    const int gym = created.first().first().toInt();
    QCOMPARE(model.getCategory(gym).value("sortOrder").toInt(), 5);
    QCOMPARE(model.getCategory(gym).value("iconName").toString(), QString());

    // The three-argument edit of the category dialog keeps the stored icon.
    exec(QStringLiteral("UPDATE categories SET icon_name = 'barbell' WHERE id = %1").arg(gym));
    // The icon was written with SQL just before, so this edit has a value to lose. With a fourth
    // argument, as in the next edit, the icon is replaced.
    model.updateCategory(gym, "Gym time", "#FF0000");
    QCOMPARE(model.getCategory(gym).value("iconName").toString(), QStringLiteral("barbell"));
    QCOMPARE(model.getCategory(gym).value("name").toString(), QStringLiteral("Gym time"));
    model.updateCategory(gym, "Gym time", "#FF0000", "run");
    QCOMPARE(model.getCategory(gym).value("iconName").toString(), QStringLiteral("run"));

    changed.clear();
    // No category has this id, so nothing changes and no signal may be sent.
    model.updateCategory(999, "Nope", "#000000");
    QCOMPARE(changed.count(), 0);

    TaskViewModel tasks;
    tasks.createTask({{"title", "lift"}, {"categoryId", gym}});
    QSignalSpy deleted(&model, &CategoryViewModel::categoryDeleted);
    model.deleteCategory(gym);
    QCOMPARE(deleted.count(), 1);
    // count() returns the first column of the first row; with a single task stored, that is the
    // task's id. The task outlives its category and then reports -1.
    QCOMPARE(tasks.getTask(count("SELECT id FROM tasks")).value("categoryId").toInt(), -1);
    QVERIFY(model.getCategory(gym).isEmpty());
}

void TestCategoryAndSearch::searchMatchesWithWildcardsInOrder()
{
    addEvent("Room 50 meeting", at(2025, 3, 1, 9), at(2025, 3, 1, 10));
    addEvent("abc review", at(2025, 3, 5, 9), at(2025, 3, 5, 10));
    addEvent("Lunch", at(2025, 3, 3, 12), at(2025, 3, 3, 13), "with ABC team");
    TaskViewModel tasks;
    tasks.createTask({{"title", "Read 50 pages"}, {"dueDate", "2025-03-02"}});
    tasks.createTask({{"title", "ABC homework"}});
    tasks.createTask({{"title", "abc quiz"}, {"dueDate", "2025-03-09"}});

    SearchEngine engine;
    // The text is used as a pattern, so its % matches any run of characters, and "Room 50 meeting"
    // is found although it has no percent sign.
    engine.search("50%");
    QCOMPARE(hitTitles(engine), (QStringList{"event:Room 50 meeting", "task:Read 50 pages"}));
    // The underscore stands for any one character and ASCII case is ignored. Lunch is found
    // through its description. Events come before tasks; the two of March 2025 are expected as
    // past events, latest first, and the undated task comes last.
    engine.search("a_c");
    QCOMPARE(hitTitles(engine), (QStringList{"event:abc review", "event:Lunch", "task:abc quiz",
                                             "task:ABC homework"}));
    QCOMPARE(engine.resultCount(), 4);
}

void TestCategoryAndSearch::searchLimitsAndTexts()
{
    // 60 events and 60 tasks match, ten more of each than the limit allows. The descriptions have
    // 101 characters, one more than a hit shows before it is cut and given three dots.
    for (int i = 0; i < 60; ++i) {
        addEvent(QStringLiteral("Match %1").arg(i), at(2025, 1, 1, 9).addDays(i),
                 at(2025, 1, 1, 10).addDays(i), QString(101, QLatin1Char('x')));
    }
    TaskViewModel tasks;
    for (int i = 0; i < 60; ++i) {
        tasks.createTask({{"title", QStringLiteral("Match task %1").arg(i)},
                          {"dueDate", QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate)}});
    }
    SearchEngine engine;
    engine.search("match");
    QCOMPARE(engine.resultCount(), 100);
    const QVariantMap first = engine.results().first().toMap();
    QCOMPARE(first.value("title").toString(), QStringLiteral("Match 59"));
    QCOMPARE(first.value("description").toString(), QString(100, QLatin1Char('x')) + "...");
    QCOMPARE(first.value("color").toString(), QStringLiteral("#F2A1B3"));
    // The number of keys is fixed too, so adding or dropping a field of a hit makes the test fail.
    QCOMPARE(first.size(), 12);
    // Events fill places 0 to 49, so the first task is at 50.
    const QVariantMap firstTask = engine.results().at(50).toMap();
    QCOMPARE(firstTask.value("title").toString(), QStringLiteral("Match task 59"));
    QCOMPARE(firstTask.size(), 11);
}

// The second column counts event hits alone, and 50 means that the limit was reached. The small
// numbers come from the steps in seedBands().
void TestCategoryAndSearch::searchTakesTheNearestHitsOfEachBand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("events");
    QTest::newRow("in every third row") << "chem lecture" << 50;
    QTest::newRow("two letters, common") << "ch" << 50;
    QTest::newRow("in a handful of rows") << "zumba" << 5;
    QTest::newRow("many far away, one near") << "yoga" << 50;
    QTest::newRow("two letters, rare") << "qu" << 3;
    QTest::newRow("wildcards around short runs") << "c_em" << 50;
    QTest::newRow("wildcards between long runs") << "lect%ure" << 50;
    QTest::newRow("no match") << "xylophone" << 0;
    // LIKE in SQLite ignores case for ASCII letters only. "CAFÉ" therefore misses "Café" because
    // of its last letter, while "café" differs just in the c and finds the eight rows.
    QTest::newRow("accented letter, other case") << QString::fromUtf8("CAFÉ") << 0;
    QTest::newRow("accented letter, same case") << QString::fromUtf8("café") << 8;
    QTest::newRow("emoji") << QString::fromUtf8("🎉 p") << 8;
    // The quote marks are looked for as ordinary characters, and no row contains them.
    QTest::newRow("quote marks") << "\"yoga\"" << 0;
}

// The hits are those of the LIKE, chosen from the bands, whichever way the search reads them.
void TestCategoryAndSearch::searchTakesTheNearestHitsOfEachBand()
{
    QFETCH(QString, text);
    QFETCH(int, events);
    const QDateTime now = at(2025, 6, 1, 12);
    // Pinned to the moment that the rows are built around, and before the search, which splits
    // past from upcoming by it.
    Clock::setNow(now);
    if (!m_bandsSeeded) {
        seedBands(now);
        m_bandsSeeded = true;
    }
    SearchEngine engine;
    engine.search(text);
    // Reset before the comparisons, because a failing QCOMPARE leaves the function and init()
    // doesn't touch the clock: later tests would go on with the pinned time.
    Clock::reset();
    // The qualified name is needed because the local variable text hides the function.
    const QStringList expected = expectedHits(text, ModelTest::text(now));
    QCOMPARE(hitsBy(engine, "id"), expected);
    // Checks the expectation itself: two lists that are equal because both are empty would not
    // pass for a word that has rows.
    QCOMPARE(expected.filter("event:").size(), events);
}

// The text index follows new, changed and deleted rows, and a reset of all data.
void TestCategoryAndSearch::searchFollowsEveryWrite()
{
    // One engine serves the whole test, so each search must replace the hits of the one before.
    SearchEngine engine;
    addEvent("Dentist", at(2025, 3, 1, 9), at(2025, 3, 1, 10));
    engine.search("dentist");
    QCOMPARE(hitTitles(engine), QStringList{"event:Dentist"});
    // The changes are made with plain SQL and go through no model or repository, and the search
    // must still find the new wording.
    QVERIFY(exec("UPDATE events SET title = 'Family dentist check' WHERE title = 'Dentist'"));
    engine.search("dentist");
    QCOMPARE(hitTitles(engine), QStringList{"event:Family dentist check"});
    // Moves the word from the title to the notes: the event is still found by it, while "family",
    // now gone from the row, must find nothing.
    QVERIFY(exec("UPDATE events SET title = 'Haircut', notes = 'ask about the dentist' "
                 "WHERE title = 'Family dentist check'"));
    engine.search("dentist");
    QCOMPARE(hitTitles(engine), QStringList{"event:Haircut"});
    engine.search("family");
    QCOMPARE(engine.resultCount(), 0);
    QVERIFY(exec("DELETE FROM events"));
    engine.search("dentist");
    QCOMPARE(engine.resultCount(), 0);

    TaskViewModel tasks;
    tasks.createTask({{"title", "Dentist forms"}});
    engine.search("dentist");
    QCOMPARE(hitTitles(engine), QStringList{"task:Dentist forms"});
    QVERIFY(Database::instance().resetAllData());
    engine.search("dentist");
    QCOMPARE(engine.resultCount(), 0);
    // After a reset the search has to go on finding new rows, not merely forget the old ones.
    addEvent("Dentist again", at(2025, 4, 1, 9), at(2025, 4, 1, 10));
    engine.search("dentist");
    QCOMPARE(hitTitles(engine), QStringList{"event:Dentist again"});
}

void TestCategoryAndSearch::searchReadsEveryTextField_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("hit");
    // The placeholder takes a column name, so the word stands in one field and the title can't
    // produce the hit. Event titles and descriptions are covered by
    // searchMatchesWithWildcardsInOrder().
    const QString event = QStringLiteral("INSERT INTO events (title, start_time, end_time, %1) "
                                         "VALUES ('Lab', '2025-03-01T09:00:00', "
                                         "'2025-03-01T10:00:00', 'Room Zephyr')");
    const QString task = QStringLiteral("INSERT INTO tasks (title, %1) VALUES ('Essay', 'zephyr')");
    QTest::newRow("event location") << event.arg("location") << "event:Lab";
    QTest::newRow("event notes") << event.arg("notes") << "event:Lab";
    QTest::newRow("task tags") << task.arg("tags") << "task:Essay";
    QTest::newRow("task notes") << task.arg("notes") << "task:Essay";
}

void TestCategoryAndSearch::searchReadsEveryTextField()
{
    QFETCH(QString, insert);
    QFETCH(QString, hit);
    QVERIFY(exec(insert));
    SearchEngine engine;
    engine.search("zephyr");
    QCOMPARE(hitTitles(engine), QStringList{hit});
}

void TestCategoryAndSearch::subtitles_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    // An end on the same day shows its time alone, while an end on another day repeats the date.
    QTest::newRow("same day") << "2025-03-05T09:30:00"
                              << "2025-03-05T10:45:00"
                              << "Mar 5, 2025 9:30 AM - 10:45 AM";
    QTest::newRow("overnight") << "2025-03-05T23:00:00"
                               << "2025-03-06T01:00:00"
                               << "Mar 5, 2025 11:00 PM - Mar 6, 2025 1:00 AM";
    // Covers both twelves of the 12-hour clock: 12:00 is 12:00 PM and 00:30 is 12:30 AM.
    QTest::newRow("noon to past midnight") << "2025-03-05T12:00:00"
                                           << "2025-03-06T00:30:00"
                                           << "Mar 5, 2025 12:00 PM - Mar 6, 2025 12:30 AM";
    // An end that can't be read is dropped and the start still shown. Without a start, as in the
    // next row, a good end is not used.
    QTest::newRow("bad end") << "2025-03-05T23:00:00"
                             << "later"
                             << "Mar 5, 2025 11:00 PM";
    QTest::newRow("bad start") << ""
                               << "2025-03-06T01:00:00"
                               << "No date";
}

void TestCategoryAndSearch::subtitles()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    QCOMPARE(SearchEngine::eventSubtitle(start, end), expected);
    QCOMPARE(SearchEngine::taskSubtitle("2025-03-05"), QStringLiteral("Due Mar 5, 2025"));
    QCOMPARE(SearchEngine::taskSubtitle("5 March"), QStringLiteral("No due date"));
    QCOMPARE(SearchEngine::taskSubtitle(""), QStringLiteral("No due date"));
}

void TestCategoryAndSearch::debounce()
{
    addEvent("Piano", at(2025, 3, 1, 9), at(2025, 3, 1, 10));
    SearchEngine engine;
    QSignalSpy results(&engine, &SearchEngine::resultsChanged);
    // Three changes in quick succession must lead to one search, for the last text.
    engine.setQuery("pi");
    engine.setQuery("pia");
    engine.setQuery("pian");
    // Shorter than the delay, so no result may have arrived yet.
    QTest::qWait(150);
    QCOMPARE(results.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 2000);
    // Gives a second search, left over from the earlier texts, time to show itself; the count has
    // to stay at 1.
    QTest::qWait(400);
    QCOMPARE(results.count(), 1);
    QCOMPARE(engine.resultCount(), 1);

    engine.setQuery("piano");
    // Clearing must cancel the search still waiting for "piano". The second signal is that of the
    // clearing itself, and the hits stay empty after the wait.
    engine.clearSearch();
    QTest::qWait(400);
    QCOMPARE(results.count(), 2);
    QCOMPARE(engine.resultCount(), 0);
}

void TestCategoryAndSearch::blankQuery()
{
    SearchEngine engine;
    QSignalSpy query(&engine, &SearchEngine::queryChanged);
    QSignalSpy searching(&engine, &SearchEngine::searchingChanged);
    QSignalSpy results(&engine, &SearchEngine::resultsChanged);
    // The second call repeats the same text, so queryChanged is sent once, while resultsChanged is
    // sent for both calls. A blank text never enters the searching state.
    engine.search("   ");
    engine.search("   ");
    QCOMPARE(query.count(), 1);
    QCOMPARE(results.count(), 2);
    QCOMPARE(searching.count(), 0);
    QVERIFY(!engine.isSearching());
}

TANDRY_TEST_MAIN(TestCategoryAndSearch)
#include "tst_category_and_search.moc"
