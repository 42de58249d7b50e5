#pragma once

#include <QStringList>
#include <QVariant>

class QObject;
class QQmlContext;

// Sets the root-context properties of the QML engine and remembers their order.
class ContextPublisher
{
public:
    explicit ContextPublisher(QQmlContext *context);

    void publish(const QString &name, QObject *object);
    void publish(const QString &name, const QVariant &value);
    QStringList names() const { return m_names; }

private:
    QQmlContext *m_context;
    QStringList m_names;
};
