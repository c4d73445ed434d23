#pragma once

// A worker thread that runs the work it is given one item at a time, in the order given.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class SerialQueue
{
public:
    explicit SerialQueue(std::string name);
    // Runs what is already queued, then joins the worker.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    // Queues `work` and waits until it has run; must not be called from the queue's own worker.
    void sync(const std::function<void()>& work);
    [[nodiscard]] bool isCurrent() const;
    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    void run();

    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_stopping = false;
    std::thread m_thread;
};
