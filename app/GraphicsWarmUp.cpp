#include "app/GraphicsWarmUp.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

GraphicsWarmUp::~GraphicsWarmUp()
{
    finish();
}

void GraphicsWarmUp::start()
{
    if (m_thread || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    m_thread.reset(QThread::create([] {
        QOpenGLContext context;
        context.create();
    }));
    m_thread->start();
}

void GraphicsWarmUp::finish()
{
    if (m_thread)
        m_thread->wait();
}
