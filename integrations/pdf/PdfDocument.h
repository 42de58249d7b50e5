#pragma once

#include "integrations/pdf/PdfObject.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <unordered_map>

// One page found in the page tree, as pointers into the document's object cache.
struct PdfPage
{
    const PdfObject *dictionary = nullptr;
    const PdfObject *resources = nullptr;
    const PdfObject *mediaBox = nullptr;
};

// The state of one load: where each object starts, the objects parsed so far, the trailer and
// the page tree. Objects are found by scanning for their headers, never through the
// cross-reference table. Pointers handed out stay valid until the document is destroyed.
//
// The document also holds the load's budgets, so that hostile bytes cannot make a load take
// unbounded memory or time: decoded stream bytes per stream and per file, and a count of work
// that the text layer draws from for every content run, font and map entry.
class PdfDocument
{
public:
    static constexpr qint64 MaxStreamBytes = qint64(16) << 20;
    static constexpr qint64 MaxDecodedBytes = qint64(64) << 20;
    static constexpr qint64 MaxWork = qint64(128) << 20;
    static constexpr int MaxLookupDepth = 5;
    static constexpr int MaxReferenceHops = 8;
    static constexpr int MaxPageTreeDepth = 33;
    static constexpr int MaxPageTreeNodes = 10000;
    static constexpr int MaxParentClimb = 32;

    // `data` is borrowed and must outlive the document.
    explicit PdfDocument(const QByteArray &data);
    Q_DISABLE_COPY_MOVE(PdfDocument)

    const QByteArray &data() const { return m_data; }
    const PdfObject &trailer() const { return m_trailer; }
    bool hasObjects() const { return !m_offsets.isEmpty(); }

    // Records the position of every object header, the last of each number winning.
    void scanObjectHeaders();
    // The last "trailer" dictionary, else a cross-reference stream's dictionary.
    void findTrailer();

    // The object of that number, parsed once per load; never null (the shared null object).
    const PdfObject *object(qint32 number, int depth = 0);
    // Follows references, at most eight hops; never null.
    const PdfObject *resolve(const PdfObject *object);
    // `resolve(dictionary.get(key))`.
    const PdfObject *resolvedGet(const PdfObject &dictionary, QByteArrayView key);
    QList<qint32> objectNumbers() const;

    // The pages of the page tree in order, else every object of type Page.
    QList<PdfPage> pages();
    // What one walk of the page tree may still visit: inner nodes and leaves count apart, so
    // that the nodes a long printout groups its pages in take no page's place.
    struct PageTreeBudget
    {
        int innerNodes = MaxPageTreeNodes;
        int leaves = MaxPageTreeNodes;
        bool spent() const { return innerNodes < 0 || leaves < 0; }
    };
    void collectPages(const PdfObject *node, const PdfObject *resources, const PdfObject *mediaBox,
                      int depth, PageTreeBudget &budget, QList<PdfPage> &pages);

    // How many more decoded bytes this file may produce; `takeDecodedBytes` grants at most
    // that many of `wanted` and counts them as spent.
    qint64 decodedBytesLeft() const { return m_decodedBytesLeft; }
    qint64 takeDecodedBytes(qint64 wanted);
    // Spends work units; false once the file's work is used up (a request that does not fit
    // uses up the rest).
    bool spendWork(qint64 units);

private:
    bool isObjectHeader(qint64 objPosition, qint32 &number) const;
    void locateStream(PdfObject &object, qint64 afterObject, int depth);
    qint64 streamEndFromLength(const PdfObject &object, qint64 start, int depth);
    QList<PdfPage> pagesByScan();
    PdfPage climbForInheritance(const PdfObject *page);

    const QByteArray &m_data;
    QHash<qint32, qint64> m_offsets;
    // Node-based, so pointers into it survive later insertions.
    std::unordered_map<qint32, PdfObject> m_cache;
    PdfObject m_trailer;
    qint64 m_decodedBytesLeft = MaxDecodedBytes;
    qint64 m_workLeft = MaxWork;
};
