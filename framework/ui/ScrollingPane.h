#pragma once

// Content that can be taller or wider than the room its window has on a small screen: there it scrolls, and Tab
// brings the control it reaches into view. Where the room suffices it asks for its content's whole size, so the
// window keeps the size it had, with no scroll bar.
#include "framework/ui/KitScrollArea.h"

class ScrollingPane : public KitScrollArea
{
    Q_OBJECT

public:
    explicit ScrollingPane(QWidget* parent = nullptr);

    // A pane filling `window` edge to edge; the window's content is laid out on its widget().
    static ScrollingPane* fill(QWidget& window);
    // The pane `inside` is laid out in, if any.
    [[nodiscard]] static ScrollingPane* around(const QWidget& inside);

    // Back at the content's top-left corner: a page that comes on show starts there, not where the last was left.
    void toTop();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
