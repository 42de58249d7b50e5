#include "app/GraphicsWarmUp.h"
#include "app/RasteriserWarmUp.h"
#include "tests/common/TestMain.h"

#include <QOffscreenSurface>
#include <QOpenGLExtraFunctions>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// Needs an X display with OpenGL: the window's first frames draw through the driver.
class TestGraphicsWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TandryTest::ScriptErrorGuard::install(); }
    void windowDrawsWithTheContextMadeAhead_data();
    void windowDrawsWithTheContextMadeAhead();
    void rasteriserWarmUpLeavesNothingBound();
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
    return window;
}

// The context's bindings and switches that later drawing takes for granted, and its viewport.
QList<GLint> drawingState(QOpenGLExtraFunctions *gl)
{
    QList<GLint> values;
    for (const GLenum name : {GL_FRAMEBUFFER_BINDING, GL_RENDERBUFFER_BINDING,
                              GL_ARRAY_BUFFER_BINDING, GL_VERTEX_ARRAY_BINDING}) {
        GLint value = -1;
        gl->glGetIntegerv(name, &value);
        values << value;
    }
    // The assembly programs of the compatibility profile, vertex and fragment.
    for (const GLenum stage : {0x8620, 0x8804})
        values << gl->glIsEnabled(stage);
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    values << viewport[0] << viewport[1] << viewport[2] << viewport[3];
    return values;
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
    QTest::addColumn<bool>("madeFirst");
    QTest::addColumn<bool>("takesIt");
    QTest::newRow("the scene graph's own format") << false << true << true;
    // As in the planner: the window goes to the window system only when it is first shown.
    QTest::newRow("a window made when shown") << false << false << true;
    // A window asking for other buffers makes a context of its own.
    QTest::newRow("a window with an alpha channel") << true << true << false;
}

void TestGraphicsWarmUp::windowDrawsWithTheContextMadeAhead()
{
    QFETCH(bool, otherFormat);
    QFETCH(bool, madeFirst);
    QFETCH(bool, takesIt);
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        QSKIP("needs OpenGL");
    auto warmUp = std::make_unique<GraphicsWarmUp>();
    warmUp->start();
    QSurfaceFormat withAlpha = QQuickWindow().requestedFormat();
    withAlpha.setAlphaBufferSize(8);
    auto window = colouredWindow(QColor(0x2a, 0x80, 0xc0), otherFormat ? &withAlpha : nullptr);
    if (madeFirst)
        window->create();
    QCOMPARE(warmUp->handTo(window.get()), takesIt);
    // What is bound on the render thread as it ends, read there.
    std::atomic<int> renderThreadsEnded = 0;
    std::atomic<bool> boundAtEnd = false;
    connect(
        window.get(), &QQuickWindow::sceneGraphInitialized, window.get(),
        [&] {
            QThread *renderThread = QThread::currentThread();
            connect(
                renderThread, &QThread::finished, renderThread,
                [&] {
                    if (QOpenGLContext::currentContext())
                        boundAtEnd = true;
                    ++renderThreadsEnded;
                },
                Qt::DirectConnection);
        },
        Qt::DirectConnection);

    QSignalSpy swapped(window.get(), &QQuickWindow::frameSwapped);
    window->show();
    QVERIFY(swapped.wait(20000));
    QCOMPARE(drawingContext(window.get()) == warmUp->context(), takesIt);
    const QImage frame = window->grabWindow();
    QCOMPARE(frame.pixelColor(frame.width() / 2, frame.height() / 2), QColor(0x2a, 0x80, 0xc0));
    window->hide();

    // The scene graph only borrows the context: the window's render thread ends with the window
    // and leaves nothing bound to a thread that is gone.
    window.reset();
    QCOMPARE(renderThreadsEnded.load(), 1);
    QVERIFY(!boundAtEnd);
    // The context's share group, made on the thread that made the context, goes with it.
    const QPointer<QOpenGLContextGroup> group = warmUp->context()->shareGroup();
    warmUp.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(group.isNull());
}

// The warm-up draws with the context the window will draw with; whatever it binds, the scene
// graph would find bound and draw into.
void TestGraphicsWarmUp::rasteriserWarmUpLeavesNothingBound()
{
    QOpenGLContext context;
    QVERIFY(context.create());
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    QVERIFY(context.makeCurrent(&surface));
    QOpenGLExtraFunctions *gl = context.extraFunctions();
    const QByteArray renderer = reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER));
    if (!renderer.contains("llvmpipe"))
        QSKIP("needs the software rasteriser");
    const QList<GLint> before = drawingState(gl);

    QVERIFY(RasteriserWarmUp::prepare(&context));
    QCOMPARE(drawingState(gl), before);
    QCOMPARE(gl->glGetError(), GLenum(GL_NO_ERROR));
    context.doneCurrent();
}

TANDRY_TEST_MAIN(TestGraphicsWarmUp)
#include "tst_graphics_warm_up.moc"
