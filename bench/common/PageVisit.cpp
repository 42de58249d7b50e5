#include "bench/common/PageVisit.h"

#include "bench/common/BenchWindow.h"
#include "bench/common/ChangeOnScreen.h"
#include "bench/common/PageFloor.h"
#include "bench/common/ScreenFrames.h"
#include "bench/common/ScreenWatch.h"
#include "bench/common/Smoke.h"

#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

#include <cmath>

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

namespace {

// The window's content (objectName "content") drawn as the entrance stands with `remaining` of
// it left: its opacity 1 - remaining, 10 x remaining px below its place (its first transform).
class EntranceState
{
public:
    explicit EntranceState(QQuickWindow *window)
        : m_window(window)
        , m_content(window->findChild<QQuickItem *>(QStringLiteral("content")))
    {
        if (!m_content)
            return;
        QQmlListReference transforms(m_content, "transform");
        m_shift = transforms.count() > 0 ? transforms.at(0) : nullptr;
    }

    bool isValid() const { return m_content && m_shift; }

    void show(double remaining)
    {
        m_content->setOpacity(1 - remaining);
        m_shift->setProperty("y", 10 * remaining);
        ChangeOnScreen::waitForFrame(m_window, 2000);
        // The server has the frame a little after the swap.
        ChangeOnScreen::runFor(20);
    }

private:
    QQuickWindow *m_window;
    QQuickItem *m_content;
    QObject *m_shift = nullptr;
};

int entranceCurve(QQuickWindow *window, const QString &name, int page, int restMs)
{
    ScreenWatch watch(window->winId());
    if (!watch.press(keyOf(page).constData()))
        return 1;
    // The entrance ends and the backdrop's stickers come to rest.
    ChangeOnScreen::runFor(restMs);
    EntranceState entrance(window);
    if (!entrance.isValid()) {
        QTextStream(stderr) << "the window has no content item with a transform\n";
        return 1;
    }
    entrance.show(0);
    const ScreenFrames::Frame placed = watch.now();
    constexpr int kDurationMs = 260;
    // A smoke run checks that the steps run, in a few drawings.
    const int kStepMs = BenchSmoke::pick(2, 26);
    double completeMs = 0;
    double fullMs = 0;
    for (int at = 0; at <= kDurationMs; at += kStepMs) {
        entrance.show(std::pow(1.0 - double(at) / kDurationMs, 3));
        const double share = ScreenFrames::differingShare(watch.now(), placed);
        if (share > ScreenFrames::kContentShare)
            completeMs = at + kStepMs;
        if (share > ScreenFrames::kFullShare)
            fullMs = at + kStepMs;
    }
    entrance.show(0);
    QTextStream out(stdout);
    out << name << ' ' << completeMs << '\n' << name << "-full " << fullMs << '\n';
    return 0;
}

} // namespace

int entranceInPlanner(const BenchWindow &bench, const QString &name, int page)
{
    // The backdrop rests ten seconds after the last input.
    constexpr int kRestMs = 11000;
    return entranceCurve(bench.window(), name, page, BenchSmoke::pick(kRestMs, 300));
}

int entranceInFloor(int page, const QString &name)
{
    PageFloor floor;
    QQuickWindow *window = floor.open();
    if (!window)
        return 1;
    ChangeOnScreen::runFor(settleMs());
    return entranceCurve(window, name, page, 1000);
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
