/*
 * Holds a plan as a copyable value whose fields Qt's meta-object system can also read and write by
 * name, without it being a QObject.
 */
#pragma once

#include <QMetaType>
#include <QString>

// One row of table plan_templates: a saved focus plan.
class PlanTemplate
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)

public:
    PlanTemplate() = default;
    PlanTemplate(int id, const QString &name, const QString &description)
        : id(id)
        , name(name)
        , description(description)
    {}

    // Stays -1 in a default-constructed plan.
    int id = -1;
    QString name;
    QString description;
};

Q_DECLARE_METATYPE(PlanTemplate)
