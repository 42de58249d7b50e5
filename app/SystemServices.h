#pragma once

#include "app/AppSystemConfig.h"

#include <QStringList>

class AppSystem;
class ContextPublisher;
class QApplication;
class QQmlApplicationEngine;
class QObject;
class SingleInstance;

// The start-up steps of the program entry, in the order it calls them.
namespace SystemServices {

void setIdentity(QApplication *application);
bool ensureSingleInstance(QApplication *application);
void startLogging();
void registerFonts();
void applyPendingRestore();
AppSystemConfig systemConfig(const QString &connectionName);
AppSystem *createSystemObjects(ContextPublisher &publisher, QApplication *application,
                               QObject *eventViewModel, const QString &connectionName);
bool startHidden(const QStringList &arguments);
void attachMainWindow(QQmlApplicationEngine &engine);

QString dataFolder();
QString databaseFileName();
SingleInstance *singleInstance();
AppSystem *appSystem();

} // namespace SystemServices
