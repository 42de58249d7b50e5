/*
 * Exercises Prefs, a key-value store that also imports pictures, against the settings database
 * that initTestCase opens once. Settings are cleared before each test and each data row, so a new
 * Prefs starts with nothing stored. Files in the images folder are not cleared between rows, so
 * the replacement test sets up its own. The revision counter belongs to one Prefs object, while
 * the values live in the database and are seen by a later object.
 */
#include "appearance/Prefs.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestPrefs : public QObject
{
    Q_OBJECT

private:
    // Has to name the folder that importImage copies into: importingAPicture compares the two, and
    // the deletion rows rest on it.
    static QString imagesFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
               QStringLiteral("/images");
    }

    // Returns the path so that calls can be nested, or an empty string if the file cannot be
    // opened. The content is plain text whatever the suffix, so the imports here must succeed
    // without decoding a picture.
    static QString writeFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("picture");
        return path;
    }

private slots:
    void initTestCase() { AppearanceTest::openDatabase(); }
    void init() { AppearanceTest::clearSettings(); }

    void everySetCountsAndSignals()
    {
        Prefs prefs;
        QSignalSpy spy(&prefs, &Prefs::changed);
        prefs.set(QStringLiteral("welcome.seen"), true);
        // The same value again on purpose: set does not skip an unchanged value, so this call
        // gives the second count and the second signal.
        prefs.set(QStringLiteral("welcome.seen"), true);
        QCOMPARE(prefs.revision(), 2);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("welcome.seen"));
        QCOMPARE(prefs.get(QStringLiteral("welcome.seen"), false).toBool(), true);
    }

    void valuesRoundTripUnderThePrefix()
    {
        Prefs prefs;
        QCOMPARE(prefs.get(QStringLiteral("home.countdownEvent"), -1).toInt(), -1);
        QVERIFY(!prefs.get(QStringLiteral("never.written")).isValid());

        prefs.set(QStringLiteral("home.countdownEvent"), 42);
        QCOMPARE(prefs.get(QStringLiteral("home.countdownEvent"), -1).toInt(), 42);
        // The database key is the preference key after "pref.", and the value is wrapped in a JSON
        // object under "v".
        QCOMPARE(AppearanceTest::storedText("pref.home.countdownEvent"),
                 QStringLiteral("{\"v\":42}"));

        const QVariantList layout{QVariantMap{{"type", "today"}, {"w", 2}, {"h", 1}}};
        prefs.set(QStringLiteral("home.layout"), layout);
        // A second object stands in for a restart: it finds the layout in the database, but its
        // own revision is still 0 because nothing was set through it.
        Prefs afterRestart;
        QCOMPARE(afterRestart.get(QStringLiteral("home.layout")).toList(), layout);
        QCOMPARE(afterRestart.revision(), 0);
    }

    void importingAPicture()
    {
        QTemporaryDir pictures;
        const QString source = writeFile(pictures.filePath("Photo.JPG"));
        Prefs prefs;

        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString url = prefs.importImage(QUrl::fromLocalFile(source), "home-photo");
        QVERIFY(!url.isEmpty());
        const QString copy = QUrl(url).toLocalFile();
        const QString name = QFileInfo(copy).fileName();
        QCOMPARE(QFileInfo(copy).absolutePath(), imagesFolder());
        QVERIFY(name.startsWith("home-photo-"));
        QVERIFY(name.endsWith(".jpg"));
        // "home-photo-" has 11 characters and ".jpg" has 4, so size - 15 characters from index 11
        // are the digits between them: a time in milliseconds, no earlier than the one taken
        // before the import.
        QVERIFY(name.mid(11, name.size() - 15).toLongLong() >= before);
        QVERIFY(QFile::exists(copy));
        QCOMPARE(prefs.get("image.home-photo").toString(), url);
        QCOMPARE(prefs.revision(), 1);

        // The copy's name carries a millisecond time, so the clock must move on for the second
        // import to get a different name and URL.
        QTest::qWait(2);
        const QString next = prefs.importImage(QUrl::fromLocalFile(source), "home-photo");
        QVERIFY(!next.isEmpty() && next != url);
        // Importing into a slot again deletes that slot's previous copy, but leaves the user's
        // source file alone.
        QVERIFY(!QFile::exists(copy));
        QVERIFY(QFile::exists(source));

        const QString bare = writeFile(pictures.filePath("noext"));
        QVERIFY(prefs.importImage(QUrl::fromLocalFile(bare), "other").endsWith("."));
    }

    void aMissingFileChangesNothing()
    {
        Prefs prefs;
        QTemporaryDir pictures;
        QVERIFY(prefs.importImage(QUrl::fromLocalFile(pictures.filePath("gone.png")), "home-photo")
                    .isEmpty());
        QCOMPARE(prefs.revision(), 0);
    }

    // The slot becomes part of a file name.
    void onlyPlainSlotNames_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("home-photo") << "home-photo" << true;
        QTest::newRow("digits and underscore") << "card_2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("climbs out") << "../../evil" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("blank") << "my photo" << false;
        QTest::newRow("dot") << "photo.png" << false;
    }

    void onlyPlainSlotNames()
    {
        QFETCH(QString, slot);
        QFETCH(bool, accepted);
        QTemporaryDir pictures;
        const QString source = writeFile(pictures.filePath("a.png"));
        Prefs prefs;
        // An expected message that does not arrive fails the test, so a refused slot must also log
        // its warning.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a plain name"));
        const QString url = prefs.importImage(QUrl::fromLocalFile(source), slot);
        QCOMPARE(!url.isEmpty(), accepted);
        QCOMPARE(prefs.revision(), accepted ? 1 : 0);
        if (!accepted)
            QVERIFY(AppearanceTest::storedText("pref.image." + slot).isNull());
    }

    // A stored value can come from an imported file: only our own copies are deleted.
    void replacingNeverDeletesOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a file elsewhere") << "elsewhere";
        QTest::newRow("climbing out with ..") << "dotdot";
        QTest::newRow("through a linked folder inside") << "link";
        QTest::newRow("a look-alike folder") << "lookalike";
        QTest::newRow("a file of another name in the folder") << "foreign";
        QTest::newRow("another slot's copy in the folder") << "otherslot";
    }

    // Each branch makes a victim file and a stored URL leading to it, then imports a new picture
    // into the same slot. The import must succeed and the victim must still be there.
    void replacingNeverDeletesOutsideTheFolder()
    {
        QFETCH(QString, how);
        QTemporaryDir outside;
        QString victim = writeFile(outside.filePath("victim.png"));
        QDir().mkpath(imagesFolder());
        QString stored;
        if (how == "elsewhere") {
            stored = QUrl::fromLocalFile(victim).toString();
        } else if (how == "dotdot") {
            // The relative path climbs with ".." steps, so the text begins with the images folder
            // while the file it leads to lies outside.
            stored = QStringLiteral("file://") + imagesFolder() + "/" +
                     QDir(imagesFolder()).relativeFilePath(victim);
        } else if (how == "link") {
            const QString link = imagesFolder() + "/linked";
            // QFile::link does not overwrite, so a link left by an earlier run would make it fail.
            // Removing it takes away the link, not its target.
            QFile::remove(link);
            QVERIFY(QFile::link(outside.path(), link));
            stored = QUrl::fromLocalFile(link + "/victim.png").toString();
        } else if (how == "foreign" || how == "otherslot") {
            // Both files lie directly in the right folder, so only their names tell them apart
            // from a copy of home-photo.
            victim =
                writeFile(imagesFolder() + (how == "foreign" ? "/notes.db" : "/wallpaper-17.png"));
            stored = QUrl::fromLocalFile(victim).toString();
        } else {
            // The "-old" folder's path starts with the same characters as the images folder, so a
            // prefix comparison without the closing slash would accept it.
            QDir().mkpath(imagesFolder() + "-old");
            victim = writeFile(imagesFolder() + "-old/victim.png");
            stored = QUrl::fromLocalFile(victim).toString();
        }
        Prefs prefs;
        // Plants the URL where an import keeps its result, so the next import takes it for the
        // picture to replace.
        prefs.set("image.home-photo", stored);
        QVERIFY(!prefs
                     .importImage(QUrl::fromLocalFile(writeFile(outside.filePath("new.png"))),
                                  "home-photo")
                     .isEmpty());
        QVERIFY(QFile::exists(victim));
    }

    void copyTextReachesTheClipboard()
    {
        Prefs prefs;
        prefs.copyText(QStringLiteral("Mon 9:00 AM - 5:00 PM"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Mon 9:00 AM - 5:00 PM"));
        prefs.copyText(QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }
};

TANDRY_TEST_MAIN(TestPrefs)
#include "tst_prefs.moc"
