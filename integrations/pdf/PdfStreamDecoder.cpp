/*
 * Turns the raw bytes of a stream object into its data by running them through the stream's
 * filters in the order listed, the output of one being the input of the next. The three filters
 * see only bytes and know nothing of the document; `decodeStream` looks up the filter names, cuts
 * the raw bytes out of the document's data and charges the final size to the document's budget.
 * Broken flate data or an unknown filter empties the result, while the two ASCII decoders skip
 * characters they can't use.
 */
#include "integrations/pdf/PdfStreamDecoder.h"

#include "integrations/pdf/PdfDocument.h"
#include "integrations/pdf/PdfObjectParser.h"

#include <zlib.h>

#include <algorithm>

namespace {

// The entry is one name or an array of names; anything else gives an empty list, which
// `decodeStream` takes as unfiltered data.
QList<QByteArray> filterNames(PdfDocument &document, const PdfObject &stream)
{
    const PdfObject *filter = document.resolvedGet(stream, "Filter");
    if (filter->isName())
        return {filter->bytes};
    QList<QByteArray> names;
    if (filter->isArray()) {
        for (const PdfObject &item : filter->items)
            names.append(document.resolve(&item)->bytes);
    }
    return names;
}

} // namespace

namespace PdfFilters {

QByteArray inflate(QByteArrayView input, qint64 limit)
{
    if (input.isEmpty() || limit <= 0)
        return {};
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    // Start near a typical compression ratio and grow by doubling, never past the limit.
    QByteArray out;
    out.resize(std::min(limit, std::max<qint64>(input.size() * 4, 4096)));
    const uchar *next = reinterpret_cast<const uchar *>(input.data());
    qint64 inputLeft = input.size();
    qint64 produced = 0;
    int status = Z_OK;
    while (true) {
        // zlib counts in `uInt`, narrower than qint64, so input goes over in pieces of at most 1
        // GiB, the next one only when the last is used up.
        if (stream.avail_in == 0 && inputLeft > 0) {
            const uInt chunk = uInt(std::min<qint64>(inputLeft, qint64(1) << 30));
            stream.next_in = const_cast<Bytef *>(next);
            stream.avail_in = chunk;
            next += chunk;
            inputLeft -= chunk;
        }
        if (produced == out.size()) {
            if (produced >= limit)
                break;
            out.resize(std::min<qint64>(limit, out.size() * 2));
        }
        const qint64 room = std::min<qint64>(out.size() - produced, qint64(1) << 30);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.avail_out = uInt(room);
        status = ::inflate(&stream, Z_NO_FLUSH);
        // `avail_out` now holds the room left unused, so the difference is what this call wrote.
        produced += room - stream.avail_out;
        if (status == Z_STREAM_END)
            break;
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && inputLeft == 0)
            break; // the data ended before the stream did
        if (status != Z_OK && status != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
    // Stopping at the limit counts as success although the stream's end was not seen; any other
    // early stop throws the partial output away.
    const bool cappedWhole = produced >= limit;
    if (status != Z_STREAM_END && !cappedWhole)
        return {};
    out.truncate(produced);
    return out;
}

// An odd last digit is the high half of its byte: "4A7" gives 0x4A 0x70. Characters that are no
// digits are skipped, even inside a pair.
QByteArray asciiHexDecode(QByteArrayView input)
{
    QByteArray out;
    out.reserve(input.size() / 2 + 1);
    int high = -1;
    for (char c : input) {
        if (c == '>')
            break;
        const int value = PdfObjectParser::hexValue(uchar(c));
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            out.append(char(high * 16 + value));
            high = -1;
        }
    }
    if (high >= 0)
        out.append(char(high * 16));
    return out;
}

QByteArray ascii85Decode(QByteArrayView input)
{
    QByteArray out;
    out.reserve(input.size() / 5 * 4 + 4);
    quint64 group = 0;
    int count = 0;
    auto emitGroup = [&](int bytes) {
        // Five digits reach up to 85^5 - 1 = 4437053124, more than 32 bits hold, hence the 64-bit
        // group; the cast keeps the low 32 bits.
        const quint32 value = quint32(group);
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (24 - 8 * i)) & 0xFF));
    };
    for (char ch : input) {
        const uchar c = uchar(ch);
        if (c == '~')
            break;
        if (c == 'z' && count == 0) {
            out.append(4, '\0');
            continue;
        }
        if (c < '!' || c > 'u')
            continue;
        group = group * 85 + (c - '!');
        if (++count == 5) {
            emitGroup(4);
            group = 0;
            count = 0;
        }
    }
    // A short group of n characters gives n - 1 bytes, so a single one gives none. Filling up with
    // the highest digit keeps the leading bytes right: digits 24 and 63 become 1292118999, whose
    // top byte is 77, where filling with zeros would give 76.
    if (count >= 2) {
        const int bytes = count - 1;
        for (; count < 5; ++count)
            group = group * 85 + ('u' - '!');
        emitGroup(bytes);
    }
    return out;
}

} // namespace PdfFilters

QByteArray decodeStream(PdfDocument &document, const PdfObject &stream)
{
    if (!stream.isStream())
        return {};
    const QByteArray &data = document.data();
    const qint64 start = std::min<qint64>(stream.streamOffset, data.size());
    const qint64 length = std::clamp<qint64>(stream.streamLength, 0, data.size() - start);
    QByteArrayView bytes(data.constData() + start, length);
    QByteArray decoded;
    bool filtered = false;
    for (const QByteArray &name : filterNames(document, stream)) {
        const qint64 limit = std::min(PdfDocument::MaxStreamBytes, document.decodedBytesLeft());
        if (name == "FlateDecode" || name == "Fl")
            decoded = PdfFilters::inflate(bytes, limit);
        else if (name == "ASCIIHexDecode" || name == "AHx")
            decoded = PdfFilters::asciiHexDecode(bytes);
        else if (name == "ASCII85Decode" || name == "A85")
            decoded = PdfFilters::ascii85Decode(bytes);
        else
            return {};
        // The view now points into `decoded`. The next filter reads through it while building an
        // array of its own, and `decoded` is replaced only after that filter has returned.
        bytes = decoded;
        filtered = true;
    }
    if (!filtered)
        decoded = bytes.toByteArray();
    // Only the final output is charged, not what the filters in between produced.
    decoded.truncate(
        document.takeDecodedBytes(std::min(PdfDocument::MaxStreamBytes, qint64(decoded.size()))));
    return decoded;
}
