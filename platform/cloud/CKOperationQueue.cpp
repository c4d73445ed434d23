/*
 * Counts queued operations so that a caller can block until the serial worker has drained them.
 */
#include "platform/cloud/CKOperationQueue.h"

CKOperationQueue::CKOperationQueue(std::string name) : m_queue(std::move(name)) {}

void CKOperationQueue::addOperation(std::function<void()> operation)
{
    {
        std::lock_guard lock(m_mutex);
        // Counted before queuing, so a wait started right after this call already sees the
        // operation.
        ++m_pending;
    }
    m_queue.async([this, operation = std::move(operation)] {
        operation();
        std::lock_guard lock(m_mutex);
        if (--m_pending == 0)
            m_idle.notify_all();
    });
}

void CKOperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pending == 0; });
}
