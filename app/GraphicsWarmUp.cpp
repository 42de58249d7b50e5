#include "app/GraphicsWarmUp.h"
#include "app/RasteriserWarmUp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QPlatformSurfaceEvent>
#include <QQuickGraphicsDevice>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <future>

namespace {

// The format the scene graph asks of its windows: the default one with its buffers settled.
QSurfaceFormat windowFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    const bool depth = qEnvironmentVariableIsEmpty("QSG_NO_DEPTH_BUFFER");
    const bool stencil = qEnvironmentVariableIsEmpty("QSG_NO_STENCIL_BUFFER");
    if (!depth)
        format.setDepthBufferSize(0);
    else if (format.depthBufferSize() == -1)
        format.setDepthBufferSize(24);
    if (!stencil)
        format.setStencilBufferSize(0);
    else if (format.stencilBufferSize() == -1)
        format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

// Compiles the software rasteriser's drawing paths with the new context, on a surface of its own
// that lives only as long as this.
void prepareRasteriser(QOpenGLContext *context)
{
    // On X11 the surface is a pixel buffer, which any thread may make; elsewhere it can be a
    // hidden window, which only the GUI thread may.
    if (!context->isValid() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (surface.isValid() && context->makeCurrent(&surface)) {
        RasteriserWarmUp::prepare(context);
        context->doneCurrent();
    }
}

// The scene graph only borrows the context and leaves it current on its render thread, which
// ends with the window: the context would stay bound to a thread that is gone, and Qt's clean-up
// of that thread leaks its record of the current context. So it is let go as that thread ends.
void releaseOnRenderThreadEnd(QQuickWindow *window, QOpenGLContext *context)
{
    QObject::connect(
        window, &QQuickWindow::sceneGraphInitialized, window,
        [context] {
            QThread *renderThread = QThread::currentThread();
            QObject::connect(
                renderThread, &QThread::finished, renderThread,
                [context] {
                    if (QOpenGLContext::currentContext() == context)
                        context->doneCurrent();
                },
                Qt::DirectConnection);
        },
        Qt::DirectConnection);
}

// X11's OpenGL support is set up by the first question asked of it, on whichever thread asks,
// and two threads asking at once set up one each (one is never freed). The GUI thread asks
// first, before the side thread exists: adopting no context loads Qt's GLX plugin and asks the
// server its GLX version, about 1 ms, without loading the driver.
void setUpPlatformOpenGL()
{
#if QT_CONFIG(xcb_glx_plugin)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QNativeInterface::QGLXContext::fromNative(nullptr);
#endif
}

void waitFor(const std::unique_ptr<QThread> &thread)
{
    if (thread)
        thread->wait();
}

} // namespace

GraphicsWarmUp::~GraphicsWarmUp()
{
    finish();
}

void GraphicsWarmUp::start()
{
    if (m_making || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    setUpPlatformOpenGL();
    m_format = windowFormat();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(m_format);
    std::promise<void> made;
    m_made = made.get_future().share();
    m_making.reset(QThread::create(
        [context = m_context.get(), made = std::move(made), owner = thread()]() mutable {
            context->create();
            // The context's share group is made here, on a thread that ends; it goes to the thread
            // that destroys the context, which then deletes it too (a deletion queued to an ended
            // thread never runs).
            if (QOpenGLContextGroup *group = context->shareGroup())
                group->moveToThread(owner);
            made.set_value();
            prepareRasteriser(context);
            // The window's render thread takes it over; until then it belongs to no thread.
            context->moveToThread(nullptr);
        }));
    m_context->moveToThread(m_making.get());
    m_making->start();
}

void GraphicsWarmUp::finish()
{
    waitFor(m_making);
    waitFor(m_binding);
}

bool GraphicsWarmUp::handTo(QQuickWindow *window)
{
    // The context is needed made here, not yet done with on its side thread.
    if (m_made.valid())
        m_made.wait();
    if (!m_context || !m_context->isValid() || window->requestedFormat() != m_format)
        return false;
    // The context is made current by more than one thread in turn, never by two at once.
    QCoreApplication::setAttribute(Qt::AA_DontCheckOpenGLContextThreadAffinity);
    window->setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(m_context.get()));
    releaseOnRenderThreadEnd(window, m_context.get());
    window->installEventFilter(this);
    if (window->handle())
        bind(window);
    return true;
}

void GraphicsWarmUp::bind(QQuickWindow *window)
{
    if (m_binding)
        return;
    // The first binding sets up the window's buffers in the driver, once the side thread that
    // made the context is done with it. The render thread starts when the window is first on
    // screen and waits for this one there.
    m_binding.reset(QThread::create([context = m_context.get(), making = m_making.get(), window] {
        making->wait();
        if (context->makeCurrent(window))
            context->doneCurrent();
    }));
    m_binding->start();
}

bool GraphicsWarmUp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
        bind(static_cast<QQuickWindow *>(watched));
    } else if (event->type() == QEvent::Expose) {
        // The render thread starts now and makes the context current at once.
        waitFor(m_making);
        waitFor(m_binding);
        watched->removeEventFilter(this);
    }
    return false;
}
