#pragma once

#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "qml/components/MonthChipSource.h"

// One day cell's entries in the month grid: a tinted chip per entry that fits (a timed event
// with its colour bar and start, an all-day one more strongly tinted, a task with its circle),
// then "+N more" for the rest. Painted as one item: a month switch re-reads a small list per
// cell instead of re-binding a dozen items per chip. Takes no input; the cell handles it.
class MonthDayChips : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MonthChipSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY dayChanged)
    // The chips' width; the "+N more" line may run past it, as a line of text would, so the
    // implicit width is what that line needs.
    Q_PROPERTY(qreal chipWidth READ chipWidth WRITE setChipWidth NOTIFY chipWidthChanged)
    // What shows: the titles of the chips drawn, the start times drawn, the "+N more" line.
    Q_PROPERTY(QStringList titles READ titles NOTIFY shownChanged)
    Q_PROPERTY(QStringList times READ times NOTIFY shownChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY shownChanged)
    // All of it as one line, for a screen reader.
    Q_PROPERTY(QString spoken READ spoken NOTIFY shownChanged)

public:
    explicit MonthDayChips(QQuickItem *parent = nullptr);

    MonthChipSource *source() const { return m_source; }
    void setSource(MonthChipSource *source);
    int day() const { return m_day; }
    void setDay(int day);
    qreal chipWidth() const { return m_chipWidth; }
    void setChipWidth(qreal width);

    QStringList titles() const;
    QStringList times() const;
    QString moreText() const;
    QString spoken() const;

    void paint(QPainter *painter) override;

    // The room a chip's title has in a chip `chipWidth` wide, beside its mark or sticker and
    // its start time (`time`, empty where none shows).
    static qreal titleRoom(MonthChipSource *source, const MonthChipSource::Chip &chip,
                           const QString &time, qreal chipWidth);

signals:
    void sourceChanged();
    void dayChanged();
    void chipWidthChanged();
    void shownChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    struct Shown
    {
        QList<MonthChipSource::Chip> chips;
        QStringList times; // per chip; empty where no time shows
        int more = 0;
        bool operator==(const Shown &other) const = default;
    };

    void invalidate();
    const Shown &shown() const;
    Shown layOut() const;
    void paintGround(QPainter *painter, const QColor &tint, qreal y);
    void paintChip(QPainter *painter, const MonthChipSource::Chip &chip, const QString &time,
                   qreal y);

    QPointer<MonthChipSource> m_source;
    int m_day = 0;
    qreal m_chipWidth = 0;
    mutable Shown m_shown;
    mutable bool m_dirty = true;
};
