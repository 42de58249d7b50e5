#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// The time zone the planner reads its local wall-clock times in, held by the program. With TZ
// unset, the C library looks at the zone file again on every local-time conversion, which makes
// reading thousands of stored times slow; naming the system's zone in TZ makes it load the zone
// once. The system zone is looked up again every hour and whenever its files change, so a change
// of zone while the planner runs still takes effect.
//
// When whoever started the planner set TZ to a zone of their own choosing, that choice stands and
// nothing is followed.
class SystemZone : public QObject
{
    Q_OBJECT

public:
    // Where the system names its zone: the link to the zone file, and the text file holding the
    // zone's name (used when the link does not lead into a zone folder).
    struct Sources
    {
        QString localtimeLink = QStringLiteral("/etc/localtime");
        QString timezoneFile = QStringLiteral("/etc/timezone");
    };

    explicit SystemZone(QObject *parent = nullptr);
    explicit SystemZone(const Sources &sources, QObject *parent = nullptr);

    // The zone in force as TZ names it (without the leading ':'); empty when none is known.
    QByteArray zoneId() const { return m_zoneId; }
    bool followsSystem() const { return m_follows; }

    // Reads the system's zone again; when it differs, local times follow it from now on and
    // zoneChanged() is emitted. Returns whether the zone changed.
    bool recheck();

    // Starts the hourly re-check and the watch on the folders of the zone files.
    void watch();

    // The zone the system names, or empty when it names none.
    static QByteArray readSystemZone(const Sources &sources);

signals:
    void zoneChanged();

private:
    void apply(const QByteArray &zoneId);

    Sources m_sources;
    QByteArray m_zoneId;
    bool m_follows = false;
    QTimer m_hourly;
    // Made by watch(): a watcher needs the application object, the zone is read before it.
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};
