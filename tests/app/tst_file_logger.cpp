/*
 * Tests the log writer at three levels: the text of a single line, made without a file; rotation
 * by size, with a logger object written to directly; and the installed message handler, fed by
 * Qt's own logging calls. Qt keeps one message handler for the whole process, so the handler tests
 * put one of their own in place before install() and return to the default after uninstall(). Log
 * files go into a temporary folder per test, so no test sees another's lines.
 */
#include "app/FileLogger.h"
#include "tests/common/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

Q_LOGGING_CATEGORY(lcSync, "tandry.sync")

namespace {

// A file that is missing or can't be opened reads as an empty string, so a contains() check on it
// fails, while a negated one passes.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A message handler is a plain function and can't capture anything, so what it receives is kept
// here.
QStringList previousMessages;
void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    previousMessages << message;
}

} // namespace

class TestFileLogger : public QObject
{
    Q_OBJECT
private slots:
    void formatsLine_data();
    void formatsLine();
    void createsFolderAndPassesMessagesOn();
    void rotatesAtTheLimitKeepingThreeCopies();
    void uninstallWhileOtherThreadsLog();
};

void TestFileLogger::formatsLine_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    // The parts are padded: QTime(8, 5, 3, 42) in formatsLine() must come out as 08:05:03.042.
    const QString stamp = QStringLiteral("2026-10-14 08:05:03.042");
    QTest::newRow("info, default category, no place")
        << int(QtInfoMsg) << QByteArray("default") << QByteArray() << 0
        << stamp + QStringLiteral(" [info] Backup restore applied");
    QTest::newRow("warning with category and place")
        << int(QtWarningMsg) << QByteArray("tandry.sync") << QByteArray("/src/app/CanvasSync.cpp")
        << 42
        << stamp +
               QStringLiteral(" [warning] tandry.sync: Backup restore applied (CanvasSync.cpp:42)");
    QTest::newRow("file without a line number")
        << int(QtCriticalMsg) << QByteArray("default") << QByteArray("x.cpp") << 0
        << stamp + QStringLiteral(" [critical] Backup restore applied");
    QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("default") << QByteArray() << 0
                           << stamp + QStringLiteral(" [debug] Backup restore applied");
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray() << QByteArray() << 0
                           << stamp + QStringLiteral(" [fatal] Backup restore applied");
}

void TestFileLogger::formatsLine()
{
    QFETCH(int, type);
    QFETCH(QByteArray, category);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, expected);
    // The context keeps the bare pointers, so the byte arrays have to outlive it. Empty values
    // become null pointers, which is how the "fatal" row covers a message without any category.
    const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), line, nullptr,
                                     category.isEmpty() ? nullptr : category.constData());
    const QDateTime when(QDate(2026, 10, 14), QTime(8, 5, 3, 42));
    QCOMPARE(FileLogger::formatLine(QtMsgType(type), context,
                                    QStringLiteral("Backup restore applied"), when),
             expected);
}

void TestFileLogger::createsFolderAndPassesMessagesOn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logs/tandry.log"));
    previousMessages.clear();
    // Has to come before install(), so that the logger finds this handler as the one to pass
    // messages on to.
    qInstallMessageHandler(recordingHandler);
    FileLogger::install(path, 1048576, 3);
    qInfo() << "first line";
    qCWarning(lcSync) << "feed failed";
    FileLogger::uninstall();
    qInstallMessageHandler(nullptr);

    // The last line ends with a newline too; skipping empty parts keeps that from counting as a
    // third line.
    const QStringList lines = readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains(QLatin1String(" [info] first line")));
    QVERIFY(lines.at(1).contains(QLatin1String(" [warning] tandry.sync: feed failed")));
    QVERIFY(!readAll(path).contains(QLatin1Char('\r')));
    // The earlier handler gets the bare text, without the time, type or category that the file
    // has.
    QCOMPARE(previousMessages,
             (QStringList{QStringLiteral("first line"), QStringLiteral("feed failed")}));
}

void TestFileLogger::rotatesAtTheLimitKeepingThreeCopies()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tandry.log"));
    const QMessageLogContext context;
    const QString body = QStringLiteral("x").repeated(40);
    // The stamp has a fixed width, so a line formatted now is as long as those written later. The
    // extra byte is the newline.
    const qint64 lineBytes =
        FileLogger::formatLine(QtInfoMsg, context, body, QDateTime::currentDateTime())
            .toUtf8()
            .size() +
        1;

    // Three lines fit exactly: the third lands on the limit and is still appended.
    FileLogger logger(path, 3 * lineBytes, 3);
    for (int i = 0; i < 3; ++i)
        logger.write(QtInfoMsg, context, body);
    QCOMPARE(QFileInfo(path).size(), 3 * lineBytes);
    QVERIFY(!QFile::exists(path + QStringLiteral(".1")));

    // Each further full file rotates; after four rotations only .1 to .3 remain.
    for (int round = 1; round <= 4; ++round) {
        // "round 1 " has 8 characters and 32 more make 40, the length of body, so three lines fill
        // this file exactly as well. As the fourth line it would pass the limit, so it starts the
        // new file.
        logger.write(QtInfoMsg, context, QStringLiteral("round %1 ").arg(round) + body.left(32));
        for (int i = 0; i < 2; ++i)
            logger.write(QtInfoMsg, context, body);
    }
    QVERIFY(QFile::exists(path + QStringLiteral(".1")));
    QVERIFY(QFile::exists(path + QStringLiteral(".3")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".4")));
    // The first file, without a round, moves to .1, .2 and .3 in rounds 1 to 3 and is dropped in
    // round 4. That leaves round 4 in the log, 3 in .1, 2 in .2 and 1 in .3.
    QVERIFY(readAll(path).contains(QLatin1String("round 4")));
    QVERIFY(readAll(path + QStringLiteral(".1")).contains(QLatin1String("round 3")));
    QVERIFY(readAll(path + QStringLiteral(".3")).contains(QLatin1String("round 1")));
    for (const QString &suffix : {QString(), QStringLiteral(".1"), QStringLiteral(".2")})
        QVERIFY(QFileInfo(path + suffix).size() <= 3 * lineBytes);
}

void TestFileLogger::uninstallWhileOtherThreadsLog()
{
    QTemporaryDir dir;
    std::atomic<bool> stop{false};
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        threads << QThread::create([&stop] {
            while (!stop.load())
                qInfo() << "busy";
        });
        threads.last()->start();
    }
    // Swapping the logger out while lines are written must neither crash nor lose the chain.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (int i = 0; i < 300; ++i) {
        FileLogger::install(dir.filePath(QStringLiteral("race.log")), 4096, 2);
        QThread::usleep(100);
        FileLogger::uninstall();
    }
    // The threads read `stop` by reference, so they must have ended before it goes out of scope.
    stop = true;
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    qInstallMessageHandler(nullptr);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("race.log"))));
}

TANDRY_TEST_MAIN(TestFileLogger)
#include "tst_file_logger.moc"
