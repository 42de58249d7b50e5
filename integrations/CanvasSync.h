#pragma once

#include "data/BackgroundWork.h"
#include "integrations/IntegrationStore.h"

#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>

class QNetworkAccessManager;
class QTimer;

// Keeps the planner subscribed to one Canvas calendar feed: checks and stores the link,
// downloads the feed on demand and every three hours, mirrors it into tasks and events, and
// keeps one colour per course. A downloaded feed is read and written on a worker thread, through
// a connection of its own; `syncing` stays true until that is done.
class CanvasSync : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString feedUrl READ feedUrl NOTIFY feedUrlChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(bool syncing READ isSyncing NOTIFY syncingChanged)
    Q_PROPERTY(QString lastSync READ lastSync NOTIFY lastSyncChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QVariantMap lastResult READ lastResult NOTIFY lastResultChanged)
    Q_PROPERTY(QVariantList courses READ courses NOTIFY coursesChanged)

public:
    // The outcome of the link rules: the normalised link, or the message that refuses it.
    struct LinkCheck
    {
        bool accepted = false;
        QString url;
        QString message;
    };

    // Bounds of one download.
    struct Limits
    {
        qint64 maxBytes = 33554432;
        int silenceMs = 30000;
        // A body that trickles in stops here however steadily it arrives.
        int overallMs = 300000;
    };

    explicit CanvasSync(QObject *parent = nullptr, bool autoSync = true);
    ~CanvasSync() override;

    QString feedUrl() const { return m_feedUrl; }
    bool isConnected() const { return !m_feedUrl.isEmpty(); }
    bool isSyncing() const { return m_syncing; }
    QString lastSync() const { return m_lastSync; }
    QString lastError() const { return m_lastError; }
    QVariantMap lastResult() const { return m_lastResult; }
    QVariantList courses() const { return m_courses; }

    Q_INVOKABLE bool connectFeed(const QString &url);
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void disconnectFeed(bool removeImportedItems);
    Q_INVOKABLE void setCourseColor(const QString &course, const QString &color);
    Q_INVOKABLE QString courseColor(const QString &course) const;

    static LinkCheck normalizeFeedUrl(const QString &text);
    // The user message for a failed download (the first row of the error table that applies).
    static QString downloadFailureMessage(int httpStatus, QNetworkReply::NetworkError error);
    static void splitTitleAndCourse(const QString &summary, QString &title, QString &course);
    static const QStringList &coursePalette();

    // Certificates trusted beyond the system's; only the tests' own server needs this.
    void setExtraTrustedCertificates(const QList<QSslCertificate> &certificates);
    void setLimits(const Limits &limits) { m_limits = limits; }

signals:
    void feedUrlChanged();
    void connectedChanged();
    void syncingChanged();
    void lastSyncChanged();
    void lastErrorChanged();
    void lastResultChanged();
    void coursesChanged();
    void syncFinished(bool ok);
    void importedItemsChanged();

private:
    // The palette colour a course gets: its own when `colors` holds one, else the first one no
    // course uses (then one by turn), which is added to `colors`.
    static QString pickCourseColor(QMap<QString, QString> &colors, const QString &course);

    // A downloaded feed on its way to the worker thread, and what the worker did with it.
    struct FeedJob
    {
        QString databasePath;
        QByteArray data;
        // Taken on the window's thread, where the clock may be pinned.
        QDateTime now;
        QMap<QString, QString> courseColors;
        quint64 generation = 0;
    };
    struct FeedResult
    {
        // Stopped: the program is quitting; what was written stays noted for the next start.
        enum Outcome { Applied, NotACalendar, NotSaved, Superseded, Stopped };
        Outcome outcome = NotSaved;
        QVariantMap counts;
        QString syncTime;
        QMap<QString, int> courseCounts;
        QMap<QString, QString> courseColors;
        bool changed = false;
    };

    void loadStoredState();
    void startDownload(const QUrl &url, quint64 generation);
    void readLocalFile(const QUrl &url, quint64 generation);
    void onReplyFinished(QNetworkReply *reply, quint64 generation);
    void abandonSync();
    void finishSync(bool ok, const QString &message);
    void setLastError(const QString &message);
    QString assignCourseColor(const QString &course);
    void setCourseCounts(const QMap<QString, int> &counts);
    void saveCourseColors();

    void applyFeedData(const QByteArray &data);
    static FeedResult applyFeed(const FeedJob &job, const std::atomic<quint64> *currentGeneration,
                                const std::atomic_bool *stop);
    void adoptFeedResult(const FeedResult &result, quint64 generation);
    void undoUnfinishedSync();
    bool removeAllImportedItems();

    IntegrationStore m_store;
    QNetworkAccessManager *m_networkManager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_syncTimer = nullptr;
    // Advanced on this thread, read by the worker to see that its sync was replaced.
    std::atomic<quint64> m_syncGeneration = 0;
    QMap<QString, int> m_courseCounts;
    QMap<QString, QString> m_courseColors;
    QList<QSslCertificate> m_extraCertificates;
    Limits m_limits;

    QString m_feedUrl;
    bool m_syncing = false;
    QString m_lastSync;
    QString m_lastError;
    QVariantMap m_lastResult;
    QVariantList m_courses;
    // Last: it goes first, ending a running sync before anything it reports to.
    BackgroundWork m_work;
};
