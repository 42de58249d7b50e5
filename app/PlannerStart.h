#pragma once

#include "app/SystemServices.h"

#include <QQmlApplicationEngine>

class GraphicsWarmUp;
class QApplication;
class QQuickWindow;
class SystemZone;

// The planner's start from the QML engine to its main window with the first page on the way:
// the database, the services in their fixed order, the window and its first frame. The program
// entry runs it before its event loop; the benchmarks run the window they time through it too.
class PlannerStart
{
public:
    PlannerStart(QApplication *application, GraphicsWarmUp *graphicsWarmUp);
    PlannerStart(const PlannerStart &) = delete;
    PlannerStart &operator=(const PlannerStart &) = delete;
    // Lets go of the main window before the engine destroys it.
    ~PlannerStart();

    // False when the database cannot be opened (logged). The zone, when given, is followed:
    // after a change of the system's zone "today" may be another day.
    bool run(SystemZone *zone, const SystemServices::Outside &outside = {});

    QQmlApplicationEngine &engine() { return m_engine; }
    // The main window; null when Main could not be made.
    QQuickWindow *window() const;

private:
    QApplication *m_application;
    GraphicsWarmUp *m_graphicsWarmUp;
    QQmlApplicationEngine m_engine;
};
