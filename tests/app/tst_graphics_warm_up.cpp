#include "app/GraphicsWarmUp.h"
#include "tests/common/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Needs an X display with OpenGL: the window's first frames draw through the driver.
class TestGraphicsWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void windowDrawsWithTheContextMadeAhead_data();
    void windowDrawsWithTheContextMadeAhead();
};

namespace {

// A window filled with one colour, shown at once the way the planner's window is.
std::unique_ptr<QQuickWindow> colouredWindow(const QColor &colour, const QSurfaceFormat *format)
{
    auto window = std::make_unique<QQuickWindow>();
    if (format)
        window->setFormat(*format);
    window->setColor(colour);
    window->resize(64, 48);
    window->create();
    return window;
}

QOpenGLContext *drawingContext(QQuickWindow *window)
{
    return static_cast<QOpenGLContext *>(window->rendererInterface()->getResource(
        window, QSGRendererInterface::OpenGLContextResource));
}

} // namespace

void TestGraphicsWarmUp::windowDrawsWithTheContextMadeAhead_data()
{
    QTest::addColumn<bool>("otherFormat");
    QTest::addColumn<bool>("takesIt");
    QTest::newRow("the scene graph's own format") << false << true;
    // A window asking for other buffers makes a context of its own.
    QTest::newRow("a window with an alpha channel") << true << false;
}

void TestGraphicsWarmUp::windowDrawsWithTheContextMadeAhead()
{
    QFETCH(bool, otherFormat);
    QFETCH(bool, takesIt);
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        QSKIP("needs OpenGL");
    GraphicsWarmUp warmUp;
    warmUp.start();
    QSurfaceFormat withAlpha = QQuickWindow().requestedFormat();
    withAlpha.setAlphaBufferSize(8);
    const auto window =
        colouredWindow(QColor(0x2a, 0x80, 0xc0), otherFormat ? &withAlpha : nullptr);
    QCOMPARE(warmUp.handTo(window.get()), takesIt);

    QSignalSpy swapped(window.get(), &QQuickWindow::frameSwapped);
    window->show();
    QVERIFY(swapped.wait(20000));
    QCOMPARE(drawingContext(window.get()) == warmUp.context(), takesIt);
    const QImage frame = window->grabWindow();
    QCOMPARE(frame.pixelColor(frame.width() / 2, frame.height() / 2), QColor(0x2a, 0x80, 0xc0));
    window->hide();
}

TANDRY_TEST_MAIN(TestGraphicsWarmUp)
#include "tst_graphics_warm_up.moc"
