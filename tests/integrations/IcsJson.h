/*
 * Turns the events and calendar name of a parsed feed into one JSON object that can be compared
 * with a stored file. feed() walks the events in the parser's order and passes both dates of each
 * through dateValue().
 */
#pragma once

#include "integrations/IcsParser.h"

#include <QJsonArray>
#include <QJsonObject>

// A parsed feed as JSON, the form of the golden files.
namespace IcsJson {

inline QJsonValue dateValue(const IcsDateValue &value)
{
    // A missing end thus shows as null, with its key still present.
    if (!value.isUsable())
        return QJsonValue::Null;
    if (value.dateOnly)
        return value.date.toString(Qt::ISODate);
    // The text carries no offset or zone, just the clock reading.
    return value.dateTime.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

inline QJsonObject feed(const IcsParser &parser)
{
    QJsonArray events;
    for (const IcsEvent &event : parser.events()) {
        events.append(QJsonObject{{"uid", event.uid},
                                  {"summary", event.summary},
                                  {"description", event.description},
                                  {"location", event.location},
                                  {"url", event.url},
                                  {"status", event.status},
                                  {"start", dateValue(event.start)},
                                  {"end", dateValue(event.end)}});
    }
    return QJsonObject{{"calendarName", parser.calendarName()}, {"events", events}};
}

} // namespace IcsJson
