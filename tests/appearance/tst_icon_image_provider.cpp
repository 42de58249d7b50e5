/*
 * Requests icons from IconImageProvider by ids of the form weight/name/colour and judges the
 * pictures by their inked pixels instead of comparing them with stored images. inkOf() reduces a
 * picture to a pixel count, its highest alpha and the colour found there, which is enough to check
 * colour, weight and missing icons. Most tests use the bundled icons; the caching test points the
 * provider at a temporary folder, whose files it can remove and add.
 */
#include "appearance/IconImageProvider.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

struct InkSummary
{
    int inkedPixels = 0;
    int maxAlpha = 0;
    QColor strongest; // unpremultiplied colour of the most opaque pixel
};

// Fully transparent pixels are skipped, so a blank picture gives two zeros and an invalid colour.
// Among equally opaque pixels the first one found supplies the colour.
InkSummary inkOf(const QImage &image)
{
    InkSummary summary;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++summary.inkedPixels;
            if (pixel.alpha() > summary.maxAlpha) {
                summary.maxAlpha = pixel.alpha();
                summary.strongest = pixel;
            }
        }
    }
    return summary;
}

} // namespace

class TestIconImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void drawsInTheRequestedColour_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("alpha");
        QTest::newRow("regular heart") << "regular/heart/E36F98" << QColor("#e36f98") << 255;
        // With eight digits the alpha comes first: 80 is an alpha of 128 and E36F98 the colour.
        QTest::newRow("half-transparent fill")
            << "fill/heart/80E36F98" << QColor("#e36f98") << 0x80;
        QTest::newRow("no colour part") << "regular/heart" << QColor(Qt::black) << 255;
        // A colour that can't be read gives opaque black, the same as no colour at all, and the
        // icon is still drawn.
        QTest::newRow("unparsable colour") << "regular/heart/zzzzzz" << QColor(Qt::black) << 255;
        QTest::newRow("empty weight falls back to regular")
            << "/heart/336699" << QColor("#336699") << 255;
        QTest::newRow("unknown weight falls back to regular")
            << "bold/heart/336699" << QColor("#336699") << 255;
    }

    void drawsInTheRequestedColour()
    {
        QFETCH(QString, id);
        QFETCH(QColor, colour);
        QFETCH(int, alpha);
        IconImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(id, &size, QSize(40, 40));
        QCOMPARE(image.size(), QSize(40, 40));
        QCOMPARE(size, QSize(40, 40));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        const InkSummary ink = inkOf(image);
        QVERIFY(ink.inkedPixels > 40);
        // Premultiplied storage rounds the channels, more so at low alpha: at 128, a green of 111
        // is stored as 56 and comes back as 112. That is why alpha and colour are compared with a
        // small tolerance.
        QVERIFY2(qAbs(ink.maxAlpha - alpha) <= 2, qPrintable(QString::number(ink.maxAlpha)));
        QVERIFY(qAbs(ink.strongest.red() - colour.red()) <= 3);
        QVERIFY(qAbs(ink.strongest.green() - colour.green()) <= 3);
        QVERIFY(qAbs(ink.strongest.blue() - colour.blue()) <= 3);
    }

    void weightsDrawDifferentShapes()
    {
        IconImageProvider provider;
        const QSize side(48, 48);
        // Passing no size pointer is allowed, and the picture is the same without it.
        const int regular =
            inkOf(provider.requestImage("regular/heart/000000", nullptr, side)).inkedPixels;
        const int fill =
            inkOf(provider.requestImage("fill/heart/000000", nullptr, side)).inkedPixels;
        QVERIFY(fill > regular); // the outline covers less than the filled heart

        // The duotone backdrop is the same colour at a fifth of its strength.
        const QImage duotone = provider.requestImage("duotone/bell/336699", nullptr, side);
        bool faintBackdrop = false;
        for (int y = 0; y < duotone.height() && !faintBackdrop; ++y) {
            for (int x = 0; x < duotone.width(); ++x) {
                const int a = duotone.pixelColor(x, y).alpha();
                // A fifth of 255 is 51, and the bounds leave 10 on either side of it.
                if (a > 40 && a < 62) {
                    faintBackdrop = true;
                    // This leaves the inner loop only; the flag in the outer loop's condition
                    // stops the rest.
                    break;
                }
            }
        }
        QVERIFY(faintBackdrop);
    }

    void requestedSizes_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        // Width and height default to 48 separately when they are zero or negative, as in QSize(),
        // which is -1 by -1. A height of 30 alone therefore gives 48 x 30, not a square.
        QTest::newRow("no size") << QSize(0, 0) << QSize(48, 48);
        QTest::newRow("invalid size") << QSize() << QSize(48, 48);
        QTest::newRow("width only") << QSize(64, 0) << QSize(64, 64);
        QTest::newRow("height only") << QSize(0, 30) << QSize(48, 30);
        QTest::newRow("stretched") << QSize(80, 20) << QSize(80, 20);
    }

    void requestedSizes()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        IconImageProvider provider;
        QCOMPARE(provider.requestImage("regular/heart/000000", nullptr, requested).size(),
                 expected);
    }

    void missingIconIsTransparent()
    {
        IconImageProvider provider;
        QSize size;
        const QImage image =
            provider.requestImage("duotone/no-such-icon/000000", &size, QSize(32, 24));
        // A missing icon still gets the requested size, so a caller receives a blank picture and
        // not a null one.
        QCOMPARE(size, QSize(32, 24));
        QCOMPARE(inkOf(image).inkedPixels, 0);
        // An empty name between the slashes is treated like an unknown icon.
        QCOMPARE(
            inkOf(provider.requestImage("regular//000000", nullptr, QSize(16, 16))).inkedPixels, 0);
    }

    void eachIconFileIsReadOnce()
    {
        QTemporaryDir root;
        QDir().mkpath(root.filePath("regular"));
        const QString path = root.filePath("regular/dot.svg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The rectangle fills the whole view box, so an 8 x 8 picture must have all 64 pixels
        // inked.
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 256 256\" "
                   "fill=\"currentColor\"><rect width=\"256\" height=\"256\"/></svg>");
        // Closing flushes the text to disk before the provider reads it.
        file.close();

        IconImageProvider provider(root.path());
        QCOMPARE(
            inkOf(provider.requestImage("regular/dot/00ff00", nullptr, QSize(8, 8))).inkedPixels,
            64);
        // With the file gone, the next request can succeed only from memory. It asks for another
        // colour, so what is kept must be the icon's source and not the painted picture.
        QVERIFY(QFile::remove(path));
        // Served from the cache, and in the new colour.
        const QImage again = provider.requestImage("regular/dot/0000ff", nullptr, QSize(8, 8));
        QCOMPARE(again.pixelColor(4, 4), QColor(Qt::blue));
        // A miss is remembered too: a file that appears later is not looked for again.
        QCOMPARE(
            inkOf(provider.requestImage("regular/late/000000", nullptr, QSize(8, 8))).inkedPixels,
            0);
        // The copied heart would leave ink if it were read, so a count of 0 afterwards proves that
        // the earlier miss was kept.
        QVERIFY(QFile::copy(":/icons/regular/heart.svg", root.filePath("regular/late.svg")));
        QCOMPARE(
            inkOf(provider.requestImage("regular/late/000000", nullptr, QSize(8, 8))).inkedPixels,
            0);
    }
};

TANDRY_TEST_MAIN(TestIconImageProvider)
#include "tst_icon_image_provider.moc"
