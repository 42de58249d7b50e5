// Times the iCalendar reader on a generated feed of 20,000 events (about 10 MB, folded lines,
// escapes, UTC, TZID and all-day times) beside reading the same file and beside libical parsing
// it. Usage: bench_ics_parser [events]
#include "integrations/IcsParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#ifdef TANDRY_BENCH_WITH_LIBICAL
#include <libical/ical.h>
#endif

namespace {

QByteArray folded(const QByteArray &line)
{
    QByteArray out;
    for (qsizetype at = 0; at < line.size(); at += 74) {
        if (at > 0)
            out += "\r\n ";
        out += line.mid(at, 74);
    }
    return out + "\r\n";
}

QByteArray generateFeed(int events)
{
    QByteArray feed =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Instructure//Canvas//EN\r\n"
        "X-WR-CALNAME:Bench Student Calendar\r\nBEGIN:VTIMEZONE\r\nTZID:Campus Time\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETTO:-0500\r\n"
        "TZOFFSETFROM:-0400\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QByteArray filler =
        "Read the chapter\\, answer the questions\\; bring your notes. Submission opens a week "
        "ahead and closes at midnight\\nLate work loses ten percent per day. ";
    for (int i = 0; i < events; ++i) {
        const QDate day = QDate(2024, 1, 8).addDays(i % 300);
        const QByteArray date = day.toString("yyyyMMdd").toLatin1();
        const QByteArray n = QByteArray::number(i);
        feed += "BEGIN:VEVENT\r\n";
        feed += "DTSTAMP:20240101T000000Z\r\n";
        switch (i % 3) {
        case 0:
            feed += "DTSTART:" + date + "T150000Z\r\nDTEND:" + date + "T163000Z\r\n";
            break;
        case 1:
            feed += "DTSTART;TZID=America/New_York:" + date +
                    "T090000\r\nDTEND;TZID=America/New_York:" + date + "T100000\r\n";
            break;
        default:
            feed += "DTSTART;VALUE=DATE:" + date +
                    "\r\nDTEND;VALUE=DATE:" + day.addDays(1).toString("yyyyMMdd").toLatin1() +
                    "\r\n";
        }
        feed += "CLASS:PUBLIC\r\n";
        feed += folded("DESCRIPTION:" + filler + filler.left(30) + n);
        feed += "LOCATION:Hall " + QByteArray::number(i % 40) + "\r\n";
        feed += "SEQUENCE:0\r\n";
        feed += "SUMMARY:Assignment " + n + " [BIO " + QByteArray::number(100 + i % 12) + "]\r\n";
        feed += "UID:event-assignment-" + n + "\r\n";
        feed += folded("URL;VALUE=URI:https://school.instructure.com/calendar?include_contexts="
                       "course_" +
                       QByteArray::number(i % 12) + "&month=01&year=2024#assignment_" + n);
        feed += "END:VEVENT\r\n";
    }
    return feed + "END:VCALENDAR\r\n";
}

double medianMillis(int repeats, const std::function<void()> &run)
{
    QList<double> samples;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int events = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench-feed.ics"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(generateFeed(events));
    }

    QByteArray bytes;
    const double readMs = medianMillis(9, [&] {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        bytes = in.readAll();
    });
    int parsed = 0;
    const double ownMs = medianMillis(9, [&] {
        IcsParser parser;
        parser.parse(bytes);
        parsed = int(parser.events().size());
    });
    std::printf("feed: %d events, %.1f MB\n", events, bytes.size() / 1048576.0);
    std::printf("read the file         %9.1f ms\n", readMs);
    std::printf("IcsParser::parse      %9.1f ms  (%d events)\n", ownMs, parsed);
#ifdef TANDRY_BENCH_WITH_LIBICAL
    int components = 0;
    const QByteArray text = bytes + '\0';
    const double libicalMs = medianMillis(9, [&] {
        icalcomponent *calendar = icalparser_parse_string(text.constData());
        components = icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT);
        icalcomponent_free(calendar);
    });
    std::printf("libical parse_string  %9.1f ms  (%d events)\n", libicalMs, components);
    std::printf("reader / libical      %9.2f\n", ownMs / libicalMs);
#else
    std::printf("libical: not built in (install libical-dev)\n");
#endif
    return 0;
}
