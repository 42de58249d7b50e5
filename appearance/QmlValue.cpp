/*
 * Unwraps a script value into plain data and passes other values through unchanged.
 */
#include "appearance/QmlValue.h"

#include <QJSValue>

namespace QmlValue {

QVariant toPlain(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace QmlValue
