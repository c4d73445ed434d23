#pragma once

// A vertical scroll area for content of wrapped text in a window that takes its content's size: it asks for the
// height the content takes at the width it is given, so where the screen leaves room the window shows it whole with
// no bar, and where the window is held lower the content keeps its own layout and scrolls instead of being pressed
// together.
#include "framework/ui/KitScrollArea.h"

class FittingScrollArea : public KitScrollArea
{
    Q_OBJECT

public:
    explicit FittingScrollArea(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The bar shows only when the content is taller than the area at the area's whole width.
    void fitBar();

    int m_needed = -1; // the content's height at the area's whole width, when last measured
};
