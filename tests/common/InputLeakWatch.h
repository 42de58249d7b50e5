#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

// Records every piece of input that reaches what lies beneath an item (a dialog): presses,
// releases, double clicks, wheel turns, hovering and keys sent to an item, and every grab a
// pointer handler takes or a hover handler's hovering. What is drawn above it (toasts, and the
// window's popup layer with the pickers and menus a dialog opens) may see input first. A dialog
// that owns its input leaves the record empty.
class InputLeakWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts afresh: `top` and everything in it may take input, and so may what is drawn above.
    void watch(QQuickWindow *window, QQuickItem *top);
    QStringList take();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void handlerGrabbed();
    void handlerHovered();

private:
    void stop();
    void watchBeneath(QQuickItem *item, QQuickItem *top);
    void watchTree(QQuickItem *item);
    void watchItem(QQuickItem *item);

    void record(QObject *what, const QString &how);

    QPointer<QQuickItem> m_top;
    QList<QPointer<QObject>> m_watched;
    QStringList m_leaks;
};
