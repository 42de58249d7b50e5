#pragma once

#include "integrations/pdf/PdfObject.h"

#include <QByteArray>

// The three byte classes of PDF syntax.
bool isWhiteSpaceChar(uchar c);
bool isDelimiterChar(uchar c);
bool isRegularChar(uchar c);

// Reads PDF objects one at a time from a byte buffer that it borrows. Also the tokenizer of
// content streams and CMaps, where operators come out as keywords. Every call that is not at
// the end consumes at least one byte, and malformed input never stops it.
class PdfObjectParser
{
public:
    // Arrays and dictionaries met at this depth come back empty.
    static constexpr int MaxDepth = 32;

    explicit PdfObjectParser(const QByteArray &data, qint64 position = 0);

    qint64 position() const { return m_pos; }
    void setPosition(qint64 position);
    bool atEnd() const { return m_pos >= m_size; }

    // Moves over white space and comments.
    void skipWhitespace();
    // Parses one object at the position, white space first, and leaves the position after it.
    PdfObject parseObject(int depth = 0);
    // Moves over one object exactly as `parseObject` would, without building it, and returns
    // the type that `parseObject` would have given it.
    PdfObject::Type skipObject(int depth = 0);
    // When the next object is a keyword (a bare word other than true, false and null, or a
    // stray delimiter), moves over it and returns its bytes, which point into the data;
    // otherwise returns a null view and stays put. Call after `skipWhitespace`.
    QByteArrayView readKeyword();

    // A decimal token as a finite double; what does not read, or reads out of range, is 0.
    static double readDecimal(const char *begin, const char *end);
    // A double cut towards zero into [low, high]; NaN gives `low`.
    static qint64 clampToInteger(double value, qint64 low, qint64 high);
    // The value of one hexadecimal digit, or -1.
    static int hexValue(uchar c);

private:
    uchar byteAt(qint64 index) const { return uchar(m_data[index]); }
    PdfObject parseLiteralString();
    PdfObject parseHexString();
    PdfObject parseDictionary(int depth);
    PdfObject parseArray(int depth);
    PdfObject parseName();
    PdfObject parseNumber();
    PdfObject parseWord();
    bool readReferenceTail();
    bool moveOverNumber();
    QByteArrayView moveOverWord();
    static PdfObject::Type wordType(QByteArrayView word);
    void skipLiteralString();
    void skipHexString();
    void skipDictionary(int depth);
    void skipArray(int depth);

    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
};
