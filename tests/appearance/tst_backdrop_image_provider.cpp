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
