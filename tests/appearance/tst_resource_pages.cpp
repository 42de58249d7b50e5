/*
 * Compares digests of compiled-in files before and after their memory pages are handed back, and
 * on Linux also measures that the memory held really shrinks. The tests list a resource tree, read
 * it in full through digestOf, hand the pages back and read again. Memory figures come from the
 * kernel's smaps listing, so they must be taken before the next digest, which brings the pages in
 * again.
 */
#include "appearance/ResourcePages.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QResource>

// Handing back the pages of compiled-in files drops only what the process holds: the bytes
// read the same afterwards.
class TestResourcePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsEveryFileOfATree();
    void bytesReadTheSameAfterHandingBack_data();
    void bytesReadTheSameAfterHandingBack();
    void programDataIsHandedBackAndReadsTheSame();
};

namespace {

// One digest over all files in list order, so both calls need the same list. Hashing reads every
// byte, which also pulls the pages into memory. An empty list gives the digest of no data.
QByteArray digestOf(const QStringList &files)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : files)
        hash.addData(QResource(path).uncompressedData());
    return hash.result();
}

// What this program holds of its own file's read-only data, in KiB (0 where unknown).
qint64 residentProgramDataKib()
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    qint64 total = 0;
    bool inProgramData = false;
    // A /proc file has no size: it is read whole.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // A mapping's header line has an address range, permissions, offset, device, inode and
        // perhaps a path: at least five fields, the first with a dash. Each header sets the flag
        // anew, so the "Rss:" line that follows counts only for a private read-only mapping of
        // this program.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields.constFirst().contains('-') && !line.endsWith(':'))
            inProgramData = fields.value(1) == "r--p" && line.endsWith(program);
        else if (inProgramData && line.startsWith("Rss:"))
            total += fields.value(1).toLongLong();
    }
    return total;
}

} // namespace

void TestResourcePages::initTestCase()
{
    tandryInitResources();
}

void TestResourcePages::listsEveryFileOfATree()
{
    const QStringList files = ResourcePages::filesUnder(QStringLiteral(":/stickers"));
    QVERIFY(files.contains(QStringLiteral(":/stickers/manifest.json")));
    QVERIFY(files.contains(QStringLiteral(":/stickers/love/red_heart.png")));
    // The closing slash keeps out sibling folders whose names merely begin with "stickers".
    for (const QString &path : files)
        QVERIFY2(path.startsWith(QLatin1String(":/stickers/")), qPrintable(path));
    QVERIFY(ResourcePages::filesUnder(QStringLiteral(":/no-such-folder")).isEmpty());
}

void TestResourcePages::bytesReadTheSameAfterHandingBack_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("pictures") << ":/stickers";
    QTest::newRow("uncompressed fonts") << ":/fonts";
    QTest::newRow("nothing") << ":/no-such-folder";
}

void TestResourcePages::bytesReadTheSameAfterHandingBack()
{
    QFETCH(QString, folder);
    const QStringList files = ResourcePages::filesUnder(folder);
    const QByteArray before = digestOf(files);
    ResourcePages::handBack(files);
    QCOMPARE(digestOf(files), before);
    // Twice, and with the pages just read back in.
    ResourcePages::handBack(files);
    QCOMPARE(digestOf(files), before);
}

void TestResourcePages::programDataIsHandedBackAndReadsTheSame()
{
#ifndef Q_OS_LINUX
    // Returns from the test here, so the measurements below do not run on other platforms.
    QSKIP("Pages are handed back on Linux only");
#endif
    // Reading every font maps all of their 19 MB.
    const QStringList files = ResourcePages::filesUnder(QStringLiteral(":/fonts"));
    const QByteArray before = digestOf(files);
    const qint64 held = residentProgramDataKib();
    // Proves there is something to give back: 16 * 1024 KiB is 16 MiB, a little under the size of
    // the fonts. It also fails if smaps could not be read, as the figure is then 0.
    QVERIFY2(held > 16 * 1024, qPrintable(QString::number(held)));

    ResourcePages::handBackProgramData();
    // Measured before the digest below, which would read the fonts back in. A quarter may remain,
    // since the running program needs some of its own read-only data: of 20000 KiB, fewer than
    // 5000 may be left.
    const qint64 left = residentProgramDataKib();
    QVERIFY2(left < held / 4, qPrintable(QStringLiteral("%1 of %2 KiB").arg(left).arg(held)));
    QCOMPARE(digestOf(files), before);
}

TANDRY_TEST_MAIN(TestResourcePages)
#include "tst_resource_pages.moc"
