#pragma once

#include <QString>
#include <QStringList>

// The compiled-in resource files are read-only pages of the executable. Reading one maps the
// pages around it as well; once its content has been taken (a font registered, a picture
// decoded and cached), those pages only add to the resident memory. Handed back, a page that is
// read again comes back from the page cache.
namespace ResourcePages {

// Every file under a resource folder, at any depth.
QStringList filesUnder(const QString &folder);

// Hands back the whole pages that lie between the first and the last byte of the given files
// (they should be one tree, side by side in one block).
void handBack(const QStringList &files);

// Hands back the program's read-only data: the compiled-in files, the compiled screens and the
// tables the loader read once at start. Its code and anything it has written stay. Reading a
// page maps its neighbours too, so after start-up most of these pages are held but unused.
void handBackProgramData();

} // namespace ResourcePages
