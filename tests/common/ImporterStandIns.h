/*
 * Plays back preset maps and logs the arguments of each preview and import, so a dialog can be
 * driven without reading a file. Set the next answers before the dialog calls; they stay in place
 * for later calls until changed or reset.
 */
#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// Stand-ins for "scheduleImporter" and "syllabusImporter": each answers with the maps a test
// sets and records what the dialog sent.
class StandInImporter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap nextPreview MEMBER m_nextPreview)
    Q_PROPERTY(QVariantMap nextResult MEMBER m_nextResult)
    Q_PROPERTY(QVariantMap storedOptions MEMBER m_storedOptions)
    Q_PROPERTY(QVariantList previewed MEMBER m_previewed)
    Q_PROPERTY(QVariantList applied MEMBER m_applied)
public:
    using QObject::QObject;

    Q_INVOKABLE QVariantMap preview(const QVariantList &fileUrls)
    {
        QVariantList files;
        for (const QVariant &url : fileUrls)
            files.append(url.toString());
        // Wrapped in a QVariant so that each call adds one entry holding its list; appending the
        // bare list would merge the files of all calls.
        m_previewed.append(QVariant(files));
        return m_nextPreview;
    }
    Q_INVOKABLE QVariantMap applyImport(const QVariantMap &options)
    {
        m_applied.append(options);
        const bool ok = m_nextResult.value(QStringLiteral("ok")).toBool();
        // Options are remembered only after a successful import and only when a test had put some
        // there first. reset() leaves them as they are.
        if (ok && !m_storedOptions.isEmpty())
            m_storedOptions = options;
        return m_nextResult;
    }
    Q_INVOKABLE QVariantMap lastOptions() const { return m_storedOptions; }
    Q_INVOKABLE void reset()
    {
        m_nextPreview.clear();
        m_nextResult.clear();
        m_previewed.clear();
        m_applied.clear();
    }

signals:
    void importedItemsChanged();

private:
    QVariantMap m_nextPreview;
    QVariantMap m_nextResult;
    QVariantMap m_storedOptions;
    QVariantList m_previewed;
    QVariantList m_applied;
};
