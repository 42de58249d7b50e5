/*
 * Runs the syllabus importer on PDF fixtures against a task database and checks both the maps it
 * returns and the rows it stores. An import takes two calls on the same importer: preview() reads
 * the files, marks each row against the stored tasks and keeps the rows, then applyImport() writes
 * them. The tests share one database and one clock, which init() resets before each of them. Tasks
 * are matched by external id, so several tests first store a task under an id that the PDF also
 * yields, then look at what the import changes.
 */
#include "integrations/IntegrationStore.h"
#include "integrations/SyllabusImporter.h"
#include "tests/common/TestMain.h"
#include "tests/integrations/PdfFixtures.h"
#include "tests/models/ModelTestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace ModelTest;

namespace {

// At namespace scope this is constructed before the first test runs and lasts until the program
// ends.
const NewYorkZone newYorkZone;

// Seven linked items of BIO 101 (two quizzes and discussions among them).
const QString bio = QStringLiteral("syllabus-wrapped-links-chromium.pdf");
// Forty-nine items of CHEM 210 over three pages, the last one undated.
const QString chem = QStringLiteral("syllabus-two-pages-chromium.pdf");

QVariantList files(const QStringList &names)
{
    QVariantList list;
    for (const QString &name : names)
        list.append(QUrl::fromLocalFile(PdfFixtures::path(name)));
    return list;
}

// The complete result map of a successful import. Comparing whole maps makes a missing or extra
// key fail as well as a wrong number.
QVariantMap counts(int added, int updated, int unchanged, int skipped)
{
    return {{"ok", true},         {"error", QString()},     {"added", added},
            {"updated", updated}, {"unchanged", unchanged}, {"skipped", skipped}};
}

// Returns the first row with this title, or an empty map if there is none. A value looked up in
// the empty map is an invalid QVariant, so a missing row fails the comparison in the caller.
QVariantMap item(const QVariantMap &preview, const QString &title)
{
    for (const QVariant &row : preview.value("items").toList()) {
        if (row.toMap().value("title") == title)
            return row.toMap();
    }
    return {};
}

// Puts a task in the database without going through the importer, under the same "canvas" source
// that imported rows get. Callers use the result as the row's id in tasks.
int storeTask(const QString &externalId, const QString &title, const QDate &due,
              const QString &time, const QString &course, const QString &url = QString())
{
    ImportedTask task;
    task.externalId = externalId;
    task.title = title;
    task.dueDate = due;
    task.dueTime = time;
    task.course = course;
    task.url = url;
    return IntegrationStore(Database::instance().connection())
        .insertTask(QStringLiteral("canvas"), task, 2);
}

const QString saveFailed = QStringLiteral("Couldn't save the assignments. Please try again.");

} // namespace

class TestSyllabusImporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void nothingToImportWithoutAPreview();
    void previewMarksEveryRow();
    void samePdfTwiceListsEachRowOnce();
    void oneUnreadableFileFailsThePreview();
    void importAddsTasksOnceThenNothing();
    void doneTasksAreSkippedUnlessAsked();
    void feedTaskKeepsItsLinkAndLongerCourse();
    void rowWithoutDateOrTimeClearsThem();
    void failedInsertRollsBackEverything();
};

void TestSyllabusImporter::initTestCase()
{
    QVERIFY(openDatabase());
}

void TestSyllabusImporter::init()
{
    // A fixed time keeps the results independent of the day the tests are run.
    Clock::setNow(at(2027, 1, 5, 9, 0));
    clearPlannerRows();
}

void TestSyllabusImporter::nothingToImportWithoutAPreview()
{
    SyllabusImporter importer;
    const QVariantMap refused{
        {"ok", false},    {"error", QStringLiteral("Choose your syllabus PDFs first.")},
        {"added", 0},     {"updated", 0},
        {"unchanged", 0}, {"skipped", 0}};
    QCOMPARE(importer.applyImport({}), refused);
    QVERIFY(importer.preview(files({bio})).value("ok").toBool());
    // An empty choice fails and also discards the rows of the successful preview before it, so the
    // next applyImport() is refused as if nothing had been chosen.
    QCOMPARE(importer.preview({}),
             QVariantMap({{"ok", false},
                          {"error", QStringLiteral("Choose one or more syllabus PDFs.")},
                          {"courses", QVariantList()},
                          {"items", QVariantList()}}));
    QCOMPARE(importer.applyImport({}), refused);
    QCOMPARE(count("SELECT COUNT(*) FROM tasks"), 0);
}

void TestSyllabusImporter::previewMarksEveryRow()
{
    SyllabusImporter importer;
    const QVariantMap preview = importer.preview(files({bio}));
    QVERIFY(preview.value("ok").toBool());
    QCOMPARE(preview.value("courses").toList(),
             QVariantList(
                 {QVariantMap{{"code", "BIO 101"}, {"name", "Cells and Tissues"}, {"count", 7}}}));
    QCOMPARE(preview.value("items").toList().size(), 7);
    // The assignment id is the last part of the link. A row with no stored task has status "new"
    // and task id -1.
    QCOMPARE(item(preview, "Reading response one"),
             QVariantMap({{"course", "BIO 101"},
                          {"title", "Reading response one"},
                          {"dueDate", "2027-01-11"},
                          {"dueTime", "17:00"},
                          {"url", "https://canvas.example.edu/courses/12/assignments/3456"},
                          {"assignmentId", "3456"},
                          {"status", "new"},
                          {"taskId", -1}}));
    // The quiz row has no assignment id; the import test below finds it stored under an id built
    // from "quizzes" instead.
    QCOMPARE(item(preview, "Lab safety quiz").value("assignmentId"), QVariant(QString()));
    // Previewing writes nothing to the database.
    QCOMPARE(count("SELECT COUNT(*) FROM tasks"), 0);
}

// Two prints of the same syllabus give 7 rows rather than 14, because repeated rows are merged
// across files. The course list isn't merged: it keeps one equal entry per file.
void TestSyllabusImporter::samePdfTwiceListsEachRowOnce()
{
    SyllabusImporter importer;
    const QVariantMap preview =
        importer.preview(files({bio, "syllabus-wrapped-links-libreoffice.pdf"}));
    QCOMPARE(preview.value("items").toList().size(), 7);
    const QVariantList courses = preview.value("courses").toList();
    QCOMPARE(courses.size(), 2);
    QCOMPARE(courses.first(), courses.last());
    QCOMPARE(importer.applyImport({}), counts(7, 0, 0, 0));
}

// One bad file rejects the whole selection, even when a good one comes before it. No rows are
// kept, so a partial import can't follow.
void TestSyllabusImporter::oneUnreadableFileFailsThePreview()
{
    SyllabusImporter importer;
    QVariantMap preview = importer.preview(
        {QUrl::fromLocalFile(PdfFixtures::path(bio)),
         QUrl::fromLocalFile(PdfFixtures::path("schedule-two-weeks-chromium.pdf"))});
    QCOMPARE(preview.value("error"),
             QVariant("“schedule-two-weeks-chromium.pdf”: This PDF doesn't look like a Canvas "
                      "syllabus — print the syllabus page that has the Course Summary table."));
    QVERIFY(preview.value("items").toList().isEmpty());
    QVERIFY(!importer.applyImport({}).value("ok").toBool());

    QCOMPARE(importer.preview({QUrl("https://example.com/syllabus.pdf")}).value("error"),
             QVariant("Couldn't open that file."));
    // Plain strings are accepted as well as QUrl values, and the scheme may be in capitals.
    QVERIFY(importer.preview({"FILE://" + PdfFixtures::path(bio)}).value("ok").toBool());
}

void TestSyllabusImporter::importAddsTasksOnceThenNothing()
{
    SyllabusImporter importer;
    QSignalSpy changed(&importer, &SyllabusImporter::importedItemsChanged);
    QVERIFY(importer.preview(files({bio, chem})).value("ok").toBool());
    // 7 rows from one syllabus plus 49 from the other.
    QCOMPARE(importer.applyImport({}), counts(56, 0, 0, 0));
    // The signal is sent once per import, not once per task.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(column("SELECT title || ' ' || due_date || ' ' || due_time || ' ' || course || ' ' || "
                    "priority || ' ' || source FROM tasks WHERE external_id = "
                    "'syllabus-quizzes-77'"),
             QStringList({"Lab safety quiz 2027-01-11 23:59 BIO 101 2 canvas"}));
    // The other two of the 56 rows have external ids of another form, the quiz above being one of
    // them.
    QCOMPARE(count("SELECT COUNT(*) FROM tasks WHERE external_id LIKE 'event-assignment-%'"), 54);

    const QVariantMap again = importer.preview(files({bio}));
    QCOMPARE(item(again, "Lab report").value("status"), QVariant("unchanged"));
    QVERIFY(item(again, "Lab report").value("taskId").toInt() > 0);
    // All seven rows now match stored tasks that are already equal, so nothing is written and the
    // signal count below stays at 1.
    QCOMPARE(importer.applyImport({}), counts(0, 0, 7, 0));
    QCOMPARE(changed.size(), 1);
}

// The stored task differs from the PDF in date and time, yet being completed takes precedence and
// its status is "done", not "changed".
void TestSyllabusImporter::doneTasksAreSkippedUnlessAsked()
{
    const int id =
        storeTask("event-assignment-3459", "Lab report", QDate(2027, 1, 20), "12:00", "BIO 101");
    exec(QStringLiteral("UPDATE tasks SET is_completed = 1 WHERE id = %1").arg(id));
    SyllabusImporter importer;
    const QVariantMap preview = importer.preview(files({bio}));
    QCOMPARE(item(preview, "Lab report").value("status"), QVariant("done"));
    QCOMPARE(item(preview, "Lab report").value("taskId"), QVariant(id));
    QCOMPARE(importer.applyImport({{"includeDone", false}}), counts(6, 0, 0, 1));
    // The same preview is applied a second time. The six rows added a moment ago now count as
    // unchanged, so applyImport() compares with the database as it is at that point and doesn't
    // rely on the status found by preview().
    QCOMPARE(importer.applyImport({{"includeDone", true}}), counts(0, 1, 6, 0));
    // The update moves the task from the 20th at 12:00 to the 25th at 23:59 but leaves it
    // completed.
    QCOMPARE(column(QStringLiteral("SELECT due_date || ' ' || due_time || ' ' || is_completed "
                                   "FROM tasks WHERE id = %1")
                        .arg(id)),
             QStringList({"2027-01-25 23:59 1"}));
}

// The stored task has another link and a course text that extends the PDF's "BIO 101". Neither
// counts as a difference, and neither is overwritten when a real difference, here the title,
// causes an update.
void TestSyllabusImporter::feedTaskKeepsItsLinkAndLongerCourse()
{
    const QString feedUrl = QStringLiteral("https://canvas.example.edu/calendar?event=3456");
    const int id = storeTask("event-assignment-3456", "Reading response one", QDate(2027, 1, 11),
                             "17:00", "BIO 101 Cells and Tissues", feedUrl);
    SyllabusImporter importer;
    QCOMPARE(item(importer.preview(files({bio})), "Reading response one").value("status"),
             QVariant("unchanged"));
    exec(QStringLiteral("UPDATE tasks SET title = 'Reading 1' WHERE id = %1").arg(id));
    // The title was edited after the last preview, so a new one is needed to see the status
    // change.
    QCOMPARE(item(importer.preview(files({bio})), "Reading response one").value("status"),
             QVariant("changed"));
    QCOMPARE(importer.applyImport({}), counts(6, 1, 0, 0));
    QCOMPARE(column(QStringLiteral("SELECT title || ' | ' || course || ' | ' || url FROM tasks "
                                   "WHERE id = %1")
                        .arg(id)),
             QStringList({"Reading response one | BIO 101 Cells and Tissues | " + feedUrl}));
}

// An empty date or time in the PDF is a value in its own right: it replaces the stored one instead
// of leaving it alone.
void TestSyllabusImporter::rowWithoutDateOrTimeClearsThem()
{
    // "Extra credit reflection" has no due date and no due time.
    const int id = storeTask("event-assignment-70199", "Extra credit reflection", QDate(2027, 3, 1),
                             "09:00", "CHEM 210");
    SyllabusImporter importer;
    const QVariantMap row = item(importer.preview(files({chem})), "Extra credit reflection");
    QCOMPARE(row.value("status"), QVariant("changed"));
    QCOMPARE(row.value("dueDate"), QVariant(QString()));
    QCOMPARE(row.value("dueTime"), QVariant(QString()));
    // 48 of the 49 rows are new and the stored one is updated.
    QCOMPARE(importer.applyImport({}), counts(48, 1, 0, 0));
    // Empty strings in the preview row become NULL in the table, not empty text.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tasks WHERE id = %1 AND due_date IS NULL "
                                  "AND due_time IS NULL")
                       .arg(id)),
             1);
}

// One refused insert must undo the whole import, including the title update of the stored task and
// any rows inserted earlier.
void TestSyllabusImporter::failedInsertRollsBackEverything()
{
    const int id =
        storeTask("event-assignment-3456", "Old title", QDate(2027, 1, 11), "17:00", "BIO 101");
    SyllabusImporter importer;
    QSignalSpy changed(&importer, &SyllabusImporter::importedItemsChanged);
    QVERIFY(importer.preview(files({bio})).value("ok").toBool());
    // The trigger refuses a single row, so the other writes can succeed. ABORT undoes just the
    // failing statement, which means the earlier writes disappear only if the importer rolls back
    // its transaction. A TEMP trigger belongs to this database connection.
    QVERIFY(exec("CREATE TEMP TRIGGER fail_write BEFORE INSERT ON tasks WHEN NEW.external_id = "
                 "'event-assignment-3459' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // This has to be registered before the import runs. It also makes the warning mandatory: the
    // test fails if it never appears.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^IntegrationStore::insertTask failed: "));
    QCOMPARE(importer.applyImport({}), QVariantMap({{"ok", false},
                                                    {"error", saveFailed},
                                                    {"added", 0},
                                                    {"updated", 0},
                                                    {"unchanged", 0},
                                                    {"skipped", 0}}));
    QCOMPARE(changed.size(), 0);
    // Only the task stored at the start is left, still under its old title, and no signal was
    // sent.
    QCOMPARE(count("SELECT COUNT(*) FROM tasks"), 1);
    QCOMPARE(column(QStringLiteral("SELECT title FROM tasks WHERE id = %1").arg(id)),
             QStringList({"Old title"}));

    // With the trigger gone the same importer can try again without a new preview, since a failed
    // import keeps its rows: six are added and the stored one is updated.
    exec("DROP TRIGGER temp.fail_write");
    QCOMPARE(importer.applyImport({}), counts(6, 1, 0, 0));
}

// The test class is declared in a .cpp file, so its moc output must be included below, after the
// class definition.
TANDRY_TEST_MAIN(TestSyllabusImporter)
#include "tst_syllabus_importer.moc"
