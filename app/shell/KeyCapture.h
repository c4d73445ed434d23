#pragma once

// The program's keyboard capture, installed for the whole application while it lives: the key record the views
// observe, the process-wide blocked-key list and the filter that feeds both. The program and the tests of
// key-driven views install this one object, so a view is never tested with keys the program would not give it.
#include "app/shell/KeyCache.h"
#include "app/shell/KeyMonitor.h"
#include "app/shell/KeyboardEvent.h"

#include <memory>

class KeyCapture
{
public:
    // `state` tells the filter about the lock screen and the drop-down; it may come later, once the windows exist.
    explicit KeyCapture(KeyMonitor::State state = {});
    ~KeyCapture();
    KeyCapture(const KeyCapture&) = delete;
    KeyCapture& operator=(const KeyCapture&) = delete;

    void setState(KeyMonitor::State state) { m_monitor->setState(std::move(state)); }

    [[nodiscard]] KeyCache& cache() { return m_cache; }
    [[nodiscard]] KeyboardEvent& keyboard() { return m_keyboard; }

private:
    KeyCache m_cache;
    KeyboardEvent m_keyboard;
    std::unique_ptr<KeyMonitor> m_monitor;
};
