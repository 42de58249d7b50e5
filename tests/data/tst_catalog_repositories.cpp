/*
 * Runs the category, preset and plan repositories against a real SQLite file and checks both what
 * they return and what reaches the tables. Qt Test calls init() before each test, which opens a
 * new database holding the seed categories and presets and builds the three repositories on its
 * connection; cleanup() takes them down afterwards. The tests can therefore name seed rows by id
 * and don't depend on one another. Raw SQL through exec(), scalar() and rows() prepares states and
 * reads columns directly, while MessageLog tells a logged SQL failure from a quiet "no such row".
 */
#include "data/CategoryRepository.h"
#include "data/PlanTemplateRepository.h"
#include "data/PresetTaskRepository.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QSqlQuery>

using namespace DataTest;

namespace {

// An SQL error comes back as false and does not fail the test by itself, so callers wrap the call
// in QVERIFY.
bool exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// Keeps the order of the list, so comparing the result checks a query's sorting as well as its
// contents.
template <typename Record> QStringList names(const QList<Record> &records)
{
    QStringList result;
    for (const Record &r : records)
        result.append(r.name);
    return result;
}

} // namespace

class TestCatalogRepositories : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void categoriesGoToTheEnd();
    void categoryUpdateRemoveAndFailures();

    void presetsRoundTripWithNulls();
    void presetRemovalCascadesAndMissingIds();

    void templatesWithItems();
    void templatesOnlyUsingPreset();
    void sessionsAndItems();
    void planFailures();

private:
    // Declared before the repositories: members are destroyed in reverse order, so the connection
    // outlives what was built on it.
    std::unique_ptr<ScopedDatabase> m_fixture;
    std::unique_ptr<CategoryRepository> m_categories;
    std::unique_ptr<PresetTaskRepository> m_presets;
    std::unique_ptr<PlanTemplateRepository> m_plans;
    // Usable between init() and cleanup(); outside that span m_fixture is null.
    QSqlDatabase &db() { return m_fixture->connection(); }
};

void TestCatalogRepositories::init()
{
    m_fixture = std::make_unique<ScopedDatabase>();
    // QVERIFY returns from init() on failure, so no repository is built on a connection that did
    // not open.
    QVERIFY(m_fixture->open());
    m_categories = std::make_unique<CategoryRepository>(db());
    m_presets = std::make_unique<PresetTaskRepository>(db());
    m_plans = std::make_unique<PlanTemplateRepository>(db());
}

void TestCatalogRepositories::cleanup()
{
    // The repositories go first, because the connection they were built on ends with m_fixture.
    m_categories.reset();
    m_presets.reset();
    m_plans.reset();
    m_fixture.reset();
}

void TestCatalogRepositories::categoriesGoToTheEnd()
{
    QCOMPARE(names(m_categories->findAll()),
             QStringList({"Personal", "Work", "Health", "Education", "Social"}));

    // create() ignores the sort order 0 in the record: the new row goes one past the highest, 4 +
    // 1 = 5.
    const int chores = m_categories->create(Category(-1, "Chores", "#101010", "", 0));
    QCOMPARE(m_categories->findById(chores)->sortOrder, 5);
    // An empty icon name stays an empty text.
    QCOMPARE(scalar(db(), "SELECT icon_name IS NOT NULL AND icon_name = '' FROM categories "
                          "WHERE name = 'Chores'")
                 .toInt(),
             1);

    // The gap tells "highest plus one" from "number of rows": the table holds six rows, yet the
    // next category gets 10 + 1 = 11.
    QVERIFY(m_categories->updateSortOrder(1, 10));
    const int next = m_categories->create(Category(-1, "Next", "#202020", "star", 2));
    QCOMPARE(m_categories->findById(next)->sortOrder, 11);
    // By sort order the list is now Work 1, Health 2, Education 3, Social 4, Chores 5, Personal
    // 10, Next 11, so the last two start at index 5.
    QCOMPARE(names(m_categories->findAll()).mid(5), QStringList({"Personal", "Next"}));

    // With no rows there is no highest value; numbering starts at 0, whatever the record asks for.
    QVERIFY(exec(db(), "DELETE FROM categories"));
    const int first = m_categories->create(Category(-1, "Only", "#303030", "x", 7));
    QCOMPARE(m_categories->findById(first)->sortOrder, 0);
}

void TestCatalogRepositories::categoryUpdateRemoveAndFailures()
{
    // Set far back so that a new stamp is sure to be later; seeding and updating could otherwise
    // fall in the same second.
    QVERIFY(exec(db(), "UPDATE categories SET updated_at = '2000-01-01 00:00:00'"));
    Category work = *m_categories->findById(2);
    work.name = "Job";
    work.color = "#ABCDEF";
    // update() must not move a category: 40 is passed in, but the row keeps its 1. Moving is done
    // through updateSortOrder().
    work.sortOrder = 40;
    QVERIFY(m_categories->update(work));
    QCOMPARE(rows(db(),
                  "SELECT name, color, sort_order, updated_at > '2000-01-01 00:00:00' FROM "
                  "categories WHERE id = 2",
                  4),
             QList<QVariantList>({{"Job", "#ABCDEF", 1, 1}}));

    QVERIFY(exec(db(), "INSERT INTO tasks (title, category_id) VALUES ('T', 3)"));
    QVERIFY(exec(db(), "INSERT INTO events (title, start_time, end_time, category_id) VALUES "
                       "('E', '2024-01-01T09:00:00', '2024-01-01T10:00:00', 3)"));
    QVERIFY(m_categories->remove(3));
    // The task and the event must survive with their category cleared. Each subquery then yields
    // 1, together 2. Had either row been deleted, its subquery would be NULL, the sum too, and
    // toInt() would give 0.
    QCOMPARE(scalar(db(), "SELECT (SELECT category_id IS NULL FROM tasks) + "
                          "(SELECT category_id IS NULL FROM events)")
                 .toInt(),
             2);

    // Category 3 is gone now. A write that matches no row returns false, but SQLite reports no
    // error for it, so nothing may be logged.
    MessageLog log;
    QVERIFY(!m_categories->remove(3));
    QVERIFY(!m_categories->updateSortOrder(3, 1));
    Category gone = work;
    gone.id = 3;
    QVERIFY(!m_categories->update(gone));
    QVERIFY(!m_categories->findById(3));
    QVERIFY(log.messages().isEmpty());

    // A null QString is bound as SQL NULL, unlike the empty text "", and the table refuses it as a
    // name. That is an SQL error, so it gives -1 and one message.
    QCOMPARE(m_categories->create(Category(-1, QString(), "#000000", "x", 0)), -1);
    QCOMPARE(log.messagesStartingWith("CategoryRepository::create failed: \"").size(), 1);
}

void TestCatalogRepositories::presetsRoundTripWithNulls()
{
    QCOMPARE(names(m_presets->findAll()),
             QStringList({"Email Check", "Deep Work", "Break", "Meeting", "Exercise", "Reading",
                          "Planning", "Creative Work"}));

    // Zero minutes must stay 0 and not turn into NULL, while the unset color, icon and category
    // are stored as NULL. The sort order 8 is kept as given, unlike that of a new category.
    PresetTask stretch(-1, "Stretch", 0);
    stretch.sortOrder = 8;
    const int id = m_presets->create(stretch);
    // The eight seed presets hold ids 1 to 8.
    QCOMPARE(id, 9);
    QCOMPARE(rows(db(),
                  "SELECT default_minutes, color IS NULL, icon_name IS NULL, category_id IS "
                  "NULL, sort_order FROM preset_tasks WHERE id = 9",
                  5),
             QList<QVariantList>({{0, 1, 1, 1, 8}}));
    const PresetTask back = *m_presets->findById(id);
    QVERIFY(back.color.isEmpty());
    QCOMPARE(back.categoryId, -1);
    QCOMPARE(back.defaultMinutes, 0);

    PresetTask edited = back;
    // Fills the columns that were NULL, so update() is checked for turning NULL into real values.
    edited.color = "#010203";
    edited.iconName = "yoga";
    edited.categoryId = 3;
    edited.defaultMinutes = 12;
    QVERIFY(m_presets->update(edited));
    const PresetTask editedBack = *m_presets->findById(id);
    QCOMPARE(editedBack.iconName, QStringLiteral("yoga"));
    QCOMPARE(editedBack.categoryId, 3);
    QCOMPARE(editedBack.defaultMinutes, 12);
}

void TestCatalogRepositories::presetRemovalCascadesAndMissingIds()
{
    // Preset 2 is used in a template item and a session item, preset 3 in a template item alone,
    // so one of the three items must outlive the removal of preset 2.
    const int templateId = m_plans->create(PlanTemplate(-1, "Study", ""));
    QVERIFY(m_plans->addItem(templateId, 2, 50, 0));
    QVERIFY(m_plans->addItem(templateId, 3, 10, 1));
    const int session = m_plans->createSession(-1, 60);
    QVERIFY(m_plans->createSessionItem(session, 2, 50, 0) > 0);

    QVERIFY(m_presets->remove(2));
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM plan_template_items").toInt(), 1);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM plan_session_items").toInt(), 0);

    MessageLog log;
    QVERIFY(!m_presets->findById(2));
    QVERIFY(!m_presets->remove(2));
    PresetTask ghost(2, "Ghost", 5);
    QVERIFY(!m_presets->update(ghost));
    QVERIFY(log.messages().isEmpty());

    PresetTask badCategory(-1, "Bad", 5);
    // No category 99 exists, so the foreign key refuses the row. The default-built preset is
    // refused as well, which makes two messages.
    badCategory.categoryId = 99;
    QCOMPARE(m_presets->create(badCategory), -1);
    QCOMPARE(m_presets->create(PresetTask()), -1);
    QCOMPARE(log.messagesStartingWith("PresetTaskRepository::create failed: \"").size(), 2);
}

void TestCatalogRepositories::templatesWithItems()
{
    const int older = m_plans->create(PlanTemplate(-1, "Older", "Kept"));
    const int newer = m_plans->create(PlanTemplate(-1, "Newer", ""));
    // Both rows may carry the same creation second; moving "Older" back makes the newest-first
    // order certain.
    QVERIFY(exec(db(), QStringLiteral("UPDATE plan_templates SET updated_at = '2020-01-01 "
                                      "00:00:00' WHERE id = %1")
                           .arg(older)));
    QCOMPARE(names(m_plans->findAll()), QStringList({"Newer", "Older"}));
    QVERIFY(m_plans->findById(newer)->description.isEmpty());
    // An empty description is stored as NULL and read back as empty text, whereas a category's
    // empty icon name stays "".
    QVERIFY(
        scalar(db(),
               QStringLiteral("SELECT description FROM plan_templates WHERE id = %1").arg(newer))
            .isNull());
    QCOMPARE(m_plans->findById(older)->description, QStringLiteral("Kept"));

    // Gives one item a preset without a color, which must reach the item map as an empty string.
    QVERIFY(exec(db(), "UPDATE preset_tasks SET color = NULL WHERE id = 3"));
    // Added with sort orders 2, 0, 1, so the positions checked below show sorting by sortOrder and
    // not by insertion.
    QVERIFY(m_plans->addItem(newer, 3, 15, 2));
    QVERIFY(m_plans->addItem(newer, 1, 20, 0));
    QVERIFY(m_plans->addItem(newer, 2, 45, 1));
    const QList<QVariantMap> items = m_plans->findItemsForTemplate(newer);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).value("presetTaskId").toInt(), 1);
    QCOMPARE(items.at(0).value("name").toString(), QStringLiteral("Email Check"));
    QCOMPARE(items.at(0).value("iconName").toString(), QStringLiteral("mail"));
    QCOMPARE(items.at(1).value("durationMinutes").toInt(), 45);
    QCOMPARE(items.at(2).value("sortOrder").toInt(), 2);
    QCOMPARE(items.at(2).value("color").toString(), QString(""));
    // QVariantMap keeps its keys sorted, so the list is alphabetical. It fixes the exact set of
    // keys: an added or renamed one fails here.
    QCOMPARE(items.at(2).keys(), QStringList({"color", "durationMinutes", "iconName", "id", "name",
                                              "presetTaskId", "sortOrder"}));

    QVERIFY(m_plans->clearItems(older)); // no items: still true
    QVERIFY(m_plans->clearItems(newer));
    QVERIFY(m_plans->findItemsForTemplate(newer).isEmpty());

    QVERIFY(m_plans->addItem(older, 1, 5, 0));
    QVERIFY(m_plans->remove(older));
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM plan_template_items").toInt(), 0);
    QVERIFY(!m_plans->remove(older));
}

void TestCatalogRepositories::templatesOnlyUsingPreset()
{
    const int t1 = m_plans->create(PlanTemplate(-1, "T1", ""));
    const int t2 = m_plans->create(PlanTemplate(-1, "T2", ""));
    const int t3 = m_plans->create(PlanTemplate(-1, "T3", ""));
    m_plans->create(PlanTemplate(-1, "Empty", ""));
    const int p = 4;
    const int q = 5;
    // T1 holds p twice, T2 holds p and q, T3 holds q, and "Empty" holds nothing.
    m_plans->addItem(t1, p, 10, 0);
    m_plans->addItem(t1, p, 10, 1);
    m_plans->addItem(t2, p, 10, 0);
    m_plans->addItem(t2, q, 10, 1);
    m_plans->addItem(t3, q, 10, 0);

    // T2 is left out because it also holds the other preset. "Empty" must not appear either, even
    // for preset 7, which no template uses.
    QCOMPARE(m_plans->templatesOnlyUsingPreset(p), QList<int>({t1}));
    QCOMPARE(m_plans->templatesOnlyUsingPreset(q), QList<int>({t3}));
    QVERIFY(m_plans->templatesOnlyUsingPreset(7).isEmpty());
    // Counts templates, not items: three items use p, but they lie in two templates. The session
    // count below works the same way.
    QCOMPARE(m_plans->countTemplatesUsingPreset(p), 2);
    QCOMPARE(m_plans->countTemplatesUsingPreset(7), 0);

    const int s1 = m_plans->createSession(-1, 20);
    const int s2 = m_plans->createSession(-1, 20);
    m_plans->createSessionItem(s1, p, 10, 0);
    m_plans->createSessionItem(s1, p, 10, 1);
    m_plans->createSessionItem(s2, p, 10, 0);
    QCOMPARE(m_plans->countSessionsUsingPreset(p), 2);
    QCOMPARE(m_plans->countSessionsUsingPreset(q), 0);
}

void TestCatalogRepositories::sessionsAndItems()
{
    const int templateId = m_plans->create(PlanTemplate(-1, "Plan", ""));
    // Both -1 and 0 stand for "no template" and must be stored as NULL; a stored 0 would break the
    // foreign key.
    const int none = m_plans->createSession(-1, 30);
    const int zero = m_plans->createSession(0, 30);
    const int linked = m_plans->createSession(templateId, 45);
    QCOMPARE(
        rows(db(),
             "SELECT IFNULL(template_id, 'NULL'), status, total_planned_minutes, "
             "started_at IS NOT NULL FROM plan_sessions ORDER BY id",
             4),
        QList<QVariantList>(
            {{"NULL", "active", 30, 1}, {"NULL", "active", 30, 1}, {templateId, "active", 45, 1}}));
    Q_UNUSED(none);
    Q_UNUSED(zero);

    const int item = m_plans->createSessionItem(linked, 1, 20, 0);
    QVERIFY(item > 0);
    QCOMPARE(scalar(db(), "SELECT status FROM plan_session_items").toString(),
             QStringLiteral("pending"));

    // "active" starts the item: started_at is set, and the 99 minutes are dropped because nothing
    // is finished yet.
    QVERIFY(m_plans->updateSessionItem(item, "active", 99));
    QCOMPARE(rows(db(),
                  "SELECT status, started_at IS NOT NULL, actual_minutes IS NULL, "
                  "finished_at IS NULL FROM plan_session_items",
                  4),
             QList<QVariantList>({{"active", 1, 1, 1}}));
    // The status is compared case-sensitively, so "Active" is stored as it stands, with 7 minutes
    // and a finish time.
    QVERIFY(m_plans->updateSessionItem(item, "Active", 7)); // not the start branch
    QCOMPARE(rows(db(),
                  "SELECT status, actual_minutes, finished_at IS NOT NULL FROM "
                  "plan_session_items",
                  3),
             QList<QVariantList>({{"Active", 7, 1}}));

    // The two calls pass different minutes, so the 19 read back shows that finishSession()
    // overwrote the earlier 18.
    QVERIFY(m_plans->updateSessionStatus(linked, "completed", 18));
    QVERIFY(m_plans->finishSession(linked, 19));
    QCOMPARE(rows(db(),
                  QStringLiteral("SELECT status, total_actual_minutes, finished_at IS NOT "
                                 "NULL FROM plan_sessions WHERE id = %1")
                      .arg(linked),
                  3),
             QList<QVariantList>({{"completed", 19, 1}}));

    // A session outlives its template and just loses the link, so past plans stay on record.
    QVERIFY(m_plans->remove(templateId));
    QVERIFY(
        scalar(db(),
               QStringLiteral("SELECT template_id FROM plan_sessions WHERE id = %1").arg(linked))
            .isNull());
}

void TestCatalogRepositories::planFailures()
{
    // In the new database no plan row has id 50; the calls report that by their result alone,
    // without a message.
    MessageLog log;
    QVERIFY(!m_plans->updateSessionStatus(50, "completed", 1));
    QVERIFY(!m_plans->finishSession(50, 1));
    QVERIFY(!m_plans->updateSessionItem(50, "completed", 1));
    QVERIFY(!m_plans->findById(50));
    QVERIFY(log.messages().isEmpty());

    QCOMPARE(m_plans->createSession(5, 10), -1); // template 5 does not exist
    QVERIFY(!m_plans->addItem(1, 1, 10, 0));     // nor does template 1
    QCOMPARE(m_plans->createSessionItem(1, 1, 10, 0), -1);
    QCOMPARE(m_plans->create(PlanTemplate()), -1);
    // These rows do exist, so the null status below is refused by the table and logged, unlike the
    // missing rows above.
    const int session = m_plans->createSession(-1, 10);
    const int item = m_plans->createSessionItem(session, 1, 10, 0);
    QVERIFY(!m_plans->updateSessionItem(item, QString(), 0));
    QVERIFY(!m_plans->updateSessionStatus(session, QString(), 0));

    // Six methods were refused once each above, and each logs under its own name. The quote mark
    // ending a prefix comes from QDebug, which puts a QString in quotes.
    for (const char *prefix : {"PlanTemplateRepository::createSession failed: \"",
                               "PlanTemplateRepository::addItem failed: \"",
                               "PlanTemplateRepository::createSessionItem failed: \"",
                               "PlanTemplateRepository::create failed: \"",
                               "PlanTemplateRepository::updateSessionItem failed: \"",
                               "PlanTemplateRepository::updateSessionStatus failed: \""})
        QVERIFY2(log.messagesStartingWith(prefix).size() == 1, prefix);
}

TANDRY_TEST_MAIN(TestCatalogRepositories)
#include "tst_catalog_repositories.moc"
