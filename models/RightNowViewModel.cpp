/*
 * Builds a plan of timed items from presets or templates and runs it as a focus session, recording
 * progress in the database. startSession writes the session and its items; timer ticks then add
 * elapsed time and end items, and advanceToNextTask moves on or calls finishSession. While a
 * session runs, m_plan, m_sessionItemIds and m_itemOutcomes share one index, m_currentIndex.
 * Elapsed time comes from clock readings, not from counting ticks, so accumulateElapsed has to run
 * before an item is ended or the session paused. An item outcome that could not be stored stays in
 * memory and is written again with the session's end.
 */
#include "models/RightNowViewModel.h"

#include "data/Database.h"
#include "models/Clock.h"
#include "models/SqlTransaction.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

// Shorter than a second, so an item ends soon after its time is up; onTimerTick still emits
// timerTick only when the whole second changes.
constexpr int tickIntervalMs = 250;
constexpr qint64 msPerMinute = 60000;

const QString statusActive = QStringLiteral("active");
const QString statusCompleted = QStringLiteral("completed");
const QString statusSkipped = QStringLiteral("skipped");
const QString statusAbandoned = QStringLiteral("abandoned");

// Saturates at the int limits, where a plain cast of a larger value would give an unrelated
// number.
int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// `whole` must be above zero; both callers return early otherwise. Time beyond the plan stays at
// 1.0.
double fraction(qint64 part, qint64 whole)
{
    return std::clamp(static_cast<double>(part) / static_cast<double>(whole), 0.0, 1.0);
}

QVariantMap presetToMap(const PresetTask &preset)
{
    return {
        {QStringLiteral("id"), preset.id},
        {QStringLiteral("name"), preset.name},
        {QStringLiteral("defaultMinutes"), preset.defaultMinutes},
        {QStringLiteral("color"), preset.color},
        {QStringLiteral("iconName"), preset.iconName},
        {QStringLiteral("categoryId"), preset.categoryId},
        {QStringLiteral("sortOrder"), preset.sortOrder},
    };
}

// Copies the preset fields present in the map over the record; absent keys keep their value.
void applyPresetFields(PresetTask &preset, const QVariantMap &data)
{
    // The type of the record's field, not that of the map's value, picks the conversion. A present
    // value that can't be read as a number therefore becomes 0 in an int field.
    const auto take = [&data](const char *key, auto &field) {
        const QString name = QString::fromLatin1(key);
        if (!data.contains(name))
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int>)
            field = data.value(name).toInt();
        else
            field = data.value(name).toString();
    };
    take("name", preset.name);
    take("defaultMinutes", preset.defaultMinutes);
    take("color", preset.color);
    take("iconName", preset.iconName);
    take("categoryId", preset.categoryId);
    take("sortOrder", preset.sortOrder);
}

QString removedItemsMessage(int removed)
{
    if (removed == 1)
        return QStringLiteral(
            "1 plan item used a deleted preset and was removed. Check the plan, then start.");
    return QStringLiteral("%1 plan items used deleted presets and were removed. Check the plan, "
                          "then start.")
        .arg(removed);
}

} // namespace

RightNowViewModel::RightNowViewModel(QObject *parent)
    : QObject(parent)
    , m_presetRepo(Database::instance().connection())
    , m_templateRepo(Database::instance().connection())
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(tickIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &RightNowViewModel::onTimerTick);
    // The session is closed at aboutToQuit, while the application object still exists. The
    // destructor covers an object destroyed earlier or created without an application.
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &RightNowViewModel::closeUnfinishedSession);
    }
    // Runs before this object can start a session of its own, so the "active" rows found here come
    // from earlier runs.
    closeStaleSessions();
    reloadPresets();
    reloadTemplates();
}

RightNowViewModel::~RightNowViewModel()
{
    // Does nothing if aboutToQuit already closed the session, since that cleared m_sessionActive.
    closeUnfinishedSession();
}

int RightNowViewModel::roundedMinutes(qint64 milliseconds)
{
    // Rounds half up: 89,999 ms gives 1 minute and 90,000 ms gives 2. Anything under 30 seconds is
    // recorded as 0.
    return clampToInt((milliseconds + msPerMinute / 2) / msPerMinute);
}

// --- presets, plan and templates ---

QVariantList RightNowViewModel::currentPlan() const
{
    QVariantList maps;
    for (int i = 0; i < m_plan.size(); ++i)
        maps.append(planItemToMap(m_plan.at(i), i));
    return maps;
}

int RightNowViewModel::totalPlannedMinutes() const
{
    return clampToInt(plannedMinutesSum());
}

qint64 RightNowViewModel::plannedMinutesSum() const
{
    // Summed in 64 bits, so several very long items can't overflow before totalPlannedMinutes
    // clamps the result.
    qint64 sum = 0;
    for (const PlanItem &item : m_plan)
        sum += item.durationMinutes;
    return sum;
}

QVariantMap RightNowViewModel::planItemToMap(const PlanItem &item, int index) const
{
    return {
        {QStringLiteral("presetId"), item.presetId},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("color"), item.color},
        {QStringLiteral("iconName"), item.iconName},
        {QStringLiteral("durationMinutes"), item.durationMinutes},
        {QStringLiteral("index"), index},
    };
}

void RightNowViewModel::reloadPresets()
{
    m_presetTasks.clear();
    for (const PresetTask &preset : m_presetRepo.findAll())
        m_presetTasks.append(presetToMap(preset));
    emit presetsChanged();
}

void RightNowViewModel::reloadTemplates()
{
    m_templates.clear();
    for (const PlanTemplate &planTemplate : m_templateRepo.findAll()) {
        QVariantList items;
        qint64 totalMinutes = 0;
        // Each template's items are read with a query of their own; the total is added up here
        // from the same rows that go into the map.
        for (const QVariantMap &item : m_templateRepo.findItemsForTemplate(planTemplate.id)) {
            totalMinutes += item.value(QStringLiteral("durationMinutes")).toInt();
            items.append(item);
        }
        m_templates.append(QVariantMap{
            {QStringLiteral("id"), planTemplate.id},
            {QStringLiteral("name"), planTemplate.name},
            {QStringLiteral("description"), planTemplate.description},
            {QStringLiteral("items"), items},
            {QStringLiteral("itemCount"), items.size()},
            {QStringLiteral("totalMinutes"), clampToInt(totalMinutes)},
        });
    }
    emit templatesChanged();
}

void RightNowViewModel::refreshAll()
{
    reloadPresets();
    reloadTemplates();
}

void RightNowViewModel::createPreset(const QVariantMap &data)
{
    PresetTask preset;
    applyPresetFields(preset, data);
    // Set after the map is applied, to mark the record as new. Fields the map lacks keep the
    // defaults of PresetTask.
    preset.id = -1;
    if (m_presetRepo.create(preset) > 0)
        reloadPresets();
}

void RightNowViewModel::updatePreset(int id, const QVariantMap &data)
{
    // Starts from the stored record, so a map holding only "color" changes the colour and leaves
    // the rest as it was. Items already in the plan keep their copied name and colour.
    std::optional<PresetTask> preset = m_presetRepo.findById(id);
    if (!preset)
        return;
    applyPresetFields(*preset, data);
    preset->id = id;
    if (m_presetRepo.update(*preset))
        reloadPresets();
}

void RightNowViewModel::deletePreset(int id)
{
    // Dropping plan items during a session would shift m_plan against m_sessionItemIds and
    // m_itemOutcomes.
    if (m_sessionActive) {
        emit errorOccurred(QStringLiteral("Finish or abandon the current session first."));
        return;
    }
    // Read before the delete, while the preset is still there: these templates would have no items
    // left, so they are removed along with it.
    const QList<int> emptiedTemplates = m_templateRepo.templatesOnlyUsingPreset(id);
    SqlTransaction transaction(Database::instance().connection());
    bool ok = transaction.isActive() && m_presetRepo.remove(id);
    for (int templateId : emptiedTemplates) {
        if (!ok)
            break;
        ok = m_templateRepo.remove(templateId);
    }
    // The preset and the emptied templates go together or not at all. The plan in memory is
    // touched only after the commit, so a failure leaves it matching the database.
    if (!ok || !transaction.commit()) {
        transaction.rollback();
        emit errorOccurred(QStringLiteral("Couldn't delete the preset."));
        return;
    }
    if (dropItemsOfPreset(id) > 0)
        emit planChanged();
    reloadPresets();
    reloadTemplates();
}

// Tells what deleting the preset would affect. The emptied templates come from the same query
// deletePreset uses, so the number shown agrees with what it removes.
QVariantMap RightNowViewModel::presetUsage(int presetId) const
{
    const int templateCount = m_templateRepo.countTemplatesUsingPreset(presetId);
    const auto emptied = m_templateRepo.templatesOnlyUsingPreset(presetId).size();
    const int sessionCount = m_templateRepo.countSessionsUsingPreset(presetId);
    // Counts items, not distinct presets: a preset planned twice gives 2.
    const auto inPlan = std::count_if(m_plan.cbegin(), m_plan.cend(), [presetId](const auto &item) {
        return item.presetId == presetId;
    });
    return {
        {QStringLiteral("templateCount"), templateCount},
        {QStringLiteral("emptiedTemplateCount"), static_cast<int>(emptied)},
        {QStringLiteral("sessionCount"), sessionCount},
        {QStringLiteral("planItemCount"), static_cast<int>(inPlan)},
    };
}

int RightNowViewModel::dropItemsOfPreset(int presetId)
{
    return static_cast<int>(
        m_plan.removeIf([presetId](const PlanItem &item) { return item.presetId == presetId; }));
}

void RightNowViewModel::addToPlan(int presetId, int durationMinutes)
{
    if (planLocked())
        return;
    const std::optional<PresetTask> preset = m_presetRepo.findById(presetId);
    if (!preset)
        return;
    // Copies the preset's values, so a later edit of the preset doesn't change the plan. A
    // duration below 1, such as 0, means the preset's default.
    m_plan.append(PlanItem{preset->id, preset->name, preset->color, preset->iconName,
                           durationMinutes >= 1 ? durationMinutes : preset->defaultMinutes});
    emit planChanged();
}

void RightNowViewModel::removeFromPlan(int index)
{
    if (planLocked() || !validIndex(index))
        return;
    m_plan.removeAt(index);
    emit planChanged();
}

void RightNowViewModel::reorderPlan(int fromIndex, int toIndex)
{
    if (planLocked() || !validIndex(fromIndex) || !validIndex(toIndex) || fromIndex == toIndex)
        return;
    // toIndex is the final position: moving 0 to 2 in A, B, C gives B, C, A.
    m_plan.move(fromIndex, toIndex);
    emit planChanged();
}

void RightNowViewModel::setItemDuration(int index, int minutes)
{
    if (planLocked() || !validIndex(index) || minutes < 1)
        return;
    // Setting the same value again emits nothing, so a control bound to the duration doesn't
    // trigger another update.
    if (m_plan.at(index).durationMinutes == minutes)
        return;
    m_plan[index].durationMinutes = minutes;
    emit planChanged();
}

void RightNowViewModel::clearPlan()
{
    if (planLocked())
        return;
    m_plan.clear();
    emit planChanged();
}

void RightNowViewModel::saveAsTemplate(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || m_plan.isEmpty())
        return;
    // The template and its items are stored in one transaction, so a failure part way leaves no
    // template with only some of its items. The loop stops at the first item that fails, and its
    // index is stored as the item's position.
    SqlTransaction transaction(Database::instance().connection());
    const int templateId =
        transaction.isActive() ? m_templateRepo.create(PlanTemplate(-1, trimmed, QString())) : -1;
    bool ok = templateId > 0;
    for (int i = 0; ok && i < m_plan.size(); ++i)
        ok = m_templateRepo.addItem(templateId, m_plan.at(i).presetId, m_plan.at(i).durationMinutes,
                                    i);
    if (!ok || !transaction.commit()) {
        transaction.rollback();
        emit errorOccurred(QStringLiteral("Couldn't save the template. Nothing was saved."));
        return;
    }
    reloadTemplates();
}

void RightNowViewModel::loadTemplate(int templateId)
{
    if (planLocked())
        return;
    const QList<QVariantMap> items = m_templateRepo.findItemsForTemplate(templateId);
    // A template that yields no items leaves the current plan in place instead of emptying it.
    if (items.isEmpty())
        return;
    m_plan.clear();
    for (const QVariantMap &item : items) {
        // The repository's key is "presetTaskId", while the plan's own maps use "presetId".
        m_plan.append(PlanItem{item.value(QStringLiteral("presetTaskId")).toInt(),
                               item.value(QStringLiteral("name")).toString(),
                               item.value(QStringLiteral("color")).toString(),
                               item.value(QStringLiteral("iconName")).toString(),
                               item.value(QStringLiteral("durationMinutes")).toInt()});
    }
    emit planChanged();
}

void RightNowViewModel::deleteTemplate(int templateId)
{
    if (m_templateRepo.remove(templateId))
        reloadTemplates();
}

void RightNowViewModel::reloadAfterDataChange()
{
    // The session is dropped without writing its end, because its row ids belong to the content
    // that was replaced. resetSession leaves the counters and elapsed times alone, so they are
    // cleared here.
    m_timer->stop();
    resetSession();
    m_tasksCompleted = 0;
    m_tasksSkipped = 0;
    m_taskElapsedMs = 0;
    m_sessionElapsedMs = 0;
    m_plan.clear();
    // The new content may hold sessions that were still running when it was saved.
    closeStaleSessions();
    reloadPresets();
    reloadTemplates();
    emit planChanged();
    emit sessionStateChanged();
    emit currentTaskChanged();
    emit timerTick();
}

// --- the running session ---

qint64 RightNowViewModel::nowMs()
{
    // This reading can go back when the clock is changed, so both places that take a difference
    // clamp it at zero.
    return Clock::now().toMSecsSinceEpoch();
}

qint64 RightNowViewModel::pendingTickMs() const
{
    // -1 means time isn't being counted: no session, or a paused one.
    if (m_lastTickMs < 0)
        return 0;
    // Time since the last tick, read without storing it, so the live getters are current between
    // ticks and stay const.
    return std::max<qint64>(0, nowMs() - m_lastTickMs);
}

qint64 RightNowViewModel::liveTaskElapsedMs() const
{
    return m_taskElapsedMs + pendingTickMs();
}

qint64 RightNowViewModel::liveSessionElapsedMs() const
{
    return m_sessionElapsedMs + pendingTickMs();
}

void RightNowViewModel::accumulateElapsed()
{
    // While paused this adds nothing, which lets complete, skip and abandon call it without
    // checking for a pause.
    if (m_lastTickMs < 0)
        return;
    const qint64 now = nowMs();
    // A clock set back adds nothing; counting goes on from the new reading.
    const qint64 pending = std::max<qint64>(0, now - m_lastTickMs);
    m_taskElapsedMs += pending;
    m_sessionElapsedMs += pending;
    // Moving the mark makes repeated calls harmless: with the mark at 1000 and now at 1250, 250 ms
    // are added once, and a second call adds only what has passed since.
    m_lastTickMs = now;
}

int RightNowViewModel::elapsedSeconds() const
{
    return clampToInt(liveTaskElapsedMs() / 1000);
}

int RightNowViewModel::remainingSeconds() const
{
    if (!validIndex(m_currentIndex))
        return 0;
    const qint64 planned = qint64(m_plan.at(m_currentIndex).durationMinutes) * 60;
    // Elapsed time is cut to whole seconds first, so elapsed and remaining add up to the plan: 1.9
    // s into 25 minutes gives 1 and 1499. Overtime stays at 0.
    return clampToInt(std::max<qint64>(0, planned - liveTaskElapsedMs() / 1000));
}

double RightNowViewModel::taskProgress() const
{
    if (!validIndex(m_currentIndex))
        return 0.0;
    const qint64 plannedMs = qint64(m_plan.at(m_currentIndex).durationMinutes) * msPerMinute;
    // An item without a planned duration counts as done, which also avoids dividing by zero.
    if (plannedMs <= 0)
        return 1.0;
    return fraction(liveTaskElapsedMs(), plannedMs);
}

double RightNowViewModel::sessionProgress() const
{
    const qint64 plannedMs = plannedMinutesSum() * msPerMinute;
    if (!m_sessionActive || m_plan.isEmpty() || plannedMs <= 0)
        return 0.0;
    // Measures time spent against the whole plan, not items done. With two 30-minute items,
    // skipping the first after 10 minutes and finishing the second ends at 40/60, about 0.67.
    return fraction(liveSessionElapsedMs(), plannedMs);
}

QVariantMap RightNowViewModel::currentTask() const
{
    if (!m_sessionActive || !validIndex(m_currentIndex))
        return {};
    QVariantMap map = planItemToMap(m_plan.at(m_currentIndex), m_currentIndex);
    map.insert(QStringLiteral("elapsedSeconds"), elapsedSeconds());
    map.insert(QStringLiteral("remainingSeconds"), remainingSeconds());
    map.insert(QStringLiteral("progress"), taskProgress());
    return map;
}

QVariantMap RightNowViewModel::nextTask() const
{
    const int next = m_currentIndex + 1;
    // Empty on the last item, since there is nothing after it.
    if (!m_sessionActive || !validIndex(next))
        return {};
    return planItemToMap(m_plan.at(next), next);
}

int RightNowViewModel::dropItemsOfDeletedPresets()
{
    // Looks each preset up in the database instead of m_presetTasks, so it doesn't depend on the
    // cached list being current.
    return static_cast<int>(m_plan.removeIf(
        [this](const PlanItem &item) { return !m_presetRepo.findById(item.presetId); }));
}

void RightNowViewModel::startSession()
{
    if (m_sessionActive || m_plan.isEmpty())
        return;
    // The plan copies its preset data, so it can outlive a preset. If items had to go, the start
    // is called off to let the user see the shorter plan; a second call can then start it.
    const int removed = dropItemsOfDeletedPresets();
    if (removed > 0) {
        emit planChanged();
        emit errorOccurred(removedItemsMessage(removed));
        return;
    }

    // The session, its items and the first item's "active" mark are one transaction, so no session
    // is stored with only part of its items.
    SqlTransaction transaction(Database::instance().connection());
    const int sessionId =
        transaction.isActive() ? m_templateRepo.createSession(-1, totalPlannedMinutes()) : -1;
    QList<int> itemIds;
    bool ok = sessionId > 0;
    for (int i = 0; ok && i < m_plan.size(); ++i) {
        const PlanItem &item = m_plan.at(i);
        const int itemId =
            m_templateRepo.createSessionItem(sessionId, item.presetId, item.durationMinutes, i);
        ok = itemId > 0;
        itemIds.append(itemId);
    }
    // first() is valid here: the plan was not empty, and with `ok` still true each of its items
    // has added an id.
    ok = ok && m_templateRepo.updateSessionItem(itemIds.first(), statusActive, 0);
    if (!ok || !transaction.commit()) {
        transaction.rollback();
        emit errorOccurred(QStringLiteral("Couldn't start the session. Nothing was saved."));
        return;
    }

    // The running state is set only after the commit, so a failed start leaves the object without
    // a session.
    m_sessionId = sessionId;
    m_sessionItemIds = itemIds;
    // One empty outcome per item. An empty status marks an item that hasn't ended, and
    // writeSessionEnd passes over it.
    m_itemOutcomes = QList<ItemOutcome>(itemIds.size());
    m_currentIndex = 0;
    m_sessionActive = true;
    m_paused = false;
    m_taskElapsedMs = 0;
    m_sessionElapsedMs = 0;
    m_savedTaskMinutes = 0;
    m_savedSessionMinutes = 0;
    m_lastTickMs = nowMs();
    // Second 0 is announced by the timerTick below, so the first tick within that second doesn't
    // repeat it.
    m_lastSecond = 0;
    m_tasksCompleted = 0;
    m_tasksSkipped = 0;
    m_lastStats.clear();
    m_timer->start();
    emit sessionStateChanged();
    emit currentTaskChanged();
    emit timerTick();
}

void RightNowViewModel::onTimerTick()
{
    if (!m_sessionActive || m_paused)
        return;
    accumulateElapsed();
    // One tick ends at most one item. If ticks stop for 30 minutes during a 10-minute item while
    // the clock runs on, the whole gap is charged to that item and the next one starts at 0.
    if (validIndex(m_currentIndex) &&
        m_taskElapsedMs >= qint64(m_plan.at(m_currentIndex).durationMinutes) * msPerMinute) {
        completeCurrentTask();
        return;
    }
    checkpointProgress();
    const int second = clampToInt(m_taskElapsedMs / 1000);
    if (second != m_lastSecond) {
        m_lastSecond = second;
        emit timerTick();
    }
}

// Keeps the rows of the running item and session at the minutes counted so far, so a crash
// or power cut loses at most the minute in progress.
void RightNowViewModel::checkpointProgress()
{
    if (!validIndex(m_currentIndex))
        return;
    // Rounded values change at the half minute, so the first write comes 30 seconds in. From the
    // second item on, item and session may cross that point at different moments, so either change
    // causes a write.
    const int taskMinutes = roundedMinutes(m_taskElapsedMs);
    const int sessionMinutes = roundedMinutes(m_sessionElapsedMs);
    if (taskMinutes == m_savedTaskMinutes && sessionMinutes == m_savedSessionMinutes)
        return;
    m_templateRepo.recordSessionItemMinutes(m_sessionItemIds.at(m_currentIndex), taskMinutes);
    m_templateRepo.updateSessionStatus(m_sessionId, statusActive, sessionMinutes);
    // A failed write is logged and tried again a minute later, not on every tick.
    m_savedTaskMinutes = taskMinutes;
    // Remembered whether or not the writes succeeded, which is what holds off the next attempt
    // until a value changes.
    m_savedSessionMinutes = sessionMinutes;
}

void RightNowViewModel::pauseSession()
{
    if (!m_sessionActive || m_paused)
        return;
    // Must come before m_lastTickMs is set to -1, or the time since the last tick would be lost.
    // After that the live getters stand still.
    accumulateElapsed();
    m_lastTickMs = -1;
    m_timer->stop();
    m_paused = true;
    checkpointProgress();
    emit sessionStateChanged();
    emit timerTick();
}

void RightNowViewModel::resumeSession()
{
    if (!m_sessionActive || !m_paused)
        return;
    // A fresh mark keeps the pause out of the count: paused at 10:00 and resumed at 10:20,
    // counting goes on from 10:20.
    m_lastTickMs = nowMs();
    m_timer->start();
    m_paused = false;
    emit sessionStateChanged();
    emit timerTick();
}

void RightNowViewModel::completeCurrentTask()
{
    // There is no check for a pause: completing a paused item moves on to the next, which waits at
    // 0 until resumeSession.
    if (!m_sessionActive || !validIndex(m_currentIndex))
        return;
    accumulateElapsed();
    // Taken now because advanceToNextTask changes m_currentIndex, and sets it to -1 when the
    // session ends.
    const QString name = m_plan.at(m_currentIndex).name;
    endCurrentItem(statusCompleted);
    ++m_tasksCompleted;
    advanceToNextTask();
    // Only now: a handler sees the session already on the next item (or ended).
    emit taskCompleted(name);
}

void RightNowViewModel::skipCurrentTask()
{
    if (!m_sessionActive || !validIndex(m_currentIndex))
        return;
    accumulateElapsed();
    // A skipped item still records the minutes spent on it. This has to precede advanceToNextTask,
    // which resets the time and moves the index.
    endCurrentItem(statusSkipped);
    ++m_tasksSkipped;
    advanceToNextTask();
}

void RightNowViewModel::endCurrentItem(const QString &status)
{
    // The outcome is kept in memory even when the write fails; `saved` then stays false and
    // writeSessionEnd tries that row again.
    ItemOutcome &outcome = m_itemOutcomes[m_currentIndex];
    outcome.status = status;
    outcome.minutes = roundedMinutes(m_taskElapsedMs);
    outcome.saved = m_templateRepo.updateSessionItem(m_sessionItemIds.at(m_currentIndex), status,
                                                     outcome.minutes);
    if (!outcome.saved)
        reportProgressNotSaved();
}

void RightNowViewModel::advanceToNextTask()
{
    // m_lastTickMs is left as it is: the callers have just brought it up to date, so the next
    // item's time continues from there without a gap.
    ++m_currentIndex;
    m_taskElapsedMs = 0;
    m_lastSecond = 0;
    // Matches the 0 minutes written for the new item below, so checkpointProgress writes again
    // once its first rounded minute is reached.
    m_savedTaskMinutes = 0;
    if (!validIndex(m_currentIndex)) {
        // Running out of items ends the session as "completed", even if some or all of them were
        // skipped.
        finishSession(statusCompleted);
        return;
    }
    if (!m_templateRepo.updateSessionItem(m_sessionItemIds.at(m_currentIndex), statusActive, 0))
        reportProgressNotSaved();
    emit currentTaskChanged();
    emit timerTick();
}

void RightNowViewModel::reportProgressNotSaved()
{
    emit errorOccurred(QStringLiteral("Couldn't save the session's progress. It will be saved "
                                      "again when the session ends."));
}

void RightNowViewModel::abandonSession()
{
    if (!m_sessionActive)
        return;
    accumulateElapsed();
    // Needs the index and time of the running item, so it comes before finishSession, which resets
    // the index.
    skipRemainingItems();
    finishSession(statusAbandoned);
}

// Requires a running session, which both callers check, because the count below relies on
// m_currentIndex not being -1. With five items and index 2, items 2 to 4 become skipped and
// m_tasksSkipped grows by 3; item 2 keeps its minutes, the others get 0. Their outcomes are marked
// unsaved, so writeSessionEnd stores them.
void RightNowViewModel::skipRemainingItems()
{
    for (int i = std::max(m_currentIndex, 0); i < m_itemOutcomes.size(); ++i) {
        m_itemOutcomes[i] = ItemOutcome{
            statusSkipped, i == m_currentIndex ? roundedMinutes(m_taskElapsedMs) : 0, false};
    }
    m_tasksSkipped += static_cast<int>(m_plan.size()) - m_currentIndex;
}

// Writes every item outcome not stored yet and the session's end, all or nothing.
bool RightNowViewModel::writeSessionEnd(const QString &status, int actualMinutes)
{
    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive())
        return false;
    for (int i = 0; i < m_itemOutcomes.size(); ++i) {
        const ItemOutcome &outcome = m_itemOutcomes.at(i);
        // Outcomes already stored when their item ended are not written again.
        if (outcome.saved || outcome.status.isEmpty())
            continue;
        if (!m_templateRepo.updateSessionItem(m_sessionItemIds.at(i), outcome.status,
                                              outcome.minutes))
            return false;
    }
    if (!m_templateRepo.updateSessionStatus(m_sessionId, status, actualMinutes) ||
        !m_templateRepo.finishSession(m_sessionId, actualMinutes))
        return false;
    if (!transaction.commit())
        return false;
    // Marked only after the commit, since rows updated in a transaction that doesn't commit are
    // not stored.
    for (ItemOutcome &outcome : m_itemOutcomes)
        outcome.saved = true;
    return true;
}

void RightNowViewModel::finishSession(const QString &status)
{
    // Adds the last moments to the session's total; the item outcomes have been fixed by now.
    accumulateElapsed();
    m_lastTickMs = -1;
    m_timer->stop();
    const int actual = roundedMinutes(m_sessionElapsedMs);
    const bool saved = writeSessionEnd(status, actual);
    const QVariantMap stats = {
        {QStringLiteral("status"), status},
        {QStringLiteral("totalPlannedMinutes"), totalPlannedMinutes()},
        {QStringLiteral("totalActualMinutes"), actual},
        {QStringLiteral("tasksCompleted"), m_tasksCompleted},
        {QStringLiteral("tasksSkipped"), m_tasksSkipped},
        {QStringLiteral("totalTasks"), planItemCount()},
    };
    // Reset before the signals, so their handlers find the session over and can start another. The
    // plan stays, so it can be run again.
    resetSession();
    if (saved)
        m_lastStats = stats;
    emit sessionStateChanged();
    emit currentTaskChanged();
    emit timerTick();
    // No summary over rows that still read "active": the next start closes them.
    if (saved)
        emit sessionCompleted(stats);
    else
        emit errorOccurred(QStringLiteral("Couldn't save the end of the session. Its record "
                                          "will be closed the next time Tandry starts."));
}

void RightNowViewModel::resetSession()
{
    // Clears what identifies the running session. The plan, the elapsed times and the completed
    // and skipped counts remain; startSession zeroes the times and counts.
    m_currentIndex = -1;
    m_sessionId = -1;
    m_sessionActive = false;
    m_paused = false;
    m_sessionItemIds.clear();
    m_itemOutcomes.clear();
    m_lastTickMs = -1;
    m_lastSecond = -1;
}

// At quit a running or paused session ends as abandoned with the time counted so far, so no
// row stays "active" and the statistics keep that time.
void RightNowViewModel::closeUnfinishedSession()
{
    if (!m_sessionActive)
        return;
    accumulateElapsed();
    m_timer->stop();
    // Works like abandonSession but emits no signals, and a failed write goes to the log instead
    // of to the user, as the object or the application is on its way out.
    skipRemainingItems();
    if (!writeSessionEnd(statusAbandoned, roundedMinutes(m_sessionElapsedMs)))
        qWarning() << "RightNowViewModel: the running session could not be recorded at quit";
    resetSession();
}

// Sessions left "active" by a run that ended without recording them (a crash, a power cut).
void RightNowViewModel::closeStaleSessions()
{
    // Both callers run this with no session in memory, so the one being counted can't be among the
    // rows closed.
    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive())
        return;
    const int closed = m_templateRepo.closeUnfinishedSessions();
    // A negative result means the update failed and is not committed. Zero is committed too, but
    // only a positive count is logged.
    if (closed >= 0 && transaction.commit() && closed > 0)
        qInfo() << "Closed" << closed << "focus session(s) left unfinished by an earlier run";
}
