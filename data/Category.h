/*
 * Holds one category as a plain value whose fields can also be read and set by property name
 * through the gadget's meta-object.
 */
#pragma once

#include <QMetaType>
#include <QString>

// One row of table categories.
class Category
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(QString iconName MEMBER iconName)
    Q_PROPERTY(int sortOrder MEMBER sortOrder)

public:
    Category() = default;
    Category(int id, const QString &name, const QString &color, const QString &iconName,
             int sortOrder)
        : id(id)
        , name(name)
        , color(color)
        , iconName(iconName)
        , sortOrder(sortOrder)
    {}

    int id = -1;
    QString name;
    // A default-built category starts with this colour; the other constructor replaces it, even
    // with an empty string.
    QString color = QStringLiteral("#F2A1B3");
    QString iconName;
    int sortOrder = 0;
};

Q_DECLARE_METATYPE(Category)
