#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Local wall-clock times as the planner stores them, with one rule for clock times that the
// spring-forward gap skips: they land as far past the gap as they lay inside it (02:30 becomes
// 03:30), so that every stored or computed time is a real, editable time.
namespace LocalTime {

// The local time that a date and clock time name, gap times moved forward.
QDateTime at(const QDate &date, const QTime &time);

// An ISO 8601 date-time text as local time: a text with "Z" or an offset is converted, one
// without a zone is read on the local wall clock (gap times moved forward). Invalid when it
// does not parse.
QDateTime fromIsoText(const QString &text);

} // namespace LocalTime
