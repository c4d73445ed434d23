/*
 * Records each press in the shared KeyCache and judges it against a blocked list. KeyMonitor calls
 * keyDown once per press and keyUp once on the non-repeat release, so the cache holds the current
 * key between the two.
 */
#include "app/shell/KeyboardEvent.h"

#include "app/shell/KeyCache.h"

KeyboardEvent::KeyboardEvent(KeyCache& cache, std::function<bool()> alertShown)
    : m_cache(cache), m_alertShown(std::move(alertShown))
{
}

bool KeyboardEvent::blocks(const QList<Keycode>& blocked, const KeyPress& press)
{
    // An empty list never swallows, whatever the press.
    if (blocked.isEmpty())
        return false;
    if (blocked.contains(press.key))
        return true;
    // With `search` listed, a typed character of the capture alphabet is swallowed unless Option,
    // Command or Control is held; "é" passes unless its key is listed.
    return blocked.contains(Keycode::search) && !press.chars.isEmpty() &&
           allowedCaptureCharacters.contains(press.chars) && !press.option && !press.command && !press.control;
}

KeyboardEvent::Verdict KeyboardEvent::keyDown(const KeyPress& press, const QList<Keycode>& blocked)
{
    // While an alert is shown, nothing is recorded and nothing is swallowed.
    if (m_alertShown && m_alertShown())
        return Verdict::pass;
    // A held key repeats; views act on the press, not on each repeat, but a blocked key stays blocked.
    if (!press.autoRepeat) {
        m_cache.setEventTime(press.time);
        m_cache.setKey(press.key);
        m_cache.setChars(press.chars);
        m_cache.setModifiers(press.shift, press.option, press.command, press.control);
        m_cache.setModifierPressed(press.modifierPressed);
        m_cache.setContextMenu(press.contextMenu);
        m_cache.setWindow(press.window);
        m_cache.announcePress(press.key);
    }
    // Repeats are still judged, so a held blocked key stays swallowed.
    return blocks(blocked, press) ? Verdict::swallow : Verdict::pass;
}

void KeyboardEvent::keyUp()
{
    // The key just released becomes the previous key; the current key is then cleared.
    m_cache.setPreviousKey(m_cache.key());
    m_cache.setKey(Keycode::none);
}

// Records an input capture without touching the current key or characters and without announcing a
// press.
void KeyboardEvent::captureInput(const KeyPress& press)
{
    m_cache.setEventTime(press.time);
    m_cache.setInputCapture(press.key);
    m_cache.setModifiers(press.shift, press.option, press.command, press.control);
}
