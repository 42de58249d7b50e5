#pragma once

#include <QColor>
#include <QtGlobal>

class QWindow;

// Window functions that only the Windows platform plugin can carry out (forcing the
// foreground, title-bar colours). On every other platform they do nothing or report false.
namespace WinPlatform {

quintptr nativeWindowHandle(QWindow *window, bool create);
void bringToFront(QWindow *window);
bool isForeground(QWindow *window);
void allowForeground(qint64 processId);
bool applyTitleBarColors(QWindow *window, const QColor &caption, const QColor &text, bool dark);

// The colour as Windows wants it: red in the low byte, then green, then blue; an invalid
// colour is 0xFFFFFFFF, the system default.
quint32 colorRef(const QColor &color);

} // namespace WinPlatform
