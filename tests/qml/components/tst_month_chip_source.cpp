#include "appearance/StickerCatalog.h"
#include "qml/components/MonthChipSource.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QThread>

namespace {

int glyphCount(const QList<QGlyphRun> &runs)
{
    int count = 0;
    for (const QGlyphRun &run : runs)
        count += run.glyphIndexes().size();
    return count;
}

} // namespace

class TestMonthChipSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppearanceTest::openDatabase(); }

    // The cells draw on the render thread; an event's sticker must be found from there too.
    void stickerIsDrawnFromTheRenderThread()
    {
        StickerCatalog stickers;
        MonthChipSource source;
        source.setProperty("stickers", QVariant::fromValue<QObject *>(&stickers));

        QImage drawn;
        QThread *painter = QThread::create([&] { drawn = source.sticker("books", 14, 1); });
        painter->start();
        QVERIFY(painter->wait(10000));
        delete painter;

        QVERIFY(!drawn.isNull());
        QCOMPARE(qMax(drawn.width(), drawn.height()), 28);
        QCOMPARE(source.sticker("no-such-sticker", 14, 1), QImage());
    }

    // A title is drawn whole where it fits, shortened with an ellipsis where it runs past,
    // struck out for a done task; asked again, the same as first laid out.
    void titleRunsAreTheTitleAsItFits_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qreal>("room");
        QTest::addColumn<bool>("struckOut");
        QTest::newRow("fits") << "Gym" << 200.0 << false;
        QTest::newRow("runs past") << "Chemistry lab with the whole group" << 60.0 << false;
        QTest::newRow("done task, runs past") << "Read chapter four of the novel" << 60.0 << true;
    }
    void titleRunsAreTheTitleAsItFits()
    {
        QFETCH(QString, title);
        QFETCH(qreal, room);
        QFETCH(bool, struckOut);
        MonthChipSource source;
        QFont font;
        font.setPixelSize(10);
        source.setProperty("titleFont", font);
        const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, room);

        const QList<QGlyphRun> runs = source.titleRuns(title, struckOut, room);
        QVERIFY(!runs.isEmpty());
        QCOMPARE(glyphCount(runs), shown.size());
        QCOMPARE(runs.constFirst().strikeOut(), struckOut);
        QCOMPARE(source.titleRuns(title, struckOut, room), runs);
    }

    // A new title font (a theme or a size setting) lays the kept titles out again.
    void titleRunsFollowTheFont()
    {
        MonthChipSource source;
        QFont font;
        font.setPixelSize(10);
        source.setProperty("titleFont", font);
        QCOMPARE(source.titleRuns("Lecture", false, 100).constFirst().rawFont().pixelSize(), 10);
        font.setPixelSize(20);
        source.setProperty("titleFont", font);
        QCOMPARE(source.titleRuns("Lecture", false, 100).constFirst().rawFont().pixelSize(), 20);
    }
};

TANDRY_TEST_MAIN(TestMonthChipSource)
#include "tst_month_chip_source.moc"
