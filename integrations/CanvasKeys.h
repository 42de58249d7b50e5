#pragma once

#include <QString>

// The feed's source tag and its plain-text settings in `user_settings`, each named once.
namespace CanvasKeys {

inline const QString source = QStringLiteral("canvas");

inline const QString feedUrl = QStringLiteral("canvas.feedUrl");
inline const QString lastSync = QStringLiteral("canvas.lastSync");
inline const QString lastResult = QStringLiteral("canvas.lastResult");
inline const QString courses = QStringLiteral("canvas.courses");
inline const QString courseColors = QStringLiteral("canvas.courseColors");
inline const QString knownIds = QStringLiteral("canvas.knownIds");
// Followed by a step number: how to undo one committed step of a sync that has not ended.
inline const QString syncUndoPrefix = QStringLiteral("canvas.syncUndo.");
// Written with a sync's last rows: the notes still stored are of a finished sync, to be removed.
inline const QString syncFinished = QStringLiteral("canvas.syncFinished");

} // namespace CanvasKeys
