#pragma once

// A stack of pages (a QStackedWidget, the pages of a QTabWidget) asks for the largest least size of all the pages it
// holds, those out of sight too: a wide or tall page that is not on show would set the one that is wider or taller
// than its window, to be moved under a sideways wheel or to scroll in a second place. Followed, the stack counts the
// page on show only.
class QStackedWidget;
class QTabWidget;

namespace ShownPageSize {

void follow(QStackedWidget& stack);
// The tab widget's own stack.
void follow(QTabWidget& tabs);

} // namespace ShownPageSize
