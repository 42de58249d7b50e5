#include "appearance/BackdropImageProvider.h"
#include "tests/common/TestMain.h"

#include <QImage>

// The window's backdrop: the theme's gradient under two glows, painted small to be stretched.
class TestBackdropImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void gradientRunsFromTopToBottom();
    void glowsLieInTheirCorners();
    void wholeBackdropLaysThePatternOver();
    void badRequestsGiveAnEmptyPicture_data();
    void badRequestsGiveAnEmptyPicture();
};

namespace {

QImage request(const QString &id)
{
    BackdropImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(id, &size, QSize());
    if (size != image.size())
        qWarning() << "reported size" << size << "is not the picture's" << image.size();
    return image;
}

bool opaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

void TestBackdropImageProvider::gradientRunsFromTopToBottom()
{
    const QImage image = request(QStringLiteral("FFF7FA/3B2236/00000000/00000000/1281x802"));
    // A quarter of the area, rounded up, and opaque all over.
    QCOMPARE(image.size(), QSize(321, 201));
    QVERIFY(opaque(image));
    QVERIFY(distance(image.pixel(160, 0), qRgb(0xFF, 0xF7, 0xFA)) <= 6);
    QVERIFY(distance(image.pixel(160, 200), qRgb(0x3B, 0x22, 0x36)) <= 6);
    // Level across, halfway between at the middle.
    QCOMPARE(image.pixel(0, 100), image.pixel(320, 100));
    QVERIFY(distance(image.pixel(160, 100), qRgb(0x9D, 0x8D, 0x98)) <= 6);
}

void TestBackdropImageProvider::glowsLieInTheirCorners()
{
    // White ground, a red glow top-right and a blue one bottom-left, both opaque at the centre.
    const QImage image = request(QStringLiteral("FFFFFF/FFFFFF/FFFF0000/FF0000FF/800x400"));
    QCOMPARE(image.size(), QSize(200, 100));
    QVERIFY(distance(image.pixel(164, 8), qRgb(0xFF, 0, 0)) <= 12);
    QVERIFY(distance(image.pixel(16, 92), qRgb(0, 0, 0xFF)) <= 12);
    // Fading with the distance, gone beyond the radius (0.55 and 0.45 of the longer side).
    const QRgb halfway = image.pixel(164 - 55, 8);
    QVERIFY(qGreen(halfway) > 100 && qGreen(halfway) < 160);
    QCOMPARE(image.pixel(0, 0), qRgb(0xFF, 0xFF, 0xFF));
}

// With a pattern, the backdrop comes whole at the area's size and opaque: the stretched picture,
// and the pattern's repeat tiled over it from the top-left corner (a grid's lines every 30 px
// from the first column).
void TestBackdropImageProvider::wholeBackdropLaysThePatternOver()
{
    const QString area = QStringLiteral("FFF7FA/3B2236/00000000/00000000/120x90");
    const QImage whole = request(area + QStringLiteral("/grid/FF0000/0000FF/900/1x1"));
    const QImage bare = request(area + QStringLiteral("/none/FF0000/0000FF/900/1x1"));
    QCOMPARE(whole.size(), QSize(120, 90));
    QCOMPARE(bare.size(), QSize(120, 90));
    QVERIFY(opaque(whole));
    const QImage stretched =
        request(area).scaled(120, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const int y : {10, 45, 80})
        QVERIFY(distance(bare.pixel(15, y), stretched.pixel(15, y)) <= 12);
    for (const int x : {0, 30, 60, 90}) {
        QCOMPARE(whole.pixel(x + 15, 45), bare.pixel(x + 15, 45));
        QVERIFY(qRed(whole.pixel(x, 45)) - qBlue(whole.pixel(x, 45)) >
                qRed(bare.pixel(x, 45)) - qBlue(bare.pixel(x, 45)) + 40);
    }
}

void TestBackdropImageProvider::badRequestsGiveAnEmptyPicture_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("no size") << "FFF7FA/3B2236/00000000/00000000";
    QTest::newRow("zero height") << "FFF7FA/3B2236/00000000/00000000/800x0";
    QTest::newRow("glow without alpha") << "FFF7FA/3B2236/E36F98/00000000/800x600";
    QTest::newRow("not a colour") << "pink/3B2236/00000000/00000000/800x600";
    QTest::newRow("huge") << "FFF7FA/3B2236/00000000/00000000/99999x600";
}

void TestBackdropImageProvider::badRequestsGiveAnEmptyPicture()
{
    QFETCH(QString, id);
    QCOMPARE(request(id).size(), QSize(1, 1));
}

TANDRY_TEST_MAIN(TestBackdropImageProvider)
#include "tst_backdrop_image_provider.moc"
