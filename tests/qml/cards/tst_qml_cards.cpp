#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickImageProvider>
#include <QtQuickTest>

#include "app/resources/Resources.h"
#include "tests/common/FakeThemeTokens.h"
#include "tests/common/TestMain.h"

// Stand-ins for the appearance services, so the cards and pickers are tested on their own.

class FakeTheme : public QQmlPropertyMap
{
    Q_OBJECT
public:
    explicit FakeTheme(QObject *parent = nullptr)
        : QQmlPropertyMap(this, parent)
    {
        QVariantMap tokens = TandryTest::lightThemeTokens();
        tokens.insert(QStringLiteral("pattern"), QStringLiteral("dots"));
        tokens.insert(QStringLiteral("particlesEnabled"), true);
        for (auto it = tokens.cbegin(); it != tokens.cend(); ++it)
            insert(it.key(), it.value());
    }
    Q_INVOKABLE int px(int size) const { return size; }
    Q_INVOKABLE QColor textOn(const QColor &background) const
    {
        return TandryTest::readableTextOn(background, value(QStringLiteral("darkMode")).toBool());
    }
};

// A small catalogue: three categories and a recent list that markUsed keeps.
class FakeStickers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList recent READ recent NOTIFY recentChanged)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
public:
    using QObject::QObject;

    QVariantList recent() const
    {
        QVariantList out;
        for (const QString &id : m_recent)
            out << record(id);
        return out;
    }
    QVariantList categories() const
    {
        return {category("love", "Love", "heart"), category("nature", "Nature", "leaf"),
                category("food", "Food", "cake")};
    }
    Q_INVOKABLE QVariantList stickers(const QString &cat) const
    {
        if (cat == QLatin1String("recent"))
            return recent();
        QVariantList out;
        for (const QString &id : m_catalogue.value(cat))
            out << record(id);
        return out;
    }
    Q_INVOKABLE QVariantList search(const QString &text) const
    {
        const QString needle = text.trimmed().toLower();
        QVariantList out;
        if (needle.isEmpty())
            return out;
        for (const char *cat : {"love", "nature", "food"})
            for (const QString &id : m_catalogue.value(QLatin1String(cat)))
                if (id.contains(needle))
                    out << record(id);
        return out;
    }
    Q_INVOKABLE void markUsed(const QString &id)
    {
        m_recent.removeAll(id);
        m_recent.prepend(id);
        emit recentChanged();
    }
    Q_INVOKABLE void clearRecent()
    {
        m_recent.clear();
        emit recentChanged();
    }
    Q_INVOKABLE QString url(const QString &id) const
    {
        return id.isEmpty() ? QString() : QStringLiteral("image://fake/") + id;
    }

signals:
    void recentChanged();

private:
    static QVariantMap record(const QString &id)
    {
        QString name = id;
        name[0] = name[0].toUpper();
        return {{"id", id}, {"name", name}};
    }
    static QVariantMap category(const char *id, const char *name, const char *cover)
    {
        return {{"id", id}, {"name", name}, {"cover", cover}};
    }

    QStringList m_recent;
    const QHash<QString, QStringList> m_catalogue{
        {"love", {"heart", "rose", "kiss"}},
        {"nature", {"leaf", "sunflower", "cloud", "rainbow"}},
        {"food", {"cake", "cookie"}},
    };
};

class BlankImages : public QQuickImageProvider
{
public:
    BlankImages()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {}
    QImage requestImage(const QString &, QSize *size, const QSize &requested) override
    {
        const QSize s = requested.isValid() ? requested : QSize(32, 32);
        if (size)
            *size = s;
        QImage image(s, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
};

class CardsSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        TandryTest::makePrivateProfile();
        tandryInitResources();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("icon"), new BlankImages);
        engine->addImageProvider(QStringLiteral("fake"), new BlankImages);
        auto *settings = new QQmlPropertyMap(engine);
        settings->insert(QStringLiteral("darkMode"), false);
        settings->insert(QStringLiteral("use24Hour"), false);
        settings->insert(QStringLiteral("firstDayOfWeek"), 1);
        QQmlContext *root = engine->rootContext();
        root->setContextProperty(QStringLiteral("Theme"), new FakeTheme(engine));
        root->setContextProperty(QStringLiteral("Stickers"), new FakeStickers(engine));
        root->setContextProperty(QStringLiteral("SettingsManager"), settings);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_cards, CardsSetup)

#include "tst_qml_cards.moc"
