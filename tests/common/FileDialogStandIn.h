#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include "app/platform/FileChooser.h"

namespace TandryTest {

// Stands in for the desktop's file dialog in the whole-window tests: each request is recorded
// (title, name filters, whether several files may be chosen), and answered with the files a test
// gave beforehand, or cancelled when it gave none, since the real dialog also returns only once
// the user has chosen.
class FileDialogStandIn
{
public:
    QList<QUrl> choose(const FileChooser::Request &request)
    {
        m_requests.append({{QStringLiteral("title"), request.title},
                           {QStringLiteral("nameFilters"), request.nameFilters},
                           {QStringLiteral("several"), request.several}});
        if (m_answers.isEmpty())
            return {};
        QList<QUrl> files = m_answers.takeFirst();
        // One file only, as the real dialog gives when several are not asked for.
        if (!request.several && files.size() > 1)
            files = files.mid(0, 1);
        return files;
    }

    // The files the next dialog opened answers with.
    void answerNext(const QList<QUrl> &files) { m_answers.append(files); }
    QVariantList requests() const
    {
        QVariantList out;
        for (const QVariantMap &request : m_requests)
            out.append(request);
        return out;
    }

private:
    QList<QVariantMap> m_requests;
    QList<QList<QUrl>> m_answers;
};

} // namespace TandryTest
