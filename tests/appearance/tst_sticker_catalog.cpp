/*
 * Checks the sticker catalogue end to end: its categories, id lookups, name search and the list of
 * recently used stickers. The tests build a catalogue and compare the variant maps it returns,
 * mostly reduced to id lists through one helper. The recent list lives in the settings database,
 * which is opened once and emptied before each test, so it passes from one catalogue object to the
 * next only inside a test. The last test gives the constructor a manifest path of its own and
 * expects unreadable data to leave the catalogue empty.
 */
#include "appearance/StickerCatalog.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

class TestStickerCatalog : public QObject
{
    Q_OBJECT

private:
    // Keeps the order of the list, so tests can compare order as well as content. An entry without
    // an id becomes an empty string rather than being dropped.
    static QStringList ids(const QVariantList &stickers)
    {
        QStringList list;
        for (const QVariant &sticker : stickers)
            list.append(sticker.toMap().value("id").toString());
        return list;
    }

private slots:
    void initTestCase() { AppearanceTest::openDatabase(); }
    // Without this, stickers marked in one test would show up as recent in the next.
    void init() { AppearanceTest::clearSettings(); }

    void categoriesInTheirFixedOrder()
    {
        StickerCatalog stickers;
        const QVariantList categories = stickers.categories();
        QCOMPARE(categories.size(), 10);
        // The whole map is compared, so a key added to or dropped from a category fails here.
        QCOMPARE(categories.first().toMap(),
                 (QVariantMap{{"id", "love"}, {"name", "Love"}, {"cover", "sparkling_heart"}}));
        QCOMPARE(categories.at(4).toMap().value("name").toString(),
                 QStringLiteral("School & Work"));
        QCOMPARE(categories.last().toMap().value("id").toString(), QStringLiteral("faces"));
    }

    // Every id the catalogue hands out must draw: its picture is compiled in.
    void everyStickerHasItsPicture()
    {
        StickerCatalog stickers;
        int count = 0;
        for (const QVariant &category : stickers.categories()) {
            const QVariantMap map = category.toMap();
            const QStringList members = ids(stickers.stickers(map.value("id").toString()));
            // A category's cover has to be one of its own members.
            QVERIFY(members.contains(map.value("cover").toString()));
            for (const QString &id : members) {
                const QString url = stickers.url(id);
                // QFile reads resources by a leading colon, not by the qrc scheme:
                // qrc:/stickers/nature/cherry_blossom.png becomes
                // :/stickers/nature/cherry_blossom.png.
                QVERIFY2(QFile::exists(u':' + QUrl(url).path()), qPrintable(url));
                ++count;
            }
        }
        // The total over the categories; a sticker listed in two of them would count twice.
        QCOMPARE(count, 275);
    }

    void lookups()
    {
        StickerCatalog stickers;
        QCOMPARE(stickers.url("cherry_blossom"),
                 QStringLiteral("qrc:/stickers/nature/cherry_blossom.png"));
        QCOMPARE(stickers.url(""), QString());
        QCOMPARE(stickers.url("no_such"), QString());
        QCOMPARE(stickers.name("1st_place_medal"), QStringLiteral("1st place medal"));
        QCOMPARE(stickers.name("no_such"), QString());

        const QVariantList treats = stickers.stickers("treats");
        QCOMPARE(treats.size(), 35);
        QCOMPARE(treats.first().toMap(),
                 (QVariantMap{{"id", "hot_beverage"}, {"name", "Hot beverage"}}));
        // Category ids match by exact case, and there is no catch-all category.
        QVERIFY(stickers.stickers("Treats").isEmpty());
        QVERIFY(stickers.stickers("all").isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("found");
        QTest::newRow("trimmed and any case") << "  HEART "
                                              << "red_heart" << true;
        QTest::newRow("blank") << "   "
                               << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // Underscores occur in ids such as red_heart, while the names have spaces, so a hit would
        // mean that ids were searched.
        QTest::newRow("ids are not searched") << "_"
                                              << "" << false;
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        QFETCH(bool, found);
        StickerCatalog stickers;
        const QStringList result = ids(stickers.search(query));
        QCOMPARE(!result.isEmpty(), found);
        if (found) {
            QCOMPARE(result.first(), first);
            // A sticker that matches in more than one way must still be listed once.
            QCOMPARE(result.size(), QSet<QString>(result.begin(), result.end()).size());
        }
    }

    void searchFindsAcrossCategoriesInOrder()
    {
        StickerCatalog stickers;
        const QStringList moons = ids(stickers.search("moon"));
        // nature before seasons
        QCOMPARE(moons, (QStringList{"crescent_moon", "full_moon_face", "moon_viewing_ceremony"}));
    }

    void recentStickers()
    {
        StickerCatalog stickers;
        QVERIFY(stickers.recent().isEmpty());
        QVERIFY(stickers.stickers("recent").isEmpty());

        QSignalSpy spy(&stickers, &StickerCatalog::recentChanged);
        // Using a sticker again moves it to the front instead of adding it twice: rose, tulip
        // becomes tulip, rose. The repeat still emits, hence three signals.
        stickers.markUsed("tulip");
        stickers.markUsed("rose");
        stickers.markUsed("tulip");
        QCOMPARE(spy.count(), 3);
        QCOMPARE(ids(stickers.recent()), (QStringList{"tulip", "rose"}));
        QCOMPARE(ids(stickers.stickers("recent")), (QStringList{"tulip", "rose"}));
        QCOMPARE(stickers.recent().first().toMap().value("name").toString(),
                 QStringLiteral("Tulip"));

        stickers.markUsed("no_such");
        QCOMPARE(spy.count(), 3);
        // A second catalogue sees the same list, so it was stored and not just kept in memory.
        QCOMPARE(ids(StickerCatalog().recent()), (QStringList{"tulip", "rose"}));
    }

    void recentKeepsTheLatest24()
    {
        StickerCatalog stickers;
        const QStringList nature = ids(stickers.stickers("nature"));
        // Marks one more than the limit. The newest comes first, so index 24 leads and index 0
        // drops out.
        for (int i = 0; i < 25; ++i)
            stickers.markUsed(nature.at(i));
        const QStringList recent = ids(stickers.recent());
        QCOMPARE(recent.size(), 24);
        QCOMPARE(recent.first(), nature.at(24));
        QVERIFY(!recent.contains(nature.first()));
    }

    void unknownStoredIdsAreSkippedButKept()
    {
        AppearanceTest::storeText("stickers.recent", "{\"v\":[\"old_sticker\",\"rose\"]}");
        StickerCatalog stickers;
        QCOMPARE(ids(stickers.recent()), QStringList{"rose"});
        stickers.markUsed("tulip");
        // The unknown id keeps its place in the stored row, although recent() leaves it out.
        QCOMPARE(AppearanceTest::storedText("stickers.recent"),
                 QStringLiteral("{\"v\":[\"tulip\",\"old_sticker\",\"rose\"]}"));
    }

    void aMissingOrDamagedManifestGivesAnEmptyCatalogue()
    {
        QTemporaryDir folder;
        QFile damaged(folder.filePath("manifest.json"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The JSON breaks off inside a string, so it cannot be parsed as a whole.
        damaged.write("{\"love\": [{\"id\": \"red_heart\", \"name\": \"Red");
        damaged.close();
        for (const QString &path : {folder.filePath("manifest.json"), folder.filePath("none")}) {
            StickerCatalog stickers(nullptr, path);
            QVERIFY(stickers.categories().isEmpty());
            QVERIFY(stickers.url("red_heart").isEmpty());
            QVERIFY(stickers.search("heart").isEmpty());
            QSignalSpy spy(&stickers, &StickerCatalog::recentChanged);
            stickers.markUsed("red_heart");
            // With no stickers loaded, red_heart is an unknown id, and marking it changes nothing.
            QCOMPARE(spy.count(), 0);
        }
    }
};

TANDRY_TEST_MAIN(TestStickerCatalog)
#include "tst_sticker_catalog.moc"
