#pragma once

// When the main window's countdown bar is shown: while the tokens page is on screen with tokens, following the
// bar preference. The first token added while the page is shown turns it on as well.
class NavigationHost;

class TokenPageProgress
{
public:
    explicit TokenPageProgress(NavigationHost& host) : m_host(host) {}

    void shown(bool hasTokens);
    void hidden();
    void preferenceChanged(bool enabled);
    void listChanged(bool hadTokens, bool hasTokens);

private:
    NavigationHost& m_host;
};
