#pragma once

#include "data/BackgroundWork.h"
#include "maintenance/PackageUnpacker.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkReply;
class QSettings;
class UpdateWorkFolder;

// What the updater trusts and where it looks. The defaults are the build's own settings;
// tests hand in their own key, address and certificate.
struct UpdaterConfig
{
    UpdaterConfig();

    QByteArray publicKeyBase64;
    QString baseUrl;
    // Empty: the running program (or the AppImage it runs from).
    QString executablePath;
    QList<QSslCertificate> extraTrustedCertificates;
    // Plain http to 127.0.0.1 / ::1; never allowed outside tests.
    bool allowLoopbackHttp = false;
    bool startTimers = true;
    // Renames a file as the swap of the program file does; tests make one rename fail.
    std::function<bool(const QString &from, const QString &to)> renameFile;
};

// The signed self-update: checks a signed manifest, downloads and verifies the package, puts the
// new executable in place and asks the program to restart into it. Hashing, saving and unpacking
// the package run on a worker thread; the state tells the screens where it is.
class Updater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool autoCheck READ autoCheck WRITE setAutoCheck NOTIFY autoCheckChanged)
    Q_PROPERTY(QString updateHost READ updateHost CONSTANT)

public:
    explicit Updater(QSettings *settings, QObject *parent = nullptr,
                     UpdaterConfig config = UpdaterConfig());
    ~Updater() override;

    QString currentVersion() const;
    // The web domain the updates come from, for the settings page's wording.
    QString updateHost() const;
    QString state() const { return m_state; }
    QString availableVersion() const { return m_availableVersion; }
    QString notes() const { return m_notes; }
    QString error() const { return m_error; }
    double progress() const { return m_progress; }
    bool autoCheck() const;
    void setAutoCheck(bool value);

    Q_INVOKABLE void check(bool quiet = false);
    Q_INVOKABLE void installUpdate();
    void cleanupAfterUpdate();

    // -1, 0 or 1; missing or non-numeric parts count as 0, so 2.1 equals 2.1.0.
    static int compareVersions(const QString &a, const QString &b);
    // The address of a file next to the manifest, or an invalid URL when the address is refused.
    QUrl updateUrl(const QString &fileName) const;
    void processManifest(const QByteArray &manifest, const QByteArray &signature, bool quiet);
    QString executablePath() const;

signals:
    void changed();
    void progressChanged();
    void autoCheckChanged();
    void restartRequested();

private:
    void setState(const QString &state, const QString &error);
    bool busyInstalling() const;
    void rejectManifest(const QString &reason, bool quiet);
    void networkFailed(bool quiet);
    QNetworkReply *get(const QUrl &url, bool noCache);
    void onCheckReply(QNetworkReply *reply, bool quiet);
    void onSignatureReply(QNetworkReply *reply, const QByteArray &manifest, bool quiet);
    void onDownloadProgress(qint64 received, qint64 total);
    void onDownloadFinished(QNetworkReply *reply);
    // A verified package on its way to the worker thread, and what the worker made of it.
    struct PackageJob
    {
        QByteArray bytes;
        QString path;
        QString unpackFolder;
        QByteArray sha256;
        PackageUnpacker::Limits limits;
    };
    struct PreparedPackage
    {
        QString executable;
        QString error; // the user's message; empty when the executable is ready
    };
    void handleDownload(const QByteArray &bytes);
    void installPackage(const QByteArray &bytes);
    static PreparedPackage preparePackage(const PackageJob &job, const std::atomic_bool *stop);
    bool replaceAndRestart(const QString &newExecutable, QString *message);
    void putOldProgramBack(const QString &old, const QString &exe);
    void onCleanupTick();

    QSettings *m_settings;
    UpdaterConfig m_config;
    // Made for the first check: Qt's network stack stays unloaded until then.
    std::unique_ptr<QNetworkAccessManager> m_network;
    QTimer m_checkTimer;
    QPointer<QNetworkReply> m_download;
    std::unique_ptr<UpdateWorkFolder> m_workFolder;
    // When this program started, near enough: no work folder it made is older.
    QDateTime m_startedAt = QDateTime::currentDateTime();
    QString m_state = QStringLiteral("idle");
    QString m_availableVersion;
    QString m_notes;
    QString m_error;
    double m_progress = 0;
    QString m_packageFile;
    QString m_packageSha256;
    qint64 m_packageSize = 0;
    QTimer *m_cleanupTimer = nullptr;
    int m_cleanupAttempts = 0;
    // Last: it goes first, ending a running job before anything it reports to.
    BackgroundWork m_work;
};
