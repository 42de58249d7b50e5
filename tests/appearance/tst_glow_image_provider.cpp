/*
 * Asks GlowImageProvider for pictures by id, a colour and a size such as "E0607F/120x44", and
 * inspects the returned pixels. Valid ids must give a soft pill inside a transparent margin,
 * malformed ones a single transparent pixel.
 */
#include "appearance/GlowImageProvider.h"
#include "tests/common/TestMain.h"

#include <QImage>

// The glow under primary buttons: a blurred pill of the asked size and colour, with a margin.
class TestGlowImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void pillIsBlurredIntoItsMargin();
    void badRequestsGiveAnEmptyPicture_data();
    void badRequestsGiveAnEmptyPicture();
};

void TestGlowImageProvider::pillIsBlurredIntoItsMargin()
{
    GlowImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(QStringLiteral("E0607F/120x44"), &size, QSize());
    const int margin = GlowImageProvider::margin();
    // The id's size is that of the pill alone; the margin is added on all four sides.
    QCOMPARE(image.size(), QSize(120 + 2 * margin, 44 + 2 * margin));
    QCOMPARE(size, image.size());

    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    QCOMPARE(middle.alpha(), 255);
    QCOMPARE(middle.rgb(), QColor(0xE0, 0x60, 0x7F).rgb());
    // Soft at the pill's edge, gone at the picture's edge and corners.
    const int edgeAlpha = qAlpha(image.pixel(image.width() / 2, margin));
    // The row at y = margin is the pill's upper edge, where a blur leaves roughly half the alpha,
    // about 128. The wide bounds allow for different blurs but reject a hard edge.
    QVERIFY2(edgeAlpha > 60 && edgeAlpha < 200, qPrintable(QString::number(edgeAlpha)));
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // Even on both sides.
    for (int x : {margin / 2, margin, margin + 10}) {
        // Column x is compared with its mirror, width - 1 - x, in the margin, at the pill's edge
        // and 10 px inside it. A difference of 1 is allowed for rounding.
        const int left = qAlpha(image.pixel(x, image.height() / 2));
        const int right = qAlpha(image.pixel(image.width() - 1 - x, image.height() / 2));
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    }
}

void TestGlowImageProvider::badRequestsGiveAnEmptyPicture_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("no size") << "E0607F";
    QTest::newRow("zero width") << "E0607F/0x44";
    QTest::newRow("not a colour") << "pink/120x44";
    QTest::newRow("huge") << "E0607F/99999x44";
    // The extra segment must make the id invalid, not be skipped to reach the valid size after it.
    QTest::newRow("path in it") << "E0607F/../120x44";
}

void TestGlowImageProvider::badRequestsGiveAnEmptyPicture()
{
    QFETCH(QString, id);
    GlowImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(id, &size, QSize());
    QCOMPARE(image.size(), QSize(1, 1));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

TANDRY_TEST_MAIN(TestGlowImageProvider)
#include "tst_glow_image_provider.moc"
