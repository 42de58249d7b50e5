#include "qml/components/MonthDayNumber.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Where anchors.centerIn puts a centre: a whole-pixel size keeps its odd pixel on the left,
// as Qt Quick's anchors do.
qreal alignedCentre(qreal length)
{
    const int whole = static_cast<int>(length);
    return whole % 2 ? (length + 1) / 2 : length / 2;
}

} // namespace

MonthDayNumber::MonthDayNumber(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{}

void MonthDayNumber::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    update();
}

void MonthDayNumber::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    // The kept numbers are by weight as well: the selection's bolder weight comes and goes.
    QFont sameWeight = m_font;
    sameWeight.setWeight(font.weight());
    if (sameWeight != font)
        m_shaped.clear();
    m_font = font;
    emit fontChanged();
    update();
}

void MonthDayNumber::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void MonthDayNumber::setTextOpacity(qreal opacity)
{
    if (m_textOpacity == opacity)
        return;
    m_textOpacity = opacity;
    emit textOpacityChanged();
    update();
}

void MonthDayNumber::setPlace(const QPointF &place)
{
    if (m_place == place)
        return;
    m_place = place;
    emit placeChanged();
    update();
}

// Laid out as Text lays out one unwrapped line: design metrics, from the line's top.
const MonthDayNumber::Shaped &MonthDayNumber::shaped()
{
    const std::pair<QString, int> key(m_text, m_font.weight());
    auto found = m_shaped.constFind(key);
    if (found != m_shaped.constEnd())
        return *found;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    Shaped out;
    if (line.isValid()) {
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
        out.size = QSizeF(line.naturalTextWidth(), line.height());
    }
    layout.endLayout();
    out.runs = layout.glyphRuns();
    return *m_shaped.insert(key, out);
}

// The text's top-left as anchors.centerIn would place a Text of that size.
QPointF MonthDayNumber::textOrigin(const QSizeF &textSize) const
{
    return {alignedCentre(width()) - alignedCentre(textSize.width()),
            alignedCentre(height()) - alignedCentre(textSize.height())};
}

void MonthDayNumber::paint(QPainter *painter)
{
    if (m_text.isEmpty())
        return;
    const Shaped &text = shaped();
    // The picture is put down on whole pixels of the window; the glyphs keep the fraction of
    // the place a Text would have drawn them at.
    const QPointF scene = mapToScene(QPointF(0, 0));
    const QPointF fraction(scene.x() - std::round(scene.x()), scene.y() - std::round(scene.y()));
    painter->setOpacity(m_textOpacity);
    painter->setPen(m_color);
    for (const QGlyphRun &run : text.runs)
        painter->drawGlyphRun(textOrigin(text.size) + fraction, run);
}
