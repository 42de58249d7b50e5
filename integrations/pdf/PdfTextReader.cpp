/*
 * Loads a PDF in stages: find the header, scan for objects and the trailer, refuse encrypted
 * files, read the information strings, then walk each page's content into text runs. The
 * `PdfDocument` lives only as long as `load`, so the reader keeps its own pages, strings and error
 * text. The two static methods work on any list of runs: `pageLines` sorts into reading order
 * before joining, `joinRuns` keeps the drawing order, and both leave the test of size and gap to
 * `TextRun::tryAppend`.
 */
#include "integrations/pdf/PdfTextReader.h"

#include "integrations/pdf/PdfContentWalker.h"
#include "integrations/pdf/PdfDocument.h"
#include "integrations/pdf/PdfStreamDecoder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype MaxHeaderOffset = 1024;

// Information strings: UTF-16 after a byte-order mark, else one byte per character.
QString infoText(const QByteArray &bytes)
{
    if (bytes.size() >= 2 && uchar(bytes.at(0)) == 0xFE && uchar(bytes.at(1)) == 0xFF) {
        QString text;
        text.reserve((bytes.size() - 2) / 2);
        // An odd last byte is dropped. Units are taken over one by one, so a surrogate pair stays
        // a pair.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(ushort(uchar(bytes.at(i)) << 8 | uchar(bytes.at(i + 1)))));
        return text;
    }
    return QString::fromLatin1(bytes);
}

double boxCoordinate(const PdfObject &item)
{
    return item.isNumber() ? item.number : 0;
}

QByteArray pageContent(PdfDocument &document, const PdfObject &page)
{
    const PdfObject *contents = document.resolvedGet(page, "Contents");
    if (contents->isStream())
        return decodeStream(document, *contents);
    QByteArray content;
    if (contents->isArray()) {
        for (const PdfObject &part : contents->items) {
            if (!document.spendWork(1))
                break;
            content.append(decodeStream(document, *document.resolve(&part)));
            // Keeps the last token of one part from running into the first token of the next.
            content.append('\n');
        }
    }
    return content;
}

// How far apart in y two runs of one line may lie: 3.6 points at size 12, and at least 1 point for
// tiny text.
double lineTolerance(const TextRun &run)
{
    return std::max(0.3 * run.fontSize, 1.0);
}

} // namespace

bool PdfTextReader::fail(const QString &message)
{
    m_error = message;
    m_pages.clear();
    return false;
}

bool PdfTextReader::load(const QByteArray &data)
{
    m_pages.clear();
    m_info.clear();
    m_error.clear();
    // Five bytes more than the offset, so that a header starting exactly at 1024 is still seen
    // whole.
    const qsizetype header = data.left(MaxHeaderOffset + 5).indexOf("%PDF-");
    if (header < 0 || header > MaxHeaderOffset)
        return fail(QStringLiteral("Not a PDF file."));
    PdfDocument document(data);
    document.scanObjectHeaders();
    document.findTrailer();
    if (!document.hasObjects())
        return fail(QStringLiteral("The PDF file is damaged."));
    // Comes before any string or stream is read, as their bytes would still be encrypted.
    if (document.trailer().get("Encrypt"))
        return fail(QStringLiteral("The PDF is encrypted."));
    readInfo(document);
    const QList<PdfPage> pages = document.pages();
    if (pages.isEmpty())
        return fail(QStringLiteral("The PDF has no pages."));
    readPages(document, pages);
    return true;
}

void PdfTextReader::readInfo(PdfDocument &document)
{
    const PdfObject *info = document.resolvedGet(document.trailer(), "Info");
    if (!info->isDictionary())
        return;
    for (qsizetype i = 0; i < info->keys.size() && i < info->items.size(); ++i) {
        const PdfObject *value = document.resolve(&info->items.at(i));
        if (value->isString())
            m_info.insert(info->keys.at(i), infoText(value->bytes));
    }
}

// Each page gets an entry, even without text or a usable box, so an index into `m_pages` is the
// page's index in the document.
void PdfTextReader::readPages(PdfDocument &document, const QList<PdfPage> &pages)
{
    PdfContentWalker walker(document);
    m_pages.reserve(pages.size());
    for (const PdfPage &page : pages) {
        PdfPageText text;
        if (page.mediaBox && page.mediaBox->items.size() == 4) {
            const QList<PdfObject> &box = page.mediaBox->items;
            // The box gives two opposite corners in either order, hence the absolute difference.
            text.width = std::abs(boxCoordinate(box[2]) - boxCoordinate(box[0]));
            text.height = std::abs(boxCoordinate(box[3]) - boxCoordinate(box[1]));
            // Coordinates near the limits of a double overflow in the difference.
            if (!std::isfinite(text.width) || !std::isfinite(text.height))
                text.width = text.height = 0;
        }
        const QByteArray content = pageContent(document, *page.dictionary);
        // The walker is handed a pointer to `text.runs`, so the page may be moved into `m_pages`
        // only after the run.
        walker.beginPage(&text.runs);
        walker.run(content, page.resources ? *page.resources : PdfObject::null(), 0);
        m_pages.append(std::move(text));
    }
}

// A line is measured from its topmost run, not from the run before, so it can't drift downwards.
// At size 12, with runs at y 700, 697 and 695, the second is 3 below and belongs to the line,
// while the third is 5 below and starts the next. Stable sorting keeps drawing order among equal
// positions.
QList<TextRun> PdfTextReader::pageLines(const QList<TextRun> &runs)
{
    QList<TextRun> sorted = runs;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TextRun &a, const TextRun &b) { return a.y > b.y; });
    QList<TextRun> result;
    qsizetype head = 0;
    while (head < sorted.size()) {
        const double y0 = sorted.at(head).y;
        const double tolerance = lineTolerance(sorted.at(head));
        qsizetype end = head + 1;
        while (end < sorted.size() && y0 - sorted.at(end).y <= tolerance)
            ++end;
        std::stable_sort(sorted.begin() + head, sorted.begin() + end,
                         [](const TextRun &a, const TextRun &b) { return a.x < b.x; });
        TextRun piece = sorted.at(head);
        for (qsizetype i = head + 1; i < end; ++i) {
            if (!piece.tryAppend(sorted.at(i))) {
                result.append(std::move(piece));
                piece = sorted.at(i);
            }
        }
        result.append(std::move(piece));
        head = end;
    }
    return result;
}

QList<TextRun> PdfTextReader::joinRuns(const QList<TextRun> &runs)
{
    QList<TextRun> result;
    for (const TextRun &run : runs) {
        if (!result.isEmpty()) {
            TextRun &last = result.last();
            // `tryAppend` doesn't look at y, so the line is checked here first.
            if (std::abs(last.y - run.y) <= lineTolerance(last) && last.tryAppend(run))
                continue;
        }
        result.append(run);
    }
    return result;
}
