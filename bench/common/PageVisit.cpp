#include "bench/common/PageVisit.h"

#include "bench/common/BenchWindow.h"
#include "bench/common/ChangeOnScreen.h"
#include "bench/common/PageFloor.h"
#include "bench/common/ScreenFrames.h"
#include "bench/common/Smoke.h"

#include <QQuickWindow>
#include <QTextStream>

namespace PageVisit {

namespace {

int report(const QString &name, const ChangeOnScreen::Timing &visit)
{
    QTextStream out(stdout);
    const auto print = [&out](const QString &key, double value) {
        out << key << ' ' << QString::number(value, 'f', 2) << '\n';
    };
    print(name, visit.completeMs);
    print(name + "-first-frame", visit.firstMs);
    print(name + "-full", visit.fullMs);
    print(name + "-work", visit.completeWorkMs);
    out.flush();
    if (visit.firstMs >= 0)
        return 0;
    QTextStream(stderr) << name << ": the screen never showed the page\n";
    // A smoke run's short watch on a busy machine may end before the first frame: it checks
    // that the steps run, not how soon.
    return BenchSmoke::on() ? 0 : 1;
}

QByteArray keyOf(int page)
{
    return "ctrl+" + QByteArray::number(page + 1);
}

} // namespace

int settleMs()
{
    return BenchSmoke::pick(2500, 300);
}

int watchMs()
{
    return BenchSmoke::pick(2000, 300);
}

bool openSettled(BenchWindow &bench, const QString &database)
{
    if (!bench.open(database, settleMs()))
        return false;
    // The pages are built ahead a while after the start; a slow machine may take longer than
    // the settling, and a visit is timed once they are there and the window is still again.
    const double waitUntil = ScreenFrames::nowMs() + 30000;
    bool waited = false;
    while (!bench.window()->property("pagesBuilt").toBool() && ScreenFrames::nowMs() < waitUntil) {
        ChangeOnScreen::runFor(50);
        waited = true;
    }
    if (!bench.window()->property("pagesBuilt").toBool()) {
        QTextStream(stderr) << "the pages were not built ahead\n";
        return false;
    }
    if (waited)
        ChangeOnScreen::runFor(settleMs() / 2);
    return true;
}

int inPlanner(const BenchWindow &bench, const QString &name, int watchMs, int page)
{
    return report(name,
                  ChangeOnScreen::measureKeys(bench.window(), keyOf(page).constData(), watchMs));
}

int byOutsideKey(const BenchWindow &bench, const QString &name, int waitMs, int watchMs)
{
    QTextStream(stdout) << "ready" << Qt::endl;
    return report(name, ChangeOnScreen::measureAwaitedKey(bench.window(), waitMs, watchMs));
}

int inFloor(int page, const QString &name, int watchMs)
{
    PageFloor floor;
    QQuickWindow *window = floor.open();
    if (!window)
        return 1;
    ChangeOnScreen::runFor(settleMs());
    return report(name, ChangeOnScreen::measureKeys(window, keyOf(page).constData(), watchMs));
}

} // namespace PageVisit
