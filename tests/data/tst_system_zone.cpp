/*
 * Tests how SystemZone finds the machine's time zone and how Qt's local times follow it. Each test
 * puts its own zone link, or a file holding a zone name, into a temporary folder and hands both
 * paths to SystemZone, so the real system settings are not touched. Conversions between local time
 * and UTC then show which zone is in force. The zone belongs to the whole process, so TZ is
 * cleared before and after each test, and the link has to be in place before a SystemZone is made.
 */
#include "data/EventRepository.h"
#include "data/SystemZone.h"
#include "tests/common/TestMain.h"
#include "tests/data/DataTestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>

using namespace DataTest;

namespace {

// The tests need the system's zone files here: the link leads to them, and the part of the path
// after this folder is the zone's name.
const QString kZoneFolder = QStringLiteral("/usr/share/zoneinfo/");

// The result has local time, so what moment it means depends on the zone in force when it is
// converted.
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
}

QDateTime utc(const QString &text)
{
    // setTimeSpec keeps the digits and changes only their meaning; toUTC would shift them by the
    // local offset.
    QDateTime value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
    value.setTimeSpec(Qt::UTC);
    return value;
}

} // namespace

// A stand-in for the system's zone files: a link and a name file in a folder of the test's own.
class TestSystemZone : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void followsSystemZoneAcrossDaylightSaving_data();
    void followsSystemZoneAcrossDaylightSaving();
    void storedTimesFollowZoneChangeAtRunTime();
    void noticesReplacedZoneLink();
    void namedZoneWhenLinkLeadsElsewhere();
    void keepsZoneChosenByCaller();

private:
    void pointLinkAt(const QString &zone);
    SystemZone::Sources sources() const;

    std::unique_ptr<QTemporaryDir> m_etc;
};

void TestSystemZone::init()
{
    // A TZ set by the caller takes precedence over the link, so one from the environment running
    // the tests would upset all but the last test.
    qunsetenv("TZ");
    m_etc = std::make_unique<QTemporaryDir>();
}

void TestSystemZone::cleanup()
{
    m_etc.reset();
    // Keeps the zone of one test from reaching the next.
    qunsetenv("TZ");
}

// Only builds the two paths. A test creates the files it needs, and either may be absent.
SystemZone::Sources TestSystemZone::sources() const
{
    return {m_etc->filePath(QStringLiteral("localtime")),
            m_etc->filePath(QStringLiteral("timezone"))};
}

// Replaced the way zone tools do it: a new link renamed over the old one.
void TestSystemZone::pointLinkAt(const QString &zone)
{
    // QFile::link does not overwrite, so the new link needs a name of its own first.
    const QString fresh = m_etc->filePath(QStringLiteral("localtime.new"));
    QVERIFY(QFile::link(kZoneFolder + zone, fresh));
    // rename puts the new link in place in one step, whether or not an old one exists, so there is
    // never a moment without a link.
    QVERIFY(::rename(QFile::encodeName(fresh).constData(),
                     QFile::encodeName(sources().localtimeLink).constData()) == 0);
}

void TestSystemZone::followsSystemZoneAcrossDaylightSaving_data()
{
    QTest::addColumn<QString>("wallClock");
    QTest::addColumn<QString>("utcTime");

    // Berlin: summer time from 2025-03-30 02:00 to 2025-10-26 03:00.
    QTest::newRow("winter") << "2025-03-29T12:00"
                            << "2025-03-29T11:00";
    // Winter time is one hour ahead of UTC, so 01:30 is 00:30 UTC.
    QTest::newRow("just before the spring change") << "2025-03-30T01:30"
                                                   << "2025-03-30T00:30";
    // Summer time is two hours ahead, so 03:30 is 01:30 UTC: two hours later on the clock than the
    // row before, but only one hour in fact.
    QTest::newRow("just after the spring change") << "2025-03-30T03:30"
                                                  << "2025-03-30T01:30";
    QTest::newRow("summer") << "2025-07-01T12:00"
                            << "2025-07-01T10:00";
    // 04:00 lies past the hour that occurs twice, so it has a single meaning, 03:00 UTC.
    QTest::newRow("after the autumn change") << "2025-10-26T04:00"
                                             << "2025-10-26T03:00";
}

void TestSystemZone::followsSystemZoneAcrossDaylightSaving()
{
    QFETCH(QString, wallClock);
    QFETCH(QString, utcTime);
    pointLinkAt(QStringLiteral("Europe/Berlin"));
    SystemZone zone(sources());
    QVERIFY(zone.followsSystem());
    QCOMPARE(zone.zoneId(), QByteArray("Europe/Berlin"));

    // Both directions are checked, since each has to choose the right offset for the date by
    // itself.
    QCOMPARE(local(wallClock).toUTC(), utc(utcTime));
    QCOMPARE(utc(utcTime).toLocalTime(), local(wallClock));
    // The day of the spring change is 23 hours long.
    QCOMPARE(local("2025-03-30T00:00").secsTo(local("2025-03-31T00:00")), 23 * 3600);
}

void TestSystemZone::storedTimesFollowZoneChangeAtRunTime()
{
    pointLinkAt(QStringLiteral("Europe/Berlin"));
    SystemZone zone(sources());
    QSignalSpy changed(&zone, &SystemZone::zoneChanged);
    ScopedDatabase fixture;
    QVERIFY(fixture.open());
    EventRepository events(fixture.connection());
    const int id = events.create(
        Event(-1, QStringLiteral("Shift"), local("2025-07-01T12:00"), local("2025-07-01T20:00")));
    QCOMPARE(events.findById(id)->startTime.toUTC(), utc("2025-07-01T10:00"));
    // With the link unchanged, recheck returns false and sends no signal.
    QVERIFY(!zone.recheck());
    QCOMPARE(changed.count(), 0);

    pointLinkAt(QStringLiteral("America/New_York"));
    QVERIFY(zone.recheck());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(zone.zoneId(), QByteArray("America/New_York"));
    // The stored wall-clock text stays; it now means New York's noon.
    const Event shift = *events.findById(id);
    QCOMPARE(shift.startTime.toString(Qt::ISODate), QStringLiteral("2025-07-01T12:00:00"));
    // The same noon is now four hours behind UTC, so 12:00 means 16:00 and no longer 10:00.
    QCOMPARE(shift.startTime.toUTC(), utc("2025-07-01T16:00"));
    // In January New York is five hours behind, which shows that the new zone's winter rule is in
    // use as well.
    QCOMPARE(local("2025-01-15T12:00").toUTC(), utc("2025-01-15T17:00"));
}

void TestSystemZone::noticesReplacedZoneLink()
{
    pointLinkAt(QStringLiteral("Europe/Berlin"));
    SystemZone zone(sources());
    QSignalSpy changed(&zone, &SystemZone::zoneChanged);
    zone.watch();
    pointLinkAt(QStringLiteral("Asia/Tokyo"));
    // No recheck is called here. The macro runs the event loop until the signal arrives or the
    // wait times out.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(zone.zoneId(), QByteArray("Asia/Tokyo"));
    QCOMPARE(local("2025-07-01T12:00").toUTC(), utc("2025-07-01T03:00"));
}

void TestSystemZone::namedZoneWhenLinkLeadsElsewhere()
{
    QFile name(sources().timezoneFile);
    QVERIFY(name.open(QIODevice::WriteOnly));
    // The line break at the end must not become part of the zone's name.
    name.write("America/Chicago\n");
    name.close();
    // The link leads to the name file and not into the zone folder, so its target gives no zone
    // name and the text in the file has to.
    QVERIFY(QFile::link(name.fileName(), sources().localtimeLink));
    SystemZone zone(sources());
    QCOMPARE(zone.zoneId(), QByteArray("America/Chicago"));
    QCOMPARE(local("2025-07-01T12:00").toUTC(), utc("2025-07-01T17:00"));
}

void TestSystemZone::keepsZoneChosenByCaller()
{
    // Has to be set before SystemZone is made, for that is when it counts as the caller's choice.
    qputenv("TZ", "Asia/Kolkata");
    pointLinkAt(QStringLiteral("Europe/Berlin"));
    SystemZone zone(sources());
    QVERIFY(!zone.followsSystem());
    pointLinkAt(QStringLiteral("America/New_York"));
    QVERIFY(!zone.recheck());
    QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Kolkata"));
    // India is five and a half hours ahead, so 12:00 is 06:30 UTC; Berlin would give 10:00 and New
    // York 16:00.
    QCOMPARE(local("2025-07-01T12:00").toUTC(), utc("2025-07-01T06:30"));
}

TANDRY_TEST_MAIN(TestSystemZone)
#include "tst_system_zone.moc"
