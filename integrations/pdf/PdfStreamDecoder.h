#pragma once

#include <QByteArray>
#include <QByteArrayView>

class PdfDocument;
struct PdfObject;

// The decoded data of a stream object through its filters; empty for a non-stream, for an
// unsupported filter and for broken compressed data. The output is capped per stream and
// counted against the document's decoded-bytes budget.
QByteArray decodeStream(PdfDocument &document, const PdfObject &stream);

namespace PdfFilters {

// zlib data inflated piece by piece, stopping at `limit` bytes (what was inflated up to the
// limit is kept); empty when the data is not a complete zlib stream.
QByteArray inflate(QByteArrayView input, qint64 limit);
QByteArray asciiHexDecode(QByteArrayView input);
QByteArray ascii85Decode(QByteArrayView input);

} // namespace PdfFilters
