#pragma once

#include "integrations/SyllabusAssignment.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

struct TextRun;

// Reads a Canvas syllabus page printed to PDF: the course from its title and the linked items
// of its "Course Summary" table (Date, Details and Due columns, the header repeated on every
// page of the table).
class SyllabusParser
{
public:
    bool parseFile(const QString &path);
    // `fallbackName` (the file's name) names the course when the document does not.
    bool parse(const QByteArray &bytes, const QString &fallbackName = QString());

    QString error() const { return m_error; }
    QString courseCode() const { return m_courseCode; }
    QString courseName() const { return m_courseName; }
    const QList<SyllabusAssignment> &items() const { return m_items; }

    // "Syllabus for BIO 101: Cells" gives the code BIO 101 and the name Cells.
    bool parseCourseTitle(const QString &text);
    static QDate parseDate(const QString &text);
    static QTime parseDueTime(const QString &text, bool *isRange = nullptr);

private:
    struct ReadState;

    void readPage(const QList<TextRun> &cells, ReadState &state) const;
    void readDetailsCell(const QString &text, ReadState &state) const;
    static void flushItem(ReadState &state);
    void fail();

    QString m_error;
    QString m_courseCode;
    QString m_courseName;
    QList<SyllabusAssignment> m_items;
};

// The text with invisible and private-use characters dropped and each run of white space
// made one space between kept characters.
QString cleanText(const QString &text);
