/*
 * Gives an editor test its surroundings: publishEditorServices sets the import path, appearance
 * and settings on an engine, and publishQmlObject adds an object written in QML. Category and
 * event models are left to the caller, which picks fixed or real ones.
 */
#pragma once

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTest>

#include "models/CategoryViewModel.h"
#include "models/EventViewModel.h"
#include "tests/common/AppearanceFakes.h"

// The services the editors read: the shared appearance stand-ins, settings the tests may
// rewrite and two categories.

class EditorCategories : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories MEMBER m_categories NOTIFY categoriesChanged)
public:
    using QObject::QObject;
signals:
    void categoriesChanged();

private:
    // The ids 4 and 7 differ from the positions 0 and 1, so mistaking one for the other shows up.
    // The second name holds markup, which a rich-text label would swallow.
    QVariantList m_categories{
        QVariantMap{{"id", 4}, {"name", "Work"}, {"color", "#6BACE8"}, {"sortOrder", 0}},
        QVariantMap{{"id", 7}, {"name", "<b>Gym</b>"}, {"color", "#7EC8A0"}, {"sortOrder", 1}}};
};

inline void publishEditorServices(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    TandryTest::publishAppearanceFakes(engine);
    auto *settings = new QQmlPropertyMap(engine);
    settings->insert({{"defaultReminderMinutes", 15}, {"use24Hour", true}, {"firstDayOfWeek", 1}});
    engine->rootContext()->setContextProperty(QStringLiteral("SettingsManager"), settings);
}

// Publishes a QML-written object (a recording stand-in) under a root-context name.
inline void publishQmlObject(QQmlEngine *engine, const QString &name, const QString &file)
{
    QQmlComponent component(engine, QUrl::fromLocalFile(file));
    QObject *object = component.create();
    // A file that fails to load ends the whole program with the QML errors.
    if (!object)
        qFatal("%s", qPrintable(component.errorString()));
    // create() leaves ownership with the caller, and a context property does not take it, so the
    // engine becomes the parent.
    object->setParent(engine);
    engine->rootContext()->setContextProperty(name, object);
}
