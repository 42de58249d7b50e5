#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The unfolded content lines of an iCalendar input, one at a time and still as UTF-8 bytes:
// joining before decoding keeps a character that a fold cut in two whole. Lines end at CR, LF
// or CR LF; empty lines are dropped; a line that begins with a blank continues the one before.
// A line that was not folded is handed out in place, without copying.
class IcsLineReader
{
public:
    // `data` is borrowed and must outlive the reader. A byte-order mark that opens it is
    // dropped.
    explicit IcsLineReader(const QByteArray &data);
    Q_DISABLE_COPY_MOVE(IcsLineReader)

    // The next line; it stays valid until the next call.
    bool next(QByteArrayView &line);

    // UTF-8 as the reader decodes a line or a piece of one: invalid sequences become U+FFFD and
    // a byte-order mark stays a character.
    static QString decoded(QByteArrayView utf8);

private:
    bool nextNonEmpty(qsizetype &start, qsizetype &end);
    qsizetype lineEnd(qsizetype pos);
    qsizetype find(char c, qsizetype from) const;

    const char *m_bytes;
    qsizetype m_size;
    qsizetype m_pos;
    // The next CR and LF found so far: both only move forwards, so the input is searched once.
    qsizetype m_cr = -1;
    qsizetype m_lf = -1;
    // A line read ahead to see whether it continues the one before.
    bool m_peeked = false;
    qsizetype m_peekStart = 0;
    qsizetype m_peekEnd = 0;
    QByteArray m_joined;
};
