#include "appearance/FontLibrary.h"
#include "resources/Resources.h"
#include "tests/common/TestMain.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalSpy>

// Every bundled family reaches the font database at start, each with all its files, and only
// once: a later registration would empty the font caches under a running render thread.
class TestFontLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void familyIsRegisteredWithAllItsWeights_data();
    void familyIsRegisteredWithAllItsWeights();
    void registeringAgainChangesNothing();
    void builtListMatchesTheFontFolder();
};

void TestFontLibrary::initTestCase()
{
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Pacifico")));
    FontLibrary::registerAll();
}

void TestFontLibrary::familyIsRegisteredWithAllItsWeights_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("styles");
    QTest::newRow("the application font") << "Nunito" << 5;
    QTest::newRow("space in the name") << "Baloo 2" << 5;
    QTest::newRow("capitals in the name") << "Amatic SC" << 2;
    QTest::newRow("weights named in words") << "Fredoka" << 4;
    QTest::newRow("three words") << "Plus Jakarta Sans" << 1;
    QTest::newRow("a script face") << "Great Vibes" << 1;
    QTest::newRow("a display serif") << "DM Serif Display" << 1;
}

void TestFontLibrary::familyIsRegisteredWithAllItsWeights()
{
    QFETCH(QString, family);
    QFETCH(int, styles);
    QVERIFY(QFontDatabase::families().contains(family));
    QVERIFY2(QFontDatabase::styles(family).size() >= styles,
             qPrintable(QFontDatabase::styles(family).join(QLatin1Char(','))));
}

void TestFontLibrary::registeringAgainChangesNothing()
{
    const QStringList before = QFontDatabase::families();
    QSignalSpy changed(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    FontLibrary::registerAll();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(QFontDatabase::families(), before);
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
