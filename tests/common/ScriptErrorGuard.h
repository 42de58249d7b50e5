#pragma once

#include <QString>
#include <QStringList>

class QQmlEngine;

// Makes every test program that runs QML fail on a script error or warning: a TypeError, a
// ReferenceError, "Cannot call method", "Cannot read property", "Unable to assign", a binding
// loop, an animation used wrongly, a console.warn or console.error, any warning the QML engine
// reports about a file. Only the library warnings on the allow list (ScriptErrorGuard.cpp, each
// with its reason) pass.
//
// A fault inside a test function fails that function (Qt Test's ignoreMessage and Quick Test's
// ignoreWarning still let an expected one through); one outside every test function fails the
// program at its end (finish).
namespace TandryTest::ScriptErrorGuard {

// Whether the message is a script error or warning that the allow list does not let through.
// `file` is the message's source location as the logger gives it, empty when unknown.
bool isFault(int type, const QString &file, const QString &message);

// The lines of a planner log file (FileLogger's format) that are such faults.
QStringList faultsInLog(const QString &logText);

// For Qt Test programs: call in initTestCase, once the test log is open.
void install();

// For Quick Test programs: call from qmlEngineAvailable. Opens the test log first, so that the
// guard sees every message of every file, those of the files' creation included.
void installForQuickTest(QQmlEngine *engine);

// The faults seen since the last call, in order (for tests that check a step on its own).
QStringList take();

// The program's exit code: `exitCode`, or 1 after printing them when faults came outside every
// test function.
int finish(int exitCode);

} // namespace TandryTest::ScriptErrorGuard
