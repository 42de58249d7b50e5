#include "app/GraphicsWarmUp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickGraphicsDevice>
#include <QQuickWindow>
#include <QSGRendererInterface>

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
    m_format = windowFormat();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(m_format);
    m_making.reset(QThread::create([context = m_context.get()] {
        context->create();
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
    waitFor(m_making);
    if (!m_context || !m_context->isValid() || window->requestedFormat() != m_format)
        return false;
    // The context is made current by more than one thread in turn, never by two at once.
    QCoreApplication::setAttribute(Qt::AA_DontCheckOpenGLContextThreadAffinity);
    window->setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(m_context.get()));
    if (window->handle() && !m_binding) {
        // The first binding sets up the window's buffers in the driver. The render thread starts
        // when the window is first on screen and waits for this one there.
        m_binding.reset(QThread::create([context = m_context.get(), window] {
            if (context->makeCurrent(window))
                context->doneCurrent();
        }));
        window->installEventFilter(this);
        m_binding->start();
    }
    return true;
}

bool GraphicsWarmUp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose) {
        waitFor(m_binding);
        watched->removeEventFilter(this);
    }
    return false;
}
