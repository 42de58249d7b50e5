import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TandryPlanner

// Where the user restyles the program. Every control acts at once on "Theme", which saves its
// whole state on each change; the page only reads Theme and calls it, so it has no Save of its
// own and a control never keeps a value that Theme does not report back.
Item {
    id: page
    objectName: "stylePage"

    readonly property var _groups: [
        { id: "signature", heading: "Signature" },
        { id: "dark", heading: "Night" },
        { id: "seasonal", heading: "Seasonal" },
        { id: "custom", heading: "Made by you" }
    ]
    readonly property var _months: ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
                                    "Oct", "Nov", "Dec"]
    readonly property var _swatches: ["#E36F98", "#F28DB2", "#E44D72", "#D63F5A", "#EE7F5E",
                                      "#EF7A2A", "#D98E1E", "#C99A3B", "#5E9E72", "#34A56A",
                                      "#2FBDBD", "#5E9FE6", "#5689EC", "#8E72E0", "#A784E2",
                                      "#B48CF0"]
    readonly property var _patterns: [
        { id: "none", text: "None" },
        { id: "petals", text: "Petals" },
        { id: "dots", text: "Polka dots" },
        { id: "hearts", text: "Hearts" },
        { id: "stars", text: "Stars" },
        { id: "gingham", text: "Gingham" },
        { id: "grid", text: "Notebook" }
    ]

    readonly property bool _paused: Theme.pausedSeason.label !== undefined
    readonly property bool _inSeason: Theme.activeSeason.label !== undefined
    // The schedule is read again only when what it depends on changes, not on every slider move.
    readonly property string _scheduleKey: Theme.darkMode + "|" + Theme.activeThemeId + "|"
                                           + Theme.seasonalEnabled + "|" + _paused
    readonly property var _schedule: { void _scheduleKey; return Theme.seasonSchedule(5) }
    readonly property bool _hasWallpaper: Theme.wallpaper !== ""

    // The saved-look menu remembers which look it was opened for.
    property string _menuThemeId: ""
    // The sticker and name of the next saved look.
    property string _lookSticker: "sparkling_heart"

    function _fmtDay(iso) {
        const parts = String(iso).split("-")
        if (parts.length !== 3)
            return ""
        const month = _months[parseInt(parts[1], 10) - 1]
        return (month !== undefined ? month : "") + " " + parseInt(parts[2], 10)
    }

    function _cap(text) {
        const s = String(text)
        return s === "" ? s : s.charAt(0).toUpperCase() + s.substring(1)
    }

    function _text(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function _scheduleLine(entry) {
        const dates = entry.from === entry.to ? _fmtDay(entry.from)
                                              : _fmtDay(entry.from) + " \u2013 " + _fmtDay(entry.to)
        return _text(entry.name) + "  \u00B7  " + dates
    }

    // "the holidays" becomes "The holidays theme", not "The the holidays theme".
    function _pausedName(label) {
        const text = _text(label)
        return /^the /i.test(text) ? text.substring(4) : text
    }

    function _bannerText() {
        if (_paused)
            return "The " + _pausedName(Theme.pausedSeason.label)
                    + " theme is taking a break so you can see your own. Seasonal themes carry on next season."
        const season = Theme.activeSeason
        return _text(season.name) + " is on for " + _text(season.label) + " until "
                + _fmtDay(_text(season.until)) + ". Pick any theme to use it instead."
    }

    function _toast(message, type) {
        MainActions.toast(message, type)
    }

    function _openThemeMenu(id) {
        _menuThemeId = id
        themeMenu.popup()
    }

    // A picked picture is copied into the program's wallpaper folder; the setting then names
    // the copy, never the user's file.
    function useWallpaper(file) {
        if (!Theme.importWallpaper(file))
            _toast("Couldn't use that picture", "error")
    }

    function saveLook() {
        const name = nameField.text.trim()
        Theme.saveCustomTheme(nameField.text, _lookSticker)
        _toast("Saved \u201C" + (name !== "" ? name : "My Theme") + "\u201D", "success")
        nameField.text = ""
    }

    // Slider values land on round numbers, so stored settings read cleanly.
    function _round(value) {
        return Math.round(value * 1000) / 1000
    }

    // One circular swatch per colour of the palette; the current colour is ringed.
    component SwatchRow: Flow {
        id: swatchRow

        property color current
        signal picked(string colour)

        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: page._swatches

            delegate: Item {
                id: swatch

                required property string modelData
                readonly property bool marked: Qt.colorEqual(swatchRow.current, modelData)

                objectName: "swatch"
                width: 36
                height: 36
                scale: swatchHover.hovered ? 1.12 : 1.0
                Behavior on scale { NumberAnimation { duration: Theme.animFast } }

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    visible: swatch.marked
                    border.width: 2
                    border.color: swatch.modelData
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: swatch.marked ? 30 : 28
                    height: width
                    radius: width / 2
                    color: swatch.modelData
                    border.width: swatch.marked ? 3 : 0
                    border.color: Theme.surface
                }

                HoverHandler {
                    id: swatchHover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: swatchRow.picked(String(Qt.color(swatch.modelData)))
                }
            }
        }
    }

    component FieldLabel: Text {
        font: Theme.label
        color: Theme.textSecondary
    }

    component LookSlider: TandrySlider {
        implicitWidth: 180
    }

    // A font in force, written in itself; a tap opens the picker on its tab.
    component FontRow: Rectangle {
        id: fontRow

        property string caption
        property string family
        property int pixelSize
        property int tab

        Layout.fillWidth: true
        implicitHeight: fontRowContent.implicitHeight + 20
        radius: Theme.radiusMedium
        color: fontRowHover.hovered ? Theme.accentSoft : Theme.surfaceAlt

        RowLayout {
            id: fontRowContent
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 10
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    text: fontRow.caption
                    font: Theme.caption
                    color: Theme.textMuted
                }
                Text {
                    objectName: "familyName"
                    Layout.fillWidth: true
                    text: fontRow.family
                    textFormat: Text.PlainText
                    font.family: fontRow.family
                    font.pixelSize: fontRow.pixelSize
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
            }

            TandryButton {
                text: "Change"
                icon: "text-aa"
                variant: "secondary"
                compact: true
                onClicked: fontPicker.openFor(fontRow.tab)
            }
        }

        HoverHandler {
            id: fontRowHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: fontPicker.openFor(fontRow.tab)
        }
    }

    Flickable {
        id: scroller
        objectName: "styleScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: column
            x: 8
            y: 6
            width: scroller.width - 20
            spacing: 18

            // ---- Header ---------------------------------------------------------------------
            RowLayout {
                Layout.fillWidth: true
                spacing: 14

                Sticker {
                    sticker: "artist_palette"
                    size: 64
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Text {
                        Layout.fillWidth: true
                        text: "Style"
                        font: Theme.display
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Make Tandry yours \u2014 everything here changes instantly."
                        font: Theme.bodyStrong
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                    }
                }

                TandryButton {
                    objectName: "resetLook"
                    text: "Reset look"
                    icon: "arrow-counter-clockwise"
                    variant: "ghost"
                    onClicked: Theme.clearOverrides()
                }
            }

            // ---- Themes ---------------------------------------------------------------------
            StyleThemesSection {
                objectName: "themesSection"
                groups: page._groups
                paused: page._paused
                inSeason: page._inSeason
                bannerText: page._bannerText()
                onThemeMenuRequested: themeId => page._openThemeMenu(themeId)
            }

            // ---- Seasonal themes and your colours -----------------------------------------
            RowLayout {
                Layout.fillWidth: true
                spacing: 18

                SettingsSection {
                    objectName: "seasonalSection"
                    Layout.alignment: Qt.AlignTop
                    title: "Seasonal themes"
                    icon: "confetti"
                    subtitle: "Tandry dresses up for holidays and seasons on its own, then goes back to your theme."

                    SettingRow {
                        label: "Switch automatically"

                        TandrySwitch {
                            objectName: "seasonalSwitch"
                            checked: Theme.seasonalEnabled
                            onToggled: on => Theme.seasonalEnabled = on
                        }
                    }

                    Repeater {
                        model: page._schedule

                        delegate: StyleSeasonRow {
                            required property var modelData

                            Layout.fillWidth: true
                            emoji: page._text(modelData.emoji)
                            labelText: page._cap(page._text(modelData.label))
                            datesText: page._scheduleLine(modelData)
                            active: modelData.active === true
                            paused: page._paused
                        }
                    }
                }

                SettingsSection {
                    objectName: "colorsSection"
                    Layout.alignment: Qt.AlignTop
                    title: "Your colors"
                    icon: "paint-bucket"
                    subtitle: "Pick a main color and a second one to go with it."

                    FieldLabel { text: "Main color" }
                    SwatchRow {
                        objectName: "mainSwatches"
                        current: Theme.accent
                        onPicked: colour => Theme.setOverride("accent", colour)
                    }
                    FieldLabel { text: "Second color" }
                    SwatchRow {
                        objectName: "secondSwatches"
                        current: Theme.secondary
                        onPicked: colour => Theme.setOverride("secondary", colour)
                    }
                }
            }

            // ---- Background and shape & text ----------------------------------------------
            RowLayout {
                Layout.fillWidth: true
                spacing: 18

                SettingsSection {
                    objectName: "backgroundSection"
                    Layout.alignment: Qt.AlignTop
                    title: "Background"
                    icon: "image"

                    FieldLabel { text: "Pattern" }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8

                        Repeater {
                            model: page._patterns

                            delegate: PillChoice {
                                required property var modelData
                                objectName: "pattern-" + modelData.id
                                text: modelData.text
                                on: Theme.pattern === modelData.id
                                onPicked: Theme.setOverride("pattern", modelData.id)
                            }
                        }
                    }

                    FieldLabel { text: "Your own wallpaper" }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 14

                        Rectangle {
                            objectName: "wallpaperPreview"
                            implicitWidth: 128
                            implicitHeight: 80
                            radius: Theme.radiusMedium
                            color: Theme.surfaceAlt
                            clip: true

                            Image {
                                objectName: "wallpaperImage"
                                anchors.fill: parent
                                visible: page._hasWallpaper
                                source: Theme.wallpaper
                                sourceSize.width: 200
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                            Icon {
                                anchors.centerIn: parent
                                visible: !page._hasWallpaper
                                name: "image"
                                size: 28
                                color: Theme.textMuted
                            }
                        }

                        ColumnLayout {
                            spacing: 8

                            TandryButton {
                                objectName: "choosePhoto"
                                text: page._hasWallpaper ? "Change photo" : "Choose a photo"
                                icon: "upload-simple"
                                variant: "secondary"
                                compact: true
                                onClicked: {
                                    wallpaperDialogLoader.active = true
                                    const chooser = wallpaperDialogLoader.item as FileChooser
                                    chooser.open()
                                }
                            }
                            TandryButton {
                                objectName: "removeWallpaper"
                                visible: page._hasWallpaper
                                text: "Remove"
                                icon: "trash"
                                variant: "ghost"
                                compact: true
                                onClicked: Theme.setOverride("wallpaper", "")
                            }
                        }

                        Item { Layout.fillWidth: true }
                    }

                    SettingRow {
                        label: "Blur"
                        visible: page._hasWallpaper

                        LookSlider {
                            objectName: "blurSlider"
                            from: 0
                            to: 1
                            value: Theme.wallpaperBlur
                            onMoved: Theme.setOverride("wallpaperBlur", page._round(value))
                        }
                    }
                    SettingRow {
                        label: "Soften"
                        hint: "Fades the photo so text stays easy to read"
                        visible: page._hasWallpaper

                        LookSlider {
                            objectName: "softenSlider"
                            from: 0
                            to: 0.8
                            value: Theme.wallpaperDim
                            onMoved: Theme.setOverride("wallpaperDim", page._round(value))
                        }
                    }
                    SettingRow {
                        label: "Floating stickers"
                        hint: "A few of the theme's stickers drift in the background"

                        TandrySwitch {
                            objectName: "particlesSwitch"
                            checked: Theme.overrides.particles !== false
                            onToggled: on => Theme.setOverride("particles", on)
                        }
                    }
                }

                SettingsSection {
                    objectName: "shapeSection"
                    Layout.alignment: Qt.AlignTop
                    title: "Shape & text"
                    icon: "text-aa"

                    SettingRow {
                        label: "Glassiness"
                        hint: "How see-through the cards are"

                        // Further right is more see-through.
                        LookSlider {
                            objectName: "glassSlider"
                            from: 1.0
                            to: 0.45
                            value: Theme.cardOpacity
                            onMoved: Theme.setOverride("cardOpacity", page._round(value))
                        }
                    }
                    SettingRow {
                        label: "Roundness"

                        LookSlider {
                            objectName: "roundSlider"
                            from: 0.4
                            to: 1.6
                            value: Theme.cornerScale
                            onMoved: Theme.setOverride("cornerScale", page._round(value))
                        }
                    }
                    SettingRow {
                        objectName: "textSizeRow"
                        label: "Text size"
                        hint: Math.round(Theme.textScale * 100) + "%"

                        LookSlider {
                            objectName: "textSizeSlider"
                            from: 0.85
                            to: 1.3
                            stepSize: 0.05
                            snapMode: Slider.SnapAlways
                            value: Theme.textScale
                            onMoved: Theme.setOverride("textScale", page._round(value))
                        }
                    }

                    FontRow {
                        objectName: "headingFontRow"
                        caption: "Heading font"
                        family: Theme.fontDisplay
                        pixelSize: 22
                        tab: 0
                    }
                    FontRow {
                        objectName: "textFontRow"
                        caption: "Text font"
                        family: Theme.fontBody
                        pixelSize: 16
                        tab: 1
                    }

                    SettingRow {
                        label: "Reduce motion"
                        hint: "Turns off animations and floating stickers"

                        TandrySwitch {
                            objectName: "reduceMotionSwitch"
                            checked: Theme.reduceMotion
                            onToggled: on => Theme.setOverride("reduceMotion", on)
                        }
                    }
                }
            }

            // ---- Save this look ---------------------------------------------------------------
            SettingsSection {
                objectName: "saveSection"
                title: "Save this look"
                icon: "floppy-disk"
                subtitle: "Keep your current colors and background as a theme you can come back to."

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Rectangle {
                        objectName: "lookSticker"
                        implicitWidth: 48
                        implicitHeight: 48
                        radius: 24
                        color: Theme.accentSoft

                        Sticker {
                            anchors.centerIn: parent
                            sticker: page._lookSticker
                            size: 30
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        TapHandler {
                            gesturePolicy: TapHandler.ReleaseWithinBounds
                            onTapped: {
                                stickerPickerLoader.active = true
                                const picker = stickerPickerLoader.item as StickerPicker
                                picker.open()
                            }
                        }
                    }

                    TandryTextField {
                        id: nameField
                        objectName: "lookName"
                        Layout.fillWidth: true
                        placeholderText: "Name your theme (e.g. Pink Latte)"
                    }

                    TandryButton {
                        objectName: "saveLook"
                        text: "Save theme"
                        icon: "floppy-disk"
                        onClicked: page.saveLook()
                    }
                }
            }
        }
    }

    ContextMenu {
        id: themeMenu
        objectName: "themeMenu"

        Action {
            text: "Use this theme"
            icon.name: "check"
            onTriggered: Theme.applyTheme(page._menuThemeId)
        }
        Action {
            readonly property bool danger: true
            text: "Delete theme"
            icon.name: "trash"
            onTriggered: Theme.deleteCustomTheme(page._menuThemeId)
        }
    }

    // Made on first use: neither is needed until someone opens it.
    Loader {
        id: wallpaperDialogLoader
        active: false
        sourceComponent: FileChooser {
            title: "Choose a wallpaper"
            nameFilters: ["Images (*.png *.jpg *.jpeg *.webp *.bmp)"]
            onAccepted: page.useWallpaper(selectedFile)
        }
    }

    Loader {
        id: stickerPickerLoader
        active: false
        sourceComponent: StickerPicker {
            onPicked: stickerId => page._lookSticker = stickerId
        }
    }

    FontPickerDialog {
        id: fontPicker
    }
}
