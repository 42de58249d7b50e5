#include "qml/components/MonthChipSource.h"

#include "appearance/DateWords.h"
#include "qml/components/MonthDayChips.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTextLayout>
#include <QThread>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// Enough for the titles of the shown month and its neighbours; past it the list starts again.
constexpr qsizetype kMostTitlesKept = 1500;
// A few tints (the event colours in use) at one or two cell widths.
constexpr qsizetype kMostGroundsKept = 64;
// After the calendar's model has read the next month ahead (100 ms after a switch), and again
// for the month before.
constexpr int kLayOutAheadDelayMs = 120;

QString text(const QVariantMap &map, const QString &key)
{
    return map.value(key).toString();
}

// "2025-03-12T22:00:00" -> 1320; -1 without a time.
int minuteOf(const QString &isoTime)
{
    const qsizetype t = isoTime.indexOf(QLatin1Char('T'));
    if (t < 0 || isoTime.size() < t + 6)
        return -1;
    bool hourRead = false;
    bool minuteRead = false;
    const int hour = QStringView(isoTime).mid(t + 1, 2).toInt(&hourRead);
    const int minute = QStringView(isoTime).mid(t + 4, 2).toInt(&minuteRead);
    return hourRead && minuteRead ? hour * 60 + minute : -1;
}

MonthChipSource::Chip eventChip(const QVariantMap &event)
{
    MonthChipSource::Chip chip;
    chip.title = text(event, QStringLiteral("title"));
    chip.icon = text(event, QStringLiteral("icon"));
    const QString color = text(event, QStringLiteral("color"));
    if (!color.isEmpty())
        chip.color = QColor::fromString(color);
    chip.allDay = event.value(QStringLiteral("allDay")).toBool();
    chip.continuesBefore = event.value(QStringLiteral("continuesBefore")).toBool();
    if (!chip.allDay)
        chip.minute = minuteOf(text(event, QStringLiteral("startTime")));
    return chip;
}

MonthChipSource::Chip taskChip(const QVariantMap &task)
{
    MonthChipSource::Chip chip;
    chip.task = true;
    chip.title = text(task, QStringLiteral("title"));
    chip.completed = task.value(QStringLiteral("isCompleted")).toBool();
    return chip;
}

QVariantMap monthRows(QObject *model, const char *method, int year, int month, int rows)
{
    QVariantMap found;
    if (model)
        QMetaObject::invokeMethod(model, method, Q_RETURN_ARG(QVariantMap, found), Q_ARG(int, year),
                                  Q_ARG(int, month), Q_ARG(int, rows));
    return found;
}

} // namespace

MonthChipSource::MonthChipSource(QObject *parent)
    : QObject(parent)
{
    connect(this, &MonthChipSource::lookChanged, this, [this] {
        m_titles.clear();
        m_ellipsis = {};
        m_times.clear();
        m_timeWidths.clear();
        m_laidOutAhead.clear();
    });
    m_aheadTimer.setSingleShot(true);
    m_aheadTimer.setInterval(kLayOutAheadDelayMs);
    connect(&m_aheadTimer, &QTimer::timeout, this, &MonthChipSource::layOutAheadStep);
}

void MonthChipSource::read(QObject *calendar, QObject *tasks, int year, int month, int rows)
{
    QHash<int, Day> days;
    const QVariantMap events = monthRows(calendar, "eventRowsForMonth", year, month, rows);
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        const QVariantMap entry = it.value().toMap();
        Day &day = days[it.key().toInt()];
        day.total += entry.value(QStringLiteral("count")).toInt();
        const QVariantList list = entry.value(QStringLiteral("events")).toList();
        for (const QVariant &event : list)
            day.chips.append(eventChip(event.toMap()));
    }
    const QDate first(year, month, 1);
    const QVariantMap due = dueRows(tasks, first, first, rows);
    for (auto it = due.cbegin(); it != due.cend(); ++it) {
        const QVariantMap entry = it.value().toMap();
        Day &day = days[it.key().toInt()];
        day.total += entry.value(QStringLiteral("total")).toInt();
        const QVariantList list = entry.value(QStringLiteral("tasks")).toList();
        for (const QVariant &task : list)
            day.chips.append(taskChip(task.toMap()));
    }
    m_days = std::move(days);
    // The months beside it may have new titles too.
    m_laidOutAhead.clear();
    m_calendar = calendar;
    m_tasks = tasks;
    m_year = year;
    m_month = month;
    m_rows = rows;
    m_aheadTimer.start();
    emit changed();
}

QVariantMap MonthChipSource::dueRows(QObject *tasks, const QDate &first, const QDate &shown,
                                     int rows)
{
    // The tasks' model announces every change of its tasks by its revision.
    const int revision = tasks ? tasks->property("revision").toInt() : -1;
    if (tasks != m_dueTasks || revision != m_dueRevision || rows != m_dueRowsPerDay) {
        m_dueAhead.clear();
        m_dueTasks = tasks;
        m_dueRevision = revision;
        m_dueRowsPerDay = rows;
    }
    // Only the shown month and the two beside it are kept.
    m_dueAhead.removeIf([&shown](const auto &entry) {
        return entry.key() < shown.addMonths(-1) || entry.key() > shown.addMonths(1);
    });
    const auto kept = m_dueAhead.constFind(first);
    if (kept != m_dueAhead.cend())
        return kept.value();
    const QVariantMap due = monthRows(tasks, "dueRowsForMonth", first.year(), first.month(), rows);
    m_dueAhead.insert(first, due);
    return due;
}

QString MonthChipSource::shownTime(const Chip &chip) const
{
    const bool shows = !chip.task && !chip.allDay && !chip.continuesBefore;
    return shows ? timeText(chip.minute) : QString();
}

void MonthChipSource::layOutAheadStep()
{
    if (m_chipWidth <= 0 || !m_calendar)
        return;
    // The kept titles belong to the thread that paints the cells (a render thread, on some
    // renderers): laid out here they would be dropped there.
    if (m_titlesThread != QThread::currentThread()) {
        if (!m_aheadSkipLogged)
            qInfo() << "Month titles are not laid out ahead: the cells paint on another thread";
        m_aheadSkipLogged = true;
        return;
    }
    const QDate shown(m_year, m_month, 1);
    for (const int delta : {1, -1}) {
        const QDate first = shown.addMonths(delta);
        if (m_laidOutAhead.contains(first))
            continue;
        m_laidOutAhead.append(first);
        const auto layOut = [this](const Chip &chip) {
            if (!chip.completed)
                titleRuns(chip.title,
                          MonthDayChips::titleRoom(this, chip, shownTime(chip), m_chipWidth));
        };
        const QVariantMap events =
            monthRows(m_calendar, "eventRowsForMonth", first.year(), first.month(), m_rows);
        for (const QVariant &entry : events) {
            const QVariantList list = entry.toMap().value(QStringLiteral("events")).toList();
            for (const QVariant &event : list)
                layOut(eventChip(event.toMap()));
        }
        if (m_tasks) {
            // Read here, the month's due tasks are kept for the switch to it.
            const QVariantMap due = dueRows(m_tasks, first, shown, m_rows);
            for (const QVariant &entry : due) {
                const QVariantList list = entry.toMap().value(QStringLiteral("tasks")).toList();
                for (const QVariant &task : list)
                    layOut(taskChip(task.toMap()));
            }
        }
        m_aheadTimer.start();
        return;
    }
}

const MonthChipSource::Day *MonthChipSource::day(int day) const
{
    const auto found = m_days.constFind(day);
    return found == m_days.cend() ? nullptr : &found.value();
}

QColor MonthChipSource::chipColor(const Chip &chip) const
{
    if (chip.task)
        return m_secondary;
    return chip.color.isValid() ? chip.color : m_accent;
}

QString MonthChipSource::timeText(int minute) const
{
    if (minute < 0)
        return {};
    return DateWords::shortClock(minute / 60, minute % 60, m_use24Hour, DateWords::Suffix::Letter);
}

const QList<QGlyphRun> &MonthChipSource::titleRuns(const QString &title, qreal room)
{
    keepTextsOfThisThread();
    if (m_titles.size() >= kMostTitlesKept)
        m_titles.clear();
    const QString key = QString::number(qRound(room * 64)) + u'/' + title;
    const auto kept = m_titles.constFind(key);
    if (kept != m_titles.cend())
        return kept.value();
    return m_titles.insert(key, shapeTitle(title, room)).value();
}

// Shaped once where it fits: the font metrics' eliding shapes the whole title to find where it
// is cut, and laying out what it returns shaped it again. A title that fits is its own layout;
// one that runs past is cut where the eliding cuts it (before the first character that, with
// an ellipsis after it, no longer fits the room), found in the same layout, and only the short
// text is shaped again. Text that runs right to left, or whose ellipsis draws in another font,
// is elided by the metrics.
QList<QGlyphRun> MonthChipSource::shapeTitle(const QString &title, qreal room)
{
    QTextLayout layout(title, m_titleFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.horizontalAdvance() <= room)
        return layout.glyphRuns();
    const TimeRuns &ellipsis = ellipsisRuns();
    const bool leftToRight = std::none_of(title.cbegin(), title.cend(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL ||
               direction == QChar::DirRLE || direction == QChar::DirRLO ||
               direction == QChar::DirRLI;
    });
    const qreal before = room - ellipsis.width;
    if (!leftToRight || ellipsis.runs.size() != 1 || before < 0)
        return glyphsOf(QFontMetricsF(m_titleFont).elidedText(title, Qt::ElideRight, room));
    return glyphsOf(title.left(lastCutBefore(layout, line, before)) + QChar(0x2026));
}

// The last place between characters whose glyphs before it end short of `x`, as the eliding
// finds it: the line finds the character at `x`, and a step either way settles where its edge
// falls. A place inside one glyph (the letters of a ligature) is no place to cut: the eliding
// counts the whole glyph with its first letter, so the cut goes before it.
int MonthChipSource::lastCutBefore(const QTextLayout &layout, const QTextLine &line, qreal x)
{
    const int size = static_cast<int>(layout.text().size());
    const auto endsShort = [&](int at) { return line.cursorToX(at) < x; };
    const auto nextPlace = [&](int at) {
        do
            ++at;
        while (at < size && !layout.isValidCursorPosition(at));
        return at;
    };
    const auto glyphsBefore = [&](int at) {
        qsizetype glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns(0, at))
            glyphs += run.glyphIndexes().size();
        return glyphs;
    };
    int cut = std::clamp(line.xToCursor(x, QTextLine::CursorOnCharacter), 0, size);
    while (cut > 0 && (!layout.isValidCursorPosition(cut) || !endsShort(cut)))
        --cut;
    for (int next = nextPlace(cut); next <= size && endsShort(next); next = nextPlace(next))
        cut = next;
    while (cut > 0 && cut < size && glyphsBefore(cut) == glyphsBefore(nextPlace(cut))) {
        do
            --cut;
        while (cut > 0 && !layout.isValidCursorPosition(cut));
    }
    return cut;
}

QList<QGlyphRun> MonthChipSource::glyphsOf(const QString &text) const
{
    QTextLayout layout(text, m_titleFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

const MonthChipSource::TimeRuns &MonthChipSource::ellipsisRuns()
{
    if (m_ellipsis.runs.isEmpty()) {
        const QString dots(QChar(0x2026));
        QTextLayout layout(dots, m_titleFont);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        m_ellipsis = {layout.glyphRuns(), QFontMetricsF(m_titleFont).horizontalAdvance(dots)};
    }
    return m_ellipsis;
}

const MonthChipSource::TimeRuns &MonthChipSource::timeRuns(const QString &time)
{
    keepTextsOfThisThread();
    const auto kept = m_times.constFind(time);
    if (kept != m_times.cend())
        return kept.value();
    QTextLayout layout(time, m_timeFont);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return m_times
        .insert(time, {layout.glyphRuns(), QFontMetricsF(m_timeFont).horizontalAdvance(time)})
        .value();
}

qreal MonthChipSource::timeWidth(const QString &text)
{
    const auto kept = m_timeWidths.constFind(text);
    if (kept != m_timeWidths.cend())
        return kept.value();
    return m_timeWidths.insert(text, QFontMetricsF(m_timeFont).horizontalAdvance(text)).value();
}

void MonthChipSource::keepTextsOfThisThread()
{
    if (m_titlesThread == QThread::currentThread())
        return;
    m_titles.clear();
    m_times.clear();
    m_ellipsis = {};
    m_titlesThread = QThread::currentThread();
}

QImage MonthChipSource::chipGround(const QColor &tint, qreal width, qreal height, qreal radius)
{
    const GroundKey key{tint.rgba(), width, height, radius};
    const auto kept = m_grounds.constFind(key);
    if (kept != m_grounds.cend())
        return kept.value();
    if (m_grounds.size() >= kMostGroundsKept)
        m_grounds.clear();
    QImage ground(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)),
                  QImage::Format_ARGB32_Premultiplied);
    ground.fill(Qt::transparent);
    QPainter painter(&ground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(0, 0, width, height), radius, radius);
    painter.end();
    m_grounds.insert(key, ground);
    return ground;
}

QImage MonthChipSource::taskIcon(bool completed, qreal size, qreal ratio)
{
    // As the icon component asks for it: twice its size, in the secondary text colour.
    const int pixels = static_cast<int>(std::ceil(size * std::max<qreal>(2, ratio)));
    const QString id =
        QStringLiteral("%1/%2/%3")
            .arg(completed ? QStringLiteral("fill") : QStringLiteral("regular"),
                 completed ? QStringLiteral("check-circle") : QStringLiteral("circle"),
                 m_textSecondary.name(QColor::HexArgb).mid(1));
    const QString key = QStringLiteral("icon:%1@%2").arg(id).arg(pixels);
    const auto cached = m_images.constFind(key);
    if (cached != m_images.cend())
        return cached.value();
    QImage image;
    QQmlEngine *engine = qmlEngine(this);
    if (auto *provider = engine ? dynamic_cast<QQuickImageProvider *>(
                                      engine->imageProvider(QStringLiteral("icon")))
                                : nullptr) {
        QSize found;
        image = provider->requestImage(id, &found, QSize(pixels, pixels));
    }
    m_images.insert(key, image);
    return image;
}

QImage MonthChipSource::sticker(const QString &id, qreal size, qreal ratio)
{
    const int pixels = static_cast<int>(std::ceil(size * std::max<qreal>(2, ratio)));
    const QString key = QStringLiteral("sticker:%1@%2").arg(id).arg(pixels);
    const auto cached = m_images.constFind(key);
    if (cached != m_images.cend())
        return cached.value();
    // Cells paint on the render thread while the window's thread waits in the sync, so the
    // catalogue is asked directly: a queued call can't hand back the answer.
    QString url;
    if (m_stickers)
        QMetaObject::invokeMethod(m_stickers, "url", Qt::DirectConnection,
                                  Q_RETURN_ARG(QString, url), Q_ARG(QString, id));
    QImage image;
    if (url.startsWith(QLatin1String("qrc:")))
        url = url.mid(3);
    if (!url.isEmpty()) {
        QImageReader reader(url);
        const QSize full = reader.size();
        if (full.isValid())
            reader.setScaledSize(full.scaled(pixels, pixels, Qt::KeepAspectRatio));
        image = reader.read();
    }
    m_images.insert(key, image);
    return image;
}
