/*
 * Pins down the plain record types of the data layer: their default values, their constructors and
 * the properties they expose through Qt's meta-object system. Properties are checked in two ways,
 * by listing their names in declaration order and by writing through them and then looking at the
 * C++ member. The last test covers the records as values inside a QVariant. No database is opened;
 * the tests work on local records and share no state.
 */
#include "data/Category.h"
#include "data/Event.h"
#include "data/PlanTemplate.h"
#include "data/PresetTask.h"
#include "data/RecurrenceRule.h"
#include "data/Reminder.h"
#include "data/Task.h"
#include "tests/common/TestMain.h"

#include <QMetaProperty>

namespace {

// Writes a distinct value through every property and reads it back through the member list.
template <typename Record> QStringList propertyNames()
{
    // Starting at propertyOffset leaves out properties inherited from a base class. The index
    // follows the order of declaration in the class, so the resulting list can be compared
    // position by position.
    const QMetaObject &meta = Record::staticMetaObject;
    QStringList names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names.append(QString::fromLatin1(meta.property(i).name()));
    return names;
}

// Looks the property up by name, writes the value and reads it back through the same property.
// That alone does not show which member was reached, so callers also compare the member directly.
template <typename Record>
void writeAndRead(Record &record, const char *name, const QVariant &value)
{
    const QMetaObject &meta = Record::staticMetaObject;
    const QMetaProperty property = meta.property(meta.indexOfProperty(name));
    // An unknown name gives index -1 and an invalid property, so a misspelt or removed property
    // stops here with its name in the message.
    QVERIFY2(property.isValid(), name);
    // The write returns false if the property is read-only or the value cannot be converted to its
    // type.
    QVERIFY2(property.writeOnGadget(&record, value), name);
    // Both sides are QVariants, so the caller should pass the property's own type, such as QDate
    // for dueDate.
    QCOMPARE(property.readOnGadget(&record), value);
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void constructors();
    void propertiesInColumnOrder();
    void propertiesReachMembers();
    void metaTypesCarryClassNames();
};

void TestRecords::defaults()
{
    const Task task;
    // An id of -1 marks a record that has no row yet; the same value in categoryId or parentTaskId
    // means no reference.
    QCOMPARE(task.id, -1);
    QCOMPARE(task.priority, 2);
    QCOMPARE(task.categoryId, -1);
    QCOMPARE(task.parentTaskId, -1);
    QCOMPARE(task.sortOrder, 0);
    QVERIFY(!task.isCompleted);
    // Unset dates are invalid QDate or QDateTime values, so isValid is the test for absence.
    QVERIFY(!task.completedAt.isValid());
    QVERIFY(!task.dueDate.isValid());

    const Event event;
    QCOMPARE(event.id, -1);
    QCOMPARE(event.priority, 2);
    QCOMPARE(event.categoryId, -1);
    QCOMPARE(event.recurrenceId, -1);
    QVERIFY(!event.allDay);
    QVERIFY(!event.startTime.isValid());
    QVERIFY(!event.endTime.isValid());

    const RecurrenceRule rule;
    // A default rule is complete as it stands: every week, without end. The zeros in endCount,
    // dayOfMonth and monthOfYear mean not set.
    QCOMPARE(rule.frequency, QStringLiteral("weekly"));
    QCOMPARE(rule.intervalVal, 1);
    QCOMPARE(rule.endType, QStringLiteral("never"));
    QCOMPARE(rule.endCount, 0);
    QCOMPARE(rule.dayOfMonth, 0);
    QCOMPARE(rule.monthOfYear, 0);
    QVERIFY(!rule.endDate.isValid());

    const Reminder reminder;
    QCOMPARE(reminder.type, QStringLiteral("notification"));
    // Both owners start unset, so a reminder needs an eventId or taskId before it can be stored.
    QCOMPARE(reminder.eventId, -1);
    QCOMPARE(reminder.taskId, -1);
    QCOMPARE(reminder.offsetMinutes, 0);
    QVERIFY(!reminder.isFired);

    QCOMPARE(PresetTask().defaultMinutes, 30);
    QCOMPARE(PresetTask().categoryId, -1);
    QCOMPARE(Category().color, QStringLiteral("#F2A1B3"));
    QCOMPARE(PlanTemplate().id, -1);
}

void TestRecords::constructors()
{
    const QDateTime start(QDate(2024, 5, 1), QTime(9, 0));
    // The end is given as a moment, not a length: 3600 seconds after 09:00 is 10:00.
    const Event event(4, QStringLiteral("Lab"), start, start.addSecs(3600));
    QCOMPARE(event.id, 4);
    QCOMPARE(event.endTime, start.addSecs(3600));
    // The short constructor leaves the fields it does not take at their defaults, here priority 2.
    QCOMPARE(event.priority, 2);

    const Category category(2, QStringLiteral("Work"), QStringLiteral("#C5B8E8"),
                            QStringLiteral("briefcase"), 1);
    QCOMPARE(category.iconName, QStringLiteral("briefcase"));
    QCOMPARE(category.sortOrder, 1);

    const Task task(3, QStringLiteral("Essay"));
    QCOMPARE(task.title, QStringLiteral("Essay"));
    QCOMPARE(task.priority, 2);

    const PresetTask preset(5, QStringLiteral("Walk"), 25);
    QCOMPARE(preset.defaultMinutes, 25);
    // The omitted last argument leaves sortOrder at 0.
    QCOMPARE(preset.sortOrder, 0);

    const PlanTemplate plan(6, QStringLiteral("Morning"), QStringLiteral("Before class"));
    QCOMPARE(plan.description, QStringLiteral("Before class"));
}

void TestRecords::propertiesInColumnOrder()
{
    // The lists are compared as a whole, so adding, removing, renaming or moving a property in a
    // record fails here until the expected list is changed with it.
    QCOMPARE(propertyNames<Task>(),
             QStringList({"id", "title", "description", "isCompleted", "completedAt", "dueDate",
                          "dueTime", "priority", "categoryId", "parentTaskId", "sortOrder", "tags",
                          "notes", "source", "externalId", "url", "course"}));
    QCOMPARE(propertyNames<Event>(),
             QStringList({"id", "title", "description", "location", "startTime", "endTime",
                          "allDay", "color", "categoryId", "priority", "notes", "recurrenceId",
                          "source", "externalId", "icon"}));
    QCOMPARE(propertyNames<Category>(),
             QStringList({"id", "name", "color", "iconName", "sortOrder"}));
    QCOMPARE(propertyNames<Reminder>(), QStringList({"id", "eventId", "taskId", "remindAt",
                                                     "offsetMinutes", "type", "isFired"}));
    QCOMPARE(propertyNames<RecurrenceRule>(),
             QStringList({"id", "frequency", "intervalVal", "daysOfWeek", "dayOfMonth",
                          "monthOfYear", "endType", "endCount", "endDate"}));
    QCOMPARE(propertyNames<PresetTask>(), QStringList({"id", "name", "defaultMinutes", "color",
                                                       "iconName", "categoryId", "sortOrder"}));
    QCOMPARE(propertyNames<PlanTemplate>(), QStringList({"id", "name", "description"}));
}

void TestRecords::propertiesReachMembers()
{
    Task task;
    // 29 February exists in 2024, a leap year, so this is a valid date and must come back
    // unchanged.
    writeAndRead(task, "dueDate", QDate(2024, 2, 29));
    writeAndRead(task, "course", QStringLiteral("BIO 101"));
    writeAndRead(task, "isCompleted", true);
    // Reading the members directly catches a property that is bound to the wrong field, which the
    // round trip in writeAndRead would miss.
    QCOMPARE(task.dueDate, QDate(2024, 2, 29));
    QCOMPARE(task.course, QStringLiteral("BIO 101"));
    QVERIFY(task.isCompleted);

    Event event;
    const QDateTime start(QDate(2024, 5, 1), QTime(9, 0));
    writeAndRead(event, "startTime", start);
    // 12 differs from the default -1, so a write that had no effect would show.
    writeAndRead(event, "recurrenceId", 12);
    QCOMPARE(event.startTime, start);
    QCOMPARE(event.recurrenceId, 12);

    RecurrenceRule rule;
    writeAndRead(rule, "endDate", QDate(2025, 1, 1));
    QCOMPARE(rule.endDate, QDate(2025, 1, 1));

    Reminder reminder;
    writeAndRead(reminder, "offsetMinutes", 15);
    QCOMPARE(reminder.offsetMinutes, 15);
}

void TestRecords::metaTypesCarryClassNames()
{
    // Compared as QByteArray because name returns a C string, and comparing bare pointers would
    // not compare the text.
    QCOMPARE(QByteArray(QMetaType::fromType<Task>().name()), QByteArray("Task"));
    QCOMPARE(QByteArray(QMetaType::fromType<RecurrenceRule>().name()),
             QByteArray("RecurrenceRule"));
    // The flag tells that the type has a static meta-object and is not a QObject, which is what
    // lets generic code read its properties from a QVariant.
    QVERIFY(QMetaType::fromType<PlanTemplate>().flags() & QMetaType::IsGadget);

    // The empty braces give invalid start and end times; only the title matters here.
    Event original(1, QStringLiteral("Copy me"), {}, {});
    const QVariant wrapped = QVariant::fromValue(original);
    // The QVariant took its own copy in the line above, so changing the original afterwards must
    // not reach it.
    original.title = QStringLiteral("changed");
    QCOMPARE(wrapped.value<Event>().title, QStringLiteral("Copy me"));
}

TANDRY_TEST_MAIN(TestRecords)
#include "tst_records.moc"
