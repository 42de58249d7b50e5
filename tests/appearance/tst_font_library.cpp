#include "appearance/FontLibrary.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QFontDatabase>

// Bundled families reach the font database only when first asked for, each with all its files.
class TestFontLibrary : public QObject
{
    Q_OBJECT

private slots:
    void familyRegistersWithAllItsWeights_data();
    void familyRegistersWithAllItsWeights();
    void otherFamiliesWaitUntilAskedFor();
    void unknownFamilyIsRefused();
    void allFamiliesForListings();
    void builtListMatchesTheFontFolder();
};

void TestFontLibrary::familyRegistersWithAllItsWeights_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("styles");
    QTest::newRow("space in the name") << "Baloo 2" << 5;
    QTest::newRow("capitals in the name") << "Amatic SC" << 2;
    QTest::newRow("weights named in words") << "Fredoka" << 4;
    QTest::newRow("three words") << "Plus Jakarta Sans" << 1;
}

void TestFontLibrary::familyRegistersWithAllItsWeights()
{
    QFETCH(QString, family);
    QFETCH(int, styles);
    QVERIFY(!QFontDatabase::families().contains(family));
    QVERIFY(FontLibrary::ensureFamily(family));
    QVERIFY(QFontDatabase::families().contains(family));
    QVERIFY2(QFontDatabase::styles(family).size() >= styles,
             qPrintable(QFontDatabase::styles(family).join(QLatin1Char(','))));
    // A second request registers nothing twice.
    const qsizetype before = QFontDatabase::styles(family).size();
    QVERIFY(FontLibrary::ensureFamily(family));
    QCOMPARE(QFontDatabase::styles(family).size(), before);
}

void TestFontLibrary::otherFamiliesWaitUntilAskedFor()
{
    FontLibrary::ensureFamily(QStringLiteral("Nunito"));
    const QStringList known = QFontDatabase::families();
    QVERIFY(known.contains(QStringLiteral("Nunito")));
    QVERIFY(!known.contains(QStringLiteral("Pacifico")));
    QVERIFY(!known.contains(QStringLiteral("Great Vibes")));
}

void TestFontLibrary::unknownFamilyIsRefused()
{
    const qsizetype before = QFontDatabase::families().size();
    QVERIFY(!FontLibrary::ensureFamily(QStringLiteral("Comic Sans MS")));
    QVERIFY(!FontLibrary::ensureFamily(QString()));
    QCOMPARE(QFontDatabase::families().size(), before);
}

void TestFontLibrary::allFamiliesForListings()
{
    FontLibrary::ensureAll();
    const QStringList known = QFontDatabase::families();
    for (const char *family : {"Abril Fatface", "Great Vibes", "Pacifico", "Shadows Into Light",
                               "Yellowtail", "DM Serif Display"})
        QVERIFY2(known.contains(QLatin1String(family)), family);
}

// The library reads the font names from a list made at build time; it must name every file.
void TestFontLibrary::builtListMatchesTheFontFolder()
{
    QStringList inFolder;
    const QDir folder(QStringLiteral(":/fonts"));
    for (const QString &name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        inFolder.append(folder.filePath(name));
    QVERIFY(!inFolder.isEmpty());
    QStringList built = tandryFontFiles();
    built.sort();
    inFolder.sort();
    QCOMPARE(built, inFolder);
}

TANDRY_TEST_MAIN(TestFontLibrary)
#include "tst_font_library.moc"
