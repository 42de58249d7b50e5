#include "tests/common/TestMain.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>

// A cell's number painted by MonthDayNumber must look exactly as the Text it stands in for
// under the software renderer, wherever the cell lies on the window's pixels.
class TestMonthDayNumber : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TandryTest::ScriptErrorGuard::install();
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void drawsAsATextCentredInTheBadge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<QPointF>("at");

        QTest::newRow("whole pixels") << "18" << 700 << 1.0 << QPointF(10, 10);
        QTest::newRow("a quarter across") << "4" << 700 << 1.0 << QPointF(30.25, 12);
        QTest::newRow("half a pixel") << "27" << 800 << 1.0 << QPointF(50.5, 20.5);
        QTest::newRow("odd fractions") << "31" << 800 << 1.0 << QPointF(146.857, 73.6);
        QTest::newRow("faded, another month") << "1" << 700 << 0.55 << QPointF(293.714, 9.3);
    }

    void drawsAsATextCentredInTheBadge()
    {
        QFETCH(QString, text);
        QFETCH(int, weight);
        QFETCH(qreal, opacity);
        QFETCH(QPointF, at);

        // The same badge twice, a whole number of pixels apart: a Text above, the painted
        // number below, on a tinted ground as in a cell.
        const QString scene = QStringLiteral(R"(
import QtQuick
import TandryPlanner
Window {
    width: 400; height: 200; color: "#f4e8ee"
    property font numberFont: Qt.font({ pixelSize: 13, weight: %2 })
    Rectangle { anchors.fill: parent; color: Qt.rgba(0.2, 0.4, 0.9, 0.3) }
    Item {
        x: %4; y: %5; width: 26; height: 26
        Text {
            anchors.centerIn: parent; text: "%1"; font: numberFont; color: "#3a2233"
            opacity: %3
        }
    }
    Item {
        id: lower
        x: %4; y: %5 + 60; width: 26; height: 26
        MonthDayNumber {
            anchors.fill: parent; text: "%1"; font: numberFont; color: "#3a2233"
            textOpacity: %3; place: Qt.point(lower.x, lower.y)
        }
    }
}
)")
                                  .arg(text)
                                  .arg(weight)
                                  .arg(opacity)
                                  .arg(at.x())
                                  .arg(at.y());
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(scene.toUtf8(), QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // As first drawn, then after the weight flips and back (a selection coming and going)
        // and after the size changes: no number is kept from another font.
        const QRect upper = QRect(at.toPoint(), QSize(26, 26)).adjusted(-3, -3, 3, 3);
        const auto compareBadges = [&](const char *when) {
            const QImage shot = window->grabWindow();
            const QImage drawnByText = shot.copy(upper);
            QVERIFY2(drawnByText != shot.copy(upper.translated(0, 120)), when);
            QVERIFY2(shot.copy(upper.translated(0, 60)) == drawnByText, when);
        };
        compareBadges("first drawn");
        QFont font = window->property("numberFont").value<QFont>();
        font.setWeight(weight == 700 ? QFont::ExtraBold : QFont::Bold);
        window->setProperty("numberFont", font);
        compareBadges("other weight");
        font.setWeight(QFont::Weight(weight));
        window->setProperty("numberFont", font);
        compareBadges("weight back");
        font.setPixelSize(17);
        window->setProperty("numberFont", font);
        compareBadges("larger");
    }
};

TANDRY_TEST_MAIN(TestMonthDayNumber)

#include "tst_month_day_number.moc"
