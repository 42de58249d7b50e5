#pragma once

#include <QVariant>

namespace QmlValue {

// QML hands JavaScript arrays and objects to a QVariant parameter as a QJSValue, which the
// JSON conversion of the key-value store would turn into null: unwrap it into plain lists
// and maps first.
QVariant toPlain(const QVariant &value);

} // namespace QmlValue
