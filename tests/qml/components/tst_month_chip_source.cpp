#include "appearance/StickerCatalog.h"
#include "qml/components/MonthChipSource.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QImage>
#include <QThread>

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
};

TANDRY_TEST_MAIN(TestMonthChipSource)
#include "tst_month_chip_source.moc"
