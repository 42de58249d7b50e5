#pragma once

#include <QObject>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

#include <future>
#include <memory>

class QQuickWindow;

// Loading the OpenGL driver, making a context, compiling the software rasteriser's drawing
// paths and binding the context to the window are the first steps of the first frame on a
// software rasteriser (llvmpipe builds its threads, code generator and window buffers), and they
// would wait until the window is on screen. So the window's context is made on a side thread
// while the database opens and the screens are read, which then compiles those paths (see
// RasteriserWarmUp); it is bound to the window once on another as soon as the window exists,
// until the window is first on screen, and the window draws with it.
class GraphicsWarmUp : public QObject
{
public:
    GraphicsWarmUp() = default;
    GraphicsWarmUp(const GraphicsWarmUp &) = delete;
    GraphicsWarmUp &operator=(const GraphicsWarmUp &) = delete;
    ~GraphicsWarmUp() override;

    // Starts making the context when the scene graph will draw with OpenGL; otherwise nothing.
    void start();
    // Waits until the side threads are done; harmless when none started.
    void finish();
    // Has the window draw with the context made ahead, when it was made for the window's format,
    // and binds it to the window on a side thread until the window is first shown on screen.
    // Returns whether the window draws with it. Call before the window is first on screen.
    bool handTo(QQuickWindow *window);
    // The context made ahead; null when none is made.
    QOpenGLContext *context() const { return m_context.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bind(QQuickWindow *window);

    std::unique_ptr<QThread> m_making;
    std::shared_future<void> m_made;
    std::unique_ptr<QThread> m_binding;
    std::unique_ptr<QOpenGLContext> m_context;
    QSurfaceFormat m_format;
};
