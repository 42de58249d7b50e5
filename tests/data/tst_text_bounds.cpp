/*
 * Checks that TextBounds::cut shortens a string to a limit counted in UTF-16 units without leaving
 * part of a visible character behind. The _data slot fills a table that Qt Test replays row by row
 * through the slot of the same name, and a last test cuts one very long string.
 */
#include "data/TextBounds.h"
#include "tests/common/TestMain.h"

class TestTextBounds : public QObject
{
    Q_OBJECT

private slots:
    void cutsAtACharacterBoundary_data();
    void cutsAtACharacterBoundary();
    void aHugeValueIsCutToItsBound();
};

void TestTextBounds::cutsAtACharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("kept");
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two units
    const QString eAcute = QStringLiteral("e\u0301");           // e and a combining accent
    // Two emoji of two units each around a one-unit joiner: five units shown as one character.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    QTest::newRow("shorter stays whole") << QStringLiteral("Lab") << 5 << QStringLiteral("Lab");
    QTest::newRow("exactly the limit") << QStringLiteral("Lab 1") << 5 << QStringLiteral("Lab 1");
    QTest::newRow("plain text") << QStringLiteral("Biology lab") << 7 << QStringLiteral("Biology");
    QTest::newRow("surrogate pair across the limit")
        << (QStringLiteral("ab") + clef + QStringLiteral("cd")) << 3 << QStringLiteral("ab");
    QTest::newRow("surrogate pair ending at the limit")
        << (QStringLiteral("ab") + clef + QStringLiteral("cd")) << 4
        << (QStringLiteral("ab") + clef);
    // The limit of 4 falls between the e and its accent, so the e goes too instead of losing its
    // accent.
    QTest::newRow("combining accent after the limit")
        << (QStringLiteral("caf") + eAcute + QStringLiteral(" au lait")) << 4
        << QStringLiteral("caf");
    QTest::newRow("joined emoji across the limit")
        << (QStringLiteral("x") + family + QStringLiteral("y")) << 4 << QStringLiteral("x");
    QTest::newRow("nothing fits") << clef << 1 << QString();
}

void TestTextBounds::cutsAtACharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, kept);
    QCOMPARE(TextBounds::cut(text, limit), kept);
}

// A 30 MB value keeps just its start.
void TestTextBounds::aHugeValueIsCutToItsBound()
{
    const QString huge(30 * 1024 * 1024, QLatin1Char('x'));
    const QString kept = TextBounds::cut(huge, TextBounds::title);
    // One-unit characters let the cut land exactly on the bound.
    QCOMPARE(kept.size(), TextBounds::title);
}

TANDRY_TEST_MAIN(TestTextBounds)

#include "tst_text_bounds.moc"
