/*
 * Stores settings as one text per key in user_settings, with the variant overloads built on the
 * text ones. A variant is wrapped in a one-member JSON object on writing and unwrapped on reading.
 * Reading also accepts texts holding other JSON objects or arrays.
 */
#include "data/KeyValueStore.h"

#include "data/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {
const auto kWrapperKey = QStringLiteral("v");
}

QString KeyValueStore::value(const QString &key, const QString &defaultText)
{
    QSqlQuery query(Database::instance().connection());
    query.prepare(QStringLiteral("SELECT value FROM user_settings WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return defaultText;
    return query.value(0).toString();
}

QVariant KeyValueStore::value(const QString &key, const QVariant &defaultValue)
{
    // The QString argument selects the text overload. A missing key, a failed query and an empty
    // stored text then all give defaultValue.
    const QString text = value(key, QString());
    if (text.isEmpty())
        return defaultValue;

    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isObject()) {
        const QJsonObject object = document.object();
        // Only an object whose sole member is "v" is unwrapped: {"v":5} gives 5, while
        // {"v":5,"w":6} comes back as a map.
        if (object.size() == 1 && object.contains(kWrapperKey))
            return object.value(kWrapperKey).toVariant();
        return object.toVariantMap();
    }
    if (document.isArray())
        return document.array().toVariantList();
    // Plain text, bare JSON scalars and damaged text.
    return defaultValue;
}

void KeyValueStore::setValue(const QString &key, const QString &text)
{
    QSqlQuery query(Database::instance().connection());
    query.prepare(
        QStringLiteral("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(text);
    // A failed write is only logged; callers get no result to test.
    if (!query.exec())
        qWarning() << "KeyValueStore::setValue failed:" << query.lastError().text();
}

void KeyValueStore::setValue(const QString &key, const QVariant &value)
{
    QJsonObject wrapper;
    wrapper.insert(kWrapperKey, QJsonValue::fromVariant(value));
    setValue(key, QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact)));
}
