/*
 * Gives the appearance tests one shared database and direct access to its user_settings rows,
 * bypassing the classes under test. openDatabase() has to succeed before the other functions are
 * used, since they all work on the connection of Database::instance().
 */
#include "tests/appearance/AppearanceTestSupport.h"

#include "data/Database.h"

#include <QDir>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

namespace AppearanceTest {

void openDatabase()
{
    // Stays false after a failed attempt, so the next call tries again.
    static bool opened = false;
    if (opened)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    opened = Database::instance().initialize(folder + QStringLiteral("/appearance-test.db"));
    QVERIFY2(opened, "the test database did not open");
}

void clearSettings()
{
    QSqlQuery query(Database::instance().connection());
    QVERIFY(query.exec(QStringLiteral("DELETE FROM user_settings")));
}

QString storedText(const QString &key)
{
    QSqlQuery query(Database::instance().connection());
    query.prepare(QStringLiteral("SELECT value FROM user_settings WHERE key = ?"));
    query.addBindValue(key);
    // A failed query also ends here, so a null text alone doesn't prove that the row is absent.
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toString();
}

void storeText(const QString &key, const QString &text)
{
    QSqlQuery query(Database::instance().connection());
    query.prepare(
        QStringLiteral("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(text);
    QVERIFY(query.exec());
}

} // namespace AppearanceTest
