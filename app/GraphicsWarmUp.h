#pragma once

#include <QThread>

#include <memory>

// Loading the OpenGL driver is the longest single step of a start on a software rasteriser
// (llvmpipe builds its threads and code generator first). A throw-away context made on a side
// thread loads it while the database opens and the screens are read, so the window's own
// context later finds it ready.
class GraphicsWarmUp
{
public:
    GraphicsWarmUp() = default;
    GraphicsWarmUp(const GraphicsWarmUp &) = delete;
    GraphicsWarmUp &operator=(const GraphicsWarmUp &) = delete;
    ~GraphicsWarmUp();

    // Starts the side thread when the scene graph will draw with OpenGL; otherwise nothing.
    void start();
    // Waits until the side thread is done; harmless when it never started.
    void finish();

private:
    std::unique_ptr<QThread> m_thread;
};
