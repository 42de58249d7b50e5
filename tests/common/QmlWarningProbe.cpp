/*
 * Keeps no list itself; take() passes on what the guard returns.
 */
#include "tests/common/QmlWarningProbe.h"

#include "tests/common/ScriptErrorGuard.h"

QStringList QmlWarningProbe::take()
{
    return TandryTest::ScriptErrorGuard::take();
}
