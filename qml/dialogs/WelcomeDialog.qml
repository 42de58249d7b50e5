import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// First-run greeting: the user's name, a look, holiday themes and the two PDF imports.
// Shown once; any close marks it as seen.
TandryDialog {
    id: dialog

    property int step: 0
    // The furthest page reached, so a page once built stays built.
    property int _furthest: 0
    onStepChanged: _furthest = Math.max(_furthest, step)
    readonly property int _steps: 3
    readonly property var _looks: {
        const all = Theme.themes || []
        const looks = []
        for (let i = 0; i < all.length; ++i) {
            if (all[i].group === "signature" || all[i].id === "midnight-tandry")
                looks.push(all[i])
        }
        return looks
    }
    readonly property var _importCards: [
        { sticker: "books", title: "Import a syllabus",
          body: "Every assignment becomes a task with its due date", act: "syllabus" },
        { sticker: "hot_beverage", title: "Import my shifts",
          body: "Your Partner Hours schedule goes on the calendar", act: "shifts" }
    ]

    function openIfNew() {
        if (Prefs.get("welcome.seen", false) === true)
            return
        step = 0
        nameField.text = Prefs.get("profile.name", "")
        open()
    }

    function finish() {
        Prefs.set("profile.name", nameField.text.trim())
        Prefs.set("welcome.seen", true)
        close()
    }

    function _runImport(act) {
        finish()
        if (act === "syllabus")
            MainActions.openSyllabusImport()
        else
            MainActions.openScheduleImport()
    }

    title: ""
    dialogWidth: 620
    closeOnOverlayTap: false

    onClosed: Prefs.set("welcome.seen", true)

    ColumnLayout {
        width: parent.width
        spacing: 0

        StackLayout {
            id: pages
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 8
            Layout.preferredHeight: 384
            currentIndex: dialog.step

            // Page 1: hello
            ColumnLayout {
                spacing: 14

                Item { Layout.fillHeight: true }
                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 96
                    Layout.preferredHeight: 96
                    source: "qrc:/images/tandry_logo_192.png"
                    sourceSize.width: 192
                    sourceSize.height: 192
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Welcome to Tandry"
                    font: Theme.display
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "A fresh new look, themes that change with the holidays, a journal, stickers, and your classes and shifts brought in for you."
                    font: Theme.body
                    color: Theme.textSecondary
                }
                Item { implicitHeight: 6 }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "What should Tandry call you?"
                    font: Theme.bodyStrong
                    color: Theme.textPrimary
                }
                TandryTextField {
                    id: nameField
                    objectName: "welcomeName"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 300
                    placeholderText: "Your name"
                }
                Item { Layout.fillHeight: true }
            }

            // Page 2: look. Pages 2 and 3 are built when first reached.
            Loader {
                active: dialog._furthest >= 1
                sourceComponent: Component {
                    ColumnLayout {
                        spacing: 12

                        Item { implicitHeight: 4 }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Pick your look"
                            font: Theme.headingLarge
                            color: Theme.textPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: "You can change everything later in Style: colors, backgrounds, your own wallpaper, fonts and more."
                            font: Theme.bodySmall
                            color: Theme.textSecondary
                        }
                        Flow {
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            spacing: 10

                            Repeater {
                                model: dialog._looks
                                delegate: Item {
                                    id: tile
                                    required property var modelData
                                    readonly property bool _on: modelData.id === (modelData.dark ? Theme.darkThemeId : Theme.lightThemeId)
                                                                && Theme.darkMode === modelData.dark
                                    objectName: "look_" + modelData.id
                                    width: (pages.width - 30) / 4
                                    height: 96

                                    Rectangle {
                                        anchors.left: parent.left
                                        anchors.right: parent.right
                                        anchors.top: parent.top
                                        height: parent.height - 22
                                        radius: 16
                                        border.width: tile._on ? 3 : 1
                                        border.color: tile._on ? Theme.accent : Theme.divider
                                        gradient: Gradient {
                                            GradientStop { position: 0; color: tile.modelData.bgTop }
                                            GradientStop { position: 1; color: tile.modelData.bgBottom }
                                        }

                                        Row {
                                            anchors.left: parent.left
                                            anchors.bottom: parent.bottom
                                            anchors.leftMargin: 10
                                            anchors.bottomMargin: 10
                                            spacing: 4
                                            Rectangle { width: 22; height: 10; radius: 5; color: tile.modelData.accent }
                                            Rectangle { width: 12; height: 10; radius: 5; color: tile.modelData.secondary }
                                        }
                                        Sticker {
                                            anchors.top: parent.top
                                            anchors.right: parent.right
                                            anchors.topMargin: 6
                                            anchors.rightMargin: 6
                                            size: 30
                                            sticker: tile.modelData.emoji
                                        }
                                    }
                                    Text {
                                        anchors.bottom: parent.bottom
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: tile.modelData.name
                                        font: tile._on ? Theme.bodyStrong : Theme.bodySmall
                                        color: tile._on ? Theme.accentStrong : Theme.textPrimary
                                    }
                                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                                    TapHandler {
                                        gesturePolicy: TapHandler.ReleaseWithinBounds
                                        onTapped: Theme.applyTheme(tile.modelData.id)
                                    }
                                }
                            }
                        }
                        SettingRow {
                            Layout.topMargin: 4
                            label: "Holiday themes"
                            hint: "Dress up for Halloween, the holidays, Valentine's and more, all on its own"
                            TandrySwitch {
                                objectName: "holidaySwitch"
                                checked: Theme.seasonalEnabled
                                onToggled: on => Theme.seasonalEnabled = on
                            }
                        }
                        Item { Layout.fillHeight: true }
                    }
                }
            }

            // Page 3: school and work
            Loader {
                active: dialog._furthest >= 2
                sourceComponent: Component {
                    ColumnLayout {
                        spacing: 12

                        Item { implicitHeight: 4 }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Bring in your week"
                            font: Theme.headingLarge
                            color: Theme.textPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: "Tandry can read a Canvas class syllabus and a Starbucks Partner Hours schedule straight from their PDFs. You can do this any time from Settings."
                            font: Theme.bodySmall
                            color: Theme.textSecondary
                        }
                        Repeater {
                            model: dialog._importCards
                            delegate: Rectangle {
                                id: card
                                required property var modelData
                                objectName: "import_" + modelData.act
                                Layout.fillWidth: true
                                implicitHeight: 76
                                radius: 20
                                color: cardHover.hovered ? Theme.accentSoft : Theme.surfaceAlt

                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 16
                                    anchors.rightMargin: 16
                                    spacing: 14

                                    Sticker {
                                        size: 44
                                        sticker: card.modelData.sticker
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Text {
                                            Layout.fillWidth: true
                                            text: card.modelData.title
                                            font: Theme.title
                                            color: Theme.textPrimary
                                            elide: Text.ElideRight
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            text: card.modelData.body
                                            font: Theme.bodySmall
                                            color: Theme.textSecondary
                                            elide: Text.ElideRight
                                        }
                                    }
                                    Icon {
                                        size: 20
                                        name: "caret-right"
                                        color: Theme.textMuted
                                    }
                                }
                                HoverHandler {
                                    id: cardHover
                                    cursorShape: Qt.PointingHandCursor
                                }
                                TapHandler {
                                    gesturePolicy: TapHandler.ReleaseWithinBounds
                                    onTapped: dialog._runImport(card.modelData.act)
                                }
                            }
                        }
                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 6
                            spacing: 8
                            Icon {
                                Layout.alignment: Qt.AlignVCenter
                                name: "info"
                                size: 16
                                color: Theme.textMuted
                            }
                            Text {
                                Layout.alignment: Qt.AlignVCenter
                                text: "Tandry opens when you log in and waits in the tray so reminders always pop up."
                                font: Theme.caption
                                color: Theme.textMuted
                            }
                        }
                        Item { Layout.fillHeight: true }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 10
            Layout.bottomMargin: 22
            spacing: 10

            Row {
                spacing: 8
                Repeater {
                    model: dialog._steps
                    delegate: Rectangle {
                        required property int index
                        height: 8
                        radius: 4
                        width: index === dialog.step ? 22 : 8
                        color: index === dialog.step ? Theme.accent : Theme.divider
                        Behavior on width { NumberAnimation { duration: Theme.animNormal; easing.type: Easing.OutCubic } }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            TandryButton {
                objectName: "welcomeBack"
                text: "Back"
                variant: "ghost"
                visible: dialog.step > 0
                onClicked: dialog.step = dialog.step - 1
            }
            TandryButton {
                objectName: "welcomeNext"
                variant: "primary"
                readonly property bool last: dialog.step >= dialog._steps - 1
                text: last ? "Start tandrying" : "Next"
                icon: last ? "flower" : "arrow-right"
                onClicked: {
                    if (last)
                        dialog.finish()
                    else
                        dialog.step = dialog.step + 1
                }
            }
        }
    }
}
