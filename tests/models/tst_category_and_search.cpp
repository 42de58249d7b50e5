#include <QSignalSpy>
#include <QTest>

#include "data/EventRepository.h"
#include "models/CategoryViewModel.h"
#include "models/SearchEngine.h"
#include "models/TaskViewModel.h"
#include "tests/common/TestMain.h"
#include "tests/models/ModelTestSupport.h"

using namespace ModelTest;

namespace {

void addEvent(const QString &title, const QDateTime &start, const QDateTime &end,
              const QString &description = {})
{
    Event event(-1, title, start, end);
    event.description = description;
    EventRepository(Database::instance().connection()).create(event);
}

QStringList hitTitles(const SearchEngine &engine)
{
    QStringList result;
    for (const QVariant &hit : engine.results())
        result.append(hit.toMap().value("type").toString() + ":" +
                      hit.toMap().value("title").toString());
    return result;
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
    void searchReadsEveryTextField_data();
    void searchReadsEveryTextField();
    void subtitles_data();
    void subtitles();
    void debounce();
    void blankQuery();
};

void TestCategoryAndSearch::initTestCase()
{
    QVERIFY(openDatabase());
}

void TestCategoryAndSearch::init()
{
    clearPlannerRows();
}

void TestCategoryAndSearch::categoriesListCreateEdit()
{
    CategoryViewModel model;
    QCOMPARE(model.count(), 5);
    QCOMPARE(model.categories().first().toMap().value("sortOrder").toInt(), 0);

    QSignalSpy changed(&model, &CategoryViewModel::categoriesChanged);
    QSignalSpy created(&model, &CategoryViewModel::categoryCreated);
    model.createCategory("Gym", "#AABBCC");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(created.count(), 1);
    const int gym = created.first().first().toInt();
    QCOMPARE(model.getCategory(gym).value("sortOrder").toInt(), 5);
    QCOMPARE(model.getCategory(gym).value("iconName").toString(), QString());

    // The three-argument edit of the category dialog keeps the stored icon.
    exec(QStringLiteral("UPDATE categories SET icon_name = 'barbell' WHERE id = %1").arg(gym));
    model.updateCategory(gym, "Gym time", "#FF0000");
    QCOMPARE(model.getCategory(gym).value("iconName").toString(), QStringLiteral("barbell"));
    QCOMPARE(model.getCategory(gym).value("name").toString(), QStringLiteral("Gym time"));
    model.updateCategory(gym, "Gym time", "#FF0000", "run");
    QCOMPARE(model.getCategory(gym).value("iconName").toString(), QStringLiteral("run"));

    changed.clear();
    model.updateCategory(999, "Nope", "#000000");
    QCOMPARE(changed.count(), 0);

    TaskViewModel tasks;
    tasks.createTask({{"title", "lift"}, {"categoryId", gym}});
    QSignalSpy deleted(&model, &CategoryViewModel::categoryDeleted);
    model.deleteCategory(gym);
    QCOMPARE(deleted.count(), 1);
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
    engine.search("50%");
    QCOMPARE(hitTitles(engine), (QStringList{"event:Room 50 meeting", "task:Read 50 pages"}));
    engine.search("a_c");
    QCOMPARE(hitTitles(engine), (QStringList{"event:abc review", "event:Lunch", "task:abc quiz",
                                             "task:ABC homework"}));
    QCOMPARE(engine.resultCount(), 4);
}

void TestCategoryAndSearch::searchLimitsAndTexts()
{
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
    QCOMPARE(first.size(), 12);
    const QVariantMap firstTask = engine.results().at(50).toMap();
    QCOMPARE(firstTask.value("title").toString(), QStringLiteral("Match task 59"));
    QCOMPARE(firstTask.size(), 11);
}

void TestCategoryAndSearch::searchReadsEveryTextField_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("hit");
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
    QTest::newRow("same day") << "2025-03-05T09:30:00"
                              << "2025-03-05T10:45:00"
                              << "Mar 5, 2025 9:30 AM - 10:45 AM";
    QTest::newRow("overnight") << "2025-03-05T23:00:00"
                               << "2025-03-06T01:00:00"
                               << "Mar 5, 2025 11:00 PM - Mar 6, 2025 1:00 AM";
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
    engine.setQuery("pi");
    engine.setQuery("pia");
    engine.setQuery("pian");
    QTest::qWait(150);
    QCOMPARE(results.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 2000);
    QTest::qWait(400);
    QCOMPARE(results.count(), 1);
    QCOMPARE(engine.resultCount(), 1);

    engine.setQuery("piano");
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
    engine.search("   ");
    engine.search("   ");
    QCOMPARE(query.count(), 1);
    QCOMPARE(results.count(), 2);
    QCOMPARE(searching.count(), 0);
    QVERIFY(!engine.isSearching());
}

TANDRY_TEST_MAIN(TestCategoryAndSearch)
#include "tst_category_and_search.moc"
