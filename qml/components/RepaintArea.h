#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Marks its whole area for drawing again in one piece under the software renderer. That
// renderer draws again only the changed parts of a window, clipped to them, with everything
// beneath; when a view changes at many small places at once (each day cell's number, chips and
// fill), clipping every layer below to dozens of small pieces costs more than drawing the area
// whole. Draws nothing and has no node under other renderers.
class RepaintArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RepaintArea(QQuickItem *parent = nullptr);

    // The whole area is drawn again with the next frame.
    Q_INVOKABLE void repaint();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    bool m_repaint = false;
};
