#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// Calendar feeds of any size as Canvas writes them: assignments and class meetings in turn, each
// of one of six courses, spread over the weeks from a given day on. The same arguments always
// give the same bytes.
namespace FeedBuilder {

inline QByteArray item(const QByteArray &uid, const QByteArray &summary, const QByteArray &times,
                       const QByteArray &more = {})
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + summary + "\r\n" + times + more +
           "END:VEVENT\r\n";
}

inline QByteArray calendar(const QByteArray &items)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Instructure//Canvas//EN\r\n"
           "X-WR-CALNAME:Generated Student Calendar\r\n" +
           items + "END:VCALENDAR\r\n";
}

// Items `first` to `first` + `count` - 1. Item n is an assignment (uid "event-assignment-<n>")
// when n is even, else a class meeting ("event-calendar-event-<n>"); its title is `titlePrefix`
// and n.
inline QByteArray items(int count, const QDate &firstDay,
                        const QByteArray &titlePrefix = QByteArrayLiteral("Item"), int first = 0)
{
    static const char *const courses[] = {"BIO 101",  "ENG 102",  "HIS 210",
                                          "MATH 120", "CHEM 130", "ART 300"};
    QByteArray out;
    out.reserve(qsizetype(count) * 330);
    for (int n = first; n < first + count; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray day =
            firstDay.addDays((n / 2) % 180).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const QByteArray summary = titlePrefix + ' ' + number + " [" + courses[n % 6] + ']';
        if (n % 2 == 0) {
            out += item("event-assignment-" + number, summary,
                        "DTSTART:" + day + "T235900\r\nDTEND:" + day + "T235900\r\n",
                        "URL;VALUE=URI:https://school.instructure.com/courses/7/assignments/" +
                            number +
                            "\r\nDESCRIPTION:Read the chapter\\, answer the questions "
                            "and hand in two pages.\r\n");
        } else {
            out += item("event-calendar-event-" + number, summary,
                        "DTSTART:" + day + "T100000\r\nDTEND:" + day + "T113000\r\n",
                        "LOCATION:Hall " + QByteArray::number(n % 9) +
                            "\r\nDESCRIPTION:Bring the lab notebook.\r\n");
        }
    }
    return out;
}

inline QByteArray feed(int count, const QDate &firstDay,
                       const QByteArray &titlePrefix = QByteArrayLiteral("Item"))
{
    return calendar(items(count, firstDay, titlePrefix));
}

} // namespace FeedBuilder
