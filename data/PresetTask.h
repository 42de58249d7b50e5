/*
 * Holds one focus preset as a plain value whose members Qt's meta-object system can also read and
 * write by name.
 */
#pragma once

#include <QMetaType>
#include <QString>

// One row of table preset_tasks: a focus activity of the preset library.
class PresetTask
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int defaultMinutes MEMBER defaultMinutes)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(QString iconName MEMBER iconName)
    Q_PROPERTY(int categoryId MEMBER categoryId)
    Q_PROPERTY(int sortOrder MEMBER sortOrder)

public:
    PresetTask() = default;
    PresetTask(int id, const QString &name, int defaultMinutes)
        : id(id)
        , name(name)
        , defaultMinutes(defaultMinutes)
    {}

    // Not written by create, which returns the new row's id instead.
    int id = -1;
    QString name;
    int defaultMinutes = 30;
    QString color;
    QString iconName;
    // Stored as NULL while negative, and read back as -1.
    int categoryId = -1;
    int sortOrder = 0;
};

Q_DECLARE_METATYPE(PresetTask)
