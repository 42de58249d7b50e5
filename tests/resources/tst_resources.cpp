/*
 * Checks that the resources built into the program are complete and usable: icons, stickers,
 * fonts, the QML module file and the logo. The tables at the top state what must be there, and the
 * tests compare them with the resource folders in both directions, so a missing file fails as well
 * as a stray one. Data-driven tests open each listed item and look at its content, while the
 * folder tests compare whole listings and fixed totals. Adding or removing a resource therefore
 * means changing the table, the total and the files together. The sticker tests also hold the
 * manifest against both the table and the images.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

#include "tests/common/TestMain.h"

namespace {

// These are folder names under :/icons, and each icon must exist in all three.
const QStringList iconWeights = {QStringLiteral("regular"), QStringLiteral("fill"),
                                 QStringLiteral("duotone")};

// File names without their ending. The test sorts its own copy, so the order here is free. It
// happens to follow the full file names: bell-ringing stands before bell because a hyphen sorts
// before the dot of .svg.
const char *const iconNames[] = {"app-window",
                                 "archive",
                                 "arrow-clockwise",
                                 "arrow-counter-clockwise",
                                 "arrow-elbow-down-right",
                                 "arrow-left",
                                 "arrow-right",
                                 "arrow-square-out",
                                 "arrows-clockwise",
                                 "arrows-down-up",
                                 "arrows-out-cardinal",
                                 "bell-ringing",
                                 "bell-slash",
                                 "bell",
                                 "book-open-text",
                                 "bookmark-simple",
                                 "briefcase",
                                 "butterfly",
                                 "cake",
                                 "calendar-blank",
                                 "calendar-check",
                                 "calendar-dots",
                                 "calendar-plus",
                                 "camera",
                                 "caret-down",
                                 "caret-left",
                                 "caret-right",
                                 "caret-up",
                                 "check-circle",
                                 "check-square",
                                 "check",
                                 "circle",
                                 "clock-countdown",
                                 "clock-counter-clockwise",
                                 "clock",
                                 "cloud-arrow-down",
                                 "cloud-check",
                                 "coffee",
                                 "confetti",
                                 "copy",
                                 "cursor-click",
                                 "dots-six-vertical",
                                 "dots-three-vertical",
                                 "dots-three",
                                 "download-simple",
                                 "drop",
                                 "eye-slash",
                                 "eye",
                                 "file-pdf",
                                 "flag",
                                 "floppy-disk",
                                 "flower-lotus",
                                 "flower-tulip",
                                 "flower",
                                 "folder",
                                 "funnel",
                                 "gear-six",
                                 "ghost",
                                 "gift",
                                 "graduation-cap",
                                 "hand-pointing",
                                 "heart",
                                 "hourglass",
                                 "house",
                                 "image",
                                 "info",
                                 "keyboard",
                                 "leaf",
                                 "link",
                                 "list-checks",
                                 "list",
                                 "magnifying-glass",
                                 "map-pin",
                                 "minus",
                                 "moon",
                                 "note-pencil",
                                 "notebook",
                                 "paint-brush",
                                 "paint-bucket",
                                 "palette",
                                 "pause",
                                 "pencil-simple",
                                 "play",
                                 "plus-circle",
                                 "plus",
                                 "power",
                                 "push-pin",
                                 "quotes",
                                 "repeat",
                                 "selection-all",
                                 "shield-check",
                                 "skip-forward",
                                 "sliders-horizontal",
                                 "smiley",
                                 "snowflake",
                                 "sort-ascending",
                                 "sparkle",
                                 "squares-four",
                                 "star",
                                 "sticker",
                                 "stop",
                                 "storefront",
                                 "sun",
                                 "swatches",
                                 "tag",
                                 "text-aa",
                                 "timer",
                                 "trash",
                                 "tree-evergreen",
                                 "upload-simple",
                                 "user",
                                 "warning-circle",
                                 "warning",
                                 "x"};

// One manifest key, which is also the folder name of its images, with the number of entries it
// must hold.
struct StickerCategory
{
    const char *name;
    int count;
};
// The order counts here: it must be the order in which the categories appear in the manifest text.
// The counts add up to 275, the total that two of the tests check.
const StickerCategory stickerCategories[] = {
    {"love", 22},      {"nature", 36},  {"treats", 35},   {"cute", 23}, {"school", 33},
    {"celebrate", 21}, {"seasons", 23}, {"selfcare", 25}, {"fun", 31},  {"faces", 26}};

// Family as the font picker names it, and the weight part of each of its file names.
struct FontFamily
{
    const char *family;
    QStringList weights;
};
// These lists must stay above fontFamilies, which copies them while it is initialised. Objects in
// one source file are set up from top to bottom, so a list placed below would still be
// unconstructed when it is copied.
const QStringList w400 = {QStringLiteral("400")};
const QStringList w400to800 = {QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("600"),
                               QStringLiteral("700"), QStringLiteral("800")};
const QStringList w400to700 = {QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("600"),
                               QStringLiteral("700")};
const QStringList w400w700 = {QStringLiteral("400"), QStringLiteral("700")};
const QStringList w500w700 = {QStringLiteral("500"), QStringLiteral("700")};
// A file name is the family without spaces, a hyphen and the weight, so Baloo 2 with 400 stands
// for Baloo2-400.ttf. Fredoka and Nunito carry weight words in their file names where the others
// have numbers.
const FontFamily fontFamilies[] = {
    {"Abril Fatface", w400},
    {"Allura", w400},
    {"Amatic SC", w400w700},
    {"Bagel Fat One", w400},
    {"Baloo 2", w400to800},
    {"Bubblegum Sans", w400},
    {"Caveat", w400w700},
    {"Cherry Bomb One", w400},
    {"Chewy", w400},
    {"Comfortaa", w400to700},
    {"Coming Soon", w400},
    {"Cookie", w400},
    {"Cormorant Garamond", w500w700},
    {"Courgette", w400},
    {"DM Sans", w400to800},
    {"DM Serif Display", w400},
    {"Dancing Script", w400w700},
    {"Delius", w400},
    {"Fredoka", {"Regular", "Medium", "SemiBold", "Bold"}},
    {"Fuzzy Bubbles", w400w700},
    {"Gochi Hand", w400},
    {"Grandstander", w500w700},
    {"Great Vibes", w400},
    {"Indie Flower", w400},
    {"Itim", w400},
    {"Josefin Sans", {"400", "600", "700"}},
    {"Kalam", w400w700},
    {"Kaushan Script", w400},
    {"Leckerli One", w400},
    {"Lexend", w400to800},
    {"Lilita One", w400},
    {"Lobster", w400},
    {"Mali", w400to700},
    {"Montserrat", w400to800},
    {"Mulish", w400to800},
    {"Nunito", {"Regular", "Medium", "SemiBold", "Bold", "ExtraBold"}},
    {"Outfit", w400to800},
    {"Pacifico", w400},
    {"Parisienne", w400},
    {"Patrick Hand", w400},
    {"Playfair Display", w500w700},
    {"Plus Jakarta Sans", w400to800},
    {"Poppins", w400to800},
    {"Quicksand", w400to700},
    {"Raleway", w400to800},
    {"Righteous", w400},
    {"Rubik", w400to800},
    {"Sacramento", w400},
    {"Satisfy", w400},
    {"Shadows Into Light", w400},
    {"Sniglet", {"400", "800"}},
    {"Varela Round", w400},
    {"Yellowtail", w400},
};

// Draws the icon scaled to a square of 48 by 48 pixels. A file that is missing or cannot be parsed
// gives a null image, which hasVisiblePixel then reports as blank.
QImage renderSvg(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without this fill, leftover memory could pass for a
    // drawn icon.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Any alpha above zero counts, however faint. A null image has no rows, so the loops do not run
// and the answer is false.
bool hasVisiblePixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// A file that cannot be opened gives the same empty array as an empty file. The callers need no
// separate check, because empty content fails their own tests.
QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns ice_cream into "Ice cream": underscores become spaces and just the first letter is raised,
// while hyphens stay. The id must not be empty, since its first character is accessed directly;
// the caller matches it against a pattern first.
QString stickerDisplayName(const QString &id)
{
    QString name = id;
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    name[0] = name[0].toUpper();
    return name;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name
    // without that ending once per row. The two names must be changed together.
    void iconOpensAndRendersInEveryWeight_data();
    void iconOpensAndRendersInEveryWeight();
    void iconFoldersHoldOnlyTheNamedIcons();
    void stickerCategoriesAreInOrder();
    void stickerCategoryEntriesHaveTheirImages_data();
    void stickerCategoryEntriesHaveTheirImages();
    void everyStickerImageHasAManifestEntry();
    void fontFilesRegisterUnderTheirFamily_data();
    void fontFilesRegisterUnderTheirFamily();
    void fontFolderHoldsExactlyTheListedFiles();
    void qmlModuleDirectoryIsReadable();
    void logoIsSquareWithAlpha();

private:
    // Kept out of the slots section so that Qt Test does not run it as a test. It reads and parses
    // the manifest again on each call.
    QJsonObject loadManifest();
};

// The icon name doubles as the row name, so a failure report tells which icon it was.
void TestResources::iconOpensAndRendersInEveryWeight_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : iconNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestResources::iconOpensAndRendersInEveryWeight()
{
    QFETCH(QString, name);
    // A failed check leaves the function at once, so the weights after it are not tried for that
    // icon.
    for (const QString &weight : iconWeights) {
        // For bell in the fill weight this gives :/icons/fill/bell.svg.
        const QString path = QStringLiteral(":/icons/%1/%2.svg").arg(weight, name);
        const QByteArray svg = readResource(path);
        QVERIFY2(!svg.isEmpty(), qPrintable(path));
        // The icon provider tints icons by replacing this colour.
        QVERIFY2(svg.contains("fill=\"currentColor\""), qPrintable(path));
        // A file can parse well and still draw nothing, for example when its shapes lie outside
        // the view box, so the pixels are looked at too.
        QVERIFY2(hasVisiblePixel(renderSvg(path)), qPrintable(path));
    }
}

// Finds what the rendering test cannot: files and weight folders that no table names.
void TestResources::iconFoldersHoldOnlyTheNamedIcons()
{
    QStringList expected;
    for (const char *name : iconNames)
        expected << QString::fromLatin1(name) + QStringLiteral(".svg");
    // Puts the names in the order that QDir::Name gives the listings, as QCOMPARE on lists is
    // sensitive to order.
    expected.sort();
    // The fixed total catches a name dropped from the table and the folders at the same time,
    // which the comparison below would accept.
    QCOMPARE(expected.size(), 114);
    QCOMPARE(QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"duotone", "fill", "regular"}));
    for (const QString &weight : iconWeights)
        QCOMPARE(QDir(QStringLiteral(":/icons/") + weight).entryList(QDir::Files, QDir::Name),
                 expected);
}

// On a parse error this warns and returns an empty object instead of failing. The tests notice it
// through their counts, which then come out as 0.
QJsonObject TestResources::loadManifest()
{
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(readResource(QStringLiteral(":/stickers/manifest.json")), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qWarning("sticker manifest: %s", qPrintable(error.errorString()));
    return doc.object();
}

void TestResources::stickerCategoriesAreInOrder()
{
    // QJsonObject sorts its keys, so the order is read from the text itself.
    const QString text =
        QString::fromUtf8(readResource(QStringLiteral(":/stickers/manifest.json")));
    QStringList order;
    // Matches a quoted key followed by a colon and an opening bracket. The text "love": [ yields
    // love, while an entry's "id": "..." is passed over because its value does not start with a
    // bracket.
    static const QRegularExpression categoryKey(QStringLiteral("\"([^\"]+)\"\\s*:\\s*\\["));
    for (auto it = categoryKey.globalMatch(text); it.hasNext();)
        order << it.next().captured(1);

    QStringList expected;
    int total = 0;
    for (const StickerCategory &category : stickerCategories) {
        expected << QString::fromLatin1(category.name);
        total += category.count;
    }
    QCOMPARE(order, expected);
    // The parsed object is counted as well, so a top-level key whose value is not an array, which
    // the pattern misses, still fails.
    QCOMPARE(loadManifest().keys().size(), expected.size());
    // Ties the counts in the table to the number of entries that the image test expects in the
    // manifest.
    QCOMPARE(total, 275);
}

void TestResources::stickerCategoryEntriesHaveTheirImages_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("count");
    for (const StickerCategory &category : stickerCategories)
        QTest::newRow(category.name) << QString::fromLatin1(category.name) << category.count;
}

void TestResources::stickerCategoryEntriesHaveTheirImages()
{
    QFETCH(QString, category);
    QFETCH(int, count);
    // An unknown category gives an empty array, so the size check also covers a missing key.
    const QJsonArray entries = loadManifest().value(category).toArray();
    QCOMPARE(entries.size(), count);

    // Lower-case letters and digits in groups, joined by single hyphens or underscores: ice_cream
    // passes, but _cream, ice__cream and an empty id do not. This has to be checked before the
    // display name is worked out.
    static const QRegularExpression idPattern(QStringLiteral("^[a-z0-9]+([_-][a-z0-9]+)*$"));
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QStringLiteral("id")).toString();
        QVERIFY2(idPattern.match(id).hasMatch(), qPrintable(category + QLatin1Char('/') + id));
        QCOMPARE(entry.value(QStringLiteral("name")).toString(), stickerDisplayName(id));

        const QString path = QStringLiteral(":/stickers/%1/%2.png").arg(category, id);
        const QImage image(path);
        // The null check comes first so that a missing or broken picture is reported by its path
        // and not as a wrong size.
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(160, 160));
        QVERIFY2(image.hasAlphaChannel(), qPrintable(path));
    }
}

// Compares two sets of paths relative to :/stickers, one built from the manifest and one from the
// files. An entry with id leaf under nature becomes nature/leaf.png, the same form that
// relativeFilePath returns.
void TestResources::everyStickerImageHasAManifestEntry()
{
    const QJsonObject manifest = loadManifest();
    QSet<QString> listed;
    for (auto it = manifest.begin(); it != manifest.end(); ++it)
        for (const QJsonValue &entry : it.value().toArray()) {
            const QString path =
                it.key() + QLatin1Char('/') + entry[QStringLiteral("id")].toString() + ".png";
            // A set swallows duplicates silently, so a repeated entry has to be caught before it
            // is inserted.
            QVERIFY2(!listed.contains(path), qPrintable("listed twice: " + path));
            listed.insert(path);
        }
    QCOMPARE(listed.size(), 275);

    QSet<QString> present;
    const QDir root(QStringLiteral(":/stickers"));
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        // The manifest lies in the same folder as the categories and is no image.
        if (path != QLatin1String("manifest.json"))
            present.insert(path);
    }
    // The difference names any image without an entry. Once it is empty, equal sizes prove that
    // the sets are the same, so an entry without an image fails on the second line.
    QCOMPARE(present - listed, QSet<QString>());
    QCOMPARE(present.size(), listed.size());
}

void TestResources::fontFilesRegisterUnderTheirFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("weights");
    for (const FontFamily &font : fontFamilies)
        QTest::newRow(font.family) << QString::fromLatin1(font.family) << font.weights;
}

// Loads every weight of one family and checks the name stored inside the font, which can differ
// from the file name. The picker's name would not select the font if the two disagreed.
void TestResources::fontFilesRegisterUnderTheirFamily()
{
    QFETCH(QString, family);
    QFETCH(QStringList, weights);
    // remove changes the string in place, so it works on a copy and family keeps its spaces for
    // the later checks. DM Sans gives the stem DMSans, and with 400 the file DMSans-400.ttf.
    const QString stem = QString(family).remove(QLatin1Char(' '));
    for (const QString &weight : weights) {
        const QString path = QStringLiteral(":/fonts/%1-%2.ttf").arg(stem, weight);
        // Returns -1 when the font cannot be loaded. Fonts are not removed again, so they stay
        // registered for the tests that follow.
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY2(id >= 0, qPrintable(path));
        QVERIFY2(QFontDatabase::applicationFontFamilies(id).contains(family), qPrintable(path));
    }
    // Asks the font database as a whole, after the loop has checked what each file registered.
    QVERIFY(QFontDatabase::families().contains(family));
}

void TestResources::fontFolderHoldsExactlyTheListedFiles()
{
    QStringList expected;
    for (const FontFamily &font : fontFamilies)
        for (const QString &weight : font.weights)
            expected << QString::fromLatin1(font.family).remove(QLatin1Char(' ')) + '-' + weight +
                            ".ttf";
    // The table is not in file order: Nunito lists Regular before Medium, but the folder listing
    // has them the other way round.
    expected.sort();
    // 53 families with one to five weights each make 120 files. Both totals must be raised when a
    // font is added.
    QCOMPARE(std::size(fontFamilies), size_t(53));
    QCOMPARE(expected.size(), 120);
    // Files with another ending are left out of the comparison.
    QCOMPARE(QDir(QStringLiteral(":/fonts"))
                 .entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name),
             expected);
}

void TestResources::qmlModuleDirectoryIsReadable()
{
    // An unreadable file gives an empty array, which fails the check below. The line break in the
    // expected text makes the module name match as a whole and not just as a prefix.
    const QByteArray qmldir = readResource(QStringLiteral(":/qt/qml/TandryPlanner/qmldir"));
    QVERIFY(qmldir.startsWith("module TandryPlanner\n"));
}

void TestResources::logoIsSquareWithAlpha()
{
    const QImage logo(QStringLiteral(":/images/tandry_logo.png"));
    // A logo that fails to load is a null image of size 0 by 0, so this line reports it too.
    QCOMPARE(logo.size(), QSize(1024, 1024));
    QVERIFY(logo.hasAlphaChannel());
}

TANDRY_TEST_MAIN(TestResources)

#include "tst_resources.moc"
