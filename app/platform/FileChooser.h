#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QColor;
class QWindow;

// Choosing files to open with the dialog Qt offers on the desktop it runs on: the desktop's own
// where its platform theme provides one, else Qt's widget dialog. Both choose several files at
// once when asked to; the widget dialog wears the planner's light or dark colours.
namespace FileChooser {

struct Request
{
    QString title;
    QStringList nameFilters; // "PDF files (*.pdf)"
    bool several = false;
};

// Where every file dialog of the planner starts: the user's Documents folder.
QString startFolder();

// The files chosen, as file URLs in the order the dialog gives them; empty when the user cancels.
// Blocks until the dialog closes; it is modal to the planner.
QList<QUrl> open(const Request &request, QWindow *parent);

// The widget dialogs opened from now on (the planner's own and any other) take the theme's
// colours: in dark mode a dark palette built from the window colour and the text colour, in
// light mode the style's own. A desktop's own dialog follows the desktop.
void followTheme(const QColor &window, const QColor &text, bool dark);

} // namespace FileChooser
