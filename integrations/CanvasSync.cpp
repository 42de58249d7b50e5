/*
 * Keeps the link of a calendar feed, fetches the feed on demand or by timer, and looks after the
 * colours and removal of what was imported. connectFeed() and the timer lead to syncNow(), which
 * goes through startDownload() or readLocalFile() and ends in applyFeedData() or, on failure, in
 * finishSync(). m_syncing admits one sync at a time. abandonSync() raises m_syncGeneration, and a
 * completion that carries an older number is dropped. The link, courses and colours live in
 * members and are mirrored through m_store, from which the constructor reads them back.
 */
#include "integrations/CanvasSync.h"

#include "data/Database.h"
#include "data/WorkerConnection.h"
#include "data/WriteGate.h"
#include "integrations/CanvasKeys.h"
#include "integrations/StepwiseWriter.h"
#include "models/SqlTransaction.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace {

const QString &source = CanvasKeys::source;

// Three hours, 10,800,000 ms, which fits an int.
constexpr int syncIntervalMs = 3 * 60 * 60 * 1000;
constexpr int firstSyncDelayMs = 5000;

// Text that is empty or not a JSON object gives an empty object, so a missing or damaged setting
// loads as no entries instead of failing.
QJsonObject readJsonObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString generalLinkMessage()
{
    return CanvasSync::tr("That doesn't look like a Canvas calendar feed link. In Canvas, open "
                          "Calendar, choose “Calendar Feed” and copy the link (it ends in .ics).");
}

// Asks the environment on each call, so the answer can differ between connecting a link and
// reading it later. Only the exact value 1 allows files.
bool fileFeedsAllowed()
{
    return qgetenv("TANDRY_ALLOW_FILE_FEEDS") == "1";
}

bool endsWithIcs(const QString &path)
{
    return path.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

bool isFeedStripCharacter(QChar c, bool atStart)
{
    return c == QLatin1Char('"') || c == (atStart ? QLatin1Char('<') : QLatin1Char('>'));
}

} // namespace

CanvasSync::CanvasSync(QObject *parent, bool autoSync)
    : QObject(parent)
    , m_store(Database::instance().connection())
{
    loadStoredState();
    // A quitting program asks a running sync to stop instead of waiting for it to end.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this,
                [this] { m_work.requestStop(); });
    // Comes before the autoSync test, so leftovers are undone even when no automatic sync is
    // wanted, and before the first sync is scheduled.
    undoUnfinishedSync();
    if (!autoSync)
        return;
    // The timer also runs while no feed is connected; its ticks then do nothing, and a link
    // connected later is picked up without starting it.
    m_syncTimer = new QTimer(this);
    m_syncTimer->setObjectName(QStringLiteral("syncTimer"));
    m_syncTimer->setInterval(syncIntervalMs);
    connect(m_syncTimer, &QTimer::timeout, this, [this] {
        if (!m_feedUrl.isEmpty() && !m_syncing)
            syncNow();
    });
    m_syncTimer->start();
    if (!m_feedUrl.isEmpty())
        QTimer::singleShot(firstSyncDelayMs, Qt::CoarseTimer, this, &CanvasSync::syncNow);
}

CanvasSync::~CanvasSync() = default;

// A sync cut short by the program's end left notes of what it wrote: it is undone at once, on
// the worker, so the feed's rows are again all or nothing before anything else reads them.
void CanvasSync::undoUnfinishedSync()
{
    if (m_store.settingKeys(CanvasKeys::syncUndoPrefix).isEmpty())
        return;
    // An import or an erase replaces the notes with the rest; what is left after it is undone.
    if (!WriteGate::instance().enter()) {
        // The whole function runs again then: it looks for notes afresh, since the replacement may
        // have removed them, and waits once more if the gate has closed again.
        WriteGate::instance().whenOpen(this, [this] { undoUnfinishedSync(); });
        return;
    }
    // Read here because the window's connection belongs to this thread; the worker gets only the
    // path and opens its own connection.
    const QString databasePath = Database::instance().connection().databaseName();
    m_work.run(
        this,
        [databasePath, stop = &m_work.stopRequested()] {
            WorkerConnection connection(databasePath);
            if (!connection.isOpen())
                return false;
            IntegrationStore store(connection.database());
            StepwiseWriter writer(connection.database(), store, CanvasKeys::syncUndoPrefix,
                                  CanvasKeys::syncFinished);
            const bool done = writer.undo(stop);
            if (writer.rowsUndone() > 0)
                qInfo() << "CanvasSync: undid the" << writer.rowsUndone()
                        << "rows of a sync that the program's end cut short";
            return done;
        },
        // The rows the undoing left (the planner had changed them) are now the planner's like
        // any other: the views read them again and they are filed under their category.
        [this](bool done) {
            // Pairs with the enter() above, on failure too. Left out, the gate's writer count
            // would stay above zero and a later import or erase would never start.
            WriteGate::instance().leave();
            if (done)
                emit importedItemsChanged();
        });
}

void CanvasSync::loadStoredState()
{
    m_feedUrl = m_store.setting(CanvasKeys::feedUrl);
    m_lastSync = m_store.setting(CanvasKeys::lastSync);
    const QJsonObject result = readJsonObject(m_store.setting(CanvasKeys::lastResult));
    for (auto it = result.begin(); it != result.end(); ++it)
        m_lastResult.insert(it.key(), it.value().toInt());
    // Colours have to be loaded before setCourseCounts() runs below: it gives each course without
    // a colour a new one and saves the map, which would overwrite the stored choices.
    const QJsonObject colors = readJsonObject(m_store.setting(CanvasKeys::courseColors));
    for (auto it = colors.begin(); it != colors.end(); ++it)
        m_courseColors.insert(it.key(), it.value().toString());
    QMap<QString, int> counts;
    const QJsonObject courses = readJsonObject(m_store.setting(CanvasKeys::courses));
    for (auto it = courses.begin(); it != courses.end(); ++it)
        counts.insert(it.key(), it.value().toInt());
    setCourseCounts(counts);
}

// Turns pasted text into a link that syncNow() can use, or into a message for the user. Wrapping
// characters go first, then the scheme is settled, then host and path are checked; nothing is
// fetched or stored here.
CanvasSync::LinkCheck CanvasSync::normalizeFeedUrl(const QString &text)
{
    LinkCheck check;
    QString link = text.trimmed();
    // Strips layer by layer, so a link in angle brackets inside quotes loses both. The size test
    // keeps one character, so front() and back() are not called on an empty string.
    while (link.size() > 1 && isFeedStripCharacter(link.front(), true))
        link.remove(0, 1);
    while (link.size() > 1 && isFeedStripCharacter(link.back(), false))
        link.chop(1);
    // Trimmed again for spaces that stood inside the quotes or brackets.
    link = link.trimmed();
    if (link.isEmpty()) {
        check.message = tr("Paste your Canvas Calendar Feed link first.");
        return check;
    }
    // The prefix is 9 characters long, so just the scheme is swapped and the rest of the link
    // stays as pasted.
    if (link.startsWith(QLatin1String("webcal://"), Qt::CaseInsensitive))
        link.replace(0, 9, QStringLiteral("https://"));

    const QUrl url(link, QUrl::StrictMode);
    // Set ahead of the checks, so each plain return below carries the general text; the scheme
    // check replaces it and acceptance clears it.
    check.message = generalLinkMessage();
    if (!url.isValid())
        return check;
    if (url.isLocalFile()) {
        if (!fileFeedsAllowed() || !endsWithIcs(url.path(QUrl::FullyDecoded)))
            return check;
    } else {
        if (url.host().isEmpty())
            return check;
        if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
            check.message = tr("Tandry only uses secure feed links (starting with https://). Copy "
                               "the Calendar Feed link from Canvas again.");
            return check;
        }
        // The path excludes the query, so a link ending in .ics?x=1 still passes, and it is
        // decoded, so percent-encoded letters compare like plain ones.
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.contains(QLatin1String("/feeds/calendars/")) || !endsWithIcs(path))
            return check;
    }
    check.accepted = true;
    check.url = url.toString();
    check.message.clear();
    return check;
}

bool CanvasSync::connectFeed(const QString &url)
{
    // A refused link changes nothing but the error text: the present feed and a sync in progress
    // go on.
    const LinkCheck check = normalizeFeedUrl(url);
    if (!check.accepted) {
        setLastError(check.message);
        return false;
    }
    // Needed before syncNow() below, which returns at once while m_syncing is set. It also keeps a
    // download of the old link from being applied under the new one.
    abandonSync();
    if (check.url != m_feedUrl) {
        const bool wasConnected = isConnected();
        m_feedUrl = check.url;
        m_store.setSetting(CanvasKeys::feedUrl, m_feedUrl);
        emit feedUrlChanged();
        if (!wasConnected)
            emit connectedChanged();
    }
    setLastError(QString());
    syncNow();
    return true;
}

// Drops the download in flight: its completion, or a file read still queued, is then stale.
void CanvasSync::abandonSync()
{
    // Raised before abort(), which can emit finished() from inside the call; onReplyFinished()
    // must already find its number out of date.
    ++m_syncGeneration;
    if (m_reply)
        m_reply->abort();
    // Reset here because a stale completion returns without reaching finishSync(). For the same
    // reason syncFinished() is not emitted for an abandoned download.
    if (m_syncing) {
        m_syncing = false;
        emit syncingChanged();
    }
}

void CanvasSync::syncNow()
{
    if (m_feedUrl.isEmpty() || m_syncing)
        return;
    m_syncing = true;
    emit syncingChanged();
    setLastError(QString());
    // Travels with the request; both completions compare it with the current number before they
    // touch any state.
    const quint64 generation = m_syncGeneration;
    const QUrl url(m_feedUrl, QUrl::TolerantMode);
    if (url.isLocalFile()) {
        // Queued so that syncNow() returns before any result arrives, as with a download, and
        // abandonSync() can still drop the read.
        QTimer::singleShot(0, this, [this, url, generation] { readLocalFile(url, generation); });
        return;
    }
    startDownload(url, generation);
}

void CanvasSync::startDownload(const QUrl &url, quint64 generation)
{
    if (!m_networkManager)
        m_networkManager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http; such a one ends in
    // InsecureRedirectError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_limits.silenceMs);
    request.setHeader(
        QNetworkRequest::UserAgentHeader,
        QStringLiteral("TandryPlanner/%1").arg(QCoreApplication::applicationVersion()));
    request.setRawHeader("Accept", "text/calendar, */*;q=0.5");
    // The size guard below counts the bytes as they come out of decompression, so a compressed
    // bomb stops at the size limit with the size message. Qt's own ratio check would end it
    // earlier with a generic content error, and is left to the guard.
    request.setDecompressedSafetyCheckThreshold(-1);
    // Added to the system's certificate authorities, not put in their place, so ordinary servers
    // are still accepted.
    if (!m_extraCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_extraCertificates);
        request.setSslConfiguration(tls);
    }

    QNetworkReply *reply = m_networkManager->get(request);
    m_reply = reply;
    const qint64 maxBytes = m_limits.maxBytes;
    // Marks the reply before aborting it, because the abort alone looks like any cancelled request
    // to onReplyFinished(). A feed of exactly maxBytes passes.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received) {
        if (received > maxBytes && !reply->property("tooLarge").toBool()) {
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    // The transfer timeout starts over whenever data arrives, so a slow trickle could go on
    // without end; this bounds the whole download. With the reply as context, the timer goes when
    // the reply does.
    QTimer::singleShot(m_limits.overallMs, reply, [reply] {
        if (reply->isRunning()) {
            reply->setProperty("tooSlow", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, generation] { onReplyFinished(reply, generation); });
}

void CanvasSync::readLocalFile(const QUrl &url, quint64 generation)
{
    // The feed may have been changed or disconnected between queueing and now; whoever did that
    // has already reset m_syncing.
    if (generation != m_syncGeneration)
        return;
    // The permission may have been taken away since the link was connected.
    if (!fileFeedsAllowed()) {
        finishSync(false, generalLinkMessage());
        return;
    }
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile()) {
        finishSync(false, tr("Couldn't read that calendar file."));
        return;
    }
    if (info.size() > m_limits.maxBytes) {
        finishSync(false, tr("That calendar feed is too large to import."));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        finishSync(false, tr("Couldn't read that calendar file."));
        return;
    }
    // The file may have grown since it was measured.
    const QByteArray data = file.read(m_limits.maxBytes + 1);
    // One byte beyond the limit is enough to tell: with a limit of 10, reading 11 bytes means too
    // large, while 10 are the whole file.
    if (data.size() > m_limits.maxBytes) {
        finishSync(false, tr("That calendar feed is too large to import."));
        return;
    }
    applyFeedData(data);
}

void CanvasSync::onReplyFinished(QNetworkReply *reply, quint64 generation)
{
    // Done before the stale check, so abandoned replies are freed too, and deferred because the
    // reply is still emitting its signal.
    reply->deleteLater();
    if (m_reply == reply)
        m_reply = nullptr;
    if (generation != m_syncGeneration)
        return;
    // The marks are read before the error code: an aborted reply reports OperationCanceledError,
    // which would give an oversized feed the message about taking too long.
    if (reply->property("tooLarge").toBool()) {
        finishSync(false, tr("That calendar feed is too large to import."));
        return;
    }
    if (reply->property("tooSlow").toBool()) {
        // Status 0 matches none of the HTTP branches, so the timeout text is chosen even if the
        // server had begun with a 200.
        finishSync(false, downloadFailureMessage(0, QNetworkReply::TimeoutError));
        return;
    }
    // Gives 0 when no HTTP answer came; that passes the range test below, and the error code
    // decides.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError && status <= 399) {
        applyFeedData(reply->readAll());
        return;
    }
    const char *errorName =
        QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(int(error));
    qWarning().noquote() << "CanvasSync: feed download failed:"
                         << QString::fromLatin1(errorName ? errorName : "UnknownError") << "HTTP"
                         << status;
    finishSync(false, downloadFailureMessage(status, error));
}

// The first match wins, so order matters: 401, 403, 404 and 410 have to be tested before the
// general 4xx range. For example, 503 gives the text about trouble, 429 the one with its number,
// and 0 with HostNotFoundError the one about the connection.
QString CanvasSync::downloadFailureMessage(int httpStatus, QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    const auto isAny = [error](std::initializer_list<E> codes) {
        return std::find(codes.begin(), codes.end(), error) != codes.end();
    };
    if (httpStatus == 401 || httpStatus == 403 ||
        isAny({E::ContentAccessDenied, E::AuthenticationRequiredError}))
        return tr("Canvas didn't accept this feed link. It may have been reset: copy a fresh "
                  "Calendar Feed link from Canvas.");
    if (httpStatus == 404 || httpStatus == 410 ||
        isAny({E::ContentNotFoundError, E::ContentGoneError}))
        return tr("Canvas couldn't find this calendar feed. Copy the Calendar Feed link from "
                  "Canvas again.");
    if (httpStatus >= 500)
        return tr("Canvas is having trouble right now. Tandry will try again later.");
    if (httpStatus >= 400 && httpStatus <= 499)
        return tr("Canvas turned the request down (error %1). Try again later.").arg(httpStatus);
    if (isAny({E::ConnectionRefusedError, E::RemoteHostClosedError, E::HostNotFoundError,
               E::TemporaryNetworkFailureError, E::NetworkSessionFailedError,
               E::UnknownNetworkError, E::ProxyConnectionRefusedError, E::ProxyNotFoundError,
               E::ProxyTimeoutError}))
        return tr("Couldn't reach Canvas. Check your internet connection and try again.");
    // Qt can report an expired transfer timeout as a cancelled operation, so both codes share this
    // text.
    if (isAny({E::TimeoutError, E::OperationCanceledError}))
        return tr("Canvas took too long to answer. Tandry will try again later.");
    if (isAny({E::SslHandshakeFailedError, E::UnknownProxyError}))
        return tr("Couldn't make a secure connection to Canvas.");
    if (isAny({E::TooManyRedirectsError, E::InsecureRedirectError}))
        return tr("Canvas sent Tandry somewhere unexpected. Copy the Calendar Feed link from "
                  "Canvas again.");
    return tr("Couldn't download your Canvas calendar. Try again later.");
}

void CanvasSync::finishSync(bool ok, const QString &message)
{
    // Cleared before the signals go out, so a listener to syncFinished() can start the next sync.
    if (m_syncing) {
        m_syncing = false;
        emit syncingChanged();
    }
    setLastError(message);
    emit syncFinished(ok);
}

void CanvasSync::setLastError(const QString &message)
{
    if (message == m_lastError)
        return;
    m_lastError = message;
    emit lastErrorChanged();
}

void CanvasSync::disconnectFeed(bool removeImportedItems)
{
    abandonSync();
    if (removeImportedItems) {
        if (!removeAllImportedItems()) {
            // Nothing was removed and the feed stays connected, so the user can try again.
            setLastError(tr("Couldn't remove your Canvas items. Please try again."));
            return;
        }
        emit importedItemsChanged();
    }
    // The course colours are not in this list and m_courseColors is kept, so a feed connected
    // again shows its courses in the same colours.
    for (const QString &key : {CanvasKeys::feedUrl, CanvasKeys::lastSync, CanvasKeys::lastResult,
                               CanvasKeys::courses, CanvasKeys::knownIds})
        m_store.removeSetting(key);

    // Taken before the link is cleared, since connectedChanged() should only follow a real change.
    const bool wasConnected = isConnected();
    m_feedUrl.clear();
    m_lastSync.clear();
    m_lastResult.clear();
    m_courseCounts.clear();
    m_courses.clear();
    setLastError(QString());
    emit feedUrlChanged();
    if (wasConnected)
        emit connectedChanged();
    emit lastSyncChanged();
    emit lastResultChanged();
    emit coursesChanged();
}

// All or nothing: every task and event of the feed's source, in one transaction.
bool CanvasSync::removeAllImportedItems()
{
    SqlTransaction transaction(Database::instance().connection());
    if (!transaction.isActive())
        return false;
    // Both start false, so a removal that doesn't report success counts as failed and the
    // transaction is not committed.
    bool tasksRemoved = false;
    bool eventsRemoved = false;
    m_store.removeTasksFromSource(source, &tasksRemoved);
    m_store.removeEventsFromSource(source, &eventsRemoved);
    if (!tasksRemoved || !eventsRemoved)
        return false; // the transaction rolls back
    // A sync still running has nothing left to undo: its rows are gone with the rest.
    for (const QString &key : m_store.settingKeys(CanvasKeys::syncUndoPrefix)) {
        if (!m_store.removeSetting(key))
            return false;
    }
    // The mark goes together with the notes: left behind, it would declare the notes of a later,
    // interrupted sync finished.
    if (!m_store.removeSetting(CanvasKeys::syncFinished))
        return false;
    return transaction.commit();
}

// Both ways of choosing a colour index into this list, so reordering or resizing it changes the
// colour of courses that have none stored.
const QStringList &CanvasSync::coursePalette()
{
    static const QStringList palette = {
        QStringLiteral("#F2A1B3"), QStringLiteral("#C5B8E8"), QStringLiteral("#7EC8A0"),
        QStringLiteral("#6BACE8"), QStringLiteral("#FFCAB5"), QStringLiteral("#E8A86B"),
        QStringLiteral("#9BD3D0"), QStringLiteral("#F5D76E"), QStringLiteral("#B5D99C"),
        QStringLiteral("#D4A5E8"), QStringLiteral("#F7B7A3"), QStringLiteral("#A0C4FF")};
    return palette;
}

QString CanvasSync::courseColor(const QString &course) const
{
    const auto stored = m_courseColors.constFind(course);
    if (stored != m_courseColors.constEnd())
        return *stored;
    if (course.isEmpty())
        return QString();
    // A fixed hash, so a course without a stored colour gets the same one on every call; unsigned
    // arithmetic wraps on long names. "A" is 65, and 65 % 12 = 5 picks #E8A86B. Nothing is stored
    // here.
    quint32 hash = 0;
    for (const QChar c : course)
        hash = hash * 31 + c.unicode();
    return coursePalette().at(int(hash % quint32(coursePalette().size())));
}

// Works on the map it is handed and does not save it; assignCourseColor() passes the member and
// does the saving.
QString CanvasSync::pickCourseColor(QMap<QString, QString> &colors, const QString &course)
{
    const auto stored = colors.constFind(course);
    if (stored != colors.constEnd())
        return *stored;
    const QStringList &palette = coursePalette();
    // Used only when the loop finds no free colour. With 14 colours stored and the whole palette
    // taken, 14 % 12 = 2 gives #7EC8A0, so repeats are spread over the palette.
    QString color = palette.at(int(colors.size() % palette.size()));
    const QList<QString> used = colors.values();
    for (const QString &candidate : palette) {
        // Compares text exactly, which is why setCourseColor() stores colours in the palette's
        // upper-case form.
        if (!used.contains(candidate)) {
            color = candidate;
            break;
        }
    }
    colors.insert(course, color);
    return color;
}

QString CanvasSync::assignCourseColor(const QString &course)
{
    const qsizetype before = m_courseColors.size();
    const QString color = pickCourseColor(m_courseColors, course);
    // The map grows only when a course was new, so known courses cost no write to the settings.
    if (m_courseColors.size() != before)
        saveCourseColors();
    return color;
}

void CanvasSync::setCourseCounts(const QMap<QString, int> &counts)
{
    // setCourseColor() passes m_courseCounts itself, which makes this a self-assignment; the loop
    // below therefore reads the member. Being a QMap, it lists the courses sorted by name.
    m_courseCounts = counts;
    m_courses.clear();
    for (auto it = m_courseCounts.cbegin(); it != m_courseCounts.cend(); ++it) {
        m_courses.append(QVariantMap{{QStringLiteral("name"), it.key()},
                                     {QStringLiteral("color"), assignCourseColor(it.key())},
                                     {QStringLiteral("count"), it.value()}});
    }
    emit coursesChanged();
}

void CanvasSync::saveCourseColors()
{
    // Writes the whole map, so courses that have dropped out of the feed keep their colour for
    // when they return.
    QJsonObject colors;
    for (auto it = m_courseColors.cbegin(); it != m_courseColors.cend(); ++it)
        colors.insert(it.key(), it.value());
    m_store.setSetting(CanvasKeys::courseColors, compactJson(colors));
}

void CanvasSync::setCourseColor(const QString &course, const QString &color)
{
    // Takes colour names as well as hex codes: " red " is stored as #FF0000. Text that is no
    // colour leaves everything as it was.
    const QColor parsed = QColor::fromString(color.trimmed());
    if (course.trimmed().isEmpty() || !parsed.isValid())
        return;
    const QString normalized = parsed.name(QColor::HexRgb).toUpper();
    if (m_courseColors.value(course) == normalized && m_courseColors.contains(course))
        return;
    m_courseColors.insert(course, normalized);
    saveCourseColors();
    // Each entry of m_courses holds a copy of its colour, so the list is rebuilt, and only after
    // the insert above, or it would show the old one.
    setCourseCounts(m_courseCounts);
    m_store.setEventColor(source, course, normalized);
    emit importedItemsChanged();
}

void CanvasSync::setExtraTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    // Read when a download starts, so one already running keeps the certificates it began with.
    m_extraCertificates = certificates;
}
