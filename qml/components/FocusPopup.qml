import QtQuick
import QtQuick.Controls

// A popup that holds the keyboard while it is open, so that typing never lands in the field
// beneath or beside it. On closing, Qt hands the keyboard back to the focus chain it left.
Popup {
    focus: true
}
