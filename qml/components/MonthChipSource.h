#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QTextLayout;
class QTextLine;
class QThread;

// The month grid's entries, read once per switch straight from the models and kept as a small
// list per day for the day cells to draw, with the look they share (fonts, colours, the
// clock's format) and the icons and stickers they draw, loaded once.
class MonthChipSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QFont titleFont MEMBER m_titleFont NOTIFY lookChanged)
    Q_PROPERTY(QFont timeFont MEMBER m_timeFont NOTIFY lookChanged)
    Q_PROPERTY(QColor textPrimary MEMBER m_textPrimary NOTIFY lookChanged)
    Q_PROPERTY(QColor textMuted MEMBER m_textMuted NOTIFY lookChanged)
    Q_PROPERTY(QColor textSecondary MEMBER m_textSecondary NOTIFY lookChanged)
    Q_PROPERTY(QColor accent MEMBER m_accent NOTIFY lookChanged)
    Q_PROPERTY(QColor secondary MEMBER m_secondary NOTIFY lookChanged)
    Q_PROPERTY(bool darkMode MEMBER m_darkMode NOTIFY lookChanged)
    Q_PROPERTY(bool use24Hour MEMBER m_use24Hour NOTIFY lookChanged)
    Q_PROPERTY(QObject *stickers MEMBER m_stickers NOTIFY lookChanged)

public:
    struct Chip
    {
        QString title;
        QString icon;    // an event's sticker
        QColor color;    // an event's own colour; invalid for the accent
        int minute = -1; // the start's minute of the day, for a timed event
        bool task = false;
        bool allDay = false;
        bool continuesBefore = false;
        bool completed = false;
        bool operator==(const Chip &other) const = default;
    };
    struct Day
    {
        int total = 0;     // all the day's entries, events and tasks
        QList<Chip> chips; // the first of them, events before tasks
    };

    explicit MonthChipSource(QObject *parent = nullptr);

    // Reads the month's first `rows` entries of each day from the calendar's and the tasks'
    // models (their eventRowsForMonth and dueRowsForMonth), without going through JavaScript.
    Q_INVOKABLE void read(QObject *calendar, QObject *tasks, int year, int month, int rows);

    const Day *day(int day) const;
    // The start time a chip shows: a timed event's own day's start; empty for the rest.
    QString shownTime(const Chip &chip) const;
    // The width the cells draw their chips at, noted as they paint: the months beside the shown
    // one have their titles laid out ahead at it (see layOutAheadStep()).
    void noteChipWidth(qreal width) { m_chipWidth = width; }

    QFont titleFont() const { return m_titleFont; }
    QFont timeFont() const { return m_timeFont; }
    QColor textPrimary() const { return m_textPrimary; }
    QColor textMuted() const { return m_textMuted; }
    QColor textSecondary() const { return m_textSecondary; }
    QColor chipColor(const Chip &chip) const;
    bool darkMode() const { return m_darkMode; }
    QString timeText(int minute) const;

    // A chip's title as drawn in `room` pixels, shortened with an ellipsis where it runs past,
    // laid out in the title font. Shaped once and kept while the look stays: a month's titles
    // come back with every week of a series and every return to the month.
    const QList<QGlyphRun> &titleRuns(const QString &title, qreal room);

    // A start time or a "+N more" line as drawn in the time font, and how far it reaches; kept
    // as the titles are.
    struct TimeRuns
    {
        QList<QGlyphRun> runs;
        qreal width = 0;
    };
    const TimeRuns &timeRuns(const QString &time);
    // How far a line in the time font reaches, for the cells' sizes: measured on the window's
    // thread while the runs may be shaped on the render thread, so kept apart from them.
    qreal timeWidth(const QString &text);

    // A chip's rounded ground in `tint`, `width` by `height` pixels with corners of `radius`,
    // as drawn where a pixel of the chip is a pixel of the picture; kept per tint and size.
    QImage chipGround(const QColor &tint, qreal width, qreal height, qreal radius);

    // Drawn at `size` logical pixels on a screen of `ratio` device pixels each; loaded once.
    QImage taskIcon(bool completed, qreal size, qreal ratio);
    QImage sticker(const QString &id, qreal size, qreal ratio);

signals:
    // The entries were read again.
    void changed();
    // The fonts, colours or the clock's format changed: every cell draws again.
    void lookChanged();

private:
    struct GroundKey
    {
        QRgb tint;
        qreal width;
        qreal height;
        qreal radius;
        bool operator==(const GroundKey &other) const = default;
        friend size_t qHash(const GroundKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.tint, key.width, key.height, key.radius);
        }
    };

    // Laid-out texts hold fonts of the thread that laid them out: another thread starts anew.
    void keepTextsOfThisThread();
    // Lays out the titles of one month beside the shown one that the cells would draw, while
    // the window waits for input after a switch (the calendar's model has read those months
    // ahead by then), so a step to either side shapes no title; one month per step.
    void layOutAheadStep();
    // The due tasks' rows of the month starting on `first`: read from the tasks' model, or
    // kept from an earlier read while the tasks are unchanged; the months kept are the one
    // shown (starting on `shown`) and the two beside it.
    QVariantMap dueRows(QObject *tasks, const QDate &first, const QDate &shown, int rows);
    QList<QGlyphRun> shapeTitle(const QString &title, qreal room);
    static int lastCutBefore(const QTextLayout &layout, const QTextLine &line, qreal x);
    // `text` laid out on one line in the title font.
    QList<QGlyphRun> glyphsOf(const QString &text) const;
    // The ellipsis in the title font, and how far it reaches.
    const TimeRuns &ellipsisRuns();

    QHash<int, Day> m_days;
    QPointer<QObject> m_calendar;
    QPointer<QObject> m_tasks;
    QHash<QDate, QVariantMap> m_dueAhead;
    QPointer<QObject> m_dueTasks;
    int m_dueRevision = -1;
    int m_dueRowsPerDay = -1;
    int m_year = 0;
    int m_month = 0;
    int m_rows = 0;
    qreal m_chipWidth = -1;
    QTimer m_aheadTimer;
    QList<QDate> m_laidOutAhead;
    bool m_aheadSkipLogged = false;
    QHash<QString, QImage> m_images;
    QHash<QString, QList<QGlyphRun>> m_titles;
    QHash<QString, TimeRuns> m_times;
    TimeRuns m_ellipsis;
    QHash<QString, qreal> m_timeWidths;
    QHash<GroundKey, QImage> m_grounds;
    // The thread that shaped the kept titles: their fonts belong to its font cache.
    const QThread *m_titlesThread = nullptr;
    QFont m_titleFont;
    QFont m_timeFont;
    QColor m_textPrimary;
    QColor m_textMuted;
    QColor m_textSecondary;
    QColor m_accent;
    QColor m_secondary;
    bool m_darkMode = false;
    bool m_use24Hour = false;
    QObject *m_stickers = nullptr;
};
