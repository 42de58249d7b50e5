/*
 * Keeps the pool to one thread so jobs never overlap, and drains it on destruction.
 */
#include "data/BackgroundWork.h"

BackgroundWork::BackgroundWork()
{
    m_pool.setMaxThreadCount(1);
}

BackgroundWork::~BackgroundWork()
{
    m_stop = true;
    m_pool.waitForDone();
}
