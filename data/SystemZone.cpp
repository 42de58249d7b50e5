#include "data/SystemZone.h"

#include <QFile>
#include <QFileInfo>

#include <ctime>

namespace {

constexpr int kHourMs = 60 * 60 * 1000;

QByteArray currentTz()
{
    QByteArray value = qgetenv("TZ");
    if (value.startsWith(':'))
        value.remove(0, 1);
    return value;
}

// "…/zoneinfo/Europe/Berlin" names Europe/Berlin; any other file is named by its path.
QByteArray zoneFromFile(const QString &path)
{
    const QString marker = QStringLiteral("/zoneinfo/");
    const qsizetype at = path.lastIndexOf(marker);
    if (at >= 0 && at + marker.size() < path.size())
        return path.mid(at + marker.size()).toUtf8();
    return path.toUtf8();
}

} // namespace

SystemZone::SystemZone(QObject *parent)
    : SystemZone(Sources(), parent)
{}

SystemZone::SystemZone(const Sources &sources, QObject *parent)
    : QObject(parent)
    , m_sources(sources)
{
    // A TZ that differs from the system's zone was chosen by whoever started the planner; one
    // that equals it was most likely set by an earlier planner that handed over or restarted.
    const QByteArray system = readSystemZone(m_sources);
    const QByteArray given = currentTz();
    m_follows = given.isEmpty() || given == system;
    if (m_follows)
        apply(system);
    else
        m_zoneId = given;
    m_hourly.setInterval(kHourMs);
    connect(&m_hourly, &QTimer::timeout, this, &SystemZone::recheck);
}

QByteArray SystemZone::readSystemZone(const Sources &sources)
{
    const QFileInfo link(sources.localtimeLink);
    if (link.isSymLink()) {
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty() && target.contains(QStringLiteral("/zoneinfo/")))
            return zoneFromFile(target);
    }
    QFile named(sources.timezoneFile);
    if (named.open(QIODevice::ReadOnly)) {
        const QByteArray name = named.readLine().trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (link.exists())
        return zoneFromFile(link.canonicalFilePath());
    return {};
}

bool SystemZone::recheck()
{
    if (!m_follows)
        return false;
    const QByteArray system = readSystemZone(m_sources);
    if (system == m_zoneId)
        return false;
    apply(system);
    emit zoneChanged();
    return true;
}

void SystemZone::watch()
{
    if (!m_follows)
        return;
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &SystemZone::recheck);
    }
    // Zone tools replace the link rather than write through it, which only the folder sees.
    for (const QString &path : {m_sources.localtimeLink, m_sources.timezoneFile}) {
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo::exists(folder) && !m_watcher->directories().contains(folder))
            m_watcher->addPath(folder);
    }
    m_hourly.start();
}

void SystemZone::apply(const QByteArray &zoneId)
{
    m_zoneId = zoneId;
    if (zoneId.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", ':' + zoneId);
    tzset();
}
