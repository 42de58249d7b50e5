/*
 * Finds, checks and installs a newer version of the program. check() fetches latest.json and then
 * its signature; processManifest() records the package's name, digest and size, which
 * installUpdate() and the later steps work from. The download is hashed, saved and unpacked
 * through m_work, and replaceAndRestart() then swaps the program file. The text in m_state also
 * steers the flow: while it is "downloading" or "installing", new checks and late answers to
 * earlier ones are dropped. After a restart, cleanupAfterUpdate() removes what the swap and
 * interrupted installations left on disk.
 */
#include "maintenance/Updater.h"

#include "maintenance/ManifestSignature.h"
#include "maintenance/PackageUnpacker.h"
#include "maintenance/UpdateWorkFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSslConfiguration>

namespace {

const QString kAutoCheckKey = QStringLiteral("updates/autoCheck");
const QString kExecutableName = QStringLiteral("TandryPlanner");
// The product is 21,600,000 ms, well within an int.
constexpr int kCheckIntervalMs = 6 * 60 * 60 * 1000;
constexpr int kFirstCheckDelayMs = 20 * 1000;
constexpr int kTransferTimeoutMs = 60 * 1000;

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The hex digits are lower case. The comparisons with the manifest's digest rely on that, which is
// why processManifest() lowers the digest before storing it.
QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Reads the file through the hash in blocks instead of loading it whole. A file that can't be
// opened or read gives an empty result, which never equals a 64-digit digest, so callers see a
// failed read as a mismatch.
QByteArray fileSha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

// QFile::rename() refuses to overwrite an existing file. A replacement for renameFile should keep
// to that, because replaceAndRestart() clears the target name before it renames.
UpdaterConfig::UpdaterConfig()
    : publicKeyBase64(QByteArrayLiteral(TANDRY_UPDATE_PUBLIC_KEY))
    , baseUrl(QStringLiteral(TANDRY_UPDATE_BASE_URL))
    , renameFile([](const QString &from, const QString &to) { return QFile::rename(from, to); })
{}

// `settings` is kept as a plain pointer and not owned, so it must outlive the updater.
Updater::Updater(QSettings *settings, QObject *parent, UpdaterConfig config)
    : QObject(parent)
    , m_settings(settings)
    , m_config(std::move(config))
    , m_checkTimer(this)
{
    m_checkTimer.setObjectName(QStringLiteral("updateCheckTimer"));
    // With startTimers off nothing is checked until someone calls check().
    if (!m_config.startTimers)
        return;
    m_checkTimer.setInterval(kCheckIntervalMs);
    // The setting is read at each tick, so switching automatic checks on or off takes effect
    // without touching the timer.
    connect(&m_checkTimer, &QTimer::timeout, this, [this] {
        if (autoCheck())
            check(true);
    });
    m_checkTimer.start();
    // The first check comes 20 seconds after the start instead of six hours later. With `this` as
    // context, the call is dropped if the updater is destroyed before then.
    QTimer::singleShot(kFirstCheckDelayMs, this, [this] {
        if (autoCheck())
            check(true);
    });
}

// Defined here because the header only forward-declares UpdateWorkFolder, and the unique_ptr needs
// the complete type to delete it.
Updater::~Updater() = default;

// Empty when updateUrl() refuses the address, since an invalid URL has no host.
QString Updater::updateHost() const
{
    return updateUrl(QStringLiteral("latest.json")).host();
}

QString Updater::currentVersion() const
{
    return QCoreApplication::applicationVersion();
}

bool Updater::autoCheck() const
{
    return m_settings->value(kAutoCheckKey, true).toBool();
}

// A value equal to the current one is not written. With no stored key the current value is the
// default true, so setting true leaves the settings untouched.
void Updater::setAutoCheck(bool value)
{
    if (autoCheck() == value)
        return;
    m_settings->setValue(kAutoCheckKey, value);
    emit autoCheckChanged();
}

// Replaces state and error together, so an empty `error` clears the last message. changed() also
// announces the version and the notes, so those must be set before this is called.
void Updater::setState(const QString &state, const QString &error)
{
    m_state = state;
    m_error = error;
    emit changed();
}

// A successful swap leaves the state at "installing", so this stays true until the program ends
// and no second installation can start over the first.
bool Updater::busyInstalling() const
{
    return m_state == QLatin1String("downloading") || m_state == QLatin1String("installing");
}

// Compares part by part as numbers, not as text: for 2.10.0 against 2.9.3 the first parts are
// equal, then 10 beats 9 and the result is 1. A part too large for an int counts as 0, like a
// non-numeric one.
int Updater::compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const auto part = [](const QStringList &parts, qsizetype i) {
        bool ok = false;
        const int value = i < parts.size() ? parts.at(i).toInt(&ok, 10) : 0;
        return ok ? value : 0;
    };
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const int x = part(left, i);
        const int y = part(right, i);
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

// The address override comes from the environment, which anyone who starts the program can
// set: it is taken only when it is https, so it can never downgrade the transport.
QUrl Updater::updateUrl(const QString &fileName) const
{
    QString base = m_config.baseUrl;
    const QString override = qEnvironmentVariable("TANDRY_UPDATE_URL");
    if (!override.isEmpty()) {
        if (QUrl(override).scheme() == QLatin1String("https"))
            base = override;
        else
            qWarning().noquote() << "Update address ignored: only https is accepted";
    }
    // Without the closing slash the file name would run into the last part of the base address.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl url(base + fileName, QUrl::TolerantMode);
    // This test looks at the finished address, so it covers the built-in base as well as the
    // override.
    if (url.scheme() == QLatin1String("https"))
        return url;
    // Plain http needs both the config switch and a loopback host; either one alone is refused.
    if (url.scheme() == QLatin1String("http") && m_config.allowLoopbackHttp && isLoopback(url))
        return url;
    return {};
}

// The caller takes charge of the reply and must call deleteLater() on it. `noCache` is set for the
// manifest and its signature, so that caches on the way don't answer with an old copy; the package
// is requested without it.
QNetworkReply *Updater::get(const QUrl &url, bool noCache)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kTransferTimeoutMs);
    if (noCache)
        request.setRawHeader("Cache-Control", "no-cache");
    // Starts from the default configuration, so the extra certificates are added to the usual
    // authorities and don't replace them.
    if (!m_config.extraTrustedCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_config.extraTrustedCertificates);
        request.setSslConfiguration(ssl);
    }
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    return m_network->get(request);
}

// A quiet check leaves the state alone while it runs and shows no error when it fails. A loud one
// goes through "checking" and ends in a result the user can see.
void Updater::check(bool quiet)
{
    if (m_state == QLatin1String("checking") || busyInstalling())
        return;
    const QUrl url = updateUrl(QStringLiteral("latest.json"));
    // A refused address is reported in the same way as a server that can't be reached.
    if (!url.isValid()) {
        networkFailed(quiet);
        return;
    }
    if (!quiet)
        setState(QStringLiteral("checking"), QString());
    QNetworkReply *reply = get(url, true);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, quiet] { onCheckReply(reply, quiet); });
}

void Updater::networkFailed(bool quiet)
{
    // An answer to a check sent before an installation began must not touch its state.
    if (busyInstalling())
        return;
    if (!quiet) {
        setState(QStringLiteral("error"),
                 tr("Couldn't reach the update server. Check your internet connection."));
        return;
    }
    // A failed quiet check must not take away an offer: "available" stays "available". "checking"
    // becomes "idle", so the screen doesn't wait for an answer that won't come.
    setState(m_state == QLatin1String("checking") ? QStringLiteral("idle") : m_state, QString());
}

void Updater::onCheckReply(QNetworkReply *reply, bool quiet)
{
    // The deletion waits for the event loop, so the reply can still be read in the rest of this
    // method.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qInfo() << "Update check failed:" << reply->errorString();
        networkFailed(quiet);
        return;
    }
    // The raw bytes are carried along to the signature check. The signature covers exactly these
    // bytes, so parsing and writing them out again would break it.
    const QByteArray manifest = reply->readAll();
    QNetworkReply *signature = get(updateUrl(QStringLiteral("latest.json.sig")), true);
    connect(signature, &QNetworkReply::finished, this,
            [this, signature, manifest, quiet] { onSignatureReply(signature, manifest, quiet); });
}

void Updater::onSignatureReply(QNetworkReply *reply, const QByteArray &manifest, bool quiet)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        networkFailed(quiet);
        return;
    }
    processManifest(manifest, reply->readAll(), quiet);
}

// The reason goes to the log, while the user gets one general message, and after a quiet check
// none at all.
void Updater::rejectManifest(const QString &reason, bool quiet)
{
    qWarning() << "Update ignored:" << reason;
    if (quiet)
        setState(QStringLiteral("idle"), QString());
    else
        setState(QStringLiteral("error"),
                 tr("The update couldn't be verified, so it wasn't offered."));
}

void Updater::processManifest(const QByteArray &manifest, const QByteArray &signature, bool quiet)
{
    // An installation may have begun while the answer was on its way. Storing another name, digest
    // or size now would make the running download be measured against the wrong package.
    if (busyInstalling())
        return;
    // Nothing of the manifest is read before its signature holds.
    if (!ManifestSignature::verify(manifest, signature, m_config.publicKeyBase64)) {
        rejectManifest(QStringLiteral("bad signature"), quiet);
        return;
    }
    static const QRegularExpression versionPattern(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    // The pattern admits no slash or backslash, so the name stays a single path part both in the
    // download address and in the work folder.
    static const QRegularExpression filePattern(QStringLiteral("^[A-Za-z0-9._-]+\\.(zip|exe)$"));
    static const QRegularExpression digestPattern(QStringLiteral("^[0-9a-f]{64}$"));

    // Text that isn't a JSON object ends up as an empty object. Its fields then read as empty or
    // 0, and the test below rejects it.
    const QJsonObject root = QJsonDocument::fromJson(manifest).object();
    const QJsonObject exe = root.value(QStringLiteral("exe")).toObject();
    const QJsonValue schema = root.value(QStringLiteral("schema"));
    const QString version = root.value(QStringLiteral("version")).toString();
    const QString file = exe.value(QStringLiteral("file")).toString();
    const QString digest = exe.value(QStringLiteral("sha256")).toString().toLower();
    const qint64 size = exe.value(QStringLiteral("size")).toInteger(0);
    // The schema must be the JSON number 1: the text "1" fails isDouble(), and 1.5 fails the
    // comparisons. A missing or fractional size reads as 0 and fails the last condition.
    const bool valid = schema.isDouble() && schema.toInteger(0) == 1 && schema.toDouble() == 1.0 &&
                       versionPattern.match(version).hasMatch() &&
                       filePattern.match(file).hasMatch() &&
                       digestPattern.match(digest).hasMatch() && size >= 1;
    if (!valid) {
        rejectManifest(QStringLiteral("unexpected manifest"), quiet);
        return;
    }
    // Strictly newer: the same version or an older one is not offered, even with a valid
    // signature.
    if (compareVersions(version, currentVersion()) == 1) {
        m_availableVersion = version;
        m_notes = root.value(QStringLiteral("notes")).toString();
        m_packageFile = file;
        m_packageSha256 = digest;
        m_packageSize = size;
        qInfo() << "Update available:" << version;
        setState(QStringLiteral("available"), QString());
        return;
    }
    setState(quiet ? QStringLiteral("idle") : QStringLiteral("upToDate"), QString());
}

// "error" is accepted besides "available" so that a failed installation can be tried again without
// another check. A filled m_packageFile means a verified manifest has offered a package in this
// run.
void Updater::installUpdate()
{
    if ((m_state != QLatin1String("available") && m_state != QLatin1String("error")) ||
        m_packageFile.isEmpty())
        return;
    m_progress = 0;
    emit progressChanged();
    setState(QStringLiteral("downloading"), QString());
    const QUrl url = updateUrl(m_packageFile);
    if (!url.isValid()) {
        setState(QStringLiteral("error"), tr("The download didn't finish. Try again in a bit."));
        return;
    }
    m_download = get(url, false);
    // The lambda holds this pointer because m_download is a QPointer, which can turn null or point
    // to a later download.
    QNetworkReply *reply = m_download;
    connect(reply, &QNetworkReply::downloadProgress, this, &Updater::onDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onDownloadFinished(reply); });
}

void Updater::onDownloadProgress(qint64 received, qint64 total)
{
    // A package larger than announced is not what was signed: stop reading at once.
    if (received > m_packageSize && m_download) {
        // Aborting also makes the reply emit finished(), so onDownloadFinished() sets the error
        // state and nothing more is needed here.
        m_download->abort();
        return;
    }
    // `total` is -1 when the server sends no length; the signed size then stands in. With 50 bytes
    // received of a 200-byte package the progress is 0.25 either way.
    const qint64 divisor = total >= 1 ? total : m_packageSize;
    m_progress = divisor >= 1 ? double(received) / double(divisor) : 0.0;
    emit progressChanged();
}

void Updater::onDownloadFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // Measured again on what is buffered, so the size rule doesn't depend on a progress signal
    // having arrived.
    const bool tooLarge = reply->bytesAvailable() > m_packageSize;
    if (reply->error() == QNetworkReply::OperationCanceledError || tooLarge) {
        setState(QStringLiteral("error"),
                 tr("The download didn't match the published update, so it wasn't installed."));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        setState(QStringLiteral("error"), tr("The download didn't finish. Try again in a bit."));
        return;
    }
    handleDownload(reply->readAll());
}

void Updater::handleDownload(const QByteArray &bytes)
{
    // Hashing a large package takes a while: it happens off the window's thread, and the state
    // stays "downloading" until the package is known to be the signed one.
    const QByteArray digest = m_packageSha256.toLatin1();
    // A wrong length settles the matter, and the job below then skips the hash. The job captures
    // copies instead of `this`, so it reads no member that may change meanwhile.
    const bool sized = bytes.size() == m_packageSize;
    m_work.run(
        this, [bytes, digest, sized] { return sized && sha256Hex(bytes) == digest; },
        [this, bytes](bool matches) {
            if (!matches) {
                setState(QStringLiteral("error"), tr("The download didn't match the published "
                                                     "update, so it wasn't installed."));
                return;
            }
            installPackage(bytes);
        });
}

void Updater::installPackage(const QByteArray &bytes)
{
    setState(QStringLiteral("installing"), QString());
    // A new private folder for every installation, never a fixed name in a shared folder.
    m_workFolder = std::make_unique<UpdateWorkFolder>(QDir::tempPath());
    // Assigning the new folder destroyed the one from an earlier attempt, together with its
    // contents. This one must stay alive until the swap has copied the executable out of it.
    if (!m_workFolder->isValid()) {
        setState(QStringLiteral("error"), tr("Couldn't save the update."));
        return;
    }
    // The job carries everything the worker needs by value. The stop flag is the exception: it is
    // a pointer into m_work, which runs the job.
    PackageJob job;
    job.bytes = bytes;
    job.path = m_workFolder->filePath(m_packageFile);
    job.unpackFolder = m_workFolder->filePath(QStringLiteral("unpacked"));
    job.sha256 = m_packageSha256.toLatin1();
    job.limits = PackageUnpacker::limitsFor(m_packageSize);
    const std::atomic_bool *stop = &m_work.stopRequested();
    m_work.run(
        this, [job, stop] { return preparePackage(job, stop); },
        [this](const PreparedPackage &prepared) {
            QString message = prepared.error;
            // replaceAndRestart() runs only when the preparation reported no error. On success the
            // state is left at "installing"; on failure it has filled in the message shown here.
            if (message.isEmpty() && replaceAndRestart(prepared.executable, &message))
                return;
            setState(QStringLiteral("error"), message);
        });
}

// On the worker thread: saves the package, checks the saved file again and unpacks it.
Updater::PreparedPackage Updater::preparePackage(const PackageJob &job,
                                                 const std::atomic_bool *stop)
{
    PreparedPackage prepared;
    QFile file(job.path);
    // The flush pushes Qt's buffer out while a failure, such as a full disk, can still be noticed.
    // Closing afterwards lets the check read the complete file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(job.bytes) != job.bytes.size() || !file.flush()) {
        prepared.error = tr("Couldn't save the update.");
        return prepared;
    }
    file.close();
    // The file on disk is what gets installed: check it again, not the bytes in memory.
    if (fileSha256Hex(job.path) != job.sha256) {
        prepared.error =
            tr("The download didn't match the published update, so it wasn't installed.");
        return prepared;
    }
    // A package that isn't a .zip is itself the new executable, so the work ends here for it.
    prepared.executable = job.path;
    if (!job.path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return prepared;
    QString reason;
    if (!QDir().mkpath(job.unpackFolder) ||
        !PackageUnpacker::unpack(job.path, job.unpackFolder, job.limits, &reason, stop)) {
        qWarning().noquote() << "Update not unpacked:" << reason;
        // A failed or stopped unpacking may leave part of the files behind, so the folder goes at
        // once.
        QDir(job.unpackFolder).removeRecursively();
        prepared.error = tr("Couldn't unpack the update.");
        return prepared;
    }
    // The archive may keep the program in a subfolder, so it is searched for by name. An archive
    // without it counts as one that couldn't be unpacked.
    prepared.executable = PackageUnpacker::findFile(job.unpackFolder, kExecutableName);
    if (prepared.executable.isEmpty())
        prepared.error = tr("Couldn't unpack the update.");
    return prepared;
}

QString Updater::executablePath() const
{
    if (!m_config.executablePath.isEmpty())
        return m_config.executablePath;
    // Inside an AppImage the application path points into the mounted read-only image. The file to
    // replace is the image itself, and its runtime names that file in APPIMAGE.
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    return appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage;
}

// Puts the new file in place in three steps: copy to ".new", rename the program to ".old", rename
// ".new" to the program's name. Each failure undoes the steps before it and fills `message`; true
// means that the swap is done.
bool Updater::replaceAndRestart(const QString &newExecutable, QString *message)
{
    const QString exe = executablePath();
    const QString old = exe + QStringLiteral(".old");
    const QString incoming = exe + QStringLiteral(".new");
    // Copied beside the program first, so the swap itself is two renames in one folder.
    QFile::remove(incoming);
    // copy() refuses an existing target, hence the removal just before. The mode becomes 0755,
    // because a file the updater has just saved carries no execute permission.
    if (!QFile::copy(newExecutable, incoming) ||
        !QFile::setPermissions(incoming, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::ExeOther)) {
        QFile::remove(incoming);
        *message = tr("Tandry couldn't replace its own file (it may be in a protected folder), so "
                      "nothing was changed.");
        return false;
    }
    QFile::remove(old);
    // Nothing has moved yet if this fails, so removing the copy is enough to undo it.
    if (!m_config.renameFile(exe, old)) {
        QFile::remove(incoming);
        *message = tr("Tandry couldn't replace its own file (it may be in a protected folder), so "
                      "nothing was changed.");
        return false;
    }
    // Between the two renames no file bears the program's name. A failure here therefore has to
    // bring the old one back before anything else.
    if (!m_config.renameFile(incoming, exe)) {
        putOldProgramBack(old, exe);
        QFile::remove(incoming);
        *message = tr("Tandry couldn't put the new version in place, so nothing was changed.");
        return false;
    }
    qInfo().noquote() << "Installed update" << m_availableVersion << "- restarting";
    // By now the swap is complete, so a failed start is logged and not undone.
    if (!QProcess::startDetached(exe, {QStringLiteral("--after-restart")}))
        qWarning() << "Couldn't start the updated Tandry; it will run next time";
    // The updater doesn't quit the program itself; whoever handles this signal does.
    emit restartRequested();
    return true;
}

// The swap failed half way: the program file is back under its own name, renamed or, when that
// fails too, copied.
void Updater::putOldProgramBack(const QString &old, const QString &exe)
{
    if (m_config.renameFile(old, exe))
        return;
    // The copy leaves the ".old" file where it is, so one whole program file remains even if
    // copying fails.
    if (QFile::copy(old, exe) && QFile::setPermissions(exe, QFile(old).permissions()))
        return;
    qWarning().noquote() << "Updater: the program file could not be put back; it is kept as" << old;
}

void Updater::cleanupAfterUpdate()
{
    // The work folders an update that was killed left behind, off the window's thread.
    m_work.run(
        this,
        [folder = QDir::tempPath(), startedAt = m_startedAt] {
            return UpdateWorkFolder::removeStale(folder, startedAt);
        },
        [](int removed) {
            if (removed > 0)
                qInfo() << "Updater: removed" << removed
                        << "work folders that an interrupted update left";
        });
    // The swap leaves an ".old" file behind; without one there is nothing to wait for and no timer
    // is made.
    if (!QFile::exists(executablePath() + QStringLiteral(".old")))
        return;
    m_cleanupAttempts = 0;
    m_cleanupTimer = new QTimer(this);
    m_cleanupTimer->setInterval(2000);
    connect(m_cleanupTimer, &QTimer::timeout, this, &Updater::onCleanupTick);
    m_cleanupTimer->start();
}

// Tries every two seconds and gives up after 16 failures, about 32 seconds. The counter goes up
// only when the file could not be removed and still exists.
void Updater::onCleanupTick()
{
    const QString old = executablePath() + QStringLiteral(".old");
    if (QFile::remove(old) || !QFile::exists(old) || ++m_cleanupAttempts >= 16) {
        // This runs inside the timer's own signal, so the timer is deleted later and not on the
        // spot.
        m_cleanupTimer->deleteLater();
        m_cleanupTimer = nullptr;
    }
}
