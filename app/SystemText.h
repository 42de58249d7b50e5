#pragma once

#include <QString>

// Reminder time texts ("In 15 minutes", "Tomorrow"), translated in the context "SystemText".
namespace SystemText {

QString minutesUntil(int minutes);
QString plural(int count, const char *singular, const char *plural);

} // namespace SystemText
