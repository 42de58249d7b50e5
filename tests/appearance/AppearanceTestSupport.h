#pragma once

#include <QString>

namespace AppearanceTest {

// Opens (once per test program) a fresh database file in the private profile.
void openDatabase();
// Empties table user_settings, so that every test starts from a first run.
void clearSettings();
// The stored text of one user_settings row, or a null text when there is none.
QString storedText(const QString &key);
// Writes one raw user_settings row, as an import or an older version could have left it.
void storeText(const QString &key, const QString &text);

} // namespace AppearanceTest
