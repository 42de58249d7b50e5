#pragma once

#include <QString>

// The planner's files hold a person's journal, plans and whereabouts: only their owner may read
// them. Files are 0600 and folders 0700.
namespace PrivateFiles {

// Every file and folder this process creates from now on is its owner's alone (the process's
// file-creation mask). Called first thing at start.
void restrictNewFiles();

// Takes every group and other permission away from `path`, and from everything below it when it
// is a folder and `recursive` is set. Links are neither changed nor followed. Missing paths are
// skipped.
void tighten(const QString &path, bool recursive = false);

// A copy keeps its source's permissions: this makes the file its owner's to read and write only.
bool makePrivate(const QString &filePath);

} // namespace PrivateFiles
