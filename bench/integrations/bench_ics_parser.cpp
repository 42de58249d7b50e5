// Times the iCalendar reader on a generated feed of 20,000 events (about 11.5 MB: folded lines,
// escapes, accented and typographic characters, UTC, TZID and all-day times, and the HTML copy
// of each description that Canvas sends along) beside libical (Debian package libical-dev)
// parsing the same text. Ours and libical alternate in every round; the ratio is the median of
// the rounds' ratios, which keeps a shared machine's noise out of it. The feed comes from fixed
// rules, so every run reads the same bytes.
// Usage: bench_ics_parser [events] [rounds]
//        bench_ics_parser --write feed.ics [events]   (the generated feed, to look at or profile)
#include "bench/common/Smoke.h"
#include "integrations/IcsParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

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
        "Read the chapter\\, answer the questions\\; bring your notes \xE2\x80\x93 caf\xC3\xA9 "
        "hours apply. Submission closes at midnight\\nLate work loses ten percent a day. ";
    const QByteArray html = "<p>Read the <b>chapter</b>, answer the questions.</p>";
    // Due times of a few kinds over four school years, as a large feed has them.
    const char *const utcTimes[] = {"T045900Z", "T055900Z", "T150000Z", "T173000Z", "T210000Z"};
    const char *const classTimes[][2] = {{"T080000", "T091500"},
                                         {"T093000", "T104500"},
                                         {"T130000", "T141500"},
                                         {"T143000", "T154500"}};
    for (int i = 0; i < events; ++i) {
        const QDate day = QDate(2024, 1, 8).addDays((qint64(i) * 37) % 1461);
        const QByteArray date = day.toString("yyyyMMdd").toLatin1();
        const QByteArray n = QByteArray::number(i);
        feed += "BEGIN:VEVENT\r\n";
        feed += "DTSTAMP:20240101T000000Z\r\n";
        switch (i % 3) {
        case 0: {
            const QByteArray due = date + utcTimes[(i / 3) % 5];
            feed += "DTSTART:" + due + "\r\nDTEND:" + due + "\r\n";
            break;
        }
        case 1: {
            const auto &times = classTimes[(i / 3) % 4];
            feed += "DTSTART;TZID=America/New_York:" + date + times[0] +
                    "\r\nDTEND;TZID=America/New_York:" + date + times[1] + "\r\n";
            break;
        }
        default:
            feed += "DTSTART;VALUE=DATE:" + date +
                    "\r\nDTEND;VALUE=DATE:" + day.addDays(1).toString("yyyyMMdd").toLatin1() +
                    "\r\n";
        }
        feed += "CLASS:PUBLIC\r\n";
        feed += folded("DESCRIPTION:" + filler + n);
        feed += "LOCATION:Hall " + QByteArray::number(i % 40) + "\r\n";
        feed += "SEQUENCE:0\r\n";
        feed += "SUMMARY:Assignment " + n + " [BIO " + QByteArray::number(100 + i % 12) + "]\r\n";
        feed += "UID:event-assignment-" + n + "\r\n";
        feed += folded("URL;VALUE=URI:https://school.instructure.com/calendar?include_contexts="
                       "course_" +
                       QByteArray::number(i % 12) + "&month=01&year=2024#assignment_" + n);
        feed += folded("X-ALT-DESC;FMTTYPE=text/html:" + html);
        feed += "END:VEVENT\r\n";
    }
    return feed + "END:VCALENDAR\r\n";
}

double millis(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--write") {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const int events = argc > 3 ? QByteArray(argv[3]).toInt() : 20000;
        return out.open(QIODevice::WriteOnly) && out.write(generateFeed(events)) > 0 ? 0 : 1;
    }
    const int events = argc > 1 ? QByteArray(argv[1]).toInt() : BenchSmoke::pick(20000, 500);
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : BenchSmoke::pick(11, 1);
    const QByteArray bytes = generateFeed(events);
    std::printf("feed: %d events, %.1f MB\n", events, bytes.size() / 1048576.0);

    int parsed = 0;
    auto parseOurs = [&] {
        IcsParser parser;
        parser.parse(bytes);
        parsed = int(parser.events().size());
    };
#ifdef TANDRY_BENCH_WITH_LIBICAL
    int components = 0;
    const QByteArray text = bytes + '\0';
    auto parseLibical = [&] {
        icalcomponent *calendar = icalparser_parse_string(text.constData());
        components = icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT);
        icalcomponent_free(calendar);
    };
#endif
    QList<double> ours;
    QList<double> floor;
    QList<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        ours.append(millis(parseOurs));
#ifdef TANDRY_BENCH_WITH_LIBICAL
        floor.append(millis(parseLibical));
        ratios.append(ours.last() / floor.last());
#endif
    }
    std::printf("IcsParser::parse          %9.1f ms  (%d events)\n", median(ours), parsed);
#ifdef TANDRY_BENCH_WITH_LIBICAL
    std::printf("libical parse_string      %9.1f ms  (%d events)\n", median(floor), components);
    std::printf("ours / libical            %9.2f  (median of %d alternating rounds)\n",
                median(ratios), rounds);
#else
    std::printf("libical: not built in (install libical-dev, or run tools/setup.sh)\n");
#endif
    return 0;
}
