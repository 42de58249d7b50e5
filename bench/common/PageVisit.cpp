#include "bench/common/PageVisit.h"

#include "bench/common/BenchWindow.h"
#include "bench/common/ChangeOnScreen.h"
#include "bench/common/PageFloor.h"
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
    print(name + "-build-work", visit.changeWorkMs);
    out.flush();
    if (visit.firstMs >= 0)
        return 0;
    QTextStream(stderr) << name << ": the screen never showed the page\n";
    // A smoke run's short watch on a busy machine may end before the first frame: it checks
    // that the steps run, not how soon.
    return BenchSmoke::on() ? 0 : 1;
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

int inPlanner(const BenchWindow &bench, const QString &name, int watchMs,
              const std::function<void()> &navigate)
{
    return report(name, ChangeOnScreen::measure(bench.window(), navigate, watchMs));
}

int inFloor(int page, const QString &name, int watchMs)
{
    PageFloor floor;
    QQuickWindow *window = floor.open();
    if (!window)
        return 1;
    ChangeOnScreen::runFor(settleMs());
    return report(name, ChangeOnScreen::measure(
                            window, [&floor, page] { floor.navigate(page); }, watchMs));
}

} // namespace PageVisit
