#include "app/platform/WinPlatform.h"

#include <QGuiApplication>
#include <QWindow>

namespace WinPlatform {

namespace {

bool onWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

} // namespace

quintptr nativeWindowHandle(QWindow *window, bool create)
{
    if (!window || !onWindows())
        return 0;
    if (create || window->handle())
        return quintptr(window->winId());
    return 0;
}

// Off Windows the caller's raise() and requestActivate() do the work; there is no foreground
// lock to get around.
void bringToFront(QWindow *window)
{
    Q_UNUSED(window);
}

bool isForeground(QWindow *window)
{
    return nativeWindowHandle(window, false) != 0 && window->isActive();
}

void allowForeground(qint64 processId)
{
    Q_UNUSED(processId);
}

bool applyTitleBarColors(QWindow *window, const QColor &caption, const QColor &text, bool dark)
{
    Q_UNUSED(window);
    Q_UNUSED(caption);
    Q_UNUSED(text);
    Q_UNUSED(dark);
    // Title-bar attributes belong to the Windows desktop window manager.
    return false;
}

quint32 colorRef(const QColor &color)
{
    if (!color.isValid())
        return 0xFFFFFFFFu;
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

} // namespace WinPlatform
