#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "data/PlanTemplateRepository.h"
#include "data/PresetTaskRepository.h"

class QTimer;

// One activity of the focus plan. Name, colour and icon are copies taken from the preset when
// the item was made; later edits of the preset do not reach it.
struct PlanItem
{
    int presetId = -1;
    QString name;
    QString color;
    QString iconName;
    int durationMinutes = 0;
};

// Focus sessions ("rightNowVM"): the preset library, the plan built from it, saved plan
// templates, and the running session with its countdown, recorded in plan_sessions and
// plan_session_items. Time is counted on the wall clock of models/Clock.
class RightNowViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList presetTasks READ presetTasks NOTIFY presetsChanged)
    Q_PROPERTY(QVariantList currentPlan READ currentPlan NOTIFY planChanged)
    Q_PROPERTY(int totalPlannedMinutes READ totalPlannedMinutes NOTIFY planChanged)
    Q_PROPERTY(int planItemCount READ planItemCount NOTIFY planChanged)
    Q_PROPERTY(bool isSessionActive READ isSessionActive NOTIFY sessionStateChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY sessionStateChanged)
    Q_PROPERTY(QVariantMap currentTask READ currentTask NOTIFY currentTaskChanged)
    Q_PROPERTY(int currentTaskIndex READ currentTaskIndex NOTIFY currentTaskChanged)
    Q_PROPERTY(int totalTasks READ totalTasks NOTIFY planChanged)
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY timerTick)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY timerTick)
    Q_PROPERTY(double taskProgress READ taskProgress NOTIFY timerTick)
    Q_PROPERTY(double sessionProgress READ sessionProgress NOTIFY timerTick)
    Q_PROPERTY(QVariantMap nextTask READ nextTask NOTIFY currentTaskChanged)
    Q_PROPERTY(QVariantList templates READ templates NOTIFY templatesChanged)
    Q_PROPERTY(QVariantMap sessionStats READ sessionStats NOTIFY sessionCompleted)

public:
    explicit RightNowViewModel(QObject *parent = nullptr);
    ~RightNowViewModel() override;

    QVariantList presetTasks() const { return m_presetTasks; }
    QVariantList currentPlan() const;
    int totalPlannedMinutes() const;
    int planItemCount() const { return static_cast<int>(m_plan.size()); }
    bool isSessionActive() const { return m_sessionActive; }
    bool isPaused() const { return m_paused; }
    QVariantMap currentTask() const;
    int currentTaskIndex() const { return m_currentIndex; }
    int totalTasks() const { return planItemCount(); }
    int elapsedSeconds() const;
    int remainingSeconds() const;
    double taskProgress() const;
    double sessionProgress() const;
    QVariantMap nextTask() const;
    QVariantList templates() const { return m_templates; }
    QVariantMap sessionStats() const { return m_lastStats; }

    Q_INVOKABLE void createPreset(const QVariantMap &data);
    Q_INVOKABLE void updatePreset(int id, const QVariantMap &data);
    Q_INVOKABLE void deletePreset(int id);
    Q_INVOKABLE QVariantMap presetUsage(int presetId) const;
    Q_INVOKABLE void addToPlan(int presetId, int durationMinutes = -1);
    Q_INVOKABLE void removeFromPlan(int index);
    Q_INVOKABLE void reorderPlan(int fromIndex, int toIndex);
    Q_INVOKABLE void setItemDuration(int index, int minutes);
    Q_INVOKABLE void clearPlan();
    Q_INVOKABLE void startSession();
    Q_INVOKABLE void pauseSession();
    Q_INVOKABLE void resumeSession();
    Q_INVOKABLE void skipCurrentTask();
    Q_INVOKABLE void completeCurrentTask();
    Q_INVOKABLE void abandonSession();
    Q_INVOKABLE void saveAsTemplate(const QString &name);
    Q_INVOKABLE void loadTemplate(int templateId);
    Q_INVOKABLE void deleteTemplate(int templateId);
    Q_INVOKABLE void refreshAll();
    Q_INVOKABLE void reloadAfterDataChange();

    // Whole minutes of a millisecond count, half a minute rounding up.
    static int roundedMinutes(qint64 milliseconds);

signals:
    void presetsChanged();
    void planChanged();
    void sessionStateChanged();
    void currentTaskChanged();
    void timerTick();
    void templatesChanged();
    void taskCompleted(const QString &taskName);
    void sessionCompleted(const QVariantMap &stats);
    void errorOccurred(const QString &message);

private slots:
    void onTimerTick();

private:
    // What became of one item of the running session, and whether its row says so yet.
    struct ItemOutcome
    {
        QString status;
        int minutes = 0;
        bool saved = false;
    };

    void reloadPresets();
    void reloadTemplates();
    int dropItemsOfPreset(int presetId);
    QVariantMap planItemToMap(const PlanItem &item, int index) const;
    bool planLocked() const { return m_sessionActive; }
    bool validIndex(int index) const { return index >= 0 && index < m_plan.size(); }
    qint64 plannedMinutesSum() const;

    static qint64 nowMs();
    qint64 pendingTickMs() const;
    qint64 liveTaskElapsedMs() const;
    qint64 liveSessionElapsedMs() const;
    void accumulateElapsed();
    void checkpointProgress();
    void endCurrentItem(const QString &status);
    void advanceToNextTask();
    void skipRemainingItems();
    bool writeSessionEnd(const QString &status, int actualMinutes);
    void finishSession(const QString &status);
    void resetSession();
    void closeUnfinishedSession();
    void closeStaleSessions();
    int dropItemsOfDeletedPresets();
    void reportProgressNotSaved();

    PresetTaskRepository m_presetRepo;
    PlanTemplateRepository m_templateRepo;
    QVariantList m_presetTasks;
    QList<PlanItem> m_plan;
    bool m_sessionActive = false;
    bool m_paused = false;
    int m_currentIndex = -1;
    int m_sessionId = -1;
    QList<int> m_sessionItemIds;
    QList<ItemOutcome> m_itemOutcomes;
    QTimer *m_timer = nullptr;
    qint64 m_taskElapsedMs = 0;
    qint64 m_sessionElapsedMs = 0;
    qint64 m_lastTickMs = -1;
    int m_lastSecond = -1;
    // Rounded minutes last written for the running item and session, so that a crash loses
    // at most the minute in progress.
    int m_savedTaskMinutes = 0;
    int m_savedSessionMinutes = 0;
    QVariantMap m_lastStats;
    int m_tasksCompleted = 0;
    int m_tasksSkipped = 0;
    QVariantList m_templates;
};
