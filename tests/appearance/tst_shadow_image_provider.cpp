#include "appearance/ShadowImageProvider.h"
#include "tests/common/TestMain.h"

#include <QImage>

// A card's shadow, served as the parts that show around the card: a band below it and a
// hairline down each side, cut away wherever the card's body covers it.
class TestShadowImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void bandShowsOnlyBelowTheBodyAndAtItsCorners();
    void hairlinesFadeInBelowTheRoundedTop();
    void higherPixelRatioGivesALargerPictureOfTheSameShadow();
    void badRequestsGiveAnEmptyPicture_data();
    void badRequestsGiveAnEmptyPicture();
};

namespace {

constexpr int kRadius = 20;

QImage shadowPart(const QString &part, const QString &scale = QStringLiteral("1"))
{
    ShadowImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(
        QStringLiteral("000000/90/%1/%2/%3").arg(kRadius).arg(scale, part), &size, QSize());
    if (size != image.size())
        qWarning() << "reported size" << size << "is not the picture's" << image.size();
    return image;
}

bool sameShade(QRgb a, QRgb b)
{
    return qAbs(qAlpha(a) - qAlpha(b)) <= 1;
}

} // namespace

void TestShadowImageProvider::bandShowsOnlyBelowTheBodyAndAtItsCorners()
{
    const QImage band = shadowPart(QStringLiteral("band"));
    const int corner = ShadowImageProvider::cornerPatchWidth(kRadius);
    QCOMPARE(band.size(), QSize(2 * corner + 1, kRadius + ShadowImageProvider::kBelowReach));
    const int middle = corner;
    // Above the card's bottom edge (the band's first kRadius rows) the body covers the shadow.
    for (int y : {0, kRadius / 2, kRadius - 1})
        QCOMPARE(qAlpha(band.pixel(middle, y)), 0);
    // Below the edge: the inner layer and the outer one over it, then the outer one alone.
    const int underEdge = qAlpha(band.pixel(middle, kRadius + 2));
    const int outerOnly = qAlpha(band.pixel(middle, kRadius + 13));
    QVERIFY2(underEdge > outerOnly && outerOnly > 0,
             qPrintable(QStringLiteral("%1 %2").arg(underEdge).arg(outerOnly)));
    // The outer layer's rounded corner leaves the band's outer corner clear.
    QCOMPARE(qAlpha(band.pixel(0, band.height() - 1)), 0);
    // Where the body's lower corners round off, the shadow shows inside the card's square.
    QVERIFY(qAlpha(band.pixel(ShadowImageProvider::kSideReach + 1, kRadius - 2)) > 0);
    // The two corners mirror each other, but for the rounding of their smoothed edges.
    for (int x = 0; x < corner; ++x) {
        for (int y = 0; y < band.height(); ++y)
            QVERIFY(sameShade(band.pixel(x, y), band.pixel(band.width() - 1 - x, y)));
    }
}

void TestShadowImageProvider::hairlinesFadeInBelowTheRoundedTop()
{
    const QImage left = shadowPart(QStringLiteral("left"));
    const QImage right = shadowPart(QStringLiteral("right"));
    const int curve = ShadowImageProvider::sideCurveHeight(kRadius);
    QCOMPARE(left.size(), QSize(ShadowImageProvider::kSideReach, curve + 1));
    QCOMPARE(right.size(), left.size());
    QCOMPARE(qAlpha(left.pixel(1, 0)), 0);
    // Only the faint outer layer reaches the sides: 0.35 of the colour's alpha 90.
    QVERIFY2(qAbs(qAlpha(left.pixel(1, curve)) - 31) <= 1,
             qPrintable(QString::number(qAlpha(left.pixel(1, curve)))));
    for (int y = 0; y <= curve; ++y) {
        QVERIFY(sameShade(left.pixel(0, y), right.pixel(1, y)));
        QVERIFY(sameShade(left.pixel(1, y), right.pixel(0, y)));
    }
}

void TestShadowImageProvider::higherPixelRatioGivesALargerPictureOfTheSameShadow()
{
    const QImage single = shadowPart(QStringLiteral("band"));
    const QImage doubled = shadowPart(QStringLiteral("band"), QStringLiteral("2"));
    QCOMPARE(doubled.size(), single.size() * 2);
    const int middle = ShadowImageProvider::cornerPatchWidth(kRadius);
    for (int y : {kRadius / 2, kRadius + 2, kRadius + 13}) {
        const int one = qAlpha(single.pixel(middle, y));
        const int two = qAlpha(doubled.pixel(2 * middle, 2 * y));
        QVERIFY2(qAbs(one - two) <= 3, qPrintable(QStringLiteral("%1 %2").arg(one).arg(two)));
    }
}

void TestShadowImageProvider::badRequestsGiveAnEmptyPicture_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("no part") << "000000/90/20/1";
    QTest::newRow("unknown part") << "000000/90/20/1/top";
    QTest::newRow("alpha past 255") << "000000/300/20/1/band";
    QTest::newRow("huge corner") << "000000/90/999/1/band";
    QTest::newRow("ratio below one") << "000000/90/20/0.5/band";
    QTest::newRow("not a colour") << "shadow/90/20/1/band";
}

void TestShadowImageProvider::badRequestsGiveAnEmptyPicture()
{
    QFETCH(QString, id);
    ShadowImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(id, &size, QSize());
    QCOMPARE(image.size(), QSize(1, 1));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

TANDRY_TEST_MAIN(TestShadowImageProvider)
#include "tst_shadow_image_provider.moc"
