/*
 * Builds small archives in memory with libarchive and checks which ones PackageUnpacker refuses,
 * for what reason, and with what mode bits it writes the files it accepts. A test describes its
 * entries, tarOf() turns them into bytes, and the fixture's unpack() stores those in a new
 * temporary folder and unpacks them under kLimits. That folder stays until the next unpack(), so a
 * test can look at what reached the disk. The last test checks only how the limits grow with the
 * package size.
 */
#include "maintenance/PackageUnpacker.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

namespace {

// A hard link has no file type of its own in libarchive: it is an entry with a link target, hence
// the separate flag.
struct Entry
{
    QByteArray name;
    QByteArray content;
    int type = AE_IFREG;
    int perm = 0644;
    QByteArray linkTarget;
    bool hardLink = false;
};

Entry file(const QByteArray &name, const QByteArray &content, int perm = 0644)
{
    return {name, content, AE_IFREG, perm, {}, false};
}

Entry special(const QByteArray &name, int type, int perm = 0644)
{
    return {name, {}, type, perm, {}, false};
}

Entry link(const QByteArray &name, const QByteArray &target, bool hard)
{
    // The cast is needed because the constants are unsigned and a braced list allows no narrowing
    // of a value chosen at run time.
    return {name, {}, int(hard ? AE_IFREG : AE_IFLNK), 0777, target, hard};
}

QByteArray tarOf(const QList<Entry> &entries, bool gzip = false)
{
    // libarchive writes into this fixed space and doesn't enlarge it, so a bigger test archive
    // needs a bigger buffer.
    QByteArray buffer(4 << 20, '\0');
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    if (gzip)
        archive_write_add_filter_gzip(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    archive_write_open_memory(writer, buffer.data(), size_t(buffer.size()), &used);
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        archive_entry_set_filetype(entry, unsigned(e.type));
        archive_entry_set_perm(entry, mode_t(e.perm));
        // Hard links are tested first, as their type is that of a regular file. They carry no
        // data, so they get neither a size nor content below.
        if (e.hardLink)
            archive_entry_set_hardlink(entry, e.linkTarget.constData());
        else if (e.type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.linkTarget.constData());
        if (e.type == AE_IFREG && !e.hardLink)
            archive_entry_set_size(entry, e.content.size());
        archive_write_header(writer, entry);
        if (e.type == AE_IFREG && !e.hardLink)
            archive_write_data(writer, e.content.constData(), size_t(e.content.size()));
        archive_entry_free(entry);
    }
    // Closing writes out what is still buffered and the end marker; after it, "used" holds the
    // final length.
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.resize(qsizetype(used));
    return buffer;
}

// One file whose header claims far more data than the archive holds.
QByteArray tarWithLyingSize()
{
    // Keeps the 512-byte header and one 512-byte block of data, without the end marker.
    QByteArray tar = tarOf({file("TandryPlanner", "#!/bin/sh\n")}).left(1024);
    // The magic "ustar" stands 257 bytes into a tar header, so this is where the header starts.
    const int header = tar.indexOf("ustar") - 257;
    // The size field is 12 bytes of octal text at offset 124: octal 10000 is 4096 bytes, while 512
    // follow.
    tar.replace(header + 124, 12, QByteArray("00000010000") + '\0');
    // The checksum is summed with its own field read as spaces. It must be right, or the header
    // would be refused before the size mattered.
    tar.replace(header + 148, 8, QByteArray(8, ' '));
    unsigned sum = 0;
    for (int i = header; i < header + 512; ++i)
        sum += quint8(tar.at(i));
    tar.replace(header + 148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ');
    return tar;
}

// 1048576 bytes in total and 524288 for one file, the numbers in the expected messages.
const PackageUnpacker::Limits kLimits{1 << 20, 512 << 10};

} // namespace

class TestPackageUnpacker : public QObject
{
    Q_OBJECT

private slots:
    void hostileArchivesAreRefusedWithAReason_data();
    void hostileArchivesAreRefusedWithAReason();
    void specialModeBitsAreDropped();
    void limitsFollowTheSignedSize();

private:
    bool unpack(const QByteArray &archiveBytes, QString *error);
    std::unique_ptr<QTemporaryDir> m_dir;
};

bool TestPackageUnpacker::unpack(const QByteArray &archiveBytes, QString *error)
{
    // Replacing the pointer deletes the folder of the previous call.
    m_dir = std::make_unique<QTemporaryDir>();
    QFile file(m_dir->filePath(QStringLiteral("package.zip")));
    // A failure here leaves the error text empty, so a test that looks for a reason doesn't
    // mistake it for a refusal.
    if (!file.open(QIODevice::WriteOnly) || file.write(archiveBytes) != archiveBytes.size())
        return false;
    file.close();
    // Two levels deep, so "../x" would land in work/x, still inside the temporary folder, where
    // the test looks for it.
    QDir().mkpath(m_dir->filePath(QStringLiteral("work/unpacked")));
    return PackageUnpacker::unpack(
        file.fileName(), m_dir->filePath(QStringLiteral("work/unpacked")), kLimits, error);
}

void TestPackageUnpacker::hostileArchivesAreRefusedWithAReason_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("reason");
    const QByteArray program = "#!/bin/sh\n";
    // 400 KiB each is within the limit for one file; three make 1200 KiB, past the total of 1024,
    // though gzip shrinks them to very little.
    const QByteArray zeros(400 << 10, '\0');
    QTest::newRow("parent folder")
        << tarOf({file("../x", program)}) << QString("\u201C../x\u201D, which would land outside");
    QTest::newRow("absolute path")
        << tarOf({file("/tmp/x", program)}) << QString("which would land outside its folder");
    QTest::newRow("symbolic link")
        << tarOf({link("TandryPlanner", "/bin/sh", false)}) << QString("which is a link");
    QTest::newRow("hard link") << tarOf({file("a", program), link("x", "a", true)})
                               << QString("\u201Cx\u201D, which is a hard link");
    QTest::newRow("named pipe") << tarOf({special("fifo", AE_IFIFO)}) << QString("which is a pipe");
    QTest::newRow("character device")
        << tarOf({special("null", AE_IFCHR)}) << QString("which is a device");
    QTest::newRow("block device") << tarOf({special("sda", AE_IFBLK)})
                                  << QString("which is a device");
    QTest::newRow("one file past its limit")
        << tarOf({file("big", QByteArray(600 << 10, 'x'))})
        << QString("\u201Cbig\u201D would unpack to 614400 bytes, more than the 524288 bytes");
    QTest::newRow("gzip bomb past the total")
        << tarOf({file("a", zeros), file("b", zeros), file("c", zeros)}, true)
        << QString("the archive unpacks to more than the 1048576 bytes the update may take");
    QTest::newRow("size in the header is a lie")
        << tarWithLyingSize() << QString("\u201CTandryPlanner\u201D couldn't be read: ");
    QTest::newRow("not an archive")
        << QByteArray("MZ not an archive at all") << QString("the archive can't be opened: ");
}

void TestPackageUnpacker::hostileArchivesAreRefusedWithAReason()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!unpack(archive, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Whatever the library says comes after the reason; it is never left empty.
    QVERIFY2(!error.endsWith(QLatin1String(": ")), qPrintable(error));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("work/x"))));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x"))));
}

void TestPackageUnpacker::specialModeBitsAreDropped()
{
    QString error;
    QVERIFY2(unpack(tarOf({special("bin", AE_IFDIR, 07777),
                           file("bin/TandryPlanner", "#!/bin/sh\n", 06777)}),
                    &error),
             qPrintable(error));
    struct stat info
    {
    };
    const QByteArray path =
        QFile::encodeName(m_dir->filePath(QStringLiteral("work/unpacked/bin/TandryPlanner")));
    QCOMPARE(::stat(path.constData(), &info), 0);
    // 07000 covers setuid, setgid and the sticky bit; 022 below covers writing by group and
    // others. The owner's execute bit must stay, or the program couldn't be started.
    QCOMPARE(int(info.st_mode & 07000), 0);
    QCOMPARE(int(info.st_mode & 022), 0);
    QVERIFY(info.st_mode & S_IXUSR);
}

void TestPackageUnpacker::limitsFollowTheSignedSize()
{
    const auto small = PackageUnpacker::limitsFor(10 << 20);
    const auto large = PackageUnpacker::limitsFor(100 << 20);
    QVERIFY(small.maxTotalBytes >= 3 * (10 << 20));
    QVERIFY(large.maxTotalBytes > small.maxTotalBytes);
    QVERIFY(large.maxTotalBytes < 2LL * 1024 * 1024 * 1024);
    QCOMPARE(large.maxFileBytes, large.maxTotalBytes);
    // Multiplying the largest qint64 would overflow, so the limit has to be capped before that.
    QVERIFY(PackageUnpacker::limitsFor(std::numeric_limits<qint64>::max()).maxTotalBytes > 0);
}

TANDRY_TEST_MAIN(TestPackageUnpacker)

#include "tst_package_unpacker.moc"
