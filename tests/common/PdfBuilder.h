#pragma once

#include <QByteArray>
#include <QList>

namespace TandryTest {

// Writes small PDF files for tests: numbered objects, streams (zlib-compressed by default), a
// cross-reference table and a trailer. Object numbers start at 1 in the order of `add`.
class PdfBuilder
{
public:
    // Reserves the next object number; `set` gives it a body later.
    int reserve()
    {
        m_bodies.append(QByteArray());
        return int(m_bodies.size());
    }
    void set(int number, const QByteArray &body) { m_bodies[number - 1] = body; }
    int add(const QByteArray &body)
    {
        const int number = reserve();
        set(number, body);
        return number;
    }
    // A stream object; `entries` are extra dictionary entries such as "/Subtype /Form".
    int addStream(const QByteArray &data, const QByteArray &entries = {}, bool compress = true)
    {
        const QByteArray bytes = compress ? zlib(data) : data;
        QByteArray body = "<< /Length " + QByteArray::number(bytes.size());
        if (compress)
            body += " /Filter /FlateDecode";
        body += " " + entries + " >>\nstream\n" + bytes + "\nendstream";
        return add(body);
    }

    // The whole file; `trailerEntries` such as "/Root 1 0 R /Info 5 0 R".
    QByteArray build(const QByteArray &trailerEntries) const
    {
        QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        QList<qsizetype> offsets;
        for (qsizetype i = 0; i < m_bodies.size(); ++i) {
            offsets.append(out.size());
            out += QByteArray::number(i + 1) + " 0 obj\n" + m_bodies.at(i) + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        out += "xref\n0 " + QByteArray::number(m_bodies.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(m_bodies.size() + 1) + " " +
               trailerEntries + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

    // This builder's objects plus one page of 612 x 792 points with `content`; `resources` is
    // the page's resource dictionary (by default the simple font F1 without widths or
    // ToUnicode).
    QByteArray buildPage(const QByteArray &content, const QByteArray &resources = {})
    {
        const int catalog = reserve();
        const int pages = reserve();
        const int page = reserve();
        const int stream = addStream(content);
        const QByteArray ownResources =
            resources.isEmpty() ? "<< /Font << /F1 << /Type /Font /Subtype /Type1 >> >> >>"
                                : resources;
        set(catalog, "<< /Type /Catalog /Pages " + ref(pages) + " >>");
        set(pages, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
        set(page, "<< /Type /Page /Parent " + ref(pages) + " /MediaBox [0 0 612 792] /Resources " +
                      ownResources + " /Contents " + ref(stream) + " >>");
        return build("/Root " + ref(catalog));
    }
    static QByteArray singlePage(const QByteArray &content, const QByteArray &resources = {})
    {
        return PdfBuilder().buildPage(content, resources);
    }

    static QByteArray ref(int number) { return QByteArray::number(number) + " 0 R"; }
    // A zlib stream (RFC 1950): qCompress without its four-byte size prefix.
    static QByteArray zlib(const QByteArray &data) { return qCompress(data).mid(4); }

private:
    QList<QByteArray> m_bodies;
};

} // namespace TandryTest
