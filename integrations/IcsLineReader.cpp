#include "integrations/IcsLineReader.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

IcsLineReader::IcsLineReader(const QByteArray &data)
    : m_bytes(data.constData())
    , m_size(data.size())
    , m_pos(data.startsWith("\xEF\xBB\xBF") ? 3 : 0)
{}

bool IcsLineReader::next(QByteArrayView &line)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!nextNonEmpty(start, end))
        return false;
    // Empty lines between the pieces do not stop a fold. The first line of all keeps a blank it
    // begins with: there is nothing before it to continue.
    bool folded = false;
    qsizetype more = 0;
    qsizetype moreEnd = 0;
    while (nextNonEmpty(more, moreEnd)) {
        if (!isBlank(m_bytes[more])) {
            m_peeked = true;
            m_peekStart = more;
            m_peekEnd = moreEnd;
            break;
        }
        if (!folded) {
            m_joined.truncate(0);
            m_joined.append(m_bytes + start, end - start);
            folded = true;
        }
        m_joined.append(m_bytes + more + 1, moreEnd - more - 1);
    }
    line = folded ? QByteArrayView(m_joined) : QByteArrayView(m_bytes + start, end - start);
    return true;
}

QString IcsLineReader::decoded(QByteArrayView utf8)
{
    // Qt's conversion drops a byte-order mark at the start of what it converts.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + decoded(utf8.sliced(3));
    return QString::fromUtf8(utf8);
}

bool IcsLineReader::nextNonEmpty(qsizetype &start, qsizetype &end)
{
    if (m_peeked) {
        m_peeked = false;
        start = m_peekStart;
        end = m_peekEnd;
        return true;
    }
    while (m_pos < m_size) {
        start = m_pos;
        end = lineEnd(m_pos);
        const bool crLf = end + 1 < m_size && m_bytes[end] == '\r' && m_bytes[end + 1] == '\n';
        m_pos = crLf ? end + 2 : end + 1;
        if (end > start)
            return true;
    }
    return false;
}

// The next CR or LF at or after `pos`, or the end of the input.
qsizetype IcsLineReader::lineEnd(qsizetype pos)
{
    if (m_cr < pos)
        m_cr = find('\r', pos);
    if (m_lf < pos)
        m_lf = find('\n', pos);
    return std::min(m_cr, m_lf);
}

qsizetype IcsLineReader::find(char c, qsizetype from) const
{
    const void *hit = std::memchr(m_bytes + from, c, size_t(m_size - from));
    return hit ? static_cast<const char *>(hit) - m_bytes : m_size;
}
