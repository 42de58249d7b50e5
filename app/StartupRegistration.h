#pragma once

#include <QString>
#include <QStringList>

// The start-at-login entry: an XDG autostart file "<name>.desktop" whose Exec line starts the
// planner hidden in the tray. The user's "disabled" marker is Hidden=true or
// X-GNOME-Autostart-enabled=false in that file.
class StartupRegistration
{
public:
    // An empty executable path means the running program ($APPIMAGE when set); an empty
    // folder means $XDG_CONFIG_HOME/autostart.
    StartupRegistration(const QString &valueName, const QString &executablePath,
                        const QString &autostartFolder = QString());

    QString commandLine() const;
    QString registeredCommand() const;
    bool isDisabledByUser() const;
    bool isEnabled() const;
    bool setEnabled(bool on);
    bool refreshPath();
    bool clearApproval();

    QString entryPath() const;
    QString executablePath() const { return m_executablePath; }

    // Quoting of one Exec argument and the string escaping of a desktop-file value; pure.
    static QString quoteArgument(const QString &argument);
    static QString escapeValue(const QString &value);
    static QString unescapeValue(const QString &value);

private:
    QStringList readLines(bool *exists = nullptr) const;
    bool writeLines(const QStringList &lines) const;

    QString m_valueName;
    QString m_executablePath;
    QString m_folder;
};
