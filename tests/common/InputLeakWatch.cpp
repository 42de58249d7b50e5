/*
 * Walks the item tree once from the window's content item, putting an event filter on what is
 * drawn below the top item and connecting to the pointer handlers found there. Events and handler
 * signals both end in record(), which keeps a list of distinct lines until take() hands it over
 * and ends the watch. Items created after watch() are not covered, so the scene has to be built
 * first.
 */
#include "tests/common/InputLeakWatch.h"

#include <QEvent>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

QString eventName(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
        return QStringLiteral("press");
    case QEvent::MouseButtonRelease:
        return QStringLiteral("release");
    case QEvent::MouseButtonDblClick:
        return QStringLiteral("double click");
    case QEvent::Wheel:
        return QStringLiteral("wheel");
    case QEvent::HoverEnter:
        return QStringLiteral("hover");
    case QEvent::KeyPress:
        return QStringLiteral("key");
    case QEvent::TouchBegin:
        return QStringLiteral("touch");
    default:
        return {};
    }
}

// The object and the names of its nearest named ancestors, so a leak says where it went.
QString describe(QObject *what)
{
    QStringList path{QString::fromLatin1(what->metaObject()->className())};
    if (!what->objectName().isEmpty())
        path.first() += QLatin1Char('"') + what->objectName() + QLatin1Char('"');
    QObject *at = what->parent();
    // Unnamed ancestors are passed over without counting towards the three.
    for (int named = 0; at && named < 3; at = at->parent()) {
        if (!at->objectName().isEmpty()) {
            path << at->objectName();
            ++named;
        }
    }
    return path.join(QStringLiteral(" in "));
}

} // namespace

void InputLeakWatch::watch(QQuickWindow *window, QQuickItem *top)
{
    stop();
    m_leaks.clear();
    m_top = top;
    if (window && top)
        watchBeneath(window->contentItem(), top);
}

QStringList InputLeakWatch::take()
{
    stop();
    return std::exchange(m_leaks, {});
}

void InputLeakWatch::stop()
{
    for (const QPointer<QObject> &object : std::as_const(m_watched)) {
        // The list holds QPointers, so an object destroyed during the watch reads as null here.
        if (!object)
            continue;
        object->removeEventFilter(this);
        disconnect(object, nullptr, this, nullptr);
    }
    m_watched.clear();
}

// Items drawn above the top item see input before it and pass it on; only what lies
// beneath it (its ancestors included) must never see any.
void InputLeakWatch::watchBeneath(QQuickItem *item, QQuickItem *top)
{
    // A branch that does not hold the top item is watched whole. If the content item is itself the
    // top item, watchTree() returns at once and nothing is watched.
    if (!item->isAncestorOf(top)) {
        watchTree(item);
        return;
    }
    watchItem(item);
    QList<QQuickItem *> children = item->childItems();
    // Puts siblings in painting order: by z, and for equal z in their existing order, hence the
    // stable sort. With A (z 0), B (z 1) and the top item (z 0), the order is A, top, B, so A is
    // watched and B is not.
    std::stable_sort(children.begin(), children.end(),
                     [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : children) {
        if (child == top || child->isAncestorOf(top)) {
            if (child != top)
                watchBeneath(child, top);
            break;
        }
        watchTree(child);
    }
}

void InputLeakWatch::watchTree(QQuickItem *item)
{
    if (!item || item == m_top)
        return;
    watchItem(item);
    for (QQuickItem *child : item->childItems())
        watchTree(child);
}

void InputLeakWatch::watchItem(QQuickItem *item)
{
    item->installEventFilter(this);
    m_watched << item;
    // The handler class is private to Qt Quick, so its signals are looked up by signature at run
    // time; that form of connect() needs the slots as QMetaMethods too.
    const QMetaMethod grabbed = metaObject()->method(metaObject()->indexOfSlot("handlerGrabbed()"));
    const QMetaMethod hovered = metaObject()->method(metaObject()->indexOfSlot("handlerHovered()"));
    for (QObject *child : item->children()) {
        if (!child->inherits("QQuickPointerHandler"))
            continue;
        const QMetaObject *meta = child->metaObject();
        const int grab =
            meta->indexOfSignal("grabChanged(QPointingDevice::GrabTransition,QEventPoint)");
        if (grab >= 0)
            connect(child, meta->method(grab), this, grabbed);
        // The index is -1 for handlers without this signal, which are then watched for grabs only.
        const int hover = meta->indexOfSignal("hoveredChanged()");
        if (hover >= 0)
            connect(child, meta->method(hover), this, hovered);
        m_watched << child;
    }
}

bool InputLeakWatch::eventFilter(QObject *watched, QEvent *event)
{
    const QString name = eventName(event->type());
    if (!name.isEmpty())
        record(watched, name);
    // The event goes on to its receiver, so watching does not change how the scene behaves.
    return false;
}

void InputLeakWatch::handlerGrabbed()
{
    record(sender(), QStringLiteral("grab"));
}

void InputLeakWatch::handlerHovered()
{
    // The signal also fires when hovering ends, which is not input arriving.
    if (sender()->property("hovered").toBool())
        record(sender(), QStringLiteral("hover"));
}

void InputLeakWatch::record(QObject *what, const QString &how)
{
    // Gives a line such as: press: QQuickMouseArea"save" in page. Repeats are dropped, so unnamed
    // items of one class under the same named ancestors share a line.
    const QString line = how + QLatin1String(": ") + describe(what);
    if (!m_leaks.contains(line))
        m_leaks << line;
}
