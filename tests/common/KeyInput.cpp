// Where QtWidgets is linked, QtTest's key helpers take the application object for a
// QApplication; the Quick test programs run a QGuiApplication. Built without that path, the
// helpers hold for both.
#undef QT_WIDGETS_LIB

#include "tests/common/KeyInput.h"

#include <QTest>

namespace TandryTest {

void keyClick(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window, key, modifiers);
}

void keyClick(QWindow *window, char key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window, key, modifiers);
}

} // namespace TandryTest
