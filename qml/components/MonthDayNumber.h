#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <utility>

// A month cell's day number under the software renderer, drawn into the cell's badge as a line
// of Text centred in it would be, pixel for pixel. A switch hands every cell another number:
// a Text lays out again and makes new glyph nodes each time, while this keeps the shaped number
// of every day it has shown and only paints it.
class MonthDayNumber : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Applied to the text as an item's opacity would be.
    Q_PROPERTY(qreal textOpacity READ textOpacity WRITE setTextOpacity NOTIFY textOpacityChanged)
    // Where the item lies in the window, in any unit that moves with it: glyphs land on the
    // window's pixels, so the picture is drawn again when the fraction of its place changes.
    Q_PROPERTY(QPointF place READ place WRITE setPlace NOTIFY placeChanged)

public:
    explicit MonthDayNumber(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal textOpacity() const { return m_textOpacity; }
    void setTextOpacity(qreal opacity);
    QPointF place() const { return m_place; }
    void setPlace(const QPointF &place);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void textOpacityChanged();
    void placeChanged();

private:
    struct Shaped
    {
        QList<QGlyphRun> runs;
        QSizeF size; // as a Text of it would take
    };

    const Shaped &shaped();
    QPointF textOrigin(const QSizeF &textSize) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    qreal m_textOpacity = 1;
    QPointF m_place;
    // By text and weight: a cell shows a handful of numbers in two weights.
    QHash<std::pair<QString, int>, Shaped> m_shaped;
};
