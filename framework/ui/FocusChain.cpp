#include "framework/ui/FocusChain.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

// Shown on screen, not just under `root`: a page being hidden has controls visible to it that can take nothing.
bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() && widget->isVisible() &&
           !widget->focusProxy();
}

constexpr char kFirstControl[] = "focusChainFirstControl";

bool takesKeyboardNow(const QWidget* widget)
{
    return widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

namespace FocusChain {

void setFirstControl(QWidget* root, QWidget* control)
{
    root->setProperty(kFirstControl, QVariant::fromValue(QPointer<QWidget>(control)));
}

QWidget* firstControl(QWidget* root)
{
    if (!root)
        return nullptr;
    if (QWidget* named = root->property(kFirstControl).value<QPointer<QWidget>>(); named && takesKeyboardNow(named))
        return named;
    if (QWidget* proxy = root->focusProxy()) {
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (takesKeyboardNow(proxy))
            return proxy;
    }
    // The window's whole chain: a page's controls need not follow one another in it.
    for (QWidget* widget = root->nextInFocusChain(); widget && widget != root; widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && takesTab(widget))
            return widget;
    }
    return nullptr;
}

bool enter(QWidget* root)
{
    if (QWidget* first = firstControl(root)) {
        first->setFocus(Qt::OtherFocusReason);
        return true;
    }
    QWidget* focus = root ? root->window()->focusWidget() : nullptr;
    if (focus && root->isAncestorOf(focus))
        focus->clearFocus();
    return false;
}

} // namespace FocusChain
