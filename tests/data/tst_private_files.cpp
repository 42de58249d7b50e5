/*
 * Checks the permission bits that PrivateFiles and Database leave on disk, using real files in a
 * temporary folder. Each test builds its files with known modes, calls the code under test and
 * reads the modes back. One test narrows a tree that already exists, first the top folder alone
 * and then everything below it. The other sets the rule for new files before it creates any, then
 * looks at folders, the database and a copied file.
 */
#include "data/Database.h"
#include "data/PrivateFiles.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Uses lstat, so a symbolic link would report its own mode and not its target's. The mask drops
// the file type but keeps the set-user-ID bit: 0100644 becomes 0644. A missing path gives -1,
// which equals no real mode.
int modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

// A failed check here returns from this helper only; the calling test runs on but is recorded as
// failed.
void make(const QString &path, int mode, bool folder = false)
{
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The mode is set explicitly because the process umask decides what open and mkpath give.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

} // namespace

class TestPrivateFiles : public QObject
{
    Q_OBJECT

private slots:
    void tightenClosesATreeButNotWhatLinksPointTo();
    void newFilesAndTheDatabaseAreTheOwnersAlone();
};

void TestPrivateFiles::tightenClosesATreeButNotWhatLinksPointTo()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("data"));
    const QString outside = dir.filePath(QStringLiteral("someone-elses.txt"));
    make(root, 0755, true);
    make(root + QStringLiteral("/journal.db"), 0644);
    make(root + QStringLiteral("/images"), 0775, true);
    make(root + QStringLiteral("/images/photo.png"), 0666);
    make(root + QStringLiteral("/helper"), 04755);
    make(outside, 0644);
    QVERIFY(QFile::link(outside, root + QStringLiteral("/images/link.txt")));

    // Without the second argument only the folder itself changes, so the photo inside keeps 0666.
    PrivateFiles::tighten(root + QStringLiteral("/images"));
    QCOMPARE(modeOf(root + QStringLiteral("/images")), 0700);
    QCOMPARE(modeOf(root + QStringLiteral("/images/photo.png")), 0666);

    PrivateFiles::tighten(root, true);
    QCOMPARE(modeOf(root), 0700);
    QCOMPARE(modeOf(root + QStringLiteral("/journal.db")), 0600);
    QCOMPARE(modeOf(root + QStringLiteral("/images/photo.png")), 0600);
    // Only the group and other bits go: 04755 becomes 04700, with set-user-ID kept.
    QCOMPARE(modeOf(root + QStringLiteral("/helper")), 04700);
    QCOMPARE(modeOf(outside), 0644);
    PrivateFiles::tighten(dir.filePath(QStringLiteral("missing")), true);
}

void TestPrivateFiles::newFilesAndTheDatabaseAreTheOwnersAlone()
{
    PrivateFiles::restrictNewFiles();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("a"))), 0700);
    QCOMPARE(modeOf(folder), 0700);

    // SQLite gives the write-ahead log and its index the database file's own mode.
    const QString path = folder + QStringLiteral("/planner.db");
    QVERIFY(Database::instance().initialize(path));
    // The empty suffix stands for the database file itself. An absent log or index would give -1
    // and fail.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QCOMPARE(modeOf(path + suffix), 0600);

    const QString source = dir.filePath(QStringLiteral("picked.png"));
    make(source, 0644);
    const QString copy = folder + QStringLiteral("/copy.png");
    QVERIFY(QFile::copy(source, copy));
    // QFile::copy carries the source's permissions over, so the rule for new files does not cover
    // copies and makePrivate has to follow.
    QCOMPARE(modeOf(copy), 0644);
    QVERIFY(PrivateFiles::makePrivate(copy));
    QCOMPARE(modeOf(copy), 0600);
}

TANDRY_TEST_MAIN(TestPrivateFiles)

#include "tst_private_files.moc"
