#pragma once

#include <QString>

#include <chrono>

// How start-up configures the system-integration object.
struct AppSystemConfig
{
    QString dataFolder;     // the application-data folder; a restore is staged there
    QString backupFolder;   // the folder of the dated backups
    QString logFile;        // the live log file
    QString connectionName; // the database connection that backups copy
    QString settingsFile;   // empty: the native settings store; otherwise an INI file
    QString appName;        // the name of the start-at-login entry
    bool trayEnabled = true;
    bool trayAfterFirstFrame = false;       // the icon waits for the attached window's first frame
    bool startEntryAfterFirstFrame = false; // so does a first start's start-at-login entry
    bool autoBackup = true;
    bool databaseReadOnly = false;              // the database opened but takes no changes
    std::chrono::milliseconds idleAfter{10000}; // without input this long, decoration rests
};
