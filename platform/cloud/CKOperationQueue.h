#pragma once

// Runs cloud operations one at a time on its own worker, in the order they were added.
#include "platform/dispatch/SerialQueue.h"

#include <condition_variable>
#include <functional>
#include <mutex>

class CKOperationQueue
{
public:
    explicit CKOperationQueue(std::string name);

    // The operation and the completions it calls run on the queue's worker.
    void addOperation(std::function<void()> operation);
    // Waits until no operation is queued or running, including those added meanwhile. Not from the worker itself.
    void waitUntilAllOperationsAreFinished();
    [[nodiscard]] bool isCurrent() const { return m_queue.isCurrent(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_pending = 0;
    SerialQueue m_queue; // last: joined first, while the counters above still exist
};
