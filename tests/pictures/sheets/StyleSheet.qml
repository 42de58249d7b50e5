import QtQuick
import TandryPlanner

// The style page whole, at window width, over the window backdrop: the theme galleries with a
// saved look, the seasonal schedule, the colour swatches, the background and shape settings
// and the save row; beside it the page at a narrow width.
Item {
    id: sheet

    width: 1240 + 16 + 640 + 48
    height: 2100 + 40 + 32

    Component.onCompleted: {
        // One saved look, so the "Made by you" gallery shows; made once per picture profile.
        const saved = Theme.themes.filter(t => t.group === "custom")
        if (saved.length === 0) {
            Theme.saveCustomTheme("Pink Latte", "hot_beverage")
            Theme.applyTheme("blossom")
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bgTop
    }

    Row {
        x: 16
        y: 16
        spacing: 16

        Column {
            spacing: 8
            Text { text: "Style page at window width"; font: Theme.label; color: Theme.textMuted }
            Item {
                width: 1240
                height: 2100
                clip: true
                AppBackground { anchors.fill: parent }
                StylePage {
                    anchors.fill: parent
                    anchors.margins: 12
                }
            }
        }
        Column {
            spacing: 8
            Text { text: "A narrow page"; font: Theme.label; color: Theme.textMuted }
            Item {
                width: 640
                height: 1400
                clip: true
                AppBackground { anchors.fill: parent }
                StylePage {
                    anchors.fill: parent
                    anchors.margins: 12
                }
            }
        }
    }
}
