#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

// Stands in for QtQuick.Dialogs' FileDialog in the whole-window tests, in place of the desktop's
// file chooser: the planner's screens declare and open it as usual; opening only tells
// `whenOpened`, and the test answers with the files it names. It carries Qt's class name, as
// the screens' compiled bindings find the type's enumerations through the C++ class name.
class QQuickFileDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY changed)
    Q_PROPERTY(FileMode fileMode MEMBER m_fileMode NOTIFY changed)
    Q_PROPERTY(QStringList nameFilters MEMBER m_nameFilters NOTIFY changed)
    Q_PROPERTY(QUrl currentFolder MEMBER m_currentFolder NOTIFY changed)
    Q_PROPERTY(QString defaultSuffix MEMBER m_defaultSuffix NOTIFY changed)
    Q_PROPERTY(QUrl selectedFile MEMBER m_selectedFile NOTIFY changed)
    Q_PROPERTY(QList<QUrl> selectedFiles MEMBER m_selectedFiles NOTIFY changed)
    Q_PROPERTY(bool visible MEMBER m_visible NOTIFY changed)
public:
    enum FileMode { OpenFile, OpenFiles, SaveFile };
    Q_ENUM(FileMode)

    using QObject::QObject;

    Q_INVOKABLE void open()
    {
        m_visible = true;
        emit changed();
        if (whenOpened)
            whenOpened(this);
    }
    Q_INVOKABLE void close()
    {
        m_visible = false;
        emit changed();
    }
    Q_INVOKABLE void accept()
    {
        close();
        emit accepted();
    }
    Q_INVOKABLE void reject()
    {
        close();
        emit rejected();
    }
    // How the test harness hears of an opening.
    static inline std::function<void(QQuickFileDialog *)> whenOpened;

    void answer(const QList<QUrl> &files)
    {
        m_selectedFiles = files;
        m_selectedFile = files.isEmpty() ? QUrl() : files.first();
        accept();
    }

signals:
    void changed();
    void accepted();
    void rejected();

private:
    QString m_title;
    FileMode m_fileMode = OpenFile;
    QStringList m_nameFilters;
    QUrl m_currentFolder;
    QString m_defaultSuffix;
    QUrl m_selectedFile;
    QList<QUrl> m_selectedFiles;
    bool m_visible = false;
};
