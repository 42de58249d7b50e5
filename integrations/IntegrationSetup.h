#pragma once

#include <QString>

#include <functional>

class EventViewModel;
class QObject;
class QQmlApplicationEngine;
class TaskViewModel;

// Publishes one root-context object under its fixed name.
using PublishObject = std::function<void(const QString &name, QObject *object)>;

// Creates the import services with `application` as parent, files imported rows under their
// default categories, reloads the views that show what each service writes, and publishes the
// services as "canvasSync", "scheduleImporter" and "syllabusImporter". Either view model may
// be null. Without `autoSync` the feed syncs only when asked.
void registerIntegrations(QQmlApplicationEngine &engine, QObject *application,
                          EventViewModel *eventViewModel, TaskViewModel *taskViewModel);
void registerIntegrations(const PublishObject &publish, QObject *application,
                          EventViewModel *eventViewModel, TaskViewModel *taskViewModel,
                          bool autoSync = true);
