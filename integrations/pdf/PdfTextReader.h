#pragma once

#include "integrations/pdf/PdfPageText.h"
#include "integrations/pdf/TextRun.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class PdfDocument;
struct PdfPage;

// The planner's own small PDF reader: turns the bytes of a PDF into pages of positioned text
// and the document information strings. Damaged input degrades instead of failing; only a
// file that is not a PDF, has no objects, is encrypted or has no pages fails to load.
class PdfTextReader
{
public:
    // Reads a whole PDF held in memory. Clears what an earlier load left first; on failure
    // `error()` says why.
    bool load(const QByteArray &data);

    QString error() const { return m_error; }
    const QList<PdfPageText> &pages() const { return m_pages; }
    // Document information by raw key ("Title", "CreationDate", ...).
    const QHash<QByteArray, QString> &info() const { return m_info; }

    // A page's runs in reading order, top to bottom and left to right, neighbouring runs of
    // one line joined.
    static QList<TextRun> pageLines(const QList<TextRun> &runs);
    // The runs in drawing order, each joined onto the piece before it where it continues it.
    static QList<TextRun> joinRuns(const QList<TextRun> &runs);

private:
    bool fail(const QString &message);
    void readInfo(PdfDocument &document);
    void readPages(PdfDocument &document, const QList<PdfPage> &pages);

    QString m_error;
    QList<PdfPageText> m_pages;
    QHash<QByteArray, QString> m_info;
};
