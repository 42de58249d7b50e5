#include "qml/components/RepaintArea.h"

#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

RepaintArea::RepaintArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void RepaintArea::repaint()
{
    m_repaint = true;
    update();
}

QSGNode *RepaintArea::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const bool software =
        window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (!software || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    // A clear rectangle: the software renderer paints nothing for it, but a change to it makes
    // its whole area one piece to draw again.
    auto *node = static_cast<QSGRectangleNode *>(oldNode);
    if (!node) {
        node = window()->createRectangleNode();
        node->setColor(Qt::transparent);
    }
    if (node->rect() != boundingRect())
        node->setRect(boundingRect());
    else if (m_repaint)
        node->markDirty(QSGNode::DirtyMaterial);
    m_repaint = false;
    return node;
}
