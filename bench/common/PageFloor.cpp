/*
 * Builds a plain Qt Quick window from QML held in a string: a rail of squares beside three pages
 * of fixed content, with no database or view model behind them. open() loads the string into the
 * engine, sizes the window and waits until it has shown a frame. After that the window drives
 * itself: navigate() or a shortcut sets currentPage, which switches the StackLayout, recolours the
 * rail and restarts the entry animation. The engine owns the window, so the pointer that open()
 * hands out is good only while the engine lives.
 */
#include "bench/common/PageFloor.h"

#include "bench/common/ChangeOnScreen.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {

// StackLayout holds all three pages from the start, so a page change only swaps which one is
// visible and runs the 260 ms fade and 10-pixel slide. Navigating to the current page changes no
// property and so restarts nothing. `content` starts at opacity 0: without the start in
// Component.onCompleted the first page would stay invisible. The month grid is 7 by 6 cells with 6
// pixels between them, so 6 gaps take 36 of its width and 5 gaps take 30 of its height. In a
// 1400-pixel window the grid is 904 wide and a cell (904 - 36) / 7 = 124.
const char *const kFloorWindow = R"(
import QtQuick
import QtQuick.Layouts

Window {
    id: window
    width: 1400
    height: 900
    visible: true
    color: "#F6EDF1"

    property int currentPage: 0
    function navigate(index) { currentPage = index }
    onCurrentPageChanged: pageEnter.restart()

    Shortcut { sequence: "Ctrl+1"; onActivated: window.navigate(0) }
    Shortcut { sequence: "Ctrl+2"; onActivated: window.navigate(1) }
    Shortcut { sequence: "Ctrl+3"; onActivated: window.navigate(2) }

    component Card: Rectangle {
        radius: 18
        color: "#C8FFFFFF"
        border.color: "#22E36F98"
    }
    component Line: Text {
        font.pixelSize: 14
        color: "#6B5560"
    }
    component Title: Text {
        font.pixelSize: 22
        font.bold: true
        color: "#3D2B33"
    }

    Card {
        id: rail
        x: 12
        y: 12
        width: 76
        height: parent.height - 24
        Column {
            anchors.centerIn: parent
            spacing: 18
            Repeater {
                model: 7
                Rectangle {
                    required property int index
                    width: 36
                    height: 36
                    radius: 12
                    color: index === window.currentPage ? "#E36F98" : "#33E36F98"
                }
            }
        }
    }

    Item {
        id: content
        objectName: "content"
        anchors.left: rail.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        opacity: 0
        transform: Translate { id: pageShift; y: 10 }

        StackLayout {
            anchors.fill: parent
            currentIndex: window.currentPage

            GridLayout {
                columns: 3
                rowSpacing: 12
                columnSpacing: 12
                Repeater {
                    model: 6
                    Card {
                        required property int index
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Column {
                            x: 18
                            y: 16
                            spacing: 8
                            Title { text: "Card " + (parent.parent.index + 1) }
                            Repeater {
                                model: 4
                                Line { text: "A line of what the card shows" }
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                spacing: 12
                Card {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 76
                    Title {
                        x: 22
                        anchors.verticalCenter: parent.verticalCenter
                        text: "December"
                    }
                }
                RowLayout {
                    spacing: 12
                    Card {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Grid {
                            id: grid
                            anchors.fill: parent
                            anchors.margins: 14
                            columns: 7
                            spacing: 6
                            Repeater {
                                model: 42
                                Rectangle {
                                    id: cell
                                    required property int index
                                    width: (grid.width - 36) / 7
                                    height: (grid.height - 30) / 6
                                    radius: 14
                                    color: "#8CFFFFFF"
                                    border.color: "#1F000000"
                                    Text {
                                        x: 8
                                        y: 6
                                        text: cell.index % 31 + 1
                                        font.pixelSize: 13
                                        font.bold: true
                                        color: "#3D2B33"
                                    }
                                    Column {
                                        x: 5
                                        y: 36
                                        width: parent.width - 10
                                        spacing: 3
                                        Repeater {
                                            model: cell.index % 4
                                            Rectangle {
                                                width: parent.width
                                                height: 15
                                                radius: 5
                                                color: "#33E36F98"
                                                Text {
                                                    x: 4
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: "9:00 Meeting"
                                                    font.pixelSize: 10
                                                    font.bold: true
                                                    color: "#3D2B33"
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Card {
                        Layout.preferredWidth: 340
                        Layout.fillHeight: true
                        Column {
                            x: 18
                            y: 18
                            spacing: 10
                            Title { text: "19 Saturday" }
                            Repeater {
                                model: 8
                                Rectangle {
                                    width: 300
                                    height: 40
                                    radius: 12
                                    color: "#80FFFFFF"
                                    Line {
                                        x: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "10:00 Appointment"
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Card {
                Column {
                    x: 22
                    y: 20
                    spacing: 8
                    Title { text: "Tasks" }
                    Repeater {
                        model: 14
                        Rectangle {
                            width: 900
                            height: 48
                            radius: 14
                            color: "#80FFFFFF"
                            Rectangle {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                radius: 6
                                border.color: "#E36F98"
                                border.width: 2
                                color: "transparent"
                            }
                            Line {
                                x: 48
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Read the chapter and write the summary"
                            }
                        }
                    }
                }
            }
        }

        ParallelAnimation {
            id: pageEnter
            NumberAnimation {
                target: content
                property: "opacity"
                from: 0
                to: 1
                duration: 260
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: pageShift
                property: "y"
                from: 10
                to: 0
                duration: 260
                easing.type: Easing.OutCubic
            }
        }
        Component.onCompleted: pageEnter.start()
    }
}
)";

} // namespace

// Only the engine is made here, and a QML engine needs the application object to exist already. No
// window appears until open() loads the QML.
PageFloor::PageFloor()
    : m_engine(std::make_unique<QQmlApplicationEngine>())
{}

// Defaulted here, where the engine's header is included and its type is complete. Destroying the
// engine also deletes its root objects, the window among them.
PageFloor::~PageFloor() = default;

// Gives the window once it has shown a frame, or null when the QML made no window or no frame came
// in time. Meant for one call per object: a second would load another window into the same engine,
// while the first root, the earlier window, would be the one resized and returned.
QQuickWindow *PageFloor::open(int width, int height)
{
    // The whole tree is made before loadData() returns, hidden pages included, so the roots can be
    // read straight after. Month cells hold index % 4 entries, that is 0, 1, 2, 3 and over again:
    // ten rounds of 6, then 0 and 1 for cells 40 and 41, 61 entries in all.
    m_engine->loadData(kFloorWindow);
    const QList<QObject *> roots = m_engine->rootObjects();
    // QML that fails to load leaves the list empty, and constFirst() must not be called on an
    // empty list. The cast works because a QML Window is a QQuickWindow in C++.
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
    if (!m_window)
        return nullptr;
    // Replaces the 1400 by 900 written in the QML. The rail's height and the content's anchors
    // follow the window, so the pages are laid out again for the new size.
    m_window->resize(width, height);
    // Waits up to 60 seconds, running the event loop meanwhile. A first frame does not mean a
    // settled page: the entry animation may still be under way, with the content partly
    // transparent, so a caller that needs the page at rest has to let its 260 ms pass as well.
    return ChangeOnScreen::waitForFrame(m_window, 60000) ? m_window : nullptr;
}
