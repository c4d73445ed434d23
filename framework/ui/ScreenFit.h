#pragma once

// Windows, sheets and alerts give way to a small screen (a laptop at 200 % offers 960 × 540 points): a window's size
// and minimum size never exceed the room its screen leaves, so its title bar and bottom row stay within reach. What
// no longer fits inside it scrolls (ScrollingPane). On a screen big enough every window keeps the size it asks for.
#include <QObject>
#include <QSize>

class QWidget;

class ScreenFit : public QObject
{
    Q_OBJECT

public:
    // Fits every top-level widget of the application as it shows, for as long as this lives.
    explicit ScreenFit(QObject* parent = nullptr);
    ~ScreenFit() override;
    ScreenFit(const ScreenFit&) = delete;
    ScreenFit& operator=(const ScreenFit&) = delete;

    // The room for the inside of `window` on its screen: the available area less the window manager's frame. Before
    // the window has a frame of its own, the frame of the application's other windows stands in for it.
    [[nodiscard]] static QSize room(const QWidget& window);

    // Bounds the size and minimum size of `window` by its room; true when either had to give way.
    static bool fit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
