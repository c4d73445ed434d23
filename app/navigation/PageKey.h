#pragma once

// The keys a page asks the key-down filter to swallow while it is selected. `search` also switches on the capture
// of typed characters for type-to-select. The shell's key capture maps these onto its own key codes.
#include <QList>

enum class PageKey {
    returnKey,
    enter,
    escape,
    upArrow,
    downArrow,
    leftArrow,
    rightArrow,
    search,
    end,
    home,
    pageUp,
    pageDown
};

using PageKeys = QList<PageKey>;
