#include "framework/ui/ScreenFit.h"

#include "framework/ui/WindowCentring.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QMargins frameOf(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

bool isFramed(const QWidget& window)
{
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           !window.windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

// Menus, pickers' lists and tooltips place and size themselves on the screen already.
bool isFitted(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

// Moves a frame that now reaches past the available area back inside it.
void keepInside(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    if (area.contains(frame))
        return;
    frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height() + 1)));
    window.move(frame.topLeft());
}

} // namespace

ScreenFit::ScreenFit(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

ScreenFit::~ScreenFit()
{
    qApp->removeEventFilter(this);
}

QSize ScreenFit::room(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QMargins frame;
    if (isFramed(window)) {
        frame = frameOf(window);
        if (frame.isNull()) {
            // Not framed yet: the window manager gives it the frame it gave the others.
            for (const QWidget* other : QApplication::topLevelWidgets()) {
                if (other == &window || !other->isVisible() || !isFramed(*other))
                    continue;
                const QMargins theirs = frameOf(*other);
                frame = QMargins(qMax(frame.left(), theirs.left()), qMax(frame.top(), theirs.top()),
                                 qMax(frame.right(), theirs.right()), qMax(frame.bottom(), theirs.bottom()));
            }
        }
    }
    return screen->availableGeometry().size().shrunkBy(frame).expandedTo(QSize(1, 1));
}

bool ScreenFit::fit(QWidget& window)
{
    const QSize bound = room(window);
    bool changed = false;
    if (window.minimumWidth() > bound.width() || window.minimumHeight() > bound.height()) {
        window.setMinimumSize(window.minimumSize().boundedTo(bound));
        changed = true;
    }
    if (window.width() > bound.width() || window.height() > bound.height()) {
        window.resize(window.size().boundedTo(bound));
        changed = true;
    }
    return changed;
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show;
    if ((!shown && event->type() != QEvent::Resize) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* window = static_cast<QWidget*>(watched);
    if (!isFitted(*window))
        return QObject::eventFilter(watched, event);
    if (!shown) {
        // A window that takes its page's size grows downwards from where it stands; it moves up rather than
        // reach past the bottom edge. The user never resizes such a window, so this follows only the program.
        const QWindow* handle = window->windowHandle();
        if (handle && handle->isExposed() && window->minimumSize() == window->maximumSize())
            keepInside(*window);
        return QObject::eventFilter(watched, event);
    }
    const bool shrunk = fit(*window);
    // The frame the window manager puts around it is known only once it is on screen; the window then gives way
    // to it too, and comes back inside the area when giving way left it reaching past an edge.
    if (isFramed(*window)) {
        WindowCentring::whenOnScreen(*window, window, [window = QPointer<QWidget>(window), shrunk] {
            if (window && window->isVisible() && (ScreenFit::fit(*window) || shrunk))
                keepInside(*window);
        });
    }
    return QObject::eventFilter(watched, event);
}
