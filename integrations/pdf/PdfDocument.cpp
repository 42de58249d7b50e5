/*
 * Turns raw PDF bytes into objects, streams and pages without reading the cross-reference table.
 * scanObjectHeaders must run first, because object() looks positions up in the offsets it records;
 * findTrailer comes next and pages() starts from the trailer it stores. Objects are parsed on
 * first request and cached, and resolve() follows references through that cache. Damaged input
 * leads to the shared null object or to a fallback search, not to an error. Depth limits, hop
 * limits and the work budget end cyclic or oversized structures.
 */
#include "integrations/pdf/PdfDocument.h"

#include "integrations/pdf/PdfObjectParser.h"

#include <algorithm>
#include <limits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bounds are tested before the view is built, so a position outside the data simply gives
// false.
bool hasBytesAt(const QByteArray &data, qint64 position, QByteArrayView word)
{
    return position >= 0 && position + word.size() <= data.size() &&
           QByteArrayView(data.constData() + position, word.size()) == word;
}

} // namespace

PdfDocument::PdfDocument(const QByteArray &data)
    : m_data(data)
{}

// Reads backwards from "obj" over white space, the generation, white space and the object number.
// "12 0 obj" gives 12, while "endobj" fails at once because a letter stands before the "o".
// `number` is written only on success.
bool PdfDocument::isObjectHeader(qint64 objPosition, qint32 &number) const
{
    const char *d = m_data.constData();
    const qint64 size = m_data.size();
    const qint64 after = objPosition + 3;
    // Refuses longer words such as "object"; a delimiter may follow directly, as in "obj<<".
    if (after < size && isRegularChar(uchar(d[after])))
        return false;
    qint64 i = objPosition - 1;
    if (i < 0 || !isWhiteSpaceChar(uchar(d[i])))
        return false;
    while (i >= 0 && isWhiteSpaceChar(uchar(d[i])))
        --i;
    const qint64 generationEnd = i;
    while (i >= 0 && isDigit(d[i]))
        --i;
    if (i == generationEnd || i < 0 || !isWhiteSpaceChar(uchar(d[i])))
        return false;
    while (i >= 0 && isWhiteSpaceChar(uchar(d[i])))
        --i;
    const qint64 numberEnd = i;
    while (i >= 0 && isDigit(d[i]))
        --i;
    // The number must stand alone: in "x12 0 obj" the letter before the digits rules it out.
    if (i == numberEnd || (i >= 0 && isRegularChar(uchar(d[i]))))
        return false;
    qint64 value = 0;
    for (qint64 k = i + 1; k <= numberEnd; ++k) {
        value = value * 10 + (d[k] - '0');
        // Tested after each digit, so a long run of digits is refused before the 64-bit value can
        // overflow.
        if (value > std::numeric_limits<qint32>::max())
            return false;
    }
    // Number 0 is never recorded, which the parser relies on when it gives an out-of-range
    // reference the number 0.
    if (value <= 0)
        return false;
    number = qint32(value);
    return true;
}

void PdfDocument::scanObjectHeaders()
{
    m_offsets.clear();
    qint64 from = 0;
    while (true) {
        const qint64 hit = m_data.indexOf("obj", from);
        if (hit < 0)
            return;
        qint32 number = 0;
        if (!isObjectHeader(hit, number)) {
            from = hit + 3;
            continue;
        }
        m_offsets.insert(number, hit + 3);
        PdfObjectParser parser(m_data, hit + 3);
        // Moves over the object's body, so that an "obj" inside one of its strings is not taken
        // for a header.
        parser.skipObject(0);
        parser.skipWhitespace();
        if (hasBytesAt(m_data, parser.position(), "stream")) {
            // Stream data is jumped over as a whole, since its bytes may look like object headers.
            // Without a closing "endstream" the scan ends and keeps what it has found.
            const qint64 end = m_data.indexOf("endstream", parser.position());
            if (end < 0)
                return;
            from = end + 9;
        } else {
            from = std::max(hit + 3, parser.position());
        }
    }
}

void PdfDocument::findTrailer()
{
    m_trailer = PdfObject();
    // The search runs from the end, so the trailer of the latest appended update is found first.
    const qint64 keyword = m_data.lastIndexOf("trailer");
    if (keyword >= 0) {
        PdfObjectParser parser(m_data, keyword + 7);
        PdfObject candidate = parser.parseObject(0);
        if (candidate.isDictionary()) {
            m_trailer = std::move(candidate);
            return;
        }
    }
    // A file with a cross-reference stream keeps the trailer entries in that stream's dictionary.
    for (qint32 number : objectNumbers()) {
        // Numbers come in ascending order, so the lowest-numbered match is used. Each object
        // looked at on the way is parsed and stays cached.
        const PdfObject *candidate = object(number);
        const PdfObject *type = candidate->get("Type");
        if (type && type->bytes == "XRef") {
            m_trailer = *candidate;
            // The copy serves as a plain dictionary; with the offset cleared, isStream() is false
            // for it.
            m_trailer.streamOffset = -1;
            m_trailer.streamLength = 0;
            return;
        }
    }
}

// `depth` counts lookups nested through stream lengths. A stream whose Length refers to itself is
// not cached yet while it is being located, so it would recurse without end; at MaxLookupDepth the
// null object comes back and the length is found by searching instead.
const PdfObject *PdfDocument::object(qint32 number, int depth)
{
    const auto cached = m_cache.find(number);
    if (cached != m_cache.end())
        return &cached->second;
    const auto offset = m_offsets.constFind(number);
    if (offset == m_offsets.constEnd() || depth >= MaxLookupDepth)
        return &PdfObject::null();
    PdfObjectParser parser(m_data, *offset);
    PdfObject parsed = parser.parseObject(0);
    // An empty body, as in "12 0 obj endobj", parses as the keyword "endobj" and counts as null.
    if (parsed.isKeyword())
        parsed = PdfObject();
    // The stream position is filled in before the object enters the cache, because callers only
    // get const pointers afterwards.
    locateStream(parsed, parser.position(), depth);
    // A nested lookup (a stream length) may have cached this number meanwhile: keep that one.
    return &m_cache.try_emplace(number, std::move(parsed)).first->second;
}

void PdfDocument::locateStream(PdfObject &object, qint64 afterObject, int depth)
{
    PdfObjectParser parser(m_data, afterObject);
    parser.skipWhitespace();
    qint64 start = parser.position();
    if (!hasBytesAt(m_data, start, "stream"))
        return;
    start += 6;
    // One line end after the keyword is dropped, be it CR LF, LF or a lone CR; what follows is
    // already data.
    if (start < m_data.size() && m_data.at(start) == '\r')
        ++start;
    if (start < m_data.size() && m_data.at(start) == '\n')
        ++start;
    const qint64 end = streamEndFromLength(object, start, depth);
    object.streamOffset = start;
    object.streamLength = end - start;
}

// Accepts the Length entry only if "endstream" follows the data it describes, with nothing but
// white space between. Otherwise the next "endstream" marks the end, or the end of the file if
// there is none.
qint64 PdfDocument::streamEndFromLength(const PdfObject &object, qint64 start, int depth)
{
    const PdfObject *length = object.get("Length");
    if (length && length->isReference())
        length = this->object(length->refNumber, depth + 1);
    const qint64 available = m_data.size() - start;
    // Compared as doubles before the conversion, since converting a value too large for qint64 is
    // undefined.
    if (length && length->isNumber() && length->number >= 0 &&
        length->number < double(available) + 1) {
        const qint64 end = start + qint64(length->number);
        qint64 probe = end;
        while (probe < m_data.size() && isWhiteSpaceChar(uchar(m_data.at(probe))))
            ++probe;
        if (end <= m_data.size() && hasBytesAt(m_data, probe, "endstream"))
            return end;
    }
    qint64 end = m_data.indexOf("endstream", start);
    if (end < 0)
        end = m_data.size();
    // The line end before "endstream" is not data: "abc\r\nendstream" gives a length of 3. Only
    // one is removed, and never anything before `start`.
    if (end > start) {
        if (m_data.at(end - 1) == '\n') {
            --end;
            if (end - 1 >= start && m_data.at(end - 1) == '\r')
                --end;
        } else if (m_data.at(end - 1) == '\r') {
            --end;
        }
    }
    return end;
}

const PdfObject *PdfDocument::resolve(const PdfObject *object)
{
    if (!object)
        return &PdfObject::null();
    // An object's body may itself be a reference. The hop limit ends loops such as object 1
    // holding "1 0 R", and the result is then null.
    for (int hop = 0; hop < MaxReferenceHops && object->isReference(); ++hop)
        object = this->object(object->refNumber, 0);
    return object->isReference() ? &PdfObject::null() : object;
}

const PdfObject *PdfDocument::resolvedGet(const PdfObject &dictionary, QByteArrayView key)
{
    return resolve(dictionary.get(key));
}

QList<qint32> PdfDocument::objectNumbers() const
{
    QList<qint32> numbers = m_offsets.keys();
    // Hash order is arbitrary; sorting makes the searches over all objects repeatable.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QList<PdfPage> PdfDocument::pages()
{
    QList<PdfPage> found;
    const PdfObject *root = resolvedGet(m_trailer, "Root");
    const PdfObject *tree = resolvedGet(*root, "Pages");
    if (tree->isDictionary()) {
        PageTreeBudget budget;
        collectPages(tree, nullptr, nullptr, 0, budget, found);
    }
    // Also reached when a tree exists but yields no page.
    if (found.isEmpty())
        found = pagesByScan();
    return found;
}

// Walks depth first and hands Resources and MediaBox down, a node's own entry replacing the
// inherited one. Both stay nullptr if no node on the path has them.
void PdfDocument::collectPages(const PdfObject *node, const PdfObject *resources,
                               const PdfObject *mediaBox, int depth, PageTreeBudget &budget,
                               QList<PdfPage> &pages)
{
    if (depth >= MaxPageTreeDepth)
        return;
    const PdfObject *ownResources = resolvedGet(*node, "Resources");
    if (ownResources->isDictionary())
        resources = ownResources;
    const PdfObject *ownMediaBox = resolvedGet(*node, "MediaBox");
    if (ownMediaBox->isArray())
        mediaBox = ownMediaBox;
    // Without a Type entry this is the null object's empty byte array, and a Kids array then marks
    // an inner node.
    const QByteArray &type = resolvedGet(*node, "Type")->bytes;
    const PdfObject *kids = resolvedGet(*node, "Kids");
    if (type == "Pages" || (type.isEmpty() && kids->isArray())) {
        if (--budget.innerNodes < 0)
            return;
        for (const PdfObject &kid : kids->items) {
            // Once the work is used up the loops of the callers stop too, as each asks for a unit
            // before its next kid.
            if (!spendWork(1))
                return;
            const PdfObject *child = resolve(&kid);
            if (child->isDictionary() && child != node)
                collectPages(child, resources, mediaBox, depth + 1, budget, pages);
            if (budget.spent())
                return;
        }
        return;
    }
    // Leaves of another type are charged as well, so a tree full of them also comes to an end.
    if (--budget.leaves < 0)
        return;
    if (type == "Page")
        pages.append(PdfPage{node, resources, mediaBox});
}

// Yields pages by ascending object number, which need not be their reading order.
QList<PdfPage> PdfDocument::pagesByScan()
{
    QList<PdfPage> found;
    for (qint32 number : objectNumbers()) {
        const PdfObject *candidate = object(number);
        if (resolvedGet(*candidate, "Type")->bytes == "Page")
            found.append(climbForInheritance(candidate));
    }
    return found;
}

// Climbs from the page through Parent, so the nearest Resources and MediaBox win. The step limit
// ends Parent loops; a node without Parent leads to the null object, which ends the climb.
PdfPage PdfDocument::climbForInheritance(const PdfObject *page)
{
    PdfPage result{page, nullptr, nullptr};
    const PdfObject *node = page;
    for (int step = 0; step < MaxParentClimb && node->isDictionary(); ++step) {
        const PdfObject *resources = resolvedGet(*node, "Resources");
        if (!result.resources && resources->isDictionary())
            result.resources = resources;
        const PdfObject *mediaBox = resolvedGet(*node, "MediaBox");
        if (!result.mediaBox && mediaBox->isArray())
            result.mediaBox = mediaBox;
        if (result.resources && result.mediaBox)
            break;
        node = resolvedGet(*node, "Parent");
    }
    return result;
}

qint64 PdfDocument::takeDecodedBytes(qint64 wanted)
{
    // With 100 bytes left, a request for 300 is granted 100 and later ones 0. A negative request
    // is granted 0.
    const qint64 granted = std::clamp<qint64>(wanted, 0, m_decodedBytesLeft);
    m_decodedBytesLeft -= granted;
    return granted;
}

bool PdfDocument::spendWork(qint64 units)
{
    if (units > m_workLeft) {
        // Emptying the budget makes later requests fail too, even smaller ones that would have
        // fitted.
        m_workLeft = 0;
        return false;
    }
    m_workLeft -= units;
    return true;
}
