#include <QMetaMethod>
#include <QMetaProperty>
#include <QtTest>

#include "appearance/ThemeProvider.h"
#include "tests/common/AppearanceFakes.h"
#include "tests/common/TestMain.h"

// The QML tests draw with a stand-in theme. A token or function the real theme lacks (or types
// differently) would let a screen pass its tests and fail in the planner.
class TestThemeStandIn : public QObject
{
    Q_OBJECT

    // Tokens of the stand-in that are not a property of the real theme of the same type.
    static QStringList strayTokens(const QQmlPropertyMap &standIn)
    {
        const QMetaObject &real = ThemeProvider::staticMetaObject;
        QStringList stray;
        for (const QString &key : standIn.keys()) {
            const int index = real.indexOfProperty(key.toLatin1().constData());
            if (index < 0)
                stray << key + QStringLiteral(" (no such property)");
            else if (real.property(index).metaType() != standIn.value(key).metaType())
                stray << key + QStringLiteral(" (") + standIn.value(key).metaType().name() +
                             QStringLiteral(" in place of ") + real.property(index).typeName() +
                             QLatin1Char(')');
        }
        return stray;
    }

private slots:
    void tokensAreThemeProperties_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("textScale");
        QTest::newRow("light") << false << 1.0;
        QTest::newRow("dark") << true << 1.0;
        QTest::newRow("large text") << false << 1.3;
    }
    void tokensAreThemeProperties()
    {
        QFETCH(bool, dark);
        QFETCH(double, textScale);
        FakeTheme standIn;
        standIn.setDark(dark);
        standIn.setTextScale(textScale);
        QVERIFY(standIn.keys().size() > 40);
        const QStringList stray = strayTokens(standIn);
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QStringLiteral(", "))));
    }

    void strayTokensAreFound_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("unknown name") << "accentLight" << QVariant(QColor(Qt::red));
        QTest::newRow("colour as text") << "accent" << QVariant(QStringLiteral("#FF0000"));
        QTest::newRow("radius as real") << "radiusSmall" << QVariant(8.5);
    }
    void strayTokensAreFound()
    {
        QFETCH(QString, token);
        QFETCH(QVariant, value);
        FakeTheme standIn;
        standIn.insert(token, value);
        QCOMPARE(strayTokens(standIn).size(), 1);
        QVERIFY(strayTokens(standIn).constFirst().startsWith(token + QLatin1Char(' ')));
    }

    // Functions and signals the screens may call or connect to on "Theme".
    void functionsAreThemeFunctions()
    {
        const QMetaObject &standIn = FakeTheme::staticMetaObject;
        const QMetaObject &real = ThemeProvider::staticMetaObject;
        for (int i = standIn.methodOffset(); i < standIn.methodCount(); ++i) {
            const QMetaMethod method = standIn.method(i);
            const int index = real.indexOfMethod(method.methodSignature().constData());
            QVERIFY2(index >= 0, method.methodSignature().constData());
            QCOMPARE(real.method(index).returnMetaType(), method.returnMetaType());
        }
    }
};

TANDRY_TEST_MAIN(TestThemeStandIn)

#include "tst_theme_stand_in.moc"
