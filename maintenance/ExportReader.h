#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

// Reads a JSON export without building the whole document: one pass checks that the text is
// JSON and notes where each member of the root object lies; the rows of a table are then parsed
// one at a time, as they are written. Memory stays near the size of the text itself.
class ExportReader
{
public:
    // Checks the whole text. False: it is no JSON, and error() says why.
    bool open(const QByteArray &text);
    QJsonParseError error() const { return m_error; }

    // The root member of that name as a string; an empty text when it is missing or no string.
    // A root that is no object has no members.
    QString text(const QString &member) const;

    // The elements of one root member's array, one at a time. A missing member, or one that is
    // no array, has none.
    class Rows
    {
    public:
        // The next element, parsed; false after the last. A row that is no valid JSON of its
        // own (the open check does not look inside strings) ends the rows with `error` set.
        bool next(QJsonValue *row);
        QJsonParseError error() const { return m_error; }
        // How much of the file the rows take, and how much of that has been read.
        qsizetype size() const { return m_end - m_begin; }
        qsizetype consumed() const { return qMin(m_at, m_end) - m_begin; }

    private:
        friend class ExportReader;
        Rows(const QByteArray &text, qsizetype begin, qsizetype end);
        QByteArray m_text;
        qsizetype m_begin = 0;
        qsizetype m_at = 0;
        qsizetype m_end = 0;
        QJsonParseError m_error{0, QJsonParseError::NoError};
    };
    Rows rows(const QString &member) const;

private:
    struct Span
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    QByteArray m_text;
    QHash<QString, Span> m_members;
    QJsonParseError m_error{0, QJsonParseError::NoError};
};
