/*
 * Checks how KeyValueStore saves settings in the user_settings table and reads them back, both as
 * plain text and as variants wrapped in a small JSON object. The type of the value or default
 * picks the form: a QString is handled as raw text, while a QVariant is wrapped on writing and
 * unwrapped on reading. Helpers reach the table directly, so each direction can be checked without
 * relying on the other. The database is a singleton opened once in initTestCase, so rows stay from
 * one test to the next.
 */
#include "data/Database.h"
#include "data/KeyValueStore.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QSqlQuery>

using namespace DataTest;

namespace {

// Reads the column by SQL, so the exact stored text is seen before KeyValueStore interprets it.
QString storedText(const QString &key)
{
    return scalar(Database::instance().connection(),
                  QStringLiteral("SELECT value FROM user_settings WHERE key = ?"), {key})
        .toString();
}

// Plants text that setValue might never produce. Replacing lets data rows reuse one key. A failed
// QVERIFY returns only from this helper; the calling test runs on, already marked as failed.
void storeRaw(const QString &key, const QString &text)
{
    QSqlQuery query(Database::instance().connection());
    query.prepare(
        QStringLiteral("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(text);
    QVERIFY(query.exec());
}

} // namespace

class TestKeyValueStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void wrapsVariantsAsCompactJson_data();
    void wrapsVariantsAsCompactJson();
    void readsStoredText_data();
    void readsStoredText();
    void missingKeyGivesDefaults();
    void rewritingKeepsOneRow();
    void keysAndValuesAreBoundNotPasted();
    void failedWriteIsLoggedAndChangesNothing();

private:
    // Holds the database file, so it has to live as long as the tests use the connection.
    QTemporaryDir m_dir;
};

void TestKeyValueStore::initTestCase()
{
    MessageLog quiet;
    QVERIFY(Database::instance().initialize(m_dir.filePath(QStringLiteral("kv.db"))));
}

void TestKeyValueStore::wrapsVariantsAsCompactJson_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");

    QTest::newRow("text") << QVariant(QStringLiteral("dark")) << R"({"v":"dark"})";
    QTest::newRow("number") << QVariant(2.5) << R"({"v":2.5})";
    QTest::newRow("bool") << QVariant(true) << R"({"v":true})";
    QTest::newRow("list") << QVariant(QStringList{"a", "b"}) << R"({"v":["a","b"]})";
    // Given as size, name but stored as name, size: QVariantMap sorts its keys, so the text is
    // predictable.
    QTest::newRow("map") << QVariant(QVariantMap{{"size", 3}, {"name", "x"}})
                         << R"({"v":{"name":"x","size":3}})";
    QTest::newRow("unicode") << QVariant(QStringLiteral("café ☕")) << R"({"v":"café ☕"})";
}

void TestKeyValueStore::wrapsVariantsAsCompactJson()
{
    QFETCH(QVariant, value);
    QFETCH(QString, stored);

    KeyValueStore::setValue(QStringLiteral("pref.test"), value);
    QCOMPARE(storedText(QStringLiteral("pref.test")), stored);
    // A QString default asks for the stored text as it is, wrapper included; the QVariant default
    // below asks for the unwrapped value.
    QCOMPARE(KeyValueStore::value(QStringLiteral("pref.test"), QString()), stored);

    const QVariant back = KeyValueStore::value(QStringLiteral("pref.test"), QVariant());
    // A JSON array comes back as a list of variants, not as a QStringList, so the contents are
    // compared rather than the types.
    if (value.typeId() == QMetaType::QStringList)
        QCOMPARE(back.toStringList(), value.toStringList());
    else
        QCOMPARE(back, value);
}

void TestKeyValueStore::readsStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("asVariant");

    // Returned when the text is not a JSON object or array. A bare 1 or "x" therefore gives the
    // default too.
    const QVariant fallback(QStringLiteral("fallback"));
    QTest::newRow("plain switch") << "1" << fallback;
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("bare json string") << R"("x")" << fallback;
    QTest::newRow("damaged") << R"({"v":)" << fallback;
    // Unwrapping needs "v" to be the only member; with "w" beside it the whole object is returned
    // as a map.
    QTest::newRow("two members") << R"({"v":1,"w":2})" << QVariant(QVariantMap{{"v", 1}, {"w", 2}});
    QTest::newRow("other member") << R"({"w":1})" << QVariant(QVariantMap{{"w", 1}});
    QTest::newRow("array") << R"(["x"])" << QVariant(QVariantList{"x"});
    // A wrapped null is a stored value, so it yields a null variant and not the fallback.
    QTest::newRow("wrapped null") << R"({"v":null})" << QVariant::fromValue(nullptr);
}

void TestKeyValueStore::readsStoredText()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, asVariant);

    storeRaw(QStringLiteral("holidays.enabled"), stored);
    // Reading as text does no parsing, so even damaged JSON comes back unchanged. The "?" would
    // show up only if the row were not found.
    QCOMPARE(KeyValueStore::value(QStringLiteral("holidays.enabled"), QStringLiteral("?")), stored);
    QCOMPARE(KeyValueStore::value(QStringLiteral("holidays.enabled"),
                                  QVariant(QStringLiteral("fallback"))),
             asVariant);
}

void TestKeyValueStore::missingKeyGivesDefaults()
{
    QCOMPARE(KeyValueStore::value(QStringLiteral("never.written"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(KeyValueStore::value(QStringLiteral("never.written"), QVariant(7)), QVariant(7));
    // Without a default, an unknown key gives an invalid QVariant.
    QVERIFY(!KeyValueStore::value(QStringLiteral("never.written")).isValid());
}

void TestKeyValueStore::rewritingKeepsOneRow()
{
    KeyValueStore::setValue(QStringLiteral("style"), QVariant(QStringLiteral("light")));
    KeyValueStore::setValue(QStringLiteral("style"), QVariant(QStringLiteral("dark")));
    // A second write must replace the row; value() alone could not reveal a duplicate.
    QCOMPARE(scalar(Database::instance().connection(),
                    QStringLiteral("SELECT COUNT(*) FROM user_settings WHERE key = 'style'"))
                 .toInt(),
             1);
    QCOMPARE(KeyValueStore::value(QStringLiteral("style"), QVariant()).toString(),
             QStringLiteral("dark"));
}

void TestKeyValueStore::keysAndValuesAreBoundNotPasted()
{
    const QString key = QStringLiteral("k'); DROP TABLE user_settings; --");
    const QString text = QStringLiteral("v' OR '1'='1");
    const auto rows = [] {
        return scalar(Database::instance().connection(),
                      QStringLiteral("SELECT COUNT(*) FROM user_settings"))
            .toInt();
    };
    // Earlier tests leave rows behind, so the count is compared with its value before the write.
    // One more row also proves that the table still exists.
    const int before = rows();
    KeyValueStore::setValue(key, text);
    QCOMPARE(KeyValueStore::value(key, QString()), text);
    QCOMPARE(rows(), before + 1);
}

void TestKeyValueStore::failedWriteIsLoggedAndChangesNothing()
{
    // Written before the log starts, so that exactly one message can be expected from the refused
    // write, and so that there is an old value to keep.
    KeyValueStore::setValue(QStringLiteral("canvas.url"), QStringLiteral("kept"));
    // The NOT NULL value column refuses a null text.
    MessageLog log;
    KeyValueStore::setValue(QStringLiteral("canvas.url"), QString());
    QCOMPARE(log.messagesStartingWith(QStringLiteral("KeyValueStore::setValue failed:")).size(), 1);
    QCOMPARE(KeyValueStore::value(QStringLiteral("canvas.url"), QString()), QStringLiteral("kept"));
}

TANDRY_TEST_MAIN(TestKeyValueStore)
#include "tst_key_value_store.moc"
