#pragma once

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickImageProvider>
#include <QTest>

#include "tests/common/FakeThemeTokens.h"

// The appearance services the editors read, as plain stand-ins: light tokens without
// animation, settings the tests may rewrite, an empty sticker catalogue and blank icons.

class EditorTheme : public QQmlPropertyMap
{
    Q_OBJECT
public:
    explicit EditorTheme(QObject *parent)
        : QQmlPropertyMap(this, parent)
    {}
    Q_INVOKABLE int px(int size) const { return size; }
};

class EditorStickers : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList recent READ empty CONSTANT)
    Q_PROPERTY(QVariantList categories READ empty CONSTANT)
public:
    using QObject::QObject;
    QVariantList empty() const { return {}; }
    Q_INVOKABLE QVariantList stickers(const QString &) const { return {}; }
    Q_INVOKABLE QVariantList search(const QString &) const { return {}; }
    Q_INVOKABLE void markUsed(const QString &) {}
    Q_INVOKABLE QString url(const QString &id) const { return QStringLiteral("image://blank/") + id; }
};

class BlankIcons : public QQuickImageProvider
{
public:
    BlankIcons()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {}
    QImage requestImage(const QString &, QSize *size, const QSize &requested) override
    {
        const QSize s = requested.isValid() ? requested : QSize(24, 24);
        if (size)
            *size = s;
        QImage image(s, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
};

class EditorCategories : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories MEMBER m_categories NOTIFY categoriesChanged)
public:
    using QObject::QObject;
signals:
    void categoriesChanged();

private:
    QVariantList m_categories{
        QVariantMap{{"id", 4}, {"name", "Work"}, {"color", "#6BACE8"}, {"sortOrder", 0}},
        QVariantMap{{"id", 7}, {"name", "<b>Gym</b>"}, {"color", "#7EC8A0"}, {"sortOrder", 1}}};
};

inline void publishEditorServices(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->addImageProvider(QStringLiteral("icon"), new BlankIcons);
    engine->addImageProvider(QStringLiteral("blank"), new BlankIcons);
    QQmlContext *root = engine->rootContext();

    auto *theme = new EditorTheme(engine);
    QVariantMap tokens = TandryTest::lightThemeTokens();
    tokens.insert(QStringLiteral("priorityColors"),
                  QVariantList{QColor("#E5646A"), QColor("#E9984A"), QColor("#5B95E0"),
                               QColor("#58B47E")});
    for (auto it = tokens.cbegin(); it != tokens.cend(); ++it)
        theme->insert(it.key(), it.value());
    root->setContextProperty(QStringLiteral("Theme"), theme);

    auto *settings = new QQmlPropertyMap(engine);
    settings->insert({{"defaultReminderMinutes", 15}, {"use24Hour", true}, {"firstDayOfWeek", 1}});
    root->setContextProperty(QStringLiteral("SettingsManager"), settings);
    root->setContextProperty(QStringLiteral("Stickers"), new EditorStickers(engine));
}

// Publishes a QML-written object (a recording stand-in) under a root-context name.
inline void publishQmlObject(QQmlEngine *engine, const QString &name, const QString &file)
{
    QQmlComponent component(engine, QUrl::fromLocalFile(file));
    QObject *object = component.create();
    if (!object)
        qFatal("%s", qPrintable(component.errorString()));
    object->setParent(engine);
    engine->rootContext()->setContextProperty(name, object);
}
