#pragma once

#include "tests/common/PdfBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

// The printed schedules and syllabi under printouts/ (each page printed by Chromium and by
// LibreOffice), and damaged variants made from them.
namespace PdfFixtures {

inline QString path(const QString &name)
{
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/printouts/") + name;
}

inline QByteArray read(const QString &name)
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The golden file's text. With TANDRY_WRITE_GOLDEN=1 and `mayWrite` the file is first
// written from `actual` (then review the diff).
inline QString golden(const QString &name, const QByteArray &actual, bool mayWrite)
{
    const QString goldenPath = QStringLiteral(QT_TESTCASE_SOURCEDIR "/golden/") + name;
    if (mayWrite && qgetenv("TANDRY_WRITE_GOLDEN") == "1") {
        QFile out(goldenPath);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    QFile expected(goldenPath);
    return expected.open(QIODevice::ReadOnly) ? QString::fromUtf8(expected.readAll()) : QString();
}

inline const QStringList &printers()
{
    static const QStringList names = {QStringLiteral("chromium"), QStringLiteral("libreoffice")};
    return names;
}

// The same file with an encryption dictionary named in its trailer.
inline QByteArray encrypted(QByteArray bytes)
{
    const qsizetype trailer = bytes.lastIndexOf("trailer");
    const qsizetype open = bytes.indexOf("<<", trailer);
    if (trailer >= 0 && open >= 0)
        bytes.insert(open + 2, "/Encrypt 99 0 R\n");
    return bytes;
}

// Renames an information entry (same length, so offsets stay right).
inline QByteArray withoutInfoEntry(QByteArray bytes, const QByteArray &key)
{
    QByteArray renamed = key;
    renamed[0] = 'X';
    return bytes.replace("/" + key, "/" + renamed);
}

// One line of text placed on a page, in points from the bottom left.
struct PlacedText
{
    double x;
    double y;
    QByteArray text;
};

// A one-page PDF of these lines in a 10-point simple font, as a printout lays out its text.
inline QByteArray textPage(const QList<PlacedText> &lines)
{
    QByteArray content;
    for (const PlacedText &line : lines) {
        QByteArray escaped = line.text;
        escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += "BT /F1 10 Tf " + QByteArray::number(line.x) + " " + QByteArray::number(line.y) +
                   " Td (" + escaped + ") Tj ET\n";
    }
    TandryTest::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int stream = pdf.addStream(content);
    const int page =
        pdf.add("<< /Type /Page /Parent " + QByteArray::number(pages) +
                " 0 R /MediaBox [0 0 612 792] /Contents " + QByteArray::number(stream) +
                " 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
                "/BaseFont /Helvetica >> >> >> >>");
    pdf.set(pages, "<< /Type /Pages /Kids [" + QByteArray::number(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    return pdf.build("/Root " + QByteArray::number(catalog) + " 0 R");
}

// A file whose catalogue and pages live only inside an object stream.
inline QByteArray objectStreamsOnly()
{
    const QByteArray objects = "2 0 3 40 4 92 "
                               "<< /Type /Catalog /Pages 3 0 R >>      "
                               "<< /Type /Pages /Kids [4 0 R] /Count 1 >>     "
                               "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] >>";
    QByteArray pdf = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
    pdf += "1 0 obj\n<< /Type /ObjStm /N 3 /First 14 /Length " +
           QByteArray::number(objects.size()) + " >>\nstream\n" + objects + "\nendstream\nendobj\n";
    const QByteArray xrefAt = QByteArray::number(pdf.size());
    pdf += "5 0 obj\n<< /Type /XRef /Root 2 0 R /Size 6 /W [1 2 1] /Length 0 >>\nstream\n"
           "\nendstream\nendobj\nstartxref\n" +
           xrefAt + "\n%%EOF\n";
    return pdf;
}

} // namespace PdfFixtures
