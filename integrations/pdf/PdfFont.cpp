/*
 * Builds the font data that text extraction needs from a font dictionary: code width, glyph widths
 * and the text of each code. load() first reads the widths as a composite or a simple font, which
 * fixes the code width, and then the ToUnicode map; the order matters because maxCode() depends on
 * the code width and decides which codes are stored. Entries go through setWidth and setText,
 * which charge the document's work budget. When it runs out the loops stop, and the font keeps
 * what was stored so far.
 */
#include "integrations/pdf/PdfFont.h"

#include "integrations/pdf/PdfDocument.h"
#include "integrations/pdf/PdfObjectParser.h"
#include "integrations/pdf/PdfStreamDecoder.h"

#include <limits>

namespace {

// Caps the values held between two keywords; further ones are still parsed but dropped.
constexpr int MaxCMapOperands = 200000;
// Compared with last minus first, so a range from 0 to 65535, which is 65536 codes, still passes.
constexpr qint64 MaxCodesPerRange = 65535;
// Work charged per font and per map entry, so that many fonts or ranges stay bounded.
constexpr qint64 FontLoadWork = 4096;
// With a budget of 128 * 2^20 units, one file can store at most 2097152 entries over all its
// fonts.
constexpr qint64 MapEntryWork = 64;

// Drops the fraction and clamps to 32 bits, so that later sums and differences of codes cannot
// overflow qint64.
qint64 toCode(double value)
{
    return PdfObjectParser::clampToInteger(value, std::numeric_limits<qint32>::min(),
                                           std::numeric_limits<qint32>::max());
}

// Reads up to four bytes, the first one highest: bytes 01 41 give 0x0141, or 321. Bytes after the
// fourth are ignored and an empty string gives 0.
quint32 sourceCode(const QByteArray &bytes)
{
    quint32 code = 0;
    for (qsizetype i = 0; i < qMin<qsizetype>(bytes.size(), 4); ++i)
        code = (code << 8) | uchar(bytes.at(i));
    return code;
}

} // namespace

std::unique_ptr<PdfFont> PdfFont::load(PdfDocument &document, const PdfObject &fontDictionary)
{
    auto font = std::make_unique<PdfFont>();
    // Without budget for another font the caller still gets a usable one, with the default values.
    if (!document.spendWork(FontLoadWork))
        return font;
    if (document.resolvedGet(fontDictionary, "Subtype")->bytes == "Type0")
        font->loadComposite(document, fontDictionary);
    else
        font->loadSimple(document, fontDictionary);
    const PdfObject *toUnicode = document.resolvedGet(fontDictionary, "ToUnicode");
    // ToUnicode may also be a name; only a stream holds a map that can be read.
    if (toUnicode->isStream())
        font->readToUnicode(document, decodeStream(document, *toUnicode));
    return font;
}

// Bytes 00 41 42 give "AB": one full unit, then the odd byte. Surrogate pairs pass through as two
// units.
QString PdfFont::cmapText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size() / 2 + 1);
    qsizetype i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        text.append(QChar(ushort(uchar(bytes[i]) << 8 | uchar(bytes[i + 1]))));
    if (i < bytes.size())
        text.append(QChar(ushort(uchar(bytes[i]))));
    return text;
}

void PdfFont::loadComposite(PdfDocument &document, const PdfObject &fontDictionary)
{
    // Set before any width is read; with a code width of 1, setWidth would drop all codes above
    // 255.
    m_codeWidth = 2;
    m_defaultWidth = 1000;
    const PdfObject *descendants = document.resolvedGet(fontDictionary, "DescendantFonts");
    if (!descendants->isArray() || descendants->items.isEmpty())
        return;
    // Only the first descendant is read.
    const PdfObject *descendant = document.resolve(&descendants->items.first());
    const PdfObject *defaultWidth = document.resolvedGet(*descendant, "DW");
    if (defaultWidth->isNumber())
        m_defaultWidth = defaultWidth->number;
    const PdfObject *widthArray = document.resolvedGet(*descendant, "W");
    if (widthArray->isArray() && widthArray->items.size() >= 2)
        readCompositeWidths(document, *widthArray);
}

// The W array: "c [w1 w2 ...]" gives consecutive codes, "first last w" a range.
void PdfFont::readCompositeWidths(PdfDocument &document, const PdfObject &widthArray)
{
    const QList<PdfObject> &items = widthArray.items;
    qsizetype i = 0;
    while (i + 1 < items.size()) {
        if (!document.spendWork(1))
            return;
        const PdfObject *first = document.resolve(&items.at(i));
        // Something other than a number cannot start an entry, so the reader moves on by one
        // element until it finds one.
        if (!first->isNumber()) {
            ++i;
            continue;
        }
        const qint64 c = toCode(first->number);
        const PdfObject *next = document.resolve(&items.at(i + 1));
        // "3 [500 600]" sets code 3 to 500 and code 4 to 600.
        if (next->isArray()) {
            qint64 code = c;
            for (const PdfObject &item : next->items) {
                // Charged per element because setWidth takes no work for codes out of range, which
                // would leave a long array uncounted.
                if (!document.spendWork(1))
                    return;
                const PdfObject *width = document.resolve(&item);
                if (width->isNumber() && !setWidth(document, code, width->number))
                    return;
                // An element that is no number still uses up its code, which keeps later widths on
                // the right codes.
                ++code;
            }
            i += 2;
            continue;
        }
        if (i + 2 >= items.size())
            return;
        const qint64 last = next->isNumber() ? toCode(next->number) : c;
        const PdfObject *width = document.resolve(&items.at(i + 2));
        // "10 12 700" sets codes 10, 11 and 12 to 700. Reversed or overlong ranges are skipped,
        // and the rest is cut to the codes that can be stored before looping.
        if (width->isNumber() && last >= c && last - c <= MaxCodesPerRange) {
            const qint64 from = qMax<qint64>(c, 0);
            const qint64 to = qMin<qint64>(last, maxCode());
            for (qint64 code = from; code <= to; ++code) {
                if (!setWidth(document, code, width->number))
                    return;
            }
        }
        i += 3;
    }
}

// Element k of Widths belongs to code FirstChar + k. With FirstChar 32 the elements 0 to 223 are
// used; with -2 the first two are passed over, so that element 2 lands on code 0.
void PdfFont::loadSimple(PdfDocument &document, const PdfObject &fontDictionary)
{
    const PdfObject *firstChar = document.resolvedGet(fontDictionary, "FirstChar");
    const qint64 first = firstChar->isNumber() ? toCode(firstChar->number) : 0;
    const PdfObject *widthArray = document.resolvedGet(fontDictionary, "Widths");
    if (widthArray->isArray()) {
        const QList<PdfObject> &items = widthArray->items;
        // Only the elements that land on one-byte codes matter.
        for (qint64 k = qMax<qint64>(0, -first); k < items.size() && first + k <= qint64(maxCode());
             ++k) {
            const PdfObject *width = document.resolve(&items.at(k));
            // Leaves only the loop, so MissingWidth is still read when the work runs out.
            if (width->isNumber() && !setWidth(document, first + k, width->number))
                break;
        }
    }
    const PdfObject *descriptor = document.resolvedGet(fontDictionary, "FontDescriptor");
    const PdfObject *missingWidth = document.resolvedGet(*descriptor, "MissingWidth");
    // A zero or negative value keeps the default of 500.
    if (missingWidth->isNumber() && missingWidth->number > 0)
        m_defaultWidth = missingWidth->number;
}

// Collects values until a keyword arrives and then acts on them. In "2 beginbfchar <01> <0041>
// endbfchar" the first keyword discards the 2, and the second maps code 1 to "A".
void PdfFont::readToUnicode(PdfDocument &document, const QByteArray &cmap)
{
    PdfObjectParser parser(cmap);
    QList<PdfObject> operands;
    while (true) {
        parser.skipWhitespace();
        if (parser.atEnd())
            break;
        const QByteArrayView keyword = parser.readKeyword();
        // A null view means that the next token is a value and has not been consumed.
        if (keyword.isNull()) {
            PdfObject object = parser.parseObject(0);
            if (operands.size() < MaxCMapOperands)
                operands.append(std::move(object));
            continue;
        }
        if (keyword == "endbfchar" && operands.size() >= 2)
            mapCodes(document, operands, false);
        else if (keyword == "endbfrange" && operands.size() >= 3)
            mapCodes(document, operands, true);
        operands.clear();
    }
}

// Takes the operands in threes for ranges and in twos for single codes; an incomplete group at the
// end is ignored.
void PdfFont::mapCodes(PdfDocument &document, const QList<PdfObject> &operands, bool ranges)
{
    if (ranges) {
        for (qsizetype i = 0; i + 2 < operands.size(); i += 3)
            mapRange(document, operands.at(i), operands.at(i + 1), operands.at(i + 2));
        return;
    }
    for (qsizetype i = 0; i + 1 < operands.size(); i += 2) {
        const PdfObject &source = operands.at(i);
        const PdfObject &target = operands.at(i + 1);
        // Skips the whole pair, so the following pairs stay aligned.
        if (!source.isString() || !target.isString())
            continue;
        const quint32 code = sourceCode(source.bytes);
        if (code <= maxCode() && !setText(document, code, cmapText(target.bytes)))
            return;
    }
}

void PdfFont::mapRange(PdfDocument &document, const PdfObject &low, const PdfObject &high,
                       const PdfObject &target)
{
    if (!low.isString() || !high.isString())
        return;
    const quint32 lo = sourceCode(low.bytes);
    const quint32 hi = sourceCode(high.bytes);
    // The order of the tests matters: the unsigned difference is meaningful only once hi >= lo is
    // known.
    if (hi < lo || hi - lo > MaxCodesPerRange || lo > maxCode())
        return;
    const quint32 top = qMin(hi, maxCode());
    if (target.isString()) {
        const QString base = cmapText(target.bytes);
        // The loop below changes the last character, so there must be one.
        if (base.isEmpty())
            return;
        for (quint32 code = lo; code <= top; ++code) {
            QString text = base;
            const ushort last = base.back().unicode();
            // Only the last UTF-16 unit counts up: <20> <22> <0041> gives "A", "B" and "C". It
            // wraps within 16 bits and carries nothing into the unit before it.
            text.back() = QChar(ushort(last + (code - lo)));
            if (!setText(document, code, std::move(text)))
                return;
        }
    } else if (target.isArray()) {
        // Element k is the text of code lo + k. Elements past the end of the range are ignored,
        // and one that is no string leaves its code unmapped.
        for (qsizetype k = 0; k < target.items.size() && lo + quint64(k) <= top; ++k) {
            const PdfObject &item = target.items.at(k);
            if (item.isString() && !setText(document, lo + quint32(k), cmapText(item.bytes)))
                return;
        }
    }
}

// False means that the work is used up and the caller should stop. A code out of range is not
// stored but returns true, so the caller goes on. A later width for the same code replaces the
// earlier one.
bool PdfFont::setWidth(PdfDocument &document, qint64 code, double width)
{
    if (code < 0 || code > qint64(maxCode()))
        return true;
    if (!document.spendWork(MapEntryWork))
        return false;
    m_widths.insert(quint32(code), width);
    return true;
}

// Does not check the code: mapCodes and mapRange pass only codes up to maxCode().
bool PdfFont::setText(PdfDocument &document, quint32 code, QString text)
{
    if (!document.spendWork(MapEntryWork))
        return false;
    m_toUnicode.insert(code, std::move(text));
    return true;
}
