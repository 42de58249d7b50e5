#pragma once

#include <Qt>

class QWindow;

namespace TandryTest {

// A key pressed and let go in the given window, as from the keyboard. Safe under a
// QGuiApplication as well as a QApplication.
void keyClick(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void keyClick(QWindow *window, char key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace TandryTest
