/*
 * Turns start at login on and off by writing, editing or removing one desktop file in the
 * autostart folder. The file is the only state: each query reads it again, so edits made by the
 * desktop's own settings count at once. Reading goes through readLines, forEachLine and splitLine,
 * and changes end in writeLines. The command is quoted as an argument first and escaped as a file
 * value second, and reading undoes only the second step.
 */
#include "app/StartupRegistration.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString entryGroup = QStringLiteral("[Desktop Entry]");

struct EntryLine
{
    QString key;
    QString value;
};

// Splits "Key=Value" (blanks around "=" allowed); comments and group lines give no key.
EntryLine splitLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    // An eq of 0 means an empty key and -1 means no "=" at all; neither is an entry.
    if (trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char('[')) || eq <= 0)
        return {};
    // Only the first "=" splits, so "Exec = run a=b" gives the key "Exec" and the value "run a=b".
    return {trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed()};
}

bool isDisableMarker(const EntryLine &entry)
{
    if (entry.key == QLatin1String("Hidden"))
        return entry.value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (entry.key == QLatin1String("X-GNOME-Autostart-enabled"))
        return entry.value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    return false;
}

// Calls visit(line, inEntryGroup) for every line of the file.
template <typename Visit> void forEachLine(const QStringList &lines, Visit visit)
{
    bool inGroup = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // A group lasts until the next header, so an Exec line under "[Desktop Action new]" is
        // visited with false. Header lines themselves also get false.
        if (trimmed.startsWith(QLatin1Char('[')))
            inGroup = trimmed == entryGroup;
        visit(line, inGroup && !trimmed.startsWith(QLatin1Char('[')));
    }
}

} // namespace

StartupRegistration::StartupRegistration(const QString &valueName, const QString &executablePath,
                                         const QString &autostartFolder)
    : m_valueName(valueName)
    , m_executablePath(executablePath)
    , m_folder(autostartFolder)
{
    if (m_executablePath.isEmpty()) {
        // Inside an AppImage the running program sits in a temporary mount that is gone after
        // exit, so the entry has to name the image file itself.
        const QString appImage = QString::fromLocal8Bit(qgetenv("APPIMAGE"));
        m_executablePath = appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage;
    }
    if (m_folder.isEmpty()) {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/autostart");
    }
}

QString StartupRegistration::entryPath() const
{
    return QDir(m_folder).filePath(m_valueName + QStringLiteral(".desktop"));
}

// A backslash guards the four characters that stay special inside double quotes, and "%" is
// doubled because Exec reads a single one as a field code: 50% $x becomes "50%% \$x", quotes
// included.
QString StartupRegistration::quoteArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return quoted + QLatin1Char('"');
}

// Applied on top of quoteArgument, so the \$ made there is stored as \\$ in the file.
QString StartupRegistration::escapeValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Works in one pass from left to right, so a backslash that was itself escaped can't start a
// second escape: \\n gives a backslash and an n, not a line break. A lone backslash at the end is
// kept, and before an unknown letter it is dropped.
QString StartupRegistration::unescapeValue(const QString &value)
{
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            plain += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            plain += QLatin1Char(' ');
            break;
        case 'n':
            plain += QLatin1Char('\n');
            break;
        case 't':
            plain += QLatin1Char('\t');
            break;
        case 'r':
            plain += QLatin1Char('\r');
            break;
        default:
            plain += next;
        }
    }
    return plain;
}

QString StartupRegistration::commandLine() const
{
    return quoteArgument(QDir::toNativeSeparators(m_executablePath)) + QStringLiteral(" --tray");
}

QStringList StartupRegistration::readLines(bool *exists) const
{
    QFile file(entryPath());
    const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    // False covers a file that can't be read as well as one that isn't there; both give an empty
    // list.
    if (exists)
        *exists = opened;
    if (!opened)
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool StartupRegistration::writeLines(const QStringList &lines) const
{
    QDir().mkpath(m_folder);
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QString text = lines.join(QLatin1Char('\n'));
    // Lines from readLines usually end with an empty one, which join already turns into the final
    // line break; adding another would make the file grow with each rewrite.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    file.write(text.toUtf8());
    // QSaveFile replaces the entry only here, so a failed write leaves the old file whole and
    // returns false.
    return file.commit();
}

QString StartupRegistration::registeredCommand() const
{
    QString command;
    forEachLine(readLines(), [&](const QString &line, bool inGroup) {
        const EntryLine entry = splitLine(line);
        // The last Exec line of the group wins. The result keeps its argument quotes, so it can be
        // compared directly with commandLine.
        if (inGroup && entry.key == QLatin1String("Exec"))
            command = unescapeValue(entry.value);
    });
    return command;
}

bool StartupRegistration::isDisabledByUser() const
{
    bool disabled = false;
    forEachLine(readLines(), [&](const QString &line, bool inGroup) {
        if (inGroup && isDisableMarker(splitLine(line)))
            disabled = true;
    });
    return disabled;
}

bool StartupRegistration::isEnabled() const
{
    return !registeredCommand().isEmpty() && !isDisabledByUser();
}

bool StartupRegistration::setEnabled(bool on)
{
    bool ok = false;
    if (on) {
        // A fresh entry carries no "disabled" marker, so turning it on also clears one.
        ok = writeLines(
            {entryGroup, QStringLiteral("Type=Application"), QStringLiteral("Name=Tandry Planner"),
             QStringLiteral("Comment=Starts Tandry quietly in the tray, ready for reminders"),
             QStringLiteral("Exec=") + escapeValue(commandLine()),
             QStringLiteral("Terminal=false")});
    } else {
        // The result of remove is not used: an entry that was never there counts as turned off
        // too.
        QFile::remove(entryPath());
        ok = !QFileInfo::exists(entryPath());
    }
    if (!ok)
        qWarning() << "Start at login: couldn't update the autostart entry" << entryPath();
    return ok;
}

// Returns true only when the file was rewritten; no entry, an equal command and a failed write all
// give false. Other lines are copied as they stand, so an entry the user disabled stays disabled.
bool StartupRegistration::refreshPath()
{
    const QString registered = registeredCommand();
    const QString command = commandLine();
    if (registered.isEmpty() || registered == command)
        return false;
    QStringList lines;
    forEachLine(readLines(), [&](const QString &line, bool inGroup) {
        if (inGroup && splitLine(line).key == QLatin1String("Exec"))
            lines << QStringLiteral("Exec=") + escapeValue(command);
        else
            lines << line;
    });
    if (!writeLines(lines))
        return false;
    qInfo() << "Start at login: updated the autostart entry's path to" << command;
    return true;
}

// Removes just the lines that disable the entry and keeps the rest, including a "Hidden=false".
// With no file or no marker there is nothing to do, which counts as success.
bool StartupRegistration::clearApproval()
{
    bool exists = false;
    const QStringList before = readLines(&exists);
    if (!exists || !isDisabledByUser())
        return true;
    QStringList lines;
    forEachLine(before, [&](const QString &line, bool inGroup) {
        if (!(inGroup && isDisableMarker(splitLine(line))))
            lines << line;
    });
    return writeLines(lines);
}
