#include "appearance/StickerCatalog.h"
#include "qml/components/MonthChipSource.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QThread>

#include <functional>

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

    // A title is drawn whole where it fits, shortened with an ellipsis where it runs past;
    // asked again, the same as first laid out.
    void titleRunsAreTheTitleAsItFits_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qreal>("room");
        QTest::newRow("fits") << "Gym" << 200.0;
        QTest::newRow("runs past") << "Chemistry lab with the whole group" << 60.0;
    }
    void titleRunsAreTheTitleAsItFits()
    {
        QFETCH(QString, title);
        QFETCH(qreal, room);
        MonthChipSource source;
        QFont font;
        font.setPixelSize(10);
        source.setProperty("titleFont", font);
        const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, room);

        const QList<QGlyphRun> runs = source.titleRuns(title, room);
        QVERIFY(!runs.isEmpty());
        QCOMPARE(glyphCount(runs), shown.size());
        QCOMPARE(source.titleRuns(title, room), runs);
    }

    // Drawn from the kept runs, a title or a line in the time font looks as drawn straight from
    // its text, on a screen of one or two device pixels per pixel.
    void titleRunsDrawAsTheText_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
        QTest::newRow("1.5x") << 1.5;
    }
    void titleRunsDrawAsTheText()
    {
        QFETCH(qreal, ratio);
        MonthChipSource source;
        QFont font;
        font.setPixelSize(10);
        font.setBold(true);
        source.setProperty("titleFont", font);
        source.setProperty("timeFont", font);
        const QString title = QStringLiteral("Chemistry lab with the whole group");
        const QString more = QStringLiteral("+12 more");
        const qreal room = 90;
        const QFontMetricsF metrics(font);

        const auto draw = [&](const std::function<void(QPainter &)> &text) {
            QImage image(QSize(120, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.scale(ratio, ratio);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::black);
            text(painter);
            return image;
        };
        const QImage fromText = draw([&](QPainter &painter) {
            painter.setFont(font);
            painter.drawText(QPointF(7, 4 + metrics.ascent()),
                             metrics.elidedText(title, Qt::ElideRight, room));
        });
        const QImage fromRuns = draw([&](QPainter &painter) {
            for (const QGlyphRun &run : source.titleRuns(title, room))
                painter.drawGlyphRun(QPointF(7, 4), run);
        });
        QCOMPARE(fromRuns, fromText);

        const QImage moreFromText = draw([&](QPainter &painter) {
            painter.setFont(font);
            painter.drawText(QPointF(4, 13 + metrics.ascent()), more);
        });
        const QImage moreFromRuns = draw([&](QPainter &painter) {
            for (const QGlyphRun &run : source.timeRuns(more).runs)
                painter.drawGlyphRun(QPointF(4, 13), run);
        });
        QCOMPARE(moreFromRuns, moreFromText);
    }

    // Cut at every width from a few letters to the whole: the same glyphs, and where they are
    // drawn, as the font metrics' own eliding, for kerned, joined and accented letters, text in
    // two fonts and text that runs right to left.
    void titlesAreCutWhereTheMetricsCutThem_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "Chemistry lab with the whole group";
        QTest::newRow("kerned") << "AVAWAY To Tower, WAVY";
        QTest::newRow("joined") << "office fifty affluent";
        QTest::newRow("accents") << QStringLiteral(
            "Zo\u00EB's caf\u00E9 na\u0131\u0308ve r\u00E9sum\u00E9");
        QTest::newRow("emoji") << QStringLiteral("Gym \U0001F3CB\uFE0F session with Sam");
        QTest::newRow("right to left")
            << QStringLiteral("\u05E9\u05D9\u05E2\u05D5\u05E8 "
                              "\u05DE\u05EA\u05DE\u05D8\u05D9\u05E7\u05D4");
    }
    void titlesAreCutWhereTheMetricsCutThem()
    {
        QFETCH(QString, title);
        MonthChipSource source;
        QFont font;
        font.setPixelSize(10);
        font.setBold(true);
        source.setProperty("titleFont", font);
        const QFontMetricsF metrics(font);
        const auto draw = [&](const std::function<void(QPainter &)> &text) {
            QImage image(QSize(260, 20), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::black);
            text(painter);
            return image;
        };
        for (qreal room = 8; room <= metrics.horizontalAdvance(title) + 4; room += 1.5) {
            const QImage fromText = draw([&](QPainter &painter) {
                painter.setFont(font);
                painter.drawText(QPointF(2, 3 + metrics.ascent()),
                                 metrics.elidedText(title, Qt::ElideRight, room));
            });
            const QImage fromRuns = draw([&](QPainter &painter) {
                for (const QGlyphRun &run : source.titleRuns(title, room))
                    painter.drawGlyphRun(QPointF(2, 3), run);
            });
            if (fromRuns != fromText)
                QFAIL(qPrintable(QStringLiteral("cut otherwise at a room of %1").arg(room)));
        }
    }

    // New fonts (a theme or a size setting) lay the kept titles and times out again, and
    // measure them again.
    void textsFollowTheFonts()
    {
        MonthChipSource source;
        QFont font;
        for (const int size : {10, 20}) {
            font.setPixelSize(size);
            source.setProperty("titleFont", font);
            source.setProperty("timeFont", font);
            QCOMPARE(source.titleRuns("Lecture", 100).constFirst().rawFont().pixelSize(), size);
            QCOMPARE(source.timeRuns("9a").runs.constFirst().rawFont().pixelSize(), size);
            QCOMPARE(source.timeRuns("9a").width, QFontMetricsF(font).horizontalAdvance("9a"));
            QCOMPARE(source.timeWidth("+3 more"), QFontMetricsF(font).horizontalAdvance("+3 more"));
        }
    }

    // The kept ground of a chip is the rounded shape as it would be drawn in place, also at a
    // width that ends inside a pixel.
    void groundIsTheChipAsDrawn_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QColor>("tint");
        QTest::newRow("whole width") << 100.0 << QColor(80, 120, 255, 38);
        QTest::newRow("width inside a pixel") << 97.3 << QColor(230, 90, 60, 107);
    }
    void groundIsTheChipAsDrawn()
    {
        QFETCH(qreal, width);
        QFETCH(QColor, tint);
        MonthChipSource source;
        // Grounds kept before of a tint only as clear, or a width a fraction away, are others.
        QColor clearer = tint;
        clearer.setAlpha(tint.alpha() / 2);
        source.chipGround(clearer, width, 16, 5);
        source.chipGround(tint, width + 0.25, 16, 5);
        QImage drawn(120, 40, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QImage kept = drawn;
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawRoundedRect(QRectF(0, 18, width, 16), 5, 5);
        }
        {
            QPainter painter(&kept);
            painter.drawImage(QPointF(0, 18), source.chipGround(tint, width, 16, 5));
        }
        QCOMPARE(kept, drawn);
    }
};

TANDRY_TEST_MAIN(TestMonthChipSource)
#include "tst_month_chip_source.moc"
