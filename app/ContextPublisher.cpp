/*
 * Passes named objects and values to a QML context and appends each name to a list, so a name
 * published twice is listed twice.
 */
#include "app/ContextPublisher.h"

#include <QQmlContext>

ContextPublisher::ContextPublisher(QQmlContext *context)
    : m_context(context)
{}

void ContextPublisher::publish(const QString &name, QObject *object)
{
    m_context->setContextProperty(name, object);
    m_names << name;
}

void ContextPublisher::publish(const QString &name, const QVariant &value)
{
    m_context->setContextProperty(name, value);
    m_names << name;
}
