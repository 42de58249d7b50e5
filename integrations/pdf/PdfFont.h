#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>

class PdfDocument;
struct PdfObject;

// What page text needs of a font: bytes per character code, the text of each code from the
// ToUnicode map, and glyph widths in thousandths of text space. Unchanged after `load`.
class PdfFont
{
public:
    // The least font: one-byte codes, no maps, width 500.
    PdfFont() = default;

    // Never fails: whatever cannot be read is left out.
    static std::unique_ptr<PdfFont> load(PdfDocument &document, const PdfObject &fontDictionary);
    // The text of a CMap destination string: big-endian UTF-16, an odd last byte on its own.
    static QString cmapText(QByteArrayView bytes);

    int codeWidth() const { return m_codeWidth; }
    const QHash<quint32, QString> &toUnicode() const { return m_toUnicode; }
    const QHash<quint32, double> &widths() const { return m_widths; }
    double defaultWidth() const { return m_defaultWidth; }

    double width(quint32 code) const { return m_widths.value(code, m_defaultWidth); }

private:
    void loadComposite(PdfDocument &document, const PdfObject &fontDictionary);
    void loadSimple(PdfDocument &document, const PdfObject &fontDictionary);
    void readCompositeWidths(PdfDocument &document, const PdfObject &widthArray);
    void readToUnicode(PdfDocument &document, const QByteArray &cmap);
    void mapCodes(PdfDocument &document, const QList<PdfObject> &operands, bool ranges);
    void mapRange(PdfDocument &document, const PdfObject &low, const PdfObject &high,
                  const PdfObject &target);
    // Codes beyond the code width are never looked up, so they are not stored either.
    quint32 maxCode() const { return m_codeWidth == 1 ? 0xFF : 0xFFFF; }
    bool setWidth(PdfDocument &document, qint64 code, double width);
    bool setText(PdfDocument &document, quint32 code, QString text);

    int m_codeWidth = 1;
    QHash<quint32, QString> m_toUnicode;
    QHash<quint32, double> m_widths;
    double m_defaultWidth = 500;
};
