#include "appearance/ResourcePages.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

#include <QCryptographicHash>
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
};

namespace {

QByteArray digestOf(const QStringList &files)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : files)
        hash.addData(QResource(path).uncompressedData());
    return hash.result();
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

TANDRY_TEST_MAIN(TestResourcePages)
#include "tst_resource_pages.moc"
