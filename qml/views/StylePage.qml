import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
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

    function _themesIn(group) {
        return Theme.themes.filter(t => t.group === group)
    }

    function _isActiveBase(theme) {
        if (theme.id === Theme.activeThemeId)
            return true
        return theme.dark ? theme.id === Theme.darkThemeId : theme.id === Theme.lightThemeId
    }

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
        const win = ApplicationWindow.window
        if (win && typeof win.toast === "function")
            win.toast(message, type)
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
            SettingsSection {
                objectName: "themesSection"
                title: "Themes"
                icon: "swatches"
                subtitle: "Light themes are used in day mode and night themes in dark mode (switch with the moon in the sidebar)."

                Rectangle {
                    objectName: "seasonBanner"
                    Layout.fillWidth: true
                    visible: page._inSeason || page._paused
                    implicitHeight: bannerRow.implicitHeight + 24
                    radius: Theme.radiusMedium
                    color: Theme.accentSoft

                    RowLayout {
                        id: bannerRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12

                        Sticker {
                            sticker: page._text(page._paused ? Theme.pausedSeason.emoji : Theme.activeSeason.emoji)
                            size: 40
                        }
                        Text {
                            objectName: "bannerText"
                            Layout.fillWidth: true
                            text: page._bannerText()
                            textFormat: Text.PlainText
                            font: Theme.bodyStrong
                            color: Theme.textPrimary
                            wrapMode: Text.WordWrap
                        }
                        TandryButton {
                            objectName: "bannerButton"
                            text: page._paused ? "Bring it back" : "Use my theme"
                            variant: "secondary"
                            compact: true
                            onClicked: page._paused ? Theme.resumeSeason() : Theme.pauseSeason()
                        }
                    }
                }

                Repeater {
                    model: page._groups

                    delegate: ColumnLayout {
                        id: groupBlock

                        required property var modelData
                        readonly property var themes: page._themesIn(modelData.id)

                        objectName: "themeGroup-" + modelData.id
                        Layout.fillWidth: true
                        visible: themes.length > 0
                        spacing: 8

                        Text {
                            text: groupBlock.modelData.heading
                            font: Theme.label
                            color: Theme.textMuted
                        }

                        Flow {
                            id: tileFlow

                            readonly property int columns: Math.max(2, Math.floor((width + 12) / (150 + 12)))
                            readonly property int tileWidth: Math.floor((width - 12 * (columns - 1)) / columns)
                            readonly property int tileHeight: Math.round(0.62 * tileWidth) + 26

                            Layout.fillWidth: true
                            spacing: 12

                            Repeater {
                                model: groupBlock.themes

                                delegate: Item {
                                    id: tile

                                    required property var modelData
                                    readonly property bool active: Theme.activeThemeId === modelData.id
                                    readonly property bool chosen: page._isActiveBase(modelData)

                                    objectName: "themeTile-" + modelData.id
                                    width: tileFlow.tileWidth
                                    height: tileFlow.tileHeight

                                    Rectangle {
                                        id: preview
                                        objectName: "preview"
                                        width: parent.width
                                        height: parent.height - 26
                                        radius: Theme.radiusLarge
                                        border.width: tile.active ? 3 : 1
                                        border.color: tile.active ? Theme.accent : Theme.divider
                                        scale: tileHover.hovered ? 1.04 : 1.0
                                        Behavior on scale { NumberAnimation { duration: Theme.animFast } }
                                        gradient: Gradient {
                                            GradientStop { position: 0.0; color: tile.modelData.bgTop }
                                            GradientStop { position: 1.0; color: tile.modelData.bgBottom }
                                        }

                                        // The theme's card, colours and text at a glance.
                                        Rectangle {
                                            x: 10
                                            y: 10
                                            width: parent.width - 20
                                            height: Math.max(26, parent.height * 0.42)
                                            radius: Math.min(10, Theme.radiusMedium)
                                            color: tile.modelData.surface
                                            opacity: 0.9

                                            Column {
                                                anchors.left: parent.left
                                                anchors.leftMargin: 8
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: parent.width - 16
                                                spacing: 4

                                                Rectangle {
                                                    width: parent.width * 0.62
                                                    height: 7
                                                    radius: 3.5
                                                    color: tile.modelData.accent
                                                }
                                                Rectangle {
                                                    width: parent.width * 0.38
                                                    height: 7
                                                    radius: 3.5
                                                    color: tile.modelData.secondary
                                                }
                                                Rectangle {
                                                    width: parent.width * 0.8
                                                    height: 3
                                                    radius: 1.5
                                                    color: tile.modelData.text
                                                    opacity: 0.3
                                                }
                                            }
                                        }

                                        Sticker {
                                            anchors.right: parent.right
                                            anchors.bottom: parent.bottom
                                            anchors.margins: 8
                                            sticker: page._text(tile.modelData.emoji)
                                            size: Math.min(30, preview.height * 0.34)
                                        }

                                        Rectangle {
                                            objectName: "checkBadge"
                                            anchors.left: parent.left
                                            anchors.bottom: parent.bottom
                                            anchors.margins: 8
                                            visible: tile.chosen && !tile.active
                                            width: 22
                                            height: 22
                                            radius: 11
                                            color: Theme.accent

                                            Icon {
                                                anchors.centerIn: parent
                                                name: "check"
                                                size: 14
                                                color: Theme.onAccent
                                            }
                                        }
                                    }

                                    Text {
                                        objectName: "themeName"
                                        anchors.bottom: parent.bottom
                                        width: parent.width
                                        height: 24
                                        text: page._text(tile.modelData.name)
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight
                                        font.family: Theme.fontBody
                                        font.pixelSize: Theme.px(13)
                                        font.weight: tile.active ? Font.ExtraBold : Font.Bold
                                        color: tile.active ? Theme.accentStrong : Theme.textPrimary
                                    }

                                    HoverHandler {
                                        id: tileHover
                                        cursorShape: Qt.PointingHandCursor
                                    }
                                    TapHandler {
                                        gesturePolicy: TapHandler.ReleaseWithinBounds
                                        onTapped: Theme.applyTheme(tile.modelData.id)
                                        onLongPressed: {
                                            if (tile.modelData.group === "custom")
                                                page._openThemeMenu(tile.modelData.id)
                                        }
                                    }
                                    TapHandler {
                                        acceptedButtons: Qt.RightButton
                                        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                                        enabled: tile.modelData.group === "custom"
                                        onTapped: page._openThemeMenu(tile.modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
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

                        delegate: RowLayout {
                            id: seasonRow

                            required property var modelData

                            objectName: "seasonRow"
                            Layout.fillWidth: true
                            spacing: 12
                            opacity: Theme.seasonalEnabled ? 1.0 : 0.5

                            Sticker {
                                sticker: page._text(seasonRow.modelData.emoji)
                                size: 34
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0

                                Text {
                                    Layout.fillWidth: true
                                    text: page._cap(page._text(seasonRow.modelData.label))
                                    textFormat: Text.PlainText
                                    font: Theme.bodyStrong
                                    color: Theme.textPrimary
                                    elide: Text.ElideRight
                                }
                                Text {
                                    objectName: "seasonDates"
                                    Layout.fillWidth: true
                                    text: page._scheduleLine(seasonRow.modelData)
                                    textFormat: Text.PlainText
                                    font: Theme.caption
                                    color: Theme.textMuted
                                    elide: Text.ElideRight
                                }
                            }

                            Rectangle {
                                objectName: "seasonPill"
                                visible: seasonRow.modelData.active === true
                                implicitWidth: pillText.implicitWidth + 20
                                implicitHeight: pillText.implicitHeight + 8
                                radius: height / 2
                                color: page._paused ? Theme.surfaceAlt : Theme.accent

                                Text {
                                    id: pillText
                                    objectName: "seasonPillText"
                                    anchors.centerIn: parent
                                    text: page._paused ? "Paused" : "On now"
                                    font: Theme.label
                                    color: page._paused ? Theme.textSecondary : Theme.onAccent
                                }
                            }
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
                                    const chooser = wallpaperDialogLoader.item as FileDialog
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
        sourceComponent: FileDialog {
            title: "Choose a wallpaper"
            fileMode: FileDialog.OpenFile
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
