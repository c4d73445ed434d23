/*
 * Builds the cache, the keyboard that fills it and the filter in declaration order, counts a modal
 * panel or open menu as an alert, and filters application-wide while alive.
 */
#include "app/shell/KeyCapture.h"

#include <QApplication>

KeyCapture::KeyCapture(KeyMonitor::State state)
    : m_keyboard(m_cache,
                 [] {
                     const auto window = KeyMonitor::keyWindow();
                     return window.modalPanel || window.menuOpen;
                 }),
      m_monitor(std::make_unique<KeyMonitor>(m_keyboard, std::move(state)))
{
    qApp->installEventFilter(m_monitor.get());
}

KeyCapture::~KeyCapture()
{
    qApp->removeEventFilter(m_monitor.get());
}
