import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner
import "../widgets/util.js" as U

// Full-page search over events and tasks, on the one search engine that the search overlay
// shares. Cards open in editors of the page's own, so the search stays where it was.
Item {
    id: page
    objectName: "searchPage"

    readonly property string _trimmed: searchEngine.query.trim()

    Component.onCompleted: bar.field.forceActiveFocus()
    onVisibleChanged: if (visible) bar.field.forceActiveFocus()

    function _escapeMarkup(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                   .replace(/"/g, "&quot;")
    }

    function _hex(c) {
        return "#" + U.hexRgb(c)
    }

    // Marks every occurrence of the query, matched literally and ignoring case, keeping the
    // text's own letters. The text itself is escaped, so whatever it holds shows as written.
    function highlightText(text, query) {
        const plain = text === undefined || text === null ? "" : String(text)
        const q = query === undefined || query === null ? "" : String(query)
        if (plain === "" || q.trim() === "")
            return _escapeMarkup(plain)
        const pattern = new RegExp(q.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"), "gi")
        const open = "<font color=\"" + _hex(Theme.rose) + "\"><b>"
        let out = ""
        let last = 0
        let match
        while ((match = pattern.exec(plain)) !== null) {
            out += _escapeMarkup(plain.substring(last, match.index)) + open
                    + _escapeMarkup(match[0]) + "</b></font>"
            last = match.index + match[0].length
        }
        return out + _escapeMarkup(plain.substring(last))
    }

    function _open(hit) {
        if (hit.type === "event")
            eventEditor.openEdit(hit.id)
        else
            taskEditor.openEdit(hit.id)
    }

    function _rerun() {
        searchEngine.search(searchEngine.query)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: "Search"
            font: Theme.headingLarge
            color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
        }

        TandrySearchBar {
            id: bar
            objectName: "searchBar"
            Layout.topMargin: 4
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(page.width, 600)
            placeholderText: "Search events and tasks..."
            // Follows the shared query until the first edit here.
            text: searchEngine.query
            onTextChanged: searchEngine.query = text
            onSearchTriggered: query => searchEngine.search(query)
        }

        Text {
            objectName: "countLine"
            Layout.fillWidth: true
            visible: page._trimmed !== "" && !searchEngine.isSearching
            text: searchEngine.resultCount + (searchEngine.resultCount === 1 ? " result" : " results")
            font: Theme.bodySmall
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
        }

        Text {
            objectName: "searchingLine"
            Layout.fillWidth: true
            visible: searchEngine.isSearching
            text: "Searching..."
            font: Theme.bodySmall
            color: Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
        }

        Item {
            id: area
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property real columnWidth: Math.min(width - 48, 700)

            ListView {
                id: results
                objectName: "results"
                // No highlight glides after the current row: it would draw frames with nothing to show.
                highlightFollowsCurrentItem: false
                anchors.horizontalCenter: parent.horizontalCenter
                width: area.columnWidth
                height: parent.height
                visible: searchEngine.resultCount > 0
                model: searchEngine.results
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBar {
                    width: 4
                    policy: results.contentHeight > results.height ? ScrollBar.AlwaysOn
                                                                    : ScrollBar.AlwaysOff
                    contentItem: Rectangle {
                        implicitWidth: 4
                        radius: 2
                        color: Qt.rgba(Theme.textMuted.r, Theme.textMuted.g, Theme.textMuted.b, 0.3)
                    }
                    background: Item {}
                }

                populate: cardsArrive
                add: cardsArrive
                displaced: Transition {
                    NumberAnimation {
                        properties: "x,y"
                        duration: Theme.animNormal
                        easing.type: Easing.OutCubic
                    }
                }
                Transition {
                    id: cardsArrive
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.animNormal }
                    NumberAnimation {
                        property: "y"
                        from: 20
                        duration: Theme.animNormal
                        easing.type: Easing.OutCubic
                    }
                }

                delegate: TandryCard {
                    id: card
                    required property var modelData
                    readonly property bool isEvent: modelData.type === "event"
                    readonly property bool completed: !!modelData.isCompleted
                    readonly property int priority: modelData.priority !== undefined
                                                    && modelData.priority !== null ? modelData.priority : 3
                    readonly property string subtitle: modelData.subtitle || ""
                    readonly property string description: modelData.description || ""
                    objectName: "card_" + (modelData.type || "") + "_" + (modelData.id !== undefined ? modelData.id : -1)
                    width: results.width
                    hoverable: true

                    RowLayout {
                        width: parent.width
                        spacing: 12

                        Rectangle {
                            Layout.preferredWidth: 3
                            Layout.fillHeight: true
                            radius: 2
                            color: card.modelData.color || Theme.rose
                        }
                        Text {
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 22
                            horizontalAlignment: Text.AlignHCenter
                            text: card.isEvent ? "\uD83D\uDCC5" : "\u2611"
                            font.pixelSize: 18
                            color: Theme.textSecondary
                            opacity: card.completed ? 0.5 : 1
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "cardTitle"
                                Layout.fillWidth: true
                                text: page.highlightText(card.modelData.title, searchEngine.query)
                                textFormat: Text.StyledText
                                font.family: Theme.fontBody
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                font.strikeout: card.completed
                                color: card.completed ? Theme.textMuted : Theme.textPrimary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            Text {
                                Layout.fillWidth: true
                                visible: card.subtitle !== ""
                                text: card.subtitle
                                textFormat: Text.PlainText
                                font: Theme.bodySmall
                                color: Theme.textSecondary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "cardDescription"
                                Layout.fillWidth: true
                                visible: card.description !== ""
                                text: page.highlightText(card.description, searchEngine.query)
                                textFormat: Text.StyledText
                                font: Theme.caption
                                color: Theme.textMuted
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                        Rectangle {
                            objectName: "priorityDot"
                            Layout.alignment: Qt.AlignVCenter
                            visible: card.priority <= 2
                            width: 8
                            height: 8
                            radius: 4
                            color: Theme.priorityColors[card.priority] || Theme.textMuted
                        }
                        TandryChip {
                            Layout.alignment: Qt.AlignVCenter
                            enabled: false
                            text: card.isEvent ? "Event" : "Task"
                            chipColor: card.isEvent ? Theme.lavender : Theme.rose
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -card.padding
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page._open(card.modelData)
                    }
                }
            }

            TandryEmptyState {
                objectName: "startState"
                anchors.centerIn: parent
                width: area.columnWidth
                visible: page._trimmed === "" && searchEngine.resultCount === 0
                icon: "\uD83D\uDD0D"
                title: "Start typing to search"
                subtitle: "Find events and tasks by title, description, location, tags, or notes"
            }

            TandryEmptyState {
                objectName: "noResultsState"
                anchors.centerIn: parent
                width: area.columnWidth
                visible: page._trimmed !== "" && searchEngine.resultCount === 0
                         && !searchEngine.isSearching
                icon: "\uD83D\uDEAB"
                title: "No results found"
                subtitle: "Try a different search term or check your spelling"
                actionText: "Clear Search"
                onActionClicked: {
                    bar.text = ""
                    searchEngine.clearSearch()
                }
            }
        }
    }

    EventDialog {
        id: eventEditor
        objectName: "eventEditor"
        onSaved: page._rerun()
    }

    TaskDialog {
        id: taskEditor
        objectName: "taskEditor"
        onSaved: page._rerun()
    }
}
