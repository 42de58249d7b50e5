#pragma once

#include <QString>
#include <QVariant>

// Free-form settings in table user_settings, one text value per key, kept in the database so
// that they travel with it. The variant form wraps values as the compact JSON {"v": value};
// the text form reads and writes the stored text unchanged.
class KeyValueStore
{
public:
    KeyValueStore() = delete;

    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    static QString value(const QString &key, const QString &defaultText);

    static void setValue(const QString &key, const QVariant &value);
    static void setValue(const QString &key, const QString &text);
};
