/*
 * Evaluates QML expressions against the appearance services and compares what comes back with the
 * values the screens rely on. initTestCase builds one engine, puts the services in its root
 * context and loads QtQuick; the tests then share all of it. State therefore carries over from
 * test to test, as there is no clearing in between: overrides are taken back by the test that sets
 * them, and the preference revision counts from the start of the run.
 */
#include "appearance/HolidayProvider.h"
#include "appearance/ImageProviders.h"
#include "appearance/Prefs.h"
#include "appearance/SettingsManager.h"
#include "appearance/StickerCatalog.h"
#include "appearance/ThemeProvider.h"
#include "tests/appearance/AppearanceTestSupport.h"
#include "tests/common/TestMain.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

// The screens reach these services only through root-context names and QML values: check
// that what they read arrives as the values they expect.
class TestQmlAccess : public QObject
{
    Q_OBJECT

private:
    QQmlEngine *m_engine = nullptr;
    ThemeProvider *m_theme = nullptr;
    // As a member it is destroyed before the QObject base deletes its children, so the item goes
    // before the engine that made it.
    std::unique_ptr<QObject> m_quickItem;

    // Gives an invalid QVariant for undefined. A script error is logged instead of failing here,
    // so the caller's comparison has to notice the missing value.
    QVariant evaluate(const QString &expression)
    {
        QQmlExpression qml(m_engine->rootContext(), nullptr, expression);
        bool undefined = false;
        const QVariant value = qml.evaluate(&undefined);
        if (qml.hasError())
            qWarning() << qml.error().toString();
        return undefined ? QVariant() : value;
    }

private slots:
    void initTestCase()
    {
        TandryTest::ScriptErrorGuard::install();
        AppearanceTest::openDatabase();
        AppearanceTest::clearSettings();
        // The settings object is shared by the whole process, so the light mode is set explicitly
        // before colours are compared.
        SettingsManager::instance()->setDarkMode(false);
        m_engine = new QQmlEngine(this);
        // The date is fixed so that whatever the theme derives from today is the same on every
        // run.
        m_theme = new ThemeProvider(this, [] { return QDate(2025, 5, 1); });
        QQmlContext *root = m_engine->rootContext();
        root->setContextProperty(QStringLiteral("Theme"), m_theme);
        installImageProviders(*m_engine);
        // A context property does not take ownership; the parent keeps these objects alive for the
        // run.
        root->setContextProperty(QStringLiteral("Stickers"), new StickerCatalog(this));
        root->setContextProperty(QStringLiteral("Holidays"), new HolidayProvider(this));
        root->setContextProperty(QStringLiteral("Prefs"), new Prefs(this));
        root->setContextProperty(QStringLiteral("SettingsManager"), SettingsManager::instance());
        // The screens import QtQuick, which gives colours and fonts their QML members.
        QQmlComponent quick(m_engine);
        quick.setData("import QtQuick\nItem {}", QUrl());
        m_quickItem.reset(quick.create());
        QVERIFY2(m_quickItem, qPrintable(quick.errorString()));
    }

    void tokensReadFromQml_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // 0xE3 is 227, so the red channel is 227 / 255, about 0.8902.
        QTest::newRow("colour channel") << "Theme.accent.r" << QVariant(0xE3 / 255.0);
        // Adding an empty string turns the colour into its "#rrggbb" text, which can be compared
        // as a string.
        QTest::newRow("colour in a list") << "Theme.priorityColors[0] + ''" << QVariant("#e5646a");
        QTest::newRow("palette length") << "Theme.eventPalette.length" << QVariant(12);
        QTest::newRow("font size") << "Theme.body.pixelSize" << QVariant(15);
        QTest::newRow("font family") << "Theme.caption.family" << QVariant("Nunito");
        QTest::newRow("readable text") << "Theme.textOn('#000000') + ''" << QVariant("#ffffff");
        QTest::newRow("px") << "Theme.px(20)" << QVariant(20);
        QTest::newRow("constant") << "Theme.navRailWidth" << QVariant(88);
        QTest::newRow("theme list") << "Theme.themes[1].name" << QVariant("Lilac Dream");
        QTest::newRow("particles") << "Theme.particles[0]" << QVariant("cherry_blossom");
        QTest::newRow("holiday") << "Holidays.on(2026, 7, 4).name" << QVariant("Independence Day");
        // July 4, 2026 is a Saturday, and the Friday before it does not count as the holiday. The
        // call still has to give an object, since reading name from undefined would be an error.
        QTest::newRow("no holiday")
            << "Holidays.on(2026, 7, 3).name === undefined" << QVariant(true);
        QTest::newRow("sticker") << "Stickers.url('tulip')"
                                 << QVariant("qrc:/stickers/nature/tulip.png");
        QTest::newRow("preference fallback")
            << "Prefs.get('home.countdownEvent', -1)" << QVariant(-1);
        QTest::newRow("missing preference") << "Prefs.get('never') === undefined" << QVariant(true);
        // The setting counts Sunday as 7 and scripts count it as 0; the remainder joins the two,
        // and Monday stays 1.
        QTest::newRow("setting") << "SettingsManager.firstDayOfWeek % 7" << QVariant(1);
    }

    void tokensReadFromQml()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        const QVariant value = evaluate(expression);
        // Fractions get a tolerance because a colour channel may lose precision on its way through
        // QML. The rest is compared as text, so 12 matches whether the script gives an integer or
        // a double.
        if (expected.typeId() == QMetaType::Double)
            QVERIFY(qAbs(value.toDouble() - expected.toDouble()) < 1e-4);
        else
            QCOMPARE(value.toString(), expected.toString());
    }

    void undefinedAndNullClearAnOverride()
    {
        evaluate("Theme.setOverride('textScale', 1.3)");
        // The body size of 15 times 1.3 is 19.5, which comes out as 20.
        QCOMPARE(m_theme->body().pixelSize(), 20);
        evaluate("Theme.setOverride('textScale', undefined)");
        QVERIFY(!m_theme->overrides().contains("textScale"));
        evaluate("Theme.setOverride('cornerScale', 1.5)");
        // Script null reaches C++ as a valid QVariant holding a null pointer, unlike undefined,
        // which is an invalid one, so both need a check.
        evaluate("Theme.setOverride('cornerScale', null)");
        QVERIFY(!m_theme->overrides().contains("cornerScale"));
        evaluate("Theme.setOverride('particles', false)");
        QCOMPARE(evaluate("Theme.particlesEnabled").toBool(), false);
        // The theme is shared, so the particles override would otherwise stay on for later tests.
        evaluate("Theme.clearOverrides()");
    }

    void preferencesKeepTheirShapeThroughQml()
    {
        evaluate("Prefs.set('home.layout', [{type: 'today', w: 2, h: 1}])");
        QCOMPARE(evaluate("Prefs.get('home.layout')[0].w").toInt(), 2);
        // Exactly 1 because this is the first set on the shared Prefs object; an earlier test that
        // writes a preference would change the count.
        QCOMPARE(evaluate("Prefs.revision").toInt(), 1);
    }

    void iconsLoadThroughTheEngine()
    {
        QQmlComponent component(m_engine);
        component.setData("import QtQuick\n"
                          "Image { source: 'image://icon/fill/heart/E36F98'; "
                          "sourceSize.width: 24; sourceSize.height: 24 }",
                          QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        // Polls, so the check holds whether the picture loads at once or later.
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        // The implicit width comes from the picture delivered, so 24 shows that the provider
        // followed sourceSize.
        QCOMPARE(image->property("implicitWidth").toReal(), 24.0);
    }
};

TANDRY_TEST_MAIN(TestQmlAccess)
#include "tst_qml_access.moc"
