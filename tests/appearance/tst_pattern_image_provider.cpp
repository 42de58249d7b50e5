#include "appearance/PatternImageProvider.h"
#include "tests/common/TestMain.h"

#include <QImage>
#include <QPainter>

// The backdrop pattern: a repeating pattern comes as a tile that, laid edge to edge from the
// top-left corner, is the same picture as the pattern drawn whole.
class TestPatternImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void tiledEqualsWhole_data();
    void tiledEqualsWhole();
    void starsComeAtTheSizeAsked();
    void dotsTakeTheSecondInkEveryThird();
    void badRequestsGiveAnEmptyPicture_data();
    void badRequestsGiveAnEmptyPicture();
};

namespace {

QImage tiled(const QImage &tile, const QSize &size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawTiledPixmap(QRect(QPoint(), size), QPixmap::fromImage(tile));
    return out;
}

// Largest difference of any channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

} // namespace

void TestPatternImageProvider::tiledEqualsWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("tile");
    QTest::newRow("dots") << "dots" << QSize(102, 204);
    QTest::newRow("petals") << "petals" << QSize(240, 648);
    QTest::newRow("hearts") << "hearts" << QSize(180, 153);
    QTest::newRow("gingham") << "gingham" << QSize(44, 44);
    QTest::newRow("grid") << "grid" << QSize(30, 30);
}

void TestPatternImageProvider::tiledEqualsWhole()
{
    QFETCH(QString, kind);
    QFETCH(QSize, tile);
    PatternImageProvider provider;
    QSize size;
    // Strong colours and strength, so a misplaced shape shows.
    const QImage piece =
        provider.requestImage(kind + QStringLiteral("/E36F98/A98BE8/800/1x1"), &size, QSize());
    QCOMPARE(piece.size(), tile);
    QCOMPARE(size, tile);
    const QSize area(700, 1400);
    const QImage whole = PatternImageProvider::paintWhole(kind, QColor(0xE3, 0x6F, 0x98),
                                                          QColor(0xA9, 0x8B, 0xE8), 0.8, area);
    // Antialiased edges may round differently where a shape crosses a seam.
    QVERIFY2(largestDifference(tiled(piece, area), whole) <= 2, qPrintable(kind));
}

// On 100 x 50: rows 0 to 2 and columns 0 to 3, odd rows shifted right by half a step; the dots
// of (row, col) = (0, 0), (0, 3), (1, 2) and (2, 1) take the second ink, all others the first
// (the six whose centres lie inside are looked at).
void TestPatternImageProvider::dotsTakeTheSecondInkEveryThird()
{
    const QColor ink(0xE3, 0x6F, 0x98);
    const QColor ink2(0x3A, 0x8B, 0xE8);
    const QImage whole = PatternImageProvider::paintWhole("dots", ink, ink2, 1.0, QSize(100, 50));
    const QList<std::pair<int, int>> second{{0, 0}, {0, 3}, {1, 2}, {2, 1}};
    int seen = 0;
    for (int row = 0; row <= 2; ++row) {
        for (int col = 0; col <= 3; ++col) {
            const QPoint centre(col * 34 + (row % 2 == 1 ? 17 : 0), row * 34);
            if (!whole.rect().contains(centre))
                continue;
            const QColor expected = second.contains(std::pair(row, col)) ? ink2 : ink;
            QCOMPARE(whole.pixelColor(centre).rgb(), expected.rgb());
            ++seen;
        }
    }
    QCOMPARE(seen, 6);
}

void TestPatternImageProvider::starsComeAtTheSizeAsked()
{
    PatternImageProvider provider;
    QSize size;
    const QImage stars =
        provider.requestImage(QStringLiteral("stars/E36F98/A98BE8/85/640x480"), &size, QSize());
    QCOMPARE(stars.size(), QSize(640, 480));
    QCOMPARE(stars,
             PatternImageProvider::paintWhole(QStringLiteral("stars"), QColor(0xE3, 0x6F, 0x98),
                                              QColor(0xA9, 0x8B, 0xE8), 0.085, QSize(640, 480)));
    bool drawn = false;
    for (int y = 0; y < stars.height() && !drawn; ++y)
        for (int x = 0; x < stars.width() && !drawn; ++x)
            drawn = qAlpha(stars.pixel(x, y)) > 0;
    QVERIFY(drawn);
}

void TestPatternImageProvider::badRequestsGiveAnEmptyPicture_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("unknown kind") << "plaid/E36F98/A98BE8/85/1x1";
    QTest::newRow("no size") << "dots/E36F98/A98BE8/85";
    QTest::newRow("empty size") << "stars/E36F98/A98BE8/85/0x480";
    QTest::newRow("huge") << "stars/E36F98/A98BE8/85/99999x480";
    QTest::newRow("not a colour") << "dots/pink/A98BE8/85/1x1";
}

void TestPatternImageProvider::badRequestsGiveAnEmptyPicture()
{
    QFETCH(QString, id);
    PatternImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(id, &size, QSize());
    QCOMPARE(image.size(), QSize(1, 1));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

TANDRY_TEST_MAIN(TestPatternImageProvider)
#include "tst_pattern_image_provider.moc"
