/*
 * Runs StartupRegistration against temporary directories and checks both its answers and the
 * .desktop file it leaves behind. The tests build an object from a name, an executable path and a
 * directory, and most switch the entry on before checking anything else. User choices are imitated
 * by appending a marker line to that file without telling the object, so the tests rely on its
 * answers following what is on disk. Return values matter as well: setEnabled() reports success,
 * while refreshPath() reports whether it rewrote the entry.
 */
#include "app/StartupRegistration.h"
#include "tests/common/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString readAll(const QString &path)
{
    // A file that can't be opened gives a null string, so a missing entry shows up as a failed
    // text check in the caller.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Adds to what setEnabled() wrote, so the entry has to exist first and end in a newline, or the
// marker would join its last line. The file closes when the function returns, which flushes the
// line before the next read. A failed QVERIFY here leaves just this helper: the test is marked as
// failed, but its caller runs on.
void appendLine(const QString &path, const QByteArray &line)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(line + '\n');
}

} // namespace

class TestStartupRegistration : public QObject
{
    Q_OBJECT
private slots:
    void quotesExecutablePath_data();
    void quotesExecutablePath();
    void entryIsWrittenAndReadBack();
    void userDisabledMarker_data();
    void userDisabledMarker();
    void refreshFollowsMovedExecutable();
    void failedWriteIsReported();
};

void TestStartupRegistration::quotesExecutablePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("command");
    QTest::newRow("plain") << "/opt/tandry/TandryPlanner"
                           << R"("/opt/tandry/TandryPlanner" --tray)";
    QTest::newRow("space") << "/home/me/My Apps/Tandry"
                           << R"("/home/me/My Apps/Tandry" --tray)";
    // Four characters keep a special meaning inside the double quotes and get a backslash: the
    // quote, the backtick, the dollar sign and the backslash itself, so d\e becomes d\\e.
    QTest::newRow("shell characters") << R"(/x/a"b`c$d\e)"
                                      << R"("/x/a\"b\`c\$d\\e" --tray)";
    // A single percent sign starts a field code in an Exec line, so a literal one has to be
    // written twice.
    QTest::newRow("percent doubled") << "/x/100%/Tandry"
                                     << R"("/x/100%%/Tandry" --tray)";
}

void TestStartupRegistration::quotesExecutablePath()
{
    QFETCH(QString, path);
    QFETCH(QString, command);
    QTemporaryDir dir;
    StartupRegistration registration(QStringLiteral("Tandry"), path, dir.path());
    QCOMPARE(registration.commandLine(), command);

    // What is read back is what was meant, even through the file's own escaping.
    QVERIFY(registration.setEnabled(true));
    QCOMPARE(registration.registeredCommand(), command);
}

void TestStartupRegistration::entryIsWrittenAndReadBack()
{
    QTemporaryDir dir;
    // The autostart folder doesn't exist yet, so setEnabled(true) has to create it before it can
    // write the entry.
    StartupRegistration registration(QStringLiteral("Tandry"),
                                     QStringLiteral("/opt/t/TandryPlanner"),
                                     dir.filePath(QStringLiteral("autostart")));
    QVERIFY(!registration.isEnabled());
    QVERIFY(registration.registeredCommand().isEmpty());

    QVERIFY(registration.setEnabled(true));
    QCOMPARE(registration.entryPath(), dir.filePath(QStringLiteral("autostart/Tandry.desktop")));
    const QString text = readAll(registration.entryPath());
    // The group header must come first. In the next two checks the newlines on both sides pin a
    // whole line, so a longer key or a trailing argument would fail.
    QVERIFY(text.startsWith(QLatin1String("[Desktop Entry]\n")));
    QVERIFY(text.contains(QLatin1String("\nType=Application\n")));
    QVERIFY(text.contains(QLatin1String("\nExec=\"/opt/t/TandryPlanner\" --tray\n")));
    QVERIFY(registration.isEnabled());

    // Switching off deletes the file instead of writing a marker into it, so "off" and "disabled
    // by the user" stay two different states.
    QVERIFY(registration.setEnabled(false));
    QVERIFY(!QFile::exists(registration.entryPath()));
    QVERIFY(!registration.isEnabled());
    QVERIFY(!registration.refreshPath()); // off stays off
    QVERIFY(!QFile::exists(registration.entryPath()));
}

void TestStartupRegistration::userDisabledMarker_data()
{
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<bool>("disabled");
    // The two keys work in opposite directions: Hidden disables with true, the GNOME key with
    // false. The last two rows prove that the value counts, not the mere presence of the key.
    QTest::newRow("Hidden=true") << QByteArray("Hidden=true") << true;
    QTest::newRow("GNOME switch off") << QByteArray("X-GNOME-Autostart-enabled=false") << true;
    QTest::newRow("GNOME switch on") << QByteArray("X-GNOME-Autostart-enabled=true") << false;
    QTest::newRow("Hidden=false") << QByteArray("Hidden=false") << false;
}

void TestStartupRegistration::userDisabledMarker()
{
    QFETCH(QByteArray, marker);
    QFETCH(bool, disabled);
    QTemporaryDir dir;
    StartupRegistration registration(QStringLiteral("Tandry"),
                                     QStringLiteral("/opt/t/TandryPlanner"), dir.path());
    QVERIFY(registration.setEnabled(true));
    appendLine(registration.entryPath(), marker);
    QCOMPARE(registration.isDisabledByUser(), disabled);
    // The file is there in all four rows, so isEnabled() must weigh the marker too and not just
    // the file's existence.
    QCOMPARE(registration.isEnabled(), !disabled);

    // Switching it on again clears the user's marker.
    QVERIFY(registration.setEnabled(true));
    QVERIFY(registration.isEnabled());
    QVERIFY(!registration.isDisabledByUser());

    appendLine(registration.entryPath(), marker);
    // This must succeed on the rows whose marker disables nothing, too.
    QVERIFY(registration.clearApproval());
    QVERIFY(!registration.isDisabledByUser());
}

void TestStartupRegistration::refreshFollowsMovedExecutable()
{
    QTemporaryDir dir;
    StartupRegistration old(QStringLiteral("Tandry"), QStringLiteral("/old/place/TandryPlanner"),
                            dir.path());
    QVERIFY(old.setEnabled(true));
    appendLine(old.entryPath(), "Hidden=true");

    StartupRegistration moved(QStringLiteral("Tandry"), QStringLiteral("/new/place/TandryPlanner"),
                              dir.path());
    // The expected message has to be announced before the call that logs it, and the test fails if
    // it never arrives.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                        "^Start at login: updated the autostart entry's path to")));
    QVERIFY(moved.refreshPath());
    QCOMPARE(moved.registeredCommand(), moved.commandLine());
    QVERIFY(moved.isDisabledByUser()); // the user's choice is not touched
    // The stored path now matches, so a second call has nothing to rewrite and returns false.
    QVERIFY(!moved.refreshPath());

    // Paths compare exactly here: a change of letter case is a different file.
    StartupRegistration upper(QStringLiteral("Tandry"), QStringLiteral("/NEW/place/TandryPlanner"),
                              dir.path());
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Start at login: updated")));
    QVERIFY(upper.refreshPath());
}

void TestStartupRegistration::failedWriteIsReported()
{
    QTemporaryDir dir;
    // A plain file takes the place of the folder, so no entry can be created beneath it, whatever
    // rights the test runs with.
    QFile blocker(dir.filePath(QStringLiteral("autostart")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StartupRegistration registration(QStringLiteral("Tandry"),
                                     QStringLiteral("/opt/t/TandryPlanner"), blocker.fileName());
    // The line names this system's autostart entry, by its path.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^Start at login: couldn't update the autostart entry \".*/"
                             "autostart/Tandry\\.desktop\"$")));
    QVERIFY(!registration.setEnabled(true));
    QVERIFY(!registration.isEnabled());
}

TANDRY_TEST_MAIN(TestStartupRegistration)
#include "tst_startup_registration.moc"
